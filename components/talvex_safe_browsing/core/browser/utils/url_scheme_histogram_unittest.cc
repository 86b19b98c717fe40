/*
 * Checks the scheme table through UrlSchemeValue with listed, unlisted and missing schemes.
 */
#include "components/talvex_safe_browsing/core/browser/utils/url_scheme_histogram.h"

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {
namespace {

TEST(UrlSchemeHistogramTest, SchemesMapToTheirValuesAndUnknownOnesToZero) {
  struct Case {
    const char* url;
    int value;
  } cases[] = {
      {"HTTPS://site.test/", 10},  // The parser lower-cases schemes.
      {"http://site.test/", 9},
      {"redoze://settings", 25},
      {"redoze-extension://id/", 34},
      {"view-source:http://a.test/", 28},
      {"gopher://old.test/", 0},
      {"no scheme", 0},
  };
  for (const Case& c : cases) {
    // "no scheme" does not parse, so its scheme is empty and gets the same 0 as the unlisted
    // gopher. The streamed URL names the failing case.
    EXPECT_EQ(c.value, UrlSchemeValue(GURL(c.url))) << c.url;
  }
}

}  // namespace
}  // namespace talvex_safe_browsing
