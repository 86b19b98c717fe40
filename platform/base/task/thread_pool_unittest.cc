/*
 * Exercises the pool through its public calls: replies, ordering, parallel running, delays,
 * single-thread runners, shutdown and priorities. Tests that post work do so under a
 * TaskEnvironment, which supplies the pool and the main thread, and let the work settle before
 * they read results. WaitableEvents force thread interleavings that would otherwise be left to
 * chance, and state shared between threads is atomic, guarded by a mutex or confined to one
 * sequence.
 */
#include "base/task/thread_pool.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/test/task_environment.h"
#include "base/threading/scoped_blocking_call.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using test::TaskEnvironment;

class Receiver {
 public:
  void OnValue(int value) { values.push_back(value); }
  std::vector<int> values;
  // Declared last and so destroyed first: weak pointers are invalidated before values goes away.
  WeakPtrFactory<Receiver> weak_factory{this};
};

class ThreadPoolTest : public testing::Test {
 protected:
  TaskEnvironment task_environment_{TaskEnvironment::TimeSource::MOCK_TIME};
};

// Both callbacks check where they run: the task must be off the main sequence, the reply back on
// it. The value 7 must arrive exactly once.
TEST_F(ThreadPoolTest, ReplyWithResultComesBackToTheMainThread) {
  Receiver receiver;
  scoped_refptr<SingleThreadTaskRunner> main = task_environment_.GetMainThreadTaskRunner();
  ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {MayBlock(), TaskPriority::BEST_EFFORT},
      BindOnce(
          [](scoped_refptr<SingleThreadTaskRunner> main) {
            EXPECT_FALSE(main->RunsTasksInCurrentSequence());
            // Declares a blocking section, which the MayBlock trait permits for this task.
            ScopedBlockingCall blocking(FROM_HERE, BlockingType::MAY_BLOCK);
            return 7;
          },
          main),
      BindOnce(
          [](Receiver* receiver, scoped_refptr<SingleThreadTaskRunner> main, int value) {
            EXPECT_TRUE(main->RunsTasksInCurrentSequence());
            receiver->OnValue(value);
          },
          &receiver, main));
  // Has to cover the reply as well as the task, since the reply is only posted to the main thread
  // once the task has returned its value.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::vector<int>{7}, receiver.values);
}

// The task waits on an event that is signalled only after the receiver is destroyed, so the reply
// cannot arrive while its target still exists.
TEST_F(ThreadPoolTest, ReplyToADestroyedTargetIsDropped) {
  auto receiver = std::make_unique<Receiver>();
  WaitableEvent release;
  std::atomic<bool> task_ran{false};
  ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {MayBlock()},
      BindOnce(
          [](WaitableEvent* release, std::atomic<bool>* ran) {
            release->Wait();
            *ran = true;
            return 1;
          },
          &release, &task_ran),
      BindOnce(&Receiver::OnValue, receiver->weak_factory.GetWeakPtr()));
  // Invalidates the weak pointer bound into the reply. The reply then does nothing instead of
  // calling into freed memory.
  receiver.reset();
  release.Signal();
  task_environment_.RunUntilIdle();
  // Shows that only the reply was dropped; the task itself still ran to its end.
  EXPECT_TRUE(task_ran);
}

// Workers may change between tasks, so the test counts how many tasks are inside the body at once
// and records the order in which they pass.
TEST_F(ThreadPoolTest, SequencedRunnerRunsOneTaskAtATimeInOrder) {
  scoped_refptr<SequencedTaskRunner> sequence =
      ThreadPool::CreateSequencedTaskRunner({TaskPriority::USER_VISIBLE});
  std::vector<int> order;  // only touched by the sequence
  std::atomic<int> concurrent{0};
  std::atomic<int> max_concurrent{0};
  for (int i = 0; i < 50; ++i) {
    sequence->PostTask(FROM_HERE, BindOnce(
                                      [](std::vector<int>* order, std::atomic<int>* concurrent,
                                         std::atomic<int>* max_concurrent,
                                         scoped_refptr<SequencedTaskRunner> sequence, int i) {
                                        int now = ++*concurrent;
                                        int seen = max_concurrent->load();
                                        // Raises the maximum to now without losing a larger value
                                        // from another thread: a failed exchange reloads seen, and
                                        // the loop ends once seen is at least now. Two overlapping
                                        // tasks would leave 2 here.
                                        while (now > seen &&
                                               !max_concurrent->compare_exchange_weak(seen, now)) {
                                        }
                                        EXPECT_TRUE(sequence->RunsTasksInCurrentSequence());
                                        EXPECT_TRUE(SequencedTaskRunner::HasCurrentDefault());
                                        // The default runner need not be the same object as
                                        // sequence, so the test asks whether it stands for the
                                        // current sequence rather than comparing pointers.
                                        EXPECT_TRUE(SequencedTaskRunner::GetCurrentDefault()
                                                        ->RunsTasksInCurrentSequence());
                                        order->push_back(i);
                                        --*concurrent;
                                      },
                                      &order, &concurrent, &max_concurrent, sequence, i));
  }
  task_environment_.RunUntilIdle();
  // Asserted, not just expected, because the loop below indexes 50 elements.
  ASSERT_EQ(50u, order.size());
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(i, order[i]);
  }
  EXPECT_EQ(1, max_concurrent.load());
  EXPECT_FALSE(sequence->RunsTasksInCurrentSequence());
}

