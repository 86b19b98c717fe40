/*
 * Shows a page on which the user can go back or open the help centre, but not continue to the
 * site. Construction records the page as shown with proceeding disabled,
 * PopulateInterstitialStrings fills in the page's text, and CommandReceived carries out what the
 * page sends back. The text and the parsing of commands come from functions shared with the warn
 * page, so a change there alters both pages.
 */
#include "components/talvex_safe_browsing/content/browser/enterprise_block_page.h"

#include <optional>
#include <utility>

#include "base/logging.h"
#include "components/talvex_safe_browsing/content/browser/enterprise_warn_page.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_controller_client.h"

namespace talvex_safe_browsing {

using security_interstitials::MetricsHelper;

// A variable's own address is unique to it, so the value tells this page type from others.
const EnterpriseBlockPage::TypeID EnterpriseBlockPage::kTypeForTesting =
    &EnterpriseBlockPage::kTypeForTesting;

EnterpriseBlockPage::EnterpriseBlockPage(content::WebContents* web_contents,
                                         const GURL& main_frame_url,
                                         std::unique_ptr<SafeBrowsingControllerClient> controller)
    : SecurityInterstitialPage(web_contents, main_frame_url, std::move(controller)) {
  // The parameter `controller` has been moved from by now, so `this->controller()` reaches the one
  // the base class holds. The metrics helper may be null, here and in CommandReceived.
  if (MetricsHelper* metrics = this->controller()->metrics_helper()) {
    metrics->RecordUserDecision(MetricsHelper::SHOW);
    metrics->RecordUserInteraction(MetricsHelper::PAGE_SHOWN);
    metrics->RecordUserDecision(MetricsHelper::PROCEEDING_DISABLED);
  }
}

EnterpriseBlockPage::~EnterpriseBlockPage() = default;

// The downcast holds because the constructor accepts no other controller type.
SafeBrowsingControllerClient* EnterpriseBlockPage::client() const {
  return static_cast<SafeBrowsingControllerClient*>(controller());
}

void EnterpriseBlockPage::PopulateInterstitialStrings(base::Value::Dict& load_time_data) {
  PopulateEnterprisePageStrings(request_url(), /*warn=*/false, load_time_data);
}

void EnterpriseBlockPage::CommandReceived(const std::string& command) {
  const std::optional<int> number = EnterprisePageCommandNumber(command);
  if (!number) {
    return;
  }
  MetricsHelper* metrics = controller()->metrics_helper();
  switch (*number) {
    case security_interstitials::CMD_DONT_PROCEED:
      if (metrics) metrics->RecordUserDecision(MetricsHelper::DONT_PROCEED);
      client()->GoBack();
      return;
    case security_interstitials::CMD_OPEN_HELP_CENTER:
      if (metrics) metrics->RecordUserInteraction(MetricsHelper::SHOW_LEARN_MORE);
      client()->OpenUrlInNewForegroundTab(GURL(kEnterpriseHelpCenterUrl));
      return;
    default:
      // Nothing proceeds through this page.
      LOG(ERROR) << "EnterpriseBlockPage: command " << *number << " has no action here";
      return;
  }
}

}  // namespace talvex_safe_browsing
