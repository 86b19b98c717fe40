/*
 * Keeps binders under the type of controller they serve and adds those matching a page's
 * controller to that page's own interface registry. A later request looks the controller up again
 * and hands it the pipe.
 */
#include "content/public/browser/web_ui_browser_interface_broker_registry.h"

#include "base/functional/bind.h"
#include "content/public/browser/web_ui.h"

namespace content {
namespace {

void BindWithCurrentController(const WebUIBrowserInterfaceBrokerRegistry::ControllerBinder& binder,
                               WebUI* web_ui, mojo::ScopedMessagePipeHandle pipe) {
  // The page's controller goes before its registry: a late request closes.
  if (WebUIController* controller = web_ui->GetController()) {
    binder.Run(controller, std::move(pipe));
  }
}

}  // namespace

WebUIBrowserInterfaceBrokerRegistry::WebUIBrowserInterfaceBrokerRegistry() = default;
WebUIBrowserInterfaceBrokerRegistry::~WebUIBrowserInterfaceBrokerRegistry() = default;

void WebUIBrowserInterfaceBrokerRegistry::AddBinder(const void* type, const std::string& name,
                                                    ControllerBinder binder) {
  // A name added twice for one type stays listed twice, in the order added.
  binders_[type].emplace_back(name, std::move(binder));
}

std::vector<std::string> WebUIBrowserInterfaceBrokerRegistry::InterfacesFor(
    const void* type) const {
  std::vector<std::string> names;
  auto it = binders_.find(type);
  if (it != binders_.end()) {
    for (const auto& [name, binder] : it->second) {
      names.push_back(name);
    }
  }
  return names;
}

void WebUIBrowserInterfaceBrokerRegistry::AddBinders(WebUI& web_ui) const {
  WebUIController* controller = web_ui.GetController();
  // WebUI::CreateForURL sets the controller before calling this; run earlier, it would add
  // nothing.
  if (!controller || !controller->GetType()) {
    return;
  }
  auto it = binders_.find(controller->GetType());
  if (it == binders_.end()) {
    return;
  }
  // Each callback keeps its own copy of the binder, so this object may go first, as the local in
  // WebUI::CreateForURL does.
  for (const auto& [name, binder] : it->second) {
    // The web UI owns both its registry and its controller.
    web_ui.interfaces().AddInterface(
        name, base::BindRepeating(&BindWithCurrentController, binder, base::Unretained(&web_ui)));
  }
}

}  // namespace content
