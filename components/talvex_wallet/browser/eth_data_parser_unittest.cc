#include "components/talvex_wallet/browser/eth_data_parser.h"

#include <string>
#include <vector>

#include "components/talvex_wallet/browser/eth_gas_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

using Type = zelko_wallet::mojom::TransactionType;

std::vector<uint8_t> Bytes(const std::string& hex) {
  return hex.empty() ? std::vector<uint8_t>() : *PrefixedHexStringToBytesOpt(hex);
}

std::string Word(const std::string& digits) {
  return std::string(64 - digits.size(), '0') + digits;
}

TEST(EthDataParserTest, ClassifiesTheKnownCalls) {
  const std::string address = "2f015c60e0be116b1f0cd534704db9c92118fb6a";
  struct Case {
    const char* name;
    std::string data;
    std::optional<Type> type;  // None: the classifier refuses.
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"empty data", "", Type::kEthSend, {}},
      {"a single zero byte", "0x00", Type::kEthSend, {}},
      {"a single other byte", "0x01", Type::kOther, {}},
      {"three bytes", "0xa9059c", Type::kOther, {}},
      {"erc-20 transfer of zero", "0xa9059cbb" + Word(address) + Word("0"), Type::kErc20Transfer,
       {"0x" + address, "0x0"}},
      {"upper-case selector bytes", "0xA9059CBB" + Word(address) + Word("ff"),
       Type::kErc20Transfer, {"0x" + address, "0xff"}},
      {"erc-20 transfer missing its amount", "0xa9059cbb" + Word(address), std::nullopt, {}},
      {"erc-20 approve", "0x095ea7b3" + Word(address) + Word("1"), Type::kErc20Approve,
       {"0x" + address, "0x1"}},
      {"erc-721 transferFrom", "0x23b872dd" + Word(address) + Word(address) + Word("7"),
       Type::kErc721TransferFrom, {"0x" + address, "0x" + address, "0x7"}},
      {"unknown selector", "0x12345678" + Word("1"), Type::kOther, {}},
      {"sellToUniswap with no tokens",
       "0xd9627aa4" + Word("80") + Word("1") + Word("2") + Word("0") + Word("0"), Type::kEthSwap,
       {"0x", "0x1", "0x2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<CallDataClassification> result = ClassifyCallData(Bytes(c.data));
    ASSERT_EQ(result.has_value(), c.type.has_value());
    if (!result) continue;
    EXPECT_EQ(result->type, *c.type);
    EXPECT_EQ(result->args, c.args);
  }
}

TEST(EthGasUtilsTest, SuggestsFeesFromTheHistory) {
  std::optional<Eip1559FeeSuggestion> defaults = SuggestEip1559Fees({"0x1", "0x64"}, {});
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->base_fee, Uint256(133));
  EXPECT_EQ(defaults->avg, Uint256(2'000'000'000));
  EXPECT_EQ(SuggestEip1559Fees({"0x3b9aca00"}, {})->base_fee, Uint256(1'330'000'000));
  // Above 2^53 - 1 wei the double-precision padding is not trusted.
  EXPECT_FALSE(SuggestEip1559Fees({"0x20000000000000"}, {}));
  EXPECT_FALSE(SuggestEip1559Fees({}, {}));
  // Every reward entry must have three values.
  EXPECT_FALSE(SuggestEip1559Fees({"0x1"}, {{"0x1", "0x2", "0x3"}, {"0x1", "0x2"}}));

  // Equal slow and average fees walk the slow one down the sorted list.
  std::vector<std::vector<std::string>> rewards = {
      {"0x1", "0x1", "0x9"}, {"0x1", "0x1", "0x9"}, {"0x1", "0x1", "0x9"},
      {"0x1", "0x1", "0x9"}, {"0x1", "0x1", "0x9"}};
  std::optional<Eip1559FeeSuggestion> walked = SuggestEip1559Fees({"0x64"}, rewards);
  ASSERT_TRUE(walked);
  EXPECT_EQ(walked->low, Uint256(1));
  EXPECT_EQ(walked->avg, Uint256(1));
  EXPECT_EQ(walked->high, Uint256(9));
  rewards = {{"0x1", "0x5", "0x5"}, {"0x2", "0x5", "0x6"}, {"0x3", "0x5", "0x7"}};
  walked = SuggestEip1559Fees({"0x64"}, rewards);
  ASSERT_TRUE(walked);
  EXPECT_EQ(walked->low, Uint256(2));  // index floor(3 x 0.4) = 1
  EXPECT_EQ(walked->high, Uint256(6));  // differs from the average: no walk
}

}  // namespace
}  // namespace talvex_wallet
