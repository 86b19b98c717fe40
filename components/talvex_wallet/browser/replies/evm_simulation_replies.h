// Typed readers of the transaction-scanning service's replies for
// Ethereum-family chains, under the rules of reply_reader.h, and the
// pieces the Solana scan replies share (warnings, prices, the Metaplex
// token standard). The service converts every JSON number into a string
// first, so amounts and decimals are texts. Pure functions.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_EVM_SIMULATION_REPLIES_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_EVM_SIMULATION_REPLIES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"

namespace talvex_wallet::evm_simulation_replies {

// Enumerations are numbered from 1 in declared order; 0 is none.
enum class WarningSeverity { kNone, kCritical, kWarning };
// Values 1 to 38 follow the text array in the matching ParseReplyEnum: kApprovalToEOA is 1 and
// kReliableSimulationNotPossible is 38. Inserting or moving an entry here without the same change
// there pairs the later texts with the wrong kinds.
enum class WarningKind {
  kNone,
  kApprovalToEOA,
  kBlocklistedDomainCrossOrigin,
  kBlurBulkOrderNotOnBlur,
  kBlurV2OrderNotOnBlur,
  kBulkApprovalsRequest,
  kCompromisedAuthorityUpgrade,
  kCopyCatDomain,
  kCopyCatImageUnresponsiveDomain,
  kDanglingApproval,
  kDebuggerPaused,
  kDurableNonce,
  kEthSignTxHash,
  kForta,
  kImbalancedDollarValue,
  kKnownMalicious,
  kMaliciousPackages,
  kMultiCopyCatDomain,
  kNewDomain,
  kPermitNoExpiration,
  kPermitUnlimitedAllowance,
  kPoisonedAddress,
  kReferencedOfacAddress,
  kSemiTrustedBlocklistDomain,
  kSetOwnerAuthority,
  kSuspectedMalicious,
  kTooManyTransactions,
  kTradeForNothing,
  kTransferringErc20ToOwnContract,
  kTransferringTooMuchSol,
  kTransfersMajorityOfYourSol,
  kTrustedBlocklistDomain,
  kUnlimitedAllowanceToNfts,
  kUnusualGasConsumption,
  kUserAccountOwnerChange,
  kTransferToMintAccount,
  kWhitelistedDomainCrossOrigin,
  kYakoaNftIpInfringement,
  kReliableSimulationNotPossible,
};
// Tells which record reads EvmStateChange::data: kErc20Approval, 2, goes with Erc20ApprovalData.
// Values 1 to 8 have such a record; kAnyNftFromCollectionTransfer, 9, has none of its own in this
// header.
enum class EvmStateChangeKind {
  kNone,
  kErc20Transfer,
  kErc20Approval,
  kNativeAssetTransfer,
  kErc721Transfer,
  kErc721Approval,
  kErc721ApprovalForAll,
  kErc1155Transfer,
  kErc1155ApprovalForAll,
  kAnyNftFromCollectionTransfer,
};
enum class EvmAccountKind { kNone, kAccount };
// kUnknownError, 4, stands for the declared text "UNKNOWN_ERROR"; it is not the fallback for
// undeclared texts, which is kNone.
enum class EvmSimulationErrorKind {
  kNone,
  kTransactionReverted,
  kTransactionError,
  kSimulationFailed,
  kUnknownError,
};
enum class PriceSource { kNone, kSimplehash, kDefillama, kCoingecko };
enum class MetaplexTokenStandard {
  kNone,
  kNonFungible,
  kFungibleAsset,
  kFungible,
  kNonFungibleEdition,
  kUnknown,
};

// The second argument is a tag: its value is ignored and its type picks the overload, so any value
// of the wanted enum will do. A new enum read this way needs its own overload.
WarningSeverity ParseReplyEnum(std::string_view text, WarningSeverity);
WarningKind ParseReplyEnum(std::string_view text, WarningKind);
EvmStateChangeKind ParseReplyEnum(std::string_view text, EvmStateChangeKind);
EvmAccountKind ParseReplyEnum(std::string_view text, EvmAccountKind);
EvmSimulationErrorKind ParseReplyEnum(std::string_view text, EvmSimulationErrorKind);
PriceSource ParseReplyEnum(std::string_view text, PriceSource);
// 0 for any undeclared text ("unknown" is declared, 5).
MetaplexTokenStandard ParseMetaplexTokenStandard(std::string_view text);

struct Warning {
  WarningSeverity severity = WarningSeverity::kNone;
  WarningKind kind = WarningKind::kNone;
  std::string message;
  static bool Populate(const base::Value::Dict& dict, Warning& out);
};
// Every element a dictionary whose three members read.
bool PopulateWarningList(const base::Value::List& list, std::vector<Warning>& out);

// Typed form of a price. EvmAsset keeps its price raw, so a caller that wants these members passes
// that dictionary to FromValue.
struct Price {
  PriceSource source = PriceSource::kNone;
  std::string updated_at;
  std::string dollar_value_per_token;
  static bool Populate(const base::Value::Dict& dict, Price& out);
  static std::optional<Price> FromValue(const base::Value::Dict& dict);
};

struct EvmSimulationResults {
  // Kept raw, with its elements unchecked, so a response can read even when a state change inside
  // it does not. The elements are read one by one with EvmStateChange::FromValue.
  base::Value expected_state_changes;  // "aggregated" / "expectedStateChanges"
  // Null is accepted, but the key must be present.
  base::Value error;                   // "aggregated" / "error"
  static bool Populate(const base::Value::Dict& dict, EvmSimulationResults& out);
};

struct EvmSimulationResponse {
  std::string action;
  // The "warnings" list is required, and one warning that does not read refuses the whole
  // response.
  std::vector<Warning> warnings;
  EvmSimulationResults simulation_results;
  static bool Populate(const base::Value::Dict& dict, EvmSimulationResponse& out);
  static std::optional<EvmSimulationResponse> FromValue(const base::Value::Dict& dict);
};

struct EvmSimulationError {
  EvmSimulationErrorKind kind = EvmSimulationErrorKind::kNone;
  std::string human_readable_error;
  static bool Populate(const base::Value::Dict& dict, EvmSimulationError& out);
};

// First half of a two-step read: FromValue takes data of any shape, so malformed data shows up
// only when the FromValue of the record chosen by kind returns std::nullopt.
struct EvmStateChange {
  std::string human_readable_diff;
  EvmStateChangeKind kind = EvmStateChangeKind::kNone;  // "rawInfo" / "kind"
  base::Value data;                                     // "rawInfo" / "data"
  static bool Populate(const base::Value::Dict& dict, EvmStateChange& out);
  static std::optional<EvmStateChange> FromValue(const base::Value::Dict& dict);
};

// Two separate texts, not a difference: for before "100" and after "70" the caller has to parse
// both and subtract to get 30.
struct EvmAmount {
  std::string after;
  std::string before;
  static bool Populate(const base::Value::Dict& dict, EvmAmount& out);
};

struct EvmAccount {
  EvmAccountKind kind = EvmAccountKind::kNone;
  std::string address;
  static bool Populate(const base::Value::Dict& dict, EvmAccount& out);
};

struct EvmNftMetadata {
  std::string raw_image_url;
  static bool Populate(const base::Value::Dict& dict, EvmNftMetadata& out);
};

struct EvmAsset {
  std::string address;
  // An optional raw value needs two checks: first that it is present, then that it holds the
  // expected type. The same goes for name, collection and image_url.
  std::optional<base::Value> symbol;
  std::optional<base::Value> name;
  std::optional<base::Value> collection;
  // Empty when the reply gives no decimals, which is not the same as "0".
  std::optional<std::string> decimals;
  // Three states: true, false, and empty when the reply does not say.
  std::optional<bool> verified;
  std::optional<std::vector<std::string>> lists;
  std::optional<base::Value> image_url;
  // The key is required but the value is unchecked, so test for a dictionary before calling
  // Price::FromValue.
  base::Value price;
  static bool Populate(const base::Value::Dict& dict, EvmAsset& out);
};

// The data record each state-change kind selects.
struct Erc20TransferData {
  // Raw, unlike the EvmAccount members of the approval records, so it can be null; check its type
  // before reading an address from it.
  base::Value counterparty;
  EvmAmount amount;
  EvmAsset asset;
  static std::optional<Erc20TransferData> FromValue(const base::Value::Dict& dict);
};
struct Erc20ApprovalData {
  EvmAccount owner;
  EvmAccount spender;
  EvmAmount amount;
  EvmAsset asset;
  static std::optional<Erc20ApprovalData> FromValue(const base::Value::Dict& dict);
};
struct NativeAssetTransferData {
  EvmAmount amount;
  EvmAsset asset;
  base::Value counterparty;
  static std::optional<NativeAssetTransferData> FromValue(const base::Value::Dict& dict);
};
struct Erc721TransferData {
  EvmAmount amount;
  base::Value counterparty;
  EvmNftMetadata metadata;
  // Raw, so the caller must check that it is a string before using it as one.
  base::Value token_id;
  EvmAsset asset;
  static std::optional<Erc721TransferData> FromValue(const base::Value::Dict& dict);
};
struct Erc721ApprovalData {
  EvmAmount amount;
  EvmNftMetadata metadata;
  EvmAccount owner;
  EvmAccount spender;
  base::Value token_id;
  EvmAsset asset;
  static std::optional<Erc721ApprovalData> FromValue(const base::Value::Dict& dict);
};
// Has no token_id, unlike Erc721ApprovalData, which concerns a single token.
struct Erc721ApprovalForAllData {
  EvmAmount amount;
  EvmAccount owner;
  EvmAccount spender;
  EvmAsset asset;
  static std::optional<Erc721ApprovalForAllData> FromValue(const base::Value::Dict& dict);
};
struct Erc1155TransferData {
  EvmAmount amount;
  EvmNftMetadata metadata;
  base::Value token_id;
  base::Value counterparty;
  EvmAsset asset;
  static std::optional<Erc1155TransferData> FromValue(const base::Value::Dict& dict);
};
// Kept as a type separate from Erc721ApprovalForAllData although the members match, so the token
// standard stays visible in the type after kind has been used.
struct Erc1155ApprovalForAllData {
  EvmAmount amount;
  EvmAccount owner;
  EvmAccount spender;
  EvmAsset asset;
  static std::optional<Erc1155ApprovalForAllData> FromValue(const base::Value::Dict& dict);
};

}  // namespace talvex_wallet::evm_simulation_replies

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_EVM_SIMULATION_REPLIES_H_
