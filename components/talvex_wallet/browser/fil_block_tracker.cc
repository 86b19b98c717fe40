/*
 * Two independent pieces share the JSON-RPC service as their source. The height tracker asks for a
 * chain's height on each timer tick, compares the reply with the last one it kept for that chain,
 * and notifies observers only when the two differ. The nonce tracker asks the node for an
 * account's transaction count, then passes it with the chain and account to CombineWithLocal. Two
 * further methods work out nonces from transaction records alone.
 */
#include "components/talvex_wallet/browser/fil_block_tracker.h"

#include "base/logging.h"
#include "components/talvex_wallet/browser/fil_tx_meta.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

FilBlockTracker::FilBlockTracker(JsonRpcService* json_rpc_service)
    : json_rpc_service_(json_rpc_service) {}

FilBlockTracker::~FilBlockTracker() { weak_factory_.InvalidateWeakPtrs(); }

// No request is sent here: the first poll comes when the timer fires. PollChainHeight can be
// called directly for an earlier answer.
void FilBlockTracker::Start(const std::string& chain_id, base::TimeDelta interval) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  TimerFor(chain_id).Start(FROM_HERE, interval,
                           base::BindRepeating(&FilBlockTracker::PollChainHeight,
                                               weak_factory_.GetWeakPtr(), chain_id));
}

// The chain id travels with the reply, so answers for several chains may arrive in any order and
// still be compared with the right cached height.
void FilBlockTracker::PollChainHeight(const std::string& chain_id) {
  json_rpc_service_->GetFilBlockHeight(
      chain_id, base::BindOnce(&FilBlockTracker::OnGetFilBlockHeight,
                               weak_factory_.GetWeakPtr(), chain_id));
}

void FilBlockTracker::AddObserver(Observer* observer) { observers_.AddObserver(observer); }
void FilBlockTracker::RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

void FilBlockTracker::OnGetFilBlockHeight(const std::string& chain_id, uint64_t height,
                                          mojom::FilecoinProviderError error,
                                          const std::string& message) {
  // A failed poll leaves the cached height alone and observers hear nothing.
  if (error != mojom::FilecoinProviderError::kSuccess) {
    VLOG(1) << "OnGetFilBlockHeight: Failed to get latest height, error: "
            << static_cast<int>(error) << ", error_message: " << message;
    return;
  }
  auto it = last_height_.find(chain_id);
  // A chain not seen before counts as height 0, so its first non-zero height is reported.
  const uint64_t cached = it == last_height_.end() ? 0 : it->second;
  // Tests for difference, not growth: after 100, another 100 is silent but 99 is reported.
  if (height == cached) return;
  last_height_[chain_id] = height;
  for (Observer& observer : observers_) observer.OnHeightChanged(chain_id, height);
}

FilTxNonceTracker::~FilTxNonceTracker() = default;

void FilTxNonceTracker::GetNextNonce(const std::string& chain_id,
                                     const mojom::AccountIdPtr& from,
                                     GetNextNonceCallback callback) {
  // The account is cloned because the caller's reference need not last until the reply.
  json_rpc_service_->GetFilTransactionCount(
      chain_id, from->address,
      base::BindOnce(&FilTxNonceTracker::OnGetNonce, weak_factory_.GetWeakPtr(), chain_id,
                     from.Clone(), std::move(callback)));
}

void FilTxNonceTracker::OnGetNonce(std::string chain_id, mojom::AccountIdPtr from,
                                   GetNextNonceCallback callback, Uint256 count,
                                   mojom::FilecoinProviderError error,
                                   const std::string& message) {
  if (error != mojom::FilecoinProviderError::kSuccess) {
    // On failure the count means nothing; callers must look at the flag first.
    std::move(callback).Run(false, count);
    return;
  }
  // Filecoin nonces are 64-bit.
  std::move(callback).Run(true, CombineWithLocal(chain_id, from, Uint256(count.Low64())));
}

Uint256 FilTxNonceTracker::NextAfterConfirmed(
    const std::vector<std::unique_ptr<TxMeta>>& records) {
  // The highest nonce plus one, whatever the record order: 3, 7, 5 gives 8. Records without a
  // nonce are skipped, and 0 comes back when none has one.
  uint64_t next = 0;
  for (const auto& record : records) {
    const auto& nonce = static_cast<const FilTxMeta&>(*record).tx().nonce();
    if (nonce && *nonce + 1 > next) next = *nonce + 1;
  }
  return next;
}

Uint256 FilTxNonceTracker::NextAfterPendingRun(
    const std::vector<std::unique_ptr<TxMeta>>& records, Uint256 start) {
  // A single pass that stops advancing at the first gap: start 5 with nonces 5, 6, 8 gives 7.
  uint64_t running = start.Low64();
  for (const auto& record : records) {
    const auto& nonce = static_cast<const FilTxMeta&>(*record).tx().nonce();
    if (nonce && *nonce == running) ++running;
  }
  return running;
}

}  // namespace talvex_wallet
