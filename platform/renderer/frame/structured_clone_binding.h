// structuredClone() of windows and workers: a deep copy of a value through
// the engine's own structured serialization (maps, sets, dates, regular
// expressions, buffers and views, cycles), ArrayBuffers optionally
// transferred. Platform objects (nodes, windows) and functions cannot be
// copied and throw a DataCloneError.
#ifndef RENDERER_FRAME_STRUCTURED_CLONE_BINDING_H_
#define RENDERER_FRAME_STRUCTURED_CLONE_BINDING_H_

#include <jsapi.h>

#include <cstdint>
#include <vector>

namespace script {
class ScriptContext;
}

namespace content {

// Defines `structuredClone` on the global of `context`; false when the
// engine ran out of memory.
bool InstallStructuredClone(script::ScriptContext* context);

// A value serialised to bytes that outlive its document (a history
// entry's state), and read back in another. False with an exception
// pending (a DataCloneError for what cannot be copied).
bool SerializeForStorage(JSContext* cx, JS::HandleValue value, std::vector<uint8_t>* bytes);
bool DeserializeFromStorage(JSContext* cx, const std::vector<uint8_t>& bytes,
                            JS::MutableHandleValue value);

}  // namespace content

#endif  // RENDERER_FRAME_STRUCTURED_CLONE_BINDING_H_
