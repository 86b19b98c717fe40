/*
 * Feeds hand-built call data to the classifier and hex fee histories to the fee suggester,
 * comparing every reported value. The helpers write ABI words and tails as bare hex digits, which
 * a table row joins behind a selector and Bytes turns into input. One loop runs the table, with
 * accepted and refused calls side by side. The fee test works through small histories whose
 * results can be checked by hand.
 */
#include "components/talvex_wallet/browser/eth_data_parser.h"

#include <cstdio>
#include <string>
#include <vector>

#include "components/talvex_wallet/browser/eth_gas_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

using Type = zelko_wallet::mojom::TransactionType;

// Empty text is handled apart because it has no "0x" to parse. Any other text must be valid
// prefixed hex, since the parsed optional is dereferenced unchecked.
std::vector<uint8_t> Bytes(const std::string& hex) {
  return hex.empty() ? std::vector<uint8_t>() : *PrefixedHexStringToBytesOpt(hex);
}

// Builds a 32-byte word from at most 64 digits without a prefix; more would wrap the unsigned
// subtraction.
std::string Word(const std::string& digits) {
  return std::string(64 - digits.size(), '0') + digits;
}

// A byte string's ABI tail: its length word, then its bytes padded to whole
// words.
std::string Tail(const std::string& hex) {
  // Takes an even number of digits without "0x". "cafe" gives a length word of 2, then the 4
  // digits and 60 zeros.
  std::string padded = hex;
  // The outer remainder keeps text that already fills whole words from gaining a further word of
  // zeros. A path of 86 digits gets 42 more, making 128, or two words.
  padded.append((64 - padded.size() % 64) % 64, '0');
  // Room for the 16 hex digits of a 64-bit size and the terminating zero.
  char length[17];
  snprintf(length, sizeof(length), "%zx", hex.size() / 2);
  return Word(length) + padded;
}

