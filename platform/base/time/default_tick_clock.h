// The TickClock that reads TimeTicks::Now() (so it follows clock overrides).
#ifndef BASE_TIME_DEFAULT_TICK_CLOCK_H_
#define BASE_TIME_DEFAULT_TICK_CLOCK_H_

#include "base/time/tick_clock.h"

namespace base {

class DefaultTickClock : public TickClock {
 public:
  ~DefaultTickClock() override;
  TimeTicks NowTicks() const override;

  // A process-wide instance; it has no state.
  static const DefaultTickClock* GetInstance();
};

}  // namespace base

#endif  // BASE_TIME_DEFAULT_TICK_CLOCK_H_
