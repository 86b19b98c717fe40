/*
 * Picks the controller for an internal page by comparing the URL's host with each page's own test,
 * and returns null when none matches. Only the host is examined, not the scheme or path.
 */
#include "redoze/browser/ui/webui/redoze_web_ui_controller_factory.h"

#include "content/public/browser/web_ui_controller.h"
#include "redoze/browser/ui/webui/about_ui.h"
#include "redoze/browser/ui/webui/help/help_ui.h"
#include "redoze/browser/ui/webui/platform_page_ui.h"
#include "redoze/browser/ui/webui/side_panel/reading_list/reading_list_ui.h"
#include "redoze/browser/ui/webui/signin_ui.h"
#include "url/gurl.h"

// static
RedozeWebUIControllerFactory* RedozeWebUIControllerFactory::GetInstance() {
  // Created on the first call and never deleted, so no destructor runs at exit while something
  // might still hold the pointer.
  static RedozeWebUIControllerFactory* const instance = new RedozeWebUIControllerFactory();
  return instance;
}

std::unique_ptr<content::WebUIController>
RedozeWebUIControllerFactory::CreateWebUIControllerForURL(content::WebUI* web_ui,
                                                          const GURL& url) {
  if (url.host() == ReadingListUI::kHost) {
    return std::make_unique<ReadingListUI>(web_ui);
  }
  if (url.host() == HelpUI::kHost) {
    return std::make_unique<HelpUI>(web_ui);
  }
  if (AboutUI::IsAboutHost(url.host())) {
    // This controller serves several hosts, so it is told which one was asked for; PlatformPageUI
    // below is too.
    return std::make_unique<AboutUI>(web_ui, url.host());
  }
  if (url.host() == SigninUI::kHost) {
    return std::make_unique<SigninUI>(web_ui);
  }
  if (PlatformPageUI::IsPlatformPageHost(url.host())) {
    return std::make_unique<PlatformPageUI>(web_ui, url.host());
  }
  return nullptr;
}
