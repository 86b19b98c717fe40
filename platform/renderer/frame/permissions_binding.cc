#include "renderer/frame/permissions_binding.h"

#include <js/Array.h>
#include <js/Promise.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/supports_user_data.h"
#include "content/common/permission.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

using content::mojom::PermissionName;
using content::mojom::PermissionStatus;

// The promises and callbacks waiting for the browser, by request number.
constexpr char kPendingKey[] = "permissions.pending";

// The document's connection to the browser and its request numbers.
struct DocumentPermissions : public base::SupportsUserData::Data {
  mojo::Remote<content::mojom::PermissionService> service;
  int32_t next_id = 1;
};
const int kDocumentPermissionsKey = 0;

content::mojom::PermissionService* ServiceOf(RenderFrame* frame) {
  if (!frame->document()) {
    return nullptr;
  }
  DocumentPermissions& data =
      frame->GetOrCreateDocumentData<DocumentPermissions>(&kDocumentPermissionsKey);
  if (!data.service) {
    frame->GetBrowserInterface(data.service.BindNewPipeAndPassReceiver());
  }
  return data.service.get();
}

std::optional<PermissionName> NameOf(std::string_view name) {
  if (name == "geolocation") {
    return PermissionName::kGeolocation;
  }
  if (name == "notifications") {
    return PermissionName::kNotifications;
  }
  if (name == "camera") {
    return PermissionName::kCamera;
  }
  if (name == "microphone") {
    return PermissionName::kMicrophone;
  }
  return std::nullopt;
}

// navigator.permissions says "prompt"; Notification says "default".
const char* StateText(PermissionStatus status, bool notification) {
  switch (status) {
    case PermissionStatus::kGranted:
      return "granted";
    case PermissionStatus::kDenied:
      return "denied";
    case PermissionStatus::kAsk:
      return notification ? "default" : "prompt";
  }
  return "denied";
}

bool SetString(JSContext* cx, JS::HandleObject target, const char* name, std::string_view text) {
  JSString* string = script::NewString(cx, text);
  if (!string) {
    return false;
  }
  JS::RootedValue value(cx, JS::StringValue(string));
  return JS_DefineProperty(cx, target, name, value, JSPROP_ENUMERATE | JSPROP_READONLY);
}

// The holder of this world's waiting promises, made on first use.
bool PendingHolder(script::ScriptContext* context, JS::MutableHandleObject holder) {
  JSContext* cx = context->cx();
  JS::RootedValue value(cx);
  if (!context->GetPrivate(kPendingKey, &value)) {
    return false;
  }
  if (!value.isObject()) {
    value.setObjectOrNull(JS_NewPlainObject(cx));
    if (!value.isObject() || !context->SetPrivate(kPendingKey, value)) {
      return false;
    }
  }
  holder.set(&value.toObject());
  return true;
}

// Keeps [promise, callback] under `id` until the browser answers.
bool KeepPending(script::ScriptContext* context, int32_t id, JS::HandleObject promise,
                 JS::HandleValue callback) {
  JSContext* cx = context->cx();
  JS::RootedObject holder(cx);
  if (!PendingHolder(context, &holder)) {
    return false;
  }
  JS::RootedValueArray<2> pair(cx);
  pair[0].setObject(*promise);
  pair[1].set(callback);
  JS::RootedObject entry(cx, JS::NewArrayObject(cx, pair));
  if (!entry) {
    return false;
  }
  JS::RootedValue entry_value(cx, JS::ObjectValue(*entry));
  return JS_DefineProperty(cx, holder, std::to_string(id).c_str(), entry_value, JSPROP_ENUMERATE);
}

