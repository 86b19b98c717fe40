/*
 * Implements the script members of WebGL 1 and 2 over gl::Context, a software rasteriser. One
 * gl::Context belongs to the canvas element, while each script world has its own context object,
 * which leads to that state through the element. A member checks its receiver, unwraps object
 * arguments to ref-counted records and lets gl::Context judge and act. After a bind that took, the
 * argument's wrapper is kept by name, so later queries can return the same object. GL errors are
 * recorded on the context while the member returns true. Hooks of the embedder may change or blank
 * answers, and loss events run as posted tasks.
 */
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

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "base/task/single_thread_task_runner.h"
#include "base/supports_user_data.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event.h"
#include "renderer/bindings/event_bindings.h"
#include "renderer/bindings/event_target.h"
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

// The variable's own address is the key, so it cannot clash with another one. It finds the
// WebGLElementData that the worlds share, while the key below finds one world's context object.
const void* const kWebGLDataKey = &kWebGLDataKey;
// The key of a canvas's WebGL context object, kept with the element's
// wrapper.
const void* const kWebGLContextKey = &kWebGLContextKey;

// The two unmasked names are answered after the page has fetched WEBGL_debug_renderer_info. Before
// that they are INVALID_ENUM like an unknown name.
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
  // The GL name that getParameter is asked for. The table is searched from the start and the first
  // usable match answers.
  uint32_t pname;
  double value;
  // Set for names a WebGL 1 context has to treat as unknown. The search passes over them there,
  // and the query goes on to the context's own state.
  bool webgl2_only;
};
// Limits that do not depend on the context's state. Entries written with a gl:: constant follow
// the rasteriser by themselves; the plain numbers have to be changed here when the rasteriser
// changes. The embedder's hook sees each value before script does.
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
    // WebGL 2's other limits.
    {0x8073, gl::kMax3DTextureSize, true},       {0x88FF, gl::kMaxArrayTextureLayers, true},
    {0x8CDF, gl::kMaxDrawBuffers, true},         {0x8824, gl::kMaxDrawBuffers, true},
    {0x80E9, gl::kMaxDrawVertices, true},        {0x80E8, gl::kMaxDrawVertices, true},
    {0x8D57, gl::kMaxSamples, true},             {0x9111, 0, true},
    {0x84FD, 16, true},                          {0x8A30, 65536, true},
    {0x8A34, 256, true},                         {0x8904, -8, true},
    {0x8905, 7, true},                           {0x8C8B, gl::kMaxTransformFeedbackBuffers, true},
    {0x8C80, 4, true},                           {0x9247, 0, true},
};

// --- Context objects --------------------------------------------------------

constexpr JSClassOps kWebGLOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, ReleaseCanvasElement};
// Slot 0: the canvas element (a reference, released on the main thread),
// whose context this is. Slot 1: the wrappers the context's state holds
// (bound objects, extension objects), by name, in an object without a
// prototype that no script reaches.
enum ContextSlot { kElementSlot, kKeptSlot, kContextSlotCount };
// One class serves both versions of WebGL: script tells them apart by the prototype, ThisContext
// by the version of the gl::Context. The foreground flag keeps the finaliser on the main thread,
// where the element may be released.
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
  // The element pointer takes no reference. The element owns this object through its user data, so
  // a reference back would keep both alive for ever.
  WebGLElementData(dom::Element* element, gl::Context::Version version, int width, int height)
      : element(element), context(version, width, height) {}
  static WebGLElementData* Find(dom::Element* element) {
    return static_cast<WebGLElementData*>(element->api_data().GetUserData(kWebGLDataKey));
  }
  dom::Element* const element;
  gl::Context context;
  // WEBGL_lose_context's state: whether webglcontextlost has been
  // delivered (and was cancelled: a restore is allowed), and a restore the
  // page asked for before it was.
  bool loss_delivered = false;
  bool restore_allowed = false;
  // An example: restoreContext() right after loseContext() finds loss_delivered false and just
  // sets this flag. Once webglcontextlost has been delivered and cancelled, DeliverContextLost
  // sees the flag and queues the restore. Both a new loss and a restore set the three flags back
  // to false.
  bool restore_asked = false;
};

// Serves context and extension objects alike, as both keep the element in the same slot. The
// caller must have checked the class first. Null when the slot was not filled or the element has
// no WebGL state.
WebGLElementData* DataOf(JSObject* object) {
  auto* element = JS::GetMaybePtrFromReservedSlot<dom::Element>(object, kElementSlot);
  return element ? WebGLElementData::Find(element) : nullptr;
}

// The state of a context of the kind `webgl2` says, or null with a
// TypeError thrown.
gl::Context* ThisContext(JSContext* cx, const Args& args, bool webgl2) {
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  // The class is compared before a slot is read. Script can call a member on whatever object it
  // likes through Function.prototype.call, and a reserved slot of a foreign class would hold
  // something else or not exist.
  WebGLElementData* data =
      object && JS::GetClass(object) == &kWebGLClass ? DataOf(object) : nullptr;
  // Both versions share the class, so a WebGL 1 member borrowed for a WebGL 2 context gets past
  // the class test and is refused here.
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
// The receiver here is the WEBGL_lose_context object and not the context. Its element slot leads
// to the same gl::Context, and either version of WebGL is accepted.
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
  // The receiver must have passed ThisContext already. An extension object will not do: its kept
  // slot is not filled, and toObject needs an object there.
  return &JS::GetReservedSlot(&args.thisv().toObject(), kKeptSlot).toObject();
}

// Keeps `value` under `name` in `kept` (false: out of memory).
bool Keep(JSContext* cx, JSObject* kept, const std::string& name, JS::HandleValue value) {
  JS::RootedObject holder(cx, kept);
  // Attribute flags of 0 leave the property writable and configurable, so the next bind under the
  // same name can replace the value.
  return JS_DefineProperty(cx, holder, name.c_str(), value, 0);
}
// The value kept under `name` (undefined when none).
bool Kept(JSContext* cx, JSObject* kept, const std::string& name, JS::MutableHandleValue out) {
  JS::RootedObject holder(cx, kept);
  return JS_GetProperty(cx, holder, name.c_str(), out);
}
// Without a prototype, a name that was not kept reads as undefined and cannot pick up something
// the page put on Object.prototype. For the same reason a lookup runs no page code.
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

// The world of the realm that is running, not one tied to the canvas. Script of another world thus
// gets objects made from its own prototypes.
script::DomWorld* World(JSContext* cx) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  return context ? script::DomWorld::FromContext(context) : nullptr;
}

// An object of `interface` of the current world with `clasp` (no
// finalizer needed: null when the engine failed).
JSObject* NewInstance(JSContext* cx, const JSClass* clasp, const char* interface) {
  script::DomWorld* world = World(cx);
  // The lookup goes by interface name in the current world, which is what makes `instanceof` hold
  // for that world's constructors. A missing world and a missing interface end in the same
  // TypeError.
  JS::RootedObject proto(cx, world ? world->InterfacePrototype(interface) : nullptr);
  if (!proto) {
    script::idl::ThrowTypeError(cx, std::string("The world has no ") + interface + ".");
    return nullptr;
  }
  // A null `clasp` gives a plain object with the prototype. GLGetExtension uses that for
  // extensions without a receiver to check.
  return JS_NewObjectWithGivenProto(cx, clasp, proto);
}

// --- The objects' wrappers ----------------------------------------------------

