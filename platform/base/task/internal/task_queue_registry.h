// Every task queue in the process, for whole-process questions the test task
// environment asks: is everything idle, when is the next delayed task, and
// wake everyone because mock time moved. Also an "activity" signal, bumped on
// every post and every finished task, that a thread can wait on to learn
// that something changed anywhere.
#ifndef BASE_TASK_INTERNAL_TASK_QUEUE_REGISTRY_H_
#define BASE_TASK_INTERNAL_TASK_QUEUE_REGISTRY_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/task/internal/task_queue.h"
#include "base/time/time.h"

namespace base::internal {

class TaskQueueRegistry {
 public:
  static TaskQueueRegistry& Get();

  void Register(TaskQueue* queue);
  void Unregister(TaskQueue* queue);

  // True when every queue other than `excluded` is idle.
  bool AreAllIdleExcept(const TaskQueue* excluded) const;
  // The busy ones among them, one line each, for a stuck test's failure.
  std::string DescribeBusyQueuesExcept(const TaskQueue* excluded) const;

  // Work in flight outside every queue: a network worker's transfers whose
  // peer answers in real time. While any is held, an idle test loop does not
  // leap its mock clock ahead (firing a loader's timeout while the answer
  // is on its way); it waits. Releasing it is activity: idle loops look
  // again. RunUntilIdle() does not wait for it, as it waits for no I/O.
  void HoldOutsideWork();
  void ReleaseOutsideWork();
  bool outside_work_held() const { return outside_work_.load(std::memory_order_acquire) > 0; }

  // The earliest delayed run time of any queue.
  std::optional<TimeTicks> NextWakeUp() const;

  // Shuts down every queue run by `executor`; returns their pending tasks
  // for the caller to destroy.
  std::vector<PendingTask> ShutdownQueuesRunBy(const TaskQueue::Executor* executor);

  // Mock time moved (or was switched on or off): every queue re-checks.
  void OnTimeChanged();

  // While mock time is on, loops never sleep on the real clock for delayed
  // tasks; they wait for the environment to move time.
  void SetMockTimeEnabled(bool enabled);
  bool mock_time_enabled() const { return mock_time_.load(std::memory_order_acquire); }

  uint64_t activity_epoch() const { return epoch_.load(std::memory_order_seq_cst); }
  void NotifyActivity();
  // Returns when the epoch differs from `seen` (true), or at `deadline`
  // (by TimeTicks::Now()), or after `max_real_wait` on the real clock.
  bool WaitForActivity(uint64_t seen, std::optional<TimeTicks> deadline,
                       TimeDelta max_real_wait = TimeDelta::Max());

 private:
  TaskQueueRegistry() = default;

  mutable std::mutex lock_;
  std::vector<TaskQueue*> queues_;

  std::atomic<int> outside_work_{0};
  std::atomic<bool> mock_time_{false};
  std::atomic<uint64_t> epoch_{0};
  std::atomic<int> waiters_{0};
  std::mutex activity_lock_;
  std::condition_variable activity_cv_;
};

}  // namespace base::internal

#endif  // BASE_TASK_INTERNAL_TASK_QUEUE_REGISTRY_H_
