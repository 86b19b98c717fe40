/*
 * Runs one table of refresh strings through the parser against a fixed base URL and compares delay
 * and resolved URL, or checks that nothing comes back for a row marked with a negative number.
 */
#include "renderer/frame/meta_refresh.h"

#include "gtest/gtest.h"

namespace content {
namespace {

TEST(MetaRefreshTest, ContentIsReadAsTheDeclarativeRefreshStepsRead) {
  const GURL base("https://site.test/dir/page.html");
  const struct {
    const char* content;
    int seconds;  // -1: does not parse
    const char* url;
  } cases[] = {
      {"0", 0, "https://site.test/dir/page.html"},
      {"  5  ", 5, "https://site.test/dir/page.html"},
      {"3; url=next.html", 3, "https://site.test/dir/next.html"},
      {"3,URL = 'next.html?a=1'", 3, "https://site.test/dir/next.html?a=1"},
      {"3;url=\"/top\" trailing", 3, "https://site.test/top"},
      {"1.5; other.html", 1, "https://site.test/dir/other.html"},
      {".5;url=x", 0, "https://site.test/dir/x"},
      {"2 https://elsewhere.test/", 2, "https://elsewhere.test/"},
      {"99999999999999999999; url=x", 24 * 60 * 60, "https://site.test/dir/x"},
      {"urlfirst", -1, ""},
      {"", -1, ""},
      {"-1; url=x", -1, ""},
      {"5x; url=y", -1, ""},
      {"4; url=http://[::1", -1, ""},
  };
  for (const auto& c : cases) {
    // Names the row's string in a failure message, since all rows share the same checks.
    SCOPED_TRACE(c.content);
    const std::optional<MetaRefresh> refresh = ParseMetaRefresh(c.content, base);
    if (c.seconds < 0) {
      EXPECT_FALSE(refresh);
      continue;
    }
    // Must be an ASSERT, because the lines below dereference the result; a failure here ends the
    // whole test, later rows included.
    ASSERT_TRUE(refresh);
    EXPECT_EQ(base::Seconds(c.seconds), refresh->delay);
    EXPECT_EQ(GURL(c.url), refresh->url);
  }
}

}  // namespace
}  // namespace content
