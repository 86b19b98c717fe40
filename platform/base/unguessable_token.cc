/*
 * Creates 128-bit tokens and converts them to and from integer pairs and hex text. Both ways of
 * reading a token back end in Deserialize(), which turns the all-zero pair away.
 */
#include "base/unguessable_token.h"

#include <ostream>

#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"

namespace base {

UnguessableToken UnguessableToken::Create() {
  uint64_t high, low;
  // Draws again in the rare case that both halves are zero, since that pair means the empty token.
  do {
    high = RandUint64();
    low = RandUint64();
  } while (high == 0 && low == 0);
  return UnguessableToken(high, low);
}

const UnguessableToken& UnguessableToken::Null() {
  static const UnguessableToken kNull;
  return kNull;
}

std::optional<UnguessableToken> UnguessableToken::Deserialize(uint64_t high,
                                                              uint64_t low) {
  if (high == 0 && low == 0) return std::nullopt;
  return UnguessableToken(high, low);
}

std::optional<UnguessableToken> UnguessableToken::DeserializeFromString(
    std::string_view string_representation) {
  // The exact length fixes the split: 16 digits for each 64-bit half, leading zeros included.
  if (string_representation.size() != 32) return std::nullopt;
  uint64_t high, low;
  // The halves must be plain hex digits (no sign, no "0x").
  for (char c : string_representation) {
    if (!IsHexDigit(c)) {
      return std::nullopt;
    }
  }
  if (!HexStringToUInt64(string_representation.substr(0, 16), &high) ||
      !HexStringToUInt64(string_representation.substr(16), &low)) {
    return std::nullopt;
  }
  return Deserialize(high, low);
}

std::string UnguessableToken::ToString() const {
  uint8_t bytes[16];
  for (int i = 0; i < 8; ++i) {
    // Most significant byte first: for i = 0 the shift is 56, so 0x0123456789ABCDEF starts with
    // byte 0x01, and for i = 7 it is 0, giving 0xEF.
    bytes[i] = static_cast<uint8_t>(high_ >> (56 - 8 * i));
    bytes[8 + i] = static_cast<uint8_t>(low_ >> (56 - 8 * i));
  }
  return HexEncode(bytes, sizeof(bytes));
}

bool operator==(const UnguessableToken& a, const UnguessableToken& b) {
  // Constant time: a timing difference must not reveal matching prefixes.
  volatile uint64_t difference = (a.high_ ^ b.high_) | (a.low_ ^ b.low_);
  return difference == 0;
}

std::ostream& operator<<(std::ostream& out, const UnguessableToken& token) {
  return out << "(" << token.ToString() << ")";
}

}  // namespace base
