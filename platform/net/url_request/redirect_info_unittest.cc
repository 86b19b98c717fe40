/*
 * Runs the long ComputeRedirectInfo overload over referrer policies and a main-frame redirect,
 * then checks separately how IsolationInfo and its network anonymization key react to a redirect.
 * The first test is a table in which each row gives a policy, a target, an optional header and the
 * expected referrer.
 */
#include "net/url_request/redirect_info.h"

#include "gtest/gtest.h"
#include "net/base/isolation_info.h"

namespace net {
namespace {

using Policy = ReferrerPolicy;
using FirstParty = RedirectInfo::FirstPartyURLPolicy;

TEST(RedirectInfoTest, TheReferrerIsCutForTheTargetUnderItsPolicy) {
  // The fragment is there to be lost: no expected value below contains "#top", not even under
  // NEVER_CLEAR.
  const GURL referrer("https://news.test/story?id=1#top");
  struct Case {
    Policy policy;
    const char* target;
    // Empty braces mean that the redirect carried no header, so the row's own policy applies.
    std::optional<std::string> header;
    // An empty string means no referrer: it makes an empty GURL, equal to the one returned when
    // the referrer is dropped.
    const char* expected;
  } cases[] = {
      {Policy::REDUCE_GRANULARITY_ON_TRANSITION_CROSS_ORIGIN, "https://news.test/next", {},
       "https://news.test/story?id=1"},
      {Policy::REDUCE_GRANULARITY_ON_TRANSITION_CROSS_ORIGIN, "https://other.test/", {},
       "https://news.test/"},
      {Policy::REDUCE_GRANULARITY_ON_TRANSITION_CROSS_ORIGIN, "http://other.test/", {}, ""},
      {Policy::NEVER_CLEAR, "http://other.test/", {}, "https://news.test/story?id=1"},
      {Policy::CLEAR_ON_TRANSITION_CROSS_ORIGIN, "https://other.test/", {}, ""},
      // The redirect's own header decides; its last known token counts.
      {Policy::NEVER_CLEAR, "https://other.test/", "no-referrer", ""},
      {Policy::NEVER_CLEAR, "https://other.test/", "unsafe-url, origin, bogus",
       "https://news.test/"},
      {Policy::ORIGIN, "https://other.test/", "bogus", "https://news.test/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    RedirectInfo info = RedirectInfo::ComputeRedirectInfo(
        "GET", GURL("https://news.test/story?id=1"), GURL("https://news.test/"),
        FirstParty::NEVER_CHANGE_URL, c.policy, referrer, 302, c.target, c.header);
    EXPECT_EQ(GURL(c.expected), info.new_referrer);
    // The site stays put even for targets on other.test, since the policy is NEVER_CHANGE_URL.
    EXPECT_EQ(GURL("https://news.test/"), info.new_site_for_cookies);
  }
}

TEST(RedirectInfoTest, AMainFramesSiteForCookiesFollowsItsRedirects) {
  RedirectInfo info = RedirectInfo::ComputeRedirectInfo(
      "POST", GURL("https://a.test/form"), GURL("https://a.test/"),
      FirstParty::UPDATE_URL_ON_REDIRECT, Policy::NO_REFERRER, GURL(), 303,
      "https://b.test:8443/done", std::nullopt);
  EXPECT_EQ("GET", info.new_method);
  // The path is dropped but the port stays, because it is part of the target's origin.
  EXPECT_EQ(GURL("https://b.test:8443/"), info.new_site_for_cookies);
  EXPECT_EQ(Policy::NO_REFERRER, info.new_referrer_policy);
}

// A main frame's redirect replaces the top-frame origin, and the key changes with it. A subframe's
// redirect replaces the frame origin alone.
TEST(RedirectInfoTest, IsolationFollowsAMainFrameButNotItsSubFrames) {
  const url::Origin a = url::Origin::Create(GURL("https://www.a.test/"));
  const url::Origin b = url::Origin::Create(GURL("https://b.test/"));
  const url::Origin c = url::Origin::Create(GURL("https://c.test/"));
  IsolationInfo main = IsolationInfo::Create(IsolationInfo::RequestType::kMainFrame, a, a,
                                             a.GetURL());
  EXPECT_EQ("https://a.test", main.network_anonymization_key().ToDebugString());
  IsolationInfo moved = main.CreateForRedirect(b);
  EXPECT_EQ(b, moved.top_frame_origin());
  EXPECT_EQ("https://b.test", moved.network_anonymization_key().ToDebugString());

  IsolationInfo frame =
      IsolationInfo::Create(IsolationInfo::RequestType::kSubFrame, a, b, a.GetURL());
  IsolationInfo frame_moved = frame.CreateForRedirect(c);
  EXPECT_EQ(a, frame_moved.top_frame_origin());
  EXPECT_EQ(c, frame_moved.frame_origin());
  // Both keys come from top frame a, so the subframe's move from b to c does not show in its key.
  EXPECT_EQ(main.network_anonymization_key(), frame_moved.network_anonymization_key());

  EXPECT_TRUE(IsolationInfo().network_anonymization_key().IsEmpty());
  // A default-constructed origin is opaque and yields an empty key.
  EXPECT_TRUE(NetworkAnonymizationKey::CreateFromTopFrameOrigin(url::Origin()).IsEmpty());
}

}  // namespace
}  // namespace net
