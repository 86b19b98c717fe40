#include "renderer/frame/webgl_binding.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/SharedArrayBuffer.h>
#include <js/experimental/TypedData.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/string_util.h"
#include "base/supports_user_data.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event_bindings.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/page_graph_hooks.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/element.h"
#include "renderer/frame/canvas_binding.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/web_api_hooks.h"
#include "renderer/frame/webgl_context.h"
#include "renderer/frame/webgl_dictionaries.h"

namespace content {
namespace {

using script::EventState;
using script::WebGLContextEventInit;
using Args = JS::CallArgs;

const void* const kWebGLDataKey = &kWebGLDataKey;
// The key of a canvas's WebGL context object, kept with the element's
// wrapper.
const void* const kWebGLContextKey = &kWebGLContextKey;

constexpr uint32_t kUnmaskedVendor = 0x9245;
constexpr uint32_t kUnmaskedRenderer = 0x9246;
constexpr char kDebugRendererInfo[] = "WEBGL_debug_renderer_info";
constexpr char kLoseContext[] = "WEBGL_lose_context";

// The extensions the rasteriser implements, and the interface of each's
// object.
constexpr const char* kExtensions[] = {
    "OES_element_index_uint",
    kDebugRendererInfo,
    kLoseContext,
};

// The software profile: the limits the rasteriser reports.
struct NumberParameter {
  uint32_t pname;
  double value;
  bool webgl2_only;
};
constexpr NumberParameter kNumbers[] = {
    {0x0D33, 8192, false},  {0x84E8, 8192, false}, {0x851C, 8192, false},
    {0x8869, gl::kMaxVertexAttribs, false},         {0x8DFB, 1024, false},
    {0x8DFD, 1024, false},  {0x8DFC, 30, false},   {0x8872, 16, false},
    {0x8B4C, 16, false},    {0x8B4D, gl::kTextureUnits, false},
    {0x0D52, 8, false},     {0x0D53, 8, false},    {0x0D54, 8, false},
    {0x0D55, 8, false},     {0x0D56, 24, false},   {0x0D57, 8, false},
    {0x0D50, 4, false},     {0x8B4A, 4096, true},  {0x8A2B, 12, true},
    {0x9122, 64, true},     {0x8B4B, 60, true},    {0x8C8A, 64, true},
    {0x8B49, 4096, true},   {0x8A2D, 12, true},    {0x9125, 60, true},
    {0x8A2F, 24, true},     {0x8A2E, 24, true},    {0x8A31, 53248, true},
    {0x8A33, 53248, true},
};

// --- Context objects --------------------------------------------------------

constexpr JSClassOps kWebGLOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, ReleaseCanvasElement};
// Slot 0: the canvas element (a reference, released on the main thread),
// whose context this is. Slot 1: the wrappers the context's state holds
// (bound objects, extension objects), by name, in an object without a
// prototype that no script reaches.
enum ContextSlot { kElementSlot, kKeptSlot, kContextSlotCount };
constexpr JSClass kWebGLClass = {
    "WebGLRenderingContext",
    JSCLASS_HAS_RESERVED_SLOTS(kContextSlotCount) | JSCLASS_FOREGROUND_FINALIZE, &kWebGLOps};
// An extension object: the same slots, the element its context's.
constexpr JSClass kExtensionClass = {
    "WebGLExtension",
    JSCLASS_HAS_RESERVED_SLOTS(kContextSlotCount) | JSCLASS_FOREGROUND_FINALIZE, &kWebGLOps};

// A canvas element's WebGL context: the element's own (shared by the
// context objects of every world), freed with it.
class WebGLElementData : public base::SupportsUserData::Data {
 public:
  WebGLElementData(dom::Element* element, gl::Context::Version version, int width, int height)
      : element(element), context(version, width, height) {}
  static WebGLElementData* Find(dom::Element* element) {
    return static_cast<WebGLElementData*>(element->api_data().GetUserData(kWebGLDataKey));
  }
  dom::Element* const element;
  gl::Context context;
};

WebGLElementData* DataOf(JSObject* object) {
  auto* element = JS::GetMaybePtrFromReservedSlot<dom::Element>(object, kElementSlot);
  return element ? WebGLElementData::Find(element) : nullptr;
}

// The state of a context of the kind `webgl2` says, or null with a
// TypeError thrown.
gl::Context* ThisContext(JSContext* cx, const Args& args, bool webgl2) {
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  WebGLElementData* data =
      object && JS::GetClass(object) == &kWebGLClass ? DataOf(object) : nullptr;
  if (!data || data->context.webgl2() != webgl2) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
    return nullptr;
  }
  return &data->context;
}
gl::Context* ThisWebGL(JSContext* cx, const Args& args) {
  return ThisContext(cx, args, /*webgl2=*/false);
}
gl::Context* ThisWebGL2(JSContext* cx, const Args& args) {
  return ThisContext(cx, args, /*webgl2=*/true);
}
gl::Context* ThisLoseContext(JSContext* cx, const Args& args) {
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  WebGLElementData* data =
      object && JS::GetClass(object) == &kExtensionClass ? DataOf(object) : nullptr;
  if (!data) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
    return nullptr;
  }
  return &data->context;
}

// The object of the context's kept wrappers (see kKeptSlot).
JSObject* KeptOf(const Args& args) {
  return &JS::GetReservedSlot(&args.thisv().toObject(), kKeptSlot).toObject();
}

// Keeps `value` under `name` in `kept` (false: out of memory).
bool Keep(JSContext* cx, JSObject* kept, const std::string& name, JS::HandleValue value) {
  JS::RootedObject holder(cx, kept);
  return JS_DefineProperty(cx, holder, name.c_str(), value, 0);
}
// The value kept under `name` (undefined when none).
bool Kept(JSContext* cx, JSObject* kept, const std::string& name, JS::MutableHandleValue out) {
  JS::RootedObject holder(cx, kept);
  return JS_GetProperty(cx, holder, name.c_str(), out);
}
JSObject* NewKeptHolder(JSContext* cx) {
  return JS_NewObjectWithGivenProto(cx, nullptr, nullptr);
}

// The frame whose hooks answer, or null with a TypeError thrown.
RenderFrame* RequireFrame(JSContext* cx) {
  RenderFrame* frame = CanvasFrameOf(cx);
  if (!frame) {
    script::idl::ThrowTypeError(cx, "The context has no document.");
  }
  return frame;
}

script::DomWorld* World(JSContext* cx) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  return context ? script::DomWorld::FromContext(context) : nullptr;
}

// An object of `interface` of the current world with `clasp` (no
// finalizer needed: null when the engine failed).
JSObject* NewInstance(JSContext* cx, const JSClass* clasp, const char* interface) {
  script::DomWorld* world = World(cx);
  JS::RootedObject proto(cx, world ? world->InterfacePrototype(interface) : nullptr);
  if (!proto) {
    script::idl::ThrowTypeError(cx, std::string("The world has no ") + interface + ".");
    return nullptr;
  }
  return JS_NewObjectWithGivenProto(cx, clasp, proto);
}

// --- The objects' wrappers ----------------------------------------------------

