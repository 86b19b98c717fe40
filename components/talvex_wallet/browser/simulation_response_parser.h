// The transaction-scanning proxy's replies as the records the wallet pages
// show before a transaction is approved: the suggested action, warnings, an
// optional simulation error and the user account's expected state changes.
// Every reply has passed the scan reply conversion first, so its numbers
// are texts. A reply is read all or nothing: any member that breaks the
// rules makes the whole reply unreadable (no result). Nothing is logged.
//
// Pure functions; any sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SIMULATION_RESPONSE_PARSER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SIMULATION_RESPONSE_PARSER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/browser/replies/evm_simulation_replies.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

// The scan of an Ethereum-family transaction; null when unreadable.
zelko_wallet::mojom::BlowfishEVMSimulationResultsPtr ParseEvmScanResponse(
    const base::Value& json,
    std::string_view user_account);

// The scan of a Solana request; null when unreadable.
zelko_wallet::mojom::BlowfishSolanaSimulationResultsPtr ParseSolanaScanResponse(
    const base::Value& json,
    std::string_view user_account);

// The proxy's own error text: a dictionary whose "error" is a text; none
// otherwise.
std::optional<std::string> ParseScanErrorResponse(const base::Value& json);

// The pieces both scan kinds share.
// "BLOCK" and "WARN" name their actions; every other text is kNone.
zelko_wallet::mojom::BlowfishSuggestedAction ConvertSuggestedAction(std::string_view action);
std::vector<zelko_wallet::mojom::BlowfishWarningPtr> ConvertWarnings(
    const std::vector<evm_simulation_replies::Warning>& warnings);
// Null for anything but a price object whose three members read; never a
// failure of the reply.
zelko_wallet::mojom::BlowfishPricePtr ConvertPrice(const base::Value& value);
// A text gives itself, null the empty text, anything else none.
std::optional<std::string> ParseNullableText(const base::Value& value);
// The state-change list stored under the user account, looked up as given
// and then in ASCII lower case; null when neither is a list.
const base::Value::List* FindAccountStateChanges(const base::Value& expected_state_changes,
                                                 std::string_view user_account);

// Never fails: an unmatched text is kUnknown.
zelko_wallet::mojom::BlowfishSolanaErrorKind ConvertSolanaErrorKind(std::string_view kind);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SIMULATION_RESPONSE_PARSER_H_
