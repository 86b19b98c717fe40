// Overrides of Time::Now() and TimeTicks::Now(), for tests that control the
// clock (the mock-time task environment installs one). Only one set of
// overrides may be active at a time.
#ifndef BASE_TIME_TIME_OVERRIDE_H_
#define BASE_TIME_TIME_OVERRIDE_H_

#include "base/time/time.h"

namespace base::subtle {

using TimeNowFunction = Time (*)();
using TimeTicksNowFunction = TimeTicks (*)();

class ScopedTimeClockOverrides {
 public:
  // A null function leaves that clock alone.
  ScopedTimeClockOverrides(TimeNowFunction time_override,
                           TimeTicksNowFunction time_ticks_override);
  ScopedTimeClockOverrides(const ScopedTimeClockOverrides&) = delete;
  ScopedTimeClockOverrides& operator=(const ScopedTimeClockOverrides&) = delete;
  ~ScopedTimeClockOverrides();

  static bool overrides_active();
};

// The real clocks, whatever override is active.
Time TimeNowIgnoringOverride();
TimeTicks TimeTicksNowIgnoringOverride();

}  // namespace base::subtle

#endif  // BASE_TIME_TIME_OVERRIDE_H_
