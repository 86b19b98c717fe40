/*
 * Runs one thread's queue: Run() takes ready tasks one by one, and when none is left it tries to
 * quit, then asks the idle handler, then sleeps in WaitForWork(). Other threads reach the loop
 * through ScheduleQueue(), which sets work_pending_ under lock_ and signals cv_. With an idle
 * handler set the loop sleeps on the registry's activity epoch instead, so that work on other
 * queues wakes it too.
 */
#include "base/task/internal/thread_loop.h"

#include <chrono>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/task/internal/task_queue_registry.h"
#include "base/time/time_override.h"

namespace base::internal {

namespace {

// How long a test's main loop may wait with nothing happening anywhere.
constexpr TimeDelta kTestRunLoopTimeout = Seconds(60);

}  // namespace

ThreadTaskRunner::ThreadTaskRunner(scoped_refptr<TaskQueue> queue) : queue_(std::move(queue)) {}
ThreadTaskRunner::~ThreadTaskRunner() = default;

bool ThreadTaskRunner::PostDelayedTask(const Location& from_here, OnceClosure task,
                                       TimeDelta delay) {
  return queue_->PostTask(from_here, std::move(task), delay, /*nestable=*/true);
}

bool ThreadTaskRunner::PostNonNestableDelayedTask(const Location& from_here, OnceClosure task,
                                                  TimeDelta delay) {
  return queue_->PostTask(from_here, std::move(task), delay, /*nestable=*/false);
}

bool ThreadTaskRunner::RunsTasksInCurrentSequence() const {
  return SequenceToken::GetForCurrentThread() == queue_->token();
}

namespace {

scoped_refptr<TaskQueue> MakeQueueForCurrentThread() {
  return MakeRefCounted<TaskQueue>(TaskQueue::Mode::kThreadBound,
                                   SequenceToken::GetForCurrentThread());
}

}  // namespace

ThreadLoop::ThreadLoop() : ThreadLoop(MakeQueueForCurrentThread(), nullptr) {}

ThreadLoop::ThreadLoop(scoped_refptr<TaskQueue> queue,
                       scoped_refptr<SingleThreadTaskRunner> task_runner)
    : queue_(std::move(queue)),
      task_runner_(task_runner ? std::move(task_runner)
                               : MakeRefCounted<ThreadTaskRunner>(queue_)) {
  CHECK(queue_->token() == SequenceToken::GetForCurrentThread())
      << "a thread's loop must be made on that thread";
  RunLoop::RegisterDelegateForCurrentThread(this);
  queue_->SetExecutor(this);
}

ThreadLoop::~ThreadLoop() {
  ShutdownQueue();
}

// SingleThreadTaskExecutor calls this and then destroys the loop, so it runs twice on one queue.
void ThreadLoop::ShutdownQueue() {
  // Destroying a task may post another (to a queue that now rejects it), so
  // pending tasks are destroyed after the queue stopped taking new ones.
  std::vector<PendingTask> dropped = queue_->Shutdown();
  dropped.clear();
}

void ThreadLoop::Run(bool application_tasks_allowed, TimeDelta timeout) {
  ++nesting_depth_;
  TaskQueueRegistry& registry = TaskQueueRegistry::Get();
  for (;;) {
    // Read before looking for work: activity after this point makes the later wait return at once.
    uint64_t epoch = registry.activity_epoch();
    {
      std::lock_guard<std::mutex> lock(lock_);
      // Cleared before the queue is looked at. Clearing it afterwards could erase the signal of a
      // task posted in between, and the loop would sleep on it.
      work_pending_ = false;
    }
    if (quit_) {
      break;
    }
    std::optional<PendingTask> task = queue_->TakeReadyTask(/*nested=*/nesting_depth_ > 1);
    if (task) {
      // Enter() gives back the outer task's location, so a nested loop can restore it after each
      // of its own tasks.
      const Location outer_task = running_task_slot_->Enter(task->posted_from);
      std::move(task->task).Run();
      running_task_slot_->Restore(outer_task);
      // Whatever the task still holds is destroyed before the queue is told that it finished.
      task.reset();
      queue_->DidRunTask();
      continue;
    }
    // Checked before the idle handler, so a loop told to quit when idle leaves without consulting
    // it.
    if (quit_ || ShouldQuitWhenIdle()) {
      break;
    }
    if (idle_handler_ && idle_handler_->OnIdle(/*nested=*/nesting_depth_ > 1)) {
      continue;
    }
    WaitForWork(epoch);
  }
  // Quit() thus ends only the innermost Run(): with depth 2 the inner loop clears the flag and the
  // outer one goes on. A Quit() made before Run() is not cleared on entry and stops it before its
  // first task.
  quit_ = false;
  --nesting_depth_;
}

void ThreadLoop::WaitForWork(uint64_t activity_epoch) {
  TaskQueueRegistry& registry = TaskQueueRegistry::Get();
  std::optional<TimeTicks> deadline;
  if (!registry.mock_time_enabled()) {
    // Under mock time the deadline stays empty, because sleeping on the real clock would not bring
    // a delayed task closer.
    deadline = queue_->NextDelayedRunTime();
  }
  if (idle_handler_) {
    // Posts to this queue are activity too, so this also wakes for them. A
    // test loop that sees no activity at all for a long time can never
    // finish: fail it clearly rather than hang until the harness kills it.
    const TimeTicks wait_start = subtle::TimeTicksNowIgnoringOverride();
    for (;;) {
      if (registry.WaitForActivity(activity_epoch, deadline, Seconds(1))) {
        return;
      }
      if (deadline && TimeTicks::Now() >= *deadline) {
        return;
      }
      if (subtle::TimeTicksNowIgnoringOverride() - wait_start >= kTestRunLoopTimeout) {
        LOG(FATAL) << "RunLoop::Run() waited " << kTestRunLoopTimeout
                   << " without any task to run anywhere: nothing will quit it";
      }
    }
  }
  std::unique_lock<std::mutex> lock(lock_);
  // The predicate catches a signal sent before the wait began and ignores spurious wake-ups.
  auto has_work = [this] { return work_pending_; };
  if (deadline) {
    TimeDelta remaining = *deadline - TimeTicks::Now();
    if (remaining.is_positive()) {
      cv_.wait_for(lock, std::chrono::microseconds(remaining.InMicroseconds()), has_work);
    }
  } else {
    cv_.wait(lock, has_work);
  }
}

void ThreadLoop::Quit() {
  quit_ = true;
}

// Signals both places where WaitForWork() may sleep: cv_ and the registry's activity wait.
void ThreadLoop::EnsureWorkScheduled() {
  ScheduleQueue(queue_.get());
  TaskQueueRegistry::Get().NotifyActivity();
}

void ThreadLoop::ScheduleQueue(TaskQueue* queue) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    work_pending_ = true;
  }
  cv_.notify_one();
}

// The time itself is not needed: the woken loop finds nothing ready and asks the queue for its
// next run time again.
void ThreadLoop::ScheduleWakeUp(TaskQueue* queue, TimeTicks run_time) {
  ScheduleQueue(queue);
}

}  // namespace base::internal
