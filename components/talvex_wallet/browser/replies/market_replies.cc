/*
 * Fills the market and on-ramp records from parsed JSON. Each FromValue refuses a value that is
 * not a dictionary and then runs the record's Populate; reading the payload list in turn runs
 * CoinMarketEntry::Populate on its elements.
 */
#include "components/talvex_wallet/browser/replies/market_replies.h"

#include "components/talvex_wallet/browser/replies/reply_reader.h"

namespace talvex_wallet::market_replies {

using replies::Required;

// The && chain stops at the first absent or wrong-kind member, so a refused entry can be partly
// filled: without "market_cap", the four texts before it are already set. FromValue drops such a
// record.
bool CoinMarketEntry::Populate(const base::Value::Dict& dict, CoinMarketEntry& out) {
  return Required(dict, "id", out.id) && Required(dict, "symbol", out.symbol) &&
         Required(dict, "name", out.name) && Required(dict, "image", out.image) &&
         Required(dict, "market_cap", out.market_cap) &&
         Required(dict, "market_cap_rank", out.market_cap_rank) &&
         Required(dict, "current_price", out.current_price) &&
         Required(dict, "price_change_24h", out.price_change_24h) &&
         Required(dict, "price_change_percentage_24h", out.price_change_percentage_24h) &&
         Required(dict, "total_volume", out.total_volume);
}

bool CoinMarketsResponse::Populate(const base::Value::Dict& dict, CoinMarketsResponse& out) {
  return Required(dict, "payload", out.payload);
}

std::optional<CoinMarketsResponse> CoinMarketsResponse::FromValue(const base::Value& value) {
  return replies::FromAnyValue<CoinMarketsResponse>(value);
}

bool OnRampUrlResponse::Populate(const base::Value::Dict& dict, OnRampUrlResponse& out) {
  return Required(dict, "url", out.url);
}

std::optional<OnRampUrlResponse> OnRampUrlResponse::FromValue(const base::Value& value) {
  return replies::FromAnyValue<OnRampUrlResponse>(value);
}

}  // namespace talvex_wallet::market_replies
