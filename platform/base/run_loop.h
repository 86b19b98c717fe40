// Runs the current thread's tasks until told to stop.
//
//   base::RunLoop run_loop;
//   StartLoading(run_loop.QuitClosure());
//   run_loop.Run();            // returns once the closure has run
//
//   base::RunLoop().RunUntilIdle();   // runs what is runnable now, returns
//
// A RunLoop lives on the thread that made it and runs once. Quit() before
// Run() makes Run() return at once. RunLoops nest: a task may run a RunLoop
// of its own; quitting an outer loop takes effect when the inner one has
// returned. Non-nestable tasks wait for the outermost loop.
//
// Nested loops run application tasks whatever their Type (a nested kDefault
// loop that would run nothing only hangs); kNestableTasksAllowed is accepted
// for call sites that state the intent.
#ifndef BASE_RUN_LOOP_H_
#define BASE_RUN_LOOP_H_

#include <vector>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/threading/thread_checker.h"
#include "base/time/time.h"

namespace base {

class SingleThreadTaskRunner;

class RunLoop {
 public:
  enum class Type { kDefault, kNestableTasksAllowed };

  explicit RunLoop(Type type = Type::kDefault);
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;
  ~RunLoop();

  void Run(const Location& location = Location::Current());
  void RunUntilIdle();

  bool running() const { return running_; }

  // Makes Run() return as soon as the current task is done. Same thread only;
  // use QuitClosure() from elsewhere.
  void Quit();
  // Makes Run() return once no task is runnable.
  void QuitWhenIdle();

  // Closures that quit this loop; they may run on any thread, and do
  // nothing once the loop is gone.
  RepeatingClosure QuitClosure();
  RepeatingClosure QuitWhenIdleClosure();

  bool AnyQuitCalled() const { return quit_called_ || quit_when_idle_; }

  static bool IsRunningOnCurrentThread();
  static bool IsNestedOnCurrentThread();

  // Quit the innermost running loop of this thread.
  static void QuitCurrentDeprecated();
  static void QuitCurrentWhenIdleDeprecated();
  static RepeatingClosure QuitCurrentWhenIdleClosureDeprecated();

  // What runs the loops of a thread: bound once per thread by the thread's
  // task loop.
  class Delegate {
   public:
    Delegate();
    Delegate(const Delegate&) = delete;
    Delegate& operator=(const Delegate&) = delete;
    virtual ~Delegate();

    // Runs tasks until Quit(), or until idle when ShouldQuitWhenIdle().
    virtual void Run(bool application_tasks_allowed, TimeDelta timeout) = 0;
    // Makes the innermost Run() return after the current task.
    virtual void Quit() = 0;
    // Wakes the loop so it re-checks its state.
    virtual void EnsureWorkScheduled() = 0;

   protected:
    // True when the innermost RunLoop asked to quit when idle.
    bool ShouldQuitWhenIdle() const;
    int active_run_loop_count() const { return static_cast<int>(active_run_loops_.size()); }

   private:
    friend class RunLoop;
    std::vector<RunLoop*> active_run_loops_;
    bool bound_ = false;
  };

  // Makes `delegate` the runner of this thread's loops, until it is destroyed.
  static void RegisterDelegateForCurrentThread(Delegate* delegate);

 private:
  bool BeforeRun();
  void AfterRun();

  Delegate* const delegate_;
  const Type type_;
  scoped_refptr<SingleThreadTaskRunner> origin_task_runner_;
  bool running_ = false;
  bool ran_ = false;
  bool quit_called_ = false;
  bool quit_when_idle_ = false;
  THREAD_CHECKER(thread_checker_);
  WeakPtrFactory<RunLoop> weak_factory_{this};
};

}  // namespace base

#endif  // BASE_RUN_LOOP_H_
