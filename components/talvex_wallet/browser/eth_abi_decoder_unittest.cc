#include "components/talvex_wallet/browser/eth_abi_decoder.h"

#include "base/json/json_reader.h"
#include "components/talvex_wallet/browser/eth_abi_encoder.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

std::vector<uint8_t> Hex(std::string_view digits) { return *HexStringToBytes(digits); }
std::string Word(std::string_view value) {
  return std::string(64 - value.size(), '0') + std::string(value);
}

TEST(EthAbiDecoderTest, BytesElements) {
  // What the encoder writes, the reader reads back.
  std::vector<uint8_t> data;
  TupleEncoder().AddBytes(std::vector<uint8_t>{1, 2, 3}).AddBytes(std::vector<uint8_t>{}).EncodeTo(data);
  EXPECT_EQ(ExtractBytesFromTuple(data, 0), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ExtractBytesFromTuple(data, 1), std::vector<uint8_t>());
  EXPECT_FALSE(ExtractBytesFromTuple(data, data.size() / 32));

  struct Case {
    const char* name;
    std::string hex;
  } refused[] = {
      {"31 bytes", std::string(62, '0')},
      {"no bytes", ""},
      {"offset at the end", Word("20")},
      {"non-zero padding", Word("20") + Word("1") + "01" + std::string(60, '0') + "01"},
      {"length past the end", Word("20") + Word("40") + Word("0")},
      {"huge length word", Word("20") + "01" + std::string(46, '0') + Word("1").substr(48)},
      {"offset not a word multiple", Word("21") + Word("0") + Word("0")},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ExtractBytesFromTuple(Hex(c.hex), 0));
  }
}

TEST(EthAbiDecoderTest, StringArraysAndFixedBytes) {
  std::vector<uint8_t> data;
  std::vector<uint8_t> hash(32, 0x11);
  TupleEncoder().AddStringArray({"crypto.ETH.address", "", "é"}).AddFixedBytes(hash).EncodeTo(
      data);
  EXPECT_EQ(ExtractStringArrayFromTuple(data, 0),
            (std::vector<std::string>{"crypto.ETH.address", "", "é"}));
  EXPECT_EQ(ExtractFixedBytesFromTuple(data, 32, 1), hash);
  EXPECT_FALSE(ExtractFixedBytesFromTuple(data, 4, 1));  // bytes past the width are set
  EXPECT_FALSE(ExtractFixedBytesFromTuple(data, 33, 1));
  EXPECT_EQ(ExtractFixedBytesFromTuple(Hex("12345678" + std::string(56, '0')), 4, 0),
            (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78}));

  std::vector<uint8_t> empty;
  TupleEncoder().AddStringArray({}).EncodeTo(empty);
  EXPECT_EQ(ExtractStringArrayFromTuple(empty, 0), std::vector<std::string>());
  // A count larger than the words that follow.
  EXPECT_FALSE(ExtractStringArrayFromTuple(Hex(Word("20") + Word("5") + Word("0")), 0));
}

TEST(EthAbiDecoderTest, CallResultLists) {
  // [(true, 0x), (false, 0x0102), (2, 0x05)]: flag 2 is a success.
  const std::string hex =
      "0x" + Word("20") + Word("3") + Word("60") + Word("c0") + Word("140") +
      Word("1") + Word("40") + Word("0") +
      Word("0") + Word("40") + Word("2") + "0102" + std::string(60, '0') +
      Word("2") + Word("40") + Word("1") + "05" + std::string(62, '0');
  auto results = DecodeCallResultList(hex);
  ASSERT_TRUE(results);
  ASSERT_EQ(results->size(), 3u);
  EXPECT_EQ((*results)[0], "0x0");
  EXPECT_FALSE((*results)[1]);
  EXPECT_EQ((*results)[2], "0x05");
  EXPECT_FALSE(DecodeCallResultList("zz"));
  EXPECT_FALSE(DecodeCallResultList(hex.substr(0, hex.size() - 64)));
}

