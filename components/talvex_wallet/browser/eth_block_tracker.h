// Polls an Ethereum chain's latest block number and tells observers of
// every successful poll and of every change. Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_BLOCK_TRACKER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_BLOCK_TRACKER_H_

#include <map>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "components/talvex_wallet/browser/block_tracker.h"
#include "components/talvex_wallet/common/uint256.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

class JsonRpcService;

class EthBlockTracker : public BlockTracker {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnBlockNumberPolled(const std::string& chain_id, const Uint256& block) {}
    virtual void OnBlockNumberChanged(const std::string& chain_id, const Uint256& block) {}
  };

  explicit EthBlockTracker(JsonRpcService* json_rpc_service);
  ~EthBlockTracker() override;

  void Start(const std::string& chain_id, base::TimeDelta interval) override;
  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // One poll now (the timer's task).
  void GetBlockNumber(const std::string& chain_id);

 private:
  void OnGetBlockNumber(const std::string& chain_id, Uint256 block,
                        zelko_wallet::mojom::ProviderError error, const std::string& message);

  raw_ptr<JsonRpcService> json_rpc_service_;
  std::map<std::string, Uint256> current_block_;
  base::ObserverList<Observer> observers_;
  base::WeakPtrFactory<EthBlockTracker> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_BLOCK_TRACKER_H_
