// The scan replies of test/data/simulation (in the scanning service's
// published reply shapes), read after the reply conversion the service
// applies, and broken one member at a time.
#include "components/talvex_wallet/browser/simulation_response_parser.h"

#include <functional>
#include <limits>
#include <string>

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/test/test_data_util.h"
#include "components/talvex_wallet/browser/simulation_request_helper.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// Mixed case on purpose: the committed EVM reply files its changes under the lower-case address,
// so tests using this account pass only through the second, lower-cased lookup.
constexpr char kEvmAccount[] = "0xd8dA6BF26964aF9D7eEd9e03E53415D37aA96045";
// The committed Solana reply uses this exact spelling as its key, so the first lookup, with the
// account as given, finds the list.
constexpr char kSolanaAccount[] = "8eekKfUAGSJbq3CdA2TmHb8tKuyzd5gtEas3MYAZXzrT";

// A committed reply as the service reads it: numbers turned into texts.
base::Value::Dict ConvertedReply(const std::string& name) {
  // Failures here are recorded with EXPECT because ASSERT needs a function returning void. The
  // steps after a failure therefore still run and must cope with missing input.
  std::string text;
  EXPECT_TRUE(base::ReadFileToString(base::FilePath(base::test::SourceRoot())
                                         .AppendASCII("components/talvex_wallet/test/data/simulation")
                                         .AppendASCII(name),
                                     &text));
  // The conversion has to come before the JSON reader: the parser expects numbers as texts, so a
  // raw 18 for decimals must already be "18" when the dictionary is built.
  std::optional<std::string> converted = ConvertScanReply(text);
  EXPECT_TRUE(converted);
  // A failed conversion becomes an empty text, which is no JSON, so the reader gives no dictionary
  // and the function ends with an empty one instead of dereferencing nothing.
  std::optional<base::Value::Dict> dict = base::JSONReader::ReadDict(converted.value_or(""));
  EXPECT_TRUE(dict);
  return dict ? std::move(*dict) : base::Value::Dict();
}

// Gives a reference into the reply, so an edit through it changes what is parsed later. The dotted
// path must exist, since the pointer found is dereferenced unchecked, and the reference must not
// outlive the reply.
base::Value::Dict& EvmChanges(base::Value::Dict& reply) {
  return *reply.FindDictByDottedPath("simulationResults.aggregated.expectedStateChanges");
}
// Finds a change by its position in the committed reply: 0 is the ERC-20 transfer, 1 the native
// asset, 2 the approval for all, 3 the ERC-721 transfer and 4 the ERC-1155 transfer. The key is
// matched exactly, hence lower case here, and the index must be below 5.
base::Value::Dict& EvmChange(base::Value::Dict& reply, size_t index) {
  return (*EvmChanges(reply).FindList("0xd8da6bf26964af9d7eed9e03e53415d37aa96045"))[index]
      .GetDict();
}
// Solana replies keep "aggregated" at the top level, without the "simulationResults" step of the
// EVM ones. Positions are 0 for the SOL transfer, 1 for the SPL transfer, 2 for the SPL approval
// and 3 for the stake authority change.
base::Value::Dict& SolanaChange(base::Value::Dict& reply, size_t index) {
  return (*reply.FindDictByDottedPath("aggregated.expectedStateChanges")->FindList(kSolanaAccount))
      [index].GetDict();
}

