/*
 * Keeps the tasks of one queue under lock_, from posting to the moment an executor takes them.
 * Posts go to the immediate_ deque or the delayed_ heap, and NotifyExecutorLocked() tells the
 * executor. The executor then pairs each task got from TakeReadyTask() with one DidRunTask(),
 * which for pooled queues decides whether the queue stays scheduled. Delayed tasks pass through
 * immediate_ once due, unless they were cancelled. Dropped tasks are handed out of the locked
 * region, because destroying their bound arguments may post again.
 */
#include "base/task/internal/task_queue.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "base/task/internal/task_queue_registry.h"

namespace base::internal {

PendingTask::PendingTask() = default;
PendingTask::PendingTask(const Location& posted_from, OnceClosure task,
                         TimeTicks delayed_run_time, uint64_t sequence_num, bool nestable)
    : posted_from(posted_from),
      task(std::move(task)),
      delayed_run_time(delayed_run_time),
      sequence_num(sequence_num),
      nestable(nestable) {}
PendingTask::PendingTask(PendingTask&& other) noexcept = default;
PendingTask& PendingTask::operator=(PendingTask&& other) noexcept = default;
PendingTask::~PendingTask() = default;

// The standard heap functions keep the largest element in front, so comparing by "later" puts the
// earliest task there. Ties go to the lower sequence number: of two tasks due at 100 with numbers
// 4 and 7, number 4 runs first.
bool TaskQueue::DelayedLater::operator()(const PendingTask& a, const PendingTask& b) const {
  if (a.delayed_run_time != b.delayed_run_time) {
    return a.delayed_run_time > b.delayed_run_time;
  }
  return a.sequence_num > b.sequence_num;
}

TaskQueue::TaskQueue(Mode mode, SequenceToken token, const TaskTraits& traits)
    : mode_(mode), token_(token), traits_(traits) {
  TaskQueueRegistry::Get().Register(this);
}

TaskQueue::~TaskQueue() {
  TaskQueueRegistry::Get().Unregister(this);
  // Tasks still queued (a queue that was never shut down) die with it.
}

void TaskQueue::SetExecutor(Executor* executor) {
  std::lock_guard<std::mutex> lock(lock_);
  executor_ = executor;
  if (executor_) {
    // Tasks may have been posted while there was no executor to tell, so the new one is notified
    // at once.
    NotifyExecutorLocked(TimeTicks::Now());
  }
}

bool TaskQueue::PostTask(const Location& from_here, OnceClosure task, TimeDelta delay,
                         bool nestable) {
  DCHECK(task) << "posted a null task from " << from_here.ToString();
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (!shut_down_) {
      TimeTicks now = TimeTicks::Now();
      uint64_t sequence_num = next_sequence_num_++;
      if (delay.is_positive()) {
        delayed_.emplace_back(from_here, std::move(task), now + delay, sequence_num, nestable);
        std::push_heap(delayed_.begin(), delayed_.end(), DelayedLater());
      } else {
        // Zero and negative delays land here. The null run time marks a task that was never
        // delayed.
        immediate_.emplace_back(from_here, std::move(task), TimeTicks(), sequence_num, nestable);
      }
      NotifyExecutorLocked(now);
    }
  }
  // Called without lock_: ShutdownIfRunBy() runs with the registry's lock already held and then
  // takes lock_, so nesting the two the other way round could deadlock.
  TaskQueueRegistry::Get().NotifyActivity();
  // A rejected task is destroyed here, outside the lock, since destroying
  // its bound arguments may post again.
  return !task;
}

// Appends due tasks behind the immediate ones already waiting, earliest first. With now at 50 and
// run times 30, 40 and 60, the first two move and 60 stays. Moved tasks keep their run time.
void TaskQueue::MoveRipeDelayedTasksLocked(TimeTicks now) {
  while (!delayed_.empty() && delayed_.front().delayed_run_time <= now) {
    std::pop_heap(delayed_.begin(), delayed_.end(), DelayedLater());
    immediate_.push_back(std::move(delayed_.back()));
    delayed_.pop_back();
  }
}

