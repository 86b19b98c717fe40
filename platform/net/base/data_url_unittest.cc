/*
 * Runs a table of URLs through the parser and compares the result and outputs with the expected
 * ones.
 */
#include "net/base/data_url.h"

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace net {
namespace {

TEST(DataURLTest, ParsesTypesCharsetsAndEncodings) {
  // A charset given in the URL comes back in lower case ("UTF-8" as "utf-8"), while the default
  // keeps its capitals.
  struct {
    const char* url;
    bool ok;
    const char* mime_type;
    const char* charset;
    const char* data;
  } cases[] = {
      {"data:,hello", true, "text/plain", "US-ASCII", "hello"},
      {"data:text/css,a%20b", true, "text/css", "US-ASCII", "a b"},
      {"data:application/javascript;base64,KGZ1bmN0aW9uKCl7fSkoKTs=", true,
       "application/javascript", "US-ASCII", "(function(){})();"},
      {"data:Text/HTML;charset=UTF-8,<p>", true, "text/html", "utf-8", "<p>"},
      {"data:nonsense,x", true, "text/plain", "US-ASCII", "x"},
      {"data:text/plain;base64,@@@", false, "", "", ""},
      {"data:text/plain", false, "", "", ""},
      {"https://a.test/,x", false, "", "", ""},
  };
  for (const auto& c : cases) {
    std::string mime_type, charset, data;
    ASSERT_EQ(DataURL::Parse(GURL(c.url), &mime_type, &charset, &data), c.ok) << c.url;
    // Outputs are unspecified after a failure, so the empty strings in failing rows are never
    // compared.
    if (c.ok) {
      EXPECT_EQ(mime_type, c.mime_type) << c.url;
      EXPECT_EQ(charset, c.charset) << c.url;
      EXPECT_EQ(data, c.data) << c.url;
    }
  }
}

}  // namespace
}  // namespace net
