// Number <-> text conversions that do not depend on the locale, and hex.
//
// The StringTo* functions accept an optional sign and digits only. They
// return false for anything else: leading or trailing white space (the
// number is still written to |output|), other trailing characters (output
// holds the value of the leading number), an empty string, or overflow
// (output is clamped to the type's limits).
#ifndef BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_
#define BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

std::string NumberToString(int value);
std::string NumberToString(unsigned int value);
std::string NumberToString(long value);
std::string NumberToString(unsigned long value);
std::string NumberToString(long long value);
std::string NumberToString(unsigned long long value);
// The shortest text that reads back as the same double, formatted the way
// scripts print numbers ("1", "0.5", "1e+21", "NaN", "Infinity").
std::string NumberToString(double value);

std::u16string NumberToString16(int value);
std::u16string NumberToString16(unsigned int value);
std::u16string NumberToString16(long value);
std::u16string NumberToString16(unsigned long value);
std::u16string NumberToString16(long long value);
std::u16string NumberToString16(unsigned long long value);
std::u16string NumberToString16(double value);

[[nodiscard]] bool StringToInt(std::string_view input, int* output);
[[nodiscard]] bool StringToUint(std::string_view input, unsigned* output);
[[nodiscard]] bool StringToInt64(std::string_view input, int64_t* output);
[[nodiscard]] bool StringToUint64(std::string_view input, uint64_t* output);
[[nodiscard]] bool StringToSizeT(std::string_view input, size_t* output);
[[nodiscard]] bool StringToInt(std::u16string_view input, int* output);
[[nodiscard]] bool StringToInt64(std::u16string_view input, int64_t* output);
// Accepts decimal and exponent forms; rejects white space, hex, "inf" and
// "nan". Out-of-range input gives +/-HUGE_VAL (or 0) and false.
[[nodiscard]] bool StringToDouble(std::string_view input, double* output);

// The value of a decimal literal written as programs and data formats write
// it ("-12", "1.5", ".5", "3e-7"; the point is always '.'), whatever the
// process's locale: the nearest double, +/-infinity past the largest one
// and +/-0 below the smallest. None unless `text` is such a literal as a
// whole (a leading '+' is allowed; no white space, hex, "inf" or "nan").
[[nodiscard]] std::optional<double> ParseDecimalDouble(std::string_view text);

// Upper-case hex of the bytes.
std::string HexEncode(const void* bytes, size_t size);
std::string HexEncode(std::span<const uint8_t> bytes);
std::string HexEncode(std::string_view chars);

// Hex text (optionally "0x"-prefixed for the integer forms) to numbers.
[[nodiscard]] bool HexStringToInt(std::string_view input, int* output);
[[nodiscard]] bool HexStringToUInt(std::string_view input, uint32_t* output);
[[nodiscard]] bool HexStringToInt64(std::string_view input, int64_t* output);
[[nodiscard]] bool HexStringToUInt64(std::string_view input, uint64_t* output);

// Decodes an even number of hex digits (no prefix). On failure the output
// holds the bytes decoded before the bad digit.
[[nodiscard]] bool HexStringToBytes(std::string_view input,
                                    std::vector<uint8_t>* output);
[[nodiscard]] bool HexStringToString(std::string_view input,
                                     std::string* output);
// Decodes into |output|, which must be exactly input.size() / 2 bytes.
[[nodiscard]] bool HexStringToSpan(std::string_view input,
                                   std::span<uint8_t> output);

}  // namespace base

#endif  // BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_
