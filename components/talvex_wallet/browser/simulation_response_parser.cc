/*
 * Turns the JSON replies of the scanning proxy into the interface records shown to the user.
 * ParseEvmScanResponse and ParseSolanaScanResponse follow the same path: read the reply format,
 * convert action, warnings and error, find the list of the user's account, then convert each of
 * its state changes. A state change that does not read fails the whole reply, so no partial list
 * is returned. Cosmetic or additional values such as prices, images and unknown warning kinds fall
 * back to a default instead. Numbers are expected as text, the form ConvertScanReply gives them,
 * and are parsed here where a record needs an integer.
 */
#include "components/talvex_wallet/browser/simulation_response_parser.h"

#include <array>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "components/talvex_wallet/browser/replies/solana_simulation_replies.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
namespace evm = evm_simulation_replies;
namespace sol = solana_simulation_replies;

// The warning kinds in the reader's declared order (its values 1 to 38)
// mapped onto the interface's kinds. The last two are newer than the
// interface and stay unknown.
constexpr int kUnknownWarning = -1;
// Indexed by the reader's value minus one: value 1 gives 18, value 15 gives 1 and value 25 gives
// 0. Reordering the reader's enum or inserting into it shifts every later row, so both must change
// together.
constexpr std::array<int, 36> kWarningKindValues = {
    18, 13, kUnknownWarning, kUnknownWarning, 4, 16, 19, 20, 8, kUnknownWarning,
    kUnknownWarning, 12, kUnknownWarning, kUnknownWarning, 1, kUnknownWarning, 21, 23, 11, 10,
    17, 25, 7, 5, 0, 15, 9, 2, kUnknownWarning, kUnknownWarning,
    6, 3, 24, 22, kUnknownWarning, 14};

// The Solana failure kinds in value order (0 to 63); 15 and 45 are
// prefixes, matched before the whole texts.
constexpr std::string_view kErrorProcessingInstructionPrefix = "ERROR_PROCESSING_INSTRUCTION";
constexpr std::string_view kDuplicateInstructionPrefix =
    "TRANSACTION_CONTAINS_A_DUPLICATE_INSTRUCTION_";
