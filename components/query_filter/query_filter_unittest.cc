/*
 * Drives both entry points of the filter from tables of literal URLs. The first test covers which
 * parameters go and what the rest of the URL looks like afterwards; the other two cover which
 * requests are cleaned at all. The functions keep no state between calls, so the cases are
 * independent and new rows can go anywhere.
 */
#include "components/query_filter/query_filter.h"

#include "gtest/gtest.h"

namespace query_filter {
namespace {

// nullptr as expected value: nothing is removed.
struct FilterCase {
  const char* url;
  // Compared with GURL::spec(), so it has to be in canonical form, for example with the "/" after
  // a bare host.
  const char* expected;
};

// Calls ApplyQueryFilter() directly, so no method or initiator plays a part. Each group of rows
// pins one rule, mostly with a near miss beside it, such as "notyoutube.com" for the site match.
TEST(QueryFilterTest, ParameterTable) {
  const FilterCase kCases[] = {
      // Only tracking parameters: the query goes with its question mark, the
      // fragment stays.
      {"https://example.com/p?fbclid=1&gclid=2#frag", "https://example.com/p#frag"},
      {"https://example.com/?utm=1&fbclid=x&b=2", "https://example.com/?utm=1&b=2"},
      {"https://example.com/?__hsfp=1&ysclid=2&_gl=3&hsCtaTracking=4&a=b", "https://example.com/?a=b"},
      {"https://example.com/?a=1&mc_eid=2&c=3&oft_ids=4", "https://example.com/?a=1&c=3"},
      // Without a value, in another case or percent-encoded: kept.
      {"https://example.com/?fbclid", nullptr},
      {"https://example.com/?fbclid=", nullptr},
      {"https://example.com/?FBCLID=1", nullptr},
      {"https://example.com/?%66bclid=1", nullptr},
      // A leading equals sign is skipped over.
      {"https://example.com/?=fbclid=1&a=b", "https://example.com/?a=b"},
      {"https://example.com/?fbclid=a=b", "https://example.com/"},
      // Empty pieces survive and kept pieces keep their text and order.
      {"https://example.com/?a=1&&fbclid=2&&b=2", "https://example.com/?a=1&&&b=2"},
      {"https://example.com/?b=%20x&fbclid=1&a", "https://example.com/?b=%20x&a"},
      {"https://example.com/?", nullptr},
      {"https://example.com/", nullptr},
      {"https://example.com/?a=1", nullptr},
      // Site-specific parameters.
      {"https://youtube.com/watch?v=1&si=abc", "https://youtube.com/watch?v=1"},
      {"https://www.youtube.com/watch?si=abc&v=1", "https://www.youtube.com/watch?v=1"},
      {"https://youtu.be/x?si=abc", "https://youtu.be/x"},
      {"https://m.youtu.be/x?si=abc", "https://m.youtu.be/x"},
      {"https://example.com/?si=abc", nullptr},
      {"https://notyoutube.com/?si=abc", nullptr},
      {"https://x.com/status/1?ref_src=a&ref_url=b", "https://x.com/status/1"},
      {"https://twitter.com/?ref_src=a", "https://twitter.com/"},
      {"https://www.instagram.com/p/1/?igsh=a&igshid=b", "https://www.instagram.com/p/1/"},
      {"https://example.com/?igshid=b", nullptr},
      // Parameters kept when the URL matches a pattern.
      {"https://example.com/?mkt_tok=a", "https://example.com/"},
      {"https://example.com/Unsubscribe?mkt_tok=a", nullptr},
      {"https://example.com/unsubscribe?mkt_tok=a", nullptr},
      {"https://example.com/emailWebview?mkt_tok=a", nullptr},
      {"https://example.com/x?mkt_tok=a#unsubscribe", nullptr},
      {"https://example.com/?h_sid=1&h_slt=2", "https://example.com/"},
      {"https://example.com/email/?h_sid=1&h_slt=2", nullptr},
  };
  for (const FilterCase& c : kCases) {
    const std::optional<GURL> result = ApplyQueryFilter(GURL(c.url));
    // Nothing removed must come back as no value, not as an unchanged URL.
    if (!c.expected) {
      EXPECT_EQ(std::nullopt, result) << c.url;
    } else {
      // Stops the test here, since the next line dereferences the result.
      ASSERT_TRUE(result) << c.url;
      EXPECT_EQ(c.expected, result->spec()) << c.url;
    }
  }
}

// All rows request the same tracked URL, so only the initiator, the redirect source, the method
// and the internal flag can change the outcome.
TEST(QueryFilterTest, OnlyCrossSiteGetRequestsAreCleaned) {
  // The tracking parameter comes first, so a cleaned query must also lose the "&" that followed
  // it.
  const GURL tracked("https://shop.example.com/item?fbclid=1&id=7");
  const GURL clean("https://shop.example.com/item?id=7");
  // A default GURL is invalid, which is how an absent initiator or redirect source is passed.
  const GURL none;
  const struct {
    // Printed on failure to tell the rows apart.
    const char* name;
    GURL initiator;
    GURL redirect_source;
    const char* method;
    bool internal_redirect;
    bool cleaned;
  } kCases[] = {
      {"no initiator, no redirect", none, none, "GET", false, true},
      {"cross-site initiator", GURL("https://news.test/"), none, "GET", false, true},
      {"same-site initiator", GURL("https://www.example.com/"), none, "GET", false, false},
      {"same-host initiator", GURL("https://shop.example.com/"), none, "GET", false, false},
      {"cross-site redirect", GURL("https://shop.example.com/"), GURL("https://bounce.test/"),
       "GET", false, true},
      {"same-site redirect", GURL("https://news.test/"), GURL("https://a.example.com/"), "GET",
       false, false},
      {"internal redirect", none, GURL("https://bounce.test/"), "GET", true, false},
      {"POST", none, none, "POST", false, false},
      {"HEAD", none, none, "HEAD", false, false},
      {"lower-case get", none, none, "get", false, false},
  };
  for (const auto& c : kCases) {
    const std::optional<GURL> result = MaybeApplyQueryFilter(
        c.initiator, c.redirect_source, tracked, c.method, c.internal_redirect);
    // Compares whole optionals, so one line checks both that a result exists and which URL it
    // holds.
    EXPECT_EQ(c.cleaned ? std::optional<GURL>(clean) : std::nullopt, result) << c.name;
  }
  // Without a query there is nothing to clean, although a request with no initiator would
  // otherwise qualify.
  EXPECT_EQ(std::nullopt, MaybeApplyQueryFilter(none, none, GURL("https://a.test/p"), "GET", false));
}

// "github.io" is a private entry of the public suffix list, so each name directly below it is a
// site of its own.
TEST(QueryFilterTest, SameSiteUsesPrivateRegistries) {
  // Two hosting-service sub-domains are different sites.
  const GURL request("https://a.github.io/?fbclid=1");
  // If private registries were left out, both hosts would belong to the site "github.io" and
  // nothing would be removed.
  EXPECT_TRUE(MaybeApplyQueryFilter(GURL("https://b.github.io/"), GURL(), request, "GET", false));
  // The same host on both sides is one site, so the parameter stays.
  EXPECT_FALSE(MaybeApplyQueryFilter(GURL("https://a.github.io/x"), GURL(), request, "GET", false));
}

}  // namespace
}  // namespace query_filter