TEST_F(ThreadPoolTest, ParallelTasksCanRunTogether) {
  // Two tasks that each wait for the other only finish if they run at once.
  WaitableEvent a;
  WaitableEvent b;
  std::atomic<int> done{0};
  // The two posts pass the events in opposite order, so each task signals the one the other waits
  // for. Run one after the other, the first would wait forever.
  auto meet = [](WaitableEvent* mine, WaitableEvent* other, std::atomic<int>* done) {
    mine->Signal();
    other->Wait();
    ++*done;
  };
  ThreadPool::PostTask(FROM_HERE, {MayBlock()}, BindOnce(meet, &a, &b, &done));
  ThreadPool::PostTask(FROM_HERE, {MayBlock()}, BindOnce(meet, &b, &a, &done));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2, done.load());
}

// Mock time moves only when told to. At 9 s neither task is due, at 10 s the sequenced one is, and
// the last step goes on to the parallel one at 20 s.
TEST_F(ThreadPoolTest, DelayedPoolTasksFollowMockTime) {
  std::atomic<int> ran{0};
  scoped_refptr<SequencedTaskRunner> sequence = ThreadPool::CreateSequencedTaskRunner({});
  sequence->PostDelayedTask(FROM_HERE, BindOnce([](std::atomic<int>* r) { ++*r; }, &ran),
                            Seconds(10));
  ThreadPool::PostDelayedTask(FROM_HERE, BindOnce([](std::atomic<int>* r) { ++*r; }, &ran),
                              Seconds(20));
  task_environment_.FastForwardBy(Seconds(9));
  EXPECT_EQ(0, ran.load());
  task_environment_.FastForwardBy(Seconds(1));
  EXPECT_EQ(1, ran.load());
  task_environment_.FastForwardUntilNoTasksRemain();
  EXPECT_EQ(2, ran.load());
}

// Inside the task the runner must report its own thread as current and also be that thread's
// default runner, as the very same object.
TEST_F(ThreadPoolTest, SingleThreadRunnerBelongsToOneThread) {
  scoped_refptr<SingleThreadTaskRunner> runner = ThreadPool::CreateSingleThreadTaskRunner({});
  std::atomic<bool> ok{false};
  runner->PostTask(FROM_HERE, BindOnce(
                                  [](scoped_refptr<SingleThreadTaskRunner> runner,
                                     std::atomic<bool>* ok) {
                                    *ok = runner->BelongsToCurrentThread() &&
                                          SingleThreadTaskRunner::GetCurrentDefault() == runner;
                                  },
                                  runner, &ok));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(ok);
}

// In QUEUED mode the workers take nothing until the environment lets them, so a posted task stays
// put until RunUntilIdle().
TEST(ThreadPoolQueuedTest, QueuedTasksWaitForRunUntilIdle) {
  TaskEnvironment task_environment{TaskEnvironment::ThreadPoolExecutionMode::QUEUED};
  std::atomic<int> ran{0};
  ThreadPool::PostTask(FROM_HERE, BindOnce([](std::atomic<int>* r) { ++*r; }, &ran));
  // Give a worker every chance to run it, were it allowed to.
  WaitableEvent never;
  // Nobody signals this event, so the call returns false after the full 20 ms and serves as a
  // pause.
  EXPECT_FALSE(never.TimedWait(Milliseconds(20)));
  EXPECT_EQ(0, ran.load());
  task_environment.RunUntilIdle();
  EXPECT_EQ(1, ran.load());
}

// Atomic because workers write the counts and the main thread reads them.
struct ShutdownCounts {
  std::atomic<int> ran_block{0};
  std::atomic<int> ran_skip{0};
  std::atomic<int> ran_continue{0};
};

TEST(ThreadPoolShutdownTest, OnlyBlockShutdownTasksRunAfterShutdownStarts) {
  // Declared outside the inner scope, since tasks still write to it while the environment is being
  // destroyed.
  ShutdownCounts counts;
  {
    // QUEUED mode holds all three tasks back, so none can run before the end of this scope shuts
    // the pool down. That makes the counts depend on the shutdown behaviour alone.
    TaskEnvironment task_environment{TaskEnvironment::ThreadPoolExecutionMode::QUEUED};
    ThreadPool::PostTask(FROM_HERE, {TaskShutdownBehavior::BLOCK_SHUTDOWN},
                         BindOnce([](ShutdownCounts* c) { ++c->ran_block; }, &counts));
    ThreadPool::PostTask(FROM_HERE, {TaskShutdownBehavior::SKIP_ON_SHUTDOWN},
                         BindOnce([](ShutdownCounts* c) { ++c->ran_skip; }, &counts));
    ThreadPool::PostTask(FROM_HERE, {TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN},
                         BindOnce([](ShutdownCounts* c) { ++c->ran_continue; }, &counts));
  }
  EXPECT_EQ(1, counts.ran_block.load());
  EXPECT_EQ(0, counts.ran_skip.load());
  EXPECT_EQ(0, counts.ran_continue.load());
  // The environment also removes the global instance, so the next test can install its own.
  EXPECT_EQ(nullptr, ThreadPoolInstance::Get());
}