// The position of a text is its value in the interface's enum, because ConvertSolanaErrorKind
// casts the index. "BLOCKHASH_NOT_FOUND" sits at 12 and becomes kind 12. Insert nothing in the
// middle; the two prefix entries hold their places so that the texts after them keep the right
// index.
constexpr std::array<std::string_view, 64> kSolanaErrorKinds = {
    "ACCOUNT_DOES_NOT_HAVE_ENOUGH_SOL_TO_PERFORM_THE_OPERATION",
    "ACCOUNT_DOES_NOT_SUPPORT_SPECIFIED_AUTHORITY_TYPE",
    "ACCOUNT_IN_USE",
    "ACCOUNT_IS_FROZEN",
    "ACCOUNT_LOADED_TWICE",
    "ACCOUNT_NOT_ASSOCIATED_WITH_THIS_MINT",
    "ADVANCING_STORED_NONCE_REQUIRES_A_POPULATED_RECENTBLOCKHASHES_SYSVAR",
    "ALREADY_IN_USE",
    "AN_ACCOUNT_WITH_THE_SAME_ADDRESS_ALREADY_EXISTS",
    "ATTEMPT_TO_DEBIT_AN_ACCOUNT_BUT_FOUND_NO_RECORD_OF_A_PRIOR_CREDIT",
    "ATTEMPT_TO_LOAD_A_PROGRAM_THAT_DOES_NOT_EXIST",
    "BAD_REQUEST",
    "BLOCKHASH_NOT_FOUND",
    "CANNOT_ALLOCATE_ACCOUNT_DATA_OF_THIS_LENGTH",
    "CANNOT_ASSIGN_ACCOUNT_TO_THIS_PROGRAM_ID",
    kErrorProcessingInstructionPrefix,
    "FIXED_SUPPLY",
    "INSTRUCTION_DOES_NOT_SUPPORT_NATIVE_TOKENS",
    "INSTRUCTION_DOES_NOT_SUPPORT_NON-NATIVE_TOKENS",
    "INSUFFICIENT_FUNDS",
    "INSUFFICIENT_FUNDS_FOR_FEE",
    "INVALID_INSTRUCTION",
    "INVALID_MINT",
    "INVALID_NUMBER_OF_PROVIDED_SIGNERS",
    "INVALID_NUMBER_OF_REQUIRED_SIGNERS",
    "LAMPORT_BALANCE_BELOW_RENT-EXEMPT_THRESHOLD",
    "LENGTH_OF_REQUESTED_SEED_IS_TOO_LONG",
    "LOADER_CALL_CHAIN_IS_TOO_DEEP",
    "NON-NATIVE_ACCOUNT_CAN_ONLY_BE_CLOSED_IF_ITS_BALANCE_IS_ZERO",
    "OPERATION_OVERFLOWED",
    "OWNER_DOES_NOT_MATCH",
    "PROVIDED_ADDRESS_DOES_NOT_MATCH_ADDRESSED_DERIVED_FROM_SEED",
    "SIMULATION_FAILED",
    "SIMULATION_TIMED_OUT",
    "SPECIFIED_NONCE_DOES_NOT_MATCH_STORED_NONCE",
    "STATE_IS_INVALID_FOR_REQUESTED_OPERATION",
    "STATE_IS_UNINITIALIZED",
    "STORED_NONCE_IS_STILL_IN_RECENT_BLOCKHASHES",
    "THE_PROVIDED_DECIMALS_VALUE_DIFFERENT_FROM_THE_MINT_DECIMALS",
    "THIS_ACCOUNT_MAY_NOT_BE_USED_TO_PAY_TRANSACTION_FEES",
    "THIS_PROGRAM_MAY_NOT_BE_USED_FOR_EXECUTING_INSTRUCTIONS",
    "THIS_TOKEN_MINT_CANNOT_FREEZE_ACCOUNTS",
    "THIS_TRANSACTION_HAS_ALREADY_BEEN_PROCESSED",
    "TOO_MANY_TRANSACTIONS",
    "TRANSACTION_ADDRESS_TABLE_LOOKUP_USES_AN_INVALID_INDEX",
    kDuplicateInstructionPrefix,
    "TRANSACTION_CONTAINS_AN_INVALID_ACCOUNT_REFERENCE",
    "TRANSACTION_DID_NOT_PASS_SIGNATURE_VERIFICATION",
    "TRANSACTION_FAILED_TO_SANITIZE_ACCOUNTS_OFFSETS_CORRECTLY",
    "TRANSACTION_LEAVES_AN_ACCOUNT_WITH_A_LOWER_BALANCE_THAN_RENT-EXEMPT_MINIMUM",
    "TRANSACTION_LOADS_AN_ADDRESS_TABLE_ACCOUNT_THAT_DOESN'T_EXIST",
    "TRANSACTION_LOADS_AN_ADDRESS_TABLE_ACCOUNT_WITH_AN_INVALID_OWNER",
    "TRANSACTION_LOADS_AN_ADDRESS_TABLE_ACCOUNT_WITH_INVALID_DATA",
    "TRANSACTION_LOADS_A_WRITABLE_ACCOUNT_THAT_CANNOT_BE_WRITTEN",
    "TRANSACTION_LOCKED_TOO_MANY_ACCOUNTS",
    "TRANSACTION_PROCESSING_LEFT_AN_ACCOUNT_WITH_AN_OUTSTANDING_BORROWED_REFERENCE",
    "TRANSACTION_REQUIRES_A_FEE_BUT_HAS_NO_SIGNATURE_PRESENT",
    "TRANSACTIONS_ARE_CURRENTLY_DISABLED_DUE_TO_CLUSTER_MAINTENANCE",
    "TRANSACTION_VERSION_IS_UNSUPPORTED",
    "TRANSACTION_WOULD_EXCEED_ACCOUNT_DATA_LIMIT_WITHIN_THE_BLOCK",
    "TRANSACTION_WOULD_EXCEED_MAX_ACCOUNT_LIMIT_WITHIN_THE_BLOCK",
    "TRANSACTION_WOULD_EXCEED_MAX_BLOCK_COST_LIMIT",
    "TRANSACTION_WOULD_EXCEED_MAX_VOTE_COST_LIMIT",
    "TRANSACTION_WOULD_EXCEED_TOTAL_ACCOUNT_DATA_LIMIT",
};

// ---- Ethereum family ----

mojom::BlowfishEVMAmountPtr ConvertAmount(const evm::EvmAmount& amount) {
  // Both values pass through unparsed, so an amount larger than any built-in integer loses nothing
  // here.
  return mojom::BlowfishEVMAmount::New(amount.before, amount.after);
}

