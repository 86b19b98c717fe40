// The task environment of a test: a main-thread task loop, the thread pool,
// and optionally mock time.
//
//   class LoaderTest : public testing::Test {
//    protected:
//     base::test::TaskEnvironment task_environment_{
//         base::test::TaskEnvironment::TimeSource::MOCK_TIME};
//   };
//   ...
//   task_environment_.FastForwardBy(base::Seconds(30));
//
// Under MOCK_TIME, Time::Now() and TimeTicks::Now() read a mock clock that
// only moves when the test moves it (FastForwardBy, AdvanceClock, ...) or
// when RunLoop::Run() on the main thread finds the whole process idle and
// jumps to the next delayed task. Delayed tasks of every queue (main thread,
// thread pool, base::Thread) follow the mock clock.
//
// RunUntilIdle() runs until the main thread, the thread pool and every other
// task queue have nothing runnable; it never moves mock time. With
// ThreadPoolExecutionMode::QUEUED, thread-pool tasks wait until the test
// calls RunUntilIdle() or FastForward*().
//
// Destroying the environment shuts the thread pool down (BLOCK_SHUTDOWN
// tasks still run), then destroys every pending main-thread task.
#ifndef BASE_TEST_TASK_ENVIRONMENT_H_
#define BASE_TEST_TASK_ENVIRONMENT_H_

#include <cstddef>
#include <memory>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/time.h"

namespace base {

class Clock;
class RunLoop;
class TickClock;
class ThreadPoolInstance;

namespace test {

class TaskEnvironment {
 public:
  enum class TimeSource { DEFAULT, SYSTEM_TIME, MOCK_TIME };
  enum class MainThreadType { DEFAULT, UI, IO };
  enum class ThreadPoolExecutionMode { ASYNC, QUEUED, DEFAULT = ASYNC };
  enum class ThreadingMode { MAIN_THREAD_ONLY, MULTIPLE_THREADS, DEFAULT = MULTIPLE_THREADS };

  // Takes any of the enums above, in any order.
  template <typename... Traits>
  explicit TaskEnvironment(Traits... traits) : TaskEnvironment(Config::From(traits...)) {}
  TaskEnvironment(const TaskEnvironment&) = delete;
  TaskEnvironment& operator=(const TaskEnvironment&) = delete;
  virtual ~TaskEnvironment();

  scoped_refptr<SingleThreadTaskRunner> GetMainThreadTaskRunner();

  // True when the main thread has nothing runnable now.
  bool MainThreadIsIdle() const;

  // Runs until QuitClosure() (taken before or during the run) is called.
  RepeatingClosure QuitClosure();
  void RunUntilQuit();

  void RunUntilIdle();

  // Mock time only. Runs every task due within `delta`, in run-time order,
  // with the clock at each task's run time; the clock ends at now + delta.
  void FastForwardBy(TimeDelta delta);
  // Runs until no delayed task is left anywhere.
  void FastForwardUntilNoTasksRemain();
  // Moves the clock without running anything.
  void AdvanceClock(TimeDelta delta);

  const TickClock* GetMockTickClock() const;
  const Clock* GetMockClock() const;
  TimeTicks NowTicks() const;

  size_t GetPendingMainThreadTaskCount() const;
  // Zero when a main-thread task is runnable, TimeDelta::Max() when none is
  // pending at all.
  TimeDelta NextMainThreadPendingTaskDelay() const;
  bool NextTaskIsDelayed() const;

 private:
  struct Config {
    TimeSource time_source = TimeSource::DEFAULT;
    MainThreadType main_thread_type = MainThreadType::DEFAULT;
    ThreadPoolExecutionMode pool_mode = ThreadPoolExecutionMode::DEFAULT;
    ThreadingMode threading_mode = ThreadingMode::DEFAULT;

    void Apply(TimeSource v) { time_source = v; }
    void Apply(MainThreadType v) { main_thread_type = v; }
    void Apply(ThreadPoolExecutionMode v) { pool_mode = v; }
    void Apply(ThreadingMode v) { threading_mode = v; }

    template <typename... Traits>
    static Config From(Traits... traits) {
      Config config;
      (config.Apply(traits), ...);
      return config;
    }
  };

  class MockClock;
  class IdleHandler;
  class Internals;

  explicit TaskEnvironment(const Config& config);

  bool IsMockTime() const { return config_.time_source == TimeSource::MOCK_TIME; }
  void RunUntilIdleInternal();
  void AdvanceMockClockTo(TimeTicks when);

  const Config config_;
  std::unique_ptr<Internals> internals_;
};

// A TaskEnvironment without a thread pool.
class SingleThreadTaskEnvironment : public TaskEnvironment {
 public:
  template <typename... Traits>
  explicit SingleThreadTaskEnvironment(Traits... traits)
      : TaskEnvironment(ThreadingMode::MAIN_THREAD_ONLY, traits...) {}
};

}  // namespace test
}  // namespace base

#endif  // BASE_TEST_TASK_ENVIRONMENT_H_
