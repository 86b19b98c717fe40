// Which nonce an account's next transaction on a chain carries: the
// chain's transaction count combined with what the wallet has stored
// (confirmed records and the run of submitted ones). TxNonceTracker is the
// coin-independent part; EthTxNonceTracker asks an Ethereum node.
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_NONCE_TRACKER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_NONCE_TRACKER_H_

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_wallet/common/uint256.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

class JsonRpcService;
class TxMeta;
class TxStateManager;

class TxNonceTracker {
 public:
  using GetNextNonceCallback = base::OnceCallback<void(bool success, Uint256 nonce)>;

  TxNonceTracker(TxStateManager* tx_state_manager, JsonRpcService* json_rpc_service);
  TxNonceTracker(const TxNonceTracker&) = delete;
  TxNonceTracker& operator=(const TxNonceTracker&) = delete;
  virtual ~TxNonceTracker();

  virtual void GetNextNonce(const std::string& chain_id,
                            const zelko_wallet::mojom::AccountIdPtr& from,
                            GetNextNonceCallback callback) = 0;
  // The larger of `network_count` and what the stored records say.
  Uint256 CombineWithLocal(const std::string& chain_id,
                           const zelko_wallet::mojom::AccountIdPtr& from,
                           const Uint256& network_count);

 protected:
  virtual Uint256 NextAfterConfirmed(const std::vector<std::unique_ptr<TxMeta>>& records) = 0;
  virtual Uint256 NextAfterPendingRun(const std::vector<std::unique_ptr<TxMeta>>& records,
                                      Uint256 start) = 0;

  raw_ptr<TxStateManager> tx_state_manager_;
  raw_ptr<JsonRpcService> json_rpc_service_;
};

class EthTxNonceTracker : public TxNonceTracker {
 public:
  using TxNonceTracker::TxNonceTracker;
  ~EthTxNonceTracker() override;

  void GetNextNonce(const std::string& chain_id, const zelko_wallet::mojom::AccountIdPtr& from,
                    GetNextNonceCallback callback) override;

 protected:
  Uint256 NextAfterConfirmed(const std::vector<std::unique_ptr<TxMeta>>& records) override;
  Uint256 NextAfterPendingRun(const std::vector<std::unique_ptr<TxMeta>>& records,
                              Uint256 start) override;

 private:
  void OnGetTransactionCount(std::string chain_id, zelko_wallet::mojom::AccountIdPtr from,
                             GetNextNonceCallback callback, Uint256 count,
                             zelko_wallet::mojom::ProviderError error,
                             const std::string& message);

  base::WeakPtrFactory<EthTxNonceTracker> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_NONCE_TRACKER_H_
