// Polls Filecoin chains' heights and tells observers of every change; and
// the Filecoin nonce tracker. Live on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_FIL_BLOCK_TRACKER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_FIL_BLOCK_TRACKER_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "components/talvex_wallet/browser/block_tracker.h"
#include "components/talvex_wallet/browser/eth_nonce_tracker.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

class JsonRpcService;

// Heights are kept per chain, so one tracker can follow several chains, each with its own
// interval.
class FilBlockTracker : public BlockTracker {
 public:
  class Observer : public base::CheckedObserver {
   public:
    // Called after the new height is stored. The height may be lower than the one before.
    virtual void OnHeightChanged(const std::string& chain_id, uint64_t height) = 0;
  };

  explicit FilBlockTracker(JsonRpcService* json_rpc_service);
  ~FilBlockTracker() override;

  void Start(const std::string& chain_id, base::TimeDelta interval) override;
  void PollChainHeight(const std::string& chain_id);
  // A new observer is not told the cached height; it first hears of the next change.
  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  void OnGetFilBlockHeight(const std::string& chain_id, uint64_t height,
                           zelko_wallet::mojom::FilecoinProviderError error,
                           const std::string& message);

  // The last height successfully fetched, by chain id; failed polls don't touch it.
  std::map<std::string, uint64_t> last_height_;
  base::ObserverList<Observer> observers_;
  // Not owned, and used at every poll, so it must stay valid while polls can run.
  raw_ptr<JsonRpcService> json_rpc_service_;
  // Declared last so that it is destroyed first, before the members a late reply would use.
  base::WeakPtrFactory<FilBlockTracker> weak_factory_{this};
};

// Supplies the Filecoin request and record handling on top of the shared nonce tracker. If it is
// destroyed during a request, the caller's callback is dropped without being run.
class FilTxNonceTracker : public TxNonceTracker {
 public:
  using TxNonceTracker::TxNonceTracker;
  ~FilTxNonceTracker() override;

  void GetNextNonce(const std::string& chain_id, const zelko_wallet::mojom::AccountIdPtr& from,
                    GetNextNonceCallback callback) override;

 protected:
  // The records passed here and below must be FilTxMeta objects: they are downcast without a
  // check.
  Uint256 NextAfterConfirmed(const std::vector<std::unique_ptr<TxMeta>>& records) override;
  // Expects records in ascending nonce order; from start 5, nonces 6 then 5 would give only 6.
  Uint256 NextAfterPendingRun(const std::vector<std::unique_ptr<TxMeta>>& records,
                              Uint256 start) override;

 private:
  void OnGetNonce(std::string chain_id, zelko_wallet::mojom::AccountIdPtr from,
                  GetNextNonceCallback callback, Uint256 count,
                  zelko_wallet::mojom::FilecoinProviderError error, const std::string& message);

  base::WeakPtrFactory<FilTxNonceTracker> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_FIL_BLOCK_TRACKER_H_