// Sizes and offsets are 64-bit values in 256-bit words: a set byte anywhere
// in a word's upper 24 bytes, the last of them included, is refused, in
// every word of a string array's layout.
TEST(EthAbiDecoderTest, SizeWordsWithHighBytesAreRefused) {
  std::vector<uint8_t> data;
  TupleEncoder().AddStringArray({"ab"}).EncodeTo(data);
  ASSERT_EQ(ExtractStringArrayFromTuple(data, 0), std::vector<std::string>{"ab"});
  // The head offset, the count, the element's offset, the element's length.
  for (size_t word : {0u, 1u, 2u, 3u}) {
    for (size_t byte : {0u, 1u, 12u, 22u, 23u}) {
      SCOPED_TRACE(testing::Message() << "word " << word << " byte " << byte);
      std::vector<uint8_t> broken = data;
      broken[word * 32 + byte] = 0x01;
      EXPECT_FALSE(ExtractStringArrayFromTuple(broken, 0));
    }
  }
  // The same for the bytes of a call result.
  std::vector<uint8_t> bytes;
  TupleEncoder().AddBytes(std::vector<uint8_t>{7}).EncodeTo(bytes);
  for (size_t byte : {0u, 23u}) {
    std::vector<uint8_t> broken = bytes;
    broken[32 + byte] = 0x80;
    EXPECT_FALSE(ExtractBytesFromTuple(broken, 0)) << byte;
  }
}

// A success flag is the whole word: set only in its top byte it still reads
// as success.
TEST(EthAbiDecoderTest, AFlagSetOnlyInItsHighByteIsSuccess) {
  const std::string hex = "0x" + Word("20") + Word("1") + Word("20") + "01" +
                          std::string(62, '0') + Word("40") + Word("1") + "05" +
                          std::string(62, '0');
  auto results = DecodeCallResultList(hex);
  ASSERT_TRUE(results);
  ASSERT_EQ(results->size(), 1u);
  EXPECT_EQ((*results)[0], "0x05");
}

// Element offsets may all name one region. A few kilobytes of answer that
// name one long text hundreds of times would otherwise be copied out that
// many times: the readers give out at most as many bytes as the data holds.
TEST(EthAbiDecoderTest, ElementsSharingOneRegionAreBounded) {
  constexpr size_t kCount = 500;
  constexpr size_t kLength = 4096;
  auto aliased = [&](bool with_flags) {
    std::string hex = Word("20") + Word(HexEncodeLower(
                                       std::vector<uint8_t>{static_cast<uint8_t>(kCount >> 8),
                                                            static_cast<uint8_t>(kCount)}));
    const size_t shared = kCount * 32;
    std::string offset;
    for (int shift = 8; shift >= 0; shift -= 8) {
      offset += HexEncodeLower(std::vector<uint8_t>{static_cast<uint8_t>(shared >> shift)});
    }
    for (size_t i = 0; i < kCount; ++i) hex += Word(offset);
    if (with_flags) hex += Word("1") + Word("40");
    hex += Word("1000") + std::string(kLength * 2, 'a');
    return Hex(hex);
  };
  EXPECT_FALSE(ExtractStringArrayFromTuple(aliased(false), 0));
  EXPECT_FALSE(ExtractBoolBytesArrayFromTuple(aliased(true), 0));

  // Two elements that share a region but stay within the data still read.
  const std::string two = Word("20") + Word("2") + Word("40") + Word("40") + Word("2") +
                          "6869" + std::string(60, '0');
  EXPECT_EQ(ExtractStringArrayFromTuple(Hex(two), 0),
            (std::vector<std::string>{"hi", "hi"}));
}

TEST(EthAbiDecoderTest, GetManyAnswers) {
  std::vector<uint8_t> data;
  TupleEncoder().AddStringArray({"0xabc", "ipfs://x"}).EncodeTo(data);
  auto response = base::JSONReader::Read(R"({"jsonrpc":"2.0","id":1,"result":")" + ToHex(data) +
                                         "\"}");
  EXPECT_EQ(ParseUnstoppableDomainsProxyReaderGetMany(*response),
            (std::vector<std::string>{"0xabc", "ipfs://x"}));
}

}  // namespace
}  // namespace talvex_wallet