void ReleaseObject(JS::GCContext*, JSObject* object) {
  if (auto* record = JS::GetMaybePtrFromReservedSlot<gl::Object>(object, 0)) {
    record->Release();
  }
}
constexpr JSClassOps kObjectOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, ReleaseObject};
// Slot 0: its record (a reference). Slot 1: the wrappers it holds (a
// program's shaders, a framebuffer's attachments), as the context's.
constexpr JSClass kObjectClass = {
    "WebGLObject", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE, &kObjectOps};

const char* InterfaceOf(gl::ObjectKind kind) {
  switch (kind) {
    case gl::ObjectKind::kBuffer: return "WebGLBuffer";
    case gl::ObjectKind::kFramebuffer: return "WebGLFramebuffer";
    case gl::ObjectKind::kProgram: return "WebGLProgram";
    case gl::ObjectKind::kRenderbuffer: return "WebGLRenderbuffer";
    case gl::ObjectKind::kShader: return "WebGLShader";
    case gl::ObjectKind::kTexture: return "WebGLTexture";
    case gl::ObjectKind::kUniformLocation: return "WebGLUniformLocation";
  }
  return "WebGLObject";
}

// Sets the result to a new wrapper of `record` (null for none).
bool ReturnWrapper(JSContext* cx, Args& args, scoped_refptr<gl::Object> record) {
  if (!record) {
    args.rval().setNull();
    return true;
  }
  JS::RootedObject object(cx, NewInstance(cx, &kObjectClass, InterfaceOf(record->kind())));
  JS::RootedObject kept(cx, object ? NewKeptHolder(cx) : nullptr);
  if (!kept) {
    return false;
  }
  record->AddRef();
  JS::SetReservedSlot(object, 0, JS::PrivateValue(record.get()));
  JS::SetReservedSlot(object, 1, JS::ObjectValue(*kept));
  args.rval().setObject(*object);
  return true;
}

gl::Object* RecordOf(JSObject* object, gl::ObjectKind kind) {
  if (!object || JS::GetClass(object) != &kObjectClass) {
    return nullptr;
  }
  auto* record = JS::GetMaybePtrFromReservedSlot<gl::Object>(object, 0);
  return record && record->kind() == kind ? record : nullptr;
}

gl::Buffer* UnwrapWebGLBuffer(JSObject* object) {
  return static_cast<gl::Buffer*>(RecordOf(object, gl::ObjectKind::kBuffer));
}
gl::Framebuffer* UnwrapWebGLFramebuffer(JSObject* object) {
  return static_cast<gl::Framebuffer*>(RecordOf(object, gl::ObjectKind::kFramebuffer));
}
gl::Program* UnwrapWebGLProgram(JSObject* object) {
  return static_cast<gl::Program*>(RecordOf(object, gl::ObjectKind::kProgram));
}
gl::Renderbuffer* UnwrapWebGLRenderbuffer(JSObject* object) {
  return static_cast<gl::Renderbuffer*>(RecordOf(object, gl::ObjectKind::kRenderbuffer));
}
gl::Shader* UnwrapWebGLShader(JSObject* object) {
  return static_cast<gl::Shader*>(RecordOf(object, gl::ObjectKind::kShader));
}
gl::Texture* UnwrapWebGLTexture(JSObject* object) {
  return static_cast<gl::Texture*>(RecordOf(object, gl::ObjectKind::kTexture));
}
gl::UniformLocation* UnwrapWebGLUniformLocation(JSObject* object) {
  return static_cast<gl::UniformLocation*>(RecordOf(object, gl::ObjectKind::kUniformLocation));
}

// Answers the wrapper kept under `name` when it is still `record`'s (the
// binding made in this world), else null.
bool ReturnKept(JSContext* cx, Args& args, JSObject* kept, const std::string& name,
                const gl::Object* record) {
  JS::RootedValue value(cx);
  if (!Kept(cx, kept, name, &value)) {
    return false;
  }
  const bool same = record && value.isObject() &&
                    JS::GetClass(&value.toObject()) == &kObjectClass &&
                    JS::GetMaybePtrFromReservedSlot<gl::Object>(&value.toObject(), 0) == record;
  args.rval().set(same ? value : JS::NullValue());
  return true;
}

// The wrappers' own slot of kept wrappers.
JSObject* KeptOfWrapper(JS::HandleValue wrapper) {
  return &JS::GetReservedSlot(&wrapper.toObject(), 1).toObject();
}

// --- Results ----------------------------------------------------------------

template <typename T, JSObject* (*New)(JSContext*, size_t),
          T* (*Data)(JSObject*, bool*, const JS::AutoRequireNoGC&)>
