// The reports of a warning, as the browser sends them: the hit report when
// the warning is decided on, and the threat report collected while the
// warning page is on screen and finished when it closes. Both go to the
// ping manager of the tab's profile, and only with the user's consent
// (extended reporting, outside private profiles).
#ifndef BROWSER_SAFE_BROWSING_SAFE_BROWSING_REPORTS_H_
#define BROWSER_SAFE_BROWSING_SAFE_BROWSING_REPORTS_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_blocking_page.h"
#include "components/talvex_safe_browsing/content/browser/ui_manager.h"

namespace talvex_safe_browsing {
class TriggerManager;
}

namespace safe_browsing {

// The UI manager's report senders for this browser. The manager keeps
// them: they hold no reference to it.
talvex_safe_browsing::UIManager::ReportSenders MakeReportSenders(
    talvex_safe_browsing::UIManager* ui_manager);

// Starts the threat report of a warning page about to show, through the
// trigger manager (the user's consent and the daily quota); empty when none
// is collected. The page's finisher completes it when the page closes.
talvex_safe_browsing::SafeBrowsingBlockingPage::ThreatDetailsFinisher StartThreatDetails(
    base::WeakPtr<talvex_safe_browsing::TriggerManager> trigger_manager,
    content::WebContents* web_contents,
    const talvex_safe_browsing::UnsafeResource& resource,
    const talvex_safe_browsing::BlockingPageDisplayOptions& options);

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_SAFE_BROWSING_REPORTS_H_
