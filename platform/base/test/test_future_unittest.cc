/*
 * Exercises waiting, taking and cancellation on a main thread with a mocked clock. Values arrive
 * either through a task that the waiting loop runs, or by running the callback directly, which
 * needs no loop.
 */
#include "base/test/test_future.h"

#include <memory>
#include <string>
#include <tuple>

#include "base/functional/bind.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace base::test {
namespace {

class TestFutureTest : public testing::Test {
 protected:
  TaskEnvironment task_environment_{TaskEnvironment::TimeSource::MOCK_TIME};
};

TEST_F(TestFutureTest, WaitsForAValueFromThePool) {
  TestFuture<int> future;
  ThreadPool::PostTaskAndReplyWithResult(FROM_HERE, BindOnce([] { return 6 * 7; }),
                                         future.GetCallback());
  // The reply is posted back to this sequence, so it can't arrive before Get() runs the loop,
  // however fast the pool is.
  EXPECT_FALSE(future.IsReady());
  EXPECT_EQ(42, future.Get());
  EXPECT_TRUE(future.IsReady());
}

TEST_F(TestFutureTest, WaitingMovesMockTimeToADelayedReply) {
  TestFuture<std::string, int> future;
  TimeTicks start = TimeTicks::Now();
  task_environment_.GetMainThreadTaskRunner()->PostDelayedTask(
      FROM_HERE, BindOnce(future.GetCallback(), "late", 9), Minutes(3));
  EXPECT_EQ(std::make_tuple(std::string("late"), 9), future.Get());
  EXPECT_EQ(Minutes(3), TimeTicks::Now() - start);
}

TEST_F(TestFutureTest, TakeAllowsAnotherValue) {
  TestFuture<std::unique_ptr<int>> future;
  auto callback = future.GetRepeatingCallback();
  callback.Run(std::make_unique<int>(1));
  std::unique_ptr<int> first = future.Take();
  EXPECT_EQ(1, *first);
  EXPECT_FALSE(future.IsReady());
  // Without the Take() above, this second run would hit the CHECK in SetValue().
  callback.Run(std::make_unique<int>(2));
  EXPECT_EQ(2, *future.Take());
}

TEST_F(TestFutureTest, VoidFuture) {
  TestFuture<void> done;
  task_environment_.GetMainThreadTaskRunner()->PostTask(FROM_HERE, done.GetCallback());
  EXPECT_TRUE(done.Wait());
}

TEST_F(TestFutureTest, CallbackOutlivingTheFutureIsDropped) {
  OnceCallback<void(int)> callback;
  {
    TestFuture<int> future;
    callback = future.GetCallback();
  }
  // The callback holds a weak pointer that died with the future, so this run does nothing.
  std::move(callback).Run(1);
}

}  // namespace
}  // namespace base::test