bool ReturnTypedArray(JSContext* cx, Args& args, const std::vector<double>& values) {
  JS::RootedObject array(cx, New(cx, values.size()));
  if (!array) {
    return false;
  }
  JS::AutoCheckCannotGC nogc;
  bool shared = false;
  T* out = Data(array, &shared, nogc);
  for (size_t i = 0; i < values.size(); ++i) {
    out[i] = static_cast<T>(values[i]);
  }
  args.rval().setObject(*array);
  return true;
}
bool ReturnFloats(JSContext* cx, Args& args, const std::vector<double>& values) {
  return ReturnTypedArray<float, JS_NewFloat32Array, JS_GetFloat32ArrayData>(cx, args, values);
}
bool ReturnInts(JSContext* cx, Args& args, const std::vector<double>& values) {
  return ReturnTypedArray<int32_t, JS_NewInt32Array, JS_GetInt32ArrayData>(cx, args, values);
}
bool ReturnBooleans(JSContext* cx, Args& args, const std::vector<double>& values) {
  JS::RootedObject array(cx, JS::NewArrayObject(cx, values.size()));
  if (!array) {
    return false;
  }
  JS::RootedValue flag(cx);
  for (size_t i = 0; i < values.size(); ++i) {
    flag.setBoolean(values[i] != 0);
    if (!JS_DefineElement(cx, array, static_cast<uint32_t>(i), flag, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  args.rval().setObject(*array);
  return true;
}
bool ReturnText(JSContext* cx, Args& args, const std::string& text) {
  return script::ReturnString(cx, args, text);
}

// Whether the embedder hides the answers of object queries (the strict
// fingerprinting level): they answer as for nothing then.
bool HideQueries(JSContext* cx) {
  RenderFrame* frame = CanvasFrameOf(cx);
  return frame && WebGLHooks::For(frame).HideWebGLObjectQueries(frame);
}

// A typed array's bytes, its kind, or those of an ArrayBuffer.
struct Bytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
  js::Scalar::Type type = js::Scalar::MaxTypedArrayViewType;
};
Bytes BytesOf(JSObject* object, const JS::AutoRequireNoGC& nogc) {
  Bytes bytes;
  bool shared = false;
  if (JS_IsArrayBufferViewObject(object)) {
    bytes.data = static_cast<const uint8_t*>(JS_GetArrayBufferViewData(object, &shared, nogc));
    bytes.size = JS_GetArrayBufferViewByteLength(object);
    bytes.type = JS_GetArrayBufferViewType(object);
  } else if (JS::IsArrayBufferObject(object)) {
    bytes.data = JS::GetArrayBufferData(object, &shared, nogc);
    bytes.size = JS::GetArrayBufferByteLength(object);
  } else if (JS::IsSharedArrayBufferObject(object)) {
    bytes.data = JS::GetSharedArrayBufferData(object, &shared, nogc);
    bytes.size = JS::GetSharedArrayBufferByteLength(object);
  }
  return bytes;
}
// The view kind a pixel type reads and writes (UNSIGNED_BYTE: Uint8Array
// or Uint8ClampedArray; the packed 16-bit types: Uint16Array).
bool ViewMatchesType(js::Scalar::Type view, uint32_t type) {
  if (type == 0x1401) {
    return view == js::Scalar::Uint8 || view == js::Scalar::Uint8Clamped;
  }
  if (type == 0x8363 || type == 0x8033 || type == 0x8034) {
    return view == js::Scalar::Uint16;
  }
  return type == 0x1406 && view == js::Scalar::Float32;
}

// --- The members (webgl.idl) --------------------------------------------------

bool WebGLCanvas(JSContext* cx, Args& args, gl::Context*) {
  script::DomWorld* world = World(cx);
  auto* element =
      JS::GetMaybePtrFromReservedSlot<dom::Element>(&args.thisv().toObject(), kElementSlot);
  JSObject* wrapper = world && element ? world->Wrap(element) : nullptr;
  if (!wrapper) {
    return false;
  }
  args.rval().setObject(*wrapper);
  return true;
}
bool WebGLDrawingBufferWidth(JSContext*, Args& args, gl::Context* self) {
  args.rval().setInt32(self->width());
  return true;
}
bool WebGLDrawingBufferHeight(JSContext*, Args& args, gl::Context* self) {
  args.rval().setInt32(self->height());
  return true;
}
bool WebGLDrawingBufferColorSpace(JSContext* cx, Args& args, gl::Context* self) {
  return ReturnText(cx, args, self->drawing_buffer_color_space);
}
bool WebGLUnpackColorSpace(JSContext* cx, Args& args, gl::Context* self) {
  return ReturnText(cx, args, self->unpack_color_space);
}
// A PredefinedColorSpace: another value is ignored, as an enumeration
// attribute's is.
void SetColorSpace(const std::string& value, std::string& out) {
  if (value == "srgb" || value == "display-p3") {
    out = value;
  }
}
bool SetWebGLDrawingBufferColorSpace(JSContext*, Args&, gl::Context* self,
                                     const std::string& value) {
  SetColorSpace(value, self->drawing_buffer_color_space);
  return true;
}
bool SetWebGLUnpackColorSpace(JSContext*, Args&, gl::Context* self, const std::string& value) {
  SetColorSpace(value, self->unpack_color_space);
  return true;
}

bool GLGetContextAttributes(JSContext* cx, Args& args, gl::Context* self) {
  if (self->IsContextLost()) {
    args.rval().setNull();
    return true;
  }
  base::Value::Dict attributes;
  attributes.Set("alpha", true);
  attributes.Set("antialias", false);
  attributes.Set("depth", true);
  attributes.Set("desynchronized", false);
  attributes.Set("failIfMajorPerformanceCaveat", false);
  attributes.Set("powerPreference", "default");
  attributes.Set("premultipliedAlpha", true);
  attributes.Set("preserveDrawingBuffer", false);
  attributes.Set("stencil", false);
  return script::FromBaseValue(cx, base::Value(std::move(attributes)), args.rval());
}

bool GLGetSupportedExtensions(JSContext* cx, Args& args, gl::Context* self) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  if (self->IsContextLost()) {
    args.rval().setNull();
    return true;
  }
  std::vector<std::string> names(std::begin(kExtensions), std::end(kExtensions));
  base::Value::List list;
  for (const std::string& name : WebGLHooks::For(frame).WebGLExtensions(frame, std::move(names))) {
    list.Append(name);
  }
  return script::FromBaseValue(cx, base::Value(std::move(list)), args.rval());
}

// The context's object for an extension (names match in any ASCII case),
// the same one each time; null for one the rasteriser lacks or the
// embedder refuses.
bool GLGetExtension(JSContext* cx, Args& args, gl::Context* self, const std::string& name) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  const char* const* known =
      std::find_if(std::begin(kExtensions), std::end(kExtensions),
                   [&](const char* extension) { return base::EqualsCaseInsensitiveASCII(name, extension); });
  if (known == std::end(kExtensions) || !WebGLHooks::For(frame).AllowWebGLExtension(frame, *known)) {
    args.rval().setNull();
    return true;
  }
  const std::string key = std::string("extension ") + *known;
  JS::RootedObject kept(cx, KeptOf(args));
  JS::RootedValue existing(cx);
  if (!Kept(cx, kept, key, &existing)) {
    return false;
  }
  if (existing.isObject()) {
    args.rval().set(existing);
    return true;
  }
  const bool lose_context = std::string_view(*known) == kLoseContext;
  JS::RootedObject extension(
      cx, NewInstance(cx, lose_context ? &kExtensionClass : nullptr, *known));
  if (!extension) {
    return false;
  }
  if (lose_context) {
    auto* element =
        JS::GetMaybePtrFromReservedSlot<dom::Element>(&args.thisv().toObject(), kElementSlot);
    element->AddRef();
    JS::SetReservedSlot(extension, kElementSlot, JS::PrivateValue(element));
  }
  if (std::string_view(*known) == kDebugRendererInfo) {
    self->debug_renderer_info_enabled = true;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*extension));
  if (!Keep(cx, kept, key, value)) {
    return false;
  }
  args.rval().set(value);
  return true;
}