// The address kind is fixed to kAccount for owners, spenders and counterparties alike.
mojom::BlowfishEVMContractPtr ConvertAccount(const evm::EvmAccount& account) {
  return mojom::BlowfishEVMContract::New(account.address, mojom::BlowfishEVMAddressKind::kAccount);
}

// Any value that is not an account object is no counterparty; never fails.
mojom::BlowfishEVMContractPtr ConvertCounterparty(const base::Value& value) {
  if (!value.is_dict()) return nullptr;
  evm::EvmAccount account;
  // An object that does not read counts as no counterparty, so it does not cost the user the rest
  // of the transfer.
  if (!evm::EvmAccount::Populate(value.GetDict(), account)) return nullptr;
  return ConvertAccount(account);
}

mojom::BlowfishEVMMetadataPtr ConvertMetadata(const evm::EvmNftMetadata& metadata) {
  return mojom::BlowfishEVMMetadata::New(metadata.raw_image_url);
}

// An absent nullable text is empty; present, it must read.
bool ReadOptionalNullableText(const std::optional<base::Value>& value, std::string& out) {
  // Cleared first, so an absent value or a failed read leaves no older text behind.
  out.clear();
  // Absent and JSON null both end as empty text with success; any other type, such as a list,
  // fails and takes the asset with it.
  if (!value) return true;
  std::optional<std::string> text = ParseNullableText(*value);
  if (!text) return false;
  out = std::move(*text);
  return true;
}

// Strict about symbol, name, collection and decimals, where a wrong value gives null and so
// rejects the state change. Lenient about image and price, which are left unset when they do not
// read.
mojom::BlowfishEVMAssetPtr ConvertEvmAsset(const evm::EvmAsset& asset) {
  auto result = mojom::BlowfishEVMAsset::New();
  result->address = asset.address;
  if (!ReadOptionalNullableText(asset.symbol, result->symbol) ||
      !ReadOptionalNullableText(asset.name, result->name) ||
      !ReadOptionalNullableText(asset.collection, result->collection)) {
    return nullptr;
  }
  result->decimals = 0;
  // Absent decimals stay 0, while present ones must be a whole integer text: "18" gives 18, but
  // "18.0" or an empty text rejects the asset.
  if (asset.decimals && !base::StringToInt(*asset.decimals, &result->decimals)) return nullptr;
  // An asset the reply says nothing about counts as not verified.
  result->verified = asset.verified.value_or(false);
  if (asset.lists) result->lists = *asset.lists;
  if (asset.image_url && asset.image_url->is_string()) result->image_url = asset.image_url->GetString();
  // A null price is a normal result here and does not reject the asset.
  result->price = ConvertPrice(asset.price);
  return result;
}

// The asset of an NFT kind, carrying the reply's "tokenId".
mojom::BlowfishEVMAssetPtr ConvertNftAsset(const evm::EvmAsset& asset, const base::Value& token_id) {
  // A JSON null id becomes an empty token id; a value that is neither text nor null rejects the
  // asset. A numeric id arrives as text after ConvertScanReply, so its size does not matter.
  std::optional<std::string> id = ParseNullableText(token_id);
  if (!id) return nullptr;
  mojom::BlowfishEVMAssetPtr result = ConvertEvmAsset(asset);
  if (result) result->token_id = std::move(*id);
  return result;
}

