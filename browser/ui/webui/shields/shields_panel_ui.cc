#include "browser/ui/webui/shields/shields_panel_ui.h"

#include <utility>

#include "base/functional/bind.h"
#include "browser/resources/shields/shields_panel_resources.h"
#include "browser/ui/webui/shields/shields_data_handler_impl.h"
#include "browser/ui/webui/shields/shields_panel_embedder.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "browser/ui/webui/zelko_webui_data_source.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "ui/views/widget/widget.h"

namespace {

// The page's texts, under the keys its script reads.
constexpr struct {
  const char* key;
  const char* text;
} kStrings[] = {
    {"zelkoShields", "Talvex Shields"},
    {"zelkoShieldsStandalone", "Shields"},
    {"zelkoShieldsEnable", "Shields for this site"},
    {"zelkoShieldsUp", "Shields are UP"},
    {"zelkoShieldsDown", "Shields are DOWN"},
    {"zelkoShieldsBroken", "If this site appears broken, try Shields down"},
    {"zelkoShieldsBlockedNote", "trackers & ads blocked"},
    {"zelkoShieldsNOTBlockedNote", "Nothing is blocked on this site"},
    {"zelkoShieldsAdvancedCtrls", "Advanced controls"},
    {"zelkoShieldsConnectionsUpgraded", "Connections upgraded to HTTPS"},
    {"zelkoShieldsThirdPartyCookiesBlocked", "Cross-site cookies blocked"},
    {"zelkoShieldsCookiesBlockAll", "All cookies blocked"},
    {"zelkoShieldsCookiesAllowedAll", "All cookies allowed"},
    {"zelkoShieldsForgetFirstPartyStorage", "Forget me when I close this site"},
    {"zelkoShieldsHttpsUpgradeModeStrict", "Strict: require HTTPS"},
    {"zelkoShieldsHttpsUpgradeModeStandard", "Standard: upgrade to HTTPS where it works"},
    {"zelkoShieldsHttpsUpgradeModeDisabled", "HTTPS upgrades off"},
    {"zelkoShieldsScriptsBlocked", "Scripts blocked"},
    {"zelkoShieldsTrackersAndAds", "Trackers & ads blocked"},
    {"zelkoShieldsFingerprintingBlocked", "Fingerprinting blocked"},
    {"zelkoShieldsBlockedScriptsLabel", "Blocked scripts"},
    {"zelkoShieldsAllowedScriptsLabel", "Allowed scripts"},
    {"zelkoShieldsAllowScriptOnce", "Allow once"},
    {"zelkoShieldsBlockScript", "Block script"},
    {"zelkoShieldsAllowScriptsAll", "Allow all scripts once"},
    {"zelkoShieldsBlockScriptsAll", "Block all scripts again"},
    {"zelkoShieldsManaged", "Set by your organisation"},
};

// The most recently active window of exactly this profile that is not
// closing.
Browser* FindBrowserFor(Profile* profile) {
  for (Browser* browser : BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (browser->profile() == profile && !browser->IsAttemptingToCloseBrowser() &&
        !BrowserList::GetInstance()->currently_closing_browsers().count(browser)) {
      return browser;
    }
  }
  return nullptr;
}

}  // namespace

ShieldsPanelHandlerImpl::ShieldsPanelHandlerImpl(
    mojo::PendingReceiver<zelko_shields::mojom::PanelHandler> receiver,
    ShieldsPanelWebUI* webui_controller, Browser* browser, Profile* profile)
    : receiver_(this, std::move(receiver)),
      webui_controller_(webui_controller),
      browser_(browser),
      profile_(profile) {}

ShieldsPanelHandlerImpl::~ShieldsPanelHandlerImpl() = default;

void ShieldsPanelHandlerImpl::ShowPanel() {
  if (ShieldsPanelEmbedder* embedder = ShieldsPanelEmbedder::FromWebContents(
          webui_controller_->web_ui()->GetWebContents())) {
    embedder->ShowUI();
  }
}

