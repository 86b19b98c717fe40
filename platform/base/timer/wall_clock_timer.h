// Runs a task at a wall-clock time (a Time, not a delay). If the clock reads
// earlier than the target when the delay has passed (the system clock was
// set back), the timer waits for the rest.
//
// Lives on one sequence, like the other timers.
#ifndef BASE_TIMER_WALL_CLOCK_TIMER_H_
#define BASE_TIMER_WALL_CLOCK_TIMER_H_

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/time/time.h"
#include "base/timer/timer.h"

namespace base {

class Clock;
class TickClock;

class WallClockTimer {
 public:
  WallClockTimer();
  // Reads the time from `clock` and measures delays with `tick_clock` (null
  // for the defaults).
  WallClockTimer(const Clock* clock, const TickClock* tick_clock);
  WallClockTimer(const WallClockTimer&) = delete;
  WallClockTimer& operator=(const WallClockTimer&) = delete;
  ~WallClockTimer();

  // Starts (or restarts) the timer; a time in the past runs the task soon.
  void Start(const Location& posted_from, Time desired_run_time, OnceClosure user_task);
  template <class Receiver>
  void Start(const Location& posted_from, Time desired_run_time, Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, desired_run_time, BindOnce(method, Unretained(receiver)));
  }

  void Stop();
  bool IsRunning() const;
  Time desired_run_time() const { return desired_run_time_; }

 private:
  void Arm();
  void OnTimerFired();
  Time Now() const;

  const Clock* const clock_;
  OneShotTimer timer_;
  Location posted_from_;
  OnceClosure user_task_;
  Time desired_run_time_;
};

}  // namespace base

#endif  // BASE_TIMER_WALL_CLOCK_TIMER_H_