void ReleaseObject(JS::GCContext*, JSObject* object) {
  // The slot can still be empty: ReturnWrapper may fail after making the wrapper and before
  // storing the record. The collector then finalises an object that owns nothing.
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

// The names must match interfaces installed in the world, or NewInstance throws. Leaving out a
// default label lets the compiler point at a kind added without a name.
const char* InterfaceOf(gl::ObjectKind kind) {
  switch (kind) {
    case gl::ObjectKind::kBuffer: return "WebGLBuffer";
    case gl::ObjectKind::kFramebuffer: return "WebGLFramebuffer";
    case gl::ObjectKind::kProgram: return "WebGLProgram";
    case gl::ObjectKind::kRenderbuffer: return "WebGLRenderbuffer";
    case gl::ObjectKind::kShader: return "WebGLShader";
    case gl::ObjectKind::kTexture: return "WebGLTexture";
    case gl::ObjectKind::kUniformLocation: return "WebGLUniformLocation";
    case gl::ObjectKind::kQuery: return "WebGLQuery";
    case gl::ObjectKind::kSampler: return "WebGLSampler";
    case gl::ObjectKind::kSync: return "WebGLSync";
    case gl::ObjectKind::kTransformFeedback: return "WebGLTransformFeedback";
    case gl::ObjectKind::kVertexArray: return "WebGLVertexArrayObject";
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
  // Both objects are made before the reference is taken, so a failure of either leaves nothing to
  // undo. With no wrapper the holder is not tried, and one test covers both.
  JS::RootedObject kept(cx, object ? NewKeptHolder(cx) : nullptr);
  if (!kept) {
    return false;
  }
  // This reference belongs to the slot and is given back by ReleaseObject. The one in `record` is
  // separate and ends with this function.
  record->AddRef();
  JS::SetReservedSlot(object, 0, JS::PrivateValue(record.get()));
  JS::SetReservedSlot(object, 1, JS::ObjectValue(*kept));
  args.rval().setObject(*object);
  return true;
}

// Tests the class first and the kind second. A WebGLTexture passed for a buffer has the right
// class, since one class serves the records, and is turned away by its kind. The static_casts of
// the functions below rest on this. Null in gives null out.
gl::Object* RecordOf(JSObject* object, gl::ObjectKind kind) {
  if (!object || JS::GetClass(object) != &kObjectClass) {
    return nullptr;
  }
  auto* record = JS::GetMaybePtrFromReservedSlot<gl::Object>(object, 0);
  return record && record->kind() == kind ? record : nullptr;
}

// Like its siblings below, it answers a borrowed pointer. The wrapper holds the reference, and the
// wrapper stays alive as an argument of the running call.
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
gl::Query* UnwrapWebGLQuery(JSObject* object) {
  return static_cast<gl::Query*>(RecordOf(object, gl::ObjectKind::kQuery));
}
gl::Sampler* UnwrapWebGLSampler(JSObject* object) {
  return static_cast<gl::Sampler*>(RecordOf(object, gl::ObjectKind::kSampler));
}
gl::Sync* UnwrapWebGLSync(JSObject* object) {
  return static_cast<gl::Sync*>(RecordOf(object, gl::ObjectKind::kSync));
}
gl::TransformFeedback* UnwrapWebGLTransformFeedback(JSObject* object) {
  return static_cast<gl::TransformFeedback*>(RecordOf(object, gl::ObjectKind::kTransformFeedback));
}
gl::VertexArray* UnwrapWebGLVertexArrayObject(JSObject* object) {
  return static_cast<gl::VertexArray*>(RecordOf(object, gl::ObjectKind::kVertexArray));
}

// Answers the wrapper kept under `name` when it is still `record`'s (the
// binding made in this world), else null.
bool ReturnKept(JSContext* cx, Args& args, JSObject* kept, const std::string& name,
                const gl::Object* record) {
  JS::RootedValue value(cx);
  if (!Kept(cx, kept, name, &value)) {
    return false;
  }
  // Compares records by address. Another world may have changed the binding in the shared
  // gl::Context without touching this world's kept wrappers. The kept one then no longer matches,
  // and null is answered instead of an object that is not bound. A null record, meaning nothing
  // bound, gives null too.
  const bool same = record && value.isObject() &&
                    JS::GetClass(&value.toObject()) == &kObjectClass &&
                    JS::GetMaybePtrFromReservedSlot<gl::Object>(&value.toObject(), 0) == record;
  args.rval().set(same ? value : JS::NullValue());
  return true;
}

// The wrappers' own slot of kept wrappers.
JSObject* KeptOfWrapper(JS::HandleValue wrapper) {
  // The wrapper must be one that ReturnWrapper finished, since that is where slot 1 gets its
  // holder. Callers check that it is an object before they come here.
  return &JS::GetReservedSlot(&wrapper.toObject(), 1).toObject();
}

// Where the wrappers of the bound vertex array's state are kept: the
// vertex array object's own slot, or the context's for its default one.
bool VertexArrayKept(JSContext* cx, Args& args, gl::Context* self,
                     JS::MutableHandleObject out) {
  out.set(KeptOf(args));
  // With the default vertex array the context's own holder, already in `out`, is the right one.
  if (!self->bound_vertex_array()) {
    return true;
  }
  JS::RootedValue array(cx);
  if (!Kept(cx, out, "VERTEX_ARRAY", &array)) {
    return false;
  }
  if (array.isObject() && JS::GetClass(&array.toObject()) == &kObjectClass &&
      JS::GetMaybePtrFromReservedSlot<gl::Object>(&array.toObject(), 0) ==
          self->bound_vertex_array()) {
    // Taken when this world's kept wrapper is the one of the array bound now. If the array was
    // bound through another world's context object, `out` stays the context's holder.
    out.set(KeptOfWrapper(array));
  }
  return true;
}


// --- Results ----------------------------------------------------------------

template <typename T, JSObject* (*New)(JSContext*, size_t),
          T* (*Data)(JSObject*, bool*, const JS::AutoRequireNoGC&)>
bool ReturnTypedArray(JSContext* cx, Args& args, const std::vector<double>& values) {
  // One body serves the array kinds; the element type, the allocator and the data accessor come as
  // template arguments. Values arrive as doubles, which hold 32-bit integers and floats exactly.
  JS::RootedObject array(cx, New(cx, values.size()));
  if (!array) {
    return false;
  }
  // The data pointer is taken after the allocation and under this guard, because a collection
  // could move the elements of a small array.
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
// There is no typed array of booleans, so the answer is an ordinary script array. A value other
// than 0 counts as true.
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
  // Without a frame there is no hook to ask, and nothing is hidden.
  RenderFrame* frame = CanvasFrameOf(cx);
  return frame && WebGLHooks::For(frame).HideWebGLObjectQueries(frame);
}

// A typed array's bytes, its kind, or those of an ArrayBuffer.
struct Bytes {
  // Borrowed from the engine's memory and valid as long as no collection runs and the buffer is
  // not detached. That is why BytesOf asks its caller for a no-GC token.
  const uint8_t* data = nullptr;
  size_t size = 0;
  // The initial value stands for an untyped buffer. It matches no pixel type in ViewMatchesType
  // and counts as elements of one byte in ElementSize.
  js::Scalar::Type type = js::Scalar::MaxTypedArrayViewType;
};
// An object of another sort gives null data and a size of 0. The size of a view is that of the
// view itself, not of the buffer behind it.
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
  // For type 0x1406 a Float32Array gives true and a Uint8Array false. The result is handed to the
  // context along with the bytes, so this function raises no error itself.
  switch (type) {
    case 0x1401: return view == js::Scalar::Uint8 || view == js::Scalar::Uint8Clamped;
    case 0x1400: return view == js::Scalar::Int8;
    case 0x1402: return view == js::Scalar::Int16;
    // UNSIGNED_SHORT, HALF_FLOAT and the packed 16-bit types.
    case 0x1403: case 0x140B: case 0x8363: case 0x8033: case 0x8034:
      return view == js::Scalar::Uint16;
    case 0x1404: return view == js::Scalar::Int32;
    // UNSIGNED_INT and the packed 32-bit types.
    case 0x1405: case 0x8368: case 0x8C3B: case 0x8C3E: case 0x84FA:
      return view == js::Scalar::Uint32;
    case 0x1406: return view == js::Scalar::Float32;
    default: return false;  // FLOAT_32_UNSIGNED_INT_24_8_REV takes none
  }
}

// The size of a view's elements (1 for an ArrayBuffer or a DataView).
size_t ElementSize(js::Scalar::Type type) {
  // WebGL 2 counts offsets into a view in elements; this is the factor that turns them into bytes.
  switch (type) {
    case js::Scalar::Int16: case js::Scalar::Uint16: return 2;
    case js::Scalar::Int32: case js::Scalar::Uint32: case js::Scalar::Float32: return 4;
    case js::Scalar::Float64: case js::Scalar::BigInt64: case js::Scalar::BigUint64: return 8;
    default: return 1;
  }
}

// A view's bytes from element `offset` on (`length` elements, 0: all the
// rest); nothing when past its end (INVALID_VALUE for the caller).
std::optional<Bytes> ViewPart(const Bytes& whole, uint64_t offset, uint64_t length) {
  const size_t element = ElementSize(whole.type);
  const uint64_t count = whole.size / element;
  // A Float32Array of 40 bytes has a count of 10. Offset 4 with length 3 gives 12 bytes from byte
  // 16, and with length 0 the remaining 24 bytes. Offset 10 gives an empty part and offset 11
  // nothing. Comparing the length with `count - offset`, once the offset is known to fit, cannot
  // wrap as a sum of the two could.
  if (offset > count || (length && length > count - offset)) {
    return std::nullopt;
  }
  Bytes part = whole;
  part.data += offset * element;
  part.size = static_cast<size_t>((length ? length : count - offset) * element);
  return part;
}

// --- The members (webgl.idl) --------------------------------------------------

bool WebGLCanvas(JSContext* cx, Args& args, gl::Context*) {
  // The element is shared between worlds but its wrapper is not, so the current world is asked for
  // its own.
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

// The answer is fixed and does not repeat what the page asked for when it made the context. A
// fresh object is built per call, so changes the page makes to it have no effect.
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
  // The hook gets the full list and answers the names script may see. GLGetExtension asks a
  // different hook for a single name, so the embedder has to keep the two answers in agreement.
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
  // From here on the table's own spelling is used, whatever case the page wrote:
  // `webgl_LOSE_context` reaches the hook and the kept name as WEBGL_lose_context. The bounds test
  // has to come first, since `known` may be the end of the table.
  if (known == std::end(kExtensions) || !WebGLHooks::For(frame).AllowWebGLExtension(frame, *known)) {
    args.rval().setNull();
    return true;
  }
  // The prefix keeps extension objects apart from the bound objects, whose names live in the same
  // holder.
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
  // Only the object that loses and restores contexts has members that must find their canvas
  // again, so it alone gets the class with an element slot. The others are plain objects with the
  // interface's prototype.
  JS::RootedObject extension(
      cx, NewInstance(cx, lose_context ? &kExtensionClass : nullptr, *known));
  if (!extension) {
    return false;
  }
  if (lose_context) {
    auto* element =
        JS::GetMaybePtrFromReservedSlot<dom::Element>(&args.thisv().toObject(), kElementSlot);
    // The extension object can outlive the context object, so it takes its own reference on the
    // canvas. ReleaseCanvasElement gives it back when the object is finalised.
    element->AddRef();
    JS::SetReservedSlot(extension, kElementSlot, JS::PrivateValue(element));
  }
  if (std::string_view(*known) == kDebugRendererInfo) {
    // The flag sits on the gl::Context, so fetching the extension in one world opens the unmasked
    // names in the others too. Later fetches in this world return the kept object above and do not
    // come here.
    self->debug_renderer_info_enabled = true;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*extension));
  if (!Keep(cx, kept, key, value)) {
    return false;
  }
  args.rval().set(value);
  return true;
}

// Looks the name up in stages: strings and bindings, then the bindings of WebGL 2, then the table
// of fixed numbers and last the context's own state. A name unknown to the last stage is
// INVALID_ENUM. The result is null from the start, so a stage that refuses can just return.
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
    // There are three outcomes. For a value of 8192, no answer from the hook gives 8192, an answer
    // of 4096 gives 4096, and NaN gives nothing, which leaves the null set above.
    std::optional<double> changed = hooks.ChangeWebGLParameter(frame, version, pname, value);
    if (changed && std::isnan(*changed)) {
      return std::nullopt;
    }
    return changed.value_or(value);
  };
  JS::RootedObject kept(cx, KeptOf(args));
  const auto binding = [&](const char* name, const gl::Object* record) {
    // A binding is an object and has no number to offer, so the hook is asked with 0 as a
    // placeholder. Its refusal counts; a changed number does not.
    if (!hooked(0)) {
      return true;
    }
    return ReturnKept(cx, args, kept, name, record);
  };
  switch (pname) {
    case 0x1F00:  // VENDOR
      // The masked strings are fixed and do not pass through the hook. What the rasteriser calls
      // itself is behind the unmasked names below.
      return ReturnText(cx, args, "WebKit");
    case 0x1F01:  // RENDERER
      return ReturnText(cx, args, "WebKit WebGL");
    case 0x1F02:  // VERSION
    case 0x8B8C:  // SHADING_LANGUAGE_VERSION
      // The hook can turn these strings to null but cannot replace their text.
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
      // The order matters: the page gets INVALID_ENUM until it has fetched the extension, whatever
      // text the embedder has ready.
      if (!self->debug_renderer_info_enabled) {
        self->SetError(gl::kInvalidEnum);
        return true;
      }
      // The embedder's text goes first and the built-in strings are the fallback.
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
    case 0x8895: {
      // This binding is part of the vertex array's state. Its wrapper is looked for in the bound
      // array's holder, where GLBindBuffer put it, and not in the context's like the bindings
      // around it.
      JS::RootedObject array_kept(cx);
      if (!VertexArrayKept(cx, args, self, &array_kept)) {
        return false;
      }
      if (!hooked(0)) {
        return true;
      }
      return ReturnKept(cx, args, array_kept, "ELEMENT_ARRAY_BUFFER",
                        self->bound_element_array_buffer());
    }
    case 0x8B8D:
      return binding("PROGRAM", self->current_program());
    case 0x8CA6:
      return binding("FRAMEBUFFER", self->bound_framebuffer());
    case 0x8CA7:
      return binding("RENDERBUFFER", self->bound_renderbuffer());
    case 0x8069:  // TEXTURE_BINDING_2D
    case 0x8514:  // TEXTURE_BINDING_CUBE_MAP
    case 0x806A:  // TEXTURE_BINDING_3D
    case 0x8C1D: {  // TEXTURE_BINDING_2D_ARRAY
      // WebGL 1 has no such targets. Leaving the switch hands the name to the later stages instead
      // of answering a binding.
      if ((pname == 0x806A || pname == 0x8C1D) && !self->webgl2()) {
        break;
      }
      // Turns the query's name into the bind target, because GLBindTexture keeps wrappers under
      // the target. On unit 2 the name 0x8069 becomes 0x0DE1 and the key "TEXTURE 2 3553".
      const uint32_t target = pname == 0x8069 ? 0x0DE1 : pname == 0x8514 ? 0x8513
                              : pname == 0x806A ? 0x806F : 0x8C1A;
      const int unit = static_cast<int>(self->active_texture_unit());
      // The temporary string lives until the whole expression ends, so the pointer from c_str()
      // holds for the call.
      return binding(("TEXTURE " + std::to_string(unit) + " " + std::to_string(target)).c_str(),
                     self->bound_texture(unit, target));
    }
    default:
      break;
  }
  if (self->webgl2()) {
    switch (pname) {
      // COPY_READ, COPY_WRITE, PIXEL_PACK, PIXEL_UNPACK, TRANSFORM_FEEDBACK
      // and UNIFORM buffer bindings, by their targets.
      case 0x8F36: case 0x8F37: case 0x88ED: case 0x88EF: case 0x8C8F: case 0x8A28: {
        // The last branch serves the two names that are equal to their targets. The target is what
        // GLBindBuffer writes into the key: 0x88ED asks for "BUFFER 35051", which is 0x88EB in
        // decimal.
        const uint32_t target = pname == 0x88ED ? 0x88EB : pname == 0x88EF ? 0x88EC
                                : pname == 0x8C8F ? 0x8C8E : pname == 0x8A28 ? 0x8A11 : pname;
        return binding(("BUFFER " + std::to_string(target)).c_str(), self->bound_buffer(target));
      }
      case 0x8CAA:
        return binding("READ_FRAMEBUFFER", self->read_framebuffer());
      case 0x8919: {
        const int unit = static_cast<int>(self->active_texture_unit());
        return binding(("SAMPLER " + std::to_string(unit)).c_str(), self->bound_sampler(unit));
      }
      case 0x8E25:
        return binding("TRANSFORM_FEEDBACK", self->bound_transform_feedback());
      case 0x85B5:
        return binding("VERTEX_ARRAY", self->bound_vertex_array());
      case 0x8D6B:  // MAX_ELEMENT_INDEX: a 64-bit number
        // The value does not fit a signed 32-bit integer, so it has to be set as a number and not
        // with setInt32.
        if (std::optional<double> value = hooked(4294967295.0)) {
          args.rval().setNumber(*value);
        }
        return true;
      default:
        break;
    }
  }
  for (const NumberParameter& number : kNumbers) {
    if (number.pname != pname || (number.webgl2_only && !self->webgl2())) {
      continue;
    }
    // A number the hook refuses answers null without a GL error, which sets it apart from an
    // unknown name.
    if (std::optional<double> value = hooked(number.value)) {
      args.rval().setNumber(*value);
    }
    return true;
  }
  // What the table lacks is asked of the context, which knows the values that calls change.
  std::optional<gl::Context::Answer> answer = self->StateParameter(pname);
  if (!answer) {
    self->SetError(gl::kInvalidEnum);
    return true;
  }
  using Kind = gl::Context::Answer::Kind;
  // A number or a flag reads the first value, so the context has to supply at least one for these
  // kinds. The list kinds take the vector as it is, an empty one included.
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
  // The creators differ in the record they ask for; the wrapper's interface follows from the
  // record's kind. When the context gives no record, script gets null.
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

