/*
 * Backs a page's canvas, ImageData, gradient, pattern, matrix, point and bitmap objects with
 * native state: natives unwrap `this` from a reserved slot, work on a Canvas2D raster or a small
 * owned struct, and hand results back as script objects. A canvas's state sits on its DOM element
 * as CanvasElementData, made on first use and shared by its context, its size accessors and
 * whatever draws from it. InstallCanvas has to run for a world first, because the natives find
 * their frame through an object it stores there. getImageData, toDataURL and blob encoding check
 * origin_clean, then let an embedder hook change a copy of the pixels.
 */
#include "renderer/frame/canvas_binding.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/MemoryFunctions.h>
#include <js/experimental/TypedData.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "base/supports_user_data.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/page_graph_hooks.h"
#include "renderer/bindings/script_context.h"
#include "renderer/canvas/canvas_2d.h"
#include "renderer/canvas/image_decoder.h"
#include "renderer/canvas/matrix.h"
#include "renderer/dom/css_color.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/web_api_hooks.h"
#include "renderer/frame/webgl_binding.h"
#include "renderer/frame/canvas_dictionaries.h"
#include "renderer/frame/frame_window.h"
#include "renderer/frame/image_bitmap.h"
#include "renderer/frame/svg_image.h"
#include "renderer/frame/path2d_binding.h"
#include "renderer/frame/dom_rect.h"
#include "renderer/frame/structured_serialization.h"

namespace content {
namespace {

// The key is its own address, which no other object shares, so another user of the document's data
// cannot pick the same key by chance.
const void* const kCanvasDataKey = &kCanvasDataKey;

// The fallback for a width or height attribute that is absent, does not parse or is negative, and
// for a size past INT32_MAX that a page sets through the canvas element's properties.
constexpr int kDefaultWidth = 300;
constexpr int kDefaultHeight = 150;

// JSClassOps is filled by position and the seventh entry is the finalizer. ReleaseCanvasElement
// serves this class and kOffscreenOps alike, and both classes keep their element in slot 0.
// JSCLASS_FOREGROUND_FINALIZE matters because finalizers may otherwise run on a background thread,
// where a DOM reference must not be dropped.
constexpr JSClassOps kContextOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, ReleaseCanvasElement};
// A 2D context: its canvas element (a reference), released on the main
// thread, and whether it is an OffscreenCanvas's.
constexpr size_t kContextElementSlot = 0;
// Both 2D interfaces share one JSClass, so the class alone cannot tell them apart. ThisContext
// compares this flag with the interface being called.
constexpr size_t kContextOffscreenSlot = 1;
constexpr JSClass kContextClass = {
    "CanvasRenderingContext2D", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE,
    &kContextOps};

// The most colour stops one gradient keeps; later ones are ignored (their
// memory is outside the collector's sight).
constexpr size_t kMaxGradientStops = 4096;
// Goes up in GradientState's constructor and down in its destructor, so it shows whether collected
// gradients were really freed. LiveCanvasGradientsForTesting reads it.
std::atomic<int64_t> g_live_gradients{0};
// A gradient's own state, owned by its object (freed when the collector
// takes it, not when the document goes).
struct GradientState {
  explicit GradientState(canvas::Gradient gradient) : gradient(std::move(gradient)) {
    ++g_live_gradients;
  }
  ~GradientState() { --g_live_gradients; }
  canvas::Gradient gradient;
  // What the collector was told the object holds outside its heap (so
  // that a page making many gradients with many stops gets collected).
  size_t reported_bytes = 0;
  // Tells the collector of `bytes` more and adds them to the running sum, because FreeGradient has
  // to take back exactly what was added. ReturnGradient reports the state itself and addColorStop
  // reports one stop at a time, so after three stops the sum is sizeof(GradientState) plus the
  // size of three stops.
  void Report(JSObject* object, size_t bytes) {
    JS::AddAssociatedMemory(object, bytes, JS::MemoryUse::Embedding1);
    reported_bytes += bytes;
  }
};
// The slot can be empty if the object was made but its state was not stored, so the pointer is
// tested first. The memory is taken off the collector's tally before the delete, since the number
// to take off is read from the state.
void FreeGradient(JS::GCContext*, JSObject* object) {
  if (auto* state = JS::GetMaybePtrFromReservedSlot<GradientState>(object, 0)) {
    JS::RemoveAssociatedMemory(object, state->reported_bytes, JS::MemoryUse::Embedding1);
    delete state;
  }
}
constexpr JSClassOps kGradientOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, FreeGradient};
// A gradient: slot 0 holds its state.
constexpr JSClass kGradientClass = {
    "CanvasGradient", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &kGradientOps};
// The class is tested before the slot is read, because slot 0 of another class holds something
// else and would be cast to the wrong type. Null comes back for a null object, another class or an
// empty slot. The result points into the state the object owns, so it is good for as long as the
// object lives.
canvas::Gradient* GradientOf(JSObject* object) {
  if (!object || JS::GetClass(object) != &kGradientClass) {
    return nullptr;
  }
  auto* state = JS::GetMaybePtrFromReservedSlot<GradientState>(object, 0);
  return state ? &state->gradient : nullptr;
}
// A pattern's own state, owned by its object: the image (shared with the
// <img> it came from, or a copy of a canvas's pixels) and whether its
// pixels are the page's.
std::atomic<int64_t> g_live_patterns{0};
// `origin_clean` is const: it is settled from the source image or canvas when the pattern is made.
// PaintOf hands it on to a canvas that takes the pattern as a style, so a pattern carries the mark
// of its pixels from one canvas to another.
struct PatternState {
  explicit PatternState(canvas::Pattern pattern, bool origin_clean)
      : pattern(std::move(pattern)), origin_clean(origin_clean) {
    ++g_live_patterns;
  }
  ~PatternState() { --g_live_patterns; }
  canvas::Pattern pattern;
  const bool origin_clean;
  size_t reported_bytes = 0;
};
// The counterpart of the single AddAssociatedMemory in Canvas2DCreatePattern. The same number with
// the same MemoryUse has to come off here, or the collector's tally for the object would not
// balance.
void FreePattern(JS::GCContext*, JSObject* object) {
  if (auto* state = JS::GetMaybePtrFromReservedSlot<PatternState>(object, 0)) {
    JS::RemoveAssociatedMemory(object, state->reported_bytes, JS::MemoryUse::Embedding1);
    delete state;
  }
}
constexpr JSClassOps kPatternOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, FreePattern};
// A pattern: slot 0 holds its state.
constexpr JSClass kPatternClass = {
    "CanvasPattern", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &kPatternOps};
// Returns the whole state and not just the pattern, unlike GradientOf, because PaintOf needs
// origin_clean and setTransform writes into the state.
PatternState* PatternOf(JSObject* object) {
  return object && JS::GetClass(object) == &kPatternClass
             ? JS::GetMaybePtrFromReservedSlot<PatternState>(object, 0)
             : nullptr;
}

constexpr JSClassOps kOffscreenOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, ReleaseCanvasElement};
// An OffscreenCanvas: slot 0 holds its canvas element (a reference,
// released on the main thread), which no document holds.
constexpr JSClass kOffscreenClass = {
    "OffscreenCanvas", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
    &kOffscreenOps};
// The canvas element behind an OffscreenCanvas, or null for another
// object.
dom::Element* OffscreenCanvasOf(JSObject* object) {
  // Any object a page passes can be handed in, a DOM node's wrapper included, since the class is
  // tested before the slot is read. The element is borrowed: the reference that keeps it alive
  // belongs to the object's slot, so a caller that outlives the object needs a reference of its
  // own.
  return object && JS::GetClass(object) == &kOffscreenClass
             ? JS::GetMaybePtrFromReservedSlot<dom::Element>(object, 0)
             : nullptr;
}

// An object owning its T in slot 0 (points, matrices, text metrics).
template <typename T>
void FreeGeometry(JS::GCContext*, JSObject* object) {
  // The pointer must come from a `new T` of the same T that the class's finalizer names:
  // TextMetrics, Point and canvas::Matrix each have a class of their own for this reason. An empty
  // slot reads as null, and deleting null does nothing.
  delete JS::GetMaybePtrFromReservedSlot<T>(object, 0);
}
// A measurement: slot 0 holds its numbers (owned).
constexpr JSClassOps kTextMetricsOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, FreeGeometry<canvas::TextMetrics>};
constexpr JSClass kTextMetricsClass = {
    "TextMetrics", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
    &kTextMetricsOps};

// The key of an <img>'s picture, as its load read it.
const void* const kImagePixelsKey = &kImagePixelsKey;
// What SetImagePixels leaves on an image element and ResolveImageSource reads back. The bitmap is
// shared and immutable, so a pattern made from the picture keeps the old pixels alive after the
// element is given new ones.
class ImagePixels : public base::SupportsUserData::Data {
 public:
  ImagePixels(std::shared_ptr<const canvas::Bitmap> pixels, bool cors_same_origin)
      : pixels(std::move(pixels)), cors_same_origin(cors_same_origin) {}
  const std::shared_ptr<const canvas::Bitmap> pixels;
  const bool cors_same_origin;
};

// The key of a canvas's context object, kept with the element's wrapper.
const void* const kContextObjectKey = &kContextObjectKey;

// The most pixels the live canvases of one document hold together (a
// canvas alone holds at most Canvas2D::kMaxPixels): 256 MiB of pixels.
constexpr int64_t kMaxDocumentCanvasPixels = 4 * canvas::Canvas2D::kMaxPixels;
// New pixels between two collections made for canvases: the collector
// knows nothing of their memory, so a page that makes canvases and drops
// them gets them freed this often.
constexpr int64_t kCanvasPixelsPerCollection = canvas::Canvas2D::kMaxPixels;

// The numbers a document's canvases go by and the pixels its live canvases
// hold.
class CanvasDocumentData : public base::SupportsUserData::Data {
 public:
  // There is one of these per document, made when first asked for, so the ids, the pixel tally and
  // the count since the last collection start afresh with a new document.
  static CanvasDocumentData& From(RenderFrame* frame) {
    return frame->GetOrCreateDocumentData<CanvasDocumentData>(kCanvasDataKey);
  }

  // Ids run 0, 1, 2 in the order canvases first get their state, which is the order of first use
  // and not of position in the tree.
  int32_t NextCanvasId() { return next_canvas_id_++; }
  // Shared with the canvases, which may outlive the document's data.
  const std::shared_ptr<int64_t>& live_pixels() const { return live_pixels_; }
  // Handed out by reference because Resize both adds to it and puts it back to 0 after a
  // collection.
  int64_t& pixels_since_collection() { return pixels_since_collection_; }

 private:
  int32_t next_canvas_id_ = 0;
  std::shared_ptr<int64_t> live_pixels_ = std::make_shared<int64_t>(0);
  int64_t pixels_since_collection_ = 0;
};

// A canvas element's raster and context kind: the element's own, freed
// with it (so a page that makes canvases and drops them gets their pixels
// back when the collector takes their wrappers).
class CanvasElementData : public base::SupportsUserData::Data {
 public:
  // Takes the next id and a share in the document's pixel tally. The share is what lets the
  // destructor subtract after the document's data is gone. The raster starts at 0 by 0 and holds
  // nothing until For or a setter calls Resize.
  CanvasElementData(CanvasDocumentData& document, dom::Element* element)
      : id(document.NextCanvasId()), element(element), live_pixels_(document.live_pixels()) {}
  // Hands this canvas's pixels back to the document's allowance when the element dies. A canvas
  // that was refused pixels counted 0 and gives back 0, so the tally stays right in both cases.
  ~CanvasElementData() override { *live_pixels_ -= counted_pixels_; }

  const int32_t id;
  // The element that owns this state.
  dom::Element* const element;
  // Resized in place and not replaced, so a reference to the raster stays good across Resize.
  // SetDimension holds one that way.
  std::unique_ptr<canvas::Canvas2D> raster = std::make_unique<canvas::Canvas2D>(0, 0);
  // The context kind asked for first: 0 none, 1 2d, 2 webgl, 3 webgl2.
  int kind = 0;
  // Behind an OffscreenCanvas (no element in any document).
  bool offscreen = false;
  // False once it drew pixels of another origin (an image without CORS, a
  // canvas that had): its pixels are no longer the page's to read.
  bool origin_clean = true;

  // The canvas of `element`, made (at its attributes' size) on first use.
  static CanvasElementData& For(RenderFrame* frame, script::ScriptContext* context,
                                dom::Element* element) {
    // A hit returns at once and does not read the attributes again. After the first use the size
    // changes through Resize, which the width and height setters call.
    if (CanvasElementData* data = Find(element)) {
      return *data;
    }
    // The raster gets its size before the state is attached. An element with width "640" and no
    // height becomes 640 by 150, each side falling back on its own.
    auto data = std::make_unique<CanvasElementData>(CanvasDocumentData::From(frame), element);
    data->Resize(frame, context, Dimension(element, "width", kDefaultWidth),
                 Dimension(element, "height", kDefaultHeight));
    // The plain pointer is taken before the move, because `data` is null afterwards. The object
    // itself does not move: it now belongs to the element, and the returned reference lasts as
    // long as that element keeps it.
    CanvasElementData* made = data.get();
    element->api_data().SetUserData(&kKey, std::move(data));
    return *made;
  }

  // Resizes the raster, with pixels while the document's canvases have
  // room for them. Where they have none, or enough new pixels were made
  // since the last collection, a collection first frees the canvases the
  // page dropped.
  void Resize(RenderFrame* frame, script::ScriptContext* context, int width, int height) {
    *live_pixels_ -= counted_pixels_;
    // The old pixels are given back and freed before the new size is weighed, so a canvas does not
    // compete with its own former pixels for room. A resize to the same size takes this path too,
    // which is how setting a dimension to its present value still clears the canvas.
    counted_pixels_ = 0;
    raster->Resize(0, 0);
    const int64_t pixels = canvas::Canvas2D::PixelsFor(width, height);
    int64_t& since_collection = CanvasDocumentData::From(frame).pixels_since_collection();
    // Two limits lead to a collection: the document's live total and the pixels made since the
    // last one. Take M as kCanvasPixelsPerCollection and a page that makes canvases of M/2 each.
    // The first two bring the count to M, which is not past the limit; the third would bring it to
    // 1.5 M, so a collection runs first, the count drops to 0 and ends at M/2. Without a context,
    // or for a size of no pixels, no collection is made.
    if (pixels > 0 && context &&
        (*live_pixels_ + pixels > kMaxDocumentCanvasPixels ||
         since_collection + pixels > kCanvasPixelsPerCollection)) {
      // Collecting the wrappers of dropped canvases lets their elements go, and the destructors
      // then lower the shared tally. That is why the call to raster->Resize below reads the tally
      // again and does not reuse the sum tested above.
      context->isolate()->CollectGarbage();
      since_collection = 0;
    }
    since_collection += pixels;
    // Past the document's bound the canvas still takes its width and height but gets no pixels. It
    // then counts nothing, and the code that reads or draws from it tests has_pixels() before it
    // asks for any.
    raster->Resize(width, height, *live_pixels_ + pixels <= kMaxDocumentCanvasPixels);
    if (raster->has_pixels()) {
      counted_pixels_ = pixels;
      *live_pixels_ += pixels;
    }
  }

  // Null for an element that has no canvas state yet. Unlike For it makes nothing, so it suits
  // callers for whom missing state means a wrong object.
  static CanvasElementData* Find(dom::Element* element) {
    return static_cast<CanvasElementData*>(element->api_data().GetUserData(&kKey));
  }

  // Parses the whole attribute as an integer: "640" gives 640 and "0" gives 0, while "12px" and
  // "-5" give the fallback. StringToInt may write to `parsed` even when it fails, so the value is
  // used only after its result was tested.
  static int Dimension(const dom::Element* element, const char* name, int fallback) {
    const std::string* value = element->GetAttribute(name);
    int parsed = 0;
    return value && base::StringToInt(*value, &parsed) && parsed >= 0 ? parsed : fallback;
  }

 private:
  static const char kKey;
  // counted_pixels_ is this canvas's part of the shared tally: the raster's pixels when it has
  // some, otherwise 0. The two must change together. Resize and the destructor are where that
  // happens; changing one without the other would make the document's room drift.
  const std::shared_ptr<int64_t> live_pixels_;
  int64_t counted_pixels_ = 0;
};
const char CanvasElementData::kKey = 0;

constexpr char kGetImageData[] =
    "Failed to execute 'getImageData' on 'CanvasRenderingContext2D'";
constexpr char kCreateImageData[] =
    "Failed to execute 'createImageData' on 'CanvasRenderingContext2D'";

// The most bytes of pixels one ImageData may hold.
constexpr uint64_t kMaxImageDataBytes = static_cast<uint64_t>(canvas::Canvas2D::kMaxPixels) * 4;

// The frame of the current world, kept in an object of the world (the
// generated glue's natives are bound to nothing).
constexpr JSClass kFrameHolderClass = {"CanvasFrame", JSCLASS_HAS_RESERVED_SLOTS(1)};
// InstallCanvas stores the holder under this name in the world's context, and FrameOf looks it up
// there.
constexpr char kFrameKey[] = "canvas.frame";

// Finds the holder object in the current realm's context and reads the frame from its slot, after
// testing the class so that another value under the key is not misread. A failed lookup is
// cleared, so null comes back with no exception pending. RequireFrame is the form for natives that
// have to throw.
RenderFrame* FrameOf(JSContext* cx) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  JS::RootedValue holder(cx);
  if (!context || !context->GetPrivate(kFrameKey, &holder) || !holder.isObject() ||
      JS::GetClass(&holder.toObject()) != &kFrameHolderClass) {
    JS_ClearPendingException(cx);
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<RenderFrame>(&holder.toObject(), 0);
}

// The frame a member needs, or null with a TypeError thrown (a world
// whose canvas was never installed).
RenderFrame* RequireFrame(JSContext* cx) {
  RenderFrame* frame = FrameOf(cx);
  if (!frame) {
    script::idl::ThrowTypeError(cx, "The canvas has no document.");
  }
  return frame;
}