// The data of one state change by its kind; null when it does not read.
mojom::BlowfishEVMStateChangeRawInfoDataUnionPtr ConvertEvmData(evm::EvmStateChangeKind kind,
                                                               const base::Value::Dict& data) {
  using Union = mojom::BlowfishEVMStateChangeRawInfoDataUnion;
  // Each case reads the record of its kind, converts the asset and wraps both into the union. The
  // null check on the asset comes before the union is built, so a bad asset rejects the change,
  // while a null counterparty is passed on. The New calls are positional and the records order
  // their members differently, so compare with the interface before copying a case.
  switch (kind) {
    case evm::EvmStateChangeKind::kErc20Transfer: {
      auto d = evm::Erc20TransferData::FromValue(data);
      if (!d) return nullptr;
      auto asset = ConvertEvmAsset(d->asset);
      if (!asset) return nullptr;
      return Union::NewErc20TransferData(mojom::BlowfishERC20TransferData::New(
          ConvertAmount(d->amount), ConvertCounterparty(d->counterparty), std::move(asset)));
    }
    case evm::EvmStateChangeKind::kNativeAssetTransfer: {
      auto d = evm::NativeAssetTransferData::FromValue(data);
      if (!d) return nullptr;
      auto asset = ConvertEvmAsset(d->asset);
      if (!asset) return nullptr;
      return Union::NewNativeAssetTransferData(mojom::BlowfishNativeAssetTransferData::New(
          ConvertAmount(d->amount), ConvertCounterparty(d->counterparty), std::move(asset)));
    }
    case evm::EvmStateChangeKind::kErc20Approval: {
      auto d = evm::Erc20ApprovalData::FromValue(data);
      if (!d) return nullptr;
      auto asset = ConvertEvmAsset(d->asset);
      if (!asset) return nullptr;
      // Both accounts come before the amount here, while the approval-for-all records take the
      // amount first.
      return Union::NewErc20ApprovalData(mojom::BlowfishERC20ApprovalData::New(
          ConvertAccount(d->owner), ConvertAccount(d->spender), ConvertAmount(d->amount),
          std::move(asset)));
    }
    case evm::EvmStateChangeKind::kErc721Transfer: {
      auto d = evm::Erc721TransferData::FromValue(data);
      if (!d) return nullptr;
      // Goes through ConvertNftAsset because the token id sits beside the asset in the reply but
      // inside it in the interface.
      auto asset = ConvertNftAsset(d->asset, d->token_id);
      if (!asset) return nullptr;
      // The counterparty precedes the metadata in this record; the ERC-1155 transfer has them the
      // other way round.
      return Union::NewErc721TransferData(mojom::BlowfishERC721TransferData::New(
          ConvertAmount(d->amount), ConvertCounterparty(d->counterparty),
          ConvertMetadata(d->metadata), std::move(asset)));
    }
    case evm::EvmStateChangeKind::kErc721Approval: {
      auto d = evm::Erc721ApprovalData::FromValue(data);
      if (!d) return nullptr;
      auto asset = ConvertNftAsset(d->asset, d->token_id);
      if (!asset) return nullptr;
      // Owner comes before spender. Both are the same type, so swapping them would compile and
      // show the approval reversed.
      return Union::NewErc721ApprovalData(mojom::BlowfishERC721ApprovalData::New(
          ConvertAmount(d->amount), ConvertMetadata(d->metadata), ConvertAccount(d->owner),
          ConvertAccount(d->spender), std::move(asset)));
    }
    case evm::EvmStateChangeKind::kErc721ApprovalForAll: {
      auto d = evm::Erc721ApprovalForAllData::FromValue(data);
      if (!d) return nullptr;
      // An approval for all covers a collection and not one token, so the plain conversion is used
      // and no token id is set.
      auto asset = ConvertEvmAsset(d->asset);
      if (!asset) return nullptr;
      return Union::NewErc721ApprovalForAllData(mojom::BlowfishERC721ApprovalForAllData::New(
          ConvertAmount(d->amount), ConvertAccount(d->owner), ConvertAccount(d->spender),
          std::move(asset)));
    }
    case evm::EvmStateChangeKind::kErc1155Transfer: {
      auto d = evm::Erc1155TransferData::FromValue(data);
      if (!d) return nullptr;
      // As with ERC-721, the id belongs to one token, so it is read and must be text or null.
      auto asset = ConvertNftAsset(d->asset, d->token_id);
      if (!asset) return nullptr;
      return Union::NewErc1155TransferData(mojom::BlowfishERC1155TransferData::New(
          ConvertAmount(d->amount), ConvertMetadata(d->metadata),
          ConvertCounterparty(d->counterparty), std::move(asset)));
    }
    case evm::EvmStateChangeKind::kErc1155ApprovalForAll: {
      auto d = evm::Erc1155ApprovalForAllData::FromValue(data);
      if (!d) return nullptr;
      auto asset = ConvertEvmAsset(d->asset);
      if (!asset) return nullptr;
      return Union::NewErc1155ApprovalForAllData(mojom::BlowfishERC1155ApprovalForAllData::New(
          ConvertAmount(d->amount), ConvertAccount(d->owner), ConvertAccount(d->spender),
          std::move(asset)));
    }
    // The interface has no record for collection-wide transfers, so a reply
    // holding one cannot be shown faithfully.
    case evm::EvmStateChangeKind::kAnyNftFromCollectionTransfer:
    // Null from here makes ConvertAll fail, and with it the whole scan reply.
    case evm::EvmStateChangeKind::kNone:
      return nullptr;
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler that
  // checks enum switches can point out a newly added kind.
  return nullptr;
}

mojom::BlowfishEVMStateChangePtr ConvertEvmStateChange(const base::Value& value) {
  if (!value.is_dict()) return nullptr;
  std::optional<evm::EvmStateChange> change = evm::EvmStateChange::FromValue(value.GetDict());
  // The reader leaves the kind's own data as a plain value, so its type is checked before GetDict,
  // which requires a dictionary.
  if (!change || !change->data.is_dict()) return nullptr;
  auto data = ConvertEvmData(change->kind, change->data.GetDict());
  if (!data) return nullptr;
  // The reader's kinds are the interface's, one higher.
  const auto kind = static_cast<mojom::BlowfishEVMRawInfoKind>(static_cast<int>(change->kind) - 1);
  return mojom::BlowfishEVMStateChange::New(
      change->human_readable_diff,
      mojom::BlowfishEVMStateChangeRawInfo::New(kind, std::move(data)));
}

// ---- Solana ----

// "digits" by the strict unsigned conversion ("+"? and decimal digits
// within 64 bits); null otherwise.
mojom::BlowfishSolanaDiffPtr ConvertSolanaDiff(const sol::SolanaDiff& diff) {
  uint64_t digits = 0;
  // The sign travels separately, so "-5" is rejected. So is 18446744073709551616, one past the
  // largest 64-bit value, instead of wrapping to 0.
  if (!base::StringToUint64(diff.digits, &digits)) return nullptr;
  // Every sign other than kPlus becomes kMinus.
  return mojom::BlowfishSolanaDiff::New(diff.sign == sol::DiffSign::kPlus
                                            ? mojom::BlowfishDiffSign::kPlus
                                            : mojom::BlowfishDiffSign::kMinus,
                                        digits);
}

// Has no failure result: an absent, null, non-text or unrecognised standard becomes kUnknown, and
// the asset is kept.
mojom::BlowfishMetaplexTokenStandard ConvertTokenStandard(const std::optional<base::Value>& value) {
  using Standard = evm::MetaplexTokenStandard;
  if (!value || !value->is_string()) return mojom::BlowfishMetaplexTokenStandard::kUnknown;
  switch (evm::ParseMetaplexTokenStandard(value->GetString())) {
    case Standard::kNonFungible:
      return mojom::BlowfishMetaplexTokenStandard::kNonFungible;
    case Standard::kFungibleAsset:
      return mojom::BlowfishMetaplexTokenStandard::kFungibleAsset;
    case Standard::kFungible:
      return mojom::BlowfishMetaplexTokenStandard::kFungible;
    case Standard::kNonFungibleEdition:
      return mojom::BlowfishMetaplexTokenStandard::kNonFungibleEdition;
    case Standard::kUnknown:
    case Standard::kNone:
      break;
  }
  return mojom::BlowfishMetaplexTokenStandard::kUnknown;
}

mojom::BlowfishSolanaAssetPtr ConvertSolanaAsset(const sol::SolanaSimulationAsset& asset) {
  auto result = mojom::BlowfishSolanaAsset::New();
  result->symbol = asset.symbol;
  result->name = asset.name;
  // An asset without a mint gets an empty text, so the interface does not tell an absent mint from
  // an empty one.
  result->mint = asset.mint.value_or(std::string());
  // Decimals are required here, while the Ethereum asset lets them be absent and uses 0.
  if (!base::StringToInt(asset.decimals, &result->decimals)) return nullptr;
  if (asset.image_url && asset.image_url->is_string()) result->image_url = asset.image_url->GetString();
  result->price = ConvertPrice(asset.price);
  result->metaplex_token_standard = ConvertTokenStandard(asset.metaplex_token_standard);
  return result;
}

// Staker first, then withdrawer; both have the same type, so the compiler would not notice a swap.
mojom::BlowfishSolanaStakeAuthoritiesPtr ConvertAuthorities(const sol::StakeAuthorities& a) {
  return mojom::BlowfishSolanaStakeAuthorities::New(a.staker, a.withdrawer);
}

mojom::BlowfishSolanaStateChangeRawInfoDataUnionPtr ConvertSolanaData(
    sol::SolanaStateChangeKind kind,
    const base::Value::Dict& data) {
  using Union = mojom::BlowfishSolanaStateChangeRawInfoDataUnion;
  // Works like ConvertEvmData, but the transfers and the approval carry a signed difference in
  // place of before and after amounts. Asset and difference are both converted first and tested
  // together; either one being null rejects the change.
  switch (kind) {
    case sol::SolanaStateChangeKind::kSolTransfer: {
      auto d = sol::SolTransferData::FromValue(data);
      if (!d) return nullptr;
      auto asset = ConvertSolanaAsset(d->asset);
      auto diff = ConvertSolanaDiff(d->diff);
      if (!asset || !diff) return nullptr;
      return Union::NewSolTransferData(
          mojom::BlowfishSOLTransferData::New(std::move(asset), std::move(diff)));
    }
    case sol::SolanaStateChangeKind::kSplTransfer: {
      auto d = sol::SplTransferData::FromValue(data);
      if (!d) return nullptr;
      auto asset = ConvertSolanaAsset(d->asset);
      auto diff = ConvertSolanaDiff(d->diff);
      if (!asset || !diff) return nullptr;
      // The counterparty is the lenient part: null and any value that is not text both become
      // empty, and the transfer is still shown.
      return Union::NewSplTransferData(mojom::BlowfishSPLTransferData::New(
          std::move(asset), std::move(diff),
          ParseNullableText(d->counterparty).value_or(std::string())));
    }
    case sol::SolanaStateChangeKind::kSplApproval: {
      auto d = sol::SplApprovalData::FromValue(data);
      if (!d) return nullptr;
      auto asset = ConvertSolanaAsset(d->asset);
      auto diff = ConvertSolanaDiff(d->diff);
      if (!asset || !diff) return nullptr;
      return Union::NewSplApprovalData(
          mojom::BlowfishSPLApprovalData::New(d->delegate, std::move(asset), std::move(diff)));
    }
    case sol::SolanaStateChangeKind::kSolStakeAuthorityChange: {
      auto d = sol::SolStakeAuthorityChangeData::FromValue(data);
      if (!d) return nullptr;
      auto asset = ConvertSolanaAsset(d->asset);
      uint64_t staked = 0;
      // The staked amount must fit an unsigned 64-bit integer. This record has no difference, so
      // the amount stands alone.
      if (!asset || !base::StringToUint64(d->sol_staked, &staked)) return nullptr;
      // Current authorities come before future ones; the two arguments share a type, so their
      // order decides which side is shown as the change.
      return Union::NewSolStakeAuthorityChangeData(mojom::BlowfishSOLStakeAuthorityChangeData::New(
          d->stake_account, ConvertAuthorities(d->current_authorities),
          ConvertAuthorities(d->future_authorities), std::move(asset), staked));
    }
    // No record carries an owner change; such a reply cannot be shown.
    case sol::SolanaStateChangeKind::kUserAccountOwnerChange:
    case sol::SolanaStateChangeKind::kNone:
      return nullptr;
  }
  return nullptr;
}

mojom::BlowfishSolanaStateChangePtr ConvertSolanaStateChange(const base::Value& value) {
  if (!value.is_dict()) return nullptr;
  std::optional<sol::SolanaStateChange> change = sol::SolanaStateChange::FromValue(value.GetDict());
  // Kind and data sit one level deeper than in the Ethereum change, under raw_info.
  if (!change || !change->raw_info.data.is_dict()) return nullptr;
  auto data = ConvertSolanaData(change->raw_info.kind, change->raw_info.data.GetDict());
  if (!data) return nullptr;
  // The reader's values are one above the interface's, as for the Ethereum kinds, and kNone was
  // already turned away by the null data.
  const auto kind =
      static_cast<mojom::BlowfishSolanaRawInfoKind>(static_cast<int>(change->raw_info.kind) - 1);
  // Whatever is not kCredit becomes kDebit, so the interface has no neutral colour.
  const auto color = change->suggested_color == sol::SuggestedColor::kCredit
                         ? mojom::BlowfishSuggestedColor::kCredit
                         : mojom::BlowfishSuggestedColor::kDebit;
  return mojom::BlowfishSolanaStateChange::New(
      change->human_readable_diff, color,
      mojom::BlowfishSolanaStateChangeRawInfo::New(kind, std::move(data)));
}

// The state changes of `list` converted by `convert`; none when one fails.
template <typename Ptr, typename Convert>
std::optional<std::vector<Ptr>> ConvertAll(const base::Value::List& list, Convert convert) {
  std::vector<Ptr> out;
  out.reserve(list.size());
  for (const base::Value& element : list) {
    Ptr change = convert(element);
    if (!change) return std::nullopt;
    out.push_back(std::move(change));
  }
  return out;
}

}  // namespace

