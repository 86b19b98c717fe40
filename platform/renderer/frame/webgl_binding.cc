#include "renderer/frame/webgl_binding.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/experimental/TypedData.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/supports_user_data.h"
#include "base/values.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/page_graph_hooks.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/element.h"
#include "renderer/frame/canvas_binding.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/web_api_hooks.h"

namespace content {
namespace {

const void* const kWebGLDataKey = &kWebGLDataKey;
// The key of a canvas's WebGL context object, kept with the element's
// wrapper.
const void* const kWebGLContextKey = &kWebGLContextKey;

constexpr JSClassOps kWebGLOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, ReleaseCanvasElement};
// Slot 0: the canvas element (a reference, released on the main thread),
// whose drawing buffer the context draws into.
constexpr JSClass kWebGLClass = {
    "WebGLRenderingContext", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
    &kWebGLOps};

constexpr uint32_t kDepthBufferBit = 0x0100;
constexpr uint32_t kStencilBufferBit = 0x0400;
constexpr uint32_t kColorBufferBit = 0x4000;
constexpr uint32_t kScissorTest = 0x0C11;
constexpr uint32_t kRgba = 0x1908;
constexpr uint32_t kUnsignedByte = 0x1401;
constexpr uint32_t kInvalidEnum = 0x0500;
constexpr uint32_t kInvalidValue = 0x0501;
constexpr uint32_t kInvalidOperation = 0x0502;
constexpr uint32_t kUnmaskedVendor = 0x9245;
constexpr uint32_t kUnmaskedRenderer = 0x9246;
constexpr char kDebugRendererInfo[] = "WEBGL_debug_renderer_info";

// The software profile: what the rasteriser reports.
struct NumberParameter {
  const char* name;
  uint32_t pname;
  double value;
  bool webgl2_only;
};
constexpr NumberParameter kNumbers[] = {
    {"MAX_TEXTURE_SIZE", 0x0D33, 8192, false},
    {"MAX_RENDERBUFFER_SIZE", 0x84E8, 8192, false},
    {"MAX_CUBE_MAP_TEXTURE_SIZE", 0x851C, 8192, false},
    {"MAX_VERTEX_ATTRIBS", 0x8869, 16, false},
    {"MAX_VERTEX_UNIFORM_VECTORS", 0x8DFB, 1024, false},
    {"MAX_FRAGMENT_UNIFORM_VECTORS", 0x8DFD, 1024, false},
    {"MAX_VARYING_VECTORS", 0x8DFC, 30, false},
    {"MAX_TEXTURE_IMAGE_UNITS", 0x8872, 16, false},
    {"MAX_VERTEX_TEXTURE_IMAGE_UNITS", 0x8B4C, 16, false},
    {"MAX_COMBINED_TEXTURE_IMAGE_UNITS", 0x8B4D, 32, false},
    {"RED_BITS", 0x0D52, 8, false},
    {"GREEN_BITS", 0x0D53, 8, false},
    {"BLUE_BITS", 0x0D54, 8, false},
    {"ALPHA_BITS", 0x0D55, 8, false},
    {"DEPTH_BITS", 0x0D56, 24, false},
    {"STENCIL_BITS", 0x0D57, 8, false},
    {"SUBPIXEL_BITS", 0x0D50, 4, false},
    {"MAX_VERTEX_UNIFORM_COMPONENTS", 0x8B4A, 4096, true},
    {"MAX_VERTEX_UNIFORM_BLOCKS", 0x8A2B, 12, true},
    {"MAX_VERTEX_OUTPUT_COMPONENTS", 0x9122, 64, true},
    {"MAX_VARYING_COMPONENTS", 0x8B4B, 60, true},
    {"MAX_TRANSFORM_FEEDBACK_INTERLEAVED_COMPONENTS", 0x8C8A, 64, true},
    {"MAX_FRAGMENT_UNIFORM_COMPONENTS", 0x8B49, 4096, true},
    {"MAX_FRAGMENT_UNIFORM_BLOCKS", 0x8A2D, 12, true},
    {"MAX_FRAGMENT_INPUT_COMPONENTS", 0x9125, 60, true},
    {"MAX_UNIFORM_BUFFER_BINDINGS", 0x8A2F, 24, true},
    {"MAX_COMBINED_UNIFORM_BLOCKS", 0x8A2E, 24, true},
    {"MAX_COMBINED_VERTEX_UNIFORM_COMPONENTS", 0x8A31, 53248, true},
    {"MAX_COMBINED_FRAGMENT_UNIFORM_COMPONENTS", 0x8A33, 53248, true},
};
constexpr const char* kExtensions[] = {
    "ANGLE_instanced_arrays",   "EXT_blend_minmax",         "EXT_color_buffer_half_float",
    "EXT_float_blend",          "EXT_texture_filter_anisotropic", "OES_element_index_uint",
    "OES_standard_derivatives", "OES_texture_float",        "OES_vertex_array_object",
    "WEBGL_debug_renderer_info", "WEBGL_lose_context",
};

struct DrawingBuffer {
  bool webgl2 = false;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGBA, bottom row first
  float clear_color[4] = {0, 0, 0, 0};
  bool scissor_test = false;
  int scissor[4] = {0, 0, 0, 0};
  uint32_t error = 0;
  bool debug_info_enabled = false;
};

// A canvas element's drawing buffer: the element's own (shared by the
// contexts of every world), freed with it.
class WebGLElementData : public base::SupportsUserData::Data {
 public:
  explicit WebGLElementData(dom::Element* element) : element(element) {}
  static WebGLElementData* Find(dom::Element* element) {
    return static_cast<WebGLElementData*>(element->api_data().GetUserData(kWebGLDataKey));
  }
  // The element that owns this state.
  dom::Element* const element;
  DrawingBuffer buffer;
};

DrawingBuffer* BufferOf(RenderFrame* frame, script::ScriptArguments& args) {
  JSObject* receiver = args.Receiver();
  if (!receiver || JS::GetClass(receiver) != &kWebGLClass) {
    return nullptr;
  }
  auto* element = JS::GetMaybePtrFromReservedSlot<dom::Element>(receiver, 0);
  WebGLElementData* data = element ? WebGLElementData::Find(element) : nullptr;
  return data ? &data->buffer : nullptr;
}

using Method = bool (*)(RenderFrame*, DrawingBuffer&, script::ScriptArguments&);

script::NativeFunction Bind(RenderFrame* frame, Method method) {
  return base::BindRepeating(
      [](RenderFrame* frame, Method method, script::ScriptArguments& args) {
        DrawingBuffer* buffer = BufferOf(frame, args);
        if (!buffer) {
          return args.ThrowTypeError("Illegal invocation");
        }
        args.args().rval().setUndefined();
        return method(frame, *buffer, args);
      },
      frame, method);
}

// GLenum and GLbitfield: unsigned long, modulo 2^32 (getParameter(-1) asks
// for 0xFFFFFFFF, which no parameter is). Nothing when the conversion threw.
std::optional<uint32_t> EnumAt(script::ScriptArguments& args, size_t index) {
  return args.IntegerAt<uint32_t>(index, script::idl::IntegerConversion::kWrap, "WebGL");
}
// GLint and GLsizei: long, modulo 2^32.
std::optional<int32_t> IntAt(script::ScriptArguments& args, size_t index) {
  return args.IntegerAt<int32_t>(index, script::idl::IntegerConversion::kWrap, "WebGL");
}

bool ReturnValue(JSContext* cx, JS::CallArgs& args, const base::Value& value) {
  return script::FromBaseValue(cx, value, args.rval());
}

bool WriteSpan(RenderFrame*, DrawingBuffer& buffer, script::ScriptArguments& args) {
  std::optional<int32_t> x = IntAt(args, 0);
  std::optional<int32_t> y = x ? IntAt(args, 1) : std::nullopt;
  JSObject* source = args.size() > 2 && args.args()[2].isObject() ? &args.args()[2].toObject()
                                                                  : nullptr;
  if (!y || !source || !JS_IsUint8Array(source)) {
    return args.ThrowTypeError("Illegal invocation");
  }
  int64_t x0 = 0, y0 = 0, x1 = buffer.width, y1 = buffer.height;
  if (buffer.scissor_test) {
    x0 = std::max<int64_t>(0, buffer.scissor[0]);
    y0 = std::max<int64_t>(0, buffer.scissor[1]);
    x1 = std::min<int64_t>(x1, int64_t{buffer.scissor[0]} + buffer.scissor[2]);
    y1 = std::min<int64_t>(y1, int64_t{buffer.scissor[1]} + buffer.scissor[3]);
  }
  const int64_t column = x.value_or(0), row = y.value_or(0);
  if (row < y0 || row >= y1) {
    return true;
  }
  JS::AutoCheckCannotGC nogc;
  bool shared = false;
  const uint8_t* in = JS_GetUint8ArrayData(source, &shared, nogc);
  const int64_t count = static_cast<int64_t>(JS_GetTypedArrayLength(source) / 4);
  for (int64_t i = std::max<int64_t>(0, x0 - column); i < count && column + i < x1; ++i) {
    std::copy(in + i * 4, in + i * 4 + 4,
              &buffer.pixels[(static_cast<size_t>(row) * buffer.width + (column + i)) * 4]);
  }
  return true;
}

// --- The contexts' members (webgl.idl) ----------------------------------------

using Context = WebGLElementData;
using Args = JS::CallArgs;

// The state of a context of the kind `webgl2` says, or null with a
// TypeError thrown.
Context* ThisContext(JSContext* cx, const Args& args, bool webgl2) {
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  auto* element = object && JS::GetClass(object) == &kWebGLClass
                      ? JS::GetMaybePtrFromReservedSlot<dom::Element>(object, 0)
                      : nullptr;
  Context* data = element ? WebGLElementData::Find(element) : nullptr;
  if (!data || data->buffer.webgl2 != webgl2) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
    return nullptr;
  }
  return data;
}
Context* ThisWebGL(JSContext* cx, const Args& args) {
  return ThisContext(cx, args, /*webgl2=*/false);
}
Context* ThisWebGL2(JSContext* cx, const Args& args) {
  return ThisContext(cx, args, /*webgl2=*/true);
}

