#include "base/test/task_environment.h"

#include <atomic>
#include <optional>

#include "base/logging.h"
#include "base/run_loop.h"
#include "base/task/internal/task_queue_registry.h"
#include "base/task/internal/thread_loop.h"
#include "base/task/thread_pool/thread_pool_impl.h"
#include "base/time/clock.h"
#include "base/time/tick_clock.h"
#include "base/time/time_override.h"

namespace base::test {

// The mock clock: TimeTicks and Time move together, from the real values at
// the environment's start.
class TaskEnvironment::MockClock : public Clock, public TickClock {
 public:
  MockClock()
      : start_ticks_(subtle::TimeTicksNowIgnoringOverride()),
        start_time_(subtle::TimeNowIgnoringOverride()) {
    CHECK(!instance_.exchange(this)) << "only one mock-time TaskEnvironment at a time";
  }
  ~MockClock() override { instance_ = nullptr; }

  TimeTicks NowTicks() const override {
    return start_ticks_ + Microseconds(elapsed_us_.load(std::memory_order_acquire));
  }
  Time Now() const override {
    return start_time_ + Microseconds(elapsed_us_.load(std::memory_order_acquire));
  }

  void AdvanceTo(TimeTicks when) {
    int64_t elapsed = (when - start_ticks_).InMicroseconds();
    if (elapsed > elapsed_us_.load(std::memory_order_relaxed)) {
      elapsed_us_.store(elapsed, std::memory_order_release);
    }
  }

  static Time MockTimeNow() { return instance_.load()->Now(); }
  static TimeTicks MockTimeTicksNow() { return instance_.load()->NowTicks(); }

 private:
  static std::atomic<MockClock*> instance_;

  const TimeTicks start_ticks_;
  const Time start_time_;
  std::atomic<int64_t> elapsed_us_{0};
};

std::atomic<TaskEnvironment::MockClock*> TaskEnvironment::MockClock::instance_{nullptr};

// Lets RunLoop::Run() on the main thread jump mock time forward when the
// whole process is idle.
class TaskEnvironment::IdleHandler : public internal::ThreadLoop::IdleHandler {
 public:
  explicit IdleHandler(TaskEnvironment* environment) : environment_(environment) {}

  bool OnIdle(bool nested) override;

 private:
  TaskEnvironment* const environment_;
};

class TaskEnvironment::Internals {
 public:
  std::unique_ptr<MockClock> mock_clock;
  std::unique_ptr<subtle::ScopedTimeClockOverrides> time_overrides;
  std::unique_ptr<internal::ThreadLoop> main_loop;
  std::unique_ptr<SingleThreadTaskRunner::CurrentDefaultHandle> main_default;
  std::unique_ptr<IdleHandler> idle_handler;
  std::unique_ptr<RunLoop> run_until_quit_loop;
  internal::PoolCore* pool = nullptr;  // owned by the ThreadPoolInstance
};

namespace {

// The pool's worker count in tests (enough for tasks that wait on each other).
constexpr size_t kNumPoolWorkers = 4;
// No activity anywhere for this long while a queue stays busy: stuck.
constexpr TimeDelta kStuckTimeout = Seconds(120);

// Lets QUEUED thread-pool tasks run for its scope.
class ScopedAllowPool {
 public:
  ScopedAllowPool(internal::PoolCore* pool, bool queued) : pool_(queued ? pool : nullptr) {
    if (pool_) {
      pool_->SetCanRun(true);
    }
  }
  ~ScopedAllowPool() {
    if (pool_) {
      pool_->SetCanRun(false);
    }
  }

