// The About page, "redoze://help/": the product's name and version and the
// state of its updates as the embedder's version updater reports it (see
// HelpHandler), each state in the locale pack's words.
//
// Owned by its WebUI; UI thread.
#ifndef REDOZE_BROWSER_UI_WEBUI_HELP_HELP_UI_H_
#define REDOZE_BROWSER_UI_WEBUI_HELP_HELP_UI_H_

#include "content/public/browser/web_ui_controller.h"

class HelpUI : public content::WebUIController {
 public:
  static constexpr char kHost[] = "help";

  explicit HelpUI(content::WebUI* web_ui);
  HelpUI(const HelpUI&) = delete;
  HelpUI& operator=(const HelpUI&) = delete;
  ~HelpUI() override;
};

#endif  // REDOZE_BROWSER_UI_WEBUI_HELP_HELP_UI_H_
