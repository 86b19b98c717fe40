/*
 * Starts Thread objects inside a mock-time task environment and checks what becomes of posted
 * tasks, replies and pending work while the threads run and after they stop. Work goes in through
 * a thread's task runner, and many tasks report back through raw pointers to locals of the test
 * body. The tests therefore let the threads catch up, by a flush, a stop or the environment,
 * before they read results. Where two threads must reach a point in a fixed order, a WaitableEvent
 * holds one of them back, so the outcome does not depend on scheduling.
 */
#include "base/threading/thread.h"

#include <atomic>
#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "base/run_loop.h"
#include "base/sequence_checker.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class ThreadTest : public testing::Test {
 protected:
  // Built before the test body runs, so it is already in place when a test starts its threads.
  test::TaskEnvironment task_environment_{test::TaskEnvironment::TimeSource::MOCK_TIME};
};

TEST_F(ThreadTest, RunsTasksInOrderOnItsOwnThread) {
  Thread thread("Renderer");
  ASSERT_TRUE(thread.Start());
  EXPECT_TRUE(thread.IsRunning());
  scoped_refptr<SingleThreadTaskRunner> runner = thread.task_runner();
  EXPECT_FALSE(runner->RunsTasksInCurrentSequence());

  std::vector<int> order;
  for (int i = 0; i < 5; ++i) {
    // `order` is passed as a raw pointer without a lock: only the started thread appends, and the
    // test body reads it only after the flush.
    runner->PostTask(FROM_HERE, BindOnce(
                                    [](std::vector<int>* order, int i,
                                       scoped_refptr<SingleThreadTaskRunner> runner) {
                                      EXPECT_TRUE(runner->BelongsToCurrentThread());
                                      EXPECT_EQ(runner, SingleThreadTaskRunner::GetCurrentDefault());
                                      order->push_back(i);
                                    },
                                    &order, i, runner));
  }
  thread.FlushForTesting();
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), order);
  EXPECT_NE(kInvalidThreadId, thread.GetThreadId());
  EXPECT_NE(PlatformThread::CurrentId(), thread.GetThreadId());
}

TEST_F(ThreadTest, StopRunsRunnableTasksAndDropsLaterPosts) {
  auto thread = std::make_unique<Thread>("Utility");
  ASSERT_TRUE(thread->Start());
  std::atomic<int> ran{0};
  scoped_refptr<SingleThreadTaskRunner> runner = thread->task_runner();
  runner->PostTask(FROM_HERE, BindOnce([](std::atomic<int>* ran) { ++*ran; }, &ran));
  bool delayed_destroyed = false;
  // Records the destruction of a bound argument, which shows that a callback was released without
  // having run.
  struct Flag {
    explicit Flag(bool* f) : flag(f) {}
    ~Flag() { *flag = true; }
    bool* flag;
  };
  // The hour is mock time, which this test does not advance, so the task cannot fall due. It owns
  // the Flag, so destroying the callback sets `delayed_destroyed`.
  runner->PostDelayedTask(FROM_HERE,
                          BindOnce([](std::unique_ptr<Flag>) { ADD_FAILURE(); },
                                   std::make_unique<Flag>(&delayed_destroyed)),
                          Hours(1));
  thread->Stop();
  EXPECT_EQ(1, ran.load());
  EXPECT_TRUE(delayed_destroyed) << "pending tasks are destroyed when the thread stops";
  EXPECT_FALSE(thread->IsRunning());
  EXPECT_EQ(nullptr, thread->task_runner());
  // `runner` is a counted reference that is still usable after Stop(); the late post is refused
  // with false instead of being queued.
  EXPECT_FALSE(runner->PostTask(FROM_HERE, BindOnce([] { ADD_FAILURE(); })));
  thread.reset();
}

class Replier {
 public:
  void OnReply(int value) {
    // The checker belongs to the sequence that created the Replier, so a reply run on the worker
    // thread would trip this check.
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    values.push_back(value);
  }
  std::vector<int> values;
  SEQUENCE_CHECKER(sequence_checker_);
  // Declared last and so destroyed first: weak pointers are invalidated before the other members
  // go away.
  WeakPtrFactory<Replier> weak_factory{this};
};