// The match is exact and case-sensitive; any text but these two, including a lower-case "block",
// becomes kNone.
mojom::BlowfishSuggestedAction ConvertSuggestedAction(std::string_view action) {
  if (action == "BLOCK") return mojom::BlowfishSuggestedAction::kBlock;
  if (action == "WARN") return mojom::BlowfishSuggestedAction::kWarn;
  return mojom::BlowfishSuggestedAction::kNone;
}

std::vector<mojom::BlowfishWarningPtr> ConvertWarnings(
    const std::vector<evm::Warning>& warnings) {
  std::vector<mojom::BlowfishWarningPtr> out;
  out.reserve(warnings.size());
  for (const evm::Warning& warning : warnings) {
    // A kind of 0 wraps around to the largest size_t, so the one bounds check below covers both
    // ends: 0 fails it as a huge index, and 37 fails it as index 36 of a table of 36.
    const size_t index = static_cast<size_t>(warning.kind) - 1;
    const int kind = index < kWarningKindValues.size() ? kWarningKindValues[index] : kUnknownWarning;
    // Each warning yields one record even when its kind is unknown, so its severity and message
    // still reach the user.
    out.push_back(mojom::BlowfishWarning::New(
        warning.severity == evm::WarningSeverity::kCritical
            ? mojom::BlowfishWarningSeverity::kCritical
            : mojom::BlowfishWarningSeverity::kWarning,
        static_cast<mojom::BlowfishWarningKind>(kind), warning.message));
  }
  return out;
}

