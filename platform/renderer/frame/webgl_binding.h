// WebGL contexts of canvas elements, on a fixed software profile: the
// interfaces of webgl.idl, whose glue calls the typed context of
// webgl_context.h (the parameters, extensions and shader precisions of the
// renderer's software rasteriser, with the embedder's hooks), in every
// world.
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_WEBGL_BINDING_H_
#define RENDERER_FRAME_WEBGL_BINDING_H_

#include <cstdint>
#include <vector>

class JSObject;
namespace JS {
class GCContext;
}

namespace script {
class ScriptArguments;
class ScriptContext;
}

namespace dom {
class Element;
}

namespace content {

class RenderFrame;

// The finalizer of a context object whose slot 0 holds a reference to its
// canvas element (2D and WebGL contexts): it releases the element.
void ReleaseCanvasElement(JS::GCContext* gc, JSObject* object);

// The WebGLRenderingContext and WebGL2RenderingContext interfaces
// (webgl.idl) in `context`; false when the engine failed.
bool InstallWebGLInterfaces(script::ScriptContext* context);

// The world's WebGL context object for `canvas` (`width` x `height`, at
// most 4096 x 4096), made on first use and kept with the element's wrapper;
// the drawing buffer is the element's own, freed with it. Null when the
// canvas has the other kind of WebGL context or the engine ran out of
// memory.
JSObject* WebGLContextFor(RenderFrame* frame, script::ScriptContext* context,
                          dom::Element* canvas, bool webgl2, int width, int height);

// The pixels of `canvas`'s WebGL drawing buffer as a picture (RGBA, rows
// top to bottom); false when the canvas has no WebGL context or no pixels.
bool WebGLCanvasPixels(dom::Element* canvas, std::vector<uint8_t>& rgba, int& width,
                       int& height);

}  // namespace content

#endif  // RENDERER_FRAME_WEBGL_BINDING_H_
