// The frame of a world's window, for the window's members declared in the
// frame's IDL modules (idl/window.idl): each world of a frame's document
// keeps its frame, and their glue finds it from `this`.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_FRAME_WINDOW_H_
#define RENDERER_FRAME_FRAME_WINDOW_H_

#include <jsapi.h>

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// Keeps `frame` with `context`, a world of its document (which the frame
// owns). False when the engine ran out of memory.
bool BindFrameWindow(RenderFrame* frame, script::ScriptContext* context);

// The frame of the current world when `this` is its window (or undefined),
// else null with a TypeError thrown (also in a world no frame was kept
// with).
RenderFrame* ThisFrameWindow(JSContext* cx, const JS::CallArgs& args);

// The frame of the current world, else null with a TypeError thrown.
RenderFrame* FrameOfCurrentWorld(JSContext* cx);

// The frame of the world whose script called the native running now (the
// incumbent: another frame's script may call a window's function through
// the engine's wrapper), else null, nothing thrown (no script called it,
// or its world has no frame).
RenderFrame* FrameOfCallingWorld(JSContext* cx);

}  // namespace content

#endif  // RENDERER_FRAME_FRAME_WINDOW_H_
