// The profile's market-data service, reached over its interface as a wallet
// page reaches it, against a loopback price proxy (the "asset-ratio-dev-url"
// switch) answering from the committed replies in
// components/talvex_wallet/test/data/market.
#include "browser/keyed_services/asset_ratio_service_factory.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/test/test_future.h"
#include "browser/keyed_services/swap_service_factory.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "components/talvex_wallet/browser/asset_ratio_service.h"
#include "components/talvex_wallet/browser/swap_service.h"
#include "gtest/gtest.h"
#include "net/base/url_util.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;

// State shared by two threads: the server calls Serve() on its own thread while the test reads
// requests and changes the status. Both fields are touched only with the lock held once the server
// runs.
struct Proxy {
  std::mutex lock;
  // In order of arrival, so the last element is the latest request, which is the one the tests
  // inspect.
  std::vector<net::test_server::HttpRequest> seen;
  // The code sent for the paths Serve() knows. Setting it to 500 or 502 makes the proxy fail
  // without stopping the server.
  int status = 200;
};

// A file that cannot be read fails the test but does not stop it; the reply is then sent with an
// empty body.
std::string Fixture(const std::string& name) {
  std::string text;
  EXPECT_TRUE(base::ReadFileToString(
      base::FilePath(base::test::SourceRoot())
          .AppendASCII("components/talvex_wallet/test/data/market")
          .AppendASCII(name),
      &text));
  return text;
}

// Records the request before answering, so by the time a caller has its reply the request is
// already in the list.
std::unique_ptr<net::test_server::HttpResponse> Serve(Proxy* proxy,
                                                      const net::test_server::HttpRequest& request) {
  // Copied out under the lock, which is then released before the fixture file is read.
  int status;
  {
    std::lock_guard<std::mutex> hold(proxy->lock);
    proxy->seen.push_back(request);
    status = proxy->status;
  }
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  // The body below is sent even with a failing status, so the client has to judge by the code and
  // cannot rely on the body being absent.
  response->set_code(static_cast<net::HttpStatusCode>(status));
  response->set_content_type("application/json");
  const std::string path = request.GetURL().path();
  // Matched by prefix because the assets, currencies and timeframe are part of the path; the fixed
  // endpoints below are compared whole.
  if (path.starts_with("/v2/relative/")) {
    response->set_content(Fixture("price.json"));
  } else if (path.starts_with("/v2/history/")) {
    response->set_content(Fixture("history.json"));
  } else if (path == "/v2/market/provider/coingecko") {
    response->set_content(Fixture("markets.json"));
  } else if (path == "/v2/stripe/onramp_sessions") {
    response->set_content(Fixture("stripe_session.json"));
  } else if (path == "/v1/auth/client-tokens") {
    // The token holds a space and a slash on purpose, so that the Sardine check can see whether it
    // was escaped.
    response->set_content(R"({"clientToken": "tok en/1"})");
  } else {
    // Overrides the configured status: an unexpected path gives 404 and makes a wrongly built URL
    // show up as a failed request.
    response->set_code(net::HTTP_NOT_FOUND);
  }
  return response;
}

// Each test gets its own server, profile and pipe to the service, with the service pointed at that
// server through the command line.
class AssetRatioServiceFactoryTest : public testing::Test {
 protected:
  void SetUp() override {
    // Registered before Start(), since the handler list must be complete when the server begins to
    // answer.
    proxy_server_.RegisterRequestHandler(base::BindRepeating(&Serve, &proxy_));
    ASSERT_TRUE(proxy_server_.Start());
    // The command line belongs to the whole process, and a test runner may already have set it up.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    // The proxy answers under its root; the base URL has no trailing slash.
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
        talvex_wallet::kAssetRatioDevUrlSwitch,
        proxy_server_.base_url().spec().substr(0, proxy_server_.base_url().spec().size() - 1));
    // The switch is in place by now, ahead of the first request for the service, which the bind
    // below makes.
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    // The tests talk through this pipe and not to the object directly, so arguments and replies
    // also pass through the interface's serialization.
    BindAssetRatioServiceForContext(profile_.get(), remote_.BindNewPipeAndPassReceiver());
  }
  void TearDown() override {
    // The switch would otherwise outlive this test and send a later one to a port nobody listens
    // on.
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(talvex_wallet::kAssetRatioDevUrlSwitch);
    // Waits for the server's thread to end, after which nothing can touch proxy_ any more.
    proxy_server_.ShutdownAndWaitUntilComplete();
  }
  // Returns a copy, so a test can examine the requests without holding the lock the server needs.
  std::vector<net::test_server::HttpRequest> Seen() {
    std::lock_guard<std::mutex> hold(proxy_.lock);
    return proxy_.seen;
  }

  base::test::TaskEnvironment task_environment_;
  // Declared before the server that holds a pointer to it, and so destroyed after it.
  Proxy proxy_;
  net::test_server::EmbeddedTestServer proxy_server_;
  std::unique_ptr<TestingProfile> profile_;
  mojo::Remote<mojom::AssetRatioService> remote_;
};

