// Polls the chain tip of every Zcash chain the Zcash transaction manager
// watches, through the light-wallet client, and tells its observers when a
// chain's tip height changes. Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_BLOCK_TRACKER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_BLOCK_TRACKER_H_

#include <cstdint>
#include <map>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "components/talvex_wallet/browser/block_tracker.h"
#include "components/talvex_wallet/browser/zcash/zcash_rpc.h"

namespace talvex_wallet {

class ZCashBlockTracker : public BlockTracker {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnLatestHeightUpdated(const std::string& chain_id, uint32_t height) = 0;
  };

  explicit ZCashBlockTracker(ZCashRpc* zcash_rpc);
  ~ZCashBlockTracker() override;

  void Start(const std::string& chain_id, base::TimeDelta interval) override;
  void GetBlockHeight(const std::string& chain_id);
  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  void OnGetLatestBlock(const std::string& chain_id,
                        ValueOrErrorText<zelko_wallet::mojom::BlockIDPtr> result);

  std::map<std::string, uint32_t> latest_height_;
  base::ObserverList<Observer> observers_;
  raw_ptr<ZCashRpc> zcash_rpc_;
  base::WeakPtrFactory<ZCashBlockTracker> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZCASH_ZCASH_BLOCK_TRACKER_H_
