/*
 * Tests the reset policies of WaitableEvent, its wake-up across threads and WaitMany(), then Lock
 * together with ConditionVariable. The threaded tests join their threads before the locals those
 * threads capture go out of scope.
 */
#include "base/synchronization/waitable_event.h"

#include <atomic>
#include <thread>

#include "base/synchronization/condition_variable.h"
#include "base/synchronization/lock.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(WaitableEventTest, ManualAndAutomaticReset) {
  WaitableEvent manual(WaitableEvent::ResetPolicy::MANUAL,
                       WaitableEvent::InitialState::NOT_SIGNALED);
  EXPECT_FALSE(manual.IsSignaled());
  manual.Signal();
  EXPECT_TRUE(manual.IsSignaled());
  EXPECT_TRUE(manual.IsSignaled()) << "manual events stay signaled";
  manual.Reset();
  EXPECT_FALSE(manual.TimedWait(Milliseconds(1)));

  WaitableEvent automatic(WaitableEvent::ResetPolicy::AUTOMATIC,
                          WaitableEvent::InitialState::SIGNALED);
  // A zero delta does not wait; it only takes the signal the event started with.
  EXPECT_TRUE(automatic.TimedWait(TimeDelta()));
  EXPECT_FALSE(automatic.IsSignaled()) << "the wait consumed the signal";
}

TEST(WaitableEventTest, WakesAWaiterOnAnotherThread) {
  WaitableEvent event;
  std::atomic<bool> woke{false};
  std::thread waiter([&] {
    event.Wait();
    woke = true;
  });
  // May come before or after the other thread's Wait(): a manual event stays signaled, so the
  // wake-up cannot be missed.
  event.Signal();
  waiter.join();
  EXPECT_TRUE(woke);
}

TEST(WaitableEventTest, WaitManyReturnsTheSignaledOne) {
  WaitableEvent a;
  WaitableEvent b;
  WaitableEvent* events[] = {&a, &b};
  std::thread signaler([&] { b.Signal(); });
  EXPECT_EQ(1u, WaitableEvent::WaitMany(events, 2));
  signaler.join();
}

TEST(LockTest, GuardsACounterAcrossThreads) {
  Lock lock;
  ConditionVariable cv(&lock);
  int counter = 0;
  constexpr int kThreads = 4;
  constexpr int kIncrements = 1000;
  std::thread threads[kThreads];
  for (auto& t : threads) {
    t = std::thread([&] {
      for (int i = 0; i < kIncrements; ++i) {
        AutoLock auto_lock(lock);
        ++counter;
        // Only the increment that reaches 4 * 1000 = 4000 signals. It happens under the lock, so
        // the main thread either sees 4000 before waiting or is already in Wait() when the signal
        // comes.
        if (counter == kThreads * kIncrements) {
          cv.Signal();
        }
      }
    });
  }
  {
    AutoLock auto_lock(lock);
    while (counter < kThreads * kIncrements) {
      cv.Wait();
    }
    // Wait() must hand the lock back to this thread with its owner mark restored.
    lock.AssertAcquired();
  }
  for (auto& t : threads) {
    t.join();
  }
  EXPECT_EQ(kThreads * kIncrements, counter);
  EXPECT_TRUE(lock.Try());
  lock.Release();
}

}  // namespace
}  // namespace base
