// The browser side of one internal page ("redoze://<host>/"): made for the
// page's tab when a navigation to the host starts, by the factory the
// embedder installed; it sets up the host's data source and offers the
// interfaces the page's frame may ask for (its page handlers).
//
// Owned by its WebUI; lives on the UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_

namespace content {

class WebUI;

class WebUIController {
 public:
  explicit WebUIController(WebUI* web_ui) : web_ui_(web_ui) {}
  WebUIController(const WebUIController&) = delete;
  WebUIController& operator=(const WebUIController&) = delete;
  virtual ~WebUIController() = default;

  WebUI* web_ui() const { return web_ui_; }

 private:
  WebUI* const web_ui_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_
