/*
 * Checks the readers of EVM simulation replies against two JSON fixtures and against copies of
 * them with one member changed. Reading goes in layers: the response yields state changes as raw
 * values, each change yields a kind and a raw data value, and the caller then picks the record
 * that fits the kind. A malformed data record therefore shows up only at that last step, which is
 * why the tests walk all the layers. DataReads makes the pick for the table-driven test, while the
 * other tests name the record directly.
 */
#include "components/talvex_wallet/browser/replies/evm_simulation_replies.h"

#include "components/talvex_wallet/browser/replies/test/reply_fixture.h"
#include "gtest/gtest.h"

namespace talvex_wallet::evm_simulation_replies {
namespace {

using replies::test::LoadFixture;
using replies::test::Mutated;

// Relies on the order of the fixture's three changes: a native transfer, an ERC-721 approval for
// all, then a transfer of any NFT of a collection. Reordering the fixture breaks the indexes used
// below.
TEST(EvmSimulationRepliesTest, AScanReadsWithItsStateChangesAndTheirData) {
  const base::Value reply = LoadFixture("evm_simulation.json");
  auto response = EvmSimulationResponse::FromValue(reply.GetDict());
  // ASSERT rather than EXPECT: the lines below dereference the optional, so the test has to stop
  // here when the read fails.
  ASSERT_TRUE(response);
  ASSERT_EQ(response->warnings.size(), 1u);
  EXPECT_EQ(response->warnings[0].kind, WarningKind::kUnlimitedAllowanceToNfts);
  EXPECT_EQ(response->warnings[0].severity, WarningSeverity::kWarning);
  // The error member is held raw: a JSON null arrives as a none value and means the simulation had
  // no error. Leaving the member out is a different case, refused in the next test.
  EXPECT_TRUE(response->simulation_results.error.is_none());
  const auto& changes = response->simulation_results.expected_state_changes.GetList();
  ASSERT_EQ(changes.size(), 3u);

  auto native = EvmStateChange::FromValue(changes[0].GetDict());
  ASSERT_TRUE(native);
  EXPECT_EQ(native->kind, EvmStateChangeKind::kNativeAssetTransfer);
  auto transfer = NativeAssetTransferData::FromValue(native->data.GetDict());
  ASSERT_TRUE(transfer);
  // Amounts stay texts, so all 19 digits compare exactly; base::Value itself has only a 32-bit int
  // and a double for numbers.
  EXPECT_EQ(transfer->amount.before, "1000000000000000000");
  // The price is kept as a raw value inside the asset and needs a read of its own, because it may
  // also be null, as in the approval below.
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

// Each row changes one member of a reply that otherwise reads, so a refusal can only come from
// that member. The later checks do the same one layer down, on the approval's data, which the
// response reader leaves raw.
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
    // Compares the outcome with the expected one instead of asserting success, so accepted and
    // refused rows share the loop and one failing row does not hide the rest.
    EXPECT_EQ(EvmSimulationResponse::FromValue(c.value.GetDict()).has_value(), c.ok);
  }
  // Index 1 is the approval for all. This is a reference into `reply`, which has to stay alive
  // while it is used.
  const base::Value& approval = reply.GetDict()
                                    .FindDictByDottedPath("simulationResults.aggregated")
                                    ->FindList("expectedStateChanges")
                                    ->operator[](1);
  // base::Value cannot be copied implicitly, so the dictionary is cloned and wrapped to serve as
  // the base for the changes below.
  const base::Value data(approval.GetDict().FindDictByDottedPath("rawInfo.data")->Clone());
  EXPECT_FALSE(Erc721ApprovalForAllData::FromValue(
      Mutated(data, "owner.kind", base::Value("CONTRACT")).GetDict()));
  // A verified flag must be a JSON boolean; the text "true" is not converted.
  EXPECT_FALSE(Erc721ApprovalForAllData::FromValue(
      Mutated(data, "asset.verified", base::Value("true")).GetDict()));
  // One list element of the wrong type refuses the whole record; the element is not skipped.
  EXPECT_FALSE(Erc721ApprovalForAllData::FromValue(
      Mutated(data, "asset.lists.0", base::Value(1)).GetDict()));
  // The price may be null, as the fixture shows, but its key must be there. The collection below
  // is the opposite case: its key may be missing altogether.
  EXPECT_FALSE(
      Erc721ApprovalForAllData::FromValue(Mutated(data, "asset.price", std::nullopt).GetDict()));
  EXPECT_TRUE(Erc721ApprovalForAllData::FromValue(
      Mutated(data, "asset.collection", std::nullopt).GetDict()));