// The name a framebuffer binding is kept under.
const char* FramebufferKey(uint32_t target) {
  // Targets other than 0x8CA8 share the draw binding's name. The two names must stay the ones
  // GLBindFramebuffer keeps under and getParameter reads.
  return target == 0x8CA8 ? "READ_FRAMEBUFFER" : "FRAMEBUFFER";
}

// A bind that took keeps the argument's wrapper (for getParameter).
bool KeepArgument(JSContext* cx, Args& args, bool took, const std::string& name, unsigned index) {
  // After a refused bind the earlier object is still bound, so its wrapper has to stay where it
  // is.
  if (!took) {
    return true;
  }
  // Unbinding stores null over the old wrapper, which lets the collector have it if the page no
  // longer holds it.
  JS::RootedValue value(cx, args.get(index).isObject() ? args.get(index) : JS::NullValue());
  return Keep(cx, KeptOf(args), name, value);
}
bool GLBindBuffer(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                  JS::HandleObject buffer_object) {
  gl::Buffer* buffer = buffer_object ? UnwrapWebGLBuffer(buffer_object) : nullptr;
  // The context acts first and its answer decides whether anything is kept. The other order would
  // leave a wrapper for a bind that never happened.
  if (!self->BindBuffer(target, buffer)) {
    return true;
  }
  JS::RootedValue value(cx, args.get(1).isObject() ? args.get(1) : JS::NullValue());
  // The element array binding goes with the bound vertex array. Kept in that array's holder, the
  // wrapper is found again when the page binds another array and comes back.
  if (target == 0x8893) {
    JS::RootedObject kept(cx);
    return VertexArrayKept(cx, args, self, &kept) &&
           Keep(cx, kept, "ELEMENT_ARRAY_BUFFER", value);
  }
  // Spells the names that getParameter reads. "ARRAY_BUFFER" is a fixed word because the attribute
  // pointer calls look it up as well; other targets use their number.
  return Keep(cx, KeptOf(args),
              target == 0x8892 ? std::string("ARRAY_BUFFER") : "BUFFER " + std::to_string(target),
              value);
}
bool GLBindFramebuffer(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                       JS::HandleObject framebuffer_object) {
  gl::Framebuffer* framebuffer =
      framebuffer_object ? UnwrapWebGLFramebuffer(framebuffer_object) : nullptr;
  // What is kept depends on the target: 0x8CA8 keeps the read name, 0x8CA9 the draw name, and the
  // remaining target both on WebGL 2 but just the draw name on WebGL 1.
  if (!self->BindFramebuffer(target, framebuffer)) {
    return true;
  }
  // FRAMEBUFFER binds the draw and (WebGL 2) the read framebuffer.
  return (target == 0x8CA8 || KeepArgument(cx, args, true, "FRAMEBUFFER", 1)) &&
         (target == 0x8CA9 || !self->webgl2() ||
          KeepArgument(cx, args, true, "READ_FRAMEBUFFER", 1));
}
bool GLBindRenderbuffer(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                        JS::HandleObject renderbuffer_object) {
  gl::Renderbuffer* renderbuffer =
      renderbuffer_object ? UnwrapWebGLRenderbuffer(renderbuffer_object) : nullptr;
  // The bind runs while the arguments are evaluated, so it is done before KeepArgument looks at
  // its result. Other binds below use the same form.
  return KeepArgument(cx, args, self->BindRenderbuffer(target, renderbuffer), "RENDERBUFFER", 1);
}
bool GLBindTexture(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                   JS::HandleObject texture_object) {
  gl::Texture* texture = texture_object ? UnwrapWebGLTexture(texture_object) : nullptr;
  // Every texture unit has its own bindings, so the unit is part of the name. With unit 0 active,
  // target 0x0DE1 is kept as "TEXTURE 0 3553".
  const std::string name = "TEXTURE " + std::to_string(self->active_texture_unit()) + " " +
                           std::to_string(target);
  return KeepArgument(cx, args, self->BindTexture(target, texture), name, 1);
}
bool GLUseProgram(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject program_object) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  // The program is the first argument, hence index 0 where most binds have 1.
  return KeepArgument(cx, args, self->UseProgram(program), "PROGRAM", 0);
}
// A program's wrapper keeps its shaders' (getAttachedShaders).
bool GLAttachShader(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject program_object,
                    JS::HandleObject shader_object) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  gl::Shader* shader = shader_object ? UnwrapWebGLShader(shader_object) : nullptr;
  // The lines below rely on AttachShader refusing a null program or shader: they read the shader's
  // type and the holder of the program's wrapper.
  if (!self->AttachShader(program, shader)) {
    return true;
  }
  JS::RootedValue value(cx, args.get(1));
  // There is one name per shader stage, so attaching another shader of the same stage later
  // replaces the wrapper.
  return Keep(cx, KeptOfWrapper(args.get(0)), shader->type == 0x8B31 ? "VERTEX" : "FRAGMENT",
              value);
}
bool GLDetachShader(JSContext*, Args&, gl::Context* self, JS::HandleObject program_object,
                    JS::HandleObject shader_object) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  gl::Shader* shader = shader_object ? UnwrapWebGLShader(shader_object) : nullptr;
  // The shader's wrapper stays in the program's holder after a detach. GLGetAttachedShaders
  // compares it with the shader that is really attached, so the leftover is not reported.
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
  // An attachment belongs to its framebuffer, so its wrapper is kept in the framebuffer's holder.
  // Binding another framebuffer and returning finds it there again.
  JS::RootedValue framebuffer(cx);
  if (!Kept(cx, KeptOf(args), FramebufferKey(target), &framebuffer)) {
    return false;
  }
  JS::RootedValue value(cx, args.get(3).isObject() ? args.get(3) : JS::NullValue());
  // When this world has kept no wrapper for the framebuffer, there is no holder to write to. The
  // attachment itself has been made, so the call still succeeds.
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
  // Keeps under the same names as the renderbuffer form, so a texture replaces a renderbuffer at
  // the same attachment. The name is the decimal number: 0x8CE0 becomes "36064".
  JS::RootedValue framebuffer(cx);
  if (!Kept(cx, KeptOf(args), FramebufferKey(target), &framebuffer)) {
    return false;
  }
  JS::RootedValue value(cx, args.get(3).isObject() ? args.get(3) : JS::NullValue());
  return !framebuffer.isObject() ||
         Keep(cx, KeptOfWrapper(framebuffer), std::to_string(attachment), value);
}
bool GLVertexAttribPointer(JSContext* cx, Args& args, gl::Context* self, uint32_t index,
                           int32_t size, uint32_t type, bool normalized, int32_t stride,
                           int64_t offset) {
  // A refused call leaves the attribute with its earlier buffer, and with it the earlier wrapper.
  if (!self->VertexAttribPointer(index, size, type, normalized, stride, offset)) {
    return true;
  }
  JS::RootedObject kept(cx, KeptOf(args));
  JS::RootedObject array_kept(cx);
  JS::RootedValue buffer(cx);
  // An attribute takes the array buffer that is bound at the time of the call. Its wrapper is
  // therefore copied from the context's binding to the vertex array's "ATTRIB" entry, and later
  // binds of the array buffer do not disturb it.
  return VertexArrayKept(cx, args, self, &array_kept) && Kept(cx, kept, "ARRAY_BUFFER", &buffer) &&
         Keep(cx, array_kept, "ATTRIB " + std::to_string(index), buffer);
}

// --- Queries --------------------------------------------------------------------

// An ActiveInfo or ShaderPrecisionFormat: its three values in slots.
constexpr JSClass kInfoClass = {"WebGLInfo", JSCLASS_HAS_RESERVED_SLOTS(4)};
// The first slot tells the two sorts of object apart, since they share a JS class. The three
// values follow it, which makes the four slots reserved above.
enum InfoSlot { kInfoKindSlot, kInfoFirstSlot };
enum class InfoKind { kActiveInfo = 1, kPrecision = 2 };

JSObject* ThisInfo(JSContext* cx, const Args& args, InfoKind kind) {
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  // The kind is compared after the class because the slot can only be read from this class.
  // Without it a getter of WebGLActiveInfo would answer for a precision format.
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
// The index is 0 to 2 in the order ReturnInfo was given the values: size, type and name, or range
// minimum, range maximum and precision.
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

// The values are copied into the slots. The object holds nothing of the program or the context, so
// it stays as it was when the program is linked again.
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
  // The names 0x8DF0 to 0x8DF2 are the float precisions and 0x8DF3 to 0x8DF5 the integer ones. The
  // three of a group answer alike: 127, 127 and 23 for floats, as in IEEE single precision, and
  // 31, 30 and 0 for integers, as in 32-bit two's complement.
  const bool is_float = precision <= 0x8DF2;
  // The hook turns the three numbers to 0 but the object is still made, so page code that reads
  // its fields goes on working.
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
  // An array is reported by its first element: `lights` with 4 elements becomes `lights[0]`.
  // GLGetUniformIndices accepts both spellings.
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
  // The tests stop at the first that fails. Validate comes before the hiding test, so what it
  // records for a bad program does not depend on the embedder's setting, and a lost context does
  // not get as far as Validate.
  return !self->IsContextLost() && self->Validate(program) && !HideQueries(cx);
}

