/*
 * Turns script values into console text, using engine queries in place of conversions that could
 * call back into the page. A value goes first by kind: primitives through the language's own
 * string conversion, objects through a chain of tests that ends at a class name. Format strings
 * are handled on top of that, with one index moving through the arguments so that each is consumed
 * once, either by a specifier or as a separate part. No state is kept between calls.
 */
#include "renderer/bindings/console_formatter.h"

#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/Date.h>
#include <js/Exception.h>
#include <js/Object.h>
#include <js/Proxy.h>
#include <js/RegExp.h>
#include <js/RegExpFlags.h>
#include <js/String.h>
#include <js/Symbol.h>
#include <js/Value.h>

#include <cmath>
#include <cstdlib>

#include "renderer/bindings/dom_exception.h"
#include "renderer/bindings/script_context.h"

namespace script::console {
namespace {

// A primitive's text; none of these conversions can reach page code.
std::string PrimitiveText(JSContext* cx, JS::HandleValue value) {
  if (value.isString()) {
    return ToUtf8(cx, value.toString());
  }
  // Symbols must be handled before the general conversion below, because JS::ToString throws a
  // TypeError for them. Symbol() without a description has a null one and reads "Symbol()".
  if (value.isSymbol()) {
    JS::RootedSymbol symbol(cx, value.toSymbol());
    JSString* description = JS::GetSymbolDescription(symbol);
    return "Symbol(" + (description ? ToUtf8(cx, description) : std::string()) + ")";
  }
  JSString* string = JS::ToString(cx, value);
  if (!string) {
    // The exception is dropped so that a failed conversion is not left pending on the context for
    // the page's script to meet.
    JS_ClearPendingException(cx);
    return std::string();
  }
  std::string text = ToUtf8(cx, string);
  // The conversion gives a BigInt's digits only, so the suffix is added here: 5n reads "5n" and
  // the number 5 reads "5".
  return value.isBigInt() ? text + "n" : text;
}

// The order of the tests matters: proxies leave first, before any query that could reach through
// to their target or handler, and the class name is the last resort.
std::string ObjectText(JSContext* cx, JS::HandleObject object) {
  // A proxy's traps are page code; it is described as what it is.
  if (js::IsProxy(object)) {
    return JS_ObjectIsFunction(object) ? "function" : "Proxy";
  }
  if (JS_ObjectIsFunction(object)) {
    JSFunction* function = JS_GetObjectFunction(object);
    JSString* name = function ? JS_GetFunctionDisplayId(function) : nullptr;
    return "function " + (name ? ToUtf8(cx, name) : std::string()) + "()";
  }
  js::ESClass cls = js::ESClass::Other;
  if (!JS::GetBuiltinClass(cx, object, &cls)) {
    JS_ClearPendingException(cx);
    return "Object";
  }
  switch (cls) {
    case js::ESClass::Array: {
      uint32_t length = 0;
      if (!JS::GetArrayLength(cx, object, &length)) {
        // On failure length keeps its initial 0, so the text is "Array(0)".
        JS_ClearPendingException(cx);
      }
      return "Array(" + std::to_string(length) + ")";
    }
    case js::ESClass::Error: {
      // The message is taken from the engine's error report, not from the message property, which
      // a page can redefine as a getter.
      JSErrorReport* report = JS_ErrorFromException(cx, object);
      return report && report->message() ? std::string("Error: ") + report->message().c_str()
                                         : std::string("Error");
    }
    case js::ESClass::RegExp: {
      JS::RootedString source(cx, JS::GetRegExpSource(cx, object));
      if (!source) {
        JS_ClearPendingException(cx);
        return "RegExp";
      }
      const JS::RegExpFlags flags = JS::GetRegExpFlags(cx, object);
      std::string text = "/" + ToUtf8(cx, source) + "/";
      // Letters come out in table order, whatever order the script gave them: /ab/yg reads
      // "/ab/gy".
      static constexpr struct {
        uint8_t flag;
        char letter;
      } kFlags[] = {{JS::RegExpFlag::HasIndices, 'd'}, {JS::RegExpFlag::Global, 'g'},
                    {JS::RegExpFlag::IgnoreCase, 'i'}, {JS::RegExpFlag::Multiline, 'm'},
                    {JS::RegExpFlag::DotAll, 's'},     {JS::RegExpFlag::Unicode, 'u'},
                    {JS::RegExpFlag::Sticky, 'y'}};
      for (const auto& f : kFlags) {
        if (flags.value() & f.flag) text.push_back(f.letter);
      }
      return text;
    }
    case js::ESClass::Date: {
      double time = 0;
      bool valid = false;
      // The time is read only once the date is known to be valid; it is written as milliseconds
      // since the epoch, so new Date(0) reads "Date(0)".
      if (!js::DateIsValid(cx, object, &valid) || !valid ||
          !js::DateGetMsecSinceEpoch(cx, object, &time)) {
        JS_ClearPendingException(cx);
        return "Invalid Date";
      }
      return "Date(" + std::to_string(static_cast<long long>(time)) + ")";
    }
    case js::ESClass::Map:
      return "Map";
    case js::ESClass::Set:
      return "Set";
    case js::ESClass::Promise:
      return "Promise";
    case js::ESClass::ArrayBuffer:
      return "ArrayBuffer";
    // A boxed primitive's value is read by its valueOf, which a page can
    // replace: it is named by its kind.
    case js::ESClass::String:
      return "String";
    case js::ESClass::Number:
      return "Number";
    case js::ESClass::Boolean:
      return "Boolean";
    case js::ESClass::BigInt:
      return "BigInt";
    default:
      break;
  }
  // A DOMException as an Error is written: its own name and message.
  if (std::optional<DomExceptionFields> exception = DomExceptionFieldsOf(cx, object)) {
    return exception->message.empty() ? exception->name
                                      : exception->name + ": " + exception->message;
  }
  // Platform objects carry their interface's class name.
  const char* name = JS::GetClass(object)->name;
  return name && *name ? std::string(name) : std::string("Object");
}

// The Formatter's %d and %i, %f: a number from the argument without
// converting objects (which would run their valueOf).
std::string IntegerText(JSContext* cx, JS::HandleValue value) {
  if (value.isNumber()) {
    // Truncation is toward zero, so -2.7 gives "-2"; NaN and the infinities all read "NaN".
    const double number = std::trunc(value.toNumber());
    return std::isfinite(number) ? std::to_string(static_cast<long long>(number)) : "NaN";
  }
  if (value.isBigInt()) {
    return PrimitiveText(cx, value);
  }
  if (value.isString()) {
    const std::string text = ToUtf8(cx, value.toString());
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // An end pointer still at the start means no digits were found: "12px" gives "12", while "px"
    // and the empty string give "NaN".
    return end == text.c_str() ? "NaN" : std::to_string(number);
  }
  return "NaN";
}

std::string FloatText(JSContext* cx, JS::HandleValue value) {
  // Starting from NaN covers every kind not tested below, such as booleans, null, BigInts and
  // objects.
  double number = std::nan("");
  if (value.isNumber()) {
    number = value.toNumber();
  } else if (value.isString()) {
    const std::string text = ToUtf8(cx, value.toString());
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) number = std::nan("");
  }
  // Going back through the language's conversion writes 1.5 as "1.5", where std::to_string would
  // give "1.500000".
  JS::RootedValue as_value(cx, JS::DoubleValue(number));
  return PrimitiveText(cx, as_value);
}

}  // namespace

