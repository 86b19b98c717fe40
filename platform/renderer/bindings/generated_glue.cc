#include "renderer/bindings/generated_glue.h"

#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/CallAndConstruct.h>
#include <js/Promise.h>
#include <js/WeakMap.h>

#include "base/functional/bind.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/script_context.h"

namespace script {
namespace {

// Where a world keeps the objects its script branded (a weak map of
// object to interface name) and its implementations (by key).
constexpr char kBrandsKey[] = "script implementation brands";
constexpr std::string_view kImplementationPrefix = "script implementation ";

bool Brands(ScriptContext* context, bool create, JS::MutableHandleObject brands) {
  JSContext* cx = context->cx();
  JS::RootedValue value(cx);
  if (!context->GetPrivate(kBrandsKey, &value)) {
    return false;
  }
  if (value.isObject() || !create) {
    brands.set(value.isObject() ? &value.toObject() : nullptr);
    return true;
  }
  brands.set(JS::NewWeakMapObject(cx));
  if (!brands) {
    return false;
  }
  value.setObject(*brands);
  return context->SetPrivate(kBrandsKey, value);
}

// implement(interfaceName, table): the table's own methods and accessors.
bool Implement(ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (args.size() < 2 || !args.args()[0].isString() || !args.args()[1].isObject()) {
    return args.ThrowTypeError("implement(interfaceName, table)");
  }
  const std::string interface_name = ToUtf8(cx, args.args()[0].toString());
  JS::RootedObject table(cx, &args.args()[1].toObject());
  JS::RootedIdVector keys(cx);
  if (!js::GetPropertyKeys(cx, table, JSITER_OWNONLY | JSITER_HIDDEN, &keys)) {
    return false;
  }
  for (size_t i = 0; i < keys.length(); ++i) {
    JS::RootedId id(cx, keys[i]);
    if (!id.isString()) {
      continue;
    }
    const std::string member = interface_name + "." + ToUtf8(cx, id.toString());
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> found(cx);
    if (!JS_GetOwnPropertyDescriptorById(cx, table, id, &found)) {
      return false;
    }
    if (found.isNothing()) {
      continue;
    }
    const auto keep = [&](const std::string& key, JSObject* function) {
      JS::RootedValue value(cx, JS::ObjectValue(*function));
      return args.context()->SetPrivate(std::string(kImplementationPrefix) + key, value);
    };
    if (found->hasValue() && found->value().isObject() && !keep(member, &found->value().toObject())) {
      return false;
    }
    if (found->hasGetter() && found->getter() && !keep(member + ".get", found->getter())) {
      return false;
    }
    if (found->hasSetter() && found->setter() && !keep(member + ".set", found->setter())) {
      return false;
    }
  }
  args.args().rval().setUndefined();
  return true;
}

// brand(interfaceName, object).
bool Brand(ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (args.size() < 2 || !args.args()[0].isString() || !args.args()[1].isObject()) {
    return args.ThrowTypeError("brand(interfaceName, object)");
  }
  JS::RootedObject brands(cx);
  if (!Brands(args.context(), /*create=*/true, &brands)) {
    return false;
  }
  JS::RootedObject object(cx, &args.args()[1].toObject());
  JS::RootedValue name(cx, args.args()[0]);
  args.args().rval().setUndefined();
  return JS::SetWeakMapEntry(cx, brands, object, name);
}

}  // namespace

bool AdoptNewTargetPrototype(JSContext* cx, const JS::CallArgs& args, JS::HandleObject object) {
  if (!args.isConstructing() || !args.newTarget().isObject()) {
    return true;
  }
  JS::RootedObject new_target(cx, &args.newTarget().toObject());
  JS::RootedValue proto(cx);
  if (!JS_GetProperty(cx, new_target, "prototype", &proto)) {
    return false;
  }
  if (!proto.isObject()) {
    return true;
  }
  JS::RootedObject proto_object(cx, &proto.toObject());
  return JS_SetPrototype(cx, object, proto_object);
}

bool ReturnString(JSContext* cx, JS::CallArgs& args, std::string_view text) {
  JSString* string = NewString(cx, text);
  if (!string) {
    return false;
  }
  args.rval().setString(string);
  return true;
}

bool ReturnStringArray(JSContext* cx, JS::CallArgs& args, const std::vector<std::string>& texts) {
  JS::RootedValueVector values(cx);
  for (const std::string& text : texts) {
    JSString* string = NewString(cx, text);
    if (!string || !values.append(JS::StringValue(string))) {
      return false;
    }
  }
  JSObject* array = JS::NewArrayObject(cx, values);
  if (!array) {
    return false;
  }
  args.rval().setObject(*array);
  return true;
}

bool ReturnRejectionOnFailure(JSContext* cx, JS::CallArgs& args, bool ok) {
  if (ok) {
    return true;
  }
  JS::RootedValue error(cx);
  if (!JS_IsExceptionPending(cx) || !JS_GetPendingException(cx, &error)) {
    return false;
  }
  JS_ClearPendingException(cx);
  JSObject* promise = JS::CallOriginalPromiseReject(cx, error);
  if (!promise) {
    return false;
  }
  args.rval().setObject(*promise);
  return true;
}

bool IsScriptImplementedAs(JSContext* cx, JSObject* object, const char* interface_name) {
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  JS::RootedObject brands(cx);
  JS::RootedValue brand(cx);
  if (!context || !Brands(context, /*create=*/false, &brands) || !brands) {
    return false;
  }
  JS::RootedObject rooted(cx, object);
  if (!JS::GetWeakMapEntry(cx, brands, rooted, &brand)) {
    JS_ClearPendingException(cx);
    return false;
  }
  DomWorld* world = DomWorld::FromContext(context);
  return brand.isString() && world &&
         world->ModuleInterfaceDerivesFrom(ToUtf8(cx, brand.toString()), interface_name);
}

JSObject* ThisScriptImplemented(JSContext* cx, const JS::CallArgs& args,
                                const char* interface_name) {
  if (!args.thisv().isObject() ||
      !IsScriptImplementedAs(cx, &args.thisv().toObject(), interface_name)) {
    ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  return &args.thisv().toObject();
}

bool CallScriptImplementation(JSContext* cx, JS::CallArgs& args, const char* key,
                              const JS::HandleValueArray& values) {
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  JS::RootedValue function(cx);
  if (!context ||
      !context->GetPrivate(std::string(kImplementationPrefix) + key, &function)) {
    return false;
  }
  if (!function.isObject()) {
    return ThrowError(cx, JSEXN_TYPEERR, std::string(key) + " is not implemented here.");
  }
  JS::RootedValue receiver(cx, args.thisv());
  return JS::Call(cx, receiver, function, values, args.rval());
}

bool DefineScriptImplementationNatives(ScriptContext* context, JS::HandleObject natives) {
  return context->DefineFunction(natives, "implement", 2, base::BindRepeating(&Implement)) &&
         context->DefineFunction(natives, "brand", 2, base::BindRepeating(&Brand));
}

}  // namespace script
