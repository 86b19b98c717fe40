// Web IDL conversions of the values a page hands a native, and the
// exceptions a native throws back. Every binding (hand-written or
// generated) converts page numbers through these; a bare cast of a page
// double to an integer is undefined behaviour for most of the doubles a
// page can pass (3e9, -1e12, NaN), so it never appears in a binding.
//
// Two layers:
//   - pure conversions of a double (no engine): ConvertToInteger<T>() and
//     the float narrowing, with the refusal as an empty optional, so they
//     can be tested against Web IDL's own tables of cases;
//   - engine conversions of a JS::Value (ToInteger<T>(), ToDouble(), ...):
//     they run the page's valueOf()/toString() (which may throw or run a
//     GC), throw the Web IDL exception on refusal and return nothing when
//     an exception is pending. The caller returns false at once then.
//
// Integer types follow Web IDL's names: byte int8_t, octet uint8_t, short
// int16_t, unsigned short uint16_t, long int32_t, unsigned long uint32_t,
// long long int64_t, unsigned long long uint64_t. 64-bit types hold the
// safe integers only (|x| <= 2^53 - 1) under [EnforceRange] and [Clamp].
//
// Sizes a page asks for (canvas areas, image data, typed arrays, audio
// buffers) are products of converted integers: BoundedProduct() refuses
// the ones past a limit (or past 64 bits) before anything is allocated.
//
// All functions run on the isolate's thread, inside the realm of the call.
#ifndef RENDERER_BINDINGS_IDL_CONVERSIONS_H_
#define RENDERER_BINDINGS_IDL_CONVERSIONS_H_

#include <jsapi.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace script::idl {

// The extended attribute an integer argument carries.
enum class IntegerConversion {
  kWrap,          // none: modulo 2^bits (NaN and infinities give 0)
  kEnforceRange,  // [EnforceRange]: non-finite or out of range is a TypeError
  kClamp,         // [Clamp]: clamped to the range, rounded half to even
};

// Web IDL's integer range of T: [lower, upper] as doubles.
template <typename T>
constexpr double IntegerLowerBound() {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 8);
  if constexpr (std::is_unsigned_v<T>) {
    return 0;
  } else if constexpr (sizeof(T) == 8) {
    return -9007199254740991.0;  // -(2^53 - 1)
  } else {
    return static_cast<double>(std::numeric_limits<T>::min());
  }
}
template <typename T>
constexpr double IntegerUpperBound() {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 8);
  if constexpr (sizeof(T) == 8) {
    return 9007199254740991.0;  // 2^53 - 1
  } else {
    return static_cast<double>(std::numeric_limits<T>::max());
  }
}

// Web IDL's ConvertToInt of `x` (already a number) to T. Nothing only
// under kEnforceRange, for NaN, an infinity or a value out of T's range
// (the caller throws a TypeError).
template <typename T>
[[nodiscard]] std::optional<T> ConvertToInteger(double x, IntegerConversion conversion) {
  constexpr double kLower = IntegerLowerBound<T>();
  constexpr double kUpper = IntegerUpperBound<T>();
  if (conversion == IntegerConversion::kEnforceRange) {
    if (!std::isfinite(x)) {
      return std::nullopt;
    }
    x = std::trunc(x);
    if (x < kLower || x > kUpper) {
      return std::nullopt;
    }
    return static_cast<T>(x);
  }
  if (std::isnan(x)) {
    return T{0};
  }
  if (conversion == IntegerConversion::kClamp) {
    x = std::fmin(std::fmax(x, kLower), kUpper);
    // Round half to even (the default rounding mode of the FPU).
    x = std::nearbyint(x);
    return static_cast<T>(x);
  }
  if (!std::isfinite(x) || x == 0) {
    return T{0};
  }
  x = std::trunc(x);
  // x modulo 2^bits, as the unsigned value; fmod is exact.
  if constexpr (sizeof(T) == 8) {
    // |x| modulo 2^64 is exact and below 2^64; a negative x is its
    // two's complement.
    const double magnitude = std::fmod(std::fabs(x), 18446744073709551616.0);
    const uint64_t bits = magnitude >= 9223372036854775808.0
                              ? static_cast<uint64_t>(magnitude - 9223372036854775808.0) +
                                    (uint64_t{1} << 63)
                              : static_cast<uint64_t>(magnitude);
    return static_cast<T>(x < 0 ? uint64_t{0} - bits : bits);
  } else {
    constexpr double kSmallModulus = static_cast<double>(uint64_t{1} << (8 * sizeof(T)));
    double wrapped = std::fmod(x, kSmallModulus);
    if (wrapped < 0) {
      wrapped += kSmallModulus;
    }
    using Unsigned = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<Unsigned>(static_cast<uint64_t>(wrapped)));
  }
}

