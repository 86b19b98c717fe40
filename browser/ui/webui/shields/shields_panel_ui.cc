/*
 * Sets up the shields panel page and ties it to one browser window of its profile. The
 * controller's constructor picks the window, registers the page's texts, flags, images and script,
 * and offers the factory interface; BindPanelHandlerFactory binds it, and CreatePanelHandler then
 * builds the two handlers, one for the panel itself and one for the shields of the window's active
 * tab. Both depend on the window, so OnBrowserRemoved destroys them when it goes, after which no
 * new ones are made. The window is chosen once and isn't looked up again.
 */
#include "browser/ui/webui/shields/shields_panel_ui.h"

#include <memory>
#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/resources/shields/shields_panel_resources.h"
#include "browser/ui/webui/shields/shields_data_handler_impl.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/features.h"
#include "content/public/browser/url_data_source.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "browser/resources/shields/shields_resource_ids.h"
#include "browser/ui/webui/zelko_webui_data_source.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/webui/favicon_source.h"
#include "ui/views/widget/widget.h"

namespace {

// The page's texts, under the keys its script reads, in the order added;
// the texts are the string pack's.
constexpr struct {
  const char* key;
  int message_id;
} kStrings[] = {
    {"zelkoShields", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_TITLE},
    {"zelkoShieldsStandalone", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_STANDALONE},
    {"zelkoShieldsEnable", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_ENABLE},
    {"zelkoShieldsUp", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_UP},
    {"zelkoShieldsDown", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_DOWN},
    {"zelkoShieldsBroken", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_BROKEN},
    {"zelkoShieldsBlockedNote", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_BLOCKED_NOTE},
    {"zelkoShieldsNOTBlockedNote", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_NOTBLOCKED_NOTE},
    {"zelkoShieldsAdvancedCtrls", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_ADVANCED_CTRLS},
    {"zelkoShieldSettingsDescription", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_SETTINGS_DESCRIPTION},
    {"zelkoShieldsGlobalSettingsTitle", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_GLOBAL_SETTINGS_TITLE},
    {"zelkoShieldsChangeDefaults", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_CHANGE_DEFAULTS},
    {"zelkoShieldsCustomizeAdblockLists", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_CUSTOMIZE_ADBLOCK_LISTS},
    {"zelkoShieldsConnectionsUpgraded", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_CONNECTIONS_UPGRADED},
    {"zelkoShieldsHTTPSEnable", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_HTTPSENABLE},
    {"zelkoShieldsScriptsBlocked", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_SCRIPTS_BLOCKED},
    {"zelkoShieldsScriptsBlockedEnable", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_SCRIPTS_BLOCKED_ENABLE},
    {"zelkoShieldsTrackersAndAds", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_TRACKERS_AND_ADS},
    {"zelkoShieldsTrackersAndAdsBlockedStd", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_TRACKERS_AND_ADS_BLOCKED_STD},
    {"zelkoShieldsTrackersAndAdsBlockedAgg", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_TRACKERS_AND_ADS_BLOCKED_AGG},
    {"zelkoShieldsTrackersAndAdsAllowAll", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_TRACKERS_AND_ADS_ALLOW_ALL},
    {"zelkoShieldsThirdPartyCookiesBlocked", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_THIRD_PARTY_COOKIES_BLOCKED},
    {"zelkoShieldsForgetFirstPartyStorage", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_FORGET_FIRST_PARTY_STORAGE},
    {"zelkoShieldsCookiesBlockAll", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_COOKIES_BLOCK_ALL},
    {"zelkoShieldsCookiesAllowedAll", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_COOKIES_ALLOWED_ALL},
    {"zelkoShieldsFingerprintingBlocked", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_FINGERPRINTING_BLOCKED},
    {"zelkoShieldsFingerprintingBlockedStd", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_FINGERPRINTING_BLOCKED_STD},
    {"zelkoShieldsFingerprintingBlockedAgg", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_FINGERPRINTING_BLOCKED_AGG},
    {"zelkoShieldsFingerprintingAllowAll", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_FINGERPRINTING_ALLOW_ALL},
    {"zelkoShieldsHttpsUpgradeModeDisabled", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_HTTPS_UPGRADE_MODE_DISABLED},
    {"zelkoShieldsHttpsUpgradeModeStandard", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_HTTPS_UPGRADE_MODE_STANDARD},
    {"zelkoShieldsHttpsUpgradeModeStrict", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_HTTPS_UPGRADE_MODE_STRICT},
    {"zelkoShieldsReportSite", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_REPORT_SITE},
    {"zelkoShieldsReportSiteDesc", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_REPORT_SITE_DESC},
    {"zelkoShieldsDownDesc", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_DOWN_DESC},
    {"zelkoShieldsBlockedScriptsLabel", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_BLOCKED_SCRIPTS_LABEL},
    {"zelkoShieldsAllowedScriptsLabel", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_ALLOWED_SCRIPTS_LABEL},
    {"zelkoShieldsManaged", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_MANAGED},
    {"zelkoShieldsAllowScriptOnce", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_ALLOW_SCRIPT_ONCE},
    {"zelkoShieldsBlockScript", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_BLOCK_SCRIPT},
    {"zelkoShieldsAllowScriptsAll", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_ALLOW_SCRIPTS_ALL},
    {"zelkoShieldsBlockScriptsAll", talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_BLOCK_SCRIPTS_ALL},
};

// The most recently active window of exactly this profile that is not
// closing.
Browser* FindBrowserFor(Profile* profile) {
  // The first match in activation order wins. With windows A of another profile, B of this profile
  // but closing, and C of this profile, A and B are passed over and C is returned. Profiles are
  // compared by pointer, so a window of a related profile doesn't match. The result is null when
  // no window qualifies, and callers must handle that.
  for (Browser* browser : BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (browser->profile() == profile && !browser->IsAttemptingToCloseBrowser() &&
        !BrowserList::GetInstance()->currently_closing_browsers().count(browser)) {
      return browser;
    }
  }
  return nullptr;
}

}  // namespace

