#include "renderer/frame/structured_clone_binding.h"

#include <jsapi.h>
#include <js/Array.h>
#include <js/StructuredClone.h>

#include <string>

#include "base/functional/bind.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"

namespace content {
namespace {

constexpr char kPrefix[] = "Failed to execute 'structuredClone' on 'Window': ";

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

constexpr JSStructuredCloneCallbacks kCallbacks = {
    nullptr, nullptr, &ReportCloneError, nullptr, nullptr, nullptr, nullptr, nullptr};

bool StructuredClone(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (args.size() < 1) {
    return args.ThrowTypeError(std::string(kPrefix) +
                               "1 argument required, but only 0 present.");
  }
  // The options dictionary: only `transfer`, a list of objects.
  JS::RootedValue transfer(cx, JS::UndefinedValue());
  JS::HandleValue options = args.args().get(1);
  if (options.isObject()) {
    JS::RootedObject options_object(cx, &options.toObject());
    if (!JS_GetProperty(cx, options_object, "transfer", &transfer)) {
      return false;
    }
    bool is_array = false;
    if (!transfer.isUndefined() &&
        (!transfer.isObject() || !JS::IsArrayObject(cx, transfer, &is_array) || !is_array)) {
      JS_ClearPendingException(cx);
      return args.ThrowTypeError(std::string(kPrefix) +
                                 "Failed to read the 'transfer' property from "
                                 "'StructuredSerializeOptions': The provided value is not an array.");
    }
  } else if (!options.isNullOrUndefined()) {
    return args.ThrowTypeError(std::string(kPrefix) +
                               "The provided value is not of type 'StructuredSerializeOptions'.");
  }
  JSAutoStructuredCloneBuffer buffer(JS::StructuredCloneScope::SameProcess, &kCallbacks,
                                     nullptr);
  JS::CloneDataPolicy policy;
  // A getter of the page's that throws, or memory running out, ends the
  // copy with that exception pending.
  if (!buffer.write(cx, args.args()[0], transfer, policy, &kCallbacks, nullptr)) {
    return false;
  }
  JS::RootedValue copy(cx);
  if (!buffer.read(cx, &copy, policy, &kCallbacks, nullptr)) {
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
