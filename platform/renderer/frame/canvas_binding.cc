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
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "base/supports_user_data.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/page_graph_hooks.h"
#include "renderer/bindings/script_context.h"
#include "renderer/canvas/canvas_2d.h"
#include "renderer/dom/css_color.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/web_api_hooks.h"
#include "renderer/frame/webgl_binding.h"
#include "renderer/frame/canvas_dictionaries.h"

namespace content {
namespace {

const void* const kCanvasDataKey = &kCanvasDataKey;

constexpr int kDefaultWidth = 300;
constexpr int kDefaultHeight = 150;

constexpr JSClassOps kContextOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, ReleaseCanvasElement};
// A 2D context: its canvas element (a reference), released on the main
// thread, and whether it is an OffscreenCanvas's.
constexpr size_t kContextElementSlot = 0;
constexpr size_t kContextOffscreenSlot = 1;
constexpr JSClass kContextClass = {
    "CanvasRenderingContext2D", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE,
    &kContextOps};

// The most colour stops one gradient keeps; later ones are ignored (their
// memory is outside the collector's sight).
constexpr size_t kMaxGradientStops = 4096;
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
  void Report(JSObject* object, size_t bytes) {
    JS::AddAssociatedMemory(object, bytes, JS::MemoryUse::Embedding1);
    reported_bytes += bytes;
  }
};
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
canvas::Gradient* GradientOf(JSObject* object) {
  if (!object || JS::GetClass(object) != &kGradientClass) {
    return nullptr;
  }
  auto* state = JS::GetMaybePtrFromReservedSlot<GradientState>(object, 0);
  return state ? &state->gradient : nullptr;
}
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
  static CanvasDocumentData& From(RenderFrame* frame) {
    return frame->GetOrCreateDocumentData<CanvasDocumentData>(kCanvasDataKey);
  }

  int32_t NextCanvasId() { return next_canvas_id_++; }
  // Shared with the canvases, which may outlive the document's data.
  const std::shared_ptr<int64_t>& live_pixels() const { return live_pixels_; }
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
  CanvasElementData(CanvasDocumentData& document, dom::Element* element)
      : id(document.NextCanvasId()), element(element), live_pixels_(document.live_pixels()) {}
  ~CanvasElementData() override { *live_pixels_ -= counted_pixels_; }

  const int32_t id;
  // The element that owns this state.
  dom::Element* const element;
  std::unique_ptr<canvas::Canvas2D> raster = std::make_unique<canvas::Canvas2D>(0, 0);
  // The context kind asked for first: 0 none, 1 2d, 2 webgl, 3 webgl2.
  int kind = 0;
  // Behind an OffscreenCanvas (no element in any document).
  bool offscreen = false;

  // The canvas of `element`, made (at its attributes' size) on first use.
  static CanvasElementData& For(RenderFrame* frame, script::ScriptContext* context,
                                dom::Element* element) {
    if (CanvasElementData* data = Find(element)) {
      return *data;
    }
    auto data = std::make_unique<CanvasElementData>(CanvasDocumentData::From(frame), element);
    data->Resize(frame, context, Dimension(element, "width", kDefaultWidth),
                 Dimension(element, "height", kDefaultHeight));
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
    counted_pixels_ = 0;
    raster->Resize(0, 0);
    const int64_t pixels = canvas::Canvas2D::PixelsFor(width, height);
    int64_t& since_collection = CanvasDocumentData::From(frame).pixels_since_collection();
    if (pixels > 0 && context &&
        (*live_pixels_ + pixels > kMaxDocumentCanvasPixels ||
         since_collection + pixels > kCanvasPixelsPerCollection)) {
      context->isolate()->CollectGarbage();
      since_collection = 0;
    }
    since_collection += pixels;
    raster->Resize(width, height, *live_pixels_ + pixels <= kMaxDocumentCanvasPixels);
    if (raster->has_pixels()) {
      counted_pixels_ = pixels;
      *live_pixels_ += pixels;
    }
  }

  static CanvasElementData* Find(dom::Element* element) {
    return static_cast<CanvasElementData*>(element->api_data().GetUserData(&kKey));
  }

  static int Dimension(const dom::Element* element, const char* name, int fallback) {
    const std::string* value = element->GetAttribute(name);
    int parsed = 0;
    return value && base::StringToInt(*value, &parsed) && parsed >= 0 ? parsed : fallback;
  }

 private:
  static const char kKey;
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
constexpr char kFrameKey[] = "canvas.frame";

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
  return paint.gradient ? "[object CanvasGradient]" : SerializeColor(paint.color);
}

