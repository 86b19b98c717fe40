/*
 * Supplies the warning page's texts and turns its button commands into actions on the tab.
 * CommandReceived() parses a command and calls the client, which holds the state of the box until
 * Proceed() reads it. Proceed() marks the tab as proceeding, then either adds an exemption for the
 * host or takes a storage token, and reloads; the navigation throttle sees the mark and lets the
 * reload through. The mark has to be set before the reload starts.
 */
#include "components/talvex_shields/content/browser/domain_block_page.h"

#include <utility>

#include "base/debug/dump_without_crashing.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "components/l10n/common/locale_util.h"
#include "ui/base/resource/resource_bundle.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"
#include "components/talvex_shields/content/browser/domain_block_tab_state.h"
#include "content/public/browser/web_contents.h"
#include "url/origin.h"

namespace talvex_shields {
namespace {
// Only its address is used, as a unique identity for this page type; the value means nothing.
int kTypeTag = 0;

// The warning's texts, from the locale pack.
constexpr struct {
  const char* key;
  int message_id;
} kPageStrings[] = {
    {"tabTitle", 47400},
    {"heading", 47401},
    {"primaryParagraph", 47402},
    {"explanationParagraph", 47403},
    {"dontWarnAgainText", 47404},
    {"proceedAnywayText", 47405},
    {"goBackText", 47406},
};
}  // namespace

const security_interstitials::SecurityInterstitialPage::TypeID DomainBlockPage::kTypeForTesting =
    &kTypeTag;

// The metrics helper is created for the blocked URL under the "domain_block" prefix. about:blank
// is the page to leave for when the tab has nothing to go back to.
DomainBlockInterstitialClient::DomainBlockInterstitialClient(
    content::WebContents* web_contents, const GURL& request_url,
    AdBlockCustomFiltersProvider* custom_filters,
    zelko_shields::FirstPartyEphemeralStorageSwitch* ephemeral_storage, PrefService* prefs,
    const std::string& locale)
    : security_interstitials::SecurityInterstitialControllerClient(
          web_contents,
          std::make_unique<security_interstitials::MetricsHelper>(request_url, "domain_block"),
          prefs, locale, GURL("about:blank")),
      request_url_(request_url),
      custom_filters_(custom_filters),
      ephemeral_storage_(ephemeral_storage) {}

DomainBlockInterstitialClient::~DomainBlockInterstitialClient() = default;

void DomainBlockInterstitialClient::Proceed() {
  // 1.
  DomainBlockTabState* state = DomainBlockTabState::GetOrCreate(web_contents());
  // Set ahead of the branches below, since they all end in a reload. Without it the throttle would
  // check the URL again and bring the same warning back.
  state->is_proceeding = true;
  // 2.
  if (dont_warn_again_) {
    // A failed exemption is only logged. The reload still passes through the flag, but that pass
    // lasts for one load, so the warning can return on the next visit.
    if (custom_filters_ && !custom_filters_->CreateSiteExemption(request_url_.host())) {
      LOG(WARNING) << "DomainBlock: the exception for " << request_url_.host()
                   << " was not added";
    }
    ReloadTab();
    return;
  }
  // 3.
  if (ephemeral_storage_) {
    // The reload waits for the token so that the page does not load before the storage switch has
    // answered. The weak pointer covers the user leaving the warning meanwhile, which can destroy
    // this client.
    state->EnableEphemeralStorage(
        ephemeral_storage_, request_url_,
        base::BindOnce(&DomainBlockInterstitialClient::ReloadTab, weak_factory_.GetWeakPtr()));
    return;
  }
  ReloadTab();
}

void DomainBlockInterstitialClient::ReloadTab() {
  Reload();
}

DomainBlockPage::DomainBlockPage(content::WebContents* web_contents, const GURL& request_url,
                                 std::unique_ptr<DomainBlockInterstitialClient> client)
    : security_interstitials::SecurityInterstitialPage(web_contents, request_url,
                                                       std::move(client)) {}

DomainBlockPage::~DomainBlockPage() = default;

void DomainBlockPage::PopulateInterstitialStrings(base::Value::Dict& strings) {
  // Without a pack (a bare test process) the texts stay empty.
  const bool has_pack = ui::ResourceBundle::HasSharedInstance();
  for (const auto& [key, message_id] : kPageStrings) {
    strings.Set(key, has_pack ? zelko_l10n::GetLocalizedStringUTF16(message_id) : std::u16string());
  }
  strings.Set("domain", url::Origin::Create(request_url()).Serialize());
}

void DomainBlockPage::CommandReceived(const std::string& command) {
  // Commands arrive as JSON, so this text carries its own quotes, while the button commands are
  // bare numbers.
  if (command == "\"pageLoadComplete\"") {
    return;
  }
  int number = 0;
  // The whole text has to be a number: "1" goes on to the switch, "1x" is ignored.
  if (!base::StringToInt(command, &number)) {
    return;
  }
  // The cast holds because the constructor accepts no other client type.
  auto* client = static_cast<DomainBlockInterstitialClient*>(controller());
  switch (number) {
    case security_interstitials::CMD_DONT_PROCEED:
      client->GoBack();
      break;
    case security_interstitials::CMD_PROCEED:
      client->Proceed();
      break;
    // The report commands stand for the "don't warn again" box here. They only record its state;
    // nothing is written until Proceed() runs.
    case security_interstitials::CMD_DO_REPORT:
      client->set_dont_warn_again(true);
      break;
    case security_interstitials::CMD_DONT_REPORT:
      client->set_dont_warn_again(false);
      break;
    default:
      LOG(ERROR) << "DomainBlockPage: unexpected command " << number;
      base::debug::DumpWithoutCrashing();
  }
}

}  // namespace talvex_shields