// The controller, browser and profile are borrowed. The controller owns this handler and destroys
// it in OnBrowserRemoved, which keeps the browser pointer from outliving its window.
ShieldsPanelHandlerImpl::ShieldsPanelHandlerImpl(
    mojo::PendingReceiver<zelko_shields::mojom::PanelHandler> receiver,
    ShieldsPanelWebUI* webui_controller, Browser* browser, Profile* profile)
    : receiver_(this, std::move(receiver)),
      webui_controller_(webui_controller),
      browser_(browser),
      profile_(profile) {}

ShieldsPanelHandlerImpl::~ShieldsPanelHandlerImpl() = default;

void ShieldsPanelHandlerImpl::ShowPanel() {
  // The embedder is asked for at each call instead of being kept, so the request goes to the host
  // the controller has at that moment. A null pointer means there is no host, and the request ends
  // here.
  if (base::WeakPtr<TopRedozeWebUIController::Embedder> embedder =
          webui_controller_->embedder()) {
    embedder->ShowUI();
  }
}

void ShieldsPanelHandlerImpl::ClosePanel() {
  if (base::WeakPtr<TopRedozeWebUIController::Embedder> embedder =
          webui_controller_->embedder()) {
    embedder->CloseUI();
  }
}

void ShieldsPanelHandlerImpl::GetWindowOrigin(GetWindowOriginCallback callback) {
  // The point starts at 0, 0 and is sent like that when the window or its widget is missing, so
  // the page gets an answer either way. It can't tell this from a window at the screen's origin.
  auto point = gfx::mojom::Point::New();
  if (browser_ && browser_->window() && browser_->window()->GetWidget()) {
    // Only the corner is sent: a window of 800 by 600 placed at 120, 80 gives x 120 and y 80, in
    // screen coordinates.
    const gfx::Point origin = browser_->window()->GetWidget()->GetWindowBoundsInScreen().origin();
    point->x = origin.x;
    point->y = origin.y;
  }
  std::move(callback).Run(std::move(point));
}

void ShieldsPanelHandlerImpl::SetAdvancedViewEnabled(bool enabled) {
  // Stored in the profile's preferences, so the choice outlives this panel: the next controller
  // reads the same preference when it fills in the page's data.
  profile_->GetPrefs()->SetBoolean(kShieldsAdvancedViewEnabledPref, enabled);
}

void ShieldsPanelHandlerImpl::GetAdvancedViewEnabled(GetAdvancedViewEnabledCallback callback) {
  // Reads the preference now, so it also reflects changes made after the page's
  // isAdvancedViewEnabled value was set in the constructor.
  std::move(callback).Run(profile_->GetPrefs()->GetBoolean(kShieldsAdvancedViewEnabledPref));
}

