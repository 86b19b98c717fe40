/*
 * Turns posts into queue entries and runs them on worker threads. A post puts its task in a
 * TaskQueue, which calls ScheduleQueue() or ScheduleWakeUp(); workers pop the ready heap, run one
 * task per turn and put the queue back if it has more, while the service thread wakes queues whose
 * time has come. The heaps, counters and flags share lock_, which is released while tasks run or
 * queues are woken, since both can call back into the pool. Shutdown() raises its flag first, then
 * stops the single threads, drains the ready heap, joins and sweeps leftover queues.
 */
#include "base/task/thread_pool/thread_pool_impl.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "base/logging.h"
#include "base/sequence_token.h"
#include "base/task/internal/task_queue_registry.h"
#include "base/task/internal/thread_loop.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"
#include "base/threading/thread_restrictions.h"

namespace base {
namespace internal {
namespace {

// Blocking tasks get extra workers, up to this many in all.
constexpr size_t kMaxWorkersWithBlocking = 64;

// Posts to one shared queue, so everything sent through this runner, or another runner wrapping
// the same queue, stays in one sequence.
class PooledSequencedTaskRunner : public SequencedTaskRunner {
 public:
  explicit PooledSequencedTaskRunner(scoped_refptr<TaskQueue> queue) : queue_(std::move(queue)) {}

  bool PostDelayedTask(const Location& from_here, OnceClosure task, TimeDelta delay) override {
    return queue_->PostTask(from_here, std::move(task), delay, /*nestable=*/true);
  }
  bool PostNonNestableDelayedTask(const Location& from_here, OnceClosure task,
                                  TimeDelta delay) override {
    return queue_->PostTask(from_here, std::move(task), delay, /*nestable=*/false);
  }
  // Compares sequence tokens, not threads: the answer is true on whichever worker is running this
  // queue, because RunOneTask() installs the queue's token around the task.
  bool RunsTasksInCurrentSequence() const override {
    return SequenceToken::GetForCurrentThread() == queue_->token();
  }

 private:
  ~PooledSequencedTaskRunner() override = default;

  const scoped_refptr<TaskQueue> queue_;
};

// Makes a fresh queue, with its own token, for every post. Nothing orders two such queues against
// each other, which is what lets the tasks run in parallel.
class PooledParallelTaskRunner : public TaskRunner {
 public:
  PooledParallelTaskRunner(scoped_refptr<PoolCore> core, const TaskTraits& traits)
      : core_(std::move(core)), traits_(traits) {}

  bool PostDelayedTask(const Location& from_here, OnceClosure task, TimeDelta delay) override {
    return core_->CreateQueue(traits_, TaskQueue::Mode::kPooledParallel)
        ->PostTask(from_here, std::move(task), delay, /*nestable=*/true);
  }

 private:
  ~PooledParallelTaskRunner() override = default;

