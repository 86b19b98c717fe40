// Bytes that arrive as a message from another document or a worker, into
// the structured serialisation's reader. Whatever the bytes, the reader
// answers kOk or kMalformed (never the engine's exception: nothing here
// runs out of memory within the message bound), leaves nothing pending,
// and a value it read serialises again and reads back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/test/task_environment.h"
#include "renderer/bindings/script_context.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/frame/structured_serialization.h"

namespace {

struct Engine {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  std::unique_ptr<script::ScriptIsolate> isolate = script::ScriptIsolate::Create(budget);
  std::unique_ptr<script::ScriptContext> context =
      isolate ? script::ScriptContext::Create(isolate.get(), 0, "https://site.test") : nullptr;
};

// Made before the first input: the leak checker, which runs after an input
// that allocated more than it freed, cannot see the pointers the engine
// keeps in its own heap, and would take the engine for a leak.
Engine* engine = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine = new Engine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!engine || !engine->context) {
    __builtin_trap();
  }
  // Each input's values are collected before the next: the engine keeps
  // their tables outside memory the leak checker reads, so what an input
  // left would be reported as leaked at exit.
  struct CollectAfter {
    script::ScriptIsolate* isolate;
    ~CollectAfter() { isolate->CollectGarbage(); }
  } collect_after{engine->isolate.get()};
  script::ContextScope scope(engine->context.get());
  JSContext* cx = engine->context->cx();
  JS::RootedValue value(cx);
  const content::DeserializeResult result = content::StructuredDeserialize(
      cx, std::span<const uint8_t>(data, size), JS::UndefinedHandleValue,
      content::kMessageLimits, &value);
  if (result == content::DeserializeResult::kException || JS_IsExceptionPending(cx)) {
    __builtin_trap();
  }
  if (result == content::DeserializeResult::kOk) {
    const content::SerializeRequest request{.value = value,
                                            .transfer = JS::UndefinedHandleValue,
                                            .ports = content::PortTransfer::kRefuse,
                                            .limits = content::kCloneLimits};
    std::optional<mojo::RawMessage> again = content::StructuredSerialize(cx, request);
    JS::RootedValue copy(cx);
    if (!again || content::StructuredDeserialize(cx, again->bytes, JS::UndefinedHandleValue,
                                                 content::kCloneLimits, &copy) !=
                      content::DeserializeResult::kOk) {
      __builtin_trap();
    }
  }
  return 0;
}
