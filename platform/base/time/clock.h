// An injectable source of wall-clock time. Classes that read the time take a
// `const Clock*` so tests can pass a SimpleTestClock or the mock clock of a
// task environment.
#ifndef BASE_TIME_CLOCK_H_
#define BASE_TIME_CLOCK_H_

#include "base/time/time.h"

namespace base {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Time Now() const = 0;
};

}  // namespace base

#endif  // BASE_TIME_CLOCK_H_
