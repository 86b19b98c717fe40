// The ad-block settings page, "redoze://adblock/": the catalogue's lists,
// the custom filter text and the filter-list subscriptions of the
// process-wide ad-block service. The page's script reaches its handler
// over the internal pages' bridge; the handler pushes the subscription
// list to the page whenever it changes.
//
// UI thread.
#ifndef BROWSER_UI_WEBUI_SHIELDS_AD_BLOCK_SETTINGS_UI_H_
#define BROWSER_UI_WEBUI_SHIELDS_AD_BLOCK_SETTINGS_UI_H_

#include <cstddef>
#include <memory>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "components/talvex_shields/browser/ad_block_subscription_service_manager.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "content/public/browser/web_ui_controller.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

class GURL;

namespace content {
class WebContents;
}

namespace talvex_shields {
class AdBlockService;
}

class AdBlockSettingsPageHandler : public zelko_shields::mojom::AdBlockSettingsPageHandler,
                                   public talvex_shields::SubscriptionServiceObserver {
 public:
  // The largest custom filter text the page may store, and the longest
  // subscription address it may hand over.
  static constexpr size_t kMaxCustomFiltersBytes = 1024 * 1024;
  static constexpr size_t kMaxSubscriptionUrlBytes = 2048;

  // `service` (the process's) and `web_contents` (the page's tab) outlive
  // the handler.
  AdBlockSettingsPageHandler(
      mojo::PendingReceiver<zelko_shields::mojom::AdBlockSettingsPageHandler> receiver,
      mojo::PendingRemote<zelko_shields::mojom::AdBlockSettingsPage> page,
      talvex_shields::AdBlockService* service, content::WebContents* web_contents);
  AdBlockSettingsPageHandler(const AdBlockSettingsPageHandler&) = delete;
  AdBlockSettingsPageHandler& operator=(const AdBlockSettingsPageHandler&) = delete;
  ~AdBlockSettingsPageHandler() override;

  // zelko_shields::mojom::AdBlockSettingsPageHandler:
  void EnableFilterList(const std::string& uuid, bool enabled) override;
  void GetCustomFilters(GetCustomFiltersCallback callback) override;
  void GetRegionalLists(GetRegionalListsCallback callback) override;
  void GetListSubscriptions() override;
  void UpdateCustomFilters(const std::string& custom_filters,
                           UpdateCustomFiltersCallback callback) override;
  void SubmitNewSubscription(const std::string& url) override;
  void SetSubscriptionEnabled(const std::string& url, bool enabled) override;
  void DeleteSubscription(const std::string& url) override;
  void RefreshSubscription(const std::string& url) override;
  void ViewSubscriptionSource(const std::string& url) override;

  // talvex_shields::SubscriptionServiceObserver:
  void OnSubscriptionsChanged() override;

 private:
  // The subscription the page named, or an invalid URL for text that is too
  // long or no URL at all.
  static GURL SubscriptionUrlFrom(const std::string& text);
  void PushSubscriptions();

  mojo::Receiver<zelko_shields::mojom::AdBlockSettingsPageHandler> receiver_;
  mojo::Remote<zelko_shields::mojom::AdBlockSettingsPage> page_;
  raw_ptr<talvex_shields::AdBlockService> service_;
  raw_ptr<content::WebContents> web_contents_;
  base::ScopedObservation<talvex_shields::AdBlockSubscriptionServiceManager,
                          talvex_shields::SubscriptionServiceObserver>
      observation_{this};
};

class AdBlockSettingsWebUI : public content::WebUIController,
                             public zelko_shields::mojom::AdBlockSettingsPageHandlerFactory {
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

  // zelko_shields::mojom::AdBlockSettingsPageHandlerFactory: a repeated
  // call replaces the handler.
  void CreatePageHandler(
      mojo::PendingRemote<zelko_shields::mojom::AdBlockSettingsPage> page,
      mojo::PendingReceiver<zelko_shields::mojom::AdBlockSettingsPageHandler> handler) override;

  AdBlockSettingsPageHandler* page_handler() const { return page_handler_.get(); }

 private:
  void BindFactory(
      mojo::PendingReceiver<zelko_shields::mojom::AdBlockSettingsPageHandlerFactory> receiver);

  mojo::Receiver<zelko_shields::mojom::AdBlockSettingsPageHandlerFactory> factory_receiver_{this};
  std::unique_ptr<AdBlockSettingsPageHandler> page_handler_;
  base::WeakPtrFactory<AdBlockSettingsWebUI> weak_factory_{this};
};

#endif  // BROWSER_UI_WEBUI_SHIELDS_AD_BLOCK_SETTINGS_UI_H_
