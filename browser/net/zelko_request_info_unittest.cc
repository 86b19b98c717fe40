/*
 * Builds records straight from hand-made resource requests and checks where their fields come
 * from: the request, its isolation information, the tab found from the frame, the shields settings
 * or the previous stage's record. A settings reader with fixed answers keeps URLs it was asked
 * about, so the tests see both the stored value and the site it was looked up for. No handler or
 * hook chain is involved.
 */
#include "browser/net/zelko_request_info.h"

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "services/network/public/cpp/resource_request.h"
#include "url/origin.h"

namespace zelko {
namespace {

// Answers each shields question from fixed values and remembers the URLs asked.
class FakeShieldsSettings : public ShieldsSiteSettingsReader {
 public:
  // The interface's methods are const, so the remembered URLs are mutable. Each question
  // overwrites the last URL, so a test sees only the latest record's lookup.
  bool GetShieldsEnabled(const GURL& url) const override {
    shields_url = url;
    return shields;
  }
  bool AreAdsAllowed(const GURL&) const override { return ads; }
  bool IsCosmeticFilteringBlocking(const GURL&) const override { return aggressive; }
  bool AreReferrersAllowed(const GURL& url) const override {
    referrers_url = url;
    return referrers;
  }

  // Each answer is the opposite of the record's own default (shields_up true, the other three
  // false), so a field left at its default reveals that the reader's answer was not stored.
  bool shields = false;
  bool ads = true;
  bool aggressive = true;
  bool referrers = true;
  mutable GURL shields_url;
  mutable GURL referrers_url;
};

// The method and resource type differ from those of a default request, so a field that was not
// copied shows up. Origin::Create drops the initiator's path, so the record's initiator URL ends
// at the host.
network::ResourceRequest MakeRequest(const std::string& url) {
  network::ResourceRequest request;
  request.url = GURL(url);
  request.method = "HEAD";
  request.referrer = GURL("https://ref.test/page");
  request.request_initiator = url::Origin::Create(GURL("https://init.test/x"));
  request.resource_type = 11;
  return request;
}

TEST(ZelkoRequestInfoTest, CopiesRequestAndDefaultsWithoutSettings) {
  auto ctx = ZelkoRequestInfo::FromRequest(MakeRequest("https://ads.test/a.js"), 7, 42,
                                           nullptr, nullptr);
  EXPECT_EQ(ctx->method, "HEAD");
  EXPECT_EQ(ctx->request_url, GURL("https://ads.test/a.js"));
  EXPECT_EQ(ctx->referrer, GURL("https://ref.test/page"));
  EXPECT_EQ(ctx->initiator_url, GURL("https://init.test/"));
  EXPECT_EQ(ctx->resource_type, 11);
  EXPECT_EQ(ctx->frame_tree_node_id, 7);
  EXPECT_EQ(ctx->request_identifier, 42u);
  // There are no trusted parameters and no tab_url_for_frame callback, so neither way of finding
  // the tab applies.
  EXPECT_TRUE(ctx->tab_origin.is_empty());
  EXPECT_EQ(ctx->stage, RequestStage::kNoStage);
  EXPECT_EQ(ctx->blocked_by, BlockedBy::kNotBlocked);
  EXPECT_EQ(ctx->next_callback_index, 0u);
  // No content settings: shields up, nothing allowed.
  EXPECT_TRUE(ctx->shields_up);
  EXPECT_FALSE(ctx->allow_ads);
  EXPECT_FALSE(ctx->aggressive_blocking);
  EXPECT_FALSE(ctx->allow_referrers);
  EXPECT_FALSE(ctx->internal_redirect);
  EXPECT_TRUE(ctx->redirect_source.is_empty());
}

TEST(ZelkoRequestInfoTest, OpaqueInitiatorGivesEmptyInitiatorUrl) {
  network::ResourceRequest request = MakeRequest("https://a.test/");
  // A default-constructed origin is opaque. The initiator is still present, so this goes through
  // the origin conversion and not past it as a missing initiator would.
  request.request_initiator = url::Origin();
  auto ctx = ZelkoRequestInfo::FromRequest(request, 0, 1, nullptr, nullptr);
  EXPECT_TRUE(ctx->initiator_url.is_empty());
}

TEST(ZelkoRequestInfoTest, TabOriginFromTheFramesCommittedPage) {
  FakeShieldsSettings settings;
  RequestContextSources sources;
  sources.shields_settings = &settings;
  sources.tab_url_for_frame = base::BindRepeating([](int frame) {
    return frame == 3 ? GURL("https://site.test:8443/deep/page?q=1") : GURL();
  });
  auto ctx = ZelkoRequestInfo::FromRequest(MakeRequest("https://ads.test/a.js"), 3, 1,
                                           nullptr, nullptr, sources);
  // The page URL is cut to its origin: path and query go, the non-default port 8443 stays.
  EXPECT_EQ(ctx->tab_origin, GURL("https://site.test:8443/"));
  EXPECT_EQ(settings.shields_url, GURL("https://site.test:8443/"));
  EXPECT_FALSE(ctx->shields_up);
  EXPECT_TRUE(ctx->allow_ads);
  EXPECT_TRUE(ctx->aggressive_blocking);
  EXPECT_TRUE(ctx->allow_referrers);
  // redirect_source is empty here, so the referrer question is asked about the tab.
  EXPECT_EQ(settings.referrers_url, GURL("https://site.test:8443/"));

  // A frame without a tab: the readers are asked about an empty URL.
  auto orphan = ZelkoRequestInfo::FromRequest(MakeRequest("https://ads.test/a.js"), 9, 2,
                                              nullptr, nullptr, sources);
  EXPECT_TRUE(orphan->tab_origin.is_empty());
  // The first record left site.test in this field, so an empty value proves that the reader was
  // asked again.
  EXPECT_TRUE(settings.shields_url.is_empty());
}

TEST(ZelkoRequestInfoTest, TrustedParametersNameTheTabBeforeTheFrameDoes) {
  FakeShieldsSettings settings;
  RequestContextSources sources;
  sources.shields_settings = &settings;
  // Gives the same answer for every frame, so any tab origin other than previous.test must come
  // from the isolation information.
  sources.tab_url_for_frame =
      base::BindRepeating([](int) { return GURL("https://previous.test/"); });
  const url::Origin top = url::Origin::Create(GURL("https://www.news.test:8443/story"));
  network::ResourceRequest request = MakeRequest("https://ads.test/a.js");
  request.trusted_params = network::ResourceRequest::TrustedParams{net::IsolationInfo::Create(
      net::IsolationInfo::RequestType::kOther, top,
      url::Origin::Create(GURL("https://frame.test/")), top.GetURL())};
  auto ctx = ZelkoRequestInfo::FromRequest(request, 3, 1, nullptr, nullptr, sources);
  EXPECT_EQ(GURL("https://www.news.test:8443/"), ctx->tab_origin);
  EXPECT_EQ(GURL("https://www.news.test:8443/"), settings.shields_url);
  // The key names a site, not an origin: the www label and port 8443, both kept in tab_origin, are
  // gone.
  EXPECT_EQ("https://news.test", ctx->network_anonymization_key.ToDebugString());

  // An opaque top frame falls back to the frame's tab; no trusted
  // parameters leave the key empty.
  request.trusted_params->isolation_info = net::IsolationInfo::Create(
      net::IsolationInfo::RequestType::kOther, url::Origin(), url::Origin(), GURL());
  EXPECT_EQ(GURL("https://previous.test/"),
            ZelkoRequestInfo::FromRequest(request, 3, 1, nullptr, nullptr, sources)->tab_origin);
  EXPECT_TRUE(ZelkoRequestInfo::FromRequest(MakeRequest("https://ads.test/a.js"), 3, 1, nullptr,
                                            nullptr, sources)
                  ->network_anonymization_key.IsEmpty());
}

TEST(ZelkoRequestInfoTest, RedirectFieldsTravelAndReferrersFollowTheSource) {
  FakeShieldsSettings settings;
  RequestContextSources sources;
  sources.shields_settings = &settings;
  sources.tab_url_for_frame =
      base::BindRepeating([](int) { return GURL("https://site.test/"); });

  auto first = ZelkoRequestInfo::FromRequest(MakeRequest("https://a.test/"), 1, 5, nullptr,
                                             nullptr, sources);
  // Written after the record is built, as hooks do. Of these four fields, FromRequest hands only
  // redirect_source and internal_redirect on to the next record.
  first->redirect_source = GURL("https://a.test/");
  first->internal_redirect = true;
  first->new_url_spec = "https://hook.test/";
  first->blocked_by = BlockedBy::kAdBlocked;
  auto second = ZelkoRequestInfo::FromRequest(MakeRequest("https://b.test/"), 1, 5, nullptr,
                                              first, sources);
  EXPECT_TRUE(second->internal_redirect);
  EXPECT_EQ(second->redirect_source, GURL("https://a.test/"));
  // The tab is site.test, yet the referrer question goes to a.test, because a redirect source
  // takes precedence over the tab.
  EXPECT_EQ(settings.referrers_url, GURL("https://a.test/"));
  // Hook decisions stay with their own record.
  EXPECT_TRUE(second->new_url_spec.empty());
  EXPECT_EQ(second->blocked_by, BlockedBy::kNotBlocked);
}

}  // namespace
}  // namespace zelko
