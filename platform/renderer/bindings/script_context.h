// A script context: one world of one frame's document, with its own global
// object, its own builtins and its own security origin. The page's main
// world is world 0; isolated worlds (the product's content scripts) have
// other ids and never share an object with the main world or with each
// other: each context is a compartment of its own, so no reference can
// cross unless the embedder hands one over.
//
// What the embedder exposes lives here too: native functions on any object
// of the context (`DefineFunction`), values under private keys on the
// global (`SetPrivate`/`GetPrivate`, out of every script's reach), promises
// resolved from C++.
//
// Lives on its isolate's thread; the isolate outlives it. Not copyable: it
// roots its global.
#ifndef RENDERER_BINDINGS_SCRIPT_CONTEXT_H_
#define RENDERER_BINDINGS_SCRIPT_CONTEXT_H_

#include <jsapi.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/types/expected.h"
#include "base/values.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/core/probe/page_graph_probe.h"

namespace script {

class ModuleMap;
class ScriptContext;

// A script error as the console reports it.
struct ScriptError {
  std::string message;
  std::string source;
  int line = 0;
  int column = 0;  // from 1
  // What an error event's message says: an Error's ToString ("TypeError:
  // x is not a function"), else the message.
  std::string description;
  // Set when the run was ended by a budget instead of by the script.
  Termination termination = Termination::kNone;
};

// The outcome of running a script: its completion value converted to a
// base::Value (none when it has no such form), or the error.
struct ScriptResult {
  bool ok() const { return !error.has_value(); }
  base::Value value;
  std::optional<ScriptError> error;
};

// Who handed a classic script to the context.
struct ScriptOrigin {
  probe::ScriptLocation location = probe::ScriptLocation::kUnknown;
  // The element that supplied the script (0: none).
  int32_t dom_node_id = 0;
  // The script's own URL (empty for an inline script).
  std::string url;
  // The embedder's own script (a Web API written in script): it gets no id
  // of its own, so what it does counts as done by the page script calling
  // it.
  bool internal = false;
};

// The arguments of a call into a native function, and its result.
class ScriptArguments {
 public:
  ScriptArguments(ScriptContext* context, JSContext* cx, JS::CallArgs& args);

  ScriptContext* context() const { return context_; }
  JSContext* cx() const { return cx_; }
  JS::CallArgs& args() { return args_; }
  size_t size() const { return args_.length(); }

  // Web IDL conversions of argument `index` (missing: undefined), the same
  // ones the generated glue runs. Each may run page script (a valueOf or
  // toString, which may throw, loop until the run's budget ends it, or
  // collect garbage); nothing means an exception is pending and the native
  // returns false at once. `what` names the argument in the message.
  std::optional<double> UnrestrictedDoubleAt(size_t index) const {
    return idl::ToUnrestrictedDouble(cx_, args_.get(index));
  }
  std::optional<double> DoubleAt(size_t index, std::string_view what) const {
    return idl::ToDouble(cx_, args_.get(index), what);
  }
  std::optional<float> UnrestrictedFloatAt(size_t index) const {
    return idl::ToUnrestrictedFloat(cx_, args_.get(index));
  }
  template <typename T>
  std::optional<T> IntegerAt(size_t index, idl::IntegerConversion conversion,
                             std::string_view what) const {
    return idl::ToInteger<T>(cx_, args_.get(index), conversion, what);
  }
  std::optional<std::string> DomStringAt(size_t index) const {
    return idl::ToDomString(cx_, args_.get(index));
  }
  std::optional<std::string> UsvStringAt(size_t index) const {
    return idl::ToUsvString(cx_, args_.get(index));
  }
  // `optional DOMString x = fallback`: undefined (or missing) is
  // `fallback`, anything else is converted.
  std::optional<std::string> OptionalDomStringAt(size_t index, std::string_view fallback) const {
    if (args_.get(index).isUndefined()) {
      return std::string(fallback);
    }
    return DomStringAt(index);
  }
  // The object `this` refers to, or null.
  JSObject* Receiver() const;

