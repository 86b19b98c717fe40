/*
 * Natives for segmenting text, for moving an ArrayBuffer's bytes to a new buffer, and for builtins
 * whose implementations are fetched when they are called. DefineLazyBuiltinsNative walks a table
 * and puts a small function on each listed target that lacks the member, with a loader and a key
 * in its reserved slots. Calling such a function runs CallLazyBuiltin, which gives the key to the
 * loader and calls what comes back. RunLazyBuiltinsNative runs the platform script for these
 * builtins and hands its result object to the caller.
 */
#include "renderer/frame/language_builtin_natives.h"

#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/String.h>
#include <js/Id.h>
#include <js/Symbol.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "renderer/bindings/script_context.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/text_segmentation.h"

namespace content {

// Returns an array of the offsets SegmentBoundaries finds. The arguments must already have the
// right types, since nothing is converted here, and the granularity must be 0, 1 or 2 before it is
// cast to the enum.
bool SegmentTextNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (!args.args().get(0).isString() || !args.args().get(1).isInt32() ||
      args.args().get(1).toInt32() < 0 || args.args().get(1).toInt32() > 2 ||
      !args.args().get(2).isString()) {
    return args.ThrowTypeError("segmentText: a text, a granularity and a locale");
  }
  JS::RootedString text(cx, args.args()[0].toString());
  // The copy is in UTF-16 units whichever way the engine stores the string, and is sized up front
  // because JS_CopyStringChars fills exactly the range it is given.
  std::u16string units(JS_GetStringLength(text), u'\0');
  if (!JS_CopyStringChars(cx, mozilla::Range<char16_t>(units.data(), units.size()), text)) {
    return false;
  }
  std::optional<std::string> locale = args.DomStringAt(2);
  if (!locale) {
    return false;
  }
  std::optional<std::vector<uint32_t>> boundaries = SegmentBoundaries(
      units, static_cast<TextGranularity>(args.args()[1].toInt32()), *locale);
  if (!boundaries) {
    return args.ThrowTypeError("Intl.Segmenter: the text cannot be segmented");
  }
  JS::RootedObject array(cx, JS::NewArrayObject(cx, boundaries->size()));
  if (!array) {
    return false;
  }
  for (size_t i = 0; i < boundaries->size(); ++i) {
    // A double holds any uint32_t exactly, also those past the int32 range.
    if (!JS_DefineElement(cx, array, static_cast<uint32_t>(i), static_cast<double>((*boundaries)[i]),
                          JSPROP_ENUMERATE)) {
      return false;
    }
  }
  args.ReturnObject(array);
  return true;
}

namespace {

// The ArrayBuffer argument 0 is, or null (a TypeError is pending).
JSObject* ArrayBufferArgument(script::ScriptArguments& args, std::string_view method) {
  // The pointer returned is not rooted: a caller that goes on to allocate has to root it first, as
  // the transfer below does. A SharedArrayBuffer is refused as well.
  JS::HandleValue value = args.args().get(0);
  if (!value.isObject() || !JS::IsArrayBufferObject(&value.toObject())) {
    args.ThrowTypeError(std::string(method) + ": this is not an ArrayBuffer");
    return nullptr;
  }
  return &value.toObject();
}

}  // namespace

