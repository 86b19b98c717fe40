/*
 * Collects input into blocks, hands full ones to Compress, and adds the closing padding and length
 * in either byte order. bytes_ counts everything written, and its remainder by kBlockSize is also
 * the fill level of buffer_, so the two must move together.
 */
#include "components/talvex_wallet/common/block_hasher_base.h"

#include <cstring>

namespace talvex_wallet {

BlockHasherBase::BlockHasherBase(ByteOrder byte_order)
    : byte_order_(byte_order) {}

void BlockHasherBase::ClearBuffer() {
  buffer_.fill(0);
  bytes_ = 0;
}

void BlockHasherBase::WriteBytes(const uint8_t* data, size_t length) {
  const uint8_t* end = data + length;
  size_t buffered = bytes_ % kBlockSize;
  if (buffered && buffered + length >= kBlockSize) {
    // Complete the buffered block first.
    const size_t take = kBlockSize - buffered;
    std::memcpy(buffer_.data() + buffered, data, take);
    bytes_ += take;
    data += take;
    Compress(buffer_.data(), 1);
    buffered = 0;
  }
  if (static_cast<size_t>(end - data) >= kBlockSize) {
    // Whole blocks straight from the input.
    const size_t blocks = static_cast<size_t>(end - data) / kBlockSize;
    Compress(data, blocks);
    data += kBlockSize * blocks;
    bytes_ += kBlockSize * blocks;
  }
  if (end > data) {
    std::memcpy(buffer_.data() + buffered, data,
                static_cast<size_t>(end - data));
    bytes_ += static_cast<size_t>(end - data);
  }
}

void BlockHasherBase::WritePadding() {
  // With 64-byte blocks and 3 bytes buffered, 53 padding bytes reach 56 and the length fills the
  // block; with 60 buffered, 60 padding bytes run into a second block, which the length completes.
  static constexpr uint8_t kPadding[kBlockSize] = {0x80};
  // Taken first, because the padding below goes through WriteBytes and raises bytes_.
  const uint64_t bit_length = bytes_ << 3;
  uint8_t length_bytes[8];
  for (int i = 0; i < 8; ++i) {
    const int shift =
        byte_order_ == ByteOrder::kBigEndian ? 56 - 8 * i : 8 * i;
    length_bytes[i] = static_cast<uint8_t>(bit_length >> shift);
  }
  // 0x80 and zeros up to 56 bytes into a block, then the length.
  WriteBytes(kPadding, 1 + ((119 - (bytes_ % kBlockSize)) % kBlockSize));
  WriteBytes(length_bytes, 8);
}

void BlockHasherBase::StoreWords(const uint32_t* words, size_t count,
                                 uint8_t* out) const {
  // Shifts rather than copies, so the result does not depend on the host's byte order.
  for (size_t i = 0; i < count; ++i) {
    for (int b = 0; b < 4; ++b) {
      const int shift = byte_order_ == ByteOrder::kBigEndian ? 24 - 8 * b : 8 * b;
      out[4 * i + b] = static_cast<uint8_t>(words[i] >> shift);
    }
  }
}

}  // namespace talvex_wallet
