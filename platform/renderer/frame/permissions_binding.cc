/*
 * Connects the page's permission queries and notification permission requests to the browser
 * process and hands the answers back to script. A request takes a number from the document's
 * counter, stores its promise and optional callback in the calling world's private storage under
 * that number, and then sends a message over a connection opened on first use. The reply finds the
 * entry by that number, removes it, resolves the promise and runs the callback. A status object
 * given to the page carries no data of its own here: a weak map leads from it to a plain holder
 * object, which the getters and the setter work on. Reading the current notification permission
 * skips the promise path and waits for the browser's answer.
 */
#include "renderer/frame/permissions_binding.h"

#include <js/Array.h>
#include <js/Promise.h>
#include <js/WeakMap.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/supports_user_data.h"
#include "content/common/permission.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/frame_window.h"
#include "renderer/frame/navigator.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/web_api_dictionaries.h"

namespace content {
namespace {

using content::mojom::PermissionName;
using content::mojom::PermissionStatus;

// The promises and callbacks waiting for the browser, by request number.
constexpr char kPendingKey[] = "permissions.pending";
// Each world's navigator.permissions, and its PermissionStatus objects'
// holders of name, state and handler (a weak map by status object).
constexpr char kPermissionsKey[] = "navigator.permissions";
constexpr char kStatusesKey[] = "permissions.statuses";
constexpr JSClass kPermissionsClass = {"Permissions", JSCLASS_HAS_RESERVED_SLOTS(1)};

// The document's connection to the browser and its request numbers.
struct DocumentPermissions : public base::SupportsUserData::Data {
  // Unbound until ServiceOf first needs it, then kept with the document's data.
  mojo::Remote<content::mojom::PermissionService> service;
  // Counted per document while pending entries are kept per script context, so two worlds of one
  // document do not share a number: if one world's query takes 1, the next request from either
  // world takes 2.
  int32_t next_id = 1;
};
// The address of this constant identifies the data slot, so its value does not matter. Both
// lookups must pass the same address to reach the same DocumentPermissions.
const int kDocumentPermissionsKey = 0;

// Returns null when the frame has no document, which callers must test. Otherwise the pipe is
// bound on the first call and reused afterwards, and the pointer belongs to the document's data,
// so it should not be kept beyond the current call.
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

// The match is exact and case-sensitive: "camera" gives kCamera, while "Camera" or an empty string
// gives nullopt, which PermissionsQuery turns into a TypeError.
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
  // Only kAsk depends on the caller: it reads "default" when `notification` is true and "prompt"
  // when it is false.
  switch (status) {
    case PermissionStatus::kGranted:
      return "granted";
    case PermissionStatus::kDenied:
      return "denied";
    case PermissionStatus::kAsk:
      return notification ? "default" : "prompt";
  }
  // Reached for a value outside the three cases above, which then counts as a refusal.
  return "denied";
}

// Returns false if the string cannot be made or the property cannot be defined. The property is
// enumerable and, lacking the read-only flag, stays writable.
bool SetString(JSContext* cx, JS::HandleObject target, const char* name, std::string_view text) {
  JSString* string = script::NewString(cx, text);
  if (!string) {
    return false;
  }
  JS::RootedValue value(cx, JS::StringValue(string));
  return JS_DefineProperty(cx, target, name, value, JSPROP_ENUMERATE);
}

// An object kept under `key` in `context`'s privates, made by `make` on
// first use.
bool PrivateObject(script::ScriptContext* context, const char* key, JSObject* (*make)(JSContext*),
                   JS::MutableHandleObject holder) {
  JSContext* cx = context->cx();
  JS::RootedValue value(cx);
  if (!context->GetPrivate(key, &value)) {
    return false;
  }
  // A private that has not been stored yet does not read as an object, and this is what triggers
  // creation. A null from `make` also fails the second object test, so a failed allocation returns
  // false and is not stored.
  if (!value.isObject()) {
    value.setObjectOrNull(make(cx));
    if (!value.isObject() || !context->SetPrivate(key, value)) {
      return false;
    }
  }
  holder.set(&value.toObject());
  return true;
}

// Has the signature PrivateObject expects of `make`, as does NewWeakMap. A given key must be
// paired with the same maker everywhere, because whichever call comes first decides the kind of
// object stored.
JSObject* NewHolder(JSContext* cx) {
  return JS_NewPlainObject(cx);
}

JSObject* NewWeakMap(JSContext* cx) {
  return JS::NewWeakMapObject(cx);
}

// Keeps [promise, callback] under `id` until the browser answers.
bool KeepPending(script::ScriptContext* context, int32_t id, JS::HandleObject promise,
                 JS::HandleValue callback) {
  JSContext* cx = context->cx();
  JS::RootedObject holder(cx);
  if (!PrivateObject(context, kPendingKey, &NewHolder, &holder)) {
    return false;
  }
  // The order is a contract with Answer, which reads the promise from element 0 and the callback
  // from element 1. The callback may be undefined, but the promise must be an object.
  JS::RootedValueArray<2> pair(cx);
  pair[0].setObject(*promise);
  pair[1].set(callback);
  JS::RootedObject entry(cx, JS::NewArrayObject(cx, pair));
  if (!entry) {
    return false;
  }
  JS::RootedValue entry_value(cx, JS::ObjectValue(*entry));
  // The number becomes a decimal property name, so request 7 is stored as "7". The property is not
  // made permanent, which lets Answer delete it, and it keeps the promise and callback reachable
  // for the garbage collector while the request is out.
  return JS_DefineProperty(cx, holder, std::to_string(id).c_str(), entry_value, JSPROP_ENUMERATE);
}

// A new PermissionStatus of `context`'s world, answered `state` for
// `name`; into `result`.
bool NewPermissionStatus(script::ScriptContext* context, std::string_view name,
                         std::string_view state, JS::MutableHandleValue result) {
  JSContext* cx = context->cx();
  script::DomWorld* world = script::DomWorld::FromContext(context);
  JS::RootedObject statuses(cx);
  if (!world || !PrivateObject(context, kStatusesKey, &NewWeakMap, &statuses)) {
    return false;
  }
  JS::RootedObject status(cx, script::NewStandaloneEventTarget(world, "PermissionStatus"));
  // Name, state and handler live on this separate object, not on the status object the page
  // receives. The handler starts as null, so reading onchange before an assignment gives null.
  JS::RootedObject holder(cx, JS_NewPlainObject(cx));
  JS::RootedValue null_value(cx, JS::NullValue());
  if (!status || !holder || !SetString(cx, holder, "name", name) ||
      !SetString(cx, holder, "state", state) ||
      !JS_DefineProperty(cx, holder, "onchange", null_value, JSPROP_ENUMERATE)) {
    return false;
  }
  JS::RootedValue holder_value(cx, JS::ObjectValue(*holder));
  // The status object is the weak key, so this entry does not keep it alive, and the holder can be
  // collected along with it. Without the entry, ThisPermissionStatus would reject the object with
  // a TypeError.
  if (!JS::SetWeakMapEntry(cx, statuses, status, holder_value)) {
    return false;
  }
  result.setObject(*status);
  return true;
}

// The browser's answer to request `id` of `context`'s world: resolves its
// promise with the state (a PermissionStatus for a query) and calls the
// page's callback, if it gave one.
void Answer(base::WeakPtr<RenderFrame> frame, script::ScriptContext* context, int32_t id,
            bool notification, std::string name, PermissionStatus status) {
  // Runs when the reply arrives, possibly after the document is gone. The weak pointer is tested
  // before `context` is touched, because `context` is a plain pointer that gives no sign of its
  // own lifetime.
  if (!frame) {
    return;
  }
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject holder(cx);
  if (!PrivateObject(context, kPendingKey, &NewHolder, &holder)) {
    // No script is calling at this point that could receive an exception, so each early exit
    // clears the pending one instead of leaving it on the context.
    JS_ClearPendingException(cx);
    return;
  }
  const std::string key = std::to_string(id);
  JS::RootedValue entry(cx);
  // An entry that is absent, for instance because it was already answered, reads as undefined and
  // ends the call here.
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
  // Removed before the promise settles and page code runs, so the entry is already gone if the
  // callback starts another request. From here the rooted locals keep the promise and the callback
  // alive.
  JS_DeleteProperty(cx, holder, key.c_str());
  JS::RootedValue result(cx);
  const char* state = StateText(status, notification);
  // A notification request resolves with a plain string such as "default", a query with a new
  // status object. `name` is used just in the second case.
  if (notification) {
    JSString* text = script::NewString(cx, state);
    if (!text) {
      JS_ClearPendingException(cx);
      return;
    }
    result.setString(text);
  } else if (!NewPermissionStatus(context, name, state, &result)) {
    JS_ClearPendingException(cx);
    return;
  }
  JS::RootedObject promise_object(cx, &promise.toObject());
  (void)context->SettlePromise(promise_object, script::ScriptContext::Settlement::kResolve, result);
  // A query stores undefined as its callback, so this step is skipped for it. Otherwise the
  // callback gets the same value the promise was resolved with, and undefined as its receiver.
  if (callback.isObject() && JS::IsCallable(&callback.toObject())) {
    JS::RootedValue ignored(cx);
    JS::RootedValue receiver(cx);
    JS::RootedValueArray<1> argv(cx);
    argv[0].set(result);
    // An exception of the page's callback is reported by the call.
    (void)context->Call(callback, receiver, argv, &ignored);
  }
}

// Asks the browser for `name`, answering through a new promise (into
// args.rval()). False with an exception pending (the glue makes it the
// promise's rejection).
bool StartRequest(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, PermissionName name,
                  std::string name_text, bool notification, bool ask_user,
                  JS::HandleValue callback) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  content::mojom::PermissionService* service = frame ? ServiceOf(frame) : nullptr;
  if (!context || !service) {
    return script::idl::ThrowTypeError(cx, "The document is not active.");
  }
  JS::RootedObject promise(cx, context->NewPromise());
  if (!promise) {
    return false;
  }
  // ServiceOf has already created this data, so the lookup returns the same object that holds the
  // connection.
  DocumentPermissions& data =
      frame->GetOrCreateDocumentData<DocumentPermissions>(&kDocumentPermissionsKey);
  const int32_t id = data.next_id++;
  // Stored before the message is sent, so that the entry exists by the time the reply looks for
  // it.
  if (!KeepPending(context, id, promise, callback)) {
    return false;
  }
  // The same `id` is bound into the reply and used as the storage key, which is how an answer
  // finds its promise even when replies come back in a different order.
  auto answer = base::BindOnce(&Answer, frame->GetDocumentWeakPtr(), context, id, notification,
                               std::move(name_text));
  // RequestPermission is used when the user may be asked, HasPermission when the stored decision
  // is enough. Both replies go to Answer in the same form.
  if (ask_user) {
    service->RequestPermission(name, std::move(answer));
  } else {
    service->HasPermission(name, std::move(answer));
  }
  args.rval().setObject(*promise);
  return true;
}

