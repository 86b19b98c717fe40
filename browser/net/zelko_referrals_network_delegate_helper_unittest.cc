/*
 * Checks the referrer rules first as a pure function over a table, then through the two hooks on
 * hand-built request records. The hook tests look at what was written into the record, since that
 * is the hooks' whole output besides net::OK.
 */
#include "browser/net/zelko_referrals_network_delegate_helper.h"

#include <memory>

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"

namespace zelko {
namespace {

TEST(ZelkoReferralsTest, CappedReferrerTable) {
  struct {
    bool allow, shields;
    const char* referrer;
    const char* url;
    // std::nullopt stands for a referrer left alone, an empty string for one that is removed.
    std::optional<std::string> expected;
  } cases[] = {
      {false, true, "https://site.test/a/page?q=1", "https://cdn.other.test/x.js",
       "https://site.test/"},
      {false, true, "https://site.test/a/page", "http://cdn.other.test/x.js", ""},
      {false, true, "https://site.test/a/page", "https://site.test/x.js", std::nullopt},
      {true, true, "https://site.test/a/page", "https://cdn.other.test/x.js", std::nullopt},
      {false, false, "https://site.test/a/page", "https://cdn.other.test/x.js", std::nullopt},
      {false, true, "", "https://cdn.other.test/x.js", std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<GURL> capped = CappedReferrer(c.allow, c.shields, GURL(c.referrer), GURL(c.url));
    // Has to be an assertion that stops the test: once both sides agree on having a value,
    // *c.expected below can be read.
    ASSERT_EQ(capped.has_value(), c.expected.has_value()) << c.referrer << " -> " << c.url;
    if (capped) {
      EXPECT_EQ(capped->possibly_invalid_spec(), *c.expected);
    }
  }
}

// allow_referrers and shields_up stay at the record's defaults, and the capping tests depend on
// these being false and true.
std::shared_ptr<ZelkoRequestInfo> Record(const char* url, int resource_type) {
  auto ctx = std::make_shared<ZelkoRequestInfo>();
  ctx->request_url = GURL(url);
  ctx->method = "GET";
  ctx->resource_type = resource_type;
  ctx->referrer = GURL("https://site.test/article/1");
  ctx->initiator_url = GURL("https://site.test/");
  ctx->tab_origin = GURL("https://site.test/");
  return ctx;
}

TEST(ZelkoReferralsTest, BeforeRequestHookCapsAndFilters) {
  // Type 3 is above the hook's limit of 1, and the URL is cross-site to the initiator, so both the
  // cap and the filter apply. Only mc_eid leaves the query.
  auto subresource = Record("https://cdn.other.test/x.js?mc_eid=1&keep=2", 3);
  EXPECT_EQ(OnBeforeURLRequest_ReferrerAndQueryFilter(HookContinuation(), subresource), net::OK);
  EXPECT_EQ(subresource->new_referrer, GURL("https://site.test/"));
  EXPECT_EQ(subresource->new_url_spec, "https://cdn.other.test/x.js?keep=2");

  // Frames keep their referrer; shields down leaves everything.
  auto frame = Record("https://cdn.other.test/frame.html", 1);
  OnBeforeURLRequest_ReferrerAndQueryFilter(HookContinuation(), frame);
  EXPECT_FALSE(frame->new_referrer);
  auto down = Record("https://cdn.other.test/x.js?mc_eid=1", 3);
  // This one flag must switch off both halves of the hook, although the URL carries a parameter
  // that was stripped above.
  down->shields_up = false;
  OnBeforeURLRequest_ReferrerAndQueryFilter(HookContinuation(), down);
  EXPECT_FALSE(down->new_referrer);
  EXPECT_TRUE(down->new_url_spec.empty());
}

TEST(ZelkoReferralsTest, CrossOriginRedirectedNavigationIsMarked) {
  auto navigation = Record("https://dest.test/", 0);
  navigation->redirect_source = GURL("https://hop.test/r");
  // The hook does not use its headers argument, so null will do.
  EXPECT_EQ(OnBeforeStartTransaction_CapReferrer(nullptr, HookContinuation(), navigation),
            net::OK);
  EXPECT_TRUE(navigation->removed_headers.contains(kCapReferrerHeader));

  auto same_origin = Record("https://dest.test/", 0);
  // Differs from the request URL in the path alone, which does not count towards the origin.
  same_origin->redirect_source = GURL("https://dest.test/r");
  OnBeforeStartTransaction_CapReferrer(nullptr, HookContinuation(), same_origin);
  EXPECT_TRUE(same_origin->removed_headers.empty());
}

}  // namespace
}  // namespace zelko