// Takes the buffer and the new length, and returns a new buffer while the old one ends up
// detached. An unchanged length hands the storage over; any other copies the common part. From 8
// bytes, a length of 12 keeps the 8 and leaves four zeros after them, and a length of 4 keeps the
// first four.
bool TransferArrayBufferToLengthNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  constexpr std::string_view kMethod = "ArrayBuffer.prototype.transfer";
  JS::RootedObject buffer(cx, ArrayBufferArgument(args, kMethod));
  if (!buffer) {
    return false;
  }
  if (!args.args().get(1).isNumber()) {
    return args.ThrowTypeError("transferArrayBufferTo: a length");
  }
  const double requested = args.args()[1].toNumber();
  // Asked before the length is used, because a detached buffer reports a byte length of 0 and
  // would otherwise pass for an empty one.
  if (JS::IsDetachedArrayBufferObject(buffer)) {
    return args.ThrowTypeError(std::string(kMethod) + ": the buffer is detached");
  }
  // Written as a negation so that NaN is refused too. Past this check the cast to size_t below is
  // in range, and it drops a fraction: 3.7 becomes 3.
  if (!(requested >= 0) || requested > 9007199254740991.0) {
    return script::ThrowError(cx, JSEXN_RANGEERR, std::string(kMethod) + ": the length is out of range");
  }
  // One past what the engine holds in a buffer is its own RangeError, as
  // `new ArrayBuffer(length)` gives.
  const size_t length = static_cast<size_t>(requested);
  const size_t old_length = JS::GetArrayBufferByteLength(buffer);
  JS::RootedObject result(cx);
  // A length of 0 takes the other branch even when the old buffer is empty too: there nothing is
  // copied, and the old buffer is still detached.
  if (length == old_length && length > 0) {
    // The same bytes move to the new buffer.
    void* contents = JS::StealArrayBufferContents(cx, buffer);
    if (!contents) {
      return false;
    }
    result = JS::NewArrayBufferWithContents(cx, length, contents);
    // Once stolen, the bytes belong to this function until the new buffer has taken them, so a
    // failure here has to free them.
    if (!result) {
      JS_free(cx, contents);
      return false;
    }
  } else {
    result = JS::NewArrayBuffer(cx, length);
    if (!result) {
      return false;
    }
    {
      // The data pointers hold only while nothing can be collected. Both buffers therefore exist
      // before this block, and the block ends before the detach, which may allocate.
      JS::AutoCheckCannotGC nogc;
      bool shared = false;
      const uint8_t* from = JS::GetArrayBufferData(buffer, &shared, nogc);
      uint8_t* to = JS::GetArrayBufferData(result, &shared, nogc);
      const size_t copied = std::min(length, old_length);
      // An empty buffer's data pointer may be null, which memcpy does not allow even for zero
      // bytes.
      if (copied > 0) {
        std::memcpy(to, from, copied);
      }
    }
    // Comes after the copy because detaching gives up the bytes `from` pointed at, and after the
    // allocation so that running out of memory there leaves the caller's buffer as it was.
    if (!JS::DetachArrayBuffer(cx, buffer)) {
      return false;
    }
  }
  args.ReturnObject(result);
  return true;
}

// Answers true for a detached buffer instead of throwing, unlike the transfer. The unrooted
// pointer is enough, as it is used at once.
bool ArrayBufferDetachedNative(script::ScriptArguments& args) {
  JSObject* buffer = ArrayBufferArgument(args, "get ArrayBuffer.prototype.detached");
  if (!buffer) {
    return false;
  }
  args.Return(JS::IsDetachedArrayBufferObject(buffer));
  return true;
}