TEST_F(AssetRatioServiceFactoryTest, PricesHistoryAndMarketsComeFromTheProxy) {
  // The off-the-record profile must give the same object, as the service is redirected to the
  // regular profile.
  EXPECT_EQ(GetAssetRatioServiceForContext(profile_->GetPrimaryOTRProfile(true)),
            GetAssetRatioServiceForContext(profile_.get()));

  TestFuture<bool, std::vector<mojom::AssetPricePtr>> price;
  // The names are given in mixed case, and "VIC" is a symbol the price proxy knows by another
  // name, so the path check below covers lowercasing and renaming together.
  remote_->GetPrice({"ETH", "VIC"}, {"usd", "EUR"}, mojom::AssetPriceTimeframe::kOneDay,
                    price.GetCallback());
  // Get() runs the loop until the reply arrives, so every check after it sees a finished request.
  ASSERT_TRUE(price.Get<0>());
  const auto& prices = price.Get<1>();
  // Two assets times two currencies make four prices. They are grouped by asset: index 0 is the
  // first for "eth" and index 2 the first for "tomochain".
  ASSERT_EQ(prices.size(), 4u);
  EXPECT_EQ(prices[0]->from_asset, "eth");
  EXPECT_EQ(prices[0]->price, "3000");
  EXPECT_EQ(prices[0]->asset_timeframe_change, "-1.25");
  // Prices and changes travel as text, so an exponent such as 1e-7 must come through as written
  // and not be reformatted or rounded to zero.
  EXPECT_EQ(prices[1]->price, "1e-7");
  EXPECT_EQ(prices[1]->asset_timeframe_change, "2.5e+12");
  EXPECT_EQ(prices[2]->from_asset, "tomochain");
  EXPECT_EQ(Seen().back().GetURL().path(),
            "/v2/relative/provider/coingecko/eth,tomochain/usd,eur/1d");
  // A loopback proxy is not the product's: no key.
  EXPECT_FALSE(Seen().back().headers.contains("x-zelko-key"));

  TestFuture<bool, std::vector<mojom::AssetTimePricePtr>> history;
  // The same symbol is used in both places to show that only the asset is renamed: the path ends
  // in "tomochain/vic/all".
  remote_->GetPriceHistory("VIC", "VIC", mojom::AssetPriceTimeframe::kAll, history.GetCallback());
  ASSERT_TRUE(history.Get<0>());
  // The proxy gives times in milliseconds. Read as seconds, 1734566400000 would land a thousand
  // times too far from the epoch.
  ASSERT_EQ(history.Get<1>().size(), 2u);
  EXPECT_EQ(history.Get<1>()[0]->date,
            base::Time::UnixEpoch() + base::Milliseconds(1734566400000));
  EXPECT_EQ(history.Get<1>()[0]->price, "3000.5");
  EXPECT_EQ(Seen().back().GetURL().path(), "/v2/history/coingecko/tomochain/vic/all");

  TestFuture<bool, std::vector<mojom::CoinMarketPtr>> markets;
  // A limit of 0 is passed on as it is. Both markets in the reply are still returned, so the limit
  // is the proxy's to apply and is not enforced again on this side.
  remote_->GetCoinMarkets("USD", 0, markets.GetCallback());
  ASSERT_TRUE(markets.Get<0>());
  ASSERT_EQ(markets.Get<1>().size(), 2u);
  EXPECT_EQ(markets.Get<1>()[0]->market_cap, 100.0);
  EXPECT_EQ(markets.Get<1>()[1]->market_cap_rank, 2);
  // The currency is lowercased here too: "USD" goes out as "usd".
  EXPECT_EQ(Seen().back().GetURL().query(), "vsCurrency=usd&limit=0");

  // A failing proxy: false and nothing, for every question.
  {
    std::lock_guard<std::mutex> hold(proxy_.lock);
    proxy_.status = 500;
  }
  TestFuture<bool, std::vector<mojom::AssetPricePtr>> failed;
  // The path is a known one, so a valid price body comes back with the 500; the empty result shows
  // that the status decides.
  remote_->GetPrice({"eth"}, {"usd"}, mojom::AssetPriceTimeframe::kLive, failed.GetCallback());
  EXPECT_FALSE(failed.Get<0>());
  EXPECT_TRUE(failed.Get<1>().empty());
  TestFuture<bool, std::vector<mojom::CoinMarketPtr>> no_markets;
  remote_->GetCoinMarkets("usd", 5, no_markets.GetCallback());
  EXPECT_FALSE(no_markets.Get<0>());
}

