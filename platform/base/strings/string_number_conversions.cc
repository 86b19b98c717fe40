/*
 * Converts numbers and byte strings to text and back. The integer overloads share IntToString()
 * and StringToIntImpl(), which also reads the hex integers with base 16; hex byte strings go
 * through HexDecode(), which hands each byte to a callback of its caller. The bool-returning
 * number parsers can fail and still store a value, such as a clamped limit or the digits read so
 * far, so callers must look at the result before trusting the output.
 */
#include "base/strings/string_number_conversions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"

namespace base {
namespace {

template <typename T>
std::string IntToString(T value) {
  // A 64-bit value takes at most 20 characters, sign included, so to_chars() cannot run out of
  // room.
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

// Widens byte by byte, which is right only for ASCII; the number texts passed here are.
std::u16string ToUTF16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// Parses [sign]digits in |base|. See the header for the failure contract.
template <typename T, typename Char>
bool StringToIntImpl(std::basic_string_view<Char> input, T* output,
                     int base = 10) {
  *output = 0;
  size_t i = 0;
  bool valid = true;
  // Leading white space makes the result invalid but is skipped.
  while (i < input.size() && IsAsciiWhitespace(input[i])) {
    // The number is still read: " 42" stores 42 and returns false.
    valid = false;
    ++i;
  }
  bool negative = false;
  if (i < input.size() && (input[i] == '-' || input[i] == '+')) {
    negative = input[i] == '-';
    ++i;
    // Even "-0" is refused for unsigned types, with the output left at 0.
    if (negative && !std::is_signed_v<T>) return false;
  }
  if (base == 16 && i + 1 < input.size() && input[i] == '0' &&
      (input[i + 1] == 'x' || input[i + 1] == 'X')) {
    i += 2;
  }
  // Also catches a bare "0x", whose prefix has just been skipped.
  if (i == input.size()) return false;
  T value = 0;
  bool any_digit = false;
  for (; i < input.size(); ++i) {
    Char c = input[i];
    int digit;
    if (IsAsciiDigit(c)) {
      digit = c - '0';
    } else if (base == 16 && IsHexDigit(c)) {
      digit = HexDigitToInt(c);
    } else {
      break;
    }
    any_digit = true;
    if (negative) {
      // Negative values are built downwards, as the minimum has no positive counterpart. Testing
      // before the multiply avoids overflow: for int, -214748364 with digit 8 passes and gives
      // -2147483648; with digit 9 the limit is -214748363, so the minimum is stored.
      if (value < (std::numeric_limits<T>::min() + digit) / base) {
        *output = std::numeric_limits<T>::min();
        return false;
      }
      value = static_cast<T>(value * base - digit);
    } else {
      // For int, 214748364 with digit 7 just passes; with digit 8 the limit drops to 214748363 and
      // the maximum is stored.
      if (value > (std::numeric_limits<T>::max() - digit) / base) {
        *output = std::numeric_limits<T>::max();
        return false;
      }
      value = static_cast<T>(value * base + digit);
    }
  }
  *output = value;
  if (!any_digit) return false;
  // "42abc" stores 42 but returns false, as the loop stopped before the end.
  return valid && i == input.size();
}

}  // namespace

std::string NumberToString(int value) { return IntToString(value); }
std::string NumberToString(unsigned int value) { return IntToString(value); }
std::string NumberToString(long value) { return IntToString(value); }
std::string NumberToString(unsigned long value) { return IntToString(value); }
std::string NumberToString(long long value) { return IntToString(value); }
std::string NumberToString(unsigned long long value) {
  return IntToString(value);
}

std::string NumberToString(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // Takes in -0.0 too, which loses its sign.
  if (value == 0) return "0";

  // The shortest round-trip digits, from the scientific form "d.ddde[+-]x".
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value),
                              std::chars_format::scientific);
  std::string_view scientific(buffer, result.ptr - buffer);
  size_t e_pos = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e_pos)) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = std::atoi(std::string(scientific.substr(e_pos + 1)).c_str());
  // value = 0.digits * 10^n
  const int k = static_cast<int>(digits.size());
  // The position of the decimal point relative to the digits: 12.5 is "1.25e+01", so digits =
  // "125", k = 3, n = 2, and the second branch below gives "12.5".
  const int n = exponent + 1;

  std::string out = value < 0 ? "-" : "";
  // Whole numbers: 1500 has digits "15" and n = 4, so two zeros follow. 1e21 has n = 22 and takes
  // the exponent form, "1e+21".
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, static_cast<size_t>(n));
    out += '.';
    out += digits.substr(static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    // 0.00125 has n = -2, so two zeros go before "125". 1e-7 has n = -6 and takes the exponent
    // form.
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += (n - 1) < 0 ? '-' : '+';
    out += IntToString(std::abs(n - 1));
  }
  return out;
}