bool GLGetParameter(JSContext* cx, Args& args, gl::Context* self, uint32_t pname) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  args.rval().setNull();
  if (self->IsContextLost()) {
    return true;
  }
  WebGLHooks& hooks = WebGLHooks::For(frame);
  const WebGLVersion version = self->webgl2() ? WebGLVersion::kWebGL2 : WebGLVersion::kWebGL1;
  // The embedder may change a number (or null it: NaN).
  const auto hooked = [&](double value) -> std::optional<double> {
    std::optional<double> changed = hooks.ChangeWebGLParameter(frame, version, pname, value);
    if (changed && std::isnan(*changed)) {
      return std::nullopt;
    }
    return changed.value_or(value);
  };
  JS::RootedObject kept(cx, KeptOf(args));
  const auto binding = [&](const char* name, const gl::Object* record) {
    if (!hooked(0)) {
      return true;
    }
    return ReturnKept(cx, args, kept, name, record);
  };
  switch (pname) {
    case 0x1F00:  // VENDOR
      return ReturnText(cx, args, "WebKit");
    case 0x1F01:  // RENDERER
      return ReturnText(cx, args, "WebKit WebGL");
    case 0x1F02:  // VERSION
    case 0x8B8C:  // SHADING_LANGUAGE_VERSION
      if (!hooked(0)) {
        return true;
      }
      if (pname == 0x1F02) {
        return ReturnText(cx, args, self->webgl2() ? "WebGL 2.0 (OpenGL ES 3.0 Redoze)"
                                                   : "WebGL 1.0 (OpenGL ES 2.0 Redoze)");
      }
      return ReturnText(cx, args, self->webgl2()
                                      ? "WebGL GLSL ES 3.00 (OpenGL ES GLSL ES 3.0 Redoze)"
                                      : "WebGL GLSL ES 1.0 (OpenGL ES GLSL ES 1.0 Redoze)");
    case kUnmaskedVendor:
    case kUnmaskedRenderer:
      if (!self->debug_renderer_info_enabled) {
        self->SetError(gl::kInvalidEnum);
        return true;
      }
      if (std::optional<std::string> changed = hooks.UnmaskedWebGLString(frame, pname)) {
        return ReturnText(cx, args, *changed);
      }
      return ReturnText(cx, args, pname == kUnmaskedVendor ? "Talvex (software)"
                                                           : "Talvex software rasterizer");
    case 0x0D3A:  // MAX_VIEWPORT_DIMS
      return ReturnInts(cx, args, {8192, 8192});
    case 0x846E:  // ALIASED_LINE_WIDTH_RANGE
      return ReturnFloats(cx, args, {1, 1});
    case 0x846D:  // ALIASED_POINT_SIZE_RANGE
      return ReturnFloats(cx, args, {1, 1024});
    case 0x86A3: {  // COMPRESSED_TEXTURE_FORMATS: none
      JS::RootedObject none(cx, JS_NewUint32Array(cx, 0));
      if (!none) {
        return false;
      }
      args.rval().setObject(*none);
      return true;
    }
    case 0x8894:
      return binding("ARRAY_BUFFER", self->bound_array_buffer());
    case 0x8895:
      return binding("ELEMENT_ARRAY_BUFFER", self->bound_element_array_buffer());
    case 0x8B8D:
      return binding("PROGRAM", self->current_program());
    case 0x8CA6:
      return binding("FRAMEBUFFER", self->bound_framebuffer());
    case 0x8CA7:
      return binding("RENDERBUFFER", self->bound_renderbuffer());
    case 0x8069:  // TEXTURE_BINDING_2D
    case 0x8514: {  // TEXTURE_BINDING_CUBE_MAP
      const uint32_t target = pname == 0x8069 ? 0x0DE1 : 0x8513;
      const int unit = static_cast<int>(self->active_texture_unit());
      return binding(("TEXTURE " + std::to_string(unit) + " " + std::to_string(target)).c_str(),
                     self->bound_texture(unit, target));
    }
    default:
      break;
  }
  for (const NumberParameter& number : kNumbers) {
    if (number.pname != pname || (number.webgl2_only && !self->webgl2())) {
      continue;
    }
    if (std::optional<double> value = hooked(number.value)) {
      args.rval().setNumber(*value);
    }
    return true;
  }
  std::optional<gl::Context::Answer> answer = self->StateParameter(pname);
  if (!answer) {
    self->SetError(gl::kInvalidEnum);
    return true;
  }
  using Kind = gl::Context::Answer::Kind;
  switch (answer->kind) {
    case Kind::kNumber:
      args.rval().setNumber(answer->values[0]);
      return true;
    case Kind::kBoolean:
      args.rval().setBoolean(answer->values[0] != 0);
      return true;
    case Kind::kFloats:
      return ReturnFloats(cx, args, answer->values);
    case Kind::kInts:
      return ReturnInts(cx, args, answer->values);
    case Kind::kBooleans:
      return ReturnBooleans(cx, args, answer->values);
  }
  return true;
}

// --- Objects ------------------------------------------------------------------

bool GLCreateBuffer(JSContext* cx, Args& args, gl::Context* self) {
  return ReturnWrapper(cx, args, self->CreateBuffer());
}
bool GLCreateFramebuffer(JSContext* cx, Args& args, gl::Context* self) {
  return ReturnWrapper(cx, args, self->CreateFramebuffer());
}
bool GLCreateProgram(JSContext* cx, Args& args, gl::Context* self) {
  return ReturnWrapper(cx, args, self->CreateProgram());
}
bool GLCreateRenderbuffer(JSContext* cx, Args& args, gl::Context* self) {
  return ReturnWrapper(cx, args, self->CreateRenderbuffer());
}
bool GLCreateShader(JSContext* cx, Args& args, gl::Context* self, uint32_t type) {
  return ReturnWrapper(cx, args, self->CreateShader(type));
}
bool GLCreateTexture(JSContext* cx, Args& args, gl::Context* self) {
  return ReturnWrapper(cx, args, self->CreateTexture());
}

// A bind that took keeps the argument's wrapper (for getParameter).
bool KeepArgument(JSContext* cx, Args& args, bool took, const std::string& name, unsigned index) {
  if (!took) {
    return true;
  }
  JS::RootedValue value(cx, args.get(index).isObject() ? args.get(index) : JS::NullValue());
  return Keep(cx, KeptOf(args), name, value);
}
bool GLBindBuffer(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                  JS::HandleObject buffer_object) {
  gl::Buffer* buffer = buffer_object ? UnwrapWebGLBuffer(buffer_object) : nullptr;
  return KeepArgument(cx, args, self->BindBuffer(target, buffer),
                      target == 0x8892 ? "ARRAY_BUFFER" : "ELEMENT_ARRAY_BUFFER", 1);
}
bool GLBindFramebuffer(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                       JS::HandleObject framebuffer_object) {
  gl::Framebuffer* framebuffer =
      framebuffer_object ? UnwrapWebGLFramebuffer(framebuffer_object) : nullptr;
  return KeepArgument(cx, args, self->BindFramebuffer(target, framebuffer), "FRAMEBUFFER", 1);
}
bool GLBindRenderbuffer(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                        JS::HandleObject renderbuffer_object) {
  gl::Renderbuffer* renderbuffer =
      renderbuffer_object ? UnwrapWebGLRenderbuffer(renderbuffer_object) : nullptr;
  return KeepArgument(cx, args, self->BindRenderbuffer(target, renderbuffer), "RENDERBUFFER", 1);
}
bool GLBindTexture(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                   JS::HandleObject texture_object) {
  gl::Texture* texture = texture_object ? UnwrapWebGLTexture(texture_object) : nullptr;
  const std::string name = "TEXTURE " + std::to_string(self->active_texture_unit()) + " " +
                           std::to_string(target);
  return KeepArgument(cx, args, self->BindTexture(target, texture), name, 1);
}
bool GLUseProgram(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject program_object) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  return KeepArgument(cx, args, self->UseProgram(program), "PROGRAM", 0);
}
// A program's wrapper keeps its shaders' (getAttachedShaders).
bool GLAttachShader(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject program_object,
                    JS::HandleObject shader_object) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  gl::Shader* shader = shader_object ? UnwrapWebGLShader(shader_object) : nullptr;
  if (!self->AttachShader(program, shader)) {
    return true;
  }
  JS::RootedValue value(cx, args.get(1));
  return Keep(cx, KeptOfWrapper(args.get(0)), shader->type == 0x8B31 ? "VERTEX" : "FRAGMENT",
              value);
}
bool GLDetachShader(JSContext*, Args&, gl::Context* self, JS::HandleObject program_object,
                    JS::HandleObject shader_object) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  gl::Shader* shader = shader_object ? UnwrapWebGLShader(shader_object) : nullptr;
  static_cast<void>(self->DetachShader(program, shader));
  return true;
}
bool GLFramebufferRenderbuffer(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                               uint32_t attachment, uint32_t renderbuffer_target,
                               JS::HandleObject renderbuffer_object) {
  gl::Renderbuffer* renderbuffer =
      renderbuffer_object ? UnwrapWebGLRenderbuffer(renderbuffer_object) : nullptr;
  if (!self->FramebufferRenderbuffer(target, attachment, renderbuffer_target, renderbuffer)) {
    return true;
  }
  JS::RootedValue framebuffer(cx);
  if (!Kept(cx, KeptOf(args), "FRAMEBUFFER", &framebuffer)) {
    return false;
  }
  JS::RootedValue value(cx, args.get(3).isObject() ? args.get(3) : JS::NullValue());
  return !framebuffer.isObject() ||
         Keep(cx, KeptOfWrapper(framebuffer), std::to_string(attachment), value);
}
bool GLFramebufferTexture2D(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                            uint32_t attachment, uint32_t texture_target, JS::HandleObject texture_object,
                            int32_t level) {
  gl::Texture* texture = texture_object ? UnwrapWebGLTexture(texture_object) : nullptr;
  if (!self->FramebufferTexture2D(target, attachment, texture_target, texture, level)) {
    return true;
  }
  JS::RootedValue framebuffer(cx);
  if (!Kept(cx, KeptOf(args), "FRAMEBUFFER", &framebuffer)) {
    return false;
  }
  JS::RootedValue value(cx, args.get(3).isObject() ? args.get(3) : JS::NullValue());
  return !framebuffer.isObject() ||
         Keep(cx, KeptOfWrapper(framebuffer), std::to_string(attachment), value);
}
bool GLVertexAttribPointer(JSContext* cx, Args& args, gl::Context* self, uint32_t index,
                           int32_t size, uint32_t type, bool normalized, int32_t stride,
                           int64_t offset) {
  if (!self->VertexAttribPointer(index, size, type, normalized, stride, offset)) {
    return true;
  }
  JS::RootedObject kept(cx, KeptOf(args));
  JS::RootedValue buffer(cx);
  return Kept(cx, kept, "ARRAY_BUFFER", &buffer) &&
         Keep(cx, kept, "ATTRIB " + std::to_string(index), buffer);
}

