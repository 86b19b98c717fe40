#include "renderer/bindings/script_context.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/CallAndConstruct.h>
#include <js/CompilationAndEvaluation.h>
#include <js/ContextOptions.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Promise.h>
#include <js/SavedFrameAPI.h>
#include <js/ScriptPrivate.h>
#include <js/SourceText.h>
#include <js/String.h>
#include <js/Conversions.h>
#include <js/Warnings.h>

#include <algorithm>
#include <map>
#include <optional>
#include <cmath>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/time/time.h"
#include "renderer/bindings/console_formatter.h"
#include "renderer/bindings/dom_exception.h"
#include "renderer/bindings/module_map.h"
#include "renderer/bindings/page_graph_hooks.h"

namespace script {

// What a native function runs, kept in a holder object that only the
// function reaches (its reserved slot 0): the holder's finalizer frees it
// when the function goes. The context may go first (its document was
// replaced while a page kept the function); then `context` is null.
struct ScriptContext::FunctionData {
  base::WeakPtr<ScriptContext> context;
  NativeFunction function;
};

namespace {

constexpr JSClassOps kFunctionDataOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &ScriptContext::FinalizeFunctionData};
// Slot 0: the FunctionData, as a private value.
constexpr JSClass kFunctionDataClass = {
    "NativeFunctionData", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
    &kFunctionDataOps};

// The default global's hooks, with the lazy names (AddLazyGlobal) after
// the standard classes.
constexpr JSClassOps kGlobalClassOps = {nullptr,
                                        &ScriptContext::DeleteGlobalProperty,
                                        nullptr,
                                        &ScriptContext::EnumerateGlobal,
                                        &ScriptContext::ResolveGlobal,
                                        &ScriptContext::MayResolveGlobal,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        JS_GlobalObjectTraceHook};
constexpr JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &kGlobalClassOps};

// Each value counts this much towards a byte limit, besides its text, so
// that a list of many empty values is bounded too.
constexpr size_t kValueBytes = 8;

std::string_view kOutOfMemoryText = "out of memory";

// One walk of a script value. Leniently, what lies past a limit converts
// to none; strictly, the first limit passed ends the walk with that error,
// and a getter's exception stays pending.
class ValueWalker {
 public:
  ValueWalker(JSContext* cx, const ValueConversionLimits& limits, bool strict)
      : cx_(cx), limits_(limits), strict_(strict), values_left_(limits.max_values) {}

  base::Value Walk(JS::HandleValue value, int depth) {
    if (error_) {
      return base::Value();
    }
    if (values_left_ == 0) {
      return Fail(ValueConversionError::kTooManyValues);
    }
    --values_left_;
    if (!CountBytes(kValueBytes)) {
      return base::Value();
    }
    if (value.isBoolean()) {
      return base::Value(value.toBoolean());
    }
    if (value.isInt32()) {
      return base::Value(value.toInt32());
    }
    if (value.isDouble()) {
      double number = value.toDouble();
      if (std::isfinite(number) && number == std::trunc(number) && number >= INT32_MIN &&
          number <= INT32_MAX) {
        return base::Value(static_cast<int>(number));
      }
      return std::isfinite(number) ? base::Value(number) : base::Value();
    }
    if (value.isString()) {
      // A text's UTF-8 form is at least as long as its UTF-16 one: a text
      // past the limit is refused before it is copied (a page's 64 MB
      // string would be copied twice over otherwise).
      if (!CountBytes(JS_GetStringLength(value.toString()))) {
        return base::Value();
      }
      std::string text = ToUtf8(cx_, value.toString());
      if (!CountBytes(text.size() - JS_GetStringLength(value.toString()))) {
        return base::Value();
      }
      return base::Value(std::move(text));
    }
    if (!value.isObject()) {
      return base::Value();
    }
    if (depth >= limits_.max_depth) {
      return Fail(ValueConversionError::kTooDeep);
    }
    JS::RootedObject object(cx_, &value.toObject());
    if (JS::IsCallable(object)) {
      return base::Value();
    }
    bool is_array = false;
    if (!JS::IsArrayObject(cx_, object, &is_array)) {
      return Threw();
    }
    if (is_array) {
      uint32_t length = 0;
      if (!JS::GetArrayLength(cx_, object, &length)) {
        return Threw();
      }
      base::Value::List list;
      JS::RootedValue element(cx_);
      for (uint32_t i = 0; i < length && !error_; ++i) {
        if (values_left_ == 0) {
          // An array longer than the values left, however sparse: not
          // walked to its end.
          Fail(ValueConversionError::kTooManyValues);
          break;
        }
        if (!JS_GetElement(cx_, object, i, &element)) {
          return Threw();
        }
        list.Append(Walk(element, depth + 1));
      }
      return error_ ? base::Value() : base::Value(std::move(list));
    }
    JS::Rooted<JS::IdVector> ids(cx_, JS::IdVector(cx_));
    if (!JS_Enumerate(cx_, object, &ids)) {
      return Threw();
    }
    base::Value::Dict dict;
    JS::RootedValue property(cx_);
    JS::RootedId id(cx_);
    for (size_t i = 0; i < ids.length() && !error_; ++i) {
      id = ids[i];
      if (!id.isString()) {
        continue;
      }
      if (!JS_GetPropertyById(cx_, object, id, &property)) {
        return Threw();
      }
      base::Value converted = Walk(property, depth + 1);
      if (!converted.is_none()) {
        std::string key = ToUtf8(cx_, id.toString());
        if (!CountBytes(key.size())) {
          return base::Value();
        }
        dict.Set(std::move(key), std::move(converted));
      }
    }
    return error_ ? base::Value() : base::Value(std::move(dict));
  }

  std::optional<ValueConversionError> error() const { return error_; }

 private:
  bool CountBytes(size_t bytes) {
    if (bytes > limits_.max_bytes - bytes_) {
      Fail(ValueConversionError::kTooLarge);
      return false;
    }
    bytes_ += bytes;
    return true;
  }

  base::Value Fail(ValueConversionError error) {
    if (strict_) {
      error_ = error;
    }
    return base::Value();
  }

  // The engine failed (a page's getter or proxy threw, or memory ran out).
  base::Value Threw() {
    if (strict_) {
      error_ = ValueConversionError::kException;
    } else {
      JS_ClearPendingException(cx_);
    }
    return base::Value();
  }

  JSContext* const cx_;
  const ValueConversionLimits limits_;
  const bool strict_;
  size_t values_left_;
  size_t bytes_ = 0;
  std::optional<ValueConversionError> error_;
};

}  // namespace

bool ThrowError(JSContext* cx, JSExnType type, std::string_view message) {
  JS::RootedString text(cx, NewString(cx, message));
  JS::RootedString file(cx, JS_GetEmptyString(cx));
  if (!text || !file) {
    return false;
  }
  JS::RootedValue error(cx);
  JS::Rooted<mozilla::Maybe<JS::Value>> no_cause(cx, mozilla::Nothing());
  if (!JS::CreateError(cx, type, nullptr, file, 0, 0, nullptr, text, no_cause, &error)) {
    return false;
  }
  JS_SetPendingException(cx, error);
  return false;
}

std::string ToUtf8(JSContext* cx, JSString* string) {
  if (!string) {
    return std::string();
  }
  JS::RootedString rooted(cx, string);
  JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, rooted);
  if (!chars) {
    JS_ClearPendingException(cx);
    return std::string();
  }
  return std::string(chars.get());
}

JSString* NewString(JSContext* cx, std::string_view utf8) {
  return JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(utf8.data(), utf8.size()));
}

base::Value ToBaseValue(JSContext* cx, JS::HandleValue value) {
  ValueWalker walker(cx, ValueConversionLimits(), /*strict=*/false);
  return walker.Walk(value, 0);
}

base::expected<base::Value, ValueConversionError> ToBaseValueWithin(
    JSContext* cx, JS::HandleValue value, const ValueConversionLimits& limits) {
  ValueWalker walker(cx, limits, /*strict=*/true);
  base::Value converted = walker.Walk(value, 0);
  if (walker.error()) {
    return base::unexpected(*walker.error());
  }
  return converted;
}

std::string_view ValueConversionErrorText(ValueConversionError error) {
  switch (error) {
    case ValueConversionError::kTooDeep:
      return "nested too deeply";
    case ValueConversionError::kTooManyValues:
      return "made of too many values";
    case ValueConversionError::kTooLarge:
      return "too large";
    case ValueConversionError::kException:
      return "not readable";
  }
  return "not convertible";
}

