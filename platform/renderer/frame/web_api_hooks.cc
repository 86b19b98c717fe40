#include "renderer/frame/web_api_hooks.h"

#include <atomic>

namespace content {
namespace {

class DefaultHooks : public WebApiHooks {};

std::atomic<WebApiHooks*> g_hooks{nullptr};

}  // namespace

// static
WebApiHooks& WebApiHooks::Get() {
  static DefaultHooks defaults;
  WebApiHooks* hooks = g_hooks.load(std::memory_order_acquire);
  return hooks ? *hooks : defaults;
}

// static
void WebApiHooks::Set(WebApiHooks* hooks) {
  g_hooks.store(hooks, std::memory_order_release);
}

}  // namespace content