// The frame whose hooks answer, or null with a TypeError thrown.
RenderFrame* RequireFrame(JSContext* cx) {
  RenderFrame* frame = CanvasFrameOf(cx);
  if (!frame) {
    script::idl::ThrowTypeError(cx, "The context has no document.");
  }
  return frame;
}

bool WebGLCanvas(JSContext* cx, Args& args, Context* self) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  JSObject* wrapper = world ? world->Wrap(self->element) : nullptr;
  if (!wrapper) {
    return false;
  }
  args.rval().setObject(*wrapper);
  return true;
}
bool WebGLDrawingBufferWidth(JSContext*, Args& args, Context* self) {
  args.rval().setInt32(self->buffer.width);
  return true;
}
bool WebGLDrawingBufferHeight(JSContext*, Args& args, Context* self) {
  args.rval().setInt32(self->buffer.height);
  return true;
}

bool WebGLGetParameter(JSContext* cx, Args& args, Context* self, uint32_t pname) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  DrawingBuffer& buffer = self->buffer;
  WebGLHooks& hooks = WebGLHooks::For(frame);
  const WebGLVersion version = buffer.webgl2 ? WebGLVersion::kWebGL2 : WebGLVersion::kWebGL1;
  const auto text = [&](const char* value) { return ReturnValue(cx, args, base::Value(value)); };
  switch (pname) {
    case 0x1F00:  // VENDOR
      return text("WebKit");
    case 0x1F01:  // RENDERER
      return text("WebKit WebGL");
    case 0x1F02:  // VERSION
    case 0x8B8C: {  // SHADING_LANGUAGE_VERSION
      if (std::optional<double> changed = hooks.ChangeWebGLParameter(frame, version, pname, 0);
          changed && std::isnan(*changed)) {
        args.rval().setNull();
        return true;
      }
      if (pname == 0x1F02) {
        return text(buffer.webgl2 ? "WebGL 2.0 (OpenGL ES 3.0 Redoze)"
                                  : "WebGL 1.0 (OpenGL ES 2.0 Redoze)");
      }
      return text(buffer.webgl2
                      ? "WebGL GLSL ES 3.00 (OpenGL ES GLSL ES 3.0 Redoze)"
                      : "WebGL GLSL ES 1.0 (OpenGL ES GLSL ES 1.0 Redoze)");
    }
    case kUnmaskedVendor:
    case kUnmaskedRenderer:
      if (!buffer.debug_info_enabled) {
        buffer.error = kInvalidEnum;
        args.rval().setNull();
        return true;
      }
      if (std::optional<std::string> changed = hooks.UnmaskedWebGLString(frame, pname)) {
        return ReturnValue(cx, args, base::Value(*changed));
      }
      return text(pname == kUnmaskedVendor ? "Talvex (software)" : "Talvex software rasterizer");
    case 0x0D3A: {  // MAX_VIEWPORT_DIMS
      base::Value::List dims;
      dims.Append(8192);
      dims.Append(8192);
      return ReturnValue(cx, args, base::Value(std::move(dims)));
    }
    case 0x846E:    // ALIASED_LINE_WIDTH_RANGE
    case 0x846D: {  // ALIASED_POINT_SIZE_RANGE
      base::Value::List range;
      range.Append(1);
      range.Append(pname == 0x846E ? 1 : 1024);
      return ReturnValue(cx, args, base::Value(std::move(range)));
    }
    default:
      break;
  }
  for (const NumberParameter& number : kNumbers) {
    if (number.pname != pname || (number.webgl2_only && !buffer.webgl2)) {
      continue;
    }
    double value = number.value;
    if (std::optional<double> changed =
            hooks.ChangeWebGLParameter(frame, version, pname, value)) {
      if (std::isnan(*changed)) {
        args.rval().setNull();
        return true;
      }
      value = *changed;
    }
    args.rval().setNumber(value);
    return true;
  }
  buffer.error = kInvalidEnum;
  args.rval().setNull();
  return true;
}

