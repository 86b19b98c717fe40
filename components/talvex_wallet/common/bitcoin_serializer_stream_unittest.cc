/*
 * Checks CompactSize encodings at the edges where the form changes, then sends one mixed sample
 * through a writing stream and a counting stream and expects equal totals.
 */
#include "components/talvex_wallet/common/bitcoin_serializer_stream.h"

#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

TEST(BitcoinSerializerStreamTest, CompactSizes) {
  const struct {
    uint64_t value;
    const char* bytes;
  } kCases[] = {
      {0, "00"},
      {252, "fc"},
      {253, "fdfd00"},
      {0xffff, "fdffff"},
      {0x10000, "fe00000100"},
      {0xffffffffull, "feffffffff"},
      {0x100000000ull, "ff0000000001000000"},
      {~uint64_t{0}, "ffffffffffffffffff"},
  };
  for (const auto& c : kCases) {
    std::vector<uint8_t> out;
    BitcoinSerializerStream stream(&out);
    stream.PushCompactSize(c.value);
    EXPECT_EQ(HexEncodeLower(out), c.bytes);
    EXPECT_EQ(stream.serialized_bytes(), out.size());
  }
}

// Shared by both streams so that their totals describe identical calls; the empty spans cover runs
// that add no payload.
void WriteSample(BitcoinSerializerStream& stream) {
  const std::vector<uint8_t> run = {1, 2, 3};
  stream.Push8(0xab);
  stream.Push32AsLE(1);
  stream.Push64AsLE(0x0102030405060708ull);
  stream.PushBytes(run);
  stream.PushBytesReversed(run);
  stream.PushBytesReversed({});
  stream.PushSizeAndBytes({});
  stream.PushSizeAndBytes(std::vector<uint8_t>(300, 7));
}

TEST(BitcoinSerializerStreamTest, WritesAndCountsAlike) {
  std::vector<uint8_t> out;
  BitcoinSerializerStream writer(&out);
  WriteSample(writer);
  // The 22 bytes are 1 + 4 + 8 for the integers, 3 + 3 for the two runs, 1 for the empty sized
  // run, and fd 2c, the start of the length 300 (0x012c) in little-endian order.
  EXPECT_EQ(HexEncodeLower(std::span(out).first(22)),
            "ab010000000807060504030201010203030201" "00fd2c");
  BitcoinSerializerStream counter(nullptr);
  WriteSample(counter);
  EXPECT_EQ(counter.serialized_bytes(), out.size());
  EXPECT_EQ(writer.serialized_bytes(), out.size());
}

}  // namespace
}  // namespace talvex_wallet
