// Polls chains at a fixed interval: one repeating timer per chain id. Each
// coin's tracker derives it and says what one poll asks the node.
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_BLOCK_TRACKER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_BLOCK_TRACKER_H_

#include <map>
#include <memory>
#include <string>

#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"

namespace talvex_wallet {

class BlockTracker {
 public:
  BlockTracker();
  BlockTracker(const BlockTracker&) = delete;
  BlockTracker& operator=(const BlockTracker&) = delete;
  virtual ~BlockTracker();

  // (Re)starts the chain's timer; the first poll comes one interval later.
  virtual void Start(const std::string& chain_id, base::TimeDelta interval) = 0;
  virtual void Stop(const std::string& chain_id);
  virtual void Stop();
  bool IsRunning(const std::string& chain_id) const;

 protected:
  // The chain's timer, made on first use.
  base::RepeatingTimer& TimerFor(const std::string& chain_id);

  SEQUENCE_CHECKER(sequence_checker_);

 private:
  std::map<std::string, std::unique_ptr<base::RepeatingTimer>> timers_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_BLOCK_TRACKER_H_