// --- Queries --------------------------------------------------------------------

// An ActiveInfo or ShaderPrecisionFormat: its three values in slots.
constexpr JSClass kInfoClass = {"WebGLInfo", JSCLASS_HAS_RESERVED_SLOTS(4)};
enum InfoSlot { kInfoKindSlot, kInfoFirstSlot };
enum class InfoKind { kActiveInfo = 1, kPrecision = 2 };

JSObject* ThisInfo(JSContext* cx, const Args& args, InfoKind kind) {
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  if (!object || JS::GetClass(object) != &kInfoClass ||
      JS::GetReservedSlot(object, kInfoKindSlot).toInt32() != static_cast<int>(kind)) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
    return nullptr;
  }
  return object;
}
JSObject* ThisActiveInfo(JSContext* cx, const Args& args) {
  return ThisInfo(cx, args, InfoKind::kActiveInfo);
}
JSObject* ThisShaderPrecisionFormat(JSContext* cx, const Args& args) {
  return ThisInfo(cx, args, InfoKind::kPrecision);
}
bool ReturnInfoSlot(Args& args, JSObject* self, int index) {
  args.rval().set(JS::GetReservedSlot(self, kInfoFirstSlot + index));
  return true;
}
bool WebGLActiveInfoSize(JSContext*, Args& args, JSObject* self) {
  return ReturnInfoSlot(args, self, 0);
}
bool WebGLActiveInfoType(JSContext*, Args& args, JSObject* self) {
  return ReturnInfoSlot(args, self, 1);
}
bool WebGLActiveInfoName(JSContext*, Args& args, JSObject* self) {
  return ReturnInfoSlot(args, self, 2);
}
bool WebGLPrecisionRangeMin(JSContext*, Args& args, JSObject* self) {
  return ReturnInfoSlot(args, self, 0);
}
bool WebGLPrecisionRangeMax(JSContext*, Args& args, JSObject* self) {
  return ReturnInfoSlot(args, self, 1);
}
bool WebGLPrecisionPrecision(JSContext*, Args& args, JSObject* self) {
  return ReturnInfoSlot(args, self, 2);
}

bool ReturnInfo(JSContext* cx, Args& args, InfoKind kind, const char* interface,
                JS::HandleValue first, JS::HandleValue second, JS::HandleValue third) {
  JS::RootedObject info(cx, NewInstance(cx, &kInfoClass, interface));
  if (!info) {
    return false;
  }
  JS::SetReservedSlot(info, kInfoKindSlot, JS::Int32Value(static_cast<int>(kind)));
  JS::SetReservedSlot(info, kInfoFirstSlot, first);
  JS::SetReservedSlot(info, kInfoFirstSlot + 1, second);
  JS::SetReservedSlot(info, kInfoFirstSlot + 2, third);
  args.rval().setObject(*info);
  return true;
}

bool GLGetShaderPrecisionFormat(JSContext* cx, Args& args, gl::Context* self, uint32_t shader,
                                uint32_t precision) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  args.rval().setNull();
  if (self->IsContextLost()) {
    return true;
  }
  if ((shader != 0x8B30 && shader != 0x8B31) || precision < 0x8DF0 || precision > 0x8DF5) {
    self->SetError(gl::kInvalidEnum);
    return true;
  }
  const bool is_float = precision <= 0x8DF2;
  const bool zero = WebGLHooks::For(frame).ZeroWebGLShaderPrecision(frame);
  JS::RootedValue range_min(cx, JS::Int32Value(zero ? 0 : (is_float ? 127 : 31)));
  JS::RootedValue range_max(cx, JS::Int32Value(zero ? 0 : (is_float ? 127 : 30)));
  JS::RootedValue bits(cx, JS::Int32Value(zero ? 0 : (is_float ? 23 : 0)));
  return ReturnInfo(cx, args, InfoKind::kPrecision, "WebGLShaderPrecisionFormat", range_min,
                    range_max, bits);
}

bool ReturnActiveInfo(JSContext* cx, Args& args, const gl::Declaration& declaration) {
  JS::RootedValue size(cx, JS::Int32Value(declaration.array_size));
  JS::RootedValue type(cx, JS::NumberValue(declaration.type));
  JSString* name = script::NewString(
      cx, declaration.array_size > 1 ? declaration.name + "[0]" : declaration.name);
  if (!name) {
    return false;
  }
  JS::RootedValue name_value(cx, JS::StringValue(name));
  return ReturnInfo(cx, args, InfoKind::kActiveInfo, "WebGLActiveInfo", size, type, name_value);
}

// The program a query names, when the query may answer (not lost, the
// program valid, the answers not hidden).
bool ProgramQueryAllowed(JSContext* cx, gl::Context* self, gl::Program* program) {
  return !self->IsContextLost() && self->Validate(program) && !HideQueries(cx);
}

