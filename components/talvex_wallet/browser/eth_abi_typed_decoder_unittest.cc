/*
 * Feeds hand-built hex words through DecodeEthCallResponse and packed paths through
 * DecodeSwapPath. Accepted input is compared as text, and refused input must give no value at all.
 */
#include "components/talvex_wallet/browser/eth_abi_typed_decoder.h"

#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// Takes at most 64 digits; a longer value would wrap the padding length.
std::string Word(std::string_view value) {
  return std::string(64 - value.size(), '0') + std::string(value);
}
std::optional<std::vector<std::string>> Decode(std::vector<std::string> types,
                                               std::string_view words) {
  return DecodeEthCallResponse("0x" + std::string(words), types);
}

TEST(EthAbiTypedDecoderTest, ValuesByType) {
  const std::string address = "d8da6bf26964af9d7eed9e03e53415d37aa96045";
  // The address word has its upper 12 bytes set, and they must not show in the result.
  EXPECT_EQ(Decode({"address", "uint256"}, "ffffffffffffffffffffffff" + address + Word("2a")),
            (std::vector<std::string>{"0x" + address, "0x2a"}));
  EXPECT_EQ(Decode({"uint8"}, Word("ff")), std::vector<std::string>{"0xff"});
  EXPECT_FALSE(Decode({"uint8"}, Word("100")));
  // This is 2 to the 64th, which needs 65 bits.
  EXPECT_FALSE(Decode({"uint64"}, Word("10000000000000000")));
  EXPECT_EQ(Decode({"bool", "bool"}, Word("1") + Word("0")),
            (std::vector<std::string>{"true", "false"}));
  EXPECT_FALSE(Decode({"bool"}, Word("2")));
  EXPECT_EQ(Decode({"bytes"}, Word("20") + Word("0")), std::vector<std::string>{"0x"});
  EXPECT_EQ(Decode({"bytes"}, Word("20") + Word("2") + "abcd" + std::string(60, '0')),
            std::vector<std::string>{"0xabcd"});
  // The length word claims 33 bytes, but the data ends right after it.
  EXPECT_FALSE(Decode({"bytes"}, Word("20") + Word("21")));
  EXPECT_EQ(Decode({"address[]"}, Word("20") + Word("2") + Word(address) + Word(address)),
            std::vector<std::string>{"0x" + address + address});
  // A string is not followed to its tail: the text is the offset word.
  EXPECT_EQ(Decode({"string"}, Word("40") + Word("0")), std::vector<std::string>{Word("40")});
  EXPECT_FALSE(Decode({"string"}, "01" + Word("40").substr(2)));  // the first dynamic head
  // 31 bytes do not make a whole head word.
  EXPECT_FALSE(Decode({"uint256"}, std::string(62, '0')));
  // The surplus second word is ignored.
  EXPECT_EQ(Decode({"uint256"}, Word("1") + Word("2")), std::vector<std::string>{"0x1"});
  EXPECT_EQ(Decode({}, ""), std::vector<std::string>{});
  EXPECT_FALSE(DecodeEthCallResponse("nothex", {"uint256"}));
}

TEST(EthAbiTypedDecoderTest, SwapPaths) {
  const std::string a(40, 'a'), b(40, 'b'), c(40, 'c');
  EXPECT_EQ(DecodeSwapPath("0x" + a + "000bb8" + b),
            (std::vector<std::string>{"0x" + a, "0x" + b}));
  // One byte after a complete hop spoils the path.
  EXPECT_FALSE(DecodeSwapPath("0x" + a + "000bb8" + b + "00"));
  EXPECT_EQ(DecodeSwapPath("0x" + a + "000bb8" + b + "0001f4" + c)->size(), 3u);
  // The last address is one byte short, which leaves 42 bytes in all.
  EXPECT_FALSE(DecodeSwapPath("0x" + a + "000bb8" + b.substr(2)));
}

}  // namespace
}  // namespace talvex_wallet