// The holder's member `name` into args.rval().
bool ReturnHeld(JSContext* cx, JS::CallArgs& args, JSObject* status, const char* name) {
  // `status` is used here as the holder itself, the object ThisPermissionStatus returns. It is
  // rooted first because the property read may trigger a garbage collection.
  JS::RootedObject holder(cx, status);
  return JS_GetProperty(cx, holder, name, args.rval());
}

}  // namespace

bool NavigatorPermissions(JSContext* cx, JS::CallArgs& args, RenderFrame* frame) {
  return ReturnNavigatorObject(cx, args, frame, kPermissionsKey, "Permissions",
                               &kPermissionsClass);
}

// Passes the same class that NavigatorPermissions gives its object; the two must stay in step for
// the receiver to be recognised.
RenderFrame* ThisPermissions(JSContext* cx, const JS::CallArgs& args) {
  return FrameOfNavigatorObject(cx, args, &kPermissionsClass);
}

bool PermissionsQuery(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                      JS::HandleObject permission_desc) {
  // 1. The object as a PermissionDescriptor: its required name one of the
  //    permissions the browser decides (a TypeError otherwise).
  JS::RootedValue value(cx, JS::ObjectValue(*permission_desc));
  script::PermissionDescriptor descriptor(cx);
  if (!script::ConvertPermissionDescriptor(
          cx, value, "Failed to execute 'query' on 'Permissions': parameter 1", &descriptor)) {
    return false;
  }
  // The dereference relies on the conversion above having failed when the required name is
  // missing.
  const std::optional<PermissionName> known = NameOf(*descriptor.name);
  if (!known) {
    return script::idl::ThrowTypeError(cx, "The permission is not known.");
  }
  // 2. The browser's answer, as a PermissionStatus.
  JS::RootedValue no_callback(cx);
  return StartRequest(cx, args, frame, *known, *descriptor.name, /*notification=*/false,
                      /*ask_user=*/false, no_callback);
}

