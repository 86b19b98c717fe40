/*
 * Turns parsed JSON dictionaries of a Solana scan into typed records. A record's reader joins one
 * check per member with &&, so the first member refused ends the reading and refuses the record,
 * and nested records such as the asset and the diff are members like others. Changes are read in
 * stages: the response keeps them raw, the caller passes each to SolanaStateChange::FromValue,
 * then hands the raw data to the reader that fits raw_info.kind. No state is kept between calls.
 */
#include "components/talvex_wallet/browser/replies/solana_simulation_replies.h"

#include <array>

#include "components/talvex_wallet/browser/replies/reply_reader.h"

namespace talvex_wallet::solana_simulation_replies {

using replies::Optional;
using replies::Required;

using replies::ParseDeclared;


// The unnamed second parameter only selects the overload by its type. The texts stand in the order
// of the enumerators after kNone, and that order is all that ties "PLUS" to kPlus and "MINUS" to
// kMinus, so both lists must change together.
DiffSign ParseReplyEnum(std::string_view text, DiffSign) {
  return ParseDeclared<DiffSign>(text, std::array<std::string_view, 2>{"PLUS", "MINUS"});
}

// Matching is exact: "DEBIT" gives kDebit, while "debit" is refused and takes the whole state
// change with it.
SuggestedColor ParseReplyEnum(std::string_view text, SuggestedColor) {
  return ParseDeclared<SuggestedColor>(text, std::array<std::string_view, 2>{"CREDIT", "DEBIT"});
}

// "SPL_APPROVAL" is third in the list and kSplApproval third after kNone. A new kind needs its
// text at the matching place and a larger array size.
SolanaStateChangeKind ParseReplyEnum(std::string_view text, SolanaStateChangeKind) {
  return ParseDeclared<SolanaStateChangeKind>(
      text, std::array<std::string_view, 5>{"SOL_TRANSFER", "SPL_TRANSFER", "SPL_APPROVAL",
                                            "SOL_STAKE_AUTHORITY_CHANGE",
                                            "USER_ACCOUNT_OWNER_CHANGE"});
}

bool SolanaSimulationResponse::Populate(const base::Value::Dict& dict,
                                        SolanaSimulationResponse& out) {
  // Null when "aggregated" is missing or is no dictionary; the chain below tests it before any
  // use.
  const base::Value::Dict* aggregated = dict.FindDict("aggregated");
  const base::Value::List* warnings = nullptr;
  // The warnings pointer is assigned inside the chain because it can be looked up only once
  // aggregated is known to be there. An object in place of the list gives null and refuses the
  // reply. The two raw members need their keys, but null is a valid value for the changes.
  return aggregated && Required(*aggregated, "action", out.action) &&
         (warnings = aggregated->FindList("warnings")) &&
         evm_simulation_replies::PopulateWarningList(*warnings, out.warnings) &&
         Required(*aggregated, "expectedStateChanges", out.expected_state_changes) &&
         Required(*aggregated, "error", out.error);
}

std::optional<SolanaSimulationResponse> SolanaSimulationResponse::FromValue(
    const base::Value::Dict& dict) {
  return replies::FromDict<SolanaSimulationResponse>(dict);
}

bool SolanaSimulationError::Populate(const base::Value::Dict& dict, SolanaSimulationError& out) {
  return Required(dict, "kind", out.kind) &&
         Required(dict, "humanReadableError", out.human_readable_error);
}

std::optional<SolanaSimulationError> SolanaSimulationError::FromValue(
    const base::Value::Dict& dict) {
  return replies::FromDict<SolanaSimulationError>(dict);
}

bool SolanaStateChangeRawInfo::Populate(const base::Value::Dict& dict,
                                        SolanaStateChangeRawInfo& out) {
  // The kind is not checked against the data: any value under "data" passes, and a mismatch shows
  // only when the matching data reader is run.
  return Required(dict, "kind", out.kind) && Required(dict, "data", out.data);
}

bool SolanaStateChange::Populate(const base::Value::Dict& dict, SolanaStateChange& out) {
  return Required(dict, "humanReadableDiff", out.human_readable_diff) &&
         Required(dict, "suggestedColor", out.suggested_color) &&
         Required(dict, "rawInfo", out.raw_info);
}

std::optional<SolanaStateChange> SolanaStateChange::FromValue(const base::Value::Dict& dict) {
  return replies::FromDict<SolanaStateChange>(dict);
}

bool SolanaSimulationAsset::Populate(const base::Value::Dict& dict, SolanaSimulationAsset& out) {
  // Decimals must be a text, so "9" reads and the number 9 is refused. An optional member may be
  // missing, but one present with the wrong kind, such as a numeric mint, still refuses the asset.
  return Required(dict, "symbol", out.symbol) && Required(dict, "name", out.name) &&
         Optional(dict, "mint", out.mint) && Required(dict, "decimals", out.decimals) &&
         Optional(dict, "imageUrl", out.image_url) && Required(dict, "price", out.price) &&
         Optional(dict, "metaplexTokenStandard", out.metaplex_token_standard);
}

bool SolanaDiff::Populate(const base::Value::Dict& dict, SolanaDiff& out) {
  return Required(dict, "sign", out.sign) && Required(dict, "digits", out.digits);
}

bool StakeAuthorities::Populate(const base::Value::Dict& dict, StakeAuthorities& out) {
  return Required(dict, "staker", out.staker) && Required(dict, "withdrawer", out.withdrawer);
}

std::optional<SolTransferData> SolTransferData::FromValue(const base::Value::Dict& dict) {
  // The data records declare no Populate of their own; the member checks are given to ReadWith as
  // a lambda that captures nothing.
  return replies::ReadWith<SolTransferData>(dict, [](const base::Value::Dict& d, SolTransferData& o) {
    return Required(d, "asset", o.asset) && Required(d, "diff", o.diff);
  });
}

std::optional<SplTransferData> SplTransferData::FromValue(const base::Value::Dict& dict) {
  // The counterparty stays raw: null is accepted, a missing key is not.
  return replies::ReadWith<SplTransferData>(dict, [](const base::Value::Dict& d, SplTransferData& o) {
    return Required(d, "asset", o.asset) && Required(d, "diff", o.diff) &&
           Required(d, "counterparty", o.counterparty);
  });
}

std::optional<SplApprovalData> SplApprovalData::FromValue(const base::Value::Dict& dict) {
  // The required delegate is what keeps a token transfer's data, which also has an asset and a
  // diff, from reading as an approval.
  return replies::ReadWith<SplApprovalData>(dict, [](const base::Value::Dict& d, SplApprovalData& o) {
    return Required(d, "delegate", o.delegate) && Required(d, "diff", o.diff) &&
           Required(d, "asset", o.asset);
  });
}

std::optional<SolStakeAuthorityChangeData> SolStakeAuthorityChangeData::FromValue(
    const base::Value::Dict& dict) {
  return replies::ReadWith<SolStakeAuthorityChangeData>(
      dict, [](const base::Value::Dict& d, SolStakeAuthorityChangeData& o) {
        return Required(d, "stakeAccount", o.stake_account) &&
               Required(d, "currentAuthorities", o.current_authorities) &&
               Required(d, "futureAuthorities", o.future_authorities) &&
               Required(d, "asset", o.asset) && Required(d, "solStaked", o.sol_staked);
      });
}

bool SimulationErrorResponse::Populate(const base::Value::Dict& dict,
                                       SimulationErrorResponse& out) {
  // An empty text is accepted, so success says that the member is a text, not that it holds a
  // message.
  return Required(dict, "error", out.error);
}

}  // namespace talvex_wallet::solana_simulation_replies