// An opaque colour becomes #rrggbb with each channel rounded to the nearest of 256 steps: red 1,
// green 0.5, blue 0 gives 255, 128 (from 127.5) and 0, so "#ff8000". An alpha below 1 cannot be
// written that way and goes through the CSS serializer.
std::string SerializeColor(const canvas::Color& c) {
  const auto byte = [](double c) { return static_cast<int>(std::lround(c * 255)); };
  if (c.a >= 1) {
    return base::StringPrintf("#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  }
  // The alpha as CSS writes it: the shortest decimal of its 8 bits.
  return dom::SerializeCssColor(dom::CssColor{
      static_cast<uint8_t>(byte(c.r)), static_cast<uint8_t>(byte(c.g)),
      static_cast<uint8_t>(byte(c.b)), static_cast<uint8_t>(byte(c.a))});
}
std::string SerializeColor(const canvas::Paint& paint) {
  return paint.pattern    ? "[object CanvasPattern]"
         : paint.gradient ? "[object CanvasGradient]"
                          : SerializeColor(paint.color);
}

// A colour a page gave a context of `canvas` (null: none, as for a
// gradient's stops): "currentcolor" is the canvas element's computed colour,
// or opaque black without one.
std::optional<canvas::Color> CanvasColorOf(const dom::Element* canvas, std::string_view text) {
  // The trimming and case folding serve this comparison only; other text reaches the parser as it
  // was given. Text that is no colour gives nothing, and the caller decides what that means: the
  // style and shadow setters ignore it, while addColorStop raises a SyntaxError.
  if (!base::EqualsCaseInsensitiveASCII(base::TrimWhitespaceASCII(text, base::TRIM_ALL),
                                        "currentcolor")) {
    return canvas::ParseCssColor(text);
  }
  const canvas::Color black{0, 0, 0, 1};
  if (!canvas || !canvas->document()) {
    return black;
  }
  // The computed value is itself text and goes through the same parser. Black stands in if that
  // text does not parse.
  return canvas::ParseCssColor(canvas->document()->ResolvedValue(*canvas, "color"))
      .value_or(black);
}

}  // namespace

// Starts from the world's own prototype and lets new.target replace it, so that for a page's class
// extending ImageData the instance gets the subclass's prototype. When the function is called
// without `new`, or new.target's prototype is not an object, the world's prototype stays. A false
// result means an exception is pending.
bool PrototypeFor(JSContext* cx, const JS::CallArgs& args, const char* name,
                  JS::MutableHandleObject proto) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  proto.set(world ? world->InterfacePrototype(name) : nullptr);
  if (!proto) {
    return script::idl::ThrowTypeError(cx, std::string("The world has no ") + name +
                                               " interface.");
  }
  if (args.isConstructing() && args.newTarget().isObject()) {
    JS::RootedObject target(cx, &args.newTarget().toObject());
    JS::RootedValue prototype(cx);
    // This property can be a getter or sit behind a proxy, so reading it may run page script,
    // throw or collect. For that reason the target and the result are rooted, and callers fetch
    // the prototype before they create anything.
    if (!JS_GetProperty(cx, target, "prototype", &prototype)) {
      return false;
    }
    if (prototype.isObject()) {
      proto.set(&prototype.toObject());
    }
  }
  return true;
}

namespace {

// An ImageData: slot 0 holds its Uint8ClampedArray, slots 1 and 2 its
// width and height.
constexpr JSClass kImageDataClass = {"ImageData", JSCLASS_HAS_RESERVED_SLOTS(3)};
// Returns its own argument or null. An instance of a page's subclass passes as well, since a
// subclass changes the prototype and not the JSClass.
JSObject* ImageDataOf(JSObject* object) {
  return object && JS::GetClass(object) == &kImageDataClass ? object : nullptr;
}
// Null means that the TypeError is already pending, so the caller has nothing left to throw.
JSObject* ThisImageData(JSContext* cx, const JS::CallArgs& args) {
  JSObject* image = ImageDataOf(args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
  if (!image) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
  }
  return image;
}
// The slot holds an Int32Value that was checked to be non-negative before it was stored, so the
// cast to unsigned keeps the number.
uint32_t ImageDataWidth(JSObject* image) {
  return static_cast<uint32_t>(JS::GetReservedSlot(image, 1).toInt32());
}
uint32_t ImageDataHeight(JSObject* image) {
  return static_cast<uint32_t>(JS::GetReservedSlot(image, 2).toInt32());
}
std::string ImageDataColorSpace(JSObject*) {
  return "srgb";
}
// The page gets the stored array itself and not a copy. What it writes there is what putImageData
// reads later.
bool ImageDataData(JSContext*, JS::CallArgs& args, JSObject* image) {
  args.rval().set(JS::GetReservedSlot(image, 0));
  return true;
}

// An ImageData of `data` (a Uint8ClampedArray of width * height * 4
// bytes), with the interface's prototype (a subclass's when `new` came
// through one).
bool ReturnImageData(JSContext* cx, JS::CallArgs& args, JS::HandleObject data, int width,
                     int height) {
  // PrototypeFor may run page script, so `data` has to come in as a handle and the prototype is
  // settled before the object exists.
  JS::RootedObject proto(cx);
  if (!PrototypeFor(cx, args, "ImageData", &proto)) {
    return false;
  }
  JS::RootedObject image(cx, JS_NewObjectWithGivenProto(cx, &kImageDataClass, proto));
  if (!image) {
    return false;
  }
  // The three slots are filled directly after the object is made, with nothing in between that can
  // fail, so script cannot meet an ImageData with empty slots. The size and the array's length are
  // taken on trust from the callers, which have matched them beforehand.
  JS::SetReservedSlot(image, 0, JS::ObjectValue(*data));
  JS::SetReservedSlot(image, 1, JS::Int32Value(width));
  JS::SetReservedSlot(image, 2, JS::Int32Value(height));
  args.rval().setObject(*image);
  return true;
}

}  // namespace

// Nothing for an object that is no ImageData. The array in the result is a bare pointer into the
// collector's heap, so a caller must root it before doing anything that may collect.
std::optional<ImageDataParts> ImageDataPartsOf(JSObject* object) {
  JSObject* image = ImageDataOf(object);
  if (!image) {
    return std::nullopt;
  }
  return ImageDataParts{&JS::GetReservedSlot(image, 0).toObject(), ImageDataWidth(image),
                        ImageDataHeight(image)};
}

// Wraps an existing array without a `new` from script, so there is no new.target to ask. A missing
// prototype or a side past INT32_MAX gives null without throwing, while a failed allocation leaves
// the engine's own exception. The limit on the sides is there because the slots store them as
// int32.
JSObject* NewImageDataObject(JSContext* cx, JS::HandleObject data, uint32_t width,
                             uint32_t height) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  JS::RootedObject proto(cx, world ? world->InterfacePrototype("ImageData") : nullptr);
  if (!proto || width > static_cast<uint32_t>(INT32_MAX) || height > static_cast<uint32_t>(INT32_MAX)) {
    return nullptr;
  }
  JS::RootedObject image(cx, JS_NewObjectWithGivenProto(cx, &kImageDataClass, proto));
  if (!image) {
    return nullptr;
  }
  JS::SetReservedSlot(image, 0, JS::ObjectValue(*data));
  JS::SetReservedSlot(image, 1, JS::Int32Value(static_cast<int32_t>(width)));
  JS::SetReservedSlot(image, 2, JS::Int32Value(static_cast<int32_t>(height)));
  return image;
}

namespace {

// A straight-RGBA ImageData of `pixels`.
bool ReturnImageData(JSContext* cx, JS::CallArgs& args, int width, int height,
                     const std::vector<uint8_t>& pixels) {
  JS::RootedObject data(cx, JS_NewUint8ClampedArray(cx, pixels.size()));
  if (!data) {
    return false;
  }
  {
    // The raw pointer is good only while nothing collects, so the copy sits in a scope of its own
    // that closes before the next allocation. An empty vector skips the memcpy, because its data()
    // may be null.
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    uint8_t* bytes = JS_GetUint8ClampedArrayData(data, &shared, nogc);
    if (!pixels.empty()) {
      std::memcpy(bytes, pixels.data(), pixels.size());
    }
  }
  return ReturnImageData(cx, args, data, width, height);
}

// A colour space the settings name: "srgb" or "display-p3" (drawn as
// sRGB here); another is a TypeError.
bool CheckColorSpace(JSContext* cx, const script::ImageDataSettings& settings,
                     const std::string& what) {
  if (settings.colorSpace && *settings.colorSpace != "srgb" &&
      *settings.colorSpace != "display-p3") {
    return script::idl::ThrowTypeError(
        cx, what + ": The provided value '" + *settings.colorSpace +
                "' is not a valid enum value of type PredefinedColorSpace.");
  }
  return true;
}

// The image data's size for a page's width and height: an IndexSizeError
// for an empty one, a RangeError past what one ImageData may hold.
std::optional<std::pair<int, int>> ImageDataSize(JSContext* cx, int64_t w, int64_t h,
                                                 const char* what) {
  // The sides arrive as int64 so that the smallest int32 can be negated: -2147483648 becomes
  // 2147483648 and then fails the bound. Zero is refused first, so both sides are at least 1, and
  // a product within the bound then holds either side to kMaxPixels, which makes the casts to int
  // exact. For -10 by 20 the result is 10 by 20, which is 800 bytes.
  if (w == 0 || h == 0) {
    script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kIndexSizeError,
                                   std::string(what) + ": The source width or height is 0.");
    return std::nullopt;
  }
  const uint64_t width = static_cast<uint64_t>(w < 0 ? -w : w);
  const uint64_t height = static_cast<uint64_t>(h < 0 ? -h : h);
  if (!script::idl::BoundedProduct({width, height, 4}, kMaxImageDataBytes)) {
    script::idl::ThrowRangeError(cx, std::string(what) + ": Out of memory at ImageData creation.");
    return std::nullopt;
  }
  return std::make_pair(static_cast<int>(width), static_cast<int>(height));
}

// A CanvasFillRule: whether it is "evenodd"; nothing (a TypeError thrown)
// for a value the enum lacks.
std::optional<bool> EvenOddRule(JSContext* cx, const std::string& rule, const char* method) {
  // The result has three states: false for "nonzero", true for "evenodd", and nothing once the
  // TypeError is thrown. Callers have to test whether there is a value before they use the bool.
  if (rule != "nonzero" && rule != "evenodd") {
    script::idl::ThrowTypeError(cx, std::string("Failed to execute '") + method +
                                        "' on 'CanvasRenderingContext2D': The provided value '" +
                                        rule +
                                        "' is not a valid enum value of type CanvasFillRule.");
    return std::nullopt;
  }
  return rule == "evenodd";
}

// --- `this` of the module's interfaces ---------------------------------------

dom::Element* ThisCanvasElement(JSContext* cx, const JS::CallArgs& args) {
  dom::Node* node =
      args.thisv().isObject() ? script::DomWorld::UnwrapNode(&args.thisv().toObject()) : nullptr;
  dom::Element* element = node ? node->AsElement() : nullptr;
  // A text node, or an element with another tag, is refused as well. The natives go on to attach
  // canvas state to whatever comes back, so it has to be a canvas element.
  if (!element || !element->HasTag("canvas")) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
    return nullptr;
  }
  return element;
}

// The canvas a context of `offscreen` kind draws on.
CanvasElementData* ThisContext(JSContext* cx, const JS::CallArgs& args, bool offscreen) {
  // The class is tested first and then the kind, so a method of one 2D interface cannot be called
  // on an object of the other. Null comes back with "Illegal invocation" pending.
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  CanvasElementData* entry = nullptr;
  if (object && JS::GetClass(object) == &kContextClass &&
      JS::GetReservedSlot(object, kContextOffscreenSlot).isTrue() == offscreen) {
    // Find and not For: getContext makes the state before it makes the context object, so a
    // missing state means `this` is not usable. The entry belongs to the element, which the
    // context's slot keeps referenced, so it stays valid for the call.
    auto* element = JS::GetMaybePtrFromReservedSlot<dom::Element>(object, kContextElementSlot);
    entry = element ? CanvasElementData::Find(element) : nullptr;
  }
  if (!entry) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
  }
  return entry;
}
CanvasElementData* ThisCanvas2D(JSContext* cx, const JS::CallArgs& args) {
  return ThisContext(cx, args, /*offscreen=*/false);
}
CanvasElementData* ThisOffscreenCanvas2D(JSContext* cx, const JS::CallArgs& args) {
  return ThisContext(cx, args, /*offscreen=*/true);
}

// Gives the state and not the bare gradient, because addColorStop also reports its memory through
// it.
GradientState* ThisCanvasGradient(JSContext* cx, const JS::CallArgs& args) {
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  GradientState* state = object && JS::GetClass(object) == &kGradientClass
                             ? JS::GetMaybePtrFromReservedSlot<GradientState>(object, 0)
                             : nullptr;
  if (!state) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
  }
  return state;
}

PatternState* ThisCanvasPattern(JSContext* cx, const JS::CallArgs& args) {
  PatternState* state = PatternOf(args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
  if (!state) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
  }
  return state;
}

dom::Element* ThisOffscreenCanvas(JSContext* cx, const JS::CallArgs& args) {
  dom::Element* element =
      OffscreenCanvasOf(args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
  if (!element) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
  }
  return element;
}

// --- HTMLCanvasElement -------------------------------------------------------

// The world's context object of `element` (one per canvas and world,
// kept with the element's wrapper), of the interface its kind of canvas
// has.
JSObject* ContextObject(script::ScriptContext* context, dom::Element* element, bool offscreen) {
  JSContext* cx = context->cx();
  script::DomWorld* world = script::DomWorld::FromContext(context);
  if (!world) {
    return nullptr;
  }
  // The object is kept with the element's wrapper, so repeated getContext("2d") calls in one world
  // give the identical object and properties a page put on it are still there.
  if (JSObject* existing = world->AttachedObject(element, kContextObjectKey)) {
    return existing;
  }
  JS::RootedObject proto(cx, world->InterfacePrototype(offscreen
                                                           ? "OffscreenCanvasRenderingContext2D"
                                                           : "CanvasRenderingContext2D"));
  if (!proto) {
    script::idl::ThrowTypeError(cx, "The world has no 2D context interface.");
    return nullptr;
  }
  JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, &kContextClass, proto));
  if (!object) {
    return nullptr;
  }
  // The slot owns a counted reference, taken before it is stored, and the finalizer is what gives
  // it back. If AttachObject fails, the object is left to the collector and the reference goes
  // with it, so no release is needed on that path.
  element->AddRef();
  JS::SetReservedSlot(object, kContextElementSlot, JS::PrivateValue(element));
  JS::SetReservedSlot(object, kContextOffscreenSlot, JS::BooleanValue(offscreen));
  if (!world->AttachObject(element, kContextObjectKey, object)) {
    return nullptr;
  }
  return object;
}

bool CanvasGetContext(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                      const std::string& type, JS::HandleValue) {
  RenderFrame* frame = RequireFrame(cx);
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  if (!frame || !context) {
    return false;
  }
  CanvasElementData& entry = CanvasElementData::For(frame, context, element);
  // "experimental-webgl" is another name for "webgl" and shares kind 2, while "webgl2" is kind 3.
  // After getContext("webgl"), a request for "webgl2" compares 3 with 2 and gets null. A name that
  // is not known is kind 0: it gets null and leaves the canvas free for a later request.
  const bool webgl = type == "webgl" || type == "experimental-webgl" || type == "webgl2";
  // A canvas has one kind of context: the first one asked for.
  const int kind = type == "2d" ? 1 : webgl ? (type == "webgl2" ? 3 : 2) : 0;
  if (kind == 0 || (entry.kind != 0 && entry.kind != kind)) {
    args.rval().setNull();
    return true;
  }
  entry.kind = kind;
  JSObject* object =
      // The drawing buffer takes the room the canvas was given in the
      // document's bound (none past it).
      webgl ? WebGLContextFor(frame, context, element, kind == 3,
                              entry.raster->has_pixels() ? entry.raster->width() : 0,
                              entry.raster->has_pixels() ? entry.raster->height() : 0)
            : ContextObject(context, element, entry.offscreen);
  if (!object) {
    return false;
  }
  args.rval().setObject(*object);
  return true;
}

// The canvas's pixels (its 2D raster's, or a WebGL context's drawing
// buffer) as PNG (every type is encoded as PNG here), after the embedder's
// step; empty for a canvas without pixels.
std::string EncodeCanvas(RenderFrame* frame, dom::Element* element,
                         const CanvasElementData& entry) {
  // The pixels are gathered into a local vector from whichever place holds them: the drawing
  // buffer for kinds 2 and 3, otherwise the 2D raster. A canvas that was never given a context has
  // kind 0 and is read from its raster.
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  if (entry.kind == 2 || entry.kind == 3) {
    if (!WebGLCanvasPixels(element, pixels, width, height)) {
      return std::string();
    }
  } else {
    const canvas::Canvas2D& raster = *entry.raster;
    if (!raster.has_pixels()) {
      return std::string();
    }
    pixels = raster.Snapshot();
    width = raster.width();
    height = raster.height();
  }
  // The hook works on the local copy, so what it changes shows in the encoded image while the
  // canvas keeps its own pixels. It has to come before EncodePng, after which the bytes are
  // settled.
  CanvasHooks::For(frame).WillEncodeCanvasPixels(frame, pixels.data(), pixels.size());
  return canvas::Canvas2D::EncodePng(pixels, width, height);
}

// A canvas that drew another origin's pixels keeps them from the page.
bool RefuseTaintedReadback(JSContext* cx, const CanvasElementData& entry, const char* what) {
  // Mind the sense: true means refused, with a SecurityError pending, so a native returns false
  // when this returns true.
  if (entry.origin_clean) {
    return false;
  }
  script::idl::ThrowDomException(
      cx, script::idl::DomExceptionName::kSecurityError,
      std::string(what) + ": The canvas has been tainted by cross-origin data.");
  return true;
}

bool CanvasToDataUrl(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                     const std::optional<std::string>&, JS::HandleValue) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  const CanvasElementData& entry =
      CanvasElementData::For(frame, script::ScriptContext::FromCurrentRealm(cx), element);
  if (RefuseTaintedReadback(cx, entry,
                            "Failed to execute 'toDataURL' on 'HTMLCanvasElement'")) {
    return false;
  }
  // The requested type and quality are not used. A canvas without pixels encodes to nothing, and
  // the page then gets "data:," instead of an image.
  const std::string png = EncodeCanvas(frame, element, entry);
  return script::ReturnString(cx, args,
                      png.empty() ? std::string("data:,")
                                  : "data:image/png;base64," + base::Base64Encode(png));
}

bool Dimension(JSContext* cx, JS::CallArgs& args, dom::Element* element, bool width) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  // The answer comes from the raster and not from the attribute's text, so a canvas first used
  // with width "abc" reports 300. Asking for a dimension is itself a first use and creates the
  // state.
  const canvas::Canvas2D& raster =
      *CanvasElementData::For(frame, script::ScriptContext::FromCurrentRealm(cx), element).raster;
  args.rval().setInt32(width ? raster.width() : raster.height());
  return true;
}
bool SetDimension(JSContext* cx, dom::Element* element, bool width, uint32_t value) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  CanvasElementData& entry = CanvasElementData::For(frame, context, element);
  // A reference, whose width() and height() are read as arguments before the call to Resize
  // begins. Resize starts by shrinking the raster to 0 by 0, so reading the unchanged side from
  // inside it would be too late.
  const canvas::Canvas2D& raster = *entry.raster;
  // Reflected as a non-negative integer: past 2^31 - 1 it is the default.
  const int size = value <= static_cast<uint32_t>(INT32_MAX)
                       ? static_cast<int>(value)
                       : (width ? kDefaultWidth : kDefaultHeight);
  // The attribute gets the number that is really used: setting width to 4294967295 stores "300".
  // The raster is then resized directly from that number, without parsing the attribute again.
  element->SetAttribute(width ? "width" : "height", base::NumberToString(size));
  // Setting a dimension clears the canvas.
  entry.Resize(frame, context, width ? size : raster.width(), width ? raster.height() : size);
  return true;
}
bool CanvasWidth(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  return Dimension(cx, args, element, true);
}
bool CanvasHeight(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  return Dimension(cx, args, element, false);
}
bool SetCanvasWidth(JSContext* cx, JS::CallArgs&, dom::Element* element, uint32_t value) {
  return SetDimension(cx, element, true, value);
}
bool SetCanvasHeight(JSContext* cx, JS::CallArgs&, dom::Element* element, uint32_t value) {
  return SetDimension(cx, element, false, value);
}