// A colour a page gave a context of `canvas` (null: none, as for a
// gradient's stops): "currentcolor" is the canvas element's computed colour,
// or opaque black without one.
std::optional<canvas::Color> CanvasColorOf(const dom::Element* canvas, std::string_view text) {
  if (!base::EqualsCaseInsensitiveASCII(base::TrimWhitespaceASCII(text, base::TRIM_ALL),
                                        "currentcolor")) {
    return canvas::ParseCssColor(text);
  }
  const canvas::Color black{0, 0, 0, 1};
  if (!canvas || !canvas->document()) {
    return black;
  }
  return canvas::ParseCssColor(canvas->document()->ResolvedValue(*canvas, "color"))
      .value_or(black);
}

// A straight-RGBA ImageData object.
JSObject* NewImageData(JSContext* cx, int width, int height, const std::vector<uint8_t>& pixels) {
  JS::RootedObject data(cx, JS_NewUint8ClampedArray(cx, pixels.size()));
  if (!data) {
    return nullptr;
  }
  {
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    uint8_t* bytes = JS_GetUint8ClampedArrayData(data, &shared, nogc);
    if (!pixels.empty()) {
      std::memcpy(bytes, pixels.data(), pixels.size());
    }
  }
  JS::RootedObject image(cx, JS_NewPlainObject(cx));
  JS::RootedValue w(cx, JS::Int32Value(width));
  JS::RootedValue h(cx, JS::Int32Value(height));
  JS::RootedValue d(cx, JS::ObjectValue(*data));
  if (!image || !JS_DefineProperty(cx, image, "width", w, JSPROP_ENUMERATE) ||
      !JS_DefineProperty(cx, image, "height", h, JSPROP_ENUMERATE) ||
      !JS_DefineProperty(cx, image, "data", d, JSPROP_ENUMERATE)) {
    return nullptr;
  }
  return image;
}

// The image data's size for a page's width and height: an IndexSizeError
// for an empty one, a RangeError past what one ImageData may hold.
std::optional<std::pair<int, int>> ImageDataSize(JSContext* cx, int64_t w, int64_t h,
                                                 const char* what) {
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
  if (!element || !element->HasTag("canvas")) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
    return nullptr;
  }
  return element;
}

// The canvas a context of `offscreen` kind draws on.
CanvasElementData* ThisContext(JSContext* cx, const JS::CallArgs& args, bool offscreen) {
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  CanvasElementData* entry = nullptr;
  if (object && JS::GetClass(object) == &kContextClass &&
      JS::GetReservedSlot(object, kContextOffscreenSlot).isTrue() == offscreen) {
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
  CanvasHooks::For(frame).WillEncodeCanvasPixels(frame, pixels.data(), pixels.size());
  return canvas::Canvas2D::EncodePng(pixels, width, height);
}

bool CanvasToDataUrl(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                     const std::optional<std::string>&, JS::HandleValue) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  const std::string png = EncodeCanvas(
      frame, element,
      CanvasElementData::For(frame, script::ScriptContext::FromCurrentRealm(cx), element));
  return script::ReturnString(cx, args,
                      png.empty() ? std::string("data:,")
                                  : "data:image/png;base64," + base::Base64Encode(png));
}

bool Dimension(JSContext* cx, JS::CallArgs& args, dom::Element* element, bool width) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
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
  const canvas::Canvas2D& raster = *entry.raster;
  // Reflected as a non-negative integer: past 2^31 - 1 it is the default.
  const int size = value <= static_cast<uint32_t>(INT32_MAX)
                       ? static_cast<int>(value)
                       : (width ? kDefaultWidth : kDefaultHeight);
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
  if (state->gradient.stops.size() < kMaxGradientStops) {
    state->gradient.stops.emplace_back(offset, *color);
    state->Report(&args.thisv().toObject(), sizeof(state->gradient.stops.back()));
  }
  return true;
}

// --- The 2D contexts ---------------------------------------------------------

