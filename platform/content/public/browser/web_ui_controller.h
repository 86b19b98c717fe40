// The browser side of one internal page ("redoze://<host>/"): made for the
// page's tab when a navigation to the host starts, by the factory the
// embedder installed; it sets up the host's data source and offers the
// interfaces the page's frame may ask for (its page handlers).
//
// Owned by its WebUI; lives on the UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_

// In a controller class's public section: names the class for GetAs()
// and for the web UI interface brokers.
#define WEB_UI_CONTROLLER_TYPE_DECL()                   \
  static const void* GetWebUIControllerTypeKey() {     \
    static const char key = 0;                          \
    return &key;                                        \
  }                                                     \
  const void* GetType() const override { return GetWebUIControllerTypeKey(); }

namespace content {

class WebUI;

class WebUIController {
 public:
  explicit WebUIController(WebUI* web_ui) : web_ui_(web_ui) {}
  WebUIController(const WebUIController&) = delete;
  WebUIController& operator=(const WebUIController&) = delete;
  virtual ~WebUIController() = default;

  WebUI* web_ui() const { return web_ui_; }

  // This controller as a `T` when it is one (T declares its type with
  // WEB_UI_CONTROLLER_TYPE_DECL), else null: binders that serve one page
  // only ask with it.
  template <typename T>
  T* GetAs() {
    return GetType() == T::GetWebUIControllerTypeKey() ? static_cast<T*>(this) : nullptr;
  }
  // Null for a controller that declares no type.
  virtual const void* GetType() const { return nullptr; }

 private:
  WebUI* const web_ui_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_
