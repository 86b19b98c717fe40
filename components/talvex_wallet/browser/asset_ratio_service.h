// AssetRatioService: a profile's market data and purchase links. Spot
// prices, price history and coin markets come from the wallet backend's
// price proxy; buy and sell links lead to outside on-ramp and off-ramp
// providers (a card provider needs a client token first, another an
// on-ramp session that the price proxy creates). No state is kept between
// requests. Every request has a time limit and a body limit; the services
// key goes only to the product's own proxy hosts.
//
// Lives on the UI sequence; a reply after the service is gone is dropped
// with its callback.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_RATIO_SERVICE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_RATIO_SERVICE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/api_request_helper/api_request_helper.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "url/gurl.h"

namespace network {
class SharedURLLoaderFactory;
}

namespace talvex_wallet {

// "asset-ratio-dev-url": replaces the price proxy's base URL.
inline constexpr char kAssetRatioDevUrlSwitch[] = "asset-ratio-dev-url";

class AssetRatioService : public KeyedService, public zelko_wallet::mojom::AssetRatioService {
 public:
  explicit AssetRatioService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  AssetRatioService(const AssetRatioService&) = delete;
  AssetRatioService& operator=(const AssetRatioService&) = delete;
  ~AssetRatioService() override;

  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::AssetRatioService> receiver);

  // zelko_wallet::mojom::AssetRatioService:
  void GetBuyUrl(zelko_wallet::mojom::OnRampProvider provider,
                 const std::string& chain_id,
                 const std::string& address,
                 const std::string& symbol,
                 const std::string& amount,
                 const std::string& currency_code,
                 GetBuyUrlCallback callback) override;
  void GetSellUrl(zelko_wallet::mojom::OffRampProvider provider,
                  const std::string& chain_id,
                  const std::string& symbol,
                  const std::string& amount,
                  const std::string& currency_code,
                  GetSellUrlCallback callback) override;
  void GetPrice(const std::vector<std::string>& from_assets,
                const std::vector<std::string>& to_assets,
                zelko_wallet::mojom::AssetPriceTimeframe timeframe,
                GetPriceCallback callback) override;
  void GetPriceHistory(const std::string& asset,
                       const std::string& vs_asset,
                       zelko_wallet::mojom::AssetPriceTimeframe timeframe,
                       GetPriceHistoryCallback callback) override;
  void GetCoinMarkets(const std::string& vs_asset,
                      uint8_t limit,
                      GetCoinMarketsCallback callback) override;

  // The card on-ramp link: a session made by the price proxy.
  virtual void GetStripeBuyUrl(GetBuyUrlCallback callback,
                               const std::string& address,
                               const std::string& currency_code,
                               const std::string& amount,
                               const std::string& chain_id,
                               const std::string& symbol);

  // The price proxy's base URL: the dev-URL switch when set, else the
  // build's.
  static std::string GetBaseUrl();
  static std::string TimeframeToString(zelko_wallet::mojom::AssetPriceTimeframe timeframe);

  void SetSardineTokenUrlForTesting(const GURL& url) { sardine_token_url_ = url; }
  void SetLimitsForTesting(base::TimeDelta timeout, uint64_t max_body_size) {
    timeout_ = timeout;
    max_body_size_ = max_body_size;
  }

 private:
  void OnGetPrice(std::vector<std::string> from_assets,
                  std::vector<std::string> to_assets,
                  GetPriceCallback callback,
                  api_request_helper::APIRequestResult result);
  void OnGetPriceHistory(GetPriceHistoryCallback callback,
                         api_request_helper::APIRequestResult result);
  void OnGetCoinMarkets(GetCoinMarketsCallback callback,
                        api_request_helper::APIRequestResult result);
  void OnGetSardineAuthToken(std::string chain_id,
                             std::string address,
                             std::string symbol,
                             std::string amount,
                             std::string currency_code,
                             GetBuyUrlCallback callback,
                             api_request_helper::APIRequestResult result);
  void OnGetStripeBuyUrl(GetBuyUrlCallback callback, api_request_helper::APIRequestResult result);

  // A GET (cache allowed) or POST (cache bypassed) to `url`.
  void Request(const std::string& method,
               const GURL& url,
               const std::string& payload,
               std::map<std::string, std::string> headers,
               base::OnceCallback<void(api_request_helper::APIRequestResult)> callback);
  // The services key, for the product's own proxy hosts only.
  static std::map<std::string, std::string> ProxyHeaders(const GURL& url);

  mojo::ReceiverSet<zelko_wallet::mojom::AssetRatioService> receivers_;
  std::unique_ptr<api_request_helper::APIRequestHelper> api_request_helper_;
  GURL sardine_token_url_;
  base::TimeDelta timeout_ = base::Seconds(30);
  uint64_t max_body_size_ = 8u << 20;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<AssetRatioService> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ASSET_RATIO_SERVICE_H_
