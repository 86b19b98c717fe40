/*
 * Checks how TaskEnvironment orders tasks, moves mock time and cleans up. Most tests use a fixture
 * that posts named tasks to the main thread and logs the name and mock time of each run, so that
 * order and clock can be compared exactly. The last two build their own environment, one to run on
 * the real clock and one to destroy the environment in mid-test.
 */
#include "base/test/task_environment.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/clock.h"
#include "base/time/tick_clock.h"
#include "gtest/gtest.h"

namespace base::test {
namespace {

class MockTimeTest : public testing::Test {
 public:
  void PostAt(TimeDelta delay, const std::string& name) {
    // Unretained is enough because the environment is a member: tasks still pending when the
    // fixture goes away are destroyed with it, not run.
    runner()->PostDelayedTask(FROM_HERE,
                              BindOnce(&MockTimeTest::Record, Unretained(this), name), delay);
  }
  void Record(const std::string& name) {
    log_.push_back(name);
    // Stored relative to the start, since the mock clock begins at the real time and absolute
    // values differ between runs.
    times_.push_back(TimeTicks::Now() - start_);
  }
  scoped_refptr<SingleThreadTaskRunner> runner() {
    return task_environment_.GetMainThreadTaskRunner();
  }

 protected:
  // Must be declared before start_: the constructor installs the mock clock, and start_ has to be
  // read from it. In the other order start_ would hold an earlier real time and the exact
  // comparisons would fail.
  TaskEnvironment task_environment_{TaskEnvironment::TimeSource::MOCK_TIME};
  const TimeTicks start_ = TimeTicks::Now();
  std::vector<std::string> log_;
  std::vector<TimeDelta> times_;
};

TEST_F(MockTimeTest, ClockStandsStillUntilMoved) {
  TimeTicks ticks = TimeTicks::Now();
  Time time = Time::Now();
  EXPECT_EQ(ticks, TimeTicks::Now());
  EXPECT_EQ(time, Time::Now());
  // Ticks and wall time are both a fixed start plus one shared elapsed count, so a single call
  // moves them by the same 5 s.
  task_environment_.AdvanceClock(Seconds(5));
  EXPECT_EQ(ticks + Seconds(5), TimeTicks::Now());
  EXPECT_EQ(time + Seconds(5), Time::Now());
  EXPECT_EQ(TimeTicks::Now(), task_environment_.GetMockTickClock()->NowTicks());
  EXPECT_EQ(Time::Now(), task_environment_.GetMockClock()->Now());
}

TEST_F(MockTimeTest, FastForwardRunsDelayedTasksInRunTimeOrder) {
  PostAt(Seconds(3), "c");
  PostAt(Seconds(1), "a");
  PostAt(Seconds(2), "b1");
  PostAt(Seconds(2), "b2");  // equal delays keep posting order
  PostAt(Seconds(10), "late");

  // One millisecond short of the first task. Nothing runs, but the clock still ends at 999 ms.
  task_environment_.FastForwardBy(Milliseconds(999));
  EXPECT_TRUE(log_.empty());

  // 999 ms + 2001 ms is exactly 3 s, which shows that a task due right at the target time is
  // included.
  task_environment_.FastForwardBy(Seconds(2) + Milliseconds(1));
  EXPECT_EQ((std::vector<std::string>{"a", "b1", "b2", "c"}), log_);
  // Each task saw the clock at its own run time.
  EXPECT_EQ((std::vector<TimeDelta>{Seconds(1), Seconds(2), Seconds(2), Seconds(3)}), times_);
  EXPECT_EQ(Seconds(3), TimeTicks::Now() - start_);
  // The remaining task is due at 10 s and the clock stands at 3 s, which leaves 7 s.
  EXPECT_EQ(Seconds(7), task_environment_.NextMainThreadPendingTaskDelay());
  EXPECT_EQ(1u, task_environment_.GetPendingMainThreadTaskCount());

  // Jumps from 3 s straight to the last task and stops there, because no later wake-up exists to
  // move the clock further.
  task_environment_.FastForwardUntilNoTasksRemain();
  EXPECT_EQ("late", log_.back());
  EXPECT_EQ(Seconds(10), TimeTicks::Now() - start_);
  EXPECT_EQ(TimeDelta::Max(), task_environment_.NextMainThreadPendingTaskDelay());
}

TEST_F(MockTimeTest, TasksPostedWhileFastForwardingRunInOrder) {
  // A task at 1s posts one at +1s (2s), which must run before the task
  // posted up front for 3s.
  runner()->PostDelayedTask(FROM_HERE,
                            BindOnce(
                                [](MockTimeTest* test) {
                                  test->Record("1s");
                                  // Posted with the clock at 1 s, so it is due at 2 s.
                                  // FastForwardBy looks up the next wake-up again after every
                                  // round, which is how it finds this task before the one at 3 s.
                                  test->PostAt(Seconds(1), "2s");
                                },
                                Unretained(this)),
                            Seconds(1));
  PostAt(Seconds(3), "3s");
  task_environment_.FastForwardBy(Seconds(3));
  EXPECT_EQ((std::vector<std::string>{"1s", "2s", "3s"}), log_);
}

TEST_F(MockTimeTest, RunUntilIdleDoesNotMoveTime) {
  PostAt(TimeDelta(), "now");
  PostAt(Seconds(1), "later");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::vector<std::string>{"now"}, log_);
  EXPECT_EQ(TimeDelta(), TimeTicks::Now() - start_);
  // The remaining delay is 1 s, neither zero (runnable now) nor Max (nothing pending).
  EXPECT_TRUE(task_environment_.NextTaskIsDelayed());
}

TEST_F(MockTimeTest, RunLoopRunJumpsToTheNextDelayedTaskWhenIdle) {
  RunLoop run_loop;
  runner()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(), Hours(1));
  // Takes no real hour: once everything is idle, the idle handler sets the clock to the next
  // wake-up, which is the quit task.
  run_loop.Run();
  EXPECT_EQ(Hours(1), TimeTicks::Now() - start_);
}