std::u16string NumberToString16(int value) {
  return ToUTF16(NumberToString(value));
}
std::u16string NumberToString16(unsigned int value) {
  return ToUTF16(NumberToString(value));
}
std::u16string NumberToString16(long value) {
  return ToUTF16(NumberToString(value));
}
std::u16string NumberToString16(unsigned long value) {
  return ToUTF16(NumberToString(value));
}
std::u16string NumberToString16(long long value) {
  return ToUTF16(NumberToString(value));
}
std::u16string NumberToString16(unsigned long long value) {
  return ToUTF16(NumberToString(value));
}
std::u16string NumberToString16(double value) {
  return ToUTF16(NumberToString(value));
}

bool StringToInt(std::string_view input, int* output) {
  return StringToIntImpl(input, output);
}
bool StringToUint(std::string_view input, unsigned* output) {
  return StringToIntImpl(input, output);
}
bool StringToInt64(std::string_view input, int64_t* output) {
  return StringToIntImpl(input, output);
}
bool StringToUint64(std::string_view input, uint64_t* output) {
  return StringToIntImpl(input, output);
}
bool StringToSizeT(std::string_view input, size_t* output) {
  return StringToIntImpl(input, output);
}
bool StringToInt(std::u16string_view input, int* output) {
  return StringToIntImpl(input, output);
}
bool StringToInt64(std::u16string_view input, int64_t* output) {
  return StringToIntImpl(input, output);
}

// Checks the syntax itself before from_chars() sees the text, so "inf", "nan" and trailing
// characters give nullopt. A number out of range is no failure here: it becomes infinity or zero,
// with its sign.
std::optional<double> ParseDecimalDouble(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  const bool negative = !text.empty() && text[0] == '-';
  std::string_view body = negative ? text.substr(1) : text;
  // Digits, at most one point, then an optional exponent with its sign.
  size_t pos = 0;
  size_t digits = 0;
  // The decimal exponent of the first significant digit, counted from the
  // point: what decides overflow against underflow.
  long long magnitude = 0;
  bool seen_point = false;
  bool seen_significant = false;
  for (; pos < body.size(); ++pos) {
    const char c = body[pos];
    if (c == '.' && !seen_point) {
      seen_point = true;
      continue;
    }
    if (!IsAsciiDigit(c)) break;
    ++digits;
    if (c != '0' && !seen_significant) seen_significant = true;
    // "123.4" ends with magnitude 3 and "0.001" with -2; zeros before the first significant digit
    // count only after the point.
    if (seen_significant && !seen_point) ++magnitude;
    if (!seen_significant && seen_point) --magnitude;
  }
  // Refuses "", "-", "." and "e5", while ".5" and "5." pass.
  if (digits == 0) return std::nullopt;
  long long exponent = 0;
  if (pos < body.size() && (body[pos] == 'e' || body[pos] == 'E')) {
    ++pos;
    bool exponent_negative = false;
    if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) {
      exponent_negative = body[pos] == '-';
      ++pos;
    }
    const size_t exponent_start = pos;
    for (; pos < body.size() && IsAsciiDigit(body[pos]); ++pos) {
      // Digits are skipped once the exponent reaches a million, so a long run of them cannot
      // overflow it.
      if (exponent < 1000000) exponent = exponent * 10 + (body[pos] - '0');
    }
    if (pos == exponent_start) return std::nullopt;
    if (exponent_negative) exponent = -exponent;
  }
  if (pos != body.size()) return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(body.data(), body.data() + body.size(), value,
                                      std::chars_format::general);
  // from_chars() reports overflow and underflow alike; the sum tells them apart. "1e400" gives 1 +
  // 400 and so infinity, "1e-400" gives 1 - 400 and so zero.
  if (result.ec == std::errc::result_out_of_range) {
    value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc() || result.ptr != body.data() + body.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

bool StringToDouble(std::string_view input, double* output) {
  *output = 0;
  // White space fails the call at the end, but the value is stored: " 1.5" gives 1.5 and false.
  std::string_view trimmed = TrimWhitespaceASCII(input, TRIM_ALL);
  std::string_view number = trimmed;
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);
  if (number.empty()) return false;
  // Only digits, sign, point and exponent: from_chars would also take
  // "inf", "nan" and hex forms.
  for (char c : number) {
    if (!IsAsciiDigit(c) && c != '.' && c != 'e' && c != 'E' && c != '-' &&
        c != '+') {
      return false;
    }
  }
  auto result = std::from_chars(number.data(), number.data() + number.size(),
                                *output, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the output alone; give the clamped value, read the
    // same in every locale.
    *output = ParseDecimalDouble(number).value_or(0);
    return false;
  }
  if (result.ec != std::errc()) return false;
  // Characters that pass the filter can still be left over: "1.5-2" stores 1.5 and returns false.
  return result.ptr == number.data() + number.size() &&
         trimmed.size() == input.size();
}

