/*
 * Builds the record of the active tab's shields, pushes it to the panel page and passes the page's
 * changes on to the tab's helper. ObserveTab picks the helper, UpdateSiteShieldsInfo copies its
 * values into site_shields_info_, and NotifySiteShieldsInfoChanged sends a clone once the page has
 * attached its handler. Blocked resources reach the update through the throttle, while a tab
 * switch or a favicon change pushes directly. Calls that need a tab do nothing while
 * active_shields_data_controller_ is null.
 */
#include "browser/ui/webui/shields/shields_data_handler_impl.h"

#include <memory>
#include <utility>

#include "base/supports_user_data.h"
#include "browser/shields/shields_tab_observer.h"
#include "browser/ui/webcompat_reporter/webcompat_reporter_dialog.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {

// The set has already removed duplicates and sorted the URLs, so the list comes out in ascending
// order, not in the order of blocking: b, a, b is sent as a, b.
std::vector<GURL> ListOf(const std::set<GURL>& set) {
  return std::vector<GURL>(set.begin(), set.end());
}

// The report form the panel opened for a tab: it outlives the panel (which
// closes as soon as the form takes the focus) and goes with the tab. One
// per tab; asking again while it is open brings it forward.
class PanelReportDialog : public base::SupportsUserData::Data {
 public:
  // User data is looked up by the address of this array, not by its text, so Open and
  // FromWebContents must both use this one constant.
  static constexpr char kKey[] = "ShieldsPanelReportDialog";

  static PanelReportDialog* FromWebContents(content::WebContents* contents) {
    // The cast is unchecked; it holds because Open stores nothing but a PanelReportDialog under
    // this key.
    return static_cast<PanelReportDialog*>(contents->GetUserData(kKey));
  }

  static void Open(content::WebContents* contents) {
    // A form that was closed still has its entry on the tab, so the entry alone doesn't count as
    // open. In that case a new form is made, and storing it under the same key destroys the old
    // entry and its widget.
    if (PanelReportDialog* open = FromWebContents(contents);
        open && open->widget_ && !open->widget_->IsClosed()) {
      open->widget_->Show();
      return;
    }
    auto dialog = std::make_unique<PanelReportDialog>();
    dialog->widget_ = webcompat_reporter::OpenWebcompatReporterDialog(
        contents, webcompat_reporter::UISource::kShieldsPanel);
    contents->SetUserData(kKey, std::move(dialog));
  }

  views::Widget* widget() const { return widget_.get(); }

 private:
  // Owned here, so the widget is destroyed together with the tab's user data.
  std::unique_ptr<views::Widget> widget_;
};

}  // namespace

ShieldsDataHandlerImpl::ShieldsDataHandlerImpl(
    mojo::PendingReceiver<zelko_shields::mojom::DataHandler> receiver,
    ShieldsPanelWebUI* webui_controller, TabStripModel* tab_strip_model)
    : receiver_(this, std::move(receiver)),
      webui_controller_(webui_controller),
      tab_strip_model_(tab_strip_model) {
  // Without a tab strip the handler still answers its pipe, but with no active helper: the record
  // keeps its default values and the setters have no effect.
  if (!tab_strip_model_) {
    return;
  }
  tab_strip_observation_.Observe(tab_strip_model_);
  ObserveTab(tab_strip_model_->GetActiveWebContents());
}

// Members go in reverse order of declaration: the throttle first, so its unretained callback can't
// run on a half-destroyed handler, then the observations, which unregister themselves.
ShieldsDataHandlerImpl::~ShieldsDataHandlerImpl() = default;

// The caller must have ended the previous observation and cleared the active helper, since a
// scoped observation takes one source at a time and the early returns below leave both as they
// are.
void ShieldsDataHandlerImpl::ObserveTab(content::WebContents* contents) {
  if (!contents) {
    return;
  }
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(contents);
  if (!helper) {
    return;
  }
  active_shields_data_controller_ = helper;
  // The new tab's record at once, in place of one the old tab waited for.
  info_update_throttle_.Cancel();
  // Needs the helper set above. During construction no page is attached yet, so this only fills
  // the record; AttachUIHandler sends it later.
  UpdateSiteShieldsInfo();
  helper_observation_.Observe(helper);
}

void ShieldsDataHandlerImpl::AttachUIHandler(
    mojo::PendingRemote<zelko_shields::mojom::UIHandler> ui_handler) {
  // A bound remote can't be bound again, so a page that attaches a second time first loses its old
  // pipe.
  ui_handler_remote_.reset();
  ui_handler_remote_.Bind(std::move(ui_handler));
  // Whatever was built before the page attached was not sent, so the page gets its first record
  // here, provided there is a tab.
  UpdateSiteShieldsInfo();
}

