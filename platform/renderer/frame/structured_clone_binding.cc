#include "renderer/frame/structured_clone_binding.h"

#include <jsapi.h>
#include <js/Array.h>
#include <js/Class.h>
#include <js/Object.h>
#include <js/StructuredClone.h>

#include <string>
#include <string_view>

#include "base/functional/bind.h"
#include "renderer/bindings/dom_exception.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/web_api_dictionaries.h"

namespace content {
namespace {

constexpr char kWorkerPrefix[] = "Failed to execute 'structuredClone' on 'WorkerGlobalScope': ";

// What the engine refuses to copy becomes the DataCloneError pages expect
// (the engine's own report would be a plain Error).
void ReportCloneError(JSContext* cx, uint32_t error_id, void*, const char* message) {
  // Named without the call: the same copy serves structuredClone() and the
  // history's state.
  std::string text;
  switch (error_id) {
    case JS_SCERR_TRANSFERABLE:
    case JS_SCERR_SHMEM_TRANSFERABLE:
    case JS_SCERR_WASM_NO_TRANSFER:
      text += "A value in the transfer list cannot be transferred.";
      break;
    case JS_SCERR_DUP_TRANSFERABLE:
      text += "A value appears twice in the transfer list.";
      break;
    case JS_SCERR_TYPED_ARRAY_DETACHED:
      text += "An ArrayBuffer is detached and could not be cloned.";
      break;
    default:
      text += message && *message ? std::string(message) : "The value could not be cloned.";
      break;
  }
  script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kDataCloneError, text);
}

// The ports a copy transfers: written in order, then each succeeded by a
// new port before the copy is read (after the write, which may fail, so a
// failed copy moves nothing).
constexpr uint32_t kPortTransferTag = JS_SCTAG_USER_MIN + 1;
struct PortTransfer {
  explicit PortTransfer(JSContext* cx) : hooks(cx), sent(cx), successors(cx) {}
  JS::RootedValue hooks;  // message.js's, or undefined in a world without ports
  JS::RootedValueVector sent;
  JS::RootedValueVector successors;
};

// Calls hooks[name](object) into `result`.
bool CallPortHook(JSContext* cx, PortTransfer& transfer, const char* name, JS::HandleObject object,
                  JS::MutableHandleValue result) {
  if (!transfer.hooks.isObject()) {
    result.setUndefined();
    return true;
  }
  JS::RootedObject hooks(cx, &transfer.hooks.toObject());
  JS::RootedValue function(cx);
  if (!JS_GetProperty(cx, hooks, name, &function)) {
    return false;
  }
  JS::RootedValueArray<1> argv(cx);
  argv[0].setObject(*object);
  return JS::Call(cx, JS::UndefinedHandleValue, function, argv, result);
}

bool CanTransfer(JSContext* cx, JS::HandleObject object, bool* same_process_required,
                 void* closure) {
  *same_process_required = true;
  JS::RootedValue answer(cx);
  if (closure &&
      !CallPortHook(cx, *static_cast<PortTransfer*>(closure), "canTransfer", object, &answer)) {
    return false;
  }
  if (answer.isBoolean() && answer.toBoolean()) {
    return true;
  }
  // The engine throws nothing of its own here.
  ReportCloneError(cx, JS_SCERR_TRANSFERABLE, nullptr, nullptr);
  return false;
}

bool WriteTransfer(JSContext* cx, JS::HandleObject object, void* closure, uint32_t* tag,
                   JS::TransferableOwnership* ownership, void** content, uint64_t* extra_data) {
  auto* transfer = static_cast<PortTransfer*>(closure);
  if (!transfer) {
    return false;
  }
  *extra_data = transfer->sent.length();
  if (!transfer->sent.append(JS::ObjectValue(*object))) {
    JS_ReportOutOfMemory(cx);
    return false;
  }
  *tag = kPortTransferTag;
  *ownership = JS::SCTAG_TMO_UNOWNED;
  *content = nullptr;
  return true;
}

bool ReadTransfer(JSContext* cx, JSStructuredCloneReader*, uint32_t tag, void*,
                  uint64_t extra_data, void* closure, JS::MutableHandleObject result) {
  auto* transfer = static_cast<PortTransfer*>(closure);
  if (!transfer || tag != kPortTransferTag || extra_data >= transfer->successors.length() ||
      !transfer->successors[extra_data].isObject()) {
    return false;
  }
  result.set(&transfer->successors[extra_data].toObject());
  return true;
}

// An Error's copy: its kind (one of the standard errors' names, else
// Error) and its own message when that is a data property. The engine
// copies no errors itself.
constexpr uint32_t kErrorCloneTag = JS_SCTAG_USER_MIN + 3;
struct ErrorKind {
  std::string_view name;
  JSProtoKey key;
};
constexpr ErrorKind kErrorKinds[] = {
    {"Error", JSProto_Error},         {"EvalError", JSProto_EvalError},
    {"RangeError", JSProto_RangeError}, {"ReferenceError", JSProto_ReferenceError},
    {"SyntaxError", JSProto_SyntaxError}, {"TypeError", JSProto_TypeError},
    {"URIError", JSProto_URIError}};

bool WriteError(JSContext* cx, JSStructuredCloneWriter* writer, JS::HandleObject error) {
  JS::RootedValue name(cx);
  if (!JS_GetProperty(cx, error, "name", &name)) {
    return false;
  }
  uint32_t kind = 0;
  if (name.isString()) {
    const std::string text = script::ToUtf8(cx, name.toString());
    for (uint32_t i = 0; i < std::size(kErrorKinds); ++i) {
      if (text == kErrorKinds[i].name) {
        kind = i;
      }
    }
  }
  JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> message_property(cx);
  if (!JS_GetOwnPropertyDescriptor(cx, error, "message", &message_property)) {
    return false;
  }
  JS::RootedString message(cx);
  if (message_property.isSome() && message_property->isDataDescriptor()) {
    JS::RootedValue value(cx, message_property->value());
    message = JS::ToString(cx, value);
    if (!message) {
      return false;
    }
  }
  return JS_WriteUint32Pair(writer, kErrorCloneTag, (kind << 1) | (message ? 1 : 0)) &&
         (!message || JS_WriteString(writer, message));
}

JSObject* ReadError(JSContext* cx, JSStructuredCloneReader* reader, uint32_t data) {
  const uint32_t kind = data >> 1;
  if (kind >= std::size(kErrorKinds)) {
    return nullptr;
  }
  JS::RootedValueArray<1> arguments(cx);
  JS::RootedString message(cx);
  if ((data & 1) && !JS_ReadString(reader, &message)) {
    return nullptr;
  }
  // The realm's own constructor, not what the page put on the global.
  JS::RootedObject constructor(cx);
  if (!JS_GetClassObject(cx, kErrorKinds[kind].key, &constructor)) {
    return nullptr;
  }
  JS::RootedValue callee(cx, JS::ObjectValue(*constructor));
  JS::RootedObject error(cx);
  if (message) {
    arguments[0].setString(message);
    if (!JS::Construct(cx, callee, JS::HandleValueArray(arguments), &error)) {
      return nullptr;
    }
  } else if (!JS::Construct(cx, callee, JS::HandleValueArray::empty(), &error)) {
    return nullptr;
  }
  return error;
}

// The platform objects that are [Serializable]: DOMException (its name
// and message). The engine asks for what it cannot copy itself (errors
// among them); any other is refused as it would refuse it.
bool WritePlatformObject(JSContext* cx, JSStructuredCloneWriter* writer, JS::HandleObject object,
                         bool*, void*) {
  if (script::IsDomException(object)) {
    return script::WriteDomException(cx, writer, object);
  }
  js::ESClass builtin = js::ESClass::Other;
  if (!JS::GetBuiltinClass(cx, object, &builtin)) {
    return false;
  }
  if (builtin == js::ESClass::Error) {
    return WriteError(cx, writer, object);
  }
  ReportCloneError(cx, JS_SCERR_UNSUPPORTED_TYPE, nullptr, nullptr);
  return false;
}

JSObject* ReadPlatformObject(JSContext* cx, JSStructuredCloneReader* reader,
                             const JS::CloneDataPolicy&, uint32_t tag, uint32_t data, void*) {
  JS::RootedObject object(cx);
  if (tag == script::kDomExceptionCloneTag) {
    return script::ReadDomException(cx, reader, &object) ? object.get() : nullptr;
  }
  if (tag == kErrorCloneTag) {
    return ReadError(cx, reader, data);
  }
  ReportCloneError(cx, JS_SCERR_UNSUPPORTED_TYPE, nullptr, nullptr);
  return nullptr;
}

constexpr JSStructuredCloneCallbacks kCallbacks = {
    &ReadPlatformObject, &WritePlatformObject, &ReportCloneError, &ReadTransfer, &WriteTransfer,
    nullptr,             &CanTransfer,         nullptr};

}  // namespace

