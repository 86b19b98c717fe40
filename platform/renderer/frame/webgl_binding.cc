#include "renderer/frame/webgl_binding.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/experimental/TypedData.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/supports_user_data.h"
#include "base/values.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/web_api_hooks.h"

namespace content {
namespace {

const void* const kWebGLDataKey = &kWebGLDataKey;

// Slot 0: the canvas id of the context's drawing buffer.
constexpr JSClass kWebGLClass = {"WebGLRenderingContext", JSCLASS_HAS_RESERVED_SLOTS(1)};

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

class WebGLDocumentData : public base::SupportsUserData::Data {
 public:
  static WebGLDocumentData& From(RenderFrame* frame) {
    return frame->GetOrCreateDocumentData<WebGLDocumentData>(kWebGLDataKey);
  }
  std::map<int32_t, DrawingBuffer> buffers;
};

DrawingBuffer* BufferOf(RenderFrame* frame, script::ScriptArguments& args) {
  JSObject* receiver = args.Receiver();
  if (!receiver || JS::GetClass(receiver) != &kWebGLClass) {
    return nullptr;
  }
  auto& buffers = WebGLDocumentData::From(frame).buffers;
  auto it = buffers.find(JS::GetReservedSlot(receiver, 0).toInt32());
  return it == buffers.end() ? nullptr : &it->second;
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

bool ReturnValue(script::ScriptArguments& args, base::Value value) {
  return args.ReturnValue(value);
}

bool GetParameter(RenderFrame* frame, DrawingBuffer& buffer, script::ScriptArguments& args) {
  std::optional<uint32_t> pname_arg = EnumAt(args, 0);
  if (!pname_arg) {
    return false;
  }
  const uint32_t pname = *pname_arg;
  WebApiHooks& hooks = WebApiHooks::Get();
  const auto text = [&](const char* value) { return ReturnValue(args, base::Value(value)); };
  switch (pname) {
    case 0x1F00:  // VENDOR
      return text("WebKit");
    case 0x1F01:  // RENDERER
      return text("WebKit WebGL");
    case 0x1F02:  // VERSION
    case 0x8B8C: {  // SHADING_LANGUAGE_VERSION
      if (std::optional<double> changed = hooks.ChangeWebGLParameter(frame, buffer.webgl2, pname, 0);
          changed && std::isnan(*changed)) {
        args.args().rval().setNull();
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
        args.args().rval().setNull();
        return true;
      }
      if (std::optional<std::string> changed = hooks.UnmaskedWebGLString(frame, pname)) {
        return ReturnValue(args, base::Value(*changed));
      }
      return text(pname == kUnmaskedVendor ? "Talvex (software)" : "Talvex software rasterizer");
    case 0x0D3A: {  // MAX_VIEWPORT_DIMS
      base::Value::List dims;
      dims.Append(8192);
      dims.Append(8192);
      return ReturnValue(args, base::Value(std::move(dims)));
    }
    case 0x846E:    // ALIASED_LINE_WIDTH_RANGE
    case 0x846D: {  // ALIASED_POINT_SIZE_RANGE
      base::Value::List range;
      range.Append(1);
      range.Append(pname == 0x846E ? 1 : 1024);
      return ReturnValue(args, base::Value(std::move(range)));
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
            hooks.ChangeWebGLParameter(frame, buffer.webgl2, pname, value)) {
      if (std::isnan(*changed)) {
        args.args().rval().setNull();
        return true;
      }
      value = *changed;
    }
    args.Return(value);
    return true;
  }
  buffer.error = kInvalidEnum;
  args.args().rval().setNull();
  return true;
}

bool Clear(RenderFrame* frame, DrawingBuffer& buffer, script::ScriptArguments& args) {
  std::optional<uint32_t> mask_arg = EnumAt(args, 0);
  if (!mask_arg) {
    return false;
  }
  const uint32_t mask = *mask_arg;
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

bool ReadPixels(RenderFrame* frame, DrawingBuffer& buffer, script::ScriptArguments& args) {
  if (WebApiHooks::Get().SkipWebGLReadPixels(frame)) {
    return true;
  }
  // GLint x, y; GLsizei width, height; GLenum format, type.
  int32_t box[4];
  for (size_t i = 0; i < 4; ++i) {
    std::optional<int32_t> value = IntAt(args, i);
    if (!value) {
      return false;
    }
    box[i] = *value;
  }
  std::optional<uint32_t> format = EnumAt(args, 4);
  std::optional<uint32_t> type = format ? EnumAt(args, 5) : std::nullopt;
  if (!type) {
    return false;
  }
  if (*format != kRgba || *type != kUnsignedByte) {
    buffer.error = kInvalidEnum;
    return true;
  }
  JSObject* destination = args.size() > 6 && args.args()[6].isObject()
                              ? &args.args()[6].toObject()
                              : nullptr;
  if (!destination || !JS_IsUint8Array(destination)) {
    return args.ThrowTypeError(
        "Failed to execute 'readPixels' on 'WebGLRenderingContext': parameter 7 is not of type "
        "'ArrayBufferView'.");
  }
  const int64_t x = box[0], y = box[1];
  const int32_t width = box[2], height = box[3];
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
      const int64_t sx = x + col, sy = y + row;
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

bool GetExtension(RenderFrame* frame, DrawingBuffer& buffer, script::ScriptArguments& args) {
  const std::string name = args.StringAt(0).value_or("");
  const bool known = std::find(std::begin(kExtensions), std::end(kExtensions), name) !=
                     std::end(kExtensions);
  if (!known || !WebApiHooks::Get().AllowWebGLExtension(frame, name)) {
    args.args().rval().setNull();
    return true;
  }
  base::Value::Dict extension;
  if (name == kDebugRendererInfo) {
    buffer.debug_info_enabled = true;
    extension.Set("UNMASKED_VENDOR_WEBGL", static_cast<int>(kUnmaskedVendor));
    extension.Set("UNMASKED_RENDERER_WEBGL", static_cast<int>(kUnmaskedRenderer));
  }
  return ReturnValue(args, base::Value(std::move(extension)));
}

bool GetSupportedExtensions(RenderFrame* frame, DrawingBuffer& buffer,
                            script::ScriptArguments& args) {
  std::vector<std::string> names(std::begin(kExtensions), std::end(kExtensions));
  base::Value::List list;
  for (const std::string& name : WebApiHooks::Get().WebGLExtensions(frame, std::move(names))) {
    list.Append(name);
  }
  return ReturnValue(args, base::Value(std::move(list)));
}

bool GetShaderPrecisionFormat(RenderFrame* frame, DrawingBuffer& buffer,
                              script::ScriptArguments& args) {
  std::optional<uint32_t> shader_arg = EnumAt(args, 0);
  std::optional<uint32_t> precision_arg = shader_arg ? EnumAt(args, 1) : std::nullopt;
  if (!precision_arg) {
    return false;
  }
  const uint32_t shader = *shader_arg, precision = *precision_arg;
  if (shader != 0x8B30 && shader != 0x8B31) {  // FRAGMENT_SHADER, VERTEX_SHADER
    buffer.error = kInvalidEnum;
    args.args().rval().setNull();
    return true;
  }
  if (precision < 0x8DF0 || precision > 0x8DF5) {  // LOW_FLOAT .. HIGH_INT
    buffer.error = kInvalidEnum;
    args.args().rval().setNull();
    return true;
  }
  const bool is_float = precision <= 0x8DF2;
  base::Value::Dict format;
  const bool zero = WebApiHooks::Get().ZeroWebGLShaderPrecision(frame);
  format.Set("rangeMin", zero ? 0 : (is_float ? 127 : 31));
  format.Set("rangeMax", zero ? 0 : (is_float ? 127 : 30));
  format.Set("precision", zero ? 0 : (is_float ? 23 : 0));
  return ReturnValue(args, base::Value(std::move(format)));
}

// Shaders, programs, buffers, textures and renderbuffers: their objects and
// the queries about them. Shaders "compile" by reading their declarations
// (attributes, inputs and uniforms), programs "link" a compiled vertex and
// fragment shader; nothing is drawn. Each query first runs the checks the
// platform makes (lost context, deleted or foreign object), then asks
// natives.hideQueries() whether to give its empty answer.
constexpr char kObjectsScript[] = R"JS(
const StringOf = String, Float32ArrayOf = Float32Array;
const INVALID_ENUM = 0x0500, INVALID_VALUE = 0x0501, INVALID_OPERATION = 0x0502;
const VERTEX_SHADER = 0x8B31, FRAGMENT_SHADER = 0x8B30;
const types = {float: 0x1406, vec2: 0x8B50, vec3: 0x8B51, vec4: 0x8B52, int: 0x1404,
               ivec2: 0x8B53, ivec3: 0x8B54, ivec4: 0x8B55, bool: 0x8B56, mat2: 0x8B5A,
               mat3: 0x8B5B, mat4: 0x8B5C, sampler2D: 0x8B5E, samplerCube: 0x8B60};
const constants = {
  COMPILE_STATUS: 0x8B81, LINK_STATUS: 0x8B82, DELETE_STATUS: 0x8B80, SHADER_TYPE: 0x8B4F,
  ATTACHED_SHADERS: 0x8B85, ACTIVE_ATTRIBUTES: 0x8B89, ACTIVE_UNIFORMS: 0x8B86,
  VALIDATE_STATUS: 0x8B83, COMPLETION_STATUS_KHR: 0x91B1, ARRAY_BUFFER: 0x8892,
  ELEMENT_ARRAY_BUFFER: 0x8893, BUFFER_SIZE: 0x8764, BUFFER_USAGE: 0x8765, STATIC_DRAW: 0x88E4,
  TEXTURE_2D: 0x0DE1, TEXTURE_MAG_FILTER: 0x2800, TEXTURE_MIN_FILTER: 0x2801,
  TEXTURE_WRAP_S: 0x2802, TEXTURE_WRAP_T: 0x2803, RENDERBUFFER: 0x8D41,
  RENDERBUFFER_WIDTH: 0x8D42, RENDERBUFFER_HEIGHT: 0x8D43, RENDERBUFFER_INTERNAL_FORMAT: 0x8D44,
  FRAMEBUFFER: 0x8D40, COLOR_ATTACHMENT0: 0x8CE0, FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE: 0x8CD0,
  CURRENT_VERTEX_ATTRIB: 0x8626, VERTEX_ATTRIB_ARRAY_ENABLED: 0x8622,
  VERTEX_ATTRIB_ARRAY_POINTER: 0x8645,
};
const objects = new WeakMap();  // object -> {context, kind, deleted, ...}
const make = (context, kind, fields) => {
  const object = Object.create(null);
  objects.set(object, Object.assign({context, kind, deleted: false}, fields));
  return Object.freeze(object);
};
// The platform's checks on an object argument: null when it failed (the
// error is recorded).
function check(gl, object, kind, name) {
  const record = object === null || object === undefined ? null : objects.get(object);
  if (!record || record.kind !== kind) {
    throw new TypeError("Failed to execute '" + name + "' on 'WebGLRenderingContext': parameter 1 is not of type 'WebGL" + kind + "'.");
  }
  if (record.context !== gl) { natives.setError.call(gl, INVALID_OPERATION); return null; }
  if (record.deleted) { natives.setError.call(gl, INVALID_VALUE); return null; }
  return record;
}
function declarations(source, type) {
  const found = {attributes: [], uniforms: []};
  const text = source.replace(/\/\*[\s\S]*?\*\//g, '').replace(/\/\/.*$/gm, '');
  const pattern = /\b(attribute|in|uniform)\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(?:\[\s*(\d+)\s*\])?\s*;/g;
  let match;
  while ((match = pattern.exec(text))) {
    if (!(match[2] in types)) { continue; }
    const entry = {name: match[3], type: types[match[2]], size: match[4] ? Number(match[4]) : 1};
    if (match[1] === 'uniform') { found.uniforms.push(entry); }
    else if (type === VERTEX_SHADER) { found.attributes.push(entry); }
  }
  return found;
}
const activeInfo = entry => Object.freeze({name: entry.size > 1 ? entry.name + '[0]' : entry.name,
                                           size: entry.size, type: entry.type});
const decorate = gl => {
  const define = (name, value) =>
      Object.defineProperty(gl, name, {value, enumerable: true, configurable: true, writable: true});
  for (const [name, value] of Object.entries(constants)) {
    Object.defineProperty(gl, name, {value, enumerable: true});
  }
  const hide = () => natives.hideQueries.call(gl);
  const bound = {buffers: {}, texture: null, renderbuffer: null, program: null};
  define('createShader', type => {
    if (type !== VERTEX_SHADER && type !== FRAGMENT_SHADER) {
      natives.setError.call(gl, INVALID_ENUM);
      return null;
    }
    return make(gl, 'Shader', {type, source: '', compiled: false, log: '', declared: null});
  });
  define('shaderSource', (shader, source) => {
    const record = check(gl, shader, 'Shader', 'shaderSource');
    if (record) { record.source = StringOf(source); }
  });
  define('compileShader', shader => {
    const record = check(gl, shader, 'Shader', 'compileShader');
    if (!record) { return; }
    const ok = /\bvoid\s+main\s*\(\s*(void)?\s*\)/.test(record.source);
    record.compiled = ok;
    record.log = ok ? '' : "ERROR: 0:1: 'main' : function not found\n";
    record.declared = ok ? declarations(record.source, record.type) : null;
  });
  define('deleteShader', shader => { const r = shader && objects.get(shader); if (r) { r.deleted = true; } });
  define('createProgram', () => make(gl, 'Program', {shaders: [], linked: false, log: '',
                                                     attributes: [], uniforms: []}));
  define('attachShader', (program, shader) => {
    const p = check(gl, program, 'Program', 'attachShader');
    const s = check(gl, shader, 'Shader', 'attachShader');
    if (!p || !s) { return; }
    if (p.shaders.some(other => objects.get(other).type === s.type)) {
      natives.setError.call(gl, INVALID_OPERATION);
      return;
    }
    p.shaders.push(shader);
  });
  define('linkProgram', program => {
    const p = check(gl, program, 'Program', 'linkProgram');
    if (!p) { return; }
    const records = p.shaders.map(shader => objects.get(shader));
    const vertex = records.find(r => r.type === VERTEX_SHADER);
    const fragment = records.find(r => r.type === FRAGMENT_SHADER);
    p.linked = !!(vertex && fragment && vertex.compiled && fragment.compiled);
    p.log = p.linked ? '' : 'error: a compiled vertex and fragment shader are needed\n';
    p.attributes = p.linked ? vertex.declared.attributes : [];
    p.uniforms = [];
    if (p.linked) {
      for (const entry of [...vertex.declared.uniforms, ...fragment.declared.uniforms]) {
        if (!p.uniforms.some(u => u.name === entry.name)) { p.uniforms.push(entry); }
      }
    }
  });
  define('useProgram', program => {
    if (program === null) { bound.program = null; return; }
    const p = check(gl, program, 'Program', 'useProgram');
    if (p) { bound.program = program; }
  });
  define('deleteProgram', program => { const r = program && objects.get(program); if (r) { r.deleted = true; } });
  define('validateProgram', program => { check(gl, program, 'Program', 'validateProgram'); });

  // The queries.
  define('getShaderParameter', (shader, pname) => {
    if (hide()) { return null; }
    const s = check(gl, shader, 'Shader', 'getShaderParameter');
    if (!s) { return null; }
    switch (pname) {
      case constants.COMPILE_STATUS: return s.compiled;
      case constants.DELETE_STATUS: return s.deleted;
      case constants.SHADER_TYPE: return s.type;
      case constants.COMPLETION_STATUS_KHR: return true;
    }
    natives.setError.call(gl, INVALID_ENUM);
    return null;
  });
  define('getProgramParameter', (program, pname) => {
    if (hide()) { return null; }
    const p = check(gl, program, 'Program', 'getProgramParameter');
    if (!p) { return null; }
    switch (pname) {
      case constants.LINK_STATUS: return p.linked;
      case constants.DELETE_STATUS: return p.deleted;
      case constants.VALIDATE_STATUS: return p.linked;
      case constants.ATTACHED_SHADERS: return p.shaders.length;
      case constants.ACTIVE_ATTRIBUTES: return p.attributes.length;
      case constants.ACTIVE_UNIFORMS: return p.uniforms.length;
      case constants.COMPLETION_STATUS_KHR: return true;
    }
    natives.setError.call(gl, INVALID_ENUM);
    return null;
  });
  const programQuery = (name, answer) => define(name, (program, ...rest) => {
    const p = check(gl, program, 'Program', name);
    if (!p) { return null; }
    return hide() ? null : answer(p, ...rest);
  });
  programQuery('getProgramInfoLog', p => p.log);
  programQuery('getAttachedShaders', p => p.shaders.slice());
  programQuery('getActiveAttrib', (p, index) => {
    const entry = p.attributes[index >>> 0];
    if (!entry) { natives.setError.call(gl, INVALID_VALUE); return null; }
    return activeInfo(entry);
  });
  programQuery('getActiveUniform', (p, index) => {
    const entry = p.uniforms[index >>> 0];
    if (!entry) { natives.setError.call(gl, INVALID_VALUE); return null; }
    return activeInfo(entry);
  });
  programQuery('getUniformLocation', (p, name) => {
    name = StringOf(name);
    if (name.length > 256) { natives.setError.call(gl, INVALID_VALUE); return null; }
    if (name.startsWith('webgl_') || name.startsWith('_webgl_')) { return null; }
    const entry = p.uniforms.find(u => u.name === name || u.name + '[0]' === name);
    return entry && p.linked ? make(gl, 'UniformLocation', {program: p, entry}) : null;
  });
  programQuery('getUniform', (p, location) => {
    const record = location && objects.get(location);
    if (!record || record.kind !== 'UniformLocation' || record.program !== p) {
      natives.setError.call(gl, INVALID_OPERATION);
      return null;
    }
    // Uniforms hold their defaults: nothing sets them here.
    return record.entry.type === types.bool ? false : 0;
  });
  define('getAttribLocation', (program, name) => {
    const p = check(gl, program, 'Program', 'getAttribLocation');
    if (!p) { return -1; }
    if (hide()) { return -1; }
    name = StringOf(name);
    if (name.length > 256) { natives.setError.call(gl, INVALID_VALUE); return -1; }
    if (!/^[ -~]*$/.test(name)) { natives.setError.call(gl, INVALID_VALUE); return -1; }
    if (name.startsWith('webgl_') || name.startsWith('_webgl_')) { return -1; }
    return p.linked ? p.attributes.findIndex(a => a.name === name) : -1;
  });
  const shaderQuery = (name, answer) => define(name, shader => {
    const s = check(gl, shader, 'Shader', name);
    if (!s) { return null; }
    return hide() ? null : answer(s);
  });
  shaderQuery('getShaderInfoLog', s => s.log);
  shaderQuery('getShaderSource', s => s.source);

  define('createBuffer', () => make(gl, 'Buffer', {size: 0, usage: constants.STATIC_DRAW}));
  define('bindBuffer', (target, buffer) => {
    if (target !== constants.ARRAY_BUFFER && target !== constants.ELEMENT_ARRAY_BUFFER) {
      natives.setError.call(gl, INVALID_ENUM);
      return;
    }
    bound.buffers[target] = buffer === null ? null : objects.get(buffer) || null;
  });
  define('bufferData', (target, data, usage) => {
    const buffer = bound.buffers[target];
    if (!buffer) { natives.setError.call(gl, INVALID_OPERATION); return; }
    buffer.size = typeof data === 'number' ? data : (data && data.byteLength) || 0;
    buffer.usage = usage;
  });
  define('getBufferParameter', (target, pname) => {
    if (target !== constants.ARRAY_BUFFER && target !== constants.ELEMENT_ARRAY_BUFFER) {
      natives.setError.call(gl, INVALID_ENUM);
      return null;
    }
    if (hide()) { return null; }
    const buffer = bound.buffers[target];
    if (!buffer) { natives.setError.call(gl, INVALID_OPERATION); return null; }
    if (pname === constants.BUFFER_SIZE) { return buffer.size; }
    if (pname === constants.BUFFER_USAGE) { return buffer.usage; }
    natives.setError.call(gl, INVALID_ENUM);
    return null;
  });
  define('createTexture', () => make(gl, 'Texture', {parameters: {
      [constants.TEXTURE_MAG_FILTER]: 0x2601, [constants.TEXTURE_MIN_FILTER]: 0x2702,
      [constants.TEXTURE_WRAP_S]: 0x2901, [constants.TEXTURE_WRAP_T]: 0x2901}}));
  define('bindTexture', (target, texture) => {
    bound.texture = texture === null ? null : objects.get(texture) || null;
  });
  define('texParameteri', (target, pname, value) => {
    if (bound.texture && pname in bound.texture.parameters) { bound.texture.parameters[pname] = value; }
  });
  define('getTexParameter', (target, pname) => {
    if (hide()) { return null; }
    if (target !== constants.TEXTURE_2D) { natives.setError.call(gl, INVALID_ENUM); return null; }
    if (!bound.texture) { natives.setError.call(gl, INVALID_OPERATION); return null; }
    const value = bound.texture.parameters[pname];
    if (value === undefined) { natives.setError.call(gl, INVALID_ENUM); return null; }
    return value;
  });
  define('createRenderbuffer', () => make(gl, 'Renderbuffer', {width: 0, height: 0, format: 0x80A4}));
  define('bindRenderbuffer', (target, renderbuffer) => {
    bound.renderbuffer = renderbuffer === null ? null : objects.get(renderbuffer) || null;
  });
  define('renderbufferStorage', (target, format, width, height) => {
    if (!bound.renderbuffer) { natives.setError.call(gl, INVALID_OPERATION); return; }
    Object.assign(bound.renderbuffer, {format, width: width | 0, height: height | 0});
  });
  define('getRenderbufferParameter', (target, pname) => {
    if (hide()) { return null; }
    if (target !== constants.RENDERBUFFER) { natives.setError.call(gl, INVALID_ENUM); return null; }
    const r = bound.renderbuffer;
    if (!r) { natives.setError.call(gl, INVALID_OPERATION); return null; }
    switch (pname) {
      case constants.RENDERBUFFER_WIDTH: return r.width;
      case constants.RENDERBUFFER_HEIGHT: return r.height;
      case constants.RENDERBUFFER_INTERNAL_FORMAT: return r.format;
    }
    natives.setError.call(gl, INVALID_ENUM);
    return null;
  });
  define('getFramebufferAttachmentParameter', (target, attachment, pname) => {
    if (target !== constants.FRAMEBUFFER || attachment !== constants.COLOR_ATTACHMENT0) {
      natives.setError.call(gl, INVALID_ENUM);
      return null;
    }
    if (hide()) { return null; }
    // Only the default framebuffer is ever bound here.
    natives.setError.call(gl, INVALID_OPERATION);
    return null;
  });
  define('getVertexAttrib', (index, pname) => {
    if (hide()) { return null; }
    if ((index >>> 0) >= 16) { natives.setError.call(gl, INVALID_VALUE); return null; }
    if (pname === constants.CURRENT_VERTEX_ATTRIB) { return new Float32ArrayOf([0, 0, 0, 1]); }
    if (pname === constants.VERTEX_ATTRIB_ARRAY_ENABLED) { return false; }
    natives.setError.call(gl, INVALID_ENUM);
    return null;
  });
  define('getVertexAttribOffset', (index, pname) => {
    if (hide()) { return 0; }
    if (pname !== constants.VERTEX_ATTRIB_ARRAY_POINTER) { natives.setError.call(gl, INVALID_ENUM); }
    return 0;
  });
};
natives.keep(decorate);
)JS";

bool InstallMethods(RenderFrame* frame, script::ScriptContext* context, JS::HandleObject object) {
  JSContext* cx = context->cx();
  struct Entry {
    const char* name;
    unsigned nargs;
    Method method;
  };
  const Entry entries[] = {
      {"getParameter", 1, &GetParameter},
      {"clear", 1, &Clear},
      {"readPixels", 7, &ReadPixels},
      {"getExtension", 1, &GetExtension},
      {"getSupportedExtensions", 0, &GetSupportedExtensions},
      {"getShaderPrecisionFormat", 2, &GetShaderPrecisionFormat},
      {"clearColor", 4,
       [](RenderFrame*, DrawingBuffer& b, script::ScriptArguments& a) {
         // GLclampf: unrestricted float, clamped when used.
         float color[4];
         for (int i = 0; i < 4; ++i) {
           std::optional<float> value = a.UnrestrictedFloatAt(i);
           if (!value) {
             return false;
           }
           color[i] = std::isnan(*value) ? 0.0f : *value;
         }
         std::copy(std::begin(color), std::end(color), b.clear_color);
         return true;
       }},
      {"scissor", 4,
       [](RenderFrame*, DrawingBuffer& b, script::ScriptArguments& a) {
         // GLint x, y; GLsizei width, height.
         int box[4];
         for (int i = 0; i < 4; ++i) {
           std::optional<int32_t> value = IntAt(a, i);
           if (!value) {
             return false;
           }
           box[i] = *value;
         }
         if (box[2] < 0 || box[3] < 0) {
           b.error = kInvalidValue;
           return true;
         }
         std::copy(std::begin(box), std::end(box), b.scissor);
         return true;
       }},
      {"enable", 1,
       [](RenderFrame*, DrawingBuffer& b, script::ScriptArguments& a) {
         std::optional<uint32_t> cap = EnumAt(a, 0);
         if (cap && *cap == kScissorTest) b.scissor_test = true;
         return cap.has_value();
       }},
      {"disable", 1,
       [](RenderFrame*, DrawingBuffer& b, script::ScriptArguments& a) {
         std::optional<uint32_t> cap = EnumAt(a, 0);
         if (cap && *cap == kScissorTest) b.scissor_test = false;
         return cap.has_value();
       }},
      {"getError", 0,
       [](RenderFrame*, DrawingBuffer& b, script::ScriptArguments& a) {
         a.Return(static_cast<int32_t>(b.error));
         b.error = 0;
         return true;
       }},
      {"getContextAttributes", 0,
       [](RenderFrame*, DrawingBuffer& b, script::ScriptArguments& a) {
         base::Value::Dict attributes;
         attributes.Set("alpha", true);
         attributes.Set("antialias", false);
         attributes.Set("depth", true);
         attributes.Set("stencil", false);
         attributes.Set("premultipliedAlpha", true);
         attributes.Set("preserveDrawingBuffer", false);
         return ReturnValue(a, base::Value(std::move(attributes)));
       }},
  };
  for (const Entry& entry : entries) {
    if (!context->DefineFunction(object, entry.name, entry.nargs, Bind(frame, entry.method))) {
      return false;
    }
  }
  // The enumeration constants pages pass.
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

constexpr char kDecoratorKey[] = "webgl.decorate";

}  // namespace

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
                 a.Return(WebApiHooks::Get().HideWebGLObjectQueries(frame));
                 return true;
               })) &&
      context->DefineFunction(natives, "keep", 1,
                              base::BindRepeating([](script::ScriptArguments& args) {
                                return args.size() > 0 &&
                                       args.context()->SetPrivate(kDecoratorKey, args.args()[0]);
                              }));
  return defined && RunPlatformScript(context, kObjectsScript, "webgl", natives);
}

JSObject* WebGLContextFor(RenderFrame* frame, script::ScriptContext* context, int32_t canvas_id,
                          bool webgl2, int width, int height) {
  JSContext* cx = context->cx();
  const std::string key = "webgl.context." + base::NumberToString(canvas_id);
  JS::RootedValue existing(cx);
  if (!context->GetPrivate(key, &existing)) {
    return nullptr;
  }
  auto& buffers = WebGLDocumentData::From(frame).buffers;
  auto it = buffers.find(canvas_id);
  if (existing.isObject() && it != buffers.end()) {
    // A canvas keeps the kind of context it was first asked for.
    return it->second.webgl2 == webgl2 ? &existing.toObject() : nullptr;
  }
  if (it == buffers.end()) {
    DrawingBuffer buffer;
    buffer.webgl2 = webgl2;
    buffer.width = std::clamp(width, 0, 4096);
    buffer.height = std::clamp(height, 0, 4096);
    buffer.pixels.assign(static_cast<size_t>(buffer.width) * buffer.height * 4, 0);
    it = buffers.emplace(canvas_id, std::move(buffer)).first;
  } else if (it->second.webgl2 != webgl2) {
    return nullptr;
  }
  JS::RootedObject object(cx, JS_NewObject(cx, &kWebGLClass));
  if (!object) {
    return nullptr;
  }
  JS::SetReservedSlot(object, 0, JS::Int32Value(canvas_id));
  JS::RootedValue w(cx, JS::Int32Value(it->second.width));
  JS::RootedValue h(cx, JS::Int32Value(it->second.height));
  if (!InstallMethods(frame, context, object) ||
      !JS_DefineProperty(cx, object, "drawingBufferWidth", w, JSPROP_ENUMERATE) ||
      !JS_DefineProperty(cx, object, "drawingBufferHeight", h, JSPROP_ENUMERATE)) {
    return nullptr;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*object));
  if (!context->SetPrivate(key, value)) {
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
