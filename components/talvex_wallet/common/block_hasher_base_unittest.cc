/*
 * Checks the padding and block hand-over of the base by deriving a hasher that stores the blocks
 * instead of compressing them. The expected bytes come from an independent padding routine, so
 * buffering, block edges and length byte order are compared byte for byte. The lengths sit around
 * the two edges that matter: 64, where a block fills, and 56, where the length field no longer
 * fits.
 */
#include "components/talvex_wallet/common/block_hasher_base.h"

#include <vector>

#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// Records every block the base hands over, to show exactly what a derived
// hash's compression function would see.
class RecordingHasher final : public BlockHasherBase {
 public:
  // The using lines below make protected members of the base public, so a test can drive them
  // directly.
  explicit RecordingHasher(ByteOrder order) : BlockHasherBase(order) {}
  using BlockHasherBase::ClearBuffer;
  using BlockHasherBase::ByteOrder;
  using BlockHasherBase::WriteBytes;
  using BlockHasherBase::WritePadding;

  const std::vector<uint8_t>& compressed() const { return compressed_; }

 private:
  // Copies the bytes during the call, so nothing depends on the blocks staying valid afterwards.
  void Compress(const uint8_t* blocks, size_t count) override {
    compressed_.insert(compressed_.end(), blocks, blocks + count * kBlockSize);
  }
  std::vector<uint8_t> compressed_;
};

std::vector<uint8_t> Message(size_t size) {
  std::vector<uint8_t> bytes(size);
  // Counting from 1 keeps message bytes distinct from zero padding; the cast wraps, so index 255
  // holds 0.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  return bytes;
}

// The padded message as the hash standards define it.
std::vector<uint8_t> Padded(size_t size, bool big_endian) {
  std::vector<uint8_t> out = Message(size);
  // With 55 bytes the marker reaches 56 and one block is enough; with 56 it reaches 57, so zeros
  // run to 120 and a second block is needed.
  out.push_back(0x80);
  while (out.size() % 64 != 56) out.push_back(0);
  const uint64_t bits = uint64_t{size} * 8;
  for (int i = 0; i < 8; ++i) {
    // For 300 bytes the count is 2400, or 0x960: big-endian ends in 09 60, little-endian starts
    // with 60 09.
    out.push_back(static_cast<uint8_t>(bits >> (big_endian ? 56 - 8 * i : 8 * i)));
  }
  return out;
}

TEST(BlockHasherBaseTest, PadsEveryLengthAroundTheBlockEdges) {
  for (const bool big_endian : {true, false}) {
    for (size_t size : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 300u}) {
      SCOPED_TRACE(testing::Message() << size << (big_endian ? " BE" : " LE"));
      RecordingHasher hasher(big_endian
                                 ? RecordingHasher::ByteOrder::kBigEndian
                                 : RecordingHasher::ByteOrder::kLittleEndian);
      const std::vector<uint8_t> message = Message(size);
      hasher.WriteBytes(message.data(), message.size());
      hasher.WritePadding();
      EXPECT_EQ(hasher.compressed(), Padded(size, big_endian));
    }
  }
}

TEST(BlockHasherBaseTest, SplitWritesHandOverTheSameBlocks) {
  const std::vector<uint8_t> message = Message(200);
  for (size_t step : {1u, 7u, 63u, 64u, 65u}) {
    SCOPED_TRACE(step);
    RecordingHasher hasher(RecordingHasher::ByteOrder::kBigEndian);
    for (size_t at = 0; at < message.size(); at += step) {
      hasher.WriteBytes(message.data() + at, std::min(step, message.size() - at));
    }
    // A null pointer with length 0 must change nothing.
    hasher.WriteBytes(nullptr, 0);
    hasher.WritePadding();
    EXPECT_EQ(hasher.compressed(), Padded(200, true));
  }
  // Clearing forgets buffered bytes and the count.
  RecordingHasher hasher(RecordingHasher::ByteOrder::kLittleEndian);
  hasher.WriteBytes(message.data(), 10);
  // Were the count kept, the length field would say 104 bits instead of 24.
  hasher.ClearBuffer();
  hasher.WriteBytes(message.data(), 3);
  hasher.WritePadding();
  EXPECT_EQ(hasher.compressed(), Padded(3, false));
}

}  // namespace
}  // namespace talvex_wallet