bool FromBaseValue(JSContext* cx, const base::Value& value, JS::MutableHandleValue out) {
  switch (value.type()) {
    case base::Value::Type::NONE:
      out.setNull();
      return true;
    case base::Value::Type::BOOLEAN:
      out.setBoolean(value.GetBool());
      return true;
    case base::Value::Type::INTEGER:
      out.setInt32(value.GetInt());
      return true;
    case base::Value::Type::DOUBLE:
      out.setDouble(value.GetDouble());
      return true;
    case base::Value::Type::STRING: {
      JSString* string = NewString(cx, value.GetString());
      if (!string) {
        return false;
      }
      out.setString(string);
      return true;
    }
    case base::Value::Type::BINARY:
      out.setUndefined();
      return true;
    case base::Value::Type::DICT: {
      JS::RootedObject object(cx, JS_NewPlainObject(cx));
      if (!object) {
        return false;
      }
      JS::RootedValue item(cx);
      for (const auto [key, child] : value.GetDict()) {
        if (!FromBaseValue(cx, child, &item) ||
            !JS_DefineProperty(cx, object, key.c_str(), item, JSPROP_ENUMERATE)) {
          return false;
        }
      }
      out.setObject(*object);
      return true;
    }
    case base::Value::Type::LIST: {
      const base::Value::List& list = value.GetList();
      JS::RootedObject array(cx, JS::NewArrayObject(cx, list.size()));
      if (!array) {
        return false;
      }
      JS::RootedValue item(cx);
      for (size_t i = 0; i < list.size(); ++i) {
        if (!FromBaseValue(cx, list[i], &item) ||
            !JS_DefineElement(cx, array, static_cast<uint32_t>(i), item, JSPROP_ENUMERATE)) {
          return false;
        }
      }
      out.setObject(*array);
      return true;
    }
  }
  return false;
}

ScriptArguments::ScriptArguments(ScriptContext* context, JSContext* cx, JS::CallArgs& args)
    : context_(context), cx_(cx), args_(args) {}

JSObject* ScriptArguments::Receiver() const {
  return args_.thisv().isObject() ? &args_.thisv().toObject() : nullptr;
}

void ScriptArguments::Return(std::string_view value) {
  JSString* string = NewString(cx_, value);
  if (string) {
    args_.rval().setString(string);
  } else {
    args_.rval().setUndefined();
  }
}

bool ScriptArguments::ReturnValue(const base::Value& value) {
  JS::RootedValue out(cx_);
  if (!FromBaseValue(cx_, value, &out)) {
    return false;
  }
  args_.rval().set(out);
  return true;
}

bool ScriptArguments::ThrowTypeError(std::string_view message) {
  ThrowError(cx_, JSEXN_TYPEERR, message);
  return false;
}

EntryScope::EntryScope(ScriptContext* context)
    : context_(context), realm_(context->cx(), context->global()) {
  run_.emplace(context->isolate());
}

std::optional<ScriptError> EntryScope::Finish(bool ok) {
  if (ok) {
    return std::nullopt;
  }
  return context_->TakeError();
}

EntryScope::~EntryScope() {
  JSContext* cx = context_->cx();
  if (JS_IsExceptionPending(cx)) {
    // Nobody asked for the outcome: still reported, never left pending for
    // the next entry.
    context_->TakeError();
  }
  run_.reset();
  // The outermost entry runs the checkpoint (it does nothing while an
  // outer run is on the stack).
  context_->isolate()->PerformMicrotaskCheckpoint();
}

ContextScope::ContextScope(ScriptContext* context) : realm_(context->cx(), context->global()) {}

ContextScope::~ContextScope() = default;

// static
std::unique_ptr<ScriptContext> ScriptContext::Create(ScriptIsolate* isolate, int32_t world_id,
                                                     std::string security_origin) {
  std::unique_ptr<ScriptContext> context(
      new ScriptContext(isolate, world_id, std::move(security_origin)));
  if (!context->Init()) {
    return nullptr;
  }
  return context;
}

// static
ScriptContext* ScriptContext::FromCurrentRealm(JSContext* cx) {
  JS::Realm* realm = JS::GetCurrentRealmOrNull(cx);
  return realm ? static_cast<ScriptContext*>(JS::GetRealmPrivate(realm)) : nullptr;
}

ScriptContext::ScriptContext(ScriptIsolate* isolate, int32_t world_id,
                             std::string security_origin)
    : isolate_(isolate), world_id_(world_id), security_origin_(std::move(security_origin)) {}

bool ScriptContext::Init() {
  JSContext* cx = isolate_->cx();
  JS::RealmOptions options;
  // A compartment per world: objects of two worlds never meet. Worlds of
  // one id and origin (a site's documents, one after another or in two
  // tabs) share a zone, the engine's unit of collection and of the code it
  // compiles for its inline caches, so the next document runs on what the
  // last one compiled instead of compiling it all again. Other origins,
  // other worlds and opaque origins never share one.
  JSObject* zone = security_origin_ == "null"
                       ? nullptr
                       : isolate_->SharedZoneFor(std::to_string(world_id_) + " " +
                                                 security_origin_);
  if (zone) {
    options.creationOptions().setNewCompartmentInExistingZone(zone);
  } else {
    options.creationOptions().setNewCompartmentAndZone();
  }
  // WeakRef and FinalizationRegistry, which the engine leaves off by default
  // (a registry's cleanup callbacks may never run: the language allows it).
  options.creationOptions().setWeakRefsEnabled(JS::WeakRefSpecifier::EnabledWithoutCleanupSome);
  JS::RootedObject global(cx, JS_NewGlobalObject(cx, &kGlobalClass, nullptr,
                                                 JS::FireOnNewGlobalHook, options));
  if (!global) {
    JS_ClearPendingException(cx);
    LOG(ERROR) << "ScriptContext::Init no global object";
    return false;
  }
  global_ = global;
  JS_AddExtraGCRootsTracer(cx, &ScriptContext::TraceRoots, this);
  JSAutoRealm realm(cx, global);
  JS::SetRealmPrivate(JS::GetObjectRealmOrNull(global), this);
  isolate_->set_unhandled_rejection_handler([](JSContext* cx, JS::HandleObject promise) {
    // A realm whose context went has no one to tell.
    if (ScriptContext* context = FromCurrentRealm(cx)) {
      context->ReportUnhandledRejection(promise);
    }
  });
  // No prototype: a getter or setter a page puts on Object.prototype never
  // sees or answers the context's private values.
  JS::RootedObject holder(cx, JS_NewObjectWithGivenProto(cx, nullptr, nullptr));
  // The builtins are not made here: the global's class resolves each from
  // the realm's own when a script first names it (or lists the global's
  // names), so a world pays only for the ones its scripts use.
  if (!holder || !InstallConsole() || !InstallFunctionToString()) {
    JS_ClearPendingException(cx);
    LOG(ERROR) << "ScriptContext::Init builtins failed";
    return false;
  }
  private_holder_ = holder;
  // `window` and `self` name the global, as pages expect.
  JS::RootedValue global_value(cx, JS::ObjectValue(*global));
  return JS_DefineProperty(cx, global, "window", global_value, JSPROP_READONLY) &&
         JS_DefineProperty(cx, global, "self", global_value, 0) &&
         JS_DefineProperty(cx, global, "globalThis", global_value, 0);
}

ScriptContext::~ScriptContext() {
  JSContext* cx = isolate_->cx();
  embedder_data_.reset();
  modules_.reset();
  if (global_) {
    JS::SetRealmPrivate(JS::GetObjectRealmOrNull(global_), nullptr);
  }
  JS_RemoveExtraGCRootsTracer(cx, &ScriptContext::TraceRoots, this);
}

// static
void ScriptContext::TraceRoots(JSTracer* tracer, void* data) {
  auto* self = static_cast<ScriptContext*>(data);
  JS::TraceEdge(tracer, &self->global_, "ScriptContext global");
  JS::TraceEdge(tracer, &self->private_holder_, "ScriptContext private holder");
  JS::TraceEdge(tracer, &self->lazy_globals_, "ScriptContext lazy globals");
  JS::TraceEdge(tracer, &self->standard_class_additions_, "ScriptContext standard class additions");
  for (LazyImplementation& waiting : self->lazy_implementations_) {
    JS::TraceEdge(tracer, &waiting.builder, "ScriptContext lazy implementation");
  }
  if (self->modules_) {
    self->modules_->Trace(tracer);
  }
  if (self->embedder_data_) {
    self->embedder_data_->Trace(tracer);
  }
}

