/*
 * Checks the reply parsers on literal JSON, and the service on enum values it does not handle.
 * None of the tests sends a request: the parsers are pure functions, and the service calls used
 * here answer before reaching the network.
 */
#include "components/talvex_wallet/browser/asset_ratio_service.h"

#include <string>
#include <vector>

#include "base/json/json_reader.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/talvex_wallet/browser/asset_ratio_response_parser.h"
#include "gtest/gtest.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// Text that does not parse becomes a none value, which reaches the parser as a reply of the wrong
// type.
base::Value Json(const char* text) {
  return base::JSONReader::Read(text).value_or(base::Value());
}

TEST(AssetRatioResponseParserTest, PricesKeepThePairsReadBeforeAFailure) {
  std::vector<mojom::AssetPricePtr> values;
  // "usd" is read first and kept; the missing "eur" then fails the call, which leaves exactly one
  // record.
  EXPECT_FALSE(ParseAssetPrice(
      Json(R"({"payload":{"eth":{"usd":3000,"usd_timeframe_change":-1.25}}})"), {"eth"},
      {"usd", "eur"}, &values));
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0]->price, "3000");
  // Ids with a full stop name nested members.
  values.clear();
  EXPECT_TRUE(ParseAssetPrice(
      Json(R"({"payload":{"a":{"b":{"usd":1.5,"usd_timeframe_change":2}}}})"), {"a.b"}, {"usd"},
      &values));
  EXPECT_EQ(values[0]->asset_timeframe_change, "2");
  values.clear();
  // With no assets there are no pairs to look up, so an empty payload succeeds. The two cases
  // after it fail even so, because the reply and its payload must both be dictionaries.
  EXPECT_TRUE(ParseAssetPrice(Json(R"({"payload":{}})"), {}, {"usd"}, &values));
  EXPECT_FALSE(ParseAssetPrice(Json(R"([1])"), {}, {}, &values));
  EXPECT_FALSE(ParseAssetPrice(Json(R"({"payload":[]})"), {}, {}, &values));
}

TEST(AssetRatioResponseParserTest, HistoryDatesAreWholeMillisecondsAndPairsNeedTwoNumbers) {
  std::vector<mojom::AssetTimePricePtr> values;
  // 1000.9 is cut to 1000 ms, not rounded to 1001, and the third number of the second entry is
  // ignored.
  EXPECT_TRUE(ParseAssetPriceHistory(
      Json(R"({"payload":{"prices":[[1000.9, 1.5],[2000, 2, 3]]}})"), &values));
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0]->date, base::Time::UnixEpoch() + base::Milliseconds(1000));
  EXPECT_EQ(values[0]->price, "1.5");
  // One broken rule each: too few numbers, an empty pair, a date given as a string, no price list,
  // and a reply that is no dictionary.
  for (const char* bad : {R"({"payload":{"prices":[[1]]}})", R"({"payload":{"prices":[[]]}})",
                          R"({"payload":{"prices":[["1", 2]]}})", R"({"payload":{}})", "[]"}) {
    std::vector<mojom::AssetTimePricePtr> none;
    EXPECT_FALSE(ParseAssetPriceHistory(Json(bad), &none)) << bad;
  }
}

TEST(AssetRatioResponseParserTest, MarketsTokensAndSessionsAreTyped) {
  // Only the rank varies, so the differing results below come from it alone.
  const char* kMarket =
      R"({"payload":[{"id":"a","symbol":"a","name":"A","image":"i","market_cap":100,)"
      R"("market_cap_rank":%s,"current_price":1,"price_change_24h":1,)"
      R"("price_change_percentage_24h":1,"total_volume":1}]})";
  char text[512];
  snprintf(text, sizeof(text), kMarket, "3");
  ASSERT_TRUE(ParseCoinMarkets(Json(text)));
  EXPECT_EQ((*ParseCoinMarkets(Json(text)))[0]->market_cap, 100.0);
  // The JSON reader makes 3.0 a double, and the rank must be an integer. The market cap, in
  // contrast, accepts the integer 100 and returns it as 100.0.
  snprintf(text, sizeof(text), kMarket, "3.0");
  EXPECT_FALSE(ParseCoinMarkets(Json(text)));
  // An empty string still counts as a token; only a value of another type gives nullopt.
  EXPECT_EQ(ParseSardineAuthToken(Json(R"({"clientToken":""})")), "");
  EXPECT_FALSE(ParseSardineAuthToken(Json(R"({"clientToken":5})")));
  EXPECT_FALSE(ParseStripeBuyUrl(Json(R"({"url":5})")));
}

TEST(AssetRatioServiceTest, UnknownProvidersAndTimeframesGetNothing) {
  // Declared first so that it outlives the service and the futures.
  base::test::TaskEnvironment task_environment;
  AssetRatioService service(network::NetworkURLLoaderFactory::Create());
  base::test::TestFuture<const std::string&, const std::optional<std::string>&> sell;
  // The casts make numbers that match no handled enumerator, which is how the fallback after each
  // choice is reached.
  service.GetSellUrl(static_cast<mojom::OffRampProvider>(0), "0x1", "ETH", "1", "USD",
                     sell.GetCallback());
  EXPECT_EQ(sell.Get<1>(), "UNSUPPORTED_OFFRAMP_PROVIDER");
  base::test::TestFuture<const std::string&, const std::optional<std::string>&> buy;
  service.GetBuyUrl(static_cast<mojom::OnRampProvider>(9), "0x1", "0xabc", "ETH", "1", "USD",
                    buy.GetCallback());
  EXPECT_EQ(buy.Get<1>(), "UNSUPPORTED_ONRAMP_PROVIDER");
  EXPECT_EQ(buy.Get<0>(), "");
  EXPECT_EQ(AssetRatioService::TimeframeToString(static_cast<mojom::AssetPriceTimeframe>(7)), "");
  EXPECT_EQ(AssetRatioService::TimeframeToString(mojom::AssetPriceTimeframe::kThreeMonths), "3m");
}

}  // namespace
}  // namespace talvex_wallet
