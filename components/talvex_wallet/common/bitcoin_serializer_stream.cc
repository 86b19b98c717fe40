/*
 * Integers go through one shift loop and byte runs are inserted whole. Both paths raise the 32-bit
 * count even with no vector attached, so writing and counting cannot drift apart.
 */
#include "components/talvex_wallet/common/bitcoin_serializer_stream.h"

namespace talvex_wallet {

void BitcoinSerializerStream::PushLE(uint64_t value, int size) {
  if (to_) {
    for (int i = 0; i < size; ++i) {
      to_->push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
  }
  serialized_bytes_ += static_cast<uint32_t>(size);
}

void BitcoinSerializerStream::Push8(uint8_t value) { PushLE(value, 1); }
void BitcoinSerializerStream::Push32AsLE(uint32_t value) { PushLE(value, 4); }
void BitcoinSerializerStream::Push64AsLE(uint64_t value) { PushLE(value, 8); }

// The shortest form is chosen. 252 fits in one byte, fc, but 253 becomes fd fd 00, because a first
// byte of fd, fe or ff announces a 2-, 4- or 8-byte little-endian number.
void BitcoinSerializerStream::PushCompactSize(uint64_t value) {
  if (value < 0xfd) {
    Push8(static_cast<uint8_t>(value));
  } else if (value <= 0xffff) {
    Push8(0xfd);
    PushLE(value, 2);
  } else if (value <= 0xffffffffull) {
    Push8(0xfe);
    PushLE(value, 4);
  } else {
    Push8(0xff);
    PushLE(value, 8);
  }
}

void BitcoinSerializerStream::PushBytes(std::span<const uint8_t> bytes) {
  if (to_) to_->insert(to_->end(), bytes.begin(), bytes.end());
  serialized_bytes_ += static_cast<uint32_t>(bytes.size());
}

void BitcoinSerializerStream::PushSizeAndBytes(
    std::span<const uint8_t> bytes) {
  PushCompactSize(bytes.size());
  PushBytes(bytes);
}

void BitcoinSerializerStream::PushBytesReversed(
    std::span<const uint8_t> bytes) {
  if (to_) to_->insert(to_->end(), bytes.rbegin(), bytes.rend());
  serialized_bytes_ += static_cast<uint32_t>(bytes.size());
}

}  // namespace talvex_wallet
