/*
 * Turns the transaction-scanning service's JSON replies into typed records in stages.
 * EvmSimulationResponse::FromValue reads the action, the warnings and the simulation results, but
 * keeps the state changes and the error as raw values. EvmStateChange::FromValue reads one state
 * change and in turn keeps its data raw, for the FromValue of the record that its kind selects.
 * Enumerated texts become enum values by their place in a declared array, so the arrays here and
 * the enums in the header must keep the same order.
 */
#include "components/talvex_wallet/browser/replies/evm_simulation_replies.h"

#include <array>

#include "components/talvex_wallet/browser/replies/reply_reader.h"

namespace talvex_wallet::evm_simulation_replies {

using replies::Optional;
using replies::Required;

using replies::ParseDeclared;


WarningSeverity ParseReplyEnum(std::string_view text, WarningSeverity) {
  // The value is the text's place in the array plus one: "CRITICAL" gives 1, kCritical, and
  // "WARNING" gives 2, kWarning; any other text gives 0, kNone. The unnamed enum parameter is
  // there for overload resolution, since functions cannot differ by return type alone.
  return ParseDeclared<WarningSeverity>(text, std::array<std::string_view, 2>{"CRITICAL", "WARNING"});
}

WarningKind ParseReplyEnum(std::string_view text, WarningKind) {
  // Must follow WarningKind entry for entry, since only the position links a text to its value:
  // "FORTA" is 13th here and kForta is 13. The list is not fully alphabetical
  // ("TRANSFER_TO_MINT_ACCOUNT" comes after "USER_ACCOUNT_OWNER_CHANGE"), so sorting it would
  // shift kinds. A new kind goes at the same place in both, with 38 raised to match.
  static constexpr std::array<std::string_view, 38> kDeclared = {
      "APPROVAL_TO_E_O_A",
      "BLOCKLISTED_DOMAIN_CROSS_ORIGIN",
      "BLUR_BULK_ORDER_NOT_ON_BLUR",
      "BLUR_V2_ORDER_NOT_ON_BLUR",
      "BULK_APPROVALS_REQUEST",
      "COMPROMISED_AUTHORITY_UPGRADE",
      "COPY_CAT_DOMAIN",
      "COPY_CAT_IMAGE_UNRESPONSIVE_DOMAIN",
      "DANGLING_APPROVAL",
      "DEBUGGER_PAUSED",
      "DURABLE_NONCE",
      "ETH_SIGN_TX_HASH",
      "FORTA",
      "IMBALANCED_DOLLAR_VALUE",
      "KNOWN_MALICIOUS",
      "MALICIOUS_PACKAGES",
      "MULTI_COPY_CAT_DOMAIN",
      "NEW_DOMAIN",
      "PERMIT_NO_EXPIRATION",
      "PERMIT_UNLIMITED_ALLOWANCE",
      "POISONED_ADDRESS",
      "REFERENCED_OFAC_ADDRESS",
      "SEMI_TRUSTED_BLOCKLIST_DOMAIN",
      "SET_OWNER_AUTHORITY",
      "SUSPECTED_MALICIOUS",
      "TOO_MANY_TRANSACTIONS",
      "TRADE_FOR_NOTHING",
      "TRANSFERRING_ERC20_TO_OWN_CONTRACT",
      "TRANSFERRING_TOO_MUCH_SOL",
      "TRANSFERS_MAJORITY_OF_YOUR_SOL",
      "TRUSTED_BLOCKLIST_DOMAIN",
      "UNLIMITED_ALLOWANCE_TO_NFTS",
      "UNUSUAL_GAS_CONSUMPTION",
      "USER_ACCOUNT_OWNER_CHANGE",
      "TRANSFER_TO_MINT_ACCOUNT",
      "WHITELISTED_DOMAIN_CROSS_ORIGIN",
      "YAKOA_NFT_IP_INFRINGEMENT",
      "RELIABLE_SIMULATION_NOT_POSSIBLE",
  };
  return ParseDeclared<WarningKind>(text, kDeclared);
}

EvmStateChangeKind ParseReplyEnum(std::string_view text, EvmStateChangeKind) {
  // The fourth text, "ERC721_TRANSFER", gives kErc721Transfer, 4. The kind decides how data is
  // read later, so a shifted entry would lead to the wrong record.
  return ParseDeclared<EvmStateChangeKind>(
      text, std::array<std::string_view, 9>{
                "ERC20_TRANSFER", "ERC20_APPROVAL", "NATIVE_ASSET_TRANSFER", "ERC721_TRANSFER",
                "ERC721_APPROVAL", "ERC721_APPROVAL_FOR_ALL", "ERC1155_TRANSFER",
                "ERC1155_APPROVAL_FOR_ALL", "ANY_NFT_FROM_COLLECTION_TRANSFER"});
}

EvmAccountKind ParseReplyEnum(std::string_view text, EvmAccountKind) {
  return ParseDeclared<EvmAccountKind>(text, std::array<std::string_view, 1>{"ACCOUNT"});
}

EvmSimulationErrorKind ParseReplyEnum(std::string_view text, EvmSimulationErrorKind) {
  return ParseDeclared<EvmSimulationErrorKind>(
      text, std::array<std::string_view, 4>{"TRANSACTION_REVERTED", "TRANSACTION_ERROR",
                                            "SIMULATION_FAILED", "UNKNOWN_ERROR"});
}

PriceSource ParseReplyEnum(std::string_view text, PriceSource) {
  return ParseDeclared<PriceSource>(
      text, std::array<std::string_view, 3>{"Simplehash", "Defillama", "Coingecko"});
}

MetaplexTokenStandard ParseMetaplexTokenStandard(std::string_view text) {
  // Not one of the ParseReplyEnum overloads, so callers pass the text alone. "unknown" gives 5,
  // kUnknown, which stays distinct from the 0 of an undeclared text.
  return ParseDeclared<MetaplexTokenStandard>(
      text, std::array<std::string_view, 5>{"non_fungible", "fungible_asset", "fungible",
                                            "non_fungible_edition", "unknown"});
}

bool Warning::Populate(const base::Value::Dict& dict, Warning& out) {
  return Required(dict, "severity", out.severity) && Required(dict, "kind", out.kind) &&
         Required(dict, "message", out.message);
}

bool PopulateWarningList(const base::Value::List& list, std::vector<Warning>& out) {
  return replies::ReadList(list, out);
}

bool Price::Populate(const base::Value::Dict& dict, Price& out) {
  return Required(dict, "source", out.source) && Required(dict, "updatedAt", out.updated_at) &&
         Required(dict, "dollarValuePerToken", out.dollar_value_per_token);
}

std::optional<Price> Price::FromValue(const base::Value::Dict& dict) {
  return replies::FromDict<Price>(dict);
}

bool EvmSimulationResults::Populate(const base::Value::Dict& dict, EvmSimulationResults& out) {
  // Both members sit one level down. FindDict returns null when "aggregated" is absent or not a
  // dictionary, and testing the pointer first turns that into a refusal instead of a null
  // dereference.
  const base::Value::Dict* aggregated = dict.FindDict("aggregated");
  return aggregated && Required(*aggregated, "expectedStateChanges", out.expected_state_changes) &&
         Required(*aggregated, "error", out.error);
}

bool EvmSimulationResponse::Populate(const base::Value::Dict& dict, EvmSimulationResponse& out) {
  // Declared ahead of the return so that the && chain can assign it and then dereference it. The
  // order matters: PopulateWarningList may run only after FindList has given a non-null list.
  const base::Value::List* warnings = nullptr;
  return Required(dict, "action", out.action) && (warnings = dict.FindList("warnings")) &&
         PopulateWarningList(*warnings, out.warnings) &&
         Required(dict, "simulationResults", out.simulation_results);
}

std::optional<EvmSimulationResponse> EvmSimulationResponse::FromValue(
    const base::Value::Dict& dict) {
  return replies::FromDict<EvmSimulationResponse>(dict);
}

bool EvmSimulationError::Populate(const base::Value::Dict& dict, EvmSimulationError& out) {
  return Required(dict, "kind", out.kind) &&
         Required(dict, "humanReadableError", out.human_readable_error);
}

bool EvmStateChange::Populate(const base::Value::Dict& dict, EvmStateChange& out) {
  // Assigned inside the chain below, before kind and data are read through it. A missing "rawInfo"
  // therefore refuses the state change.
  const base::Value::Dict* raw_info = nullptr;
  return Required(dict, "humanReadableDiff", out.human_readable_diff) &&
         (raw_info = dict.FindDict("rawInfo")) && Required(*raw_info, "kind", out.kind) &&
         Required(*raw_info, "data", out.data);
}

std::optional<EvmStateChange> EvmStateChange::FromValue(const base::Value::Dict& dict) {
  return replies::FromDict<EvmStateChange>(dict);
}

bool EvmAmount::Populate(const base::Value::Dict& dict, EvmAmount& out) {
  return Required(dict, "after", out.after) && Required(dict, "before", out.before);
}

bool EvmAccount::Populate(const base::Value::Dict& dict, EvmAccount& out) {
  return Required(dict, "kind", out.kind) && Required(dict, "address", out.address);
}

bool EvmNftMetadata::Populate(const base::Value::Dict& dict, EvmNftMetadata& out) {
  return Required(dict, "rawImageUrl", out.raw_image_url);
}

bool EvmAsset::Populate(const base::Value::Dict& dict, EvmAsset& out) {
  // address and price must be present for the native asset too, since NativeAssetTransferData uses
  // this same struct. The optional members may be left out.
  return Required(dict, "address", out.address) && Optional(dict, "symbol", out.symbol) &&
         Optional(dict, "name", out.name) && Optional(dict, "collection", out.collection) &&
         Optional(dict, "decimals", out.decimals) && Optional(dict, "verified", out.verified) &&
         Optional(dict, "lists", out.lists) && Optional(dict, "imageUrl", out.image_url) &&
         Required(dict, "price", out.price);
}

std::optional<Erc20TransferData> Erc20TransferData::FromValue(const base::Value::Dict& dict) {
  // The data records have no Populate; their readers are lambdas handed to ReadWith. counterparty
  // is taken as a raw value, so its shape is not checked, while amount and asset must read as
  // structs.
  return replies::ReadWith<Erc20TransferData>(dict, [](const base::Value::Dict& d, Erc20TransferData& o) {
    return Required(d, "counterparty", o.counterparty) && Required(d, "amount", o.amount) &&
           Required(d, "asset", o.asset);
  });
}

std::optional<Erc20ApprovalData> Erc20ApprovalData::FromValue(const base::Value::Dict& dict) {
  return replies::ReadWith<Erc20ApprovalData>(dict, [](const base::Value::Dict& d, Erc20ApprovalData& o) {
    // Both parties must read as an EvmAccount, with kind and address, so a null owner or spender
    // refuses the record.
    return Required(d, "owner", o.owner) && Required(d, "spender", o.spender) &&
           Required(d, "amount", o.amount) && Required(d, "asset", o.asset);
  });
}

std::optional<NativeAssetTransferData> NativeAssetTransferData::FromValue(
    const base::Value::Dict& dict) {
  return replies::ReadWith<NativeAssetTransferData>(
      dict, [](const base::Value::Dict& d, NativeAssetTransferData& o) {
        return Required(d, "amount", o.amount) && Required(d, "asset", o.asset) &&
               Required(d, "counterparty", o.counterparty);
      });
}

std::optional<Erc721TransferData> Erc721TransferData::FromValue(const base::Value::Dict& dict) {
  return replies::ReadWith<Erc721TransferData>(dict, [](const base::Value::Dict& d, Erc721TransferData& o) {
    // metadata must be an object with rawImageUrl, whereas tokenId is taken raw and may be null.
    return Required(d, "amount", o.amount) && Required(d, "counterparty", o.counterparty) &&
           Required(d, "metadata", o.metadata) && Required(d, "tokenId", o.token_id) &&
           Required(d, "asset", o.asset);
  });
}

std::optional<Erc721ApprovalData> Erc721ApprovalData::FromValue(const base::Value::Dict& dict) {
  return replies::ReadWith<Erc721ApprovalData>(dict, [](const base::Value::Dict& d, Erc721ApprovalData& o) {
    return Required(d, "amount", o.amount) && Required(d, "metadata", o.metadata) &&
           Required(d, "owner", o.owner) && Required(d, "spender", o.spender) &&
           Required(d, "tokenId", o.token_id) && Required(d, "asset", o.asset);
  });
}

std::optional<Erc721ApprovalForAllData> Erc721ApprovalForAllData::FromValue(
    const base::Value::Dict& dict) {
  return replies::ReadWith<Erc721ApprovalForAllData>(
      dict, [](const base::Value::Dict& d, Erc721ApprovalForAllData& o) {
        // An approval for all covers the owner's whole holding in the contract, so no tokenId or
        // metadata is read.
        return Required(d, "amount", o.amount) && Required(d, "owner", o.owner) &&
               Required(d, "spender", o.spender) && Required(d, "asset", o.asset);
      });
}

std::optional<Erc1155TransferData> Erc1155TransferData::FromValue(
    const base::Value::Dict& dict) {
  return replies::ReadWith<Erc1155TransferData>(dict, [](const base::Value::Dict& d, Erc1155TransferData& o) {
    // Reads the same five members as Erc721TransferData, so the data alone cannot tell the two
    // apart; the caller has to go by the state change's kind.
    return Required(d, "amount", o.amount) && Required(d, "metadata", o.metadata) &&
           Required(d, "tokenId", o.token_id) && Required(d, "counterparty", o.counterparty) &&
           Required(d, "asset", o.asset);
  });
}

std::optional<Erc1155ApprovalForAllData> Erc1155ApprovalForAllData::FromValue(
    const base::Value::Dict& dict) {
  return replies::ReadWith<Erc1155ApprovalForAllData>(
      dict, [](const base::Value::Dict& d, Erc1155ApprovalForAllData& o) {
        // Reads the same members as Erc721ApprovalForAllData, so here too only the kind separates
        // them.
        return Required(d, "amount", o.amount) && Required(d, "owner", o.owner) &&
               Required(d, "spender", o.spender) && Required(d, "asset", o.asset);
      });
}

}  // namespace talvex_wallet::evm_simulation_replies