// --- CanvasGradient ----------------------------------------------------------

bool CanvasGradientAddColorStop(JSContext* cx, JS::CallArgs& args, GradientState* state,
                                double offset, const std::string& text) {
  // The offset is checked before the colour is parsed, so with both wrong the page gets the
  // IndexSizeError.
  if (offset < 0 || offset > 1) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kIndexSizeError,
        "Failed to execute 'addColorStop' on 'CanvasGradient': The provided value is outside "
        "the range [0, 1].");
  }
  // A gradient belongs to no element: currentcolor is black.
  std::optional<canvas::Color> color = CanvasColorOf(nullptr, text);
  if (!color) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kSyntaxError,
        "Failed to execute 'addColorStop' on 'CanvasGradient': The value provided could not be "
        "parsed as a color.");
  }
  // Past the limit the call still succeeds. Report belongs inside this branch, because the
  // collector should hear of memory only when a stop was really stored.
  if (state->gradient.stops.size() < kMaxGradientStops) {
    state->gradient.stops.emplace_back(offset, *color);
    state->Report(&args.thisv().toObject(), sizeof(state->gradient.stops.back()));
  }
  return true;
}

// --- The 2D contexts ---------------------------------------------------------

using Entry = CanvasElementData;
using Args = JS::CallArgs;

// From here on most natives hand their numbers to the raster, which keeps the drawing state and
// the current path. The entry may belong to a canvas element or to an OffscreenCanvas. Returning
// true tells the glue that no exception is pending.
bool Canvas2DSave(JSContext*, Args&, Entry* e) {
  e->raster->Save();
  return true;
}
bool Canvas2DRestore(JSContext*, Args&, Entry* e) {
  e->raster->Restore();
  return true;
}
bool Canvas2DScale(JSContext*, Args&, Entry* e, double x, double y) {
  e->raster->Scale(x, y);
  return true;
}
bool Canvas2DRotate(JSContext*, Args&, Entry* e, double angle) {
  e->raster->Rotate(angle);
  return true;
}
bool Canvas2DTranslate(JSContext*, Args&, Entry* e, double x, double y) {
  e->raster->Translate(x, y);
  return true;
}
bool Canvas2DTransform(JSContext*, Args&, Entry* e, double a, double b, double c, double d,
                       double f1, double f2) {
  e->raster->Transform(a, b, c, d, f1, f2);
  return true;
}
bool Canvas2DSetTransform(JSContext*, Args&, Entry* e, double a, double b, double c, double d,
                          double f1, double f2) {
  e->raster->SetTransform(a, b, c, d, f1, f2);
  return true;
}
// The dictionary form of setTransform. Matrix2DOf throws where the two names of one member
// disagree, and the raster then keeps its transform. A member left out takes its identity value,
// so {e: 5} sets a plain shift by 5 along x.
bool Canvas2DSetTransformMatrix(JSContext* cx, Args&, Entry* e, const script::DOMMatrix2DInit& init) {
  std::optional<std::array<double, 6>> m = Matrix2DOf(
      cx, init, "Failed to execute 'setTransform' on 'CanvasRenderingContext2D'");
  if (!m) {
    return false;
  }
  e->raster->SetTransform((*m)[0], (*m)[1], (*m)[2], (*m)[3], (*m)[4], (*m)[5]);
  return true;
}
bool Canvas2DResetTransform(JSContext*, Args&, Entry* e) {
  e->raster->ResetTransform();
  return true;
}

double Canvas2DGlobalAlpha(Entry* e) {
  return e->raster->global_alpha();
}
bool SetCanvas2DGlobalAlpha(JSContext*, Args&, Entry* e, double value) {
  e->raster->SetGlobalAlpha(value);
  return true;
}
std::string Canvas2DGlobalCompositeOperation(Entry* e) {
  return e->raster->global_composite_operation();
}
bool SetCanvas2DGlobalCompositeOperation(JSContext*, Args&, Entry* e, const std::string& value) {
  // The name goes to the raster as given. No list of operations is kept at this level, unlike the
  // line caps and joins further down, which are matched here.
  e->raster->SetGlobalCompositeOperation(value);
  return true;
}

// A paint from a style value: one of the world's gradients, else the
// value converted as a DOMString and parsed as a colour (nothing for a
// value that is no colour: the setter ignores it). False when the
// conversion threw.
bool PaintOf(JSContext* cx, Entry* e, JS::HandleValue value,
             std::optional<canvas::Paint>* paint) {
  // Gradients and patterns are recognised by class before the text conversion, because turning an
  // object into a DOMString runs its toString, which is page code and may throw. Returning true
  // with `paint` still empty is a normal outcome.
  if (value.isObject() && JS::GetClass(&value.toObject()) == &kGradientClass) {
    if (canvas::Gradient* gradient = GradientOf(&value.toObject())) {
      canvas::Paint made;
      made.gradient = *gradient;
      *paint = std::move(made);
    }
    return true;
  }
  if (PatternState* pattern = value.isObject() ? PatternOf(&value.toObject()) : nullptr) {
    canvas::Paint made;
    made.pattern = pattern->pattern;
    *paint = std::move(made);
    // Another origin's pattern keeps the canvas from the page from now on.
    if (!pattern->origin_clean) {
      // The canvas is marked as the style is assigned, without waiting for a draw that uses it.
      e->origin_clean = false;
    }
    return true;
  }
  // Whatever is neither a gradient nor a pattern is read as text, numbers and other objects
  // included. Nothing from the conversion means an exception is pending; text that parses to no
  // colour is no error and leaves `paint` empty.
  std::optional<std::string> text = script::idl::ToDomString(cx, value);
  if (!text) {
    return false;
  }
  if (std::optional<canvas::Color> color = CanvasColorOf(e->element, *text)) {
    canvas::Paint made;
    made.color = *color;
    *paint = std::move(made);
  }
  return true;
}
bool Canvas2DFillStyle(JSContext* cx, Args& args, Entry* e) {
  return script::ReturnString(cx, args, SerializeColor(e->raster->fill_style()));
}
bool SetCanvas2DFillStyle(JSContext* cx, Args&, Entry* e, JS::HandleValue value) {
  std::optional<canvas::Paint> paint;
  // Two outcomes must be kept apart here: false is an exception to pass on, while true without a
  // paint is a value to ignore. After fillStyle = "nonsense" the old style stays and nothing is
  // thrown.
  if (!PaintOf(cx, e, value, &paint)) {
    return false;
  }
  if (paint) {
    e->raster->SetFillStyle(std::move(*paint));
  }
  return true;
}
bool Canvas2DStrokeStyle(JSContext* cx, Args& args, Entry* e) {
  return script::ReturnString(cx, args, SerializeColor(e->raster->stroke_style()));
}
bool SetCanvas2DStrokeStyle(JSContext* cx, Args&, Entry* e, JS::HandleValue value) {
  std::optional<canvas::Paint> paint;
  if (!PaintOf(cx, e, value, &paint)) {
    return false;
  }
  if (paint) {
    e->raster->SetStrokeStyle(std::move(*paint));
  }
  return true;
}

// createLinearGradient(x0, y0, x1, y1) and createRadialGradient(x0, y0,
// r0, x1, y1, r1): a negative radius is an IndexSizeError.
bool ReturnGradient(JSContext* cx, Args& args, canvas::Gradient gradient) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  JS::RootedObject proto(cx, world ? world->InterfacePrototype("CanvasGradient") : nullptr);
  if (!proto) {
    return script::idl::ThrowTypeError(cx, "The world has no CanvasGradient interface.");
  }
  JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, &kGradientClass, proto));
  if (!object) {
    return false;
  }
  // The state is made after the object, so the early returns have nothing to free. Once it is in
  // the slot, FreeGradient owns it. Report comes last because the memory is charged to an object
  // that must already hold the state.
  auto* state = new GradientState(std::move(gradient));
  JS::SetReservedSlot(object, 0, JS::PrivateValue(state));
  state->Report(object, sizeof(GradientState));
  args.rval().setObject(*object);
  return true;
}
bool Canvas2DCreateLinearGradient(JSContext* cx, Args& args, Entry*, double x0, double y0,
                                  double x1, double y1) {
  // Leaving out the radii is what marks the gradient as not radial. The stops start out empty and
  // arrive through addColorStop.
  return ReturnGradient(cx, args, canvas::Gradient{x0, y0, x1, y1, std::nullopt, {}, {}});
}
bool Canvas2DCreateRadialGradient(JSContext* cx, Args& args, Entry*, double x0, double y0,
                                  double r0, double x1, double y1, double r1) {
  // Refused before any object is made. r0 is tested first, so with both negative the message names
  // r0.
  if (r0 < 0 || r1 < 0) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kIndexSizeError,
        std::string("Failed to execute 'createRadialGradient' on 'CanvasRenderingContext2D': "
                    "The ") +
            (r0 < 0 ? "r0" : "r1") + " provided is less than 0.");
  }
  return ReturnGradient(cx, args,
                        canvas::Gradient{x0, y0, x1, y1, canvas::Gradient::Radii{r0, r1}, {}, {}});
}

bool Canvas2DCreateConicGradient(JSContext* cx, Args& args, Entry*, double start, double x,
                                 double y) {
  // A conic gradient has one centre, so both end points are the same point. conic_start, the angle
  // it starts from, is what sets it apart from a linear one, since neither has radii.
  canvas::Gradient gradient{x, y, x, y, std::nullopt, {}, {}};
  gradient.conic_start = start;
  return ReturnGradient(cx, args, std::move(gradient));
}

double Canvas2DShadowOffsetX(Entry* e) {
  return e->raster->shadow_offset_x();
}
bool SetCanvas2DShadowOffsetX(JSContext*, Args&, Entry* e, double value) {
  // The raster takes both offsets in one call, so the other axis is read back and passed on
  // unchanged. The setter for the y offset does the same the other way round.
  e->raster->SetShadowOffset(value, e->raster->shadow_offset_y());
  return true;
}
double Canvas2DShadowOffsetY(Entry* e) {
  return e->raster->shadow_offset_y();
}
bool SetCanvas2DShadowOffsetY(JSContext*, Args&, Entry* e, double value) {
  e->raster->SetShadowOffset(e->raster->shadow_offset_x(), value);
  return true;
}
double Canvas2DShadowBlur(Entry* e) {
  return e->raster->shadow_blur();
}
bool SetCanvas2DShadowBlur(JSContext*, Args&, Entry* e, double value) {
  e->raster->SetShadowBlur(value);
  return true;
}
std::string Canvas2DShadowColor(Entry* e) {
  return SerializeColor(e->raster->shadow_color());
}
bool SetCanvas2DShadowColor(JSContext*, Args&, Entry* e, const std::string& value) {
  // A value that is no colour is ignored.
  if (std::optional<canvas::Color> color = CanvasColorOf(e->element, value)) {
    e->raster->SetShadowColor(*color);
  }
  return true;
}

bool Canvas2DClearRect(JSContext*, Args&, Entry* e, double x, double y, double w, double h) {
  e->raster->ClearRect(x, y, w, h);
  return true;
}
bool Canvas2DFillRect(JSContext*, Args&, Entry* e, double x, double y, double w, double h) {
  e->raster->FillRect(x, y, w, h);
  return true;
}
bool Canvas2DStrokeRect(JSContext*, Args&, Entry* e, double x, double y, double w, double h) {
  e->raster->StrokeRect(x, y, w, h);
  return true;
}

bool Canvas2DBeginPath(JSContext*, Args&, Entry* e) {
  e->raster->BeginPath();
  return true;
}
bool Canvas2DFill(JSContext* cx, Args&, Entry* e, const std::string& rule) {
  // A value outside the enum draws nothing and returns false with the TypeError pending. Clip and
  // the Path2D forms follow the same pattern, and so has_value() doubles as the native's result.
  std::optional<bool> evenodd = EvenOddRule(cx, rule, "fill");
  if (evenodd) {
    e->raster->Fill(*evenodd);
  }
  return evenodd.has_value();
}
bool Canvas2DStroke(JSContext*, Args&, Entry* e) {
  e->raster->Stroke();
  return true;
}
bool Canvas2DClip(JSContext* cx, Args&, Entry* e, const std::string& rule) {
  std::optional<bool> evenodd = EvenOddRule(cx, rule, "clip");
  if (evenodd) {
    e->raster->Clip(*evenodd);
  }
  return evenodd.has_value();
}
// Hit tests answer false where the embedder refuses them.
bool Canvas2DIsPointInPath(JSContext* cx, Args& args, Entry* e, double x, double y,
                           const std::string& rule) {
  std::optional<bool> evenodd = EvenOddRule(cx, rule, "isPointInPath");
  // RequireFrame is not called once the rule was refused, so its own error cannot replace the one
  // already pending. Whichever way `frame` ends up null, an exception is waiting.
  RenderFrame* frame = evenodd ? RequireFrame(cx) : nullptr;
  if (!frame) {
    return false;
  }
  // The hook is asked first and && stops there when it refuses: the path is not examined and the
  // page sees false, not an error. An invalid rule throws even then, since it was checked above.
  args.rval().setBoolean(!CanvasHooks::For(frame).RefuseCanvasHitTests(frame) &&
                         e->raster->IsPointInPath(x, y, *evenodd));
  return true;
}
bool Canvas2DIsPointInStroke(JSContext* cx, Args& args, Entry* e, double x, double y) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  args.rval().setBoolean(!CanvasHooks::For(frame).RefuseCanvasHitTests(frame) &&
                         e->raster->IsPointInStroke(x, y));
  return true;
}
// With a Path2D (whose glue checked it is one).
bool Canvas2DFillPath2D(JSContext* cx, Args&, Entry* e, JSObject* path, const std::string& rule) {
  std::optional<bool> evenodd = EvenOddRule(cx, rule, "fill");
  if (evenodd) {
    e->raster->FillPath(*UnwrapPath2D(path), *evenodd);
  }
  return evenodd.has_value();
}
bool Canvas2DStrokePath2D(JSContext*, Args&, Entry* e, JSObject* path) {
  e->raster->StrokePath(*UnwrapPath2D(path));
  return true;
}
bool Canvas2DClipPath2D(JSContext* cx, Args&, Entry* e, JSObject* path, const std::string& rule) {
  std::optional<bool> evenodd = EvenOddRule(cx, rule, "clip");
  if (evenodd) {
    e->raster->ClipPath(*UnwrapPath2D(path), *evenodd);
  }
  return evenodd.has_value();
}
bool Canvas2DIsPointInPath2D(JSContext* cx, Args& args, Entry* e, JSObject* path, double x,
                             double y, const std::string& rule) {
  std::optional<bool> evenodd = EvenOddRule(cx, rule, "isPointInPath");
  RenderFrame* frame = evenodd ? RequireFrame(cx) : nullptr;
  if (!frame) {
    return false;
  }
  args.rval().setBoolean(!CanvasHooks::For(frame).RefuseCanvasHitTests(frame) &&
                         e->raster->IsPointInPathOf(*UnwrapPath2D(path), x, y, *evenodd));
  return true;
}
bool Canvas2DIsPointInStrokePath2D(JSContext* cx, Args& args, Entry* e, JSObject* path, double x,
                                   double y) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  args.rval().setBoolean(!CanvasHooks::For(frame).RefuseCanvasHitTests(frame) &&
                         e->raster->IsPointInStrokeOf(*UnwrapPath2D(path), x, y));
  return true;
}

// maxWidth's refusals (not finite, not positive) draw nothing, as a canvas
// does; the text is not narrowed to fit.
bool DrawsText(const std::optional<double>& max_width) {
  // No limit draws, and so does 50. Zero, a negative number, NaN and infinity do not. Callers
  // treat the refusal as success, so the page gets no exception.
  return !max_width || (std::isfinite(*max_width) && *max_width > 0);
}
bool Canvas2DFillText(JSContext*, Args&, Entry* e, const std::string& text, double x, double y,
                      const std::optional<double>& max_width) {
  if (DrawsText(max_width)) {
    e->raster->FillText(text, x, y);
  }
  return true;
}
bool Canvas2DStrokeText(JSContext*, Args&, Entry* e, const std::string& text, double x,
                        double y, const std::optional<double>& max_width) {
  if (DrawsText(max_width)) {
    e->raster->StrokeText(text, x, y);
  }
  return true;
}
// The metrics are empty where the embedder hides them (an OffscreenCanvas's
// context always measures).
bool Canvas2DMeasureText(JSContext* cx, Args& args, Entry* e, const std::string& text) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  // Default metrics are what the page receives when the embedder hides the real ones. Because ||
  // stops at the first true operand, the hook is not asked for an OffscreenCanvas's context.
  canvas::TextMetrics metrics;
  if (e->offscreen || !CanvasHooks::For(frame).EmptyTextMetrics(frame)) {
    metrics = e->raster->MeasureText(text);
  }
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  JS::RootedObject proto(cx, world ? world->InterfacePrototype("TextMetrics") : nullptr);
  if (!proto) {
    return script::idl::ThrowTypeError(cx, "The world has no TextMetrics interface.");
  }
  JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, &kTextMetricsClass, proto));
  if (!object) {
    return false;
  }
  // The object owns this copy and its finalizer deletes it, so a measurement keeps its numbers
  // when the font is changed later.
  JS::SetReservedSlot(object, 0, JS::PrivateValue(new canvas::TextMetrics(metrics)));
  args.rval().setObject(*object);
  return true;
}

