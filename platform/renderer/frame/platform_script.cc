#include "renderer/frame/render_frame.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/animation_binding.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/language_builtin_natives.h"
#include "renderer/frame/structured_clone_binding.h"

#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/Promise.h>

#include <iterator>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/strings/strcat.h"
#include "renderer/bindings/adopted_style_sheets.h"
#include "renderer/bindings/dom_exception.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/mutation_observers.h"
#include "renderer/bindings/node_lists.h"
#include "renderer/bindings/node_wrapper_result.h"
#include "renderer/bindings/script_context.h"
#include "renderer/bindings/style_bindings.h"
#include "renderer/dom/document.h"
#include "renderer/dom/form_controls.h"
#include "renderer/dom/html_parser.h"
#include "renderer/dom/shadow_tree.h"
#include "renderer/dom/style_sheet.h"
#include "renderer/dom/xml_parser.h"
#include "renderer/dom/xml_serializer.h"
#include "renderer/frame/dom_rect.h"
#include "renderer/frame/dialog_element.h"
#include "renderer/frame/editing_binding.h"
#include "renderer/frame/element_focus.h"
#include "renderer/frame/fonts_binding.h"
#include "renderer/frame/form_submission.h"
#include "renderer/frame/json_parse_binding.h"
#include "renderer/frame/live_range_natives.h"
#include "renderer/frame/text_decoder_natives.h"
#include "renderer/frame/url_binding.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {
namespace {

// Each world runs the prelude once, as a script of its own: a function of
// the global that captures the builtins and answers what it lends the
// bodies (its top-level names, platform_scripts::kPreludeLent, in an
// object without a prototype). Each body is a script of its own, a
// function of its natives and of that object, so a world instantiates only
// the bodies it runs. Each script compiles once per isolate (the
// compiled-script cache) and is instantiated in every world that runs it.

// Where a world keeps what its prelude lends.
constexpr std::string_view kPreludeLentKey = "platform prelude";

// (function(global, registerLazyGlobal, newDomException, domExceptionNameOf,
//           transferArrayBufferOf, addPromiseReactionsOf, segmentText, transferArrayBufferTo,
//           arrayBufferDetached, runLazyBuiltins, defineLazyBuiltins) {
//    prelude; { builtins } return {__proto__: null, global, registerLazyGlobal, ...}; })
const std::string& PreludeSource() {
  static const std::string* const source = new std::string(base::StrCat(
      {"(function(global, registerLazyGlobal, newDomException, domExceptionNameOf, "
       "transferArrayBufferOf, addPromiseReactionsOf, segmentText, transferArrayBufferTo, "
       "arrayBufferDetached, runLazyBuiltins, defineLazyBuiltins) {\n"
       "'use strict';\n",
       platform_scripts::kPrelude, "\n{\n", platform_scripts::kBuiltinsScript,
       "\n}\nreturn {__proto__: null, global, registerLazyGlobal, ", platform_scripts::kPreludeLent,
       "};\n})"}));
  return *source;
}

// 'use strict'; (function(natives, {global, registerLazyGlobal, ...}) {{
//    body }})
// The body is a block, where its declarations may shadow what the prelude
// lends; its first line is the script's first.
std::string BodySource(std::string_view body) {
  return base::StrCat({"'use strict';(function(natives, {global, registerLazyGlobal, ",
                       platform_scripts::kPreludeLent, "}) {{", body, "\n}})"});
}

// registerLazyGlobal(builder, name): the global makes `name` by calling
// `builder` on its first use (ScriptContext::AddLazyGlobal). Answers false,
// registering nothing, when the global already has the name.
bool RegisterLazyGlobalNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  JS::HandleValue builder = args.args().get(0);
  JS::HandleValue name = args.args().get(1);
  if (!builder.isObject() || !JS::IsCallable(&builder.toObject()) || !name.isString()) {
    return args.ThrowTypeError("registerLazyGlobal: a function and a name");
  }
  JS::RootedId id(cx);
  bool present = false;
  if (!JS_ValueToId(cx, name, &id) || !args.context()->HasOwnGlobalName(id, &present)) {
    return false;
  }
  JS::RootedObject builder_object(cx, &builder.toObject());
  if (present) {
    args.args().rval().setBoolean(false);
    return true;
  }
  if (!args.context()->AddLazyGlobal(id, builder_object)) {
    return false;
  }
  args.args().rval().setBoolean(true);
  return true;
}

// newDomException(name, message): a DOMException of the world's (two
// strings: the prelude's domError converts them).
bool NewDomExceptionNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (!args.args().get(0).isString() || !args.args().get(1).isString()) {
    return args.ThrowTypeError("newDomException: a name and a message");
  }
  JS::RootedString name(cx, args.args()[0].toString());
  JS::RootedString message(cx, args.args()[1].toString());
  JSObject* exception = script::NewDomException(cx, name, message);
  if (!exception) {
    return false;
  }
  args.args().rval().setObject(*exception);
  return true;
}

// domExceptionNameOf(value): a DOMException's own name, else undefined.
bool DomExceptionNameOfNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  JS::HandleValue value = args.args().get(0);
  std::optional<script::DomExceptionFields> fields =
      value.isObject() ? script::DomExceptionFieldsOf(cx, &value.toObject()) : std::nullopt;
  args.args().rval().setUndefined();
  if (fields) {
    JSString* name = script::NewString(cx, fields->name);
    if (!name) {
      return false;
    }
    args.args().rval().setString(name);
  }
  return true;
}

// transferArrayBufferOf(buffer): a new ArrayBuffer of `buffer`'s contents,
// `buffer` left detached (a stream's view handed on can no longer be read
// or written by whoever gave it). A value that is no ArrayBuffer, a shared
// one, one already detached or one that cannot be detached (a wasm
// memory's) is a TypeError.
bool TransferArrayBufferNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  JS::HandleValue value = args.args().get(0);
  JS::RootedObject buffer(cx, value.isObject() ? &value.toObject() : nullptr);
  if (!buffer || !JS::IsArrayBufferObject(buffer) || JS::IsDetachedArrayBufferObject(buffer)) {
    return args.ThrowTypeError("The buffer is detached or is not an ArrayBuffer.");
  }
  const size_t length = JS::GetArrayBufferByteLength(buffer);
  JSObject* moved = nullptr;
  if (length == 0) {
    if (!JS::DetachArrayBuffer(cx, buffer)) {
      return false;
    }
    moved = JS::NewArrayBuffer(cx, 0);
  } else {
    void* contents = JS::StealArrayBufferContents(cx, buffer);
    if (!contents) {
      return false;
    }
    moved = JS::NewArrayBufferWithContents(cx, length, contents);
    if (!moved) {
      JS_free(cx, contents);
    }
  }
  if (!moved) {
    return false;
  }
  args.args().rval().setObject(*moved);
  return true;
}

// addPromiseReactionsOf(promise, onFulfilled, onRejected): runs one of the
// two (each a function or undefined) when `promise` settles, as then()
// would, but without asking the promise for its constructor (which a page
// may have replaced) and without making a promise of the reaction; the
// promise counts as handled. False for a value that is no promise.
bool AddPromiseReactionsNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  JS::HandleValue value = args.args().get(0);
  JS::RootedObject promise(cx, value.isObject() ? &value.toObject() : nullptr);
  if (!promise || !JS::IsPromiseObject(promise)) {
    args.args().rval().setBoolean(false);
    return true;
  }
  JS::RootedObject reactions[2] = {JS::RootedObject(cx), JS::RootedObject(cx)};
  for (int i = 0; i < 2; ++i) {
    JS::HandleValue handler = args.args().get(i + 1);
    if (handler.isObject() && JS::IsCallable(&handler.toObject())) {
      reactions[i] = &handler.toObject();
    } else if (!handler.isUndefined()) {
      return args.ThrowTypeError("addPromiseReactionsOf: a reaction is a function or undefined");
    }
  }
  if (!JS::AddPromiseReactionsIgnoringUnhandledRejection(cx, promise, reactions[0], reactions[1])) {
    return false;
  }
  args.args().rval().setBoolean(true);
  return true;
}

// The natives the prelude takes besides the global (registerLazyGlobal,
// newDomException, domExceptionNameOf, transferArrayBufferOf,
// addPromiseReactionsOf, and the language builtins' natives), appended to
// `argv`; false when out of memory.
bool AppendPreludeNatives(script::ScriptContext* context, JS::MutableHandleValueVector argv) {
  static constexpr struct {
    const char* name;
    unsigned length;
    bool (*native)(script::ScriptArguments&);
  } kNatives[] = {{"registerLazyGlobal", 2, &RegisterLazyGlobalNative},
                  {"newDomException", 2, &NewDomExceptionNative},
                  {"domExceptionNameOf", 1, &DomExceptionNameOfNative},
                  {"transferArrayBufferOf", 1, &TransferArrayBufferNative},
                  {"addPromiseReactionsOf", 3, &AddPromiseReactionsNative},
                  {"segmentText", 3, &SegmentTextNative},
                  {"transferArrayBufferTo", 2, &TransferArrayBufferToLengthNative},
                  {"arrayBufferDetached", 1, &ArrayBufferDetachedNative},
                  {"runLazyBuiltins", 1, &RunLazyBuiltinsNative},
                  {"defineLazyBuiltins", 2, &DefineLazyBuiltinsNative}};
  for (const auto& native : kNatives) {
    JSFunction* function =
        context->NewFunction(native.name, native.length, base::BindRepeating(native.native));
    if (!function || !argv.append(JS::ObjectValue(*JS_GetFunctionObject(function)))) {
      return false;
    }
  }
  return true;
}

