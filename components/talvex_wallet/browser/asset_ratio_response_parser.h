// Readers of the price proxy's replies (spot prices, price history, coin
// markets) and of the purchase-link flows (card provider's client token,
// card on-ramp session). Pure functions over the decoded reply value.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_RATIO_RESPONSE_PARSER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_RATIO_RESPONSE_PARSER_H_

#include <optional>
#include <string>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

// Appends one record per (from, to) pair, from-major; on a failure the
// records appended before it stay.
[[nodiscard]] bool ParseAssetPrice(const base::Value& json,
                                   const std::vector<std::string>& from_assets,
                                   const std::vector<std::string>& to_assets,
                                   std::vector<zelko_wallet::mojom::AssetPricePtr>* values);
[[nodiscard]] bool ParseAssetPriceHistory(
    const base::Value& json,
    std::vector<zelko_wallet::mojom::AssetTimePricePtr>* values);
std::optional<std::vector<zelko_wallet::mojom::CoinMarketPtr>> ParseCoinMarkets(
    const base::Value& json);
std::optional<std::string> ParseSardineAuthToken(const base::Value& json);
std::optional<std::string> ParseStripeBuyUrl(const base::Value& json);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_RATIO_RESPONSE_PARSER_H_
