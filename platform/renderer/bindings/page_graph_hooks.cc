/*
 * Reports eval'd code, compiled attribute handlers, calls of wrapped engine builtins and uses of
 * generated Web APIs to the page graph agents on a context's probe sink. Script ids live in the
 * isolate's ScriptIds: compiling eval'd code files an id under the name its frames will carry, and
 * a later stack lookup ties that id to the engine's source id. A builtin is covered by a native
 * put in its place, which keeps the original in a reserved slot, calls it, then reports the
 * arguments and the outcome. Builtin and Web API reports both go through ReportScope, which stops
 * one report from starting another and carries a pending exception across.
 */
#include "renderer/bindings/page_graph_hooks.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <js/Principals.h>
#include <js/SavedFrameAPI.h>
#include <js/Stack.h>
#include <js/Symbol.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/logging.h"
#include "base/values.h"
#include "renderer/dom/document.h"
#include "base/strings/string_number_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/core/probe/page_graph_probe.h"

namespace script {
namespace {

// The isolate is kept as the context's private pointer; the result is null where none was set, so
// the callers here check it.
ScriptIsolate* IsolateOf(JSContext* cx) {
  return static_cast<ScriptIsolate*>(JS_GetContextPrivate(cx));
}

// --- eval and Function -------------------------------------------------------

// The engine asks before it compiles eval'd code or a Function
// constructor's body: the code gets its id and is reported; always allowed.
bool ReportCodeGeneration(JSContext* cx, JS::RuntimeCode kind, JS::HandleString code) {
  ScriptIsolate* isolate = IsolateOf(cx);
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  // Each of these cases skips only the report. The return value is the engine's permission to
  // compile, so it stays true on every path; false would make the page's eval throw.
  if (kind != JS::RuntimeCode::JS || !code || !isolate || !context ||
      !probe::PageGraphAgentsExist() || !context->probe_sink() ||
      !context->probe_sink()->HasPageGraphAgents()) {
    return true;
  }
  JS::AutoFilename filename;
  unsigned line = 0;
  // With no scripted caller there is no file and line to build the frame name from, so the code is
  // allowed to run without an id.
  if (!JS::DescribeScriptedCaller(cx, &filename, &line)) {
    JS_ClearPendingException(cx);
    return true;
  }
  const int32_t parent_script_id = ScriptContext::CurrentScriptId(cx);
  ScriptIsolate::ScriptIds& ids = isolate->script_ids();
  // The lookups below use 0 for "no known script", so the counter is raised before it is read:
  // from 0, the first id is 1.
  const int32_t script_id = ++ids.last_script_id;
  // The name the engine gives the frames of the code it compiles now.
  const std::string introduced = std::string(filename.get() ? filename.get() : "") + " line " +
                                 base::NumberToString(line) + " > ";
  for (const char* introducer : {"eval", "Function"}) {
    ids.eval_by_introduced_name[introduced + introducer] = {script_id, false};
  }
  probe::CompiledScript compiled;
  compiled.script_id = script_id;
  compiled.source = ToUtf8(cx, code);
  compiled.parent_script_id = parent_script_id;
  probe::Dispatch(context->probe_sink(), [&](probe::PageGraphAgent* agent) {
    agent->EvalScriptCompiled(context->probe_document(), compiled);
  });
  return true;
}

// The engine keeps the pointer it is given, so the struct has to have static lifetime. The second
// callback, which compares principals, is left null.
constexpr JSSecurityCallbacks kSecurityCallbacks = {&ReportCodeGeneration, nullptr};

}  // namespace

// The isolate's flag makes this a one-time step: later calls return at once, whichever context
// they come for. It covers all realms of the isolate's context, and ReportCodeGeneration then
// picks out those with agents.
void EnableEvalReporting(ScriptIsolate* isolate) {
  if (!isolate || isolate->script_ids().eval_reporting) {
    return;
  }
  isolate->script_ids().eval_reporting = true;
  JS_SetSecurityCallbacks(isolate->cx(), &kSecurityCallbacks);
}

// Finds the eval id of the code running now from the top stack frame alone. The empty-map test
// comes first because capturing a stack costs far more than the test, and this way a page that has
// compiled no eval'd code does not pay for it.
int32_t EvalScriptIdOfCaller(JSContext* cx, ScriptIsolate::ScriptIds& ids) {
  if (ids.eval_by_introduced_name.empty()) {
    return 0;
  }
  JS::RootedObject frame(cx);
  if (!JS::CaptureCurrentStack(cx, &frame, JS::StackCapture(JS::MaxFrames(1))) || !frame) {
    JS_ClearPendingException(cx);
    return 0;
  }
  return EvalScriptIdOfFrame(cx, ids, frame);
}

// Maps a saved frame to the id given at compile time, or 0 when the frame is not from known eval'd
// code. It also changes state: the first frame seen under a newly filed name claims that name's id
// for its source id.
int32_t EvalScriptIdOfFrame(JSContext* cx, ScriptIsolate::ScriptIds& ids,
                            JS::HandleObject frame) {
  if (ids.eval_by_introduced_name.empty()) {
    return 0;
  }
  uint32_t source_id = 0;
  JS::RootedString source(cx);
  // Both are needed: the name is all that was known at compile time, but code compiled twice from
  // one line shares it, while the source id tells the two apart. A frame that yields either one
  // not at all counts as unknown.
  if (JS::GetSavedFrameSourceId(cx, nullptr, frame, &source_id,
                                JS::SavedFrameSelfHosted::Exclude) != JS::SavedFrameResult::Ok ||
      JS::GetSavedFrameSource(cx, nullptr, frame, &source, JS::SavedFrameSelfHosted::Exclude) !=
          JS::SavedFrameResult::Ok ||
      !source) {
    return 0;
  }
  // Looked up before the map may be written to below; the branch that inserts returns without
  // touching this iterator, which an insertion could leave stale.
  auto known = ids.eval_by_source_id.find(source_id);
  const std::string name = ToUtf8(cx, source);
  auto named = ids.eval_by_introduced_name.find(name);
  // A compilation of that name not yet seen running is the code running
  // now (eval runs its code before it returns); otherwise the code keeps
  // the id it was first seen with (a function it made, called later).
  if (named != ids.eval_by_introduced_name.end() && !named->second.seen_running) {
    named->second.seen_running = true;
    ids.eval_by_source_id[source_id] = named->second.script_id;
    return named->second.script_id;
  }
  return known == ids.eval_by_source_id.end() ? 0 : known->second;
}

// Gives the handler's script an id and tells the agents which element and attribute it belongs to.
// Without agents it returns before AssignPageScriptId, so no id is assigned from here.
void ReportAttributeHandlerCompiled(JSContext* cx, ScriptContext* context, dom::Element* element,
                                    std::string_view name, std::string_view source,
                                    JS::HandleFunction function) {
  if (!context || !element || !function || !probe::PageGraphAgentsExist() ||
      !context->probe_sink() || !context->probe_sink()->HasPageGraphAgents()) {
    return;
  }
  // Null for a function with no script of its own, such as a native; there is then nothing to
  // attach an id to.
  JS::RootedScript script(cx, JS_GetFunctionScript(cx, function));
  if (!script) {
    JS_ClearPendingException(cx);
    return;
  }
  const std::string resource_name =
      context->probe_document() ? context->probe_document()->url() : std::string();
  const int32_t script_id =
      ScriptContext::AssignPageScriptId(context->isolate(), script, resource_name, source);
  probe::Dispatch(context->probe_sink(), [&](probe::PageGraphAgent* agent) {
    agent->AttributeHandlerCompiled(element, name, source, script_id);
  });
}

// Gives the line and column of the running code, but only if the top frame belongs to `script_id`;
// a frame of another script gives nullopt rather than a position in the wrong source. Ids of 0 or
// less are refused up front, because 0 is also what an unknown frame resolves to below and the two
// would otherwise match.
std::optional<ScriptPosition> CallerPositionIn(JSContext* cx, int32_t script_id) {
  ScriptIsolate* isolate = IsolateOf(cx);
  if (!isolate || script_id <= 0 || !JS::GetCurrentRealmOrNull(cx)) {
    return std::nullopt;
  }
  JS::RootedObject frame(cx);
  if (!JS::CaptureCurrentStack(cx, &frame, JS::StackCapture(JS::MaxFrames(1))) || !frame) {
    JS_ClearPendingException(cx);
    return std::nullopt;
  }
  uint32_t source_id = 0;
  ScriptPosition position;
  if (JS::GetSavedFrameSourceId(cx, nullptr, frame, &source_id,
                                JS::SavedFrameSelfHosted::Exclude) != JS::SavedFrameResult::Ok ||
      JS::GetSavedFrameLine(cx, nullptr, frame, &position.line,
                            JS::SavedFrameSelfHosted::Exclude) != JS::SavedFrameResult::Ok ||
      JS::GetSavedFrameColumn(cx, nullptr, frame, &position.column,
                              JS::SavedFrameSelfHosted::Exclude) != JS::SavedFrameResult::Ok) {
    return std::nullopt;
  }
  const ScriptIsolate::ScriptIds& ids = isolate->script_ids();
  auto eval = ids.eval_by_source_id.find(source_id);
  auto page = ids.by_source_id.find(source_id);
  // Eval'd code is looked for before page scripts. Only source ids are used here, not names, so
  // eval'd code is recognised once its source id has been recorded, as EvalScriptIdOfFrame does on
  // first sight.
  const int32_t frame_script_id = eval != ids.eval_by_source_id.end() ? eval->second
                                  : page != ids.by_source_id.end()    ? page->second
                                                                      : 0;
  if (frame_script_id != script_id) {
    return std::nullopt;
  }
  return position;
}

// --- builtins ----------------------------------------------------------------

namespace {

// Slots of a reporting native: the original function and its name's index.
constexpr size_t kOriginalSlot = 0;
// Holds an index into kBuiltIns, stored as a plain int32 value, from which the call looks up the
// name to report.
constexpr size_t kNameSlot = 1;

// What the page graph shows of a value, computed without running page
// code: primitives as the engine prints them, symbols as Symbol(desc),
// objects by their class.
std::string DisplayString(JSContext* cx, JS::HandleValue value) {
  // Symbols have to be handled before the general conversion at the end, since JS::ToString throws
  // a TypeError for them. One without a description shows as "Symbol()".
  if (value.isSymbol()) {
    JS::RootedSymbol symbol(cx, value.toSymbol());
    JSString* description = JS::GetSymbolDescription(symbol);
    return "Symbol(" + (description ? ToUtf8(cx, description) : std::string()) + ")";
  }
  // Objects return from this branch and do not reach JS::ToString, which would call the page's own
  // toString or valueOf. A Date shows as "[object Date]", and anything callable, classes included,
  // as "function".
  if (value.isObject()) {
    JS::RootedObject object(cx, &value.toObject());
    if (JS::IsCallable(object)) {
      return "function";
    }
    const JSClass* clasp = JS::GetClass(object);
    return std::string("[object ") + (clasp && clasp->name ? clasp->name : "Object") + "]";
  }
  if (value.isString()) {
    return ToUtf8(cx, value.toString());
  }
  // What is left is undefined, null, booleans, numbers and BigInts, whose conversion runs no page
  // code. It can still fail for lack of memory, which gives an empty string and leaves no
  // exception behind.
  JS::RootedString string(cx, JS::ToString(cx, value));
  if (!string) {
    JS_ClearPendingException(cx);
    return std::string();
  }
  return ToUtf8(cx, string);
}

// One row of the table below. A row's position in the table is the index its wrapper carries, so
// it is fixed for the life of the process.
struct BuiltIn {
  const char* owner;  // a global's name; "Date.prototype" and the like
  const char* member;  // null: the owner itself (a constructor)
  const char* name;    // as the page graph names it
  // True when the member is an accessor, so that its getter is wrapped instead of a value. Reading
  // Intl.DateTimeFormat.prototype.format is then what gets reported, not calls of the function it
  // returns.
  bool getter = false;
};

// The owners are looked up on the global; a member the engine lacks is
// skipped.
constexpr BuiltIn kBuiltIns[] = {
    {"JSON", "parse", "JsonParse"},
    {"JSON", "stringify", "JsonStringify"},
    {"JSON", "rawJSON", "JsonRawJson"},
    {"JSON", "isRawJSON", "JsonIsRawJson"},
    {"Date", "now", "DateNow"},
    {"Date", "parse", "DateParse"},
    {"Date", "UTC", "DateUTC"},
    {"Date.prototype", "getYear", "DatePrototypeGetYear"},
    {"Date.prototype", "setDate", "DatePrototypeSetDate"},
    {"Date.prototype", "setFullYear", "DatePrototypeSetFullYear"},
    {"Date.prototype", "setHours", "DatePrototypeSetHours"},
    {"Date.prototype", "setMilliseconds", "DatePrototypeSetMilliseconds"},
    {"Date.prototype", "setMinutes", "DatePrototypeSetMinutes"},
    {"Date.prototype", "setMonth", "DatePrototypeSetMonth"},
    {"Date.prototype", "setSeconds", "DatePrototypeSetSeconds"},
    {"Date.prototype", "setTime", "DatePrototypeSetTime"},
    {"Date.prototype", "setUTCDate", "DatePrototypeSetUTCDate"},
    {"Date.prototype", "setUTCFullYear", "DatePrototypeSetUTCFullYear"},
    {"Date.prototype", "setUTCHours", "DatePrototypeSetUTCHours"},
    {"Date.prototype", "setUTCMilliseconds", "DatePrototypeSetUTCMilliseconds"},
    {"Date.prototype", "setUTCMinutes", "DatePrototypeSetUTCMinutes"},
    {"Date.prototype", "setUTCMonth", "DatePrototypeSetUTCMonth"},
    {"Date.prototype", "setUTCSeconds", "DatePrototypeSetUTCSeconds"},
    {"Date.prototype", "setYear", "DatePrototypeSetYear"},
    {"Date.prototype", "toDateString", "DatePrototypeToDateString"},
    {"Date.prototype", "toISOString", "DatePrototypeToISOString"},
    {"Date.prototype", "toJSON", "DatePrototypeToJson"},
    {"Date.prototype", "toLocaleDateString", "DatePrototypeToLocaleDateString"},
    {"Date.prototype", "toLocaleString", "DatePrototypeToLocaleString"},
    {"Date.prototype", "toLocaleTimeString", "DatePrototypeToLocaleTimeString"},
    {"Date.prototype", "toString", "DatePrototypeToString"},
    {"Date.prototype", "toTemporalInstant", "DatePrototypeToTemporalInstant"},
    {"Date.prototype", "toTimeString", "DatePrototypeToTimeString"},
    {"Date.prototype", "toUTCString", "DatePrototypeToUTCString"},
    {"Intl.DateTimeFormat", "supportedLocalesOf", "DateTimeFormatSupportedLocalesOf"},
    {"Intl.DateTimeFormat.prototype", "format", "DateTimeFormatPrototypeFormat", true},
    {"Intl.DateTimeFormat.prototype", "formatToParts", "DateTimeFormatPrototypeFormatToParts"},
    {"Intl.DateTimeFormat.prototype", "formatRange", "DateTimeFormatPrototypeFormatRange"},
    {"Intl.DateTimeFormat.prototype", "formatRangeToParts",
     "DateTimeFormatPrototypeFormatRangeToParts"},
    {"Intl.DateTimeFormat.prototype", "resolvedOptions",
     "DateTimeFormatPrototypeResolvedOptions"},
    // Constructors last: their prototypes' members are wrapped by then.
    {"Date", nullptr, "DateConstructor"},
    {"Intl.DateTimeFormat", nullptr, "DateTimeFormatConstructor"},
};

// One report of a wrapped call: the context it goes to (null: none, or a
// report is being made already), with the call's pending exception (when
// the original threw) kept aside while the values are made and put back
// after.
class ReportScope {
 public:
  // Sets up a report only if every check passes; otherwise context() stays null and the caller
  // must return without making any values.
  explicit ReportScope(JSContext* cx) : cx_(cx), exception_(cx) {
    ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
    if (!context || !probe::PageGraphAgentsExist() || !context->probe_sink() ||
        probe::ScopedWebApiReport::InProgress()) {
      return;
    }
    threw_ = JS_IsExceptionPending(cx);
    // If the exception cannot be fetched, context_ is still null, so there is no report and the
    // destructor leaves the engine's state alone.
    if (threw_ && !JS_GetPendingException(cx, &exception_)) {
      return;
    }
    // The conversions made for the report call into the engine, which expects no exception
    // pending, and their own failures are cleared, which would lose the script's exception if it
    // were still there.
    JS_ClearPendingException(cx);
    reporting_.emplace();
    // Set last, because the destructor takes a non-null context_ to mean that the exception was
    // taken out and must go back.
    context_ = context;
  }
  ReportScope(const ReportScope&) = delete;
  ReportScope& operator=(const ReportScope&) = delete;
  ~ReportScope() {
    if (context_ && threw_) {
      JS_SetPendingException(cx_, exception_);
    }
  }