bool GLGetActiveAttrib(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject program_object,
                       uint32_t index) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  args.rval().setNull();
  if (!ProgramQueryAllowed(cx, self, program)) {
    return true;
  }
  if (index >= program->attributes.size()) {
    self->SetError(gl::kInvalidValue);
    return true;
  }
  return ReturnActiveInfo(cx, args, program->attributes[index]);
}
bool GLGetActiveUniform(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject program_object,
                        uint32_t index) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  args.rval().setNull();
  if (!ProgramQueryAllowed(cx, self, program)) {
    return true;
  }
  if (index >= program->uniforms.size()) {
    self->SetError(gl::kInvalidValue);
    return true;
  }
  return ReturnActiveInfo(cx, args, program->uniforms[index].declaration);
}
bool GLGetAttachedShaders(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject program_object) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  args.rval().setNull();
  if (!ProgramQueryAllowed(cx, self, program)) {
    return true;
  }
  JS::RootedObject list(cx, JS::NewArrayObject(cx, 0));
  if (!list) {
    return false;
  }
  JSObject* kept = KeptOfWrapper(args.get(0));
  uint32_t length = 0;
  for (const auto& [name, shader] : {std::pair<const char*, gl::Shader*>{"VERTEX", program->vertex.get()},
                                     {"FRAGMENT", program->fragment.get()}}) {
    JS::RootedValue value(cx);
    if (!Kept(cx, kept, name, &value)) {
      return false;
    }
    if (shader && value.isObject() &&
        JS::GetMaybePtrFromReservedSlot<gl::Object>(&value.toObject(), 0) == shader &&
        !JS_DefineElement(cx, list, length++, value, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  args.rval().setObject(*list);
  return true;
}

// The queries that answer their empty value when hidden, after the
// checks of their arguments.
bool GLGetAttribLocation(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject program_object,
                         const std::string& name) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  const int32_t location = self->GetAttribLocation(program, name);
  args.rval().setInt32(HideQueries(cx) ? -1 : location);
  return true;
}
bool ReturnHiddenOrText(JSContext* cx, Args& args, const std::optional<std::string>& text) {
  if (!text || HideQueries(cx)) {
    args.rval().setNull();
    return true;
  }
  return ReturnText(cx, args, *text);
}
bool GLGetProgramInfoLog(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject program_object) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  return ReturnHiddenOrText(cx, args, self->GetProgramInfoLog(program));
}
bool GLGetShaderInfoLog(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject shader_object) {
  gl::Shader* shader = shader_object ? UnwrapWebGLShader(shader_object) : nullptr;
  return ReturnHiddenOrText(cx, args, self->GetShaderInfoLog(shader));
}
bool GLGetShaderSource(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject shader_object) {
  gl::Shader* shader = shader_object ? UnwrapWebGLShader(shader_object) : nullptr;
  return ReturnHiddenOrText(cx, args, self->GetShaderSource(shader));
}
bool GLGetVertexAttribOffset(JSContext* cx, Args& args, gl::Context* self, uint32_t index,
                             uint32_t pname) {
  const int64_t offset = self->GetVertexAttribOffset(index, pname);
  args.rval().setNumber(HideQueries(cx) ? 0.0 : static_cast<double>(offset));
  return true;
}

bool GLGetBufferParameter(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                          uint32_t pname) {
  args.rval().setNull();
  if (self->IsContextLost()) {
    return true;
  }
  if (target != 0x8892 && target != 0x8893) {
    self->SetError(gl::kInvalidEnum);
    return true;
  }
  if (HideQueries(cx)) {
    return true;
  }
  gl::Buffer* buffer = self->BoundBufferFor(target);
  if (!buffer) {
    return true;
  }
  if (pname == 0x8764) {  // BUFFER_SIZE
    args.rval().setNumber(static_cast<double>(buffer->bytes().size()));
  } else if (pname == 0x8765) {  // BUFFER_USAGE
    args.rval().setNumber(buffer->usage);
  } else {
    self->SetError(gl::kInvalidEnum);
  }
  return true;
}

bool GLGetFramebufferAttachmentParameter(JSContext* cx, Args& args, gl::Context* self,
                                         uint32_t target, uint32_t attachment, uint32_t pname) {
  args.rval().setNull();
  if (self->IsContextLost()) {
    return true;
  }
  if (target != 0x8D40 || (attachment != 0x8CE0 && attachment != 0x8D00 &&
                           attachment != 0x8D20 && attachment != 0x821A)) {
    self->SetError(gl::kInvalidEnum);
    return true;
  }
  if (HideQueries(cx)) {
    return true;
  }
  gl::Framebuffer* framebuffer = self->bound_framebuffer();
  if (!framebuffer) {
    // The canvas's own framebuffer answers no attachment queries.
    self->SetError(gl::kInvalidOperation);
    return true;
  }
  auto found = framebuffer->attachments.find(attachment);
  if (found == framebuffer->attachments.end()) {
    if (pname == 0x8CD0) {  // FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE
      args.rval().setInt32(0);  // NONE
    } else {
      self->SetError(gl::kInvalidEnum);
    }
    return true;
  }
  const gl::Framebuffer::Attachment& entry = found->second;
  const bool texture = entry.object->kind() == gl::ObjectKind::kTexture;
  switch (pname) {
    case 0x8CD0:
      args.rval().setNumber(texture ? 0x1702 : 0x8D41);
      return true;
    case 0x8CD1: {
      JS::RootedValue kept_framebuffer(cx);
      if (!Kept(cx, KeptOf(args), "FRAMEBUFFER", &kept_framebuffer)) {
        return false;
      }
      return !kept_framebuffer.isObject() ||
             ReturnKept(cx, args, KeptOfWrapper(kept_framebuffer), std::to_string(attachment),
                        entry.object.get());
    }
    case 0x8CD2:
      if (texture) {
        args.rval().setInt32(entry.level);
        return true;
      }
      break;
    case 0x8CD3:
      if (texture) {
        args.rval().setNumber(entry.texture_target == 0x0DE1 ? 0 : entry.texture_target);
        return true;
      }
      break;
    default:
      break;
  }
  self->SetError(gl::kInvalidEnum);
  return true;
}

bool GLGetProgramParameter(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject program_object,
                           uint32_t pname) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  args.rval().setNull();
  if (self->IsContextLost() || HideQueries(cx) || !self->Validate(program)) {
    return true;
  }
  switch (pname) {
    case 0x8B80:  // DELETE_STATUS
      args.rval().setBoolean(program->deleted);
      return true;
    case 0x8B82:  // LINK_STATUS
    case 0x8B83:  // VALIDATE_STATUS
      args.rval().setBoolean(program->linked);
      return true;
    case 0x8B85:  // ATTACHED_SHADERS
      args.rval().setInt32((program->vertex ? 1 : 0) + (program->fragment ? 1 : 0));
      return true;
    case 0x8B89:  // ACTIVE_ATTRIBUTES
      args.rval().setInt32(static_cast<int32_t>(program->attributes.size()));
      return true;
    case 0x8B86:  // ACTIVE_UNIFORMS
      args.rval().setInt32(static_cast<int32_t>(program->uniforms.size()));
      return true;
    default:
      self->SetError(gl::kInvalidEnum);
      return true;
  }
}