bool CreateImageDataOfSize(JSContext* cx, Args& args, int64_t w, int64_t h) {
  std::optional<std::pair<int, int>> size = ImageDataSize(cx, w, h, kCreateImageData);
  if (!size) {
    return false;
  }
  // All zero bytes, which is transparent black. ImageDataSize has already bounded the product, so
  // the vector holds at most kMaxImageDataBytes, and the first factor is widened to size_t so that
  // the product is not worked out in int.
  const std::vector<uint8_t> pixels(static_cast<size_t>(size->first) * size->second * 4, 0);
  return ReturnImageData(cx, args, size->first, size->second, pixels);
}
// The magnitudes of the numbers given.
bool Canvas2DCreateImageData(JSContext* cx, Args& args, Entry*, int32_t sw, int32_t sh,
                             const script::ImageDataSettings& settings) {
  // The && keeps the order: a refused colour space leaves its TypeError pending and the size is
  // not looked at. The int32 arguments widen to int64 in the call, which lets ImageDataSize negate
  // them.
  return CheckColorSpace(cx, settings, kCreateImageData) &&
         CreateImageDataOfSize(cx, args, sw, sh);
}
bool Canvas2DCreateImageDataLike(JSContext* cx, Args& args, Entry*, JS::HandleObject image) {
  // Takes the size of the other ImageData and none of its pixels.
  return CreateImageDataOfSize(cx, args, ImageDataWidth(image), ImageDataHeight(image));
}

// new ImageData(sw, sh[, settings]).
bool NewImageData(JSContext* cx, JS::CallArgs& args, uint32_t sw, uint32_t sh,
                  const script::ImageDataSettings& settings) {
  constexpr char kWhat[] = "Failed to construct 'ImageData'";
  if (!CheckColorSpace(cx, settings, kWhat)) {
    return false;
  }
  if (sw == 0 || sh == 0) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kIndexSizeError,
        std::string(kWhat) + ": The source " + (sw == 0 ? "width" : "height") + " is zero.");
  }
  if (!script::idl::BoundedProduct({sw, sh, 4}, kMaxImageDataBytes)) {
    return script::idl::ThrowRangeError(cx,
                                        std::string(kWhat) + ": Out of memory at ImageData creation.");
  }
  // The engine zero-fills a new typed array, so no pixels need writing. The bound above has
  // limited the product, which is worked out in size_t here, and with both sides at least 1 it
  // also makes the casts to int exact.
  JS::RootedObject data(cx, JS_NewUint8ClampedArray(cx, size_t{sw} * sh * 4));
  return data && ReturnImageData(cx, args, data, static_cast<int>(sw), static_cast<int>(sh));
}
// new ImageData(data, sw[, sh[, settings]]): the page's array, kept.
bool NewImageDataFromData(JSContext* cx, JS::CallArgs& args, JS::HandleObject data, uint32_t sw,
                          const std::optional<uint32_t>& sh,
                          const script::ImageDataSettings& settings) {
  constexpr char kWhat[] = "Failed to construct 'ImageData'";
  if (!CheckColorSpace(cx, settings, kWhat)) {
    return false;
  }
  const size_t length = JS_GetTypedArrayLength(data);
  const auto refuse = [&](script::idl::DomExceptionName name, const char* why) {
    return script::idl::ThrowDomException(cx, name, std::string(kWhat) + ": " + why);
  };
  using Name = script::idl::DomExceptionName;
  // The order of these tests matters. An array of length 0, which is also what a detached one
  // reports, would pass both remainder tests, as 0 % 4 and 0 % sw are 0, so it is refused first.
  // The test of sw has to come before the remainder that divides by it.
  if (length == 0) {
    return refuse(Name::kInvalidStateError, "The input data has zero elements.");
  }
  if (length % 4 != 0) {
    return refuse(Name::kInvalidStateError, "The input data length is not a multiple of 4.");
  }
  if (sw == 0) {
    return refuse(Name::kIndexSizeError, "The source width is zero or not a number.");
  }
  if ((length / 4) % sw != 0) {
    return refuse(Name::kIndexSizeError,
                  "The input data length is not a multiple of (4 * width).");
  }
  // For 48 bytes there are 12 pixels. With sw 4 the height is 3, and sh may be left out or must be
  // 3. With sw 5 the remainder is 2, and with sw 13 it is 12, so both were refused above. A width
  // larger than the pixel count therefore cannot get here, and the height is at least 1.
  const size_t height = length / 4 / sw;
  if ((sh && *sh != height) || length > kMaxImageDataBytes) {
    return refuse(Name::kIndexSizeError,
                  "The input data length is not equal to (4 * width * height).");
  }
  // The page's own array goes into slot 0, so the page and the ImageData go on sharing its bytes.
  return ReturnImageData(cx, args, data, static_cast<int>(sw), static_cast<int>(height));
}
// The pixels go through the embedder's step before the page sees them.
bool Canvas2DGetImageData(JSContext* cx, Args& args, Entry* e, int32_t sx, int32_t sy,
                          int32_t sw, int32_t sh) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  std::optional<std::pair<int, int>> size = ImageDataSize(cx, sw, sh, kGetImageData);
  // The size is judged before the taint, so a tainted canvas asked for width 0 reports the
  // IndexSizeError. Both checks are done before any pixel is read.
  if (!size || RefuseTaintedReadback(cx, *e, kGetImageData)) {
    return false;
  }
  const auto [w, h] = *size;
  // A negative width or height reaches back from the point (64-bit: the sum
  // of two longs).
  const int64_t x = sw < 0 ? int64_t{sx} + sw : sx;
  // With sy 10 and sh -4 this gives 6, and the height from ImageDataSize is 4, so rows 6 to 9 are
  // read. Widening before the addition keeps two large negative numbers from overflowing int32.
  const int64_t y = sh < 0 ? int64_t{sy} + sh : sy;
  std::vector<uint8_t> pixels = e->raster->GetImageData(x, y, w, h);
  // The vector is a copy, so the hook's changes reach the page's array and not the canvas. It has
  // to run before ReturnImageData, which hands the bytes to script.
  CanvasHooks::For(frame).WillReturnImageData(frame, pixels.data(), pixels.size());
  return ReturnImageData(cx, args, w, h, pixels);
}
bool Canvas2DPutImageData(JSContext* cx, Args&, Entry* e, JS::HandleObject image, int32_t dx,
                          int32_t dy) {
  const int width = static_cast<int>(ImageDataWidth(image));
  const int height = static_cast<int>(ImageDataHeight(image));
  // A bare pointer is enough here because nothing between this line and the memcpy allocates in
  // the collector's heap, apart from the throw, which leaves at once.
  JSObject* array = &JS::GetReservedSlot(image, 0).toObject();
  const size_t expected = static_cast<size_t>(width) * height * 4;
  // A detached buffer has no bytes left.
  if (JS_GetTypedArrayLength(array) != expected) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kInvalidStateError,
        "Failed to execute 'putImageData' on 'CanvasRenderingContext2D': The source data has "
        "been detached.");
  }
  // The bytes are copied out so that the raster works from memory of its own and the no-GC scope
  // lasts no longer than one memcpy. The length was compared with `expected` first, because the
  // copy reads exactly that many bytes.
  std::vector<uint8_t> pixels(expected);
  {
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    const uint8_t* bytes = JS_GetUint8ClampedArrayData(array, &shared, nogc);
    if (expected) {
      std::memcpy(pixels.data(), bytes, expected);
    }
  }
  e->raster->PutImageData(pixels.data(), width, height, dx, dy);
  return true;
}

double Canvas2DLineWidth(Entry* e) {
  return e->raster->line_width();
}
bool SetCanvas2DLineWidth(JSContext*, Args&, Entry* e, double value) {
  e->raster->SetLineWidth(value);
  return true;
}
std::string Canvas2DLineCap(Entry* e) {
  const canvas::LineCap cap = e->raster->line_cap();
  return cap == canvas::LineCap::kRound    ? "round"
         : cap == canvas::LineCap::kSquare ? "square"
                                           : "butt";
}
// Enumerations: a value outside the enum is ignored.
bool SetCanvas2DLineCap(JSContext*, Args&, Entry* e, const std::string& v) {
  // The test has to come first because the conditional below turns whatever it does not recognise
  // into butt. Without it, lineCap = "wavy" would reset the cap instead of being ignored. The join
  // and direction setters are built the same way.
  if (v == "butt" || v == "round" || v == "square") {
    e->raster->SetLineCap(v == "round"    ? canvas::LineCap::kRound
                          : v == "square" ? canvas::LineCap::kSquare
                                          : canvas::LineCap::kButt);
  }
  return true;
}
std::string Canvas2DLineJoin(Entry* e) {
  const canvas::LineJoin join = e->raster->line_join();
  return join == canvas::LineJoin::kRound   ? "round"
         : join == canvas::LineJoin::kBevel ? "bevel"
                                            : "miter";
}
bool SetCanvas2DLineJoin(JSContext*, Args&, Entry* e, const std::string& v) {
  if (v == "miter" || v == "round" || v == "bevel") {
    e->raster->SetLineJoin(v == "round"   ? canvas::LineJoin::kRound
                           : v == "bevel" ? canvas::LineJoin::kBevel
                                          : canvas::LineJoin::kMiter);
  }
  return true;
}
double Canvas2DMiterLimit(Entry* e) {
  return e->raster->miter_limit();
}
bool SetCanvas2DMiterLimit(JSContext*, Args&, Entry* e, double value) {
  e->raster->SetMiterLimit(value);
  return true;
}
bool Canvas2DSetLineDash(JSContext* cx, Args&, Entry* e, JS::HandleValue value) {
  std::vector<double> segments;
  // The conversion walks a page's iterable, so it can run script or throw. It fills a local list,
  // and the raster's dash changes only after the whole sequence was converted.
  if (!script::idl::ToUnrestrictedDoubleSequence(
          cx, value, "Failed to execute 'setLineDash' on 'CanvasRenderingContext2D': parameter 1",
          &segments)) {
    return false;
  }
  e->raster->SetLineDash(std::move(segments));
  return true;
}
bool Canvas2DGetLineDash(JSContext* cx, Args& args, Entry* e) {
  // A list built anew on each call, so a page that changes the array it gets does not change the
  // dash in use.
  base::Value::List list;
  for (double segment : e->raster->line_dash()) {
    list.Append(segment);
  }
  return script::FromBaseValue(cx, base::Value(std::move(list)), args.rval());
}
double Canvas2DLineDashOffset(Entry* e) {
  return e->raster->line_dash_offset();
}
bool SetCanvas2DLineDashOffset(JSContext*, Args&, Entry* e, double value) {
  e->raster->SetLineDashOffset(value);
  return true;
}

std::string Canvas2DFont(Entry* e) {
  return e->raster->font();
}
bool SetCanvas2DFont(JSContext*, Args&, Entry* e, const std::string& value) {
  e->raster->SetFont(value);
  return true;
}
std::string Canvas2DTextAlign(Entry* e) {
  return e->raster->text_align();
}
bool SetCanvas2DTextAlign(JSContext*, Args&, Entry* e, const std::string& value) {
  e->raster->SetTextAlign(value);
  return true;
}
std::string Canvas2DTextBaseline(Entry* e) {
  return e->raster->text_baseline();
}
bool SetCanvas2DTextBaseline(JSContext*, Args&, Entry* e, const std::string& value) {
  e->raster->SetTextBaseline(value);
  return true;
}
std::string Canvas2DDirection(Entry* e) {
  const canvas::TextDirection direction = e->raster->direction();
  return direction == canvas::TextDirection::kLtr   ? "ltr"
         : direction == canvas::TextDirection::kRtl ? "rtl"
                                                    : "inherit";
}
bool SetCanvas2DDirection(JSContext*, Args&, Entry* e, const std::string& v) {
  if (v == "ltr" || v == "rtl" || v == "inherit") {
    e->raster->SetDirection(v == "ltr"   ? canvas::TextDirection::kLtr
                            : v == "rtl" ? canvas::TextDirection::kRtl
                                         : canvas::TextDirection::kInherit);
  }
  return true;
}

bool Canvas2DClosePath(JSContext*, Args&, Entry* e) {
  e->raster->ClosePath();
  return true;
}
bool Canvas2DMoveTo(JSContext*, Args&, Entry* e, double x, double y) {
  e->raster->MoveTo(x, y);
  return true;
}
bool Canvas2DLineTo(JSContext*, Args&, Entry* e, double x, double y) {
  e->raster->LineTo(x, y);
  return true;
}
bool Canvas2DQuadraticCurveTo(JSContext*, Args&, Entry* e, double cpx, double cpy, double x,
                              double y) {
  e->raster->QuadraticCurveTo(cpx, cpy, x, y);
  return true;
}
bool Canvas2DBezierCurveTo(JSContext*, Args&, Entry* e, double cp1x, double cp1y, double cp2x,
                           double cp2y, double x, double y) {
  e->raster->BezierCurveTo(cp1x, cp1y, cp2x, cp2y, x, y);
  return true;
}
bool Canvas2DArcTo(JSContext* cx, Args&, Entry* e, double x1, double y1, double x2, double y2,
                   double radius) {
  // Refused before the raster sees the call, so the current path stays as it was. The arc and
  // ellipse natives guard their radii in the same way.
  if (radius < 0) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kIndexSizeError,
        "Failed to execute 'arcTo' on 'CanvasRenderingContext2D': The radius provided is "
        "negative.");
  }
  e->raster->ArcTo(x1, y1, x2, y2, radius);
  return true;
}
bool Canvas2DRect(JSContext*, Args&, Entry* e, double x, double y, double w, double h) {
  e->raster->Rect(x, y, w, h);
  return true;
}
bool Canvas2DArc(JSContext* cx, Args&, Entry* e, double x, double y, double radius,
                 double start, double end, bool counterclockwise) {
  if (radius < 0) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kIndexSizeError,
        "Failed to execute 'arc' on 'CanvasRenderingContext2D': The radius provided is "
        "negative.");
  }
  e->raster->Arc(x, y, radius, start, end, counterclockwise);
  return true;
}
bool Canvas2DEllipse(JSContext* cx, Args&, Entry* e, double x, double y, double rx, double ry,
                     double rotation, double start, double end, bool counterclockwise) {
  // The message goes by argument and not by length: rx is called major and ry minor whichever is
  // longer, and rx is named when both are negative.
  if (rx < 0 || ry < 0) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kIndexSizeError,
        std::string("Failed to execute 'ellipse' on 'CanvasRenderingContext2D': The ") +
            (rx < 0 ? "major" : "minor") + "-axis radius provided is negative.");
  }
  e->raster->Ellipse(x, y, rx, ry, rotation, start, end, counterclockwise);
  return true;
}

bool Canvas2DCanvas(JSContext* cx, Args& args, Entry* e) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  // The context's slot holds the element and not a wrapper, so the wrapper is asked of the world
  // that is current for this call.
  JSObject* wrapper = world ? world->Wrap(e->element) : nullptr;
  if (!wrapper) {
    return false;
  }
  args.rval().setObject(*wrapper);
  return true;
}

// --- Images: drawImage and createPattern -------------------------------------

using ImageSourceUnion =
    script::HTMLImageElementOrHTMLCanvasElementOrHTMLVideoElementOrOffscreenCanvasOrImageBitmap;

// What an image argument is to draw: an <img>'s decoded pixels or a
// canvas's raster, its size, and whether its pixels are the page's.
struct ImageSource {
  // For kDraw exactly one of `bitmap`, `raster` and `read` is set, and pixels() serves the two
  // cases without a raster. The bitmap is kept alive by sharing. The raster is borrowed from the
  // other canvas's state, so the source has to be used up before that canvas can be resized or
  // freed.
  std::shared_ptr<const canvas::Bitmap> bitmap;
  const canvas::Canvas2D* raster = nullptr;
  // A WebGL canvas's pixels, read for this draw.
  std::optional<canvas::Bitmap> read;
  int width = 0;
  int height = 0;
  bool origin_clean = true;
  const canvas::Bitmap* pixels() const { return read ? &*read : bitmap.get(); }
};

// kNothing carries no exception, and each caller gives it a meaning of its own: drawImage succeeds
// without drawing, createPattern returns null, and a texture read reports kNothing onward. kFailed
// means an exception is already pending.
enum class SourceUse { kDraw, kNothing, kFailed };

// The image a page handed drawImage or createPattern: kNothing for one not
// loaded yet (or a video, which has no frame here, or a canvas without
// pixels), kFailed with an InvalidStateError for a broken image or a
// canvas of zero width or height.
SourceUse ResolveImageSource(JSContext* cx, RenderFrame* frame, const ImageSourceUnion& image,
                             const char* what, ImageSource* source) {
  using Kind = ImageSourceUnion::Kind;
  const auto invalid = [&](const char* why) {
    script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kInvalidStateError,
                                   std::string(what) + ": " + why);
    return SourceUse::kFailed;
  };
  switch (image.kind) {
    case Kind::kHTMLVideoElement:
      return SourceUse::kNothing;
    case Kind::kImageBitmap: {
      const ImageBitmapState* bitmap = ImageBitmapOf(image.image_bitmap_value);
      // A closed ImageBitmap keeps its script object but has lost its pixels, so this is tested
      // before `pixels` is dereferenced below.
      if (!bitmap->pixels) {
        return invalid("The image source is detached (a closed ImageBitmap).");
      }
      source->bitmap = bitmap->pixels;
      source->width = bitmap->pixels->width;
      source->height = bitmap->pixels->height;
      source->origin_clean = bitmap->origin_clean;
      return SourceUse::kDraw;
    }
    case Kind::kHTMLImageElement: {
      dom::Element* element = image.htmlimage_element_value;
      const dom::Element::ImageRequest* request = element->image_request();
      // Broken is an error and still loading is not, so broken is tested before the check that
      // answers kNothing. That check wants both an available request and pixels, as the pixels
      // arrive on their own through SetImagePixels.
      if (request && request->state == dom::Element::ImageRequest::State::kBroken) {
        return invalid("The HTMLImageElement provided is in the 'broken' state.");
      }
      auto* pixels = static_cast<ImagePixels*>(element->api_data().GetUserData(kImagePixelsKey));
      if (!request || request->state != dom::Element::ImageRequest::State::kAvailable ||
          !pixels || !pixels->pixels) {
        return SourceUse::kNothing;
      }
      source->bitmap = pixels->pixels;
      source->width = pixels->pixels->width;
      source->height = pixels->pixels->height;
      source->origin_clean = pixels->cors_same_origin;
      return SourceUse::kDraw;
    }
    case Kind::kHTMLCanvasElement:
    case Kind::kOffscreenCanvas: {
      // An OffscreenCanvas arrives as its script object, so the element behind it is taken from
      // its slot; from there both kinds run the same way. For creates the state if need be, so a
      // canvas that never had a context still has a size to judge.
      dom::Element* element = image.kind == Kind::kOffscreenCanvas
                                  ? OffscreenCanvasOf(image.offscreen_canvas_value)
                                  : image.htmlcanvas_element_value;
      CanvasElementData& entry =
          CanvasElementData::For(frame, script::ScriptContext::FromCurrentRealm(cx), element);
      if (entry.raster->width() == 0 || entry.raster->height() == 0) {
        return invalid("The image argument is a canvas element with a width or height of 0.");
      }
      // These are filled in before the kNothing returns below, because ResolveBitmapSource reads
      // the size and the flag even after kNothing.
      source->origin_clean = entry.origin_clean;
      source->width = entry.raster->width();
      source->height = entry.raster->height();
      if (entry.kind == 2 || entry.kind == 3) {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        // A WebGL canvas keeps its picture in the drawing buffer and not in the 2D raster, so the
        // pixels are read into `read` for this one use, and the size that came with them replaces
        // the raster's.
        if (!WebGLCanvasPixels(element, rgba, width, height) || width <= 0 || height <= 0) {
          return SourceUse::kNothing;
        }
        source->read = canvas::BitmapFromRgba(rgba.data(), width, height);
        source->width = width;
        source->height = height;
        return SourceUse::kDraw;
      }
      if (!entry.raster->has_pixels()) {
        return SourceUse::kNothing;
      }
      source->raster = entry.raster.get();
      return SourceUse::kDraw;
    }
  }
  return SourceUse::kNothing;
}

}  // namespace

