/*
 * Polls chain heights on a timer per chain and reports changes to observers. Start arms the timer,
 * each tick calls PollChainHeight, and the reply arrives in OnChainHeight, which compares it with
 * the last height kept for that chain.
 */
#include "components/talvex_wallet/browser/bitcoin/bitcoin_block_tracker.h"

#include "base/functional/bind.h"

namespace talvex_wallet {

BitcoinBlockTracker::BitcoinBlockTracker(BitcoinRpc* bitcoin_rpc) : bitcoin_rpc_(bitcoin_rpc) {}

// Drops timer callbacks and RPC replies still pending before any member is destroyed.
BitcoinBlockTracker::~BitcoinBlockTracker() { weak_factory_.InvalidateWeakPtrs(); }

void BitcoinBlockTracker::Start(const std::string& chain_id, base::TimeDelta interval) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The first tick comes after one full interval; call PollChainHeight directly for a height at
  // once.
  TimerFor(chain_id).Start(FROM_HERE, interval,
                           base::BindRepeating(&BitcoinBlockTracker::PollChainHeight,
                                               weak_factory_.GetWeakPtr(), chain_id));
}

void BitcoinBlockTracker::PollChainHeight(const std::string& chain_id) {
  bitcoin_rpc_->GetChainHeight(chain_id, base::BindOnce(&BitcoinBlockTracker::OnChainHeight,
                                                        weak_factory_.GetWeakPtr(), chain_id));
}

void BitcoinBlockTracker::AddObserver(Observer* observer) { observers_.AddObserver(observer); }
void BitcoinBlockTracker::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void BitcoinBlockTracker::OnChainHeight(const std::string& chain_id,
                                        ValueOrErrorText<uint32_t> height) {
  // A failed poll is tried again at the next tick.
  if (!height.has_value()) return;
  auto it = last_height_.find(chain_id);
  // Compares for inequality, so a lower height is reported too. Heights 100, 100, 101 notify
  // twice, the first reply included.
  if (it != last_height_.end() && it->second == height.value()) return;
  last_height_[chain_id] = height.value();
  for (Observer& observer : observers_) observer.OnHeightChanged(chain_id, height.value());
}

}  // namespace talvex_wallet
