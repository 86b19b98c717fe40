/*
 * Counts failures and uses a running one-shot timer as the backing-off state itself, so stopping
 * the timer ends the pause.
 */
#include "components/talvex_safe_browsing/core/browser/utils/backoff_operator.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/location.h"

namespace talvex_safe_browsing {

BackoffOperator::BackoffOperator(uint64_t errors_for_backoff, uint64_t min_backoff_seconds,
                                 uint64_t max_backoff_seconds)
    : errors_for_backoff_(errors_for_backoff),
      min_backoff_seconds_(min_backoff_seconds),
      max_backoff_seconds_(max_backoff_seconds) {}

BackoffOperator::~BackoffOperator() = default;

bool BackoffOperator::ReportError() {
  // Counted even while backing off: the period's end clears the count.
  ++error_count_;
  if (error_count_ < errors_for_backoff_ || IsBackingOff()) {
    return false;
  }
  // With a minimum of 60 and a maximum of 300, periods without a success in between last 60, 120,
  // 240, then 300 seconds.
  backoff_seconds_ = success_since_backoff_
                         ? min_backoff_seconds_
                         : std::min(backoff_seconds_ * 2, max_backoff_seconds_);
  backoff_timer_.Start(FROM_HERE, base::Seconds(static_cast<int64_t>(backoff_seconds_)),
                       base::BindOnce(&BackoffOperator::ClearErrors, base::Unretained(this)));
  success_since_backoff_ = false;
  return true;
}

void BackoffOperator::ReportSuccessfulRequest() {
  ClearErrors();
  success_since_backoff_ = true;
}

// Runs at timer expiry and on success; only a success also sets success_since_backoff_, so after a
// mere expiry the next period still doubles.
void BackoffOperator::ClearErrors() {
  error_count_ = 0;
  backoff_timer_.Stop();
}

}  // namespace talvex_safe_browsing
