/*
 * Implements the two default clocks by forwarding to Time::Now() and TimeTicks::Now(), each shared
 * through a function-local static that is built once, on first use, even with concurrent callers.
 */
#include "base/time/default_clock.h"

#include "base/time/default_tick_clock.h"

namespace base {

DefaultClock::~DefaultClock() = default;

Time DefaultClock::Now() const {
  return Time::Now();
}

DefaultClock* DefaultClock::GetInstance() {
  static DefaultClock instance;  // stateless; trivially safe to share
  return &instance;
}

DefaultTickClock::~DefaultTickClock() = default;

TimeTicks DefaultTickClock::NowTicks() const {
  return TimeTicks::Now();
}

const DefaultTickClock* DefaultTickClock::GetInstance() {
  static const DefaultTickClock instance;
  return &instance;
}

}  // namespace base