  ScriptContext* context() const { return context_; }
  bool threw() const { return threw_; }
  // Undefined unless threw() is true.
  JS::HandleValue exception() const { return exception_; }

 private:
  JSContext* const cx_;
  JS::RootedValue exception_;
  bool threw_ = false;
  ScriptContext* context_ = nullptr;
  std::optional<probe::ScopedWebApiReport> reporting_;
};

// Runs after the original has returned, with `result` empty if it failed. Arguments are shown as
// they are at that point, so an object the call changed is described after the change.
void ReportBuiltInCall(JSContext* cx, const BuiltIn& builtin, const JS::CallArgs& args,
                       std::optional<JS::HandleValue> result) {
  ReportScope scope(cx);
  ScriptContext* context = scope.context();
  if (!context) {
    return;
  }
  std::vector<std::string> arguments;
  arguments.reserve(args.length());
  for (unsigned i = 0; i < args.length(); ++i) {
    arguments.push_back(DisplayString(cx, args[i]));
  }
  std::optional<std::string> result_text;
  // A thrown value takes the result's place in the report. An undefined result gives no text at
  // all, and so does a call that failed with no exception pending, as when the engine stops a
  // script.
  if (scope.threw()) {
    result_text = DisplayString(cx, scope.exception());
  } else if (result && !result->isUndefined()) {
    result_text = DisplayString(cx, *result);
  }
  probe::Dispatch(context->probe_sink(), [&](probe::PageGraphAgent* agent) {
    agent->BuiltInCalled(context->probe_document(), builtin.name, arguments, result_text);
  });
}

// Calls (or constructs with) `original` as the wrapper was called: the
// same receiver, arguments and new target; the result in the wrapper's.
bool CallOriginal(JSContext* cx, JS::CallArgs& args, JS::HandleValue original) {
  const JS::HandleValueArray arguments =
      JS::HandleValueArray::fromMarkedLocation(args.length(), args.array());
  // The new target is passed on so that subclasses work: for `class D extends Date`, `new D()`
  // must produce an object with D's prototype. Date called without `new` takes the path below
  // instead and returns a string, as the original does.
  if (args.isConstructing()) {
    JS::RootedObject new_target(cx, &args.newTarget().toObject());
    JS::RootedObject made(cx);
    if (!JS::Construct(cx, original, new_target, arguments, &made)) {
      return false;
    }
    args.rval().setObject(*made);
    return true;
  }
  JS::RootedValue self(cx, args.thisv());
  JS::RootedValue out(cx);
  if (!JS::Call(cx, self, original, arguments, &out)) {
    return false;
  }
  args.rval().set(out);
  return true;
}

bool CallReportingBuiltIn(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  // Read before the result takes the callee's place.
  JS::RootedValue original(cx, js::GetFunctionNativeReserved(&args.callee(), kOriginalSlot));
  const int32_t index = js::GetFunctionNativeReserved(&args.callee(), kNameSlot).toInt32();
  // The original runs before any ReportScope is open, so wrapped builtins it calls report
  // themselves, and do so first. JSON.stringify of an object holding a Date reports toISOString,
  // then toJSON, then stringify.
  const bool ok = CallOriginal(cx, args, original);
  if (index >= 0 && static_cast<size_t>(index) < std::size(kBuiltIns)) {
    ReportBuiltInCall(cx, kBuiltIns[index], args,
                      ok ? std::optional<JS::HandleValue>(args.rval()) : std::nullopt);
  }
  // The original's own outcome, whatever became of the report; after a throw, ReportScope has put
  // the exception back by now.
  return ok;
}

// `path` ("Intl.DateTimeFormat.prototype") from the global; null (no
// exception) when a step is missing or not an object.
JSObject* Lookup(JSContext* cx, JS::HandleObject global, std::string_view path) {
  // An empty path gives the starting object itself. "Intl.DateTimeFormat.prototype" is taken in
  // three steps, Intl, DateTimeFormat and prototype, each read from the object the last one gave;
  // functions count as objects, so constructors can be stepped through.
  JS::RootedObject object(cx, global);
  while (!path.empty()) {
    const size_t dot = path.find('.');
    const std::string part(path.substr(0, dot));
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, object, part.c_str(), &value) || !value.isObject()) {
      JS_ClearPendingException(cx);
      return nullptr;
    }
    object = &value.toObject();
  }
  return object;
}