namespace {

// `builder` under `name` in `table` (an object without a prototype, made
// on first use); `present` says whether the name was there. False when out
// of memory.
bool PutBuilder(JSContext* cx, JS::Heap<JSObject*>& table, JS::HandleId name,
                JS::HandleObject builder, bool* present) {
  if (!table) {
    JSObject* made = JS_NewObjectWithGivenProto(cx, nullptr, nullptr);
    if (!made) {
      return false;
    }
    table = made;
  }
  JS::RootedObject holder(cx, table);
  JS::RootedValue value(cx, JS::ObjectValue(*builder));
  return JS_HasOwnPropertyById(cx, holder, name, present) &&
         JS_DefinePropertyById(cx, holder, name, value, JSPROP_ENUMERATE);
}

}  // namespace

bool ScriptContext::AddLazyGlobal(JS::HandleId name, JS::HandleObject builder) {
  JSContext* cx = isolate_->cx();
  bool present = false;
  if (JS_IdToProtoKey(cx, name) != JSProto_Null) {
    return PutBuilder(cx, standard_class_additions_, name, builder, &present);
  }
  if (!PutBuilder(cx, lazy_globals_, name, builder, &present)) {
    return false;
  }
  if (!present) {
    ++lazy_global_count_;
  }
  return true;
}

bool ScriptContext::HasOwnGlobalName(JS::HandleId name, bool* has) {
  JSContext* cx = isolate_->cx();
  JS::RootedObject global(cx, global_);
  if (!JS_AlreadyHasOwnPropertyById(cx, global, name, has)) {
    return false;
  }
  *has = *has || (embedder_data_ && embedder_data_->HasUnmadeGlobalName(name));
  return true;
}

bool ScriptContext::AddLazyImplementation(std::string_view implemented,
                                          JS::HandleObject builder) {
  LazyImplementation& waiting = lazy_implementations_.emplace_back();
  waiting.implemented = std::string(implemented);
  waiting.builder = builder;
  return true;
}

namespace {

// "Blob" waits for "Blob.text" and "Blob" itself, not for "BlobEvent".
bool ImplementsKey(std::string_view implemented, std::string_view key) {
  return key.substr(0, implemented.size()) == implemented &&
         (key.size() == implemented.size() || key[implemented.size()] == '.');
}

}  // namespace

bool ScriptContext::HasLazyImplementation(std::string_view key) const {
  return std::any_of(lazy_implementations_.begin(), lazy_implementations_.end(),
                     [&](const LazyImplementation& waiting) {
                       return ImplementsKey(waiting.implemented, key);
                     });
}

ScriptContext::LazyImplementationRun ScriptContext::RunLazyImplementation(std::string_view key) {
  JSContext* cx = isolate_->cx();
  for (auto it = lazy_implementations_.begin(); it != lazy_implementations_.end(); ++it) {
    if (!ImplementsKey(it->implemented, key)) {
      continue;
    }
    // Forgotten first, under every name it waits for: the builder runs
    // once, whatever it asks for.
    JS::RootedObject builder_object(cx, it->builder);
    JS::RootedValue builder(cx, JS::ObjectValue(*builder_object));
    std::erase_if(lazy_implementations_, [&](const LazyImplementation& waiting) {
      return waiting.builder == builder_object;
    });
    JS::RootedValue ignored(cx);
    return JS::Call(cx, JS::UndefinedHandleValue, builder, JS::HandleValueArray::empty(), &ignored)
               ? LazyImplementationRun::kRan
               : LazyImplementationRun::kFailed;
  }
  return LazyImplementationRun::kNoneWaiting;
}

bool ScriptContext::OwnGlobalKeys(JS::MutableHandleIdVector keys) {
  JSContext* cx = isolate_->cx();
  JS::RootedObject global(cx, global_);
  listing_own_keys_ = true;
  const bool listed = js::GetPropertyKeys(cx, global, JSITER_OWNONLY | JSITER_HIDDEN, keys);
  listing_own_keys_ = false;
  return listed;
}

namespace {

ScriptContext* ContextOfGlobal(JSObject* global) {
  JS::Realm* realm = JS::GetObjectRealmOrNull(global);
  return realm ? static_cast<ScriptContext*>(JS::GetRealmPrivate(realm)) : nullptr;
}

}  // namespace

// static
bool ScriptContext::ResolveGlobal(JSContext* cx, JS::HandleObject global, JS::HandleId id,
                                  bool* resolved) {
  if (!JS_ResolveStandardClass(cx, global, id, resolved)) {
    return false;
  }
  ScriptContext* context = ContextOfGlobal(global);
  if (*resolved && context && context->standard_class_additions_) {
    return context->RunStandardClassAddition(id);
  }
  if (!*resolved && context && id.isInt() && id.toInt() >= 0 && context->embedder_data_) {
    const ChildWindowIndex found =
        context->DefineChildWindowIndex(static_cast<uint32_t>(id.toInt()));
    *resolved = found == ChildWindowIndex::kDefined;
    return found != ChildWindowIndex::kFailed;
  }
  if (*resolved || !context || !id.isString()) {
    return true;
  }
  // The embedder's names first: a platform script's lazy name of the same
  // name replaces the embedder's, as it would have eagerly.
  if (context->embedder_data_ && context->embedder_data_->HasUnmadeGlobalName(id)) {
    bool made = false;
    if (!context->embedder_data_->MakeGlobalName(cx, id, &made)) {
      return false;
    }
  }
  if (context->lazy_global_count_ == 0) {
    return JS_AlreadyHasOwnPropertyById(cx, global, id, resolved);
  }
  JS::RootedObject table(cx, context->lazy_globals_);
  JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> entry(cx);
  if (!JS_GetOwnPropertyDescriptorById(cx, table, id, &entry)) {
    return false;
  }
  if (entry.isNothing()) {
    return JS_AlreadyHasOwnPropertyById(cx, global, id, resolved);
  }
  // Forgotten first: the builder's own definition of the name comes back
  // here, and must find nothing to build.
  JS::RootedValue builder(cx, entry->value());
  JS::ObjectOpResult deleted;
  if (!JS_DeletePropertyById(cx, table, id, deleted)) {
    return false;
  }
  --context->lazy_global_count_;
  JS::RootedValue ignored(cx);
  if (!JS::Call(cx, JS::UndefinedHandleValue, builder, JS::HandleValueArray::empty(), &ignored)) {
    return false;
  }
  return JS_AlreadyHasOwnPropertyById(cx, global, id, resolved);
}

ScriptContext::ChildWindowIndex ScriptContext::DefineChildWindowIndex(uint32_t index) {
  if (!embedder_data_) {
    return ChildWindowIndex::kNone;
  }
  JSContext* cx = isolate_->cx();
  JSAutoRealm realm(cx, global_);
  JS::RootedValue window(cx);
  if (!embedder_data_->ChildWindowAt(cx, index, &window)) {
    return ChildWindowIndex::kFailed;
  }
  if (!window.isObject()) {
    return ChildWindowIndex::kNone;
  }
  // Configurable, as the standard describes it, so that a change of the
  // frames can take it away; the delete hook refuses a page's delete.
  JS::RootedObject global(cx, global_);
  if (!JS_DefineElement(cx, global, index, window, JSPROP_ENUMERATE | JSPROP_READONLY)) {
    return ChildWindowIndex::kFailed;
  }
  child_window_index_end_ = std::max(child_window_index_end_, index + 1);
  return ChildWindowIndex::kDefined;
}

bool ScriptContext::ForgetChildWindowIndices() {
  if (child_window_index_end_ == 0) {
    return true;
  }
  JSContext* cx = isolate_->cx();
  JSAutoRealm realm(cx, global_);
  JS::RootedObject global(cx, global_);
  forgetting_child_windows_ = true;
  bool forgotten = true;
  for (uint32_t index = 0; forgotten && index < child_window_index_end_; ++index) {
    // Only the ones defined: looking up a missing one would resolve it,
    // which runs the frames' script.
    JS::RootedId id(cx, JS::PropertyKey::Int(static_cast<int32_t>(index)));
    bool present = false;
    JS::ObjectOpResult deleted;
    forgotten = JS_AlreadyHasOwnPropertyById(cx, global, id, &present) &&
                (!present || JS_DeletePropertyById(cx, global, id, deleted));
  }
  forgetting_child_windows_ = false;
  child_window_index_end_ = 0;
  return forgotten;
}

