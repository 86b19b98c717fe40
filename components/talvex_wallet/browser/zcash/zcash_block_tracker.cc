/*
 * Asks the light-wallet client for a chain's latest block on timer ticks and passes changed
 * heights to the observers. The last height is remembered per chain id. Callbacks are bound to
 * weak pointers, so ticks and replies that arrive after destruction do nothing.
 */
#include "components/talvex_wallet/browser/zcash/zcash_block_tracker.h"

#include "base/functional/bind.h"

namespace talvex_wallet {

ZCashBlockTracker::ZCashBlockTracker(ZCashRpc* zcash_rpc) : zcash_rpc_(zcash_rpc) {}

ZCashBlockTracker::~ZCashBlockTracker() { weak_factory_.InvalidateWeakPtrs(); }

void ZCashBlockTracker::Start(const std::string& chain_id, base::TimeDelta interval) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  TimerFor(chain_id).Start(FROM_HERE, interval,
                           base::BindRepeating(&ZCashBlockTracker::GetBlockHeight,
                                               weak_factory_.GetWeakPtr(), chain_id));
}

void ZCashBlockTracker::GetBlockHeight(const std::string& chain_id) {
  zcash_rpc_->GetLatestBlock(chain_id, base::BindOnce(&ZCashBlockTracker::OnGetLatestBlock,
                                                      weak_factory_.GetWeakPtr(), chain_id));
}

void ZCashBlockTracker::AddObserver(Observer* observer) { observers_.AddObserver(observer); }
void ZCashBlockTracker::RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

void ZCashBlockTracker::OnGetLatestBlock(const std::string& chain_id,
                                         ValueOrErrorText<zelko_wallet::mojom::BlockIDPtr> result) {
  // A failed request keeps the remembered height and notifies nobody; a later poll can still
  // succeed.
  if (!result.has_value()) return;
  const uint32_t height = static_cast<uint32_t>(result.value()->height);
  auto it = latest_height_.find(chain_id);
  // Any difference counts, a lower height too: replies 100, 100, 101, 99 notify with 100, 101 and
  // 99. Testing for a missing entry lets a first height of 0 be reported.
  if (it != latest_height_.end() && it->second == height) return;
  latest_height_[chain_id] = height;
  for (Observer& observer : observers_) observer.OnLatestHeightUpdated(chain_id, height);
}

}  // namespace talvex_wallet