// Web IDL's float: the double rounded to the nearest float; nothing when
// `x` is not finite or rounds to an infinity (the caller throws a
// TypeError). unrestricted float keeps every value.
[[nodiscard]] std::optional<float> ConvertToRestrictedFloat(double x);
[[nodiscard]] float ConvertToUnrestrictedFloat(double x);

// The product of `factors` when it is at most `limit`; nothing when it is
// larger or does not fit 64 bits.
[[nodiscard]] std::optional<uint64_t> BoundedProduct(std::initializer_list<uint64_t> factors,
                                                     uint64_t limit);

// --- Engine conversions ---------------------------------------------------
// `what` names the argument in the exception's message, for example
// "Failed to execute 'getImageData' on 'CanvasRenderingContext2D': parameter 3".

// ToNumber (may run page script).
[[nodiscard]] std::optional<double> ToUnrestrictedDouble(JSContext* cx, JS::HandleValue value);
// ToNumber, then a TypeError for NaN and the infinities.
[[nodiscard]] std::optional<double> ToDouble(JSContext* cx, JS::HandleValue value,
                                             std::string_view what);
[[nodiscard]] std::optional<float> ToFloat(JSContext* cx, JS::HandleValue value,
                                           std::string_view what);
[[nodiscard]] std::optional<float> ToUnrestrictedFloat(JSContext* cx, JS::HandleValue value);

// ToNumber, then ConvertToInteger<T>; a TypeError when [EnforceRange]
// refuses.
bool ThrowEnforceRangeError(JSContext* cx, std::string_view what, double lower, double upper);
template <typename T>
[[nodiscard]] std::optional<T> ToInteger(JSContext* cx, JS::HandleValue value,
                                         IntegerConversion conversion, std::string_view what) {
  std::optional<double> number = ToUnrestrictedDouble(cx, value);
  if (!number) {
    return std::nullopt;
  }
  std::optional<T> converted = ConvertToInteger<T>(*number, conversion);
  if (!converted) {
    ThrowEnforceRangeError(cx, what, IntegerLowerBound<T>(), IntegerUpperBound<T>());
  }
  return converted;
}

// DOMString: ToString (may run page script: a Symbol is a TypeError, an
// object's toString may throw), as UTF-8 text of the whole string (U+0000
// kept). UTF-8 holds no lone surrogate: each becomes U+FFFD.
[[nodiscard]] std::optional<std::string> ToDomString(JSContext* cx, JS::HandleValue value);
// USVString: ToString, lone surrogates replaced by U+FFFD.
[[nodiscard]] std::optional<std::string> ToUsvString(JSContext* cx, JS::HandleValue value);
// ByteString: ToString, refused (a TypeError naming `what`) when a code
// unit is past U+00FF; each code unit is one character of the UTF-8 text.
[[nodiscard]] std::optional<std::string> ToByteString(JSContext* cx, JS::HandleValue value,
                                                      std::string_view what);
// An enumeration: ToString, then one of `values` (their list ends with a
// null), else a TypeError naming the enumeration `type` and `what` (the
// value quoted, cut at 64 bytes).
[[nodiscard]] std::optional<std::string> ToEnumValue(JSContext* cx, JS::HandleValue value,
                                                     const char* const* values, const char* type,
                                                     std::string_view what);

// sequence<DOMString>: an iterable object (a TypeError otherwise), each
// item ToString'd; more than kMaxSequenceLength items is a RangeError (a
// page cannot make a native hold an unbounded list).
inline constexpr size_t kMaxSequenceLength = 1 << 16;
[[nodiscard]] bool ToDomStringSequence(JSContext* cx, JS::HandleValue value, std::string_view what,
                                       std::vector<std::string>* out);