// Covers three ways to post late: through a runner made before the shutdown, directly to the pool,
// and through a runner made afterwards, whose queue is created already shut down. Each post must
// return false.
TEST(ThreadPoolShutdownTest, PostsAfterShutdownAreDropped) {
  TaskEnvironment task_environment;
  scoped_refptr<SequencedTaskRunner> sequence = ThreadPool::CreateSequencedTaskRunner({});
  ThreadPoolInstance::Get()->Shutdown();
  EXPECT_FALSE(sequence->PostTask(FROM_HERE, BindOnce([] { ADD_FAILURE(); })));
  EXPECT_FALSE(ThreadPool::PostTask(FROM_HERE, BindOnce([] { ADD_FAILURE(); })));
  EXPECT_FALSE(ThreadPool::CreateSequencedTaskRunner({})->PostTask(FROM_HERE, DoNothing()));
}

TEST(ThreadPoolPriorityTest, HigherPriorityRunsFirst) {
  TaskEnvironment task_environment;
  // Occupy every worker (the environment has four) so that the prioritised
  // tasks queue up; then free a single worker, which takes them by priority.
  constexpr int kWorkers = 4;
  std::atomic<int> started{0};
  WaitableEvent all_started;
  WaitableEvent release_first;
  WaitableEvent release_rest;
  // Task 0 waits for its own event and the other three share one, so a single worker can be freed
  // later. The posts leave out MayBlock, which would raise the worker limit and let new workers
  // take the queued tasks.
  for (int i = 0; i < kWorkers; ++i) {
    ThreadPool::PostTask(FROM_HERE, BindOnce(
                                        [](int i, std::atomic<int>* started, WaitableEvent* all,
                                           WaitableEvent* first, WaitableEvent* rest) {
                                          // The increment is atomic, so exactly one task, the
                                          // fourth to arrive, sees 4 and signals.
                                          if (++*started == kWorkers) {
                                            all->Signal();
                                          }
                                          (i == 0 ? first : rest)->Wait();
                                        },
                                        i, &started, &all_started, &release_first,
                                        &release_rest));
  }
  // Without this wait a worker could still be free and take the first prioritised task at once,
  // whatever its priority.
  all_started.Wait();

  std::mutex lock;
  std::vector<TaskPriority> order;
  WaitableEvent all_recorded;
  auto record = [](std::mutex* lock, std::vector<TaskPriority>* order, WaitableEvent* done,
                   TaskPriority p) {
    std::lock_guard<std::mutex> guard(*lock);
    order->push_back(p);
    if (order->size() == 3) {
      done->Signal();
    }
  };
  // Posted from lowest to highest, so running them in posting order would give the reverse of the
  // expected result.
  for (TaskPriority p :
       {TaskPriority::BEST_EFFORT, TaskPriority::USER_VISIBLE, TaskPriority::USER_BLOCKING}) {
    ThreadPool::PostTask(FROM_HERE, {p}, BindOnce(record, &lock, &order, &all_recorded, p));
  }
  release_first.Signal();
  // The other workers stay blocked until all three tasks are recorded; released earlier, they
  // could take tasks in parallel and disturb the order.
  all_recorded.Wait();
  release_rest.Signal();
  task_environment.RunUntilIdle();
  EXPECT_EQ((std::vector<TaskPriority>{TaskPriority::USER_BLOCKING, TaskPriority::USER_VISIBLE,
                                       TaskPriority::BEST_EFFORT}),
            order);
}

// Mostly checked by the compiler: the static_asserts also prove that traits can be built in
// constant expressions.
TEST(TaskTraitsTest, DefaultsAndExplicitTraits) {
  constexpr TaskTraits defaults;
  static_assert(defaults.priority() == TaskPriority::USER_BLOCKING);
  static_assert(defaults.shutdown_behavior() == TaskShutdownBehavior::SKIP_ON_SHUTDOWN);
  static_assert(!defaults.may_block());
  // The arguments may come in any order, as each is applied by its type; traits not named keep
  // their defaults.
  constexpr TaskTraits traits = {MayBlock(), TaskPriority::BEST_EFFORT,
                                 TaskShutdownBehavior::BLOCK_SHUTDOWN};
  static_assert(traits.may_block());
  static_assert(traits.priority() == TaskPriority::BEST_EFFORT);
  static_assert(traits.priority_set_explicitly());
  static_assert(traits.shutdown_behavior() == TaskShutdownBehavior::BLOCK_SHUTDOWN);
}

}  // namespace
}  // namespace base