TEST_F(AssetRatioServiceFactoryTest, BuyAndSellLinksNameTheProviderParameters) {
  TestFuture<const std::string&, const std::optional<std::string>&> ramp;
  // The amount "2 50" contains a space to show that values are escaped one by one; it appears as
  // "2+50" in the query.
  remote_->GetBuyUrl(mojom::OnRampProvider::kRamp, "0x1", "0xabc", "ETH", "2 50", "USD",
                     ramp.GetCallback());
  EXPECT_FALSE(ramp.Get<1>());
  const GURL ramp_url(ramp.Get<0>());
  EXPECT_EQ(ramp_url.path(), "/");
  // Only the beginning is compared. The expected text stops right after "hostApiKey=", so the test
  // does not depend on the key.
  EXPECT_TRUE(ramp_url.query().starts_with(
      "enabledFlows=ONRAMP&userAddress=0xabc&swapAsset=ETH&fiatValue=2+50&fiatCurrency=USD&"
      "hostApiKey="));

  TestFuture<const std::string&, const std::optional<std::string>&> transak;
  remote_->GetBuyUrl(mojom::OnRampProvider::kTransak, "0x1", "0xabc", "ETH", "250", "USD",
                     transak.GetCallback());
  // The networks form one query value, so the commas between them must appear as %2C.
  EXPECT_NE(transak.Get<0>().find("networks=ethereum%2Carbitrum%2C"), std::string::npos);

  TestFuture<const std::string&, const std::optional<std::string>&> coinbase;
  // The address has mixed case, and the expected text below repeats it exactly: it must not be
  // lowercased on the way.
  remote_->GetBuyUrl(mojom::OnRampProvider::kCoinbase, "0x1",
                     "0x06012c8cf97BEaD5deAe237070F9587f8E7A266d", "ETH", "250", "USD",
                     coinbase.GetCallback());
  // The wallets' JSON goes as one escaped query value.
  const GURL expected = net::AppendQueryParameter(
      GURL("https://x.test/"), "destinationWallets",
      R"([{"address":"0x06012c8cf97BEaD5deAe237070F9587f8E7A266d","assets":["ETH"],)"
      R"("blockchains":["ethereum","arbitrum","optimism","polygon","avalanche-c-chain","celo"]}])");
  // The wallets are the last parameter, so comparing the end leaves the earlier ones open. The
  // helper applies the escaping to the expected value, so both sides are compared in escaped form.
  EXPECT_TRUE(GURL(coinbase.Get<0>()).query().ends_with(expected.query()));
  TestFuture<const std::string&, const std::optional<std::string>&> solana;
  // Chain 0x65 yields the single blockchain "solana" instead of the list used for 0x1, and an
  // empty address is kept as an empty string rather than left out.
  remote_->GetBuyUrl(mojom::OnRampProvider::kCoinbase, "0x65", "", "SOL", "1", "USD",
                     solana.GetCallback());
  EXPECT_TRUE(GURL(solana.Get<0>()).query().ends_with(
      net::AppendQueryParameter(GURL("https://x.test/"), "destinationWallets",
                                R"([{"address":"","assets":["SOL"],"blockchains":["solana"]}])")
          .query()));

  // Stripe: a session made by the proxy; an unsupported chain asks nothing.
  TestFuture<const std::string&, const std::optional<std::string>&> stripe;
  // The address is empty here, and the request body checked below then has no address field at
  // all.
  remote_->GetBuyUrl(mojom::OnRampProvider::kStripe, "0x1", "", "USDC", "100", "usd",
                     stripe.GetCallback());
  // The link comes from the proxy's reply and is passed on whole, including its own query.
  EXPECT_EQ(stripe.Get<0>(), "https://crypto.link.test/session/abc?x=1");
  // Compared as text, so the order of the keys counts as well as their values. Chain 0x1 has
  // become the network name "ethereum".
  EXPECT_EQ(Seen().back().content,
            R"({"destination_currency":"USDC","destination_network":"ethereum",)"
            R"("source_currency":"usd","source_exchange_amount":"100"})");
  // Taken after the successful session, to be compared once the refused request has been answered.
  const size_t asked = Seen().size();
  TestFuture<const std::string&, const std::optional<std::string>&> avalanche;
  remote_->GetBuyUrl(mojom::OnRampProvider::kStripe, "0xa86a", "", "AVAX", "1", "usd",
                     avalanche.GetCallback());
  EXPECT_EQ(avalanche.Get<1>(), "UNSUPPORTED_CHAIN_ID");
  // An unchanged count proves that the chain was rejected before any request was sent.
  EXPECT_EQ(Seen().size(), asked);

  // Sardine: a client token first, asked with basic authentication and no
  // services key.
  GetAssetRatioServiceForContext(profile_.get())
      ->SetSardineTokenUrlForTesting(proxy_server_.GetURL("/v1/auth/client-tokens"));
  TestFuture<const std::string&, const std::optional<std::string>&> sardine;
  // Chain 0x4d2 is 1234, which has no network name for this provider. The link is still made, with
  // the network left empty, where Stripe reports an error.
  remote_->GetBuyUrl(mojom::OnRampProvider::kSardine, "0x4d2", "0xabc", "ETH", "250", "USD",
                     sardine.GetCallback());
  EXPECT_FALSE(sardine.Get<1>());
  EXPECT_NE(sardine.Get<0>().find("&network=&"), std::string::npos);
  // The token served as "tok en/1" must appear as "tok+en%2F1"; unescaped, the space and slash
  // would alter the link.
  EXPECT_NE(sardine.Get<0>().find("client_token=tok+en%2F1"), std::string::npos);
  // The last request seen is the one for the token, because the link itself is only built and
  // never fetched. Only the scheme is checked, not the credentials.
  EXPECT_TRUE(Seen().back().headers.at("Authorization").starts_with("Basic "));
  EXPECT_FALSE(Seen().back().headers.contains("x-zelko-key"));

  TestFuture<const std::string&, const std::optional<std::string>&> sell;
  // The one asset passed in fills both swapAsset and offrampAsset, and the amount is counted in
  // that asset instead of in the currency.
  remote_->GetSellUrl(mojom::OffRampProvider::kRamp, "0x1", "ETH", "1", "EUR", sell.GetCallback());
  EXPECT_TRUE(GURL(sell.Get<0>()).query().starts_with(
      "enabledFlows=OFFRAMP&swapAsset=ETH&offrampAsset=ETH&swapAmount=1&fiatCurrency=EUR&"));

  {
    std::lock_guard<std::mutex> hold(proxy_.lock);
    proxy_.status = 502;
  }
  TestFuture<const std::string&, const std::optional<std::string>&> down;
  // The same provider and chain as the successful session above, so the failure can only come from
  // the 502.
  remote_->GetBuyUrl(mojom::OnRampProvider::kStripe, "0x1", "0xabc", "USDC", "1", "usd",
                     down.GetCallback());
  // The caller gets a fixed error word and an empty link, although the proxy's reply still carried
  // a session body.
  EXPECT_EQ(down.Get<1>(), "INTERNAL_SERVICE_ERROR");
  EXPECT_EQ(down.Get<0>(), "");
}

// The swap service is the profile's too, reached the same way.
TEST_F(AssetRatioServiceFactoryTest, TheProfilesSwapServiceAnswersOverItsInterface) {
  // Stops here on null, since two null pointers would pass the equality check that follows.
  ASSERT_TRUE(GetSwapServiceForContext(profile_.get()));
  EXPECT_EQ(GetSwapServiceForContext(profile_->GetPrimaryOTRProfile(true)),
            GetSwapServiceForContext(profile_.get()));
  mojo::Remote<mojom::SwapService> swap;
  // A separate pipe from the fixture's: this one ends at the swap service of the same profile.
  BindSwapServiceForContext(profile_.get(), swap.BindNewPipeAndPassReceiver());
  TestFuture<bool> solana;
  // 0x65 is the chain id that the buy-link test above maps to "solana".
  swap->IsSwapSupported("0x65", solana.GetCallback());
  EXPECT_TRUE(solana.Get());
}

}  // namespace
}  // namespace zelko
