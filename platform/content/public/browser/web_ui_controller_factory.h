// Makes the controller of an internal page. The embedder installs one for
// the process at start-up; without one (or when it makes none for a URL)
// internal pages load with no controller and their frames get no page
// handlers.
//
// Used on the UI thread; the installed factory must outlive every tab.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_FACTORY_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_FACTORY_H_

#include <memory>

class GURL;

namespace content {

class WebUI;
class WebUIController;

class WebUIControllerFactory {
 public:
  virtual ~WebUIControllerFactory() = default;

  // Installs `factory` in place of any earlier one (null removes it), and
  // makes "redoze" a standard scheme so that its URLs have hosts and
  // origins.
  static void RegisterFactory(WebUIControllerFactory* factory);
  static WebUIControllerFactory* Get();
  // Makes "redoze" a standard scheme (idempotent).
  static void EnsureSchemeRegistered();

  // The controller of `url` for `web_ui`; null when the factory has none.
  virtual std::unique_ptr<WebUIController> CreateWebUIControllerForURL(WebUI* web_ui,
                                                                       const GURL& url) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_FACTORY_H_
