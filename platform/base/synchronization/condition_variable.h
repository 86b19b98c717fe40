// A condition variable tied to a base::Lock, which must be held around
// Wait() and TimedWait(). Waits use the real clock, never mock time.
#ifndef BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_
#define BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_

#include <condition_variable>

#include "base/synchronization/lock.h"
#include "base/time/time.h"

namespace base {

class ConditionVariable {
 public:
  explicit ConditionVariable(Lock* user_lock);
  ConditionVariable(const ConditionVariable&) = delete;
  ConditionVariable& operator=(const ConditionVariable&) = delete;
  ~ConditionVariable();

  // May wake spuriously: callers loop on their condition.
  void Wait();
  void TimedWait(const TimeDelta& max_time);
  void Broadcast();
  void Signal();

 private:
  Lock* const user_lock_;
  std::condition_variable cv_;
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_
