#include "components/talvex_safe_browsing/content/browser/safe_browsing_controller_client.h"

#include <utility>

#include "components/prefs/pref_service.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "content/public/browser/open_url_params.h"
#include "content/public/browser/web_contents.h"

namespace talvex_safe_browsing {

SafeBrowsingControllerClient::SafeBrowsingControllerClient(
    content::WebContents* web_contents,
    std::unique_ptr<security_interstitials::MetricsHelper> metrics, PrefService* prefs,
    std::string app_locale, GURL default_safe_page)
    : SecurityInterstitialControllerClient(web_contents, std::move(metrics), prefs,
                                           std::move(app_locale), std::move(default_safe_page)) {}

SafeBrowsingControllerClient::~SafeBrowsingControllerClient() = default;

void SafeBrowsingControllerClient::Proceed() {
  // The site is allowlisted for the tab by now: the reload loads it.
  Reload();
}

void SafeBrowsingControllerClient::GoBack() {
  GoBackAfterNavigationCommitted();
}

void SafeBrowsingControllerClient::OpenUrlInCurrentTab(const GURL& url) {
  web_contents()->OpenURL(content::OpenURLParams(url, content::Referrer(),
                                                 WindowOpenDisposition::CURRENT_TAB,
                                                 ui::PAGE_TRANSITION_LINK, false));
}

void SafeBrowsingControllerClient::OpenUrlInNewForegroundTab(const GURL& url) {
  web_contents()->OpenURL(content::OpenURLParams(url, content::Referrer(),
                                                 WindowOpenDisposition::NEW_FOREGROUND_TAB,
                                                 ui::PAGE_TRANSITION_LINK, false));
}

void SafeBrowsingControllerClient::SetReportingPreference(bool report) {
  if (PrefService* prefs = GetPrefService()) {
    prefs->SetBoolean(prefs::kSafeBrowsingScoutReportingEnabled, report);
  }
}

}  // namespace talvex_safe_browsing
