/*
 * Converts byte runs and 256-bit numbers to hex text and back. The parsers of prefixed text first
 * call IsValidHexString, so afterwards they can drop two characters and use HexDigitValue without
 * testing for -1. HexStringToBytes takes text without a prefix and relies on AllHexDigits instead.
 * The encoders take their digits from kHexDigits, which makes their output lower case.
 */
#include "components/talvex_wallet/common/hex_utils.h"

#include "base/logging.h"

namespace talvex_wallet {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Gives -1 for a character that is no hex digit. A caller that shifts or casts the result must
// validate first, since -1 cast to a byte would read as 0xff.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// True for an empty view, which is why "0x" alone counts as valid.
bool AllHexDigits(std::string_view digits) {
  for (char c : digits) {
    if (HexDigitValue(c) < 0) return false;
  }
  return true;
}

}  // namespace

std::string HexEncodeLower(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out.push_back(kHexDigits[b >> 4]);
    out.push_back(kHexDigits[b & 0x0f]);
  }
  return out;
}

std::string ToHex(std::span<const uint8_t> bytes) {
  // Not reversible: PrefixedHexStringToBytesOpt reads "0x0" as one zero byte, not as no bytes.
  if (bytes.empty()) {
    return "0x0";
  }
  return "0x" + HexEncodeLower(bytes);
}

std::string ToHex(std::string_view bytes) {
  return ToHex(std::span<const uint8_t>(
      reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool IsValidHexString(std::string_view text) {
  // The size test must come first, as it guards both index reads. An upper-case "0X" is refused.
  if (text.size() < 2 || text[0] != '0' || text[1] != 'x') {
    return false;
  }
  return AllHexDigits(text.substr(2));
}

bool PadHexEncodedParameter(std::string_view text, std::string* out) {
  if (!out || !IsValidHexString(text)) {
    return false;
  }
  // 66 is the prefix plus 64 digits. Returning here also keeps 64 - digits.size() below from
  // wrapping around.
  if (text.size() >= 66) {
    *out = std::string(text);
    return true;
  }
  std::string_view digits = text.substr(2);
  *out = "0x" + std::string(64 - digits.size(), '0') + std::string(digits);
  return true;
}

bool ConcatHexStrings(std::string_view first, std::string_view second,
                      std::string* out) {
  // Both texts are checked before the first write, which keeps `out` intact on failure.
  if (!out || !IsValidHexString(first) || !IsValidHexString(second)) {
    return false;
  }
  *out = std::string(first) + std::string(second.substr(2));
  return true;
}

bool ConcatHexStrings(const std::vector<std::string>& texts, std::string* out) {
  // 1.-2. Nothing to join, or a bad first text: leave the output alone.
  if (!out || texts.empty() || !IsValidHexString(texts[0])) {
    return false;
  }
  // 3.-4. Append the digits of each further text.
  *out = texts[0];
  for (size_t i = 1; i < texts.size(); ++i) {
    // Checked one by one while joining, so a failure here finds `out` already partly written.
    if (!IsValidHexString(texts[i])) {
      out->clear();
      return false;
    }
    // Copies from index 2 on, past the prefix. Digits are joined, not whole bytes: "0x1" and "0x2"
    // give "0x12".
    out->append(texts[i], 2, std::string::npos);
  }
  return true;
}

std::optional<Uint256> HexValueToUint256(std::string_view text) {
  if (!IsValidHexString(text)) {
    return std::nullopt;
  }
  Uint256 value;
  for (char c : text.substr(2)) {
    // Another digit would push bits out of the top nibble.
    if (value.BitLength() > 252) {
      // Tested before the shift: a 252-bit value still fits after growing by 4. Leading zeros keep
      // the length at 0, so their number is not limited.
      return std::nullopt;
    }
    value = (value << 4) + Uint256(static_cast<uint64_t>(HexDigitValue(c)));
  }
  return value;
}

std::string Uint256ValueToHex(const Uint256& value) {
  if (value.IsZero()) {
    return "0x0";
  }
  std::string digits;
  // Starts at the nibble with the highest set bit, so no leading zero appears: 256 has 9 bits, (9
  // - 1) / 4 = 2, giving the three digits "100".
  for (int nibble = (value.BitLength() - 1) / 4; nibble >= 0; --nibble) {
    // A 64-bit limb holds 16 nibbles; nibble 17 is in limb 1, shifted by 4.
    const uint64_t limb = value.Limb(nibble / 16);
    digits.push_back(kHexDigits[(limb >> (4 * (nibble % 16))) & 0x0f]);
  }
  return "0x" + digits;
}

std::optional<std::vector<uint8_t>> PrefixedHexStringToBytesOpt(
    std::string_view text) {
  // 1.-3.
  if (!IsValidHexString(text)) {
    return std::nullopt;
  }
  std::vector<uint8_t> out;
  std::string_view digits = text.substr(2);
  // 4.-5. An odd count reads as if led by a zero digit.
  out.reserve((digits.size() + 1) / 2);
  size_t i = 0;
  // "0xABC" gives 0x0a first, then the pair "BC". Taking one digit here leaves an even count, so
  // digits[i + 1] below stays in range.
  if (digits.size() % 2) {
    out.push_back(static_cast<uint8_t>(HexDigitValue(digits[0])));
    i = 1;
  }
  for (; i < digits.size(); i += 2) {
    out.push_back(static_cast<uint8_t>((HexDigitValue(digits[i]) << 4) |
                                       HexDigitValue(digits[i + 1])));
  }
  return out;
}

std::optional<std::vector<uint8_t>> HexStringToBytes(std::string_view text) {
  // Empty text passes and gives an empty vector. Prefixed text fails because 'x' is no digit.
  if (text.size() % 2 || !AllHexDigits(text)) {
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>((HexDigitValue(text[i]) << 4) |
                                         HexDigitValue(text[i + 1])));
  }
  return bytes;
}

}  // namespace talvex_wallet
