// The product's internal pages ahead of the platform's: the shields panel,
// then whatever RedozeWebUIControllerFactory makes. The browser process
// installs it at start-up unless a factory is installed already.
#ifndef BROWSER_UI_WEBUI_SHIELDS_ZELKO_WEB_UI_CONTROLLER_FACTORY_H_
#define BROWSER_UI_WEBUI_SHIELDS_ZELKO_WEB_UI_CONTROLLER_FACTORY_H_

#include <memory>

#include "content/public/browser/web_ui_controller_factory.h"

class ZelkoWebUIControllerFactory : public content::WebUIControllerFactory {
 public:
  // Lives for the process.
  static ZelkoWebUIControllerFactory* GetInstance();

  ZelkoWebUIControllerFactory(const ZelkoWebUIControllerFactory&) = delete;
  ZelkoWebUIControllerFactory& operator=(const ZelkoWebUIControllerFactory&) = delete;

  // content::WebUIControllerFactory:
  std::unique_ptr<content::WebUIController> CreateWebUIControllerForURL(content::WebUI* web_ui,
                                                                        const GURL& url) override;

 private:
  ZelkoWebUIControllerFactory() = default;
  ~ZelkoWebUIControllerFactory() override = default;
};

#endif  // BROWSER_UI_WEBUI_SHIELDS_ZELKO_WEB_UI_CONTROLLER_FACTORY_H_