TEST(SimulationResponseParserTest, AnEvmReplyGivesEveryStateChangeOfTheUserAccount) {
  mojom::BlowfishEVMSimulationResultsPtr scan =
      ParseEvmScanResponse(base::Value(ConvertedReply("evm_scan.json")), kEvmAccount);
  // ASSERT stops the test here, because an unreadable reply is a null pointer and the lines below
  // dereference it.
  ASSERT_TRUE(scan);
  EXPECT_EQ(scan->action, mojom::BlowfishSuggestedAction::kWarn);
  // No error is reported although the member has to be in the reply: null is accepted, while
  // removing it makes the reply unreadable, as the next test shows.
  EXPECT_FALSE(scan->error);
  ASSERT_EQ(scan->warnings.size(), 2u);
  EXPECT_EQ(scan->warnings[0]->severity, mojom::BlowfishWarningSeverity::kWarning);
  EXPECT_EQ(scan->warnings[0]->kind, mojom::BlowfishWarningKind::kUnlimitedAllowanceToNfts);
  // A kind the interface does not name is kept, as unknown.
  EXPECT_EQ(scan->warnings[1]->severity, mojom::BlowfishWarningSeverity::kCritical);
  // Being unknown to the interface is milder than being unknown to the parser's own table:
  // "SOMETHING_NEW" in the next test costs the whole reply.
  EXPECT_EQ(scan->warnings[1]->kind, mojom::BlowfishWarningKind::kUnknown);
  EXPECT_EQ(scan->warnings[1]->message, "Flagged by an outside feed");

  // The changes keep the order of the reply, so the positions used below are the same ones
  // EvmChange takes. The size is asserted first because those positions are indexed directly.
  ASSERT_EQ(scan->expected_state_changes.size(), 5u);
  const auto& dai = *scan->expected_state_changes[0];
  EXPECT_EQ(dai.human_readable_diff, "Receive 1530.81307 DAI");
  EXPECT_EQ(dai.raw_info->kind, mojom::BlowfishEVMRawInfoKind::kErc20Transfer);
  // The data is a mojo union, whose getter may be called only for the member it holds, so the kind
  // and the getter have to agree. The reference points into the scan and lives as long as it does.
  const auto& transfer = *dai.raw_info->data->get_erc20_transfer_data();
  // Amounts stay texts because they outgrow 64 bits. Here after minus before is
  // 1530813070173035623096, which with 18 decimals is 1530.813070173035623096, the 1530.81307 DAI
  // of the readable line.
  EXPECT_EQ(transfer.amount->before, "557039306766411381864245");
  EXPECT_EQ(transfer.amount->after, "558570119836584417487341");
  ASSERT_TRUE(transfer.counterparty);
  EXPECT_EQ(transfer.counterparty->address, "0x5d4b302506645c37ff133b98c4b50a5ae14841659");
  // The raw reply's number 18 reached the reader as a text.
  EXPECT_EQ(transfer.asset->decimals, 18);
  EXPECT_TRUE(transfer.asset->verified);
  EXPECT_EQ(transfer.asset->lists, (std::vector<std::string>{"COINGECKO", "ZERION"}));
  // The price may be null even in a readable reply, so it is asserted before its members are read.
  ASSERT_TRUE(transfer.asset->price);
  EXPECT_EQ(transfer.asset->price->source, mojom::BlowfishAssetPriceSource::kCoingecko);
  EXPECT_EQ(transfer.asset->price->last_updated_at, "1679331222");
  EXPECT_EQ(transfer.asset->price->dollar_value_per_token, "0.99");
  // A token without an id gives the empty text, so callers test for emptiness and not for null.
  EXPECT_EQ(transfer.asset->token_id, "");

  const auto& eth = *scan->expected_state_changes[1]->raw_info->data->get_native_asset_transfer_data();
  EXPECT_FALSE(eth.counterparty);  // null
  EXPECT_EQ(eth.asset->image_url, "");  // not a text
  // An unusable price costs only the price, and the change is still delivered. The member itself
  // must be there, though: the missing price case below is unreadable.
  EXPECT_FALSE(eth.asset->price);

  const auto& approval =
      *scan->expected_state_changes[2]->raw_info->data->get_erc721_approval_for_all_data();
  EXPECT_EQ(approval.owner->address, "0xd8da6bf26964af9d7eed9e03e53415d37aa96045");
  EXPECT_EQ(approval.spender->kind, mojom::BlowfishEVMAddressKind::kAccount);
  EXPECT_EQ(approval.asset->collection, "BoredApeYachtClub");
  // For EVM assets absent decimals read as 0, but decimals that are present and no number fail the
  // reply. Solana assets are stricter and need the member.
  EXPECT_EQ(approval.asset->decimals, 0);  // absent
  EXPECT_FALSE(approval.asset->verified);
  EXPECT_EQ(approval.asset->price->source, mojom::BlowfishAssetPriceSource::kSimplehash);

  const auto& nft = *scan->expected_state_changes[3]->raw_info->data->get_erc721_transfer_data();
  EXPECT_EQ(nft.asset->token_id, "7238");
  EXPECT_EQ(nft.metadata->raw_image_url,
            "https://cdn.simplehash.com/assets/"
            "97e1c9e3e9eb21a1114351f9c5c14fe611c94916f360c4eb3aa9263afd8b837b.png");
  EXPECT_EQ(nft.asset->price->source, mojom::BlowfishAssetPriceSource::kDefillama);

  const auto& edition = *scan->expected_state_changes[4];
  EXPECT_EQ(edition.raw_info->kind, mojom::BlowfishEVMRawInfoKind::kErc1155Transfer);
  const auto& erc1155 = *edition.raw_info->data->get_erc1155_transfer_data();
  EXPECT_EQ(erc1155.asset->token_id, "");  // null
  EXPECT_EQ(erc1155.asset->name, "");      // null
  EXPECT_FALSE(erc1155.counterparty);      // a number
  // An unnamed source drops the price as a whole, since a price is given only when all three of
  // its members read.
  EXPECT_FALSE(erc1155.asset->price);      // an unknown source
}

