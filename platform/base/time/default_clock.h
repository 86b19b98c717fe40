// The Clock that reads Time::Now() (so it follows clock overrides).
#ifndef BASE_TIME_DEFAULT_CLOCK_H_
#define BASE_TIME_DEFAULT_CLOCK_H_

#include "base/time/clock.h"

namespace base {

class DefaultClock : public Clock {
 public:
  ~DefaultClock() override;
  Time Now() const override;

  // A process-wide instance; it has no state.
  static DefaultClock* GetInstance();
};

}  // namespace base

#endif  // BASE_TIME_DEFAULT_CLOCK_H_