bool WebGLClear(JSContext*, Args&, Context* self, uint32_t mask) {
  DrawingBuffer& buffer = self->buffer;
  if (mask & ~(kColorBufferBit | kDepthBufferBit | kStencilBufferBit)) {
    buffer.error = kInvalidValue;
    return true;
  }
  if (!(mask & kColorBufferBit)) {
    return true;
  }
  uint8_t color[4];
  for (int i = 0; i < 4; ++i) {
    color[i] = static_cast<uint8_t>(std::lround(std::clamp(buffer.clear_color[i], 0.0f, 1.0f) * 255));
  }
  int64_t x0 = 0, y0 = 0, x1 = buffer.width, y1 = buffer.height;
  if (buffer.scissor_test) {
    // The box's far edge is a sum of two page longs: 64-bit.
    const int64_t width = buffer.width, height = buffer.height;
    x0 = std::clamp<int64_t>(buffer.scissor[0], 0, width);
    y0 = std::clamp<int64_t>(buffer.scissor[1], 0, height);
    x1 = std::clamp<int64_t>(int64_t{buffer.scissor[0]} + std::max(0, buffer.scissor[2]), 0,
                             width);
    y1 = std::clamp<int64_t>(int64_t{buffer.scissor[1]} + std::max(0, buffer.scissor[3]), 0,
                             height);
  }
  for (int64_t y = y0; y < y1; ++y) {
    for (int64_t x = x0; x < x1; ++x) {
      std::copy(color, color + 4, &buffer.pixels[(static_cast<size_t>(y) * buffer.width + x) * 4]);
    }
  }
  return true;
}