TEST_F(MockTimeTest, NestedRunSkipsNonNestableTasksAndStillMovesTime) {
  // A task waits in a nested loop for a delayed reply while a non-nestable
  // task (as DeleteSoon posts) is pending: the nested loop must move time to
  // the reply rather than spin on the task it may not run.
  runner()->PostTask(FROM_HERE, BindOnce(
                                    [](MockTimeTest* test) {
                                      test->runner()->PostNonNestableTask(
                                          FROM_HERE, BindOnce(&MockTimeTest::Record,
                                                              Unretained(test), "non-nestable"));
                                      // The quit closure is itself a task on this thread's queue,
                                      // so the nested loop must be allowed to run nestable tasks
                                      // or it would not end.
                                      RunLoop nested(RunLoop::Type::kNestableTasksAllowed);
                                      test->runner()->PostDelayedTask(
                                          FROM_HERE, nested.QuitClosure(), Seconds(4));
                                      nested.Run();
                                      test->Record("nested done");
                                    },
                                    Unretained(this)));
  // RunUntilIdle does not advance the clock by itself; the nested Run() inside the task does, by
  // jumping 4 s to its quit task. The non-nestable task then runs in the outer loop, also at 4 s.
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"nested done", "non-nestable"}), log_);
  EXPECT_EQ((std::vector<TimeDelta>{Seconds(4), Seconds(4)}), times_);
}

TEST_F(MockTimeTest, RunUntilQuit) {
  // QuitClosure creates the loop that RunUntilQuit then runs and discards, so a closure serves one
  // run only.
  runner()->PostDelayedTask(FROM_HERE, task_environment_.QuitClosure(), Minutes(2));
  task_environment_.RunUntilQuit();
  EXPECT_EQ(Minutes(2), TimeTicks::Now() - start_);
}

class Receiver {
 public:
  void OnResult(int value) { results.push_back(value); }
  std::vector<int> results;
  // Declared last and so destroyed first, which invalidates the weak pointers before the results
  // vector is gone.
  WeakPtrFactory<Receiver> weak_factory{this};
};

TEST_F(MockTimeTest, ReplyToADestroyedWeakTargetIsDropped) {
  auto live = std::make_unique<Receiver>();
  auto doomed = std::make_unique<Receiver>();
  int task_runs = 0;
  auto compute = [](int* runs) {
    ++*runs;
    return 42;
  };
  runner()->PostTaskAndReplyWithResult(FROM_HERE, BindOnce(compute, &task_runs),
                                       BindOnce(&Receiver::OnResult,
                                                live->weak_factory.GetWeakPtr()));
  runner()->PostTaskAndReplyWithResult(FROM_HERE, BindOnce(compute, &task_runs),
                                       BindOnce(&Receiver::OnResult,
                                                doomed->weak_factory.GetWeakPtr()));
  // Nothing has run yet, so both computations and their replies are still to come when this target
  // dies.
  doomed.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2, task_runs) << "the tasks run whatever happened to the reply targets";
  EXPECT_EQ(std::vector<int>{42}, live->results);
}

TEST_F(MockTimeTest, DelayedTaskToADestroyedWeakTargetIsDropped) {
  auto receiver = std::make_unique<Receiver>();
  runner()->PostDelayedTask(
      FROM_HERE, BindOnce(&Receiver::OnResult, receiver->weak_factory.GetWeakPtr(), 1),
      Seconds(1));
  receiver.reset();
  // Passes the 1 s due time. There is nothing left to compare; the point is that the call is
  // skipped rather than made on a freed object.
  task_environment_.FastForwardBy(Seconds(2));
}

TEST(TaskEnvironmentTest, SystemTimeRunsDelayedTasksOnTheRealClock) {
  // The default time source installs no mock clock, so the idle handler declines to jump and the
  // loop really waits.
  TaskEnvironment task_environment;
  RunLoop run_loop;
  TimeTicks start = TimeTicks::Now();
  task_environment.GetMainThreadTaskRunner()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                                                              Milliseconds(20));
  run_loop.Run();
  // A lower bound only, because a real timer may fire late by an unknown amount.
  EXPECT_GE(TimeTicks::Now() - start, Milliseconds(20));
}

TEST(TaskEnvironmentTest, PendingTasksAreDestroyedWithTheEnvironment) {
  bool destroyed = false;
  // Owned by the bound task, so its destructor reports when the task itself is destroyed, whether
  // or not it ran.
  struct Flag {
    explicit Flag(bool* f) : flag(f) {}
    ~Flag() { *flag = true; }
    bool* flag;
  };
  // Lives outside the block so that posting can be tried after the environment is gone.
  scoped_refptr<SingleThreadTaskRunner> runner;
  {
    TaskEnvironment task_environment{TaskEnvironment::TimeSource::MOCK_TIME};
    runner = task_environment.GetMainThreadTaskRunner();
    // Nothing moves the mock clock here, so the task cannot come due and only destruction can set
    // the flag.
    runner->PostDelayedTask(FROM_HERE,
                            BindOnce([](std::unique_ptr<Flag>) {}, std::make_unique<Flag>(&destroyed)),
                            Days(1));
  }
  EXPECT_TRUE(destroyed);
  // The environment shut the queue down in its destructor, so a runner that outlives it refuses
  // new tasks and reports that by returning false.
  EXPECT_FALSE(runner->PostTask(FROM_HERE, DoNothing()));
}

}  // namespace
}  // namespace base::test
