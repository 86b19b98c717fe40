/*
 * Turns JSON replies about prices, markets and on-ramp purchases into wallet types, without
 * keeping state between calls. The two price parsers walk the dictionaries by hand through
 * TopLevelDict and Number and give prices as text made by DoubleToText; the market list and the
 * buy URL leave the checking of the reply's shape to the market_replies types. A reply that does
 * not fit yields false or nullopt.
 */
#include "components/talvex_wallet/browser/asset_ratio_response_parser.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "components/talvex_wallet/browser/replies/market_replies.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// The result points into `json` and is valid no longer than it.
const base::Value::Dict* TopLevelDict(const base::Value& json) {
  if (!json.is_dict()) {
    LOG(ERROR) << "Invalid response, could not parse JSON, JSON is not a dict";
    return nullptr;
  }
  return &json.GetDict();
}

// The shortest text that reads back as `value`: plain from 1e-6 up to
// 1e12, in exponent form with a sign beyond ("2.5e+12", "1e-7").
std::string DoubleToText(double value) {
  const double magnitude = std::fabs(value);
  // Infinities and NaN leave here too: NaN never equals itself, so the read-back test below could
  // not succeed for it.
  if (!std::isfinite(value) || magnitude < 1e12) {
    return base::NumberToString(value);
  }
  // Tries one more digit each time until the text reads back as the same double. For 2.5e12,
  // precision 0 gives a single digit, which reads back as another number, and precision 1 gives
  // "2.5e+12", which matches.
  for (int precision = 0; precision < 17; ++precision) {
    char text[40];
    snprintf(text, sizeof(text), "%.*e", precision, value);
    if (std::strtod(text, nullptr) == value) return text;
  }
  char text[40];
  snprintf(text, sizeof(text), "%.16e", value);
  return text;
}

// Integers are accepted and widened to double. An absent key, a JSON null and a number sent as a
// string all come out as nullopt, so callers need one test for all of them.
std::optional<double> Number(const base::Value* value) {
  if (!value || !(value->is_int() || value->is_double())) return std::nullopt;
  return value->GetDouble();
}

}  // namespace

bool ParseAssetPrice(const base::Value& json,
                     const std::vector<std::string>& from_assets,
                     const std::vector<std::string>& to_assets,
                     std::vector<mojom::AssetPricePtr>* values) {
  const base::Value::Dict* root = TopLevelDict(json);
  if (!root) return false;
  const base::Value::Dict* payload = root->FindDict("payload");
  if (!payload) return false;
  for (const std::string& from : from_assets) {
    // Ids with a full stop are read as paths, as the proxy nests them.
    const base::Value* from_value = payload->FindByDottedPath(from);
    // One missing asset fails the whole call. Pairs are appended as they are read, so after a
    // false return `values` may already hold earlier ones.
    if (!from_value || !from_value->is_dict()) return false;
    for (const std::string& to : to_assets) {
      std::optional<double> price = Number(from_value->GetDict().FindByDottedPath(to));
      // The change sits beside the price under a suffixed key. With "usd": 0.5 and
      // "usd_timeframe_change": -1.2, the entry gets the texts "0.5" and "-1.2"; a price without
      // its change is refused.
      std::optional<double> change =
          Number(from_value->GetDict().FindByDottedPath(to + "_timeframe_change"));
      if (!price || !change) return false;
      values->push_back(mojom::AssetPrice::New(from, to, DoubleToText(*price),
                                               DoubleToText(*change)));
    }
  }
  return true;
}

bool ParseAssetPriceHistory(const base::Value& json,
                            std::vector<mojom::AssetTimePricePtr>* values) {
  const base::Value::Dict* root = TopLevelDict(json);
  if (!root) return false;
  const base::Value::Dict* payload = root->FindDict("payload");
  const base::Value::List* prices = payload ? payload->FindList("prices") : nullptr;
  if (!prices) return false;
  for (const base::Value& pair : *prices) {
    // Each point is a list of time and price, in that order; further elements are ignored, and a
    // shorter list fails the whole reply.
    if (!pair.is_list() || pair.GetList().size() < 2) return false;
    std::optional<double> seconds_times_thousand = Number(&pair.GetList()[0]);
    std::optional<double> price = Number(&pair.GetList()[1]);
    if (!seconds_times_thousand || !price) return false;
    // Milliseconds -> microseconds (saturating) -> whole milliseconds.
    const double micros = *seconds_times_thousand * 1000;
    int64_t whole_micros;
    // Converting a NaN or an out-of-range double to int64_t is undefined in C++, so these cases
    // are settled before the cast. The upper test uses >= because the largest int64_t rounds up to
    // 2^63 as a double, which no longer fits.
    if (std::isnan(micros)) {
      whole_micros = 0;
    } else if (micros >= static_cast<double>(std::numeric_limits<int64_t>::max())) {
      whole_micros = std::numeric_limits<int64_t>::max();
    } else if (micros <= static_cast<double>(std::numeric_limits<int64_t>::min())) {
      whole_micros = std::numeric_limits<int64_t>::min();
    } else {
      whole_micros = static_cast<int64_t>(micros);
    }
    // Integer division drops the part below a millisecond: 1500.7 becomes 1500700 microseconds and
    // then 1500 milliseconds.
    const int64_t millis = whole_micros / 1000;
    values->push_back(mojom::AssetTimePrice::New(
        base::Time::UnixEpoch() + base::Milliseconds(millis), DoubleToText(*price)));
  }
  return true;
}

std::optional<std::vector<mojom::CoinMarketPtr>> ParseCoinMarkets(const base::Value& json) {
  std::optional<market_replies::CoinMarketsResponse> reply =
      market_replies::CoinMarketsResponse::FromValue(json);
  if (!reply) return std::nullopt;
  std::vector<mojom::CoinMarketPtr> markets;
  // An empty payload gives an empty list, which callers can tell from the nullopt of a reply that
  // did not parse.
  for (const market_replies::CoinMarketEntry& entry : reply->payload) {
    markets.push_back(mojom::CoinMarket::New(
        entry.id, entry.symbol, entry.name, entry.image, entry.market_cap, entry.market_cap_rank,
        entry.current_price, entry.price_change_24h, entry.price_change_percentage_24h,
        entry.total_volume));
  }
  return markets;
}

std::optional<std::string> ParseSardineAuthToken(const base::Value& json) {
  if (!json.is_dict()) {
    VLOG(0) << "Invalid response, JSON is not a dict";
    return std::nullopt;
  }
  const std::string* token = json.GetDict().FindString("clientToken");
  // Covers both an absent key and a value that is not a string; an empty string is passed on as a
  // token.
  if (!token) return std::nullopt;
  return *token;
}

std::optional<std::string> ParseStripeBuyUrl(const base::Value& json) {
  std::optional<market_replies::OnRampUrlResponse> reply =
      market_replies::OnRampUrlResponse::FromValue(json);
  if (!reply) return std::nullopt;
  return reply->url;
}

}  // namespace talvex_wallet
