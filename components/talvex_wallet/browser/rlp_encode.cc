/*
 * Flattens a value tree into bytes by recursion: AppendValue adds the encoding of one value to the
 * end of a buffer it is handed. Blobs, texts and integers all end in AppendByteString. A list
 * first encodes its items into a buffer of its own, because the prefix that goes in front of them
 * states their total size.
 */
#include "components/talvex_wallet/browser/rlp_encode.h"

#include <span>

namespace talvex_wallet {
namespace {

void AppendByteString(std::span<const uint8_t> bytes,
                      std::vector<uint8_t>* out) {
  // A single byte below 0x80 is its own encoding.
  if (bytes.size() == 1 && bytes[0] < 0x80) {
    out->push_back(bytes[0]);
    return;
  }
  // An empty string also comes this way and becomes the lone prefix 0x80.
  const std::vector<uint8_t> prefix = RlpLengthPrefix(bytes.size(), 0x80);
  out->insert(out->end(), prefix.begin(), prefix.end());
  out->insert(out->end(), bytes.begin(), bytes.end());
}

void AppendValue(const base::Value& value, std::vector<uint8_t>* out) {
  switch (value.type()) {
    case base::Value::Type::BINARY:
      AppendByteString(value.GetBlob(), out);
      return;
    case base::Value::Type::STRING: {
      const std::string& text = value.GetString();
      AppendByteString(
          std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
          out);
      return;
    }
    case base::Value::Type::INTEGER: {
      // Widened to 64 bits before it is negated below, since the negative of the smallest int does
      // not fit in an int.
      const int v = value.GetInt();
      // Sign extension to 256 bits: a negative number is its two's
      // complement.
      const Uint256 wide = v >= 0 ? Uint256(static_cast<uint64_t>(v))
                                  : Uint256(0) - Uint256(static_cast<uint64_t>(
                                                     -static_cast<int64_t>(v)));
      AppendByteString(Uint256ToRlpBytes(wide), out);
      return;
    }
    case base::Value::Type::LIST: {
      std::vector<uint8_t> payload;
      for (const base::Value& item : value.GetList()) {
        AppendValue(item, &payload);
      }
      const std::vector<uint8_t> prefix = RlpLengthPrefix(payload.size(), 0xc0);
      out->insert(out->end(), prefix.begin(), prefix.end());
      out->insert(out->end(), payload.begin(), payload.end());
      return;
    }
    // Not even a prefix is written, so inside a list such an item leaves no trace in the payload.
    default:
      return;
  }
}

}  // namespace

std::vector<uint8_t> RlpEncode(const base::Value& value) {
  std::vector<uint8_t> out;
  AppendValue(value, &out);
  return out;
}

std::vector<uint8_t> Uint256ToRlpBytes(const Uint256& value) {
  const auto bytes = value.ToBigEndian();
  size_t first = 0;
  while (first < bytes.size() && bytes[first] == 0) ++first;
  return std::vector<uint8_t>(bytes.begin() + static_cast<ptrdiff_t>(first),
                              bytes.end());
}

std::vector<uint8_t> BigEndianMinimalBytes(size_t length) {
  std::vector<uint8_t> out;
  // Each round puts the lowest remaining byte in front: 1024 gives 0x00 first, then 0x04 before
  // it.
  for (; length; length >>= 8) {
    out.insert(out.begin(), static_cast<uint8_t>(length & 0xff));
  }
  return out;
}

std::vector<uint8_t> RlpLengthPrefix(size_t length, uint8_t offset) {
  // Up to 55 the length fits in the prefix byte. Beyond that the byte tells how many length bytes
  // follow: 1024 with offset 0x80 has two, so 0x80 + 55 + 2 gives b9 04 00.
  if (length <= 55) {
    return {static_cast<uint8_t>(offset + length)};
  }
  std::vector<uint8_t> length_bytes = BigEndianMinimalBytes(length);
  std::vector<uint8_t> out = {
      static_cast<uint8_t>(offset + 55 + length_bytes.size())};
  out.insert(out.end(), length_bytes.begin(), length_bytes.end());
  return out;
}

}  // namespace talvex_wallet
