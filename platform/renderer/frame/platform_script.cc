#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/structured_clone_binding.h"

#include <js/Array.h>

#include <iterator>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/strings/strcat.h"
#include "base/rand_util.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/bindings/style_bindings.h"
#include "renderer/dom/html_parser.h"
#include "renderer/frame/fonts_binding.h"
#include "renderer/frame/form_submission.h"
#include "renderer/frame/json_parse_binding.h"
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

// (function(global, registerLazyGlobal) {
//    prelude; return {__proto__: null, global, registerLazyGlobal, ...}; })
const std::string& PreludeSource() {
  static const std::string* const source = new std::string(base::StrCat(
      {"(function(global, registerLazyGlobal) {\n'use strict';\n", platform_scripts::kPrelude,
       "\nreturn {__proto__: null, global, registerLazyGlobal, ", platform_scripts::kPreludeLent,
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
  JS::RootedObject global(cx, args.context()->global());
  bool present = false;
  if (!JS_ValueToId(cx, name, &id) || !JS_AlreadyHasOwnPropertyById(cx, global, id, &present)) {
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

// The natives the prelude takes besides the global (registerLazyGlobal),
// appended to `argv`; false when out of memory.
bool AppendPreludeNatives(script::ScriptContext* context, JS::MutableHandleValueVector argv) {
  JSFunction* lazy = context->NewFunction("registerLazyGlobal", 2,
                                          base::BindRepeating(&RegisterLazyGlobalNative));
  return lazy && argv.append(JS::ObjectValue(*JS_GetFunctionObject(lazy)));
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

// randomBytes(n): n bytes (at most 64 KiB) from the system's secure source,
// as a list of numbers.
bool RandomBytes(script::ScriptArguments& args) {
  constexpr size_t kMaxRandomBytes = 65536;
  const std::optional<double> length = args.UnrestrictedDoubleAt(0);
  if (!length) {
    return false;
  }
  if (!(*length >= 0) || *length > kMaxRandomBytes) {
    return args.ThrowTypeError("randomBytes: a length of 0 to 65536");
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(*length));
  base::RandBytes(bytes);
  base::Value::List list;
  list.reserve(bytes.size());
  for (uint8_t byte : bytes) {
    list.Append(static_cast<int>(byte));
  }
  return args.ReturnValue(base::Value(std::move(list)));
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
  scoped_refptr<dom::Document> document = dom::ParseHtmlDocument(*markup, "about:blank");
  JSObject* wrapper = document ? world->Wrap(document.get()) : nullptr;
  if (!wrapper) {
    return false;
  }
  args.ReturnObject(wrapper);
  return true;
}

// setReporter(key, f): keeps f where the world's exception and rejection
// reporting finds it (see DomWorld::ReportException).
bool SetReporter(std::string_view key, script::ScriptArguments& args) {
  JS::HandleValue reporter = args.args().get(0);
  if (!reporter.isObject() || !JS::IsCallable(&reporter.toObject())) {
    return args.ThrowTypeError("setReporter: not a function");
  }
  args.args().rval().setUndefined();
  return args.context()->SetPrivate(key, reporter);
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

// reparentGlobalFunctions(from, to): each of the global's functions whose
// prototype is `from` takes `to` instead (the element interfaces, when
// HTMLElement is replaced), without making the names still to be made.
bool ReparentGlobalFunctionsNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  JS::HandleValue from = args.args().get(0);
  JS::HandleValue to = args.args().get(1);
  if (!from.isObject() || !to.isObject()) {
    return args.ThrowTypeError("reparentGlobalFunctions: two objects");
  }
  JS::RootedObject from_object(cx, &from.toObject());
  JS::RootedObject to_object(cx, &to.toObject());
  JS::RootedObject parent(cx);
  if (!ForEachGlobalFunction(args.context(), [&](JS::HandleId, JS::HandleObject function) {
        return JS_GetPrototype(cx, function, &parent) &&
               (parent != from_object || JS_SetPrototype(cx, function, to_object));
      })) {
    return false;
  }
  args.args().rval().setUndefined();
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

// attachShadowRoot(host, root): the element owns the fragment as its
// shadow root and hosts it.
bool AttachShadowRootNative(script::ScriptArguments& args) {
  dom::Node* host = NodeArgument(args, 0);
  dom::Node* root = NodeArgument(args, 1);
  if (!host || !host->IsElement() || !root ||
      root->type() != dom::Node::Type::kDocumentFragment || root->parent() ||
      root->FirstChild() || host->AsElement()->HostsShadowRoot()) {
    return args.ThrowTypeError("attachShadowRoot: not an element and an empty fragment");
  }
  host->AsElement()->AttachShadowRoot(root);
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

}  // namespace

bool InstallWebApis(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives &&
         context->DefineFunction(natives, "setExceptionReporter", 1,
                                 base::BindRepeating(&SetReporter,
                                                     script::DomWorld::kReportExceptionKey)) &&
         context->DefineFunction(natives, "setRejectionReporter", 1,
                                 base::BindRepeating(&SetReporter,
                                                     script::DomWorld::kReportRejectionKey)) &&
         context->DefineFunction(natives, "randomBytes", 1, base::BindRepeating(&RandomBytes)) &&
         context->DefineFunction(natives, "eventAt", 3, base::BindRepeating(&EventAtNative)) &&
         context->DefineFunction(natives, "reportException", 1,
                                 base::BindRepeating(&ReportExceptionNative)) &&
         context->DefineFunction(natives, "treeVersion", 0,
                                 base::BindRepeating(&TreeVersionNative)) &&
         context->DefineFunction(natives, "untaggedInterfaces", 0,
                                 base::BindRepeating(&UntaggedInterfacesNative)) &&
         context->DefineFunction(natives, "parseHtmlDocument", 1,
                                 base::BindRepeating(&ParseHtmlDocumentNative)) &&
         script::DefineScriptImplementationNatives(context, natives) &&
         script::DefineStyleSheetNatives(context, natives) &&
         RunPlatformScript(context, platform_scripts::kWebApisScript, "web_apis", natives) &&
         RunPlatformScript(context, platform_scripts::kInterfacesScript, "interfaces", natives) &&
         RunPlatformScript(context, platform_scripts::kSvgTypesScript, "svg_types", natives) &&
         RunPlatformScript(context, platform_scripts::kXPathScript, "xpath", natives);
}

bool InstallCustomElements(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives &&
         context->DefineFunction(natives, "attachShadowRoot", 2,
                                 base::BindRepeating(&AttachShadowRootNative)) &&
         context->DefineFunction(natives, "reparentGlobalFunctions", 2,
                                 base::BindRepeating(&ReparentGlobalFunctionsNative)) &&
         RunPlatformScript(context, platform_scripts::kCustomElementsScript, "custom_elements",
                           natives);
}

bool InstallDomScripts(script::ScriptContext* context, RenderFrame* frame) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives &&
         context->DefineFunction(natives, "parseUrl", 2, base::BindRepeating(&ParseUrl)) &&
         context->DefineFunction(natives, "currentScript", 0,
                                 base::BindRepeating(&CurrentScriptNative)) &&
         context->DefineFunction(natives, "replaceAll", 2,
                                 base::BindRepeating(&ReplaceAllNative)) &&
         (!frame || DefineFormSubmissionNatives(frame, context, natives)) &&
         (!frame || DefineTextBoxNative(frame, context, natives)) &&
         script::DefineScriptImplementationNatives(context, natives) &&
         RunPlatformScript(context, platform_scripts::kDomScript, "dom", natives) &&
         RunPlatformScript(context, platform_scripts::kTraversalScript, "traversal", natives) &&
         RunPlatformScript(context, platform_scripts::kXmlSerializerScript, "xml_serializer",
                           natives) &&
         RunPlatformScript(context, platform_scripts::kRangeScript, "range", natives) &&
         RunPlatformScript(context, platform_scripts::kBase64Script, "base64", natives) &&
         InstallJsonParse(context);
}

}  // namespace content