// Starts from a readable reply and applies one edit at a time, so a null result can be blamed on
// that edit. Edits run after the number conversion and can therefore place values in the reply
// that the conversion would have changed.
TEST(SimulationResponseParserTest, AnEvmReplyIsReadAllOrNothing) {
  using Edit = std::function<void(base::Value::Dict&)>;
  struct Case {
    const char* what;
    Edit edit;
    // The rows are filled by position and "readable" comes after this member, so a row has to name
    // its account even when it is the usual one.
    std::string account = kEvmAccount;
    bool readable;
  } cases[] = {
      {"unchanged", [](base::Value::Dict&) {}, kEvmAccount, true},
      {"lower-case action", [](base::Value::Dict& r) { r.Set("action", "warn"); }, kEvmAccount,
       true},
      {"an error of kind TRANSACTION_REVERTED",
       [](base::Value::Dict& r) {
         base::Value::Dict error;
         error.Set("kind", "TRANSACTION_REVERTED");
         error.Set("humanReadableError", "Reverted");
         // Replaces the null error in place. With a known kind and a text the reply stays
         // readable, so a failed simulation is a result to show and not a parse failure.
         r.SetByDottedPath("simulationResults.aggregated.error", std::move(error));
       },
       kEvmAccount, true},
      {"an error of another kind",
       [](base::Value::Dict& r) {
         base::Value::Dict error;
         // An EVM error kind outside the table rejects the reply, whereas Solana error kinds fall
         // back to unknown.
         error.Set("kind", "OUT_OF_GAS");
         error.Set("humanReadableError", "x");
         r.SetByDottedPath("simulationResults.aggregated.error", std::move(error));
       },
       kEvmAccount, false},
      {"an error that is a text",
       [](base::Value::Dict& r) { r.SetByDottedPath("simulationResults.aggregated.error", "x"); },
       kEvmAccount, false},
      {"no error member",
       [](base::Value::Dict& r) {
         // Absent and null differ: the untouched reply reads without an error, but the same reply
         // lacking the member does not read.
         r.FindDictByDottedPath("simulationResults.aggregated")->Remove("error");
       },
       kEvmAccount, false},
      {"a warning kind outside the table",
       [](base::Value::Dict& r) {
         (*r.FindList("warnings"))[0].GetDict().Set("kind", "SOMETHING_NEW");
       },
       kEvmAccount, false},
      {"a warning severity outside the table",
       [](base::Value::Dict& r) { (*r.FindList("warnings"))[0].GetDict().Set("severity", "HIGH"); },
       kEvmAccount, false},
      {"no warnings", [](base::Value::Dict& r) { r.Remove("warnings"); }, kEvmAccount, false},
      {"the account in upper case",
       [](base::Value::Dict&) {}, "0XD8DA6BF26964AF9D7EED9E03E53415D37AA96045", true},
      {"a key in mixed case, the account in lower case",
       [](base::Value::Dict& r) {
         // Moves the list from the lower-case key to the mixed-case one. The lookup lowers only
         // the account it is given, never the keys, so a lower-case account misses this key both
         // times.
         base::Value list =
             EvmChanges(r).Extract("0xd8da6bf26964af9d7eed9e03e53415d37aa96045").value();
         EvmChanges(r).Set(kEvmAccount, std::move(list));
       },
       "0xd8da6bf26964af9d7eed9e03e53415d37aa96045", false},
      {"a collection-wide transfer among valid changes",
       [](base::Value::Dict& r) {
         // Four of the five changes stay valid, yet the result is null: a partial list would hide
         // from the user that something else happens.
         EvmChange(r, 4).SetByDottedPath("rawInfo.kind", "ANY_NFT_FROM_COLLECTION_TRANSFER");
       },
       kEvmAccount, false},
      {"a boolean symbol",
       [](base::Value::Dict& r) { EvmChange(r, 0).SetByDottedPath("rawInfo.data.asset.symbol", true); },
       kEvmAccount, false},
      {"a null symbol",
       [](base::Value::Dict& r) {
         // Null passes where the boolean of the case above does not, because a nullable text
         // accepts a text or null and nothing else.
         EvmChange(r, 0).SetByDottedPath("rawInfo.data.asset.symbol", base::Value());
       },
       kEvmAccount, true},
      {"decimals that are no number",
       [](base::Value::Dict& r) {
         // Decimals arrive as text and are parsed, so "18" gives 18 while a word is an error and
         // does not fall back to the 0 of an absent member.
         EvmChange(r, 0).SetByDottedPath("rawInfo.data.asset.decimals", "eighteen");
       },
       kEvmAccount, false},
      {"a token id that is an object",
       [](base::Value::Dict& r) {
         // The ERC-1155 change shows that a null token id reads as the empty text; an object is
         // neither text nor null and fails.
         EvmChange(r, 3).SetByDottedPath("rawInfo.data.tokenId", base::Value::Dict());
       },
       kEvmAccount, false},
      {"an owner that is not an account",
       [](base::Value::Dict& r) {
         // The approval's owner must be of the account kind, so another kind makes the reply
         // unreadable even though the address is unchanged.
         EvmChange(r, 2).SetByDottedPath("rawInfo.data.owner.kind", "CONTRACT");
       },
       kEvmAccount, false},
      {"data that is a list",
       [](base::Value::Dict& r) { EvmChange(r, 0).SetByDottedPath("rawInfo.data", base::Value::List()); },
       kEvmAccount, false},
      {"lists holding a number",
       [](base::Value::Dict& r) {
         base::Value::List lists;
         // Added after the conversion, this stays a real integer and is not turned into "1". One
         // element that is no text spoils the list, and with it the reply.
         lists.Append(1);
         EvmChange(r, 0).SetByDottedPath("rawInfo.data.asset.lists", std::move(lists));
       },
       kEvmAccount, false},
      {"a missing price",
       [](base::Value::Dict& r) {
         // Removal is what fails here; a price that is present but null or malformed would only
         // leave the asset without one.
         EvmChange(r, 0).FindDictByDottedPath("rawInfo.data.asset")->Remove("price");
       },
       kEvmAccount, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Converted anew for each case, because the edit changes the reply and the parse call below
    // moves it away.
    base::Value::Dict reply = ConvertedReply("evm_scan.json");
    c.edit(reply);
    mojom::BlowfishEVMSimulationResultsPtr scan = ParseEvmScanResponse(base::Value(std::move(reply)), c.account);
    EXPECT_EQ(!!scan, c.readable);
    // The extra checks are tied to a case by its label, so a renamed label has to be changed here
    // too or the checks are silently skipped.
    if (scan && std::string(c.what) == "lower-case action") {
      // Actions match case-sensitively and have a fallback: "WARN" gives kWarn, "warn" gives
      // kNone, and the reply stays readable either way.
      EXPECT_EQ(scan->action, mojom::BlowfishSuggestedAction::kNone);
    }
    if (scan && std::string(c.what) == "an error of kind TRANSACTION_REVERTED") {
      ASSERT_TRUE(scan->error);
      EXPECT_EQ(scan->error->kind, mojom::BlowfishEVMErrorKind::kTransactionReverted);
      EXPECT_EQ(scan->error->human_readable_error, "Reverted");
    }
  }

  // An empty list under the account is a scan without changes.
  base::Value::Dict reply = ConvertedReply("evm_scan.json");
  // An empty list is an answer, "nothing changes", and must stay distinct from a missing list,
  // which gives null.
  EvmChanges(reply).Set("0xd8da6bf26964af9d7eed9e03e53415d37aa96045", base::Value::List());
  mojom::BlowfishEVMSimulationResultsPtr empty = ParseEvmScanResponse(base::Value(std::move(reply)), kEvmAccount);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->expected_state_changes.empty());
  // A root that is no dictionary is refused and gives null.
  EXPECT_FALSE(ParseEvmScanResponse(base::Value(base::Value::List()), kEvmAccount));
}

