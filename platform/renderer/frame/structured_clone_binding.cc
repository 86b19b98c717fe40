/*
 * Deep-copies script values by serializing them to a message and reading the bytes back, either at
 * once in the same context or later from stored bytes. The worker function and the window entry
 * point both end in StructuredCloneWithin, which moves transferred ports along with the value. The
 * storage pair splits the same round trip in two and carries no ports. Both halves use
 * kCloneLimits, and failure is reported as a false return.
 */
#include "renderer/frame/structured_clone_binding.h"

#include <jsapi.h>

#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/message_port_pipe.h"
#include "renderer/frame/structured_serialization.h"
#include "renderer/frame/web_api_dictionaries.h"

namespace content {
namespace {

constexpr char kWorkerPrefix[] = "Failed to execute 'structuredClone' on 'WorkerGlobalScope': ";

bool StructuredClone(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (args.size() < 1) {
    return args.ThrowTypeError(std::string(kWorkerPrefix) +
                               "1 argument required, but only 0 present.");
  }
  // Options are converted before the value is serialized, so a bad second argument fails before
  // any port is moved. With one argument, get(1) yields undefined instead of reading past the end.
  script::StructuredSerializeOptions options(cx);
  if (!script::ConvertStructuredSerializeOptions(cx, args.args().get(1),
                                                 std::string(kWorkerPrefix) + "parameter 2",
                                                 &options)) {
    return false;
  }
  // Everything here is rooted because serialization and deserialization can run script and trigger
  // garbage collection. The ports are needed only during the call; script receives just the copy.
  JS::RootedValue copy(cx), ports(cx);
  if (!StructuredCloneWithin(cx, args.args()[0], options.transfer, &copy, &ports)) {
    return false;
  }
  args.args().rval().set(copy);
  return true;
}

}  // namespace

bool StructuredCloneWithin(JSContext* cx, JS::HandleValue value, JS::HandleValue transfer_list,
                           JS::MutableHandleValue copy, JS::MutableHandleValue ports) {
  const SerializeRequest request{.value = value,
                                 .transfer = transfer_list,
                                 .ports = PortTransfer::kMove,
                                 .limits = kCloneLimits};
  std::optional<mojo::RawMessage> message = StructuredSerialize(cx, request);
  if (!message) {
    return false;
  }
  // Pipes must become ports before the bytes are read, since deserialization takes the ports as
  // input. Only the handles are moved out of the message, so its bytes remain usable below.
  if (!AdoptPortPipes(cx, std::move(message->handles), ports)) {
    return false;
  }
  switch (StructuredDeserialize(cx, message->bytes, ports, kCloneLimits, copy)) {
    case DeserializeResult::kOk:
      return true;
    case DeserializeResult::kException:
      return false;
    case DeserializeResult::kMalformed:
      // What this world wrote it reads: only a world that lost a hook meanwhile gets here.
      return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kDataCloneError,
                                            "The value could not be cloned.");
  }
  return false;
}

// Writes the copy straight into the call's return value, so there is no separate step to set it.
bool WindowStructuredClone(JSContext* cx, JS::CallArgs& args, RenderFrame*,
                           JS::HandleValue value, const script::StructuredSerializeOptions& options) {
  JS::RootedValue ports(cx);
  return StructuredCloneWithin(cx, value, options.transfer, args.rval(), &ports);
}

// Ports are refused and no transfer list is passed, because only the bytes outlive this call. On
// failure *bytes keeps its previous contents.
bool SerializeForStorage(JSContext* cx, JS::HandleValue value, std::vector<uint8_t>* bytes) {
  const SerializeRequest request{.value = value,
                                 .transfer = JS::UndefinedHandleValue,
                                 .ports = PortTransfer::kRefuse,
                                 .limits = kCloneLimits};
  std::optional<mojo::RawMessage> message = StructuredSerialize(cx, request);
  if (!message) {
    return false;
  }
  *bytes = std::move(message->bytes);
  return true;
}

bool DeserializeFromStorage(JSContext* cx, const std::vector<uint8_t>& bytes,
                            JS::MutableHandleValue value) {
  switch (StructuredDeserialize(cx, bytes, JS::UndefinedHandleValue, kCloneLimits, value)) {
    case DeserializeResult::kOk:
      return true;
    case DeserializeResult::kException:
      return false;
    // Unlike a direct clone, unreadable bytes raise a TypeError here, not a DataCloneError.
    case DeserializeResult::kMalformed:
      return script::ThrowError(cx, JSEXN_TYPEERR, "The state could not be read.");
  }
  return false;
}

bool InstallStructuredClone(script::ScriptContext* context) {
  script::ContextScope scope(context);
  JS::RootedObject global(context->cx(), context->global());
  return context->DefineFunction(global, "structuredClone", 1,
                                 base::BindRepeating(&StructuredClone));
}

}  // namespace content
