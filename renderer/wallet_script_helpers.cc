#include "renderer/wallet_script_helpers.h"

#include <js/PropertyDescriptor.h>
#include <js/Promise.h>

#include "base/base64.h"
#include "base/strings/string_number_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/render_frame.h"
#include "renderer/resources/wallet_provider_scripts.h"
#include "renderer/safe_builtins.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/gfx/codec/png_codec.h"

namespace wallet_renderer {

std::string ReadResourceText(int resource_id) {
  if (!ui::ResourceBundle::HasSharedInstance()) {
    return std::string();
  }
  return ui::ResourceBundle::GetSharedInstance().LoadDataResourceString(resource_id);
}

std::optional<std::string> ReadImageResourceDataUrl(int resource_id) {
  if (!ui::ResourceBundle::HasSharedInstance()) {
    return std::nullopt;
  }
  const ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
  if (ui::ResourceBundle::HasGzipHeader(bundle.GetRawDataResource(resource_id))) {
    return bundle.LoadDataResourceString(resource_id);
  }
  gfx::Bitmap bitmap = bundle.GetImageBitmap(resource_id);
  if (bitmap.empty()) {
    return std::nullopt;
  }
  std::optional<std::string> png = gfx::PNGCodec::Encode(bitmap);
  if (!png) {
    return std::nullopt;
  }
  return "data:image/png;base64," + base::Base64Encode(*png);
}

std::string PendingReplies::Key(int id) const {
  return prefix_ + base::NumberToString(id);
}

std::optional<int> PendingReplies::Keep(script::ScriptContext* context, JS::HandleValue value) {
  const int id = next_id_++;
  if (!context->SetPrivate(Key(id), value)) {
    return std::nullopt;
  }
  return id;
}

bool PendingReplies::Take(script::ScriptContext* context, int id, JS::MutableHandleValue value) {
  if (!context->GetPrivate(Key(id), value)) {
    return false;
  }
  JS::RootedValue none(context->cx(), JS::UndefinedValue());
  return context->SetPrivate(Key(id), none);
}

void SettlePromise(script::ScriptContext* context, JS::HandleValue promise, bool reject,
                   JS::HandleValue value) {
  if (!promise.isObject()) {
    return;
  }
  JS::RootedObject object(context->cx(), &promise.toObject());
  (void)context->SettlePromise(object,
                               reject ? script::ScriptContext::Settlement::kReject
                                      : script::ScriptContext::Settlement::kResolve,
                               value);
}

void SettlePromise(script::ScriptContext* context, JS::HandleValue promise, bool reject,
                   const base::Value& value) {
  JSContext* cx = context->cx();
  JS::RootedValue converted(cx);
  if (!script::FromBaseValue(cx, value, &converted)) {
    JS_ClearPendingException(cx);
    return;
  }
  SettlePromise(context, promise, reject, converted);
}

namespace {

// The frame's main world, none while the frame is provisional: nothing of
// the wallet's runs in a document that is not shown yet.
script::ScriptContext* CommittedMainWorld(content::RenderFrame* frame) {
  return frame->IsProvisional() ? nullptr : frame->MainWorldContext();
}

}  // namespace

bool RunMainWorldScript(content::RenderFrame* frame, std::string_view script,
                        JS::MutableHandleValue result) {
  script::ScriptContext* context = CommittedMainWorld(frame);
  if (!context) {
    return false;
  }
  script::ContextScope scope(context);
  return LoadScriptWithSafeBuiltins(context, script, result);
}

bool RunProviderScript(content::RenderFrame* frame, script::ScriptContext* context,
                       JS::HandleObject natives, const base::Value& config, std::string_view body,
                       std::string_view name, JS::MutableHandleValue result) {
  if (frame->IsProvisional()) {
    return false;
  }
  script::ContextScope scope(context);
  JSContext* cx = context->cx();
  JS::RootedValue converted(cx);
  if (!script::FromBaseValue(cx, config, &converted) ||
      !JS_DefineProperty(cx, natives, "config", converted, JSPROP_READONLY | JSPROP_PERMANENT)) {
    JS_ClearPendingException(cx);
    return false;
  }
  // Both providers' scripts start with the events they share.
  const std::string source =
      std::string(provider_scripts::kProviderEventsScript) + "\n" + std::string(body);
  return content::RunPlatformScript(context, source, name, natives, result) && result.isObject();
}

bool InvokeObjectMethod(content::RenderFrame* frame, JS::HandleObject object, const char* method,
                        const JS::HandleValueArray& args, JS::MutableHandleValue result) {
  script::ScriptContext* context = CommittedMainWorld(frame);
  if (!context) {
    return false;
  }
  script::ContextScope scope(context);
  JSContext* cx = context->cx();
  // The lookup may run a page's getter: it is under the run's time budget
  // like the call. The engine's own call, not the frame's page-script
  // entry: it runs whatever the frame's script setting says, and leaves
  // what it throws to the caller.
  script::ScriptIsolate::RunScope run(context->isolate());
  JS::RootedValue function(cx);
  if (!JS_GetProperty(cx, object, method, &function)) {
    // A getter that threw: as if the method were not there.
    JS_ClearPendingException(cx);
    return false;
  }
  if (!function.isObject() || !JS::IsCallable(&function.toObject())) {
    return false;
  }
  JS::RootedValue receiver(cx, JS::ObjectValue(*object));
  return JS::Call(cx, receiver, function, args, result);
}

bool InvokeWindowObjectMethod(content::RenderFrame* frame, const char* property,
                              const char* method, const JS::HandleValueArray& args) {
  script::ScriptContext* context = CommittedMainWorld(frame);
  if (!context) {
    return false;
  }
  // An entry into page script: the property's lookup runs under the run
  // budget too (a page's getter may loop), and the promise jobs the
  // listener queued run as the entry ends.
  script::EntryScope entry(context);
  JSContext* cx = context->cx();
  JS::RootedObject global(cx, context->global());
  JS::RootedValue holder(cx);
  if (!JS_GetProperty(cx, global, property, &holder) || !holder.isObject()) {
    JS_ClearPendingException(cx);
    return false;
  }
  JS::RootedObject object(cx, &holder.toObject());
  JS::RootedValue result(cx);
  const bool called = InvokeObjectMethod(frame, object, method, args, &result);
  if (JS_IsExceptionPending(cx)) {
    // No page code asked for this call: the listener's error is uncaught.
    context->TakeError();
  }
  return called;
}

namespace {

// Defines `name` on `object` as `descriptor` says; a definition the engine
// refuses without an exception leaves the property as it was.
void DefineOwnProperty(script::ScriptContext* context, JS::HandleObject object, const char* name,
                       JS::Handle<JS::PropertyDescriptor> descriptor) {
  JSContext* cx = context->cx();
  JS::RootedString text(cx, JS_AtomizeString(cx, name));
  JS::RootedId id(cx);
  JS::ObjectOpResult refused;
  if (!text || !JS_StringToId(cx, text, &id) ||
      !JS_DefinePropertyById(cx, object, id, descriptor, refused)) {
    // The engine's exception belongs to no page code: report it.
    context->TakeError();
  }
}

}  // namespace

void DefineLockedWindowProperty(script::ScriptContext* context, JS::HandleObject object,
                                JS::HandleValue value, const char* name,
                                bool enumerable_unspecified) {
  JSContext* cx = context->cx();
  JS::Rooted<JS::PropertyDescriptor> descriptor(cx, JS::PropertyDescriptor::Empty());
  descriptor.get().setValue(value);
  descriptor.get().setWritable(false);
  descriptor.get().setConfigurable(false);
  if (!enumerable_unspecified) {
    descriptor.get().setEnumerable(false);
  }
  DefineOwnProperty(context, object, name, descriptor);
}

void SetPropertyWritability(script::ScriptContext* context, JS::HandleObject object,
                            const char* name, bool writable) {
  JSContext* cx = context->cx();
  JS::RootedValue current(cx);
  if (!JS_GetProperty(cx, object, name, &current)) {
    JS_ClearPendingException(cx);
    return;
  }
  JS::Rooted<JS::PropertyDescriptor> descriptor(cx, JS::PropertyDescriptor::Empty());
  descriptor.get().setValue(current);
  descriptor.get().setWritable(writable);
  DefineOwnProperty(context, object, name, descriptor);
}

std::optional<std::vector<uint8_t>> BytesFromValue(const base::Value& value) {
  if (!value.is_list()) {
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(value.GetList().size());
  for (const base::Value& item : value.GetList()) {
    if (!item.is_int() || item.GetInt() < 0 || item.GetInt() > 255) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<uint8_t>(item.GetInt()));
  }
  return bytes;
}

base::Value BytesToValue(const std::vector<uint8_t>& bytes) {
  base::Value::List list;
  for (uint8_t byte : bytes) {
    list.Append(static_cast<int>(byte));
  }
  return base::Value(std::move(list));
}

}  // namespace wallet_renderer