// A native of `original`'s name and length that calls it and reports.
JSObject* MakeReportingNative(JSContext* cx, JS::HandleObject original, const char* name,
                              int32_t index, bool constructor, JSNative native) {
  // Pages can read a function's length, so the wrapper takes the original's. A length that is
  // missing or not an int32 becomes 0, and a negative one is raised to 0 before the cast to
  // unsigned.
  JS::RootedValue length(cx);
  if (!JS_GetProperty(cx, original, "length", &length) || !length.isInt32()) {
    JS_ClearPendingException(cx);
    length.setInt32(0);
  }
  JSFunction* function = js::NewFunctionWithReserved(
      cx, native, static_cast<unsigned>(std::max(0, length.toInt32())),
      constructor ? JSFUN_CONSTRUCTOR : 0, name);
  if (!function) {
    return nullptr;
  }
  // The bare pointer is enough here, as nothing between this line and the return allocates.
  // Callers root the result.
  JSObject* object = JS_GetFunctionObject(function);
  // The slot is traced with the wrapper, so it keeps the original alive after the wrapper has
  // replaced it on its owner.
  js::SetFunctionNativeReserved(object, kOriginalSlot, JS::ObjectValue(*original));
  js::SetFunctionNativeReserved(object, kNameSlot, JS::Int32Value(index));
  return object;
}