  void Return(bool value) { args_.rval().setBoolean(value); }
  void Return(int32_t value) { args_.rval().setInt32(value); }
  void Return(double value) { args_.rval().setNumber(value); }
  void Return(std::string_view value);
  void Return(JS::HandleValue value) { args_.rval().set(value); }
  void ReturnObject(JSObject* object) { args_.rval().setObjectOrNull(object); }
  // `value` as a script value (see FromBaseValue); false when the engine is
  // out of memory.
  [[nodiscard]] bool ReturnValue(const base::Value& value);

  // Makes the call throw a TypeError with `message`; the native returns
  // false after this.
  bool ThrowTypeError(std::string_view message);

 private:
  ScriptContext* const context_;
  JSContext* const cx_;
  JS::CallArgs& args_;
};

// Returns false when it threw (through ScriptArguments::ThrowTypeError or
// a failing engine call), true otherwise.
using NativeFunction = base::RepeatingCallback<bool(ScriptArguments&)>;

// One entry from C++ into a context's script: a script, a call of a page
// function (an event's listener, a timer, an observer's callback, a
// promise's reply). It enters the realm and starts the run's budget; its
// Finish() reports and clears what the run threw (or why it was stopped);
// and when it is the outermost entry it runs the microtask checkpoint as
// it ends, whether the run threw or not. Nested entries (a script element
// that a script appended runs at once, inside the appending script) leave
// the checkpoint to the outer one, so a promise job queued before the
// append runs after both scripts.
//
// Every C++-to-script entry goes through one (Execute and Call make their
// own); natives called from script are inside their caller's.
class EntryScope {
 public:
  explicit EntryScope(ScriptContext* context);
  EntryScope(const EntryScope&) = delete;
  EntryScope& operator=(const EntryScope&) = delete;
  ~EntryScope();

  // Nothing when `ok`; otherwise the run's error, reported to the console.
  std::optional<ScriptError> Finish(bool ok);

 private:
  ScriptContext* const context_;
  JSAutoRealm realm_;
  std::optional<ScriptIsolate::RunScope> run_;
};

// Enters a context's realm for engine calls, rooted on the stack: the
// "handle scope" and "context scope" of a native step.
class ContextScope {
 public:
  explicit ContextScope(ScriptContext* context);
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;
  ~ContextScope();

 private:
  JSAutoRealm realm_;
};

class ScriptContext {
 public:
  // `security_origin` is the origin scripts of the world act as (the
  // document's, or the isolated world's own).
  static std::unique_ptr<ScriptContext> Create(ScriptIsolate* isolate, int32_t world_id,
                                               std::string security_origin);

  // The context whose realm the engine is in now (inside a native), or null.
  static ScriptContext* FromCurrentRealm(JSContext* cx);

  ScriptContext(const ScriptContext&) = delete;
  ScriptContext& operator=(const ScriptContext&) = delete;
  ~ScriptContext();

  ScriptIsolate* isolate() const { return isolate_; }
  // For a task that may outlive the context (a message that arrives after
  // its document went).
  base::WeakPtr<ScriptContext> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  JSContext* cx() const { return isolate_->cx(); }
  JSObject* global() const { return global_; }
  int32_t world_id() const { return world_id_; }
  bool is_main_world() const { return world_id_ == 0; }
  const std::string& security_origin() const { return security_origin_; }
  void set_security_origin(std::string origin) { security_origin_ = std::move(origin); }

  // Runs `source` as a classic script under the isolate's budget. An
  // exception (or a budget's termination) is reported to the console and
  // returned as the error; the context stays usable.
  ScriptResult Execute(std::string_view source, std::string_view resource_name,
                       const ScriptOrigin& origin = {});