  // The spelling of the source has to match exactly: "CoinGecko" refuses the price instead of
  // falling back to some default source.
  base::Value::Dict price;
  price.Set("source", "CoinGecko");
  price.Set("updatedAt", "1");
  price.Set("dollarValuePerToken", "1");
  EXPECT_FALSE(Price::FromValue(price));
  // This parser reports an unlisted text as kNone rather than refusing it. Matching is
  // case-sensitive: "unknown" is a listed text with a value of its own, while "Unknown" is not
  // listed.
  EXPECT_EQ(ParseMetaplexTokenStandard("unknown"), MetaplexTokenStandard::kUnknown);
  EXPECT_EQ(ParseMetaplexTokenStandard("Unknown"), MetaplexTokenStandard::kNone);
  EXPECT_EQ(ParseMetaplexTokenStandard(""), MetaplexTokenStandard::kNone);
}

// Whether the data record that `kind` selects reads from `data`.
bool DataReads(EvmStateChangeKind kind, const base::Value::Dict& data) {
  switch (kind) {
    case EvmStateChangeKind::kErc20Transfer:
      return Erc20TransferData::FromValue(data).has_value();
    case EvmStateChangeKind::kErc20Approval:
      return Erc20ApprovalData::FromValue(data).has_value();
    case EvmStateChangeKind::kNativeAssetTransfer:
      return NativeAssetTransferData::FromValue(data).has_value();
    case EvmStateChangeKind::kErc721Transfer:
      return Erc721TransferData::FromValue(data).has_value();
    case EvmStateChangeKind::kErc721Approval:
      return Erc721ApprovalData::FromValue(data).has_value();
    case EvmStateChangeKind::kErc721ApprovalForAll:
      return Erc721ApprovalForAllData::FromValue(data).has_value();
    case EvmStateChangeKind::kErc1155Transfer:
      return Erc1155TransferData::FromValue(data).has_value();
    case EvmStateChangeKind::kErc1155ApprovalForAll:
      return Erc1155ApprovalForAllData::FromValue(data).has_value();
    // kAnyNftFromCollectionTransfer has no record and lands here, so false means either "no
    // record" or "did not read". A kind added to the enum also ends here without a compiler
    // warning until it gets its own case.
    default:
      return false;
  }
}

// Covers the six kinds that the first fixture lacks, then changes single members of the NFT
// records to see which ones are essential.
TEST(EvmSimulationRepliesTest, EveryTokenKindReadsItsOwnDataRecord) {
  const base::Value reply = LoadFixture("evm_simulation_token_kinds.json");
  auto response = EvmSimulationResponse::FromValue(reply.GetDict());
  ASSERT_TRUE(response);
  EXPECT_EQ(response->warnings[0].severity, WarningSeverity::kCritical);
  // A non-null error is also held raw. Populate fills a caller-owned record and reports success by
  // its result, so that is asserted before the kind is looked at.
  EvmSimulationError error;
  ASSERT_TRUE(EvmSimulationError::Populate(response->simulation_results.error.GetDict(), error));
  EXPECT_EQ(error.kind, EvmSimulationErrorKind::kTransactionReverted);

  // Listed in the order of the fixture's changes, because the loop pairs the two by index.
  const EvmStateChangeKind kinds[] = {
      EvmStateChangeKind::kErc20Transfer,   EvmStateChangeKind::kErc20Approval,
      EvmStateChangeKind::kErc721Transfer,  EvmStateChangeKind::kErc721Approval,
      EvmStateChangeKind::kErc1155Transfer, EvmStateChangeKind::kErc1155ApprovalForAll};
  const auto& changes = response->simulation_results.expected_state_changes.GetList();
  // Must hold before the loop, which runs to changes.size() and indexes `kinds` with the same
  // counter.
  ASSERT_EQ(changes.size(), std::size(kinds));
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    auto change = EvmStateChange::FromValue(changes[i].GetDict());
    ASSERT_TRUE(change);
    EXPECT_EQ(change->kind, kinds[i]);
    EXPECT_TRUE(DataReads(kinds[i], change->data.GetDict()));
  }

  // What each record holds, and what one missing or mistyped member does.
  const base::Value::Dict erc20 =
      changes[0].GetDict().FindDictByDottedPath("rawInfo.data")->Clone();
  auto transfer = Erc20TransferData::FromValue(erc20);
  EXPECT_EQ(transfer->asset.decimals, "6");
  EXPECT_EQ(transfer->asset.lists, std::vector<std::string>{"COINGECKO"});
  // Two levels: the optional tells that the key was present, the none value inside tells that it
  // was null.
  EXPECT_TRUE(transfer->asset.image_url->is_none());
  // Indexes 2 and 3 are the ERC-721 transfer and the ERC-721 approval, following the order of
  // `kinds`.
  const base::Value nft(changes[2].GetDict().FindDictByDottedPath("rawInfo.data")->Clone());
  const base::Value approval(changes[3].GetDict().FindDictByDottedPath("rawInfo.data")->Clone());
  struct Case {
    const char* name;
    EvmStateChangeKind kind;
    base::Value data;
    bool ok;
  } cases[] = {
      {"NFT transfer without an image", EvmStateChangeKind::kErc721Transfer,
       Mutated(nft, "metadata.rawImageUrl", std::nullopt), false},
      {"NFT transfer without a token id", EvmStateChangeKind::kErc721Transfer,
       Mutated(nft, "tokenId", std::nullopt), false},
      {"NFT approval with a null token id", EvmStateChangeKind::kErc721Approval,
       approval.Clone(), true},
      {"NFT approval to a contract", EvmStateChangeKind::kErc721Approval,
       Mutated(approval, "spender.kind", base::Value("CONTRACT")), false},
      {"amount as a number", EvmStateChangeKind::kErc721Approval,
       Mutated(approval, "amount.after", base::Value(1)), false},
      {"an ERC-20 transfer's data under another kind", EvmStateChangeKind::kErc20Approval,
       base::Value(erc20.Clone()), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last row passes intact ERC-20 transfer data under the approval kind and expects a
    // refusal: the kind alone decides which members are demanded.
    EXPECT_EQ(DataReads(c.kind, c.data.GetDict()), c.ok);
  }
}

}  // namespace
}  // namespace talvex_wallet::evm_simulation_replies