namespace {

// The builtins made on first use: where, what, and how many arguments.
// A getter's or setter's name is its function's ("get detached").
struct LazyBuiltin {
  // kMethod is a plain value property, kGetter an accessor with no setter, and kAccessor one with
  // both.
  enum class Kind { kMethod, kGetter, kAccessor };
  // The whole text is one property name on the targets object, not a path to follow, and it also
  // begins the key given to the loader.
  const char* target;
  const char* name;  // null: the symbol
  std::optional<JS::SymbolCode> symbol;
  unsigned length;
  Kind kind = Kind::kMethod;
};
constexpr LazyBuiltin::Kind kGetter = LazyBuiltin::Kind::kGetter;
constexpr LazyBuiltin::Kind kAccessor = LazyBuiltin::Kind::kAccessor;
// A new row also needs an implementation that the loader finds under the key NewLazyBuiltin
// builds, such as "Set.prototype.union". `{}` means no symbol, and a row without a kind is a
// method.
const LazyBuiltin kLazyBuiltins[] = {
    {"Set.prototype", "union", {}, 1},
    {"Set.prototype", "intersection", {}, 1},
    {"Set.prototype", "difference", {}, 1},
    {"Set.prototype", "symmetricDifference", {}, 1},
    {"Set.prototype", "isSubsetOf", {}, 1},
    {"Set.prototype", "isSupersetOf", {}, 1},
    {"Set.prototype", "isDisjointFrom", {}, 1},
    {"Array", "fromAsync", {}, 1},
    {"ArrayBuffer.prototype", "transfer", {}, 0},
    {"ArrayBuffer.prototype", "transferToFixedLength", {}, 0},
    {"ArrayBuffer.prototype", "detached", {}, 0, kGetter},
    {"Iterator.prototype", "map", {}, 1},
    {"Iterator.prototype", "filter", {}, 1},
    {"Iterator.prototype", "take", {}, 1},
    {"Iterator.prototype", "drop", {}, 1},
    {"Iterator.prototype", "flatMap", {}, 1},
    {"Iterator.prototype", "reduce", {}, 1},
    {"Iterator.prototype", "toArray", {}, 0},
    {"Iterator.prototype", "forEach", {}, 1},
    {"Iterator.prototype", "some", {}, 1},
    {"Iterator.prototype", "every", {}, 1},
    {"Iterator.prototype", "find", {}, 1},
    {"Iterator.prototype", "constructor", {}, 0, kAccessor},
    {"Iterator.prototype", nullptr, JS::SymbolCode::toStringTag, 0, kAccessor},
    {"Iterator", "from", {}, 1},
    {"Intl.Segmenter.prototype", "segment", {}, 1},
    {"Intl.Segmenter.prototype", "resolvedOptions", {}, 0},
    {"Intl.Segmenter", "supportedLocalesOf", {}, 1},
};

// Reserved slots of a builtin's function: the loader, and the key.
constexpr size_t kLoaderSlot = 0;
constexpr size_t kKeySlot = 1;

// Asks the loader on every call and keeps nothing itself, so any caching is the loader's. The
// loader runs with an undefined `this`; the implementation gets the caller's `this` and arguments,
// and its result goes straight to the caller.
bool CallLazyBuiltin(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedValue loader(cx, js::GetFunctionNativeReserved(&args.callee(), kLoaderSlot));
  JS::RootedValue key(cx, js::GetFunctionNativeReserved(&args.callee(), kKeySlot));
  JS::RootedValue implementation(cx);
  if (!JS::Call(cx, JS::UndefinedHandleValue, loader, JS::HandleValueArray(key), &implementation)) {
    return false;
  }
  return JS::Call(cx, args.thisv(), implementation,
                  JS::HandleValueArray::fromMarkedLocation(args.length(), args.array()), args.rval());
}

// The function `prefix` + the builtin's name ("get detached"), calling the
// implementation of its key ("ArrayBuffer.prototype.get detached"); null
// when out of memory.
JSObject* NewLazyBuiltin(JSContext* cx, const LazyBuiltin& builtin, std::string_view prefix,
                         JS::HandleValue loader) {
  // A symbol row is spelled in two ways. With the prefix "get ", the toStringTag row makes a
  // function named "get [Symbol.toStringTag]" with the key "Iterator.prototype.get @@toStringTag".
  const std::string member =
      builtin.name ? builtin.name : "@@toStringTag";
  const std::string function_name =
      std::string(prefix) + (builtin.name ? builtin.name : "[Symbol.toStringTag]");
  JSFunction* function = js::NewFunctionWithReserved(cx, &CallLazyBuiltin, builtin.length, 0,
                                                     function_name.c_str());
  if (!function) {
    return nullptr;
  }
  JS::RootedObject object(cx, JS_GetFunctionObject(function));
  const std::string key = std::string(builtin.target) + "." + std::string(prefix) + member;
  JSString* key_string = JS_AtomizeAndPinStringN(cx, key.data(), key.size());
  if (!key_string) {
    return nullptr;
  }
  js::SetFunctionNativeReserved(object, kLoaderSlot, loader);
  js::SetFunctionNativeReserved(object, kKeySlot, JS::StringValue(key_string));
  return object;
}

}  // namespace

