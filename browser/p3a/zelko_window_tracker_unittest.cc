/*
 * Follows one tracker from an empty local state through Tor, normal and private windows, then
 * through stored times of different ages. Mock time drives the ten-minute reports, so each
 * fast-forward of that length yields one new sample per histogram.
 */
#include "browser/p3a/zelko_window_tracker.h"

#include "base/run_loop.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "browser/profiles/zelko_profile_util.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"

namespace p3a {
namespace {

class ZelkoWindowTrackerTest : public testing::Test {
 protected:
  // The tracker reads both prefs in its constructor, so they are registered before a test body can
  // make one.
  ZelkoWindowTrackerTest() { ZelkoWindowTracker::RegisterPrefs(local_state_.registry()); }
  ~ZelkoWindowTrackerTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }

  Browser* NewBrowser(Profile* profile) {
    Browser* browser = Browser::Create(Browser::CreateParams(profile, /*user_gesture=*/true));
    browser->AddTabAt(GURL(), -1, /*foreground=*/true);
    browser->window()->Show();
    return browser;
  }

  // With mock time the clock moves only when the test advances it, which makes exact comparisons
  // with Now() possible.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingPrefServiceSimple local_state_;
  TestingProfile profile_;
};

TEST_F(ZelkoWindowTrackerTest, PrivateAndTorWindowsAreRememberedAndAged) {
  base::HistogramTester histograms;
  // Made after the histogram tester, so that the report sent by the constructor is counted.
  ZelkoWindowTracker tracker(&local_state_);
  // A fresh installation: never used.
  histograms.ExpectUniqueSample("Zelko.Core.LastTimeIncognitoUsed", 4, 1);
  histograms.ExpectUniqueSample("Zelko.Core.TorEverUsed", 1, 1);

  // A Tor window sets the Tor flag only; a normal window nothing.
  NewBrowser(profile_.GetOffTheRecordProfile(zelko::GetTorProfileID(), true));
  NewBrowser(&profile_);
  EXPECT_TRUE(local_state_.GetBoolean(kTorUsed));
  EXPECT_TRUE(local_state_.GetTime(kLastTimeIncognitoUsed).is_null());
  NewBrowser(profile_.GetOffTheRecordProfile(Profile::OTRProfileID::PrimaryID(), true));
  EXPECT_EQ(base::Time::Now(), local_state_.GetTime(kLastTimeIncognitoUsed));
  task_environment_.FastForwardBy(base::Minutes(10));
  // The private window was opened ten minutes ago, well under 24 hours, hence answer 0.
  histograms.ExpectBucketCount("Zelko.Core.LastTimeIncognitoUsed", 0, 1);
  histograms.ExpectBucketCount("Zelko.Core.TorEverUsed", 0, 1);

  // A report comes ten minutes after the time is set, so the age it sees is slightly larger: 7
  // days less an hour becomes 6 days, 23 hours and 10 minutes, still answer 1. The last row is a
  // time one day ahead, which counts as just used.
  struct Case {
    base::TimeDelta age;
    int answer;
  } cases[] = {{base::Days(7) - base::Hours(1), 1}, {base::Days(7), 2}, {base::Days(27), 2},
               {base::Days(28), 3}, {-base::Days(1), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    local_state_.SetTime(kLastTimeIncognitoUsed, base::Time::Now() - c.age);
    // A fresh tester sees only samples recorded from here on, so two rows with the same answer
    // each still expect a count of 1.
    base::HistogramTester aged;
    task_environment_.FastForwardBy(base::Minutes(10));
    aged.ExpectBucketCount("Zelko.Core.LastTimeIncognitoUsed", c.answer, 1);
  }
}

}  // namespace
}  // namespace p3a
