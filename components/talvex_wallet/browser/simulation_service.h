// SimulationService: a profile's transaction scans. Before the user
// approves an Ethereum-family or Solana transaction, the wallet pages ask
// the scanning proxy what it would do (assets that move, approvals it
// grants, risk warnings) and get the reply as interface records. Scans are
// offered only while the "ZelkoWalletTransactionSimulations" feature is
// on, and only for the networks the proxy scans. The service stores
// nothing; every scan answers once, with a result or one error text, unless
// the service is gone first. Every request has a time limit and a body
// limit, and the services key goes only to the product's own proxy hosts.
//
// Lives on the UI sequence; a reply (or a blockhash) arriving after the
// service is gone is dropped with its callback.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SIMULATION_SERVICE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SIMULATION_SERVICE_H_

#include <memory>
#include <string>

#include "base/memory/raw_ptr.h"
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

class JsonRpcService;

class SimulationService : public KeyedService, public zelko_wallet::mojom::SimulationService {
 public:
  // `json_rpc_service` (used for Solana blockhashes only) must outlive the
  // service; it may be null, and a Solana scan that needs a blockhash then
  // fails.
  SimulationService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                    JsonRpcService* json_rpc_service);
  SimulationService(const SimulationService&) = delete;
  SimulationService& operator=(const SimulationService&) = delete;
  ~SimulationService() override;

  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::SimulationService> receiver);

  // zelko_wallet::mojom::SimulationService:
  void HasTransactionScanSupport(const std::string& chain_id,
                                 zelko_wallet::mojom::CoinType coin,
                                 HasTransactionScanSupportCallback callback) override;
  void HasEthereumOnlyScanSupport(const std::string& chain_id,
                                  zelko_wallet::mojom::CoinType coin,
                                  HasEthereumOnlyScanSupportCallback callback) override;
  void ScanEVMTransaction(zelko_wallet::mojom::TransactionInfoPtr tx_info,
                          const std::string& language,
                          ScanEVMTransactionCallback callback) override;
  void ScanSolanaTransaction(zelko_wallet::mojom::SolanaTransactionRequestUnionPtr request,
                             const std::string& language,
                             ScanSolanaTransactionCallback callback) override;

  void SetScanBaseUrlForTesting(const std::string& base_url) { scan_base_url_ = base_url; }
  void SetLimitsForTesting(base::TimeDelta timeout, uint64_t max_body_size) {
    timeout_ = timeout;
    max_body_size_ = max_body_size;
  }

 private:
  void ContinueSolanaScan(zelko_wallet::mojom::SolanaTransactionRequestUnionPtr request,
                          const std::string& chain_id,
                          const std::string& language,
                          ScanSolanaTransactionCallback callback,
                          const std::string& latest_blockhash,
                          uint64_t last_valid_block_height,
                          zelko_wallet::mojom::SolanaProviderError error,
                          const std::string& error_message);
  void PostScan(const GURL& url,
                const std::string& body,
                base::OnceCallback<void(api_request_helper::APIRequestResult)> callback);
  void OnScanEvmTransaction(ScanEVMTransactionCallback callback,
                            const std::string& user_account,
                            api_request_helper::APIRequestResult result);
  void OnScanSolanaTransaction(ScanSolanaTransactionCallback callback,
                               const std::string& user_account,
                               api_request_helper::APIRequestResult result);

  std::unique_ptr<api_request_helper::APIRequestHelper> api_request_helper_;
  raw_ptr<JsonRpcService> json_rpc_service_;
  mojo::ReceiverSet<zelko_wallet::mojom::SimulationService> receivers_;
  std::string scan_base_url_;
  base::TimeDelta timeout_ = base::Seconds(30);
  uint64_t max_body_size_ = 8u << 20;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SimulationService> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SIMULATION_SERVICE_H_
