// One of the platform's plain internal pages ("redoze://bookmarks/",
// "redoze://history/", "redoze://settings/"): a document that reads its
// strings (its title among them); the embedder adds its own strings to the
// page's data source.
//
// Owned by its WebUI; lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_WEBUI_PLATFORM_PAGE_UI_H_
#define REDOZE_BROWSER_UI_WEBUI_PLATFORM_PAGE_UI_H_

#include <string_view>

#include "content/public/browser/web_ui_controller.h"

class PlatformPageUI : public content::WebUIController {
 public:
  // Whether `host` is one of these pages.
  static bool IsPlatformPageHost(std::string_view host);

  PlatformPageUI(content::WebUI* web_ui, std::string_view host);
  PlatformPageUI(const PlatformPageUI&) = delete;
  PlatformPageUI& operator=(const PlatformPageUI&) = delete;
  ~PlatformPageUI() override;
};

#endif  // REDOZE_BROWSER_UI_WEBUI_PLATFORM_PAGE_UI_H_