bool GLGetActiveAttrib(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject program_object,
                       uint32_t index) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  args.rval().setNull();
  if (!ProgramQueryAllowed(cx, self, program)) {
    return true;
  }
  // The index must be below the count, which also covers a program without attributes: index 0 of
  // 0 is INVALID_VALUE.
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
  // The first argument is the program's wrapper. This relies on Validate having refused a null
  // program, since there would be no object to read the holder from.
  JSObject* kept = KeptOfWrapper(args.get(0));
  uint32_t length = 0;
  for (const auto& [name, shader] : {std::pair<const char*, gl::Shader*>{"VERTEX", program->vertex.get()},
                                     {"FRAGMENT", program->fragment.get()}}) {
    JS::RootedValue value(cx);
    if (!Kept(cx, kept, name, &value)) {
      return false;
    }
    // An entry needs both the shader attached now and this world's wrapper of the same record. A
    // shader attached through another world is left out, and so is the wrapper of a detached one.
    // The length grows only with an added entry, which keeps the list dense.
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
  // The context is asked even when the answer will be hidden, so an error it records shows up at
  // either setting. A hidden location looks like an attribute that does not exist: -1.
  const int32_t location = self->GetAttribLocation(program, name);
  args.rval().setInt32(HideQueries(cx) ? -1 : location);
  return true;
}
bool ReturnHiddenOrText(JSContext* cx, Args& args, const std::optional<std::string>& text) {
  // By now the caller has already asked the context, so hiding changes the answer and not the
  // errors. Script cannot tell a hidden text from one that is missing.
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
  // Hidden offsets read as 0. The 64-bit offset goes out as a double, which is exact up to 2 to
  // the 53rd.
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
  // A bad target is an error even while queries are hidden, as this test comes before the hiding
  // one.
  if (!self->IsBufferTarget(target)) {
    self->SetError(gl::kInvalidEnum);
    return true;
  }
  // From here a hidden query answers null before `pname` is looked at.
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
  const bool webgl2_target = self->webgl2() && (target == 0x8CA8 || target == 0x8CA9);
  // Attachment 0x8CE0 is tested apart because both versions know it. WebGL 2 adds the numbers
  // after it, up to kMaxDrawBuffers - 1 more.
  const bool webgl2_attachment =
      self->webgl2() && attachment > 0x8CE0 && attachment < 0x8CE0 + gl::kMaxDrawBuffers;
  if ((target != 0x8D40 && !webgl2_target) ||
      (attachment != 0x8CE0 && attachment != 0x8D00 && attachment != 0x8D20 &&
       attachment != 0x821A && !webgl2_attachment)) {
    self->SetError(gl::kInvalidEnum);
    return true;
  }
  if (HideQueries(cx)) {
    return true;
  }
  // Target 0x8CA8 asks the read binding and the others the draw binding, the same split that
  // FramebufferKey makes for the wrappers.
  gl::Framebuffer* framebuffer =
      target == 0x8CA8 ? self->read_framebuffer() : self->bound_framebuffer();
  if (!framebuffer) {
    // The canvas's own framebuffer answers no attachment queries.
    self->SetError(gl::kInvalidOperation);
    return true;
  }
  auto found = framebuffer->attachments.find(attachment);
  // With nothing attached, only the question for the object's type has an answer.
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
  // A case that breaks out has a question that does not fit what is attached, such as a texture
  // level asked of a renderbuffer. It ends in the INVALID_ENUM after the switch.
  switch (pname) {
    case 0x8CD0:
      args.rval().setNumber(texture ? 0x1702 : 0x8D41);
      return true;
    // The wrapper is found in two steps: this world's wrapper of the framebuffer, then in its
    // holder the one for the attachment. If the first is missing the null set at the top stands,
    // and ReturnKept answers null if the second is not the attached record's.
    case 0x8CD1: {
      JS::RootedValue kept_framebuffer(cx);
      if (!Kept(cx, KeptOf(args), FramebufferKey(target), &kept_framebuffer)) {
        return false;
      }
      return !kept_framebuffer.isObject() ||
             ReturnKept(cx, args, KeptOfWrapper(kept_framebuffer), std::to_string(attachment),
                        entry.object.get());
    }
    case 0x8CD4:  // FRAMEBUFFER_ATTACHMENT_TEXTURE_LAYER
      if (texture && self->webgl2()) {
        args.rval().setInt32(entry.layer);
        return true;
      }
      break;
    case 0x8CD2:
      if (texture) {
        args.rval().setInt32(entry.level);
        return true;
      }
      break;
    case 0x8CD3:
      if (texture) {
        // An attachment made with target 0x0DE1 answers 0; another target is answered as it is.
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
  // Unlike ProgramQueryAllowed, this tests hiding before Validate. While queries are hidden, a bad
  // program is therefore not looked at here.
  if (self->IsContextLost() || HideQueries(cx) || !self->Validate(program)) {
    return true;
  }
  switch (pname) {
    case 0x8B80:  // DELETE_STATUS
      args.rval().setBoolean(program->deleted);
      return true;
    // No separate result of a validation is kept, so both names answer whether the program is
    // linked.
    case 0x8B82:  // LINK_STATUS
    case 0x8B83:  // VALIDATE_STATUS
      args.rval().setBoolean(program->linked);
      return true;
    case 0x8B85:  // ATTACHED_SHADERS
      // A program has one place per stage, so the count is 0, 1 or 2.
      args.rval().setInt32((program->vertex ? 1 : 0) + (program->fragment ? 1 : 0));
      return true;
    case 0x8B89:  // ACTIVE_ATTRIBUTES
      args.rval().setInt32(static_cast<int32_t>(program->attributes.size()));
      return true;
    case 0x8B86:  // ACTIVE_UNIFORMS
      args.rval().setInt32(static_cast<int32_t>(program->uniforms.size()));
      return true;
    case 0x8A36:  // ACTIVE_UNIFORM_BLOCKS
    case 0x8C7F:  // TRANSFORM_FEEDBACK_BUFFER_MODE
    case 0x8C83:  // TRANSFORM_FEEDBACK_VARYINGS
      // For WebGL 1 these names do not exist, and leaving the switch leads to INVALID_ENUM.
      if (!self->webgl2()) {
        break;
      }
      args.rval().setNumber(pname == 0x8A36   ? static_cast<double>(program->blocks.size())
                            : pname == 0x8C7F ? program->linked_feedback_mode
                                              : static_cast<double>(
                                                    program->linked_feedback_varyings.size()));
      return true;
    default:
      break;
  }
  switch (pname) {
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
      // The first test covers a shader that has no compile result yet, which reads as not
      // compiled.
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
  // With no renderbuffer bound there is nothing to describe. The error is raised only when queries
  // are not hidden, as that test came first.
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
  // A row is the format followed by the bits of red, green, blue, alpha, depth and stencil.
  // RGB565, for one, answers 5, 6 and 5 and 0 for the rest.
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
  // When the context has no value for the question, the null set at the top stands.
  if (std::optional<double> value = self->GetTexParameter(target, pname)) {
    // TEXTURE_IMMUTABLE_FORMAT is a flag.
    if (pname == 0x912F) {
      args.rval().setBoolean(*value != 0);
    } else {
      args.rval().setNumber(*value);
    }
  }
  return true;
}

bool GLGetUniformLocation(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject program_object,
                          const std::string& name) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  args.rval().setNull();
  // Comes before the lookup, so a hidden query records no error for a bad program. Null is also
  // the answer for a uniform that does not exist.
  if (HideQueries(cx)) {
    return true;
  }
  std::optional<std::pair<int, int>> found = self->FindUniform(program, name);
  if (!found) {
    return true;
  }
  // Each call makes a new location object, even for the same name. It carries the context's id and
  // the program's link count, which let a later use see that it belongs to another context or to
  // an earlier link.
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
  // Reading does not need the program to be in use, hence the false. The test further down ties
  // the location to the program the page passed.
  gl::Program::Uniform* uniform = self->UniformAt(location, /*for_current_program=*/false);
  if (!uniform) {
    return true;
  }
  // A uniform was found, so the location is not null here. A location of another program is an
  // error even when both programs have a uniform of that name.
  if (location->program.get() != program) {
    self->SetError(gl::kInvalidOperation);
    return true;
  }
  const uint32_t type = uniform->declaration.type;
  const bool is_bool = type >= 0x8B56 && type <= 0x8B59;
  // Types 0x8B5E and 0x8B60 count as integers too, so their single value is returned as a number
  // and their class would be Int32Array.
  const bool is_int = type == 0x1404 || (type >= 0x8B53 && type <= 0x8B55) || type == 0x8B5E ||
                      type == 0x8B60;
  // The values of an array's elements lie one after another. An array of 4 elements with 3
  // components has 12 values; 12 / 4 gives 3, and element 2 takes the values 6 to 8.
  const size_t components = uniform->values.size() / uniform->declaration.array_size;
  const std::vector<double> values(
      uniform->values.begin() + static_cast<ptrdiff_t>(location->element * components),
      uniform->values.begin() + static_cast<ptrdiff_t>((location->element + 1) * components));
  // A single component is answered bare and not as an array of one.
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
  if (type == 0x1405 || (type >= 0x8DC6 && type <= 0x8DC8)) {  // uint and uvecs
    return ReturnTypedArray<uint32_t, JS_NewUint32Array, JS_GetUint32ArrayData>(cx, args, values);
  }
  // What is neither a flag nor an integer type falls through to a Float32Array.
  return is_int ? ReturnInts(cx, args, values) : ReturnFloats(cx, args, values);
}

bool GLGetVertexAttrib(JSContext* cx, Args& args, gl::Context* self, uint32_t index,
                       uint32_t pname) {
  args.rval().setNull();
  if (self->IsContextLost() || HideQueries(cx)) {
    return true;
  }
  // The bound has to be tested first, since the next line takes a reference to the attribute's
  // entry.
  if (index >= gl::kMaxVertexAttribs) {
    self->SetError(gl::kInvalidValue);
    return true;
  }
  const gl::VertexAttribArray& array = self->vertex_attrib(index);
  if (self->webgl2() && (pname == 0x88FD || pname == 0x88FE)) {
    // VERTEX_ATTRIB_ARRAY_INTEGER, VERTEX_ATTRIB_ARRAY_DIVISOR.
    if (pname == 0x88FD) {
      args.rval().setBoolean(array.integer);
    } else {
      args.rval().setNumber(array.divisor);
    }
    return true;
  }
  switch (pname) {
    case 0x889F: {  // VERTEX_ATTRIB_ARRAY_BUFFER_BINDING
      JS::RootedObject array_kept(cx);
      // Reads the entry that the attribute pointer calls wrote in the vertex array's holder.
      // ReturnKept still compares it with the buffer the attribute has now.
      return VertexArrayKept(cx, args, self, &array_kept) &&
             ReturnKept(cx, args, array_kept, "ATTRIB " + std::to_string(index),
                        array.buffer.get());
    }
    case 0x8622: args.rval().setBoolean(array.enabled); return true;
    case 0x8623: args.rval().setInt32(array.size); return true;
    case 0x8624: args.rval().setInt32(array.stride); return true;
    case 0x8625: args.rval().setNumber(array.type); return true;
    case 0x886A: args.rval().setBoolean(array.normalized); return true;
    case 0x8626: {  // CURRENT_VERTEX_ATTRIB
      // The attribute's constant value is copied into a new array, so writing to the answer does
      // not change the context.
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
  // When the embedder skips the read, the page's array stays as it was and no GL error is
  // recorded.
  if (self->IsContextLost() || WebGLHooks::For(frame).SkipWebGLReadPixels(frame)) {
    return true;
  }
  if (!pixels) {
    self->SetError(gl::kInvalidValue);
    return true;
  }
  // From here to the return nothing may allocate in the engine: the bytes point straight into the
  // page's array.
  JS::AutoCheckCannotGC nogc;
  const Bytes bytes = BytesOf(pixels, nogc);
  // The view is the destination, so the const that BytesOf puts on its data is taken off. A view
  // of the wrong kind is passed on as such, for the context to refuse.
  self->ReadPixels(x, y, width, height, format, type, const_cast<uint8_t*>(bytes.data),
                   bytes.size, ViewMatchesType(bytes.type, type));
  return true;
}

bool GLBufferData(JSContext*, Args&, gl::Context* self, uint32_t target, int64_t size,
                  uint32_t usage) {
  // The null stands for no source: the call gives the buffer a size and no contents of the page's.
  self->BufferData(target, size, nullptr, usage);
  return true;
}
bool GLBufferDataFrom(JSContext*, Args&, gl::Context* self, uint32_t target,
                      JS::HandleObject data, uint32_t usage) {
  if (!data) {
    // A lost context gets no new error, here and in the view forms below.
    if (!self->IsContextLost()) {
      self->SetError(gl::kInvalidValue);
    }
    return true;
  }
  JS::AutoCheckCannotGC nogc;
  const Bytes bytes = BytesOf(data, nogc);
  self->BufferData(target, static_cast<int64_t>(bytes.size), bytes.data, usage);
  return true;
}
bool GLBufferDataFromView(JSContext*, Args&, gl::Context* self, uint32_t target,
                          JS::HandleObject data, uint32_t usage, uint64_t offset,
                          uint32_t length) {
  JS::AutoCheckCannotGC nogc;
  // The offset and the length count elements of the view, and a length of 0 means the rest of it.
  // For a Uint16Array an offset of 3 skips 6 bytes.
  std::optional<Bytes> part = ViewPart(BytesOf(data, nogc), offset, length);
  if (!part) {
    if (!self->IsContextLost()) {
      self->SetError(gl::kInvalidValue);
    }
    return true;
  }
  self->BufferData(target, static_cast<int64_t>(part->size), part->data, usage);
  return true;
}
bool GLBufferSubDataFromView(JSContext*, Args&, gl::Context* self, uint32_t target,
                             int64_t dst_offset, JS::HandleObject data, uint64_t offset,
                             uint32_t length) {
  JS::AutoCheckCannotGC nogc;
  // Two units meet here: `offset` and `length` count elements of the view, while `dst_offset` is a
  // position in bytes in the buffer.
  std::optional<Bytes> part = ViewPart(BytesOf(data, nogc), offset, length);
  if (!part) {
    if (!self->IsContextLost()) {
      self->SetError(gl::kInvalidValue);
    }
    return true;
  }
  self->BufferSubData(target, dst_offset, part->data, part->size);
  return true;
}

bool GLBufferSubData(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                     int64_t offset, JS::HandleObject data) {
  JS::AutoCheckCannotGC nogc;
  // The whole view is written, and the context checks that it fits in the buffer from `offset` on.
  const Bytes bytes = BytesOf(data, nogc);
  self->BufferSubData(target, offset, bytes.data, bytes.size);
  return true;
}

// A view's pixels for a texture (null: none).
gl::Context::PixelSource ViewPixels(JS::HandleObject pixels, uint32_t type,
                                    const JS::AutoRequireNoGC& nogc) {
  // The default source says that no pixels were given. That differs from a view of 0 bytes, which
  // is present but too short for most sizes.
  gl::Context::PixelSource source;
  if (!pixels) {
    return source;
  }
  const Bytes bytes = BytesOf(pixels, nogc);
  source.present = true;
  source.data = bytes.data;
  source.size = bytes.size;
  source.view_type_matches = ViewMatchesType(bytes.type, type);
  return source;
}

// The pixels of a view from its element `offset` on (WebGL 2's forms);
// none when the offset lies past the view's end.
std::optional<gl::Context::PixelSource> ViewPixelsAt(JS::HandleObject pixels, uint32_t type,
                                                     uint64_t offset,
                                                     const JS::AutoRequireNoGC& nogc) {
  // The view must not be null, since BytesOf below reads it without a test. The type match is
  // taken from the whole view, and the data and size are then narrowed to the part.
  gl::Context::PixelSource source = ViewPixels(pixels, type, nogc);
  std::optional<Bytes> part = ViewPart(BytesOf(pixels, nogc), offset, 0);
  if (!part) {
    return std::nullopt;
  }
  source.data = part->data;
  source.size = part->size;
  return source;
}

bool GLTexImage2D(JSContext*, Args&, gl::Context* self, uint32_t target, int32_t level,
                  int32_t internal_format, int32_t width, int32_t height, int32_t border,
                  uint32_t format, uint32_t type, JS::HandleObject pixels) {
  // The guard has to live until the upload returns, because the source points into the page's
  // view.
  JS::AutoCheckCannotGC nogc;
  self->TexImage2DFrom(target, level, internal_format, width, height, border, format, type,
                       ViewPixels(pixels, type, nogc));
  return true;
}
bool GLTexSubImage2D(JSContext*, Args&, gl::Context* self, uint32_t target, int32_t level,
                     int32_t xoffset, int32_t yoffset, int32_t width, int32_t height,
                     uint32_t format, uint32_t type, JS::HandleObject pixels) {
  JS::AutoCheckCannotGC nogc;
  self->TexSubImage2DFrom(target, level, xoffset, yoffset, width, height, format, type,
                          ViewPixels(pixels, type, nogc));
  return true;
}
// The WebGL 2 forms with an element offset into the view.
bool GLTexImage2DAt(JSContext*, Args&, gl::Context* self, uint32_t target, int32_t level,
                    int32_t internal_format, int32_t width, int32_t height, int32_t border,
                    uint32_t format, uint32_t type, JS::HandleObject pixels, uint64_t offset) {
  JS::AutoCheckCannotGC nogc;
  std::optional<gl::Context::PixelSource> source = ViewPixelsAt(pixels, type, offset, nogc);
  if (!source) {
    // An offset past the view's end is INVALID_OPERATION for textures, where the buffer calls
    // answer the same refusal of ViewPart with INVALID_VALUE.
    self->SetError(gl::kInvalidOperation);
    return true;
  }
  self->TexImage2DFrom(target, level, internal_format, width, height, border, format, type,
                       *source);
  return true;
}
bool GLTexSubImage2DAt(JSContext*, Args&, gl::Context* self, uint32_t target, int32_t level,
                       int32_t xoffset, int32_t yoffset, int32_t width, int32_t height,
                       uint32_t format, uint32_t type, JS::HandleObject pixels, uint64_t offset) {
  JS::AutoCheckCannotGC nogc;
  std::optional<gl::Context::PixelSource> source = ViewPixelsAt(pixels, type, offset, nogc);
  if (!source) {
    self->SetError(gl::kInvalidOperation);
    return true;
  }
  self->TexSubImage2DFrom(target, level, xoffset, yoffset, width, height, format, type, *source);
  return true;
}
// The forms reading a pixel unpack buffer: the rasteriser keeps only the
// size then.
bool GLTexImage2DFromOffset(JSContext*, Args&, gl::Context* self, uint32_t target, int32_t level,
                            int32_t internal_format, int32_t width, int32_t height,
                            int32_t border, uint32_t format, uint32_t type, int64_t offset) {
  // The buffer is checked only while the context is live. A false answer ends the call without a
  // further error from here.
  if (self->IsContextLost() || !self->CheckPixelBuffer(0x88EC, offset)) {
    return true;
  }
  gl::Context::PixelSource source;
  // `present` stays false, so this defines the texture's size without contents.
  source.sized_only = true;
  self->TexImage2DFrom(target, level, internal_format, width, height, border, format, type,
                       source);
  return true;
}
bool GLTexSubImage2DFromOffset(JSContext*, Args&, gl::Context* self, uint32_t target,
                               int32_t level, int32_t xoffset, int32_t yoffset, int32_t width,
                               int32_t height, uint32_t format, uint32_t type, int64_t offset) {
  if (self->IsContextLost() || !self->CheckPixelBuffer(0x88EC, offset)) {
    return true;
  }
  gl::Context::PixelSource source;
  // Set here, unlike in the full-image form: an update of a part needs a source, though there is
  // no pointer to give.
  source.present = true;
  source.from_image = true;  // no view to check
  source.sized_only = true;
  self->TexSubImage2DFrom(target, level, xoffset, yoffset, width, height, format, type, source);
  return true;
}

// An image source's pixels: false with an exception (a TypeError for an
// object that is none, SecurityError for another origin's pixels the page
// may not read, as the standard says).
bool ReadSource(JSContext* cx, JS::HandleObject source, const char* what,
                TexImagePixels* pixels, bool* nothing) {
  *nothing = false;
  // The caller has to look at the return value first, then at `nothing`, and only then at the
  // pixels, which are filled for kPixels alone. The throwing helpers return false, which is this
  // function's own sign of failure.
  switch (ReadTexImageSource(cx, source, what, pixels)) {
    case TexImageRead::kFailed:
      return false;
    case TexImageRead::kNotASource:
      return script::idl::ThrowTypeError(
          cx, std::string(what) + ": The provided value is not of type '(ImageBitmap or "
                                  "ImageData or HTMLImageElement or HTMLCanvasElement or "
                                  "HTMLVideoElement or OffscreenCanvas or VideoFrame)'.");
    case TexImageRead::kNothing:
      *nothing = true;
      return true;
    case TexImageRead::kPixels:
      break;
  }
  // Comes before a single pixel reaches the context. Without it a page could upload another
  // origin's image and get it back through readPixels.
  if (!pixels->origin_clean) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kSecurityError,
        std::string(what) + ": The image element contains cross-origin data, and may not be "
                            "loaded.");
  }
  return true;
}

constexpr char kTexImage2D[] = "Failed to execute 'texImage2D' on 'WebGLRenderingContext'";
constexpr char kTexSubImage2D[] = "Failed to execute 'texSubImage2D' on 'WebGLRenderingContext'";

// The source borrows the pixels' memory, so `pixels` has to outlive the upload; the callers keep
// it in a local. from_image says that there is no view whose type could be compared.
gl::Context::PixelSource ImagePixels(const TexImagePixels& pixels) {
  gl::Context::PixelSource source;
  source.present = true;
  source.from_image = true;
  source.data = pixels.rgba.data();
  source.size = pixels.rgba.size();
  return source;
}

bool TexImage2DFromSource(JSContext* cx, gl::Context* self, uint32_t target, int32_t level,
                          int32_t internal_format, std::optional<std::pair<int, int>> size,
                          int32_t border, uint32_t format, uint32_t type,
                          JS::HandleObject source_object) {
  // Tested first, so that on a lost context the source is not read and cannot throw.
  if (self->IsContextLost()) {
    return true;
  }
  TexImagePixels pixels;
  bool nothing = false;
  if (!ReadSource(cx, source_object, kTexImage2D, &pixels, &nothing)) {
    return false;
  }
  // A source with nothing to take yet makes an empty texture.
  const int width = nothing ? 0 : pixels.width;
  const int height = nothing ? 0 : pixels.height;
  // A 100 by 50 image asked for at 200 by 100 defines a texture of that size without its pixels;
  // asked for at 100 by 50 it is uploaded. A source with nothing yet counts as 0 by 0, so a size
  // other than that takes this path too.
  if (size && (size->first != width || size->second != height)) {
    // The sized form uploads the source scaled; this rasteriser keeps the
    // size only then.
    gl::Context::PixelSource sized;
    sized.sized_only = true;
    self->TexImage2DFrom(target, level, internal_format, size->first, size->second, border,
                         format, type, sized);
    return true;
  }
  self->TexImage2DFrom(target, level, internal_format, width, height, border, format, type,
                       nothing ? gl::Context::PixelSource{} : ImagePixels(pixels));
  return true;
}
bool GLTexImage2DFromSource(JSContext* cx, Args&, gl::Context* self, uint32_t target,
                            int32_t level, int32_t internal_format, uint32_t format,
                            uint32_t type, JS::HandleObject source) {
  // Without a size the source's own is used, and the border is 0.
  return TexImage2DFromSource(cx, self, target, level, internal_format, std::nullopt, 0, format,
                              type, source);
}
bool GLTexImage2DSizedFromSource(JSContext* cx, Args&, gl::Context* self, uint32_t target,
                                 int32_t level, int32_t internal_format, int32_t width,
                                 int32_t height, int32_t border, uint32_t format, uint32_t type,
                                 JS::HandleObject source) {
  return TexImage2DFromSource(cx, self, target, level, internal_format,
                              std::make_pair(width, height), border, format, type, source);
}
bool TexSubImage2DFromSource(JSContext* cx, gl::Context* self, uint32_t target, int32_t level,
                             int32_t xoffset, int32_t yoffset,
                             std::optional<std::pair<int, int>> size, uint32_t format,
                             uint32_t type, JS::HandleObject source_object) {
  if (self->IsContextLost()) {
    return true;
  }
  TexImagePixels pixels;
  bool nothing = false;
  if (!ReadSource(cx, source_object, kTexSubImage2D, &pixels, &nothing)) {
    return false;
  }
  // The texture is left as it is, whereas the full-image form turns it into an empty one.
  if (nothing) {
    return true;
  }
  gl::Context::PixelSource source = ImagePixels(pixels);
  int width = pixels.width, height = pixels.height;
  // The sized form replaces the source's size with the page's for the checks. The pixels in
  // `source` then no longer fit the width and height, which is what sized_only tells the context.
  if (size && (size->first != width || size->second != height)) {
    source.sized_only = true;
    width = size->first;
    height = size->second;
  }
  self->TexSubImage2DFrom(target, level, xoffset, yoffset, width, height, format, type, source);
  return true;
}
bool GLTexSubImage2DFromSource(JSContext* cx, Args&, gl::Context* self, uint32_t target,
                               int32_t level, int32_t xoffset, int32_t yoffset, uint32_t format,
                               uint32_t type, JS::HandleObject source) {
  return TexSubImage2DFromSource(cx, self, target, level, xoffset, yoffset, std::nullopt, format,
                                 type, source);
}
bool GLTexSubImage2DSizedFromSource(JSContext* cx, Args&, gl::Context* self, uint32_t target,
                                    int32_t level, int32_t xoffset, int32_t yoffset,
                                    int32_t width, int32_t height, uint32_t format,
                                    uint32_t type, JS::HandleObject source) {
  return TexSubImage2DFromSource(cx, self, target, level, xoffset, yoffset,
                                 std::make_pair(width, height), format, type, source);
}

// 3D and array textures: their sizes and checks (the rasteriser samples
// none of them).
bool GLTexImage3D(JSContext*, Args&, gl::Context* self, uint32_t target, int32_t level,
                  int32_t internal_format, int32_t width, int32_t height, int32_t depth,
                  int32_t border, uint32_t format, uint32_t type, JS::HandleObject pixels) {
  // Only the byte count and the type match go to the context, so the view is not touched after
  // this block and the guard can end with it. No size means that no view was given.
  std::optional<size_t> size;
  bool matches = true;
  if (pixels) {
    JS::AutoCheckCannotGC nogc;
    const Bytes bytes = BytesOf(pixels, nogc);
    size = bytes.size;
    matches = ViewMatchesType(bytes.type, type);
  }
  self->TexImage3D(target, level, internal_format, width, height, depth, border, format, type,
                   size, matches);
  return true;
}
bool GLTexImage3DAt(JSContext*, Args&, gl::Context* self, uint32_t target, int32_t level,
                    int32_t internal_format, int32_t width, int32_t height, int32_t depth,
                    int32_t border, uint32_t format, uint32_t type, JS::HandleObject pixels,
                    uint64_t offset) {
  JS::AutoCheckCannotGC nogc;
  const Bytes bytes = BytesOf(pixels, nogc);
  // The match is still judged by the whole view's type; the part is needed for its size alone.
  std::optional<Bytes> part = ViewPart(bytes, offset, 0);
  if (!part) {
    self->SetError(gl::kInvalidOperation);
    return true;
  }
  self->TexImage3D(target, level, internal_format, width, height, depth, border, format, type,
                   part->size, ViewMatchesType(bytes.type, type));
  return true;
}
bool GLTexImage3DFromOffset(JSContext*, Args&, gl::Context* self, uint32_t target, int32_t level,
                            int32_t internal_format, int32_t width, int32_t height,
                            int32_t depth, int32_t border, uint32_t format, uint32_t type,
                            int64_t offset) {
  // No view is involved, so there is no size to pass and nothing to mismatch.
  if (!self->IsContextLost() && self->CheckPixelBuffer(0x88EC, offset)) {
    self->TexImage3D(target, level, internal_format, width, height, depth, border, format, type,
                     std::nullopt, true);
  }
  return true;
}
bool GLTexImage3DFromSource(JSContext* cx, Args&, gl::Context* self, uint32_t target,
                            int32_t level, int32_t internal_format, int32_t width,
                            int32_t height, int32_t depth, int32_t border, uint32_t format,
                            uint32_t type, JS::HandleObject source) {
  if (self->IsContextLost()) {
    return true;
  }
  TexImagePixels pixels;
  bool nothing = false;
  // The source is read for its checks: a wrong object or another origin's image throws as in the
  // 2D forms. The pixels themselves are dropped.
  if (!ReadSource(cx, source, "Failed to execute 'texImage3D' on 'WebGL2RenderingContext'",
                  &pixels, &nothing)) {
    return false;
  }
  // The size comes from the page's arguments and not from the source.
  self->TexImage3D(target, level, internal_format, width, height, depth, border, format, type,
                   std::nullopt, true);
  return true;
}
bool GLTexSubImage3D(JSContext*, Args&, gl::Context* self, uint32_t target, int32_t level,
                     int32_t xoffset, int32_t yoffset, int32_t zoffset, int32_t width,
                     int32_t height, int32_t depth, uint32_t format, uint32_t type,
                     JS::HandleObject pixels, uint64_t offset) {
  // A null view reaches the context as a missing size, for it to judge. The offset is looked at
  // only when there is a view.
  std::optional<size_t> size;
  bool matches = true;
  if (pixels) {
    JS::AutoCheckCannotGC nogc;
    const Bytes bytes = BytesOf(pixels, nogc);
    std::optional<Bytes> part = ViewPart(bytes, offset, 0);
    if (!part) {
      self->SetError(gl::kInvalidOperation);
      return true;
    }
    size = part->size;
    matches = ViewMatchesType(bytes.type, type);
  }
  self->TexSubImage3D(target, level, xoffset, yoffset, zoffset, width, height, depth, format,
                      type, size, matches);
  return true;
}
bool GLTexSubImage3DFromOffset(JSContext*, Args&, gl::Context* self, uint32_t target,
                               int32_t level, int32_t xoffset, int32_t yoffset, int32_t zoffset,
                               int32_t width, int32_t height, int32_t depth, uint32_t format,
                               uint32_t type, int64_t offset) {
  if (self->IsContextLost() || !self->CheckPixelBuffer(0x88EC, offset)) {
    return true;
  }
  // The buffer's bytes are the pixels: sized as the call says.
  self->TexSubImage3D(target, level, xoffset, yoffset, zoffset, width, height, depth, format,
                      type, SIZE_MAX, true);
  return true;
}
bool GLTexSubImage3DFromSource(JSContext* cx, Args&, gl::Context* self, uint32_t target,
                               int32_t level, int32_t xoffset, int32_t yoffset, int32_t zoffset,
                               int32_t width, int32_t height, int32_t depth, uint32_t format,
                               uint32_t type, JS::HandleObject source) {
  if (self->IsContextLost()) {
    return true;
  }
  TexImagePixels pixels;
  bool nothing = false;
  if (!ReadSource(cx, source, "Failed to execute 'texSubImage3D' on 'WebGL2RenderingContext'",
                  &pixels, &nothing)) {
    return false;
  }
  // There is no view that could be too short, so the largest size is passed to get through the
  // length check. A missing size would say that there are no pixels.
  self->TexSubImage3D(target, level, xoffset, yoffset, zoffset, width, height, depth, format,
                      type, SIZE_MAX, true);
  return true;
}

// No compressed format is supported (COMPRESSED_TEXTURE_FORMATS is
// empty): every compressed upload, of each form, is INVALID_ENUM.
template <typename... Ignored>
bool RefuseCompressed(JSContext*, Args&, gl::Context* self, uint32_t target,
                      const Ignored&...) {
  // Arguments after the target are accepted and dropped, which lets one template stand for the
  // members with different signatures.
  self->CompressedTexImage2D(target);
  return true;
}

// A draw that drew nothing (or not all) says why on the console, as the
// platform writes a GL error's.
bool WarnOnConsole(JSContext* cx, const char* call, const std::optional<std::string>& why) {
  // The draw has been made by the time this runs, as it is an argument of the call. The answer is
  // true in either case: a draw that failed is not an exception.
  if (!why) {
    return true;
  }
  // With no frame there is no console to write to and the text is dropped.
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

// --- WebGL 2's members ----------------------------------------------------------

bool GLReadPixelsIntoBuffer(JSContext* cx, Args&, gl::Context* self, int32_t x, int32_t y,
                            int32_t width, int32_t height, uint32_t format, uint32_t type,
                            int64_t offset) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  // The buffer check comes last so that it runs only for a read that will happen. The lines below
  // rely on it for a bound buffer and for an offset within it.
  if (self->IsContextLost() || WebGLHooks::For(frame).SkipWebGLReadPixels(frame) ||
      !self->CheckPixelBuffer(0x88EB, offset)) {
    return true;
  }
  gl::Buffer* buffer = self->bound_buffer(0x88EB);
  // The room left is what follows the offset: 1000 bytes with an offset of 200 leave 800. The
  // subtraction is unsigned and would wrap for an offset beyond the end.
  self->ReadPixels(x, y, width, height, format, type, buffer->data() + offset,
                   buffer->bytes().size() - static_cast<size_t>(offset), true);
  return true;
}
bool GLReadPixelsAt(JSContext* cx, Args&, gl::Context* self, int32_t x, int32_t y, int32_t width,
                    int32_t height, uint32_t format, uint32_t type, JS::HandleObject pixels,
                    uint64_t offset) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  if (self->IsContextLost() || WebGLHooks::For(frame).SkipWebGLReadPixels(frame)) {
    return true;
  }
  // A buffer bound at 0x88EB takes the pixels, so a view as the destination contradicts it and is
  // refused. The form with a byte offset is the one to use then.
  if (self->HasPixelBuffer(0x88EB)) {
    self->SetError(gl::kInvalidOperation);
    return true;
  }
  JS::AutoCheckCannotGC nogc;
  const Bytes bytes = BytesOf(pixels, nogc);
  std::optional<Bytes> part = ViewPart(bytes, offset, 0);
  // Reading into a view answers INVALID_VALUE for an offset past its end, where the texture
  // uploads answer INVALID_OPERATION.
  if (!part) {
    self->SetError(gl::kInvalidValue);
    return true;
  }
  self->ReadPixels(x, y, width, height, format, type, const_cast<uint8_t*>(part->data),
                   part->size, ViewMatchesType(bytes.type, type));
  return true;
}

bool GLGetBufferSubData(JSContext*, Args&, gl::Context* self, uint32_t target, int64_t offset,
                        JS::HandleObject destination, uint64_t dst_offset, uint32_t length) {
  JS::AutoCheckCannotGC nogc;
  // The view is the destination: `dst_offset` and `length` count its elements, while `offset` is a
  // byte position in the buffer. A length of 0 fills the view to its end.
  std::optional<Bytes> part = ViewPart(BytesOf(destination, nogc), dst_offset, length);
  if (!part) {
    if (!self->IsContextLost()) {
      self->SetError(gl::kInvalidValue);
    }
    return true;
  }
  self->GetBufferSubData(target, offset, const_cast<uint8_t*>(part->data), part->size);
  return true;
}

bool GLFramebufferTextureLayer(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                               uint32_t attachment, JS::HandleObject texture_object,
                               int32_t level, int32_t layer) {
  gl::Texture* texture = texture_object ? UnwrapWebGLTexture(texture_object) : nullptr;
  if (!self->FramebufferTextureLayer(target, attachment, texture, level, layer)) {
    return true;
  }
  JS::RootedValue framebuffer(cx);
  if (!Kept(cx, KeptOf(args), FramebufferKey(target), &framebuffer)) {
    return false;
  }
  // The texture is argument 2, as this form has no texture target; in the 2D form it is argument
  // 3.
  JS::RootedValue value(cx, args.get(2).isObject() ? args.get(2) : JS::NullValue());
  return !framebuffer.isObject() ||
         Keep(cx, KeptOfWrapper(framebuffer), std::to_string(attachment), value);
}

bool GLGetInternalformatParameter(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                                  uint32_t internal_format, uint32_t pname) {
  args.rval().setNull();
  if (self->IsContextLost()) {
    return true;
  }
  // With no answer from the context the result stays null. An empty list of samples is different
  // and becomes an empty Int32Array.
  std::optional<std::vector<double>> samples =
      self->InternalformatSamples(target, internal_format, pname);
  return !samples || ReturnInts(cx, args, *samples);
}

bool GLGetFragDataLocation(JSContext* cx, Args& args, gl::Context* self,
                           JS::HandleObject program_object, const std::string& name) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  // Asked before the hiding test, like GLGetAttribLocation, and hidden behind the same -1.
  const int32_t location = self->GetFragDataLocation(program, name);
  args.rval().setInt32(HideQueries(cx) ? -1 : location);
  return true;
}

