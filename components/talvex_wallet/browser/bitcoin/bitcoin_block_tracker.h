// Polls the chain height of every Bitcoin chain the Bitcoin transaction
// manager watches, through the explorer client, and tells its observers
// when a chain's height changes. Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_BLOCK_TRACKER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_BLOCK_TRACKER_H_

#include <cstdint>
#include <map>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_rpc.h"
#include "components/talvex_wallet/browser/block_tracker.h"

namespace talvex_wallet {

class BitcoinBlockTracker : public BlockTracker {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnHeightChanged(const std::string& chain_id, uint32_t height) = 0;
  };

  explicit BitcoinBlockTracker(BitcoinRpc* bitcoin_rpc);
  ~BitcoinBlockTracker() override;

  void Start(const std::string& chain_id, base::TimeDelta interval) override;
  void PollChainHeight(const std::string& chain_id);
  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  void OnChainHeight(const std::string& chain_id, ValueOrErrorText<uint32_t> height);

  std::map<std::string, uint32_t> last_height_;
  base::ObserverList<Observer> observers_;
  raw_ptr<BitcoinRpc> bitcoin_rpc_;
  base::WeakPtrFactory<BitcoinBlockTracker> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_BITCOIN_BITCOIN_BLOCK_TRACKER_H_
