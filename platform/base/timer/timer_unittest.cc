/*
 * Exercises the timers on mock time: a test starts a timer, moves the clock forward through the
 * task environment and checks how often, or at what offset, the task ran. Hour-long delays
 * therefore need no real waiting, and recorded offsets can be compared exactly. The tests also
 * cover cancelling by restart, stop and destruction, and tasks that restart, stop or destroy their
 * own timer. The wall-clock cases take a Time as target, one of them with a clock moved separately
 * from the ticks.
 */
#include "base/timer/timer.h"

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/simple_test_clock.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "base/timer/wall_clock_timer.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class TimerTest : public testing::Test {
 public:
  TimeDelta Elapsed() const { return TimeTicks::Now() - start_; }

 protected:
  // Declared before start_ because members are built in order: mock time has to be in place when
  // start_ reads the clock, or Elapsed() would mix real and mock ticks.
  test::TaskEnvironment task_environment_{test::TaskEnvironment::TimeSource::MOCK_TIME};
  const TimeTicks start_ = TimeTicks::Now();
};

TEST_F(TimerTest, OneShotFiresOnceAfterItsDelay) {
  OneShotTimer timer;
  std::vector<TimeDelta> fired;
  timer.Start(FROM_HERE, Seconds(10),
              BindOnce([](std::vector<TimeDelta>* f, const TimerTest* t) { f->push_back(t->Elapsed()); },
                       &fired, this));
  EXPECT_TRUE(timer.IsRunning());
  task_environment_.FastForwardBy(Seconds(9));
  EXPECT_TRUE(fired.empty());
  // Runs on to 14 s, yet the task records 10 s, since it is run at its due time and not at the end
  // of the jump.
  task_environment_.FastForwardBy(Seconds(5));
  EXPECT_EQ(std::vector<TimeDelta>{Seconds(10)}, fired);
  EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimerTest, RestartingAndStoppingCancelThePendingRun) {
  OneShotTimer timer;
  int fired = 0;
  auto count = [](int* f) { ++*f; };
  timer.Start(FROM_HERE, Seconds(10), BindOnce(count, &fired));
  task_environment_.FastForwardBy(Seconds(5));
  timer.Start(FROM_HERE, Seconds(10), BindOnce(count, &fired));  // now due at 15s
  // This reaches 11 s, past the 10 s due time of the first Start(), so a count of zero shows that
  // the restart cancelled it.
  task_environment_.FastForwardBy(Seconds(6));
  EXPECT_EQ(0, fired);
  task_environment_.FastForwardBy(Seconds(4));
  EXPECT_EQ(1, fired);

  timer.Start(FROM_HERE, Seconds(1), BindOnce(count, &fired));
  timer.Stop();
  task_environment_.FastForwardUntilNoTasksRemain();
  EXPECT_EQ(1, fired);
  EXPECT_EQ(Seconds(15), Elapsed()) << "a stopped timer leaves nothing to fast-forward to";
}

TEST_F(TimerTest, DestroyedTimerNeverFires) {
  auto timer = std::make_unique<OneShotTimer>();
  timer->Start(FROM_HERE, Seconds(1), BindOnce([] { ADD_FAILURE(); }));
  timer.reset();
  task_environment_.FastForwardBy(Seconds(2));
}

TEST_F(TimerTest, TaskMayRestartOrDestroyItsTimer) {
  auto timer = std::make_unique<OneShotTimer>();
  int runs = 0;
  // The lambdas capture nothing, so their state travels by pointer. It holds the address of the
  // unique_ptr, not of the timer, so that the second task can reset the owner.
  struct Ctx {
    std::unique_ptr<OneShotTimer>* timer;
    int* runs;
  } ctx{&timer, &runs};
  timer->Start(FROM_HERE, Seconds(1), BindOnce(
                                          [](Ctx* ctx) {
                                            ++*ctx->runs;
                                            (*ctx->timer)->Start(FROM_HERE, Seconds(1),
                                                                 BindOnce(
                                                                     [](Ctx* ctx) {
                                                                       ++*ctx->runs;
                                                                       // Destroys the timer while its RunUserTask() is
                                                                       // still on the stack, which works because the
                                                                       // closure runs from a local and no member is touched
                                                                       // afterwards.
                                                                       ctx->timer->reset();
                                                                     },
                                                                     ctx));
                                          },
                                          &ctx));
  task_environment_.FastForwardBy(Seconds(5));
  EXPECT_EQ(2, runs);
  EXPECT_EQ(nullptr, timer);
}

TEST_F(TimerTest, FireNowRunsSynchronously) {
  OneShotTimer timer;
  int fired = 0;
  timer.Start(FROM_HERE, Hours(1), BindOnce([](int* f) { ++*f; }, &fired));
  timer.FireNow();
  EXPECT_EQ(1, fired);
  EXPECT_FALSE(timer.IsRunning());
  // Goes past the original one-hour due time to show that FireNow() cancelled the posted run.
  task_environment_.FastForwardBy(Hours(2));
  EXPECT_EQ(1, fired);
}

