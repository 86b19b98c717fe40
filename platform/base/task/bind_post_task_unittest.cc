/*
 * Tests that a wrapped callback runs, and is destroyed, on the sequence that wrapped it, whichever
 * thread runs or drops the wrapper. Each test wraps on its own sequence and then lets that
 * sequence run its tasks, through the future or RunUntilIdle(), before it checks the final
 * outcome.
 */
#include "base/task/bind_post_task.h"

#include <atomic>
#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/sequence_checker.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/threading/thread.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class BindPostTaskTest : public testing::Test {
 protected:
  test::TaskEnvironment task_environment_;
};

// Checks it is destroyed on the sequence it was made on.
class SequenceBoundFlag {
 public:
  explicit SequenceBoundFlag(bool* destroyed) : destroyed_(destroyed) {}
  ~SequenceBoundFlag() {
    EXPECT_TRUE(checker_.CalledOnValidSequence());
    *destroyed_ = true;
  }

 private:
  bool* destroyed_;
  SequenceCheckerImpl checker_;
};

TEST_F(BindPostTaskTest, RunsTheCallbackOnItsSequenceFromAnotherThread) {
  test::TestFuture<std::string, int> future;
  auto posted =
      BindPostTaskToCurrentDefault(future.GetCallback());
  Thread thread("Caller");
  ASSERT_TRUE(thread.Start());
  thread.task_runner()->PostTask(
      FROM_HERE, BindOnce([](OnceCallback<void(std::string, int)> cb) {
        std::move(cb).Run("done", 3);
      }, std::move(posted)));
  // Get() has to let tasks run while it waits, since the reply is posted to this very sequence.
  EXPECT_EQ("done", future.Get<0>());
  EXPECT_EQ(3, future.Get<1>());
}

TEST_F(BindPostTaskTest, UnrunCallbackIsDestroyedOnItsSequence) {
  bool destroyed = false;
  OnceClosure posted = BindPostTaskToCurrentDefault(
      BindOnce([](std::unique_ptr<SequenceBoundFlag>) {},
               std::make_unique<SequenceBoundFlag>(&destroyed)));
  Thread thread("Dropper");
  ASSERT_TRUE(thread.Start());
  thread.task_runner()->PostTask(FROM_HERE, BindOnce([](OnceClosure) {}, std::move(posted)));
  thread.Stop();
  // Dropping the wrapper on the other thread only posts the callback back here, and this sequence
  // has not run that task yet.
  EXPECT_FALSE(destroyed);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(destroyed);
}

TEST_F(BindPostTaskTest, RepeatingCallbackPostsEveryRun) {
  int runs = 0;
  RepeatingClosure posted =
      BindPostTaskToCurrentDefault(BindRepeating([](int* r) { ++*r; }, &runs));
  // Each run posts a copy of the callback, so the wrapper keeps its own and can run again.
  posted.Run();
  posted.Run();
  EXPECT_EQ(0, runs) << "runs are posted, not immediate";
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2, runs);
}

}  // namespace
}  // namespace base