  // Runs `source`, a classic script named `resource_name`, inside a run
  // already under way (a native the running script called: a worker's
  // importScripts), in this context's global. It is no entry of its own:
  // what it throws stays pending for the caller, which returns false with
  // it. False too when out of memory.
  [[nodiscard]] bool RunNestedScript(std::string_view source, std::string_view resource_name);

  // Like Execute, but hands the raw completion value to `with_value`
  // (inside the context) instead of converting it.
  using ValueUser = base::OnceCallback<void(JS::HandleValue)>;
  std::optional<ScriptError> ExecuteWithValue(std::string_view source,
                                              std::string_view resource_name,
                                              ValueUser with_value,
                                              const ScriptOrigin& origin = {});

  // The id of the page script running now in `cx` (the innermost page
  // script on the stack, behind any of the embedder's own scripts), or 0.
  // Every classic script a context compiles gets an id; functions act
  // under the id of the script that defined them, wherever they are called
  // from (a listener, a timer, a promise job).
  static int32_t CurrentScriptId(JSContext* cx);
  // Gives `script` (a page's, named `resource_name`) its id: what it runs
  // acts under that id. Answers the id.
  static int32_t AssignPageScriptId(ScriptIsolate* isolate, JS::HandleScript script,
                                    std::string_view resource_name, std::string_view source);
  // The resource name the page script `script_id` was given (its URL, or
  // its document's for an inline one); empty when unknown or long gone.
  static std::string ResourceNameOfScript(ScriptIsolate* isolate, int32_t script_id);

  // Where the context reports the scripts it compiles and the console
  // messages it writes (the main world of a frame's document); null: nowhere.
  void set_probe_target(probe::ProbeSink* sink, dom::Document* document) {
    probe_sink_ = sink;
    probe_document_ = document;
  }
  probe::ProbeSink* probe_sink() const { return probe_sink_; }
  dom::Document* probe_document() const { return probe_document_; }

  // Calls `function` with `receiver` and `args` under the budget; an
  // exception is reported and returned.
  std::optional<ScriptError> Call(JS::HandleValue function, JS::HandleValue receiver,
                                  const JS::HandleValueArray& args,
                                  JS::MutableHandleValue result);
  // queueMicrotask(callback), a window's or a worker's: `callback` runs as
  // a promise job, after the current script and before the next task, as
  // an entry of its own (what it throws is reported, not lost in a
  // reaction nobody holds). Inside the realm; false when out of memory.
  [[nodiscard]] bool QueueMicrotask(JS::HandleObject callback);

  // Defines `name` on `target` (an object of this context) as a function
  // that runs `function`. Enumerable like a web API's operations. The
  // callback belongs to the function object (freed when the collector
  // finalizes it); a call after the context is gone throws a TypeError
  // instead of running it.
  bool DefineFunction(JS::HandleObject target, const char* name, unsigned nargs,
                      NativeFunction function);
  // Defines `name` on `target` as an accessor property (enumerable, like a
  // web API's attributes) whose getter runs `getter` and whose setter runs
  // `setter` (none: assignments are ignored, as for read-only attributes).
  bool DefineAccessor(JS::HandleObject target, const char* name, NativeFunction getter,
                      NativeFunction setter = {});
  // A new function object that runs `function`; with `constructor`, `new`
  // may call it too (the native then returns the new object).
  JSFunction* NewFunction(const char* name, unsigned nargs, NativeFunction function,
                          bool constructor = false);

  // A name of the global made on its first use: `builder` (a function of
  // the platform's scripts, called with no arguments) runs the first time
  // a script looks the name up, sets, defines or deletes it, or asks for
  // its descriptor, and defines the name itself as eager code would have
  // (a property that is not there after it ran stays absent); a list of
  // the global's own names has it, unmade, until then. The
  // name is forgotten before `builder` runs, so it runs once for it.
  // For the name of one of the engine's own lazy classes ("Intl"),
  // `builder` runs right after the engine made it, to add to it. False
  // when out of memory.
  bool AddLazyGlobal(JS::HandleId name, JS::HandleObject builder);
  // Whether the global has `name` as its own, made or still to be made by
  // the embedder (without making it).
  bool HasOwnGlobalName(JS::HandleId name, bool* has);