// The browser's answer to request `id` of `context`'s world: resolves its
// promise with the state (a PermissionStatus for a query) and calls the
// page's callback, if it gave one.
void Answer(base::WeakPtr<RenderFrame> frame, script::ScriptContext* context, int32_t id,
            bool notification, std::string name, PermissionStatus status) {
  if (!frame) {
    return;
  }
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject holder(cx);
  if (!PendingHolder(context, &holder)) {
    JS_ClearPendingException(cx);
    return;
  }
  const std::string key = std::to_string(id);
  JS::RootedValue entry(cx);
  if (!JS_GetProperty(cx, holder, key.c_str(), &entry) || !entry.isObject()) {
    JS_ClearPendingException(cx);
    return;
  }
  JS::RootedObject entry_object(cx, &entry.toObject());
  JS::RootedValue promise(cx);
  JS::RootedValue callback(cx);
  if (!JS_GetElement(cx, entry_object, 0, &promise) ||
      !JS_GetElement(cx, entry_object, 1, &callback) || !promise.isObject()) {
    JS_ClearPendingException(cx);
    return;
  }
  JS_DeleteProperty(cx, holder, key.c_str());
  JS::RootedValue result(cx);
  const char* state = StateText(status, notification);
  if (notification) {
    result.setString(script::NewString(cx, state));
  } else {
    JS::RootedObject status_object(cx, JS_NewPlainObject(cx));
    JS::RootedValue null_value(cx, JS::NullValue());
    if (!status_object || !SetString(cx, status_object, "name", name) ||
        !SetString(cx, status_object, "state", state) ||
        !JS_DefineProperty(cx, status_object, "onchange", null_value, JSPROP_ENUMERATE)) {
      JS_ClearPendingException(cx);
      return;
    }
    result.setObject(*status_object);
  }
  JS::RootedObject promise_object(cx, &promise.toObject());
  (void)context->SettlePromise(promise_object, script::ScriptContext::Settlement::kResolve, result);
  if (callback.isObject() && JS::IsCallable(&callback.toObject())) {
    JS::RootedValue ignored(cx);
    JS::RootedValue receiver(cx);
    JS::RootedValueArray<1> argv(cx);
    argv[0].set(result);
    // An exception of the page's callback is reported by the call.
    (void)context->Call(callback, receiver, argv, &ignored);
  }
}

// A promise already rejected with the exception `throw_error` leaves.
bool ReturnRejected(script::ScriptArguments& args, bool (*throw_error)(JSContext*,
                                                                      std::string_view),
                    std::string_view message) {
  JSContext* cx = args.cx();
  JS::RootedObject promise(cx, args.context()->NewPromise());
  if (!promise) {
    return false;
  }
  throw_error(cx, message);
  JS::RootedValue reason(cx);
  if (!JS_GetPendingException(cx, &reason)) {
    return false;
  }
  JS_ClearPendingException(cx);
  if (!JS::RejectPromise(cx, promise, reason)) {
    return false;
  }
  args.ReturnObject(promise);
  return true;
}

// Asks the browser for `name`, answering through a new promise.
bool StartRequest(RenderFrame* frame, script::ScriptArguments& args, PermissionName name,
                  std::string name_text, bool notification, bool ask_user,
                  JS::HandleValue callback) {
  JSContext* cx = args.cx();
  content::mojom::PermissionService* service = ServiceOf(frame);
  if (!service) {
    return ReturnRejected(args, &script::idl::ThrowTypeError,
                          "The document is not active.");
  }
  JS::RootedObject promise(cx, args.context()->NewPromise());
  if (!promise) {
    return false;
  }
  DocumentPermissions& data =
      frame->GetOrCreateDocumentData<DocumentPermissions>(&kDocumentPermissionsKey);
  const int32_t id = data.next_id++;
  if (!KeepPending(args.context(), id, promise, callback)) {
    return false;
  }
  auto answer = base::BindOnce(&Answer, frame->GetDocumentWeakPtr(), args.context(), id,
                               notification, std::move(name_text));
  if (ask_user) {
    service->RequestPermission(name, std::move(answer));
  } else {
    service->HasPermission(name, std::move(answer));
  }
  args.ReturnObject(promise);
  return true;
}