// static
bool ScriptContext::DeleteGlobalProperty(JSContext* cx, JS::HandleObject global, JS::HandleId id,
                                         JS::ObjectOpResult& result) {
  if (!id.isInt()) {
    return result.succeed();
  }
  ScriptContext* context = ContextOfGlobal(global);
  // A child window stays as long as its frame does.
  if (context && !context->forgetting_child_windows_ && id.toInt() >= 0 &&
      static_cast<uint32_t>(id.toInt()) < context->child_window_index_end_) {
    return result.failCantDelete();
  }
  return result.succeed();
}

bool ScriptContext::RunStandardClassAddition(JS::HandleId id) {
  JSContext* cx = isolate_->cx();
  JS::RootedObject table(cx, standard_class_additions_);
  JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> entry(cx);
  if (!JS_GetOwnPropertyDescriptorById(cx, table, id, &entry)) {
    return false;
  }
  if (entry.isNothing()) {
    return true;
  }
  // Forgotten first, as a lazy name is.
  JS::RootedValue builder(cx, entry->value());
  JS::ObjectOpResult deleted;
  if (!JS_DeletePropertyById(cx, table, id, deleted)) {
    return false;
  }
  JS::RootedValue ignored(cx);
  return JS::Call(cx, JS::UndefinedHandleValue, builder, JS::HandleValueArray::empty(), &ignored);
}

// static
bool ScriptContext::MayResolveGlobal(const JSAtomState& names, jsid id, JSObject* maybe_global) {
  if (JS_MayResolveStandardClass(names, id, maybe_global)) {
    return true;
  }
  // An index may be a child frame's window, whatever the frames are now.
  if (!maybe_global || id.isInt()) {
    return true;
  }
  ScriptContext* context = ContextOfGlobal(maybe_global);
  return context && (context->lazy_global_count_ != 0 ||
                     (context->embedder_data_ && context->embedder_data_->HasUnmadeGlobalNames()));
}

// static
bool ScriptContext::EnumerateGlobal(JSContext* cx, JS::HandleObject global,
                                    JS::MutableHandleIdVector properties, bool enumerable_only) {
  ScriptContext* context = ContextOfGlobal(global);
  if (context && context->listing_own_keys_) {
    return true;
  }
  // The child windows first, as an object's indices come before its other
  // keys (defined too: the engine drops the repeat of a defined one).
  if (context && context->embedder_data_) {
    for (uint32_t index = 0;; ++index) {
      const ChildWindowIndex found = context->DefineChildWindowIndex(index);
      if (found == ChildWindowIndex::kFailed) {
        return false;
      }
      if (found == ChildWindowIndex::kNone) {
        break;
      }
      if (!properties.append(JS::PropertyKey::Int(static_cast<int32_t>(index)))) {
        JS_ReportOutOfMemory(cx);
        return false;
      }
    }
  }
  if (!JS_NewEnumerateStandardClasses(cx, global, properties, enumerable_only)) {
    return false;
  }
  // The lazy names are not enumerable: a for-in leaves them unmade.
  if (enumerable_only || !context) {
    return true;
  }
  if (context->embedder_data_ &&
      !context->embedder_data_->AppendUnmadeGlobalNames(cx, properties)) {
    return false;
  }
  if (context->lazy_global_count_ == 0) {
    return true;
  }
  // Listed, not made: looking one up (its descriptor, its value) makes it.
  JS::RootedObject table(cx, context->lazy_globals_);
  JS::Rooted<JS::IdVector> pending(cx, JS::IdVector(cx));
  if (!JS_Enumerate(cx, table, &pending)) {
    return false;
  }
  for (size_t i = 0; i < pending.length(); ++i) {
    if (!properties.append(pending[i])) {
      JS_ReportOutOfMemory(cx);
      return false;
    }
  }
  return true;
}

ModuleMap* ScriptContext::modules() {
  if (!modules_) {
    modules_ = std::make_unique<ModuleMap>(this);
  }
  return modules_.get();
}

ScriptResult ScriptContext::Execute(std::string_view source, std::string_view resource_name,
                                   const ScriptOrigin& origin) {
  ScriptResult result;
  JSContext* cx = isolate_->cx();
  result.error = ExecuteWithValue(source, resource_name,
                                  base::BindOnce(
                                      [](JSContext* cx, base::Value* out, JS::HandleValue value) {
                                        *out = ToBaseValue(cx, value);
                                      },
                                      cx, &result.value),
                                  origin);
  return result;
}

namespace {

// The private of the embedder's own scripts: they act for their caller.
constexpr int32_t kInternalScriptPrivate = -1;
// How many scripts the stack walk can tell apart by name and line; older
// ones are only found by the engine's source id.
constexpr size_t kMaxScriptIdentities = 4096;

int CountLines(std::string_view source) {
  return 1 + static_cast<int>(std::count(source.begin(), source.end(), '\n'));
}

ScriptIsolate* IsolateOf(JSContext* cx) {
  return static_cast<ScriptIsolate*>(JS_GetContextPrivate(cx));
}

// The engine's source id of the innermost frame, remembered for `script_id`
// so that a walk past the embedder's scripts finds the script again.
void RememberSourceId(JSContext* cx, ScriptIsolate::ScriptIds& ids, int32_t script_id) {
  if (!ids.with_source_id.insert(script_id).second) {
    return;
  }
  JS::RootedObject stack(cx);
  if (!JS::CaptureCurrentStack(cx, &stack, JS::StackCapture(JS::MaxFrames(1))) || !stack) {
    JS_ClearPendingException(cx);
    return;
  }
  uint32_t source_id = 0;
  if (JS::GetSavedFrameSourceId(cx, nullptr, stack, &source_id,
                                JS::SavedFrameSelfHosted::Exclude) == JS::SavedFrameResult::Ok) {
    ids.by_source_id.emplace(source_id, script_id);
  }
}

// Behind the embedder's own scripts: the first frame of a page script.
int32_t WalkPastInternalScripts(JSContext* cx, ScriptIsolate::ScriptIds& ids) {
  JS::RootedObject frame(cx);
  if (!JS::CaptureCurrentStack(cx, &frame, JS::StackCapture(JS::MaxFrames(64))) || !frame) {
    JS_ClearPendingException(cx);
    return 0;
  }
  JS::RootedObject parent(cx);
  while (frame) {
    uint32_t source_id = 0;
    if (JS::GetSavedFrameSourceId(cx, nullptr, frame, &source_id,
                                  JS::SavedFrameSelfHosted::Exclude) !=
        JS::SavedFrameResult::Ok) {
      return 0;
    }
    if (auto it = ids.by_source_id.find(source_id); it != ids.by_source_id.end()) {
      return it->second;
    }
    // Eval'd code that called the platform's script (a wrapped builtin).
    if (const int32_t eval_id = EvalScriptIdOfFrame(cx, ids, frame)) {
      return eval_id;
    }
    JS::RootedString source(cx);
    uint32_t line = 0;
    JS::GetSavedFrameSource(cx, nullptr, frame, &source, JS::SavedFrameSelfHosted::Exclude);
    JS::GetSavedFrameLine(cx, nullptr, frame, &line, JS::SavedFrameSelfHosted::Exclude);
    const std::string name = source ? ToUtf8(cx, source) : std::string();
    // The latest page script of that name that is long enough: scripts of
    // one name (a document's inline scripts) are told apart by their
    // source ids once they have run a native themselves.
    for (auto it = ids.identities.rbegin(); it != ids.identities.rend(); ++it) {
      if (it->resource_name == name && static_cast<uint32_t>(it->line_count) >= line) {
        ids.by_source_id.emplace(source_id, it->script_id);
        return it->script_id;
      }
    }
    if (JS::GetSavedFrameParent(cx, nullptr, frame, &parent,
                                JS::SavedFrameSelfHosted::Exclude) != JS::SavedFrameResult::Ok) {
      return 0;
    }
    frame = parent;
  }
  return 0;
}

}  // namespace