bool WebGLReadPixels(JSContext* cx, Args&, Context* self, int32_t x, int32_t y, int32_t width,
                     int32_t height, uint32_t format, uint32_t type, JS::HandleValue pixels) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  if (WebGLHooks::For(frame).SkipWebGLReadPixels(frame)) {
    return true;
  }
  DrawingBuffer& buffer = self->buffer;
  if (format != kRgba || type != kUnsignedByte) {
    buffer.error = kInvalidEnum;
    return true;
  }
  JSObject* destination = pixels.isObject() ? &pixels.toObject() : nullptr;
  if (!destination || !JS_IsUint8Array(destination)) {
    return script::idl::ThrowTypeError(
        cx,
        "Failed to execute 'readPixels' on 'WebGLRenderingContext': parameter 7 is not of type "
        "'ArrayBufferView'.");
  }
  if (width < 0 || height < 0) {
    buffer.error = kInvalidValue;
    return true;
  }
  // The destination must hold the whole box (a box past any buffer's size
  // cannot fit a typed array either).
  std::optional<uint64_t> bytes = script::idl::BoundedProduct(
      {static_cast<uint64_t>(width), static_cast<uint64_t>(height), 4},
      JS_GetTypedArrayLength(destination));
  if (!bytes) {
    buffer.error = kInvalidOperation;
    return true;
  }
  JS::AutoCheckCannotGC nogc;
  bool shared = false;
  uint8_t* out = JS_GetUint8ArrayData(destination, &shared, nogc);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const int64_t sx = int64_t{x} + col, sy = int64_t{y} + row;
      uint8_t* o = out + (static_cast<size_t>(row) * width + col) * 4;
      // Outside the buffer: left as it was.
      if (sx < 0 || sy < 0 || sx >= buffer.width || sy >= buffer.height) {
        continue;
      }
      std::copy_n(&buffer.pixels[(static_cast<size_t>(sy) * buffer.width + sx) * 4], 4, o);
    }
  }
  return true;
}

