/*
 * Answers the script messages of the filter settings page and sets up that page's data source.
 * Requests enter through the table in RegisterMessages, are checked argument by argument, and go
 * to the managers of the ad-block service, which is looked up anew for each request. Handlers that
 * reply call AllowJavascript first, and this also starts the observation of subscription changes.
 * Replies about subscriptions and change notifications both leave through PushSubscriptions. The
 * controller at the end picks the served addresses, fills the source, installs the handler and,
 * under the settings host, offers the shortcut interface.
 */
#include "browser/ui/webui/shields/ad_block_settings_ui.h"

#include <cmath>
#include <memory>
#include <limits>
#include <utility>
#include <vector>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/time/time.h"
#include "browser/resources/shields/ad_block_settings_resources.h"
#include "browser/ui/keyboard_shortcuts/accelerator_service.h"
#include "browser/ui/keyboard_shortcuts/commands.mojom.h"
#include "browser/zelko_features.h"
#include "browser/ui/webui/zelko_webui_data_source.h"
#include "browser/zelko_browser_process.h"
#include "components/talvex_shields/browser/ad_block_component_service_manager.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/ad_block_subscription_download_manager.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/profiles/profile.h"
#include "net/base/url_util.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "url/gurl.h"

namespace {

// The page's own texts; those of its load-time string table come from the
// string pack.
constexpr struct {
  const char* key;
  const char* text;
} kStrings[] = {
    {"adblockTitle", "Content filtering"},
    {"adblockSaveChangesButtonLabel", "Save changes"},
    {"adblockLastUpdated", "Last updated"},
    {"adblockNeverUpdated", "Never updated"},
    {"adblockUpdateFailed", "The last update failed"},
};

// A time as milliseconds since the Unix epoch: 0 for a time never set,
// and the infinities for the largest and smallest times.
double JsTimeOf(base::Time time) {
  if (time.is_null()) {
    return 0;
  }
  if (time.is_max()) {
    return std::numeric_limits<double>::infinity();
  }
  if (time.is_min()) {
    return -std::numeric_limits<double>::infinity();
  }
  // Fractions are kept: a time 1.5 seconds after the epoch gives 1500, and one 250 microseconds
  // after it gives 0.25.
  return time.InMillisecondsFSinceUnixEpoch();
}

}  // namespace

AdBlockSettingsMessageHandler::AdBlockSettingsMessageHandler() = default;

// The scoped observation ends itself when it is destroyed, so a handler that goes away while the
// page may still be called leaves no registration behind.
AdBlockSettingsMessageHandler::~AdBlockSettingsMessageHandler() = default;

// static
talvex_shields::AdBlockService* AdBlockSettingsMessageHandler::Service() {
  return g_zelko_browser_process ? g_zelko_browser_process->GetAdBlockService() : nullptr;
}

// static
GURL AdBlockSettingsMessageHandler::SubscriptionUrlAt(const base::Value::List& args) {
  // The emptiness test has to come first, since the other two read args[0]. The bound counts bytes
  // and is inclusive: 2048 bytes pass, 2049 give the invalid URL.
  if (args.empty() || !args[0].is_string() ||
      args[0].GetString().size() > kMaxSubscriptionUrlBytes) {
    return GURL();
  }
  // Parsing also canonicalizes, for example by lowercasing scheme and host, so different spellings
  // of one address become equal GURLs before the manager sees them.
  return GURL(args[0].GetString());
}

// static
base::Value::Dict AdBlockSettingsMessageHandler::SubscriptionRecord(
    const talvex_shields::SubscriptionInfo& info) {
  base::Value::Dict record;
  // This is the canonical spelling. Sent back as a message's first argument, it parses to the same
  // GURL and so names the same subscription.
  record.Set("subscription_url", info.subscription_url.spec());
  record.Set("enabled", info.enabled);
  record.Set("last_update_attempt", JsTimeOf(info.last_update_attempt));
  record.Set("last_successful_update_attempt", JsTimeOf(info.last_successful_update_attempt));
  // An absent homepage or title leaves its key out of the record instead of sending an empty
  // string, so the reader has to expect either key to be missing.
  if (info.homepage) {
    record.Set("homepage", *info.homepage);
  }
  if (info.title) {
    record.Set("title", *info.title);
  }
  return record;
}