TexImageRead ReadTexImageSource(JSContext* cx, JSObject* object, const char* what,
                                TexImagePixels* out) {
  // ImageData comes first because drawImage does not take it, so ResolveImageSource has no case
  // for it. Its bytes are copied without conversion, and out->origin_clean is left as the caller
  // set it.
  if (JSObject* image_data = ImageDataOf(object)) {
    out->width = static_cast<int>(ImageDataWidth(image_data));
    out->height = static_cast<int>(ImageDataHeight(image_data));
    JSObject* array = &JS::GetReservedSlot(image_data, 0).toObject();
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    const uint8_t* data = JS_GetUint8ClampedArrayData(array, &shared, nogc);
    out->rgba.assign(data, data + JS_GetTypedArrayLength(array));
    return TexImageRead::kPixels;
  }
  // Rebuilds by hand the union that generated glue would pass, so that ResolveImageSource applies
  // the same rules to broken, unloaded and tainted images here as it does for drawImage. The
  // object is sorted by its class and by its tag. kNotASource comes back without an exception,
  // which leaves the caller to word the error or try something else.
  ImageSourceUnion image(cx);
  using Kind = ImageSourceUnion::Kind;
  dom::Node* node = script::DomWorld::UnwrapNode(object);
  dom::Element* element = node && node->IsElement() ? static_cast<dom::Element*>(node) : nullptr;
  if (dom::Element* offscreen = OffscreenCanvasOf(object)) {
    image.kind = Kind::kOffscreenCanvas;
    image.offscreen_canvas_value = object;
    // Just the fact that the lookup succeeded matters, since the union carries the script object
    // and ResolveImageSource unwraps it again. The cast marks the variable as used.
    static_cast<void>(offscreen);
  } else if (element && element->HasTag("img")) {
    image.kind = Kind::kHTMLImageElement;
    image.htmlimage_element_value = element;
  } else if (element && element->HasTag("canvas")) {
    image.kind = Kind::kHTMLCanvasElement;
    image.htmlcanvas_element_value = element;
  } else if (ImageBitmapOf(object)) {
    image.kind = Kind::kImageBitmap;
    image.image_bitmap_value = object;
  } else if (element && element->HasTag("video")) {
    return TexImageRead::kNothing;
  } else {
    return TexImageRead::kNotASource;
  }
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return TexImageRead::kFailed;
  }
  ImageSource source;
  switch (ResolveImageSource(cx, frame, image, what, &source)) {
    case SourceUse::kFailed:
      return TexImageRead::kFailed;
    case SourceUse::kNothing:
      return TexImageRead::kNothing;
    case SourceUse::kDraw:
      break;
  }
  out->origin_clean = source.origin_clean;
  out->width = source.width;
  out->height = source.height;
  // A raster's snapshot is passed on as it is, while a decoded bitmap has to be converted below.
  if (source.raster) {
    out->rgba = source.raster->Snapshot();
    return TexImageRead::kPixels;
  }
  // A decoded picture: premultiplied ARGB words, made straight.
  const canvas::Bitmap* pixels = source.pixels();
  out->width = pixels->width;
  out->height = pixels->height;
  out->rgba.resize(pixels->pixels.size() * 4);
  // Unpacks one word per pixel, with alpha in the top byte, then red, green and blue, into four
  // bytes in RGBA order. 0x80402000 has alpha 128, red 64, green 32 and blue 0, and comes out as
  // 128, 64, 0, 128.
  for (size_t i = 0; i < pixels->pixels.size(); ++i) {
    const uint32_t p = pixels->pixels[i];
    const uint32_t a = p >> 24;
    // Undoes the multiplication by alpha, with a / 2 added so that the division rounds: for c 64
    // and a 128 it is (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and gives 0. The
    // limit of 255 catches a channel larger than its alpha, which would not fit in a byte.
    const auto straight = [a](uint32_t c) {
      return static_cast<uint8_t>(a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0);
    };
    out->rgba[i * 4] = straight((p >> 16) & 0xFF);
    out->rgba[i * 4 + 1] = straight((p >> 8) & 0xFF);
    out->rgba[i * 4 + 2] = straight(p & 0xFF);
    out->rgba[i * 4 + 3] = static_cast<uint8_t>(a);
  }
  return TexImageRead::kPixels;
}

namespace {

// drawImage's three forms: the source rectangle (the whole image unless
// given) into the destination (the image's size unless given).
bool DrawImageFrom(JSContext* cx, Entry* e, const ImageSourceUnion& image,
                   std::optional<std::array<double, 4>> src, std::array<double, 2> at,
                   std::optional<std::array<double, 2>> size) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  ImageSource source;
  switch (ResolveImageSource(cx, frame, image,
                             "Failed to execute 'drawImage' on 'CanvasRenderingContext2D'",
                             &source)) {
    case SourceUse::kFailed:
      return false;
    case SourceUse::kNothing:
      // An image still loading draws nothing and is no error. This also returns before the origin
      // flag is touched, so the canvas stays readable.
      return true;
    case SourceUse::kDraw:
      break;
  }
  // For a 100 by 50 image, drawImage(img, 10, 20) draws from {0, 0, 100, 50} to the point 10, 20
  // at 100 by 50. The scaled form changes just the extent, and the clipped form gives both
  // rectangles.
  const std::array<double, 4> from =
      src.value_or(std::array<double, 4>{0, 0, static_cast<double>(source.width),
                                         static_cast<double>(source.height)});
  const std::array<double, 2> extent =
      size.value_or(src ? std::array<double, 2>{from[2], from[3]}
                        : std::array<double, 2>{static_cast<double>(source.width),
                                                static_cast<double>(source.height)});
  // The source may be the very raster being drawn on, since a page can pass a context its own
  // canvas.
  if (source.raster) {
    e->raster->DrawCanvas(*source.raster, from[0], from[1], from[2], from[3], at[0], at[1],
                          extent[0], extent[1]);
  } else {
    e->raster->DrawImage(*source.pixels(), from[0], from[1], from[2], from[3], at[0], at[1],
                         extent[0], extent[1]);
  }
  // Another origin's pixels (drawn or not, as the standard has it) keep the
  // canvas from the page from now on.
  if (!source.origin_clean) {
    e->origin_clean = false;
  }
  return true;
}
bool Canvas2DDrawImage(JSContext* cx, Args&, Entry* e, const ImageSourceUnion& image, double dx,
                       double dy) {
  return DrawImageFrom(cx, e, image, std::nullopt, {dx, dy}, std::nullopt);
}
bool Canvas2DDrawImageScaled(JSContext* cx, Args&, Entry* e, const ImageSourceUnion& image,
                             double dx, double dy, double dw, double dh) {
  return DrawImageFrom(cx, e, image, std::nullopt, {dx, dy}, std::array<double, 2>{dw, dh});
}
bool Canvas2DDrawImageClipped(JSContext* cx, Args&, Entry* e, const ImageSourceUnion& image,
                              double sx, double sy, double sw, double sh, double dx, double dy,
                              double dw, double dh) {
  return DrawImageFrom(cx, e, image, std::array<double, 4>{sx, sy, sw, sh}, {dx, dy},
                       std::array<double, 2>{dw, dh});
}

bool Canvas2DImageSmoothingEnabled(Entry* e) {
  return e->raster->image_smoothing();
}
bool SetCanvas2DImageSmoothingEnabled(JSContext*, Args&, Entry* e, bool value) {
  e->raster->SetImageSmoothing(value);
  return true;
}

bool Canvas2DCreatePattern(JSContext* cx, Args& args, Entry*, const ImageSourceUnion& image,
                           const std::string& repetition) {
  constexpr char kWhat[] = "Failed to execute 'createPattern' on 'CanvasRenderingContext2D'";
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  ImageSource source;
  // The image is judged before the repetition, so an image without pixels gives null even when the
  // repetition text is one that would be refused.
  switch (ResolveImageSource(cx, frame, image, kWhat, &source)) {
    case SourceUse::kFailed:
      return false;
    case SourceUse::kNothing:
      args.rval().setNull();
      return true;
    case SourceUse::kDraw:
      break;
  }
  // A Pattern starts out repeating both ways, so the keywords switch directions off: "repeat-x"
  // clears repeat_y, "repeat-y" clears repeat_x, "no-repeat" clears both, and "repeat" leaves the
  // flags alone.
  canvas::Pattern pattern;
  if (repetition == "repeat-x") {
    pattern.repeat_y = false;
  } else if (repetition == "repeat-y") {
    pattern.repeat_x = false;
  } else if (repetition == "no-repeat") {
    pattern.repeat_x = pattern.repeat_y = false;
  } else if (!repetition.empty() && repetition != "repeat") {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kSyntaxError,
        std::string(kWhat) + ": The provided type ('" + repetition +
            "') is not one of 'repeat', 'no-repeat', 'repeat-x', or 'repeat-y'.");
  }
  // A canvas's pixels as they are now; an image's are shared.
  pattern.image = source.raster ? std::make_shared<const canvas::Bitmap>(source.raster->ToBitmap())
                  : source.read ? std::make_shared<const canvas::Bitmap>(std::move(*source.read))
                                : source.bitmap;
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  JS::RootedObject proto(cx, world ? world->InterfacePrototype("CanvasPattern") : nullptr);
  if (!proto) {
    return script::idl::ThrowTypeError(cx, "The world has no CanvasPattern interface.");
  }
  JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, &kPatternClass, proto));
  if (!object) {
    return false;
  }
  // Made after the object, so the early returns above leave nothing to free; once it is in the
  // slot, FreePattern owns it. The sum charged to the collector is kept in the state, because
  // FreePattern has to take the same number off again.
  auto* state = new PatternState(std::move(pattern), source.origin_clean);
  JS::SetReservedSlot(object, 0, JS::PrivateValue(state));
  // A copied canvas is the pattern's own memory: the collector knows it.
  state->reported_bytes = sizeof(PatternState) + (source.raster ? state->pattern.image->bytes() : 0);
  JS::AddAssociatedMemory(object, state->reported_bytes, JS::MemoryUse::Embedding1);
  args.rval().setObject(*object);
  return true;
}

bool CanvasPatternSetTransform(JSContext* cx, JS::CallArgs&, PatternState* state,
                               const script::DOMMatrix2DInit& init) {
  std::optional<std::array<double, 6>> m =
      Matrix2DOf(cx, init, "Failed to execute 'setTransform' on 'CanvasPattern'");
  if (!m) {
    return false;
  }
  // A matrix with a number that is not finite changes nothing.
  if (std::all_of(m->begin(), m->end(), [](double v) { return std::isfinite(v); })) {
    state->pattern.transform = *m;
  }
  return true;
}

// --- OffscreenCanvas -----------------------------------------------------------

// A page's size as the canvas keeps it (past what an int holds, the most
// it does: such a canvas has no pixels anyway).
int OffscreenDimension(uint64_t value) {
  // A width of 5000000000 becomes 2147483647. The cut is made on the 64-bit value, before the
  // cast, which would otherwise drop the high bits.
  return static_cast<int>(std::min<uint64_t>(value, INT32_MAX));
}

bool NewOffscreenCanvas(JSContext* cx, JS::CallArgs& args, uint64_t width, uint64_t height) {
  RenderFrame* frame = RequireFrame(cx);
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  if (!frame || !world || !frame->document()) {
    // Without a frame RequireFrame has already thrown, so a second throw is left out; the other
    // two cases have no exception yet and get one here.
    return frame ? script::idl::ThrowTypeError(cx, "The canvas has no document.") : false;
  }
  JS::RootedObject proto(cx, world->InterfacePrototype("OffscreenCanvas"));
  if (!proto) {
    return script::idl::ThrowTypeError(cx, "The world has no OffscreenCanvas interface.");
  }
  JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, &kOffscreenClass, proto));
  if (!object) {
    return false;
  }
  // Its element belongs to no tree: its pixels are its own.
  scoped_refptr<dom::Element> element = frame->document()->CreateElement("canvas");
  if (!element) {
    return script::idl::ThrowTypeError(cx, "The canvas could not be made.");
  }
  // Two references are in play: the scoped_refptr lets go when this function ends, and the one
  // added here belongs to the object's slot until its finalizer runs.
  element->AddRef();
  JS::SetReservedSlot(object, 0, JS::PrivateValue(element.get()));
  // The new element has no size attributes, so For first makes it 300 by 150 and the Resize below
  // brings it to the size asked for. Either step may collect garbage; `object` is rooted and the
  // element is referenced, so both come through it.
  CanvasElementData& entry = CanvasElementData::For(frame, context, element.get());
  entry.offscreen = true;
  entry.Resize(frame, context, OffscreenDimension(width), OffscreenDimension(height));
  args.rval().setObject(*object);
  return true;
}

bool OffscreenDimensionOf(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                          bool width) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  const canvas::Canvas2D& raster =
      *CanvasElementData::For(frame, script::ScriptContext::FromCurrentRealm(cx), element).raster;
  args.rval().setNumber(width ? raster.width() : raster.height());
  return true;
}
bool SetOffscreenDimension(JSContext* cx, dom::Element* element, bool width, uint64_t value) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  CanvasElementData& entry = CanvasElementData::For(frame, context, element);
  // No attribute is written, unlike in SetDimension: the element is in no document, and the width
  // and height getters read the raster.
  const int size = OffscreenDimension(value);
  // Setting a dimension clears the canvas.
  entry.Resize(frame, context, width ? size : entry.raster->width(),
               width ? entry.raster->height() : size);
  return true;
}
bool OffscreenCanvasWidth(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  return OffscreenDimensionOf(cx, args, element, true);
}
bool OffscreenCanvasHeight(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  return OffscreenDimensionOf(cx, args, element, false);
}
bool SetOffscreenCanvasWidth(JSContext* cx, JS::CallArgs&, dom::Element* element,
                             uint64_t value) {
  return SetOffscreenDimension(cx, element, true, value);
}
bool SetOffscreenCanvasHeight(JSContext* cx, JS::CallArgs&, dom::Element* element,
                              uint64_t value) {
  return SetOffscreenDimension(cx, element, false, value);
}
bool OffscreenCanvasGetContext(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                               const std::string& type, JS::HandleValue options) {
  // Nothing more is needed here because NewOffscreenCanvas set entry.offscreen, from which
  // ContextObject chooses the OffscreenCanvas's 2D interface. The rule of one kind per canvas
  // applies as well.
  return CanvasGetContext(cx, args, element, type, options);
}

// --- Points and matrices -------------------------------------------------------

// A point or a matrix: slot 0 holds its numbers (owned), slot 1 whether it
// is of the writable interface (DOMPoint, DOMMatrix).
using Point = std::array<double, 4>;
// Points and matrices need a class each because their finalizers delete different types. The
// read-only and writable interfaces of one kind share a class and are told apart by slot 1.
constexpr JSClassOps kPointOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, FreeGeometry<Point>};
constexpr JSClass kPointClass = {
    "DOMPoint", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE, &kPointOps};
constexpr JSClassOps kMatrixOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, FreeGeometry<canvas::Matrix>};
constexpr JSClass kMatrixClass = {
    "DOMMatrix", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE, &kMatrixOps};

template <typename T>
T* GeometryOf(const JSClass* clasp, JSObject* object, bool writable_only) {
  // Slot 1 is read after the class test, since an object of another class need not have such a
  // slot. With writable_only set, a DOMPointReadOnly is refused although its class is the same as
  // a DOMPoint's.
  if (!object || JS::GetClass(object) != clasp ||
      (writable_only && !JS::GetReservedSlot(object, 1).isTrue())) {
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<T>(object, 0);
}
template <typename T>
T* ThisGeometry(JSContext* cx, const JS::CallArgs& args, const JSClass* clasp, bool writable) {
  T* value = GeometryOf<T>(clasp, args.thisv().isObject() ? &args.thisv().toObject() : nullptr,
                           writable);
  if (!value) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
  }
  return value;
}
Point* ThisPointReadOnly(JSContext* cx, const JS::CallArgs& args) {
  return ThisGeometry<Point>(cx, args, &kPointClass, false);
}
Point* ThisPoint(JSContext* cx, const JS::CallArgs& args) {
  return ThisGeometry<Point>(cx, args, &kPointClass, true);
}
canvas::Matrix* ThisMatrixReadOnly(JSContext* cx, const JS::CallArgs& args) {
  return ThisGeometry<canvas::Matrix>(cx, args, &kMatrixClass, false);
}
canvas::Matrix* ThisMatrix(JSContext* cx, const JS::CallArgs& args) {
  return ThisGeometry<canvas::Matrix>(cx, args, &kMatrixClass, true);
}

// A new object of the interface (a subclass's prototype when `new` came
// through one) holding `value`.
template <typename T>
bool ReturnGeometry(JSContext* cx, JS::CallArgs& args, const JSClass* clasp, const char* name,
                    T value, bool writable) {
  // PrototypeFor may run page script and fail, so it comes before anything is allocated. The value
  // goes into the slot as soon as it is made with `new`, and from then on the class's finalizer
  // frees it, so `clasp` has to be the class whose finalizer deletes a T.
  JS::RootedObject proto(cx);
  if (!PrototypeFor(cx, args, name, &proto)) {
    return false;
  }
  JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, clasp, proto));
  if (!object) {
    return false;
  }
  JS::SetReservedSlot(object, 0, JS::PrivateValue(new T(std::move(value))));
  JS::SetReservedSlot(object, 1, JS::BooleanValue(writable));
  args.rval().setObject(*object);
  return true;
}
bool ReturnMatrix(JSContext* cx, JS::CallArgs& args, canvas::Matrix matrix, bool writable = true) {
  // Writable unless told otherwise, because the transforms give back a DOMMatrix even when they
  // were called on a DOMMatrixReadOnly. The flag picks the interface name and is stored in the
  // object, so the two cannot disagree.
  return ReturnGeometry(cx, args, &kMatrixClass, writable ? "DOMMatrix" : "DOMMatrixReadOnly",
                        std::move(matrix), writable);
}
bool ReturnPoint(JSContext* cx, JS::CallArgs& args, Point point, bool writable = true) {
  return ReturnGeometry(cx, args, &kPointClass, writable ? "DOMPoint" : "DOMPointReadOnly",
                        point, writable);
}

}  // namespace