bool WebGLGetExtension(JSContext* cx, Args& args, Context* self, const std::string& name) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  const bool known = std::find(std::begin(kExtensions), std::end(kExtensions), name) !=
                     std::end(kExtensions);
  if (!known || !WebGLHooks::For(frame).AllowWebGLExtension(frame, name)) {
    args.rval().setNull();
    return true;
  }
  base::Value::Dict extension;
  if (name == kDebugRendererInfo) {
    self->buffer.debug_info_enabled = true;
    extension.Set("UNMASKED_VENDOR_WEBGL", static_cast<int>(kUnmaskedVendor));
    extension.Set("UNMASKED_RENDERER_WEBGL", static_cast<int>(kUnmaskedRenderer));
  }
  return ReturnValue(cx, args, base::Value(std::move(extension)));
}

bool WebGLGetSupportedExtensions(JSContext* cx, Args& args, Context*) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  std::vector<std::string> names(std::begin(kExtensions), std::end(kExtensions));
  base::Value::List list;
  for (const std::string& name : WebGLHooks::For(frame).WebGLExtensions(frame, std::move(names))) {
    list.Append(name);
  }
  return ReturnValue(cx, args, base::Value(std::move(list)));
}

bool WebGLGetShaderPrecisionFormat(JSContext* cx, Args& args, Context* self, uint32_t shader,
                                   uint32_t precision) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  if (shader != 0x8B30 && shader != 0x8B31) {  // FRAGMENT_SHADER, VERTEX_SHADER
    self->buffer.error = kInvalidEnum;
    args.rval().setNull();
    return true;
  }
  if (precision < 0x8DF0 || precision > 0x8DF5) {  // LOW_FLOAT .. HIGH_INT
    self->buffer.error = kInvalidEnum;
    args.rval().setNull();
    return true;
  }
  const bool is_float = precision <= 0x8DF2;
  base::Value::Dict format;
  const bool zero = WebGLHooks::For(frame).ZeroWebGLShaderPrecision(frame);
  format.Set("rangeMin", zero ? 0 : (is_float ? 127 : 31));
  format.Set("rangeMax", zero ? 0 : (is_float ? 127 : 30));
  format.Set("precision", zero ? 0 : (is_float ? 23 : 0));
  return ReturnValue(cx, args, base::Value(std::move(format)));
}

bool WebGLClearColor(JSContext*, Args&, Context* self, float r, float g, float b, float a) {
  const float color[4] = {r, g, b, a};
  for (int i = 0; i < 4; ++i) {
    self->buffer.clear_color[i] = std::isnan(color[i]) ? 0.0f : color[i];
  }
  return true;
}
bool WebGLScissor(JSContext*, Args&, Context* self, int32_t x, int32_t y, int32_t width,
                  int32_t height) {
  if (width < 0 || height < 0) {
    self->buffer.error = kInvalidValue;
    return true;
  }
  const int box[4] = {x, y, width, height};
  std::copy(std::begin(box), std::end(box), self->buffer.scissor);
  return true;
}
bool WebGLEnable(JSContext*, Args&, Context* self, uint32_t cap) {
  if (cap == kScissorTest) {
    self->buffer.scissor_test = true;
  }
  return true;
}
bool WebGLDisable(JSContext*, Args&, Context* self, uint32_t cap) {
  if (cap == kScissorTest) {
    self->buffer.scissor_test = false;
  }
  return true;
}
bool WebGLGetError(JSContext*, Args& args, Context* self) {
  args.rval().setInt32(static_cast<int32_t>(self->buffer.error));
  self->buffer.error = 0;
  return true;
}
bool WebGLGetContextAttributes(JSContext* cx, Args& args, Context*) {
  base::Value::Dict attributes;
  attributes.Set("alpha", true);
  attributes.Set("antialias", false);
  attributes.Set("depth", true);
  attributes.Set("stencil", false);
  attributes.Set("premultipliedAlpha", true);
  attributes.Set("preserveDrawingBuffer", false);
  return ReturnValue(cx, args, base::Value(std::move(attributes)));
}

