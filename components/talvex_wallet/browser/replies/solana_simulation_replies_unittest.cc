/*
 * Checks the Solana scan readers against stored replies and against copies with one member
 * altered. Good replies are followed through every stage, from response to state change to data
 * record, with the raw values handed on by the test as a caller would. The altered copies then
 * show which single differences cause a refusal, and at which stage.
 */
#include "components/talvex_wallet/browser/replies/solana_simulation_replies.h"

#include "components/talvex_wallet/browser/replies/test/reply_fixture.h"
#include "gtest/gtest.h"

namespace talvex_wallet::solana_simulation_replies {
namespace {

using replies::test::LoadFixture;
using replies::test::Mutated;

// The key under which both fixtures list their changes.
constexpr char kAccount[] = "BrG44HdsEhzapvs8bEqzvkq4egwevS3fRE6ze2ENo6S8";

TEST(SolanaSimulationRepliesTest, AScanReadsWithItsChangesAndTheirData) {
  const base::Value reply = LoadFixture("solana_simulation.json");
  // This fixture wraps the scan in "result", while the readers expect the dictionary inside it.
  const base::Value::Dict& result = *reply.GetDict().FindDict("result");
  auto response = SolanaSimulationResponse::FromValue(result);
  ASSERT_TRUE(response);
  EXPECT_TRUE(response->warnings.empty());
  // FindList gives a pointer into response, which therefore has to outlive all uses of changes.
  const auto& changes = response->expected_state_changes.GetDict().FindList(kAccount);
  ASSERT_EQ(changes->size(), 3u);

  auto transfer = SolanaStateChange::FromValue((*changes)[0].GetDict());
  ASSERT_TRUE(transfer);
  EXPECT_EQ(transfer->suggested_color, SuggestedColor::kDebit);
  EXPECT_EQ(transfer->raw_info.kind, SolanaStateChangeKind::kSolTransfer);
  // The reader is chosen to fit the kind checked just above; the change itself carries the data
  // unread.
  auto data = SolTransferData::FromValue(transfer->raw_info.data.GetDict());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->diff.sign, DiffSign::kMinus);
  EXPECT_EQ(data->asset.decimals, "9");

  auto stake = SolanaStateChange::FromValue((*changes)[1].GetDict());
  ASSERT_TRUE(stake);
  auto stake_data = SolStakeAuthorityChangeData::FromValue(stake->raw_info.data.GetDict());
  ASSERT_TRUE(stake_data);
  EXPECT_EQ(stake_data->sol_staked, "5000000000");
  // The token standard is a raw value within an optional, and becomes an enumerator only through
  // this separate call.
  EXPECT_EQ(evm_simulation_replies::ParseMetaplexTokenStandard(
                stake_data->asset.metaplex_token_standard->GetString()),
            evm_simulation_replies::MetaplexTokenStandard::kFungible);
  // The last change is read only as a change; its data is not looked into.
  EXPECT_TRUE(SolanaStateChange::FromValue((*changes)[2].GetDict()));
}

TEST(SolanaSimulationRepliesTest, MalformedScansAreRefused) {
  // The fixture is a temporary that ends with this statement, so the part under "result" is cloned
  // out of it.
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
  // In these cases std::nullopt removed the key and base::Value() set it to null: a missing error
  // refuses the reply, while null changes are accepted.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SolanaSimulationResponse::FromValue(c.value.GetDict()).has_value(), c.ok);
  }
  const base::Value& listed = *result.GetDict().FindByDottedPath("aggregated.expectedStateChanges");
  // The first listed change, the SOL transfer, serves as the sound record for the refusals below.
  const base::Value transfer = listed.GetDict().FindList(kAccount)->front().Clone();
  // Enum texts are compared exactly: neither lower case nor, in the next check, a trailing space
  // is forgiven.
  EXPECT_FALSE(SolanaStateChange::FromValue(
      Mutated(transfer, "suggestedColor", base::Value("debit")).GetDict()));
  EXPECT_FALSE(SolanaStateChange::FromValue(
      Mutated(transfer, "rawInfo.kind", base::Value("SOL_TRANSFER ")).GetDict()));
  // The data is altered and read on its own, because the change reader keeps it raw and would not
  // notice these faults.
  const base::Value data(transfer.GetDict().FindDictByDottedPath("rawInfo.data")->Clone());
  EXPECT_FALSE(
      SolTransferData::FromValue(Mutated(data, "diff.sign", base::Value("minus")).GetDict()));
  // Numbers are expected to be texts by the time they get here, so a plain 9 is refused.
  EXPECT_FALSE(
      SolTransferData::FromValue(Mutated(data, "asset.decimals", base::Value(9)).GetDict()));
  EXPECT_FALSE(
      SolTransferData::FromValue(Mutated(data, "asset.price", std::nullopt).GetDict()));
  // The mint may be absent, but a present one must be a text.
  EXPECT_FALSE(
      SolTransferData::FromValue(Mutated(data, "asset.mint", base::Value(1)).GetDict()));