bool GLVertexAttribIPointer(JSContext* cx, Args& args, gl::Context* self, uint32_t index,
                            int32_t size, uint32_t type, int32_t stride, int64_t offset) {
  // Keeps the buffer's wrapper as GLVertexAttribPointer does and under the same name, so the later
  // of the two calls for an index decides what the query answers.
  if (!self->VertexAttribIPointer(index, size, type, stride, offset)) {
    return true;
  }
  JS::RootedObject kept(cx, KeptOf(args));
  JS::RootedObject array_kept(cx);
  JS::RootedValue buffer(cx);
  return VertexArrayKept(cx, args, self, &array_kept) && Kept(cx, kept, "ARRAY_BUFFER", &buffer) &&
         Keep(cx, array_kept, "ATTRIB " + std::to_string(index), buffer);
}

bool GLDrawArraysInstanced(JSContext* cx, Args&, gl::Context* self, uint32_t mode, int32_t first,
                           int32_t count, int32_t instances) {
  // The instanced and ranged draws go the same way as the plain ones; the name passed is the one
  // shown in the console's message.
  return WarnOnConsole(cx, "drawArraysInstanced",
                       self->DrawArraysInstanced(mode, first, count, instances));
}
bool GLDrawElementsInstanced(JSContext* cx, Args&, gl::Context* self, uint32_t mode,
                             int32_t count, uint32_t type, int64_t offset, int32_t instances) {
  return WarnOnConsole(cx, "drawElementsInstanced",
                       self->DrawElementsInstanced(mode, count, type, offset, instances));
}
bool GLDrawRangeElements(JSContext* cx, Args&, gl::Context* self, uint32_t mode, uint32_t start,
                         uint32_t end, int32_t count, uint32_t type, int64_t offset) {
  return WarnOnConsole(cx, "drawRangeElements",
                       self->DrawRangeElements(mode, start, end, count, type, offset));
}

