/*
 * Runs a BackoffOperator on a mock clock, using a helper that reports a run of errors, and checks
 * when a backoff starts, how long it lasts and what a success resets.
 */
#include "components/talvex_safe_browsing/core/browser/utils/backoff_operator.h"

#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace talvex_safe_browsing {
namespace {

class BackoffOperatorTest : public testing::Test {
 protected:
  // Reports `n` errors; true when the last one started a backoff.
  bool Errors(int n) {
    bool started = false;
    for (int i = 0; i < n; ++i) started = backoff_.ReportError();
    return started;
  }
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Three errors start a backoff; the first lasts 300 seconds and none exceeds 1800. Declared
  // after the task environment, so the mock clock is there first and is destroyed last.
  BackoffOperator backoff_{3, 300, 1800};
};

TEST_F(BackoffOperatorTest, ASuccessBetweenErrorsClearsTheCount) {
  EXPECT_FALSE(Errors(2));
  backoff_.ReportSuccessfulRequest();
  EXPECT_FALSE(Errors(2));
  EXPECT_FALSE(backoff_.IsBackingOff());
}

TEST_F(BackoffOperatorTest, PeriodsDoubleUpToTheMaximumAndASuccessResetsThem) {
  // Doubling gives 300, 600 and 1200. The next would be 2400 and is held at 1800, and the fifth
  // round shows that it stays there.
  for (int seconds : {300, 600, 1200, 1800, 1800}) {
    EXPECT_TRUE(Errors(3)) << seconds;
    EXPECT_TRUE(backoff_.IsBackingOff());
    EXPECT_EQ(base::Seconds(seconds), backoff_.current_backoff());
    // An error during the period neither lengthens it nor starts another.
    EXPECT_FALSE(backoff_.ReportError());
    task_environment_.FastForwardBy(base::Seconds(seconds) - base::Seconds(1));
    EXPECT_TRUE(backoff_.IsBackingOff());
    task_environment_.FastForwardBy(base::Seconds(1));
    EXPECT_FALSE(backoff_.IsBackingOff());
  }
  backoff_.ReportSuccessfulRequest();
  EXPECT_TRUE(Errors(3));
  EXPECT_EQ(base::Seconds(300), backoff_.current_backoff());
}

}  // namespace
}  // namespace talvex_safe_browsing
