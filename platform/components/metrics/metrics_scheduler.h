// Runs a task again and again with a pause between runs that the owner sets
// each time the task finishes: Start() arms a one-shot timer with the
// current interval (unless it is armed or a task is pending); when it fires
// the task runs and no timer is armed until TaskDone() stores the next
// interval. Stop() disarms the timer; a task that finishes while stopped
// arms nothing.
//
// Lives on the sequence that made it.
#ifndef COMPONENTS_METRICS_METRICS_SCHEDULER_H_
#define COMPONENTS_METRICS_METRICS_SCHEDULER_H_

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"

namespace metrics {

class MetricsScheduler {
 public:
  // The first run comes `initial_interval` after Start().
  MetricsScheduler(base::RepeatingClosure task_callback, base::TimeDelta initial_interval);
  MetricsScheduler(const MetricsScheduler&) = delete;
  MetricsScheduler& operator=(const MetricsScheduler&) = delete;
  virtual ~MetricsScheduler();

  void Start();
  void Stop();

  bool running() const { return running_; }
  bool task_pending() const { return task_pending_; }
  base::TimeDelta interval() const { return interval_; }

 protected:
  // The task ended; the next one comes `next_interval` later (if running).
  void TaskDone(base::TimeDelta next_interval);

 private:
  void ScheduleNextTask();
  void OnTimer();

  base::RepeatingClosure task_callback_;
  base::OneShotTimer timer_;
  base::TimeDelta interval_;
  bool running_ = false;
  bool task_pending_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace metrics

#endif  // COMPONENTS_METRICS_METRICS_SCHEDULER_H_