// static
int32_t ScriptContext::AssignPageScriptId(ScriptIsolate* isolate, JS::HandleScript script,
                                          std::string_view resource_name,
                                          std::string_view source) {
  ScriptIsolate::ScriptIds& ids = isolate->script_ids();
  const int32_t script_id = ++ids.last_script_id;
  JS::SetScriptPrivate(script, JS::Int32Value(script_id));
  if (ids.identities.size() >= kMaxScriptIdentities) {
    ids.identities.erase(ids.identities.begin());
  }
  ids.identities.push_back({script_id, std::string(resource_name), CountLines(source)});
  return script_id;
}

// static
std::string ScriptContext::ResourceNameOfScript(ScriptIsolate* isolate, int32_t script_id) {
  if (!isolate || script_id <= 0) {
    return std::string();
  }
  const ScriptIsolate::ScriptIds& ids = isolate->script_ids();
  for (auto it = ids.identities.rbegin(); it != ids.identities.rend(); ++it) {
    if (it->script_id == script_id) {
      return it->resource_name;
    }
  }
  return std::string();
}

// static
int32_t ScriptContext::CurrentScriptId(JSContext* cx) {
  // Outside every realm no script runs (and the engine cannot be asked).
  if (!cx || !JS::GetCurrentRealmOrNull(cx)) {
    return 0;
  }
  const JS::Value value = JS::GetScriptedCallerPrivate(cx);
  ScriptIsolate* isolate = IsolateOf(cx);
  if (!value.isInt32() || !isolate) {
    return 0;
  }
  ScriptIsolate::ScriptIds& ids = isolate->script_ids();
  // Eval'd code runs under its caller's private: told apart by its frame.
  if (const int32_t eval_id = EvalScriptIdOfCaller(cx, ids)) {
    return eval_id;
  }
  const int32_t id = value.toInt32();
  if (id > 0) {
    RememberSourceId(cx, ids, id);
    return id;
  }
  return id == kInternalScriptPrivate ? WalkPastInternalScripts(cx, ids) : 0;
}

JSScript* ScriptContext::CompileScript(const JS::CompileOptions& options, std::string_view source,
                                       std::optional<CompiledScriptCache::Kind> kind) {
  JSContext* cx = isolate_->cx();
  JS::SourceText<mozilla::Utf8Unit> text;
  if (!text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) {
    return nullptr;
  }
  // A page's tiny scripts compile each time; its others are compiled once
  // per origin, and the platform's own scripts (the same for every page)
  // once, and instantiated here.
  const bool platform = kind == CompiledScriptCache::Kind::kPlatform;
  if (!kind || (!platform && !CompiledScriptCache::Keeps(source))) {
    return JS::Compile(cx, options, text);
  }
  CompiledScriptCache& cache = isolate_->compiled_scripts();
  const CompiledScriptCache::Key key{platform ? std::string() : security_origin_,
                                     options.filename(), options.forceFullParse(), *kind};
  RefPtr<JS::Stencil> stencil = cache.FindOrCompile(key, source, options, text);
  if (!stencil) {
    return nullptr;
  }
  JS::InstantiateOptions instantiate(options);
  return JS::InstantiateGlobalStencil(cx, instantiate, stencil);
}

bool ScriptContext::RunNestedScript(std::string_view source, std::string_view resource_name) {
  JSContext* cx = isolate_->cx();
  const std::string name(resource_name);
  JS::CompileOptions options(cx);
  options.setFileAndLine(name.c_str(), 1);
  JS::RootedScript script(cx, CompileScript(options, source, CompiledScriptCache::Kind::kFile));
  if (!script) {
    return false;
  }
  AssignPageScriptId(isolate_, script, name, source);
  JS::RootedValue value(cx);
  return JS_ExecuteScript(cx, script, &value);
}

std::optional<ScriptError> ScriptContext::ExecuteWithValue(std::string_view source,
                                                           std::string_view resource_name,
                                                           ValueUser with_value,
                                                           const ScriptOrigin& origin) {
  JSContext* cx = isolate_->cx();
  EntryScope entry(this);
  std::string name(resource_name);
  JS::CompileOptions options(cx);
  options.setFileAndLine(name.c_str(), 1);
  const bool script_file =
      origin.location == probe::ScriptLocation::kExternalFile && !origin.url.empty();
  std::optional<CompiledScriptCache::Kind> cache_kind =
      origin.internal ? CompiledScriptCache::Kind::kPlatform
      : script_file   ? CompiledScriptCache::Kind::kFile
                      : CompiledScriptCache::Kind::kInline;
  if (!origin.internal && probe::PageGraphAgentsExist() && probe_sink_ &&
      probe_sink_->HasPageGraphAgents()) {
    // Where a page graph records, page scripts compile afresh: instances
    // of one compilation share the engine's source id, by which the graph
    // tells scripts apart. A loaded script is parsed whole as it compiles,
    // not function by function when each first runs.
    cache_kind.reset();
    if (script_file) {
      options.setForceFullParse();
    }
  }
  JS::RootedScript script(cx, CompileScript(options, source, cache_kind));
  if (!script) {
    return entry.Finish(false);
  }
  if (origin.internal) {
    JS::SetScriptPrivate(script, JS::Int32Value(kInternalScriptPrivate));
    isolate_->NoteInternalScriptName(name);
  } else {
    const int32_t script_id = AssignPageScriptId(isolate_, script, name, source);
    probe::Dispatch(probe_sink_, [&](probe::PageGraphAgent* agent) {
      probe::CompiledScript compiled;
      compiled.script_id = script_id;
      compiled.source = std::string(source);
      compiled.url = origin.url;
      compiled.base_url = name;
      compiled.location = origin.location;
      compiled.dom_node_id = origin.dom_node_id;
      agent->ClassicScriptCompiled(probe_document_, compiled);
    });
  }
  JS::RootedValue value(cx);
  const bool ok = JS_ExecuteScript(cx, script, &value);
  if (ok && with_value) {
    std::move(with_value).Run(value);
  }
  return entry.Finish(ok);
}

namespace {

// A queued microtask: calls the script's callback (reserved slot 0) through
// its context's Call.
bool RunQueuedMicrotask(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedValue callback(cx, js::GetFunctionNativeReserved(&args.callee(), 0));
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  args.rval().setUndefined();
  if (!context) {
    return true;
  }
  JS::RootedValue receiver(cx);
  JS::RootedValue result(cx);
  const std::optional<ScriptError> error =
      context->Call(callback, receiver, JS::HandleValueArray::empty(), &result);
  // A budget's end stops the checkpoint; a throw was reported.
  return !error || error->termination == Termination::kNone;
}

}  // namespace

bool ScriptContext::QueueMicrotask(JS::HandleObject callback) {
  JSContext* cx = this->cx();
  JS::RootedValue undefined(cx);
  JS::RootedObject resolved(cx, JS::CallOriginalPromiseResolve(cx, undefined));
  JSFunction* job =
      resolved ? js::NewFunctionWithReserved(cx, RunQueuedMicrotask, 0, 0, "queueMicrotask")
               : nullptr;
  JS::RootedObject job_object(cx, job ? JS_GetFunctionObject(job) : nullptr);
  if (!job_object) {
    return false;
  }
  js::SetFunctionNativeReserved(job_object, 0, JS::ObjectValue(*callback));
  return JS::AddPromiseReactions(cx, resolved, job_object, nullptr);
}

std::optional<ScriptError> ScriptContext::Call(JS::HandleValue function, JS::HandleValue receiver,
                                               const JS::HandleValueArray& args,
                                               JS::MutableHandleValue result) {
  JSContext* cx = isolate_->cx();
  EntryScope entry(this);
  JS::RootedObject this_object(cx, receiver.isObject() ? &receiver.toObject() : global_.get());
  const bool ok = JS_CallFunctionValue(cx, this_object, function, args, result);
  return entry.Finish(ok);
}