TEST_F(ThreadTest, RepliesReturnToThePostingSequenceAndSkipDeadTargets) {
  Thread thread("Worker");
  ASSERT_TRUE(thread.Start());
  auto live = std::make_unique<Replier>();
  auto doomed = std::make_unique<Replier>();
  WaitableEvent release;
  // The first task blocks the thread until the doomed target is destroyed.
  thread.task_runner()->PostTaskAndReplyWithResult(
      FROM_HERE, BindOnce([](WaitableEvent* release) {
        release->Wait();
        return 1;
      }, &release),
      BindOnce(&Replier::OnReply, doomed->weak_factory.GetWeakPtr()));
  // Queued behind the blocked first task. Reply 1 is bound to `doomed` and is dropped, reply 2
  // reaches `live`, hence the expected {2}.
  thread.task_runner()->PostTaskAndReplyWithResult(
      FROM_HERE, BindOnce([] { return 2; }),
      BindOnce(&Replier::OnReply, live->weak_factory.GetWeakPtr()));
  doomed.reset();
  // Must precede RunUntilIdle(): until the event is signalled the worker sits in its first task
  // and neither reply can be posted.
  release.Signal();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::vector<int>{2}, live->values);
}

TEST_F(ThreadTest, ReplyIsDroppedWhenTheOriginThreadIsGone) {
  Thread origin("Origin");
  Thread target("Target");
  ASSERT_TRUE(origin.Start());
  ASSERT_TRUE(target.Start());
  std::atomic<bool> task_ran{false};
  // The events are declared after the threads and so are destroyed before them; both threads are
  // stopped in the body so that no task still uses them by then.
  WaitableEvent posted;
  WaitableEvent release;
  origin.task_runner()->PostTask(
      FROM_HERE, BindOnce(
                     [](scoped_refptr<SingleThreadTaskRunner> target, std::atomic<bool>* ran,
                        WaitableEvent* posted, WaitableEvent* release) {
                       // Posted from inside a task on `origin`, which makes `origin` the place the
                       // reply has to return to.
                       target->PostTaskAndReply(FROM_HERE, BindOnce(
                                                               [](std::atomic<bool>* ran,
                                                                  WaitableEvent* release) {
                                                                 release->Wait();
                                                                 *ran = true;
                                                               },
                                                               ran, release),
                                                BindOnce([] { ADD_FAILURE(); }));
                       posted->Signal();
                     },
                     target.task_runner(), &task_ran, &posted, &release));
  // Without this wait `origin` could be stopped before it had posted anything to `target`.
  posted.Wait();
  // `target` is still held by `release`, so the origin thread is gone before the reply can be
  // sent.
  origin.Stop();
  release.Signal();
  target.FlushForTesting();
  target.Stop();
  EXPECT_TRUE(task_ran);
}

TEST_F(ThreadTest, DelayedTasksOnAThreadFollowMockTime) {
  Thread thread("Timer thread");
  ASSERT_TRUE(thread.Start());
  std::atomic<int> ran{0};
  thread.task_runner()->PostDelayedTask(
      FROM_HERE, BindOnce([](std::atomic<int>* ran) { ++*ran; }, &ran), Minutes(5));
  task_environment_.FastForwardBy(Minutes(4));
  EXPECT_EQ(0, ran.load());
  // 4 + 1 minutes reaches the 5 minute delay exactly, so a task is due at its deadline and not
  // only after it.
  task_environment_.FastForwardBy(Minutes(1));
  EXPECT_EQ(1, ran.load());
}

TEST_F(ThreadTest, MessagesBounceBetweenThreadsUntilIdle) {
  // A "renderer" thread answers each request from the main thread; the
  // environment's RunUntilIdle sees the whole exchange through.
  Thread renderer("Renderer");
  ASSERT_TRUE(renderer.Start());
  // A plain int is enough: the renderer thread only passes the pointer on, and the increments run
  // on the main thread.
  int answers = 0;
  scoped_refptr<SingleThreadTaskRunner> main = task_environment_.GetMainThreadTaskRunner();
  for (int i = 0; i < 20; ++i) {
    renderer.task_runner()->PostTask(
        FROM_HERE, BindOnce(
                       [](scoped_refptr<SingleThreadTaskRunner> main, int* answers) {
                         main->PostTask(FROM_HERE, BindOnce([](int* a) { ++*a; }, answers));
                       },
                       main, &answers));
  }
  task_environment_.RunUntilIdle();
  EXPECT_EQ(20, answers);
}

class InitThread : public Thread {
 public:
  InitThread() : Thread("Init") {}
  // Stops here because CleanUp() is virtual: by the time the base destructor runs, the override
  // and the two flags no longer exist.
  ~InitThread() override { Stop(); }
  // Atomic because the started thread writes the flags and the test body reads them.
  std::atomic<bool> initialized{false};
  std::atomic<bool> cleaned_up{false};

 protected:
  void Init() override { initialized = true; }
  void CleanUp() override { cleaned_up = true; }
};

TEST_F(ThreadTest, InitAndCleanUpRunOnTheThread) {
  InitThread thread;
  ASSERT_TRUE(thread.StartAndWaitForTesting());
  EXPECT_TRUE(thread.initialized);
  thread.Stop();
  EXPECT_TRUE(thread.cleaned_up);
}

}  // namespace
}  // namespace base
