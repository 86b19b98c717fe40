// Builders of the swap providers' requests: the proxies' base URLs per
// chain, the 0x query, the Jupiter quote query and swap body. Pure
// functions; a request that cannot be encoded is an empty optional.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SWAP_REQUEST_HELPER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SWAP_REQUEST_HELPER_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "url/gurl.h"

namespace talvex_wallet {

inline constexpr char kZeroExNativeAsset[] = "0xeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee";
inline constexpr char kWrappedSolMint[] = "So11111111111111111111111111111111111111112";

bool ZeroExSupportsChain(std::string_view chain_id);
bool IsIntentOnFillingChain(std::string_view chain_id);
bool LiFiSupportsChain(std::string_view chain_id);
// The chain's 0x proxy, the Jupiter proxy for Solana mainnet, else "".
std::string SwapBaseUrlForChain(std::string_view chain_id);
// Tests point every proxy at one loopback server (empty restores the
// build's).
void SetSwapBaseUrlForTesting(const std::string& base_url);

// The services key, for the product's own proxy hosts only.
std::map<std::string, std::string> MakeSwapRequestHeaders(const GURL& url);

GURL AppendZeroExQuoteQuery(const GURL& url,
                            const zelko_wallet::mojom::SwapQuoteParams& params,
                            const std::optional<std::string>& fee_param);
GURL MakeZeroExQuoteUrl(const zelko_wallet::mojom::SwapQuoteParams& params,
                        const std::string& fee_param);
GURL MakeZeroExTransactionUrl(const zelko_wallet::mojom::SwapQuoteParams& params,
                              const std::string& fee_param);
GURL MakeJupiterQuoteUrl(const zelko_wallet::mojom::SwapQuoteParams& params,
                         const std::string& fee_param);
GURL MakeJupiterSwapUrl(std::string_view chain_id);
std::optional<std::string> EncodeJupiterSwapBody(
    const zelko_wallet::mojom::JupiterTransactionParams& params);

// LiFi: "SOL" for Solana mainnet, else the decimal of a 64-bit chain id;
// and back ("SOL" or its number name, or decimal digits).
std::optional<std::string> ToLiFiChainId(std::string_view chain_id);
std::optional<std::string> FromLiFiChainId(std::string_view lifi_chain_id);
GURL MakeLiFiRoutesUrl();
GURL MakeLiFiStepTransactionUrl();
std::optional<std::string> EncodeLiFiRoutesBody(
    const zelko_wallet::mojom::SwapQuoteParams& params,
    const std::string& fee_param);
std::optional<base::Value::Dict> EncodeLiFiToken(const zelko_wallet::mojom::BlockchainToken& token);
std::optional<base::Value::Dict> EncodeLiFiStep(const zelko_wallet::mojom::LiFiStep& step);
std::optional<std::string> EncodeLiFiStepBody(const zelko_wallet::mojom::LiFiStep& step);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SWAP_REQUEST_HELPER_H_