bool TaskQueue::HasReadyTaskLocked(TimeTicks now, bool nested) const {
  // A cancelled delayed task is never ready: its thread waits without a
  // deadline for it, so counting it would keep the queue busy forever.
  auto ripe = [now](const PendingTask& t) {
    return t.delayed_run_time <= now && t.task.MaybeValid();
  };
  if (!nested) {
    // An immediate task counts even if cancelled, since TakeReadyTask() will still hand it out.
    if (!immediate_.empty()) {
      return true;
    }
    // The heap's front is the earliest: when it is not due, none is.
    if (delayed_.empty() || delayed_.front().delayed_run_time > now) {
      return false;
    }
    // The front may be cancelled while a later task is due and live: at 50, a dead task for 30
    // must not hide a live one for 40. Hence the scan of the whole heap.
    return ripe(delayed_.front()) || std::any_of(delayed_.begin(), delayed_.end(), ripe);
  }
  auto runnable = [now](const PendingTask& t) {
    // Delayed tasks already moved to immediate_ carry a run time, so both cases are accepted.
    return t.nestable && (t.delayed_run_time.is_null() || t.delayed_run_time <= now);
  };
  auto runnable_delayed = [&](const PendingTask& t) { return t.nestable && ripe(t); };
  return std::any_of(immediate_.begin(), immediate_.end(), runnable) ||
         std::any_of(delayed_.begin(), delayed_.end(), runnable_delayed);
}

void TaskQueue::NotifyExecutorLocked(TimeTicks now) {
  if (!executor_) {
    return;
  }
  if (mode_ == Mode::kThreadBound) {
    executor_->ScheduleQueue(this);
    return;
  }
  // The queue is already with the executor or a worker. New work is noticed by the check in
  // DidRunTask(), and a second call here could put the sequence on two workers.
  if (scheduled_) {
    return;
  }
  if (HasReadyTaskLocked(now)) {
    scheduled_ = true;
    executor_->ScheduleQueue(this);
  } else if (!delayed_.empty()) {
    executor_->ScheduleWakeUp(this, delayed_.front().delayed_run_time);
  }
}

void TaskQueue::RemoveCancelledDelayedTasksLocked(std::vector<PendingTask>* garbage) {
  auto cancelled = [](const PendingTask& t) { return !t.task.MaybeValid(); };
  if (std::none_of(delayed_.begin(), delayed_.end(), cancelled)) {
    return;
  }
  auto keep_end = std::partition(delayed_.begin(), delayed_.end(),
                                 [&](const PendingTask& t) { return !cancelled(t); });
  for (auto it = keep_end; it != delayed_.end(); ++it) {
    garbage->push_back(std::move(*it));
  }
  delayed_.erase(keep_end, delayed_.end());
  // Partitioning ignores heap order, so the heap has to be rebuilt before anyone reads its front
  // or pops it.
  std::make_heap(delayed_.begin(), delayed_.end(), DelayedLater());
}

std::optional<PendingTask> TaskQueue::TakeReadyTask(bool nested) {
  // Declared before the lock so that it is destroyed after the unlock.
  std::vector<PendingTask> garbage;
  std::lock_guard<std::mutex> lock(lock_);
  TimeTicks now = TimeTicks::Now();
  // Goes before the move below, so that tasks cancelled by now are dropped rather than moved to
  // immediate_, where they would be handed out.
  RemoveCancelledDelayedTasksLocked(&garbage);
  MoveRipeDelayedTasksLocked(now);
  auto it = immediate_.begin();
  if (nested) {
    it = std::find_if(immediate_.begin(), immediate_.end(),
                      [](const PendingTask& t) { return t.nestable; });
  }
  if (it == immediate_.end()) {
    // While a task is running, as when a nested loop finds nothing to run, scheduled_ must stay
    // set until DidRunTask(); clearing it would let another worker take the queue.
    if (mode_ != Mode::kThreadBound && running_ == 0) {
      // Scheduled but nothing to run (shut down, or a spurious wake-up).
      scheduled_ = false;
      NotifyExecutorLocked(now);
    }
    return std::nullopt;
  }
  PendingTask task = std::move(*it);
  // In a nested loop this may be from the middle; the non-nestable tasks skipped keep their
  // places.
  immediate_.erase(it);
  ++running_;
  return task;
}

bool TaskQueue::DidRunTask(bool keep_scheduled_by_caller) {
  bool kept = false;
  {
    std::lock_guard<std::mutex> lock(lock_);
    DCHECK_GT(running_, 0);
    --running_;
    if (mode_ != Mode::kThreadBound) {
      TimeTicks now = TimeTicks::Now();
      // When kept, scheduled_ stays true and the executor is not told, so the caller must go on
      // running the queue itself. After a shutdown executor_ is null and nothing is kept.
      if (keep_scheduled_by_caller && executor_ && HasReadyTaskLocked(now)) {
        kept = true;  // stays scheduled, with the caller
      } else {
        scheduled_ = false;
        NotifyExecutorLocked(now);
      }
    }
  }
  TaskQueueRegistry::Get().NotifyActivity();
  return kept;
}

