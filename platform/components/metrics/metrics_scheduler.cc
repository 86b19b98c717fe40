/*
 * Alternates between an armed one-shot timer and a pending task, so that runs never overlap.
 */
#include "components/metrics/metrics_scheduler.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"

namespace metrics {

MetricsScheduler::MetricsScheduler(base::RepeatingClosure task_callback,
                                   base::TimeDelta initial_interval)
    : task_callback_(std::move(task_callback)), interval_(initial_interval) {}

MetricsScheduler::~MetricsScheduler() = default;

void MetricsScheduler::Start() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  running_ = true;
  ScheduleNextTask();
}

void MetricsScheduler::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A pending task stays pending: a Start() before its TaskDone() arms nothing, and TaskDone()
  // then does the arming.
  running_ = false;
  timer_.Stop();
}

void MetricsScheduler::TaskDone(base::TimeDelta next_interval) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  task_pending_ = false;
  interval_ = next_interval;
  if (running_) {
    ScheduleNextTask();
  }
}

void MetricsScheduler::ScheduleNextTask() {
  // Leaves a countdown already under way alone, so a repeated Start() does not delay the run.
  if (timer_.IsRunning() || task_pending_) {
    return;
  }
  // Unretained: the timer is owned, so the task never outlives this object.
  timer_.Start(FROM_HERE, interval_,
               base::BindOnce(&MetricsScheduler::OnTimer, base::Unretained(this)));
}

void MetricsScheduler::OnTimer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Set before the callback runs, because a callback may call TaskDone() at once. Set afterwards,
  // the flag would stay true and block later runs.
  task_pending_ = true;
  task_callback_.Run();
}

}  // namespace metrics
