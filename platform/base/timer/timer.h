// Timers run a task on their sequence after a delay.
//
//   OneShotTimer           runs its task once; Start() again to re-arm
//   RepeatingTimer         runs its task every `delay` until stopped
//   RetainingOneShotTimer  a one-shot timer that keeps its task for Reset()
//   DelayTimer             a retaining one-shot timer bound to a method
//
// A timer is used and destroyed on one sequence (the one it was started on,
// or the runner given to SetTaskRunner()). Stopping or destroying it cancels
// the pending run. Delays follow TimeTicks::Now(), so mock time drives them.
#ifndef BASE_TIMER_TIMER_H_
#define BASE_TIMER_TIMER_H_

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"

namespace base {

class TickClock;

namespace internal {

class TimerBase {
 public:
  explicit TimerBase(const TickClock* tick_clock);
  TimerBase(const TimerBase&) = delete;
  TimerBase& operator=(const TimerBase&) = delete;
  virtual ~TimerBase();

  bool IsRunning() const;

  // Runs the task on `task_runner` instead of the starting sequence. Call
  // before Start().
  void SetTaskRunner(scoped_refptr<SequencedTaskRunner> task_runner);

  // Cancels the pending run. Safe to call from the timer's own task.
  virtual void Stop();

  // Restarts the countdown with the same delay and task.
  virtual void Reset();

  TimeDelta GetCurrentDelay() const { return delay_; }
  TimeTicks desired_run_time() const { return desired_run_time_; }

 protected:
  void StartInternal(const Location& posted_from, TimeDelta delay);
  // Posts the next run `delay` from now.
  void ScheduleNewTask(TimeDelta delay);
  TimeTicks Now() const;

  virtual void OnStop() = 0;
  virtual void RunUserTask() = 0;
  virtual bool HasUserTask() const = 0;

  Location posted_from_;
  TimeDelta delay_;
  TimeTicks desired_run_time_;
  bool is_running_ = false;
  SequenceChecker sequence_checker_;

 private:
  void OnScheduledTaskInvoked();

  const TickClock* const tick_clock_;
  scoped_refptr<SequencedTaskRunner> task_runner_;
  WeakPtrFactory<TimerBase> weak_factory_{this};
};

}  // namespace internal

class OneShotTimer : public internal::TimerBase {
 public:
  OneShotTimer();
  explicit OneShotTimer(const TickClock* tick_clock);
  ~OneShotTimer() override;

  // Starts (or restarts) the timer with a new task.
  void Start(const Location& posted_from, TimeDelta delay, OnceClosure user_task);
  template <class Receiver>
  void Start(const Location& posted_from, TimeDelta delay, Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, BindOnce(method, Unretained(receiver)));
  }

  // Runs the task now, synchronously; the timer must be running.
  void FireNow();

 private:
  void OnStop() override;
  void RunUserTask() override;
  bool HasUserTask() const override { return !user_task_.is_null(); }

  OnceClosure user_task_;
};

class RepeatingTimer : public internal::TimerBase {
 public:
  RepeatingTimer();
  explicit RepeatingTimer(const TickClock* tick_clock);
  RepeatingTimer(const Location& posted_from, TimeDelta delay, RepeatingClosure user_task);
  ~RepeatingTimer() override;

  void Start(const Location& posted_from, TimeDelta delay, RepeatingClosure user_task);
  template <class Receiver>
  void Start(const Location& posted_from, TimeDelta delay, Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, BindRepeating(method, Unretained(receiver)));
  }

  const RepeatingClosure& user_task() const { return user_task_; }

 private:
  void OnStop() override {}
  void RunUserTask() override;
  bool HasUserTask() const override { return !user_task_.is_null(); }

  RepeatingClosure user_task_;
};

class RetainingOneShotTimer : public internal::TimerBase {
 public:
  RetainingOneShotTimer();
  explicit RetainingOneShotTimer(const TickClock* tick_clock);
  RetainingOneShotTimer(const Location& posted_from, TimeDelta delay,
                        RepeatingClosure user_task);
  ~RetainingOneShotTimer() override;

  void Start(const Location& posted_from, TimeDelta delay, RepeatingClosure user_task);
  template <class Receiver>
  void Start(const Location& posted_from, TimeDelta delay, Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, BindRepeating(method, Unretained(receiver)));
  }

  const RepeatingClosure& user_task() const { return user_task_; }

 private:
  void OnStop() override {}
  void RunUserTask() override;
  bool HasUserTask() const override { return !user_task_.is_null(); }

  RepeatingClosure user_task_;
};

// Runs `method` on `receiver` `delay` after the last Reset().
class DelayTimer {
 public:
  template <class Receiver>
  DelayTimer(const Location& posted_from, TimeDelta delay, Receiver* receiver,
             void (Receiver::*method)())
      : DelayTimer(posted_from, delay, BindRepeating(method, Unretained(receiver))) {}
  DelayTimer(const Location& posted_from, TimeDelta delay, RepeatingClosure task);
  DelayTimer(const DelayTimer&) = delete;
  DelayTimer& operator=(const DelayTimer&) = delete;
  ~DelayTimer();

  void Reset();
  void Stop();
  bool IsRunning() const { return timer_.IsRunning(); }

 private:
  const Location posted_from_;
  const TimeDelta delay_;
  const RepeatingClosure task_;
  RetainingOneShotTimer timer_;
};

}  // namespace base

#endif  // BASE_TIMER_TIMER_H_
