// SwapService: a profile's token swaps. Quotes and, for an accepted quote,
// the transaction to sign come from the swap providers' proxies: 0x within
// one EVM chain, Jupiter within Solana mainnet, LiFi across chains and on
// chains the other two do not serve. The service signs, sends
// and stores nothing; every quote comes with a fee record that charges no
// fee. Every request has a time limit and a body limit, and the services
// key goes only to the product's own proxy hosts.
//
// Lives on the UI sequence; a reply after the service is gone is dropped
// with its callback.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SWAP_SERVICE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SWAP_SERVICE_H_

#include <memory>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/api_request_helper/api_request_helper.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

namespace network {
class SharedURLLoaderFactory;
}

namespace talvex_wallet {

class SwapService : public KeyedService, public zelko_wallet::mojom::SwapService {
 public:
  explicit SwapService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  SwapService(const SwapService&) = delete;
  SwapService& operator=(const SwapService&) = delete;
  ~SwapService() override;

  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::SwapService> receiver);

  // zelko_wallet::mojom::SwapService:
  void GetQuote(zelko_wallet::mojom::SwapQuoteParamsPtr params, GetQuoteCallback callback) override;
  void GetTransaction(zelko_wallet::mojom::SwapTransactionParamsUnionPtr params,
                      GetTransactionCallback callback) override;
  void IsSwapSupported(const std::string& chain_id, IsSwapSupportedCallback callback) override;

  void SetLimitsForTesting(base::TimeDelta timeout, uint64_t max_body_size) {
    timeout_ = timeout;
    max_body_size_ = max_body_size;
  }

 private:
  void Request(const std::string& method,
               const GURL& url,
               const std::string& payload,
               base::OnceCallback<void(api_request_helper::APIRequestResult)> callback);
  void OnGetZeroExQuote(zelko_wallet::mojom::SwapFeesPtr fees,
                        GetQuoteCallback callback,
                        api_request_helper::APIRequestResult result);
  void OnGetJupiterQuote(zelko_wallet::mojom::SwapFeesPtr fees,
                         GetQuoteCallback callback,
                         api_request_helper::APIRequestResult result);
  void OnGetLiFiQuote(zelko_wallet::mojom::SwapFeesPtr fees,
                      GetQuoteCallback callback,
                      api_request_helper::APIRequestResult result);
  void OnGetLiFiTransaction(GetTransactionCallback callback,
                            api_request_helper::APIRequestResult result);
  void OnGetZeroExTransaction(GetTransactionCallback callback,
                              api_request_helper::APIRequestResult result);
  void OnGetJupiterTransaction(GetTransactionCallback callback,
                               api_request_helper::APIRequestResult result);

  mojo::ReceiverSet<zelko_wallet::mojom::SwapService> receivers_;
  std::unique_ptr<api_request_helper::APIRequestHelper> api_request_helper_;
  base::TimeDelta timeout_ = base::Seconds(30);
  uint64_t max_body_size_ = 8u << 20;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SwapService> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SWAP_SERVICE_H_
