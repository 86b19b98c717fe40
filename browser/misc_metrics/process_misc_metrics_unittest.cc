/*
 * Drives the browser-wide metrics through real browser windows, a mock clock and the process's DNS
 * counter, then checks the histograms and the lists kept in local state. The fixture registers the
 * prefs before a test builds its metrics. Each test makes its metrics as locals, so they are gone
 * before the fixture closes the windows and the prefs are destroyed.
 */
#include "browser/misc_metrics/process_misc_metrics.h"

#include "base/run_loop.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "browser/misc_metrics/doh_metrics.h"
#include "browser/misc_metrics/vertical_tab_metrics.h"
#include "components/misc_metrics/uptime_monitor.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "services/network/dns_request_counter.h"

namespace misc_metrics {
namespace {

class ProcessMiscMetricsTest : public testing::Test {
 protected:
  ProcessMiscMetricsTest() {
    ProcessMiscMetrics::RegisterPrefs(local_state_.registry());
    // The vertical tab pref belongs to the profile, not to local state, so ProcessMiscMetrics does
    // not register it.
    profile_.GetTestingPrefService()->registry()->RegisterBooleanPref(kVerticalTabsEnabledPref,
                                                                      false);
  }
  // Windows hold a pointer to profile_, so they must close while it still exists. The run loop
  // then finishes the tasks that closing posted, before the members go.
  ~ProcessMiscMetricsTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }

  // A null profile stands for the fixture's regular one. Each tab is added singly, so with
  // vertical tabs on every addition triggers its own recount and report.
  Browser* NewBrowser(int tabs, Profile* profile = nullptr,
                      Browser::Type type = Browser::TYPE_NORMAL) {
    Browser* browser = Browser::Create(
        Browser::CreateParams(type, profile ? profile : &profile_, /*user_gesture=*/true));
    for (int i = 0; i < tabs; ++i) {
      browser->AddTabAt(GURL(), -1, /*foreground=*/true);
    }
    browser->window()->Show();
    return browser;
  }

