// What the bindings' proxies share (the node lists, the window's named
// properties): objects whose own properties their handler answers, with
// the prototype they were made with, that stay extensible, and whose state
// (which holds nodes) is freed on the main thread.
//
// A handler derived from this one is compiled without run-time type
// information, as the engine is (see the bindings' CMakeLists).
#ifndef RENDERER_BINDINGS_PLATFORM_OBJECT_PROXY_H_
#define RENDERER_BINDINGS_PLATFORM_OBJECT_PROXY_H_

#include <jsapi.h>
#include <js/Proxy.h>

namespace script {

class PlatformObjectProxyHandler : public js::BaseProxyHandler {
 public:
  explicit constexpr PlatformObjectProxyHandler(const void* family)
      : js::BaseProxyHandler(family) {}

  bool getPrototypeIfOrdinary(JSContext*, JS::HandleObject, bool* is_ordinary,
                              JS::MutableHandleObject) const override {
    // The prototype is the proxy's own (static): the engine never asks.
    *is_ordinary = false;
    return true;
  }

  bool preventExtensions(JSContext*, JS::HandleObject, JS::ObjectOpResult& result) const override {
    return result.failCantPreventExtensions();
  }

  bool isExtensible(JSContext*, JS::HandleObject, bool* extensible) const override {
    *extensible = true;
    return true;
  }

  bool finalizeInBackground(const JS::Value&) const override { return false; }
};

}  // namespace script

#endif  // RENDERER_BINDINGS_PLATFORM_OBJECT_PROXY_H_
