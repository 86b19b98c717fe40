// Test helper: runs the current thread's tasks, letting other threads and
// processes run between rounds, until `condition` holds or about `timeout`
// of real time has passed. Returns whether the condition holds. For tests
// whose peers (servers, child processes, the thread pool) work in real time.
#ifndef BASE_TEST_RUN_UNTIL_H_
#define BASE_TEST_RUN_UNTIL_H_

#include "base/run_loop.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"

namespace base::test {

template <typename Condition>
[[nodiscard]] bool RunUntil(Condition condition, TimeDelta timeout = Seconds(10)) {
  constexpr TimeDelta kRound = Milliseconds(2);
  for (int64_t rounds = static_cast<int64_t>(timeout / kRound); rounds > 0 && !condition();
       --rounds) {
    RunLoop().RunUntilIdle();
    if (!condition()) {
      PlatformThread::Sleep(kRound);
    }
  }
  return condition();
}

}  // namespace base::test

#endif  // BASE_TEST_RUN_UNTIL_H_
