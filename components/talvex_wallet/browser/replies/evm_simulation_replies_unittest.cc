#include "components/talvex_wallet/browser/replies/evm_simulation_replies.h"

#include "components/talvex_wallet/browser/replies/test/reply_fixture.h"
#include "gtest/gtest.h"

namespace talvex_wallet::evm_simulation_replies {
namespace {

using replies::test::LoadFixture;
using replies::test::Mutated;

TEST(EvmSimulationRepliesTest, AScanReadsWithItsStateChangesAndTheirData) {
  const base::Value reply = LoadFixture("evm_simulation.json");
  auto response = EvmSimulationResponse::FromValue(reply.GetDict());
  ASSERT_TRUE(response);
  ASSERT_EQ(response->warnings.size(), 1u);
  EXPECT_EQ(response->warnings[0].kind, WarningKind::kUnlimitedAllowanceToNfts);
  EXPECT_EQ(response->warnings[0].severity, WarningSeverity::kWarning);
  EXPECT_TRUE(response->simulation_results.error.is_none());
  const auto& changes = response->simulation_results.expected_state_changes.GetList();
  ASSERT_EQ(changes.size(), 3u);

  auto native = EvmStateChange::FromValue(changes[0].GetDict());
  ASSERT_TRUE(native);
  EXPECT_EQ(native->kind, EvmStateChangeKind::kNativeAssetTransfer);
  auto transfer = NativeAssetTransferData::FromValue(native->data.GetDict());
  ASSERT_TRUE(transfer);
  EXPECT_EQ(transfer->amount.before, "1000000000000000000");
  auto price = Price::FromValue(transfer->asset.price.GetDict());
  ASSERT_TRUE(price);
  EXPECT_EQ(price->source, PriceSource::kCoingecko);

  auto approval = EvmStateChange::FromValue(changes[1].GetDict());
  ASSERT_TRUE(approval);
  auto data = Erc721ApprovalForAllData::FromValue(approval->data.GetDict());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->owner.kind, EvmAccountKind::kAccount);
  EXPECT_TRUE(data->asset.price.is_none());
  EXPECT_EQ(data->asset.verified, true);

  // The one kind without a data record still reads, its data held as is.
  auto any_nft = EvmStateChange::FromValue(changes[2].GetDict());
  ASSERT_TRUE(any_nft);
  EXPECT_EQ(any_nft->kind, EvmStateChangeKind::kAnyNftFromCollectionTransfer);
}

TEST(EvmSimulationRepliesTest, UndeclaredTextsAndWrongKindsAreRefused) {
  const base::Value reply = LoadFixture("evm_simulation.json");
  struct Case {
    const char* name;
    base::Value value;
    bool ok;
  } cases[] = {
      {"lower-case severity", Mutated(reply, "warnings.0.severity", base::Value("critical")),
       false},
      {"undeclared warning kind", Mutated(reply, "warnings.0.kind", base::Value("NEW_THING")),
       false},
      {"no warnings at all", Mutated(reply, "warnings", base::Value(base::Value::List())), true},
      {"no aggregated error",
       Mutated(reply, "simulationResults.aggregated.error", std::nullopt), false},
      {"no aggregated", Mutated(reply, "simulationResults.aggregated", std::nullopt), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EvmSimulationResponse::FromValue(c.value.GetDict()).has_value(), c.ok);
  }
  const base::Value& approval = reply.GetDict()
                                    .FindDictByDottedPath("simulationResults.aggregated")
                                    ->FindList("expectedStateChanges")
                                    ->operator[](1);
  const base::Value data(approval.GetDict().FindDictByDottedPath("rawInfo.data")->Clone());
  EXPECT_FALSE(Erc721ApprovalForAllData::FromValue(
      Mutated(data, "owner.kind", base::Value("CONTRACT")).GetDict()));
  EXPECT_FALSE(Erc721ApprovalForAllData::FromValue(
      Mutated(data, "asset.verified", base::Value("true")).GetDict()));
  EXPECT_FALSE(Erc721ApprovalForAllData::FromValue(
      Mutated(data, "asset.lists.0", base::Value(1)).GetDict()));
  EXPECT_FALSE(
      Erc721ApprovalForAllData::FromValue(Mutated(data, "asset.price", std::nullopt).GetDict()));
  EXPECT_TRUE(Erc721ApprovalForAllData::FromValue(
      Mutated(data, "asset.collection", std::nullopt).GetDict()));

  base::Value::Dict price;
  price.Set("source", "CoinGecko");
  price.Set("updatedAt", "1");
  price.Set("dollarValuePerToken", "1");
  EXPECT_FALSE(Price::FromValue(price));
  EXPECT_EQ(ParseMetaplexTokenStandard("unknown"), MetaplexTokenStandard::kUnknown);
  EXPECT_EQ(ParseMetaplexTokenStandard("Unknown"), MetaplexTokenStandard::kNone);
  EXPECT_EQ(ParseMetaplexTokenStandard(""), MetaplexTokenStandard::kNone);
}

}  // namespace
}  // namespace talvex_wallet::evm_simulation_replies
