// An event threads can wait for.
//
//   base::WaitableEvent done;   // manual reset, not signaled
//   runner->PostTask(FROM_HERE, base::BindOnce(&Work, &done));
//   done.Wait();
//
// AUTOMATIC events reset when one waiter is released; MANUAL events stay
// signaled until Reset(). Timed waits use the real clock, never mock time.
#ifndef BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_
#define BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_

#include <condition_variable>
#include <mutex>

#include "base/time/time.h"

namespace base {

class WaitableEvent {
 public:
  enum class ResetPolicy { MANUAL, AUTOMATIC };
  enum class InitialState { SIGNALED, NOT_SIGNALED };

  explicit WaitableEvent(ResetPolicy reset_policy = ResetPolicy::MANUAL,
                         InitialState initial_state = InitialState::NOT_SIGNALED);
  WaitableEvent(const WaitableEvent&) = delete;
  WaitableEvent& operator=(const WaitableEvent&) = delete;
  ~WaitableEvent();

  void Signal();
  void Reset();
  bool IsSignaled();
  void Wait();
  // True when signaled within `wait_delta`.
  [[nodiscard]] bool TimedWait(TimeDelta wait_delta);

  // Waits for any of `events`; returns the index of one that is signaled.
  static size_t WaitMany(WaitableEvent** events, size_t count);

 private:
  bool ConsumeIfSignaledLocked();

  const ResetPolicy reset_policy_;
  std::mutex lock_;
  std::condition_variable cv_;
  bool signaled_;
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_