  // A platform script (or a build inside one: implementOnUse) that
  // implements members of a [ScriptImpl] interface and has not run:
  // `builder` (a function of the platform's, called with no arguments) runs
  // it when the glue first calls a member that no script
  // has implemented, of the interface `implemented` names ("Performance")
  // or the member itself ("Document.fonts"). A script may wait for several
  // (under one builder each time). False when out of memory.
  bool AddLazyImplementation(std::string_view implemented, JS::HandleObject builder);
  enum class LazyImplementationRun {
    kNoneWaiting,  // no builder waits for the member
    kRan,          // one did, and ran
    kFailed,       // it threw: the exception is pending
  };
  // Forgets (under every name it waits for), then calls, the first builder
  // still waiting for the member `key` ("Document.fonts.get": its interface, then its name). Inside the
  // context's realm.
  LazyImplementationRun RunLazyImplementation(std::string_view key);
  // Whether a builder waits for `key` (an interface's name or a member's).
  bool HasLazyImplementation(std::string_view key) const;

  // The global's own property keys as they stand: neither the lazy names
  // nor the standard classes the realm has not made yet. False when out of
  // memory.
  bool OwnGlobalKeys(JS::MutableHandleIdVector keys);

  // The global's indices are its child frames' windows (Data::ChildWindowAt),
  // own data properties that are enumerable and read-only and that a page
  // cannot delete. They are found when first looked up (or listed) and
  // kept until this is called: when the frames or their windows may have
  // changed (a change of the document's tree, a child's new document).
  // Runs no script. False when out of memory.
  bool ForgetChildWindowIndices();

  // The global class's hooks: the realm's standard classes, then the lazy
  // names, then the child frames' windows.
  // Runs what waits for the engine's class `id`, just made (AddLazyGlobal).
  bool RunStandardClassAddition(JS::HandleId id);
  static bool ResolveGlobal(JSContext* cx, JS::HandleObject global, JS::HandleId id,
                            bool* resolved);
  static bool MayResolveGlobal(const JSAtomState& names, jsid id, JSObject* maybe_global);
  static bool EnumerateGlobal(JSContext* cx, JS::HandleObject global,
                              JS::MutableHandleIdVector properties, bool enumerable_only);
  static bool DeleteGlobalProperty(JSContext* cx, JS::HandleObject global, JS::HandleId id,
                                   JS::ObjectOpResult& result);

  // A value kept under `key` where no script can see or change it: a
  // holder object that only C++ reaches.
  bool SetPrivate(std::string_view key, JS::HandleValue value);
  // Undefined when nothing is kept under `key`.
  bool GetPrivate(std::string_view key, JS::MutableHandleValue value);

  // A new pending promise, and its settling by a native already running
  // in script (a page's call on the stack).
  JSObject* NewPromise();
  static bool ResolvePromise(JSContext* cx, JS::HandleObject promise, JS::HandleValue value);
  // Settles `promise` from C++ outside any script (a reply, a task's
  // result): through an entry scope, so that a thenable's "then" the page
  // gave runs under the run budget and the promise's reactions run at the
  // scope's checkpoint. Nothing when settled; otherwise the run's error,
  // reported to the console.
  enum class Settlement { kResolve, kReject };
  std::optional<ScriptError> SettlePromise(JS::HandleObject promise, Settlement how,
                                           JS::HandleValue value);

  // Reports the pending exception (if any), clears it and returns it as
  // an error; also reports a budget's termination (to the console alone).
  // An exception goes to the exception reporter first ("report the
  // exception": the DOM world fires an error event at its global); the
  // console gets it unless the reporter says the page handled it. An
  // exception thrown while one is being reported goes to the console
  // alone.
  ScriptError TakeError();

