/*
 * Builds the wallet's market-data requests and its buy and sell links, and turns each reply into
 * the caller's callback. Market-data calls share one path: put the asset ids in the proxy's form,
 * build a URL, pick headers with ProxyHeaders(), send through Request(), then check and parse the
 * reply in the matching OnGet method. Links for Ramp, Transak and Coinbase are put together on the
 * spot, while Sardine and Stripe need a POST first. What a reply handler needs is bound into its
 * callback rather than kept in a member, so overlapping requests cannot mix. Market-data failures
 * give a false flag, link failures an empty URL and an error string.
 */
#include "components/talvex_wallet/browser/asset_ratio_service.h"

#include <utility>

#include "base/base64.h"
#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "components/talvex_wallet/browser/asset_ratio_response_parser.h"
#include "components/talvex_wallet/browser/json_rpc_requests.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/static_wallet_tables.h"
#include "components/talvex_wallet/browser/wallet_service_headers.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "net/base/url_util.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// Given once to the request helper, so it covers both the proxy calls and the Sardine token call.
// Its text has to stay in step with the data those requests and links carry.
constexpr net::NetworkTrafficAnnotationTag kAssetRatioTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("asset_ratio_service", R"(
      semantics {
        sender: "Asset Ratio Service"
        description: "Market prices, price history and coin markets for the wallet, and the links of outside providers to buy and sell crypto."
        trigger: "The wallet's pages."
        data: "Asset symbols, and for purchase links the wallet address and amount."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "The wallet can be disabled by policy."
      })");

// Provider endpoints; their keys are settings of the build.
constexpr char kRampBaseUrl[] = "https://app.ramp.network";
constexpr char kTransakBaseUrl[] = "https://global.transak.com/";
constexpr char kCoinbaseBaseUrl[] = "https://pay.coinbase.com";
constexpr char kSardineBaseUrl[] = "https://crypto.sardine.ai";
constexpr char kSardineTokenUrl[] = "https://api.sardine.ai/v1/auth/client-tokens";
// Each macro must expand to a string literal; a build that leaves one undefined does not compile.
// The Ramp, Transak and Coinbase values end up as query parameters of the finished links, while
// the Sardine pair is used only in the token request.
constexpr char kRampBuyKey[] = TALVEX_RAMP_BUY_KEY;
constexpr char kRampSellKey[] = TALVEX_RAMP_SELL_KEY;
constexpr char kTransakApiKey[] = TALVEX_TRANSAK_API_KEY;
constexpr char kCoinbaseAppId[] = TALVEX_COINBASE_APP_ID;
constexpr char kSardineClientId[] = TALVEX_SARDINE_CLIENT_ID;
constexpr char kSardineClientSecret[] = TALVEX_SARDINE_CLIENT_SECRET;
// Sent as the single value of Transak's `networks` parameter, whatever chain id the caller gave. A
// network missing here is therefore not named in the link.
constexpr char kTransakNetworks[] =
    "ethereum,arbitrum,optimism,polygon,bsc,solana,avaxcchain,osmosis,fantom,aurora,celo,mainnet";

// Appends the parameters in the order given. net::AppendQueryParameter escapes each name and
// value, so callers pass raw text, even JSON: a value of "a b&c" cannot start a new parameter.
// Escaping a value beforehand would escape it twice.
GURL WithQuery(const GURL& base,
               std::initializer_list<std::pair<std::string_view, std::string>> parameters) {
  GURL url = base;
  for (const auto& [name, value] : parameters) {
    url = net::AppendQueryParameter(url, name, value);
  }
  return url;
}

// {"bat", "eth"} gives "bat,eth", which fills one path segment of the price URL; an empty list
// gives an empty string.
std::string VectorToCommaSeparatedList(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += ",";
    text += item;
  }
  return text;
}

