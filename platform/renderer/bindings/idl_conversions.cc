#include "renderer/bindings/idl_conversions.h"

#include <js/Array.h>
#include <js/CharacterEncoding.h>
#include <js/Conversions.h>
#include <js/ForOfIterator.h>
#include <js/Promise.h>
#include <js/experimental/TypedData.h>
#include <js/ArrayBuffer.h>
#include <js/SharedArrayBuffer.h>
#include <js/Wrapper.h>

#include "base/strings/string_number_conversions.h"
#include "renderer/bindings/dom_exception.h"
#include "renderer/bindings/script_context.h"

namespace script::idl {

// Checks twice, because a finite double can still become infinite as a float: 1e39 passes the
// first test and fails the second. A tiny value such as 1e-50 narrows to 0 and is accepted.
std::optional<float> ConvertToRestrictedFloat(double x) {
  if (!std::isfinite(x)) {
    return std::nullopt;
  }
  const float narrowed = static_cast<float>(x);
  if (!std::isfinite(narrowed)) {
    return std::nullopt;
  }
  return narrowed;
}

float ConvertToUnrestrictedFloat(double x) {
  // Out of float's range the double rounds to an infinity, as Web IDL
  // says (the cast is defined for every double under IEEE 754 rounding).
  if (std::isfinite(x) && std::fabs(x) > std::numeric_limits<float>::max()) {
    // The largest float is 2^128 - 2^104 and the gap below it is 2^104, so half a gap is 2^103.
    const double kLargest = std::numeric_limits<float>::max();
    // Within half an ulp of the largest float it still rounds down.
    const double half_ulp = 0x1p103;
    // Strictly less: exactly halfway, 2^128 - 2^103, rounding to even gives infinity, as the cast
    // would.
    if (std::fabs(x) < kLargest + half_ulp) {
      return x < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    }
    return x < 0 ? -std::numeric_limits<float>::infinity()
                 : std::numeric_limits<float>::infinity();
  }
  // Reached by values within range and also by NaN and the infinities, which the isfinite test
  // above lets through to be cast unchanged.
  return static_cast<float>(x);
}

// Multiplies sizes without wrapping; nullopt means the product is past `limit` or past 64 bits.
// With a limit of 100, {4, 5, 6} runs 4, 20, 120 and gives nullopt at the last step.
std::optional<uint64_t> BoundedProduct(std::initializer_list<uint64_t> factors, uint64_t limit) {
  uint64_t product = 1;
  // Zeros are looked for first so that the order of factors does not matter: {2^40, 2^40, 0} is 0,
  // though its first two factors alone overflow.
  for (uint64_t factor : factors) {
    if (factor == 0) {
      return 0;
    }
  }
  for (uint64_t factor : factors) {
    // No factor is 0 here, so the product never shrinks and the first step past the limit settles
    // the answer.
    if (__builtin_mul_overflow(product, factor, &product) || product > limit) {
      return std::nullopt;
    }
  }
  return product;
}

// A value that is already a number skips ToNumber. Anything else may run the page's valueOf or
// toString, and a symbol or a BigInt throws a TypeError. NaN and the infinities are returned as
// they are.
std::optional<double> ToUnrestrictedDouble(JSContext* cx, JS::HandleValue value) {
  if (value.isNumber()) {
    return value.toNumber();
  }
  double number = 0;
  if (!JS::ToNumber(cx, value, &number)) {
    return std::nullopt;
  }
  return number;
}

std::optional<double> ToDouble(JSContext* cx, JS::HandleValue value, std::string_view what) {
  std::optional<double> number = ToUnrestrictedDouble(cx, value);
  // The test on `number` comes first so that a failed conversion keeps its own exception instead
  // of getting a second one here.
  if (number && !std::isfinite(*number)) {
    ThrowTypeError(cx, std::string(what) + ": the provided double value is non-finite.");
    return std::nullopt;
  }
  return number;
}

std::optional<float> ToFloat(JSContext* cx, JS::HandleValue value, std::string_view what) {
  std::optional<double> number = ToUnrestrictedDouble(cx, value);
  if (!number) {
    return std::nullopt;
  }
  // Also refuses finite doubles too large for a float, so the message can appear for an input like
  // 1e39.
  std::optional<float> narrowed = ConvertToRestrictedFloat(*number);
  if (!narrowed) {
    ThrowTypeError(cx, std::string(what) + ": the provided float value is non-finite.");
  }
  return narrowed;
}

std::optional<float> ToUnrestrictedFloat(JSContext* cx, JS::HandleValue value) {
  std::optional<double> number = ToUnrestrictedDouble(cx, value);
  if (!number) {
    return std::nullopt;
  }
  return ConvertToUnrestrictedFloat(*number);
}

bool ThrowEnforceRangeError(JSContext* cx, std::string_view what, double lower, double upper) {
  return ThrowTypeError(cx, std::string(what) + ": the value is not a finite number in [" +
                                base::NumberToString(lower) + ", " +
                                base::NumberToString(upper) + "].");
}

// The result is UTF-8, so its size is in bytes and not in UTF-16 code units: "é" is one unit and
// two bytes. A symbol fails, since ToString throws for it.
std::optional<std::string> ToDomString(JSContext* cx, JS::HandleValue value) {
  // Rooted because flattening the string below may allocate and so collect garbage.
  JS::RootedString string(cx, value.isString() ? value.toString() : JS::ToString(cx, value));
  if (!string) {
    return std::nullopt;
  }
  // The whole string, U+0000 included (a C string would end at the first).
  JSLinearString* linear = JS_EnsureLinearString(cx, string);
  if (!linear) {
    return std::nullopt;
  }
  // The buffer is sized by the measured UTF-8 length, then cut to what was actually written.
  std::string utf8(JS::GetDeflatedUTF8StringLength(linear), '\0');
  const size_t written = JS::DeflateStringToUTF8Buffer(linear, mozilla::Span<char>(utf8));
  utf8.resize(written);
  return utf8;
}

std::optional<std::string> ToUsvString(JSContext* cx, JS::HandleValue value) {
  // UTF-8 holds scalar values only: the encoding above already makes each
  // lone surrogate U+FFFD, which is what USVString asks for.
  return ToDomString(cx, value);
}

// Only checks the range: the text returned is still UTF-8, not one byte per character, so "é"
// comes back as the bytes C3 A9.
std::optional<std::string> ToByteString(JSContext* cx, JS::HandleValue value,
                                        std::string_view what) {
  std::optional<std::string> text = ToDomString(cx, value);
  if (!text) {
    return std::nullopt;
  }
  // In UTF-8 a character past U+00FF starts with a byte past 0xC3 (a lone
  // surrogate, now U+FFFD, too).
  for (unsigned char byte : *text) {
    // U+00FF encodes as C3 BF and U+0100 as C4 80, so the lead byte alone tells them apart.
    // Continuation bytes run from 80 to BF and never trip the test.
    if (byte > 0xC3) {
      ThrowTypeError(cx, std::string(what) + " is not a valid ByteString.");
      return std::nullopt;
    }
  }
  return text;
}

// `values` must end with a null pointer, which stops the search. The match is exact and
// case-sensitive.
std::optional<std::string> ToEnumValue(JSContext* cx, JS::HandleValue value,
                                       const char* const* values, const char* type,
                                       std::string_view what) {
  std::optional<std::string> text = ToDomString(cx, value);
  if (!text) {
    return std::nullopt;
  }
  for (const char* const* known = values; *known; ++known) {
    if (*text == *known) {
      return text;
    }
  }
  // Only the first 64 bytes of the page's text are quoted, which keeps the message short for a
  // huge string.
  ThrowTypeError(cx, std::string(what) + ": The provided value '" + text->substr(0, 64) +
                         "' is not a valid enum value of type " + type + ".");
  return std::nullopt;
}

namespace {

// Web IDL's sequence<T> conversion: an iterable object's items, each
// converted by `convert` (false: an exception is pending), at most
// kMaxSequenceLength of them.
template <typename T, typename Convert>
bool ToSequence(JSContext* cx, JS::HandleValue value, std::string_view what, std::vector<T>* out,
                Convert convert) {
  // `out` is emptied before anything can fail, and after a failure it may hold the items converted
  // so far, so callers should use it only when the result is true.
  out->clear();
  // Primitives are refused before @@iterator is looked up, so a string is no sequence here
  // although script can iterate it.
  if (!value.isObject()) {
    return ThrowTypeError(cx, std::string(what) + " is not an iterable object.");
  }
  JS::ForOfIterator iterator(cx);
  if (!iterator.init(value, JS::ForOfIterator::ThrowOnNonIterable)) {
    return false;
  }
  JS::RootedValue item(cx);
  while (true) {
    bool done = false;
    if (!iterator.next(&item, &done)) {
      return false;
    }
    if (done) {
      return true;
    }
    // Tested before converting, so a list of exactly kMaxSequenceLength items passes and the next
    // item fails. This also ends an iterator that never finishes.
    if (out->size() >= kMaxSequenceLength) {
      ThrowRangeError(cx, std::string(what) + " has too many items.");
      // Gives the page's iterator its return() call while keeping the RangeError pending, so it
      // must come after the throw.
      iterator.closeThrow();
      return false;
    }
    std::optional<T> converted = convert(cx, item);
    if (!converted) {
      return false;
    }
    out->push_back(std::move(*converted));
  }
}

}  // namespace

bool ToDomStringSequence(JSContext* cx, JS::HandleValue value, std::string_view what,
                         std::vector<std::string>* out) {
  return ToSequence(cx, value, what, out, &ToDomString);
}

// Three answers: true, false, or nullopt when looking up or starting the iterator threw. A caller
// must test for nullopt before reading the bool.
std::optional<bool> IsIterable(JSContext* cx, JS::HandleValue value) {
  if (!value.isObject()) {
    return false;
  }
  JS::ForOfIterator iterator(cx);
  if (!iterator.init(value, JS::ForOfIterator::AllowNonIterable)) {
    return std::nullopt;
  }
  return iterator.valueIsIterable();
}

bool ToObjectSequence(JSContext* cx, JS::HandleValue value, std::string_view what,
                      JS::MutableHandleValue out) {
  // A plain std::vector is not seen by the garbage collector, and fetching the next item can run
  // page code that collects, so the objects are kept in a rooted vector.
  JS::RootedValueVector objects(cx);
  auto convert = [&objects, what](JSContext* cx, JS::HandleValue item) -> std::optional<bool> {
    if (!item.isObject()) {
      ThrowTypeError(cx, std::string(what) + " has an item that is not an object.");
      return std::nullopt;
    }
    // A failed append sets no exception by itself, so out of memory is reported here to keep the
    // rule that nullopt comes with an error.
    if (!objects.append(item)) {
      JS_ReportOutOfMemory(cx);
      return std::nullopt;
    }
    return true;
  };
  // The items are rooted in `objects`; the flags only count them.
  std::vector<bool> counted;
  if (!ToSequence(cx, value, what, &counted, convert)) {
    return false;
  }
  // The array is built only after the whole iteration succeeded, and `out` is untouched on
  // failure.
  JSObject* array = JS::NewArrayObject(cx, objects);
  if (!array) {
    return false;
  }
  out.setObject(*array);
  return true;
}

bool ToUnrestrictedDoubleSequence(JSContext* cx, JS::HandleValue value, std::string_view what,
                                  std::vector<double>* out) {
  return ToSequence(cx, value, what, out, &ToUnrestrictedDouble);
}

// Returns the object behind any wrapper, possibly of another compartment, or null when it is not
// of an accepted kind. It throws nothing, so the caller must raise the error.
JSObject* UnwrapBufferSource(JSObject* object, BufferSourceKind kind, bool allow_shared) {
  // Null when the wrapper does not permit access to its target.
  JSObject* unwrapped = js::CheckedUnwrapStatic(object);
  if (!unwrapped) {
    return nullptr;
  }
  if (JS_IsArrayBufferViewObject(unwrapped)) {
    bool shared = false;
    JS::AutoCheckCannotGC nogc;
    // Called only for the `shared` flag. The data pointer is dropped, as it could go stale once a
    // collection is possible.
    static_cast<void>(JS_GetArrayBufferViewData(unwrapped, &shared, nogc));
    return shared && !allow_shared ? nullptr : unwrapped;
  }
  if (kind == BufferSourceKind::kView) {
    return nullptr;
  }
  if (JS::IsArrayBufferObject(unwrapped)) {
    return unwrapped;
  }
  // A bare SharedArrayBuffer is judged by `kind` alone; `allow_shared` decides only for views over
  // shared memory.
  if (kind == BufferSourceKind::kAllowSharedBufferSource &&
      JS::IsSharedArrayBufferObject(unwrapped)) {
    return unwrapped;
  }
  return nullptr;
}

namespace {

// The numbers of a typed array `is` accepts, copied; false when `value`
// is not one.
template <typename T, typename Is, typename Data>
bool CopyTypedArray(JS::HandleValue value, Is is, Data data, std::vector<T>* out) {
  JSObject* array = value.isObject() ? js::CheckedUnwrapStatic(&value.toObject()) : nullptr;
  if (!array || !is(array)) {
    return false;
  }
  // The pointer from `data` may lead into the array object itself, which a collection can move, so
  // no engine call that could collect may come between fetching and copying.
  JS::AutoCheckCannotGC nogc;
  bool shared = false;
  const size_t length = JS_GetTypedArrayLength(array);
  const T* numbers = data(array, &shared, nogc);
  out->assign(numbers, numbers + length);
  return true;
}

// A typed array of the kind `is` names (copied), else a sequence of
// numbers, each made a T by `narrow`.
template <typename T, typename Is, typename Data, typename Narrow>
bool ToNumberList(JSContext* cx, JS::HandleValue value, std::string_view what, Is is, Data data,
                  Narrow narrow, std::vector<T>* out) {
  // The matching typed array is copied directly, without reading @@iterator, so no page code runs.
  // Other kinds, such as a Float64Array given for a float list, are iterated as sequences.
  if (CopyTypedArray<T>(value, is, data, out)) {
    return true;
  }
  // Items are gathered as doubles first and narrowed once iteration is over, so a failing sequence
  // leaves the old contents of `out` in place.
  std::vector<double> numbers;
  if (!ToSequence(cx, value, what, &numbers, &ToUnrestrictedDouble)) {
    return false;
  }
  out->clear();
  for (double number : numbers) {
    out->push_back(narrow(number));
  }
  return true;
}

}  // namespace

bool ToFloat32List(JSContext* cx, JS::HandleValue value, std::string_view what,
                   std::vector<float>* out) {
  return ToNumberList<float>(cx, value, what, &JS_IsFloat32Array, &JS_GetFloat32ArrayData,
                             &ConvertToUnrestrictedFloat, out);
}

bool ToInt32List(JSContext* cx, JS::HandleValue value, std::string_view what,
                 std::vector<int32_t>* out) {
  return ToNumberList<int32_t>(
      cx, value, what, &JS_IsInt32Array, &JS_GetInt32ArrayData,
      [](double number) {
        // An empty result counts as 0, so narrowing cannot fail; only iterating or ToNumber can.
        return ConvertToInteger<int32_t>(number, IntegerConversion::kWrap).value_or(0);
      },
      out);
}

namespace {
uint32_t WrapToUint32(double number) {
  return ConvertToInteger<uint32_t>(number, IntegerConversion::kWrap).value_or(0);
}
// Accepts no array, which turns off the typed array path of ToNumberList.
bool NoTypedArray(JSObject*) {
  return false;
}
}  // namespace

bool ToUint32List(JSContext* cx, JS::HandleValue value, std::string_view what,
                  std::vector<uint32_t>* out) {
  return ToNumberList<uint32_t>(cx, value, what, &JS_IsUint32Array, &JS_GetUint32ArrayData,
                                &WrapToUint32, out);
}

bool ToUnsignedLongSequence(JSContext* cx, JS::HandleValue value, std::string_view what,
                            std::vector<uint32_t>* out) {
  // With NoTypedArray even a Uint32Array goes through its iterator, as a plain sequence does. The
  // data getter is there to satisfy the template and is never called.
  return ToNumberList<uint32_t>(cx, value, what, &NoTypedArray, &JS_GetUint32ArrayData,
                                &WrapToUint32, out);
}

// True means the exception now lives in a rejected promise in `rval` and the call ends normally.
bool RejectWithPendingException(JSContext* cx, JS::MutableHandleValue rval) {
  JS::RootedValue thrown(cx);
  // A failure with no exception pending is an uncatchable end; returning false lets it carry on up
  // the stack rather than become a promise the page could handle.
  if (!JS_IsExceptionPending(cx) || !JS_GetPendingException(cx, &thrown)) {
    return false;
  }
  // Cleared before the promise is made, since the engine must not be called with an exception
  // still pending.
  JS_ClearPendingException(cx);
  // Uses the engine's own Promise.reject, so a page that replaced Promise or its reject cannot
  // step in.
  JS::RootedObject promise(cx, JS::CallOriginalPromiseReject(cx, thrown));
  if (!promise) {
    return false;
  }
  rval.setObject(*promise);
  return true;
}

// For a prefix "f", 2 required and 1 present, the message reads "f: 2 arguments required, but only
// 1 present."
bool ThrowNotEnoughArguments(JSContext* cx, std::string_view prefix, unsigned required,
                             unsigned present) {
  return ThrowTypeError(cx, std::string(prefix) + ": " + std::to_string(required) +
                                (required == 1 ? " argument" : " arguments") +
                                " required, but only " + std::to_string(present) + " present.");
}

const char* DomExceptionNameText(DomExceptionName name) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point at a
  // new one without a case. The "Error" below is for values that match none.
  switch (name) {
    case DomExceptionName::kIndexSizeError:
      return "IndexSizeError";
    case DomExceptionName::kHierarchyRequestError:
      return "HierarchyRequestError";
    case DomExceptionName::kInvalidCharacterError:
      return "InvalidCharacterError";
    case DomExceptionName::kNotFoundError:
      return "NotFoundError";
    case DomExceptionName::kNotSupportedError:
      return "NotSupportedError";
    case DomExceptionName::kInvalidStateError:
      return "InvalidStateError";
    case DomExceptionName::kSyntaxError:
      return "SyntaxError";
    case DomExceptionName::kInvalidAccessError:
      return "InvalidAccessError";
    case DomExceptionName::kSecurityError:
      return "SecurityError";
    case DomExceptionName::kQuotaExceededError:
      return "QuotaExceededError";
    case DomExceptionName::kDataCloneError:
      return "DataCloneError";
    case DomExceptionName::kAbortError:
      return "AbortError";
    case DomExceptionName::kNetworkError:
      return "NetworkError";
    case DomExceptionName::kNoModificationAllowedError:
      return "NoModificationAllowedError";
    case DomExceptionName::kNamespaceError:
      return "NamespaceError";
    case DomExceptionName::kTypeMismatchError:
      return "TypeMismatchError";
    case DomExceptionName::kNotAllowedError:
      return "NotAllowedError";
    case DomExceptionName::kInUseAttributeError:
      return "InUseAttributeError";
    case DomExceptionName::kInvalidNodeTypeError:
      return "InvalidNodeTypeError";
  }
  return "Error";
}

// The result is false on both paths, so a native can end with `return ThrowDomException(...)`. If
// the exception object cannot be made, the requested one is not set.
bool ThrowDomException(JSContext* cx, DomExceptionName name, std::string_view message) {
  JS::RootedObject exception(cx, NewDomException(cx, DomExceptionNameText(name), message));
  if (!exception) {
    return false;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*exception));
  JS_SetPendingException(cx, value);
  return false;
}

// Callers in this namespace return its result as their own failure, so it has to be false whether
// or not the error object could be made.
bool ThrowTypeError(JSContext* cx, std::string_view message) {
  return ThrowError(cx, JSEXN_TYPEERR, message);
}

bool ThrowRangeError(JSContext* cx, std::string_view message) {
  return ThrowError(cx, JSEXN_RANGEERR, message);
}

}  // namespace script::idl
