/*
 * Reads and writes small Solana formats, reporting bad input as an empty optional or false.
 * ParseUnsigned is the shared core for decimal text: the dictionary readers, the byte-list parser
 * and the signature status record go through it, and those that want a byte add a limit of 255.
 * The compact-u16 functions work on raw bytes, with DecodeCompactU16 building on
 * DecodeCompactU16At. No state is kept between calls.
 */
#include "components/talvex_wallet/common/solana_utils.h"

#include <algorithm>

#include "components/talvex_wallet/common/base58.h"

namespace talvex_wallet {

namespace {

// Digits with an optional leading "+"; none on anything else or overflow.
std::optional<uint64_t> ParseUnsigned(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, since unsigned overflow wraps silently. For 18446744073709551615
    // the last digit 5 gives a limit of 1844674407370955161, which value just meets; a last digit
    // of 6 lowers the limit by one and is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const size_t start = s.find_first_not_of(kSpace);
  if (start == std::string_view::npos) return {};
  const size_t end = s.find_last_not_of(kSpace);
  return s.substr(start, end - start + 1);
}

}  // namespace

// Writes 7 bits per byte, lowest group first, with the top bit set while more bytes follow. 0x4000
// becomes 80 80 01: two zero groups with the flag, then 1.
void EncodeCompactU16(uint16_t value, std::vector<uint8_t>* out) {
  uint32_t rest = value;
  while (rest >= 0x80) {
    out->push_back(static_cast<uint8_t>((rest & 0x7f) | 0x80));
    rest >>= 7;
  }
  out->push_back(static_cast<uint8_t>(rest));
}

std::optional<std::pair<uint16_t, size_t>> DecodeCompactU16At(
    std::span<const uint8_t> bytes, size_t position) {
  if (position >= bytes.size()) return std::nullopt;
  uint32_t value = bytes[position] & 0x7f;
  if (!(bytes[position] & 0x80)) return std::make_pair(uint16_t(value), size_t{1});
  // A zero second byte adds nothing, so 80 00 would be a longer spelling of 0. Refusing it keeps
  // one encoding per value.
  if (position + 1 >= bytes.size() || bytes[position + 1] == 0) {
    return std::nullopt;
  }
  value |= static_cast<uint32_t>(bytes[position + 1] & 0x7f) << 7;
  if (!(bytes[position + 1] & 0x80)) {
    return std::make_pair(static_cast<uint16_t>(value), size_t{2});
  }
  // The third byte is the last one allowed, so it may not carry the continuation flag.
  if (position + 2 >= bytes.size() || bytes[position + 2] == 0 ||
      (bytes[position + 2] & 0x80)) {
    return std::nullopt;
  }
  value |= static_cast<uint32_t>(bytes[position + 2] & 0x7f) << 14;
  // Three groups hold 21 bits, so the range needs its own check: ff ff 03 gives 0xffff, but ff ff
  // 04 gives 0x13fff.
  if (value > 0xffff) return std::nullopt;
  return std::make_pair(static_cast<uint16_t>(value), size_t{3});
}

std::optional<std::vector<uint8_t>> DecodeCompactU16(
    std::span<const uint8_t> bytes, size_t* cursor) {
  const auto length = DecodeCompactU16At(bytes, *cursor);
  if (!length) return std::nullopt;
  const size_t start = *cursor + length->second;
  *cursor = start + length->first;
  // The prefix was read from inside the span, so start is at most bytes.size() and the subtraction
  // cannot wrap. 05 aa claims five bytes with one left and yields none.
  if (bytes.size() - start < length->first) return std::nullopt;
  return std::vector<uint8_t>(bytes.begin() + start,
                              bytes.begin() + start + length->first);
}

std::optional<uint8_t> ReadStringEncodedUint8(const base::Value::Dict& dict,
                                              std::string_view key) {
  const std::string* text = dict.FindString(key);
  if (!text) return std::nullopt;
  const auto value = ParseUnsigned(*text);
  // Checked before narrowing, as 256 would otherwise turn into 0.
  if (!value || *value > 255) return std::nullopt;
  return static_cast<uint8_t>(*value);
}

std::optional<uint64_t> ReadStringEncodedUint64(const base::Value::Dict& dict,
                                                std::string_view key) {
  const std::string* text = dict.FindString(key);
  if (!text) return std::nullopt;
  return ParseUnsigned(*text);
}

std::optional<std::array<uint8_t, 32>> DecodeBase58PublicKey(std::string_view text) {
  std::optional<std::vector<uint8_t>> bytes = DecodeBase58(text, 32);
  // The copy below fills a fixed array of 32 bytes, so any other length has to be turned away
  // first.
  if (!bytes || bytes->size() != 32) return std::nullopt;
  std::array<uint8_t, 32> key;
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

bool IsValidCommitmentString(std::string_view commitment) {
  return commitment == "processed" || commitment == "confirmed" ||
         commitment == "finalized";
}

bool IsValidEncodingString(std::string_view encoding) {
  return encoding == "base58" || encoding == "base64" ||
         encoding == "jsonParsed";
}

// Splits at brackets and commas, trims each piece and skips empty ones, so [1,,2,3] reads as 1, 2,
// 3. The pieces before the opening and after the closing bracket are empty as well, which is why
// start may equal text.size() in the loop.
bool ParseByteArrayText(std::string_view text, std::vector<uint8_t>* out,
                        size_t expected_length) {
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
    return false;
  }
  out->clear();
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find_first_of("[,]", start);
    const std::string_view piece = Trim(text.substr(
        start, end == std::string_view::npos ? std::string_view::npos
                                             : end - start));
    if (!piece.empty()) {
      const auto value = ParseUnsigned(piece);
      if (!value || *value > 255) {
        out->clear();
        return false;
      }
      out->push_back(static_cast<uint8_t>(*value));
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (out->empty() || out->size() != expected_length) {
    out->clear();
    return false;
  }
  return true;
}

// The 64-bit numbers go out as decimal text because a base::Value integer has 32 bits and a double
// is exact only up to 2^53.
base::Value::Dict SolanaTxSignatureStatus::ToValue() const {
  base::Value::Dict dict;
  dict.Set("slot", std::to_string(slot));
  dict.Set("confirmations", std::to_string(confirmations));
  dict.Set("err", err);
  dict.Set("confirmation_status", confirmation_status);
  return dict;
}

std::optional<SolanaTxSignatureStatus> SolanaTxSignatureStatus::FromValue(
    const base::Value::Dict& value) {
  const std::string* slot = value.FindString("slot");
  const std::string* confirmations = value.FindString("confirmations");
  const std::string* err = value.FindString("err");
  const std::string* status = value.FindString("confirmation_status");
  // All four members must be present as text; an empty err is accepted, a missing one is not.
  if (!slot || !confirmations || !err || !status) return std::nullopt;
  const auto slot_value = ParseUnsigned(*slot);
  const auto confirmations_value = ParseUnsigned(*confirmations);
  if (!slot_value || !confirmations_value) return std::nullopt;
  return SolanaTxSignatureStatus{*slot_value, *confirmations_value, *err,
                                 *status};
}

}  // namespace talvex_wallet