void AdBlockSettingsMessageHandler::RegisterMessages() {
  const struct {
    const char* message;
    // All handlers share this signature, which is what lets one loop register them; a new message
    // needs just a row in the table.
    void (AdBlockSettingsMessageHandler::*method)(const base::Value::List&);
  } kMessages[] = {
      {"talvex_adblock.enableFilterList", &AdBlockSettingsMessageHandler::EnableFilterList},
      {"talvex_adblock.getCustomFilters", &AdBlockSettingsMessageHandler::GetCustomFilters},
      {"talvex_adblock.getRegionalLists", &AdBlockSettingsMessageHandler::GetRegionalLists},
      {"talvex_adblock.getListSubscriptions",
       &AdBlockSettingsMessageHandler::GetListSubscriptions},
      {"talvex_adblock.updateCustomFilters", &AdBlockSettingsMessageHandler::UpdateCustomFilters},
      {"talvex_adblock.submitNewSubscription",
       &AdBlockSettingsMessageHandler::SubmitNewSubscription},
      {"talvex_adblock.setSubscriptionEnabled",
       &AdBlockSettingsMessageHandler::SetSubscriptionEnabled},
      {"talvex_adblock.deleteSubscription", &AdBlockSettingsMessageHandler::DeleteSubscription},
      {"talvex_adblock.refreshSubscription", &AdBlockSettingsMessageHandler::RefreshSubscription},
      {"talvex_adblock.viewSubscriptionSource",
       &AdBlockSettingsMessageHandler::ViewSubscriptionSource},
  };
  for (const auto& entry : kMessages) {
    // The callbacks hold a weak pointer, so a message that arrives after the handler is destroyed
    // does nothing. Binding to a weak pointer requires the handlers to return void.
    web_ui()->RegisterMessageCallback(
        entry.message, base::BindRepeating(entry.method, weak_factory_.GetWeakPtr()));
  }
}

void AdBlockSettingsMessageHandler::OnJavascriptAllowed() {
  talvex_shields::AdBlockService* service = Service();
  // Observe may not be called while an observation is already running, hence the last test.
  // Without a service or manager nothing is observed, and the page gets the list just when it
  // asks.
  if (service && service->subscription_service_manager() && !service_observer_.IsObserving()) {
    service_observer_.Observe(service->subscription_service_manager());
  }
}

void AdBlockSettingsMessageHandler::OnJavascriptDisallowed() {
  // Changes are no longer delivered from here on. After a reload, the next message whose handler
  // calls AllowJavascript starts the observation again.
  service_observer_.Reset();
}

void AdBlockSettingsMessageHandler::EnableFilterList(const base::Value::List& args) {
  // The arguments are the list's identifier and the wanted state. This handler sends no reply, so
  // it does not need AllowJavascript; a malformed message is dropped.
  if (args.size() < 2 || !args[0].is_string() || !args[1].is_bool()) {
    return;
  }
  talvex_shields::AdBlockService* service = Service();
  if (service && service->component_service_manager()) {
    service->component_service_manager()->EnableFilterList(args[0].GetString(), args[1].GetBool());
  }
}

void AdBlockSettingsMessageHandler::GetCustomFilters(const base::Value::List& args) {
  // This must precede CallJavascriptFunction, which checks that calls to the page have been
  // allowed. The first such call also runs OnJavascriptAllowed.
  AllowJavascript();
  talvex_shields::AdBlockService* service = Service();
  // Without a service or provider the page still gets an answer, an empty text, and is not left
  // waiting.
  const std::string custom_filters = service && service->custom_filters_provider()
                                         ? service->custom_filters_provider()->GetCustomFilters()
                                         : std::string();
  CallJavascriptFunction("talvex_adblock.onGetCustomFilters", base::Value(custom_filters));
}

void AdBlockSettingsMessageHandler::GetRegionalLists(const base::Value::List& args) {
  AllowJavascript();
  talvex_shields::AdBlockService* service = Service();
  base::Value::List lists = service && service->component_service_manager()
                                ? service->component_service_manager()->GetRegionalLists()
                                : base::Value::List();
  // The list is moved because base::Value::List has no implicit copy.
  CallJavascriptFunction("talvex_adblock.onGetRegionalLists", base::Value(std::move(lists)));
}

