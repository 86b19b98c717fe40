/*
 * Runs tables of inputs through the free functions of the UI manager: the one that reduces a URL
 * to its allowlist key, the one that tells whether a threat still blocks the main page's load, and
 * the one that names threats for reports.
 */
#include "components/talvex_safe_browsing/content/browser/base_ui_manager.h"

#include <vector>

#include "gtest/gtest.h"

namespace talvex_safe_browsing {
namespace {

TEST(BaseUIManagerTest, AllowlistKeysKeepTheSiteOnly) {
  struct Case {
    const char* url;
    const char* key;
  } cases[] = {
      {"https://user@site.test:8443/a/b?q=1#f", "https://user@site.test:8443/"},
      {"http://site.test/", "http://site.test/"},
      {"data:text/html,x", ""},
      {"not a url", ""},
  };
  for (const Case& c : cases) {
    // GURL gives an empty spec for an empty key, so the last two rows expect "no key".
    EXPECT_EQ(c.key, AllowlistKeyForUrl(GURL(c.url)).spec()) << c.url;
  }
}

TEST(BaseUIManagerTest, MainPageLoadPendingIsAMainFrameThreatBeforeItsPageLoaded) {
  UnsafeResource resource;
  resource.threat_type = SB_THREAT_TYPE_URL_MALWARE;
  EXPECT_TRUE(IsMainPageLoadPending(resource));
  resource.is_subresource = true;
  EXPECT_FALSE(IsMainPageLoadPending(resource));
  resource.is_subresource = false;
  // With is_subresource back to false, only the threat type can turn the answer to false here.
  for (SBThreatType late : {SB_THREAT_TYPE_URL_CLIENT_SIDE_PHISHING, SB_THREAT_TYPE_AD_SAMPLE,
                            SB_THREAT_TYPE_SUSPICIOUS_SITE, SB_THREAT_TYPE_PASSWORD_REUSE_4}) {
    resource.threat_type = late;
    EXPECT_FALSE(IsMainPageLoadPending(resource)) << late;
  }
  EXPECT_EQ("MALWARE", ThreatTypeReportName(SB_THREAT_TYPE_URL_SCAM_WEB3));
  EXPECT_EQ("SOCIAL_ENGINEERING", ThreatTypeReportName(SB_THREAT_TYPE_URL_PHISHING));
}

}  // namespace
}  // namespace talvex_safe_browsing
