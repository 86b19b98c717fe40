// The queue of one sequence: immediate tasks in posting order and delayed
// tasks by run time. Thread-safe; posting never blocks on running tasks.
//
// A queue is run by one executor: the loop of the thread it is bound to, or
// the thread pool. The queue tells its executor when it has work:
//   - thread-bound queues call ScheduleQueue() on every post and time change
//     (the loop re-checks and computes its own wake-up),
//   - pooled queues call ScheduleQueue() exactly when they become runnable
//     and are not already scheduled, and ScheduleWakeUp() when only delayed
//     tasks remain, so each sequence runs on at most one worker at a time.
// Executor calls are made with the queue's lock held: executors must not
// call back into a queue from them.
//
// Every queue registers with the TaskQueueRegistry, which lets the test task
// environment see whether the whole process is idle and advance mock time.
#ifndef BASE_TASK_INTERNAL_TASK_QUEUE_H_
#define BASE_TASK_INTERNAL_TASK_QUEUE_H_

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/sequence_token.h"
#include "base/task/task_traits.h"
#include "base/time/time.h"

namespace base::internal {

struct PendingTask {
  PendingTask();
  PendingTask(const Location& posted_from, OnceClosure task, TimeTicks delayed_run_time,
              uint64_t sequence_num, bool nestable);
  PendingTask(PendingTask&& other) noexcept;
  PendingTask& operator=(PendingTask&& other) noexcept;
  ~PendingTask();

  Location posted_from;
  OnceClosure task;
  TimeTicks delayed_run_time;  // null for immediate tasks
  uint64_t sequence_num = 0;
  bool nestable = true;
};

class TaskQueue : public RefCountedThreadSafe<TaskQueue> {
 public:
  // Pooled queues are sequenced, or carry one task of a parallel runner.
  enum class Mode { kThreadBound, kPooled, kPooledParallel };

  class Executor {
   public:
    virtual void ScheduleQueue(TaskQueue* queue) = 0;
    virtual void ScheduleWakeUp(TaskQueue* queue, TimeTicks run_time) = 0;

   protected:
    virtual ~Executor() = default;
  };

  TaskQueue(Mode mode, SequenceToken token, const TaskTraits& traits = TaskTraits());
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  Mode mode() const { return mode_; }
  const SequenceToken& token() const { return token_; }
  const TaskTraits& traits() const { return traits_; }


  // The executor that runs this queue; null detaches it.
  void SetExecutor(Executor* executor);

  // Any thread. Returns false, and destroys `task` on the caller's thread,
  // when the queue is shut down.
  bool PostTask(const Location& from_here, OnceClosure task, TimeDelta delay, bool nestable);

  // Executor side. Takes the next runnable task (skipping non-nestable ones
  // when `nested`) and counts it as running until DidRunTask().
  std::optional<PendingTask> TakeReadyTask(bool nested);
  // A pooled queue that still has runnable tasks stays scheduled; with
  // `keep_scheduled_by_caller` it is then handed back to the caller (true)
  // instead of to the executor, so a worker can carry on without a wake-up.
  bool DidRunTask(bool keep_scheduled_by_caller = false);

  // Re-checks delayed tasks after their run time or the clock moved.
  void OnWakeUp();

  // With `nested`, only tasks a nested loop may run count.
  bool HasReadyTask(bool nested = false) const;
  // Both ignore delayed tasks already cancelled (bound to a dead WeakPtr).
  std::optional<TimeTicks> NextDelayedRunTime() const;
  size_t PendingTaskCount() const;
  // True when nothing is running and nothing is runnable now.
  bool IsIdle() const;
  bool IsShutDown() const;
  // Mode, running and pending counts, for a stuck test's failure message.
  std::string DescribeForDebugging() const;

  // Rejects further posts and hands back every pending task, for the caller
  // to destroy where it sees fit (outside any lock).
  [[nodiscard]] std::vector<PendingTask> Shutdown();
  // Shuts down only when run by `executor` (the thread pool's sweep).
  [[nodiscard]] std::vector<PendingTask> ShutdownIfRunBy(const Executor* executor);

 private:
  friend class RefCountedThreadSafe<TaskQueue>;
  ~TaskQueue();

  struct DelayedLater {
    bool operator()(const PendingTask& a, const PendingTask& b) const;
  };

  void MoveRipeDelayedTasksLocked(TimeTicks now);
  // Moves cancelled delayed tasks to `garbage`, to be destroyed unlocked.
  void RemoveCancelledDelayedTasksLocked(std::vector<PendingTask>* garbage);
  std::vector<PendingTask> ShutdownLocked();
  bool HasReadyTaskLocked(TimeTicks now, bool nested = false) const;
  // Tells the executor about new work, per the mode's rules.
  void NotifyExecutorLocked(TimeTicks now);

  const Mode mode_;
  const SequenceToken token_;
  const TaskTraits traits_;

  mutable std::mutex lock_;
  Executor* executor_ = nullptr;
  std::deque<PendingTask> immediate_;
  std::vector<PendingTask> delayed_;  // a min-heap by (run time, sequence)
  uint64_t next_sequence_num_ = 0;
  int running_ = 0;
  bool scheduled_ = false;  // pooled: handed to the executor, not yet done
  bool shut_down_ = false;
};

}  // namespace base::internal

#endif  // BASE_TASK_INTERNAL_TASK_QUEUE_H_
