/*
 * Turns a target time into a delay for a one-shot timer and reads the clock again when that delay
 * ends. Start() stores the request and Arm() schedules it; a firing that comes before the target
 * goes back to Arm() with the remaining delay.
 */
#include "base/timer/wall_clock_timer.h"

#include "base/time/clock.h"
#include "base/time/default_clock.h"

namespace base {

WallClockTimer::WallClockTimer() : WallClockTimer(nullptr, nullptr) {}

WallClockTimer::WallClockTimer(const Clock* clock, const TickClock* tick_clock)
    : clock_(clock ? clock : DefaultClock::GetInstance()), timer_(tick_clock) {}

WallClockTimer::~WallClockTimer() = default;

void WallClockTimer::Start(const Location& posted_from, Time desired_run_time,
                           OnceClosure user_task) {
  posted_from_ = posted_from;
  desired_run_time_ = desired_run_time;
  user_task_ = std::move(user_task);
  Arm();
}

void WallClockTimer::Stop() {
  timer_.Stop();
  user_task_.Reset();
}

bool WallClockTimer::IsRunning() const {
  return timer_.IsRunning();
}

Time WallClockTimer::Now() const {
  return clock_->Now();
}

void WallClockTimer::Arm() {
  TimeDelta delay = desired_run_time_ - Now();
  timer_.Start(posted_from_, delay.is_negative() ? TimeDelta() : delay,
               BindOnce(&WallClockTimer::OnTimerFired, Unretained(this)));
}

void WallClockTimer::OnTimerFired() {
  if (Now() < desired_run_time_) {
    Arm();
    return;
  }
  // The closure leaves user_task_ before it runs, so a task that calls Start() on this timer
  // stores its successor without overwriting itself.
  OnceClosure task = std::move(user_task_);
  std::move(task).Run();
}

}  // namespace base