using Entry = CanvasElementData;
using Args = JS::CallArgs;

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
// A 2D matrix's six numbers from its dictionary (a..f, else m11..m42, else
// the identity's), or nothing with a TypeError thrown where a member and
// its other name disagree.
std::optional<std::array<double, 6>> Matrix2DOf(JSContext* cx, const script::DOMMatrix2DInit& init,
                                                const char* what) {
  const std::pair<const std::optional<double>*, const std::optional<double>*> pairs[] = {
      {&init.a, &init.m11}, {&init.b, &init.m12}, {&init.c, &init.m21},
      {&init.d, &init.m22}, {&init.e, &init.m41}, {&init.f, &init.m42}};
  constexpr double kIdentity[] = {1, 0, 0, 1, 0, 0};
  std::array<double, 6> matrix{};
  for (size_t i = 0; i < std::size(pairs); ++i) {
    const std::optional<double>& short_name = *pairs[i].first;
    const std::optional<double>& long_name = *pairs[i].second;
    if (short_name && long_name && *short_name != *long_name &&
        !(std::isnan(*short_name) && std::isnan(*long_name))) {
      script::idl::ThrowTypeError(cx, std::string(what) +
                                          ": a matrix member and its other name differ.");
      return std::nullopt;
    }
    matrix[i] = long_name.value_or(short_name.value_or(kIdentity[i]));
  }
  return matrix;
}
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
  e->raster->SetGlobalCompositeOperation(value);
  return true;
}

// A paint from a style value: one of the world's gradients, else the
// value converted as a DOMString and parsed as a colour (nothing for a
// value that is no colour: the setter ignores it). False when the
// conversion threw.
bool PaintOf(JSContext* cx, Entry* e, JS::HandleValue value,
             std::optional<canvas::Paint>* paint) {
  if (value.isObject() && JS::GetClass(&value.toObject()) == &kGradientClass) {
    if (canvas::Gradient* gradient = GradientOf(&value.toObject())) {
      canvas::Paint made;
      made.gradient = *gradient;
      *paint = std::move(made);
    }
    return true;
  }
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
  auto* state = new GradientState(std::move(gradient));
  JS::SetReservedSlot(object, 0, JS::PrivateValue(state));
  state->Report(object, sizeof(GradientState));
  args.rval().setObject(*object);
  return true;
}
bool Canvas2DCreateLinearGradient(JSContext* cx, Args& args, Entry*, double x0, double y0,
                                  double x1, double y1) {
  return ReturnGradient(cx, args, canvas::Gradient{x0, y0, x1, y1, std::nullopt, {}});
}
bool Canvas2DCreateRadialGradient(JSContext* cx, Args& args, Entry*, double x0, double y0,
                                  double r0, double x1, double y1, double r1) {
  if (r0 < 0 || r1 < 0) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kIndexSizeError,
        std::string("Failed to execute 'createRadialGradient' on 'CanvasRenderingContext2D': "
                    "The ") +
            (r0 < 0 ? "r0" : "r1") + " provided is less than 0.");
  }
  return ReturnGradient(cx, args,
                        canvas::Gradient{x0, y0, x1, y1, canvas::Gradient::Radii{r0, r1}, {}});
}