std::optional<GeometryValue> GeometryValueOf(JSObject* object) {
  // The flag is read once the class is known to be one of the two that keep it in slot 1.
  // Rectangles are another module's objects: RectNumbersOf recognises them and reports their
  // access itself. An object that is none of the three gives nothing.
  const bool writable = object && JS::GetClass(object) != nullptr &&
                        (JS::GetClass(object) == &kPointClass ||
                         JS::GetClass(object) == &kMatrixClass) &&
                        JS::GetReservedSlot(object, 1).isTrue();
  GeometryValue value;
  if (const Point* point = GeometryOf<Point>(&kPointClass, object, false)) {
    value.interface =
        writable ? GeometryInterface::kDOMPoint : GeometryInterface::kDOMPointReadOnly;
    std::copy(point->begin(), point->end(), value.numbers.begin());
    return value;
  }
  if (const canvas::Matrix* matrix = GeometryOf<canvas::Matrix>(&kMatrixClass, object, false)) {
    value.interface =
        writable ? GeometryInterface::kDOMMatrix : GeometryInterface::kDOMMatrixReadOnly;
    // Number i is m[i / 4][i % 4], so number 6 is m[1][2]. NewGeometryObject reads them back by
    // the same rule, and the two loops have to stay in step or a matrix would come back transposed
    // or scrambled.
    for (size_t i = 0; i < 16; ++i) {
      value.numbers[i] = matrix->m[i / 4][i % 4];
    }
    value.is_2d = matrix->is_2d;
    return value;
  }
  if (std::optional<RectNumbers> rect = RectNumbersOf(object)) {
    value.interface = rect->access == RectAccess::kWritable ? GeometryInterface::kDOMRect
                                                            : GeometryInterface::kDOMRectReadOnly;
    std::copy(rect->numbers.begin(), rect->numbers.end(), value.numbers.begin());
    return value;
  }
  return std::nullopt;
}

JSObject* NewGeometryObject(JSContext* cx, const GeometryValue& value) {
  // The reverse of GeometryValueOf, making an object in the current realm. Rectangles go back to
  // their own module. Points and rectangles use the first four numbers and matrices all sixteen.
  // Where the world lacks the interface, null comes back without an exception.
  if (value.interface == GeometryInterface::kDOMRect ||
      value.interface == GeometryInterface::kDOMRectReadOnly) {
    RectNumbers rect;
    std::copy(value.numbers.begin(), value.numbers.begin() + 4, rect.numbers.begin());
    rect.access = value.interface == GeometryInterface::kDOMRect ? RectAccess::kWritable
                                                                 : RectAccess::kReadOnly;
    return NewRectOfNumbers(cx, rect);
  }
  const bool point = value.interface == GeometryInterface::kDOMPoint ||
                     value.interface == GeometryInterface::kDOMPointReadOnly;
  const bool writable = value.interface == GeometryInterface::kDOMPoint ||
                        value.interface == GeometryInterface::kDOMMatrix;
  const char* name = point ? (writable ? "DOMPoint" : "DOMPointReadOnly")
                           : (writable ? "DOMMatrix" : "DOMMatrixReadOnly");
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  JS::RootedObject proto(cx, world ? world->InterfacePrototype(name) : nullptr);
  if (!proto) {
    return nullptr;
  }
  JS::RootedObject object(cx,
                          JS_NewObjectWithGivenProto(cx, point ? &kPointClass : &kMatrixClass, proto));
  if (!object) {
    return nullptr;
  }
  if (point) {
    Point numbers;
    std::copy(value.numbers.begin(), value.numbers.begin() + 4, numbers.begin());
    JS::SetReservedSlot(object, 0, JS::PrivateValue(new Point(numbers)));
  } else {
    canvas::Matrix matrix;
    for (size_t i = 0; i < 16; ++i) {
      matrix.m[i / 4][i % 4] = value.numbers[i];
    }
    // Carried over and not worked out from the numbers, because a matrix can be marked 3D while
    // its 3D numbers are all at their defaults.
    matrix.is_2d = value.is_2d;
    JS::SetReservedSlot(object, 0, JS::PrivateValue(new canvas::Matrix(matrix)));
  }
  JS::SetReservedSlot(object, 1, JS::BooleanValue(writable));
  return object;
}

namespace {

// A matrix from its dictionary, as the geometry interfaces validate and
// fix it up: a TypeError where names disagree, or where a 2D one has 3D
// numbers.
std::optional<canvas::Matrix> MatrixFromInit(JSContext* cx, const script::DOMMatrixInit& init,
                                             const char* what) {
  // Settles the six 2D numbers first, including whether the short and long names agree. Its
  // exception is already pending when it gives nothing.
  std::optional<std::array<double, 6>> two = Matrix2DOf(cx, init, what);
  if (!two) {
    return std::nullopt;
  }
  const auto& t = *two;
  canvas::Matrix matrix = canvas::Matrix::From2D(t[0], t[1], t[2], t[3], t[4], t[5]);
  const double third[] = {init.m13, init.m14, init.m23, init.m24, init.m31,
                          init.m32, init.m33, init.m34, init.m43, init.m44};
  // In the same order as `third`: the two ones stand at m33 and m44, where the identity has them.
  // A member added to one array has to be added at the same place in the other.
  constexpr double kDefaults[] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 1};
  bool flat = true;
  for (size_t i = 0; i < std::size(third); ++i) {
    flat = flat && third[i] == kDefaults[i];
  }
  // is2D wins if given, otherwise `flat` decides. {m34: 0.5} gives a 3D matrix; with is2D: true
  // beside it, it is a TypeError. {is2D: false} with flat numbers is accepted and stays 3D. NaN
  // equals no default, so it counts as a 3D number.
  if (init.is2D.value_or(flat) && !flat) {
    script::idl::ThrowTypeError(cx, std::string(what) +
                                        ": a 2D matrix has only its 2D numbers set.");
    return std::nullopt;
  }
  // The 3D numbers go in on top of the matrix From2D made. For a flat one they are the defaults
  // and change nothing. is_2d is set last, so it does not depend on what came before.
  matrix.Set(1, 3, init.m13);
  matrix.Set(1, 4, init.m14);
  matrix.Set(2, 3, init.m23);
  matrix.Set(2, 4, init.m24);
  matrix.Set(3, 1, init.m31);
  matrix.Set(3, 2, init.m32);
  matrix.Set(3, 3, init.m33);
  matrix.Set(3, 4, init.m34);
  matrix.Set(4, 3, init.m43);
  matrix.Set(4, 4, init.m44);
  matrix.is_2d = init.is2D.value_or(flat);
  return matrix;
}

// A number of a CSS transform function: a plain one, a length in px (or
// 0), or an angle in degrees (deg, rad, grad, turn).
std::optional<double> TransformNumber(std::string_view text, bool length, bool angle) {
  text = base::TrimWhitespaceASCII(text, base::TRIM_ALL);
  size_t end = 0;
  // Finds where the number ends and the unit begins. The letter e could belong to either, so the
  // character after it decides: in "1e3px" a digit follows and the number is "1e3", while in "2em"
  // an m follows and the number is "2" with the unit "em".
  while (end < text.size() && (base::IsAsciiDigit(text[end]) || text[end] == '.' ||
                               text[end] == '-' || text[end] == '+' || text[end] == 'e' ||
                               text[end] == 'E')) {
    // An exponent's e, not a unit's.
    if ((text[end] == 'e' || text[end] == 'E') &&
        (end + 1 >= text.size() ||
         !(base::IsAsciiDigit(text[end + 1]) || text[end + 1] == '-' || text[end + 1] == '+'))) {
      break;
    }
    ++end;
  }
  double value = 0;
  // The scan accepts signs and dots anywhere, so text such as "1-2" gets this far and
  // StringToDouble is what refuses it. An empty argument, or one that starts with a letter other
  // than an exponent's e, has an `end` of 0.
  if (end == 0 || !base::StringToDouble(std::string(text.substr(0, end)), &value)) {
    return std::nullopt;
  }
  const std::string unit = base::ToLowerASCII(text.substr(end));
  // Everything becomes degrees: 0.5turn is 180, 100grad is 90, and pi rad is 180. A bare number is
  // refused unless it is 0, so rotate(0) works and rotate(45) does not.
  if (angle) {
    if (unit == "deg") {
      return value;
    }
    if (unit == "rad") {
      return value * 180 / M_PI;
    }
    if (unit == "grad") {
      return value * 0.9;
    }
    if (unit == "turn") {
      return value * 360;
    }
    return unit.empty() && value == 0 ? std::optional<double>(0) : std::nullopt;
  }
  // Lengths follow the same rule: "10px" and "0" pass, while "10", "2em" and "50%" give nothing,
  // which fails the whole list. Other arguments, such as scale factors, must have no unit at all.
  if (length) {
    return unit == "px" || (unit.empty() && value == 0) ? std::optional<double>(value)
                                                         : std::nullopt;
  }
  return unit.empty() ? std::optional<double>(value) : std::nullopt;
}

// A CSS transform list ("none", or functions one after another), or
// nothing for text it does not read.
std::optional<canvas::Matrix> ParseTransformList(std::string_view text) {
  text = base::TrimWhitespaceASCII(text, base::TRIM_ALL);
  canvas::Matrix result;
  if (text.empty() || base::EqualsCaseInsensitiveASCII(text, "none")) {
    return result;
  }
  while (!text.empty()) {
    // One function lies between the first opening and the first closing parenthesis, so nesting is
    // not read: "translate(calc(1px))" is cut to the argument "calc(1px", which TransformNumber
    // refuses. Each round takes off at least the closing parenthesis, so the loop ends.
    const size_t open = text.find('(');
    const size_t close = text.find(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
      return std::nullopt;
    }
    const std::string name =
        base::ToLowerASCII(base::TrimWhitespaceASCII(text.substr(0, open), base::TRIM_ALL));
    // Empty pieces are kept on purpose. "translate(1px,)" splits into "1px" and an empty piece,
    // which is no number, so the stray comma fails the list instead of passing unnoticed.
    std::vector<std::string_view> parts = base::SplitStringPiece(
        text.substr(open + 1, close - open - 1), ",", base::TRIM_WHITESPACE,
        base::SPLIT_WANT_ALL);
    text = base::TrimWhitespaceASCII(text.substr(close + 1), base::TRIM_ALL);
    // The beginning of the name decides how arguments are read, and the branches below decide
    // whether the function is known. "rotatex(10deg)" is read as an angle and still ends in the
    // last branch, which refuses it.
    const bool is_angle = name.starts_with("rotate") || name.starts_with("skew");
    const bool is_length = name.starts_with("translate");
    std::vector<double> n;
    for (std::string_view part : parts) {
      std::optional<double> value = TransformNumber(part, is_length, is_angle);
      if (!value) {
        return std::nullopt;
      }
      n.push_back(*value);
    }
    const size_t count = n.size();
    canvas::Matrix step;
    if (name == "matrix" && count == 6) {
      step = canvas::Matrix::From2D(n[0], n[1], n[2], n[3], n[4], n[5]);
    } else if (name == "matrix3d" && count == 16) {
      for (int i = 0; i < 16; ++i) {
        step.Set(i / 4 + 1, i % 4 + 1, n[i]);
      }
      // The form makes it 3D whatever its numbers are, just as a sequence of 16 numbers does in
      // the constructor.
      step.is_2d = false;
    } else if (name == "translate" && (count == 1 || count == 2)) {
      // A missing second value is 0 here and for skew, so translate(5px) moves along x alone.
      step = canvas::Matrix::Translation(n[0], count == 2 ? n[1] : 0, 0);
    } else if (name == "translatex" && count == 1) {
      step = canvas::Matrix::Translation(n[0], 0, 0);
    } else if (name == "translatey" && count == 1) {
      step = canvas::Matrix::Translation(0, n[0], 0);
    } else if (name == "scale" && (count == 1 || count == 2)) {
      // A missing second value copies the first here, so scale(2) doubles both axes, where a
      // default of 0 would flatten the picture.
      step = canvas::Matrix::Scaling(n[0], count == 2 ? n[1] : n[0], 1);
    } else if (name == "scalex" && count == 1) {
      step = canvas::Matrix::Scaling(n[0], 1, 1);
    } else if (name == "scaley" && count == 1) {
      step = canvas::Matrix::Scaling(1, n[0], 1);
    } else if ((name == "rotate" || name == "rotatez") && count == 1) {
      step = canvas::Matrix::Rotation(0, 0, 1, n[0]);
    } else if (name == "skew" && (count == 1 || count == 2)) {
      step = canvas::Matrix::Skew(n[0], count == 2 ? n[1] : 0);
    } else if (name == "skewx" && count == 1) {
      step = canvas::Matrix::Skew(n[0], 0);
    } else if (name == "skewy" && count == 1) {
      step = canvas::Matrix::Skew(0, n[0]);
    } else {
      return std::nullopt;
    }
    // Multiplied on the right in list order, as CSS defines it, so the last function reaches a
    // point first. With "translate(10px) scale(2)" an x of 1 is scaled to 2 and then moved to 12.
    result = result.Times(step);
  }
  return result;
}

// The constructors' init: nothing, a transform list, or 6 or 16 numbers.
std::optional<canvas::Matrix> MatrixFromConstructorInit(JSContext* cx, JS::HandleValue init,
                                                        const char* name) {
  const std::string what = std::string("Failed to construct '") + name + "'";
  if (init.isUndefined()) {
    return canvas::Matrix();
  }
  // An object is taken as a sequence, which runs its iterator. Whatever else is not undefined,
  // null and numbers included, is turned into text and read as a transform list.
  if (init.isObject()) {
    std::vector<double> numbers;
    if (!script::idl::ToUnrestrictedDoubleSequence(cx, init, what + ": parameter 1",
                                                   &numbers)) {
      return std::nullopt;
    }
    if (numbers.size() == 6) {
      return canvas::Matrix::From2D(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4],
                                    numbers[5]);
    }
    if (numbers.size() == 16) {
      canvas::Matrix matrix;
      for (int i = 0; i < 16; ++i) {
        matrix.Set(i / 4 + 1, i % 4 + 1, numbers[i]);
      }
      // Sixteen numbers make a 3D matrix even when they describe a flat transform, while six make
      // a 2D one. The numbers are in the order m11, m12, m13, m14, m21, so number 4 is Set(2, 1).
      matrix.is_2d = false;
      return matrix;
    }
    script::idl::ThrowTypeError(cx, what + ": The sequence must contain 6 elements for a 2D "
                                           "matrix or 16 elements for a 3D matrix.");
    return std::nullopt;
  }
  std::optional<std::string> text = script::idl::ToDomString(cx, init);
  if (!text) {
    return std::nullopt;
  }
  std::optional<canvas::Matrix> parsed = ParseTransformList(*text);
  // A failed conversion to text has thrown already and returned above. ParseTransformList throws
  // nothing itself, so its failure gets the SyntaxError here.
  if (!parsed) {
    script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kSyntaxError,
                                   what + ": Failed to parse '" + *text + "'.");
  }
  return parsed;
}

bool NewDOMMatrixReadOnly(JSContext* cx, JS::CallArgs& args, JS::HandleValue init) {
  std::optional<canvas::Matrix> matrix = MatrixFromConstructorInit(cx, init, "DOMMatrixReadOnly");
  return matrix && ReturnMatrix(cx, args, *matrix, /*writable=*/false);
}
bool NewDOMMatrix(JSContext* cx, JS::CallArgs& args, JS::HandleValue init) {
  std::optional<canvas::Matrix> matrix = MatrixFromConstructorInit(cx, init, "DOMMatrix");
  return matrix && ReturnMatrix(cx, args, *matrix);
}
bool DOMMatrixReadOnlyFromMatrix(JSContext* cx, JS::CallArgs& args,
                                 const script::DOMMatrixInit& init) {
  std::optional<canvas::Matrix> matrix =
      MatrixFromInit(cx, init, "Failed to execute 'fromMatrix' on 'DOMMatrixReadOnly'");
  return matrix && ReturnMatrix(cx, args, *matrix, /*writable=*/false);
}
bool DOMMatrixFromMatrix(JSContext* cx, JS::CallArgs& args, const script::DOMMatrixInit& init) {
  std::optional<canvas::Matrix> matrix =
      MatrixFromInit(cx, init, "Failed to execute 'fromMatrix' on 'DOMMatrix'");
  return matrix && ReturnMatrix(cx, args, *matrix);
}

// The numbers: a..f and m11..m44; setting a 3D one to other than its
// default makes the matrix 3D.
#define MATRIX_MEMBER(Name, i, j)                                                   \
  double Matrix##Name(canvas::Matrix* m) {                                          \
    return m->Get(i, j);                                                            \
  }                                                                                 \
  bool SetMatrix##Name(JSContext*, Args&, canvas::Matrix* m, double value) {        \
    m->Set(i, j, value);                                                            \
    const bool two_d_member = (i <= 2 || i == 4) && j <= 2;                         \
    if (!two_d_member && value != (i == j ? 1 : 0)) {                               \
      m->is_2d = false;                                                             \
    }                                                                               \
    return true;                                                                    \
  }
// A to F are second names for cells that M11 to M42 reach as well, so setting one shows in the
// other. Setting M33 to 1 or M34 to 0 leaves is_2d alone, while M34 to 0.5 clears it. These
// setters only clear the flag: putting M34 back to 0 does not make the matrix 2D again.
MATRIX_MEMBER(A, 1, 1)
MATRIX_MEMBER(B, 1, 2)
MATRIX_MEMBER(C, 2, 1)
MATRIX_MEMBER(D, 2, 2)
MATRIX_MEMBER(E, 4, 1)
MATRIX_MEMBER(F, 4, 2)
MATRIX_MEMBER(M11, 1, 1)
MATRIX_MEMBER(M12, 1, 2)
MATRIX_MEMBER(M13, 1, 3)
MATRIX_MEMBER(M14, 1, 4)
MATRIX_MEMBER(M21, 2, 1)
MATRIX_MEMBER(M22, 2, 2)
MATRIX_MEMBER(M23, 2, 3)
MATRIX_MEMBER(M24, 2, 4)
MATRIX_MEMBER(M31, 3, 1)
MATRIX_MEMBER(M32, 3, 2)
MATRIX_MEMBER(M33, 3, 3)
MATRIX_MEMBER(M34, 3, 4)
MATRIX_MEMBER(M41, 4, 1)
MATRIX_MEMBER(M42, 4, 2)
MATRIX_MEMBER(M43, 4, 3)
MATRIX_MEMBER(M44, 4, 4)
#undef MATRIX_MEMBER
bool MatrixIs2D(canvas::Matrix* m) {
  return m->is_2d;
}
bool MatrixIsIdentity(canvas::Matrix* m) {
  return m->IsIdentity();
}

