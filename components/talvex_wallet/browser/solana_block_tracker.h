// Polls watched Solana chains for their latest blockhash, keeps each
// chain's newest one for two seconds so approvals and fee estimates need no
// request of their own, and tells observers when a chain's blockhash
// changes. Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_BLOCK_TRACKER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_BLOCK_TRACKER_H_

#include <map>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/time/time.h"
#include "components/talvex_wallet/browser/block_tracker.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

class JsonRpcService;

class SolanaBlockTracker : public BlockTracker {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnBlockhashChanged(const std::string& chain_id) = 0;
  };

  using GetLatestBlockhashCallback = base::OnceCallback<void(
      const std::string& blockhash, uint64_t last_valid_block_height,
      zelko_wallet::mojom::SolanaProviderError error, const std::string& error_message)>;

  // How long a blockhash may be handed out without asking the chain.
  static constexpr base::TimeDelta kCacheLifetime = base::Seconds(2);

  explicit SolanaBlockTracker(JsonRpcService* json_rpc_service);
  ~SolanaBlockTracker() override;

  void Start(const std::string& chain_id, base::TimeDelta interval) override;
  // With `try_cached_value`, a blockhash younger than two seconds answers at
  // once (before this returns); otherwise the chain is asked.
  void GetLatestBlockhash(const std::string& chain_id, GetLatestBlockhashCallback callback,
                          bool try_cached_value);
  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  void Poll(const std::string& chain_id);
  void OnGetLatestBlockhash(const std::string& chain_id, GetLatestBlockhashCallback callback,
                            const std::string& blockhash, uint64_t last_valid_block_height,
                            zelko_wallet::mojom::SolanaProviderError error,
                            const std::string& error_message);

  std::map<std::string, std::string> latest_blockhash_;
  std::map<std::string, uint64_t> last_valid_block_height_;
  std::map<std::string, base::Time> latest_blockhash_expiry_;
  base::ObserverList<Observer> observers_;
  raw_ptr<JsonRpcService> json_rpc_service_;
  base::WeakPtrFactory<SolanaBlockTracker> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_BLOCK_TRACKER_H_