// Takes the loader and an object listing the targets by name. Rows whose target is not listed are
// passed over without an error, so the caller decides which holders are filled in.
bool DefineLazyBuiltinsNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  JS::HandleValue loader = args.args().get(0);
  if (!loader.isObject() || !JS::IsCallable(&loader.toObject()) || !args.args().get(1).isObject()) {
    return args.ThrowTypeError("defineLazyBuiltins: a loader and the targets");
  }
  JS::RootedObject targets(cx, &args.args()[1].toObject());
  JS::RootedValue target_value(cx);
  JS::RootedObject target(cx);
  JS::RootedId id(cx);
  // The rows of one target are together: it is looked up once.
  std::string_view looked_up;
  for (const LazyBuiltin& builtin : kLazyBuiltins) {
    // Compares the text, not the pointers. `looked_up` starts out empty, so the first row does a
    // lookup.
    if (builtin.target != looked_up) {
      looked_up = builtin.target;
      bool listed = false;
      if (!JS_HasOwnProperty(cx, targets, builtin.target, &listed)) {
        return false;
      }
      // Without this reset, a target that is not listed would keep the previous target's object
      // and receive members meant for another holder.
      target_value.setUndefined();
      if (listed && !JS_GetProperty(cx, targets, builtin.target, &target_value)) {
        return false;
      }
      target = target_value.isObject() ? &target_value.toObject() : nullptr;
    }
    if (!target) {
      continue;
    }
    if (builtin.symbol) {
      id = JS::GetWellKnownSymbolKey(cx, *builtin.symbol);
    } else {
      JSString* name = JS_AtomizeAndPinString(cx, builtin.name);
      if (!name) {
        return false;
      }
      // NonIntAtom is only for names that are not array indices, which holds for the names in the
      // table; a row named "0" would break it.
      id = JS::PropertyKey::NonIntAtom(name);
    }
    // The engine's own, where it has one.
    bool present = false;
    // Looks at own properties only. Iterator.prototype inherits a `constructor` from
    // Object.prototype, and counting that one would leave the row's accessor undefined.
    if (!JS_AlreadyHasOwnPropertyById(cx, target, id, &present)) {
      return false;
    }
    if (present) {
      continue;
    }
    // Not enumerable; methods writable; all configurable.
    if (builtin.kind == LazyBuiltin::Kind::kMethod) {
      JS::RootedObject method(cx, NewLazyBuiltin(cx, builtin, "", loader));
      JS::RootedValue value(cx, JS::ObjectOrNullValue(method));
      if (!method || !JS_DefinePropertyById(cx, target, id, value, 0)) {
        return false;
      }
      continue;
    }
    // Getter and setter come from the same row but have different prefixes, so the loader is asked
    // for "Iterator.prototype.get constructor" and "Iterator.prototype.set constructor"
    // separately.
    JS::RootedObject getter(cx, NewLazyBuiltin(cx, builtin, "get ", loader));
    JS::RootedObject setter(cx);
    if (getter && builtin.kind == LazyBuiltin::Kind::kAccessor) {
      setter = NewLazyBuiltin(cx, builtin, "set ", loader);
    }
    // A null setter is expected for kGetter; for kAccessor it means that making the function
    // failed.
    if (!getter || (builtin.kind == LazyBuiltin::Kind::kAccessor && !setter) ||
        !JS_DefinePropertyById(cx, target, id, getter, setter, 0)) {
      return false;
    }
  }
  args.args().rval().setUndefined();
  return true;
}

// Passes the natives object to the script and returns the object the script evaluates to. Any
// other result counts as a failure.
bool RunLazyBuiltinsNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  if (!args.args().get(0).isObject()) {
    return args.ThrowTypeError("runLazyBuiltins: the natives");
  }
  JS::RootedObject natives(cx, &args.args()[0].toObject());
  JS::RootedValue implementations(cx);
  if (!RunPlatformScript(args.context(), platform_scripts::kBuiltinsLazyScript, "builtins_lazy",
                         natives, &implementations) ||
      !implementations.isObject()) {
    // Drops whatever the script threw, so that the caller sees one TypeError whether the script
    // failed or merely gave something that is not an object.
    JS_ClearPendingException(cx);
    return args.ThrowTypeError("The language's builtins could not be made");
  }
  args.Return(implementations);
  return true;
}

}  // namespace content