void ShieldsDataHandlerImpl::GetSiteShieldsInfo(GetSiteShieldsInfoCallback callback) {
  // Answers with the record last built instead of reading the helper, so it can lag behind while a
  // throttled update is pending. The clone goes to the callback and the kept record stays intact.
  std::move(callback).Run(site_shields_info_.Clone());
}

void ShieldsDataHandlerImpl::GetSiteShieldsSettings(GetSiteShieldsSettingsCallback callback) {
  // Without a tab there is no site to describe: the request stays
  // unanswered (the page asks again once a tab's record reaches it).
  ZelkoShieldsTabHelper* helper = active_shields_data_controller_;
  if (!helper) {
    return;
  }
  auto settings = zelko_shields::mojom::SiteShieldsSettings::New();
  // The levels are converted by their number, here and in the setters, so each shields enumeration
  // and its mojom counterpart must keep the same values.
  settings->trackers_and_ads_level =
      static_cast<zelko_shields::mojom::TrackersAndAdsLevel>(helper->GetTrackersAndAdsLevel());
  settings->fingerprinting_level =
      static_cast<zelko_shields::mojom::FingerprintingLevel>(helper->GetFingerprintingLevel());
  settings->cookies_level =
      static_cast<zelko_shields::mojom::CookiesLevel>(helper->GetCookiesLevel());
  settings->https_upgrade_mode =
      static_cast<zelko_shields::mojom::HttpsUpgradeMode>(helper->GetHttpsUpgradeMode());
  settings->is_scripts_blocked = helper->GetScriptsBlockedEnabled();
  settings->is_forget_first_party_storage_enabled = helper->GetForgetFirstPartyStorageEnabled();
  std::move(callback).Run(std::move(settings));
}

// Like the other setters, this writes to the helper only. It neither rebuilds the record nor
// notifies the page; that is left to the observer callbacks.
void ShieldsDataHandlerImpl::SetTrackersAndAdsLevel(zelko_shields::mojom::TrackersAndAdsLevel level) {
  if (active_shields_data_controller_ && zelko_shields::mojom::IsKnownEnumValue(level)) {
    active_shields_data_controller_->SetTrackersAndAdsLevel(static_cast<TrackersAndAdsLevel>(level));
  }
}

void ShieldsDataHandlerImpl::SetFingerprintingLevel(zelko_shields::mojom::FingerprintingLevel level) {
  if (active_shields_data_controller_ && zelko_shields::mojom::IsKnownEnumValue(level)) {
    active_shields_data_controller_->SetFingerprintingLevel(static_cast<FingerprintingLevel>(level));
  }
}

// A level the page's renderer made up is not one of ours: ignored.
void ShieldsDataHandlerImpl::SetCookiesLevel(zelko_shields::mojom::CookiesLevel level) {
  if (active_shields_data_controller_ && zelko_shields::mojom::IsKnownEnumValue(level)) {
    active_shields_data_controller_->SetCookiesLevel(static_cast<CookiesLevel>(level));
  }
}

void ShieldsDataHandlerImpl::SetHttpsUpgradeMode(zelko_shields::mojom::HttpsUpgradeMode mode) {
  if (active_shields_data_controller_ && zelko_shields::mojom::IsKnownEnumValue(mode)) {
    active_shields_data_controller_->SetHttpsUpgradeMode(static_cast<HttpsUpgradeMode>(mode));
  }
}

void ShieldsDataHandlerImpl::SetForgetFirstPartyStorageEnabled(bool enabled) {
  if (active_shields_data_controller_) {
    active_shields_data_controller_->SetForgetFirstPartyStorageEnabled(enabled);
  }
}
void ShieldsDataHandlerImpl::ReportSite() {
  if (active_shields_data_controller_ && active_shields_data_controller_->web_contents()) {
    PanelReportDialog::Open(active_shields_data_controller_->web_contents());
  }
}

// static
views::Widget* ShieldsDataHandlerImpl::ReportDialogForTesting(content::WebContents* contents) {
  PanelReportDialog* dialog = contents ? PanelReportDialog::FromWebContents(contents) : nullptr;
  return dialog ? dialog->widget() : nullptr;
}

void ShieldsDataHandlerImpl::SetScriptsBlockedEnabled(bool enabled) {
  if (active_shields_data_controller_) {
    active_shields_data_controller_->SetScriptsBlockedEnabled(enabled);
  }
}

void ShieldsDataHandlerImpl::SetShieldsEnabled(bool enabled) {
  if (active_shields_data_controller_) {
    active_shields_data_controller_->SetZelkoShieldsEnabled(enabled);
  }
}

