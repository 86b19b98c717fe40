#include "browser/ui/webui/shields/ad_block_settings_ui.h"

#include <cmath>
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
  return time.InMillisecondsFSinceUnixEpoch();
}

std::string StringIn(const base::Value::Dict& dict, const char* key) {
  const std::string* value = dict.FindString(key);
  return value ? *value : std::string();
}

}  // namespace

AdBlockSettingsPageHandler::AdBlockSettingsPageHandler(
    mojo::PendingReceiver<zelko_shields::mojom::AdBlockSettingsPageHandler> receiver,
    mojo::PendingRemote<zelko_shields::mojom::AdBlockSettingsPage> page,
    talvex_shields::AdBlockService* service, content::WebContents* web_contents)
    : receiver_(this, std::move(receiver)),
      page_(std::move(page)),
      service_(service),
      web_contents_(web_contents) {
  // The page hears of downloads while it is connected.
  if (service_ && service_->subscription_service_manager()) {
    observation_.Observe(service_->subscription_service_manager());
  }
}

AdBlockSettingsPageHandler::~AdBlockSettingsPageHandler() = default;

// static
GURL AdBlockSettingsPageHandler::SubscriptionUrlFrom(const std::string& text) {
  if (text.size() > kMaxSubscriptionUrlBytes) {
    return GURL();
  }
  return GURL(text);
}

void AdBlockSettingsPageHandler::EnableFilterList(const std::string& uuid, bool enabled) {
  if (service_ && service_->component_service_manager()) {
    service_->component_service_manager()->EnableFilterList(uuid, enabled);
  }
}

void AdBlockSettingsPageHandler::GetCustomFilters(GetCustomFiltersCallback callback) {
  std::move(callback).Run(service_ && service_->custom_filters_provider()
                              ? service_->custom_filters_provider()->GetCustomFilters()
                              : std::string());
}

void AdBlockSettingsPageHandler::GetRegionalLists(GetRegionalListsCallback callback) {
  std::vector<zelko_shields::mojom::RegionalFilterListPtr> lists;
  if (service_ && service_->component_service_manager()) {
    for (const base::Value& entry : service_->component_service_manager()->GetRegionalLists()) {
      if (!entry.is_dict()) {
        continue;
      }
      const base::Value::Dict& dict = entry.GetDict();
      auto list = zelko_shields::mojom::RegionalFilterList::New();
      list->uuid = StringIn(dict, "uuid");
      list->url = StringIn(dict, "url");
      list->title = StringIn(dict, "title");
      list->desc = StringIn(dict, "desc");
      list->support_url = StringIn(dict, "support_url");
      list->component_id = StringIn(dict, "component_id");
      list->base64_public_key = StringIn(dict, "base64_public_key");
      list->enabled = dict.FindBool("enabled").value_or(false);
      lists.push_back(std::move(list));
    }
  }
  std::move(callback).Run(std::move(lists));
}

void AdBlockSettingsPageHandler::GetListSubscriptions() {
  PushSubscriptions();
}

void AdBlockSettingsPageHandler::UpdateCustomFilters(const std::string& custom_filters,
                                                     UpdateCustomFiltersCallback callback) {
  const bool stored = custom_filters.size() <= kMaxCustomFiltersBytes && service_ &&
                      service_->custom_filters_provider() &&
                      service_->custom_filters_provider()->UpdateCustomFilters(custom_filters);
  std::move(callback).Run(stored);
}

void AdBlockSettingsPageHandler::SubmitNewSubscription(const std::string& url) {
  const GURL list_url = SubscriptionUrlFrom(url);
  if (!list_url.is_valid() || !service_ || !service_->subscription_service_manager()) {
    return;
  }
  // A refused address (not http or https, or carrying credentials) changes
  // nothing; the page sees the list as it was.
  (void)service_->subscription_service_manager()->CreateSubscription(list_url);
  PushSubscriptions();
}

void AdBlockSettingsPageHandler::SetSubscriptionEnabled(const std::string& url, bool enabled) {
  const GURL list_url = SubscriptionUrlFrom(url);
  if (!list_url.is_valid() || !service_ || !service_->subscription_service_manager()) {
    return;
  }
  service_->subscription_service_manager()->EnableSubscription(list_url, enabled);
  PushSubscriptions();
}

void AdBlockSettingsPageHandler::DeleteSubscription(const std::string& url) {
  const GURL list_url = SubscriptionUrlFrom(url);
  if (!list_url.is_valid() || !service_ || !service_->subscription_service_manager()) {
    return;
  }
  service_->subscription_service_manager()->DeleteSubscription(list_url);
  PushSubscriptions();
}

