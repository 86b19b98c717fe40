#include "components/talvex_wallet/browser/replies/solana_simulation_replies.h"

#include "components/talvex_wallet/browser/replies/test/reply_fixture.h"
#include "gtest/gtest.h"

namespace talvex_wallet::solana_simulation_replies {
namespace {

using replies::test::LoadFixture;
using replies::test::Mutated;

constexpr char kAccount[] = "BrG44HdsEhzapvs8bEqzvkq4egwevS3fRE6ze2ENo6S8";

TEST(SolanaSimulationRepliesTest, AScanReadsWithItsChangesAndTheirData) {
  const base::Value reply = LoadFixture("solana_simulation.json");
  const base::Value::Dict& result = *reply.GetDict().FindDict("result");
  auto response = SolanaSimulationResponse::FromValue(result);
  ASSERT_TRUE(response);
  EXPECT_TRUE(response->warnings.empty());
  const auto& changes = response->expected_state_changes.GetDict().FindList(kAccount);
  ASSERT_EQ(changes->size(), 3u);

  auto transfer = SolanaStateChange::FromValue((*changes)[0].GetDict());
  ASSERT_TRUE(transfer);
  EXPECT_EQ(transfer->suggested_color, SuggestedColor::kDebit);
  EXPECT_EQ(transfer->raw_info.kind, SolanaStateChangeKind::kSolTransfer);
  auto data = SolTransferData::FromValue(transfer->raw_info.data.GetDict());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->diff.sign, DiffSign::kMinus);
  EXPECT_EQ(data->asset.decimals, "9");

  auto stake = SolanaStateChange::FromValue((*changes)[1].GetDict());
  ASSERT_TRUE(stake);
  auto stake_data = SolStakeAuthorityChangeData::FromValue(stake->raw_info.data.GetDict());
  ASSERT_TRUE(stake_data);
  EXPECT_EQ(stake_data->sol_staked, "5000000000");
  EXPECT_EQ(evm_simulation_replies::ParseMetaplexTokenStandard(
                stake_data->asset.metaplex_token_standard->GetString()),
            evm_simulation_replies::MetaplexTokenStandard::kFungible);
  EXPECT_TRUE(SolanaStateChange::FromValue((*changes)[2].GetDict()));
}

TEST(SolanaSimulationRepliesTest, MalformedScansAreRefused) {
  const base::Value result(
      LoadFixture("solana_simulation.json").GetDict().FindDict("result")->Clone());
  const std::string changes = std::string("aggregated.expectedStateChanges.") + kAccount;
  struct Case {
    const char* name;
    base::Value value;
    bool ok;
  } cases[] = {
      {"no error key", Mutated(result, "aggregated.error", std::nullopt), false},
      {"null changes", Mutated(result, "aggregated.expectedStateChanges", base::Value()), true},
      {"warnings as an object",
       Mutated(result, "aggregated.warnings", base::Value(base::Value::Dict())), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SolanaSimulationResponse::FromValue(c.value.GetDict()).has_value(), c.ok);
  }
  const base::Value& listed = *result.GetDict().FindByDottedPath("aggregated.expectedStateChanges");
  const base::Value transfer = listed.GetDict().FindList(kAccount)->front().Clone();
  EXPECT_FALSE(SolanaStateChange::FromValue(
      Mutated(transfer, "suggestedColor", base::Value("debit")).GetDict()));
  EXPECT_FALSE(SolanaStateChange::FromValue(
      Mutated(transfer, "rawInfo.kind", base::Value("SOL_TRANSFER ")).GetDict()));
  const base::Value data(transfer.GetDict().FindDictByDottedPath("rawInfo.data")->Clone());
  EXPECT_FALSE(
      SolTransferData::FromValue(Mutated(data, "diff.sign", base::Value("minus")).GetDict()));
  EXPECT_FALSE(
      SolTransferData::FromValue(Mutated(data, "asset.decimals", base::Value(9)).GetDict()));
  EXPECT_FALSE(
      SolTransferData::FromValue(Mutated(data, "asset.price", std::nullopt).GetDict()));
  EXPECT_FALSE(
      SolTransferData::FromValue(Mutated(data, "asset.mint", base::Value(1)).GetDict()));

  SimulationErrorResponse error;
  EXPECT_FALSE(SimulationErrorResponse::Populate(base::Value::Dict().Set("error", 5), error));
  EXPECT_TRUE(SimulationErrorResponse::Populate(base::Value::Dict().Set("error", ""), error));
  EXPECT_EQ(error.error, "");
}

}  // namespace
}  // namespace talvex_wallet::solana_simulation_replies