void ShieldsPanelHandlerImpl::ClosePanel() {
  if (ShieldsPanelEmbedder* embedder = ShieldsPanelEmbedder::FromWebContents(
          webui_controller_->web_ui()->GetWebContents())) {
    embedder->CloseUI();
  }
}

void ShieldsPanelHandlerImpl::GetWindowOrigin(GetWindowOriginCallback callback) {
  auto point = gfx::mojom::Point::New();
  if (browser_ && browser_->window() && browser_->window()->GetWidget()) {
    const gfx::Point origin = browser_->window()->GetWidget()->GetWindowBoundsInScreen().origin();
    point->x = origin.x;
    point->y = origin.y;
  }
  std::move(callback).Run(std::move(point));
}

void ShieldsPanelHandlerImpl::SetAdvancedViewEnabled(bool enabled) {
  profile_->GetPrefs()->SetBoolean(kShieldsAdvancedViewEnabledPref, enabled);
}

void ShieldsPanelHandlerImpl::GetAdvancedViewEnabled(GetAdvancedViewEnabledCallback callback) {
  std::move(callback).Run(profile_->GetPrefs()->GetBoolean(kShieldsAdvancedViewEnabledPref));
}

ShieldsPanelWebUI::ShieldsPanelWebUI(content::WebUI* web_ui)
    : content::WebUIController(web_ui),
      profile_(Profile::FromBrowserContext(web_ui->GetWebContents()->GetBrowserContext())) {
  browser_ = FindBrowserFor(profile_);
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(profile_, kHost);
  for (const auto& string : kStrings) {
    source->AddString(string.key, std::string(string.text));
  }
  source->AddBoolean("isAdvancedViewEnabled",
                     profile_->GetPrefs()->GetBoolean(kShieldsAdvancedViewEnabledPref));
  source->AddBoolean("isHttpsByDefaultEnabled", false);
  source->AddBoolean("isTorProfile", false);
  source->AddBoolean("isForgetFirstPartyStorageEnabled", false);
  const talvex_webui::WebUIPageResource resources[] = {
      {talvex_shields_resources::kShieldsPanelScriptPath, talvex_shields_resources::kShieldsPanelScript},
  };
  talvex_webui::SetupZelkoWebUIDataSource(source, kHost, resources,
                                          talvex_shields_resources::kShieldsPanelHtml);
  web_ui->interfaces().AddInterface<zelko_shields::mojom::PanelHandlerFactory>(base::BindRepeating(
      &ShieldsPanelWebUI::BindPanelHandlerFactory, weak_factory_.GetWeakPtr()));
}

ShieldsPanelWebUI::~ShieldsPanelWebUI() {
  panel_factory_receiver_.reset();
  data_handler_.reset();
  panel_handler_.reset();
}

void ShieldsPanelWebUI::BindPanelHandlerFactory(
    mojo::PendingReceiver<zelko_shields::mojom::PanelHandlerFactory> receiver) {
  panel_factory_receiver_.reset();
  panel_factory_receiver_.Bind(std::move(receiver));
}

void ShieldsPanelWebUI::CreatePanelHandler(
    mojo::PendingReceiver<zelko_shields::mojom::PanelHandler> panel_handler,
    mojo::PendingReceiver<zelko_shields::mojom::DataHandler> data_handler) {
  // Without a window of the profile the page has no site to show: its
  // requests end with their pipes.
  if (!browser_) {
    return;
  }
  panel_handler_.reset();
  panel_handler_ = std::make_unique<ShieldsPanelHandlerImpl>(std::move(panel_handler), this,
                                                             browser_, profile_);
  data_handler_.reset();
  data_handler_ = std::make_unique<ShieldsDataHandlerImpl>(std::move(data_handler), this,
                                                           browser_->tab_strip_model());
}