std::string FormatValue(JSContext* cx, JS::HandleValue value) {
  if (!value.isObject()) {
    return PrimitiveText(cx, value);
  }
  JS::RootedObject object(cx, &value.toObject());
  return ObjectText(cx, object);
}

// For example, the arguments ("%s is %d", "a", 3.7, true) give the parts "a is 3" and "true", and
// the text "a is 3 true".
FormattedArguments FormatArguments(JSContext* cx, const JS::CallArgs& args, unsigned first) {
  FormattedArguments out;
  unsigned next = first;
  // A lone argument is written as it is, specifiers and all.
  if (next + 1 < args.length() && args[next].isString()) {
    const std::string target = ToUtf8(cx, args[next].toString());
    ++next;
    std::string formatted;
    for (size_t i = 0; i < target.size(); ++i) {
      const char c = target[i];
      // A percent sign that ends the string has no specifier after it and is kept as text. Walking
      // bytes works on UTF-8, since no byte of a multibyte character equals '%'.
      if (c != '%' || i + 1 == target.size()) {
        formatted.push_back(c);
        continue;
      }
      const char specifier = target[i + 1];
      if (specifier == '%') {
        formatted.push_back('%');
        ++i;
        continue;
      }
      if (std::string_view("sdifoOc").find(specifier) == std::string_view::npos ||
          next >= args.length()) {
        // Only the percent sign is written here; i stays on it, so the next round writes the
        // letter as ordinary text. Thus "%x", or "%s" with no argument left, comes out unchanged.
        formatted.push_back(c);
        continue;
      }
      // The argument is consumed before the switch, so %c uses one up too although it writes
      // nothing.
      JS::HandleValue current = args[next++];
      ++i;
      switch (specifier) {
        case 's':
        case 'o':
        case 'O':
          // The result goes straight to the output and is not scanned again, so a "%d" inside an
          // argument stays literal.
          formatted += FormatValue(cx, current);
          break;
        case 'd':
        case 'i':
          formatted += IntegerText(cx, current);
          break;
        case 'f':
          formatted += FloatText(cx, current);
          break;
        case 'c':
          // A style for what follows: nothing to write.
          break;
      }
    }
    // This part is added even when empty, as with a lone "%c" and its style.
    out.parts.push_back(std::move(formatted));
  }
  // When no format string was taken, next still equals first and this loop writes every argument.
  for (; next < args.length(); ++next) {
    out.parts.push_back(FormatValue(cx, args[next]));
  }
  for (size_t i = 0; i < out.parts.size(); ++i) {
    if (i > 0) out.text += ' ';
    out.text += out.parts[i];
  }
  return out;
}

}  // namespace script::console