// Objects.
bool GLCreateQuery(JSContext* cx, Args& args, gl::Context* self) {
  return ReturnWrapper(cx, args, self->CreateQuery());
}
bool GLCreateSampler(JSContext* cx, Args& args, gl::Context* self) {
  return ReturnWrapper(cx, args, self->CreateSampler());
}
bool GLCreateTransformFeedback(JSContext* cx, Args& args, gl::Context* self) {
  return ReturnWrapper(cx, args, self->CreateTransformFeedback());
}
bool GLCreateVertexArray(JSContext* cx, Args& args, gl::Context* self) {
  return ReturnWrapper(cx, args, self->CreateVertexArray());
}
bool GLFenceSync(JSContext* cx, Args& args, gl::Context* self, uint32_t condition,
                 uint32_t flags) {
  // When the context makes no sync object for these arguments, script gets null.
  return ReturnWrapper(cx, args, self->FenceSync(condition, flags));
}

// An answer of the context's (a number, a flag or a list) as a value.
bool ReturnAnswer(JSContext* cx, Args& args, const gl::Context::Answer& answer) {
  using Kind = gl::Context::Answer::Kind;
  // The end of GLGetParameter has the same mapping written out, so a new kind of answer has to be
  // added in both places.
  switch (answer.kind) {
    case Kind::kNumber:
      args.rval().setNumber(answer.values[0]);
      return true;
    case Kind::kBoolean:
      args.rval().setBoolean(answer.values[0] != 0);
      return true;
    case Kind::kFloats:
      return ReturnFloats(cx, args, answer.values);
    case Kind::kInts:
      return ReturnInts(cx, args, answer.values);
    case Kind::kBooleans:
      return ReturnBooleans(cx, args, answer.values);
  }
  return true;
}
bool ReturnMaybeAnswer(JSContext* cx, Args& args, const std::optional<gl::Context::Answer>& answer) {
  args.rval().setNull();
  return !answer || ReturnAnswer(cx, args, *answer);
}

