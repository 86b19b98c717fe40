#include "base/task/internal/task_queue.h"

#include <vector>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "gtest/gtest.h"

namespace base::internal {
namespace {

class RecordingExecutor : public TaskQueue::Executor {
 public:
  void ScheduleQueue(TaskQueue*) override { ++scheduled; }
  void ScheduleWakeUp(TaskQueue*, TimeTicks) override { ++wake_ups; }
  int scheduled = 0;
  int wake_ups = 0;
};

class Target {
 public:
  void Run() { ++runs; }
  int runs = 0;
  WeakPtrFactory<Target> weak_factory{this};
};

// A thread sleeps until its queue's next live delayed task. A cancelled
// one whose time has come must therefore not make the queue look busy:
// nothing would ever wake the thread to drop it, and a test waiting for
// every queue to settle would wait forever.
TEST(TaskQueueTest, ADueCancelledDelayedTaskIsNeitherReadyNorBusy) {
  struct Case {
    const char* name;
    bool live_later_task;
  };
  for (const Case& c : {Case{"only the cancelled task", false},
                        Case{"a live task due later", true}}) {
    SCOPED_TRACE(c.name);
    RecordingExecutor executor;
    auto queue = MakeRefCounted<TaskQueue>(TaskQueue::Mode::kThreadBound, SequenceToken::Create());
    queue->SetExecutor(&executor);
    auto cancelled = std::make_unique<Target>();
    Target live;
    ASSERT_TRUE(queue->PostTask(FROM_HERE, BindOnce(&Target::Run, cancelled->weak_factory.GetWeakPtr()),
                                Milliseconds(1), /*nestable=*/true));
    if (c.live_later_task) {
      ASSERT_TRUE(queue->PostTask(FROM_HERE, BindOnce(&Target::Run, live.weak_factory.GetWeakPtr()),
                                  Hours(1), /*nestable=*/true));
    }
    cancelled.reset();
    PlatformThread::Sleep(Milliseconds(5));

    EXPECT_FALSE(queue->HasReadyTask());
    EXPECT_FALSE(queue->HasReadyTask(/*nested=*/true));
    EXPECT_TRUE(queue->IsIdle());
    EXPECT_EQ(c.live_later_task, queue->NextDelayedRunTime().has_value());
    EXPECT_FALSE(queue->TakeReadyTask(/*nested=*/false));
    EXPECT_EQ(c.live_later_task ? 1u : 0u, queue->PendingTaskCount());
    queue->SetExecutor(nullptr);
    std::vector<PendingTask> dropped = queue->Shutdown();
  }
}

}  // namespace
}  // namespace base::internal