TEST(SimulationResponseParserTest, ASolanaReplyGivesItsTransfersApprovalsAndStakeChanges) {
  mojom::BlowfishSolanaSimulationResultsPtr scan =
      ParseSolanaScanResponse(base::Value(ConvertedReply("solana_scan.json")), kSolanaAccount);
  ASSERT_TRUE(scan);
  EXPECT_EQ(scan->action, mojom::BlowfishSuggestedAction::kBlock);
  ASSERT_EQ(scan->warnings.size(), 2u);
  EXPECT_EQ(scan->warnings[0]->kind, mojom::BlowfishWarningKind::kUnknown);
  EXPECT_EQ(scan->warnings[1]->kind, mojom::BlowfishWarningKind::kSuspectedMalicious);
  // The simulation failed, yet the scan is readable and still carries its warnings and four state
  // changes; an error does not replace them.
  ASSERT_TRUE(scan->error);
  EXPECT_EQ(scan->error->kind, mojom::BlowfishSolanaErrorKind::kErrorProcessingInstruction);
  EXPECT_EQ(scan->error->human_readable_error,
            "Error processing instruction 0: custom program error: 0x1");
  ASSERT_EQ(scan->expected_state_changes.size(), 4u);

  const auto& sol = *scan->expected_state_changes[0];
  EXPECT_EQ(sol.suggested_color, mojom::BlowfishSuggestedColor::kDebit);
  EXPECT_EQ(sol.raw_info->kind, mojom::BlowfishSolanaRawInfoKind::kSolTransfer);
  const auto& sol_data = *sol.raw_info->data->get_sol_transfer_data();
  EXPECT_EQ(sol_data.diff->sign, mojom::BlowfishDiffSign::kMinus);
  // The direction lives in the sign and the size in the digits, which are unsigned. Minus with
  // 2000000000 and 9 decimals means 2 SOL leaving the account.
  EXPECT_EQ(sol_data.diff->digits, 2000000000u);
  EXPECT_EQ(sol_data.asset->decimals, 9);
  // The SOL asset has no mint, which shows as the empty text. A mint of null on the SPL asset is
  // refused in the next test.
  EXPECT_EQ(sol_data.asset->mint, "");
  EXPECT_EQ(sol_data.asset->metaplex_token_standard, mojom::BlowfishMetaplexTokenStandard::kUnknown);
  EXPECT_EQ(sol_data.asset->price->dollar_value_per_token, "23.11");

  const auto& usdc = *scan->expected_state_changes[1];
  EXPECT_EQ(usdc.suggested_color, mojom::BlowfishSuggestedColor::kCredit);
  const auto& spl = *usdc.raw_info->data->get_spl_transfer_data();
  // The largest value that fits, 18446744073709551615. One more is rejected in the next test, so
  // together they pin the upper bound.
  EXPECT_EQ(spl.diff->digits, std::numeric_limits<uint64_t>::max());
  // The Solana counterparty is a plain text, empty when there is none to show, unlike the nullable
  // object of the EVM records.
  EXPECT_EQ(spl.counterparty, "");
  EXPECT_EQ(spl.asset->mint, "EPjFWdd5AufqSSqeM2qN1xzybapC8G4wEGGkZwyTDt1v");
  EXPECT_EQ(spl.asset->metaplex_token_standard, mojom::BlowfishMetaplexTokenStandard::kFungible);

  const auto& approval = *scan->expected_state_changes[2]->raw_info->data->get_spl_approval_data();
  EXPECT_EQ(approval.delegate, "6QBjJ6vJqzg5p2r1zJpwgBLsyLhsY4EJa8gGjwQ1B9ro");
  // A leading plus is accepted by the number reading, while a minus or an inner space is refused
  // in the next test.
  EXPECT_EQ(approval.diff->digits, 5000000u);  // "+5000000"
  // A number where a standard's name belongs.
  EXPECT_EQ(approval.asset->metaplex_token_standard, mojom::BlowfishMetaplexTokenStandard::kUnknown);
  EXPECT_EQ(approval.asset->image_url, "");

  const auto& stake =
      *scan->expected_state_changes[3]->raw_info->data->get_sol_stake_authority_change_data();
  EXPECT_EQ(stake.stake_account, "CrHUbVwXvPf1FfaF7xcTdaGbFE8tZRW4tZvNvVwhKqHC");
  EXPECT_EQ(stake.future_authorities->withdrawer, "EpochWithdrawer111111111111111111111111111");
  // The raw reply's number 2000000000.
  EXPECT_EQ(stake.sol_staked, 2000000000u);
}