// Calls `function` with `args` in `context`; false when it threw (reported).
bool CallPlatformFunction(script::ScriptContext* context, JS::HandleValue function,
                          const JS::HandleValueArray& args, JS::MutableHandleValue result) {
  JS::RootedValue receiver(context->cx(), JS::UndefinedValue());
  return !context->Call(function, receiver, args, result).has_value();
}

// What the world's prelude lends, running it the first time; false when
// it failed.
bool PreludeLent(script::ScriptContext* context, JS::MutableHandleValue lent) {
  if (!context->GetPrivate(kPreludeLentKey, lent)) {
    return false;
  }
  if (lent.isObject()) {
    return true;
  }
  bool made = false;
  std::optional<script::ScriptError> error = context->ExecuteWithValue(
      PreludeSource(), "prelude",
      base::BindOnce(
          [](script::ScriptContext* context, JS::MutableHandleValue lent, bool* made,
             JS::HandleValue prelude) {
            JSContext* cx = context->cx();
            if (!prelude.isObject()) {
              return;
            }
            JS::RootedValueVector argv(cx);
            if (!argv.append(JS::ObjectValue(*context->global())) ||
                !AppendPreludeNatives(context, &argv)) {
              return;
            }
            *made = CallPlatformFunction(context, prelude, argv, lent) && lent.isObject() &&
                    context->SetPrivate(kPreludeLentKey, lent);
          },
          context, lent, &made),
      script::ScriptOrigin{.internal = true});
  return !error && made;
}

// Runs `body` over the world's prelude; `result` is what it returns.
bool RunBody(script::ScriptContext* context, std::string_view body, std::string_view name,
             JS::HandleObject natives, JS::MutableHandleValue result) {
  JSContext* cx = context->cx();
  JS::RootedValue lent(cx);
  if (!PreludeLent(context, &lent)) {
    JS_ClearPendingException(cx);
    return false;
  }
  bool ran = false;
  std::optional<script::ScriptError> error = context->ExecuteWithValue(
      BodySource(body), name,
      base::BindOnce(
          [](script::ScriptContext* context, JS::HandleObject natives, JS::HandleValue lent,
             bool* ran, JS::MutableHandleValue result, JS::HandleValue function) {
            if (!function.isObject()) {
              return;
            }
            JS::RootedValueArray<2> argv(context->cx());
            argv[0].setObject(*natives);
            argv[1].set(lent);
            *ran = CallPlatformFunction(context, function, argv, result);
          },
          context, natives, JS::HandleValue(lent), &ran, result),
      script::ScriptOrigin{.internal = true});
  return !error && ran;
}

}  // namespace

bool RunPlatformScript(script::ScriptContext* context, std::string_view body,
                       std::string_view name, JS::HandleObject natives) {
  script::ContextScope scope(context);
  JS::RootedValue ignored(context->cx());
  return RunBody(context, body, name, natives, &ignored);
}

bool RunPlatformScript(script::ScriptContext* context, std::string_view body,
                       std::string_view name, JS::HandleObject natives,
                       JS::MutableHandleValue result) {
  script::ContextScope scope(context);
  return RunBody(context, body, name, natives, result);
}

namespace {

// Where a world keeps the natives of a lazy script still to run (by name).
std::string WaitingKey(std::string_view name) {
  return base::StrCat({"platform script waiting ", name});
}

// Runs the lazy script when it still waits, forgetting its natives first
// (so it runs once, whatever it asks for as it runs); false when it failed.
bool RunIfWaiting(script::ScriptContext* context, std::string_view body, std::string_view name) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  const std::string key = WaitingKey(name);
  JS::RootedValue natives(cx);
  if (!context->GetPrivate(key, &natives)) {
    return false;
  }
  if (!natives.isObject()) {
    return true;
  }
  JS::RootedObject natives_object(cx, &natives.toObject());
  return context->SetPrivate(key, JS::UndefinedHandleValue) &&
         RunPlatformScript(context, body, name, natives_object);
}

// The builder of a lazy script's names and implementations. What the
// script did wrong is reported as it ran; the page's own script goes on.
bool LazyScriptBuilder(std::string_view body, std::string_view name,
                       script::ScriptArguments& args) {
  if (!RunIfWaiting(args.context(), body, name)) {
    JS_ClearPendingException(args.cx());
  }
  args.args().rval().setUndefined();
  return true;
}

// What `path` names from the global as it is now: "Element.prototype.
// getAttribute" its value, "get Node.prototype.firstChild" the getter of
// its last step (an own accessor), "set CharacterData.prototype.data" its
// setter; undefined where a step is missing. A generated prototype's
// member comes from the glue's tables, without making the prototype's
// members. False when a lookup failed.
bool ValueAtPath(script::ScriptContext* context, std::string_view path,
                 JS::MutableHandleValue value) {
  JSContext* cx = context->cx();
  constexpr std::string_view kGetter = "get ";
  constexpr std::string_view kSetter = "set ";
  const bool getter = path.substr(0, kGetter.size()) == kGetter;
  const bool setter = path.substr(0, kSetter.size()) == kSetter;
  const bool accessor = getter || setter;
  if (accessor) {
    path.remove_prefix(kGetter.size());
  }
  const script::DomWorld::MemberPart part = getter   ? script::DomWorld::MemberPart::kGetter
                                            : setter ? script::DomWorld::MemberPart::kSetter
                                                     : script::DomWorld::MemberPart::kOperation;
  // "X.prototype.member" of an interface nothing has made yet: from its
  // record's tables, leaving it unmade.
  if (script::DomWorld* world = script::DomWorld::FromContext(context)) {
    const size_t dot = path.find('.');
    constexpr std::string_view kPrototype = ".prototype.";
    if (dot != std::string_view::npos && path.substr(dot, kPrototype.size()) == kPrototype &&
        path.find('.', dot + kPrototype.size()) == std::string_view::npos &&
        world->IsUnmadeInterface(path.substr(0, dot))) {
      JSObject* member = world->UnmadeInterfaceMember(
          path.substr(0, dot), path.substr(dot + kPrototype.size()), part);
      if (member) {
        value.setObject(*member);
        return true;
      }
      if (JS_IsExceptionPending(cx)) {
        return false;
      }
    }
  }
  JS::RootedObject holder(cx, context->global());
  for (;;) {
    const size_t dot = path.find('.');
    const std::string step(path.substr(0, dot));
    // A generated prototype's member, from the glue's tables: the
    // prototype need not make its members for it.
    if (dot == std::string_view::npos && script::DomWorld::IsUntouchedPrototype(holder)) {
      JSObject* member = script::DomWorld::GeneratedMember(cx, holder, step, part);
      if (member) {
        value.setObject(*member);
        return true;
      }
      if (JS_IsExceptionPending(cx)) {
        return false;
      }
    }
    if (dot == std::string_view::npos && accessor) {
      JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> descriptor(cx);
      if (!JS_GetOwnPropertyDescriptor(cx, holder, step.c_str(), &descriptor)) {
        return false;
      }
      value.setUndefined();
      if (descriptor.isSome() && descriptor->isAccessorDescriptor()) {
        JSObject* function = getter ? descriptor->getter() : descriptor->setter();
        if (function) {
          value.setObject(*function);
        }
      }
      return true;
    }
    if (!JS_GetProperty(cx, holder, step.c_str(), value)) {
      return false;
    }
    if (dot == std::string_view::npos) {
      return true;
    }
    if (!value.isObject()) {
      value.setUndefined();
      return true;
    }
    holder = &value.toObject();
    path.remove_prefix(dot + 1);
  }
}

// The getter of an interface the originals name before it is made: its
// interface object as the world made it, whatever the page has put on the
// global since.
bool OriginalInterfaceObject(const char* name, script::ScriptArguments& args) {
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  JSObject* object = world ? world->InterfaceObject(name) : nullptr;
  if (!object) {
    return false;
  }
  args.args().rval().setObject(*object);
  return true;
}

// The values of `paths` (ValueAtPath), each under its path, in an object
// without a prototype; null when a lookup failed. An interface nothing has
// made yet is read through a getter: a lazy script's originals do not make
// the interfaces it may never use.
JSObject* GlobalValues(script::ScriptContext* context, const std::vector<const char*>& paths) {
  JSContext* cx = context->cx();
  JS::RootedObject values(cx, JS_NewObjectWithGivenProto(cx, nullptr, nullptr));
  JS::RootedValue value(cx);
  script::DomWorld* world = script::DomWorld::FromContext(context);
  for (const char* path : paths) {
    if (values && world && world->IsUnmadeInterface(path)) {
      JSFunction* getter = context->NewFunction(
          path, 0, base::BindRepeating(&OriginalInterfaceObject, path));
      JS::RootedObject getter_object(cx, getter ? JS_GetFunctionObject(getter) : nullptr);
      if (!getter_object ||
          !JS_DefineProperty(cx, values, path, getter_object, nullptr, JSPROP_ENUMERATE)) {
        return nullptr;
      }
      continue;
    }
    if (!values || !ValueAtPath(context, path, &value) ||
        !JS_DefineProperty(cx, values, path, value, JSPROP_ENUMERATE)) {
      return nullptr;
    }
  }
  return values;
}

