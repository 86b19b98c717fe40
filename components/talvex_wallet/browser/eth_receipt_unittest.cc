/*
 * Tests the stored form of a receipt in two ways: a full round trip, and single entries altered or
 * removed in an otherwise good dictionary. Both tests start from the receipt built by Receipt().
 */
#include "components/talvex_wallet/browser/eth_receipt.h"

#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// Carries three logs so that their loss in storage shows, and leaves contract_address empty so
// that the round trip also covers an empty text.
EthTransactionReceipt Receipt() {
  EthTransactionReceipt receipt;
  receipt.transaction_hash = "0x85d995eba9763907fdf35cd2034144dd9d53ce32cbec21349d4b12823c6860c5";
  receipt.transaction_index = Uint256(0x66);
  receipt.block_hash = "0xa957d47df264a31badc3ae823e10ac1d444b098d9b73d204c40426e57f47e8c3";
  receipt.block_number = Uint256(0xeff35f);
  receipt.from = "0x6221a9c005f6e47eb398fd867784cacfdcfff4e7";
  receipt.to = "0xa7d9ddbe1f17865597fbd27ec712455208b6b76d";
  receipt.cumulative_gas_used = Uint256(0xa12515);
  receipt.gas_used = Uint256(0xb4c8);
  receipt.logs_bloom = "0x00";
  receipt.status = true;
  for (uint32_t i = 0; i < 3; ++i) {
    EthLog log;
    log.address = "0x6b175474e89094c44da98b954eedeac495271d0f";
    log.log_index = i;
    log.topics = {"0xddf252ad1be2c89b69c2b068fc378daa952ba7f163c4a11628f55a4df523b3ef"};
    receipt.logs.push_back(log);
  }
  return receipt;
}

TEST(EthReceiptTest, StoredFormRoundTripsWithoutTheLogs) {
  const EthTransactionReceipt receipt = Receipt();
  const base::Value::Dict value = EthTransactionReceiptToValue(receipt);
  // The struct has twelve fields, and all but the logs are stored.
  EXPECT_EQ(value.size(), 11u);
  EXPECT_EQ(*value.FindString("gas_used"), "0xb4c8");
  auto read = ValueToEthTransactionReceipt(value);
  ASSERT_TRUE(read);
  EthTransactionReceipt without_logs = receipt;
  // Equality compares the logs too, so they must be cleared before the comparison.
  without_logs.logs.clear();
  EXPECT_EQ(*read, without_logs);
  // A default number must be written as "0x0", not as an empty text.
  EthTransactionReceipt zero;
  EXPECT_EQ(*EthTransactionReceiptToValue(zero).FindString("block_number"), "0x0");
}

TEST(EthReceiptTest, EntriesOfTheWrongKindRefuseTheReceipt) {
  const base::Value::Dict stored = EthTransactionReceiptToValue(Receipt());
  struct Case {
    const char* key;
    std::optional<base::Value> value;  // none: removed
    bool ok;
  };
  // Filled by push_back because base::Value can only be moved, which rules out an initializer
  // list.
  std::vector<Case> cases;
  cases.push_back({"status", base::Value("true"), false});
  // "0x" without digits reads as zero, which the loop checks below; "1234" without the prefix is
  // refused.
  cases.push_back({"gas_used", base::Value("0x"), true});
  cases.push_back({"gas_used", base::Value("1234"), false});
  cases.push_back({"to", std::nullopt, false});
  cases.push_back({"to", base::Value(""), true});
  // A 1 followed by 64 hex zeros is 2 to the power 256, one more than the largest value that fits.
  cases.push_back({"block_number", base::Value("0x1" + std::string(64, '0')), false});
  for (auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Each case alters its own copy, so one case cannot affect the next.
    base::Value::Dict value = stored.Clone();
    if (c.value) {
      value.Set(c.key, std::move(*c.value));
    } else {
      value.Remove(c.key);
    }
    auto read = ValueToEthTransactionReceipt(value);
    EXPECT_EQ(read.has_value(), c.ok);
    if (read && std::string(c.key) == "gas_used") {
      EXPECT_TRUE(read->gas_used.IsZero());
    }
  }
}

}  // namespace
}  // namespace talvex_wallet