bool GLBeginQuery(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                  JS::HandleObject query_object) {
  gl::Query* query = query_object ? UnwrapWebGLQuery(query_object) : nullptr;
  // Queries are kept by target. Ending one does not clear the wrapper; GLGetQuery compares it with
  // the query that is active.
  return KeepArgument(cx, args, self->BeginQuery(target, query), "QUERY " + std::to_string(target),
                      1);
}
bool GLGetQuery(JSContext* cx, Args& args, gl::Context* self, uint32_t target, uint32_t pname) {
  args.rval().setNull();
  if (self->IsContextLost()) {
    return true;
  }
  // No value means the context refused the question, and null stands. A value that is itself null
  // means that no query is active, which ReturnKept turns into null as well.
  std::optional<gl::Query*> query = self->ActiveQuery(target, pname);
  return !query || ReturnKept(cx, args, KeptOf(args), "QUERY " + std::to_string(target), *query);
}
bool GLGetQueryParameter(JSContext* cx, Args& args, gl::Context* self,
                         JS::HandleObject query_object, uint32_t pname) {
  gl::Query* query = query_object ? UnwrapWebGLQuery(query_object) : nullptr;
  return ReturnMaybeAnswer(cx, args, self->QueryParameter(query, pname));
}
bool GLBindSampler(JSContext* cx, Args& args, gl::Context* self, uint32_t unit,
                   JS::HandleObject sampler_object) {
  gl::Sampler* sampler = sampler_object ? UnwrapWebGLSampler(sampler_object) : nullptr;
  // The unit is a plain index: unit 3 is kept as "SAMPLER 3". getParameter forms the same name
  // from the active texture unit.
  return KeepArgument(cx, args, self->BindSampler(unit, sampler),
                      "SAMPLER " + std::to_string(unit), 1);
}
bool GLGetSamplerParameter(JSContext* cx, Args& args, gl::Context* self,
                           JS::HandleObject sampler_object, uint32_t pname) {
  gl::Sampler* sampler = sampler_object ? UnwrapWebGLSampler(sampler_object) : nullptr;
  return ReturnMaybeAnswer(cx, args, self->GetSamplerParameter(sampler, pname));
}
bool GLGetSyncParameter(JSContext* cx, Args& args, gl::Context* self, JS::HandleObject sync_object,
                        uint32_t pname) {
  gl::Sync* sync = sync_object ? UnwrapWebGLSync(sync_object) : nullptr;
  return ReturnMaybeAnswer(cx, args, self->SyncParameter(sync, pname));
}
bool GLBindTransformFeedback(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                             JS::HandleObject feedback_object) {
  gl::TransformFeedback* feedback =
      feedback_object ? UnwrapWebGLTransformFeedback(feedback_object) : nullptr;
  return KeepArgument(cx, args, self->BindTransformFeedback(target, feedback),
                      "TRANSFORM_FEEDBACK", 1);
}
bool GLGetTransformFeedbackVarying(JSContext* cx, Args& args, gl::Context* self,
                                   JS::HandleObject program_object, uint32_t index) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  args.rval().setNull();
  // The varying is looked up before the hiding test, so the context's errors do not depend on it.
  const gl::Declaration* varying = self->TransformFeedbackVarying(program, index);
  return !varying || HideQueries(cx) || ReturnActiveInfo(cx, args, *varying);
}
bool GLBindVertexArray(JSContext* cx, Args& args, gl::Context* self,
                       JS::HandleObject array_object) {
  gl::VertexArray* array = array_object ? UnwrapWebGLVertexArrayObject(array_object) : nullptr;
  // Keeping the wrapper under this name is what lets VertexArrayKept find the array's own holder.
  // Binding null leads back to the context's holder, where the default array's entries were left
  // alone.
  return KeepArgument(cx, args, self->BindVertexArray(array), "VERTEX_ARRAY", 0);
}

// Indexed buffers: the wrapper kept under the binding point and index, and
// the generic binding's.
bool KeepIndexed(JSContext* cx, Args& args, bool took, uint32_t target, uint32_t index) {
  if (!took) {
    return true;
  }
  // The buffer is argument 2 in both calls that come here.
  JS::RootedValue value(cx, args.get(2).isObject() ? args.get(2) : JS::NullValue());
  JS::RootedObject kept(cx, KeptOf(args));
  // An indexed bind also sets the general binding of the target, so two names are written. Target
  // 0x8A11 with index 1 gives "INDEXED 35345 1" and "BUFFER 35345".
  return Keep(cx, kept, "INDEXED " + std::to_string(target) + " " + std::to_string(index),
              value) &&
         Keep(cx, kept, "BUFFER " + std::to_string(target), value);
}
bool GLBindBufferBase(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                      uint32_t index, JS::HandleObject buffer_object) {
  gl::Buffer* buffer = buffer_object ? UnwrapWebGLBuffer(buffer_object) : nullptr;
  // The flag at the end says that the whole buffer is meant, so the two zeros are not a range.
  return KeepIndexed(cx, args, self->BindBufferRange(target, index, buffer, 0, 0, true), target,
                     index);
}
bool GLBindBufferRange(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                       uint32_t index, JS::HandleObject buffer_object, int64_t offset,
                       int64_t size) {
  gl::Buffer* buffer = buffer_object ? UnwrapWebGLBuffer(buffer_object) : nullptr;
  return KeepIndexed(cx, args, self->BindBufferRange(target, index, buffer, offset, size, false),
                     target, index);
}
bool GLGetIndexedParameter(JSContext* cx, Args& args, gl::Context* self, uint32_t target,
                           uint32_t index) {
  args.rval().setNull();
  if (self->IsContextLost()) {
    return true;
  }
  // Despite its name, `target` is the query's name here, such as UNIFORM_BUFFER_BINDING. The
  // context judges it together with the index, and no binding leaves null.
  std::optional<const gl::IndexedBuffer*> binding = self->IndexedBinding(target, index);
  if (!binding) {
    return true;
  }
  switch (target) {
    case 0x8A28:  // UNIFORM_BUFFER_BINDING
    case 0x8C8F:  // TRANSFORM_FEEDBACK_BUFFER_BINDING
      // KeepIndexed used the bind target in the key, so the query's name is turned back into it:
      // 0x8A28 with index 1 looks for "INDEXED 35345 1".
      return ReturnKept(cx, args, KeptOf(args),
                        "INDEXED " + std::to_string(target == 0x8A28 ? 0x8A11 : 0x8C8E) + " " +
                            std::to_string(index),
                        (*binding)->buffer.get());
    case 0x8A29:  // UNIFORM_BUFFER_START
    case 0x8C84:
      args.rval().setNumber(static_cast<double>((*binding)->offset));
      return true;
    case 0x8A2A:  // UNIFORM_BUFFER_SIZE
    case 0x8C85:
      args.rval().setNumber(static_cast<double>((*binding)->size));
      return true;
    default:
      self->SetError(gl::kInvalidEnum);
      return true;
  }
}

// Uniform blocks.
bool GLGetUniformIndices(JSContext* cx, Args& args, gl::Context* self,
                         JS::HandleObject program_object, const std::vector<std::string>& names) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  args.rval().setNull();
  if (!ProgramQueryAllowed(cx, self, program)) {
    return true;
  }
  if (!program->linked) {
    self->SetError(gl::kInvalidOperation);
    return true;
  }
  // Doubles, because a base::Value has no unsigned integer and the mark for a missing name does
  // not fit a signed one.
  std::vector<double> indices;
  for (const std::string& name : names) {
    // A name that is not found keeps this value and raises no error. The answer has one entry per
    // name in the order given, with repeated names answered again.
    double index = 0xFFFFFFFF;
    for (size_t i = 0; i < program->uniforms.size(); ++i) {
      const gl::Declaration& d = program->uniforms[i].declaration;
      // An array matches with or without the index of its first element: `lights` and `lights[0]`
      // find the same uniform, while `lights[1]` finds none.
      if (name == d.name || (d.array_size > 1 && name == d.name + "[0]")) {
        index = static_cast<double>(i);
        break;
      }
    }
    indices.push_back(index);
  }
  base::Value::List list;
  for (double index : indices) {
    list.Append(index);
  }
  return script::FromBaseValue(cx, base::Value(std::move(list)), args.rval());
}

