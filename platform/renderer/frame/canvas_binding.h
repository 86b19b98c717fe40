// `<canvas>` for a frame's documents, declared in idl/canvas.idl: width
// and height, getContext("2d") with the 2D context's drawing, text,
// read-back and hit-test operations, toDataURL and toBlob, behind the
// generated glue (which checks `this` and converts the arguments). The
// pixels of each canvas element belong to the document (every world
// draws into the same raster); each world has its own context and
// gradient objects (a gradient's stops are its object's own, freed with
// it).
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_CANVAS_BINDING_H_
#define RENDERER_FRAME_CANVAS_BINDING_H_

#include <jsapi.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class JSObject;

struct JSContext;

namespace canvas {
struct Bitmap;
}

namespace dom {
class Element;
}

namespace script {
class ScriptContext;
struct DOMMatrix2DInit;
}

namespace content {

class RenderFrame;

// Installs the canvas interfaces in `context`, a world of `frame`'s
// current document (and, in the page's own world, the blob encoder,
// OffscreenCanvas and WebGL's objects). False when the engine ran out of
// memory.
bool InstallCanvas(RenderFrame* frame, script::ScriptContext* context);

// An <img>'s picture as its load read it, for the contexts that draw it:
// its decoded pixels (null: none to draw) and whether the page may read
// them back (same origin, or allowed by CORS).
void SetImagePixels(dom::Element* image, std::shared_ptr<const canvas::Bitmap> pixels,
                    bool cors_same_origin);

// The bytes of the Blob an object URL of the page's world names
// (URL.createObjectURL's, not revoked), read through blob.js; none for a
// URL that names none. `context` is the page's own world.
std::optional<std::string> ObjectUrlBytes(script::ScriptContext* context, const std::string& url);

// The prototype of a new object of interface `name`: the world's, or a
// subclass's when `new` came through one. False with an exception thrown.
bool PrototypeFor(JSContext* cx, const JS::CallArgs& args, const char* name,
                  JS::MutableHandleObject proto);

// The frame of the world running now, as its canvas was installed
// with (null in a world without one).
RenderFrame* CanvasFrameOf(JSContext* cx);

// The serialisable geometry objects (structured_serialization.h): which
// interface, and its numbers (a point's x, y, z and w; a rectangle's x,
// y, width and height; a matrix's sixteen, column by column, and whether
// it is 2D).
enum class GeometryInterface : uint8_t {
  kDOMPointReadOnly = 0,
  kDOMPoint,
  kDOMRectReadOnly,
  kDOMRect,
  kDOMMatrixReadOnly,
  kDOMMatrix,
  kCount,
};
struct GeometryValue {
  GeometryInterface interface = GeometryInterface::kDOMPointReadOnly;
  std::array<double, 16> numbers{};
  bool is_2d = true;
};
// Nullopt for an object of none of them.
std::optional<GeometryValue> GeometryValueOf(JSObject* object);
// A new object of the current world's interface holding `value`; null
// with nothing pending where the world has no such interface (a worker's),
// null with the engine's exception when out of memory.
JSObject* NewGeometryObject(JSContext* cx, const GeometryValue& value);

// An ImageData's pixels (its Uint8ClampedArray), width and height; and a
// new one of them in the current world (null as NewGeometryObject's).
struct ImageDataParts {
  JSObject* data = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
};
std::optional<ImageDataParts> ImageDataPartsOf(JSObject* object);
JSObject* NewImageDataObject(JSContext* cx, JS::HandleObject data, uint32_t width,
                             uint32_t height);

// A 2D matrix's six numbers from its dictionary (a..f, else m11..m42, else
// the identity's), or nothing with a TypeError thrown where a member and
// its other name disagree (`what` begins the message). Path2D's addPath
// reads its matrix so too.
std::optional<std::array<double, 6>> Matrix2DOf(JSContext* cx, const script::DOMMatrix2DInit& init,
                                                const char* what);

// The picture a WebGL texImage2D takes from an image source (ImageData,
// <img>, <canvas>, <video>, OffscreenCanvas, ImageBitmap), through the 2D context's own
// image path: straight RGBA rows, top first, and whether the page may read
// them. kNothing: nothing to take yet (an image not loaded, a video, a
// canvas without pixels); kNotASource: `source` is none of them (no
// exception thrown); kFailed: an exception is pending (a broken image).
struct TexImagePixels {
  std::vector<uint8_t> rgba;
  int width = 0;
  int height = 0;
  bool origin_clean = true;
};
enum class TexImageRead { kPixels, kNothing, kNotASource, kFailed };
TexImageRead ReadTexImageSource(JSContext* cx, JSObject* source, const char* what,
                                TexImagePixels* out);

// The gradients alive in every renderer of the process (for tests).
int64_t LiveCanvasGradientsForTesting();

}  // namespace content

#endif  // RENDERER_FRAME_CANVAS_BINDING_H_
