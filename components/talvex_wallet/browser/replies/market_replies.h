// Typed readers of the price proxy's coin market list and its card on-ramp
// reply, under the rules of reply_reader.h. These bodies are read without
// turning numbers into strings, so the market figures are numbers: a
// double as is, an integer as the equal double, anything else refused.
// Pure functions.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_MARKET_REPLIES_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_MARKET_REPLIES_H_

#include <optional>
#include <string>
#include <vector>

#include "base/values.h"

namespace talvex_wallet::market_replies {

struct CoinMarketEntry {
  std::string id;
  std::string symbol;
  std::string name;
  std::string image;
  double market_cap = 0;                   // "market_cap"
  int market_cap_rank = 0;                 // "market_cap_rank": an integer only
  double current_price = 0;                // "current_price"
  double price_change_24h = 0;             // "price_change_24h"
  double price_change_percentage_24h = 0;  // "price_change_percentage_24h"
  double total_volume = 0;                 // "total_volume"

  static bool Populate(const base::Value::Dict& dict, CoinMarketEntry& out);
};

// All or nothing: one refused figure refuses the whole list.
struct CoinMarketsResponse {
  std::vector<CoinMarketEntry> payload;

  static bool Populate(const base::Value::Dict& dict, CoinMarketsResponse& out);
  static std::optional<CoinMarketsResponse> FromValue(const base::Value& value);
};

struct OnRampUrlResponse {
  std::string url;

  static bool Populate(const base::Value::Dict& dict, OnRampUrlResponse& out);
  static std::optional<OnRampUrlResponse> FromValue(const base::Value& value);
};

}  // namespace talvex_wallet::market_replies

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_MARKET_REPLIES_H_
