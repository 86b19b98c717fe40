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

// Opens pages in a warning's window: a link's page in a new tab, the
// browser's settings pages. The browser layer supplies it (it knows the
// tab's window); a tab without a window opens nothing.
class WindowPageOpener {
 public:
  virtual ~WindowPageOpener() = default;
  virtual void OpenInNewForegroundTab(content::WebContents* tab, const GURL& url) = 0;
  // The security settings at the enhanced-protection option, with its
  // promotion bubble when asked.
  virtual void OpenEnhancedProtectionSettings(content::WebContents* tab,
                                              bool with_promotion_bubble) = 0;
};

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
  // Through the window's page opener; nothing without one.
  void OpenEnhancedProtectionSettings();
  void set_window_page_opener(std::unique_ptr<WindowPageOpener> opener) {
    window_page_opener_ = std::move(opener);
  }

 private:
  std::unique_ptr<WindowPageOpener> window_page_opener_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_CONTROLLER_CLIENT_H_