  SimulationErrorResponse error;
  // The number 5 is refused, while an empty text counts as a valid error member.
  EXPECT_FALSE(SimulationErrorResponse::Populate(base::Value::Dict().Set("error", 5), error));
  EXPECT_TRUE(SimulationErrorResponse::Populate(base::Value::Dict().Set("error", ""), error));
  EXPECT_EQ(error.error, "");
}

TEST(SolanaSimulationRepliesTest, TokenTransfersAndApprovalsReadTheirDataRecords) {
  const base::Value reply = LoadFixture("solana_simulation_spl_kinds.json");
  // Unlike the other fixture, this one has "aggregated" directly under its root.
  auto response = SolanaSimulationResponse::FromValue(reply.GetDict());
  ASSERT_TRUE(response);
  auto error = SolanaSimulationError::FromValue(response->error.GetDict());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, "SIMULATION_FAILED");  // free text, mapped by the service
  const base::Value::List* changes = response->expected_state_changes.GetDict().FindList(kAccount);
  ASSERT_EQ(changes->size(), 2u);

  auto transfer = SolanaStateChange::FromValue((*changes)[0].GetDict());
  ASSERT_TRUE(transfer);
  EXPECT_EQ(transfer->raw_info.kind, SolanaStateChangeKind::kSplTransfer);
  const base::Value transfer_data(transfer->raw_info.data.Clone());
  auto spl = SplTransferData::FromValue(transfer_data.GetDict());
  ASSERT_TRUE(spl);
  // Comparing the optional with a text also proves that the mint is set.
  EXPECT_EQ(spl->asset.mint, "EPjFWdd5AufqSSqeM2qN1xzybapC8G4wEGGkZwyTDt1v");
  EXPECT_TRUE(spl->counterparty.is_string());
  // A transfer's data is no approval: the approval wants its delegate.
  EXPECT_FALSE(SplApprovalData::FromValue(transfer_data.GetDict()));

  auto approval = SolanaStateChange::FromValue((*changes)[1].GetDict());
  ASSERT_TRUE(approval);
  EXPECT_EQ(approval->raw_info.kind, SolanaStateChangeKind::kSplApproval);
  const base::Value approval_data(approval->raw_info.data.Clone());
  auto spl_approval = SplApprovalData::FromValue(approval_data.GetDict());
  ASSERT_TRUE(spl_approval);
  EXPECT_EQ(spl_approval->diff.sign, DiffSign::kPlus);
  // This approval's asset has no mint, which leaves the field unset without refusing the record.
  EXPECT_FALSE(spl_approval->asset.mint);
  EXPECT_FALSE(SplApprovalData::FromValue(
      Mutated(approval_data, "delegate", base::Value(base::Value::List())).GetDict()));
  // Removing the counterparty refuses the transfer, while setting it to null in the next check
  // does not: the key is required, its value is free.
  EXPECT_FALSE(SplTransferData::FromValue(
      Mutated(transfer_data, "counterparty", std::nullopt).GetDict()));
  EXPECT_TRUE(SplTransferData::FromValue(
      Mutated(transfer_data, "counterparty", base::Value()).GetDict()));
}

}  // namespace
}  // namespace talvex_wallet::solana_simulation_replies
