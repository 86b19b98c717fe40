/*
 * Exercises task loops and the executor behind them. The ordering tests post tasks to the
 * main-thread runner of the fixture's task environment, run one or more loops, and compare the
 * strings that the tasks wrote to a shared log. Posting only queues a task; nothing is logged
 * until a loop runs on the thread. The last test uses no fixture and sets up its own executor.
 */
#include "base/run_loop.h"

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/single_thread_task_executor.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Bound with a raw log pointer, so the log must outlive each task that holds it.
void Append(std::vector<std::string>* log, const std::string& entry) {
  log->push_back(entry);
}

class RunLoopTest : public testing::Test {
 protected:
  scoped_refptr<SingleThreadTaskRunner> runner() {
    return task_environment_.GetMainThreadTaskRunner();
  }

  // Gives the test thread its task queue and the runner that the tests post to.
  test::TaskEnvironment task_environment_;
  std::vector<std::string> log_;
};

// Task "b" posts "d" while "c" is already queued, so "d" lands behind it. One RunUntilIdle() runs
// all four, since it looks for runnable tasks again after each one.
TEST_F(RunLoopTest, RunUntilIdleRunsTasksInPostingOrder) {
  runner()->PostTask(FROM_HERE, BindOnce(&Append, &log_, "a"));
  runner()->PostTask(FROM_HERE, BindOnce(
                                    [](scoped_refptr<SingleThreadTaskRunner> runner,
                                       std::vector<std::string>* log) {
                                      log->push_back("b");
                                      // Posted while running: also runs before idle.
                                      runner->PostTask(FROM_HERE, BindOnce(&Append, log, "d"));
                                    },
                                    runner(), &log_));
  runner()->PostTask(FROM_HERE, BindOnce(&Append, &log_, "c"));
  RunLoop().RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), log_);
}

// The quit closure is itself a queued task: the loop runs "first", then the closure, and returns
// with "after quit" still queued. The queue belongs to the thread, not to the loop, so a second
// loop picks that task up.
TEST_F(RunLoopTest, QuitClosureStopsRunAfterCurrentTask) {
  RunLoop run_loop;
  runner()->PostTask(FROM_HERE, BindOnce(&Append, &log_, "first"));
  runner()->PostTask(FROM_HERE, run_loop.QuitClosure());
  runner()->PostTask(FROM_HERE, BindOnce(&Append, &log_, "after quit"));
  run_loop.Run();
  EXPECT_EQ(std::vector<std::string>{"first"}, log_);
  RunLoop().RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"first", "after quit"}), log_);
}

// The early quit is seen before any task is taken, so the queued task leaves no entry. The quit
// state is still readable after Run().
TEST_F(RunLoopTest, QuitBeforeRunReturnsImmediately) {
  RunLoop run_loop;
  run_loop.Quit();
  runner()->PostTask(FROM_HERE, BindOnce(&Append, &log_, "not run"));
  run_loop.Run();
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(run_loop.AnyQuitCalled());
}

// Holds no expectation: it passes when running the stale closure, directly and as a task, has no
// effect and does not crash.
TEST_F(RunLoopTest, QuitClosureOutlivingTheLoopDoesNothing) {
  RepeatingClosure quit;
  {
    RunLoop run_loop;
    quit = run_loop.QuitClosure();
    // Lets Run() return. The closure is a repeating one, so posting it here leaves `quit` usable
    // afterwards.
    runner()->PostTask(FROM_HERE, quit);
    run_loop.Run();
  }
  quit.Run();  // the loop is gone; the weak binding drops the call
  runner()->PostTask(FROM_HERE, quit);
  RunLoop().RunUntilIdle();
}