// Maps a symbol to the id the price proxy knows: "ETH" becomes "eth", and "VIC" becomes
// "tomochain". The lower-casing comes first so that the one special case matches in every
// spelling.
std::string PriceAssetId(const std::string& asset) {
  std::string id = base::ToLowerASCII(asset);
  return id == "vic" ? "tomochain" : id;
}

// Doubles as the list of chains the Stripe flow supports: nullopt makes GetStripeBuyUrl() refuse
// the request. The comparison is exact, so "0x1" gives "ethereum" but "0x01" gives nothing.
std::optional<std::string> GetStripeNetworkName(const std::string& chain_id) {
  static constexpr std::pair<std::string_view, std::string_view> kNetworks[] = {
      {"0x1", "ethereum"}, {"0x65", "solana"}, {"0x89", "polygon"},
      {"bitcoin_mainnet", "bitcoin"}};
  for (const auto& [id, network] : kNetworks) {
    if (id == chain_id) return std::string(network);
  }
  return std::nullopt;
}

// Expects ids already passed through PriceAssetId(). For {"bat", "eth"}, {"usd"} and "1d" the path
// is /v2/relative/provider/coingecko/bat,eth/usd/1d, so one request covers every pair.
GURL GetPriceUrl(const std::vector<std::string>& from,
                 const std::vector<std::string>& to,
                 const std::string& timeframe) {
  return GURL(base::StringPrintf("%s/v2/relative/provider/coingecko/%s/%s/%s",
                                 AssetRatioService::GetBaseUrl().c_str(),
                                 VectorToCommaSeparatedList(from).c_str(),
                                 VectorToCommaSeparatedList(to).c_str(), timeframe.c_str()));
}

// Takes a single asset on each side, unlike GetPriceUrl(); "bat", "usd" and "1w" give the path
// /v2/history/coingecko/bat/usd/1w.
GURL GetPriceHistoryUrl(const std::string& asset,
                        const std::string& vs_asset,
                        const std::string& timeframe) {
  return GURL(base::StringPrintf("%s/v2/history/coingecko/%s/%s/%s",
                                 AssetRatioService::GetBaseUrl().c_str(), asset.c_str(),
                                 vs_asset.c_str(), timeframe.c_str()));
}

// `limit` is at most 255 by its type. NumberToString() writes it as digits, so 100 is sent as
// "100" and not as the character with that code.
GURL GetCoinMarketsUrl(const std::string& vs_asset, uint8_t limit) {
  return WithQuery(GURL(AssetRatioService::GetBaseUrl() + "/v2/market/provider/coingecko"),
                   {{"vsCurrency", vs_asset}, {"limit", base::NumberToString(limit)}});
}

}  // namespace