void AdBlockSettingsMessageHandler::GetListSubscriptions(const base::Value::List& args) {
  // Observation starts before the list is read, so a change after this reply is pushed as well.
  AllowJavascript();
  PushSubscriptions();
}

void AdBlockSettingsMessageHandler::UpdateCustomFilters(const base::Value::List& args) {
  if (args.empty() || !args[0].is_string()) {
    return;
  }
  // A text past the bound is not stored; the page sees the stored text
  // when it asks again.
  talvex_shields::AdBlockService* service = Service();
  // The bound is in bytes, not characters: exactly 1048576 bytes are accepted, which is 524288
  // characters of two bytes each. An empty string passes these checks and is handed on like any
  // other text.
  if (args[0].GetString().size() > kMaxCustomFiltersBytes || !service ||
      !service->custom_filters_provider()) {
    return;
  }
  (void)service->custom_filters_provider()->UpdateCustomFilters(args[0].GetString());
}

void AdBlockSettingsMessageHandler::SubmitNewSubscription(const base::Value::List& args) {
  AllowJavascript();
  const GURL list_url = SubscriptionUrlAt(args);
  talvex_shields::AdBlockService* service = Service();
  // An address that does not parse ends here without a push, unlike one that the manager refuses
  // below.
  if (!list_url.is_valid() || !service || !service->subscription_service_manager()) {
    return;
  }
  // A refused address (not http or https, or carrying credentials) changes
  // nothing; the page sees the list as it was.
  (void)service->subscription_service_manager()->CreateSubscription(list_url);
  PushSubscriptions();
}

void AdBlockSettingsMessageHandler::SetSubscriptionEnabled(const base::Value::List& args) {
  AllowJavascript();
  const GURL list_url = SubscriptionUrlAt(args);
  talvex_shields::AdBlockService* service = Service();
  // The size test guards the read of args[1]; SubscriptionUrlAt has already coped with an empty
  // list. A missing or non-boolean state changes nothing instead of counting as false.
  if (args.size() < 2 || !args[1].is_bool() || !list_url.is_valid() || !service ||
      !service->subscription_service_manager()) {
    return;
  }
  service->subscription_service_manager()->EnableSubscription(list_url, args[1].GetBool());
  PushSubscriptions();
}

void AdBlockSettingsMessageHandler::DeleteSubscription(const base::Value::List& args) {
  AllowJavascript();
  const GURL list_url = SubscriptionUrlAt(args);
  talvex_shields::AdBlockService* service = Service();
  if (!list_url.is_valid() || !service || !service->subscription_service_manager()) {
    return;
  }
  service->subscription_service_manager()->DeleteSubscription(list_url);
  // Pushed directly, so the reply does not depend on the manager notifying its observers.
  PushSubscriptions();
}

void AdBlockSettingsMessageHandler::RefreshSubscription(const base::Value::List& args) {
  // Needed although nothing is sent from this method: it makes sure the observer is registered
  // before the download starts, and the outcome reaches the page through OnSubscriptionsChanged.
  AllowJavascript();
  const GURL list_url = SubscriptionUrlAt(args);
  talvex_shields::AdBlockService* service = Service();
  if (!list_url.is_valid() || !service || !service->subscription_service_manager()) {
    return;
  }
  // The list is pushed when the download's outcome is stored.
  service->subscription_service_manager()->RefreshSubscription(list_url);
}

void AdBlockSettingsMessageHandler::ViewSubscriptionSource(const base::Value::List& args) {
  const GURL list_url = SubscriptionUrlAt(args);
  talvex_shields::AdBlockService* service = Service();
  // The file path is derived from an address the page supplied, so only an address the manager
  // holds a subscription for gets as far as opening a tab.
  if (!list_url.is_valid() || !service || !service->subscription_service_manager() ||
      !service->subscription_service_manager()->GetSubscription(list_url)) {
    return;
  }
  const base::FilePath file =
      service->subscription_service_manager()->SubscriptionDirectory(list_url).Append(
          talvex_shields::AdBlockSubscriptionDownloadManager::kListFile);
  const GURL file_url = net::FilePathToFileURL(file);
  // The page's own window is wanted, since the file opens beside it. The result is null when the
  // contents are in no window's tab strip.
  Browser* browser = FindBrowserWithTab(web_ui()->GetWebContents());
  if (!browser || !file_url.is_valid()) {
    return;
  }
  // One tab per list file: a second request selects the first one's tab.
  TabStripModel* tabs = browser->tab_strip_model();
  // Only the tabs of this window are searched.
  for (int index = 0; index < tabs->count(); ++index) {
    content::WebContents* tab = tabs->GetWebContentsAt(index);
    // The two addresses differ while a navigation is pending. The visible one finds a tab that is
    // still loading the file; the committed one finds a tab that shows the file while another load
    // is under way.
    if (tab->GetVisibleURL() == file_url || tab->GetLastCommittedURL() == file_url) {
      tabs->ActivateTabAt(index);
      return;
    }
  }
  browser->AddTabAt(file_url, -1, /*foreground=*/true);
}

