/*
 * Chooses the controller for an internal page by running the URL through a fixed series of tests
 * in which the first match wins, and passes whatever is left to RedozeWebUIControllerFactory. A
 * test either compares the host with the page's own constant or asks the page class through
 * Serves. The wallet page also depends on the browser context, so its host alone does not settle
 * the choice. The single instance keeps no state between calls.
 */
#include "browser/ui/webui/shields/zelko_web_ui_controller_factory.h"

#include "browser/ui/webui/new_tab_page/new_tab_page_ui.h"
#include "browser/ui/webui/shields/ad_block_internals_ui.h"
#include "browser/ui/webui/shields/ad_block_settings_ui.h"
#include "browser/ui/webui/shields/cookie_list_opt_in_ui.h"
#include "browser/ui/webui/settings/zelko_settings_ui.h"
#include "browser/ui/webui/webcompat_reporter/webcompat_reporter_ui.h"
#include "browser/ui/webui/shields/shields_panel_ui.h"
#include "browser/ui/webui/talvex_wallet/wallet_page_ui.h"
#include "browser/ui/webui/talvex_wallet/wallet_panel_ui.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"
#include "redoze/browser/ui/webui/redoze_web_ui_controller_factory.h"
#include "url/gurl.h"

// static
ZelkoWebUIControllerFactory* ZelkoWebUIControllerFactory::GetInstance() {
  // A function-local static is initialised once, on first use. The object is never deleted, so no
  // destructor runs at exit and the pointer stays valid for late callers.
  static ZelkoWebUIControllerFactory* const instance = new ZelkoWebUIControllerFactory();
  return instance;
}

std::unique_ptr<content::WebUIController> ZelkoWebUIControllerFactory::CreateWebUIControllerForURL(
    content::WebUI* web_ui, const GURL& url) {
  if (url.host() == talvex_new_tab::kNewTabHost) {
    return talvex_new_tab::CreateNewTabPageController(
        web_ui, web_ui->GetWebContents()->GetBrowserContext());
  }
  if (url.host() == ShieldsPanelWebUI::kHost) {
    return std::make_unique<ShieldsPanelWebUI>(web_ui);
  }
  if (url.host() == CookieListOptInWebUI::kHost) {
    return std::make_unique<CookieListOptInWebUI>(web_ui);
  }
  if (url.host() == AdBlockInternalsWebUI::kHost) {
    return std::make_unique<AdBlockInternalsWebUI>(web_ui, url.host());
  }
  if (AdBlockSettingsWebUI::Serves(url)) {
    return std::make_unique<AdBlockSettingsWebUI>(web_ui, url.host());
  }
  // Both conditions must hold. For a context that WalletPageUI does not serve, the wallet host
  // falls through the remaining tests and ends at the platform factory unless one of them matches.
  if (url.host() == WalletPageUI::kHost &&
      WalletPageUI::ServesContext(web_ui->GetWebContents()->GetBrowserContext())) {
    return std::make_unique<WalletPageUI>(web_ui);
  }
  if (url.host() == WalletPanelUI::kHost) {
    return std::make_unique<WalletPanelUI>(web_ui);
  }
  if (WebcompatReporterUI::Serves(url)) {
    return std::make_unique<WebcompatReporterUI>(web_ui);
  }
  if (url.host() == ZelkoSettingsUI::kHost) {
    return std::make_unique<ZelkoSettingsUI>(web_ui);
  }
  return RedozeWebUIControllerFactory::GetInstance()->CreateWebUIControllerForURL(web_ui, url);
}
