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
#include <jsfriendapi.h>
#include <js/Proxy.h>

#include <cstdint>
#include <optional>

namespace script {

// The array index `id` names, if it names one: the indices of an indexed
// list's own properties.
inline std::optional<uint32_t> ArrayIndexOf(JS::HandleId id) {
  if (id.isInt()) {
    return id.toInt() >= 0 ? std::optional<uint32_t>(static_cast<uint32_t>(id.toInt()))
                           : std::nullopt;
  }
  uint32_t index = 0;
  if (id.isString() && js::StringIsArrayIndex(id.toLinearString(), &index)) {
    return index;
  }
  return std::nullopt;
}

// The proxy's page-made properties: an object of no prototype in its
// private slot, made at the first (null before).
inline JSObject* ProxyExpandoOf(JSObject* proxy) {
  const JS::Value& expando = js::GetProxyPrivate(proxy);
  return expando.isObject() ? &expando.toObject() : nullptr;
}

// The page's own property `id` of the proxy, if it made one.
inline bool ExpandoOwnPropertyDescriptor(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
                                         JS::MutableHandle<mozilla::Maybe<JS::PropertyDescriptor>> desc) {
  JS::RootedObject expando(cx, ProxyExpandoOf(proxy));
  return !expando || JS_GetOwnPropertyDescriptorById(cx, expando, id, desc);
}

// Defines a page's property on the proxy's expando, made when it has none.
inline bool DefineOnExpando(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
                            JS::Handle<JS::PropertyDescriptor> desc, JS::ObjectOpResult& result) {
  JS::RootedObject expando(cx, ProxyExpandoOf(proxy));
  if (!expando) {
    expando = JS_NewObjectWithGivenProto(cx, nullptr, nullptr);
    if (!expando) {
      return false;
    }
    js::SetProxyPrivate(proxy, JS::ObjectValue(*expando));
  }
  return JS_DefinePropertyById(cx, expando, id, desc, result);
}

// The keys 0 to `size` - 1, appended to `props`.
inline bool AppendIndices(size_t size, JS::MutableHandleIdVector props) {
  if (!props.reserve(props.length() + size)) {
    return false;
  }
  for (size_t i = 0; i < size; ++i) {
    props.infallibleAppend(JS::PropertyKey::Int(static_cast<int32_t>(i)));
  }
  return true;
}

// The expando's own keys (the page's, in the order it made them),
// appended to `props`.
inline bool AppendExpandoKeys(JSContext* cx, JS::HandleObject proxy,
                              JS::MutableHandleIdVector props) {
  JS::RootedObject expando(cx, ProxyExpandoOf(proxy));
  return !expando ||
         js::GetPropertyKeys(cx, expando, JSITER_OWNONLY | JSITER_HIDDEN | JSITER_SYMBOLS, props);
}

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