bool GLGetActiveUniforms(JSContext* cx, Args& args, gl::Context* self,
                         JS::HandleObject program_object, const std::vector<uint32_t>& indices,
                         uint32_t pname) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  args.rval().setNull();
  if (!ProgramQueryAllowed(cx, self, program)) {
    return true;
  }
  // The whole list is checked before the answer is begun, so one bad index gives null and no
  // partial list. The loop below indexes without a further test.
  for (uint32_t index : indices) {
    if (index >= program->uniforms.size()) {
      self->SetError(gl::kInvalidValue);
      return true;
    }
  }
  JS::RootedObject list(cx, JS::NewArrayObject(cx, indices.size()));
  if (!list) {
    return false;
  }
  JS::RootedValue value(cx);
  for (size_t i = 0; i < indices.size(); ++i) {
    const uint32_t u = indices[i];
    const gl::Declaration& d = program->uniforms[u].declaration;
    // The program's lists of uniforms, layouts and block numbers run in parallel: the same index
    // has to be valid in all three.
    const gl::BlockMemberLayout& layout = program->uniform_layout[u];
    switch (pname) {
      case 0x8A37: value.setNumber(d.type); break;                       // UNIFORM_TYPE
      case 0x8A38: value.setInt32(d.array_size); break;                  // UNIFORM_SIZE
      case 0x8A3A: value.setInt32(program->uniform_block_of[u]); break;  // UNIFORM_BLOCK_INDEX
      case 0x8A3B: value.setInt32(layout.offset); break;                 // UNIFORM_OFFSET
      case 0x8A3C: value.setInt32(layout.array_stride); break;           // UNIFORM_ARRAY_STRIDE
      case 0x8A3D: value.setInt32(layout.matrix_stride); break;          // UNIFORM_MATRIX_STRIDE
      case 0x8A3E: value.setBoolean(layout.row_major); break;            // UNIFORM_IS_ROW_MAJOR
      default:
        self->SetError(gl::kInvalidEnum);
        args.rval().setNull();
        return true;
    }
    if (!JS_DefineElement(cx, list, static_cast<uint32_t>(i), value, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  args.rval().setObject(*list);
  return true;
}

bool GLGetUniformBlockIndex(JSContext* cx, Args& args, gl::Context* self,
                            JS::HandleObject program_object, const std::string& name) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  const uint32_t index = self->UniformBlockIndex(program, name);
  // Hidden, a block looks like one that does not exist. The value is beyond a signed 32-bit
  // integer, hence setNumber.
  args.rval().setNumber(HideQueries(cx) ? 0xFFFFFFFFu : index);
  return true;
}
bool GLGetActiveUniformBlockName(JSContext* cx, Args& args, gl::Context* self,
                                 JS::HandleObject program_object, uint32_t index) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  // A missing block and a hidden one both end as null; the name is copied before it is handed on.
  const gl::Program::Block* block = self->UniformBlockAt(program, index);
  return ReturnHiddenOrText(cx, args,
                            block ? std::optional<std::string>(block->block.name) : std::nullopt);
}
bool GLGetActiveUniformBlockParameter(JSContext* cx, Args& args, gl::Context* self,
                                      JS::HandleObject program_object, uint32_t index,
                                      uint32_t pname) {
  gl::Program* program = program_object ? UnwrapWebGLProgram(program_object) : nullptr;
  args.rval().setNull();
  // Looked up before the hiding test, so an index the context refuses is treated the same at
  // either setting.
  const gl::Program::Block* block = self->UniformBlockAt(program, index);
  if (!block || HideQueries(cx)) {
    return true;
  }
  switch (pname) {
    case 0x8A3F: args.rval().setNumber(block->binding); return true;
    case 0x8A40: args.rval().setNumber(block->block.data_size); return true;
    case 0x8A42:
      args.rval().setNumber(static_cast<double>(block->uniform_indices.size()));
      return true;
    case 0x8A43: {  // UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES: a Uint32Array
      JS::RootedObject array(cx, JS_NewUint32Array(cx, block->uniform_indices.size()));
      if (!array) {
        return false;
      }
      JS::AutoCheckCannotGC nogc;
      bool shared = false;
      // Taken after the allocation and written at once. The array was made with exactly as many
      // elements as are copied.
      uint32_t* out = JS_GetUint32ArrayData(array, &shared, nogc);
      std::copy(block->uniform_indices.begin(), block->uniform_indices.end(), out);
      args.rval().setObject(*array);
      return true;
    }
    case 0x8A44: args.rval().setBoolean(block->in_vertex); return true;
    case 0x8A46: args.rval().setBoolean(block->in_fragment); return true;
    default:
      self->SetError(gl::kInvalidEnum);
      return true;
  }
}

// --- Context loss ---------------------------------------------------------------

// Fires a WebGLContextEvent of `type` at the canvas in the page's world;
// true when a listener cancelled it.
bool FireContextEvent(RenderFrame* frame, dom::Element* canvas, const char* type,
                      bool cancelable) {
  // Without a main world no event is fired, and the false reads as not cancelled.
  // DeliverContextLost then does not allow a restore.
  script::ScriptContext* context = frame->MainWorldContext();
  script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr;
  if (!world) {
    return false;
  }
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  // A general trusted event is made first and given the WebGLContextEvent prototype afterwards. No
  // message is set on it, which the statusMessage getter answers with an empty string.
  JS::RootedObject event(cx, script::NewTrustedEvent(cx, type, /*bubbles=*/false, cancelable));
  JS::RootedObject proto(cx, world->InterfacePrototype("WebGLContextEvent"));
  if (!event || !proto || !JS_SetPrototype(cx, event, proto)) {
    // This runs from a task with no script to receive an exception, so a failure is cleared and
    // the event is not sent.
    JS_ClearPendingException(cx);
    return false;
  }
  return script::DispatchEventAt(world, canvas, event) == script::DispatchOutcome::kCanceled;
}

void DeliverContextRestored(base::WeakPtr<RenderFrame> frame, scoped_refptr<dom::Element> canvas) {
  // Runs as a task, so things may have changed since it was posted. The weak pointer is null once
  // the document is gone, and a context that was restored or lost anew in the meantime fails the
  // tests. The canvas is held by a reference.
  WebGLElementData* data = frame ? WebGLElementData::Find(canvas.get()) : nullptr;
  if (!data || !data->context.IsContextLost() || !data->restore_allowed) {
    return;
  }
  data->context.RestoreContext();
  // The flags are cleared before the event goes out. A listener may lose the context again at
  // once, and clearing them afterwards would wipe the state of that new loss.
  data->loss_delivered = data->restore_allowed = data->restore_asked = false;
  FireContextEvent(frame.get(), canvas.get(), "webglcontextrestored", /*cancelable=*/false);
}

void QueueRestore(RenderFrame* frame, dom::Element* canvas) {
  // Posted and not run directly, so a page that calls restoreContext() gets the event after its
  // script has finished.
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&DeliverContextRestored, frame->GetDocumentWeakPtr(),
                                scoped_refptr<dom::Element>(canvas)));
}

void DeliverContextLost(base::WeakPtr<RenderFrame> frame, scoped_refptr<dom::Element> canvas) {
  // The data stays valid while listeners run below, since the canvas is held by reference and owns
  // it.
  WebGLElementData* data = frame ? WebGLElementData::Find(canvas.get()) : nullptr;
  if (!data || !data->context.IsContextLost() || data->loss_delivered) {
    return;
  }
  // Set before the event goes out. A restoreContext() from inside a listener therefore takes the
  // delivered path, where restore_allowed is still false, and has no effect.
  data->loss_delivered = true;
  // Only a page that cancels the event may have its context back.
  data->restore_allowed =
      FireContextEvent(frame.get(), canvas.get(), "webglcontextlost", /*cancelable=*/true);
  // Picks up a restore the page asked for between the loss and this task.
  if (data->restore_allowed && data->restore_asked) {
    QueueRestore(frame.get(), canvas.get());
  }
}

// The receiver has passed ThisLoseContext, so its class and its slot are already known to be
// right.
dom::Element* ExtensionCanvas(const Args& args) {
  return JS::GetMaybePtrFromReservedSlot<dom::Element>(&args.thisv().toObject(), kElementSlot);
}

bool GLLoseContext(JSContext* cx, Args& args, gl::Context* self) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  // Losing a lost context is an error and must not start over: it would reset the flags and post a
  // second event.
  if (self->IsContextLost()) {
    self->SetError(gl::kInvalidOperation);
    return true;
  }
  dom::Element* canvas = ExtensionCanvas(args);
  WebGLElementData* data = WebGLElementData::Find(canvas);
  // The loss takes effect at once, so the next call of the same script meets a lost context. Only
  // the event waits for its task.
  self->LoseContext();
  // Each loss starts with fresh flags, whatever an earlier one left.
  data->loss_delivered = data->restore_allowed = data->restore_asked = false;
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&DeliverContextLost, frame->GetDocumentWeakPtr(),
                                scoped_refptr<dom::Element>(canvas)));
  return true;
}

bool GLRestoreContext(JSContext* cx, Args& args, gl::Context* self) {
  RenderFrame* frame = RequireFrame(cx);
  if (!frame) {
    return false;
  }
  if (!self->IsContextLost()) {
    self->SetError(gl::kInvalidOperation);
    return true;
  }
  dom::Element* canvas = ExtensionCanvas(args);
  WebGLElementData* data = WebGLElementData::Find(canvas);
  // There are three cases. Before the event is delivered, the wish is noted. After it was
  // cancelled, one restore is queued, and restore_asked keeps further calls from queueing another.
  // If it was not cancelled, the call does nothing.
  if (!data->loss_delivered) {
    // Decided when webglcontextlost has been delivered.
    data->restore_asked = true;
  } else if (data->restore_allowed && !data->restore_asked) {
    data->restore_asked = true;
    QueueRestore(frame, canvas);
  }
  return true;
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
  // Rooted before the event is made, because that allocates and could collect the string.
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
  // Events sent by FireContextEvent carry no message, and the attribute has to be a string
  // nevertheless.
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

// The finaliser of the context and extension classes, which keep the element in slot 0. The slot
// is empty when an object died before it was filled, and then there is nothing to release.
void ReleaseCanvasElement(JS::GCContext*, JSObject* object) {
  if (auto* element = JS::GetMaybePtrFromReservedSlot<dom::Element>(object, 0)) {
    element->Release();
  }
}

bool InstallWebGLInterfaces(script::ScriptContext* context) {
  script::DomWorld* world = script::DomWorld::FromContext(context);
  // False also when the script context has no world yet. The table of interfaces comes from the
  // included file.
  return world && world->InstallModuleInterfaces(kModuleInterfaces, std::size(kModuleInterfaces));
}

// Copies the drawing buffer as rows from top to bottom, with 4 bytes per pixel. False when the
// canvas has no WebGL state or a side is 0; the outputs are then left untouched.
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
  // The row size is a size_t, so the product with the height is not computed in int. The resize
  // gives the copy below its full room.
  rgba.resize(row_bytes * height);
  // With a height of 3, output row 0 takes buffer row 2, row 1 takes row 1 and row 2 takes row 0.
  for (int row = 0; row < height; ++row) {
    std::copy_n(&context.pixels()[static_cast<size_t>(height - 1 - row) * row_bytes], row_bytes,
                &rgba[static_cast<size_t>(row) * row_bytes]);
  }
  return true;
}

// Finds or makes the context object of one world for a canvas. Null has an exception pending when
// the interface is missing, but none when there is no world or the canvas has a context of the
// other version.
JSObject* WebGLContextFor(RenderFrame* frame, script::ScriptContext* context,
                          dom::Element* canvas, bool webgl2, int width, int height) {
  JSContext* cx = context->cx();
  script::DomWorld* world = script::DomWorld::FromContext(context);
  if (!world) {
    return nullptr;
  }
  WebGLElementData* data = WebGLElementData::Find(canvas);
  // Has to come before the lookup of an existing object, which is kept under one key for both
  // versions and would be returned for the wrong one.
  if (data && data->context.webgl2() != webgl2) {
    // A canvas keeps the kind of context it was first asked for.
    return nullptr;
  }
  // Asking again in the same world gives the same object, so wrappers kept on it and properties
  // set by the page are still there.
  if (JSObject* existing = world->AttachedObject(canvas, kWebGLContextKey)) {
    return existing;
  }
  // The state may exist although this world has no object yet, when another world made the context
  // first. It is then shared as it is, and the width and height passed in are not used.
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
  // The holder is made first, so that a finished object cannot lack one: KeptOf reads the slot
  // without a test.
  JS::RootedObject kept(cx, NewKeptHolder(cx));
  JS::RootedObject object(cx, kept ? JS_NewObjectWithGivenProto(cx, &kWebGLClass, proto) : nullptr);
  if (!object) {
    return nullptr;
  }
  // The object's own reference on the canvas. If attaching fails below, the object is simply
  // dropped and its finaliser gives the reference back.
  canvas->AddRef();
  JS::SetReservedSlot(object, kElementSlot, JS::PrivateValue(canvas));
  JS::SetReservedSlot(object, kKeptSlot, JS::ObjectValue(*kept));
  // The slots are filled before this makes the object reachable for later calls.
  if (!world->AttachObject(canvas, kWebGLContextKey, object)) {
    return nullptr;
  }
  return object;
}

}  // namespace content
