/*
 * Asks the user, in place of the requested page, whether a blockchain name may be resolved, and
 * stores the answer. PopulateInterstitialStrings fills the texts of one shared template; its
 * buttons carry "1" and "0", which CommandReceived passes to HandleCommand, and that calls Proceed
 * or DontProceed on the page's DecisionController. Both end in StoreAndReload, which hands the
 * matching value to the subclass's Store and reloads the tab if that succeeded. The opt-in page
 * picks texts and preference by the requested host; the off-chain page has one text and one
 * preference.
 */
#include "components/decentralized_dns/content/decentralized_dns_interstitial_pages.h"

#include <utility>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "components/decentralized_dns/core/utils.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "ui/base/resource/resource_bundle.h"

namespace decentralized_dns {
namespace {

// The RPC provider the wallet's mainnet endpoints use, and the pages the
// texts link to; constants of the build.
constexpr char kProviderName[] = "Infura";
// These go into `href` attributes by plain text substitution and from there into innerHTML, so a
// value must not contain quotes or markup.
constexpr char kProviderTermsUrl[] = "https://consensys.io/terms-of-use";
constexpr char kProviderPrivacyUrl[] = "https://consensys.io/privacy-policy";
constexpr char kSnsHelpUrl[] = "https://support.talvex.app/hc/articles/sns-resolve-methods";
constexpr char kEnsOffchainHelpUrl[] =
    "https://support.talvex.app/hc/articles/ens-offchain-lookups";

// The locale pack's text of `message_id`, or the English one built in here
// (tests, a pack without it); "$1".."$5" are filled from `args`.
std::string Text(int message_id, const char* english, const std::vector<std::string>& args = {}) {
  std::string text;
  if (ui::ResourceBundle::HasSharedInstance()) {
    text = base::UTF16ToUTF8(ui::ResourceBundle::GetSharedInstance().GetLocalizedString(message_id));
  }
  if (text.empty()) text = english;
  // Each marker is replaced wherever it occurs, so "$1" may stand twice in a text. The loop works
  // on text already filled: an argument containing "$2" would itself be expanded, and from ten
  // arguments on "$1" would also hit "$10". A translated text has to use the same numbers as the
  // English one.
  for (size_t i = 0; i < args.size(); ++i) {
    base::ReplaceSubstringsAfterOffset(&text, 0, "$" + base::NumberToString(i + 1), args[i]);
  }
  return text;
}

enum class Service { kUnstoppableDomains, kEns, kSns, kNone };

// The opt-in page uses this for its texts and its controller for the preference, each on its own
// request URL. Both have to be given the same URL, or the answer is stored for another service
// than the page named.
Service ServiceOf(const GURL& url) {
  const std::string_view host = url.host_piece();
  if (IsUnstoppableDomainsTld(host)) return Service::kUnstoppableDomains;
  if (IsEnsTld(host)) return Service::kEns;
  if (IsSnsTld(host)) return Service::kSns;
  return Service::kNone;
}

// A page's command: "pageLoadComplete" (quoted) and numbers other than 1
// (proceed) and 0 (don't proceed) are ignored.
void HandleCommand(const std::string& command, DecisionController* controller) {
  if (command == "\"pageLoadComplete\"") return;
  int number = 0;
  if (!base::StringToInt(command, &number)) return;
  if (number == security_interstitials::CMD_PROCEED) {
    controller->Proceed();
  } else if (number == security_interstitials::CMD_DONT_PROCEED) {
    controller->DontProceed();
  }
}

// The one template of both pages: the texts and the two buttons. The
// paragraph's links are markup of the page's own texts (no part of the
// request is in them), set once the load-time data is there.
constexpr char kDecisionPageTemplate[] =
    "<!doctype html><html><head><title>$i18n{tabTitle}</title></head><body>"
    "<h1>$i18n{heading}</h1><p id=\"primary-paragraph\">$i18n{primaryParagraph}</p>"
    "<button id=\"primary-button\" data-command=\"1\">$i18n{primaryButtonText}</button>"
    "<button id=\"dont-proceed-button\" data-command=\"0\">$i18n{dontProceedButtonText}"
    "</button><p>$i18n{finalParagraph}</p>"
    "<script>loadTimeData.data = $LOAD_TIME_DATA;</script>"
    "<script>document.getElementById('primary-paragraph').innerHTML ="
    " loadTimeData.data.primaryParagraph || '';</script></body></html>";

// Just the addresses matter: two separate variables give each page type its own ID, and their
// values are not read.
int kOptInTypeTag = 0;
int kConsentTypeTag = 0;

}  // namespace

const security_interstitials::SecurityInterstitialPage::TypeID
    DecentralizedDnsOptInPage::kTypeForTesting = &kOptInTypeTag;
const security_interstitials::SecurityInterstitialPage::TypeID
    EnsOffchainConsentPage::kTypeForTesting = &kConsentTypeTag;

// ---------------------------------------------------------------------------

DecisionController::DecisionController(content::WebContents* web_contents,
                                       const GURL& request_url, PrefService* user_prefs,
                                       PrefService* local_state, const std::string& locale,
                                       int proceed_value, int dont_proceed_value)
    : SecurityInterstitialControllerClient(
          web_contents,
          std::make_unique<security_interstitials::MetricsHelper>(request_url, "DecentralizedDns"),
          user_prefs, locale, GURL("about:blank")),
      request_url_(request_url),
      local_state_(local_state),
      proceed_value_(proceed_value),
      dont_proceed_value_(dont_proceed_value) {}

DecisionController::~DecisionController() = default;

void DecisionController::Proceed() { StoreAndReload(proceed_value_); }
void DecisionController::DontProceed() { StoreAndReload(dont_proceed_value_); }

void DecisionController::StoreAndReload(int value) {
  // The null check guards Store, and the value is written before the reload so that the new load
  // can see it. If nothing was stored, the page stays as it is.
  if (!local_state_ || !Store(local_state_, value)) return;
  // Bypassing the cache sends the request anew instead of showing an earlier result; the repost
  // check asks the user before form data is sent again.
  web_contents()->GetController().Reload(content::ReloadType::BYPASSING_CACHE,
                                         /*check_for_repost=*/true);
}

// The base class takes plain ints so that it can serve both preference enums; these two values are
// what Store later receives.
DecentralizedDnsOptInController::DecentralizedDnsOptInController(
    content::WebContents* web_contents, const GURL& request_url, PrefService* user_prefs,
    PrefService* local_state, const std::string& locale)
    : DecisionController(web_contents, request_url, user_prefs, local_state, locale,
                         static_cast<int>(DecentralizedDnsResolveMethodPref::kEnabled),
                         static_cast<int>(DecentralizedDnsResolveMethodPref::kDisabled)) {}

// Writes one preference, that of the service the request's host belongs to; an answer about a
// ".eth" name leaves the ".sol" setting alone. The switch has no default, so the compiler can warn
// when a Service is added without a case.
bool DecentralizedDnsOptInController::Store(PrefService* local_state, int value) {
  switch (ServiceOf(request_url())) {
    case Service::kUnstoppableDomains:
      SetUnstoppableDomainsResolveMethodPref(local_state, value);
      return true;
    case Service::kEns:
      SetEnsResolveMethodPref(local_state, value);
      return true;
    case Service::kSns:
      SetSnsResolveMethodPref(local_state, value);
      return true;
    case Service::kNone:
      return false;
  }
  return false;
}

EnsOffchainConsentController::EnsOffchainConsentController(
    content::WebContents* web_contents, const GURL& request_url, PrefService* user_prefs,
    PrefService* local_state, const std::string& locale)
    : DecisionController(web_contents, request_url, user_prefs, local_state, locale,
                         static_cast<int>(EnsOffchainResolveMethodPref::kEnabled),
                         static_cast<int>(EnsOffchainResolveMethodPref::kDisabled)) {}

// Does not look at the request: the setting is stored without the name, so the answer is not
// limited to it. The result is true each time, so the reload follows.
bool EnsOffchainConsentController::Store(PrefService* local_state, int value) {
  SetEnsOffchainResolveMethodPref(local_state, value);
  return true;
}

// ---------------------------------------------------------------------------

DecentralizedDnsOptInPage::DecentralizedDnsOptInPage(
    content::WebContents* web_contents, const GURL& request_url,
    std::unique_ptr<DecentralizedDnsOptInController> controller)
    : SecurityInterstitialPage(web_contents, request_url, std::move(controller)) {}

DecentralizedDnsOptInPage::~DecentralizedDnsOptInPage() = default;

// The page was made with its controller (the constructor's type).
void DecentralizedDnsOptInPage::CommandReceived(const std::string& command) {
  HandleCommand(command, static_cast<DecisionController*>(controller()));
}

void DecentralizedDnsOptInPage::PopulateInterstitialStrings(base::Value::Dict& strings) {
  const Service service = ServiceOf(request_url());
  const std::string ud_title = Text(57690, "Unstoppable Domains");
  const std::string ens_name = Text(57693, "Ethereum Name Service (ENS)");
  switch (service) {
    case Service::kUnstoppableDomains:
    case Service::kEns: {
      // The two services share one paragraph and differ in its arguments. For ENS "$2" is ".eth"
      // and "$3" the ENS name; for Unstoppable Domains "$2" is the joined suffix list and "$3" the
      // tab title. "$1" is the provider in both.
      const bool ud = service == Service::kUnstoppableDomains;
      std::vector<std::string> suffixes;
      for (std::string_view tld : UnstoppableDomainsTlds()) suffixes.emplace_back(tld);
      strings.Set("tabTitle", ud ? ud_title : Text(57691, "Ethereum Name Service"));
      strings.Set("heading", ud ? Text(57692, "Open Unstoppable Domains names?")
                                : Text(57694, "Open Ethereum Name Service names?"));
      strings.Set(
          "primaryParagraph",
          Text(57695,
               "$1 is used to resolve names ending in $2 through $3. $1 sees the names you "
               "visit: see its <a href=\"$4\">terms of use</a> and <a href=\"$5\">privacy "
               "policy</a>.",
               {kProviderName, ud ? base::JoinString(suffixes, ", ") : std::string(".eth"),
                ud ? ud_title : ens_name, kProviderTermsUrl, kProviderPrivacyUrl}));
      break;
    }
    case Service::kSns:
      strings.Set("tabTitle", Text(57697, "Solana Name Service"));
      strings.Set("heading", Text(57698, "Open Solana Name Service names?"));
      strings.Set("primaryParagraph",
                  Text(57699,
                       "Names ending in $1 are resolved through the Solana Name Service. "
                       "<a href=\"$2\">Learn more</a>.",
                       {".sol", kSnsHelpUrl}));
      break;
    // Title, heading and paragraph stay unset; the script's `|| ''` turns the missing paragraph
    // into an empty one.
    case Service::kNone:
      break;
  }
  // Every page has its buttons; only a ".sol" name has no provider to name.
  strings.Set("primaryButtonText", service == Service::kSns
                                       ? Text(57700, "Proceed")
                                       : Text(57696, "Proceed using $1", {kProviderName}));
  strings.Set("dontProceedButtonText", Text(57701, "Disable"));
  // The shared template has a slot for it, so the key is set although there is no text.
  strings.Set("finalParagraph", "");
}

// Both pages return the same template, so a placeholder added there needs a value from both
// PopulateInterstitialStrings methods.
std::string DecentralizedDnsOptInPage::GetHTMLTemplate() const { return kDecisionPageTemplate; }

EnsOffchainConsentPage::EnsOffchainConsentPage(
    content::WebContents* web_contents, const GURL& request_url,
    std::unique_ptr<EnsOffchainConsentController> controller)
    : SecurityInterstitialPage(web_contents, request_url, std::move(controller)) {}

EnsOffchainConsentPage::~EnsOffchainConsentPage() = default;

void EnsOffchainConsentPage::CommandReceived(const std::string& command) {
  // The constructor accepts just an EnsOffchainConsentController, which is a DecisionController,
  // so the downcast holds.
  HandleCommand(command, static_cast<DecisionController*>(controller()));
}

void EnsOffchainConsentPage::PopulateInterstitialStrings(base::Value::Dict& strings) {
  strings.Set("tabTitle", Text(57702, "Off-chain lookup"));
  strings.Set("heading", Text(57703, "Use an off-chain lookup for this name?"));
  // The help link is the one argument. Putting the requested name in as well would need HTML
  // escaping first, because the paragraph is set as innerHTML.
  strings.Set("primaryParagraph",
              Text(57704,
                   "This name is served by a gateway outside the blockchain, which will see "
                   "the name. <a href=\"$1\">Learn more</a>.",
                   {kEnsOffchainHelpUrl}));
  strings.Set("primaryButtonText", Text(57705, "Proceed"));
  strings.Set("dontProceedButtonText", Text(57706, "Don't use off-chain lookups"));
  strings.Set("finalParagraph", "");
}

std::string EnsOffchainConsentPage::GetHTMLTemplate() const { return kDecisionPageTemplate; }

}  // namespace decentralized_dns