bool StructuredCloneWithin(JSContext* cx, JS::HandleValue value, JS::HandleValue transfer_list,
                           JS::MutableHandleValue copy, JS::MutableHandleValue ports) {
  PortTransfer transfer(cx);
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  if (context && !context->GetPrivate(kMessagePortHooksKey, &transfer.hooks)) {
    return false;
  }
  JSAutoStructuredCloneBuffer buffer(JS::StructuredCloneScope::SameProcess, &kCallbacks,
                                     &transfer);
  JS::CloneDataPolicy policy;
  // A getter of the page's that throws, or memory running out, ends the
  // copy with that exception pending.
  if (!buffer.write(cx, value, transfer_list, policy, &kCallbacks, &transfer)) {
    return false;
  }
  for (size_t i = 0; i < transfer.sent.length(); ++i) {
    JS::RootedObject port(cx, &transfer.sent[i].toObject());
    JS::RootedValue successor(cx);
    if (!CallPortHook(cx, transfer, "succeed", port, &successor) || !successor.isObject() ||
        !transfer.successors.append(successor)) {
      return false;
    }
  }
  if (!buffer.read(cx, copy, policy, &kCallbacks, &transfer)) {
    return false;
  }
  JSObject* list = JS::NewArrayObject(cx, transfer.successors);
  if (!list) {
    return false;
  }
  ports.setObject(*list);
  return true;
}