// Null stands for no price, whether the value is absent, not an object or does not read. Both
// asset conversions pass that null on instead of failing.
mojom::BlowfishPricePtr ConvertPrice(const base::Value& value) {
  if (!value.is_dict()) return nullptr;
  std::optional<evm::Price> price = evm::Price::FromValue(value.GetDict());
  if (!price) return nullptr;
  mojom::BlowfishAssetPriceSource source = mojom::BlowfishAssetPriceSource::kSimplehash;
  // The sources are mapped by name and not by a cast, so the order of the two enums does not
  // matter here.
  switch (price->source) {
    case evm::PriceSource::kSimplehash:
      source = mojom::BlowfishAssetPriceSource::kSimplehash;
      break;
    case evm::PriceSource::kDefillama:
      source = mojom::BlowfishAssetPriceSource::kDefillama;
      break;
    case evm::PriceSource::kCoingecko:
      source = mojom::BlowfishAssetPriceSource::kCoingecko;
      break;
    // Without a known source the price is dropped, though its amount may have been read.
    case evm::PriceSource::kNone:
      return nullptr;
  }
  return mojom::BlowfishPrice::New(source, price->updated_at, price->dollar_value_per_token);
}

// Keeps three outcomes apart: text gives itself, JSON null gives an empty text, and anything else
// gives none. Callers decide whether none is an error, as in ConvertNftAsset, or just empty, as
// for the SPL counterparty.
std::optional<std::string> ParseNullableText(const base::Value& value) {
  if (value.is_string()) return value.GetString();
  if (value.is_none()) return std::string();
  return std::nullopt;
}

