// A Clock for tests that only moves when told to. Thread-safe.
#ifndef BASE_TEST_SIMPLE_TEST_CLOCK_H_
#define BASE_TEST_SIMPLE_TEST_CLOCK_H_

#include <atomic>

#include "base/time/clock.h"

namespace base {

class SimpleTestClock : public Clock {
 public:
  SimpleTestClock() = default;
  ~SimpleTestClock() override = default;

  Time Now() const override { return Time::FromInternalValue(now_us_.load()); }
  void Advance(TimeDelta delta) { now_us_ += delta.InMicroseconds(); }
  void SetNow(Time now) { now_us_ = now.ToInternalValue(); }

 private:
  std::atomic<int64_t> now_us_{0};
};

}  // namespace base

#endif  // BASE_TEST_SIMPLE_TEST_CLOCK_H_