  // The reference keeps the core alive after the pool instance is gone, so a late post still
  // reaches a valid, shut-down core and is dropped there.
  const scoped_refptr<PoolCore> core_;
  const TaskTraits traits_;
};

}  // namespace

// std::priority_queue yields its greatest element, so a higher priority compares greater and,
// within one priority, a smaller order does. USER_BLOCKING with order 9 runs before BEST_EFFORT
// with order 2; at equal priority, order 4 runs before order 7.
bool PoolCore::ReadyEntry::operator<(const ReadyEntry& other) const {
  if (priority != other.priority) {
    return priority < other.priority;
  }
  return order > other.order;
}

// Reversed so that the top of the heap is the earliest time, the only entry ServiceMain() needs to
// look at to know how long to sleep.
bool PoolCore::WakeUpEntry::operator<(const WakeUpEntry& other) const {
  return time > other.time;
}

PoolCore::PoolCore(std::string name) : name_(std::move(name)) {}

PoolCore::~PoolCore() {
  // Destroying a std::thread that is still joinable terminates the process; Shutdown() moves the
  // threads out of workers_ and joins them.
  DCHECK(workers_.empty()) << "thread pool destroyed without Shutdown()";
}

void PoolCore::Start(size_t max_workers) {
  std::lock_guard<std::mutex> lock(lock_);
  CHECK(!started_) << "thread pool started twice";
  started_ = true;
  max_workers_ = std::max<size_t>(1, max_workers);
  // Tasks posted before the start are already in ready_. Each call adds at most one worker, so it
  // is repeated once per waiting entry and stops having an effect at the limit.
  for (size_t i = 0; i < ready_.size(); ++i) {
    MaybeAddWorkerLocked();
  }
}

// Adds at most one worker, and only if the waiting entries outnumber the idle workers. The caller
// must hold lock_, which guards every field read here.
void PoolCore::MaybeAddWorkerLocked() {
  if (!started_ || !can_run_ || exit_) {
    return;
  }
  if (ready_.size() <= idle_workers_) {
    return;
  }
  // Each running task that may block lifts the limit by one: with max_workers_ 4 and two such
  // tasks, up to 6 workers may exist, but never more than kMaxWorkersWithBlocking.
  size_t limit = std::min(kMaxWorkersWithBlocking, max_workers_ + running_may_block_);
  if (workers_.size() >= limit) {
    return;
  }
  workers_.emplace_back(&PoolCore::WorkerMain, this);
  // Counted idle until it takes work, so one wake-up starts one worker.
  ++idle_workers_;
}

// Passing false does not interrupt tasks that are running; it only keeps workers from taking
// another entry. Passing true starts workers for what piled up and wakes the idle ones.
void PoolCore::SetCanRun(bool can_run) {
  std::lock_guard<std::mutex> lock(lock_);
  can_run_ = can_run;
  if (can_run_) {
    for (size_t i = 0; i < ready_.size(); ++i) {
      MaybeAddWorkerLocked();
    }
    workers_cv_.notify_all();
  }
}

scoped_refptr<TaskQueue> PoolCore::CreateQueue(const TaskTraits& traits, TaskQueue::Mode mode) {
  auto queue = MakeRefCounted<TaskQueue>(mode, SequenceToken::Create(), traits);
  // Set before the flag is read below, so that a sweep by executor can find this queue if shutdown
  // starts just after the check.
  queue->SetExecutor(this);
  // A queue made while shutdown sweeps the pool's queues may be missed by
  // the sweep; it then shuts itself down here.
  if (shutdown_started()) {
    std::vector<PendingTask> dropped = queue->Shutdown();
  }
  return queue;
}

scoped_refptr<SingleThreadTaskRunner> PoolCore::CreateSingleThreadTaskRunner(
    const TaskTraits& traits, SingleThreadTaskRunnerThreadMode thread_mode) {
  // Not under lock_: starting a thread registers a queue, and the registry
  // calls into queues that call into the pool.
  std::lock_guard<std::mutex> lock(single_thread_lock_);
  // Shutdown() raises the flag before it takes single_thread_lock_. A call that gets here
  // therefore either sees the flag, or adds its thread to single_threads_ before Shutdown()
  // collects them.
  if (shutdown_started()) {
    // A runner whose posts are all dropped.
    auto queue = MakeRefCounted<TaskQueue>(TaskQueue::Mode::kThreadBound, SequenceToken::Create());
    std::vector<PendingTask> dropped = queue->Shutdown();
    return MakeRefCounted<ThreadTaskRunner>(std::move(queue));
  }
  if (thread_mode == SingleThreadTaskRunnerThreadMode::SHARED && shared_single_thread_) {
    return shared_single_thread_->task_runner();
  }
  auto thread = std::make_unique<Thread>(name_ + "SingleThread");
  thread->Start();
  // Lets Shutdown() stop the thread from a different sequence than the one that started it here.
  thread->DetachFromSequence();
  scoped_refptr<SingleThreadTaskRunner> runner = thread->task_runner();
  if (thread_mode == SingleThreadTaskRunnerThreadMode::SHARED) {
    shared_single_thread_ = thread.get();
  }
  single_threads_.push_back(std::move(thread));
  return runner;
}

void PoolCore::ScheduleQueue(TaskQueue* queue) {
  std::lock_guard<std::mutex> lock(lock_);
  if (exit_) {
    return;  // the shutdown sweep drops the queue's tasks
  }
  // The entry holds a reference, so a queue whose runner is already gone lives until its task has
  // been taken. The running order number keeps queues of equal priority first in, first out.
  ready_.push(ReadyEntry{queue->traits().priority(), next_order_++, WrapRefCounted(queue)});
  MaybeAddWorkerLocked();
  workers_cv_.notify_one();
}

void PoolCore::ScheduleWakeUp(TaskQueue* queue, TimeTicks run_time) {
  std::lock_guard<std::mutex> lock(lock_);
  if (exit_) {
    return;
  }
  wake_ups_.push(WakeUpEntry{run_time, WrapRefCounted(queue)});
  // The service thread is started by the first delayed task; a pool without any never has one. The
  // notification makes a sleeping thread look again, as the new time may be earlier than the one
  // it waits for.
  if (!service_thread_.joinable()) {
    service_thread_ = std::thread(&PoolCore::ServiceMain, this);
  }
  service_cv_.notify_one();
}

// Each worker is counted in either idle_workers_ or running_, and both change only under lock_.
// MaybeAddWorkerLocked() and the idle check depend on these counts being exact.
void PoolCore::WorkerMain() {
  PlatformThread::SetName(name_ + "Worker");
  std::unique_lock<std::mutex> lock(lock_);
  for (;;) {
    workers_cv_.wait(lock, [this] { return exit_ || (can_run_ && !ready_.empty()); });
    if (exit_) {
      --idle_workers_;
      return;
    }
    // Copied before the pop, which destroys the entry's own reference; this one keeps the queue
    // alive while it runs unlocked.
    scoped_refptr<TaskQueue> queue = ready_.top().queue;
    ready_.pop();
    --idle_workers_;
    ++running_;
    bool may_block = queue->traits().may_block() || queue->traits().with_base_sync_primitives();
    if (may_block) {
      ++running_may_block_;
      // Work left waiting gets another worker while this one may block.
      MaybeAddWorkerLocked();
    }
    // The task may post to the pool, and ScheduleQueue() takes lock_, which is not recursive;
    // holding it here would deadlock.
    lock.unlock();
    bool more = RunOneTask(queue.get());
    if (!more) {
      queue = nullptr;  // released unlocked: the last reference unregisters it
    }
    lock.lock();
    // The new order number places the queue behind waiting queues of the same priority, so a long
    // sequence takes turns with them instead of keeping the worker.
    if (more) {
      // Back in line without waking anyone: this worker takes the next entry.
      ready_.push(ReadyEntry{queue->traits().priority(), next_order_++, std::move(queue)});
    }
    if (may_block) {
      --running_may_block_;
    }
    --running_;
    ++idle_workers_;
    // A queue with more work was pushed back under this same lock hold, so waiters cannot see a
    // false idle moment between two tasks of a sequence.
    if (ready_.empty() && running_ == 0) {
      idle_cv_.notify_all();
    }
  }
}

// Takes one task and either runs or drops it. A false result makes the worker release the queue;
// on true the worker puts it back in ready_ itself.
bool PoolCore::RunOneTask(TaskQueue* queue) {
  std::optional<PendingTask> task = queue->TakeReadyTask(/*nested=*/false);
  if (!task) {
    return false;
  }
  const TaskTraits& traits = queue->traits();
  bool run = true;
  // Checked once, just before the run: a task that got past this point finishes, and Shutdown()
  // waits for it because it is counted in running_.
  if (shutdown_started()) {
    // Once shutdown starts only BLOCK_SHUTDOWN tasks posted as immediate
    // tasks still run.
    run = traits.shutdown_behavior() == TaskShutdownBehavior::BLOCK_SHUTDOWN &&
          task->delayed_run_time.is_null();
  }
  {
    ScopedSetSequenceTokenForCurrentThread sequence(queue->token());
    if (run) {
      std::optional<SequencedTaskRunner::CurrentDefaultHandle> current_default;
      // Only a real sequence gets a current default runner. A one-task parallel queue offers none,
      // so its task has no sequence to post back to by default.
      if (queue->mode() == TaskQueue::Mode::kPooled) {
        current_default.emplace(
            MakeRefCounted<PooledSequencedTaskRunner>(WrapRefCounted(queue)));
      }
      ScopedBlockingAllowedForTask blocking(traits.may_block() ||
                                            traits.with_base_sync_primitives());
      std::move(task->task).Run();
    }
    // Destroys the callback and its bound arguments while the sequence token is still set, also
    // when the task was skipped, so destructors that check their sequence see the right one.
    task.reset();
  }
  return queue->DidRunTask(/*keep_scheduled_by_caller=*/true);
}

void PoolCore::ServiceMain() {
  PlatformThread::SetName(name_ + "Service");
  TaskQueueRegistry& registry = TaskQueueRegistry::Get();
  std::unique_lock<std::mutex> lock(lock_);
  std::vector<scoped_refptr<TaskQueue>> due;
  for (;;) {
    if (exit_) {
      return;
    }
    TimeTicks now = TimeTicks::Now();
    while (!wake_ups_.empty() && wake_ups_.top().time <= now) {
      due.push_back(wake_ups_.top().queue);
      wake_ups_.pop();
    }
    if (!due.empty()) {
      // Queues call the pool with their own lock held and then take lock_. Waking them with lock_
      // held would take the two locks in the opposite order and could deadlock.
      lock.unlock();
      for (const scoped_refptr<TaskQueue>& queue : due) {
        queue->OnWakeUp();
      }
      due.clear();
      lock.lock();
      // Starts over because exit_, the clock and wake_ups_ may all have changed while the lock was
      // released.
      continue;
    }
    if (wake_ups_.empty() || registry.mock_time_enabled()) {
      // Under mock time the environment wakes queues when it moves time;
      // new wake-ups notify this thread.
      service_cv_.wait(lock);
    } else {
      // Always positive, since entries due at now were popped above. With the next wake-up 5 ms
      // away the thread sleeps 5000 microseconds, or less if a new wake-up notifies it.
      TimeDelta remaining = wake_ups_.top().time - now;
      service_cv_.wait_for(lock, std::chrono::microseconds(remaining.InMicroseconds()));
    }
  }
}

// Delayed tasks do not hold this up, as they sit outside ready_ until due. With can_run_ false and
// entries waiting, it blocks until they are allowed to run.
void PoolCore::FlushForTesting() {
  std::unique_lock<std::mutex> lock(lock_);
  idle_cv_.wait(lock, [this] { return exit_ || (ready_.empty() && running_ == 0); });
}

void PoolCore::Shutdown() {
  if (shutdown_started_.exchange(true)) {
    return;
  }
  // Single-thread runners' threads finish what is runnable and stop.
  std::vector<std::unique_ptr<Thread>> single_threads;
  {
    std::lock_guard<std::mutex> lock(single_thread_lock_);
    // Moved out so that Stop() runs without the lock: a task on one of these threads may itself
    // ask for a single-thread runner, which needs it.
    single_threads.swap(single_threads_);
    shared_single_thread_ = nullptr;
  }
  for (auto& thread : single_threads) {
    thread->Stop();
  }
  single_threads.clear();

  std::vector<std::thread> workers;
  std::thread service;
  {
    std::unique_lock<std::mutex> lock(lock_);
    started_ = true;  // a pool never started still drains its BLOCK_SHUTDOWN work
    // Zero means Start() never ran, since it stores at least 1. The limit would then be 0, no
    // worker would start, and the wait below would not end if anything was queued.
    if (max_workers_ == 0) {
      max_workers_ = 1;
    }
    can_run_ = true;
    for (size_t i = 0; i < ready_.size(); ++i) {
      MaybeAddWorkerLocked();
    }
    workers_cv_.notify_all();
    // Workers drop what may be skipped and run BLOCK_SHUTDOWN tasks.
    idle_cv_.wait(lock, [this] { return ready_.empty() && running_ == 0; });
    // Set in the same lock hold that saw the pool idle, so no queue can slip into ready_ in
    // between; from here ScheduleQueue() refuses entries.
    exit_ = true;
    workers_cv_.notify_all();
    service_cv_.notify_all();
    // The threads are joined through locals without lock_, because each worker must reacquire it
    // to see exit_ and leave.
    workers.swap(workers_);
    service = std::move(service_thread_);
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  if (service.joinable()) {
    service.join();
  }
  {
    // Released outside the lock: dropping the last reference to a queue
    // unregisters it, and the registry calls into the pool.
    std::priority_queue<WakeUpEntry> wake_ups;
    {
      std::lock_guard<std::mutex> lock(lock_);
      wake_ups.swap(wake_ups_);
    }
  }
  // Delayed and late tasks die now, so nothing refers to the pool later.
  std::vector<PendingTask> dropped = TaskQueueRegistry::Get().ShutdownQueuesRunBy(this);
  dropped.clear();
}

ThreadPoolImpl::ThreadPoolImpl(std::string_view name)
    : core_(MakeRefCounted<PoolCore>(std::string(name))) {}

ThreadPoolImpl::~ThreadPoolImpl() {
  core_->Shutdown();
}

void ThreadPoolImpl::Start(const InitParams& init_params) {
  core_->Start(init_params.max_num_foreground_threads);
}

void ThreadPoolImpl::Shutdown() {
  core_->Shutdown();
}

void ThreadPoolImpl::FlushForTesting() {
  core_->FlushForTesting();
}

void ThreadPoolImpl::JoinForTesting() {
  core_->Shutdown();
}

}  // namespace internal

// ThreadPoolInstance ---------------------------------------------------------

namespace {

// Owned: Set() deletes the instance it replaces. No lock guards the pointer, so it must not be
// changed while other threads post.
ThreadPoolInstance* g_thread_pool = nullptr;

// The cast requires every instance given to Set() to be a ThreadPoolImpl.
internal::PoolCore* GetCore() {
  CHECK(g_thread_pool) << "no thread pool: create one in main(), or use a TaskEnvironment in tests";
  return static_cast<internal::ThreadPoolImpl*>(g_thread_pool)->core();
}

}  // namespace

void ThreadPoolInstance::Create(std::string_view name) {
  Set(std::make_unique<internal::ThreadPoolImpl>(name));
}

void ThreadPoolInstance::CreateAndStartWithDefaultParams(std::string_view name) {
  Create(name);
  g_thread_pool->StartWithDefaultParams();
}

void ThreadPoolInstance::Set(std::unique_ptr<ThreadPoolInstance> thread_pool) {
  delete g_thread_pool;
  g_thread_pool = thread_pool.release();
}

ThreadPoolInstance* ThreadPoolInstance::Get() {
  return g_thread_pool;
}

void ThreadPoolInstance::StartWithDefaultParams() {
  // hardware_concurrency() may return 0, and the floor of 1 keeps cores - 1 from wrapping around.
  // 8 cores give 7 workers; 1 or 2 cores give the minimum of 3.
  size_t cores = std::max(1u, std::thread::hardware_concurrency());
  Start(InitParams(std::max<size_t>(3, cores - 1)));
}

// ThreadPool -----------------------------------------------------------------

bool ThreadPool::PostTask(const Location& from_here, OnceClosure task) {
  return PostDelayedTask(from_here, TaskTraits(), std::move(task), TimeDelta());
}

bool ThreadPool::PostTask(const Location& from_here, const TaskTraits& traits, OnceClosure task) {
  return PostDelayedTask(from_here, traits, std::move(task), TimeDelta());
}

bool ThreadPool::PostDelayedTask(const Location& from_here, OnceClosure task, TimeDelta delay) {
  return PostDelayedTask(from_here, TaskTraits(), std::move(task), delay);
}

// The queue made here has no other owner once this returns; the pool's ready or wake-up entry
// keeps it alive until its single task is taken.
bool ThreadPool::PostDelayedTask(const Location& from_here, const TaskTraits& traits,
                                 OnceClosure task, TimeDelta delay) {
  return GetCore()
      ->CreateQueue(traits, internal::TaskQueue::Mode::kPooledParallel)
      ->PostTask(from_here, std::move(task), delay, /*nestable=*/true);
}

bool ThreadPool::PostTaskAndReply(const Location& from_here, OnceClosure task,
                                  OnceClosure reply) {
  return PostTaskAndReply(from_here, TaskTraits(), std::move(task), std::move(reply));
}

bool ThreadPool::PostTaskAndReply(const Location& from_here, const TaskTraits& traits,
                                  OnceClosure task, OnceClosure reply) {
  return CreateTaskRunner(traits)->PostTaskAndReply(from_here, std::move(task), std::move(reply));
}

scoped_refptr<TaskRunner> ThreadPool::CreateTaskRunner(const TaskTraits& traits) {
  // Called only for its CHECK, so a missing pool is reported before the pointer is used.
  GetCore();
  return MakeRefCounted<internal::PooledParallelTaskRunner>(
      static_cast<internal::ThreadPoolImpl*>(g_thread_pool)->core_ref(), traits);
}

scoped_refptr<SequencedTaskRunner> ThreadPool::CreateSequencedTaskRunner(
    const TaskTraits& traits) {
  // Each call makes a new sequence: tasks of two runners obtained with equal traits are not
  // ordered against each other.
  return MakeRefCounted<internal::PooledSequencedTaskRunner>(
      GetCore()->CreateQueue(traits, internal::TaskQueue::Mode::kPooled));
}

scoped_refptr<SingleThreadTaskRunner> ThreadPool::CreateSingleThreadTaskRunner(
    const TaskTraits& traits, SingleThreadTaskRunnerThreadMode thread_mode) {
  return GetCore()->CreateSingleThreadTaskRunner(traits, thread_mode);
}

}  // namespace base