const base::Value::List* FindAccountStateChanges(const base::Value& expected_state_changes,
                                                 std::string_view user_account) {
  if (!expected_state_changes.is_dict()) return nullptr;
  const base::Value::Dict& by_account = expected_state_changes.GetDict();
  // The exact spelling is tried first, then the lower-case one: for "0xAbC1" the second lookup
  // uses "0xabc1". A key whose value is not a list counts as not found and also leads to the
  // second lookup. The pointer refers into the argument, which must outlive its use.
  if (const base::Value::List* list = by_account.FindList(user_account)) return list;
  return by_account.FindList(base::ToLowerASCII(user_account));
}

mojom::BlowfishSolanaErrorKind ConvertSolanaErrorKind(std::string_view kind) {
  // The prefixes go first because such texts may carry more after the prefix:
  // "ERROR_PROCESSING_INSTRUCTION_2" equals no table entry, yet still gets its kind.
  if (kind.starts_with(kErrorProcessingInstructionPrefix)) {
    return mojom::BlowfishSolanaErrorKind::kErrorProcessingInstruction;
  }
  if (kind.starts_with(kDuplicateInstructionPrefix)) {
    return mojom::BlowfishSolanaErrorKind::kTransactionContainsADuplicateInstruction;
  }
  for (size_t i = 0; i < kSolanaErrorKinds.size(); ++i) {
    // Whole texts are compared, so "INSUFFICIENT_FUNDS_FOR_FEE" at 20 is not taken for
    // "INSUFFICIENT_FUNDS" at 19.
    if (kSolanaErrorKinds[i] == kind) return static_cast<mojom::BlowfishSolanaErrorKind>(i);
  }
  return mojom::BlowfishSolanaErrorKind::kUnknown;
}