ScriptError ScriptContext::TakeError() {
  JSContext* cx = isolate_->cx();
  ScriptError error;
  if (!JS_IsExceptionPending(cx)) {
    // No exception: the engine ended the run (a budget), or a native
    // failed without saying why (the engine reports running out of memory
    // with an exception of its own, handled below).
    error.termination = isolate_->last_termination() != Termination::kNone
                            ? isolate_->last_termination()
                            : Termination::kFailedWithoutException;
    switch (error.termination) {
      case Termination::kTimeBudget:
        error.message = "Script stopped: it ran past its time budget";
        break;
      case Termination::kMemoryBudget:
        error.message = "Script stopped: it ran out of memory";
        break;
      case Termination::kTerminated:
        error.message = "Script stopped: it was terminated";
        break;
      case Termination::kFailedWithoutException:
      case Termination::kNone:
        error.message = "Script stopped: a native call failed without an exception";
        break;
    }
    if (error.termination == Termination::kMemoryBudget) {
      isolate_->NoteOutOfMemory();
      isolate_->CollectGarbage();
    }
    isolate_->AddConsoleMessage({ConsoleLevel::kError, error.message, "", 0});
    return error;
  }
  JS::ExceptionStack stack(cx);
  if (!JS::StealPendingExceptionStack(cx, &stack)) {
    JS_ClearPendingException(cx);
    error.message = "<no error message>";
    isolate_->AddConsoleMessage({ConsoleLevel::kError, error.message, "", 0});
    return error;
  }
  if (stack.exception().isString() &&
      ToUtf8(cx, stack.exception().toString()) == kOutOfMemoryText) {
    error.termination = Termination::kMemoryBudget;
    isolate_->NoteOutOfMemory();
  }
  JS::RootedValue exception(cx, stack.exception());
  JS::ErrorReportBuilder report(cx);
  std::optional<DomExceptionFields> dom_exception =
      exception.isObject() ? DomExceptionFieldsOf(cx, &exception.toObject()) : std::nullopt;
  if (dom_exception) {
    // A DOMException is no engine Error: what it says is its own, and
    // where a page's script made it (the engine's report would say
    // "uncaught exception: Object").
    const std::optional<DomExceptionLocation> location =
        DomExceptionLocationOf(cx, &exception.toObject());
    error.message = dom_exception->message;
    error.description = dom_exception->message.empty()
                            ? dom_exception->name
                            : dom_exception->name + ": " + dom_exception->message;
    if (error.message.empty()) {
      error.message = error.description;
    }
    error.source = location->source;
    error.line = location->line;
    error.column = location->column;
  } else if (report.init(cx, stack, JS::ErrorReportBuilder::NoSideEffects) && report.report()) {
    JSErrorReport* details = report.report();
    error.message = details->message() ? details->message().c_str() : "";
    error.source = details->filename ? details->filename : "";
    error.line = static_cast<int>(details->lineno);
    error.column = static_cast<int>(details->column);
    if (error.message.empty() && report.toStringResult()) {
      error.message = report.toStringResult().c_str();
    }
    // An Error's ToString ends with its message ("RangeError: r"); a thrown
    // value that is no Error keeps the engine's words for it.
    const std::string text = report.toStringResult() ? report.toStringResult().c_str() : "";
    error.description = !error.message.empty() && text.ends_with(error.message) ? text
                                                                                : error.message;
  }
  JS_ClearPendingException(cx);
  if (error.termination == Termination::kMemoryBudget) {
    // What the stopped run built is garbage now.
    isolate_->CollectGarbage();
  }
  if (error.message.empty()) {
    error.message = "<no error message>";
  }
  bool handled = false;
  if (exception_reporter_ && !reporting_ && error.termination == Termination::kNone) {
    reporting_ = true;
    handled = exception_reporter_.Run(exception, error);
    reporting_ = false;
  }
  if (!handled) {
    isolate_->AddConsoleMessage({ConsoleLevel::kError, error.message, error.source, error.line});
  }
  return error;
}

void ScriptContext::ReportUnhandledRejection(JS::HandleObject promise) {
  JSContext* cx = isolate_->cx();
  ContextScope scope(this);
  JS::RootedValue reason(cx, JS::GetPromiseResult(promise));
  bool handled = false;
  if (rejection_reporter_ && !reporting_) {
    reporting_ = true;
    handled = rejection_reporter_.Run(promise, reason);
    reporting_ = false;
  }
  if (handled) {
    return;
  }
  // The reason as the console shows it, read without running page code.
  std::string text = "<no error message>";
  JS::ExceptionStack stack(cx, reason, nullptr);
  JS::ErrorReportBuilder report(cx);
  if (reason.isObject() && IsDomException(&reason.toObject())) {
    text = console::FormatValue(cx, reason);
  } else if (report.init(cx, stack, JS::ErrorReportBuilder::NoSideEffects) &&
             report.toStringResult()) {
    text = report.toStringResult().c_str();
  }
  JS_ClearPendingException(cx);
  isolate_->AddConsoleMessage({ConsoleLevel::kError, "Uncaught (in promise) " + text, "", 0});
}

JSFunction* ScriptContext::NewFunction(const char* name, unsigned nargs,
                                       NativeFunction function, bool constructor) {
  JSContext* cx = isolate_->cx();
  JS::RootedObject holder(cx, JS_NewObject(cx, &kFunctionDataClass));
  if (!holder) {
    return nullptr;
  }
  // The holder owns the data from here on, whatever happens next.
  JS::SetReservedSlot(holder, 0,
                      JS::PrivateValue(new FunctionData{weak_factory_.GetWeakPtr(),
                                                        std::move(function)}));
  JSFunction* fun = js::NewFunctionWithReserved(cx, &ScriptContext::CallNative, nargs,
                                                constructor ? JSFUN_CONSTRUCTOR : 0, name);
  if (!fun) {
    return nullptr;
  }
  js::SetFunctionNativeReserved(JS_GetFunctionObject(fun), 0, JS::ObjectValue(*holder));
  return fun;
}

// static
void ScriptContext::FinalizeFunctionData(JS::GCContext*, JSObject* holder) {
  delete JS::GetMaybePtrFromReservedSlot<FunctionData>(holder, 0);
}

bool ScriptContext::DefineFunction(JS::HandleObject target, const char* name, unsigned nargs,
                                   NativeFunction function) {
  JSContext* cx = isolate_->cx();
  JSFunction* fun = NewFunction(name, nargs, std::move(function));
  if (!fun) {
    return false;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*JS_GetFunctionObject(fun)));
  return JS_DefineProperty(cx, target, name, value, JSPROP_ENUMERATE);
}

bool ScriptContext::DefineAccessor(JS::HandleObject target, const char* name,
                                   NativeFunction getter, NativeFunction setter) {
  JSContext* cx = isolate_->cx();
  // Rooted as made: making the setter may move the getter.
  JSFunction* get = NewFunction(name, 0, std::move(getter));
  JS::RootedObject get_object(cx, get ? JS_GetFunctionObject(get) : nullptr);
  if (!get_object) {
    return false;
  }
  JSFunction* set = setter ? NewFunction(name, 1, std::move(setter)) : nullptr;
  JS::RootedObject set_object(cx, set ? JS_GetFunctionObject(set) : nullptr);
  if (setter && !set_object) {
    return false;
  }
  return JS_DefineProperty(cx, target, name, get_object, set_object, JSPROP_ENUMERATE);
}

// static
bool ScriptContext::CallNative(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  const JS::Value& slot = js::GetFunctionNativeReserved(&args.callee(), 0);
  // The callee is on the stack, so its holder (and the data) outlive the
  // call even if the call ends the context.
  auto* data = JS::GetMaybePtrFromReservedSlot<FunctionData>(&slot.toObject(), 0);
  if (!data || !data->context) {
    return ThrowError(cx, JSEXN_TYPEERR, "The document this function belongs to is gone.");
  }
  args.rval().setUndefined();
  // The isolate outlives every context, also one the call ends.
  ScriptIsolate* isolate = data->context->isolate();
  ScriptArguments arguments(data->context.get(), cx, args);
  const bool ok = data->function.Run(arguments);
  if (!ok && !JS_IsExceptionPending(cx) && isolate->last_termination() == Termination::kNone) {
    // Not a budget's stop (that ends the whole run, uncatchable): a native
    // that failed without saying why. The page gets an error it can catch
    // rather than a silent end of its run.
    return ThrowError(cx, JSEXN_ERR, "A native call failed without an exception.");
  }
  return ok;
}

bool ScriptContext::SetPrivate(std::string_view key, JS::HandleValue value) {
  JSContext* cx = isolate_->cx();
  JSAutoRealm realm(cx, global_);
  JS::RootedObject holder(cx, private_holder_);
  std::string name(key);
  return JS_SetProperty(cx, holder, name.c_str(), value);
}