bool GLGetShaderParameter(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject shader_object,
                          uint32_t pname) {
  gl::Shader* shader = shader_object ? UnwrapWebGLShader(shader_object) : nullptr;
  args.rval().setNull();
  if (self->IsContextLost() || HideQueries(cx) || !self->Validate(shader)) {
    return true;
  }
  switch (pname) {
    case 0x8B81:  // COMPILE_STATUS
      args.rval().setBoolean(shader->compiled && shader->compiled->compiled);
      return true;
    case 0x8B80:  // DELETE_STATUS
      args.rval().setBoolean(shader->deleted);
      return true;
    case 0x8B4F:  // SHADER_TYPE
      args.rval().setNumber(shader->type);
      return true;
    default:
      self->SetError(gl::kInvalidEnum);
      return true;
  }
}

bool GLGetRenderbufferParameter(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                                uint32_t pname) {
  args.rval().setNull();
  if (self->IsContextLost()) {
    return true;
  }
  if (target != 0x8D41) {
    self->SetError(gl::kInvalidEnum);
    return true;
  }
  if (HideQueries(cx)) {
    return true;
  }
  gl::Renderbuffer* renderbuffer = self->bound_renderbuffer();
  if (!renderbuffer) {
    self->SetError(gl::kInvalidOperation);
    return true;
  }
  // The bits of each component, by format: RGBA4, RGB5_A1, RGB565,
  // DEPTH_COMPONENT16, STENCIL_INDEX8, DEPTH_STENCIL.
  struct Sizes {
    uint32_t format;
    int red, green, blue, alpha, depth, stencil;
  };
  constexpr Sizes kSizes[] = {{0x8056, 4, 4, 4, 4, 0, 0},  {0x8057, 5, 5, 5, 1, 0, 0},
                              {0x8D62, 5, 6, 5, 0, 0, 0},  {0x81A5, 0, 0, 0, 0, 16, 0},
                              {0x8D48, 0, 0, 0, 0, 0, 8},  {0x84F9, 0, 0, 0, 0, 24, 8}};
  const Sizes* sizes = std::find_if(std::begin(kSizes), std::end(kSizes),
                                    [&](const Sizes& s) { return s.format == renderbuffer->format; });
  switch (pname) {
    case 0x8D42: args.rval().setInt32(renderbuffer->width); return true;
    case 0x8D43: args.rval().setInt32(renderbuffer->height); return true;
    case 0x8D44: args.rval().setNumber(renderbuffer->format); return true;
    case 0x8D50: args.rval().setInt32(sizes->red); return true;
    case 0x8D51: args.rval().setInt32(sizes->green); return true;
    case 0x8D52: args.rval().setInt32(sizes->blue); return true;
    case 0x8D53: args.rval().setInt32(sizes->alpha); return true;
    case 0x8D54: args.rval().setInt32(sizes->depth); return true;
    case 0x8D55: args.rval().setInt32(sizes->stencil); return true;
    default:
      self->SetError(gl::kInvalidEnum);
      return true;
  }
}

bool GLGetTexParameter(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                       uint32_t pname) {
  args.rval().setNull();
  if (self->IsContextLost() || HideQueries(cx)) {
    return true;
  }
  if (std::optional<uint32_t> value = self->GetTexParameter(target, pname)) {
    args.rval().setNumber(*value);
  }
  return true;
}

bool GLGetUniformLocation(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject program_object,
                          const std::string& name) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  args.rval().setNull();
  if (HideQueries(cx)) {
    return true;
  }
  std::optional<std::pair<int, int>> found = self->FindUniform(program, name);
  if (!found) {
    return true;
  }
  return ReturnWrapper(cx, args,
                       base::MakeRefCounted<gl::UniformLocation>(
                           self->id(), program, program->link_count, found->first, found->second));
}

bool GLGetUniform(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject program_object,
                  JS::HandleObject location_object) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  gl::UniformLocation* location =
      location_object ? UnwrapWebGLUniformLocation(location_object) : nullptr;
  args.rval().setNull();
  if (!ProgramQueryAllowed(cx, self, program)) {
    return true;
  }
  gl::Program::Uniform* uniform = self->UniformAt(location, /*for_current_program=*/false);
  if (!uniform) {
    return true;
  }
  if (location->program.get() != program) {
    self->SetError(gl::kInvalidOperation);
    return true;
  }
  const uint32_t type = uniform->declaration.type;
  const bool is_bool = type >= 0x8B56 && type <= 0x8B59;
  const bool is_int = type == 0x1404 || (type >= 0x8B53 && type <= 0x8B55) || type == 0x8B5E ||
                      type == 0x8B60;
  const size_t components = uniform->values.size() / uniform->declaration.array_size;
  const std::vector<double> values(
      uniform->values.begin() + static_cast<ptrdiff_t>(location->element * components),
      uniform->values.begin() + static_cast<ptrdiff_t>((location->element + 1) * components));
  if (components == 1) {
    if (is_bool) {
      args.rval().setBoolean(values[0] != 0);
    } else {
      args.rval().setNumber(values[0]);
    }
    return true;
  }
  if (is_bool) {
    return ReturnBooleans(cx, args, values);
  }
  return is_int ? ReturnInts(cx, args, values) : ReturnFloats(cx, args, values);
}

bool GLGetVertexAttrib(JSContext* cx, Args& args, gl::Context* self, uint32_t index,
                       uint32_t pname) {
  args.rval().setNull();
  if (self->IsContextLost() || HideQueries(cx)) {
    return true;
  }
  if (index >= gl::kMaxVertexAttribs) {
    self->SetError(gl::kInvalidValue);
    return true;
  }
  const gl::VertexAttribArray& array = self->vertex_attrib(index);
  switch (pname) {
    case 0x889F:  // VERTEX_ATTRIB_ARRAY_BUFFER_BINDING
      return ReturnKept(cx, args, KeptOf(args), "ATTRIB " + std::to_string(index),
                        array.buffer.get());
    case 0x8622: args.rval().setBoolean(array.enabled); return true;
    case 0x8623: args.rval().setInt32(array.size); return true;
    case 0x8624: args.rval().setInt32(array.stride); return true;
    case 0x8625: args.rval().setNumber(array.type); return true;
    case 0x886A: args.rval().setBoolean(array.normalized); return true;
    case 0x8626: {  // CURRENT_VERTEX_ATTRIB
      const std::array<float, 4>& value = self->vertex_attrib_value(index);
      return ReturnFloats(cx, args, {value[0], value[1], value[2], value[3]});
    }
    default:
      self->SetError(gl::kInvalidEnum);
      return true;
  }
}

// --- Pixels and buffers -----------------------------------------------------------

bool GLReadPixels(JSContext* cx, Args& args, gl::Context* self, int32_t x, int32_t y,
                  int32_t width, int32_t height, uint32_t format, uint32_t type,
                  JS::HandleObject pixels) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  if (self->IsContextLost() || WebGLHooks::For(frame).SkipWebGLReadPixels(frame)) {
    return true;
  }
  if (!pixels) {
    self->SetError(gl::kInvalidValue);
    return true;
  }
  JS::AutoCheckCannotGC nogc;
  const Bytes bytes = BytesOf(pixels, nogc);
  self->ReadPixels(x, y, width, height, format, type, const_cast<uint8_t*>(bytes.data),
                   bytes.size, ViewMatchesType(bytes.type, type));
  return true;
}

