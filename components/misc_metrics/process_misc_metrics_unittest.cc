/*
 * Drives the uptime monitor through its holder with a hand-moved clock, so the expected times are
 * exact.
 */
#include "components/misc_metrics/process_misc_metrics.h"

#include "base/test/simple_test_tick_clock.h"
#include "components/misc_metrics/uptime_monitor.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace misc_metrics {
namespace {

TEST(ProcessMiscMetricsTest, UptimeCountsFromTheFirstStartOnly) {
  TestingPrefServiceSimple local_state;
  base::SimpleTestTickClock clock;
  ProcessMiscMetrics metrics(&local_state, &clock);
  UptimeMonitor* monitor = metrics.uptime_monitor();
  ASSERT_TRUE(monitor);
  clock.Advance(base::Minutes(5));
  EXPECT_FALSE(monitor->IsRunning());
  EXPECT_EQ(base::TimeDelta(), monitor->GetUptime());
  monitor->Init();
  clock.Advance(base::Minutes(2));
  monitor->Init();  // A second start keeps the first.
  clock.Advance(base::Minutes(1));
  EXPECT_TRUE(monitor->IsRunning());
  // Two minutes between the Init calls plus one after them; the five before the first do not
  // count, and a restart at the second would give one.
  EXPECT_EQ(base::Minutes(3), monitor->GetUptime());
}

}  // namespace
}  // namespace misc_metrics
