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
#include "renderer/bindings/idl_conversions.h"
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

namespace content {
namespace {

const void* const kCanvasDataKey = &kCanvasDataKey;

constexpr int kDefaultWidth = 300;
constexpr int kDefaultHeight = 150;

constexpr JSClassOps kContextOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, ReleaseCanvasElement};
// A 2D context: slot 0 holds its canvas element (a reference), released on
// the main thread.
constexpr JSClass kContextClass = {
    "CanvasRenderingContext2D", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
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
  explicit CanvasElementData(CanvasDocumentData& document)
      : id(document.NextCanvasId()), live_pixels_(document.live_pixels()) {}
  ~CanvasElementData() override { *live_pixels_ -= counted_pixels_; }

  const int32_t id;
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
    auto data = std::make_unique<CanvasElementData>(CanvasDocumentData::From(frame));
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

// Up to seven unrestricted doubles of one call, converted in order as Web
// IDL does (each may run the page's valueOf; a throw stops the call).
using Numbers = std::array<double, 7>;
std::optional<Numbers> UnrestrictedDoubles(const script::ScriptArguments& args, size_t first,
                                           size_t count) {
  Numbers numbers{};
  for (size_t i = 0; i < count && i < numbers.size(); ++i) {
    std::optional<double> number = args.UnrestrictedDoubleAt(first + i);
    if (!number) {
      return std::nullopt;
    }
    numbers[i] = *number;
  }
  return numbers;
}

constexpr char kGetImageData[] =
    "Failed to execute 'getImageData' on 'CanvasRenderingContext2D'";
constexpr char kPutImageData[] =
    "Failed to execute 'putImageData' on 'CanvasRenderingContext2D'";
constexpr char kCreateImageData[] =
    "Failed to execute 'createImageData' on 'CanvasRenderingContext2D'";

// The most bytes of pixels one ImageData may hold.
constexpr uint64_t kMaxImageDataBytes = static_cast<uint64_t>(canvas::Canvas2D::kMaxPixels) * 4;

// The canvas element a node method was called on, or null.
dom::Element* CanvasOf(script::ScriptArguments& args) {
  dom::Node* node = script::DomWorld::UnwrapNode(args.Receiver());
  dom::Element* element = node ? node->AsElement() : nullptr;
  return element && element->HasTag("canvas") ? element : nullptr;
}

// The canvas behind a context method's receiver, or null.
CanvasElementData* EntryOf(RenderFrame* frame, script::ScriptArguments& args) {
  JSObject* receiver = args.Receiver();
  if (!receiver || JS::GetClass(receiver) != &kContextClass) {
    return nullptr;
  }
  auto* element = JS::GetMaybePtrFromReservedSlot<dom::Element>(receiver, 0);
  return element ? CanvasElementData::Find(element) : nullptr;
}
canvas::Canvas2D* RasterOf(RenderFrame* frame, script::ScriptArguments& args) {
  CanvasElementData* entry = EntryOf(frame, args);
  return entry ? entry->raster.get() : nullptr;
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

// A style value a page set: a paint, or none for a value that is no
// colour (the setter ignores it).
struct StyleValue {
  std::optional<canvas::Paint> paint;
};

// A paint from a style value: one of the world's gradients, else the
// value converted as a DOMString and parsed as a colour. Nothing when the
// conversion threw (the setter returns false).
std::optional<StyleValue> PaintOf(RenderFrame* frame, script::ScriptArguments& args) {
  JS::HandleValue value = args.args().get(0);
  if (value.isObject() && JS::GetClass(&value.toObject()) == &kGradientClass) {
    canvas::Gradient* gradient = GradientOf(&value.toObject());
    if (!gradient) {
      return StyleValue{};
    }
    canvas::Paint paint;
    paint.gradient = *gradient;
    return StyleValue{std::move(paint)};
  }
  std::optional<std::string> text = args.DomStringAt(0);
  if (!text) {
    return std::nullopt;
  }
  // The receiver is looked up after the conversion, which may have run
  // page script.
  JSObject* receiver = args.Receiver();
  const dom::Element* canvas =
      receiver && JS::GetClass(receiver) == &kContextClass
          ? JS::GetMaybePtrFromReservedSlot<dom::Element>(receiver, 0)
          : nullptr;
  std::optional<canvas::Color> color = CanvasColorOf(canvas, *text);
  if (!color) {
    return StyleValue{};
  }
  canvas::Paint paint;
  paint.color = *color;
  return StyleValue{std::move(paint)};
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

using ContextMethod = bool (*)(RenderFrame*, canvas::Canvas2D*, script::ScriptArguments&);

// Runs `method` on the receiver's canvas; "Illegal invocation" for other
// receivers.
bool CallOnRaster(RenderFrame* frame, ContextMethod method, script::ScriptArguments& args) {
  canvas::Canvas2D* raster = RasterOf(frame, args);
  if (!raster) {
    return args.ThrowTypeError("Illegal invocation");
  }
  args.args().rval().setUndefined();
  return method(frame, raster, args);
}

// A CanvasFillRule argument (missing: "nonzero"): whether it is
// "evenodd"; nothing (a TypeError thrown) for a value the enum lacks.
std::optional<bool> EvenOddRule(script::ScriptArguments& args, size_t index, const char* method) {
  if (args.args().get(index).isUndefined()) {
    return false;
  }
  std::optional<std::string> rule = args.DomStringAt(index);
  if (!rule) {
    return std::nullopt;
  }
  if (*rule != "nonzero" && *rule != "evenodd") {
    args.ThrowTypeError(std::string("Failed to execute '") + method +
                        "' on 'CanvasRenderingContext2D': The provided value '" + *rule +
                        "' is not a valid enum value of type CanvasFillRule.");
    return std::nullopt;
  }
  return *rule == "evenodd";
}

bool MeasureText(RenderFrame* frame, canvas::Canvas2D* raster, script::ScriptArguments& args) {
  // The text is a DOMString: measureText(5) measures "5".
  if (args.size() < 1) {
    return args.ThrowTypeError(
        "Failed to execute 'measureText' on 'CanvasRenderingContext2D': 1 argument required, "
        "but only 0 present.");
  }
  std::optional<std::string> text = args.DomStringAt(0);
  if (!text) {
    return false;
  }
  canvas::TextMetrics metrics;
  // An OffscreenCanvas's context always measures.
  const CanvasElementData* entry = EntryOf(frame, args);
  if ((entry && entry->offscreen) || !CanvasHooks::For(frame).EmptyTextMetrics(frame)) {
    metrics = raster->MeasureText(*text);
  }
  base::Value::Dict dict;
  dict.Set("width", metrics.width);
  dict.Set("actualBoundingBoxLeft", metrics.actual_bounding_box_left);
  dict.Set("actualBoundingBoxRight", metrics.actual_bounding_box_right);
  dict.Set("actualBoundingBoxAscent", metrics.actual_bounding_box_ascent);
  dict.Set("actualBoundingBoxDescent", metrics.actual_bounding_box_descent);
  dict.Set("fontBoundingBoxAscent", metrics.font_bounding_box_ascent);
  dict.Set("fontBoundingBoxDescent", metrics.font_bounding_box_descent);
  return args.ReturnValue(base::Value(std::move(dict)));
}

// fillText and strokeText (DOMString text, unrestricted double x, y,
// optional unrestricted double maxWidth), converted in that order.
bool DrawText(canvas::Canvas2D* raster, script::ScriptArguments& args, bool stroke) {
  if (args.size() < 3) {
    return script::idl::ThrowNotEnoughArguments(
        args.cx(),
        std::string("Failed to execute '") + (stroke ? "strokeText" : "fillText") +
            "' on 'CanvasRenderingContext2D'",
        3, args.size());
  }
  std::optional<std::string> text = args.DomStringAt(0);
  if (!text) {
    return false;
  }
  std::optional<Numbers> point = UnrestrictedDoubles(args, 1, 2);
  if (!point) {
    return false;
  }
  // maxWidth: converted, then its refusals (not finite, not positive) draw
  // nothing, as a canvas does; the text is not narrowed to fit.
  if (!args.args().get(3).isUndefined()) {
    std::optional<double> max_width = args.UnrestrictedDoubleAt(3);
    if (!max_width) {
      return false;
    }
    if (!std::isfinite(*max_width) || *max_width <= 0) {
      return true;
    }
  }
  stroke ? raster->StrokeText(*text, (*point)[0], (*point)[1])
         : raster->FillText(*text, (*point)[0], (*point)[1]);
  return true;
}

// setLineDash(sequence<unrestricted double> segments): a list with a
// negative or non-finite length (or too long a list) is ignored.
bool SetLineDash(RenderFrame* frame, canvas::Canvas2D* raster, script::ScriptArguments& args) {
  if (args.size() < 1) {
    return script::idl::ThrowNotEnoughArguments(
        args.cx(), "Failed to execute 'setLineDash' on 'CanvasRenderingContext2D'", 1, 0);
  }
  std::vector<double> segments;
  if (!script::idl::ToUnrestrictedDoubleSequence(
          args.cx(), args.args()[0],
          "Failed to execute 'setLineDash' on 'CanvasRenderingContext2D': parameter 1",
          &segments)) {
    return false;
  }
  // The iteration may have run page script: the raster is looked up anew.
  if (canvas::Canvas2D* current = RasterOf(frame, args)) {
    current->SetLineDash(std::move(segments));
  }
  return true;
}

bool GetLineDash(RenderFrame* frame, canvas::Canvas2D* raster, script::ScriptArguments& args) {
  base::Value::List list;
  for (double segment : raster->line_dash()) {
    list.Append(segment);
  }
  return args.ReturnValue(base::Value(std::move(list)));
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

bool GetImageData(RenderFrame* frame, canvas::Canvas2D* raster, script::ScriptArguments& args) {
  using script::idl::IntegerConversion;
  // [EnforceRange] long sx, sy, sw, sh.
  int32_t rect[4];
  for (size_t i = 0; i < 4; ++i) {
    std::optional<int32_t> value =
        args.IntegerAt<int32_t>(i, IntegerConversion::kEnforceRange, kGetImageData);
    if (!value) {
      return false;
    }
    rect[i] = *value;
  }
  std::optional<std::pair<int, int>> size = ImageDataSize(args.cx(), rect[2], rect[3],
                                                          kGetImageData);
  if (!size) {
    return false;
  }
  const auto [w, h] = *size;
  // A negative width or height reaches back from the point (64-bit: the sum
  // of two longs).
  const int64_t x = rect[2] < 0 ? int64_t{rect[0]} + rect[2] : rect[0];
  const int64_t y = rect[3] < 0 ? int64_t{rect[1]} + rect[3] : rect[1];
  std::vector<uint8_t> pixels = raster->GetImageData(x, y, w, h);
  CanvasHooks::For(frame).WillReturnImageData(frame, pixels.data(), pixels.size());
  JSObject* image = NewImageData(args.cx(), w, h, pixels);
  if (!image) {
    return false;
  }
  args.ReturnObject(image);
  return true;
}

bool PutImageData(RenderFrame* frame, canvas::Canvas2D* raster, script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (args.size() < 3 || !args.args()[0].isObject()) {
    return args.ThrowTypeError(
        "Failed to execute 'putImageData' on 'CanvasRenderingContext2D': parameter 1 is not of "
        "type 'ImageData'.");
  }
  JS::RootedObject image(cx, &args.args()[0].toObject());
  JS::RootedValue w(cx), h(cx), data(cx);
  if (!JS_GetProperty(cx, image, "width", &w) || !JS_GetProperty(cx, image, "height", &h) ||
      !JS_GetProperty(cx, image, "data", &data)) {
    return false;
  }
  if (!w.isInt32() || !h.isInt32() || !data.isObject() ||
      !JS_IsUint8ClampedArray(&data.toObject())) {
    return args.ThrowTypeError(
        "Failed to execute 'putImageData' on 'CanvasRenderingContext2D': parameter 1 is not of "
        "type 'ImageData'.");
  }
  JSObject* array = &data.toObject();
  const size_t expected = static_cast<size_t>(std::max(0, w.toInt32())) *
                          static_cast<size_t>(std::max(0, h.toInt32())) * 4;
  if (JS_GetTypedArrayLength(array) != expected) {
    return args.ThrowTypeError("The ImageData's data does not match its size.");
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
  // [EnforceRange] long dx, dy.
  std::optional<int32_t> dx =
      args.IntegerAt<int32_t>(1, script::idl::IntegerConversion::kEnforceRange, kPutImageData);
  std::optional<int32_t> dy =
      dx ? args.IntegerAt<int32_t>(2, script::idl::IntegerConversion::kEnforceRange,
                                   kPutImageData)
         : std::nullopt;
  if (!dy) {
    return false;
  }
  raster->PutImageData(pixels.data(), w.toInt32(), h.toInt32(), *dx, *dy);
  return true;
}

bool CreateImageData(RenderFrame* frame, canvas::Canvas2D* raster,
                     script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  int64_t w = 0, h = 0;
  if (args.size() == 1 && args.args()[0].isObject()) {
    // createImageData(imagedata): an empty one of the same size.
    JS::RootedObject image(cx, &args.args()[0].toObject());
    JS::RootedValue width(cx), height(cx);
    if (!JS_GetProperty(cx, image, "width", &width) ||
        !JS_GetProperty(cx, image, "height", &height)) {
      return false;
    }
    if (!width.isInt32() || !height.isInt32()) {
      return args.ThrowTypeError(std::string(kCreateImageData) +
                                 ": parameter 1 is not of type 'ImageData'.");
    }
    w = width.toInt32();
    h = height.toInt32();
  } else {
    // [EnforceRange] long sw, sh.
    using script::idl::IntegerConversion;
    std::optional<int32_t> sw =
        args.IntegerAt<int32_t>(0, IntegerConversion::kEnforceRange, kCreateImageData);
    std::optional<int32_t> sh =
        sw ? args.IntegerAt<int32_t>(1, IntegerConversion::kEnforceRange, kCreateImageData)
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
  args.ReturnObject(image);
  return true;
}

bool IsPointIn(RenderFrame* frame, canvas::Canvas2D* raster, script::ScriptArguments& args,
               bool stroke) {
  // Path objects are not supported: the current path only.
  std::optional<Numbers> point = UnrestrictedDoubles(args, 0, 2);
  if (!point) {
    return false;
  }
  const double x = (*point)[0], y = (*point)[1];
  bool evenodd = false;
  if (!stroke) {
    std::optional<bool> rule = EvenOddRule(args, 2, "isPointInPath");
    if (!rule) {
      return false;
    }
    evenodd = *rule;
  }
  if (CanvasHooks::For(frame).RefuseCanvasHitTests(frame)) {
    args.Return(false);
    return true;
  }
  args.Return(stroke ? raster->IsPointInStroke(x, y) : raster->IsPointInPath(x, y, evenodd));
  return true;
}

enum class GradientKind { kLinear, kRadial };

// createLinearGradient(double x0, y0, x1, y1) and createRadialGradient(
// double x0, y0, r0, x1, y1, r1): a negative radius is an IndexSizeError.
bool CreateGradient(RenderFrame* frame, GradientKind kind, script::ScriptArguments& args) {
  if (!RasterOf(frame, args)) {
    return args.ThrowTypeError("Illegal invocation");
  }
  const bool radial = kind == GradientKind::kRadial;
  const std::string what = std::string("Failed to execute '") +
                           (radial ? "createRadialGradient" : "createLinearGradient") +
                           "' on 'CanvasRenderingContext2D'";
  const size_t count = radial ? 6 : 4;
  if (args.size() < count) {
    return script::idl::ThrowNotEnoughArguments(args.cx(), what, count, args.size());
  }
  double numbers[6] = {};
  for (size_t i = 0; i < count; ++i) {
    std::optional<double> value = args.DoubleAt(i, what);
    if (!value) {
      return false;
    }
    numbers[i] = *value;
  }
  canvas::Gradient gradient;
  if (radial) {
    if (numbers[2] < 0 || numbers[5] < 0) {
      return script::idl::ThrowDomException(
          args.cx(), script::idl::DomExceptionName::kIndexSizeError,
          what + ": The " + (numbers[2] < 0 ? "r0" : "r1") + " provided is less than 0.");
    }
    gradient = canvas::Gradient{numbers[0], numbers[1], numbers[3], numbers[4],
                                canvas::Gradient::Radii{numbers[2], numbers[5]}, {}};
  } else {
    gradient = canvas::Gradient{numbers[0], numbers[1], numbers[2], numbers[3], std::nullopt, {}};
  }
  JSContext* cx = args.cx();
  JS::RootedObject object(cx, JS_NewObject(cx, &kGradientClass));
  if (!object) {
    return false;
  }
  auto* state = new GradientState(std::move(gradient));
  JS::SetReservedSlot(object, 0, JS::PrivateValue(state));
  state->Report(object, sizeof(GradientState));
  if (!args.context()->DefineFunction(
          object, "addColorStop", 2,
          base::BindRepeating(
              [](script::ScriptArguments& call) {
                JS::RootedObject self(call.cx(), call.Receiver());
                if (!GradientOf(self)) {
                  return call.ThrowTypeError("Illegal invocation");
                }
                // double offset, DOMString color. (Their conversions may run
                // page script; the gradient is looked up after them.)
                std::optional<double> offset = call.DoubleAt(
                    0, "Failed to execute 'addColorStop' on 'CanvasGradient'");
                std::optional<std::string> text = offset ? call.DomStringAt(1) : std::nullopt;
                if (!text) {
                  return false;
                }
                if (*offset < 0 || *offset > 1) {
                  return script::idl::ThrowDomException(
                      call.cx(), script::idl::DomExceptionName::kIndexSizeError,
                      "Failed to execute 'addColorStop' on 'CanvasGradient': The provided value "
                      "is outside the range [0, 1].");
                }
                // A gradient belongs to no element: currentcolor is black.
                std::optional<canvas::Color> color = CanvasColorOf(nullptr, *text);
                if (!color) {
                  return script::idl::ThrowDomException(
                      call.cx(), script::idl::DomExceptionName::kSyntaxError,
                      "Failed to execute 'addColorStop' on 'CanvasGradient': The value provided "
                      "could not be parsed as a color.");
                }
                auto* state = JS::GetMaybePtrFromReservedSlot<GradientState>(self, 0);
                if (state && state->gradient.stops.size() < kMaxGradientStops) {
                  state->gradient.stops.emplace_back(*offset, *color);
                  state->Report(self, sizeof(state->gradient.stops.back()));
                }
                call.args().rval().setUndefined();
                return true;
              }))) {
    return false;
  }
  args.ReturnObject(object);
  return true;
}

// The world's context object for canvas `id` (one per canvas and world).
// The world's context object of `element` (one per canvas and world,
// kept with the element's wrapper).
JSObject* ContextObject(script::ScriptContext* context, dom::Element* element) {
  JSContext* cx = context->cx();
  script::DomWorld* world = script::DomWorld::FromContext(context);
  if (!world) {
    return nullptr;
  }
  if (JSObject* existing = world->AttachedObject(element, kContextObjectKey)) {
    return existing;
  }
  JS::RootedValue prototype(cx);
  if (!context->GetPrivate("canvas.context_prototype", &prototype) || !prototype.isObject()) {
    return nullptr;
  }
  JS::RootedObject proto(cx, &prototype.toObject());
  JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, &kContextClass, proto));
  if (!object) {
    return nullptr;
  }
  element->AddRef();
  JS::SetReservedSlot(object, 0, JS::PrivateValue(element));
  if (!world->AttachObject(element, kContextObjectKey, object)) {
    return nullptr;
  }
  return object;
}

// A drawing method: its unrestricted double arguments [first, first +
// count) are converted before it runs; it returns false when it threw.
using DrawingMethod = bool (*)(canvas::Canvas2D*, const Numbers&, script::ScriptArguments&);
script::NativeFunction RasterFunction(RenderFrame* frame, DrawingMethod method, size_t first,
                                      size_t count) {
  return base::BindRepeating(
      [](RenderFrame* frame, DrawingMethod method, size_t first, size_t count,
         script::ScriptArguments& args) {
        if (!RasterOf(frame, args)) {
          return args.ThrowTypeError("Illegal invocation");
        }
        std::optional<Numbers> numbers = UnrestrictedDoubles(args, first, count);
        if (!numbers) {
          return false;
        }
        // Looked up after the conversions, which may run page script.
        canvas::Canvas2D* raster = RasterOf(frame, args);
        args.args().rval().setUndefined();
        return !raster || method(raster, *numbers, args);
      },
      frame, method, first, count);
}

bool IllegalContextConstructor(JSContext* cx, unsigned, JS::Value*) {
  return script::idl::ThrowTypeError(cx, "Illegal constructor");
}

// The CanvasRenderingContext2D interface object on the global, its
// prototype the contexts' (instanceof, and the interface's tag).
bool DefineContextInterface(JSContext* cx, script::ScriptContext* context,
                            JS::HandleObject proto) {
  JSFunction* function = JS_NewFunction(cx, IllegalContextConstructor, 0, JSFUN_CONSTRUCTOR,
                                        "CanvasRenderingContext2D");
  JS::RootedObject constructor(cx, function ? JS_GetFunctionObject(function) : nullptr);
  if (!constructor || !JS_LinkConstructorAndPrototype(cx, constructor, proto)) {
    return false;
  }
  JS::RootedId tag(cx, JS::GetWellKnownSymbolKey(cx, JS::SymbolCode::toStringTag));
  JS::RootedString name(cx, JS_NewStringCopyZ(cx, "CanvasRenderingContext2D"));
  if (!name) {
    return false;
  }
  JS::RootedValue name_value(cx, JS::StringValue(name));
  JS::RootedValue constructor_value(cx, JS::ObjectValue(*constructor));
  JS::RootedObject global(cx, context->global());
  return JS_DefinePropertyById(cx, proto, tag, name_value, JSPROP_READONLY) &&
         JS_DefineProperty(cx, global, "CanvasRenderingContext2D", constructor_value, 0);
}

bool InstallContextPrototype(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  JS::RootedObject proto(cx, JS_NewPlainObject(cx));
  if (!proto) {
    return false;
  }
  using A = script::ScriptArguments;
  using R = canvas::Canvas2D;
  using N = Numbers;
  struct Simple {
    const char* name;
    unsigned nargs;
    size_t first_number;  // the unrestricted doubles: [first_number, nargs)
    DrawingMethod run;
  };
  const Simple simple[] = {
      {"save", 0, 0, [](R* r, const N&, A&) { r->Save(); return true; }},
      {"restore", 0, 0, [](R* r, const N&, A&) { r->Restore(); return true; }},
      {"fillRect", 4, 0,
       [](R* r, const N& n, A&) { r->FillRect(n[0], n[1], n[2], n[3]); return true; }},
      {"strokeRect", 4, 0,
       [](R* r, const N& n, A&) { r->StrokeRect(n[0], n[1], n[2], n[3]); return true; }},
      {"clearRect", 4, 0,
       [](R* r, const N& n, A&) { r->ClearRect(n[0], n[1], n[2], n[3]); return true; }},
      {"beginPath", 0, 0, [](R* r, const N&, A&) { r->BeginPath(); return true; }},
      {"closePath", 0, 0, [](R* r, const N&, A&) { r->ClosePath(); return true; }},
      {"moveTo", 2, 0, [](R* r, const N& n, A&) { r->MoveTo(n[0], n[1]); return true; }},
      {"lineTo", 2, 0, [](R* r, const N& n, A&) { r->LineTo(n[0], n[1]); return true; }},
      {"quadraticCurveTo", 4, 0,
       [](R* r, const N& n, A&) { r->QuadraticCurveTo(n[0], n[1], n[2], n[3]); return true; }},
      {"bezierCurveTo", 6, 0,
       [](R* r, const N& n, A&) {
         r->BezierCurveTo(n[0], n[1], n[2], n[3], n[4], n[5]);
         return true;
       }},
      {"rect", 4, 0, [](R* r, const N& n, A&) { r->Rect(n[0], n[1], n[2], n[3]); return true; }},
      {"arcTo", 5, 0,
       [](R* r, const N& n, A& a) {
         if (n[4] < 0) {
           return script::idl::ThrowDomException(
               a.cx(), script::idl::DomExceptionName::kIndexSizeError,
               "Failed to execute 'arcTo' on 'CanvasRenderingContext2D': The radius provided is "
               "negative.");
         }
         r->ArcTo(n[0], n[1], n[2], n[3], n[4]);
         return true;
       }},
      {"arc", 5, 0,
       [](R* r, const N& n, A& a) {
         if (n[2] < 0) {
           return script::idl::ThrowDomException(
               a.cx(), script::idl::DomExceptionName::kIndexSizeError,
               "Failed to execute 'arc' on 'CanvasRenderingContext2D': The radius provided is "
               "negative.");
         }
         r->Arc(n[0], n[1], n[2], n[3], n[4], JS::ToBoolean(a.args().get(5)));
         return true;
       }},
      {"ellipse", 7, 0,
       [](R* r, const N& n, A& a) {
         if (n[2] < 0 || n[3] < 0) {
           return script::idl::ThrowDomException(
               a.cx(), script::idl::DomExceptionName::kIndexSizeError,
               std::string("Failed to execute 'ellipse' on 'CanvasRenderingContext2D': The ") +
                   (n[2] < 0 ? "major" : "minor") + "-axis radius provided is negative.");
         }
         r->Ellipse(n[0], n[1], n[2], n[3], n[4], n[5], n[6], JS::ToBoolean(a.args().get(7)));
         return true;
       }},
      {"clip", 0, 0,
       [](R* r, const N&, A& a) {
         std::optional<bool> evenodd = EvenOddRule(a, 0, "clip");
         if (evenodd) {
           r->Clip(*evenodd);
         }
         return evenodd.has_value();
       }},
      {"fill", 0, 0,
       [](R* r, const N&, A& a) {
         std::optional<bool> evenodd = EvenOddRule(a, 0, "fill");
         if (evenodd) {
           r->Fill(*evenodd);
         }
         return evenodd.has_value();
       }},
      {"stroke", 0, 0, [](R* r, const N&, A&) { r->Stroke(); return true; }},
      {"translate", 2, 0, [](R* r, const N& n, A&) { r->Translate(n[0], n[1]); return true; }},
      {"scale", 2, 0, [](R* r, const N& n, A&) { r->Scale(n[0], n[1]); return true; }},
      {"rotate", 1, 0, [](R* r, const N& n, A&) { r->Rotate(n[0]); return true; }},
      {"transform", 6, 0,
       [](R* r, const N& n, A&) {
         r->Transform(n[0], n[1], n[2], n[3], n[4], n[5]);
         return true;
       }},
      {"setTransform", 6, 0,
       [](R* r, const N& n, A&) {
         r->SetTransform(n[0], n[1], n[2], n[3], n[4], n[5]);
         return true;
       }},
      {"resetTransform", 0, 0, [](R* r, const N&, A&) { r->ResetTransform(); return true; }},
  };
  for (const Simple& method : simple) {
    if (!context->DefineFunction(proto, method.name, method.nargs,
                                 RasterFunction(frame, method.run, method.first_number,
                                                method.nargs - method.first_number))) {
      return false;
    }
  }
  struct Full {
    const char* name;
    unsigned nargs;
    ContextMethod run;
  };
  const Full full[] = {
      {"fillText", 3,
       [](RenderFrame*, R* r, A& a) { return DrawText(r, a, /*stroke=*/false); }},
      {"strokeText", 3,
       [](RenderFrame*, R* r, A& a) { return DrawText(r, a, /*stroke=*/true); }},
      {"setLineDash", 1, &SetLineDash},
      {"getLineDash", 0, &GetLineDash},
      {"measureText", 1, &MeasureText},
      {"getImageData", 4, &GetImageData},
      {"putImageData", 3, &PutImageData},
      {"createImageData", 2, &CreateImageData},
      {"isPointInPath", 2,
       [](RenderFrame* f, R* r, A& a) { return IsPointIn(f, r, a, /*stroke=*/false); }},
      {"isPointInStroke", 2,
       [](RenderFrame* f, R* r, A& a) { return IsPointIn(f, r, a, /*stroke=*/true); }},
  };
  for (const Full& method : full) {
    if (!context->DefineFunction(proto, method.name, method.nargs,
                                 base::BindRepeating(&CallOnRaster, frame, method.run))) {
      return false;
    }
  }
  if (!context->DefineFunction(proto, "createLinearGradient", 4,
                               base::BindRepeating(&CreateGradient, frame,
                                                   GradientKind::kLinear)) ||
      !context->DefineFunction(proto, "createRadialGradient", 6,
                               base::BindRepeating(&CreateGradient, frame,
                                                   GradientKind::kRadial))) {
    return false;
  }
  // Style state.
  const auto paint_accessor = [frame, context, &proto](const char* name, bool fill) {
    return context->DefineAccessor(proto, name,
        base::BindRepeating(
            [](RenderFrame* frame, bool fill, A& a) {
              canvas::Canvas2D* r = RasterOf(frame, a);
              if (!r) {
                return a.ThrowTypeError("Illegal invocation");
              }
              a.Return(SerializeColor(fill ? r->fill_style() : r->stroke_style()));
              return true;
            },
            frame, fill),
        base::BindRepeating(
            [](RenderFrame* frame, bool fill, A& a) {
              if (!RasterOf(frame, a)) {
                return a.ThrowTypeError("Illegal invocation");
              }
              std::optional<StyleValue> style = PaintOf(frame, a);
              if (!style) {
                return false;
              }
              // Values that are no colour are ignored.
              canvas::Canvas2D* r = RasterOf(frame, a);
              if (r && style->paint) {
                fill ? r->SetFillStyle(std::move(*style->paint))
                     : r->SetStrokeStyle(std::move(*style->paint));
              }
              a.args().rval().setUndefined();
              return true;
            },
            frame, fill));
  };
  struct NumberState {
    const char* name;
    double (*get)(const R*);
    void (*set)(R*, double);
  };
  const NumberState numbers[] = {
      {"lineWidth", [](const R* r) { return r->line_width(); },
       [](R* r, double v) { r->SetLineWidth(v); }},
      {"globalAlpha", [](const R* r) { return r->global_alpha(); },
       [](R* r, double v) { r->SetGlobalAlpha(v); }},
      {"miterLimit", [](const R* r) { return r->miter_limit(); },
       [](R* r, double v) { r->SetMiterLimit(v); }},
      {"lineDashOffset", [](const R* r) { return r->line_dash_offset(); },
       [](R* r, double v) { r->SetLineDashOffset(v); }},
      {"shadowBlur", [](const R* r) { return r->shadow_blur(); },
       [](R* r, double v) { r->SetShadowBlur(v); }},
      {"shadowOffsetX", [](const R* r) { return r->shadow_offset_x(); },
       [](R* r, double v) { r->SetShadowOffset(v, r->shadow_offset_y()); }},
      {"shadowOffsetY", [](const R* r) { return r->shadow_offset_y(); },
       [](R* r, double v) { r->SetShadowOffset(r->shadow_offset_x(), v); }},
  };
  if (!paint_accessor("fillStyle", true) || !paint_accessor("strokeStyle", false)) {
    return false;
  }
  if (!context->DefineAccessor(proto, "shadowColor",
          base::BindRepeating(
              [](RenderFrame* frame, A& a) {
                canvas::Canvas2D* r = RasterOf(frame, a);
                if (!r) {
                  return a.ThrowTypeError("Illegal invocation");
                }
                a.Return(SerializeColor(r->shadow_color()));
                return true;
              },
              frame),
          base::BindRepeating(
              [](RenderFrame* frame, A& a) {
                if (!RasterOf(frame, a)) {
                  return a.ThrowTypeError("Illegal invocation");
                }
                std::optional<StyleValue> style = PaintOf(frame, a);
                if (!style) {
                  return false;
                }
                // A gradient or a value that is no colour is ignored.
                canvas::Canvas2D* r = RasterOf(frame, a);
                if (r && style->paint && !style->paint->gradient) {
                  r->SetShadowColor(style->paint->color);
                }
                a.args().rval().setUndefined();
                return true;
              },
              frame))) {
    return false;
  }
  for (const NumberState& number : numbers) {
    if (!context->DefineAccessor(proto, number.name,
            base::BindRepeating(
                [](RenderFrame* frame, double (*get)(const R*), A& a) {
                  canvas::Canvas2D* r = RasterOf(frame, a);
                  if (!r) {
                    return a.ThrowTypeError("Illegal invocation");
                  }
                  a.Return(get(r));
                  return true;
                },
                frame, number.get),
            base::BindRepeating(
                [](RenderFrame* frame, void (*set)(R*, double), A& a) {
                  if (!RasterOf(frame, a)) {
                    return a.ThrowTypeError("Illegal invocation");
                  }
                  std::optional<double> value = a.UnrestrictedDoubleAt(0);
                  if (!value) {
                    return false;
                  }
                  // Looked up after the conversion, which may run script.
                  if (canvas::Canvas2D* r = RasterOf(frame, a)) {
                    set(r, *value);
                  }
                  a.args().rval().setUndefined();
                  return true;
                },
                frame, number.set))) {
      return false;
    }
  }
  struct TextState {
    const char* name;
    std::string (*get)(const R*);
    void (*set)(R*, const std::string&);
  };
  const TextState texts[] = {
      {"font", [](const R* r) { return r->font(); },
       [](R* r, const std::string& v) { r->SetFont(v); }},
      {"textAlign", [](const R* r) { return r->text_align(); },
       [](R* r, const std::string& v) { r->SetTextAlign(v); }},
      {"textBaseline", [](const R* r) { return r->text_baseline(); },
       [](R* r, const std::string& v) { r->SetTextBaseline(v); }},
      // Enumerations: a value outside the enum is ignored.
      {"lineCap",
       [](const R* r) {
         return std::string(r->line_cap() == canvas::LineCap::kRound    ? "round"
                            : r->line_cap() == canvas::LineCap::kSquare ? "square"
                                                                        : "butt");
       },
       [](R* r, const std::string& v) {
         if (v == "butt" || v == "round" || v == "square") {
           r->SetLineCap(v == "round"    ? canvas::LineCap::kRound
                         : v == "square" ? canvas::LineCap::kSquare
                                         : canvas::LineCap::kButt);
         }
       }},
      {"lineJoin",
       [](const R* r) {
         return std::string(r->line_join() == canvas::LineJoin::kRound   ? "round"
                            : r->line_join() == canvas::LineJoin::kBevel ? "bevel"
                                                                         : "miter");
       },
       [](R* r, const std::string& v) {
         if (v == "miter" || v == "round" || v == "bevel") {
           r->SetLineJoin(v == "round"   ? canvas::LineJoin::kRound
                          : v == "bevel" ? canvas::LineJoin::kBevel
                                         : canvas::LineJoin::kMiter);
         }
       }},
      {"direction",
       [](const R* r) {
         return std::string(r->direction() == canvas::TextDirection::kLtr   ? "ltr"
                            : r->direction() == canvas::TextDirection::kRtl ? "rtl"
                                                                            : "inherit");
       },
       [](R* r, const std::string& v) {
         if (v == "ltr" || v == "rtl" || v == "inherit") {
           r->SetDirection(v == "ltr"   ? canvas::TextDirection::kLtr
                           : v == "rtl" ? canvas::TextDirection::kRtl
                                        : canvas::TextDirection::kInherit);
         }
       }},
      {"globalCompositeOperation", [](const R* r) { return r->global_composite_operation(); },
       [](R* r, const std::string& v) { r->SetGlobalCompositeOperation(v); }},
  };
  for (const TextState& text : texts) {
    if (!context->DefineAccessor(proto, text.name,
            base::BindRepeating(
                [](RenderFrame* frame, std::string (*get)(const R*), A& a) {
                  canvas::Canvas2D* r = RasterOf(frame, a);
                  if (!r) {
                    return a.ThrowTypeError("Illegal invocation");
                  }
                  a.Return(get(r));
                  return true;
                },
                frame, text.get),
            base::BindRepeating(
                [](RenderFrame* frame, void (*set)(R*, const std::string&), A& a) {
                  if (!RasterOf(frame, a)) {
                    return a.ThrowTypeError("Illegal invocation");
                  }
                  std::optional<std::string> value = a.DomStringAt(0);
                  if (!value) {
                    return false;
                  }
                  if (canvas::Canvas2D* r = RasterOf(frame, a)) {
                    set(r, *value);
                  }
                  a.args().rval().setUndefined();
                  return true;
                },
                frame, text.set))) {
      return false;
    }
  }
  // context.canvas: the canvas element the context draws on (charting
  // libraries are handed the context and find their canvas through it).
  if (!context->DefineAccessor(proto, "canvas", base::BindRepeating([](A& a) {
        JSObject* receiver = a.Receiver();
        if (!receiver || JS::GetClass(receiver) != &kContextClass) {
          return a.ThrowTypeError("Illegal invocation");
        }
        auto* element = JS::GetMaybePtrFromReservedSlot<dom::Element>(receiver, 0);
        script::DomWorld* world = script::DomWorld::FromContext(a.context());
        JSObject* wrapper = element && world ? world->Wrap(element) : nullptr;
        if (!wrapper) {
          return false;
        }
        a.ReturnObject(wrapper);
        return true;
      }), script::NativeFunction())) {
    return false;
  }
  if (!DefineContextInterface(cx, context, proto)) {
    return false;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*proto));
  return context->SetPrivate("canvas.context_prototype", value);
}

bool GetContext(RenderFrame* frame, script::ScriptArguments& args) {
  dom::Element* element = CanvasOf(args);
  if (!element) {
    args.args().rval().setUndefined();
    return true;
  }
  if (args.size() < 1) {
    return args.ThrowTypeError(
        "Failed to execute 'getContext' on 'HTMLCanvasElement': 1 argument required, but only 0 "
        "present.");
  }
  std::optional<std::string> converted = args.DomStringAt(0);
  if (!converted) {
    return false;
  }
  const std::string type = *converted;
  CanvasElementData& entry = CanvasElementData::For(frame, args.context(), element);
  const bool webgl = type == "webgl" || type == "experimental-webgl" || type == "webgl2";
  // A canvas has one kind of context: the first one asked for.
  const int kind = type == "2d" ? 1 : webgl ? (type == "webgl2" ? 3 : 2) : 0;
  if (kind == 0 || (entry.kind != 0 && entry.kind != kind)) {
    args.args().rval().setNull();
    return true;
  }
  entry.kind = kind;
  JSObject* object =
      // The drawing buffer takes the room the canvas was given in the
      // document's bound (none past it).
      webgl ? WebGLContextFor(frame, args.context(), element, kind == 3,
                              entry.raster->has_pixels() ? entry.raster->width() : 0,
                              entry.raster->has_pixels() ? entry.raster->height() : 0)
            : ContextObject(args.context(), element);
  if (!object) {
    return false;
  }
  args.ReturnObject(object);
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

bool ToDataUrl(RenderFrame* frame, script::ScriptArguments& args) {
  dom::Element* element = CanvasOf(args);
  if (!element) {
    return args.ThrowTypeError("Illegal invocation");
  }
  const std::string png =
      EncodeCanvas(frame, element, CanvasElementData::For(frame, args.context(), element));
  if (png.empty()) {
    args.Return(std::string_view("data:,"));
    return true;
  }
  args.Return("data:image/png;base64," + base::Base64Encode(png));
  return true;
}

// The blob encoder's bytes (toBlob and convertToBlob), as a string of
// byte-valued characters: the pixels are changed before anything is
// handed on, so no later step sees them unchanged.
bool EncodeForBlob(RenderFrame* frame, script::ScriptArguments& args) {
  dom::Element* element = CanvasOf(args);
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
  dom::Node* node = args.size() > 0 && args.args()[0].isObject()
                        ? script::DomWorld::UnwrapNode(&args.args()[0].toObject())
                        : nullptr;
  dom::Element* element = node ? node->AsElement() : nullptr;
  if (element && element->HasTag("canvas") && !element->parent()) {
    CanvasElementData::For(frame, args.context(), element).offscreen = true;
  }
  return true;
}


bool Dimension(RenderFrame* frame, bool width, bool set, script::ScriptArguments& args) {
  dom::Element* element = CanvasOf(args);
  if (!element) {
    args.args().rval().setUndefined();
    return true;
  }
  CanvasElementData& entry = CanvasElementData::For(frame, args.context(), element);
  canvas::Canvas2D& raster = *entry.raster;
  if (!set) {
    args.Return(static_cast<int32_t>(width ? raster.width() : raster.height()));
    return true;
  }
  // unsigned long, reflected as a non-negative integer: past 2^31 - 1 it is
  // the default.
  std::optional<uint32_t> value = args.IntegerAt<uint32_t>(
      0, script::idl::IntegerConversion::kWrap, "Failed to set the canvas dimension");
  if (!value) {
    return false;
  }
  const int size = *value <= static_cast<uint32_t>(INT32_MAX)
                       ? static_cast<int>(*value)
                       : (width ? kDefaultWidth : kDefaultHeight);
  element->SetAttribute(width ? "width" : "height", base::NumberToString(size));
  // Setting a dimension clears the canvas.
  entry.Resize(frame, args.context(), width ? size : raster.width(), width ? raster.height() : size);
  args.args().rval().setUndefined();
  return true;
}

}  // namespace

bool InstallCanvas(RenderFrame* frame, script::ScriptContext* context) {
  script::DomWorld* world = script::DomWorld::FromContext(context);
  if (!world) {
    return false;
  }
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject canvas_prototype(cx, world->InterfacePrototype("HTMLCanvasElement"));
  RenderFrame* const f = frame;
  const bool ok =
      InstallContextPrototype(frame, context) &&
      context->DefineFunction(canvas_prototype, "getContext", 1,
                              base::BindRepeating(&GetContext, f)) &&
      context->DefineFunction(canvas_prototype, "toDataURL", 0,
                              base::BindRepeating(&ToDataUrl, f)) &&
      context->DefineAccessor(canvas_prototype, "width",
                     base::BindRepeating(&Dimension, f, true, false),
                     base::BindRepeating(&Dimension, f, true, true)) &&
      context->DefineAccessor(canvas_prototype, "height",
                     base::BindRepeating(&Dimension, f, false, false),
                     base::BindRepeating(&Dimension, f, false, true));
  if (!ok) {
    JS_ClearPendingException(cx);
    return false;
  }
  // The blob encoder and offscreen canvases: the page's own world only.
  if (!context->is_main_world()) {
    return true;
  }
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives && InstallWebGLObjects(frame, context) &&
         context->DefineFunction(natives, "encodeForBlob", 0,
                                 base::BindRepeating(&EncodeForBlob, f)) &&
         context->DefineFunction(natives, "markOffscreen", 1,
                                 base::BindRepeating(&MarkOffscreen, f)) &&
         RunPlatformScript(context, platform_scripts::kBlobScript, "canvas", natives);
}

int64_t LiveCanvasGradientsForTesting() {
  return g_live_gradients.load();
}

}  // namespace content