// Puts the reporting native in the member's place, with the member's own
// attributes.
bool WrapMember(JSContext* cx, JS::HandleObject global, const BuiltIn& builtin, int32_t index) {
  // A missing owner, a missing member or one of an unexpected kind returns true, leaving the
  // engine as it was; false means a real engine failure with its exception pending.
  JS::RootedObject owner(cx, Lookup(cx, global, builtin.owner));
  if (!owner) {
    return true;
  }
  JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> found(cx);
  // Looks at own properties only, so a member the owner merely inherits is left alone and no new
  // property is added to shadow it.
  if (!JS_GetOwnPropertyDescriptor(cx, owner, builtin.member, &found)) {
    return false;
  }
  if (found.isNothing()) {
    return true;
  }
  JS::Rooted<JS::PropertyDescriptor> descriptor(cx, *found);
  JSObject* raw_original = nullptr;
  if (builtin.getter) {
    raw_original = descriptor.hasGetter() ? descriptor.getter().get() : nullptr;
  } else {
    if (!descriptor.hasValue() || !descriptor.value().isObject()) {
      return true;
    }
    raw_original = &descriptor.value().toObject();
  }
  // Rooted before the next call that can allocate; the raw pointer above is only carried across
  // the branches.
  JS::RootedObject original(cx, raw_original);
  if (!original || !JS::IsCallable(original)) {
    return true;
  }
  JS::RootedObject wrapper(
      cx, MakeReportingNative(cx, original, builtin.member, index, false, &CallReportingBuiltIn));
  if (!wrapper) {
    return false;
  }
  // Only the function in the descriptor changes. Its enumerable, configurable and, for a value,
  // writable flags are those just read, and a getter's setter stays beside it, so a page listing
  // properties sees the same shape.
  if (builtin.getter) {
    descriptor.setGetter(wrapper);
  } else {
    JS::RootedValue wrapper_value(cx, JS::ObjectValue(*wrapper));
    descriptor.setValue(wrapper_value);
  }
  JS::RootedString member(cx, JS_AtomizeAndPinString(cx, builtin.member));
  JS::RootedId id(cx);
  return member && JS_StringToId(cx, member, &id) &&
         JS_DefinePropertyById(cx, owner, id, descriptor);
}

