// window.external for a frame's documents (declared in idl/external.idl):
// one External per world, made when the page first reads it. Its methods,
// which once added search engines, do nothing.
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_EXTERNAL_BINDING_H_
#define RENDERER_FRAME_EXTERNAL_BINDING_H_

#include <jsapi.h>

namespace content {

class RenderFrame;

// window.external: the world's External into args.rval().
bool WindowExternal(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
// `this` a world's External (its frame), else null with a TypeError thrown.
RenderFrame* ThisExternal(JSContext* cx, const JS::CallArgs& args);
bool ExternalNoOp(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);

}  // namespace content

#endif  // RENDERER_FRAME_EXTERNAL_BINDING_H_