// The transforms, each on a copy (the read-only interface's) or on the
// matrix itself (the writable one's ...Self), which it returns.
canvas::Matrix Scaled(const canvas::Matrix& m, double sx, std::optional<double> sy, double sz,
                      double ox, double oy, double oz) {
  // Scales about a point: move the origin there, scale, and move it back. With sx 2 and ox 10, an
  // x of 10 stays at 10 and an x of 11 goes to 12. A missing sy follows sx, while sz is a factor
  // of its own.
  return m.Times(canvas::Matrix::Translation(ox, oy, oz))
      .Times(canvas::Matrix::Scaling(sx, sy.value_or(sx), sz))
      .Times(canvas::Matrix::Translation(-ox, -oy, -oz));
}
canvas::Matrix Rotated(const canvas::Matrix& m, double rx, std::optional<double> ry,
                       std::optional<double> rz) {
  // One angle alone turns round z.
  if (!ry && !rz) {
    rz = rx;
    rx = 0;
  }
  // rotate(90) came in as rx alone and is by now z 90 with x 0, while rotate(10, 20) keeps x 10
  // and y 20 and takes z as 0. Rotations do not commute, so the order z, y, x is part of the
  // result.
  return m.Times(canvas::Matrix::Rotation(0, 0, 1, rz.value_or(0)))
      .Times(canvas::Matrix::Rotation(0, 1, 0, ry.value_or(0)))
      .Times(canvas::Matrix::Rotation(1, 0, 0, rx));
}
bool MatrixTranslate(JSContext* cx, Args& args, canvas::Matrix* m, double tx, double ty,
                     double tz) {
  return ReturnMatrix(cx, args, m->Times(canvas::Matrix::Translation(tx, ty, tz)));
}
bool MatrixScale(JSContext* cx, Args& args, canvas::Matrix* m, double sx,
                 const std::optional<double>& sy, double sz, double ox, double oy, double oz) {
  return ReturnMatrix(cx, args, Scaled(*m, sx, sy, sz, ox, oy, oz));
}
bool MatrixScaleNonUniform(JSContext* cx, Args& args, canvas::Matrix* m, double sx, double sy) {
  return ReturnMatrix(cx, args, m->Times(canvas::Matrix::Scaling(sx, sy, 1)));
}
bool MatrixScale3d(JSContext* cx, Args& args, canvas::Matrix* m, double scale, double ox,
                   double oy, double oz) {
  // One factor serves all three axes here, where scale takes z separately.
  return ReturnMatrix(cx, args, Scaled(*m, scale, scale, scale, ox, oy, oz));
}
bool MatrixRotate(JSContext* cx, Args& args, canvas::Matrix* m, double rx,
                  const std::optional<double>& ry, const std::optional<double>& rz) {
  return ReturnMatrix(cx, args, Rotated(*m, rx, ry, rz));
}
bool MatrixRotateFromVector(JSContext* cx, Args& args, canvas::Matrix* m, double x, double y) {
  // atan2 gives radians and Rotation is fed degrees, as elsewhere in these natives: the vector 0,
  // 1 becomes 90 and 1, 1 becomes 45. The zero vector has no direction and is taken as no
  // rotation.
  const double degrees = x == 0 && y == 0 ? 0 : std::atan2(y, x) * 180 / M_PI;
  return ReturnMatrix(cx, args, m->Times(canvas::Matrix::Rotation(0, 0, 1, degrees)));
}
bool MatrixRotateAxisAngle(JSContext* cx, Args& args, canvas::Matrix* m, double x, double y,
                           double z, double angle) {
  return ReturnMatrix(cx, args, m->Times(canvas::Matrix::Rotation(x, y, z, angle)));
}
bool MatrixSkewX(JSContext* cx, Args& args, canvas::Matrix* m, double sx) {
  return ReturnMatrix(cx, args, m->Times(canvas::Matrix::Skew(sx, 0)));
}
bool MatrixSkewY(JSContext* cx, Args& args, canvas::Matrix* m, double sy) {
  return ReturnMatrix(cx, args, m->Times(canvas::Matrix::Skew(0, sy)));
}
bool MatrixMultiply(JSContext* cx, Args& args, canvas::Matrix* m,
                    const script::DOMMatrixInit& init) {
  std::optional<canvas::Matrix> other =
      MatrixFromInit(cx, init, "Failed to execute 'multiply' on 'DOMMatrixReadOnly'");
  return other && ReturnMatrix(cx, args, m->Times(*other));
}
bool MatrixFlipX(JSContext* cx, Args& args, canvas::Matrix* m) {
  return ReturnMatrix(cx, args, m->Times(canvas::Matrix::From2D(-1, 0, 0, 1, 0, 0)));
}
bool MatrixFlipY(JSContext* cx, Args& args, canvas::Matrix* m) {
  return ReturnMatrix(cx, args, m->Times(canvas::Matrix::From2D(1, 0, 0, -1, 0, 0)));
}
bool MatrixInverse(JSContext* cx, Args& args, canvas::Matrix* m) {
  return ReturnMatrix(cx, args, m->Inverse());
}
bool MatrixTransformPoint(JSContext* cx, Args& args, canvas::Matrix* m,
                          const script::DOMPointInit& point) {
  return ReturnPoint(cx, args, m->Apply({point.x, point.y, point.z, point.w}));
}
// The sixteen numbers, m11 m12 m13 m14 m21 ... m44.
template <typename Element>
bool ReturnMatrixArray(JSContext* cx, Args& args, const canvas::Matrix& m,
                       JSObject* (*make)(JSContext*, size_t)) {
  JS::RootedObject array(cx, make(cx, 16));
  if (!array) {
    return false;
  }
  for (int i = 0; i < 16; ++i) {
    // Index 5 is Get(2, 2), so the array runs through the numbers in the order m11, m12, m13, m14,
    // m21. The cast to Element rounds to float for the Float32Array before the number is stored.
    JS::RootedValue value(cx, JS::DoubleValue(static_cast<Element>(m.Get(i / 4 + 1, i % 4 + 1))));
    if (!JS_SetElement(cx, array, i, value)) {
      return false;
    }
  }
  args.rval().setObject(*array);
  return true;
}
bool MatrixToFloat32Array(JSContext* cx, Args& args, canvas::Matrix* m) {
  return ReturnMatrixArray<float>(cx, args, *m, JS_NewFloat32Array);
}
bool MatrixToFloat64Array(JSContext* cx, Args& args, canvas::Matrix* m) {
  return ReturnMatrixArray<double>(cx, args, *m, JS_NewFloat64Array);
}
// A number as script writes it.
bool AppendNumber(JSContext* cx, double value, std::string* out) {
  // The engine's own number conversion is used so that the text matches what script would print: 1
  // gives "1" and 0.5 gives "0.5", without padding zeros.
  JS::RootedValue number(cx, JS::DoubleValue(value));
  std::optional<std::string> text = script::idl::ToDomString(cx, number);
  if (!text) {
    return false;
  }
  out->append(*text);
  return true;
}
bool MatrixToString(JSContext* cx, Args& args, canvas::Matrix* m) {
  if (!m->IsFinite()) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kInvalidStateError,
        "Failed to execute 'toString' on 'DOMMatrixReadOnly': Cannot be serialized with "
        "NaN or Infinity values.");
  }
  // A 2D matrix lists six numbers, so the identity reads "matrix(1, 0, 0, 1, 0, 0)". Otherwise
  // `members` is empty and the loops fill `all` with the sixteen from m11 to m44. The is_2d flag
  // decides this, not the numbers, so a flat matrix marked 3D prints as matrix3d.
  std::string text = m->is_2d ? "matrix(" : "matrix3d(";
  const std::vector<std::pair<int, int>> members =
      m->is_2d ? std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {4, 1}, {4, 2}}
               : std::vector<std::pair<int, int>>{};
  std::vector<std::pair<int, int>> all = members;
  if (!m->is_2d) {
    for (int i = 1; i <= 4; ++i) {
      for (int j = 1; j <= 4; ++j) {
        all.emplace_back(i, j);
      }
    }
  }
  for (size_t k = 0; k < all.size(); ++k) {
    if (k) {
      text += ", ";
    }
    if (!AppendNumber(cx, m->Get(all[k].first, all[k].second), &text)) {
      return false;
    }
  }
  return script::ReturnString(cx, args, text + ")");
}
// A plain object of `members`, in their order (as toJSON lists the
// attributes).
bool ReturnMembers(JSContext* cx, Args& args,
                   const std::vector<std::pair<std::string, JS::Value>>& members) {
  // The values wait in an ordinary vector that the collector does not trace. The callers here pass
  // doubles and booleans, which hold no heap pointer; a string or an object would need rooting
  // first, because making this object may collect.
  JS::RootedObject object(cx, JS_NewPlainObject(cx));
  if (!object) {
    return false;
  }
  JS::RootedValue value(cx);
  for (const auto& [name, member] : members) {
    value = member;
    if (!JS_DefineProperty(cx, object, name.c_str(), value, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  args.rval().setObject(*object);
  return true;
}
bool MatrixToJson(JSContext* cx, Args& args, canvas::Matrix* m) {
  // Gives 24 members in a fixed order: the six short names, the sixteen long ones, then is2D and
  // isIdentity. Both names of a cell are listed, so the value of `a` appears again as `m11`.
  std::vector<std::pair<std::string, JS::Value>> members;
  const char* const kTwoD[] = {"a", "b", "c", "d", "e", "f"};
  const std::pair<int, int> kTwoDMembers[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {4, 1}, {4, 2}};
  for (size_t k = 0; k < 6; ++k) {
    members.emplace_back(kTwoD[k],
                         JS::DoubleValue(m->Get(kTwoDMembers[k].first, kTwoDMembers[k].second)));
  }
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      members.emplace_back(base::StringPrintf("m%d%d", i, j), JS::DoubleValue(m->Get(i, j)));
    }
  }
  members.emplace_back("is2D", JS::BooleanValue(m->is_2d));
  members.emplace_back("isIdentity", JS::BooleanValue(m->IsIdentity()));
  return ReturnMembers(cx, args, members);
}
bool MatrixMultiplySelf(JSContext* cx, Args& args, canvas::Matrix* m,
                        const script::DOMMatrixInit& init) {
  std::optional<canvas::Matrix> other =
      MatrixFromInit(cx, init, "Failed to execute 'multiplySelf' on 'DOMMatrix'");
  // The matrix changes only after the dictionary was accepted, so a refused argument leaves it as
  // it was. Returning `this` is what lets a page chain the ...Self calls.
  if (!other) {
    return false;
  }
  *m = m->Times(*other);
  args.rval().set(args.thisv());
  return true;
}
bool MatrixPreMultiplySelf(JSContext* cx, Args& args, canvas::Matrix* m,
                           const script::DOMMatrixInit& init) {
  // The difference from multiplySelf is the side: here the other matrix stands on the left of the
  // product. For a translation and a scale the two orders give different results.
  std::optional<canvas::Matrix> other =
      MatrixFromInit(cx, init, "Failed to execute 'preMultiplySelf' on 'DOMMatrix'");
  if (!other) {
    return false;
  }
  *m = other->Times(*m);
  args.rval().set(args.thisv());
  return true;
}
// The callers work out the new value from the old matrix first and pass it as a temporary, so the
// assignment cannot disturb its own input.
bool ReturnSelf(Args& args, canvas::Matrix* m, const canvas::Matrix& value) {
  *m = value;
  args.rval().set(args.thisv());
  return true;
}
bool MatrixTranslateSelf(JSContext*, Args& args, canvas::Matrix* m, double tx, double ty,
                         double tz) {
  return ReturnSelf(args, m, m->Times(canvas::Matrix::Translation(tx, ty, tz)));
}
bool MatrixScaleSelf(JSContext*, Args& args, canvas::Matrix* m, double sx,
                     const std::optional<double>& sy, double sz, double ox, double oy,
                     double oz) {
  return ReturnSelf(args, m, Scaled(*m, sx, sy, sz, ox, oy, oz));
}
bool MatrixRotateSelf(JSContext*, Args& args, canvas::Matrix* m, double rx,
                      const std::optional<double>& ry, const std::optional<double>& rz) {
  return ReturnSelf(args, m, Rotated(*m, rx, ry, rz));
}
bool MatrixSkewXSelf(JSContext*, Args& args, canvas::Matrix* m, double sx) {
  return ReturnSelf(args, m, m->Times(canvas::Matrix::Skew(sx, 0)));
}
bool MatrixSkewYSelf(JSContext*, Args& args, canvas::Matrix* m, double sy) {
  return ReturnSelf(args, m, m->Times(canvas::Matrix::Skew(0, sy)));
}
bool MatrixInvertSelf(JSContext*, Args& args, canvas::Matrix* m) {
  return ReturnSelf(args, m, m->Inverse());
}

bool NewDOMPointReadOnly(JSContext* cx, JS::CallArgs& args, double x, double y, double z,
                         double w) {
  return ReturnPoint(cx, args, {x, y, z, w}, /*writable=*/false);
}
bool NewDOMPoint(JSContext* cx, JS::CallArgs& args, double x, double y, double z, double w) {
  return ReturnPoint(cx, args, {x, y, z, w});
}
bool DOMPointReadOnlyFromPoint(JSContext* cx, JS::CallArgs& args,
                               const script::DOMPointInit& p) {
  return ReturnPoint(cx, args, {p.x, p.y, p.z, p.w}, /*writable=*/false);
}
bool DOMPointFromPoint(JSContext* cx, JS::CallArgs& args, const script::DOMPointInit& p) {
  return ReturnPoint(cx, args, {p.x, p.y, p.z, p.w});
}
#define POINT_MEMBER(Name, index)                                          \
  double Point##Name(Point* p) {                                           \
    return (*p)[index];                                                    \
  }                                                                        \
  bool SetPoint##Name(JSContext*, Args&, Point* p, double value) {         \
    (*p)[index] = value;                                                   \
    return true;                                                           \
  }
// The indexes are the order in which the constructors, PointToJson and Matrix::Apply take the four
// numbers.
POINT_MEMBER(X, 0)
POINT_MEMBER(Y, 1)
POINT_MEMBER(Z, 2)
POINT_MEMBER(W, 3)
#undef POINT_MEMBER
bool PointMatrixTransform(JSContext* cx, Args& args, Point* p,
                          const script::DOMMatrixInit& init) {
  std::optional<canvas::Matrix> matrix =
      MatrixFromInit(cx, init, "Failed to execute 'matrixTransform' on 'DOMPointReadOnly'");
  return matrix && ReturnPoint(cx, args, matrix->Apply(*p));
}
bool PointToJson(JSContext* cx, Args& args, Point* p) {
  return ReturnMembers(cx, args, {{"x", JS::DoubleValue((*p)[0])},
                                  {"y", JS::DoubleValue((*p)[1])},
                                  {"z", JS::DoubleValue((*p)[2])},
                                  {"w", JS::DoubleValue((*p)[3])}});
}

bool Canvas2DGetTransform(JSContext* cx, Args& args, Entry* e) {
  // A matrix made from the transform as it is now. A page can change the one it gets without
  // moving the canvas; it has to go through setTransform for that.
  const std::array<double, 6> t = e->raster->transform();
  return ReturnMatrix(cx, args, canvas::Matrix::From2D(t[0], t[1], t[2], t[3], t[4], t[5]));
}

// --- TextMetrics ---------------------------------------------------------------

canvas::TextMetrics* ThisTextMetrics(JSContext* cx, const JS::CallArgs& args) {
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  auto* metrics = object && JS::GetClass(object) == &kTextMetricsClass
                      ? JS::GetMaybePtrFromReservedSlot<canvas::TextMetrics>(object, 0)
                      : nullptr;
  if (!metrics) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
  }
  return metrics;
}
#define TEXT_METRICS_MEMBER(Name, field)            \
  double TextMetrics##Name(canvas::TextMetrics* m) { \
    return m->field;                                 \
  }
TEXT_METRICS_MEMBER(Width, width)
TEXT_METRICS_MEMBER(ActualBoundingBoxLeft, actual_bounding_box_left)
TEXT_METRICS_MEMBER(ActualBoundingBoxRight, actual_bounding_box_right)
TEXT_METRICS_MEMBER(FontBoundingBoxAscent, font_bounding_box_ascent)
TEXT_METRICS_MEMBER(FontBoundingBoxDescent, font_bounding_box_descent)
TEXT_METRICS_MEMBER(ActualBoundingBoxAscent, actual_bounding_box_ascent)
TEXT_METRICS_MEMBER(ActualBoundingBoxDescent, actual_bounding_box_descent)
TEXT_METRICS_MEMBER(EmHeightAscent, font_bounding_box_ascent)
TEXT_METRICS_MEMBER(EmHeightDescent, font_bounding_box_descent)
#undef TEXT_METRICS_MEMBER
// The em box is the font's own box (above); the baselines are placed by
// it from the alphabetic one (hanging at 80% of the ascent, ideographic
// at the descent).
double TextMetricsHangingBaseline(canvas::TextMetrics* m) {
  // Baselines are distances from the alphabetic one, positive upwards. With an ascent of 10 and a
  // descent of 3, the hanging baseline is 8, the alphabetic one 0 and the ideographic one -3.
  return m->font_bounding_box_ascent * 0.8;
}
double TextMetricsAlphabeticBaseline(canvas::TextMetrics*) {
  return 0;
}
double TextMetricsIdeographicBaseline(canvas::TextMetrics* m) {
  return -m->font_bounding_box_descent;
}

// --- createImageBitmap --------------------------------------------------------

using BitmapSourceUnion = script::
    HTMLImageElementOrHTMLCanvasElementOrHTMLVideoElementOrOffscreenCanvasOrImageBitmapOrImageDataOrObject;
constexpr char kCreateImageBitmap[] = "Failed to execute 'createImageBitmap' on 'Window'";
// keepBlobReader stores blob.js's reader function under this name, and BlobBytes fetches it.
constexpr char kBlobReaderKey[] = "canvas.blobReader";

// Throws and returns false, so that a caller can return the call itself. The glue of
// createImageBitmap is what makes the exception a rejected promise.
bool RejectInvalid(JSContext* cx, const std::string& why) {
  return script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kInvalidStateError,
                                        std::string(kCreateImageBitmap) + ": " + why);
}

// The bytes of a Blob, or of the Blob an object URL names (a string),
// through blob.js's reader; none for anything else.
std::optional<std::string> BlobBytes(JSContext* cx, script::ScriptContext* context,
                                     JS::HandleValue blob_or_url) {
  JS::RootedValue reader(cx);
  // A world in which blob.js did not hand over its reader gets nothing, with no call made. Nothing
  // also comes back when the reader throws, and its exception is then left pending, so a caller
  // has to test for it or clear it.
  if (!context || !context->GetPrivate(kBlobReaderKey, &reader) || !reader.isObject()) {
    return std::nullopt;
  }
  JS::RootedValue result(cx);
  if (!JS::Call(cx, JS::UndefinedHandleValue, reader, JS::HandleValueArray(blob_or_url),
                &result) ||
      !result.isString()) {
    return std::nullopt;
  }
  // A string of byte-valued characters.
  JS::RootedString text(cx, result.toString());
  std::string bytes;
  bytes.reserve(JS_GetStringLength(text));
  for (size_t i = 0; i < JS_GetStringLength(text); ++i) {
    char16_t c = 0;
    if (!JS_GetStringCharAt(cx, text, i, &c)) {
      return std::nullopt;
    }
    // A character stands for one byte, so U+00E9 becomes the byte 0xE9 and zero bytes pass through
    // like the rest. The mask keeps the low eight bits.
    bytes.push_back(static_cast<char>(c & 0xff));
  }
  return bytes;
}

