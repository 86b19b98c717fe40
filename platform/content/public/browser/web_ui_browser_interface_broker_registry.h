// Which interfaces each kind of internal page's controller serves to its
// own page: the embedder fills it once per page (its content browser
// client's RegisterWebUIInterfaceBrokers), and the page's frame can then
// bind exactly those, served by that page's controller.
//
//   registry.ForWebUI<NewTabPageUI>().Add<new_tab::mojom::PageHandlerFactory>();
//
// serves the interface through `NewTabPageUI::BindInterface(receiver)`.
//
// UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_BROWSER_INTERFACE_BROKER_REGISTRY_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_BROWSER_INTERFACE_BROKER_REGISTRY_H_

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "content/public/browser/web_ui_controller.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace content {

class WebUI;

class WebUIBrowserInterfaceBrokerRegistry {
 public:
  using ControllerBinder =
      base::RepeatingCallback<void(WebUIController*, mojo::ScopedMessagePipeHandle)>;

  template <typename Controller>
  class Entry {
   public:
    explicit Entry(WebUIBrowserInterfaceBrokerRegistry* registry) : registry_(registry) {}
    template <typename Interface>
    Entry& Add() {
      registry_->AddBinder(Controller::GetWebUIControllerTypeKey(), Interface::Name_,
                           base::BindRepeating([](WebUIController* controller,
                                                  mojo::ScopedMessagePipeHandle pipe) {
                             static_cast<Controller*>(controller)->BindInterface(
                                 mojo::PendingReceiver<Interface>(std::move(pipe)));
                           }));
      return *this;
    }

   private:
    WebUIBrowserInterfaceBrokerRegistry* const registry_;
  };

  WebUIBrowserInterfaceBrokerRegistry();
  WebUIBrowserInterfaceBrokerRegistry(const WebUIBrowserInterfaceBrokerRegistry&) = delete;
  WebUIBrowserInterfaceBrokerRegistry& operator=(const WebUIBrowserInterfaceBrokerRegistry&) =
      delete;
  ~WebUIBrowserInterfaceBrokerRegistry();

  template <typename Controller>
  Entry<Controller> ForWebUI() {
    return Entry<Controller>(this);
  }

  // The interface names registered for controllers of `type`, in order.
  std::vector<std::string> InterfacesFor(const void* type) const;
  // Offers `web_ui`'s page the interfaces registered for its controller's
  // kind, each bound by that controller while it lives. A controller of no
  // registered kind gets none.
  void AddBinders(WebUI& web_ui) const;

 private:
  void AddBinder(const void* type, const std::string& name, ControllerBinder binder);

  std::map<const void*, std::vector<std::pair<std::string, ControllerBinder>>> binders_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_BROWSER_INTERFACE_BROKER_REGISTRY_H_
