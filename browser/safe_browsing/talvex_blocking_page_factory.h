// The browser's maker of safe-browsing warning pages: the page's display
// options come from the tab's profile preferences, its controller client
// acts in the tab, and (when reports are wanted and allowed) the trigger
// manager collects the page's threat report while it is on screen.
#ifndef BROWSER_SAFE_BROWSING_TALVEX_BLOCKING_PAGE_FACTORY_H_
#define BROWSER_SAFE_BROWSING_TALVEX_BLOCKING_PAGE_FACTORY_H_

#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "components/talvex_safe_browsing/content/browser/blocking_page_factory.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_blocking_page.h"
#include "url/gurl.h"

namespace safe_browsing {

// Where a warning page's "open enhanced protection settings" goes.
GURL EnhancedProtectionSettingsUrl(bool with_promotion_bubble);

class TalvexBlockingPageFactory : public talvex_safe_browsing::BlockingPageFactory {
 public:
  // Starts a threat report for a page that is about to show; returns the
  // page's finisher (empty: no report is collected).
  using ThreatDetailsStarter =
      base::RepeatingCallback<talvex_safe_browsing::SafeBrowsingBlockingPage::ThreatDetailsFinisher(
          content::WebContents*, const talvex_safe_browsing::UnsafeResource&,
          const talvex_safe_browsing::BlockingPageDisplayOptions&)>;

  TalvexBlockingPageFactory();
  ~TalvexBlockingPageFactory() override;

  void SetThreatDetailsStarter(ThreatDetailsStarter starter) {
    threat_details_starter_ = std::move(starter);
  }

  // talvex_safe_browsing::BlockingPageFactory:
  std::unique_ptr<talvex_safe_browsing::SafeBrowsingBlockingPage> CreateSafeBrowsingPage(
      talvex_safe_browsing::BaseUIManager* ui_manager, content::WebContents* web_contents,
      const GURL& main_frame_url, const std::vector<talvex_safe_browsing::UnsafeResource>& resources,
      bool should_trigger_reporting) override;

 private:
  ThreatDetailsStarter threat_details_starter_;
};

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_TALVEX_BLOCKING_PAGE_FACTORY_H_