TEST(EthDataParserTest, ClassifiesTheKnownCalls) {
  // Addresses are kept without "0x" so that they fit into words and paths; expected values add the
  // prefix themselves.
  const std::string address = "2f015c60e0be116b1f0cd534704db9c92118fb6a";
  const std::string maker = "6b175474e89094c44da98b954eedeac495271d0f";
  // Must match the address the classifier puts in a path for the native coin.
  const std::string native = "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee";
  // A Uniswap V3 path: a token, a 3-byte fee, the next token.
  const std::string v3_path = address + "000bb8" + maker;
  // Every accepted swap reports one of these two lists, whatever the parameters of the call
  // itself.
  const std::vector<std::string> swap = {"bytes", "uint256", "uint256"};
  // The order rows use this list. Their order has maker amount 3 and taker amount 4, and the
  // expected texts are "0x4" then "0x3", since the taker's side is what the sender sells.
  const std::vector<std::string> otc = {"bytes", "uint128", "uint128"};
  // An order's head (maker token, taker token, maker and taker amounts),
  // then words of its signature the classifier does not read.
  const std::string order = Word(address) + Word(maker) + Word("3") + Word("4") + Word("1") +
                            Word("1c") + Word("aa") + Word("bb");
  // One call and its expected outcome. For a refused call the params and args stay empty and are
  // not compared.
  struct Case {
    const char* name;
    std::string data;
    std::optional<Type> type;  // None: the classifier refuses.
    std::vector<std::string> params;
    std::vector<std::string> args;
  };
  // Offset words count bytes from the start of the arguments, so 0x20, 0x60, 0x80 and 0xa0 point
  // past one, three, four and five head words. The cut-off rows drop a needed word, or one byte of
  // the path, leaving 42 bytes where token, fee and token need 43. The upper-case row parses to
  // the same bytes as a lower-case one, so it must classify alike.
  const Case cases[] = {
      {"empty data", "", Type::kEthSend, {}, {}},
      {"a single zero byte", "0x00", Type::kEthSend, {}, {}},
      {"a single other byte", "0x01", Type::kOther, {}, {}},
      {"three bytes", "0xa9059c", Type::kOther, {}, {}},
      {"erc-20 transfer of zero", "0xa9059cbb" + Word(address) + Word("0"), Type::kErc20Transfer,
       {"address", "uint256"}, {"0x" + address, "0x0"}},
      {"upper-case selector bytes", "0xA9059CBB" + Word(address) + Word("ff"),
       Type::kErc20Transfer, {"address", "uint256"}, {"0x" + address, "0xff"}},
      {"erc-20 transfer missing its amount", "0xa9059cbb" + Word(address), std::nullopt, {}, {}},
      {"erc-20 approve", "0x095ea7b3" + Word(address) + Word("1"), Type::kErc20Approve,
       {"address", "uint256"}, {"0x" + address, "0x1"}},
      {"erc-721 transferFrom", "0x23b872dd" + Word(address) + Word(maker) + Word("7"),
       Type::kErc721TransferFrom, {"address", "address", "uint256"},
       {"0x" + address, "0x" + maker, "0x7"}},
      {"erc-721 safeTransferFrom", "0x42842e0e" + Word(address) + Word(maker) + Word("9"),
       Type::kErc721SafeTransferFrom, {"address", "address", "uint256"},
       {"0x" + address, "0x" + maker, "0x9"}},
      {"erc-1155 safeTransferFrom",
       "0xf242432a" + Word(address) + Word(maker) + Word("1") + Word("2") + Word("a0") +
           Tail("cafe"),
       Type::kErc1155SafeTransferFrom, {"address", "address", "uint256", "uint256", "bytes"},
       {"0x" + address, "0x" + maker, "0x1", "0x2", "0xcafe"}},
      {"erc-1155 safeTransferFrom with its bytes cut off",
       "0xf242432a" + Word(address) + Word(maker) + Word("1") + Word("2") + Word("a0"),
       std::nullopt, {}, {}},
      {"filecoin forwarder", "0xd948d468" + Word("20") + Tail("0114" + address),
       Type::kEthForwarderTransfer, {"bytes"}, {"0x0114" + address}},
      {"unknown selector", "0x12345678" + Word("1"), Type::kOther, {}, {}},
      {"sellEthForTokenToUniswapV3",
       "0x3598d8ab" + Word("60") + Word("5") + Word(address) + Tail(v3_path), Type::kEthSwap,
       swap, {"0x" + address + maker, "", "0x5"}},
      {"sellEthForTokenToUniswapV3 with a path one byte short",
       "0x3598d8ab" + Word("60") + Word("5") + Word(address) + Tail(v3_path.substr(2)),
       std::nullopt, {}, {}},
      {"sellTokenForEthToUniswapV3",
       "0x803ba26d" + Word("80") + Word("7") + Word("5") + Word(address) + Tail(v3_path),
       Type::kEthSwap, swap, {"0x" + address + maker, "0x7", "0x5"}},
      {"sellTokenForTokenToUniswapV3",
       "0x6af479b2" + Word("80") + Word("7") + Word("5") + Word(address) + Tail(v3_path),
       Type::kEthSwap, swap, {"0x" + address + maker, "0x7", "0x5"}},
      {"sellToUniswap with no tokens",
       "0xd9627aa4" + Word("80") + Word("1") + Word("2") + Word("0") + Word("0"), Type::kEthSwap,
       swap, {"0x", "0x1", "0x2"}},
      {"sellToUniswap over two tokens",
       "0xd9627aa4" + Word("80") + Word("1") + Word("2") + Word("1") + Word("2") + Word(address) +
           Word(maker),
       Type::kEthSwap, swap, {"0x" + address + maker, "0x1", "0x2"}},
      {"transformERC20",
       "0x415565b0" + Word(address) + Word(maker) + Word("3") + Word("4") + Word("a0") + Word("0"),
       Type::kEthSwap, swap, {"0x" + address + maker, "0x3", "0x4"}},
      {"fillOtcOrderForEth", "0xa578efaf" + order, Type::kEthSwap, otc,
       {"0x" + maker + native, "0x4", "0x3"}},
      {"fillOtcOrderWithEth", "0x706394d5" + order, Type::kEthSwap, otc,
       {"0x" + native + address, "0x4", "0x3"}},
      {"fillOtcOrder", "0xdac748d4" + order, Type::kEthSwap, otc,
       {"0x" + maker + address, "0x4", "0x3"}},
      {"fillOtcOrder cut inside the order head", "0xdac748d4" + Word(address) + Word(maker),
       std::nullopt, {}, {}},
      {"router call of two addresses and two amounts",
       "0x322bba21" + Word(address) + Word(maker) + Word("3") + Word("4"), Type::kEthSwap, swap,
       {"0x" + native + address, "0x3", "0x4"}},
  };
  for (const Case& c : cases) {
    // Names the row in each failure message, as all rows share the same checks.
    SCOPED_TRACE(c.name);
    const std::optional<CallDataClassification> result = ClassifyCallData(Bytes(c.data));
    // An assertion, not an expectation: the lines below dereference both optionals, which is valid
    // only when the two agree.
    ASSERT_EQ(result.has_value(), c.type.has_value());
    // A refused call has nothing further to compare.
    if (!result) continue;
    EXPECT_EQ(result->type, *c.type);
    EXPECT_EQ(result->params, c.params);
    EXPECT_EQ(result->args, c.args);
  }
}

