/*
 * Implements blocking on top of std::condition_variable. ConditionVariable borrows the caller's
 * already locked Lock for the wait, while WaitableEvent keeps its own mutex and a signaled_ flag
 * that its waits test under that mutex. Successful waits and polls of an event both pass through
 * ConsumeIfSignaledLocked(), which is where an AUTOMATIC event is cleared.
 */
#include <algorithm>
#include <chrono>
#include <thread>

#include "base/logging.h"
#include "base/synchronization/condition_variable.h"
#include "base/synchronization/waitable_event.h"

namespace base {

ConditionVariable::ConditionVariable(Lock* user_lock) : user_lock_(user_lock) {
  DCHECK(user_lock_);
}

ConditionVariable::~ConditionVariable() = default;

void ConditionVariable::Wait() {
  user_lock_->AssertAcquired();
  // The wait unlocks the mutex and lets other threads mark it as theirs, so this thread's mark is
  // dropped before and restored only once the mutex is back.
  user_lock_->MarkReleased();
  std::unique_lock<std::mutex> lock(user_lock_->mutex_, std::adopt_lock);
  cv_.wait(lock);
  // Gives up the unique_lock without unlocking: the caller still holds the lock on return, as it
  // did on entry.
  lock.release();
  user_lock_->MarkOwned();
}

void ConditionVariable::TimedWait(const TimeDelta& max_time) {
  user_lock_->AssertAcquired();
  user_lock_->MarkReleased();
  std::unique_lock<std::mutex> lock(user_lock_->mutex_, std::adopt_lock);
  // Zero or negative times return without ever unlocking the mutex.
  if (max_time.is_positive()) {
    cv_.wait_for(lock, std::chrono::microseconds(max_time.InMicroseconds()));
  }
  lock.release();
  user_lock_->MarkOwned();
}

void ConditionVariable::Broadcast() {
  cv_.notify_all();
}

void ConditionVariable::Signal() {
  cv_.notify_one();
}

WaitableEvent::WaitableEvent(ResetPolicy reset_policy, InitialState initial_state)
    : reset_policy_(reset_policy), signaled_(initial_state == InitialState::SIGNALED) {}

WaitableEvent::~WaitableEvent() = default;

void WaitableEvent::Signal() {
  std::lock_guard<std::mutex> lock(lock_);
  // A flag, not a count: two Signal() calls before any wait release only one AUTOMATIC waiter.
  signaled_ = true;
  if (reset_policy_ == ResetPolicy::AUTOMATIC) {
    cv_.notify_one();
  } else {
    cv_.notify_all();
  }
}

void WaitableEvent::Reset() {
  std::lock_guard<std::mutex> lock(lock_);
  signaled_ = false;
}

bool WaitableEvent::ConsumeIfSignaledLocked() {
  if (!signaled_) {
    return false;
  }
  if (reset_policy_ == ResetPolicy::AUTOMATIC) {
    signaled_ = false;
  }
  return true;
}

bool WaitableEvent::IsSignaled() {
  std::lock_guard<std::mutex> lock(lock_);
  return ConsumeIfSignaledLocked();
}

void WaitableEvent::Wait() {
  std::unique_lock<std::mutex> lock(lock_);
  cv_.wait(lock, [this] { return signaled_; });
  ConsumeIfSignaledLocked();
}

bool WaitableEvent::TimedWait(TimeDelta wait_delta) {
  std::unique_lock<std::mutex> lock(lock_);
  if (wait_delta.is_max()) {
    cv_.wait(lock, [this] { return signaled_; });
  } else if (wait_delta.is_positive()) {
    cv_.wait_for(lock, std::chrono::microseconds(wait_delta.InMicroseconds()),
                 [this] { return signaled_; });
  }
  return ConsumeIfSignaledLocked();
}

size_t WaitableEvent::WaitMany(WaitableEvent** events, size_t count) {
  DCHECK_GT(count, 0u);
  // Polling keeps events independent of each other; waits here are short.
  for (TimeDelta pause = Microseconds(50);; pause = std::min(pause * 2, Milliseconds(5))) {
    for (size_t i = 0; i < count; ++i) {
      // IsSignaled() consumes an AUTOMATIC event, so the scan stops at the first hit and leaves
      // later ones signaled; the lowest index wins.
      if (events[i]->IsSignaled()) {
        return i;
      }
    }
    // Sleeps 50, 100, 200 and so on up to 3200 microseconds, then 5000 each round, as 6400 exceeds
    // the cap.
    std::this_thread::sleep_for(std::chrono::microseconds(pause.InMicroseconds()));
  }
}

}  // namespace base