bool GLBufferData(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                  const script::LongLongOrAllowSharedBufferSource& data, uint32_t usage) {
  using Kind = script::LongLongOrAllowSharedBufferSource::Kind;
  if (args.get(1).isNull()) {
    if (!self->IsContextLost()) {
      self->SetError(gl::kInvalidValue);
    }
    return true;
  }
  if (data.kind == Kind::kLongLong) {
    self->BufferData(target, data.long_long_value, nullptr, usage);
    return true;
  }
  JS::AutoCheckCannotGC nogc;
  const Bytes bytes = BytesOf(data.allow_shared_buffer_source_value, nogc);
  self->BufferData(target, static_cast<int64_t>(bytes.size), bytes.data, usage);
  return true;
}

bool GLBufferSubData(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                     int64_t offset, JS::HandleObject data) {
  JS::AutoCheckCannotGC nogc;
  const Bytes bytes = BytesOf(data, nogc);
  self->BufferSubData(target, offset, bytes.data, bytes.size);
  return true;
}

bool GLTexImage2D(JSContext* cx, Args& args, gl::Context* self, uint32_t target, int32_t level,
                  int32_t internal_format, int32_t width, int32_t height, int32_t border,
                  uint32_t format, uint32_t type, JS::HandleObject pixels) {
  std::optional<size_t> size;
  bool matches = true;
  if (pixels) {
    JS::AutoCheckCannotGC nogc;
    const Bytes bytes = BytesOf(pixels, nogc);
    size = bytes.size;
    matches = ViewMatchesType(bytes.type, type);
  }
  self->TexImage2D(target, level, internal_format, width, height, border, format, type, size,
                   matches);
  return true;
}

bool GLTexSubImage2D(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                     int32_t level, int32_t xoffset, int32_t yoffset, int32_t width,
                     int32_t height, uint32_t format, uint32_t type, JS::HandleObject pixels) {
  std::optional<size_t> size;
  bool matches = true;
  if (pixels) {
    JS::AutoCheckCannotGC nogc;
    const Bytes bytes = BytesOf(pixels, nogc);
    size = bytes.size;
    matches = ViewMatchesType(bytes.type, type);
  }
  self->TexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, size,
                      matches);
  return true;
}

bool GLCompressedTexImage2D(JSContext*, Args&, gl::Context* self, uint32_t target, int32_t,
                            uint32_t, int32_t, int32_t, int32_t, JS::HandleObject) {
  self->CompressedTexImage2D(target);
  return true;
}
bool GLCompressedTexSubImage2D(JSContext*, Args&, gl::Context* self, uint32_t target, int32_t,
                               int32_t, int32_t, int32_t, int32_t, uint32_t, JS::HandleObject) {
  self->CompressedTexImage2D(target);
  return true;
}

// A draw that drew nothing (or not all) says why on the console, as the
// platform writes a GL error's.
bool WarnOnConsole(JSContext* cx, const char* call, const std::optional<std::string>& why) {
  if (!why) {
    return true;
  }
  if (RenderFrame* frame = CanvasFrameOf(cx)) {
    frame->render_thread()->AddConsoleError(std::string("WebGL: INVALID_OPERATION: ") + call +
                                            ": " + *why);
  }
  return true;
}
bool GLDrawArrays(JSContext* cx, Args&, gl::Context* self, uint32_t mode, int32_t first,
                  int32_t count) {
  return WarnOnConsole(cx, "drawArrays", self->DrawArrays(mode, first, count));
}
bool GLDrawElements(JSContext* cx, Args&, gl::Context* self, uint32_t mode, int32_t count,
                    uint32_t type, int64_t offset) {
  return WarnOnConsole(cx, "drawElements", self->DrawElements(mode, count, type, offset));
}

// --- WebGLContextEvent ------------------------------------------------------------

EventState* ThisWebGLContextEvent(JSContext* cx, const Args& args) {
  return script::ThisEvent(cx, args);
}
bool ConstructWebGLContextEvent(JSContext* cx, Args& args, const std::string& type,
                                const WebGLContextEventInit& init) {
  auto state = std::make_unique<EventState>();
  state->type = type;
  state->bubbles = init.bubbles;
  state->cancelable = init.cancelable;
  state->composed = init.composed;
  JSString* message = script::NewString(cx, init.statusMessage);
  if (!message) {
    return false;
  }
  JS::RootedValue detail(cx, JS::StringValue(message));
  JSObject* event = script::NewEventForConstructor(cx, args, std::move(state), detail);
  if (!event) {
    return false;
  }
  args.rval().setObject(*event);
  return true;
}
// The message is kept where a CustomEvent keeps its detail.
bool WebGLContextEventStatusMessage(JSContext* cx, Args& args, EventState* self) {
  if (!script::CustomEventDetail(cx, args, self)) {
    return false;
  }
  if (!args.rval().isString()) {
    args.rval().setString(JS_GetEmptyString(cx));
  }
  return true;
}

namespace idl = script::idl;
using script::InterfaceConstant;
using script::ModuleInterfaceSpec;
using script::ReportGeneratedWebApiUse;
using script::ReturnString;
using script::WebApiUse;

#include "renderer/frame/webgl_interfaces.inc"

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

bool WebGLCanvasPixels(dom::Element* canvas, std::vector<uint8_t>& rgba, int& width,
                       int& height) {
  const WebGLElementData* data = WebGLElementData::Find(canvas);
  if (!data || data->context.width() == 0 || data->context.height() == 0) {
    return false;
  }
  const gl::Context& context = data->context;
  width = context.width();
  height = context.height();
  // The drawing buffer keeps GL's bottom row first.
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  rgba.resize(row_bytes * height);
  for (int row = 0; row < height; ++row) {
    std::copy_n(&context.pixels()[static_cast<size_t>(height - 1 - row) * row_bytes], row_bytes,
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
  if (data && data->context.webgl2() != webgl2) {
    // A canvas keeps the kind of context it was first asked for.
    return nullptr;
  }
  if (JSObject* existing = world->AttachedObject(canvas, kWebGLContextKey)) {
    return existing;
  }
  if (!data) {
    auto made = std::make_unique<WebGLElementData>(
        canvas, webgl2 ? gl::Context::Version::kWebGL2 : gl::Context::Version::kWebGL1, width,
        height);
    data = made.get();
    canvas->api_data().SetUserData(kWebGLDataKey, std::move(made));
  }
  JS::RootedObject proto(
      cx, world->InterfacePrototype(webgl2 ? "WebGL2RenderingContext" : "WebGLRenderingContext"));
  if (!proto) {
    script::idl::ThrowTypeError(cx, "The world has no WebGL context interface.");
    return nullptr;
  }
  JS::RootedObject kept(cx, NewKeptHolder(cx));
  JS::RootedObject object(cx, kept ? JS_NewObjectWithGivenProto(cx, &kWebGLClass, proto) : nullptr);
  if (!object) {
    return nullptr;
  }
  canvas->AddRef();
  JS::SetReservedSlot(object, kElementSlot, JS::PrivateValue(canvas));
  JS::SetReservedSlot(object, kKeptSlot, JS::ObjectValue(*kept));
  if (!world->AttachObject(canvas, kWebGLContextKey, object)) {
    return nullptr;
  }
  return object;
}

}  // namespace content
