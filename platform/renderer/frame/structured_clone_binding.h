// structuredClone() of windows and workers: a deep copy of a value through
// the renderer's structured serialisation (structured_serialization.h),
// ArrayBuffers and MessagePorts optionally transferred (a port's pipe
// handed on to a new port object of the same world). The window's is declared
// in idl/messaging.idl; a worker's scope has its own native, converting its
// options with the same generated converter.
#ifndef RENDERER_FRAME_STRUCTURED_CLONE_BINDING_H_
#define RENDERER_FRAME_STRUCTURED_CLONE_BINDING_H_

#include <jsapi.h>

#include <cstdint>
#include <vector>

#include "renderer/frame/structured_serialization.h"

namespace script {
class ScriptContext;
struct StructuredSerializeOptions;
}

namespace content {

class RenderFrame;

// Defines `structuredClone` on the global of a worker's `context`; false
// when the engine ran out of memory.
bool InstallStructuredClone(script::ScriptContext* context);

// A copy of `value` in the current world, the objects of `transfer` (an
// array, or undefined for none) moved: ArrayBuffers detached, ports
// succeeded. `ports` is set to an array of the new ports. False with a
// DataCloneError (or the page's getter's exception) pending.
bool StructuredCloneWithin(JSContext* cx, JS::HandleValue value, JS::HandleValue transfer,
                           JS::MutableHandleValue copy, JS::MutableHandleValue ports);

// Window.structuredClone (idl/messaging.idl).
bool WindowStructuredClone(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                           JS::HandleValue value, const script::StructuredSerializeOptions& options);

// A value serialised to bytes that outlive its document (a history
// entry's state), and read back in another. False with an exception
// pending (a DataCloneError for what cannot be copied, on reading a
// TypeError for bytes that are no state).
bool SerializeForStorage(JSContext* cx, JS::HandleValue value, std::vector<uint8_t>* bytes);
bool DeserializeFromStorage(JSContext* cx, const std::vector<uint8_t>& bytes,
                            JS::MutableHandleValue value);

}  // namespace content

#endif  // RENDERER_FRAME_STRUCTURED_CLONE_BINDING_H_