// The same one-edit method as for EVM replies, checking readability alone. No account column is
// needed, as the rows all use kSolanaAccount.
TEST(SimulationResponseParserTest, ASolanaReplyIsReadAllOrNothing) {
  using Edit = std::function<void(base::Value::Dict&)>;
  struct Case {
    const char* what;
    Edit edit;
    bool readable;
  } cases[] = {
      {"an owner change", [](base::Value::Dict& r) {
         // A kind without a matching data record is refused even when its data would still read as
         // a stake change.
         SolanaChange(r, 3).SetByDottedPath("rawInfo.kind", "USER_ACCOUNT_OWNER_CHANGE");
       }, false},
      {"a lower-case colour", [](base::Value::Dict& r) {
         // Unlike the suggested action, the colour has no fallback value, so a wrong case costs
         // the reply.
         SolanaChange(r, 0).Set("suggestedColor", "credit");
       }, false},
      {"digits past 64 bits", [](base::Value::Dict& r) {
         // This is 2 to the power of 64, one past the limit. It must fail and not wrap to 0, which
         // would show a huge transfer as nothing.
         SolanaChange(r, 1).SetByDottedPath("rawInfo.data.diff.digits", "18446744073709551616");
       }, false},
      {"negative digits", [](base::Value::Dict& r) {
         // The sign has its own member, so a minus in the digits is an error and not a second way
         // to write a debit.
         SolanaChange(r, 1).SetByDottedPath("rawInfo.data.diff.digits", "-1");
       }, false},
      {"digits with a space", [](base::Value::Dict& r) {
         SolanaChange(r, 1).SetByDottedPath("rawInfo.data.diff.digits", "1 000");
       }, false},
      {"a sign outside the table", [](base::Value::Dict& r) {
         SolanaChange(r, 1).SetByDottedPath("rawInfo.data.diff.sign", "plus");
       }, false},
      {"a null mint", [](base::Value::Dict& r) {
         SolanaChange(r, 1).SetByDottedPath("rawInfo.data.asset.mint", base::Value());
       }, false},
      {"missing decimals", [](base::Value::Dict& r) {
         // Decimals are required here; without them the digits could not be scaled, and no 0 is
         // assumed as for EVM assets.
         SolanaChange(r, 1).FindDictByDottedPath("rawInfo.data.asset")->Remove("decimals");
       }, false},
      {"an object counterparty", [](base::Value::Dict& r) {
         // The counterparty is the lenient member: a value of the wrong shape is tolerated and the
         // reply still reads.
         SolanaChange(r, 1).SetByDottedPath("rawInfo.data.counterparty", base::Value::Dict());
       }, true},
      {"staked SOL that is no number", [](base::Value::Dict& r) {
         SolanaChange(r, 3).SetByDottedPath("rawInfo.data.solStaked", "all");
       }, false},
      {"an error without its text", [](base::Value::Dict& r) {
         // An error that is present must be complete. Its kind alone is not enough, since the text
         // is what the user is shown.
         r.FindDictByDottedPath("aggregated.error")->Remove("humanReadableError");
       }, false},
      {"an error that is a list", [](base::Value::Dict& r) {
         r.SetByDottedPath("aggregated.error", base::Value::List());
       }, false},
      {"no state changes of the account", [](base::Value::Dict& r) {
         // With the key gone neither lookup finds a list, so the result is null; the empty list in
         // the next case is readable.
         r.FindDictByDottedPath("aggregated.expectedStateChanges")->Remove(kSolanaAccount);
       }, false},
      {"an empty list of the account", [](base::Value::Dict& r) {
         r.FindDictByDottedPath("aggregated.expectedStateChanges")
             ->Set(kSolanaAccount, base::Value::List());
       }, true},
      {"members at the top level only", [](base::Value::Dict& r) {
         // Extract takes the dictionary out before Merge lifts its members to the top level. The
         // data is all still there, but the parser looks only under "aggregated".
         base::Value aggregated = r.Extract("aggregated").value();
         r.Merge(std::move(aggregated).TakeDict());
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    base::Value::Dict reply = ConvertedReply("solana_scan.json");
    c.edit(reply);
    EXPECT_EQ(!!ParseSolanaScanResponse(base::Value(std::move(reply)), kSolanaAccount), c.readable);
  }
}

// Some kinds carry a varying part, such as the 2 in
// "ERROR_PROCESSING_INSTRUCTION_2:INVALID_ACCOUNT_DATA" or the "(3)" of a duplicate instruction,
// so they match by prefix. The others must match in full, and what matches neither way is
// kUnknown.
TEST(SimulationResponseParserTest, SolanaErrorKindsMatchPrefixesThenWholeTexts) {
  using K = mojom::BlowfishSolanaErrorKind;
  struct Case {
    const char* text;
    K kind;
  } cases[] = {
      {"ERROR_PROCESSING_INSTRUCTION", K::kErrorProcessingInstruction},
      {"ERROR_PROCESSING_INSTRUCTION_2:INVALID_ACCOUNT_DATA", K::kErrorProcessingInstruction},
      {"TRANSACTION_CONTAINS_A_DUPLICATE_INSTRUCTION_(3)_THAT_IS_NOT_ALLOWED",
       K::kTransactionContainsADuplicateInstruction},
      {"ACCOUNT_DOES_NOT_HAVE_ENOUGH_SOL_TO_PERFORM_THE_OPERATION",
       K::kAccountDoesNotHaveEnoughSolToPerformTheOperation},
      {"INSUFFICIENT_FUNDS_FOR_FEE", K::kInsufficientFundsForFee},
      {"TRANSACTION_LOADS_AN_ADDRESS_TABLE_ACCOUNT_THAT_DOESN'T_EXIST",
       K::kTransactionLoadsAnAddressTableAccountThatDoesntExist},
      {"TRANSACTION_LOADS_A_WRITABLE_ACCOUNT_THAT_CANNOT_BE_WRITTEN",
       K::kTransactionLoadsAWritableAccountThatCannotBeWritten},
      {"TRANSACTIONS_ARE_CURRENTLY_DISABLED_DUE_TO_CLUSTER_MAINTENANCE",
       K::kTransactionsAreCurrentlyDisabledDueToClusterMaintenance},
      {"TRANSACTION_VERSION_IS_UNSUPPORTED", K::kTransactionVersionIsUnsupported},
      {"TRANSACTION_WOULD_EXCEED_TOTAL_ACCOUNT_DATA_LIMIT",
       K::kTransactionWouldExceedTotalAccountDataLimit},
      {"UNKNOWN_ERROR", K::kUnknown},
      {"insufficient_funds", K::kUnknown},
      {"", K::kUnknown},
  };
  for (const Case& c : cases) {
    // The text is streamed into the message because the loop has no trace, and the enum value
    // alone would not tell which row failed.
    EXPECT_EQ(ConvertSolanaErrorKind(c.text), c.kind) << c.text;
  }
}

TEST(SimulationResponseParserTest, TheProxysErrorTextIsATextMemberOnly) {
  struct Case {
    const char* json;
    // No value means the reply is not an error reply in the proxy's form; the reader never turns
    // another type into a text.
    std::optional<std::string> error;
  } cases[] = {
      {R"({"error": "Unsupported chain"})", "Unsupported chain"},
      {R"({"error": "429"})", "429"},  // a number after the reply conversion
      {R"({"error": null})", std::nullopt},
      {R"({"error": {"message": "x"}})", std::nullopt},
      {R"({"error": ["x"]})", std::nullopt},
      {R"({"message": "x"})", std::nullopt},
      {R"(["error"])", std::nullopt},
  };
  for (const Case& c : cases) {
    // These texts skip the reply conversion and go straight to the JSON reader, which is why 429
    // is written in quotes. The result is dereferenced unchecked, so a new row must be valid JSON.
    EXPECT_EQ(ParseScanErrorResponse(*base::JSONReader::Read(c.json)), c.error) << c.json;
  }
}

}  // namespace
}  // namespace talvex_wallet