// The enumeration constants pages pass, on each context.
bool DefineContextConstants(JSContext* cx, JS::HandleObject object) {
  const std::pair<const char*, uint32_t> constants[] = {
      {"COLOR_BUFFER_BIT", kColorBufferBit}, {"DEPTH_BUFFER_BIT", kDepthBufferBit},
      {"STENCIL_BUFFER_BIT", kStencilBufferBit}, {"SCISSOR_TEST", kScissorTest},
      {"RGBA", kRgba}, {"UNSIGNED_BYTE", kUnsignedByte}, {"VENDOR", 0x1F00},
      {"RENDERER", 0x1F01}, {"VERSION", 0x1F02}, {"SHADING_LANGUAGE_VERSION", 0x8B8C},
      {"MAX_VIEWPORT_DIMS", 0x0D3A}, {"ALIASED_LINE_WIDTH_RANGE", 0x846E},
      {"ALIASED_POINT_SIZE_RANGE", 0x846D}, {"VERTEX_SHADER", 0x8B31},
      {"FRAGMENT_SHADER", 0x8B30}, {"LOW_FLOAT", 0x8DF0}, {"MEDIUM_FLOAT", 0x8DF1},
      {"HIGH_FLOAT", 0x8DF2}, {"LOW_INT", 0x8DF3}, {"MEDIUM_INT", 0x8DF4}, {"HIGH_INT", 0x8DF5},
      {"NO_ERROR", 0}, {"INVALID_ENUM", kInvalidEnum}, {"INVALID_VALUE", kInvalidValue},
      {"INVALID_OPERATION", kInvalidOperation},
  };
  for (const auto& [name, value] : constants) {
    JS::RootedValue v(cx, JS::Int32Value(static_cast<int32_t>(value)));
    if (!JS_DefineProperty(cx, object, name, v, JSPROP_ENUMERATE | JSPROP_READONLY)) {
      return false;
    }
  }
  for (const NumberParameter& number : kNumbers) {
    JS::RootedValue v(cx, JS::Int32Value(static_cast<int32_t>(number.pname)));
    if (!JS_DefineProperty(cx, object, number.name, v, JSPROP_ENUMERATE | JSPROP_READONLY)) {
      return false;
    }
  }
  return true;
}

namespace idl = script::idl;
using script::InterfaceConstant;
using script::ModuleInterfaceSpec;
using script::ReportGeneratedWebApiUse;
using script::WebApiUse;

#include "renderer/frame/webgl_interfaces.inc"

constexpr char kDecoratorKey[] = "webgl.decorate";

}  // namespace

void ReleaseCanvasElement(JS::GCContext*, JSObject* object) {
  if (auto* element = JS::GetMaybePtrFromReservedSlot<dom::Element>(object, 0)) {
    element->Release();
  }
}

bool InstallWebGLInterfaces(script::ScriptContext* context) {
  script::DomWorld* world = script::DomWorld::FromContext(context);
  return world && world->InstallModuleInterfaces(kModuleInterfaces, std::size(kModuleInterfaces));
}

