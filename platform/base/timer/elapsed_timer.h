// Measures the time since it was made (or last reset), on TimeTicks, so mock
// time applies.
#ifndef BASE_TIMER_ELAPSED_TIMER_H_
#define BASE_TIMER_ELAPSED_TIMER_H_

#include "base/time/time.h"

namespace base {

class ElapsedTimer {
 public:
  ElapsedTimer() : start_time_(TimeTicks::Now()) {}

  TimeDelta Elapsed() const { return TimeTicks::Now() - start_time_; }
  TimeTicks start_time() const { return start_time_; }
  void Reset() { start_time_ = TimeTicks::Now(); }

 private:
  TimeTicks start_time_;
};

}  // namespace base

#endif  // BASE_TIMER_ELAPSED_TIMER_H_
