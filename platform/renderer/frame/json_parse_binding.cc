/*
 * Swaps the page's JSON.parse for a native that measures how deep a text nests before the engine
 * parses it. InstallJsonParse defines the function on the global's JSON object, and a call then
 * runs Parse, which turns its argument into a string, asks NestingFits about the depth and goes on
 * to the engine's parser if it fits.
 */
#include "renderer/frame/json_parse_binding.h"

#include <jsapi.h>
#include <js/Conversions.h>
#include <js/JSON.h>
#include <js/String.h>

#include <string>

#include "base/functional/bind.h"
#include "renderer/bindings/script_context.h"

namespace content {
namespace {

// How deep the arrays and objects of `chars` nest (brackets inside string
// literals aside). Stops counting once past kMaxJsonNesting.
template <typename Char>
size_t NestingOf(const Char* chars, size_t length) {
  // `depth` counts the brackets open at this point and `deepest` is its high mark: `[[1],[2]]`
  // goes 1, 2, 1, 2, 1, 0 and gives 2. Kinds are not matched, so `[}` counts as closed; malformed
  // text is left to the parser to reject.
  size_t depth = 0;
  size_t deepest = 0;
  bool in_string = false;
  for (size_t i = 0; i < length; ++i) {
    const Char c = chars[i];
    if (in_string) {
      if (c == '\\') {
        // Steps over the escaped character, so that `\"` does not end the string and the brackets
        // after it stay uncounted.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) {
        deepest = depth;
        if (deepest > kMaxJsonNesting) {
          break;
        }
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      // An unmatched closer is ignored: `depth` is unsigned and would wrap round from 0.
      --depth;
    }
  }
  return deepest;
}

bool NestingFits(JSContext* cx, JS::HandleString text, bool* fits) {
  // A text shorter than the limit cannot nest past it.
  if (JS_GetStringLength(text) <= kMaxJsonNesting) {
    *fits = true;
    return true;
  }
  // Flattening the string may allocate, so it has to come before `no_gc`, under which the
  // character pointers are read.
  JSLinearString* linear = JS_EnsureLinearString(cx, text);
  if (!linear) {
    return false;
  }
  JS::AutoCheckCannotGC no_gc;
  size_t length = 0;
  if (JS::LinearStringHasLatin1Chars(linear)) {
    const JS::Latin1Char* chars = JS::GetLatin1LinearStringChars(no_gc, linear);
    length = JS::GetLinearStringLength(linear);
    *fits = NestingOf(chars, length) <= kMaxJsonNesting;
  } else {
    const char16_t* chars = JS::GetTwoByteLinearStringChars(no_gc, linear);
    length = JS::GetLinearStringLength(linear);
    *fits = NestingOf(chars, length) <= kMaxJsonNesting;
  }
  return true;
}

bool Parse(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  // As the engine's: the text is the first argument's string (undefined
  // when none).
  JS::RootedString text(cx, JS::ToString(cx, args.args().get(0)));
  if (!text) {
    return false;
  }
  bool fits = false;
  if (!NestingFits(cx, text, &fits)) {
    return false;
  }
  if (!fits) {
    return script::ThrowError(cx, JSEXN_RANGEERR,
                              "JSON.parse: the text nests arrays and objects more than " +
                                  std::to_string(kMaxJsonNesting) + " deep");
  }
  // The parser gets the string that was measured, not the argument again, so an object's toString
  // runs once and cannot give a second, deeper text.
  JS::RootedValue reviver(cx, args.args().get(1));
  JS::RootedValue result(cx);
  if (!JS_ParseJSONWithReviver(cx, text, reviver, &result)) {
    return false;
  }
  args.args().rval().set(result);
  return true;
}

}  // namespace

bool InstallJsonParse(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject global(cx, context->global());
  JS::RootedValue json(cx);
  if (!JS_GetProperty(cx, global, "JSON", &json) || !json.isObject()) {
    return false;
  }
  JSFunction* parse = context->NewFunction("parse", 2, base::BindRepeating(&Parse));
  if (!parse) {
    return false;
  }
  // As the engine defines it: writable and configurable, not enumerable.
  JS::RootedObject json_object(cx, &json.toObject());
  JS::RootedObject parse_object(cx, JS_GetFunctionObject(parse));
  return JS_DefineProperty(cx, json_object, "parse", parse_object, 0);
}

}  // namespace content