// The constructor `path` ("Date", "Intl.DateTimeFormat") replaced by a
// reporting one: same prototype (whose constructor becomes the new one),
// same statics, under the same name on its owner.
bool WrapConstructor(JSContext* cx, JS::HandleObject global, std::string_view path,
                     int32_t index, JSNative native) {
  // Splits at the last dot: "Intl.DateTimeFormat" gives owner "Intl" and name "DateTimeFormat";
  // "Date" has no dot, so its owner is the global.
  const size_t dot = path.rfind('.');
  const std::string owner_path(dot == std::string_view::npos ? "" : path.substr(0, dot));
  const std::string name(dot == std::string_view::npos ? path : path.substr(dot + 1));
  JS::RootedObject owner(cx, owner_path.empty() ? global.get() : Lookup(cx, global, owner_path));
  JS::RootedObject original(cx, owner ? Lookup(cx, owner, name) : nullptr);
  if (!original || !JS::IsConstructor(original)) {
    return true;
  }
  JS::RootedObject wrapper(cx, MakeReportingNative(cx, original, name.c_str(), index, true, native));
  if (!wrapper) {
    return false;
  }
  // The statics (now, parse, UTC, supportedLocalesOf: wrapped already) and
  // the prototype, with their attributes.
  JS::RootedIdVector keys(cx);
  // Own keys only, with non-enumerable ones and symbols included; the builtin statics are
  // non-enumerable and would be missed by a plain listing.
  if (!js::GetPropertyKeys(cx, original, JSITER_OWNONLY | JSITER_HIDDEN | JSITER_SYMBOLS,
                           &keys)) {
    return false;
  }
  for (size_t i = 0; i < keys.length(); ++i) {
    JS::RootedId key(cx, keys[i]);
    if (key.isString()) {
      bool is_length = false;
      bool is_name = false;
      if (!JS_StringEqualsLiteral(cx, key.toString(), "length", &is_length) ||
          !JS_StringEqualsLiteral(cx, key.toString(), "name", &is_name)) {
        return false;
      }
      // MakeReportingNative has already given the wrapper its own length and name, so these two
      // are not copied over.
      if (is_length || is_name) {
        continue;
      }
    }
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> found(cx);
    if (!JS_GetOwnPropertyDescriptorById(cx, original, key, &found)) {
      return false;
    }
    if (found.isSome()) {
      JS::Rooted<JS::PropertyDescriptor> descriptor(cx, *found);
      // Copied as a descriptor, so an accessor is carried over without being run. The prototype
      // comes across here too, which makes objects from either constructor pass `instanceof` for
      // the other.
      if (!JS_DefinePropertyById(cx, wrapper, key, descriptor)) {
        return false;
      }
    }
  }
  JS::RootedValue prototype(cx);
  if (!JS_GetProperty(cx, original, "prototype", &prototype)) {
    return false;
  }
  if (prototype.isObject()) {
    JS::RootedObject prototype_object(cx, &prototype.toObject());
    JS::RootedValue wrapper_value(cx, JS::ObjectValue(*wrapper));
    // Without this, `new Date().constructor` would still be the original and would not equal the
    // page's Date. Attributes of 0 mean writable, configurable and not enumerable, as a builtin's
    // constructor property is.
    if (!JS_DefineProperty(cx, prototype_object, "constructor", wrapper_value, 0)) {
      return false;
    }
  }
  // The swap comes last, so a failure while copying leaves the original constructor in place on
  // its owner.
  JS::RootedValue wrapper_value(cx, JS::ObjectValue(*wrapper));
  return JS_DefineProperty(cx, owner, name.c_str(), wrapper_value, 0);
}

