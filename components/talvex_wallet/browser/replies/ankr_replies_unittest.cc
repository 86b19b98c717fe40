/*
 * Checks that a stored balance reply reads with its texts unchanged, and that changing one member
 * at a time gives the expected acceptance or refusal.
 */
#include "components/talvex_wallet/browser/replies/ankr_replies.h"

#include "components/talvex_wallet/browser/replies/test/reply_fixture.h"
#include "gtest/gtest.h"

namespace talvex_wallet::ankr_replies {
namespace {

using replies::test::LoadFixture;
using replies::test::Mutated;

TEST(AnkrRepliesTest, BalancesReadTheirFixtureAndRefuseAnyBadAsset) {
  // The clone gives result its own copy of the "result" dictionary, because the loaded fixture is
  // a temporary that is destroyed at the end of this statement.
  const base::Value result =
      base::Value(LoadFixture("ankr_account_balance.json").GetDict().FindDict("result")->Clone());
  auto balances = AnkrBalances::FromValue(result.GetDict());
  ASSERT_TRUE(balances);
  EXPECT_EQ(balances->total_balance_usd, "4915.134");
  ASSERT_EQ(balances->assets.size(), 2u);
  // An absent contractAddress reads as an empty optional; the null case below is refused instead.
  EXPECT_FALSE(balances->assets[0].contract_address);
  EXPECT_EQ(balances->assets[1].contract_address,
            "0x2791bca1f2de4661ed88a30c99a7a9449aa84174");

  struct Case {
    const char* name;
    base::Value value;
    // Whether the changed reply must still read. An empty asset list does, since only the member
    // itself is required.
    bool ok;
  } cases[] = {
      {"no assets", Mutated(result, "assets", base::Value(base::Value::List())), true},
      {"null contract address", Mutated(result, "assets.1.contractAddress", base::Value()),
       false},
      {"no thumbnail", Mutated(result, "assets.0.thumbnail", std::nullopt), false},
      {"decimals as a number", Mutated(result, "assets.1.tokenDecimals", base::Value(6)), false},
      {"no total", Mutated(result, "totalBalanceUsd", std::nullopt), false},
      {"asset not an object", Mutated(result, "assets.0", base::Value("eth")), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AnkrBalances::FromValue(c.value.GetDict()).has_value(), c.ok);
  }
}

}  // namespace
}  // namespace talvex_wallet::ankr_replies
