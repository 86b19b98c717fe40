// The platform's internal pages: the reading-list panel and the plain
// bookmarks, history and settings pages. The embedder installs it as the
// process's controller factory at start-up.
#ifndef REDOZE_BROWSER_UI_WEBUI_REDOZE_WEB_UI_CONTROLLER_FACTORY_H_
#define REDOZE_BROWSER_UI_WEBUI_REDOZE_WEB_UI_CONTROLLER_FACTORY_H_

#include <memory>

#include "content/public/browser/web_ui_controller_factory.h"

class RedozeWebUIControllerFactory : public content::WebUIControllerFactory {
 public:
  // Lives for the process.
  static RedozeWebUIControllerFactory* GetInstance();

  RedozeWebUIControllerFactory(const RedozeWebUIControllerFactory&) = delete;
  RedozeWebUIControllerFactory& operator=(const RedozeWebUIControllerFactory&) = delete;

  // content::WebUIControllerFactory:
  std::unique_ptr<content::WebUIController> CreateWebUIControllerForURL(
      content::WebUI* web_ui, const GURL& url) override;

 private:
  RedozeWebUIControllerFactory() = default;
  ~RedozeWebUIControllerFactory() override = default;
};

#endif  // REDOZE_BROWSER_UI_WEBUI_REDOZE_WEB_UI_CONTROLLER_FACTORY_H_