// Returns the holder, not the receiver. A null return means an exception is pending. The map
// belongs to the current realm's context, so a receiver that is not an object, or one that has no
// entry in this map, leaves `holder` undefined and ends in the TypeError. The result is a raw
// pointer, so callers must root it before doing anything that can allocate.
JSObject* ThisPermissionStatus(JSContext* cx, const JS::CallArgs& args) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  JS::RootedObject statuses(cx);
  JS::RootedValue holder(cx);
  if (context && args.thisv().isObject()) {
    if (!PrivateObject(context, kStatusesKey, &NewWeakMap, &statuses)) {
      return nullptr;
    }
    JS::RootedObject status(cx, &args.thisv().toObject());
    if (!JS::GetWeakMapEntry(cx, statuses, status, &holder)) {
      return nullptr;
    }
  }
  if (!holder.isObject()) {
    script::ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  return &holder.toObject();
}

bool PermissionStatusState(JSContext* cx, JS::CallArgs& args, JSObject* status) {
  return ReturnHeld(cx, args, status, "state");
}

bool PermissionStatusName(JSContext* cx, JS::CallArgs& args, JSObject* status) {
  return ReturnHeld(cx, args, status, "name");
}

bool PermissionStatusOnchange(JSContext* cx, JS::CallArgs& args, JSObject* status) {
  return ReturnHeld(cx, args, status, "onchange");
}