bool ScriptContext::GetPrivate(std::string_view key, JS::MutableHandleValue value) {
  JSContext* cx = isolate_->cx();
  JSAutoRealm realm(cx, global_);
  JS::RootedObject holder(cx, private_holder_);
  std::string name(key);
  bool found = false;
  if (!JS_HasOwnProperty(cx, holder, name.c_str(), &found)) {
    return false;
  }
  if (!found) {
    value.setUndefined();
    return true;
  }
  return JS_GetProperty(cx, holder, name.c_str(), value);
}

JSObject* ScriptContext::NewPromise() {
  return JS::NewPromiseObject(isolate_->cx(), nullptr);
}

// static
bool ScriptContext::ResolvePromise(JSContext* cx, JS::HandleObject promise,
                                   JS::HandleValue value) {
  return JS::ResolvePromise(cx, promise, value);
}

std::optional<ScriptError> ScriptContext::SettlePromise(JS::HandleObject promise, Settlement how,
                                                        JS::HandleValue value) {
  JSContext* cx = isolate_->cx();
  EntryScope entry(this);
  const bool ok = how == Settlement::kResolve ? JS::ResolvePromise(cx, promise, value)
                                              : JS::RejectPromise(cx, promise, value);
  return entry.Finish(ok);
}

namespace {

// The console's methods, in the order they are defined, with the page
// graph's name for each.
enum class ConsoleMethodKind {
  kLog, kDebug, kInfo, kWarn, kError, kTrace, kDir, kDirXml, kTable, kGroup, kGroupCollapsed,
  kGroupEnd, kCount, kCountReset, kTime, kTimeLog, kTimeEnd, kTimeStamp, kAssert, kClear,
  kProfile, kProfileEnd, kContext,
};
constexpr struct {
  const char* name;
  const char* builtin;
  ConsoleMethodKind kind;
} kConsoleMethods[] = {
    {"log", "ConsoleLog", ConsoleMethodKind::kLog},
    {"debug", "ConsoleDebug", ConsoleMethodKind::kDebug},
    {"info", "ConsoleInfo", ConsoleMethodKind::kInfo},
    {"warn", "ConsoleWarn", ConsoleMethodKind::kWarn},
    {"error", "ConsoleError", ConsoleMethodKind::kError},
    {"trace", "ConsoleTrace", ConsoleMethodKind::kTrace},
    {"dir", "ConsoleDir", ConsoleMethodKind::kDir},
    {"dirxml", "ConsoleDirXml", ConsoleMethodKind::kDirXml},
    {"table", "ConsoleTable", ConsoleMethodKind::kTable},
    {"group", "ConsoleGroup", ConsoleMethodKind::kGroup},
    {"groupCollapsed", "ConsoleGroupCollapsed", ConsoleMethodKind::kGroupCollapsed},
    {"groupEnd", "ConsoleGroupEnd", ConsoleMethodKind::kGroupEnd},
    {"count", "ConsoleCount", ConsoleMethodKind::kCount},
    {"countReset", "ConsoleCountReset", ConsoleMethodKind::kCountReset},
    {"time", "ConsoleTime", ConsoleMethodKind::kTime},
    {"timeLog", "ConsoleTimeLog", ConsoleMethodKind::kTimeLog},
    {"timeEnd", "ConsoleTimeEnd", ConsoleMethodKind::kTimeEnd},
    {"timeStamp", "ConsoleTimeStamp", ConsoleMethodKind::kTimeStamp},
    {"assert", "ConsoleAssert", ConsoleMethodKind::kAssert},
    {"clear", "ConsoleClear", ConsoleMethodKind::kClear},
    {"profile", "ConsoleProfile", ConsoleMethodKind::kProfile},
    {"profileEnd", "ConsoleProfileEnd", ConsoleMethodKind::kProfileEnd},
    {"context", "ConsoleContext", ConsoleMethodKind::kContext},
};

// One console's counters, timers and group depth (each console.context()
// has its own). A page's labels are bounded: past the bound a new one is
// refused with a warning, so no page grows them without end.
struct ConsoleState {
  static constexpr size_t kMaxLabels = 10000;
  static constexpr size_t kMaxIndentedGroups = 32;
  std::map<std::string, uint64_t> counts;
  std::map<std::string, base::TimeTicks> timers;
  size_t group_depth = 0;
};

void FinalizeConsoleState(JS::GCContext*, JSObject* object) {
  delete JS::GetMaybePtrFromReservedSlot<ConsoleState>(object, 0);
}
constexpr JSClassOps kConsoleStateOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, FinalizeConsoleState};
constexpr JSClass kConsoleStateClass = {
    "ConsoleState", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
    &kConsoleStateOps};

// The label argument at `index` as a DOMString ("default" when absent);
// false with the exception pending when the conversion throws.
bool ConsoleLabel(JSContext* cx, const JS::CallArgs& args, unsigned index, std::string* label) {
  if (index >= args.length() || args[index].isUndefined()) {
    *label = "default";
    return true;
  }
  JS::RootedString string(cx, JS::ToString(cx, args[index]));
  if (!string) {
    return false;
  }
  *label = ToUtf8(cx, string);
  return true;
}

// A new console namespace object whose methods run `method_native`, with a
// state of its own.
JSObject* NewConsoleObject(JSContext* cx, JSNative method_native);

std::string MillisecondsText(base::TimeDelta elapsed) {
  char text[64];
  snprintf(text, sizeof(text), "%.3f ms", elapsed.InMillisecondsF());
  return text;
}

}  // namespace