double Canvas2DShadowOffsetX(Entry* e) {
  return e->raster->shadow_offset_x();
}
bool SetCanvas2DShadowOffsetX(JSContext*, Args&, Entry* e, double value) {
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
  RenderFrame* frame = evenodd ? RequireFrame(cx) : nullptr;
  if (!frame) {
    return false;
  }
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

// maxWidth's refusals (not finite, not positive) draw nothing, as a canvas
// does; the text is not narrowed to fit.
bool DrawsText(const std::optional<double>& max_width) {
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
  canvas::TextMetrics metrics;
  if (e->offscreen || !CanvasHooks::For(frame).EmptyTextMetrics(frame)) {
    metrics = e->raster->MeasureText(text);
  }
  base::Value::Dict dict;
  dict.Set("width", metrics.width);
  dict.Set("actualBoundingBoxLeft", metrics.actual_bounding_box_left);
  dict.Set("actualBoundingBoxRight", metrics.actual_bounding_box_right);
  dict.Set("actualBoundingBoxAscent", metrics.actual_bounding_box_ascent);
  dict.Set("actualBoundingBoxDescent", metrics.actual_bounding_box_descent);
  dict.Set("fontBoundingBoxAscent", metrics.font_bounding_box_ascent);
  dict.Set("fontBoundingBoxDescent", metrics.font_bounding_box_descent);
  return script::FromBaseValue(cx, base::Value(std::move(dict)), args.rval());
}

// createImageData(imagedata): an empty one of the same size; else
// ([EnforceRange] long sw, [EnforceRange] long sh).
bool Canvas2DCreateImageData(JSContext* cx, Args& args, Entry*, JS::HandleValue first,
                             JS::HandleValue second) {
  int64_t w = 0, h = 0;
  if (args.length() == 1 && first.isObject()) {
    JS::RootedObject image(cx, &first.toObject());
    JS::RootedValue width(cx), height(cx);
    if (!JS_GetProperty(cx, image, "width", &width) ||
        !JS_GetProperty(cx, image, "height", &height)) {
      return false;
    }
    if (!width.isInt32() || !height.isInt32()) {
      return script::idl::ThrowTypeError(
          cx, std::string(kCreateImageData) + ": parameter 1 is not of type 'ImageData'.");
    }
    w = width.toInt32();
    h = height.toInt32();
  } else {
    using script::idl::IntegerConversion;
    std::optional<int32_t> sw =
        script::idl::ToInteger<int32_t>(cx, first, IntegerConversion::kEnforceRange,
                                        kCreateImageData);
    std::optional<int32_t> sh =
        sw ? script::idl::ToInteger<int32_t>(cx, second, IntegerConversion::kEnforceRange,
                                             kCreateImageData)
           : std::nullopt;
    if (!sh) {
      return false;
    }
    w = *sw;
    h = *sh;
  }
  std::optional<std::pair<int, int>> size = ImageDataSize(cx, w, h, kCreateImageData);
  if (!size) {
    return false;
  }
  const std::vector<uint8_t> pixels(static_cast<size_t>(size->first) * size->second * 4, 0);
  JSObject* image = NewImageData(cx, size->first, size->second, pixels);
  if (!image) {
    return false;
  }
  args.rval().setObject(*image);
  return true;
}
// The pixels go through the embedder's step before the page sees them.
bool Canvas2DGetImageData(JSContext* cx, Args& args, Entry* e, int32_t sx, int32_t sy,
                          int32_t sw, int32_t sh) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  std::optional<std::pair<int, int>> size = ImageDataSize(cx, sw, sh, kGetImageData);
  if (!size) {
    return false;
  }
  const auto [w, h] = *size;
  // A negative width or height reaches back from the point (64-bit: the sum
  // of two longs).
  const int64_t x = sw < 0 ? int64_t{sx} + sw : sx;
  const int64_t y = sh < 0 ? int64_t{sy} + sh : sy;
  std::vector<uint8_t> pixels = e->raster->GetImageData(x, y, w, h);
  CanvasHooks::For(frame).WillReturnImageData(frame, pixels.data(), pixels.size());
  JSObject* image = NewImageData(cx, w, h, pixels);
  if (!image) {
    return false;
  }
  args.rval().setObject(*image);
  return true;
}
bool Canvas2DPutImageData(JSContext* cx, Args&, Entry* e, JS::HandleValue value, int32_t dx,
                          int32_t dy) {
  constexpr char kNotImageData[] =
      "Failed to execute 'putImageData' on 'CanvasRenderingContext2D': parameter 1 is not of "
      "type 'ImageData'.";
  if (!value.isObject()) {
    return script::idl::ThrowTypeError(cx, kNotImageData);
  }
  JS::RootedObject image(cx, &value.toObject());
  JS::RootedValue w(cx), h(cx), data(cx);
  if (!JS_GetProperty(cx, image, "width", &w) || !JS_GetProperty(cx, image, "height", &h) ||
      !JS_GetProperty(cx, image, "data", &data)) {
    return false;
  }
  if (!w.isInt32() || !h.isInt32() || !data.isObject() ||
      !JS_IsUint8ClampedArray(&data.toObject())) {
    return script::idl::ThrowTypeError(cx, kNotImageData);
  }
  JSObject* array = &data.toObject();
  const size_t expected = static_cast<size_t>(std::max(0, w.toInt32())) *
                          static_cast<size_t>(std::max(0, h.toInt32())) * 4;
  if (JS_GetTypedArrayLength(array) != expected) {
    return script::idl::ThrowTypeError(cx, "The ImageData's data does not match its size.");
  }
  std::vector<uint8_t> pixels(expected);
  {
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    const uint8_t* bytes = JS_GetUint8ClampedArrayData(array, &shared, nogc);
    if (expected) {
      std::memcpy(pixels.data(), bytes, expected);
    }
  }
  e->raster->PutImageData(pixels.data(), w.toInt32(), h.toInt32(), dx, dy);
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
  if (!script::idl::ToUnrestrictedDoubleSequence(
          cx, value, "Failed to execute 'setLineDash' on 'CanvasRenderingContext2D': parameter 1",
          &segments)) {
    return false;
  }
  e->raster->SetLineDash(std::move(segments));
  return true;
}
bool Canvas2DGetLineDash(JSContext* cx, Args& args, Entry* e) {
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
  JSObject* wrapper = world ? world->Wrap(e->element) : nullptr;
  if (!wrapper) {
    return false;
  }
  args.rval().setObject(*wrapper);
  return true;
}