bool WindowStructuredClone(JSContext* cx, JS::CallArgs& args, RenderFrame*,
                           JS::HandleValue value, const script::StructuredSerializeOptions& options) {
  JS::RootedValue ports(cx);
  return StructuredCloneWithin(cx, value, options.transfer, args.rval(), &ports);
}

namespace {

bool StructuredClone(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (args.size() < 1) {
    return args.ThrowTypeError(std::string(kWorkerPrefix) +
                               "1 argument required, but only 0 present.");
  }
  script::StructuredSerializeOptions options(cx);
  if (!script::ConvertStructuredSerializeOptions(cx, args.args().get(1),
                                                 std::string(kWorkerPrefix) + "parameter 2",
                                                 &options)) {
    return false;
  }
  JS::RootedValue copy(cx), ports(cx);
  if (!StructuredCloneWithin(cx, args.args()[0], options.transfer, &copy, &ports)) {
    return false;
  }
  args.args().rval().set(copy);
  return true;
}

}  // namespace

bool SerializeForStorage(JSContext* cx, JS::HandleValue value, std::vector<uint8_t>* bytes) {
  JSAutoStructuredCloneBuffer buffer(JS::StructuredCloneScope::DifferentProcess, &kCallbacks,
                                     nullptr);
  JS::RootedValue no_transfer(cx, JS::UndefinedValue());
  if (!buffer.write(cx, value, no_transfer, JS::CloneDataPolicy(), &kCallbacks, nullptr)) {
    return false;
  }
  bytes->clear();
  bytes->reserve(buffer.data().Size());
  buffer.data().ForEachDataChunk([bytes](const char* data, size_t size) {
    bytes->insert(bytes->end(), data, data + size);
    return true;
  });
  return true;
}

bool DeserializeFromStorage(JSContext* cx, const std::vector<uint8_t>& bytes,
                            JS::MutableHandleValue value) {
  JSStructuredCloneData data(JS::StructuredCloneScope::DifferentProcess);
  if (!data.AppendBytes(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
    JS_ReportOutOfMemory(cx);
    return false;
  }
  return JS_ReadStructuredClone(cx, data, JS_STRUCTURED_CLONE_VERSION,
                                JS::StructuredCloneScope::DifferentProcess, value,
                                JS::CloneDataPolicy(), &kCallbacks, nullptr);
}

bool InstallStructuredClone(script::ScriptContext* context) {
  script::ContextScope scope(context);
  JS::RootedObject global(context->cx(), context->global());
  return context->DefineFunction(global, "structuredClone", 1,
                                 base::BindRepeating(&StructuredClone));
}

}  // namespace content
