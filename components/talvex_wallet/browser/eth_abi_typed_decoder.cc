/*
 * Turns ABI words into texts by reading one 32-byte head per type and, for `bytes` and
 * `address[]`, following the head's offset to the tail. WordAt makes the bounds check that the
 * other word readers build on, and GetAbiWordAsSize adds the check that a word fits in 64 bits.
 * DecodeTypedParams runs DecodeOne for each type and gives up at the first failure, so callers get
 * a full list or none. DecodeSwapPath stands apart: its input is packed, without words or offsets.
 */
#include "components/talvex_wallet/browser/eth_abi_typed_decoder.h"

#include <algorithm>

#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/uint256.h"

namespace talvex_wallet {
namespace {

constexpr size_t kWord = 32;

std::optional<std::span<const uint8_t>> WordAt(std::span<const uint8_t> data, size_t offset) {
  // The offset is compared first so that the subtraction cannot wrap around.
  if (offset > data.size() || data.size() - offset < kWord) return std::nullopt;
  return data.subspan(offset, kWord);
}

std::optional<std::string> DecodeOne(std::string_view type, std::span<const uint8_t> data,
                                     size_t head_offset) {
  std::optional<std::span<const uint8_t>> head = WordAt(data, head_offset);
  if (!head) return std::nullopt;
  const Uint256 value = *Uint256::FromBigEndian(*head);
  // The address is the low 20 bytes; the 12 bytes above are ignored, whatever they hold.
  if (type == "address") return "0x" + HexEncodeLower(head->subspan(12));
  const std::pair<std::string_view, int> widths[] = {
      {"uint8", 8}, {"uint16", 16}, {"uint32", 32}, {"uint64", 64}, {"uint128", 128},
      {"uint256", 256}};
  for (const auto& [name, bits] : widths) {
    if (type == name) {
      // A value wider than its type is refused, not truncated: 0x100 has 9 bits and fails as
      // uint8.
      if (value.BitLength() > bits) return std::nullopt;
      return Uint256ValueToHex(value);
    }
  }
  if (type == "bool") {
    // Only exactly 1 or 0 is a boolean here; 2 makes the decoding fail.
    if (value == Uint256(1)) return "true";
    if (value.IsZero()) return "false";
    return std::nullopt;
  }
  if (type == "bytes") {
    std::optional<uint64_t> offset = GetAbiWordAsSize(data, head_offset);
    if (!offset) return std::nullopt;
    std::optional<uint64_t> length = GetAbiWordAsSize(data, *offset);
    // O + 32 + L must stay inside the data; the padding is not examined.
    if (!length || *offset > data.size() - kWord ||
        *length > data.size() - kWord - *offset) {
      return std::nullopt;
    }
    return "0x" + HexEncodeLower(data.subspan(*offset + kWord, *length));
  }
  if (type == "address[]") {
    std::optional<uint64_t> offset = GetAbiWordAsSize(data, head_offset);
    if (!offset) return std::nullopt;
    std::optional<uint64_t> count = GetAbiWordAsSize(data, *offset);
    // Bounding the count by the words in the data limits the loop and keeps the offset arithmetic
    // below from overflowing.
    if (!count || *count > data.size() / kWord) return std::nullopt;
    std::string text = "0x";
    for (uint64_t i = 0; i < *count; ++i) {
      std::optional<std::span<const uint8_t>> element =
          WordAt(data, *offset + kWord + kWord * i);
      if (!element) return std::nullopt;
      // All addresses are joined behind a single "0x", 40 digits each, with no separator.
      text += HexEncodeLower(element->subspan(12));
    }
    return text;
  }
  // Other types, `string` among them, yield the head word itself, without "0x".
  return HexEncodeLower(*head);
}

}  // namespace

std::optional<uint64_t> GetAbiWordAsSize(std::span<const uint8_t> data, size_t offset) {
  std::optional<std::span<const uint8_t>> word = WordAt(data, offset);
  if (!word) return std::nullopt;
  // A set byte among the upper 24 would be lost in 64 bits, so the word is refused.
  if (std::any_of(word->begin(), word->begin() + 24, [](uint8_t b) { return b != 0; })) {
    return std::nullopt;
  }
  uint64_t value = 0;
  for (size_t i = 24; i < kWord; ++i) value = (value << 8) | (*word)[i];
  return value;
}

std::optional<uint8_t> GetAbiWordAsUint8(std::span<const uint8_t> data, size_t offset) {
  std::optional<uint64_t> value = GetAbiWordAsSize(data, offset);
  if (!value || *value > 0xff) return std::nullopt;
  return static_cast<uint8_t>(*value);
}

std::optional<std::pair<std::vector<std::string>, std::vector<std::string>>> DecodeTypedParams(
    const std::vector<std::string>& types, std::span<const uint8_t> data) {
  std::vector<std::string> values;
  bool dynamic_seen = false;
  for (size_t i = 0; i < types.size(); ++i) {
    const std::string& type = types[i];
    // Every type takes exactly one head, so argument i starts at byte 32 * i; words beyond the
    // heads are not an error.
    std::optional<std::string> value = DecodeOne(type, data, kWord * i);
    if (!value) return std::nullopt;
    // The first dynamic argument's head must read as an offset.
    const bool dynamic = type == "bytes" || type == "string" || type.ends_with("[]");
    if (dynamic && !dynamic_seen) {
      dynamic_seen = true;
      if (!GetAbiWordAsSize(data, kWord * i)) return std::nullopt;
    }
    values.push_back(std::move(*value));
  }
  return std::make_pair(types, std::move(values));
}

std::optional<std::vector<std::string>> DecodeEthCallResponse(
    std::string_view hex, const std::vector<std::string>& types) {
  std::optional<std::vector<uint8_t>> data = PrefixedHexStringToBytesOpt(hex);
  if (!data) return std::nullopt;
  auto decoded = DecodeTypedParams(types, *data);
  if (!decoded || decoded->second.size() != types.size()) return std::nullopt;
  return std::move(decoded->second);
}

std::optional<std::vector<std::string>> DecodeSwapPath(std::string_view hex) {
  constexpr size_t kAddress = 20;
  constexpr size_t kHop = 23;  // fee and address
  std::optional<std::vector<uint8_t>> path = PrefixedHexStringToBytesOpt(hex);
  // The shortest path is one hop: 20 + 23 = 43 bytes.
  if (!path || path->size() <= kAddress + kHop - 1) return std::nullopt;
  std::span<const uint8_t> bytes(*path);
  std::vector<std::string> addresses{"0x" + HexEncodeLower(bytes.first(kAddress))};
  // The path must end exactly on a hop. With 44 bytes the offset reaches 43, one byte is left, and
  // the whole path is refused.
  for (size_t offset = kAddress; offset != bytes.size(); offset += kHop) {
    if (bytes.size() - offset < kHop) return std::nullopt;
    addresses.push_back("0x" + HexEncodeLower(bytes.subspan(offset + 3, kAddress)));
  }
  if (addresses.size() < 2) return std::nullopt;
  return addresses;
}

}  // namespace talvex_wallet
