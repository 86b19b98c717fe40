/*
 * Carries out the user's choices on an IPFS interstitial page. Proceed() stores the fallback
 * setting, rewrites the blocked request to a public gateway address and loads it through
 * OpenUrlInCurrentTab().
 */
#include "components/ipfs/ipfs_interstitial_controller_client.h"

#include <memory>

#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/open_url_params.h"
#include "content/public/browser/web_contents.h"

namespace ipfs {

// `request_url_` is a copy of its own, because Proceed() needs the address long after
// construction.
IpfsInterstitialControllerClient::IpfsInterstitialControllerClient(
    content::WebContents* web_contents, const GURL& request_url, PrefService* prefs,
    const std::string& locale)
    : security_interstitials::SecurityInterstitialControllerClient(
          web_contents,
          std::make_unique<security_interstitials::MetricsHelper>(request_url, "ipfs"), prefs,
          locale, GURL("about:blank")),
      request_url_(request_url) {}

IpfsInterstitialControllerClient::~IpfsInterstitialControllerClient() = default;

void IpfsInterstitialControllerClient::Proceed() {
  PrefService* prefs = GetPrefService();
  if (prefs) {
    // Stored before the navigation starts, and kept even when no gateway address comes out below.
    prefs->SetBoolean(kIpfsAutoFallbackToGatewayPref, true);
  }
  const GURL gateway_url = RewriteToPublicGateway(request_url_, prefs);
  // A request that has no valid gateway form opens nothing, so the interstitial stays.
  if (gateway_url.is_valid()) {
    OpenUrlInCurrentTab(gateway_url);
  }
}

void IpfsInterstitialControllerClient::OpenUrlInCurrentTab(const GURL& url) {
  // The empty referrer keeps the blocked address from the target; the final false marks the
  // navigation as started by the browser, not by a page.
  web_contents()->OpenURL(content::OpenURLParams(url, content::Referrer(),
                                                 WindowOpenDisposition::CURRENT_TAB,
                                                 ui::PAGE_TRANSITION_LINK, false));
}

void IpfsInterstitialControllerClient::OpenUrlInNewForegroundTab(const GURL& url) {
  web_contents()->OpenURL(content::OpenURLParams(url, content::Referrer(),
                                                 WindowOpenDisposition::NEW_FOREGROUND_TAB,
                                                 ui::PAGE_TRANSITION_LINK, false));
}

}  // namespace ipfs