std::string HexEncode(const void* bytes, size_t size) {
  static constexpr char kHexChars[] = "0123456789ABCDEF";
  const auto* data = static_cast<const uint8_t*>(bytes);
  std::string result;
  result.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    // High half first, so the byte 0x4F becomes "4F".
    result.push_back(kHexChars[data[i] >> 4]);
    result.push_back(kHexChars[data[i] & 0xF]);
  }
  return result;
}

std::string HexEncode(std::span<const uint8_t> bytes) {
  return HexEncode(bytes.data(), bytes.size());
}

std::string HexEncode(std::string_view chars) {
  return HexEncode(chars.data(), chars.size());
}

bool HexStringToInt(std::string_view input, int* output) {
  // Hex integers wrap like an unsigned 32-bit read ("ffffffff" is -1).
  uint32_t value = 0;
  // Overflow stores 0xFFFFFFFF, which also turns into -1, so only the result tells it from a real
  // "ffffffff". A minus sign is refused, as the read is unsigned.
  bool ok = HexStringToUInt(input, &value);
  *output = static_cast<int>(value);
  return ok;
}
bool HexStringToUInt(std::string_view input, uint32_t* output) {
  return StringToIntImpl(input, output, 16);
}
bool HexStringToInt64(std::string_view input, int64_t* output) {
  uint64_t value = 0;
  bool ok = HexStringToUInt64(input, &value);
  *output = static_cast<int64_t>(value);
  return ok;
}
bool HexStringToUInt64(std::string_view input, uint64_t* output) {
  return StringToIntImpl(input, output, 16);
}

namespace {

// An odd length fails before any byte is passed on, a bad digit only after the pairs before it:
// "41zz" passes on 0x41 and returns false. Empty input succeeds with no bytes.
template <typename Append>
bool HexDecode(std::string_view input, Append append) {
  if (input.size() % 2 != 0) return false;
  for (size_t i = 0; i < input.size(); i += 2) {
    if (!IsHexDigit(input[i]) || !IsHexDigit(input[i + 1])) return false;
    append(static_cast<uint8_t>((HexDigitToInt(input[i]) << 4) |
                                HexDigitToInt(input[i + 1])));
  }
  return true;
}

}  // namespace

// Appends without clearing `output`, so earlier content stays, and a failure can leave a partial
// result behind it.
bool HexStringToBytes(std::string_view input, std::vector<uint8_t>* output) {
  return HexDecode(input, [output](uint8_t b) { output->push_back(b); });
}

bool HexStringToString(std::string_view input, std::string* output) {
  return HexDecode(input, [output](uint8_t b) {
    output->push_back(static_cast<char>(b));
  });
}

bool HexStringToSpan(std::string_view input, std::span<uint8_t> output) {
  // The exact match keeps `output[i++]` in range: a span of two bytes needs four digits. Five
  // digits also halve to two, hence the separate parity test.
  if (input.size() / 2 != output.size() || input.size() % 2 != 0) return false;
  size_t i = 0;
  return HexDecode(input, [&](uint8_t b) { output[i++] = b; });
}

}  // namespace base
