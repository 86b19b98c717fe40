/*
 * Checks that stored Bitcoin replies read into their structs, and that a missing member, a wrong
 * type or a number left unconverted is refused.
 */
#include "components/talvex_wallet/browser/replies/bitcoin_replies.h"

#include "components/talvex_wallet/browser/replies/test/reply_fixture.h"
#include "gtest/gtest.h"

namespace talvex_wallet::bitcoin_replies {
namespace {

using replies::test::LoadFixture;
using replies::test::Mutated;

TEST(BitcoinRepliesTest, FixturesRead) {
  auto transaction = Transaction::FromValue(LoadFixture("bitcoin_transaction.json"));
  ASSERT_TRUE(transaction);
  EXPECT_TRUE(transaction->status.confirmed);

  auto stats = AddressStats::FromValue(LoadFixture("bitcoin_address_stats.json"));
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->chain_stats.funded_txo_sum, "150000");
  // Zero arrives as the text "0", not as a number or an empty string.
  EXPECT_EQ(stats->mempool_stats.tx_count, "0");

  const base::Value outputs = LoadFixture("bitcoin_unspent_outputs.json");
  // The reply is a list with no reader of its own, so its size is asserted before elements 0 and 1
  // are indexed; ASSERT_EQ ends the test on a mismatch.
  ASSERT_EQ(outputs.GetList().size(), 2u);
  auto first = UnspentOutput::FromValue(outputs.GetList()[0]);
  auto second = UnspentOutput::FromValue(outputs.GetList()[1]);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->vout, "1");
  EXPECT_FALSE(second->status.confirmed);
}

TEST(BitcoinRepliesTest, MalformedRepliesAreRefused) {
  const base::Value transaction = LoadFixture("bitcoin_transaction.json");
  const base::Value stats = LoadFixture("bitcoin_address_stats.json");
  // Cloned because the list it is taken from is a temporary that ends with this statement.
  const base::Value output = LoadFixture("bitcoin_unspent_outputs.json").GetList()[0].Clone();
  EXPECT_FALSE(Transaction::FromValue(Mutated(transaction, "status.confirmed", std::nullopt)));
  // status must be an object that holds confirmed; a bare boolean in its place does not read.
  EXPECT_FALSE(Transaction::FromValue(Mutated(transaction, "status", base::Value(true))));
  EXPECT_FALSE(AddressStats::FromValue(Mutated(stats, "mempool_stats", std::nullopt)));
  EXPECT_FALSE(
      AddressStats::FromValue(Mutated(stats, "chain_stats.tx_count", base::Value(3))));
  // Numbers that were not turned into strings first.
  EXPECT_FALSE(UnspentOutput::FromValue(Mutated(output, "vout", base::Value(1))));
  EXPECT_FALSE(UnspentOutput::FromValue(Mutated(output, "value", base::Value(100000))));
  // FromValue accepts a value of any type, so a list comes back as std::nullopt, where calling
  // GetDict() on it would fail a CHECK.
  EXPECT_FALSE(UnspentOutput::FromValue(base::Value(base::Value::List())));
  // Members the schema does not name change nothing.
  EXPECT_TRUE(UnspentOutput::FromValue(Mutated(output, "extra", base::Value("x"))));
}

}  // namespace
}  // namespace talvex_wallet::bitcoin_replies