ShieldsPanelWebUI::ShieldsPanelWebUI(content::WebUI* web_ui)
    : TopRedozeWebUIController(web_ui, /*enable_page_messages=*/true),
      profile_(Profile::FromBrowserContext(web_ui->GetWebContents()->GetBrowserContext())) {
  // The page belongs to this window for good: activating another window later doesn't move it. The
  // result may be null; the page still loads then, but CreatePanelHandler gives it no handlers.
  browser_ = FindBrowserFor(profile_);
  // Needed to learn when the chosen window goes. The destructor must undo it, or the list would go
  // on calling a destroyed controller.
  BrowserList::AddObserver(this);
  // The source is registered first and filled in by the calls below; it isn't owned here.
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(profile_, kHost);
  for (const auto& string : kStrings) {
    source->AddLocalizedString(string.key, string.message_id);
  }
  // This and the flags below are values taken once, while the controller is built. A later change
  // to the preference doesn't alter them, which is why the handler also has
  // GetAdvancedViewEnabled.
  source->AddBoolean("isAdvancedViewEnabled",
                     profile_->GetPrefs()->GetBoolean(kShieldsAdvancedViewEnabledPref));
  source->AddBoolean("isHttpsByDefaultEnabled",
                     base::FeatureList::IsEnabled(zelko_shields::features::kHttpsByDefault));
  source->AddBoolean("isTorProfile", zelko::IsTorProfile(profile_));
  source->AddBoolean("isForgetFirstPartyStorageEnabled",
                     base::FeatureList::IsEnabled(
                         zelko_shields::features::kZelkoForgetFirstPartyStorage));
  // The site icons the data controller names ("redoze://favicon2/...").
  content::URLDataSource::Add(
      profile_, std::make_unique<FaviconSource>(profile_, FaviconSource::UrlFormat::kFavicon2));
  for (const auto& image : talvex_shields_resources::kShieldsPanelImages) {
    source->AddResourcePath(image.path, image.resource_id);
  }
  // The script and its licence text are served under their own paths, while the HTML is handed
  // over separately as the page itself.
  const talvex_webui::WebUIPageResource resources[] = {
      {talvex_shields_resources::kShieldsPanelScriptPath, talvex_shields_resources::kShieldsPanelScript},
      {talvex_shields_resources::kShieldsPanelScriptLicensePath,
       talvex_shields_resources::kShieldsPanelScriptLicense},
  };
  talvex_webui::SetupZelkoWebUIDataSource(source, kHost, resources,
                                          talvex_shields_resources::kShieldsPanelHtml);
  // The repeating binder holds a weak pointer, so a request that comes after the controller's
  // destruction is dropped. It is added last, when the page's data is complete.
  web_ui->interfaces().AddInterface<zelko_shields::mojom::PanelHandlerFactory>(base::BindRepeating(
      &ShieldsPanelWebUI::BindPanelHandlerFactory, weak_factory_.GetWeakPtr()));
}

ShieldsPanelWebUI::~ShieldsPanelWebUI() {
  // Undone first, so that no window removal is reported while the handlers are being destroyed.
  BrowserList::RemoveObserver(this);
  // The factory closes before the handlers go, so no call can create new ones in between. Both
  // handlers hold a plain pointer to this controller and must not outlive it.
  panel_factory_receiver_.reset();
  data_handler_.reset();
  panel_handler_.reset();
}

void ShieldsPanelWebUI::BindPanelHandlerFactory(
    mojo::PendingReceiver<zelko_shields::mojom::PanelHandlerFactory> receiver) {
  // A receiver that is already bound can't be bound again, so a page that asks once more gets a
  // new pipe in place of the old one. Existing handlers stay until CreatePanelHandler replaces
  // them.
  panel_factory_receiver_.reset();
  panel_factory_receiver_.Bind(std::move(receiver));
}

void ShieldsPanelWebUI::OnBrowserRemoved(Browser* browser) {
  // The list reports each window that is removed, so those other than the page's own are ignored.
  if (browser != browser_) {
    return;
  }
  // Destroying the handlers closes their pipes. The data handler watches this window's tab strip
  // and the panel handler holds the window itself, so both go before the pointer is cleared.
  data_handler_.reset();
  panel_handler_.reset();
  // From here on CreatePanelHandler returns early. No other window of the profile is picked as a
  // replacement.
  browser_ = nullptr;
}

void ShieldsPanelWebUI::CreatePanelHandler(
    mojo::PendingReceiver<zelko_shields::mojom::PanelHandler> panel_handler,
    mojo::PendingReceiver<zelko_shields::mojom::DataHandler> data_handler) {
  // Without a window of the profile the page has no site to show: its
  // requests end with their pipes.
  if (!browser_) {
    return;
  }
  // The old handler is destroyed before its successor is built, so a repeated call leaves one
  // panel handler with one open pipe.
  panel_handler_.reset();
  panel_handler_ = std::make_unique<ShieldsPanelHandlerImpl>(std::move(panel_handler), this,
                                                             browser_, profile_);
  // Ends the old handler's observation of the tab strip and the tab's helper before the new one
  // starts its own. The new handler reads the active tab while it is being constructed, so its
  // record is ready before the page attaches.
  data_handler_.reset();
  data_handler_ = std::make_unique<ShieldsDataHandlerImpl>(std::move(data_handler), this,
                                                           browser_->tab_strip_model());
}