bool InstallWebGLObjects(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  if (!natives) {
    return false;
  }
  const bool defined =
      context->DefineFunction(natives, "setError", 1,
                              Bind(frame,
                                   [](RenderFrame*, DrawingBuffer& b, script::ScriptArguments& a) {
                                     // The first error stays until getError() takes it.
                                     std::optional<uint32_t> error = EnumAt(a, 0);
                                     if (error && b.error == 0) {
                                       b.error = *error;
                                     }
                                     return error.has_value();
                                   })) &&
      context->DefineFunction(
          natives, "hideQueries", 0,
          Bind(frame,
               [](RenderFrame* frame, DrawingBuffer&, script::ScriptArguments& a) {
                 a.Return(WebGLHooks::For(frame).HideWebGLObjectQueries(frame));
                 return true;
               })) &&
      // (call name): a draw's console warning, as the platform writes a GL
      // error's.
      context->DefineFunction(
          natives, "warnNoDraw", 1,
          base::BindRepeating(
              [](RenderFrame* frame, script::ScriptArguments& a) {
                std::optional<std::string> call = a.OptionalDomStringAt(0, "draw");
                if (!call) {
                  return false;
                }
                frame->render_thread()->AddConsoleError(
                    "WebGL: INVALID_OPERATION: " + *call +
                    ": this renderer runs no shaders; nothing was drawn");
                return true;
              },
              frame)) &&
      // (): [width, height] of the drawing buffer.
      context->DefineFunction(
          natives, "bufferSize", 0,
          Bind(frame,
               [](RenderFrame*, DrawingBuffer& b, script::ScriptArguments& a) {
                 base::Value::List size;
                 size.Append(b.width);
                 size.Append(b.height);
                 return a.ReturnValue(base::Value(std::move(size)));
               })) &&
      // (x, y, rgba): a draw's pixels of row y from column x on (RGBA
      // bytes, rows counted from the bottom), within the buffer and the
      // scissor box.
      context->DefineFunction(natives, "writeSpan", 3, Bind(frame, &WriteSpan)) &&
      context->DefineFunction(natives, "keep", 1,
                              base::BindRepeating([](script::ScriptArguments& args) {
                                return args.size() > 0 &&
                                       args.context()->SetPrivate(kDecoratorKey, args.args()[0]);
                              }));
  return defined && RunPlatformScript(context, platform_scripts::kObjectsScript, "webgl", natives);
}

bool WebGLCanvasPixels(dom::Element* canvas, std::vector<uint8_t>& rgba, int& width,
                       int& height) {
  const WebGLElementData* data = WebGLElementData::Find(canvas);
  if (!data || data->buffer.width == 0 || data->buffer.height == 0) {
    return false;
  }
  const DrawingBuffer& buffer = data->buffer;
  width = buffer.width;
  height = buffer.height;
  // The drawing buffer keeps GL's bottom row first.
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  rgba.resize(row_bytes * height);
  for (int row = 0; row < height; ++row) {
    std::copy_n(&buffer.pixels[static_cast<size_t>(height - 1 - row) * row_bytes], row_bytes,
                &rgba[static_cast<size_t>(row) * row_bytes]);
  }
  return true;
}

JSObject* WebGLContextFor(RenderFrame* frame, script::ScriptContext* context,
                          dom::Element* canvas, bool webgl2, int width, int height) {
  JSContext* cx = context->cx();
  script::DomWorld* world = script::DomWorld::FromContext(context);
  if (!world) {
    return nullptr;
  }
  WebGLElementData* data = WebGLElementData::Find(canvas);
  if (data && data->buffer.webgl2 != webgl2) {
    // A canvas keeps the kind of context it was first asked for.
    return nullptr;
  }
  if (JSObject* existing = world->AttachedObject(canvas, kWebGLContextKey)) {
    return existing;
  }
  if (!data) {
    auto made = std::make_unique<WebGLElementData>(canvas);
    DrawingBuffer& buffer = made->buffer;
    buffer.webgl2 = webgl2;
    buffer.width = std::clamp(width, 0, 4096);
    buffer.height = std::clamp(height, 0, 4096);
    buffer.pixels.assign(static_cast<size_t>(buffer.width) * buffer.height * 4, 0);
    data = made.get();
    canvas->api_data().SetUserData(kWebGLDataKey, std::move(made));
  }
  JS::RootedObject proto(
      cx, world->InterfacePrototype(webgl2 ? "WebGL2RenderingContext" : "WebGLRenderingContext"));
  if (!proto) {
    script::idl::ThrowTypeError(cx, "The world has no WebGL context interface.");
    return nullptr;
  }
  JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, &kWebGLClass, proto));
  if (!object) {
    return nullptr;
  }
  canvas->AddRef();
  JS::SetReservedSlot(object, 0, JS::PrivateValue(canvas));
  if (!DefineContextConstants(cx, object) ||
      !world->AttachObject(canvas, kWebGLContextKey, object)) {
    return nullptr;
  }
  // Its objects and their queries, where the world has them.
  JS::RootedValue decorate(cx);
  if (context->GetPrivate(kDecoratorKey, &decorate) && decorate.isObject()) {
    JS::RootedValueArray<1> argv(cx);
    argv[0].setObject(*object);
    JS::RootedValue ignored(cx);
    JS::RootedValue receiver(cx, JS::UndefinedValue());
    if (context->Call(decorate, receiver, argv, &ignored)) {
      return nullptr;
    }
  }
  return object;
}

}  // namespace content