bool SetPermissionStatusOnchange(JSContext* cx, JS::CallArgs&, JSObject* status,
                                 JS::HandleValue handler) {
  JS::RootedObject holder(cx, status);
  // Replaces the initial null or the previous handler. The value is stored as given, with no check
  // here that it is callable.
  return JS_SetProperty(cx, holder, "onchange", handler);
}

// Ignores its arguments and throws whatever they are, so no Notification object is created here.
bool ConstructNotification(JSContext* cx, JS::CallArgs&, const std::string&,
                           const script::NotificationOptions&) {
  return script::idl::ThrowTypeError(
      cx, "Failed to construct 'Notification': This browser does not show notifications.");
}

bool NotificationPermissionNow(JSContext* cx, JS::CallArgs& args) {
  RenderFrame* frame = FrameOfCurrentWorld(cx);
  if (!frame) {
    return false;
  }
  content::mojom::PermissionService* service = ServiceOf(frame);
  PermissionStatus status = PermissionStatus::kDenied;
  // This overload fills `status` before returning, so the calling script waits for the browser. If
  // there is no service or the call fails, the result is "denied", and `status` is set again in
  // case the call changed it.
  if (!service || !service->HasPermission(PermissionName::kNotifications, &status)) {
    status = PermissionStatus::kDenied;
  }
  return script::ReturnString(cx, args, StateText(status, /*notification=*/true));
}

bool NotificationRequestPermission(JSContext* cx, JS::CallArgs& args,
                                   JS::HandleObject deprecated_callback) {
  RenderFrame* frame = FrameOfCurrentWorld(cx);
  if (!frame) {
    return false;
  }
  // A null handle means the page passed no callback. It becomes undefined, which Answer recognises
  // as nothing to call.
  JS::RootedValue callback(cx, deprecated_callback ? JS::ObjectValue(*deprecated_callback)
                                                   : JS::UndefinedValue());
  return StartRequest(cx, args, frame, PermissionName::kNotifications, "notifications",
                      /*notification=*/true, /*ask_user=*/true, callback);
}

uint32_t NotificationMaxActions(JSContext*) {
  // No notification shows, so none has actions.
  return 0;
}

}  // namespace content
