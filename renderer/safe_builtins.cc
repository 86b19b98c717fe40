/*
 * Captures selected methods of Object, Function and Array when a script context is created, so
 * that internal scripts can later call them even if the page has replaced the originals. Install
 * runs the extension script, whose saveBuiltin builds a wrapper object per builtin and hands it to
 * Save, which stores it as a private value of the context. LoadScriptWithSafeBuiltins fetches
 * these values and passes them as parameters to the script it wraps. Install has to come first,
 * and before page script, because the methods are looked up while it runs.
 */
#include "renderer/safe_builtins.h"

#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/CallAndConstruct.h>
#include <js/Conversions.h>

#include <string>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "renderer/bindings/script_context.h"

namespace {

// The extension's script: one strict function of the two natives.
constexpr char kExtensionSource[] = R"((function(Apply, Save) {
  'use strict';
  function makeCallable(obj, target, isStatic, propertyNames) {
    propertyNames.forEach(function(propertyName) {
      const property = obj[propertyName];
      target[propertyName] = function() {
        let recv = obj;
        let firstArgIndex = 0;
        if (!isStatic) {
          if (arguments.length == 0)
            throw 'There must be at least one argument, the receiver';
          recv = arguments[0];
          firstArgIndex = 1;
        }
        return Apply(property, recv, arguments, firstArgIndex, arguments.length);
      };
    });
  }
  function saveBuiltin(builtin, protoPropertyNames, staticPropertyNames) {
    const safe = function() {
      throw 'Safe objects cannot be called nor constructed. ' +
            'Use $Foo.self() or new $Foo.self() instead.';
    };
    safe.self = builtin;
    makeCallable(builtin.prototype, safe, false, protoPropertyNames);
    if (staticPropertyNames)
      makeCallable(builtin, safe, true, staticPropertyNames);
    Save(builtin.name, safe);
  }
  saveBuiltin(Object, ['hasOwnProperty'],
              ['create', 'defineProperty', 'freeze', 'getOwnPropertyDescriptor',
               'getPrototypeOf', 'keys', 'assign', 'setPrototypeOf', 'defineProperties',
               'entries']);
  saveBuiltin(Function, ['apply', 'bind', 'call']);
  saveBuiltin(Array, ['concat', 'forEach', 'indexOf', 'join', 'push', 'slice', 'splice',
                      'map', 'filter', 'shift', 'unshift', 'pop', 'reverse'],
              ['from', 'isArray', 'of']);
  Save('$', function(o) { return o; });
}))";

// Save writes and GetSaved reads under this key, so both must use the same name: the wrapper of
// Array is kept under kName followed by "::Array".
std::string KeyOf(std::string_view name) {
  return std::string(SafeBuiltins::kName) + "::" + std::string(name);
}

// Apply(function, receiver, arguments, first index, length).
bool Apply(script::ScriptArguments& arguments) {
  // The fifth argument is an end index, not a count of what to pass. For $Array.push(list, 7, 8)
  // the script sends first index 1 and length 3, so list is the receiver and 7 and 8 are passed
  // on. For the static $Object.keys(o) it sends first index 0 and length 1, with Object itself as
  // the receiver.
  JSContext* cx = arguments.cx();
  JS::CallArgs& args = arguments.args();
  // 1. The extension's own script guarantees the shapes.
  if (args.length() != 5 || !args[0].isObject() || !args[2].isObject() || !args[3].isInt32() ||
      !args[4].isInt32()) {
    return arguments.ThrowTypeError("Apply: bad arguments");
  }
  // 2.
  JS::RootedValue receiver(cx, args[1]);
  if (receiver.isString()) {
    // A primitive string is boxed so that a call like $Array.map('ab', f) works; numbers, null and
    // undefined as receivers throw below.
    JS::RootedObject wrapped(cx, JS::ToObject(cx, receiver));
    if (!wrapped) {
      return false;
    }
    receiver.setObject(*wrapped);
  } else if (!receiver.isObject()) {
    return arguments.ThrowTypeError("The first argument is the receiver and must be an object");
  }
  // 3.
  JS::RootedObject list(cx, &args[2].toObject());
  JS::RootedValueVector collected(cx);
  JS::RootedValue item(cx);
  for (int32_t i = args[3].toInt32(); i < args[4].toInt32(); ++i) {
    if (!JS_GetElement(cx, list, static_cast<uint32_t>(i), &item) || !collected.append(item)) {
      return false;
    }
  }
  // 4.
  JS::RootedValue function(cx, args[0]);
  JS::RootedValue result(cx);
  // The engine calls the captured function directly, without looking up its apply property, so a
  // page that replaces Function.prototype.apply does not affect this call.
  if (!JS::Call(cx, receiver, function, JS::HandleValueArray(collected), &result)) {
    return false;
  }
  args.rval().set(result);
  return true;
}

