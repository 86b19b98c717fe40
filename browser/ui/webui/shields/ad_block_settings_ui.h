// The ad-block settings page, "redoze://adblock/": the catalogue's lists,
// the custom filter text and the filter-list subscriptions of the
// process-wide ad-block service. The page's script sends its messages
// ("talvex_adblock.*") to AdBlockSettingsMessageHandler, which answers by
// calling the page's functions and pushes the subscription list to the
// page whenever it changes while the page may be called.
//
// UI thread.
#ifndef BROWSER_UI_WEBUI_SHIELDS_AD_BLOCK_SETTINGS_UI_H_
#define BROWSER_UI_WEBUI_SHIELDS_AD_BLOCK_SETTINGS_UI_H_

#include <cstddef>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/values.h"
#include "components/talvex_shields/browser/ad_block_subscription_service_manager.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_message_handler.h"

class GURL;

namespace talvex_shields {
class AdBlockService;
}

class AdBlockSettingsMessageHandler : public content::WebUIMessageHandler,
                                      public talvex_shields::SubscriptionServiceObserver {
 public:
  // The largest custom filter text the page may store, and the longest
  // subscription address it may hand over.
  static constexpr size_t kMaxCustomFiltersBytes = 1024 * 1024;
  static constexpr size_t kMaxSubscriptionUrlBytes = 2048;

  AdBlockSettingsMessageHandler();
  AdBlockSettingsMessageHandler(const AdBlockSettingsMessageHandler&) = delete;
  AdBlockSettingsMessageHandler& operator=(const AdBlockSettingsMessageHandler&) = delete;
  ~AdBlockSettingsMessageHandler() override;

  // content::WebUIMessageHandler:
  void RegisterMessages() override;
  void OnJavascriptAllowed() override;
  void OnJavascriptDisallowed() override;

  // talvex_shields::SubscriptionServiceObserver:
  void OnSubscriptionsChanged() override;

  // The subscription record the page gets for one subscription.
  static base::Value::Dict SubscriptionRecord(const talvex_shields::SubscriptionInfo& info);

 private:
  // The process's service; null in a browser without one.
  static talvex_shields::AdBlockService* Service();
  // The subscription a message's first argument names, or an invalid URL
  // for a value that is no string, too long, or no URL at all.
  static GURL SubscriptionUrlAt(const base::Value::List& args);

  void EnableFilterList(const base::Value::List& args);
  void GetCustomFilters(const base::Value::List& args);
  void GetRegionalLists(const base::Value::List& args);
  void GetListSubscriptions(const base::Value::List& args);
  void UpdateCustomFilters(const base::Value::List& args);
  void SubmitNewSubscription(const base::Value::List& args);
  void SetSubscriptionEnabled(const base::Value::List& args);
  void DeleteSubscription(const base::Value::List& args);
  void RefreshSubscription(const base::Value::List& args);
  void ViewSubscriptionSource(const base::Value::List& args);
  void PushSubscriptions();

  base::ScopedObservation<talvex_shields::AdBlockSubscriptionServiceManager,
                          talvex_shields::SubscriptionServiceObserver>
      service_observer_{this};
  base::WeakPtrFactory<AdBlockSettingsMessageHandler> weak_factory_{this};
};

class AdBlockSettingsWebUI : public content::WebUIController {
 public:
  static constexpr char kHost[] = "adblock";
  static constexpr char kPageUrl[] = "redoze://adblock/";
  // Where the product's address rewrite sends "adblock": the filter
  // section of the settings.
  static constexpr char kSettingsHost[] = "settings";
  static constexpr char kSettingsPath[] = "/shields/filters";
  static constexpr char kSettingsPageUrl[] = "redoze://settings/shields/filters";

  // Whether `url` is this page: either of its two addresses.
  static bool Serves(const GURL& url);

  // `host` names the page's data source. Every controller registers its
  // host's source anew when it is made, so the settings' own pages get
  // theirs back when they open.
  AdBlockSettingsWebUI(content::WebUI* web_ui, const std::string& host);
  AdBlockSettingsWebUI(const AdBlockSettingsWebUI&) = delete;
  AdBlockSettingsWebUI& operator=(const AdBlockSettingsWebUI&) = delete;
  ~AdBlockSettingsWebUI() override;
};

#endif  // BROWSER_UI_WEBUI_SHIELDS_AD_BLOCK_SETTINGS_UI_H_