void AdBlockSettingsMessageHandler::OnSubscriptionsChanged() {
  // A notification comes at a moment the page did not choose, so this asks whether calls are
  // allowed and does not allow them itself. When they are not, the change is skipped, and the
  // page's next request reads the current list.
  if (IsJavascriptAllowed() && web_ui()->CanCallJavascript()) {
    PushSubscriptions();
  }
}

void AdBlockSettingsMessageHandler::PushSubscriptions() {
  talvex_shields::AdBlockService* service = Service();
  base::Value::List records;
  if (service && service->subscription_service_manager()) {
    for (const talvex_shields::SubscriptionInfo& info :
         service->subscription_service_manager()->GetSubscriptions()) {
      records.Append(SubscriptionRecord(info));
    }
  }
  // The complete list goes out each time, not a difference, so the receiver can replace what it
  // had. With no service or manager it is empty.
  CallJavascriptFunction("talvex_adblock.onGetListSubscriptions", base::Value(std::move(records)));
}

// static
bool AdBlockSettingsWebUI::Serves(const GURL& url) {
  if (!url.SchemeIs("redoze")) {
    return false;
  }
  // The ad-block host matches with any path, whereas the settings host needs the exact path:
  // "/shields/filters" is served, "/shields/filters/" is not. A query is not part of the path and
  // makes no difference.
  return url.host() == kHost || (url.host() == kSettingsHost && url.path() == kSettingsPath);
}

AdBlockSettingsWebUI::AdBlockSettingsWebUI(content::WebUI* web_ui, const std::string& host)
    : content::WebUIController(web_ui) {
  Profile* profile =
      Profile::FromBrowserContext(web_ui->GetWebContents()->GetBrowserContext());
  // The source belongs to the profile's data manager once added; the raw pointer is used here just
  // to fill it.
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(profile, host);
  for (const auto& string : kStrings) {
    source->AddString(string.key, std::string(string.text));
  }
  // The page under the settings' address is the same page: it takes the
  // ad-block page's tables.
  const talvex_webui::WebUIPageResource resources[] = {
      {talvex_shields_resources::kAdBlockSettingsScriptPath,
       talvex_shields_resources::AdBlockSettingsScript()},
      {talvex_shields_resources::kAdBlockSettingsScriptLicensePath,
       talvex_shields_resources::AdBlockSettingsScriptLicense()},
  };
  talvex_webui::SetupZelkoWebUIDataSource(source, kHost, resources,
                                          talvex_shields_resources::AdBlockSettingsHtml());
  // The WebUI takes ownership of the handler and has it register its messages.
  web_ui->AddMessageHandler(std::make_unique<AdBlockSettingsMessageHandler>());
  // The settings page (and only it) edits the keyboard shortcuts.
  if (host == kSettingsHost && base::FeatureList::IsEnabled(zelko::features::kZelkoCommands)) {
    // The callback is repeating because it runs for each request with a fresh receiver. The
    // profile is bound unretained, which relies on it outliving the page's contents.
    web_ui->interfaces().AddInterface<commands::mojom::CommandsService>(base::BindRepeating(
        [](Profile* profile, mojo::PendingReceiver<commands::mojom::CommandsService> receiver) {
          // When the profile has no such service, the receiver is destroyed unbound, which closes
          // the pipe on the page's side.
          if (commands::AcceleratorService* service =
                  commands::AcceleratorService::GetForProfile(profile)) {
            service->BindInterface(std::move(receiver));
          }
        },
        base::Unretained(profile)));
  }
}

AdBlockSettingsWebUI::~AdBlockSettingsWebUI() = default;