// --- Web APIs ----------------------------------------------------------------

// Window.fetch, XMLHttpRequest.send, Storage and Document.cookie are told
// by the natives behind them; every other reported Web API by its
// generated glue ([PageGraphReported] in the IDL), through
// ReportGeneratedWebApiUse.

// A value as the report holds it, made without running page code.
base::Value ReportedValue(JSContext* cx, JS::HandleValue value) {
  if (value.isBoolean()) {
    return base::Value(value.toBoolean());
  }
  // Tested before the general number case so that whole numbers stay integers: 3 is reported as
  // the integer 3 and 0.5 as a double.
  if (value.isInt32()) {
    return base::Value(value.toInt32());
  }
  if (value.isNumber()) {
    // NaN and the infinities go as text such as "NaN", since JSON has no number for them.
    return std::isfinite(value.toNumber()) ? base::Value(value.toNumber())
                                           : base::Value(DisplayString(cx, value));
  }
  if (value.isNullOrUndefined()) {
    return base::Value();
  }
  return base::Value(DisplayString(cx, value));
}

// Shapes the report by the kind of use: a getter has no arguments listed and a setter has no
// result. Unlike a builtin's report, a failed call here has no result either; the thrown value is
// not shown.
void ReportWebApiUse(JSContext* cx, std::string_view name, WebApiUse kind,
                     const JS::CallArgs& args, std::optional<JS::HandleValue> result) {
  ReportScope scope(cx);
  ScriptContext* context = scope.context();
  if (!context) {
    return;
  }
  base::Value::Dict receiver;
  // Chosen by the name's prefix alone, so all members reported as "Document." something carry the
  // document's URL; other names get an empty receiver.
  if (name.starts_with("Document.") && context->probe_document()) {
    receiver.Set("cookie_url", context->probe_document()->url());
  }
  base::Value::List arguments;
  if (kind != WebApiUse::kGetter) {
    for (unsigned i = 0; i < args.length(); ++i) {
      arguments.Append(ReportedValue(cx, args[i]));
    }
  }
  std::optional<base::Value> reported_result;
  // A call that returned undefined still has a result, an empty value; only a setter or a failed
  // call reports none.
  if (kind != WebApiUse::kSetter && result) {
    reported_result = ReportedValue(cx, *result);
  }
  probe::Dispatch(context->probe_sink(), [&](probe::PageGraphAgent* agent) {
    agent->WebApiUsed(context->probe_document(), name, receiver, arguments,
                      reported_result);
  });
}

}  // namespace

