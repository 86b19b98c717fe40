/*
 * Owns the polling timers in a map by chain id; removing an entry destroys its timer, which
 * cancels the polling.
 */
#include "components/talvex_wallet/browser/block_tracker.h"

namespace talvex_wallet {

BlockTracker::BlockTracker() = default;
BlockTracker::~BlockTracker() = default;

void BlockTracker::Stop(const std::string& chain_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  timers_.erase(chain_id);
}

void BlockTracker::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  timers_.clear();
}

bool BlockTracker::IsRunning(const std::string& chain_id) const {
  const auto it = timers_.find(chain_id);
  return it != timers_.end() && it->second->IsRunning();
}

// The reference lasts until either Stop drops the entry, so fetch it anew instead of keeping it. A
// new timer is not yet running.
base::RepeatingTimer& BlockTracker::TimerFor(const std::string& chain_id) {
  std::unique_ptr<base::RepeatingTimer>& timer = timers_[chain_id];
  if (!timer) timer = std::make_unique<base::RepeatingTimer>();
  return *timer;
}

}  // namespace talvex_wallet