// static
bool ScriptContext::ConsoleMethod(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  ScriptContext* context = FromCurrentRealm(cx);
  const int32_t index = js::GetFunctionNativeReserved(&args.callee(), 0).toInt32();
  if (index < 0 || index >= static_cast<int32_t>(std::size(kConsoleMethods))) {
    args.rval().setUndefined();
    return true;
  }
  const auto& method = kConsoleMethods[index];
  JS::RootedObject state_object(
      cx, &js::GetFunctionNativeReserved(&args.callee(), 1).toObject());
  ConsoleState* state = JS::GetMaybePtrFromReservedSlot<ConsoleState>(state_object, 0);
  if (!state) {
    args.rval().setUndefined();
    return true;
  }
  // What the method writes, if anything: a level and the text.
  std::optional<ConsoleLevel> level;
  std::string text;
  auto write = [&](ConsoleLevel at, std::string what) {
    level = at;
    text = std::move(what);
  };
  // The report's argument texts: every argument as the console writes it.
  console::FormattedArguments all = console::FormatArguments(cx, args, 0);
  switch (method.kind) {
    case ConsoleMethodKind::kLog:
    case ConsoleMethodKind::kDebug:
    case ConsoleMethodKind::kDir:
    case ConsoleMethodKind::kDirXml:
    case ConsoleMethodKind::kTable:
      write(ConsoleLevel::kLog, all.text);
      break;
    case ConsoleMethodKind::kInfo:
      write(ConsoleLevel::kInfo, all.text);
      break;
    case ConsoleMethodKind::kWarn:
      write(ConsoleLevel::kWarning, all.text);
      break;
    case ConsoleMethodKind::kError:
      write(ConsoleLevel::kError, all.text);
      break;
    case ConsoleMethodKind::kTrace:
      write(ConsoleLevel::kLog, all.text.empty() ? "console.trace" : all.text);
      break;
    case ConsoleMethodKind::kGroup:
    case ConsoleMethodKind::kGroupCollapsed:
      write(ConsoleLevel::kLog, all.text.empty() ? "console.group" : all.text);
      break;
    case ConsoleMethodKind::kGroupEnd:
    case ConsoleMethodKind::kTimeStamp:
    case ConsoleMethodKind::kProfile:
    case ConsoleMethodKind::kProfileEnd:
    case ConsoleMethodKind::kContext:
      break;
    case ConsoleMethodKind::kClear:
      state->group_depth = 0;
      break;
    case ConsoleMethodKind::kAssert: {
      if (args.length() > 0 && JS::ToBoolean(args[0])) {
        break;
      }
      console::FormattedArguments data = console::FormatArguments(cx, args, 1);
      write(ConsoleLevel::kError,
            data.text.empty() ? "Assertion failed" : "Assertion failed: " + data.text);
      break;
    }
    case ConsoleMethodKind::kCount:
    case ConsoleMethodKind::kCountReset: {
      std::string label;
      if (!ConsoleLabel(cx, args, 0, &label)) {
        return false;
      }
      auto it = state->counts.find(label);
      if (method.kind == ConsoleMethodKind::kCountReset) {
        if (it == state->counts.end()) {
          write(ConsoleLevel::kWarning, "Count for '" + label + "' does not exist");
        } else {
          it->second = 0;
        }
        break;
      }
      if (it == state->counts.end()) {
        if (state->counts.size() >= ConsoleState::kMaxLabels) {
          write(ConsoleLevel::kWarning, "Too many counters: '" + label + "' is not counted");
          break;
        }
        it = state->counts.emplace(label, 0).first;
      }
      write(ConsoleLevel::kInfo, label + ": " + std::to_string(++it->second));
      break;
    }
    case ConsoleMethodKind::kTime:
    case ConsoleMethodKind::kTimeLog:
    case ConsoleMethodKind::kTimeEnd: {
      std::string label;
      if (!ConsoleLabel(cx, args, 0, &label)) {
        return false;
      }
      auto it = state->timers.find(label);
      if (method.kind == ConsoleMethodKind::kTime) {
        if (it != state->timers.end()) {
          write(ConsoleLevel::kWarning, "Timer '" + label + "' already exists");
        } else if (state->timers.size() >= ConsoleState::kMaxLabels) {
          write(ConsoleLevel::kWarning, "Too many timers: '" + label + "' is not started");
        } else {
          state->timers.emplace(label, base::TimeTicks::Now());
        }
        break;
      }
      if (it == state->timers.end()) {
        write(ConsoleLevel::kWarning, "Timer '" + label + "' does not exist");
        break;
      }
      std::string line = label + ": " + MillisecondsText(base::TimeTicks::Now() - it->second);
      if (method.kind == ConsoleMethodKind::kTimeLog) {
        console::FormattedArguments data = console::FormatArguments(cx, args, 1);
        if (!data.text.empty()) line += " " + data.text;
      } else {
        state->timers.erase(it);
      }
      write(ConsoleLevel::kInfo, std::move(line));
      break;
    }
  }
  if (level) {
    // A group's messages are indented under it (to a bound).
    const size_t depth = std::min(state->group_depth, ConsoleState::kMaxIndentedGroups);
    text.insert(0, depth * 2, ' ');
  }
  if (method.kind == ConsoleMethodKind::kGroup ||
      method.kind == ConsoleMethodKind::kGroupCollapsed) {
    ++state->group_depth;
  } else if (method.kind == ConsoleMethodKind::kGroupEnd && state->group_depth > 0) {
    --state->group_depth;
  }
  if (context && context->probe_sink_) {
    probe::ConsoleMessage message;
    if (level) {
      // The page's console API; levels as the page graph numbers them.
      message.source = 3;
      message.level = *level == ConsoleLevel::kLog       ? 0
                      : *level == ConsoleLevel::kInfo    ? 1
                      : *level == ConsoleLevel::kWarning ? 2
                                                         : 3;
      message.text = text;
      message.script_id = CurrentScriptId(cx);
    }
    probe::Dispatch(context->probe_sink_, [&](probe::PageGraphAgent* agent) {
      agent->BuiltInCalled(context->probe_document_, method.builtin, all.parts, std::nullopt);
      if (level) {
        agent->ConsoleMessageAdded(context->probe_document_, message);
      }
    });
  }
  if (context && level) {
    context->isolate_->AddConsoleMessage({*level, std::move(text), "", 0});
  }
  if (method.kind == ConsoleMethodKind::kContext) {
    // A console of its own: its counters, timers and groups start afresh.
    JS::RootedObject fresh(cx, NewConsoleObject(cx, &ScriptContext::ConsoleMethod));
    if (!fresh) {
      return false;
    }
    args.rval().setObject(*fresh);
    return true;
  }
  args.rval().setUndefined();
  return true;
}

namespace {

JSObject* NewConsoleObject(JSContext* cx, JSNative method_native) {
  // The console namespace: a plain object with the methods, its class
  // string "console".
  JS::RootedObject console(cx, JS_NewPlainObject(cx));
  JS::RootedObject state(cx, JS_NewObject(cx, &kConsoleStateClass));
  if (!console || !state) {
    return nullptr;
  }
  JS::SetReservedSlot(state, 0, JS::PrivateValue(new ConsoleState()));
  JS::RootedValue state_value(cx, JS::ObjectValue(*state));
  int32_t index = 0;
  for (const auto& method : kConsoleMethods) {
    JSFunction* fun =
        js::DefineFunctionWithReserved(cx, console, method.name, method_native, 0, JSPROP_ENUMERATE);
    if (!fun) {
      return nullptr;
    }
    js::SetFunctionNativeReserved(JS_GetFunctionObject(fun), 0, JS::Int32Value(index++));
    js::SetFunctionNativeReserved(JS_GetFunctionObject(fun), 1, state_value);
  }
  JS::RootedId tag(cx, JS::PropertyKey::Symbol(JS::GetWellKnownSymbol(cx, JS::SymbolCode::toStringTag)));
  JS::RootedValue tag_value(cx, JS::StringValue(JS_NewStringCopyZ(cx, "console")));
  if (!tag_value.toString() || !JS_DefinePropertyById(cx, console, tag, tag_value, JSPROP_READONLY)) {
    return nullptr;
  }
  return console;
}

}  // namespace

bool ScriptContext::InstallConsole() {
  JSContext* cx = isolate_->cx();
  JS::RootedObject global(cx, global_);
  JS::RootedObject console(cx, NewConsoleObject(cx, &ScriptContext::ConsoleMethod));
  if (!console) {
    return false;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*console));
  // Writable and configurable, as a namespace object of the global is.
  return JS_DefineProperty(cx, global, "console", value, 0);
}

namespace {

// The engine's own Function.prototype.toString, in reserved slot 0 of the
// one that replaces it.
constexpr size_t kOriginalToStringSlot = 0;

// Whether `object` is a function of the embedder's own scripts (compiled
// with ScriptOrigin::internal).
bool IsPlatformScriptFunction(JSContext* cx, JSObject* object) {
  if (!object || !JS_ObjectIsFunction(object)) {
    return false;
  }
  JS::RootedFunction function(cx, JS_GetObjectFunction(object));
  if (!function) {
    return false;
  }
  JSScript* script = JS_GetFunctionScript(cx, function);
  if (!script) {
    // A native, a bound function, or no memory to make the script.
    JS_ClearPendingException(cx);
    return false;
  }
  const JS::Value script_private = JS::GetScriptPrivate(script);
  return script_private.isInt32() && script_private.toInt32() == kInternalScriptPrivate;
}

bool FunctionToString(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  if (args.thisv().isObject() && IsPlatformScriptFunction(cx, &args.thisv().toObject())) {
    JSString* id = JS_GetFunctionId(JS_GetObjectFunction(&args.thisv().toObject()));
    JS::RootedString name(cx, id ? id : JS_GetEmptyString(cx));
    const std::string text = "function " + ToUtf8(cx, name) + "() {\n    [native code]\n}";
    JSString* result = NewString(cx, text);
    if (!result) {
      return false;
    }
    args.rval().setString(result);
    return true;
  }
  JS::RootedValue original(cx, js::GetFunctionNativeReserved(&args.callee(), kOriginalToStringSlot));
  JS::RootedValue receiver(cx, args.thisv());
  return JS::Call(cx, receiver, original, JS::HandleValueArray::empty(), args.rval());
}

}  // namespace

bool ScriptContext::InstallFunctionToString() {
  JSContext* cx = isolate_->cx();
  JS::RootedObject prototype(cx, JS::GetRealmFunctionPrototype(cx));
  JS::RootedValue original(cx);
  if (!prototype || !JS_GetProperty(cx, prototype, "toString", &original) || !original.isObject()) {
    return false;
  }
  JSFunction* replacement = js::NewFunctionWithReserved(cx, &FunctionToString, 0, 0, "toString");
  if (!replacement) {
    return false;
  }
  JS::RootedObject replacement_object(cx, JS_GetFunctionObject(replacement));
  js::SetFunctionNativeReserved(replacement_object, kOriginalToStringSlot, original);
  // Writable, configurable and not enumerable, as the engine's is.
  JS::RootedValue value(cx, JS::ObjectValue(*replacement_object));
  return JS_DefineProperty(cx, prototype, "toString", value, 0);
}

}  // namespace script
