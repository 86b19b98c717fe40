/*
 * Keeps one process-wide list of task queues and answers questions about all of them by walking it
 * under lock_. Beside it runs an epoch counter that NotifyActivity() bumps and WaitForActivity()
 * compares with a value its caller read earlier. A caller must read the epoch first, then look for
 * work, then wait, so that a change in between ends the wait at once. Methods here that both take
 * lock_ and notify let go of lock_ first.
 */
#include "base/task/internal/task_queue_registry.h"

#include <algorithm>
#include <chrono>

#include "base/task/internal/task_queue.h"

namespace base::internal {

TaskQueueRegistry& TaskQueueRegistry::Get() {
  // Never destroyed: queues may unregister during static destruction.
  static TaskQueueRegistry* const instance = new TaskQueueRegistry();
  return *instance;
}

void TaskQueueRegistry::Register(TaskQueue* queue) {
  std::lock_guard<std::mutex> lock(lock_);
  queues_.push_back(queue);
}

void TaskQueueRegistry::Unregister(TaskQueue* queue) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    auto it = std::find(queues_.begin(), queues_.end(), queue);
    // The last entry fills the gap, so the list keeps no order. An unknown queue removes nothing
    // but still notifies.
    if (it != queues_.end()) {
      *it = queues_.back();
      queues_.pop_back();
    }
  }
  NotifyActivity();
}

bool TaskQueueRegistry::AreAllIdleExcept(const TaskQueue* excluded) const {
  std::lock_guard<std::mutex> lock(lock_);
  for (const TaskQueue* queue : queues_) {
    if (queue != excluded && !queue->IsIdle()) {
      return false;
    }
  }
  return true;
}

std::string TaskQueueRegistry::DescribeBusyQueuesExcept(const TaskQueue* excluded) const {
  std::lock_guard<std::mutex> lock(lock_);
  std::string text;
  for (const TaskQueue* queue : queues_) {
    if (queue != excluded && !queue->IsIdle()) {
      text += "\n  " + queue->DescribeForDebugging();
    }
  }
  return text;
}

void TaskQueueRegistry::HoldOutsideWork() {
  outside_work_.fetch_add(1, std::memory_order_acq_rel);
}

void TaskQueueRegistry::ReleaseOutsideWork() {
  outside_work_.fetch_sub(1, std::memory_order_acq_rel);
  NotifyActivity();
}

std::optional<TimeTicks> TaskQueueRegistry::NextWakeUp() const {
  std::lock_guard<std::mutex> lock(lock_);
  std::optional<TimeTicks> earliest;
  for (const TaskQueue* queue : queues_) {
    std::optional<TimeTicks> next = queue->NextDelayedRunTime();
    if (next && (!earliest || *next < *earliest)) {
      earliest = next;
    }
  }
  return earliest;
}

std::vector<PendingTask> TaskQueueRegistry::ShutdownQueuesRunBy(
    const TaskQueue::Executor* executor) {
  // Tasks are handed back rather than destroyed under lock_, since a task's destructor may call
  // into the registry and a std::mutex cannot be taken twice by one thread.
  std::vector<PendingTask> dropped;
  {
    std::lock_guard<std::mutex> lock(lock_);
    for (TaskQueue* queue : queues_) {
      std::vector<PendingTask> tasks = queue->ShutdownIfRunBy(executor);
      for (PendingTask& task : tasks) {
        dropped.push_back(std::move(task));
      }
    }
  }
  NotifyActivity();
  return dropped;
}

void TaskQueueRegistry::OnTimeChanged() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    for (TaskQueue* queue : queues_) {
      queue->OnWakeUp();
    }
  }
  NotifyActivity();
}

void TaskQueueRegistry::SetMockTimeEnabled(bool enabled) {
  // Stored before the wake-up, so a loop roused by it already reads the new mode.
  mock_time_.store(enabled, std::memory_order_release);
  OnTimeChanged();
}

void TaskQueueRegistry::NotifyActivity() {
  // The epoch is bumped before waiters_ is read, while a waiter raises waiters_ before it tests
  // the epoch. In the single order of these seq_cst operations at least one side sees the other,
  // so skipping the notify at zero waiters loses no wake-up.
  epoch_.fetch_add(1, std::memory_order_seq_cst);
  if (waiters_.load(std::memory_order_seq_cst) > 0) {
    // Taking the lock orders this bump against a waiter's check-then-wait.
    { std::lock_guard<std::mutex> lock(activity_lock_); }
    activity_cv_.notify_all();
  }
}

bool TaskQueueRegistry::WaitForActivity(uint64_t seen, std::optional<TimeTicks> deadline,
                                        TimeDelta max_real_wait) {
  TimeDelta wait = max_real_wait;
  if (deadline) {
    // With a limit of 1 s and a deadline 200 ms away the wait is 200 ms. A deadline already past
    // makes it negative, and the epoch is then tested once without sleeping.
    wait = std::min(wait, *deadline - TimeTicks::Now());
  }
  bool changed = false;
  waiters_.fetch_add(1, std::memory_order_seq_cst);
  {
    std::unique_lock<std::mutex> lock(activity_lock_);
    auto has_changed = [&] { return epoch_.load(std::memory_order_seq_cst) != seen; };
    if (wait.is_max()) {
      activity_cv_.wait(lock, has_changed);
      changed = true;
    } else if (wait.is_positive()) {
      changed = activity_cv_.wait_for(lock, std::chrono::microseconds(wait.InMicroseconds()),
                                      has_changed);
    } else {
      changed = has_changed();
    }
  }
  waiters_.fetch_sub(1, std::memory_order_seq_cst);
  return changed;
}

}  // namespace base::internal
