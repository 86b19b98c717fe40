/*
 * Evaluates a script whose value is a function, then calls that function with the context's global
 * object so that it can define the Event and CustomEvent classes there. A name that already holds
 * a function on the global is left alone. The callback given to ExecuteWithValue reports through a
 * local flag, so the flag counts only once the evaluation itself has ended without an error.
 */
#include "renderer/bindings/event_constructors.h"

#include <jsapi.h>

#include "base/functional/bind.h"
#include "renderer/bindings/script_context.h"

namespace script {
namespace {

// The outer parentheses make this an expression: evaluating it yields the function and defines
// nothing yet. Properties defined without `writable` cannot be assigned by scripts, while target
// and currentTarget are plain fields.
constexpr char kSource[] = R"JS((function(global) {
  'use strict';
  class Event {
    constructor(type, init) {
      if (arguments.length < 1) {
        throw new TypeError("Failed to construct 'Event': 1 argument required, but only 0 present.");
      }
      const options = init === undefined || init === null ? {} : init;
      Object.defineProperties(this, {
        type: {value: String(type), enumerable: true},
        bubbles: {value: !!options.bubbles, enumerable: true},
        cancelable: {value: !!options.cancelable, enumerable: true},
        composed: {value: !!options.composed, enumerable: true},
        timeStamp: {value: 0, enumerable: true},
      });
      this.target = null;
      this.currentTarget = null;
      this.defaultPrevented = false;
    }
    preventDefault() { if (this.cancelable) { this.defaultPrevented = true; } }
    stopPropagation() {}
    stopImmediatePropagation() {}
  }
  class CustomEvent extends Event {
    constructor(type, init) {
      super(type, init);
      const detail = init === undefined || init === null || init.detail === undefined
                         ? null : init.detail;
      Object.defineProperty(this, 'detail', {value: detail, enumerable: true});
    }
  }
  for (const [name, value] of [['Event', Event], ['CustomEvent', CustomEvent]]) {
    if (typeof global[name] !== 'function') {
      Object.defineProperty(global, name, {value, writable: true, configurable: true});
    }
  }
}))JS";

}  // namespace

bool InstallEventConstructors(ScriptContext* context) {
  JSContext* cx = context->cx();
  bool ok = false;
  std::optional<ScriptError> error = context->ExecuteWithValue(
      kSource, "event_constructors",
      base::BindOnce(
          [](ScriptContext* context, bool* ok, JS::HandleValue install) {
            if (!install.isObject()) {
              return;
            }
            JSContext* cx = context->cx();
            JS::RootedValueArray<1> argv(cx);
            argv[0].setObject(*context->global());
            JS::RootedValue receiver(cx, JS::UndefinedValue());
            JS::RootedValue result(cx);
            *ok = !context->Call(install, receiver, argv, &result).has_value();
          },
          context, &ok));
  // An exception left by the evaluation is cleared, so that it does not stay pending on the
  // JSContext for whatever runs next.
  if (error) {
    JS_ClearPendingException(cx);
    return false;
  }
  return ok;
}

}  // namespace script
