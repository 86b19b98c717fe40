#include "renderer/bindings/legacy_platform_object.h"

#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/Proxy.h>

#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/platform_object_proxy.h"

namespace script {
namespace {

// The reserved slots: the glue of the getter, setter and deleter (a
// function, or undefined for none), and the function that lists the
// supported names. The private slot holds the page's expandos.
enum Slot : uint32_t { kGetterSlot, kSetterSlot, kDeleterSlot, kNamesSlot, kSlotCount };

// The named getter's value for `id` when it is a name the object supports
// (the getter answers one that is not with null or undefined), else
// undefined. Symbols are never names.
bool NamedValue(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
                JS::MutableHandleValue value) {
  value.setUndefined();
  if (id.isSymbol()) {
    return true;
  }
  JS::RootedValue name(cx);
  JS::RootedValue getter(cx, js::GetProxyReservedSlot(proxy, kGetterSlot));
  JS::RootedValue self(cx, JS::ObjectValue(*proxy));
  if (!JS_IdToValue(cx, id, &name) || !JS::Call(cx, self, getter, JS::HandleValueArray(name), value)) {
    return false;
  }
  if (value.isNull()) {
    value.setUndefined();
  }
  return true;
}

// Web IDL's named property visibility: the name is supported (`value` its
// getter's value), the object has no own property of that name, and no
// object of its prototype chain has one; `value` is left undefined when the
// name is not visible. (The shadowing is asked first: it costs no call of
// the getter, which then runs only for a name that may show.)
bool VisibleNamedValue(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
                       JS::MutableHandleValue value) {
  value.setUndefined();
  if (id.isSymbol()) {
    return true;
  }
  JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> own(cx);
  if (!ExpandoOwnPropertyDescriptor(cx, proxy, id, &own)) {
    return false;
  }
  bool shadowed = own.isSome();
  JS::RootedObject prototype(cx);
  if (!shadowed && !JS_GetPrototype(cx, proxy, &prototype)) {
    return false;
  }
  while (!shadowed && prototype) {
    if (!JS_HasOwnPropertyById(cx, prototype, id, &shadowed) ||
        !JS_GetPrototype(cx, prototype, &prototype)) {
      return false;
    }
  }
  return shadowed || NamedValue(cx, proxy, id, value);
}

bool CallOperation(JSContext* cx, JS::HandleObject proxy, Slot slot,
                   const JS::HandleValueArray& arguments) {
  JS::RootedValue operation(cx, js::GetProxyReservedSlot(proxy, slot));
  JS::RootedValue self(cx, JS::ObjectValue(*proxy));
  JS::RootedValue ignored(cx);
  return JS::Call(cx, self, operation, arguments, &ignored);
}

bool CallSetter(JSContext* cx, JS::HandleObject proxy, JS::HandleId id, JS::HandleValue value) {
  JS::RootedValueArray<2> arguments(cx);
  if (!JS_IdToValue(cx, id, arguments[0])) {
    return false;
  }
  arguments[1].set(value);
  return CallOperation(cx, proxy, kSetterSlot, arguments);
}

bool HasOperation(JSObject* proxy, Slot slot) {
  return js::GetProxyReservedSlot(proxy, slot).isObject();
}

class LegacyPlatformObjectHandler : public PlatformObjectProxyHandler {
 public:
  static const char kFamily;
  constexpr LegacyPlatformObjectHandler() : PlatformObjectProxyHandler(&kFamily) {}

  bool getOwnPropertyDescriptor(
      JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
      JS::MutableHandle<mozilla::Maybe<JS::PropertyDescriptor>> desc) const override {
    desc.set(mozilla::Nothing());
    JS::RootedValue value(cx);
    if (!VisibleNamedValue(cx, proxy, id, &value)) {
      return false;
    }
    if (!value.isUndefined()) {
      JS::PropertyAttributes attributes = {JS::PropertyAttribute::Enumerable,
                                           JS::PropertyAttribute::Configurable};
      if (HasOperation(proxy, kSetterSlot)) {
        attributes += JS::PropertyAttribute::Writable;
      }
      desc.set(mozilla::Some(JS::PropertyDescriptor::Data(value, attributes)));
      return true;
    }
    return ExpandoOwnPropertyDescriptor(cx, proxy, id, desc);
  }

  bool defineProperty(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
                      JS::Handle<JS::PropertyDescriptor> desc,
                      JS::ObjectOpResult& result) const override {
    if (!id.isSymbol()) {
      JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> own(cx);
      if (!ExpandoOwnPropertyDescriptor(cx, proxy, id, &own)) {
        return false;
      }
      if (own.isNothing()) {
        JS::RootedValue value(cx);
        if (!NamedValue(cx, proxy, id, &value)) {
          return false;
        }
        const bool creating = value.isUndefined();
        if (!HasOperation(proxy, kSetterSlot)) {
          if (!creating) {
            return result.failReadOnly();
          }
        } else {
          // A name is set by value only: an accessor cannot stand for it.
          if (!desc.hasValue() || desc.isAccessorDescriptor()) {
            return result.failInvalidDescriptor();
          }
          JS::RootedValue given(cx, desc.value());
          return CallSetter(cx, proxy, id, given) && result.succeed();
        }
      }
    }
    return DefineOnExpando(cx, proxy, id, desc, result);
  }