// --- blob.js's natives -------------------------------------------------------

// The canvas element a native was handed first, or null.
dom::Element* CanvasArgument(script::ScriptArguments& args) {
  dom::Node* node = args.size() > 0 && args.args()[0].isObject()
                        ? script::DomWorld::UnwrapNode(&args.args()[0].toObject())
                        : nullptr;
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
  const std::string png =
      EncodeCanvas(frame, element, CanvasElementData::For(frame, args.context(), element));
  JSString* bytes = JS_NewStringCopyN(args.cx(), png.data(), png.size());
  if (!bytes) {
    return false;
  }
  args.args().rval().setString(bytes);
  return true;
}

// Marks the canvas behind an OffscreenCanvas.
bool MarkOffscreen(RenderFrame* frame, script::ScriptArguments& args) {
  dom::Element* element = CanvasArgument(args);
  if (element && !element->parent()) {
    CanvasElementData::For(frame, args.context(), element).offscreen = true;
  }
  return true;
}

namespace idl = script::idl;
using script::CallScriptImplementation;
using script::DomWorld;
using script::InterfaceConstant;
using script::ModuleInterfaceSpec;
using script::NewString;
using script::NodeIsOfInterface;
using script::ReportGeneratedWebApiUse;
using script::ReturnString;
using script::WebApiUse;

#include "renderer/frame/canvas_interfaces.inc"

}  // namespace

bool InstallCanvas(RenderFrame* frame, script::ScriptContext* context) {
  script::DomWorld* world = script::DomWorld::FromContext(context);
  if (!world) {
    return false;
  }
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject holder(cx, JS_NewObject(cx, &kFrameHolderClass));
  if (!holder) {
    JS_ClearPendingException(cx);
    return false;
  }
  JS::SetReservedSlot(holder, 0, JS::PrivateValue(frame));
  JS::RootedValue holder_value(cx, JS::ObjectValue(*holder));
  if (!context->SetPrivate(kFrameKey, holder_value) ||
      !world->InstallModuleInterfaces(kModuleInterfaces, std::size(kModuleInterfaces)) ||
      !InstallWebGLInterfaces(context)) {
    JS_ClearPendingException(cx);
    return false;
  }
  // The blob encoder and offscreen canvases: the page's own world only.
  if (!context->is_main_world()) {
    return true;
  }
  RenderFrame* const f = frame;
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives && InstallWebGLObjects(frame, context) &&
         script::DefineScriptImplementationNatives(context, natives) &&
         context->DefineFunction(natives, "encodeForBlob", 1,
                                 base::BindRepeating(&EncodeForBlob, f)) &&
         context->DefineFunction(natives, "markOffscreen", 1,
                                 base::BindRepeating(&MarkOffscreen, f)) &&
         RunPlatformScript(context, platform_scripts::kBlobScript, "canvas", natives);
}

RenderFrame* CanvasFrameOf(JSContext* cx) {
  return FrameOf(cx);
}

int64_t LiveCanvasGradientsForTesting() {
  return g_live_gradients.load();
}

}  // namespace content