void ShieldsDataHandlerImpl::RefreshFavicon() {
  if (!active_shields_data_controller_) {
    return;
  }
  // Replaces the URL even when one is set, unlike UpdateSiteShieldsInfo, which fills it only while
  // empty. The rest of the record is sent as last built.
  site_shields_info_.favicon_url = active_shields_data_controller_->MakeFaviconUrl(true);
  NotifySiteShieldsInfoChanged();
}

void ShieldsDataHandlerImpl::AllowScriptsOnce(const std::vector<std::string>& origins) {
  ChangeAllowedScriptsAndReload(origins, /*allow=*/true);
}

void ShieldsDataHandlerImpl::RevokeAllowedScripts(const std::vector<std::string>& origins) {
  ChangeAllowedScriptsAndReload(origins, /*allow=*/false);
}

void ShieldsDataHandlerImpl::ChangeAllowedScriptsAndReload(const std::vector<std::string>& origins,
                                                           bool allow) {
  if (!active_shields_data_controller_) {
    return;
  }
  content::WebContents* contents = active_shields_data_controller_->web_contents();
  ShieldsTabObserver* observer = ShieldsTabObserver::FromWebContents(contents);
  // A tab without its observer keeps no list: nothing changes, no reload.
  if (!observer) {
    return;
  }
  // The list changes before the reload, so that the reloaded page is loaded under the new list. An
  // empty list of origins still causes a reload.
  allow ? observer->AllowScriptsOnce(origins) : observer->RevokeAllowedScripts(origins);
  // The last argument makes the controller check for a repeated form submission, so a page that
  // came from a POST isn't silently sent again.
  contents->GetController().Reload(content::ReloadType::NORMAL, true);
}

void ShieldsDataHandlerImpl::OnBlockedResourcesChanged() {
  // Can fire once per blocked request, so it only asks for an update and the throttle merges the
  // requests.
  info_update_throttle_.Request();
}

void ShieldsDataHandlerImpl::OnFaviconChanged() {
  RefreshFavicon();
}

void ShieldsDataHandlerImpl::OnTabStripModelChanged(TabStripModel*, const TabStripModelChange&,
                                                    const TabStripSelectionChange& selection) {
  // Model changes that leave the active tab alone, such as a tab opened in the background, need no
  // new record.
  if (!selection.active_tab_changed()) {
    return;
  }
  // The observation ends and the pointer is cleared before ObserveTab, which returns early for a
  // null tab. When the last tab goes, new_contents is null and the handler is left with no helper
  // instead of the old tab's.
  helper_observation_.Reset();
  active_shields_data_controller_ = nullptr;
  ObserveTab(selection.new_contents);
}

void ShieldsDataHandlerImpl::OnTabStripModelDestroyed(TabStripModel*) {
  // The tabs, and their helpers, go with the model.
  helper_observation_.Reset();
  active_shields_data_controller_ = nullptr;
  // Ended here because the destructor would otherwise unregister from a model that no longer
  // exists.
  tab_strip_observation_.Reset();
  tab_strip_model_ = nullptr;
}

void ShieldsDataHandlerImpl::UpdateSiteShieldsInfo() {
  if (!active_shields_data_controller_) {
    return;
  }
  ZelkoShieldsTabHelper* helper = active_shields_data_controller_;
  site_shields_info_.host = helper->GetCurrentSiteUrl().host();
  // Recounted each time from the lists, never accumulated.
  site_shields_info_.total_blocked_resources = helper->GetTotalBlockedCount();
  site_shields_info_.is_shields_enabled = helper->GetZelkoShieldsEnabled();
  site_shields_info_.is_shields_managed = helper->IsShieldsManagedByPolicy();
  // Kept once set, so the page's icon does not flicker with every resource.
  if (site_shields_info_.favicon_url.is_empty()) {
    site_shields_info_.favicon_url = helper->MakeFaviconUrl(false);
  }
  site_shields_info_.ads_list = ListOf(helper->BlockedAds());
  site_shields_info_.http_upgrades_list = ListOf(helper->HttpUpgrades());
  site_shields_info_.blocked_scripts_list = ListOf(helper->BlockedScripts());
  site_shields_info_.allowed_scripts_list = ListOf(helper->AllowedOnceScripts());
  site_shields_info_.fingerprinting_list = ListOf(helper->BlockedFingerprinting());
  NotifySiteShieldsInfoChanged();
}

void ShieldsDataHandlerImpl::NotifySiteShieldsInfoChanged() {
  // False until AttachUIHandler has run; until then changes stay in the record and nothing is
  // sent.
  if (ui_handler_remote_.is_bound()) {
    ui_handler_remote_->OnSiteShieldsInfoChanged(site_shields_info_.Clone());
  }
}
