// A TickClock for tests that only moves when told to. Thread-safe.
#ifndef BASE_TEST_SIMPLE_TEST_TICK_CLOCK_H_
#define BASE_TEST_SIMPLE_TEST_TICK_CLOCK_H_

#include <atomic>

#include "base/time/tick_clock.h"

namespace base {

class SimpleTestTickClock : public TickClock {
 public:
  SimpleTestTickClock() = default;
  ~SimpleTestTickClock() override = default;

  TimeTicks NowTicks() const override { return TimeTicks::FromInternalValue(now_us_.load()); }
  void Advance(TimeDelta delta) { now_us_ += delta.InMicroseconds(); }
  void SetNowTicks(TimeTicks ticks) { now_us_ = ticks.ToInternalValue(); }

 private:
  std::atomic<int64_t> now_us_{0};
};

}  // namespace base

#endif  // BASE_TEST_SIMPLE_TEST_TICK_CLOCK_H_
