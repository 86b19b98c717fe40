// What a safe-browsing warning page's commands do in its tab: going back
// (or to the default safe page), proceeding (a reload, which the allowlist
// then lets through), opening links, and the user's reporting choice.
//
// Owned by its warning page; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_CONTROLLER_CLIENT_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_CONTROLLER_CLIENT_H_

#include <memory>
#include <string>

#include "components/security_interstitials/content/security_interstitial_controller_client.h"

namespace talvex_safe_browsing {

class SafeBrowsingControllerClient
    : public security_interstitials::SecurityInterstitialControllerClient {
 public:
  // The outside help centre the page's help link opens.
  static constexpr char kHelpCenterUrl[] = "https://support.talvex.app/redoze/";

  SafeBrowsingControllerClient(content::WebContents* web_contents,
                               std::unique_ptr<security_interstitials::MetricsHelper> metrics,
                               PrefService* prefs, std::string app_locale,
                               GURL default_safe_page);
  ~SafeBrowsingControllerClient() override;

  // SecurityInterstitialControllerClient:
  void Proceed() override;
  void GoBack() override;

  void OpenUrlInCurrentTab(const GURL& url);
  void OpenUrlInNewForegroundTab(const GURL& url);
  // The user's extended-reporting choice from the page's box.
  void SetReportingPreference(bool report);
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_CONTROLLER_CLIENT_H_
