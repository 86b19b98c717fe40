// The panel page's view of the shields of the site in its window's active
// tab. It keeps no shield state: each value comes from, and each change goes
// to, the active tab's ZelkoShieldsTabHelper; it keeps the record it last
// built and pushes it to the page whenever the tab's blocked resources, its
// favicon or the active tab change.
//
// Owned by the panel's ShieldsPanelWebUI; UI thread.
#ifndef BROWSER_UI_WEBUI_SHIELDS_SHIELDS_DATA_HANDLER_IMPL_H_
#define BROWSER_UI_WEBUI_SHIELDS_SHIELDS_DATA_HANDLER_IMPL_H_

#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/scoped_observation.h"
#include "browser/shields/shields_update_throttle.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"

class ShieldsPanelWebUI;
namespace views {
class Widget;
}
class TabStripModel;

class ShieldsDataHandlerImpl : public zelko_shields::mojom::DataHandler,
                               public ZelkoShieldsTabHelper::Observer,
                               public TabStripModelObserver {
 public:
  ShieldsDataHandlerImpl(mojo::PendingReceiver<zelko_shields::mojom::DataHandler> receiver,
                         ShieldsPanelWebUI* webui_controller, TabStripModel* tab_strip_model);
  ShieldsDataHandlerImpl(const ShieldsDataHandlerImpl&) = delete;
  ShieldsDataHandlerImpl& operator=(const ShieldsDataHandlerImpl&) = delete;
  ~ShieldsDataHandlerImpl() override;

  // zelko_shields::mojom::DataHandler:
  void AttachUIHandler(mojo::PendingRemote<zelko_shields::mojom::UIHandler> ui_handler) override;
  void GetSiteShieldsInfo(GetSiteShieldsInfoCallback callback) override;
  void GetSiteShieldsSettings(GetSiteShieldsSettingsCallback callback) override;
  void SetTrackersAndAdsLevel(zelko_shields::mojom::TrackersAndAdsLevel level) override;
  void SetFingerprintingLevel(zelko_shields::mojom::FingerprintingLevel level) override;
  void SetCookiesLevel(zelko_shields::mojom::CookiesLevel level) override;
  void SetHttpsUpgradeMode(zelko_shields::mojom::HttpsUpgradeMode mode) override;
  void SetScriptsBlockedEnabled(bool enabled) override;
  void SetShieldsEnabled(bool enabled) override;
  void SetForgetFirstPartyStorageEnabled(bool enabled) override;
  void ReportSite() override;
  void RefreshFavicon() override;
  void AllowScriptsOnce(const std::vector<std::string>& origins) override;
  void RevokeAllowedScripts(const std::vector<std::string>& origins) override;

  // ZelkoShieldsTabHelper::Observer:
  void OnBlockedResourcesChanged() override;
  void OnFaviconChanged() override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void OnTabStripModelDestroyed(TabStripModel* tab_strip_model) override;

  // The broken-site report the panel opened for `contents`, or null; it
  // lives with the tab (tests).
  static views::Widget* ReportDialogForTesting(content::WebContents* contents);

  // The tab whose shields the page shows (tests).
  ZelkoShieldsTabHelper* active_shields_data_controller() const { return active_shields_data_controller_; }

 private:
  void UpdateSiteShieldsInfo();
  void NotifySiteShieldsInfoChanged();
  void ObserveTab(content::WebContents* contents);
  // Adds `origins` to (or takes them from) the tab's allowed-once scripts
  // and reloads the tab.
  void ChangeAllowedScriptsAndReload(const std::vector<std::string>& origins, bool allow);

  mojo::Receiver<zelko_shields::mojom::DataHandler> receiver_;
  mojo::Remote<zelko_shields::mojom::UIHandler> ui_handler_remote_;
  [[maybe_unused]] raw_ptr<ShieldsPanelWebUI> webui_controller_;
  raw_ptr<TabStripModel> tab_strip_model_;
  base::ScopedObservation<TabStripModel, TabStripModelObserver> tab_strip_observation_{this};
  // The observed helper's tab; null while no tab is observed.
  raw_ptr<ZelkoShieldsTabHelper> active_shields_data_controller_ = nullptr;
  base::ScopedObservation<ZelkoShieldsTabHelper, ZelkoShieldsTabHelper::Observer>
      helper_observation_{this};
  zelko_shields::mojom::SiteShieldsInfo site_shields_info_;
  // Each record copies every list to the page: a page whose requests are
  // blocked by the thousand gets one record per frame interval.
  ShieldsUpdateThrottle info_update_throttle_{
      base::BindRepeating(&ShieldsDataHandlerImpl::UpdateSiteShieldsInfo, base::Unretained(this))};
};

#endif  // BROWSER_UI_WEBUI_SHIELDS_SHIELDS_DATA_HANDLER_IMPL_H_
