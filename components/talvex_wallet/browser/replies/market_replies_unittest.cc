/*
 * Checks the market list and on-ramp readers against fixtures, then with single values replaced or
 * removed. The cases centre on number kinds, since prices accept integers and doubles but the rank
 * accepts integers alone.
 */
#include "components/talvex_wallet/browser/replies/market_replies.h"

#include "components/talvex_wallet/browser/replies/test/reply_fixture.h"
#include "gtest/gtest.h"

namespace talvex_wallet::market_replies {
namespace {

using replies::test::LoadFixture;
using replies::test::Mutated;

TEST(MarketRepliesTest, CoinMarketsRead) {
  auto markets = CoinMarketsResponse::FromValue(LoadFixture("coin_markets.json"));
  ASSERT_TRUE(markets);
  ASSERT_EQ(markets->payload.size(), 2u);
  const CoinMarketEntry& bitcoin = markets->payload[0];
  // An integer figure reads as the equal double.
  EXPECT_EQ(bitcoin.market_cap, 727520000000.0);
  EXPECT_EQ(bitcoin.market_cap_rank, 1);
  EXPECT_DOUBLE_EQ(bitcoin.price_change_percentage_24h, -1.11894);
  EXPECT_EQ(markets->payload[1].current_price, 2010.0);

  // An empty payload is a valid reply with no coins, distinct from a refused one.
  auto empty = CoinMarketsResponse::FromValue(
      base::Value(base::Value::Dict().Set("payload", base::Value::List())));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->payload.empty());
}

TEST(MarketRepliesTest, OneRefusedFigureRefusesTheList) {
  const base::Value markets = LoadFixture("coin_markets.json");
  const struct {
    const char* what;
    const char* path;
    // A plain value, not an optional, so this table can replace members but not remove them; the
    // missing id is checked after the loop.
    base::Value replacement;
  } cases[] = {
      {"a null rank", "payload.1.market_cap_rank", base::Value()},
      {"a whole double rank", "payload.1.market_cap_rank", base::Value(2.0)},
      {"a null price", "payload.0.current_price", base::Value()},
      {"a price as text", "payload.0.current_price", base::Value("37286.5")},
  };
  // In the table, 2.0 is refused as a rank although it is whole, because the kind decides and not
  // the value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(
        CoinMarketsResponse::FromValue(Mutated(markets, c.path, c.replacement.Clone())));
  }
  EXPECT_FALSE(CoinMarketsResponse::FromValue(Mutated(markets, "payload.0.id", std::nullopt)));
}

TEST(MarketRepliesTest, OnRampUrl) {
  const base::Value reply = LoadFixture("on_ramp_url.json");
  auto url = OnRampUrlResponse::FromValue(reply);
  ASSERT_TRUE(url);
  EXPECT_EQ(url->url, "https://crypto.link.test/session/cos_1NbvZq2eZvKYlo2C");
  EXPECT_FALSE(OnRampUrlResponse::FromValue(Mutated(reply, "url", std::nullopt)));
  EXPECT_FALSE(OnRampUrlResponse::FromValue(Mutated(reply, "url", base::Value(3))));
  // A bare text is not a dictionary, so it is refused before the "url" key is looked up.
  EXPECT_FALSE(OnRampUrlResponse::FromValue(base::Value("https://x.test")));
}

}  // namespace
}  // namespace talvex_wallet::market_replies