void TaskQueue::OnWakeUp() {
  std::lock_guard<std::mutex> lock(lock_);
  NotifyExecutorLocked(TimeTicks::Now());
}

bool TaskQueue::HasReadyTask(bool nested) const {
  std::lock_guard<std::mutex> lock(lock_);
  return HasReadyTaskLocked(TimeTicks::Now(), nested);
}

std::optional<TimeTicks> TaskQueue::NextDelayedRunTime() const {
  std::lock_guard<std::mutex> lock(lock_);
  if (delayed_.empty()) {
    return std::nullopt;
  }
  if (delayed_.front().task.MaybeValid()) {
    return delayed_.front().delayed_run_time;
  }
  std::optional<TimeTicks> earliest;
  // A heap orders only its front, so with a cancelled front all tasks are compared. If 10 is
  // cancelled and 30 and 20 are live, the result is 20.
  for (const PendingTask& task : delayed_) {
    if (task.task.MaybeValid() && (!earliest || task.delayed_run_time < *earliest)) {
      earliest = task.delayed_run_time;
    }
  }
  return earliest;
}

size_t TaskQueue::PendingTaskCount() const {
  std::lock_guard<std::mutex> lock(lock_);
  size_t live_delayed = static_cast<size_t>(std::count_if(
      delayed_.begin(), delayed_.end(), [](const PendingTask& t) { return t.task.MaybeValid(); }));
  return immediate_.size() + live_delayed;
}

bool TaskQueue::IsIdle() const {
  std::lock_guard<std::mutex> lock(lock_);
  // Shutdown emptied both containers, so only a task still running can keep the queue busy.
  if (shut_down_) {
    return running_ == 0;
  }
  return running_ == 0 && !HasReadyTaskLocked(TimeTicks::Now());
}

std::string TaskQueue::DescribeForDebugging() const {
  std::lock_guard<std::mutex> lock(lock_);
  const char* mode = mode_ == Mode::kThreadBound ? "thread-bound"
                     : mode_ == Mode::kPooled    ? "pooled"
                                                 : "pooled-parallel";
  std::string text = std::string(mode) + " queue: " + std::to_string(running_) + " running, " +
                     std::to_string(immediate_.size()) + " immediate, " +
                     std::to_string(delayed_.size()) + " delayed";
  const PendingTask* first = !immediate_.empty() ? &immediate_.front()
                             : !delayed_.empty() ? &delayed_.front()
                                                 : nullptr;
  if (first && first->posted_from.has_source_info()) {
    text += std::string(", first posted from ") + first->posted_from.function_name() + " (" +
            first->posted_from.file_name() + ":" + std::to_string(first->posted_from.line_number()) +
            ")";
    // True for delayed tasks, including those already moved to immediate_.
    if (first->delayed_run_time.is_null() == false) {
      text += first->task.MaybeValid() ? ", live" : ", cancelled";
    }
  }
  return text;
}

bool TaskQueue::IsShutDown() const {
  std::lock_guard<std::mutex> lock(lock_);
  return shut_down_;
}

std::vector<PendingTask> TaskQueue::ShutdownLocked() {
  std::vector<PendingTask> dropped;
  // With the flag set posts are rejected, and without an executor NotifyExecutorLocked() does
  // nothing. running_ is left alone, so a task in progress can still finish with DidRunTask().
  shut_down_ = true;
  executor_ = nullptr;
  dropped.reserve(immediate_.size() + delayed_.size());
  for (auto& task : immediate_) {
    dropped.push_back(std::move(task));
  }
  // Copied in heap storage order, which need not be run time order.
  for (auto& task : delayed_) {
    dropped.push_back(std::move(task));
  }
  immediate_.clear();
  delayed_.clear();
  return dropped;
}

std::vector<PendingTask> TaskQueue::Shutdown() {
  std::vector<PendingTask> dropped;
  {
    std::lock_guard<std::mutex> lock(lock_);
    dropped = ShutdownLocked();
  }
  TaskQueueRegistry::Get().NotifyActivity();
  return dropped;
}

std::vector<PendingTask> TaskQueue::ShutdownIfRunBy(const Executor* executor) {
  std::lock_guard<std::mutex> lock(lock_);
  // The executor is compared under the same lock that guards the shutdown, so SetExecutor() cannot
  // change it in between.
  if (shut_down_ || executor_ != executor) {
    return {};
  }
  // Activity is signalled by the caller, which holds the registry's lock.
  return ShutdownLocked();
}

}  // namespace base::internal
