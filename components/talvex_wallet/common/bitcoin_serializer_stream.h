// Appends Bitcoin wire encodings (little-endian integers, CompactSize
// lengths, byte runs) to a byte vector and counts what it wrote. Without a
// vector it only counts, so sizes come from the same code that writes.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_BITCOIN_SERIALIZER_STREAM_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_BITCOIN_SERIALIZER_STREAM_H_

#include <cstdint>
#include <span>
#include <vector>

namespace talvex_wallet {

class BitcoinSerializerStream {
 public:
  // `to` (may be null) must outlive the stream.
  explicit BitcoinSerializerStream(std::vector<uint8_t>* to) : to_(to) {}

  void Push8(uint8_t value);
  void Push32AsLE(uint32_t value);
  void Push64AsLE(uint64_t value);
  void PushCompactSize(uint64_t value);
  void PushBytes(std::span<const uint8_t> bytes);
  void PushSizeAndBytes(std::span<const uint8_t> bytes);
  void PushBytesReversed(std::span<const uint8_t> bytes);

  uint32_t serialized_bytes() const { return serialized_bytes_; }

 private:
  void PushLE(uint64_t value, int size);

  uint32_t serialized_bytes_ = 0;
  std::vector<uint8_t>* to_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_BITCOIN_SERIALIZER_STREAM_H_