  // What a world does with an exception its scripts did not catch, and
  // with a promise rejected with no handler by the end of a microtask
  // checkpoint: true when the page handled it (an error event's default
  // prevented, onerror returning true; an unhandledrejection event's
  // default prevented). Called with the context's realm entered.
  using ExceptionReporter =
      base::RepeatingCallback<bool(JS::HandleValue exception, const ScriptError& error)>;
  using RejectionReporter =
      base::RepeatingCallback<bool(JS::HandleObject promise, JS::HandleValue reason)>;
  void set_exception_reporter(ExceptionReporter reporter) {
    exception_reporter_ = std::move(reporter);
  }
  void set_rejection_reporter(RejectionReporter reporter) {
    rejection_reporter_ = std::move(reporter);
  }
  // A promise of this context was rejected with no handler and has none
  // still: reported to the rejection reporter, else to the console.
  void ReportUnhandledRejection(JS::HandleObject promise);

  // The context's module scripts (its document's module map), made on
  // first use; existing_modules() does not make it.
  ModuleMap* modules();
  ModuleMap* existing_modules() const { return modules_.get(); }

  // Per-embedder data kept with the context (for example the frame's DOM
  // wrappers); owned by the context, destroyed before the global goes.
  class Data {
   public:
    virtual ~Data() = default;
    virtual void Trace(JSTracer* tracer) {}
    // Names of the global the embedder makes on first use, as the lazy
    // globals are (looked up, set, defined, deleted or described): the
    // global's hooks ask here before the lazy globals' builders run.
    // Whether `id` is one still to be made (no engine call, no GC).
    virtual bool HasUnmadeGlobalName(JS::HandleId id) const { return false; }
    virtual bool HasUnmadeGlobalNames() const { return false; }
    // Makes `id` (defining it on the global) when it is one still to be
    // made; `made` says whether it was. False when out of memory.
    virtual bool MakeGlobalName(JSContext* cx, JS::HandleId id, bool* made) {
      *made = false;
      return true;
    }
    // Appends the names still to be made, in their order.
    virtual bool AppendUnmadeGlobalNames(JSContext* cx, JS::MutableHandleIdVector names) {
      return true;
    }
    // The window's child frame at `index` (its frames in the tree order of
    // their containers), as the global's own property of that index shows
    // it; undefined when there is none. False after an exception.
    virtual bool ChildWindowAt(JSContext* cx, uint32_t index, JS::MutableHandleValue window) {
      window.setUndefined();
      return true;
    }
  };
  void set_embedder_data(std::unique_ptr<Data> data) { embedder_data_ = std::move(data); }
  Data* embedder_data() const { return embedder_data_.get(); }

 private:
  struct FunctionData;

  ScriptContext(ScriptIsolate* isolate, int32_t world_id, std::string security_origin);
  // Compiles a classic script for this realm, through the isolate's cache
  // of compiled scripts as a script of `kind` (none: afresh); null with an
  // exception pending on failure.
  JSScript* CompileScript(const JS::CompileOptions& options, std::string_view source,
                          std::optional<CompiledScriptCache::Kind> kind);
  bool Init();
  static void TraceRoots(JSTracer* tracer, void* data);
  static bool CallNative(JSContext* cx, unsigned argc, JS::Value* vp);

 public:
  // The collector's finalizer of a native function's state holder.
  static void FinalizeFunctionData(JS::GCContext* gcx, JSObject* holder);

 private:
  static bool ConsoleMethod(JSContext* cx, unsigned argc, JS::Value* vp);
  bool InstallConsole();
  // Function.prototype.toString writes the platform's own script functions
  // as it writes natives ("function fetch() {\n    [native code]\n}"), as
  // they are the browser's: libraries that tell a native API from a
  // polyfill by its text (core-js, lodash's isNative) take them as native.
  // Every other function reads as the engine writes it.
  bool InstallFunctionToString();

