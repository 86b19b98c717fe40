// Turns a run of failed requests into a pause: after `errors_for_backoff`
// errors in a row a backoff period starts, during which the owner sends
// nothing. Periods double from the minimum up to the maximum while no
// request succeeds in between; a success starts again at the minimum.
//
// Lives on its owner's sequence.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_BACKOFF_OPERATOR_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_BACKOFF_OPERATOR_H_

#include <cstdint>

#include "base/time/time.h"
#include "base/timer/timer.h"

namespace talvex_safe_browsing {

class BackoffOperator {
 public:
  BackoffOperator(uint64_t errors_for_backoff, uint64_t min_backoff_seconds,
                  uint64_t max_backoff_seconds);
  BackoffOperator(const BackoffOperator&) = delete;
  BackoffOperator& operator=(const BackoffOperator&) = delete;
  ~BackoffOperator();

  // True when this error started a backoff period.
  bool ReportError();
  void ReportSuccessfulRequest();
  bool IsBackingOff() const { return backoff_timer_.IsRunning(); }
  base::TimeDelta current_backoff() const { return base::Seconds(backoff_seconds_); }

 private:
  void ClearErrors();

  uint64_t error_count_ = 0;
  bool success_since_backoff_ = true;
  uint64_t backoff_seconds_ = 0;
  base::OneShotTimer backoff_timer_;
  const uint64_t errors_for_backoff_;
  const uint64_t min_backoff_seconds_;
  const uint64_t max_backoff_seconds_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_UTILS_BACKOFF_OPERATOR_H_