// The interfaces' objects and prototypes inherit from the prelude's
// PlatformEventTarget and its prototype.
bool InheritFromPlatformEventTarget(script::ScriptContext* context,
                                    const std::vector<const char*>& interfaces) {
  if (interfaces.empty()) {
    return true;
  }
  JSContext* cx = context->cx();
  JS::RootedValue lent(cx);
  if (!PreludeLent(context, &lent)) {
    return false;
  }
  JS::RootedObject lent_object(cx, &lent.toObject());
  JS::RootedValue base(cx);
  JS::RootedValue base_prototype(cx);
  if (!JS_GetProperty(cx, lent_object, "PlatformEventTarget", &base) || !base.isObject()) {
    return false;
  }
  JS::RootedObject base_object(cx, &base.toObject());
  if (!JS_GetProperty(cx, base_object, "prototype", &base_prototype) ||
      !base_prototype.isObject()) {
    return false;
  }
  JS::RootedObject base_prototype_object(cx, &base_prototype.toObject());
  JS::RootedObject global(cx, context->global());
  JS::RootedValue interface_object(cx);
  JS::RootedValue prototype(cx);
  for (const char* name : interfaces) {
    if (!JS_GetProperty(cx, global, name, &interface_object)) {
      return false;
    }
    if (!interface_object.isObject()) {
      continue;  // behind a runtime feature that is off
    }
    JS::RootedObject object(cx, &interface_object.toObject());
    if (!JS_GetProperty(cx, object, "prototype", &prototype) || !prototype.isObject()) {
      return false;
    }
    JS::RootedObject prototype_object(cx, &prototype.toObject());
    if (!JS_SetPrototype(cx, prototype_object, base_prototype_object) ||
        !JS_SetPrototype(cx, object, base_object)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool AddLazyPlatformScript(script::ScriptContext* context, const LazyPlatformScript& script,
                           JS::HandleObject natives) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  if (!script.originals.empty()) {
    JS::RootedValue originals(cx, JS::ObjectOrNullValue(GlobalValues(context, script.originals)));
    if (originals.isNull() || !JS_DefineProperty(cx, natives, "originals", originals, 0)) {
      return false;
    }
  }
  JS::RootedValue waiting(cx, JS::ObjectValue(*natives));
  if (!InheritFromPlatformEventTarget(context, script.platform_event_targets) ||
      !context->SetPrivate(WaitingKey(script.name), waiting)) {
    return false;
  }
  JSFunction* function = context->NewFunction(
      "", 0, base::BindRepeating(&LazyScriptBuilder, script.body, script.name));
  if (!function) {
    return false;
  }
  JS::RootedObject builder(cx, JS_GetFunctionObject(function));
  bool eager = false;
  for (const char* name : script.globals) {
    JS::RootedId id(cx);
    bool present = false;
    JS::RootedString text(cx, JS_AtomizeAndPinString(cx, name));
    if (!text || !JS_StringToId(cx, text, &id) ||
        !context->HasOwnGlobalName(id, &present)) {
      return false;
    }
    eager = eager || present;
    if (!present && !context->AddLazyGlobal(id, builder)) {
      return false;
    }
  }
  for (const char* name : script.implements) {
    if (!context->AddLazyImplementation(name, builder)) {
      return false;
    }
  }
  // A name the global has already is replaced at once, as eagerly.
  return !eager || RunIfWaiting(context, script.body, script.name);
}

bool RunLazyPlatformScript(script::ScriptContext* context, const LazyPlatformScript& script) {
  return RunIfWaiting(context, script.body, script.name);
}

namespace {

// Calls the script implementation `key` with the call's `this` and
// arguments (the script that implements it runs first when it has not).
bool CallImplementation(const std::string& key, script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  JS::CallArgs& call = args.args();
  JS::RootedValueVector values(cx);
  for (unsigned i = 0; i < call.length(); ++i) {
    if (!values.append(call[i])) {
      return false;
    }
  }
  return script::CallScriptImplementation(cx, call, key.c_str(), values);
}

}  // namespace

bool DefineImplementedOperation(script::ScriptContext* context, JS::HandleObject holder,
                                const char* name, unsigned length, std::string_view key) {
  return context->DefineFunction(holder, name, length,
                                 base::BindRepeating(&CallImplementation, std::string(key)));
}

bool DefineImplementedGetter(script::ScriptContext* context, JS::HandleObject holder,
                             const char* name, std::string_view key) {
  return context->DefineAccessor(
      holder, name, base::BindRepeating(&CallImplementation, base::StrCat({key, ".get"})));
}

namespace {

// The setter of a [Replaceable] attribute: `this` takes the value as a
// data property of its own under the attribute's name.
bool ReplaceWithValue(const std::string& name, script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  JS::CallArgs& call = args.args();
  if (!call.thisv().isObject()) {
    return args.ThrowTypeError("Illegal invocation");
  }
  JS::RootedObject self(cx, &call.thisv().toObject());
  call.rval().setUndefined();
  return JS_DefineProperty(cx, self, name.c_str(), call.get(0), JSPROP_ENUMERATE);
}

}  // namespace

bool DefineReplaceableImplementedGetter(script::ScriptContext* context, JS::HandleObject holder,
                                        const char* name, std::string_view key) {
  return context->DefineAccessor(
      holder, name, base::BindRepeating(&CallImplementation, base::StrCat({key, ".get"})),
      base::BindRepeating(&ReplaceWithValue, std::string(name)));
}

bool IsPlatformScriptWaitingForTesting(script::ScriptContext* context, std::string_view name) {
  script::ContextScope scope(context);
  JS::RootedValue natives(context->cx());
  return context->GetPrivate(WaitingKey(name), &natives) && natives.isObject();
}

namespace {

// parseUrl(input, base): the URL's parts, or null when it does not parse
// (against `base`, when one is given, which must parse itself).
bool ParseUrl(script::ScriptArguments& args) {
  std::optional<std::string> converted = args.UsvStringAt(0);
  if (!converted) {
    return false;
  }
  const std::string& input = *converted;
  GURL url;
  if (args.size() > 1 && args.args()[1].isString()) {
    std::optional<std::string> base_text = args.UsvStringAt(1);
    if (!base_text) {
      return false;
    }
    GURL base(*base_text);
    if (!base.is_valid()) {
      args.args().rval().setNull();
      return true;
    }
    url = base.Resolve(input);
  } else {
    url = GURL(input);
  }
  if (!url.is_valid()) {
    args.args().rval().setNull();
    return true;
  }
  base::Value::Dict parts;
  parts.Set("href", url.spec());
  parts.Set("protocol", url.scheme() + ":");
  parts.Set("username", url.username());
  parts.Set("password", url.password());
  parts.Set("hostname", url.host());
  parts.Set("port", url.port());
  parts.Set("pathname", url.path());
  parts.Set("search", url.has_query() && !url.query().empty() ? "?" + url.query() : "");
  parts.Set("hash", url.has_ref() && !url.ref().empty() ? "#" + url.ref() : "");
  const url::Origin origin = url::Origin::Create(url);
  parts.Set("origin", origin.opaque() ? "null" : origin.Serialize());
  return args.ReturnValue(base::Value(std::move(parts)));
}

// parseHtmlDocument(markup): a new document of the markup, parsed as a
// document is but inert (its scripts never run, nothing loads).
bool ParseHtmlDocumentNative(script::ScriptArguments& args) {
  std::optional<std::string> markup = args.DomStringAt(0);
  if (!markup) {
    return false;
  }
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  if (!world) {
    return args.ThrowTypeError("parseHtmlDocument: no document here");
  }
  // At the page's URL (its links resolve as the page's do), and loaded.
  scoped_refptr<dom::Document> document =
      dom::ParseHtmlDocument(*markup, world->document()->url());
  if (document) {
    document->set_ready_state(dom::Document::ReadyState::kComplete);
  }
  JSObject* wrapper = document ? world->Wrap(document.get()) : nullptr;
  if (!wrapper) {
    return false;
  }
  args.ReturnObject(wrapper);
  return true;
}

// parseXmlDocument(markup, type): a new XML document of the markup, of
// that MIME type and at the page's URL; one holding a parsererror element
// where the markup is not well-formed (see dom/xml_parser.h).
bool ParseXmlDocumentNative(script::ScriptArguments& args) {
  std::optional<std::string> markup = args.DomStringAt(0);
  std::optional<std::string> type = markup ? args.DomStringAt(1) : std::nullopt;
  if (!type) {
    return false;
  }
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  if (!world) {
    return args.ThrowTypeError("parseXmlDocument: no document here");
  }
  scoped_refptr<dom::Document> document =
      dom::ParseXmlDocumentOrError(*markup, std::move(*type), world->document()->url());
  document->set_ready_state(dom::Document::ReadyState::kComplete);
  JSObject* wrapper = world->Wrap(document.get());
  if (!wrapper) {
    return false;
  }
  args.ReturnObject(wrapper);
  return true;
}

// serializeXml(node): the node's XML serialisation (the glue has checked
// that it is one).
bool SerializeXmlNative(script::ScriptArguments& args) {
  JS::HandleValue value = args.args().get(0);
  dom::Node* node = value.isObject() ? script::DomWorld::UnwrapNode(&value.toObject()) : nullptr;
  if (!node) {
    return args.ThrowTypeError("serializeXml: not a node");
  }
  args.Return(dom::SerializeXml(*node));
  return true;
}

// trustEvent(event): `event` (made by its interface's constructor) is one
// the browser fires (isTrusted). Answers the event, or throws for an
// object that is no Event.
bool TrustEventNative(script::ScriptArguments& args) {
  JS::HandleValue event = args.args().get(0);
  script::EventState* state = event.isObject() ? script::EventStateOf(&event.toObject()) : nullptr;
  if (!state) {
    return args.ThrowTypeError("trustEvent: not an Event");
  }
  state->is_trusted = true;
  args.args().rval().set(event);
  return true;
}

// uninitialized(event): `event` as document.createEvent() hands it out: not
// dispatchable until its init method has run.
bool UninitializedEventNative(script::ScriptArguments& args) {
  JS::HandleValue event = args.args().get(0);
  script::EventState* state = event.isObject() ? script::EventStateOf(&event.toObject()) : nullptr;
  if (!state) {
    return args.ThrowTypeError("uninitialized: not an Event");
  }
  state->initialized = false;
  args.args().rval().set(event);
  return true;
}

// dispatchTrusted(target, event): dispatchEvent() of an event the browser
// fires (trustEvent's), its isTrusted kept; answers dispatchEvent's
// result.
bool DispatchTrustedNative(script::ScriptArguments& args) {
  JSContext* cx = args.context()->cx();
  JS::HandleValue event = args.args().get(1);
  if (!event.isObject()) {
    return args.ThrowTypeError("dispatchTrusted: not an Event");
  }
  JS::RootedObject event_object(cx, &event.toObject());
  const std::optional<bool> not_canceled =
      script::DispatchBrowserEvent(cx, args.args().get(0), event_object);
  if (!not_canceled) {
    return false;
  }
  args.args().rval().setBoolean(*not_canceled);
  return true;
}

// eventAt(event, target, phase): while the platform's scripts dispatch
// `event` at one of their own targets, its target and current target are
// `target` and its phase `phase` (a null target clears the current target
// alone, as a dispatch's end does). Answers -1 for an object that is no
// Event, else 1 when its default was prevented plus 2 when a listener
// stopped its immediate propagation.
bool EventAtNative(script::ScriptArguments& args) {
  JS::HandleValue event = args.args().get(0);
  JS::HandleValue target = args.args().get(1);
  script::EventState* state = event.isObject() ? script::EventStateOf(&event.toObject()) : nullptr;
  if (!state) {
    args.args().rval().setInt32(-1);
    return true;
  }
  const double phase = args.args().get(2).isNumber() ? args.args().get(2).toNumber() : 0;
  state->phase = phase == 2 ? script::EventPhase::kAtTarget : script::EventPhase::kNone;
  if (target.isObject()) {
    script::SetEventTarget(&event.toObject(), &target.toObject());
    script::SetEventCurrentTarget(&event.toObject(), &target.toObject());
  } else {
    script::SetEventCurrentTarget(&event.toObject(), nullptr);
  }
  args.args().rval().setInt32((state->canceled ? 1 : 0) | (state->stop_immediate_propagation ? 2 : 0));
  return true;
}

// reportException(error): what a listener of the platform's own event
// targets threw, reported as an uncaught exception is (the window's error
// event, else the console).
bool ReportExceptionNative(script::ScriptArguments& args) {
  JSContext* cx = args.context()->cx();
  JS_SetPendingException(cx, args.args().get(0));
  args.context()->TakeError();
  args.args().rval().setUndefined();
  return true;
}

// The global's functions as they stand (OwnGlobalKeys: none of the names
// still to be made, nor the standard classes), each with its key, until
// `visit` answers false; false when a lookup failed.
template <typename Visit>
bool ForEachGlobalFunction(script::ScriptContext* context, Visit visit) {
  JSContext* cx = context->cx();
  JS::RootedObject global(cx, context->global());
  JS::RootedIdVector keys(cx);
  if (!context->OwnGlobalKeys(&keys)) {
    return false;
  }
  JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> descriptor(cx);
  JS::RootedObject function(cx);
  for (size_t i = 0; i < keys.length(); ++i) {
    if (!JS_GetOwnPropertyDescriptorById(cx, global, keys[i], &descriptor)) {
      return false;
    }
    if (descriptor.isNothing() || !descriptor->hasValue() || !descriptor->value().isObject() ||
        !JS_ObjectIsFunction(&descriptor->value().toObject())) {
      continue;
    }
    function = &descriptor->value().toObject();
    if (!visit(keys[i], function)) {
      return false;
    }
  }
  return true;
}

// interfacePrototype(name): the prototype of the world's interface `name`
// as the world made it (made now if it was not), whatever a page did to
// the global's names; null for no such interface. Lets a script made on
// first use reach its interfaces without having them made for every
// window.
bool InterfacePrototypeNative(script::ScriptArguments& args) {
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  if (!args.args().get(0).isString() || !world) {
    return args.ThrowTypeError("interfacePrototype(name)");
  }
  JSObject* prototype =
      world->InterfacePrototype(script::ToUtf8(args.cx(), args.args()[0].toString()));
  if (!prototype && JS_IsExceptionPending(args.cx())) {
    return false;
  }
  args.args().rval().setObjectOrNull(prototype);
  return true;
}

// interfaceObject(name): the world's interface object of `name` (made now
// if it is not yet), or null for no interface of that name.
bool InterfaceObjectNative(script::ScriptArguments& args) {
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  if (!args.args().get(0).isString() || !world) {
    return args.ThrowTypeError("interfaceObject(name)");
  }
  JSObject* object = world->InterfaceObject(script::ToUtf8(args.cx(), args.args()[0].toString()));
  if (!object && JS_IsExceptionPending(args.cx())) {
    return false;
  }
  args.args().rval().setObjectOrNull(object);
  return true;
}

// untaggedInterfaces(): the names of the global's functions (a capital
// first) whose prototype (an object of their own) has made its members
// and has no tag, as a list.
bool UntaggedInterfacesNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  JS::RootedObject names(cx, JS::NewArrayObject(cx, 0));
  if (!names) {
    return false;
  }
  uint32_t count = 0;
  JS::RootedId tag(cx, JS::GetWellKnownSymbolKey(cx, JS::SymbolCode::toStringTag));
  JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> prototype(cx);
  if (!ForEachGlobalFunction(args.context(), [&](JS::HandleId key, JS::HandleObject function) {
        if (!key.isString()) {
          return true;
        }
        JSLinearString* name = JS_EnsureLinearString(cx, key.toString());
        if (!name || JS::GetLinearStringLength(name) == 0) {
          return name != nullptr;
        }
        const char16_t first = JS::GetLinearStringCharAt(name, 0);
        if (first < 'A' || first > 'Z') {
          return true;
        }
        if (!JS_GetOwnPropertyDescriptor(cx, function, "prototype", &prototype)) {
          return false;
        }
        if (prototype.isNothing() || !prototype->hasValue() || !prototype->value().isObject() ||
            script::DomWorld::IsUntouchedPrototype(&prototype->value().toObject())) {
          return true;
        }
        JS::RootedObject proto(cx, &prototype->value().toObject());
        bool tagged = false;
        if (!JS_AlreadyHasOwnPropertyById(cx, proto, tag, &tagged)) {
          return false;
        }
        JS::RootedValue name_value(cx, JS::StringValue(key.toString()));
        return tagged || JS_DefineElement(cx, names, count++, name_value, JSPROP_ENUMERATE);
      })) {
    return false;
  }
  args.args().rval().setObject(*names);
  return true;
}

// treeVersion(): dom::Document::TreeVersion(), for the live collections.
bool TreeVersionNative(script::ScriptArguments& args) {
  args.args().rval().setNumber(static_cast<double>(dom::Document::TreeVersion()));
  return true;
}

// currentScript(): the world's document's classic script element running
// now, or null.
bool CurrentScriptNative(script::ScriptArguments& args) {
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  dom::Element* script = world ? world->document()->current_script() : nullptr;
  if (!script) {
    args.args().rval().setNull();
    return true;
  }
  JSObject* wrapper = world->Wrap(script);
  if (!wrapper) {
    return false;
  }
  args.ReturnObject(wrapper);
  return true;
}

// The node argument `index` stands for, or null for anything else.
dom::Node* NodeArgument(script::ScriptArguments& args, unsigned index) {
  JS::HandleValue value = args.args().get(index);
  return value.isObject() ? script::DomWorld::UnwrapNode(&value.toObject()) : nullptr;
}

// attachShadowRoot(host, root, closed, manual): the element owns the
// fragment as its shadow root and hosts it; with `manual`, its slots take
// the nodes a script assigns them.
bool AttachShadowRootNative(script::ScriptArguments& args) {
  dom::Node* host = NodeArgument(args, 0);
  dom::Node* root = NodeArgument(args, 1);
  if (!host || !host->IsElement() || !root ||
      root->type() != dom::Node::Type::kDocumentFragment || root->parent() ||
      root->FirstChild() || host->AsElement()->HostsShadowRoot()) {
    return args.ThrowTypeError("attachShadowRoot: not an element and an empty fragment");
  }
  host->AsElement()->AttachShadowRoot(root, args.args().get(2).isTrue()
                                                ? dom::Element::ShadowRootMode::kClosed
                                                : dom::Element::ShadowRootMode::kOpen);
  if (args.args().get(3).isTrue()) {
    host->AsElement()->shadow_tree_data()->slot_assignment =
        dom::ShadowTreeData::SlotAssignment::kManual;
  }
  args.args().rval().setUndefined();
  return true;
}

// The shadow root argument `index` stands for (with its tree's data), or null.
dom::ShadowTreeData* ShadowTreeArgument(script::ScriptArguments& args, unsigned index) {
  dom::Node* root = NodeArgument(args, index);
  dom::Element* host = dom::ShadowHostOf(root);
  return host ? host->shadow_tree_data() : nullptr;
}

// adoptedSheets(owner): the sheets a document or a shadow root adopted, as
// an array (this world's view of the list).
bool AdoptedSheetsNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  dom::Node* owner = NodeArgument(args, 0);
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  if (!world || !script::CanAdoptSheets(owner)) {
    return args.ThrowTypeError("adoptedSheets: not a document or a shadow root");
  }
  const std::vector<dom::StyleSheet*> sheets = script::VisibleAdoptedSheets(*world, *owner);
  JS::RootedObject array(cx, JS::NewArrayObject(cx, sheets.size()));
  if (!array) {
    return false;
  }
  JS::RootedValue item(cx);
  for (size_t i = 0; i < sheets.size(); ++i) {
    JSObject* wrapper = world->WrapSheet(sheets[i]);
    if (!wrapper) {
      return false;
    }
    item.setObject(*wrapper);
    if (!JS_DefineElement(cx, array, static_cast<uint32_t>(i), item, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  args.args().rval().setObject(*array);
  return true;
}

// editAdoptedSheets(owner, start, deleteCount, sheets): splices `sheets`
// (an array the caller made) into that list, each a CSSStyleSheet
// (TypeError) constructed for the owner's document (NotAllowedError);
// nothing changes when one is not.
bool EditAdoptedSheetsNative(script::ScriptArguments& args) {
  dom::Node* owner = NodeArgument(args, 0);
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  const JS::CallArgs& call = args.args();
  if (!world || !script::CanAdoptSheets(owner) || !call.get(1).isNumber() ||
      !call.get(2).isNumber() || call.get(1).toNumber() < 0 || call.get(2).toNumber() < 0) {
    return args.ThrowTypeError("editAdoptedSheets(owner, start, deleteCount, sheets)");
  }
  std::optional<std::vector<scoped_refptr<dom::StyleSheet>>> sheets =
      script::DomWorld::SheetsOfArray(args.cx(), call.get(3));
  if (!sheets ||
      !script::EditAdoptedSheets(args.cx(), *world, *owner,
                                 static_cast<size_t>(call.get(1).toNumber()),
                                 static_cast<size_t>(call.get(2).toNumber()), *sheets)) {
    return false;
  }
  args.args().rval().setUndefined();
  return true;
}

// setManualSlots(root, pairs): the nodes assigned now to the slots of a
// shadow tree whose slots are assigned by script, as an array (the
// caller's) of node, slot, node, slot...
bool SetManualSlotsNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  dom::ShadowTreeData* data = ShadowTreeArgument(args, 0);
  bool is_array = false;
  JS::RootedObject array(cx, args.args().get(1).isObject() ? &args.args().get(1).toObject()
                                                            : nullptr);
  if (!data || data->slot_assignment != dom::ShadowTreeData::SlotAssignment::kManual ||
      !array || !JS::IsArrayObject(cx, array, &is_array) || !is_array) {
    return JS_IsExceptionPending(cx)
               ? false
               : args.ThrowTypeError("setManualSlots: not a manual shadow root and an array");
  }
  uint32_t length = 0;
  if (!JS::GetArrayLength(cx, array, &length)) {
    return false;
  }
  std::unordered_map<const dom::Node*, dom::ShadowTreeData::ManualSlot> slots;
  JS::RootedValue node_value(cx), slot_value(cx);
  for (uint32_t i = 0; i + 1 < length; i += 2) {
    if (!JS_GetElement(cx, array, i, &node_value) || !JS_GetElement(cx, array, i + 1, &slot_value)) {
      return false;
    }
    dom::Node* node =
        node_value.isObject() ? script::DomWorld::UnwrapNode(&node_value.toObject()) : nullptr;
    dom::Node* slot =
        slot_value.isObject() ? script::DomWorld::UnwrapNode(&slot_value.toObject()) : nullptr;
    if (!node || !slot || !slot->IsElement()) {
      return args.ThrowTypeError("setManualSlots: not a node and its slot");
    }
    slots[node] = {.node = node, .slot = slot->AsElement()};
  }
  data->manual_slots = std::move(slots);
  data->manual_version = UINT64_MAX;
  args.args().rval().setUndefined();
  return true;
}

// shadowStyleSheets(root): the live StyleSheetList of the sheets of a
// shadow tree's <style> and <link> elements, in tree order.
bool ShadowStyleSheetsNative(script::ScriptArguments& args) {
  dom::Node* root = NodeArgument(args, 0);
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  if (!world || !dom::ShadowHostOf(root)) {
    return args.ThrowTypeError("shadowStyleSheets: not a shadow root");
  }
  return script::ReturnStyleSheetList(args.cx(), args.args(), world, root);
}

// activeElementOf(root): a shadow root's activeElement.
bool ActiveElementOfNative(script::ScriptArguments& args) {
  dom::Node* root = NodeArgument(args, 0);
  if (!root || !root->IsShadowRoot()) {
    return args.ThrowTypeError("activeElementOf: not a shadow root");
  }
  return script::ReturnNodeOrNull(args.cx(), args.args(), ActiveElementOf(args.cx(), root));
}

// hearUnconnectedAttributes(observer): the custom elements' observer of
// the document hears the attribute changes of its elements outside it too.
bool HearUnconnectedAttributesNative(script::ScriptArguments& args) {
  const JS::HandleValue observer = args.args().get(0);
  if (!observer.isObject() || !script::HearAttributesOfUnconnectedNodes(&observer.toObject())) {
    return args.ThrowTypeError("hearUnconnectedAttributes: not an observer of a document");
  }
  args.args().rval().setUndefined();
  return true;
}

// replaceAll(parent, node): the edit replaceChildren ends with, the
// parent's children going and the node (a fragment's children; nothing for
// null) taking their place, as one mutation record.
bool ReplaceAllNative(script::ScriptArguments& args) {
  dom::Node* parent = NodeArgument(args, 0);
  dom::Node* node = NodeArgument(args, 1);
  if (!parent || (!node && !args.args().get(1).isNull())) {
    return args.ThrowTypeError("replaceAll: not a node");
  }
  if (!parent->ReplaceAll(node)) {
    return script::idl::ThrowDomException(
        args.context()->cx(), script::idl::DomExceptionName::kHierarchyRequestError,
        "Failed to execute 'replaceChildren': the new child cannot go here");
  }
  args.args().rval().setUndefined();
  return true;
}

// viewBoxRect(svg, writable): the DOMRect (or, not writable, the
// DOMRectReadOnly) of the element's viewBox.
bool ViewBoxRectNative(script::ScriptArguments& args) {
  dom::Node* node = NodeArgument(args, 0);
  if (!node || !node->IsElement()) {
    return args.ThrowTypeError("viewBoxRect: not an element");
  }
  JSObject* rect = NewViewBoxRect(args.context()->cx(), node->AsElement(),
                                  JS::ToBoolean(args.args().get(1)) ? RectAccess::kWritable
                                                                    : RectAccess::kReadOnly);
  if (!rect) {
    return false;
  }
  args.args().rval().setObject(*rect);
  return true;
}

// The style sheets' rule objects (js/cssom_rules.js), made when a page
// first calls a sheet's member that the script implements.
bool AddCssomRules(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives && script::DefineScriptImplementationNatives(context, natives) &&
         script::DefineStyleSheetNatives(context, natives) &&
         AddLazyPlatformScript(
             context,
             {.body = platform_scripts::kCssomRulesScript,
              .name = "cssom_rules",
              .implements = {"CSSStyleSheet", "StyleSheet"},
              .originals = {"CSSStyleRule", "CSSImportRule", "CSSMediaRule", "CSSSupportsRule",
                            "CSSContainerRule", "CSSFontFaceRule", "CSSPageRule",
                            "CSSKeyframesRule", "CSSKeyframeRule", "CSSNamespaceRule",
                            "CSSLayerBlockRule", "CSSLayerStatementRule", "CSSRuleList",
                            "MediaList"}},
             natives);
}

// SVG's value types (js/svg_types.js), made when a page first uses one.
bool AddSvgTypes(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives && script::DefineScriptImplementationNatives(context, natives) &&
         context->DefineFunction(natives, "viewBoxRect", 2,
                                 base::BindRepeating(&ViewBoxRectNative)) &&
         AddLazyPlatformScript(
             context,
             {.body = platform_scripts::kSvgTypesScript,
              .name = "svg_types",
              .globals = {"SVGPoint", "SVGMatrix", "SVGRect"},
              .implements = {"SVGNumber", "SVGLength", "SVGAngle", "SVGTransform",
                             "SVGTransformList", "SVGStringList", "SVGAnimatedLength",
                             "SVGAnimatedNumber", "SVGAnimatedString", "SVGAnimatedEnumeration",
                             "SVGAnimatedRect", "SVGPreserveAspectRatio",
                             "SVGAnimatedPreserveAspectRatio", "SVGAnimatedTransformList",
                             "SVGElement", "SVGGraphicsElement", "SVGGeometryElement",
                             "SVGSVGElement", "SVGUseElement", "SVGRectElement",
                             "SVGCircleElement", "SVGEllipseElement", "SVGLineElement",
                             "SVGTextContentElement"},
              .originals = {"Element.prototype.getAttribute", "Element.prototype.setAttribute",
                            "Element.prototype.hasAttribute",
                            "get SVGElement.prototype.ownerSVGElement", "Math.sqrt", "Math.PI",
                            "Math.tan", "Math.cos", "Math.sin", "Math.fround",
                            "Number.prototype.toPrecision", "parseFloat", "SVGNumber",
                            "SVGLength", "SVGAngle", "SVGTransform", "SVGTransformList",
                            "SVGStringList", "SVGAnimatedLength", "SVGAnimatedNumber",
                            "SVGAnimatedString", "SVGAnimatedEnumeration", "SVGAnimatedRect",
                            "SVGPreserveAspectRatio", "SVGAnimatedPreserveAspectRatio",
                            "SVGAnimatedTransformList", "DOMMatrix", "DOMMatrixReadOnly",
                            "DOMPoint", "DOMRect"}},
             natives);
}

// The document a node is of (a document is its own).
dom::Document* DocumentOfNode(dom::Node* node) {
  return node->IsDocument() ? static_cast<dom::Document*>(node) : node->document();
}

// documentVersion(node): how often the node's document has changed (its
// trees, attributes and text), for XPath's iterators, which go stale.
bool DocumentVersionNative(script::ScriptArguments& args) {
  dom::Node* node = NodeArgument(args, 0);
  if (!node) {
    return args.ThrowTypeError("documentVersion: not a node");
  }
  const dom::Document* document = DocumentOfNode(node);
  args.args().rval().setNumber(document ? static_cast<double>(document->mutation_count()) : 0.0);
  return true;
}

// isHtmlDocument(node): whether the node's document is an HTML one (not
// XML), where XPath names HTML elements in any case.
bool IsHtmlDocumentNative(script::ScriptArguments& args) {
  dom::Node* node = NodeArgument(args, 0);
  if (!node) {
    return args.ThrowTypeError("isHtmlDocument: not a node");
  }
  const dom::Document* document = DocumentOfNode(node);
  args.args().rval().setBoolean(document && !document->is_xml());
  return true;
}

// XPath (js/xpath.js, behind xpath.idl's glue), run when the glue first
// calls one of its members.
bool AddXPath(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives && script::DefineScriptImplementationNatives(context, natives) &&
         context->DefineFunction(natives, "documentVersion", 1,
                                 base::BindRepeating(&DocumentVersionNative)) &&
         context->DefineFunction(natives, "isHtmlDocument", 1,
                                 base::BindRepeating(&IsHtmlDocumentNative)) &&
         context->DefineFunction(natives, "interfacePrototype", 1,
                                 base::BindRepeating(&InterfacePrototypeNative)) &&
         AddLazyPlatformScript(
             context,
             {.body = platform_scripts::kXPathScript,
              .name = "xpath",
              .implements = {"XPathResult", "XPathExpression", "XPathEvaluator",
                             "Document.evaluate", "Document.createExpression",
                             "Document.createNSResolver"},
              .originals = {"get Node.prototype.nodeType", "get Node.prototype.parentNode",
                            "get Node.prototype.firstChild", "get Node.prototype.nextSibling",
                            "get Node.prototype.previousSibling", "get Node.prototype.lastChild",
                            "get Node.prototype.textContent", "get Node.prototype.ownerDocument",
                            "get Element.prototype.localName",
                            "get Element.prototype.namespaceURI", "get Element.prototype.tagName",
                            "get Element.prototype.attributes", "Element.prototype.getAttribute",
                            "get CharacterData.prototype.data",
                            "get ProcessingInstruction.prototype.target",
                            "Document.prototype.getElementById",
                            "get Attr.prototype.ownerElement", "get Attr.prototype.name",
                            "get Attr.prototype.value", "get Attr.prototype.namespaceURI",
                            "get Attr.prototype.localName", "NamedNodeMap.prototype.item",
                            "get NamedNodeMap.prototype.length", "Math.floor", "Math.ceil",
                            "Math.round"}},
             natives);
}

// Tree walkers, node iterators and document.createEvent()
// (js/traversal.js, behind traversal.idl's glue), run when the glue first
// calls one of their members.
bool AddTraversal(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives && script::DefineScriptImplementationNatives(context, natives) &&
         context->DefineFunction(natives, "interfacePrototype", 1,
                                 base::BindRepeating(&InterfacePrototypeNative)) &&
         context->DefineFunction(natives, "uninitialized", 1,
                                 base::BindRepeating(&UninitializedEventNative)) &&
         AddLazyPlatformScript(
             context,
             {.body = platform_scripts::kTraversalScript,
              .name = "traversal",
              .implements = {"TreeWalker", "NodeIterator", "Document.createTreeWalker",
                             "Document.createNodeIterator", "Document.createEvent"},
              .originals = {"get Node.prototype.parentNode", "get Node.prototype.firstChild",
                            "get Node.prototype.lastChild", "get Node.prototype.nextSibling",
                            "get Node.prototype.previousSibling", "get Node.prototype.nodeType",
                            // document.createEvent's interfaces.
                            "BeforeUnloadEvent", "CompositionEvent", "CustomEvent",
                            "DeviceMotionEvent", "DeviceOrientationEvent", "DragEvent", "Event",
                            "FocusEvent", "HashChangeEvent", "KeyboardEvent", "MessageEvent",
                            "MouseEvent", "StorageEvent", "TextEvent", "TouchEvent", "UIEvent"}},
             natives);
}

// XMLSerializer (js/xml_serializer.js, behind dom_parsing.idl's glue),
// run when the glue first calls one of its members.
bool AddXmlSerializer(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives && script::DefineScriptImplementationNatives(context, natives) &&
         context->DefineFunction(natives, "serializeXml", 1,
                                 base::BindRepeating(&SerializeXmlNative)) &&
         context->DefineFunction(natives, "interfacePrototype", 1,
                                 base::BindRepeating(&InterfacePrototypeNative)) &&
         AddLazyPlatformScript(context,
                               {.body = platform_scripts::kXmlSerializerScript,
                                .name = "xml_serializer",
                                .implements = {"XMLSerializer"}},
                               natives);
}

// contextualFragment(node, markup): a range's createContextualFragment
// from its start node: the markup parsed as the content of that element
// (a text's or comment's parent; a body for none, or for an HTML
// document's <html>), in a fragment of the node's document, its scripts
// left to run once it is inserted.
bool ContextualFragmentNative(script::ScriptArguments& args) {
  dom::Node* node = NodeArgument(args, 0);
  if (!node || !args.args().get(1).isString()) {
    return args.ThrowTypeError("contextualFragment: not a node and a string");
  }
  std::optional<std::string> markup = args.DomStringAt(1);
  if (!markup) {
    return false;
  }
  const dom::Element* context = node->AsElement();
  if (!context && (node->type() == dom::Node::Type::kText || node->type() == dom::Node::Type::kComment)) {
    context = node->parent() ? node->parent()->AsElement() : nullptr;
  }
  if (context && context->IsHtml() && context->tag_name() == "html" && !context->document()->is_xml()) {
    context = nullptr;
  }
  dom::Document* document = node->IsDocument() ? static_cast<dom::Document*>(node) : node->document();
  scoped_refptr<dom::Node> fragment;
  if (document && document->is_xml()) {
    base::expected<scoped_refptr<dom::Node>, dom::XmlParseError> parsed =
        dom::ParseXmlFragment(document, *markup, context);
    if (!parsed.has_value()) {
      return script::idl::ThrowDomException(
          args.cx(), script::idl::DomExceptionName::kSyntaxError,
          "Failed to execute 'createContextualFragment' on 'Range': " + parsed.error().message);
    }
    fragment = std::move(parsed.value());
  } else {
    fragment = dom::ParseHtmlFragment(
        document, *markup,
        context ? std::string_view(context->tag_name()) : std::string_view("body"),
        context ? context->element_namespace() : dom::Element::Namespace::kHtml,
        dom::FragmentScripts::kRunWhenInserted);
  }
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  JSObject* wrapper = world ? world->Wrap(fragment.get()) : nullptr;
  if (!wrapper) {
    return false;
  }
  args.args().rval().setObject(*wrapper);
  return true;
}

// Ranges and the selection (js/range.js, behind range.idl's glue), made
// when a page first makes a range or asks for the selection.
bool AddRanges(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  if (!natives || !script::DomWorld::FromContext(context)) {
    return natives != nullptr;  // a world without a DOM has none
  }
  return context->DefineFunction(natives, "replaceAll", 2, base::BindRepeating(&ReplaceAllNative)) &&
         context->DefineFunction(natives, "contextualFragment", 2,
                                 base::BindRepeating(&ContextualFragmentNative)) &&
         context->DefineFunction(natives, "interfacePrototype", 1,
                                 base::BindRepeating(&InterfacePrototypeNative)) &&
         context->DefineFunction(natives, "interfaceObject", 1,
                                 base::BindRepeating(&InterfaceObjectNative)) &&
         DefineLiveRangeNatives(context, natives) &&
         script::DefineScriptImplementationNatives(context, natives) &&
         AddLazyPlatformScript(
             context,
             {.body = platform_scripts::kRangeScript,
              .name = "range",
              .implements = {"Range", "Selection", "Document.createRange",
                             "Document.getSelection", "Window.getSelection"},
              .originals = {"get Node.prototype.nodeType", "get Node.prototype.parentNode",
                            "get Node.prototype.firstChild", "get Node.prototype.nextSibling",
                            "get Node.prototype.childNodes", "get Node.prototype.ownerDocument",
                            "get Node.prototype.nodeName", "get Node.prototype.isConnected",
                            "Node.prototype.cloneNode", "Node.prototype.insertBefore",
                            "Node.prototype.appendChild", "Node.prototype.removeChild",
                            "Node.prototype.contains", "get CharacterData.prototype.data",
                            "set CharacterData.prototype.data",
                            "CharacterData.prototype.replaceData", "Text.prototype.splitText",
                            "Document.prototype.createDocumentFragment"}},
             natives);
}

// The smaller window APIs (js/web_apis.js): run when a page first uses one
// of them.
const LazyPlatformScript& WebApisScript() {
  static const LazyPlatformScript* const script = new LazyPlatformScript{
      .body = platform_scripts::kWebApisScript,
      .name = "web_apis",
      .implements = {"DOMParser", "IdleDeadline",
                     "Window.requestIdleCallback", "Window.cancelIdleCallback",
                     "IntersectionObserver", "IntersectionObserverEntry", "ResizeObserver",
                     "ResizeObserverEntry", "ResizeObserverSize"},
      .originals = {"setTimeout", "clearTimeout", "Event", "EventTarget",
                    "EventTarget.prototype.dispatchEvent",
                    "EventTarget.prototype.removeEventListener", "get Node.prototype.isConnected",
                    "getComputedStyle", "Date.now", "Object.prototype.hasOwnProperty",
                    "Element.prototype.getBoundingClientRect",
                    "CSSStyleDeclaration.prototype.getPropertyValue", "Number.parseFloat",
                    "DOMRectReadOnly", "MutationObserver", "MutationObserver.prototype.observe",
                    "MutationObserver.prototype.takeRecords", "MutationObserver.prototype.disconnect",
                    "get Node.prototype.ownerDocument"}};
  return *script;
}

// setListenerSignals(fn): what addEventListener calls with a listener's
// signal (event_target.h).
bool SetListenerSignalsNative(script::ScriptArguments& args) {
  if (!args.args().get(0).isObject() || !JS::IsCallable(&args.args().get(0).toObject())) {
    return args.ThrowTypeError("setListenerSignals: not a function");
  }
  args.args().rval().setUndefined();
  return args.context()->SetPrivate(script::kListenerSignalsKey, args.args().get(0));
}

// AbortController and AbortSignal (js/abort.js), a window's or a
// worker's: run when a script first uses one, or a request first takes a
// signal.
const LazyPlatformScript& AbortScript() {
  static const LazyPlatformScript* const script = new LazyPlatformScript{
      .body = platform_scripts::kAbortScript,
      .name = "abort",
      .implements = {"AbortSignal", "AbortController"},
      .originals = {"setTimeout", "Event", "EventTarget", "EventTarget.prototype.dispatchEvent",
                    "EventTarget.prototype.removeEventListener", "AbortSignal",
                    "AbortController"}};
  return *script;
}

// runAbort(): js/abort.js now, if it has not run.
bool RunAbortNative(script::ScriptArguments& args) {
  args.args().rval().setUndefined();
  return RunLazyPlatformScript(args.context(), AbortScript());
}

}  // namespace

bool AddAbort(script::ScriptContext* context, JS::HandleObject natives) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  // Natives of its own (its originals are its own); a window's DOM targets
  // ask it of their listeners' signals.
  JS::RootedObject own(cx, JS_NewPlainObject(cx));
  return own && script::DefineScriptImplementationNatives(context, own) &&
         (!script::DomWorld::FromContext(context) ||
          context->DefineFunction(own, "setListenerSignals", 1,
                                  base::BindRepeating(&SetListenerSignalsNative))) &&
         AddLazyPlatformScript(context, AbortScript(), own) &&
         context->DefineFunction(natives, "runAbort", 0, base::BindRepeating(&RunAbortNative));
}

bool InstallWebApis(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives &&
         context->DefineFunction(natives, "trustEvent", 1,
                                 base::BindRepeating(&TrustEventNative)) &&
         context->DefineFunction(natives, "dispatchTrusted", 2,
                                 base::BindRepeating(&DispatchTrustedNative)) &&
         context->DefineFunction(natives, "eventAt", 3, base::BindRepeating(&EventAtNative)) &&
         context->DefineFunction(natives, "reportException", 1,
                                 base::BindRepeating(&ReportExceptionNative)) &&
         context->DefineFunction(natives, "treeVersion", 0,
                                 base::BindRepeating(&TreeVersionNative)) &&
         context->DefineFunction(natives, "untaggedInterfaces", 0,
                                 base::BindRepeating(&UntaggedInterfacesNative)) &&
         context->DefineFunction(natives, "interfacePrototype", 1,
                                 base::BindRepeating(&InterfacePrototypeNative)) &&
         context->DefineFunction(natives, "interfaceObject", 1,
                                 base::BindRepeating(&InterfaceObjectNative)) &&
         context->DefineFunction(natives, "parseHtmlDocument", 1,
                                 base::BindRepeating(&ParseHtmlDocumentNative)) &&
         context->DefineFunction(natives, "parseXmlDocument", 2,
                                 base::BindRepeating(&ParseXmlDocumentNative)) &&

         script::DefineScriptImplementationNatives(context, natives) &&
         script::DefineStyleSheetNatives(context, natives) &&
         AddAbort(context, natives) &&
         AddLazyPlatformScript(context, WebApisScript(), natives) &&
         RunPlatformScript(context, platform_scripts::kInterfacesScript, "interfaces", natives) &&
         AddCssomRules(context) && AddSvgTypes(context) && AddXPath(context) &&
         AddAnimations(context);
}

namespace {

// internalsPrototype(): ElementInternals' prototype as the world made it
// (made now if it was not), or null where the world has none.
bool InternalsPrototypeNative(script::ScriptArguments& args) {
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  JSObject* prototype = world ? world->InterfacePrototype("ElementInternals") : nullptr;
  if (!prototype && JS_IsExceptionPending(args.cx())) {
    return false;
  }
  args.args().rval().setObjectOrNull(prototype);
  return true;
}

// The element argument `index` stands for, or null.
dom::Element* ElementArgument(script::ScriptArguments& args, unsigned index) {
  dom::Node* node = NodeArgument(args, index);
  return node ? node->AsElement() : nullptr;
}

// setCustom(element, formAssociated): the element is its definition's now
// (what :defined matches), a form control when its class is form-associated.
bool SetCustomNative(script::ScriptArguments& args) {
  dom::Element* element = ElementArgument(args, 0);
  if (!element) {
    return args.ThrowTypeError("setCustom: not an element");
  }
  dom::Element::CustomElementState& state = element->EnsureCustomElementState();
  state.defined = true;
  state.form_associated = args.args().get(1).isTrue();
  args.args().rval().setUndefined();
  return true;
}

// setInternalsValidity(element, flags, message): the flags setValidity
// gave, one bit each in ValidityState's order (valueMissing first), and
// its message.
bool SetInternalsValidityNative(script::ScriptArguments& args) {
  dom::Element* element = ElementArgument(args, 0);
  const JS::HandleValue bits = args.args().get(1);
  const JS::HandleValue message = args.args().get(2);
  if (!element || !bits.isInt32() || !message.isString()) {
    return args.ThrowTypeError("setInternalsValidity: not an element, flags and a message");
  }
  bool dom::ValidityFlags::*const kOrder[] = {
      &dom::ValidityFlags::value_missing,   &dom::ValidityFlags::type_mismatch,
      &dom::ValidityFlags::pattern_mismatch, &dom::ValidityFlags::too_long,
      &dom::ValidityFlags::too_short,       &dom::ValidityFlags::range_underflow,
      &dom::ValidityFlags::range_overflow,  &dom::ValidityFlags::step_mismatch,
      &dom::ValidityFlags::bad_input,       &dom::ValidityFlags::custom_error};
  dom::ValidityFlags flags;
  for (size_t i = 0; i < std::size(kOrder); ++i) {
    flags.*kOrder[i] = (bits.toInt32() >> i) & 1;
  }
  std::optional<std::string> text = args.DomStringAt(2);
  if (!text) {
    return false;
  }
  dom::Element::CustomElementState& state = element->EnsureCustomElementState();
  state.validity = flags;
  state.validation_message = std::move(*text);
  args.args().rval().setUndefined();
  return true;
}

// setCustomStates(element, names): the element's custom states become
// `names` (an array of strings the caller made).
bool SetCustomStatesNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  dom::Element* element = ElementArgument(args, 0);
  bool is_array = false;
  JS::RootedObject array(cx, args.args().get(1).isObject() ? &args.args().get(1).toObject()
                                                            : nullptr);
  if (!element || !array || !JS::IsArrayObject(cx, array, &is_array) || !is_array) {
    return JS_IsExceptionPending(cx) ? false
                                     : args.ThrowTypeError("setCustomStates: not an element and names");
  }
  uint32_t length = 0;
  if (!JS::GetArrayLength(cx, array, &length)) {
    return false;
  }
  std::vector<std::string> names;
  JS::RootedValue item(cx);
  for (uint32_t i = 0; i < length; ++i) {
    if (!JS_GetElement(cx, array, i, &item)) {
      return false;
    }
    if (!item.isString()) {
      return args.ThrowTypeError("setCustomStates: a name is a string");
    }
    JS::RootedString text(cx, item.toString());
    JS::UniqueChars utf8 = JS_EncodeStringToUTF8(cx, text);
    if (!utf8) {
      return false;
    }
    names.emplace_back(utf8.get());
  }
  element->EnsureCustomElementState().states = std::move(names);
  args.args().rval().setUndefined();
  return true;
}

// formOwnerOf(element), validityOf(element), labelsOf(element): a
// form-associated custom element's form, ValidityState and labels.
bool FormOwnerOfNative(script::ScriptArguments& args) {
  dom::Element* element = ElementArgument(args, 0);
  if (!element) {
    return args.ThrowTypeError("formOwnerOf: not an element");
  }
  return script::ReturnNodeOrNull(args.cx(), args.args(), dom::FormOwner(*element));
}
bool ValidityOfNative(script::ScriptArguments& args) {
  dom::Element* element = ElementArgument(args, 0);
  if (!element) {
    return args.ThrowTypeError("validityOf: not an element");
  }
  return script::ReturnValidityState(args.cx(), args.args(), element);
}
bool LabelsOfNative(script::ScriptArguments& args) {
  dom::Element* element = ElementArgument(args, 0);
  if (!element) {
    return args.ThrowTypeError("labelsOf: not an element");
  }
  return script::ReturnLabelsOf(args.cx(), args.args(), element);
}
// The facts a form-associated custom element's internals answer from the
// tree: [willValidate, valid, validationMessage, disabled].
bool ControlStateOfNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  dom::Element* element = ElementArgument(args, 0);
  if (!element) {
    return args.ThrowTypeError("controlStateOf: not an element");
  }
  const dom::ValidityFlags flags = dom::ValidityOf(*element, std::string(), true, true);
  const bool will_validate = dom::WillValidate(*element);
  const std::string text = will_validate ? dom::ValidationMessage(*element, flags) : std::string();
  JS::RootedString message(cx, JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(text.data(), text.size())));
  JS::RootedObject array(cx, message ? JS::NewArrayObject(cx, 4) : nullptr);
  if (!array) {
    return false;
  }
  JS::RootedValue item(cx, JS::BooleanValue(will_validate));
  bool ok = JS_SetElement(cx, array, 0, item);
  item.setBoolean(flags.Valid());
  ok = ok && JS_SetElement(cx, array, 1, item);
  item.setString(message);
  ok = ok && JS_SetElement(cx, array, 2, item);
  item.setBoolean(dom::IsActuallyDisabled(*element));
  ok = ok && JS_SetElement(cx, array, 3, item);
  if (!ok) {
    return false;
  }
  args.args().rval().setObject(*array);
  return true;
}
// isValueOf(element): a customized built-in element's is value, or null;
// setIsValue(element, name): what a customized built-in's constructor
// makes is one of `name`.
bool IsValueOfNative(script::ScriptArguments& args) {
  dom::Element* element = ElementArgument(args, 0);
  if (!element) {
    return args.ThrowTypeError("isValueOf: not an element");
  }
  if (!element->is_value()) {
    args.args().rval().setNull();
    return true;
  }
  const std::string& value = *element->is_value();
  JSString* text = JS_NewStringCopyUTF8N(args.cx(), JS::UTF8Chars(value.data(), value.size()));
  if (!text) {
    return false;
  }
  args.args().rval().setString(text);
  return true;
}
bool SetIsValueNative(script::ScriptArguments& args) {
  dom::Element* element = ElementArgument(args, 0);
  std::optional<std::string> name = element ? args.DomStringAt(1) : std::nullopt;
  if (!element || !name) {
    return JS_IsExceptionPending(args.cx()) ? false
                                            : args.ThrowTypeError("setIsValue: not an element");
  }
  element->set_is_value(std::move(*name));
  args.args().rval().setUndefined();
  return true;
}

