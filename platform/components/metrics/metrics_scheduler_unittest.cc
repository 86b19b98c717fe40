/*
 * Drives the scheduler through arming, a pending task, and a stop in mid-task, using mock time so
 * that hours pass at once.
 */
#include "components/metrics/metrics_scheduler.h"

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace metrics {
namespace {

// Counts runs and leaves the task pending until the test calls Finish(), which exposes the
// protected TaskDone().
class CountingScheduler : public MetricsScheduler {
 public:
  CountingScheduler()
      : MetricsScheduler(base::BindRepeating(&CountingScheduler::OnTask, base::Unretained(this)),
                         base::Seconds(60)) {}
  void Finish(base::TimeDelta next) { TaskDone(next); }
  int runs = 0;

 private:
  void OnTask() { ++runs; }
};

TEST(MetricsSchedulerTest, RunsAfterEachIntervalOnlyOnceTheTaskIsDone) {
  base::test::TaskEnvironment env(base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  CountingScheduler scheduler;
  scheduler.Start();
  scheduler.Start();  // Armed already: no second timer.
  // One second short of the initial 60, so nothing has run; the next second completes the
  // interval.
  env.FastForwardBy(base::Seconds(59));
  EXPECT_EQ(0, scheduler.runs);
  env.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(1, scheduler.runs);
  // Pending: nothing more runs, whatever the time.
  env.FastForwardBy(base::Hours(1));
  EXPECT_EQ(1, scheduler.runs);
  scheduler.Finish(base::Seconds(5));
  env.FastForwardBy(base::Seconds(5));
  EXPECT_EQ(2, scheduler.runs);
  // Stopped while pending: finishing arms nothing until started again.
  scheduler.Stop();
  scheduler.Finish(base::Seconds(5));
  env.FastForwardBy(base::Minutes(1));
  EXPECT_EQ(2, scheduler.runs);
  // The interval given to Finish() while stopped was stored all the same, so this run comes after
  // 5 seconds, not 60.
  scheduler.Start();
  env.FastForwardBy(base::Seconds(5));
  EXPECT_EQ(3, scheduler.runs);
}

}  // namespace
}  // namespace metrics
