/*
 * Keeps one registry per browser context, stored as the context's user data, and hands out what
 * the context's proxies share. The handler is made when first asked for, the number counter at
 * construction. WebSocket proxies are keyed by their own address, so a finished one can be removed
 * by its pointer alone.
 */
#include "browser/net/zelko_proxy_registry.h"

#include <utility>

#include "browser/net/zelko_proxying_url_loader_factory.h"
#include "browser/net/zelko_request_handler.h"
#include "browser/net/zelko_proxying_web_socket.h"
#include "content/public/browser/browser_context.h"

namespace zelko {
namespace {
// The address of this constant is the user-data key; its value does not matter.
const char kZelkoProxyRegistryKey = 0;
}  // namespace

// static
ZelkoProxyRegistry* ZelkoProxyRegistry::Get(content::BrowserContext* browser_context) {
  return static_cast<ZelkoProxyRegistry*>(browser_context->GetUserData(&kZelkoProxyRegistryKey));
}

// static
ZelkoProxyRegistry* ZelkoProxyRegistry::GetOrCreate(content::BrowserContext* browser_context) {
  if (ZelkoProxyRegistry* registry = Get(browser_context)) {
    return registry;
  }
  auto registry = std::make_unique<ZelkoProxyRegistry>();
  ZelkoProxyRegistry* raw = registry.get();
  browser_context->SetUserData(&kZelkoProxyRegistryKey, std::move(registry));
  return raw;
}

ZelkoProxyRegistry::ZelkoProxyRegistry()
    : request_id_generator_(base::MakeRefCounted<RequestNumberCounter>()) {}

ZelkoProxyRegistry::~ZelkoProxyRegistry() {
  // Weak pointers go first, so their holders already see the registry as gone while the proxies
  // are being destroyed.
  weak_factory_.InvalidateWeakPtrs();
  // A proxy's destruction may not reach back into the map.
  auto proxies = std::move(websocket_proxies_);
  proxies.clear();
}

ZelkoRequestHandler* ZelkoProxyRegistry::GetRequestHandler() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!request_handler_) {
    request_handler_ = std::make_unique<ZelkoRequestHandler>();
    // The chains are built before the pointer is handed out, so no caller gets a handler without
    // them.
    request_handler_->BuildHookChains();
  }
  return request_handler_.get();
}

ZelkoProxyingWebSocket* ZelkoProxyRegistry::AddWebSocketProxy(
    std::unique_ptr<ZelkoProxyingWebSocket> proxy) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Taken before the move below, which leaves `proxy` null.
  ZelkoProxyingWebSocket* raw = proxy.get();
  websocket_proxies_.emplace(raw, std::move(proxy));
  return raw;
}

void ZelkoProxyRegistry::RemoveWebSocketProxy(ZelkoProxyingWebSocket* proxy) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = websocket_proxies_.find(proxy);
  if (it == websocket_proxies_.end()) {
    return;
  }
  // The entry leaves the map before the proxy is destroyed at the end of the function. A second
  // removal of the same proxy finds nothing and returns.
  std::unique_ptr<ZelkoProxyingWebSocket> owned = std::move(it->second);
  websocket_proxies_.erase(it);
}

}  // namespace zelko