// setCustomElementReactions(function): what the tree's own steps call a
// custom element's callbacks through (DomWorld::RunCustomElementReaction).
bool SetCustomElementReactionsNative(script::ScriptArguments& args) {
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  if (!world || !args.args().get(0).isObject() || !JS::IsCallable(&args.args()[0].toObject())) {
    return args.ThrowTypeError("setCustomElementReactions: not a function");
  }
  world->set_custom_element_reactions(&args.args()[0].toObject());
  args.args().rval().setUndefined();
  return true;
}

}  // namespace

bool InstallCustomElements(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  script::DomWorld* world = script::DomWorld::FromContext(context);
  if (!world) {
    return true;  // a world without a DOM
  }
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  if (!natives) {
    return false;
  }
  // What a page reaches first is there from the start; the registry
  // (custom_elements.idl's glue) and shadow roots (js/custom_elements.js)
  // are made when a page first uses one of them, or constructs an
  // HTMLElement (a defined class's super()).
  return context->DefineFunction(natives, "attachShadowRoot", 4,
                                 base::BindRepeating(&AttachShadowRootNative)) &&
         context->DefineFunction(natives, "activeElementOf", 1,
                                 base::BindRepeating(&ActiveElementOfNative)) &&
         context->DefineFunction(natives, "adoptedSheets", 1,
                                 base::BindRepeating(&AdoptedSheetsNative)) &&
         context->DefineFunction(natives, "editAdoptedSheets", 4,
                                 base::BindRepeating(&EditAdoptedSheetsNative)) &&
         context->DefineFunction(natives, "shadowStyleSheets", 1,
                                 base::BindRepeating(&ShadowStyleSheetsNative)) &&
         context->DefineFunction(natives, "setManualSlots", 2,
                                 base::BindRepeating(&SetManualSlotsNative)) &&
         context->DefineFunction(natives, "hearUnconnectedAttributes", 1,
                                 base::BindRepeating(&HearUnconnectedAttributesNative)) &&
         context->DefineFunction(natives, "internalsPrototype", 0,
                                 base::BindRepeating(&InternalsPrototypeNative)) &&
         context->DefineFunction(natives, "setCustom", 2, base::BindRepeating(&SetCustomNative)) &&
         context->DefineFunction(natives, "setInternalsValidity", 3,
                                 base::BindRepeating(&SetInternalsValidityNative)) &&
         context->DefineFunction(natives, "setCustomStates", 2,
                                 base::BindRepeating(&SetCustomStatesNative)) &&
         context->DefineFunction(natives, "formOwnerOf", 1,
                                 base::BindRepeating(&FormOwnerOfNative)) &&
         context->DefineFunction(natives, "validityOf", 1,
                                 base::BindRepeating(&ValidityOfNative)) &&
         context->DefineFunction(natives, "labelsOf", 1, base::BindRepeating(&LabelsOfNative)) &&
         context->DefineFunction(natives, "controlStateOf", 1,
                                 base::BindRepeating(&ControlStateOfNative)) &&
         context->DefineFunction(natives, "isValueOf", 1, base::BindRepeating(&IsValueOfNative)) &&
         context->DefineFunction(natives, "setIsValue", 2, base::BindRepeating(&SetIsValueNative)) &&
         context->DefineFunction(natives, "setCustomElementReactions", 1,
                                 base::BindRepeating(&SetCustomElementReactionsNative)) &&
         DefineFormStateHooksNative(context, natives) &&
         context->DefineFunction(natives, "interfacePrototype", 1,
                                 base::BindRepeating(&InterfacePrototypeNative)) &&
         script::DefineScriptImplementationNatives(context, natives) &&
         AddLazyPlatformScript(
             context,
             {.body = platform_scripts::kCustomElementsScript,
              .name = "custom_elements",
              .implements = {"CustomElementRegistry", "Window.customElements", "ShadowRoot",
                             "Document.adoptedStyleSheets",
                             "HTMLElement.constructor",
                             "HTMLElement.attachInternals", "Element.attachShadow",
                             "Element.shadowRoot", "Element.assignedSlot", "Text.assignedSlot",
                             "Node.getRootNode", "HTMLSlotElement.assignedNodes",
                             "HTMLSlotElement.assignedElements", "HTMLSlotElement.assign"},
              .originals = {"Node", "Element", "Document", "DocumentFragment", "CharacterData",
                            "HTMLElement", "MutationObserver", "WeakSet",
                            "Document.prototype.createDocumentFragment",
                            "Document.prototype.createElement",
                            "Document.prototype.querySelectorAll",
                            "DocumentFragment.prototype.querySelectorAll",
                            "Element.prototype.getAttribute", "Element.prototype.getAttributeNames",
                            "Element.prototype.querySelectorAll",
                            "MutationObserver.prototype.observe",
                            "MutationObserver.prototype.takeRecords", "Node.prototype.appendChild",
                            "Node.prototype.cloneNode", "Node.prototype.removeChild",
                            "WeakSet.prototype.add", "WeakSet.prototype.has",
                            "get Element.prototype.innerHTML", "set Element.prototype.innerHTML",
                            "get Element.prototype.localName",
                            "get Node.prototype.firstChild", "get Node.prototype.isConnected",
                            "get Node.prototype.nextSibling", "get Node.prototype.nodeType",
                            "get Node.prototype.ownerDocument", "get Node.prototype.parentNode"}},
             natives);
}