// The pixels of a createImageBitmap source and whether they are the
// page's; none with an exception thrown.
struct BitmapSource {
  std::shared_ptr<const canvas::Bitmap> pixels;
  bool origin_clean = true;
};
std::optional<BitmapSource> ResolveBitmapSource(JSContext* cx, RenderFrame* frame,
                                                const BitmapSourceUnion& image) {
  using Kind = BitmapSourceUnion::Kind;
  if (image.kind == Kind::kImageData) {
    JS::RootedObject data(cx, &JS::GetReservedSlot(image.image_data_value, 0).toObject());
    const int width = static_cast<int>(ImageDataWidth(image.image_data_value));
    const int height = static_cast<int>(ImageDataHeight(image.image_data_value));
    std::vector<uint8_t> rgba;
    {
      JS::AutoCheckCannotGC nogc;
      bool shared = false;
      size_t length = 0;
      uint8_t* bytes = nullptr;
      js::GetUint8ClampedArrayLengthAndData(data, &length, &shared, &bytes);
      // Compares the array's real length with what the sides call for, worked out in size_t.
      // BitmapFromRgba below is given a pointer and two sides and no length, so a buffer that was
      // detached has to be caught before it.
      if (length != size_t{4} * width * height) {
        RejectInvalid(cx, "The ImageData's buffer is detached.");
        return std::nullopt;
      }
      rgba.assign(bytes, bytes + length);
    }
    return BitmapSource{std::make_shared<const canvas::Bitmap>(
                            canvas::BitmapFromRgba(rgba.data(), width, height)),
                        true};
  }
  if (image.kind == Kind::kObject) {
    JS::RootedValue blob(cx, JS::ObjectValue(*image.object_value));
    std::optional<std::string> bytes =
        BlobBytes(cx, script::ScriptContext::FromCurrentRealm(cx), blob);
    if (!bytes) {
      // If the reader threw, that exception is the better report and is kept. Otherwise the object
      // was not something it could read, which is a TypeError about the argument's type.
      if (!JS_IsExceptionPending(cx)) {
        script::idl::ThrowTypeError(
            cx, std::string(kCreateImageBitmap) +
                    ": The provided value is not of type '(Blob or HTMLCanvasElement or "
                    "HTMLImageElement or HTMLVideoElement or ImageBitmap or ImageData or "
                    "OffscreenCanvas)'.");
      }
      return std::nullopt;
    }
    // A raster image, or an SVG one drawn at its natural size.
    std::optional<canvas::Bitmap> pixels = canvas::DecodeImage(*bytes, kMaxImageBitmapPixels);
    // The raster decoder goes first and the SVG reading runs only when it gave nothing. An SVG
    // whose size cannot be found leaves `pixels` empty and is rejected with the rest. One pixel
    // limit applies to both.
    if (!pixels && LooksLikeSvg(*bytes)) {
      if (std::optional<ImageSize> size = SvgImageSize(*bytes)) {
        pixels = RasterizeSvgImage(*bytes, static_cast<int>(size->width),
                                   static_cast<int>(size->height), kMaxImageBitmapPixels);
      }
    }
    if (!pixels) {
      RejectInvalid(cx, "The source image could not be decoded.");
      return std::nullopt;
    }
    return BitmapSource{std::make_shared<const canvas::Bitmap>(std::move(*pixels)), true};
  }
  // The sources drawImage takes, resolved as it resolves them.
  ImageSourceUnion drawn(cx);
  switch (image.kind) {
    case Kind::kHTMLImageElement:
      drawn.kind = ImageSourceUnion::Kind::kHTMLImageElement;
      drawn.htmlimage_element_value = image.htmlimage_element_value;
      break;
    case Kind::kHTMLCanvasElement:
      drawn.kind = ImageSourceUnion::Kind::kHTMLCanvasElement;
      drawn.htmlcanvas_element_value = image.htmlcanvas_element_value;
      break;
    case Kind::kHTMLVideoElement:
      drawn.kind = ImageSourceUnion::Kind::kHTMLVideoElement;
      drawn.htmlvideo_element_value = image.htmlvideo_element_value;
      break;
    case Kind::kOffscreenCanvas:
      drawn.kind = ImageSourceUnion::Kind::kOffscreenCanvas;
      drawn.offscreen_canvas_value = image.offscreen_canvas_value;
      break;
    // ImageData and plain objects have returned by now and the other four kinds have cases, so
    // what is left is an ImageBitmap.
    default:
      drawn.kind = ImageSourceUnion::Kind::kImageBitmap;
      drawn.image_bitmap_value = image.image_bitmap_value;
      break;
  }
  ImageSource source;
  switch (ResolveImageSource(cx, frame, drawn, kCreateImageBitmap, &source)) {
    case SourceUse::kFailed:
      return std::nullopt;
    case SourceUse::kNothing:
      if ((image.kind == Kind::kHTMLCanvasElement || image.kind == Kind::kOffscreenCanvas) &&
          source.width > 0 && source.height > 0) {
        // A canvas nothing has drawn on yet: its size, transparent.
        canvas::Bitmap clear;
        clear.width = source.width;
        clear.height = source.height;
        clear.pixels.assign(static_cast<size_t>(source.width) * source.height, 0);
        return BitmapSource{std::make_shared<const canvas::Bitmap>(std::move(clear)),
                            source.origin_clean};
      }
      RejectInvalid(cx, "The image source has no pixels yet (not loaded, or a video).");
      return std::nullopt;
    case SourceUse::kDraw:
      break;
  }
  BitmapSource out;
  out.origin_clean = source.origin_clean;
  // A raster is copied and pixels read for this use are moved, so later drawing on the canvas does
  // not change the bitmap. An image's bitmap is shared without a copy.
  out.pixels = source.raster ? std::make_shared<const canvas::Bitmap>(source.raster->ToBitmap())
               : source.read ? std::make_shared<const canvas::Bitmap>(std::move(*source.read))
                             : source.bitmap;
  return out;
}

// Both forms: the crop (the whole source unless given), the size it is
// scaled to, then a new bitmap in a settled promise (a refusal becomes the
// promise's rejection in the glue).
bool CreateImageBitmapFrom(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                           const BitmapSourceUnion& image,
                           std::optional<std::array<int64_t, 4>> rect,
                           const script::ImageBitmapOptions& options) {
  // The sizes are refused before the source is looked at, so a crop of width 0 is reported as such
  // even when the image is broken. It also means that a given crop has no zero side by the time
  // the scaling below divides by it.
  if (rect && ((*rect)[2] == 0 || (*rect)[3] == 0)) {
    return script::idl::ThrowRangeError(
        cx, std::string(kCreateImageBitmap) + ": The crop rect " +
                ((*rect)[2] == 0 ? "width" : "height") + " is 0.");
  }
  if ((options.resizeWidth && *options.resizeWidth == 0) ||
      (options.resizeHeight && *options.resizeHeight == 0)) {
    return RejectInvalid(cx, "The resize width or height is 0.");
  }
  std::optional<BitmapSource> source = ResolveBitmapSource(cx, frame, image);
  if (!source) {
    return false;
  }
  ImageBitmapCrop crop;
  // The rectangle is in int64, so negating or adding the smallest int32 stays in range. For {10,
  // 10, -4, 5} the crop starts at x 6 and y 10 and is 4 by 5.
  if (rect) {
    // A negative width or height reaches back from the corner given.
    crop.x = (*rect)[2] < 0 ? (*rect)[0] + (*rect)[2] : (*rect)[0];
    crop.y = (*rect)[3] < 0 ? (*rect)[1] + (*rect)[3] : (*rect)[1];
    crop.width = (*rect)[2] < 0 ? -(*rect)[2] : (*rect)[2];
    crop.height = (*rect)[3] < 0 ? -(*rect)[3] : (*rect)[3];
  } else {
    crop.width = source->pixels->width;
    crop.height = source->pixels->height;
  }
  // The size: as asked, one side from the other keeping the crop's shape.
  crop.output_width = options.resizeWidth ? int64_t{*options.resizeWidth} : crop.width;
  crop.output_height = options.resizeHeight ? int64_t{*options.resizeHeight} : crop.height;
  // Both sides were first set to the request or to the crop's own size, and these branches replace
  // the one that was not asked for. A crop of 100 by 50 with resizeWidth 33 gets a height of 50 *
  // 33 / 100 = 16.5, rounded up to 17. Rounding up keeps a thin crop from ending at 0. With both
  // sides given, or neither, nothing is replaced.
  if (options.resizeWidth && !options.resizeHeight) {
    crop.output_height = static_cast<int64_t>(
        std::ceil(static_cast<double>(crop.height) * *options.resizeWidth / crop.width));
  } else if (options.resizeHeight && !options.resizeWidth) {
    crop.output_width = static_cast<int64_t>(
        std::ceil(static_cast<double>(crop.width) * *options.resizeHeight / crop.height));
  }
  crop.flip_y = options.imageOrientation == "flipY";
  crop.pixelated = options.resizeQuality == "pixelated";
  std::optional<canvas::Bitmap> pixels = CropImageBitmap(*source->pixels, crop);
  if (!pixels) {
    return RejectInvalid(cx, "The bitmap would be too large.");
  }
  JS::RootedObject bitmap(
      cx, NewImageBitmap(cx, std::make_shared<const canvas::Bitmap>(std::move(*pixels)),
                         source->origin_clean));
  if (!bitmap) {
    return false;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*bitmap));
  // This calls the engine's original Promise.resolve, so a page that has replaced its own Promise
  // does not change what is returned. The bitmap is rooted through `value` while the promise is
  // made.
  JSObject* promise = JS::CallOriginalPromiseResolve(cx, value);
  if (!promise) {
    return false;
  }
  args.rval().setObject(*promise);
  return true;
}

bool CreateImageBitmap(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                       const BitmapSourceUnion& image, const script::ImageBitmapOptions& options) {
  return CreateImageBitmapFrom(cx, args, frame, image, std::nullopt, options);
}

bool CreateImageBitmapCropped(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                              const BitmapSourceUnion& image, int32_t sx, int32_t sy, int32_t sw,
                              int32_t sh, const script::ImageBitmapOptions& options) {
  // The int32 arguments are widened to int64 here, before the common code negates or adds them.
  return CreateImageBitmapFrom(cx, args, frame, image, std::array<int64_t, 4>{sx, sy, sw, sh},
                               options);
}

// --- blob.js's natives -------------------------------------------------------

// The canvas element a native was handed first (or an OffscreenCanvas's),
// or null.
dom::Element* CanvasArgument(script::ScriptArguments& args) {
  JSObject* object = args.size() > 0 && args.args()[0].isObject() ? &args.args()[0].toObject()
                                                                  : nullptr;
  // An OffscreenCanvas is no DOM node, so it is recognised by its class before the object is tried
  // as a node's wrapper. The element that comes back is borrowed and is kept alive by the
  // argument.
  if (dom::Element* offscreen = OffscreenCanvasOf(object)) {
    return offscreen;
  }
  dom::Node* node = object ? script::DomWorld::UnwrapNode(object) : nullptr;
  dom::Element* element = node ? node->AsElement() : nullptr;
  return element && element->HasTag("canvas") ? element : nullptr;
}

// (canvas): the blob encoder's bytes (toBlob and convertToBlob), as a
// string of byte-valued characters: the pixels are changed before
// anything is handed on, so no later step sees them unchanged.
bool EncodeForBlob(RenderFrame* frame, script::ScriptArguments& args) {
  dom::Element* element = CanvasArgument(args);
  if (!element) {
    return args.ThrowTypeError("Illegal invocation");
  }
  const CanvasElementData& entry = CanvasElementData::For(frame, args.context(), element);
  if (RefuseTaintedReadback(args.cx(), entry, "Failed to encode the canvas")) {
    return false;
  }
  const std::string png = EncodeCanvas(frame, element, entry);
  // One byte becomes one character and the length is passed, so zero bytes in the PNG are kept. A
  // canvas without pixels gives a string of length 0, which is not an error here.
  JSString* bytes = JS_NewStringCopyN(args.cx(), png.data(), png.size());
  if (!bytes) {
    return false;
  }
  args.args().rval().setString(bytes);
  return true;
}


namespace idl = script::idl;
using script::ConvertDOMPointInit;
using script::DOMPointInit;
using script::CallScriptImplementation;
using script::DomWorld;
using script::InterfaceConstant;
using script::ModuleInterfaceSpec;
using script::NewString;
using script::NodeIsOfInterface;
using script::ReportGeneratedWebApiUse;
using script::ReturnRejectionOnFailure;
using script::ReturnString;
using script::WebApiUse;

#include "renderer/frame/canvas_interfaces.inc"

}  // namespace

std::optional<std::array<double, 6>> Matrix2DOf(JSContext* cx, const script::DOMMatrix2DInit& init,
                                                const char* what) {
  // The pairs are in the order a to f, with the long names m11, m12, m21, m22, m41 and m42 beside
  // them. kIdentity below and the six numbers returned follow the same order.
  const std::pair<const std::optional<double>*, const std::optional<double>*> pairs[] = {
      {&init.a, &init.m11}, {&init.b, &init.m12}, {&init.c, &init.m21},
      {&init.d, &init.m22}, {&init.e, &init.m41}, {&init.f, &init.m42}};
  constexpr double kIdentity[] = {1, 0, 0, 1, 0, 0};
  std::array<double, 6> matrix{};
  for (size_t i = 0; i < std::size(pairs); ++i) {
    const std::optional<double>& short_name = *pairs[i].first;
    const std::optional<double>& long_name = *pairs[i].second;
    // Giving both names is fine when they agree. NaN does not equal itself, so two NaNs need the
    // extra test to count as agreeing. {a: 2, m11: 3} is a TypeError, while {a: 2, m11: 2} gives
    // 2.
    if (short_name && long_name && *short_name != *long_name &&
        !(std::isnan(*short_name) && std::isnan(*long_name))) {
      script::idl::ThrowTypeError(cx, std::string(what) +
                                          ": a matrix member and its other name differ.");
      return std::nullopt;
    }
    // The long name is used first, then the short one, then the identity's value. {e: 5} alone
    // therefore comes out as 1, 0, 0, 1, 5, 0.
    matrix[i] = long_name.value_or(short_name.value_or(kIdentity[i]));
  }
  return matrix;
}

bool InstallCanvas(RenderFrame* frame, script::ScriptContext* context) {
  script::DomWorld* world = script::DomWorld::FromContext(context);
  if (!world) {
    return false;
  }
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  // The holder carries the frame as a plain pointer and its class has no finalizer, so it neither
  // owns the frame nor frees it. The frame has to outlive the calls made from this world.
  JS::RootedObject holder(cx, JS_NewObject(cx, &kFrameHolderClass));
  if (!holder) {
    JS_ClearPendingException(cx);
    return false;
  }
  JS::SetReservedSlot(holder, 0, JS::PrivateValue(frame));
  JS::RootedValue holder_value(cx, JS::ObjectValue(*holder));
  // The holder is stored before any interface is installed, because the natives behind those
  // interfaces look the frame up through it. A failure at any of the three steps is reported as
  // plain false, with the exception cleared.
  if (!context->SetPrivate(kFrameKey, holder_value) ||
      !world->InstallModuleInterfaces(kModuleInterfaces, std::size(kModuleInterfaces)) ||
      !InstallWebGLInterfaces(context)) {
    JS_ClearPendingException(cx);
    return false;
  }
  // The blob encoder and offscreen canvases: the page's own world only.
  if (!context->is_main_world()) {
    // Other worlds still have the canvas interfaces, but no blob reader is stored for them by this
    // function.
    return true;
  }
  RenderFrame* const f = frame;
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  // The && chain fixes the order: the natives are all defined before blob.js runs, since the
  // script receives them as its argument. The first step that fails ends the chain and its false
  // is the result.
  return natives &&
         script::DefineScriptImplementationNatives(context, natives) &&
         context->DefineFunction(natives, "encodeForBlob", 1,
                                 base::BindRepeating(&EncodeForBlob, f)) &&
         context->DefineFunction(natives, "keepBlobReader", 1,
                                 base::BindRepeating([](script::ScriptArguments& args) {
                                   if (args.size() < 1 || !args.args()[0].isObject()) {
                                     return args.ThrowTypeError("keepBlobReader(function)");
                                   }
                                   args.args().rval().setUndefined();
                                   // What is stored is the function BlobBytes calls later. A
                                   // second call would replace the first reader.
                                   return args.context()->SetPrivate(kBlobReaderKey,
                                                                     args.args()[0]);
                                 })) &&
         DefineBlobSerializationNative(context, natives) &&
         RunPlatformScript(context, platform_scripts::kBlobScript, "canvas", natives);
}

std::optional<std::string> ObjectUrlBytes(script::ScriptContext* context, const std::string& url) {
  // Can be called from native code with no script running, so it enters the context itself. Null
  // stands for a world that is not there and gives nothing.
  if (!context) {
    return std::nullopt;
  }
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JSString* text = script::NewString(cx, url);
  if (!text) {
    JS_ClearPendingException(cx);
    return std::nullopt;
  }
  JS::RootedValue value(cx, JS::StringValue(text));
  // BlobBytes may leave an exception from the reader pending. Nobody above this call would report
  // it, so it is cleared and the caller sees just the missing bytes.
  std::optional<std::string> bytes = BlobBytes(cx, context, value);
  JS_ClearPendingException(cx);
  return bytes;
}

void SetImagePixels(dom::Element* image, std::shared_ptr<const canvas::Bitmap> pixels,
                    bool cors_same_origin) {
  // Replaces whatever was stored for an earlier load. Patterns and bitmaps that share the old
  // pixels keep them. ResolveImageSource reads this entry and takes cors_same_origin as the origin
  // flag of what is drawn.
  image->api_data().SetUserData(
      kImagePixelsKey, std::make_unique<ImagePixels>(std::move(pixels), cors_same_origin));
}

// Gives null without throwing when the current world has no canvas holder, so callers elsewhere
// can treat that as an ordinary answer.
RenderFrame* CanvasFrameOf(JSContext* cx) {
  return FrameOf(cx);
}

// Counts live gradient states in the whole process, not per document, so a test should compare the
// number before and after and not expect a fixed one.
int64_t LiveCanvasGradientsForTesting() {
  return g_live_gradients.load();
}

}  // namespace content