// The token URL starts as the built-in one and lives in a member only so that tests can point it
// elsewhere.
AssetRatioService::AssetRatioService(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : api_request_helper_(std::make_unique<api_request_helper::APIRequestHelper>(
          kAssetRatioTrafficAnnotation,
          std::move(url_loader_factory))),
      sardine_token_url_(kSardineTokenUrl) {}

// This body runs before any member is destroyed, so a reply handler bound to a weak pointer can no
// longer reach the service while the helper and the other members go away.
AssetRatioService::~AssetRatioService() {
  weak_factory_.InvalidateWeakPtrs();
}

// Several pages can be connected at once and share this instance. The set holds a plain pointer to
// the service and, being its member, closes the connections when the service is destroyed.
void AssetRatioService::Bind(mojo::PendingReceiver<mojom::AssetRatioService> receiver) {
  receivers_.Add(this, std::move(receiver));
}

// static
std::string AssetRatioService::GetBaseUrl() {
  if (base::CommandLine::InitializedForCurrentProcess()) {
    const std::string dev_url =
        base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(kAssetRatioDevUrlSwitch);
    if (!dev_url.empty()) return dev_url;
  }
  return GetWalletProxyServiceBaseUrl("ratios");
}

// static
std::string AssetRatioService::TimeframeToString(mojom::AssetPriceTimeframe timeframe) {
  // The strings are path segments the proxy expects, not display text. Without a default case the
  // compiler can warn when a new timeframe is not handled here.
  switch (timeframe) {
    case mojom::AssetPriceTimeframe::kLive:
      return "live";
    case mojom::AssetPriceTimeframe::kOneDay:
      return "1d";
    case mojom::AssetPriceTimeframe::kOneWeek:
      return "1w";
    case mojom::AssetPriceTimeframe::kOneMonth:
      return "1m";
    case mojom::AssetPriceTimeframe::kThreeMonths:
      return "3m";
    case mojom::AssetPriceTimeframe::kOneYear:
      return "1y";
    case mojom::AssetPriceTimeframe::kAll:
      return "all";
  }
  // Reached only by a number outside the enumerators, such as one made by a cast.
  return std::string();
}

// static
std::map<std::string, std::string> AssetRatioService::ProxyHeaders(const GURL& url) {
  // A development URL on another host must not learn the key.
  if (IsWalletProxyUrl(url)) {
    return MakeZelkoServicesKeyHeaders();
  }
  return {};
}

// The common way out for all network calls. The caller chooses the headers, so a call to an
// outside provider, like the Sardine token request, goes without ProxyHeaders() and never carries
// the services key.
void AssetRatioService::Request(
    const std::string& method,
    const GURL& url,
    const std::string& payload,
    std::map<std::string, std::string> headers,
    base::OnceCallback<void(api_request_helper::APIRequestResult)> callback) {
  api_request_helper::APIRequestOptions options;
  options.auto_retry_on_network_change = true;
  options.enable_cache = method == "GET";
  // Read from the members at each call, so a change through SetLimitsForTesting() affects later
  // requests only. The defaults are 30 seconds and 8u << 20 = 8,388,608 bytes.
  options.timeout = timeout_;
  options.max_body_size = max_body_size_;
  // A GET passes an empty payload and so gets no content type; the bodies sent here are all JSON.
  api_request_helper_->Request(method, url, payload, payload.empty() ? "" : "application/json",
                               std::move(callback), headers, options);
}

// The converted ids serve twice: they form the URL, and OnGetPrice() looks for the same ids in the
// reply. Binding the caller's own spelling instead would make a lookup for "VIC" miss the
// "tomochain" entry.
void AssetRatioService::GetPrice(const std::vector<std::string>& from_assets,
                                 const std::vector<std::string>& to_assets,
                                 mojom::AssetPriceTimeframe timeframe,
                                 GetPriceCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<std::string> from;
  std::vector<std::string> to;
  for (const std::string& asset : from_assets) from.push_back(PriceAssetId(asset));
  for (const std::string& asset : to_assets) to.push_back(PriceAssetId(asset));
  // Must come before the bind below, which moves `from` and `to` away.
  const GURL url = GetPriceUrl(from, to, TimeframeToString(timeframe));
  Request("GET", url, std::string(), ProxyHeaders(url),
          base::BindOnce(&AssetRatioService::OnGetPrice, weak_factory_.GetWeakPtr(),
                         std::move(from), std::move(to), std::move(callback)));
}

// A failed request gives false and an empty list. A reply that fails in the parser gives false
// too, but with the records read so far: for "eth" against "usd" and "eur" with no "eur" in the
// reply, the caller gets one record. Callers must test the flag, not the list.
void AssetRatioService::OnGetPrice(std::vector<std::string> from_assets,
                                   std::vector<std::string> to_assets,
                                   GetPriceCallback callback,
                                   api_request_helper::APIRequestResult result) {
  std::vector<mojom::AssetPricePtr> values;
  // Both checks are needed, because a 2xx status can arrive before loading the body fails.
  if (!result.Is2XXResponseCode() || result.error_code() != 0) {
    std::move(callback).Run(false, std::move(values));
    return;
  }
  const bool success = ParseAssetPrice(result.value_body(), from_assets, to_assets, &values);
  std::move(callback).Run(success, std::move(values));
}

// `asset` gets the full id mapping, while `vs_asset` is only put in lower case, so "USD" is sent
// as "usd".
void AssetRatioService::GetPriceHistory(const std::string& asset,
                                        const std::string& vs_asset,
                                        mojom::AssetPriceTimeframe timeframe,
                                        GetPriceHistoryCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL url = GetPriceHistoryUrl(PriceAssetId(asset), base::ToLowerASCII(vs_asset),
                                      TimeframeToString(timeframe));
  Request("GET", url, std::string(), ProxyHeaders(url),
          base::BindOnce(&AssetRatioService::OnGetPriceHistory, weak_factory_.GetWeakPtr(),
                         std::move(callback)));
}

// Follows the same rule as OnGetPrice(): the list reaches the caller whatever the parser returned,
// and only the flag tells whether it is complete.
void AssetRatioService::OnGetPriceHistory(GetPriceHistoryCallback callback,
                                          api_request_helper::APIRequestResult result) {
  std::vector<mojom::AssetTimePricePtr> values;
  if (!result.Is2XXResponseCode() || result.error_code() != 0) {
    std::move(callback).Run(false, std::move(values));
    return;
  }
  const bool success = ParseAssetPriceHistory(result.value_body(), &values);
  std::move(callback).Run(success, std::move(values));
}

// No requested ids are bound here: the reply is a list that describes itself, so the handler needs
// only the callback.
void AssetRatioService::GetCoinMarkets(const std::string& vs_asset,
                                       uint8_t limit,
                                       GetCoinMarketsCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL url = GetCoinMarketsUrl(base::ToLowerASCII(vs_asset), limit);
  Request("GET", url, std::string(), ProxyHeaders(url),
          base::BindOnce(&AssetRatioService::OnGetCoinMarkets, weak_factory_.GetWeakPtr(),
                         std::move(callback)));
}

void AssetRatioService::OnGetCoinMarkets(GetCoinMarketsCallback callback,
                                         api_request_helper::APIRequestResult result) {
  // Stays empty both when the request fails and when the parser rejects the body, so one branch
  // below reports either. Unlike prices and history, a failure here never hands over partial
  // records.
  std::optional<std::vector<mojom::CoinMarketPtr>> markets;
  if (result.Is2XXResponseCode() && result.error_code() == 0) {
    markets = ParseCoinMarkets(result.value_body());
  }
  if (!markets) {
    std::move(callback).Run(false, {});
    return;
  }
  std::move(callback).Run(true, std::move(*markets));
}

// Each case either runs `callback` or moves it into a request, then returns; falling through to
// the next case would use a callback already spent. The result is a URL with no error, or an empty
// URL with an error string. Ramp, Transak and Coinbase are answered before this method returns, so
// callers must be ready for that. `chain_id` matters only to Sardine and Stripe.
void AssetRatioService::GetBuyUrl(mojom::OnRampProvider provider,
                                  const std::string& chain_id,
                                  const std::string& address,
                                  const std::string& symbol,
                                  const std::string& amount,
                                  const std::string& currency_code,
                                  GetBuyUrlCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  switch (provider) {
    case mojom::OnRampProvider::kRamp:
      std::move(callback).Run(WithQuery(GURL(kRampBaseUrl), {{"enabledFlows", "ONRAMP"},
                                                             {"userAddress", address},
                                                             {"swapAsset", symbol},
                                                             {"fiatValue", amount},
                                                             {"fiatCurrency", currency_code},
                                                             {"hostApiKey", kRampBuyKey}})
                                  .spec(),
                              std::nullopt);
      return;
    case mojom::OnRampProvider::kTransak:
      std::move(callback).Run(WithQuery(GURL(kTransakBaseUrl),
                                        {{"fiatCurrency", currency_code},
                                         {"defaultCryptoCurrency", symbol},
                                         {"defaultFiatAmount", amount},
                                         {"walletAddress", address},
                                         {"networks", kTransakNetworks},
                                         {"apiKey", kTransakApiKey}})
                                  .spec(),
                              std::nullopt);
      return;
    case mojom::OnRampProvider::kCoinbase: {
      base::Value::List blockchains;
      // The address alone decides the networks here: a valid Ethereum address is offered on all
      // six listed chains, and anything else is taken as a Solana address.
      if (EthAddress::IsValidAddress(address)) {
        for (const char* chain :
             {"ethereum", "arbitrum", "optimism", "polygon", "avalanche-c-chain", "celo"}) {
          blockchains.Append(chain);
        }
      } else {
        blockchains.Append("solana");
      }
      base::Value::Dict wallet;
      wallet.Set("address", address);
      wallet.Set("assets", base::Value::List().Append(symbol));
      wallet.Set("blockchains", std::move(blockchains));
      // The parameter holds a JSON array with one wallet, for example
      // [{"address":"0x...","assets":["ETH"],"blockchains":["ethereum",...]}]. WithQuery() escapes
      // it.
      const std::string wallets =
          base::WriteJson(base::Value::List().Append(std::move(wallet))).value_or("[]");
      std::move(callback).Run(WithQuery(GURL(kCoinbaseBaseUrl), {{"appId", kCoinbaseAppId},
                                                                 {"defaultExperience", "buy"},
                                                                 {"presetFiatAmount", amount},
                                                                 {"destinationWallets", wallets}})
                                  .spec(),
                              std::nullopt);
      return;
    }
    case mojom::OnRampProvider::kSardine: {
      base::Value::Dict body;
      body.Set("clientId", kSardineClientId);
      body.Set("clientSecret", kSardineClientSecret);
      std::map<std::string, std::string> headers = {
          {"Authorization", "Basic " + base::Base64Encode(std::string(kSardineClientId) + ":" +
                                                          kSardineClientSecret)}};
      // The link needs a client token, so the arguments are bound for OnGetSardineAuthToken() to
      // finish the work. BindOnce() stores copies of the strings, which matters because the
      // references end with this call. A new token is requested for each link.
      Request("POST", sardine_token_url_, base::WriteJson(body).value_or("{}"),
              std::move(headers),
              base::BindOnce(&AssetRatioService::OnGetSardineAuthToken,
                             weak_factory_.GetWeakPtr(), chain_id, address, symbol, amount,
                             currency_code, std::move(callback)));
      return;
    }
    case mojom::OnRampProvider::kStripe:
      GetStripeBuyUrl(std::move(callback), address, currency_code, amount, chain_id, symbol);
      return;
  }
  // Reached only when no case matched, so `callback` has not been moved from yet.
  std::move(callback).Run(std::string(), "UNSUPPORTED_ONRAMP_PROVIDER");
}

// Second half of the Sardine flow. A failed request and a reply without a token string give the
// same error, since neither leaves anything to build a link from.
void AssetRatioService::OnGetSardineAuthToken(std::string chain_id,
                                              std::string address,
                                              std::string symbol,
                                              std::string amount,
                                              std::string currency_code,
                                              GetBuyUrlCallback callback,
                                              api_request_helper::APIRequestResult result) {
  std::optional<std::string> token;
  if (result.Is2XXResponseCode() && result.error_code() == 0) {
    token = ParseSardineAuthToken(result.value_body());
  }
  if (!token) {
    std::move(callback).Run(std::string(), "INTERNAL_SERVICE_ERROR");
    return;
  }
  // Looked up once because the link carries it twice, as `network` and `fixed_network`; the symbol
  // is likewise sent as both `asset_type` and `fixed_asset_type`.
  const std::string network = GetSardineNetworkName(chain_id);
  std::move(callback).Run(WithQuery(GURL(kSardineBaseUrl), {{"address", address},
                                                            {"network", network},
                                                            {"asset_type", symbol},
                                                            {"fiat_amount", amount},
                                                            {"fiat_currency", currency_code},
                                                            {"client_token", *token},
                                                            {"fixed_asset_type", symbol},
                                                            {"fixed_network", network}})
                              .spec(),
                          std::nullopt);
}

void AssetRatioService::GetStripeBuyUrl(GetBuyUrlCallback callback,
                                        const std::string& address,
                                        const std::string& currency_code,
                                        const std::string& amount,
                                        const std::string& chain_id,
                                        const std::string& symbol) {
  // Checked before anything is sent, so an unsupported chain is answered at once and costs no
  // request.
  std::optional<std::string> network = GetStripeNetworkName(chain_id);
  if (!network) {
    std::move(callback).Run(std::string(), "UNSUPPORTED_CHAIN_ID");
    return;
  }
  base::Value::Dict body;
  // Pointers spare copying the strings; they stay valid because the arguments and `network`
  // outlive the loop.
  const std::pair<const char*, const std::string*> members[] = {
      {"wallet_address", &address}, {"source_currency", &currency_code},
      {"source_exchange_amount", &amount}, {"destination_network", &*network},
      {"destination_currency", &symbol}};
  for (const auto& [name, value] : members) {
    // An empty argument is left out rather than sent as "": with no amount given, the body has no
    // source_exchange_amount member. The network is never empty here.
    if (!value->empty()) body.Set(name, *value);
  }
  const GURL url(GetBaseUrl() + "/v2/stripe/onramp_sessions");
  Request("POST", url, base::WriteJson(body).value_or("{}"), ProxyHeaders(url),
          base::BindOnce(&AssetRatioService::OnGetStripeBuyUrl, weak_factory_.GetWeakPtr(),
                         std::move(callback)));
}

// Tells two failures apart: INTERNAL_SERVICE_ERROR when the request itself failed, PARSING_ERROR
// when a good reply held no usable URL. On success the session's URL is passed on unchanged.
void AssetRatioService::OnGetStripeBuyUrl(GetBuyUrlCallback callback,
                                          api_request_helper::APIRequestResult result) {
  if (!result.Is2XXResponseCode() || result.error_code() != 0) {
    std::move(callback).Run(std::string(), "INTERNAL_SERVICE_ERROR");
    return;
  }
  std::optional<std::string> url = ParseStripeBuyUrl(result.value_body());
  if (!url) {
    std::move(callback).Run(std::string(), "PARSING_ERROR");
    return;
  }
  std::move(callback).Run(*url, std::nullopt);
}

// Needs no request, so the callback runs before this method returns. The provider is checked first
// because Ramp is the only one with a sell link.
void AssetRatioService::GetSellUrl(mojom::OffRampProvider provider,
                                   const std::string& chain_id,
                                   const std::string& symbol,
                                   const std::string& amount,
                                   const std::string& currency_code,
                                   GetSellUrlCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (provider != mojom::OffRampProvider::kRamp) {
    std::move(callback).Run(std::string(), "UNSUPPORTED_OFFRAMP_PROVIDER");
    return;
  }
  // The symbol fills both `swapAsset` and `offrampAsset`. The amount goes out as `swapAmount`,
  // whereas the buy link sends it as `fiatValue`, and the sell flow has its own key.
  std::move(callback).Run(WithQuery(GURL(kRampBaseUrl), {{"enabledFlows", "OFFRAMP"},
                                                         {"swapAsset", symbol},
                                                         {"offrampAsset", symbol},
                                                         {"swapAmount", amount},
                                                         {"fiatCurrency", currency_code},
                                                         {"hostApiKey", kRampSellKey}})
                              .spec(),
                          std::nullopt);
}

}  // namespace talvex_wallet
