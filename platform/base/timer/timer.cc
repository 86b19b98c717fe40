/*
 * Implements the timers as delayed tasks on a sequenced task runner. Start() stores the task in
 * the subclass, then goes through StartInternal() to ScheduleNewTask(), which cancels the earlier
 * run and posts a new one; when that arrives, OnScheduledTaskInvoked() calls the subclass's
 * RunUserTask(). The subclasses differ in whether the task survives a run, and in whether they
 * re-arm or stop before running it. Either way the timer's state is settled before the task runs.
 */
#include "base/timer/timer.h"

#include "base/logging.h"
#include "base/time/tick_clock.h"

namespace base {
namespace internal {

TimerBase::TimerBase(const TickClock* tick_clock) : tick_clock_(tick_clock) {
  // Bound to the sequence of first use, not of construction.
  sequence_checker_.DetachFromSequence();
}

// OnStop() is pure virtual and cannot be reached from here, so the subclass destructors call
// Stop() themselves, while their own override and task still exist.
TimerBase::~TimerBase() {
  DCHECK(sequence_checker_.CalledOnValidSequence());
  // Cancels the pending run; the subclass already released its task.
  weak_factory_.InvalidateWeakPtrs();
}

bool TimerBase::IsRunning() const {
  DCHECK(sequence_checker_.CalledOnValidSequence());
  return is_running_;
}

void TimerBase::SetTaskRunner(scoped_refptr<SequencedTaskRunner> task_runner) {
  DCHECK(sequence_checker_.CalledOnValidSequence());
  DCHECK(!is_running_) << "set the task runner before starting the timer";
  task_runner_ = std::move(task_runner);
}

TimeTicks TimerBase::Now() const {
  return tick_clock_ ? tick_clock_->NowTicks() : TimeTicks::Now();
}

void TimerBase::Stop() {
  DCHECK(sequence_checker_.CalledOnValidSequence());
  is_running_ = false;
  weak_factory_.InvalidateWeakPtrs();
  // OneShotTimer drops its task here, so a later Reset() fails its DCHECK; the other two keep
  // theirs and can be restarted.
  OnStop();
}

void TimerBase::Reset() {
  DCHECK(sequence_checker_.CalledOnValidSequence());
  DCHECK(HasUserTask()) << "Reset() on a timer without a task";
  ScheduleNewTask(delay_);
}

void TimerBase::StartInternal(const Location& posted_from, TimeDelta delay) {
  DCHECK(sequence_checker_.CalledOnValidSequence());
  posted_from_ = posted_from;
  delay_ = delay;
  ScheduleNewTask(delay_);
}

void TimerBase::ScheduleNewTask(TimeDelta delay) {
  // The previous run, if any, is cancelled rather than checked on arrival.
  weak_factory_.InvalidateWeakPtrs();
  is_running_ = true;
  // Only the local copy is clamped: with a delay of -5 s the run is due now, while
  // GetCurrentDelay() still returns -5 s.
  if (delay.is_negative()) {
    delay = TimeDelta();
  }
  desired_run_time_ = Now() + delay;
  scoped_refptr<SequencedTaskRunner> runner =
      task_runner_ ? task_runner_ : SequencedTaskRunner::GetCurrentDefault();
  // The weak pointer is what makes cancelling work: once invalidated, the posted task finds no
  // receiver and does nothing, even if the timer was destroyed.
  runner->PostDelayedTask(
      posted_from_, BindOnce(&TimerBase::OnScheduledTaskInvoked, weak_factory_.GetWeakPtr()),
      delay);
}

void TimerBase::OnScheduledTaskInvoked() {
  DCHECK(sequence_checker_.CalledOnValidSequence());
  if (!is_running_) {
    return;
  }
  RunUserTask();
  // `this` may be gone here.
}

}  // namespace internal

// OneShotTimer ---------------------------------------------------------------

OneShotTimer::OneShotTimer() : OneShotTimer(nullptr) {}
OneShotTimer::OneShotTimer(const TickClock* tick_clock) : internal::TimerBase(tick_clock) {}
OneShotTimer::~OneShotTimer() {
  Stop();
}

void OneShotTimer::Start(const Location& posted_from, TimeDelta delay, OnceClosure user_task) {
  DCHECK(user_task);
  user_task_ = std::move(user_task);
  StartInternal(posted_from, delay);
}

void OneShotTimer::FireNow() {
  DCHECK(sequence_checker_.CalledOnValidSequence());
  DCHECK(IsRunning()) << "FireNow() on a timer that is not running";
  RunUserTask();
}

void OneShotTimer::OnStop() {
  user_task_.Reset();
}

void OneShotTimer::RunUserTask() {
  // Stop first: the task may restart the timer or destroy it.
  OnceClosure task = std::move(user_task_);
  // Stop() reaches OnStop(), which resets user_task_, so the task has to be moved out before this
  // call. It also cancels the posted run, so nothing fires a second time after FireNow().
  Stop();
  std::move(task).Run();
}

// RepeatingTimer -------------------------------------------------------------

RepeatingTimer::RepeatingTimer() : RepeatingTimer(nullptr) {}
RepeatingTimer::RepeatingTimer(const TickClock* tick_clock) : internal::TimerBase(tick_clock) {}
// Stores the task without starting; the first Reset() arms the timer.
RepeatingTimer::RepeatingTimer(const Location& posted_from, TimeDelta delay,
                               RepeatingClosure user_task)
    : internal::TimerBase(nullptr), user_task_(std::move(user_task)) {
  posted_from_ = posted_from;
  delay_ = delay;
}
RepeatingTimer::~RepeatingTimer() {
  Stop();
}

void RepeatingTimer::Start(const Location& posted_from, TimeDelta delay,
                           RepeatingClosure user_task) {
  DCHECK(user_task);
  user_task_ = std::move(user_task);
  StartInternal(posted_from, delay);
}

void RepeatingTimer::RunUserTask() {
  // Re-arm first so that the task may stop the timer or destroy it.
  RepeatingClosure task = user_task_;
  // The next run is counted from now, not from the previous due time, so lateness carries over:
  // with a 3 s delay, a run at 3.2 s puts the next at 6.2 s.
  ScheduleNewTask(delay_);
  task.Run();
}

// RetainingOneShotTimer --------------------------------------------------------

RetainingOneShotTimer::RetainingOneShotTimer() : RetainingOneShotTimer(nullptr) {}
RetainingOneShotTimer::RetainingOneShotTimer(const TickClock* tick_clock)
    : internal::TimerBase(tick_clock) {}
RetainingOneShotTimer::RetainingOneShotTimer(const Location& posted_from, TimeDelta delay,
                                             RepeatingClosure user_task)
    : internal::TimerBase(nullptr), user_task_(std::move(user_task)) {
  posted_from_ = posted_from;
  delay_ = delay;
}
RetainingOneShotTimer::~RetainingOneShotTimer() {
  Stop();
}

void RetainingOneShotTimer::Start(const Location& posted_from, TimeDelta delay,
                                  RepeatingClosure user_task) {
  DCHECK(user_task);
  user_task_ = std::move(user_task);
  StartInternal(posted_from, delay);
}

void RetainingOneShotTimer::RunUserTask() {
  // A copy, not a move, leaves user_task_ in place for Reset(), and the local keeps the closure
  // alive should the task destroy the timer.
  RepeatingClosure task = user_task_;
  Stop();
  task.Run();
}

// DelayTimer -------------------------------------------------------------------

DelayTimer::DelayTimer(const Location& posted_from, TimeDelta delay, RepeatingClosure task)
    : posted_from_(posted_from), delay_(delay), task_(std::move(task)) {}
DelayTimer::~DelayTimer() = default;

// Start() replaces the pending run, so calls closer together than delay_ keep pushing the task
// back.
void DelayTimer::Reset() {
  timer_.Start(posted_from_, delay_, task_);
}

void DelayTimer::Stop() {
  timer_.Stop();
}

}  // namespace base