bool InstallDomScripts(script::ScriptContext* context, RenderFrame* frame) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  // A frame's page world has messaging (InstallMessaging): its frames'
  // windows are message.js's.
  JS::RootedValue messaging(cx, JS::BooleanValue(frame != nullptr));
  return natives && JS_DefineProperty(cx, natives, "messaging", messaging, 0) &&
         context->DefineFunction(natives, "parseUrl", 2, base::BindRepeating(&ParseUrl)) &&
         context->DefineFunction(natives, "currentScript", 0,
                                 base::BindRepeating(&CurrentScriptNative)) &&
         context->DefineFunction(natives, "replaceAll", 2,
                                 base::BindRepeating(&ReplaceAllNative)) &&
         (!frame || DefineFormSubmissionNatives(frame, context, natives)) &&
         InstallDialogNatives(context, natives) &&
         DefineTextDecoderNatives(context, natives) && DefineFormUrlencodedNative(context, natives) &&
         script::DefineScriptImplementationNatives(context, natives) &&
         RunPlatformScript(context, platform_scripts::kTextEncodingScript, "text_encoding",
                           natives) &&
         RunPlatformScript(context, platform_scripts::kDomScript, "dom", natives) &&
         RunPlatformScript(context, platform_scripts::kFormDataScript, "form_data", natives) &&
         AddTraversal(context) && AddXmlSerializer(context) && AddRanges(context) &&
         AddEditing(context, frame) &&
         RunPlatformScript(context, platform_scripts::kBase64Script, "base64", natives) &&
         InstallJsonParse(context);
}

}  // namespace content
