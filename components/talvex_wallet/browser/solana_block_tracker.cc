/*
 * Answers Solana blockhash requests from a per-chain cache or through JsonRpcService, with timer
 * polls and callers' requests sharing one reply handler. A poll is a request with a null callback,
 * made only to refresh the cache. A successful reply with a new hash fills the three maps for that
 * chain and then notifies observers, while a failed or repeated one leaves them as they were.
 */
#include "components/talvex_wallet/browser/solana_block_tracker.h"

#include <utility>

#include "base/logging.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

SolanaBlockTracker::SolanaBlockTracker(JsonRpcService* json_rpc_service)
    : json_rpc_service_(json_rpc_service) {}

// Requests in flight and timer tasks hold weak pointers, so once these are invalidated a late
// reply is dropped and its callback never runs.
SolanaBlockTracker::~SolanaBlockTracker() { weak_factory_.InvalidateWeakPtrs(); }

void SolanaBlockTracker::Start(const std::string& chain_id, base::TimeDelta interval) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  TimerFor(chain_id).Start(
      FROM_HERE, interval,
      base::BindRepeating(&SolanaBlockTracker::Poll, weak_factory_.GetWeakPtr(), chain_id));
}

void SolanaBlockTracker::Poll(const std::string& chain_id) {
  GetLatestBlockhash(chain_id, GetLatestBlockhashCallback(), false);
}

void SolanaBlockTracker::GetLatestBlockhash(const std::string& chain_id,
                                            GetLatestBlockhashCallback callback,
                                            bool try_cached_value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A null callback has nobody to answer, so it goes to the chain even when a cached value is
  // allowed.
  if (try_cached_value && callback) {
    auto blockhash = latest_blockhash_.find(chain_id);
    auto expiry = latest_blockhash_expiry_.find(chain_id);
    auto height = last_valid_block_height_.find(chain_id);
    if (blockhash != latest_blockhash_.end() && !blockhash->second.empty() &&
        expiry != latest_blockhash_expiry_.end() && expiry->second > base::Time::Now() &&
        height != last_valid_block_height_.end()) {
      std::move(callback).Run(blockhash->second, height->second,
                              mojom::SolanaProviderError::kSuccess, "");
      return;
    }
  }
  json_rpc_service_->GetSolanaLatestBlockhash(
      chain_id, base::BindOnce(&SolanaBlockTracker::OnGetLatestBlockhash,
                               weak_factory_.GetWeakPtr(), chain_id, std::move(callback)));
}

void SolanaBlockTracker::OnGetLatestBlockhash(const std::string& chain_id,
                                              GetLatestBlockhashCallback callback,
                                              const std::string& blockhash,
                                              uint64_t last_valid_block_height,
                                              mojom::SolanaProviderError error,
                                              const std::string& error_message) {
  // The caller gets the reply, errors included, before the cache changes. A cached request made
  // from inside the callback therefore still sees the previous entry.
  if (callback) std::move(callback).Run(blockhash, last_valid_block_height, error, error_message);
  if (error != mojom::SolanaProviderError::kSuccess) {
    VLOG(1) << "OnGetLatestBlockhash: Failed to get latest blockhash, error: "
            << static_cast<int>(error) << ", error_message: " << error_message;
    return;
  }
  auto known = latest_blockhash_.find(chain_id);
  // A repeated hash keeps its first expiry: seen at 0 s and again at 1 s, it still lapses at 2 s.
  if (known != latest_blockhash_.end() && known->second == blockhash) return;
  latest_blockhash_[chain_id] = blockhash;
  last_valid_block_height_[chain_id] = last_valid_block_height;
  latest_blockhash_expiry_[chain_id] = base::Time::Now() + kCacheLifetime;
  // Observers run after all three maps are set, so one that asks for the cached value gets the new
  // hash.
  for (Observer& observer : observers_) observer.OnBlockhashChanged(chain_id);
}

void SolanaBlockTracker::AddObserver(Observer* observer) {
  if (!observers_.HasObserver(observer)) observers_.AddObserver(observer);
}

void SolanaBlockTracker::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

}  // namespace talvex_wallet