  // A string-named property set on the object itself is the setter's,
  // whatever its prototype has; anything else is set as on an ordinary
  // object, over the object's own properties but its names.
  bool set(JSContext* cx, JS::HandleObject proxy, JS::HandleId id, JS::HandleValue value,
           JS::HandleValue receiver, JS::ObjectOpResult& result) const override {
    if (!id.isSymbol() && HasOperation(proxy, kSetterSlot) && receiver.isObject() &&
        &receiver.toObject() == proxy) {
      return CallSetter(cx, proxy, id, value) && result.succeed();
    }
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> own(cx);
    if (!ExpandoOwnPropertyDescriptor(cx, proxy, id, &own)) {
      return false;
    }
    return js::SetPropertyIgnoringNamedGetter(cx, proxy, id, value, receiver, own, result);
  }

  bool delete_(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
               JS::ObjectOpResult& result) const override {
    JS::RootedValue value(cx);
    if (!VisibleNamedValue(cx, proxy, id, &value)) {
      return false;
    }
    if (!value.isUndefined()) {
      if (!HasOperation(proxy, kDeleterSlot)) {
        return result.failCantDelete();
      }
      JS::RootedValue name(cx);
      return JS_IdToValue(cx, id, &name) &&
             CallOperation(cx, proxy, kDeleterSlot, JS::HandleValueArray(name)) &&
             result.succeed();
    }
    JS::RootedObject expando(cx, ProxyExpandoOf(proxy));
    return expando ? JS_DeletePropertyById(cx, expando, id, result) : result.succeed();
  }

  // The visible names, in the order the names function lists them, then
  // the page's own properties.
  bool ownPropertyKeys(JSContext* cx, JS::HandleObject proxy,
                       JS::MutableHandleIdVector props) const override {
    JS::RootedValue names_function(cx, js::GetProxyReservedSlot(proxy, kNamesSlot));
    JS::RootedValue names(cx);
    JS::RootedValue self(cx, JS::ObjectValue(*proxy));
    if (!JS::Call(cx, self, names_function, JS::HandleValueArray::empty(), &names)) {
      return false;
    }
    bool is_array = false;
    JS::RootedObject list(cx, names.isObject() ? &names.toObject() : nullptr);
    uint32_t length = 0;
    if (!list || !JS::IsArrayObject(cx, list, &is_array) || !is_array ||
        !JS::GetArrayLength(cx, list, &length)) {
      return !JS_IsExceptionPending(cx) && AppendExpandoKeys(cx, proxy, props);
    }
    JS::RootedValue name(cx);
    JS::RootedId id(cx);
    JS::RootedValue value(cx);
    for (uint32_t i = 0; i < length; ++i) {
      if (!JS_GetElement(cx, list, i, &name)) {
        return false;
      }
      if (!name.isString()) {
        continue;
      }
      JS::RootedString text(cx, name.toString());
      if (!JS_StringToId(cx, text, &id) || !VisibleNamedValue(cx, proxy, id, &value)) {
        return false;
      }
      if (!value.isUndefined() && !props.append(id)) {
        JS_ReportOutOfMemory(cx);
        return false;
      }
    }
    return AppendExpandoKeys(cx, proxy, props);
  }

  bool hasOwn(JSContext* cx, JS::HandleObject proxy, JS::HandleId id, bool* bp) const override {
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> desc(cx);
    if (!getOwnPropertyDescriptor(cx, proxy, id, &desc)) {
      return false;
    }
    *bp = desc.isSome();
    return true;
  }

  const char* className(JSContext*, JS::HandleObject) const override { return "Object"; }
};

const char LegacyPlatformObjectHandler::kFamily = 0;
constexpr LegacyPlatformObjectHandler kLegacyPlatformObjectHandler;
const JSClass kLegacyPlatformObjectClass =
    PROXY_CLASS_DEF("LegacyPlatformObject", JSCLASS_HAS_RESERVED_SLOTS(kSlotCount));

// The glue `native` as a function of the object's realm, or undefined.
bool OperationValue(JSContext* cx, JSNative native, JS::MutableHandleValue value) {
  value.setUndefined();
  if (!native) {
    return true;
  }
  JSFunction* function = JS_NewFunction(cx, native, 1, 0, "");
  if (!function) {
    return false;
  }
  value.setObject(*JS_GetFunctionObject(function));
  return true;
}

}  // namespace

JSObject* NewLegacyPlatformObject(JSContext* cx, JS::HandleObject prototype,
                                  const NamedPropertySpec& spec, JS::HandleObject names) {
  js::ProxyOptions options;
  options.setClass(&kLegacyPlatformObjectClass);
  JS::RootedObject proxy(cx, js::NewProxyObject(cx, &kLegacyPlatformObjectHandler,
                                                JS::NullHandleValue, prototype, options));
  JS::RootedValue getter(cx), setter(cx), deleter(cx);
  if (!proxy || !spec.getter || !OperationValue(cx, spec.getter, &getter) ||
      !OperationValue(cx, spec.setter, &setter) || !OperationValue(cx, spec.deleter, &deleter)) {
    return nullptr;
  }
  js::SetProxyReservedSlot(proxy, kGetterSlot, getter);
  js::SetProxyReservedSlot(proxy, kSetterSlot, setter);
  js::SetProxyReservedSlot(proxy, kDeleterSlot, deleter);
  js::SetProxyReservedSlot(proxy, kNamesSlot, JS::ObjectValue(*names));
  return proxy;
}

}  // namespace script
