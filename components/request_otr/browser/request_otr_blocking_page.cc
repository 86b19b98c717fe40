/*
 * Supplies the texts of the off-the-record interstitial and turns the commands its page sends into
 * calls on the controller client. The client does the actual proceeding; this class adds the
 * one-time record of how long the page was shown. A button and the page's closing both report that
 * end, and a flag lets only the first through.
 */
#include "components/request_otr/browser/request_otr_blocking_page.h"

#include <utility>

#include "base/debug/dump_without_crashing.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "components/request_otr/browser/request_otr_service.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/origin.h"

namespace request_otr {
namespace {

// The product's text of `message_id`, or the English one when no resource
// bundle holds it (tests, tools).
std::string Localized(int message_id, const char* english) {
  if (ui::ResourceBundle::HasSharedInstance()) {
    std::u16string text = ui::ResourceBundle::GetSharedInstance().GetLocalizedString(message_id);
    // An empty text means the bundle has no string for this id, so the English text is used.
    if (!text.empty()) return base::UTF16ToUTF8(text);
  }
  return english;
}

// Only the address matters: it is unique in the process and so serves as the page's type id.
int kTypeTag = 0;

}  // namespace

const security_interstitials::SecurityInterstitialPage::TypeID
    RequestOTRBlockingPage::kTypeForTesting = &kTypeTag;

RequestOTRBlockingPage::RequestOTRBlockingPage(
    content::WebContents* web_contents, const GURL& request_url,
    std::unique_ptr<RequestOTRControllerClient> controller, PrefService* prefs)
    : security_interstitials::SecurityInterstitialPage(web_contents, request_url,
                                                       std::move(controller)),
      start_time_(base::Time::Now()),
      prefs_(prefs) {}

RequestOTRBlockingPage::~RequestOTRBlockingPage() = default;

RequestOTRControllerClient* RequestOTRBlockingPage::client() const {
  // The downcast holds because the constructor accepts no other kind of controller.
  return static_cast<RequestOTRControllerClient*>(controller());
}

void RequestOTRBlockingPage::PopulateInterstitialStrings(base::Value::Dict& strings) {
  strings.Set("tabTitle", Localized(57353, "Open in off-the-record mode?"));
  strings.Set("heading", Localized(57354, "This site asks to be visited off the record"));
  strings.Set("primaryParagraph",
              Localized(57355, "Nothing of this visit is kept once you leave the site:"));
  strings.Set("domain", url::Origin::Create(request_url()).Serialize());
  strings.Set("explanationParagraph",
              Localized(57356, "Its cookies and storage are kept apart and forgotten."));
  strings.Set("neverAskAgainText", Localized(57357, "Don't ask again"));
  strings.Set("neverAskAgainExplanationText",
              Localized(57358, "You can change this in settings."));
  strings.Set("proceedOTRText", Localized(57359, "Proceed off the record"));
  strings.Set("proceedText", Localized(57360, "Proceed normally"));
}

void RequestOTRBlockingPage::RecordEndOnce() {
  if (end_recorded_) return;
  end_recorded_ = true;
  RecordInterstitialEnd(prefs_, start_time_);
}

// Commands arrive as JSON text, so the load notice still carries its quotes while the others are
// bare numbers. Text that is not a number is ignored silently; an unknown number is logged and
// dumped.
void RequestOTRBlockingPage::CommandReceived(const std::string& command) {
  // 1.
  if (command == "\"pageLoadComplete\"") {
    return;
  }
  // 2.
  int number = 0;
  if (!base::StringToInt(command, &number)) {
    return;
  }
  switch (number) {
    case 0:  // Proceed normally.
      // Recorded before proceeding, because the reload leads to this page being closed.
      RecordEndOnce();
      client()->Proceed();
      break;
    case 1:  // Proceed off the record.
      RecordEndOnce();
      client()->ProceedOTR();
      break;
    case 8:
      // Only remembered in the client; the preference is written when a proceed button follows.
      client()->set_dont_warn_again(true);
      break;
    case 9:
      client()->set_dont_warn_again(false);
      break;
    default:
      LOG(ERROR) << "RequestOTRBlockingPage: unexpected command " << number;
      base::debug::DumpWithoutCrashing();
  }
}

void RequestOTRBlockingPage::OnInterstitialClosing() {
  // Counts pages left without a button, and does nothing after one.
  RecordEndOnce();
}

}  // namespace request_otr
