/*
 * Shows a page the user may continue past, and holds the command parser and page text that the
 * block page uses too. A command arrives as text, EnterprisePageCommandNumber turns it into a
 * number or drops it, and CommandReceived acts on the number through the controller client.
 * Proceeding also hands the stored resources to the UI manager, ahead of the client's own step.
 */
#include "components/talvex_safe_browsing/content/browser/enterprise_warn_page.h"

#include <optional>
#include <utility>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "components/talvex_safe_browsing/content/browser/base_ui_manager.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_controller_client.h"

namespace talvex_safe_browsing {

using security_interstitials::MetricsHelper;

const EnterpriseWarnPage::TypeID EnterpriseWarnPage::kTypeForTesting =
    &EnterpriseWarnPage::kTypeForTesting;

namespace {

constexpr int kLastCommand = 12;
constexpr char kOrganisationNotice[] = "Your organisation manages this browser.";

}  // namespace

std::optional<int> EnterprisePageCommandNumber(const std::string& command) {
  // The quotes are part of the text compared. This command only tells that the page has loaded and
  // asks for no action.
  if (command == "\"pageLoadComplete\"") {
    return std::nullopt;
  }
  int number = 0;
  // The result of StringToInt must be tested, not just `number`: for "12x" it fails yet can leave
  // 12 behind. "12" passes, while "13" and "-1" parse but fall outside 0 to kLastCommand. Text
  // that overflows an int fails too.
  if (!base::StringToInt(command, &number) || number < 0 || number > kLastCommand) {
    return std::nullopt;
  }
  return number;
}

void PopulateEnterprisePageStrings(const GURL& request_url, bool warn,
                                   base::Value::Dict& load_time_data) {
  load_time_data.Set(warn ? "enterprise-warn" : "enterprise-block", true);
  load_time_data.Set("overridable", false);
  load_time_data.Set("hide_primary_button", false);
  load_time_data.Set("show_recurrent_error_paragraph", false);
  // Blanked first so that each listed key exists. primaryButtonText is among them and gets its
  // real text at the end, so this loop has to run before that.
  for (const char* key : {"recurrentErrorParagraph", "openDetails", "explanationParagraph",
                          "finalParagraph", "primaryButtonText"}) {
    load_time_data.Set(key, "");
  }
  load_time_data.Set("type", warn ? "ENTERPRISE_WARN" : "ENTERPRISE_BLOCK");
  load_time_data.Set("tabTitle", warn ? "Site flagged by your organisation"
                                      : "Site blocked by your organisation");
  load_time_data.Set("optInLink", "Help improve security on the web");
  load_time_data.Set("enhancedProtectionMessage",
                     "Turn on enhanced protection for the strongest security");
  load_time_data.Set("heading", warn ? "Your organisation flagged this site"
                                     : "Your organisation blocked this site");
  const std::string host = request_url.host();
  load_time_data.Set(
      "primaryParagraph",
      warn ? "The site " + host + " may break your organisation's policies. " + kOrganisationNotice
           : "Your organisation does not allow " + host + ". " + kOrganisationNotice);
  // The block page gets no such key, as it offers no way on to the site.
  if (warn) {
    load_time_data.Set("proceedButtonText", "Continue to site");
  }
  load_time_data.Set("primaryButtonText", "Go back");
}

// The page copies `resources` and holds a reference to the UI manager, so both are still there
// when the user decides, however long that takes.
EnterpriseWarnPage::EnterpriseWarnPage(BaseUIManager* ui_manager,
                                       content::WebContents* web_contents,
                                       const GURL& main_frame_url,
                                       const std::vector<UnsafeResource>& resources,
                                       std::unique_ptr<SafeBrowsingControllerClient> controller)
    : SecurityInterstitialPage(web_contents, main_frame_url, std::move(controller)),
      ui_manager_(ui_manager),
      unsafe_resources_(resources) {
  if (MetricsHelper* metrics = this->controller()->metrics_helper()) {
    metrics->RecordUserDecision(MetricsHelper::SHOW);
  }
}

EnterpriseWarnPage::~EnterpriseWarnPage() = default;

SafeBrowsingControllerClient* EnterpriseWarnPage::client() const {
  return static_cast<SafeBrowsingControllerClient*>(controller());
}

void EnterpriseWarnPage::PopulateInterstitialStrings(base::Value::Dict& load_time_data) {
  PopulateEnterprisePageStrings(request_url(), /*warn=*/true, load_time_data);
}

void EnterpriseWarnPage::CommandReceived(const std::string& command) {
  const std::optional<int> number = EnterprisePageCommandNumber(command);
  // Load notices and malformed commands end here without a log line; a number in range that has no
  // case below is logged.
  if (!number) {
    return;
  }
  switch (*number) {
    case security_interstitials::CMD_DONT_PROCEED:
      client()->GoBack();
      return;
    case security_interstitials::CMD_PROCEED:
      if (MetricsHelper* metrics = controller()->metrics_helper()) {
        metrics->RecordUserDecision(MetricsHelper::PROCEED);
      }
      // The manager hears of the decision before the client proceeds, so that what it notes for
      // these resources is in place by the time the client moves on.
      ui_manager_->OnBlockingPageDone(unsafe_resources_, /*proceed=*/true, web_contents(),
                                      request_url(), /*showed_interstitial=*/true);
      client()->Proceed();
      return;
    case security_interstitials::CMD_OPEN_HELP_CENTER:
      client()->OpenUrlInNewForegroundTab(GURL(kEnterpriseHelpCenterUrl));
      return;
    default:
      LOG(ERROR) << "EnterpriseWarnPage: command " << *number << " has no action here";
      return;
  }
}

}  // namespace talvex_safe_browsing
