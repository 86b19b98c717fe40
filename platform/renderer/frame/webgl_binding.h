// WebGL contexts of canvas elements, on a fixed software profile: the
// parameters, extensions and shader precisions of the renderer's software
// rasteriser, a colour buffer that clear() fills (within the scissor box
// when the scissor test is on), and readPixels of that buffer; in the
// page's world also shaders (compiled from their declarations), programs,
// buffers, textures and renderbuffers with their queries. Nothing is drawn
// by shaders.
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_WEBGL_BINDING_H_
#define RENDERER_FRAME_WEBGL_BINDING_H_

#include <cstdint>

class JSObject;

namespace script {
class ScriptArguments;
class ScriptContext;
}

namespace content {

class RenderFrame;

// The world's WebGL context object for the canvas `canvas_id` of `frame`'s
// document (`width` x `height`), made on first use; null when the engine
// ran out of memory.
// The shader, program and buffer objects of a world's contexts (made after
// this); false when the engine failed.
bool InstallWebGLObjects(RenderFrame* frame, script::ScriptContext* context);

JSObject* WebGLContextFor(RenderFrame* frame, script::ScriptContext* context, int32_t canvas_id,
                          bool webgl2, int width, int height);

}  // namespace content

#endif  // RENDERER_FRAME_WEBGL_BINDING_H_