  // Declared first, so it is ready before the prefs and the profile are built and is destroyed
  // after them.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingPrefServiceSimple local_state_;
  TestingProfile profile_;
};

TEST_F(ProcessMiscMetricsTest, VerticalTabAnswersCountOnlyWindowsThatShowVerticalTabs) {
  ProcessMiscMetrics metrics(&local_state_);
  base::HistogramTester histograms;
  // Without vertical tabs nothing is ever recorded.
  NewBrowser(3);
  histograms.ExpectTotalCount("Zelko.VerticalTabs.OpenTabs", 0);

  // Setting the pref only flips the flag of the window already open. Its counts stay 0 until its
  // tabs next change, so its three tabs are not part of the totals below.
  profile_.GetPrefs()->SetBoolean(kVerticalTabsEnabledPref, true);
  Browser* first = NewBrowser(3);
  // The total grows one tab at a time and is reported at each step: 1 gives answer 0, 2 to 5 give
  // 1, 6 and 7 give 2. The checks therefore ask for a filled bucket, not for a single sample.
  Browser* second = NewBrowser(4);
  // 3 + 4 tabs: thresholds 1 and 5 lie below 7.
  EXPECT_GT(histograms.GetBucketCount("Zelko.VerticalTabs.OpenTabs", 2), 0);
  EXPECT_EQ(0, histograms.GetBucketCount("Zelko.VerticalTabs.OpenTabs", 3));
  first->tab_strip_model()->SetTabPinned(0, true);
  first->tab_strip_model()->SetTabPinned(1, true);
  second->tab_strip_model()->SetTabPinned(0, true);
  // 3 pinned: more than 2, not more than 5.
  EXPECT_GT(histograms.GetBucketCount("Zelko.VerticalTabs.PinnedTabs", 1), 0);
  // Three groups of one tab each. The metric counts groups, not the tabs in them: 3 is above 2 but
  // not above 5, which gives answer 1.
  second->tab_strip_model()->AddToNewGroup({1});
  second->tab_strip_model()->AddToNewGroup({2});
  second->tab_strip_model()->AddToNewGroup({3});
  EXPECT_GT(histograms.GetBucketCount("Zelko.VerticalTabs.GroupTabs", 1), 0);
  EXPECT_EQ(0, histograms.GetBucketCount("Zelko.VerticalTabs.GroupTabs", 2));

  // A private window is never tracked; closing tabs keeps the day's highest.
  Profile* incognito =
      profile_.GetOffTheRecordProfile(Profile::OTRProfileID::PrimaryID(), true);
  // If these tabs counted, the total would pass 50 and the answer would be 4.
  NewBrowser(60, incognito);
  first->tab_strip_model()->CloseWebContentsAt(2, 0);
  // Started after the close, so it sees only the reports that the next pin causes.
  base::HistogramTester later;
  second->tab_strip_model()->SetTabPinned(1, true);
  // Fewer tabs now, but today's highest stays 7 (the 60 private tabs never
  // count).
  EXPECT_GT(later.GetBucketCount("Zelko.VerticalTabs.OpenTabs", 2), 0);
  EXPECT_EQ(later.GetTotalCount("Zelko.VerticalTabs.OpenTabs"),
            later.GetBucketCount("Zelko.VerticalTabs.OpenTabs", 2));
}

// The report comes when 24 hours have passed, not at 23, and the sum then starts again near zero.
TEST_F(ProcessMiscMetricsTest, UptimeIsReportedOncePerFrameOfADay) {
  ProcessMiscMetrics metrics(&local_state_, task_environment_.GetMockTickClock());
  base::HistogramTester histograms;
  metrics.uptime_monitor()->Init();
  task_environment_.FastForwardBy(base::Hours(23));
  histograms.ExpectTotalCount("Zelko.Uptime.BrowserOpenTime.2", 0);
  task_environment_.FastForwardBy(base::Hours(1));
  // A full day in use: more than 600 minutes.
  histograms.ExpectUniqueSample("Zelko.Uptime.BrowserOpenTime.2", 7, 1);
  EXPECT_LT(metrics.uptime_monitor()->usage_sum(), base::Minutes(2));
}

TEST_F(ProcessMiscMetricsTest, UptimeAddsUpAcrossRestartsAndReportsAnOldFrameAtStart) {
  struct Case {
    base::TimeDelta used;
    int answer;
  } cases[] = {{base::Minutes(29), 0}, {base::Minutes(30), 0}, {base::Minutes(31), 1},
               {base::Minutes(601), 7}};
  // The cases sit on both sides of two limits: 30 minutes still gives 0 and 31 gives 1, while 601
  // minutes gives 7.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.used);
    // Without clearing both prefs, a case would go on with the sum and the frame of the case
    // before it.
    local_state_.ClearPref("zelko.misc_metrics.uptime_sum");
    local_state_.ClearPref("zelko.misc_metrics.uptime_frame_start_time_v2");
    {
      // This monitor ends with the block, so the next one can know the used time only from local
      // state.
      UptimeMonitor monitor(local_state_, task_environment_.GetMockTickClock());
      monitor.Init();
      task_environment_.FastForwardBy(c.used);
    }
    // The next start, 30 hours after the frame began, reports it at once.
    task_environment_.AdvanceClock(base::Hours(30) - c.used);
    base::HistogramTester histograms;
    UptimeMonitor monitor(local_state_, task_environment_.GetMockTickClock());
    monitor.Init();
    histograms.ExpectUniqueSample("Zelko.Uptime.BrowserOpenTime.2", c.answer, 1);
    EXPECT_TRUE(monitor.usage_sum().is_zero());
  }
}

TEST_F(ProcessMiscMetricsTest, TheNetworkServicesNameResolutionsFillTheSecureDnsCounts) {
  network::DnsRequestCounter* counter = network::DnsRequestCounter::GetInstance();
  // The counter is shared by the whole process, so counts left by an earlier test are taken out
  // first.
  counter->TakeCounts();
  ProcessMiscMetrics metrics(&local_state_);
  // Resolutions before automatic mode took effect are dropped by the first
  // query, 6 seconds in.
  counter->RecordResolution(false);
  task_environment_.FastForwardBy(base::Seconds(6));
  counter->RecordResolution(false);
  counter->RecordResolution(false);
  base::HistogramTester histograms;
  task_environment_.FastForwardBy(base::Seconds(20));
  const base::Value::List& total = local_state_.GetList("zelko.misc_metrics.total_dns_requests");
  // Has to stop the test on failure, because the next check reads the first element.
  ASSERT_EQ(1u, total.size());
  // Three resolutions were recorded in this test, but the first went with the query at 6 seconds,
  // leaving 2.
  EXPECT_EQ(std::optional<double>(2), total[0].GetDict().FindDouble("value"));
  // None went over DNS-over-HTTPS: the share is 0 and the answer withdrawn.
  EXPECT_TRUE(local_state_.GetList("zelko.misc_metrics.upgraded_dns_requests").empty());
  histograms.ExpectUniqueSample(kAutoSecureRequestsHistogramName, 2147483646, 1);
}

}  // namespace
}  // namespace misc_metrics