// To be called once the native has finished, while args.rval() holds its result. With `ok` false
// that slot has no meaningful value, so it is not read.
void ReportGeneratedWebApiUse(JSContext* cx, const char* name, WebApiUse use,
                              const JS::CallArgs& args, bool ok) {
  if (!probe::PageGraphAgentsExist()) {
    return;
  }
  ReportWebApiUse(cx, name, use, args,
                  ok ? std::optional<JS::HandleValue>(args.rval()) : std::nullopt);
}

// Wraps the builtins in this context's realm, one table row at a time. A second run on the same
// context would wrap the wrappers, and each call would then be reported twice.
bool InstallBuiltInReporting(ScriptContext* context) {
  JSContext* cx = context->cx();
  ContextScope scope(context);
  JS::RootedObject global(cx, context->global());
  for (size_t i = 0; i < std::size(kBuiltIns); ++i) {
    const BuiltIn& builtin = kBuiltIns[i];
    const int32_t index = static_cast<int32_t>(i);
    // Table order matters: WrapConstructor copies the statics as it finds them, so WrapMember must
    // have replaced Date.now and the like first.
    const bool ok = builtin.member ? WrapMember(cx, global, builtin, index)
                                   : WrapConstructor(cx, global, builtin.owner, index,
                                                     &CallReportingBuiltIn);
    // Stops at the first engine failure with the exception cleared. The rows already done stay
    // wrapped and keep working.
    if (!ok) {
      JS_ClearPendingException(cx);
      return false;
    }
  }
  return true;
}

}  // namespace script
