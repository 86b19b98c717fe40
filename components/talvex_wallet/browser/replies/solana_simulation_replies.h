// Typed readers of the transaction-scanning service's replies for Solana
// transactions and of its short error reply (both scan kinds), under the
// rules of reply_reader.h; warnings and prices are the Ethereum-family
// reader's. Amounts arrive as texts (numbers are converted first). Pure
// functions.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_SOLANA_SIMULATION_REPLIES_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_SOLANA_SIMULATION_REPLIES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/browser/replies/evm_simulation_replies.h"

namespace talvex_wallet::solana_simulation_replies {

// kNone is what a field holds before it is read; no reply text maps to it. The order of the other
// enumerators must match the text list of the ParseReplyEnum overload.
enum class DiffSign { kNone, kPlus, kMinus };
enum class SuggestedColor { kNone, kCredit, kDebit };
// The kind tells the caller which data record to read. kUserAccountOwnerChange has no data record
// here, so such a change is read only as far as its raw data.
enum class SolanaStateChangeKind {
  kNone,
  kSolTransfer,
  kSplTransfer,
  kSplApproval,
  kSolStakeAuthorityChange,
  kUserAccountOwnerChange,
};

// The second argument serves only to pick the overload by enum type; its value is ignored.
DiffSign ParseReplyEnum(std::string_view text, DiffSign);
SuggestedColor ParseReplyEnum(std::string_view text, SuggestedColor);
SolanaStateChangeKind ParseReplyEnum(std::string_view text, SolanaStateChangeKind);

// Its members lie inside the root's "aggregated" object.
struct SolanaSimulationResponse {
  std::string action;
  std::vector<evm_simulation_replies::Warning> warnings;
  // A dictionary from account to a list of changes, or null. It is kept raw, so the caller must
  // check the kind at each level before reading a change.
  base::Value expected_state_changes;
  // The key is required; when the value is a dictionary, SolanaSimulationError::FromValue reads
  // it.
  base::Value error;
  static bool Populate(const base::Value::Dict& dict, SolanaSimulationResponse& out);
  static std::optional<SolanaSimulationResponse> FromValue(const base::Value::Dict& dict);
};

struct SolanaSimulationError {
  std::string kind;  // free text, unlike the Ethereum-family error kind
  std::string human_readable_error;
  static bool Populate(const base::Value::Dict& dict, SolanaSimulationError& out);
  static std::optional<SolanaSimulationError> FromValue(const base::Value::Dict& dict);
};

struct SolanaStateChangeRawInfo {
  SolanaStateChangeKind kind = SolanaStateChangeKind::kNone;
  // Unread data, whose form depends on kind; a successful read of the change says nothing about
  // it.
  base::Value data;
  static bool Populate(const base::Value::Dict& dict, SolanaStateChangeRawInfo& out);
};

struct SolanaStateChange {
  std::string human_readable_diff;
  SuggestedColor suggested_color = SuggestedColor::kNone;
  SolanaStateChangeRawInfo raw_info;
  static bool Populate(const base::Value::Dict& dict, SolanaStateChange& out);
  static std::optional<SolanaStateChange> FromValue(const base::Value::Dict& dict);
};

struct SolanaSimulationAsset {
  std::string symbol;
  std::string name;
  // Unset when the reply names no mint.
  std::optional<std::string> mint;
  // A text such as "9", not a number.
  std::string decimals;
  // Raw inside an optional, so both presence and kind need a check before it is used as a text.
  std::optional<base::Value> image_url;
  // Must be present, but of any kind at this stage; the Ethereum-family Price reader takes it when
  // it is a dictionary.
  base::Value price;
  // When it holds a text, evm_simulation_replies::ParseMetaplexTokenStandard turns that into an
  // enumerator.
  std::optional<base::Value> metaplex_token_standard;
  static bool Populate(const base::Value::Dict& dict, SolanaSimulationAsset& out);
};

struct SolanaDiff {
  // The direction is held here, apart from the digits, so both are needed to state a change in
  // balance.
  DiffSign sign = DiffSign::kNone;
  std::string digits;
  static bool Populate(const base::Value::Dict& dict, SolanaDiff& out);
};

struct StakeAuthorities {
  std::string staker;
  std::string withdrawer;
  static bool Populate(const base::Value::Dict& dict, StakeAuthorities& out);
};

struct SolTransferData {
  SolanaSimulationAsset asset;
  SolanaDiff diff;
  static std::optional<SolTransferData> FromValue(const base::Value::Dict& dict);
};
struct SplTransferData {
  SolanaSimulationAsset asset;
  SolanaDiff diff;
  // The key must be there, yet its value may be null, so check for a text before using it.
  base::Value counterparty;
  static std::optional<SplTransferData> FromValue(const base::Value::Dict& dict);
};
struct SplApprovalData {
  std::string delegate;
  SolanaDiff diff;
  SolanaSimulationAsset asset;
  static std::optional<SplApprovalData> FromValue(const base::Value::Dict& dict);
};
// Carries the authorities before and after the change as two full records; each needs both a
// staker and a withdrawer, even if only one of them differs.
struct SolStakeAuthorityChangeData {
  std::string stake_account;
  StakeAuthorities current_authorities;
  StakeAuthorities future_authorities;
  SolanaSimulationAsset asset;
  std::string sol_staked;
  static std::optional<SolStakeAuthorityChangeData> FromValue(const base::Value::Dict& dict);
};

// The short error reply of either scan kind.
struct SimulationErrorResponse {
  // May be empty after a successful read.
  std::string error;
  static bool Populate(const base::Value::Dict& dict, SimulationErrorResponse& out);
};

}  // namespace talvex_wallet::solana_simulation_replies

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_SOLANA_SIMULATION_REPLIES_H_