 private:
  internal::PoolCore* const pool_;
};

}  // namespace

bool TaskEnvironment::IdleHandler::OnIdle(bool nested) {
    if (!environment_->IsMockTime()) {
      return false;
    }
    internal::TaskQueueRegistry& registry = internal::TaskQueueRegistry::Get();
    internal::TaskQueue* main_queue = environment_->internals_->main_loop->queue();
    if (!registry.AreAllIdleExcept(main_queue)) {
      return false;
    }
    if (main_queue->HasReadyTask(nested)) {
      return true;
    }
    // A live load's peer answers in real time: wait for it, not past it.
    if (registry.outside_work_held()) {
      return false;
    }
    std::optional<TimeTicks> next = registry.NextWakeUp();
    if (!next) {
      return false;
    }
    environment_->AdvanceMockClockTo(*next);
    return true;
}

TaskEnvironment::TaskEnvironment(const Config& config)
    : config_(config), internals_(std::make_unique<Internals>()) {
  if (IsMockTime()) {
    internals_->mock_clock = std::make_unique<MockClock>();
    internals_->time_overrides = std::make_unique<subtle::ScopedTimeClockOverrides>(
        &MockClock::MockTimeNow, &MockClock::MockTimeTicksNow);
    internal::TaskQueueRegistry::Get().SetMockTimeEnabled(true);
  }
  internals_->main_loop = std::make_unique<internal::ThreadLoop>();
  internals_->main_default = std::make_unique<SingleThreadTaskRunner::CurrentDefaultHandle>(
      internals_->main_loop->task_runner());
  internals_->idle_handler = std::make_unique<IdleHandler>(this);
  internals_->main_loop->SetIdleHandler(internals_->idle_handler.get());
  if (config_.threading_mode == ThreadingMode::MULTIPLE_THREADS) {
    CHECK(!ThreadPoolInstance::Get()) << "a TaskEnvironment needs the thread pool to itself";
    auto pool = std::make_unique<internal::ThreadPoolImpl>("TaskEnvironmentPool");
    internals_->pool = pool->core();
    if (config_.pool_mode == ThreadPoolExecutionMode::QUEUED) {
      internals_->pool->SetCanRun(false);
    }
    pool->Start(ThreadPoolInstance::InitParams(kNumPoolWorkers));
    ThreadPoolInstance::Set(std::move(pool));
  }
}

TaskEnvironment::~TaskEnvironment() {
  internals_->run_until_quit_loop.reset();
  // The pool goes first: its BLOCK_SHUTDOWN tasks run, the rest are
  // dropped, and replies they post to the main thread are dropped below.
  if (internals_->pool) {
    ThreadPoolInstance::Get()->Shutdown();
  }
  // Pending main-thread tasks die here, while the runner is still current.
  internals_->main_loop->ShutdownQueue();
  internals_->main_loop->SetIdleHandler(nullptr);
  internals_->main_default.reset();
  internals_->main_loop.reset();
  if (internals_->pool) {
    internals_->pool = nullptr;
    ThreadPoolInstance::Set(nullptr);
  }
  if (IsMockTime()) {
    internals_->time_overrides.reset();
    internal::TaskQueueRegistry::Get().SetMockTimeEnabled(false);
    internals_->mock_clock.reset();
  }
}

scoped_refptr<SingleThreadTaskRunner> TaskEnvironment::GetMainThreadTaskRunner() {
  return internals_->main_loop->task_runner();
}

bool TaskEnvironment::MainThreadIsIdle() const {
  return !internals_->main_loop->queue()->HasReadyTask();
}

RepeatingClosure TaskEnvironment::QuitClosure() {
  if (!internals_->run_until_quit_loop) {
    internals_->run_until_quit_loop = std::make_unique<RunLoop>();
  }
  return internals_->run_until_quit_loop->QuitClosure();
}

void TaskEnvironment::RunUntilQuit() {
  if (!internals_->run_until_quit_loop) {
    internals_->run_until_quit_loop = std::make_unique<RunLoop>();
  }
  internals_->run_until_quit_loop->Run();
  internals_->run_until_quit_loop.reset();
}

void TaskEnvironment::RunUntilIdle() {
  RunUntilIdleInternal();
}

void TaskEnvironment::RunUntilIdleInternal() {
  internal::TaskQueueRegistry& registry = internal::TaskQueueRegistry::Get();
  internal::TaskQueue* main_queue = internals_->main_loop->queue();
  ScopedAllowPool allow_pool(internals_->pool,
                             config_.pool_mode == ThreadPoolExecutionMode::QUEUED);
  for (;;) {
    uint64_t epoch = registry.activity_epoch();
    RunLoop(RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
    // Others first: once they are idle only the main thread can make work.
    // Inside a task, tasks that may not nest wait for the outer loop.
    const bool others_idle = registry.AreAllIdleExcept(main_queue);
    if (main_queue->HasReadyTask(/*nested=*/RunLoop::IsRunningOnCurrentThread())) {
      // A delayed task came due after the loop last looked: time passing is
      // no activity, so waiting for some would wait forever. Run it.
      continue;
    }
    if (others_idle) {
      return;
    }
    // A queue that stays busy with nothing happening anywhere will never
    // settle: fail naming it rather than hang until the harness kills us.
    const TimeTicks wait_start = subtle::TimeTicksNowIgnoringOverride();
    while (!registry.WaitForActivity(epoch, std::nullopt, Seconds(1))) {
      if (subtle::TimeTicksNowIgnoringOverride() - wait_start >= kStuckTimeout) {
        LOG(FATAL) << "RunUntilIdle() saw no activity for " << kStuckTimeout
                   << " while these queues stayed busy:"
                   << registry.DescribeBusyQueuesExcept(main_queue);
      }
    }
  }
}

void TaskEnvironment::AdvanceMockClockTo(TimeTicks when) {
  internals_->mock_clock->AdvanceTo(when);
  internal::TaskQueueRegistry::Get().OnTimeChanged();
}

void TaskEnvironment::FastForwardBy(TimeDelta delta) {
  CHECK(IsMockTime()) << "FastForwardBy needs TimeSource::MOCK_TIME";
  CHECK(!delta.is_negative());
  internal::TaskQueueRegistry& registry = internal::TaskQueueRegistry::Get();
  const TimeTicks target = NowTicks() + delta;
  for (;;) {
    RunUntilIdleInternal();
    std::optional<TimeTicks> next = registry.NextWakeUp();
    if (!next || *next > target) {
      break;
    }
    AdvanceMockClockTo(*next);
  }
  AdvanceMockClockTo(target);
}

void TaskEnvironment::FastForwardUntilNoTasksRemain() {
  CHECK(IsMockTime()) << "FastForwardUntilNoTasksRemain needs TimeSource::MOCK_TIME";
  internal::TaskQueueRegistry& registry = internal::TaskQueueRegistry::Get();
  for (;;) {
    RunUntilIdleInternal();
    std::optional<TimeTicks> next = registry.NextWakeUp();
    if (!next) {
      break;
    }
    AdvanceMockClockTo(*next);
  }
}

void TaskEnvironment::AdvanceClock(TimeDelta delta) {
  CHECK(IsMockTime()) << "AdvanceClock needs TimeSource::MOCK_TIME";
  CHECK(!delta.is_negative());
  AdvanceMockClockTo(NowTicks() + delta);
}

const TickClock* TaskEnvironment::GetMockTickClock() const {
  CHECK(IsMockTime());
  return internals_->mock_clock.get();
}

const Clock* TaskEnvironment::GetMockClock() const {
  CHECK(IsMockTime());
  return internals_->mock_clock.get();
}

TimeTicks TaskEnvironment::NowTicks() const {
  return TimeTicks::Now();
}

size_t TaskEnvironment::GetPendingMainThreadTaskCount() const {
  return internals_->main_loop->queue()->PendingTaskCount();
}

TimeDelta TaskEnvironment::NextMainThreadPendingTaskDelay() const {
  internal::TaskQueue* main_queue = internals_->main_loop->queue();
  if (main_queue->HasReadyTask()) {
    return TimeDelta();
  }
  std::optional<TimeTicks> next = main_queue->NextDelayedRunTime();
  if (!next) {
    return TimeDelta::Max();
  }
  return *next - TimeTicks::Now();
}

bool TaskEnvironment::NextTaskIsDelayed() const {
  TimeDelta delay = NextMainThreadPendingTaskDelay();
  return !delay.is_zero() && !delay.is_max();
}

}  // namespace base::test