// Whether `value` is an object with a Symbol.iterator method (a union's
// sequence member takes it); none with an exception pending when reading
// the method threw.
[[nodiscard]] std::optional<bool> IsIterable(JSContext* cx, JS::HandleValue value);
// sequence<object>: the same, each item an object (a TypeError otherwise),
// into `out` as a new array of them.
[[nodiscard]] bool ToObjectSequence(JSContext* cx, JS::HandleValue value, std::string_view what,
                                    JS::MutableHandleValue out);
// sequence<unrestricted double>: the same, each item ToNumber'd.
[[nodiscard]] bool ToUnrestrictedDoubleSequence(JSContext* cx, JS::HandleValue value,
                                                std::string_view what, std::vector<double>* out);

// Buffer sources: the typed array or DataView (kView), or also the
// ArrayBuffer (kBufferSource, kAllowSharedBufferSource) `object` is,
// unwrapped when it is another realm's; null when it is none of them, or
// (without `allow_shared`) when its memory is shared.
enum class BufferSourceKind { kView, kBufferSource, kAllowSharedBufferSource };
[[nodiscard]] JSObject* UnwrapBufferSource(JSObject* object, BufferSourceKind kind,
                                           bool allow_shared);
// Float32List and Int32List: a typed array of the kind (its numbers
// copied), else a sequence of unrestricted floats or longs (converted as
// the sequences above are, with their bound).
[[nodiscard]] bool ToFloat32List(JSContext* cx, JS::HandleValue value, std::string_view what,
                                 std::vector<float>* out);
[[nodiscard]] bool ToInt32List(JSContext* cx, JS::HandleValue value, std::string_view what,
                               std::vector<int32_t>* out);
[[nodiscard]] bool ToUint32List(JSContext* cx, JS::HandleValue value, std::string_view what,
                                std::vector<uint32_t>* out);
// sequence<unsigned long>: a sequence (a typed array is one too), each
// item converted as an unsigned long is.
[[nodiscard]] bool ToUnsignedLongSequence(JSContext* cx, JS::HandleValue value,
                                          std::string_view what, std::vector<uint32_t>* out);

// A promise-returning operation whose argument's conversion threw answers
// a promise rejected with what was thrown, as Web IDL says: `rval` is that
// promise. False when nothing can be caught (the run's budget ended it, or
// the engine is out of memory): the native returns false then.
[[nodiscard]] bool RejectWithPendingException(JSContext* cx, JS::MutableHandleValue rval);

// "<prefix>: 2 arguments required, but only 1 present."
bool ThrowNotEnoughArguments(JSContext* cx, std::string_view prefix, unsigned required,
                             unsigned present);

// --- Exceptions ----------------------------------------------------------
// Each returns false, for a native to return.

enum class DomExceptionName {
  kIndexSizeError,         // legacy code 1
  kHierarchyRequestError,  // 3
  kInvalidCharacterError,  // 5
  kNotFoundError,          // 8
  kNotSupportedError,      // 9
  kInvalidStateError,      // 11
  kSyntaxError,            // 12
  kInvalidAccessError,     // 15
  kSecurityError,          // 18
  kQuotaExceededError,     // 22
  kDataCloneError,         // 25
  kAbortError,             // 20
  kNetworkError,           // 19
  kNoModificationAllowedError,  // 7
  kNamespaceError,              // 14
  kTypeMismatchError,           // 17
  kNotAllowedError,             // no legacy code
  kInUseAttributeError,         // 10
  kInvalidNodeTypeError,        // 24
};
const char* DomExceptionNameText(DomExceptionName name);

// A DOMException of `name` (dom_exception.h), its legacy code the name's,
// as pages test them (`e.name === "IndexSizeError"`, `e.code === 1`).
bool ThrowDomException(JSContext* cx, DomExceptionName name, std::string_view message);
bool ThrowTypeError(JSContext* cx, std::string_view message);
bool ThrowRangeError(JSContext* cx, std::string_view message);

}  // namespace script::idl

#endif  // RENDERER_BINDINGS_IDL_CONVERSIONS_H_