TEST_F(TimerTest, RepeatingTimerTicksUntilStopped) {
  RepeatingTimer timer;
  std::vector<TimeDelta> ticks;
  timer.Start(FROM_HERE, Seconds(3),
              BindRepeating([](std::vector<TimeDelta>* t, const TimerTest* test) {
                t->push_back(test->Elapsed());
              }, &ticks, this));
  task_environment_.FastForwardBy(Seconds(10));
  EXPECT_EQ((std::vector<TimeDelta>{Seconds(3), Seconds(6), Seconds(9)}), ticks);
  timer.Stop();
  task_environment_.FastForwardBy(Seconds(10));
  EXPECT_EQ(3u, ticks.size());
  // Reset restarts a stopped repeating timer with its task.
  timer.Reset();
  // Reset() came at 20 s, so the fourth tick falls at 23 s, a full delay after the restart.
  task_environment_.FastForwardBy(Seconds(3));
  EXPECT_EQ(4u, ticks.size());
}

TEST_F(TimerTest, RepeatingTaskMayStopItsTimer) {
  RepeatingTimer timer;
  int ticks = 0;
  timer.Start(FROM_HERE, Seconds(1), BindRepeating(
                                         [](RepeatingTimer* timer, int* ticks) {
                                           // The timer re-arms before running its task, so at the
                                           // second tick a third run is already posted and Stop()
                                           // has to cancel it.
                                           if (++*ticks == 2) {
                                             timer->Stop();
                                           }
                                         },
                                         &timer, &ticks));
  task_environment_.FastForwardBy(Seconds(10));
  EXPECT_EQ(2, ticks);
}

TEST_F(TimerTest, RetainingAndDelayTimersRestartOnReset) {
  int fired = 0;
  RetainingOneShotTimer retaining(FROM_HERE, Seconds(2),
                                  BindRepeating([](int* f) { ++*f; }, &fired));
  retaining.Reset();
  task_environment_.FastForwardBy(Seconds(1));
  retaining.Reset();  // pushes the run to 3s
  task_environment_.FastForwardBy(Seconds(1));
  EXPECT_EQ(0, fired);
  task_environment_.FastForwardBy(Seconds(1));
  EXPECT_EQ(1, fired);
  // The task survived its first run at 3 s, so Reset() alone arms it again, now for 5 s.
  retaining.Reset();
  task_environment_.FastForwardBy(Seconds(2));
  EXPECT_EQ(2, fired);

  struct Debounced {
    void Save() { ++saves; }
    int saves = 0;
  } debounced;
  DelayTimer delay(FROM_HERE, Milliseconds(500), &debounced, &Debounced::Save);
  // Counted from the loop's start, the resets come at 0, 100, 200, 300 and 400 ms. The last one
  // sets the due time to 900 ms, which the 400 ms step after the loop reaches.
  for (int i = 0; i < 5; ++i) {
    delay.Reset();
    task_environment_.FastForwardBy(Milliseconds(100));
  }
  EXPECT_EQ(0, debounced.saves);
  task_environment_.FastForwardBy(Milliseconds(400));
  EXPECT_EQ(1, debounced.saves);
}

TEST_F(TimerTest, WallClockTimerFiresAtTheWallTime) {
  WallClockTimer timer;
  int fired = 0;
  Time target = Time::Now() + Minutes(30);
  timer.Start(FROM_HERE, target, BindOnce([](int* f) { ++*f; }, &fired));
  EXPECT_EQ(target, timer.desired_run_time());
  task_environment_.FastForwardBy(Minutes(29));
  EXPECT_EQ(0, fired);
  task_environment_.FastForwardBy(Minutes(1));
  EXPECT_EQ(1, fired);
  EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimerTest, WallClockTimerWaitsWhenTheClockIsBehind) {
  // The wall clock is set back while the timer waits: it must not fire
  // before the wall time it was given.
  SimpleTestClock clock;
  clock.SetNow(Time::Now());
  WallClockTimer timer(&clock, nullptr);
  int fired = 0;
  Time target = clock.Now() + Minutes(10);
  timer.Start(FROM_HERE, target, BindOnce([](int* f) { ++*f; }, &fired));
  // The wall clock is moved first so that the timer sees it when the ticks reach ten minutes: it
  // is then three minutes short of the target, and the timer must keep waiting.
  clock.Advance(Minutes(10) - Minutes(3));  // only seven minutes pass on the wall clock
  task_environment_.FastForwardBy(Minutes(10));
  EXPECT_EQ(0, fired);
  EXPECT_TRUE(timer.IsRunning());
  clock.Advance(Minutes(3));
  task_environment_.FastForwardBy(Minutes(3));
  EXPECT_EQ(1, fired);
}

TEST_F(TimerTest, WallClockTimerInThePastFiresSoon) {
  WallClockTimer timer;
  int fired = 0;
  timer.Start(FROM_HERE, Time::Now() - Hours(1), BindOnce([](int* f) { ++*f; }, &fired));
  // Mock time is not advanced here, so the task runs only if a past target leads to no delay.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, fired);
}

}  // namespace
}  // namespace base
