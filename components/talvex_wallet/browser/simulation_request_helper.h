// What the transaction simulation service sends to the wallet's scanning
// proxy: which networks it scans, the URL and headers of a scan, the
// conversion every reply passes before it is read, and the JSON bodies of
// Ethereum-family and Solana scans. A builder that cannot build yields
// nothing.
//
// Pure functions (the request-changing ones change only their argument);
// any sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SIMULATION_REQUEST_HELPER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SIMULATION_REQUEST_HELPER_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "url/gurl.h"

namespace talvex_wallet {

// The origin a scan names for transactions the wallet itself started.
inline constexpr char kDefaultScanOrigin[] = "https://wallet.talvex-services.com";

// The body of a scan and the account whose state changes its reply lists.
struct ScanParams {
  std::string body;
  std::string user_account;
};

// Whether transactions of `chain_id` (exact text: lower-case hex, no
// leading zeros) on `coin` can be scanned.
bool IsScanSupportedNetwork(std::string_view chain_id, zelko_wallet::mojom::CoinType coin);
// Whether signed messages can be: the Ethereum networks but Base.
bool IsMessageScanSupportedNetwork(std::string_view chain_id, zelko_wallet::mojom::CoinType coin);

// "<base>/<network's scan path>/transactions?language=<language>"; the
// path is empty for a network that is not scanned.
GURL MakeScanUrl(std::string_view base_url,
                 std::string_view chain_id,
                 zelko_wallet::mojom::CoinType coin,
                 std::string_view language);

// "Content-Type", "X-Api-Version" and, for the product's own proxy hosts
// only, the services key.
std::map<std::string, std::string> MakeScanHeaders(const GURL& url);

// Every JSON number of a reply turned into its text; none for a body that
// is not UTF-8 or not JSON.
std::optional<std::string> ConvertScanReply(const std::string& body);

// {"origin": ...}: the page's origin, or the default scan origin for the
// wallet's own pages and requests without one.
base::Value::Dict MakeScanMetadata(const zelko_wallet::mojom::OriginInfoPtr& origin_info);

// None for a record without a sender or without Ethereum transaction data.
std::optional<ScanParams> MakeEvmScanParams(const zelko_wallet::mojom::TransactionInfoPtr& tx);
// None without a sender, or when a transaction cannot be encoded.
std::optional<ScanParams> MakeSolanaScanParams(
    const zelko_wallet::mojom::SolanaTransactionRequestUnionPtr& request);

// Base64 of the unsigned wire transaction: the signer count, 64 zero bytes
// per signer, the message. None for data that is not Solana's, that makes
// no message, or that has 256 signers or more.
std::optional<std::string> EncodeUnsignedSolanaTransaction(
    const zelko_wallet::mojom::TxDataUnionPtr& tx_data);

// Whether some Solana transaction of the request lacks a recent
// blockhash; none for a request holding data that is not Solana's (before
// an empty blockhash is met).
std::optional<bool> NeedsRecentBlockhash(
    const zelko_wallet::mojom::SolanaTransactionRequestUnionPtr& request);
// Sets `blockhash` in every Solana transaction of `request` that has none.
void FillRecentBlockhash(zelko_wallet::mojom::SolanaTransactionRequestUnion& request,
                         const std::string& blockhash);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SIMULATION_REQUEST_HELPER_H_