TEST(EthGasUtilsTest, SuggestsFeesFromTheHistory) {
  // Only the last base fee counts: 0x64 is 100, padded to 133, and 0x1 is ignored. With no
  // rewards, the priority fees fall back to the 2 gwei default.
  std::optional<Eip1559FeeSuggestion> defaults = SuggestEip1559Fees({"0x1", "0x64"}, {});
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->base_fee, Uint256(133));
  EXPECT_EQ(defaults->avg, Uint256(2'000'000'000));
  // 0x3b9aca00 is 1,000,000,000 wei, so a third more gives 1,330,000,000.
  EXPECT_EQ(SuggestEip1559Fees({"0x3b9aca00"}, {})->base_fee, Uint256(1'330'000'000));
  // Above 2^53 - 1 wei the double-precision padding is not trusted.
  EXPECT_FALSE(SuggestEip1559Fees({"0x20000000000000"}, {}));
  // Without a base fee there is nothing to pad, so not even the defaults are returned.
  EXPECT_FALSE(SuggestEip1559Fees({}, {}));
  // Every reward entry must have three values.
  EXPECT_FALSE(SuggestEip1559Fees({"0x1"}, {{"0x1", "0x2", "0x3"}, {"0x1", "0x2"}}));

  // Equal slow and average fees walk the slow one down the sorted list.
  std::vector<std::vector<std::string>> rewards = {
      {"0x1", "0x1", "0x9"}, {"0x1", "0x1", "0x9"}, {"0x1", "0x1", "0x9"},
      {"0x1", "0x1", "0x9"}, {"0x1", "0x1", "0x9"}};
  // Five entries give index floor(5 x 0.4) = 2. The slow fee equals the average there and at both
  // lower places, so the walk ends at the start of the list with 1 still. The fast fee, 9, already
  // differs and stays.
  std::optional<Eip1559FeeSuggestion> walked = SuggestEip1559Fees({"0x64"}, rewards);
  ASSERT_TRUE(walked);
  EXPECT_EQ(walked->low, Uint256(1));
  EXPECT_EQ(walked->avg, Uint256(1));
  EXPECT_EQ(walked->high, Uint256(9));
  // Each column is sorted by itself: slow 1, 2, 3, average 5, 5, 5 and fast 5, 6, 7. Index 1 picks
  // 2, 5 and 6, which all differ.
  rewards = {{"0x1", "0x5", "0x5"}, {"0x2", "0x5", "0x6"}, {"0x3", "0x5", "0x7"}};
  walked = SuggestEip1559Fees({"0x64"}, rewards);
  ASSERT_TRUE(walked);
  EXPECT_EQ(walked->low, Uint256(2));  // index floor(3 x 0.4) = 1
  EXPECT_EQ(walked->high, Uint256(6));  // differs from the average: no walk
}

}  // namespace
}  // namespace talvex_wallet