// The outer task queues four tasks and then runs the inner loop, which takes them in order: the
// outer Quit(), "nested task", the inner quit. Both loops then return, so the fourth task is still
// queued when outer.Run() ends and needs the final RunUntilIdle().
TEST_F(RunLoopTest, NestedLoopRunsTasksAndOuterQuitWaitsForInner) {
  // Reaches the tasks as a raw pointer, which holds because the posted Quit() runs while
  // outer.Run() is still on the stack.
  RunLoop outer;
  runner()->PostTask(
      FROM_HERE, BindOnce(
                     [](RunLoop* outer, std::vector<std::string>* log,
                        scoped_refptr<SingleThreadTaskRunner> runner) {
                       log->push_back("outer task start");
                       EXPECT_FALSE(RunLoop::IsNestedOnCurrentThread());
                       RunLoop inner(RunLoop::Type::kNestableTasksAllowed);
                       // Quitting the outer loop from inside the inner one only
                       // takes effect once the inner loop has returned.
                       runner->PostTask(FROM_HERE, BindOnce(&RunLoop::Quit, Unretained(outer)));
                       runner->PostTask(FROM_HERE, BindOnce(
                                                       [](std::vector<std::string>* log) {
                                                         EXPECT_TRUE(
                                                             RunLoop::IsNestedOnCurrentThread());
                                                         log->push_back("nested task");
                                                       },
                                                       log));
                       runner->PostTask(FROM_HERE, inner.QuitClosure());
                       runner->PostTask(FROM_HERE, BindOnce(&Append, log, "after outer quit"));
                       inner.Run();
                       log->push_back("outer task end");
                     },
                     &outer, &log_, runner()));
  outer.Run();
  EXPECT_EQ((std::vector<std::string>{"outer task start", "nested task", "outer task end"}), log_);
  EXPECT_FALSE(RunLoop::IsRunningOnCurrentThread());
  RunLoop().RunUntilIdle();
  EXPECT_EQ("after outer quit", log_.back());
}

// The non-nestable task is posted first but runs last. The inner loop passes over it and counts as
// idle once "nestable" has run; it becomes runnable when the outer task has ended, hence after
// "inner done".
TEST_F(RunLoopTest, NonNestableTaskWaitsForTheOuterLoop) {
  RunLoop outer;
  runner()->PostTask(
      FROM_HERE, BindOnce(
                     [](std::vector<std::string>* log,
                        scoped_refptr<SingleThreadTaskRunner> runner) {
                       runner->PostNonNestableTask(FROM_HERE, BindOnce(&Append, log, "non-nestable"));
                       runner->PostTask(FROM_HERE, BindOnce(&Append, log, "nestable"));
                       RunLoop inner(RunLoop::Type::kNestableTasksAllowed);
                       inner.RunUntilIdle();
                       log->push_back("inner done");
                     },
                     &log_, runner()));
  RunLoop().RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"nestable", "inner done", "non-nestable"}), log_);
}

TEST_F(RunLoopTest, CurrentDefaultIsTheMainThreadRunner) {
  // These two stop the test on failure, as without a default runner there is nothing to compare
  // below.
  ASSERT_TRUE(SequencedTaskRunner::HasCurrentDefault());
  ASSERT_TRUE(SingleThreadTaskRunner::HasCurrentDefault());
  EXPECT_EQ(runner(), SingleThreadTaskRunner::GetCurrentDefault());
  EXPECT_TRUE(runner()->RunsTasksInCurrentSequence());
  EXPECT_TRUE(runner()->BelongsToCurrentThread());
}

// A plain TEST, because the fixture's environment would set a default runner of its own on this
// thread and the check that none remains would fail.
TEST(SingleThreadTaskExecutorTest, PostsAfterDestructionAreDropped) {
  scoped_refptr<SingleThreadTaskRunner> runner;
  bool destroyed = false;
  // Records the destruction of a bound argument. Held by unique_ptr, it dies once, with the
  // callback that owns it, so `destroyed` shows that the pending task was deleted.
  struct Flag {
    explicit Flag(bool* f) : flag(f) {}
    ~Flag() { *flag = true; }
    bool* flag;
  };
  {
    SingleThreadTaskExecutor executor;
    // This reference keeps the runner alive after its executor, so the post after the block can be
    // made and report false.
    runner = executor.task_runner();
    EXPECT_EQ(runner, SingleThreadTaskRunner::GetCurrentDefault());
    // Pending when the executor dies: destroyed, never run.
    runner->PostTask(FROM_HERE, BindOnce([](std::unique_ptr<Flag>) { ADD_FAILURE(); },
                                         std::make_unique<Flag>(&destroyed)));
  }
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(SingleThreadTaskRunner::HasCurrentDefault());
  EXPECT_FALSE(runner->PostTask(FROM_HERE, BindOnce([] { ADD_FAILURE(); })));
}

}  // namespace
}  // namespace base
