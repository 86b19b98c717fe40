// Readers of the swap providers' replies into the wallet's swap records.
// Every number of a reply has been turned into text before it is parsed
// (ConvertSwapResponseNumbers). Pure functions; a reply of the wrong shape
// is an empty result.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SWAP_RESPONSE_PARSER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SWAP_RESPONSE_PARSER_H_

#include <optional>
#include <string>

#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

// Every JSON number of `body` as a string; none for a body that is no JSON.
std::optional<std::string> ConvertSwapResponseNumbers(const std::string& body);

zelko_wallet::mojom::ZeroExQuotePtr ParseZeroExQuote(const base::Value& json,
                                                     bool expect_transaction);
zelko_wallet::mojom::ZeroExErrorPtr ParseZeroExError(const base::Value& json);
zelko_wallet::mojom::JupiterQuotePtr ParseJupiterQuote(const base::Value& json);
std::optional<std::string> ParseJupiterTransaction(const base::Value& json);
zelko_wallet::mojom::JupiterErrorPtr ParseJupiterError(const base::Value& json);
zelko_wallet::mojom::LiFiQuotePtr ParseLiFiQuote(const base::Value& json);
zelko_wallet::mojom::LiFiTransactionUnionPtr ParseLiFiTransaction(const base::Value& json);
zelko_wallet::mojom::LiFiErrorPtr ParseLiFiError(const base::Value& json);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SWAP_RESPONSE_PARSER_H_
