/*
 * Carries out a warning page's commands on the tab that shows it. Reloading, going back and
 * opening a link in place go through the base class or the tab itself, while a new tab and the
 * settings page go through the window page opener. The opener is set after construction, and
 * without it those two commands do nothing.
 */
#include "components/talvex_safe_browsing/content/browser/safe_browsing_controller_client.h"

#include <utility>

#include "base/metrics/field_trial_params.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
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

// Sent with an empty referrer, so the opened page is not told which address the warning was shown
// for.
void SafeBrowsingControllerClient::OpenUrlInCurrentTab(const GURL& url) {
  web_contents()->OpenURL(content::OpenURLParams(url, content::Referrer(),
                                                 WindowOpenDisposition::CURRENT_TAB,
                                                 ui::PAGE_TRANSITION_LINK, false));
}

void SafeBrowsingControllerClient::OpenUrlInNewForegroundTab(const GURL& url) {
  if (window_page_opener_) window_page_opener_->OpenInNewForegroundTab(web_contents(), url);
}

void SafeBrowsingControllerClient::SetReportingPreference(bool report) {
  // With no pref service the choice is dropped and nothing is stored.
  if (PrefService* prefs = GetPrefService()) {
    prefs->SetBoolean(prefs::kSafeBrowsingScoutReportingEnabled, report);
  }
}

void SafeBrowsingControllerClient::OpenEnhancedProtectionSettings() {
  if (!window_page_opener_) return;
  // The bubble needs both the feature and its parameter. The parameter defaults to true, so
  // enabling the feature alone shows the bubble, and it is read only when the feature is on.
  const bool bubble = base::FeatureList::IsEnabled(kEsbIphBubbleAndCollapseSettings) &&
                      base::GetFieldTrialParamByFeatureAsBool(kEsbIphBubbleAndCollapseSettings,
                                                              "EnableEsbIphBubble", true);
  window_page_opener_->OpenEnhancedProtectionSettings(web_contents(), bubble);
}

}  // namespace talvex_safe_browsing
