#include "components/ipfs/ipfs_not_connected_page.h"

#include <utility>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"

namespace ipfs {
namespace {

int kTypeTag = 0;
constexpr int kCommandProceed = 1;

}  // namespace

const security_interstitials::SecurityInterstitialPage::TypeID
    IpfsNotConnectedPage::kTypeForTesting = &kTypeTag;

IpfsNotConnectedPage::IpfsNotConnectedPage(
    content::WebContents* web_contents, const GURL& request_url,
    std::unique_ptr<IpfsInterstitialControllerClient> controller)
    : security_interstitials::SecurityInterstitialPage(web_contents, request_url,
                                                       std::move(controller)) {}

IpfsNotConnectedPage::~IpfsNotConnectedPage() = default;

void IpfsNotConnectedPage::CommandReceived(const std::string& command) {
  if (command == "\"pageLoadComplete\"") {
    return;
  }
  int number = 0;
  if (base::StringToInt(command, &number) && number == kCommandProceed) {
    controller()->Proceed();
    return;
  }
  LOG(ERROR) << "IpfsNotConnectedPage: unexpected command " << command;
}

void IpfsNotConnectedPage::PopulateInterstitialStrings(base::Value::Dict& strings) {
  strings.Set("tabTitle", "IPFS node not connected");
  strings.Set("heading", "Your IPFS node is not connected to other peers");
  strings.Set("primaryParagraph",
              "The local IPFS node could not start or find peers, so this content cannot be "
              "loaded from it right now.");
  strings.Set("primaryButtonText", "Use a public gateway");
  strings.Set("openDetails", "Details");
  strings.Set("closeDetails", "Hide details");
  strings.Set("explanationParagraph",
              "A public gateway loads the content for you; the gateway's operator can see "
              "what you load through it.");
  strings.Set("finalParagraph", "");
}

std::string IpfsNotConnectedPage::GetHTMLTemplate() const {
  return "<!doctype html><html><head><title>$i18n{tabTitle}</title></head><body>"
         "<h1>$i18n{heading}</h1><p>$i18n{primaryParagraph}</p>"
         "<details><summary>$i18n{openDetails}</summary><p>$i18n{explanationParagraph}</p>"
         "</details><button id=\"primary-button\" "
         "data-command=\"1\">$i18n{primaryButtonText}</button>"
         "<script>loadTimeData.data = $LOAD_TIME_DATA;</script></body></html>";
}

}  // namespace ipfs