// navigator.permissions.query(permissionDesc).
bool Query(RenderFrame* frame, script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  // 1. A PermissionDescriptor dictionary with its required `name`.
  if (args.size() < 1 || !args.args()[0].isObject()) {
    return ReturnRejected(args, &script::idl::ThrowTypeError,
                          "Failed to execute 'query' on 'Permissions': parameter 1 is not of "
                          "type 'PermissionDescriptor'.");
  }
  JS::RootedObject descriptor(cx, &args.args()[0].toObject());
  JS::RootedValue name_value(cx);
  if (!JS_GetProperty(cx, descriptor, "name", &name_value)) {
    return false;
  }
  if (name_value.isUndefined()) {
    return ReturnRejected(args, &script::idl::ThrowTypeError,
                          "Failed to execute 'query' on 'Permissions': Failed to read the "
                          "'name' property from 'PermissionDescriptor': Required member is "
                          "undefined.");
  }
  // The page's toString() may throw: its exception becomes the rejection.
  std::optional<std::string> name = script::idl::ToDomString(cx, name_value);
  if (!name) {
    JS::RootedValue reason(cx);
    if (!JS_GetPendingException(cx, &reason)) {
      return false;
    }
    JS_ClearPendingException(cx);
    JS::RootedObject promise(cx, args.context()->NewPromise());
    if (!promise || !JS::RejectPromise(cx, promise, reason)) {
      return false;
    }
    args.ReturnObject(promise);
    return true;
  }
  const std::optional<PermissionName> known = NameOf(*name);
  if (!known) {
    return ReturnRejected(args, &script::idl::ThrowTypeError,
                          "Failed to execute 'query' on 'Permissions': The provided value '" +
                              name->substr(0, 64) +
                              "' is not a valid enum value of type PermissionName.");
  }
  JS::RootedValue no_callback(cx);
  return StartRequest(frame, args, *known, *name, /*notification=*/false, /*ask_user=*/false,
                      no_callback);
}

// Notification.requestPermission([deprecatedCallback]).
bool RequestNotificationPermission(RenderFrame* frame, script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  JS::RootedValue callback(cx);
  if (args.size() > 0 && !args.args()[0].isUndefined()) {
    if (!args.args()[0].isObject() || !JS::IsCallable(&args.args()[0].toObject())) {
      return args.ThrowTypeError(
          "Failed to execute 'requestPermission' on 'Notification': The callback provided as "
          "parameter 1 is not a function.");
    }
    callback.set(args.args()[0]);
  }
  return StartRequest(frame, args, PermissionName::kNotifications, "notifications",
                      /*notification=*/true, /*ask_user=*/true, callback);
}

// Notification.permission: what is decided now.
bool NotificationPermission(RenderFrame* frame, script::ScriptArguments& args) {
  content::mojom::PermissionService* service = ServiceOf(frame);
  PermissionStatus status = PermissionStatus::kDenied;
  if (!service || !service->HasPermission(PermissionName::kNotifications, &status)) {
    status = PermissionStatus::kDenied;
  }
  args.Return(std::string_view(StateText(status, /*notification=*/true)));
  return true;
}

}  // namespace

bool InstallPermissionBindings(RenderFrame* frame, script::ScriptContext* context,
                               JS::HandleObject navigator) {
  JSContext* cx = context->cx();
  // navigator.permissions
  JS::RootedObject permissions(cx, JS_NewPlainObject(cx));
  if (!permissions ||
      !context->DefineFunction(permissions, "query", 1, base::BindRepeating(&Query, frame))) {
    return false;
  }
  JS::RootedValue permissions_value(cx, JS::ObjectValue(*permissions));
  if (!JS_DefineProperty(cx, navigator, "permissions", permissions_value,
                         JSPROP_ENUMERATE | JSPROP_READONLY)) {
    return false;
  }
  // Notification: this browser shows no notifications, so the constructor
  // refuses; the permission half of the interface is whole.
  JSFunction* constructor = context->NewFunction(
      "Notification", 1,
      base::BindRepeating([](script::ScriptArguments& args) {
        return args.ThrowTypeError(
            "Failed to construct 'Notification': This browser does not show notifications.");
      }),
      /*constructor=*/true);
  if (!constructor) {
    return false;
  }
  JS::RootedObject notification(cx, JS_GetFunctionObject(constructor));
  JS::RootedValue zero(cx, JS::Int32Value(0));
  if (!context->DefineFunction(notification, "requestPermission", 0,
                               base::BindRepeating(&RequestNotificationPermission, frame)) ||
      !context->DefineAccessor(notification, "permission",
                               base::BindRepeating(&NotificationPermission, frame)) ||
      !JS_DefineProperty(cx, notification, "maxActions", zero,
                         JSPROP_ENUMERATE | JSPROP_READONLY)) {
    return false;
  }
  JS::RootedObject global(cx, context->global());
  JS::RootedValue notification_value(cx, JS::ObjectValue(*notification));
  return JS_DefineProperty(cx, global, "Notification", notification_value, 0);
}

}  // namespace content