// Save(name, value).
bool Save(script::ScriptArguments& arguments) {
  // The identity function saved as '$' passes this check too, since functions are objects.
  if (arguments.size() < 2 || !arguments.args()[1].isObject()) {
    return arguments.ThrowTypeError("Save: bad arguments");
  }
  std::optional<std::string> name = arguments.DomStringAt(0);
  if (!name) {
    return false;
  }
  JS::RootedValue value(arguments.cx(), arguments.args()[1]);
  return arguments.context()->SetPrivate(KeyOf(*name), value);
}

void ReportError(script::ScriptContext* context, const std::string& text) {
  context->isolate()->AddConsoleMessage({script::ConsoleLevel::kError, text, "", 0});
}

}  // namespace

// static
bool SafeBuiltins::Install(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedValue extension(cx);
  // The source is a lone function expression, so running it saves nothing yet; it only yields the
  // function that is called with the natives at the end. The callback writes into a local root
  // that is read right after this call.
  std::optional<script::ScriptError> error = context->ExecuteWithValue(
      kExtensionSource, kName, base::BindOnce([](JS::MutableHandleValue out, JS::HandleValue value) {
        out.set(value);
      }, &extension), script::ScriptOrigin{.internal = true});
  if (error || !extension.isObject()) {
    return false;
  }
  JSFunction* apply = context->NewFunction("Apply", 5, base::BindRepeating(&Apply));
  JSFunction* save = context->NewFunction("Save", 2, base::BindRepeating(&Save));
  if (!apply || !save) {
    return false;
  }
  // Same order as the script's parameters: Apply, then Save.
  JS::RootedValueArray<2> natives(cx);
  natives[0].setObject(*JS_GetFunctionObject(apply));
  natives[1].setObject(*JS_GetFunctionObject(save));
  JS::RootedValue receiver(cx, JS::ObjectValue(*context->global()));
  JS::RootedValue result(cx);
  // Call returns an error or nothing, so an exception thrown while the wrappers are being saved
  // makes Install return false.
  return !context->Call(extension, receiver, natives, &result);
}

// static
bool SafeBuiltins::GetSaved(script::ScriptContext* context, std::string_view name,
                            JS::MutableHandleValue value) {
  return context->GetPrivate(KeyOf(name), value);
}

// The script has to be a single expression, because it is placed after "return" in a strict
// function. It must start on that same line: a leading line break would end the return statement
// and make the result undefined. The "\n" before the closing text keeps a trailing // comment in
// the script from swallowing it.
bool LoadScriptWithSafeBuiltins(script::ScriptContext* context, std::string_view script,
                                JS::MutableHandleValue result) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  // 2.
  const std::string wrapped = "(function($, $Object, $Function, $Array) {'use strict'; return " +
                              std::string(script) + "\n;})";
  // 3.-4. A thrown exception is reported by the context ("file:line: text").
  JS::RootedValue function(cx);
  std::optional<script::ScriptError> error = context->ExecuteWithValue(
      wrapped, "safe_builtins_script",
      base::BindOnce([](JS::MutableHandleValue out, JS::HandleValue value) { out.set(value); },
                     &function),
      script::ScriptOrigin{.internal = true});
  // 5.
  if (error || function.isUndefined() || !function.isObject()) {
    ReportError(context, "Bad source");
    return false;
  }
  // 6.
  JS::RootedValueArray<4> saved(cx);
  // Same order as the wrapper's parameters, so index 0 fills $ and index 3 fills $Array. The last
  // three must also equal the builtin.name values under which Save stored the wrappers.
  const char* names[] = {"$", "Object", "Function", "Array"};
  for (size_t i = 0; i < 4; ++i) {
    if (!SafeBuiltins::GetSaved(context, names[i], saved[i])) {
      return false;
    }
  }
  JS::RootedValue receiver(cx, JS::ObjectValue(*context->global()));
  // The value of the script's expression lands in result; an exception while it is evaluated gives
  // false.
  return !context->Call(function, receiver, saved, result);
}

SafeBuiltinsInstaller::SafeBuiltinsInstaller(content::RenderFrame* render_frame)
    : content::RenderFrameObserver(render_frame) {}

SafeBuiltinsInstaller::~SafeBuiltinsInstaller() = default;

// The installer deletes itself here, so it must be created with new and not be owned by anyone
// else.
void SafeBuiltinsInstaller::OnDestruct() {
  delete this;
}

void SafeBuiltinsInstaller::DidCreateScriptContext(script::ScriptContext* context,
                                                   int32_t world_id) {
  // Contexts with another world_id are skipped without a message, as the short-circuit keeps
  // Install from running. A failed install is only logged, and the context carries on.
  if (world_id == 0 && !SafeBuiltins::Install(context)) {
    LOG(ERROR) << "SafeBuiltins: the extension did not run";
  }
}
