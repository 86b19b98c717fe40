/*
 * Polls a chain's height from a timer task and passes each successful reply on to the observers.
 * The last height of each chain is kept to tell a change from a mere poll. Timer tasks and replies
 * are bound to weak pointers, so those that come after destruction do nothing.
 */
#include "components/talvex_wallet/browser/eth_block_tracker.h"

#include "base/logging.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"

namespace talvex_wallet {

EthBlockTracker::EthBlockTracker(JsonRpcService* json_rpc_service)
    : json_rpc_service_(json_rpc_service) {}

EthBlockTracker::~EthBlockTracker() { weak_factory_.InvalidateWeakPtrs(); }

void EthBlockTracker::Start(const std::string& chain_id, base::TimeDelta interval) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  TimerFor(chain_id).Start(FROM_HERE, interval,
                           base::BindRepeating(&EthBlockTracker::GetBlockNumber,
                                               weak_factory_.GetWeakPtr(), chain_id));
}

void EthBlockTracker::AddObserver(Observer* observer) { observers_.AddObserver(observer); }
void EthBlockTracker::RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

void EthBlockTracker::GetBlockNumber(const std::string& chain_id) {
  json_rpc_service_->GetBlockNumber(
      chain_id,
      base::BindOnce(&EthBlockTracker::OnGetBlockNumber, weak_factory_.GetWeakPtr(), chain_id));
}

void EthBlockTracker::OnGetBlockNumber(const std::string& chain_id, Uint256 block,
                                       zelko_wallet::mojom::ProviderError error,
                                       const std::string& message) {
  // A failed poll notifies nobody and leaves the stored height alone.
  if (error != zelko_wallet::mojom::ProviderError::kSuccess) {
    LOG(ERROR) << "GetBlockNumber failed";
    return;
  }
  Uint256& current = current_block_[chain_id];
  // Any difference counts, so a height that drops is reported as a change too.
  if (current != block) {
    current = block;
    for (Observer& observer : observers_) observer.OnBlockNumberChanged(chain_id, block);
  }
  // Sent after the change notice, so on a new height observers hear OnBlockNumberChanged first.
  for (Observer& observer : observers_) observer.OnBlockNumberPolled(chain_id, block);
}

}  // namespace talvex_wallet
