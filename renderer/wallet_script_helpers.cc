#include "renderer/wallet_script_helpers.h"

#include <js/Promise.h>

#include "base/base64.h"
#include "base/strings/string_number_conversions.h"
#include "renderer/bindings/script_context.h"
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
  JSContext* cx = context->cx();
  JS::RootedObject object(cx, &promise.toObject());
  const bool ok = reject ? JS::RejectPromise(cx, object, value)
                         : JS::ResolvePromise(cx, object, value);
  if (!ok) {
    JS_ClearPendingException(cx);
  }
  context->isolate()->PerformMicrotaskCheckpoint();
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

bool InvokeWindowObjectMethod(script::ScriptContext* context, const char* property,
                              const char* method, const JS::HandleValueArray& args) {
  JSContext* cx = context->cx();
  JS::RootedObject global(cx, context->global());
  JS::RootedValue holder(cx);
  if (!JS_GetProperty(cx, global, property, &holder) || !holder.isObject()) {
    JS_ClearPendingException(cx);
    return false;
  }
  JS::RootedObject object(cx, &holder.toObject());
  JS::RootedValue function(cx);
  if (!JS_GetProperty(cx, object, method, &function) || !function.isObject() ||
      !JS::IsCallable(&function.toObject())) {
    JS_ClearPendingException(cx);
    return false;
  }
  JS::RootedValue result(cx);
  context->Call(function, holder, args, &result);
  context->isolate()->PerformMicrotaskCheckpoint();
  return true;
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