void AdBlockSettingsPageHandler::RefreshSubscription(const std::string& url) {
  const GURL list_url = SubscriptionUrlFrom(url);
  if (!list_url.is_valid() || !service_ || !service_->subscription_service_manager()) {
    return;
  }
  // The list is pushed when the download's outcome is stored.
  service_->subscription_service_manager()->RefreshSubscription(list_url);
}

void AdBlockSettingsPageHandler::ViewSubscriptionSource(const std::string& url) {
  const GURL list_url = SubscriptionUrlFrom(url);
  if (!list_url.is_valid() || !service_ || !service_->subscription_service_manager() ||
      !service_->subscription_service_manager()->GetSubscription(list_url)) {
    return;
  }
  const base::FilePath file =
      service_->subscription_service_manager()->SubscriptionDirectory(list_url).Append(
          talvex_shields::AdBlockSubscriptionDownloadManager::kListFile);
  const GURL file_url("file://" + file.value());
  Browser* browser = FindBrowserWithTab(web_contents_);
  if (!browser || !file_url.is_valid()) {
    return;
  }
  // One tab per list file: a second request selects the first one's tab.
  TabStripModel* tabs = browser->tab_strip_model();
  for (int index = 0; index < tabs->count(); ++index) {
    content::WebContents* tab = tabs->GetWebContentsAt(index);
    if (tab->GetVisibleURL() == file_url || tab->GetLastCommittedURL() == file_url) {
      tabs->ActivateTabAt(index);
      return;
    }
  }
  browser->AddTabAt(file_url, -1, /*foreground=*/true);
}

void AdBlockSettingsPageHandler::OnSubscriptionsChanged() {
  PushSubscriptions();
}

void AdBlockSettingsPageHandler::PushSubscriptions() {
  if (!page_.is_bound() || !service_ || !service_->subscription_service_manager()) {
    return;
  }
  std::vector<zelko_shields::mojom::FilterListSubscriptionPtr> records;
  for (const talvex_shields::SubscriptionInfo& info :
       service_->subscription_service_manager()->GetSubscriptions()) {
    auto record = zelko_shields::mojom::FilterListSubscription::New();
    record->subscription_url = info.subscription_url.spec();
    record->enabled = info.enabled;
    record->last_update_attempt = JsTimeOf(info.last_update_attempt);
    record->last_successful_update_attempt = JsTimeOf(info.last_successful_update_attempt);
    record->homepage = info.homepage;
    record->title = info.title;
    records.push_back(std::move(record));
  }
  page_->OnGetListSubscriptions(std::move(records));
}

// static
bool AdBlockSettingsWebUI::Serves(const GURL& url) {
  if (!url.SchemeIs("redoze")) {
    return false;
  }
  return url.host() == kHost || (url.host() == kSettingsHost && url.path() == kSettingsPath);
}

AdBlockSettingsWebUI::AdBlockSettingsWebUI(content::WebUI* web_ui, const std::string& host)
    : content::WebUIController(web_ui) {
  Profile* profile =
      Profile::FromBrowserContext(web_ui->GetWebContents()->GetBrowserContext());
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
  web_ui->interfaces().AddInterface<zelko_shields::mojom::AdBlockSettingsPageHandlerFactory>(
      base::BindRepeating(&AdBlockSettingsWebUI::BindFactory, weak_factory_.GetWeakPtr()));
  // The settings page (and only it) edits the keyboard shortcuts.
  if (host == kSettingsHost && base::FeatureList::IsEnabled(zelko::features::kZelkoCommands)) {
    web_ui->interfaces().AddInterface<commands::mojom::CommandsService>(base::BindRepeating(
        [](Profile* profile, mojo::PendingReceiver<commands::mojom::CommandsService> receiver) {
          if (commands::AcceleratorService* service =
                  commands::AcceleratorService::GetForProfile(profile)) {
            service->BindInterface(std::move(receiver));
          }
        },
        base::Unretained(profile)));
  }
}

AdBlockSettingsWebUI::~AdBlockSettingsWebUI() {
  factory_receiver_.reset();
  page_handler_.reset();
}

void AdBlockSettingsWebUI::BindFactory(
    mojo::PendingReceiver<zelko_shields::mojom::AdBlockSettingsPageHandlerFactory> receiver) {
  factory_receiver_.reset();
  if (receiver.is_valid()) {
    factory_receiver_.Bind(std::move(receiver));
  }
}

void AdBlockSettingsWebUI::CreatePageHandler(
    mojo::PendingRemote<zelko_shields::mojom::AdBlockSettingsPage> page,
    mojo::PendingReceiver<zelko_shields::mojom::AdBlockSettingsPageHandler> handler) {
  page_handler_.reset();
  page_handler_ = std::make_unique<AdBlockSettingsPageHandler>(
      std::move(handler), std::move(page),
      g_zelko_browser_process ? g_zelko_browser_process->GetAdBlockService() : nullptr,
      web_ui()->GetWebContents());
}