  ScriptIsolate* const isolate_;
  const int32_t world_id_;
  std::string security_origin_;
  JS::Heap<JSObject*> global_;
  JS::Heap<JSObject*> private_holder_;
  // The lazy names not made yet, each to its builder (an object without a
  // prototype; null until the first one).
  JS::Heap<JSObject*> lazy_globals_;
  size_t lazy_global_count_ = 0;
  // The same for the engine's own lazy classes: what runs after one is
  // made (an object without a prototype; null until the first one).
  JS::Heap<JSObject*> standard_class_additions_;
  // The builders waiting for an interface or a member
  // (AddLazyImplementation), in the order they were added.
  struct LazyImplementation {
    std::string implemented;
    JS::Heap<JSObject*> builder;
  };
  std::vector<LazyImplementation> lazy_implementations_;
  // Set while OwnGlobalKeys lists the keys: the enumeration hook adds none.
  bool listing_own_keys_ = false;
  // The global's indices below this may be child windows it defined
  // (ForgetChildWindowIndices removes them, and only it may).
  uint32_t child_window_index_end_ = 0;
  bool forgetting_child_windows_ = false;
  // Defines the child window at `index` on the global, if there is one.
  enum class ChildWindowIndex { kDefined, kNone, kFailed };
  ChildWindowIndex DefineChildWindowIndex(uint32_t index);
  std::unique_ptr<Data> embedder_data_;
  std::unique_ptr<ModuleMap> modules_;
  probe::ProbeSink* probe_sink_ = nullptr;
  dom::Document* probe_document_ = nullptr;
  ExceptionReporter exception_reporter_;
  RejectionReporter rejection_reporter_;
  // Set while the reporters run: what throws then is not reported again.
  bool reporting_ = false;
  base::WeakPtrFactory<ScriptContext> weak_factory_{this};
};

// base::Value from a script value: JSON-like data converts (objects as
// dictionaries of their own enumerable properties, arrays as lists, up to
// a nesting depth of 100); undefined, functions, symbols and cycles give a
// none value. Inside the value's realm.
base::Value ToBaseValue(JSContext* cx, JS::HandleValue value);

// The same conversion held to limits it reports instead of cutting the
// value short: a native that hands the value on must not act on a
// truncated one.
// The defaults bound every conversion: a graph of objects that refer to
// each other (a framework's component, a page's own trap) would otherwise
// be walked once per path through it, outside any script budget.
struct ValueConversionLimits {
  int max_depth = 100;
  size_t max_values = 100000;
  // Texts and keys (as UTF-8), each value counting 8 bytes besides.
  size_t max_bytes = SIZE_MAX;
};
enum class ValueConversionError {
  kTooDeep,
  kTooManyValues,
  kTooLarge,
  // Reading the value threw (a page's getter, or no memory): the exception
  // is pending.
  kException,
};
base::expected<base::Value, ValueConversionError> ToBaseValueWithin(
    JSContext* cx, JS::HandleValue value, const ValueConversionLimits& limits);
// "nested too deeply", ...: for the messages pages see.
std::string_view ValueConversionErrorText(ValueConversionError error);
// A script value from a base::Value; false when the engine is out of memory.
bool FromBaseValue(JSContext* cx, const base::Value& value, JS::MutableHandleValue out);

// Makes the engine throw a new error of `type` (JSEXN_TYPEERR, ...) with
// `message`; always returns false, for natives to return.
bool ThrowError(JSContext* cx, JSExnType type, std::string_view message);

// UTF-8 text of a script string; empty on failure.
std::string ToUtf8(JSContext* cx, JSString* string);
// A script string from UTF-8 text; null on failure.
JSString* NewString(JSContext* cx, std::string_view utf8);

}  // namespace script

#endif  // RENDERER_BINDINGS_SCRIPT_CONTEXT_H_
