/*
 * Checks who sees a recorded action: a UserActionTester counts from its construction on and
 * forgets on reset, and a plain callback is no longer called once removed.
 */
#include "base/metrics/user_metrics.h"

#include "base/functional/bind.h"
#include "base/test/metrics/user_action_tester.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(UserMetricsTest, TesterCountsActionsWhileItExists) {
  RecordAction(UserMetricsAction("Test.Before"));
  UserActionTester tester;
  EXPECT_EQ(tester.GetActionCount("Test.Before"), 0);
  RecordAction(UserMetricsAction("Test.Action"));
  RecordComputedAction("Test.Action");
  RecordComputedActionAt("Test.Timed", TimeTicks() + Seconds(5));
  // One count each from RecordAction() and RecordComputedAction(), which feed the same name.
  EXPECT_EQ(tester.GetActionCount("Test.Action"), 2);
  ASSERT_EQ(tester.GetActionTimes("Test.Timed").size(), 1u);
  EXPECT_EQ(tester.GetActionTimes("Test.Timed")[0], TimeTicks() + Seconds(5));
  tester.ResetCounts();
  EXPECT_EQ(tester.GetActionCount("Test.Action"), 0);
}

TEST(UserMetricsTest, RemovedCallbacksStopGettingActions) {
  int calls = 0;
  // Holds a pointer to the local `calls`, so it must be removed before the test returns.
  ActionCallback callback = BindRepeating(
      [](int* calls, const std::string&, TimeTicks) { ++*calls; }, &calls);
  AddActionCallback(callback);
  RecordComputedAction("Test.X");
  RemoveActionCallback(callback);
  RecordComputedAction("Test.X");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace base
