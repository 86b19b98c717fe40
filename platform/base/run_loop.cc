/*
 * Runs and quits task loops, nested ones included, on top of one delegate per thread kept in a
 * thread-local pointer. Run pushes the loop on the delegate's stack, hands over control and pops
 * it afterwards. The back of that stack is the innermost loop, the only one Quit stops directly. A
 * delegate must be registered before a RunLoop is made on the thread.
 */
#include "base/run_loop.h"

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/task/single_thread_task_runner.h"

namespace base {
namespace {

thread_local RunLoop::Delegate* t_delegate = nullptr;

void ProxyToTaskRunner(const scoped_refptr<SingleThreadTaskRunner>& task_runner,
                       const RepeatingClosure& closure) {
  // On the loop's own thread the quit takes effect at once; from another thread it has to be
  // posted there.
  if (task_runner->RunsTasksInCurrentSequence()) {
    closure.Run();
    return;
  }
  task_runner->PostTask(FROM_HERE, closure);
}

}  // namespace

RunLoop::Delegate::Delegate() = default;

RunLoop::Delegate::~Delegate() {
  DCHECK(active_run_loops_.empty()) << "task loop destroyed while a RunLoop runs";
  // Clears the pointer only if it is this delegate's, so the thread can register another later.
  if (bound_ && t_delegate == this) {
    t_delegate = nullptr;
  }
}

bool RunLoop::Delegate::ShouldQuitWhenIdle() const {
  return !active_run_loops_.empty() && active_run_loops_.back()->quit_when_idle_;
}

void RunLoop::RegisterDelegateForCurrentThread(Delegate* delegate) {
  CHECK(!t_delegate) << "this thread already has a task loop";
  delegate->bound_ = true;
  t_delegate = delegate;
}

RunLoop::RunLoop(Type type) : delegate_(t_delegate), type_(type) {
  CHECK(delegate_) << "a RunLoop needs a thread with a task loop (a TaskEnvironment in tests)";
  // A loop without a default runner can still run, but asking it for a quit closure fails a CHECK.
  if (SingleThreadTaskRunner::HasCurrentDefault()) {
    origin_task_runner_ = SingleThreadTaskRunner::GetCurrentDefault();
  }
}

RunLoop::~RunLoop() {
  DCHECK(!running_);
}

void RunLoop::Run(const Location& location) {
  DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
  if (!BeforeRun()) {
    return;
  }
  // BeforeRun has already pushed this loop, so a size of 1 means it is the outermost.
  const bool application_tasks_allowed =
      delegate_->active_run_loops_.size() == 1 || type_ == Type::kNestableTasksAllowed;
  delegate_->Run(application_tasks_allowed, TimeDelta::Max());
  AfterRun();
}

void RunLoop::RunUntilIdle() {
  quit_when_idle_ = true;
  Run();
}

void RunLoop::Quit() {
  DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
  // Recorded even when the loop is not running: a Quit before Run makes Run return at once, and
  // one during a nested loop is picked up in AfterRun.
  quit_called_ = true;
  if (running_ && delegate_->active_run_loops_.back() == this) {
    delegate_->Quit();
  }
}

void RunLoop::QuitWhenIdle() {
  DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
  quit_when_idle_ = true;
  if (running_) {
    // Wakes a loop that may be asleep so that it checks the idle condition again.
    delegate_->EnsureWorkScheduled();
  }
}

RepeatingClosure RunLoop::QuitClosure() {
  DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
  CHECK(origin_task_runner_);
  // The weak pointer makes the closure do nothing once the RunLoop is gone.
  return BindRepeating(&ProxyToTaskRunner, origin_task_runner_,
                       BindRepeating(&RunLoop::Quit, weak_factory_.GetWeakPtr()));
}

RepeatingClosure RunLoop::QuitWhenIdleClosure() {
  DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
  CHECK(origin_task_runner_);
  return BindRepeating(&ProxyToTaskRunner, origin_task_runner_,
                       BindRepeating(&RunLoop::QuitWhenIdle, weak_factory_.GetWeakPtr()));
}

bool RunLoop::IsRunningOnCurrentThread() {
  return t_delegate && !t_delegate->active_run_loops_.empty();
}

bool RunLoop::IsNestedOnCurrentThread() {
  return t_delegate && t_delegate->active_run_loops_.size() > 1;
}

void RunLoop::QuitCurrentDeprecated() {
  CHECK(IsRunningOnCurrentThread());
  t_delegate->active_run_loops_.back()->Quit();
}

void RunLoop::QuitCurrentWhenIdleDeprecated() {
  CHECK(IsRunningOnCurrentThread());
  t_delegate->active_run_loops_.back()->QuitWhenIdle();
}

RepeatingClosure RunLoop::QuitCurrentWhenIdleClosureDeprecated() {
  // Binds no particular loop; the innermost one on the calling thread is looked up when the
  // closure runs.
  return BindRepeating(&RunLoop::QuitCurrentWhenIdleDeprecated);
}

bool RunLoop::BeforeRun() {
  DCHECK(!ran_) << "a RunLoop runs only once";
  ran_ = true;
  if (quit_called_) {
    return false;
  }
  delegate_->active_run_loops_.push_back(this);
  running_ = true;
  return true;
}

void RunLoop::AfterRun() {
  running_ = false;
  // Popped first, so that the back is the outer loop in the check below.
  delegate_->active_run_loops_.pop_back();
  // An outer loop that was told to quit while this one ran quits now.
  if (!delegate_->active_run_loops_.empty() && delegate_->active_run_loops_.back()->quit_called_) {
    delegate_->Quit();
  }
}

}  // namespace base
