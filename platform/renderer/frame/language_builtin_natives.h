// The natives under the language builtins written in script (js/builtins.js,
// run inside every world's prelude): what script alone cannot do over this
// engine. Each is a prelude native (platform_script.cc passes them) and
// checks its arguments itself, refusing with a TypeError or RangeError;
// none is reachable from a page except through the builtins.
//
// Renderer main thread, or a worker's thread (each runs in its own realm).
#ifndef RENDERER_FRAME_LANGUAGE_BUILTIN_NATIVES_H_
#define RENDERER_FRAME_LANGUAGE_BUILTIN_NATIVES_H_

namespace script {
class ScriptArguments;
}

namespace content {

// segmentText(text, granularity, locale): SegmentBoundaries
// (text_segmentation.h) as an array.
bool SegmentTextNative(script::ScriptArguments& args);
// transferArrayBufferTo(buffer, length): a new ArrayBuffer of `length` bytes
// (a whole number the script checked) holding the first bytes of
// `buffer`, zeros after them; `buffer` is detached. A TypeError for what
// is no ArrayBuffer or is detached, or one the engine will not detach (a
// WebAssembly memory's).
bool TransferArrayBufferToLengthNative(script::ScriptArguments& args);
// arrayBufferDetached(buffer): whether the ArrayBuffer is detached; a
// TypeError for anything else.
bool ArrayBufferDetachedNative(script::ScriptArguments& args);

// defineLazyBuiltins(loader, targets): puts in place, on each object of
// `targets` ({"Set.prototype": Set.prototype, ...}), the builtins of this
// file's table that it lacks: functions of the engine's own kind (native,
// of the standard's name and length, not constructors), each calling
// `loader(key)` ("Set.prototype.union", "ArrayBuffer.prototype.get
// detached") for its implementation and then
// that with its own `this` and arguments. Made in C++ because a world
// makes them as it starts, and script would cost every page a part of a
// millisecond for what most never call.
bool DefineLazyBuiltinsNative(script::ScriptArguments& args);
// runLazyBuiltins(natives): what js/builtins_lazy.js answers, run over
// `natives` (what builtins.js captured for it); a TypeError when it failed
// (told to the console).
bool RunLazyBuiltinsNative(script::ScriptArguments& args);

}  // namespace content

#endif  // RENDERER_FRAME_LANGUAGE_BUILTIN_NATIVES_H_
