// The thread pool: worker threads that run pooled task queues by priority.
//
// Each sequence is a pooled TaskQueue that schedules itself here when it has
// a runnable task, so one sequence runs on at most one worker at a time.
// Parallel tasks each get a one-task queue. A service thread wakes queues
// whose delayed tasks come due (under mock time, the environment does).
// Workers are started on demand up to a limit, plus one per task running
// with MayBlock so that blocking work cannot starve the pool.
#ifndef BASE_TASK_THREAD_POOL_THREAD_POOL_IMPL_H_
#define BASE_TASK_THREAD_POOL_THREAD_POOL_IMPL_H_

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/task/internal/task_queue.h"
#include "base/task/thread_pool.h"
#include "base/task/thread_pool/thread_pool_instance.h"

namespace base {

class Thread;

namespace internal {

class PoolCore : public RefCountedThreadSafe<PoolCore>, public TaskQueue::Executor {
 public:
  explicit PoolCore(std::string name);
  PoolCore(const PoolCore&) = delete;
  PoolCore& operator=(const PoolCore&) = delete;

  void Start(size_t max_workers);
  void Shutdown();
  void FlushForTesting();
  // While false, workers take no task (QUEUED test mode).
  void SetCanRun(bool can_run);
  bool shutdown_started() const { return shutdown_started_.load(std::memory_order_seq_cst); }

  // A new pooled queue (already shut down when the pool is).
  scoped_refptr<TaskQueue> CreateQueue(const TaskTraits& traits, TaskQueue::Mode mode);
  scoped_refptr<SingleThreadTaskRunner> CreateSingleThreadTaskRunner(
      const TaskTraits& traits, SingleThreadTaskRunnerThreadMode thread_mode);

  // TaskQueue::Executor (called with the queue's lock held):
  void ScheduleQueue(TaskQueue* queue) override;
  void ScheduleWakeUp(TaskQueue* queue, TimeTicks run_time) override;

 private:
  friend class RefCountedThreadSafe<PoolCore>;
  ~PoolCore() override;

  struct ReadyEntry {
    TaskPriority priority;
    uint64_t order;
    scoped_refptr<TaskQueue> queue;
    bool operator<(const ReadyEntry& other) const;  // lower runs later
  };
  struct WakeUpEntry {
    TimeTicks time;
    scoped_refptr<TaskQueue> queue;
    bool operator<(const WakeUpEntry& other) const;  // later runs later
  };

  void WorkerMain();
  void ServiceMain();
  // Returns true when the queue has more to run and is handed back.
  bool RunOneTask(TaskQueue* queue);
  void MaybeAddWorkerLocked();

  const std::string name_;
  std::atomic<bool> shutdown_started_{false};

  std::mutex lock_;
  std::condition_variable workers_cv_;
  std::condition_variable service_cv_;
  std::condition_variable idle_cv_;
  std::priority_queue<ReadyEntry> ready_;
  std::priority_queue<WakeUpEntry> wake_ups_;
  std::vector<std::thread> workers_;
  std::thread service_thread_;
  size_t max_workers_ = 0;
  size_t idle_workers_ = 0;
  size_t running_ = 0;
  size_t running_may_block_ = 0;
  uint64_t next_order_ = 0;
  bool started_ = false;
  bool can_run_ = true;
  bool exit_ = false;

  std::mutex single_thread_lock_;
  std::vector<std::unique_ptr<Thread>> single_threads_;  // guarded by single_thread_lock_
  Thread* shared_single_thread_ = nullptr;                // guarded by single_thread_lock_
};

class ThreadPoolImpl : public ThreadPoolInstance {
 public:
  explicit ThreadPoolImpl(std::string_view name);
  ~ThreadPoolImpl() override;

  void Start(const InitParams& init_params) override;
  void Shutdown() override;
  void FlushForTesting() override;
  void JoinForTesting() override;

  PoolCore* core() const { return core_.get(); }
  const scoped_refptr<PoolCore>& core_ref() const { return core_; }

 private:
  scoped_refptr<PoolCore> core_;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_TASK_THREAD_POOL_THREAD_POOL_IMPL_H_
