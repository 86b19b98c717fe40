/*
 * Compares whole encodings, as lower-case hex, with layouts written out word by word. Words builds
 * the numeric words by left-padding, and left-aligned data is spelled out with its zeros behind
 * it.
 */
#include "components/talvex_wallet/browser/eth_abi_encoder.h"

#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// Each word may have at most 64 digits, or the padding length would wrap around.
std::string Words(std::initializer_list<const char*> words) {
  std::string out;
  for (const char* w : words) {
    std::string word(w);
    out += std::string(64 - word.size(), '0') + word;
  }
  return out;
}

TEST(TupleEncoderTest, StringArrayAndHashBehindASelector) {
  std::vector<uint8_t> out{0xaa, 0xbb, 0xcc, 0xdd};
  std::vector<uint8_t> hash(32, 0x11);
  // The array's offset is 0x40, the size of the two heads; the 4 selector bytes are not counted.
  // Within its tail come the count 1, the nested offset 0x20, the length 2 and the text.
  TupleEncoder().AddStringArray({"ab"}).AddFixedBytes(hash).EncodeTo(out);
  EXPECT_EQ(HexEncodeLower(out),
            "aabbccdd" + Words({"40"}) + std::string(64, '1') +
                Words({"1", "20", "2"}) + "6162" + std::string(60, '0'));
}

TEST(TupleEncoderTest, ElementLayouts) {
  struct Case {
    std::vector<uint8_t> (*encode)();
    std::string expected;
  } cases[] = {
      {[] {
         std::vector<uint8_t> out;
         TupleEncoder().AddBytes({}).EncodeTo(out);
         return out;
       },
       Words({"20", "0"})},
      {[] {
         std::vector<uint8_t> out;
         // 33 bytes need two words after the length, so 31 zero bytes follow the data.
         TupleEncoder().AddBytes(std::vector<uint8_t>(33, 0xff)).EncodeTo(out);
         return out;
       },
       Words({"20", "21"}) + std::string(66, 'f') + std::string(62, '0')},
      {[] {
         std::vector<uint8_t> out;
         // Bytes beyond the 32nd are dropped and no tail is written.
         TupleEncoder().AddFixedBytes(std::vector<uint8_t>(40, 0x22)).EncodeTo(out);
         return out;
       },
       std::string(64, '2')},
      {[] {
         std::vector<uint8_t> out;
         TupleEncoder().AddStringArray({}).EncodeTo(out);
         return out;
       },
       Words({"20", "0"})},
      // Two dynamic elements: the second offset follows the first tail.
      {[] {
         std::vector<uint8_t> out;
         TupleEncoder().AddBytes(std::vector<uint8_t>{1}).AddBytes(std::vector<uint8_t>{2, 3}).EncodeTo(out);
         return out;
       },
       Words({"40", "80", "1"}) + "01" + std::string(62, '0') + Words({"2"}) + "0203" +
           std::string(60, '0')},
  };
  // The expected hex serves as the trace, since the cases carry no name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(HexEncodeLower(c.encode()), c.expected);
  }
}

}  // namespace
}  // namespace talvex_wallet