// Reads the separate error form of a reply and yields its message; none tells the caller that the
// JSON does not have that form.
std::optional<std::string> ParseScanErrorResponse(const base::Value& json) {
  if (!json.is_dict()) return std::nullopt;
  sol::SimulationErrorResponse error;
  if (!sol::SimulationErrorResponse::Populate(json.GetDict(), error)) return std::nullopt;
  return error.error;
}

mojom::BlowfishEVMSimulationResultsPtr ParseEvmScanResponse(const base::Value& json,
                                                            std::string_view user_account) {
  // The reply format.
  if (!json.is_dict()) return nullptr;
  std::optional<evm::EvmSimulationResponse> reply =
      evm::EvmSimulationResponse::FromValue(json.GetDict());
  if (!reply) return nullptr;
  auto result = mojom::BlowfishEVMSimulationResults::New();
  // Action and warnings.
  result->action = ConvertSuggestedAction(reply->action);
  result->warnings = ConvertWarnings(reply->warnings);
  // The simulation error, when there is one.
  const base::Value& error = reply->simulation_results.error;
  // An object must read as an error, JSON null means the simulation had none, and any other type
  // rejects the reply. A reported error does not end the parse: the state changes below are still
  // required.
  if (error.is_dict()) {
    evm::EvmSimulationError parsed;
    if (!evm::EvmSimulationError::Populate(error.GetDict(), parsed)) return nullptr;
    result->error = mojom::BlowfishEVMError::New(
        static_cast<mojom::BlowfishEVMErrorKind>(static_cast<int>(parsed.kind) - 1),
        parsed.human_readable_error);
  } else if (!error.is_none()) {
    return nullptr;
  }
  // The user account's state changes, each of which must read.
  const base::Value::List* changes =
      FindAccountStateChanges(reply->simulation_results.expected_state_changes, user_account);
  // An account without a list fails the reply, so "nothing changes" is reported only when the
  // reply holds an empty list for that account.
  if (!changes) return nullptr;
  auto converted =
      ConvertAll<mojom::BlowfishEVMStateChangePtr>(*changes, &ConvertEvmStateChange);
  if (!converted) return nullptr;
  // Set last, after every step that can fail, so a returned result has its full list.
  result->expected_state_changes = std::move(*converted);
  return result;
}

// Mirrors ParseEvmScanResponse, with two differences in the reply: the error and the state changes
// are members of the reply itself, not of a nested results object, and the error kind is a text
// that is looked up instead of an enum value to shift.
mojom::BlowfishSolanaSimulationResultsPtr ParseSolanaScanResponse(const base::Value& json,
                                                                  std::string_view user_account) {
  // The reply format.
  if (!json.is_dict()) return nullptr;
  std::optional<sol::SolanaSimulationResponse> reply =
      sol::SolanaSimulationResponse::FromValue(json.GetDict());
  if (!reply) return nullptr;
  auto result = mojom::BlowfishSolanaSimulationResults::New();
  // Action and warnings.
  result->action = ConvertSuggestedAction(reply->action);
  result->warnings = ConvertWarnings(reply->warnings);
  // The simulation error, when there is one.
  if (reply->error.is_dict()) {
    std::optional<sol::SolanaSimulationError> error =
        sol::SolanaSimulationError::FromValue(reply->error.GetDict());
    // An error object that does not read rejects the reply, but one with an unfamiliar kind is
    // kept as kUnknown with its readable message.
    if (!error) return nullptr;
    result->error = mojom::BlowfishSolanaError::New(ConvertSolanaErrorKind(error->kind),
                                                   error->human_readable_error);
  } else if (!reply->error.is_none()) {
    return nullptr;
  }
  // The user account's state changes, each of which must read.
  const base::Value::List* changes =
      FindAccountStateChanges(reply->expected_state_changes, user_account);
  // The list belongs to the reply held above, which lives until the return, so the pointer stays
  // valid through the conversion.
  if (!changes) return nullptr;
  auto converted =
      ConvertAll<mojom::BlowfishSolanaStateChangePtr>(*changes, &ConvertSolanaStateChange);
  if (!converted) return nullptr;
  result->expected_state_changes = std::move(*converted);
  return result;
}

}  // namespace talvex_wallet
