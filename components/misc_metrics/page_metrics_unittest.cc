/*
 * Drives PageMetrics through its public calls, real histogram samples and a mock clock, and checks
 * the histogram answers and the stored prefs. The fixture owns what the metrics point to; a test
 * sets up prefs or history, calls Create(), feeds pages or samples and then calls Report().
 * Testers are created just before the step under test, since they see only later samples. Counts
 * stay in local state when the metrics are destroyed, which lets tests build a second instance
 * over the same days.
 */
#include "components/misc_metrics/page_metrics.h"

#include <memory>
#include <optional>

#include "base/metrics/histogram_functions.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_time_zone.h"
#include "base/test/task_environment.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "components/content_settings/core/browser/test/zelko_content_settings_test_util.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/history/core/browser/history_service.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace misc_metrics {
namespace {

// One profile's page metrics over real local state, content settings and
// history, under mock time in a fixed time zone.
class PageMetricsTest : public testing::Test {
 protected:
  // Prefs are registered before anything reads them, and the settings map needs its own profile
  // registry. Local midnight plus 34 hours is 10:00 tomorrow on a day without a clock change, so
  // the clock moves forwards whatever the present hour, and short steps in a test do not cross
  // midnight.
  PageMetricsTest() {
    PageMetrics::RegisterPrefs(local_state_.registry());
    auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
    content_settings::RegisterContentSettingsPrefsForTesting(registry.get());
    profile_prefs_ = std::make_unique<TestingPrefServiceSimple>(registry);
    map_ = std::make_unique<HostContentSettingsMap>(profile_prefs_.get(), false, true, false);
    // Start at 10:00 local time.
    task_environment_.AdvanceClock(base::Time::Now().LocalMidnight() + base::Hours(34) -
                                   base::Time::Now());
    // Any type but ALLOW lets the report reach the failed-upgrade share; the tests start from that
    // state.
    SetHttpsUpgrades(zelko_shields::BLOCK_THIRD_PARTY);
  }
  // The metrics hold a raw pointer to the map, so they go before it is shut down. Member
  // destruction would come too late, as it follows this body.
  ~PageMetricsTest() override {
    metrics_.reset();
    map_->ShutdownOnUIThread();
  }

  // Uses the same empty URL with which ReportAllMetrics reads the setting.
  void SetHttpsUpgrades(zelko_shields::ControlType type) {
    zelko_shields::SetHttpsUpgradeControlType(map_.get(), type, GURL());
  }
  // Passes no bookmark model, so these metrics have no bookmark counter.
  void Create() {
    metrics_ = std::make_unique<PageMetrics>(&local_state_, map_.get(), &history_);
  }
  // Runs a report and waits for the history answer.
  void Report() {
    // Also arms the 30-minute timer, but running until idle does not move the mock clock, so no
    // further report slips in.
    metrics_->ReportAllMetrics();
    task_environment_.RunUntilIdle();
  }
  void LoadPages(int count, bool reload = false) {
    for (int i = 0; i < count; ++i) metrics_->IncrementPagesLoadedCount(reload);
  }
  // Goes through the real histogram rather than calling a handler, so the observers' registration
  // under these names is tested too.
  void Record(const char* histogram, int sample, int times = 1) {
    for (int i = 0; i < times; ++i) base::UmaHistogramExactLinear(histogram, sample, 10);
    task_environment_.RunUntilIdle();  // The observers hear it on this sequence.
  }

  base::test::ScopedTimeZone time_zone_{"Europe/Berlin"};
  // Declared ahead of the objects that use timers and posted tasks, so that it is destroyed after
  // them.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<TestingPrefServiceSimple> profile_prefs_;
  std::unique_ptr<HostContentSettingsMap> map_;
  history::HistoryService history_;
  std::unique_ptr<PageMetrics> metrics_;
};

TEST_F(PageMetricsTest, PageCountsAreAnsweredFromTheirThresholds) {
  struct Case {
    int loaded;
    int answer;
  } cases[] = {{0, 0}, {10, 1}, {11, 2}, {100, 3}, {101, 4}, {1001, 6}};
  Create();
  int loaded_so_far = 0;
  // The totals are cumulative, so each case adds just the difference: 10 pages, then 1, then 89.
  // The pairs 10 and 11, and 100 and 101, show that a count equal to a threshold does not yet pass
  // it.
  for (const Case& c : cases) {
    LoadPages(c.loaded - loaded_so_far);
    LoadPages(c.loaded - loaded_so_far, /*reload=*/true);
    loaded_so_far = c.loaded;
    base::HistogramTester histograms;
    Report();
    histograms.ExpectUniqueSample(kPagesLoadedHistogramName, c.answer, 1);
    histograms.ExpectUniqueSample(kPagesReloadedHistogramName, c.answer, 1);
  }
  // Every profile counts into local state.
  EXPECT_EQ(1u, local_state_.GetList(kPagesLoadedPref).size());
}

TEST_F(PageMetricsTest, ReportsThirtySecondsAfterStartThenEveryHalfHour) {
  base::HistogramTester histograms;
  Create();
  // One second short of the initial delay, to show that construction alone reports nothing.
  task_environment_.FastForwardBy(base::Seconds(29));
  histograms.ExpectTotalCount(kPagesLoadedHistogramName, 0);
  task_environment_.FastForwardBy(base::Seconds(1));
  histograms.ExpectTotalCount(kPagesLoadedHistogramName, 1);
  task_environment_.FastForwardBy(base::Minutes(30));
  histograms.ExpectTotalCount(kPagesLoadedHistogramName, 2);
  // An hour holds two more reports, which shows that each one arms the next.
  task_environment_.FastForwardBy(base::Minutes(60));
  histograms.ExpectTotalCount(kPagesLoadedHistogramName, 4);
}

TEST_F(PageMetricsTest, DomainsLoadedCountsTheHistorysDistinctDomainsOfTheWeek) {
  const base::Time now = base::Time::Now();
  history_.AddPage(GURL("https://a.example.com/1"), now - base::Hours(1));
  history_.AddPage(GURL("https://b.example.com/2"), now - base::Hours(2));  // Same domain.
  history_.AddPage(GURL("https://news.test/"), now - base::Days(3));
  history_.AddPage(GURL("http://127.0.0.1:8080/"), now - base::Days(6));
  history_.AddPage(GURL("https://shop.test/"), now - base::Days(6));
  history_.AddPage(GURL("https://old.test/"), now - base::Days(8));  // Out of the week.
  history_.AddPage(GURL("file:///tmp/x.html"), now);                   // Not kept.
  Create();
  base::HistogramTester four;
  Report();
  four.ExpectUniqueSample(kDomainsLoadedHistogramName, 1, 1);  // 4: only 0 lies below.
  history_.AddPage(GURL("https://fifth.test/"), now);
  base::HistogramTester five;
  Report();
  five.ExpectUniqueSample(kDomainsLoadedHistogramName, 2, 1);
  // An answer arriving after the metrics are gone is dropped.
  metrics_->ReportAllMetrics();
  // Destroyed while the history request is still pending; running the tasks afterwards would reach
  // a dead object if the callback were not bound weakly.
  metrics_.reset();
  task_environment_.RunUntilIdle();
}

TEST_F(PageMetricsTest, FailedHttpsUpgradesShareOfPagesLessAllowedInterstitials) {
  // The measurement started more than a week ago: the whole week counts.
  local_state_.SetTime(kFailedHttpsUpgradeMetricAddedTimePref,
                       base::Time::Now().LocalMidnight() - base::Days(10));
  // The constructor keeps the start time set above, so the report uses the plain seven-day sums.
  Create();
  LoadPages(140);
  LoadPages(10, /*reload=*/true);
  // 140 loads and 10 reloads less these 20 decisions leave 130 pages.
  Record(kHttpsFirstModeDecisionHistogramName, 1, 20);
  Record(kHttpsFirstModeDecisionHistogramName, 0, 5);  // Not a proceed: ignored.
  Record(kHttpsFirstModeNavigationEventHistogramName, 2);
  Record(kHttpsFirstModeNavigationEventHistogramName, 1, 3);  // Ignored.
  base::HistogramTester histograms;
  Report();
  // 1 of 130: 0.769 %, 76 hundredths, above 0, 25 and 50.
  histograms.ExpectUniqueSample(kFailedHTTPSUpgradesHistogramName, 3, 1);

  // A cancelled failure takes the count back.
  Record(kHttpsFirstModeNavigationEventHistogramName, 4);
  base::HistogramTester cancelled;
  Report();
  // No failures in 130 pages is a real answer of 0, unlike the missing sample for too few pages
  // further down.
  cancelled.ExpectUniqueSample(kFailedHTTPSUpgradesHistogramName, 0, 1);
  // With nothing to take, a cancel changes nothing.
  Record(kHttpsFirstModeNavigationEventHistogramName, 4);
  // The day's entry remains and stays at 0 instead of going negative.
  EXPECT_EQ(std::optional<double>(0),
            local_state_.GetList(kFailedHttpsUpgradesPref)[0].GetDict().FindDouble("value"));

  // Too few pages: no answer rather than a noisy one.
  Record(kHttpsFirstModeDecisionHistogramName, 1, 40);
  base::HistogramTester too_low;
  Report();
  too_low.ExpectTotalCount(kFailedHTTPSUpgradesHistogramName, 0);
}

TEST_F(PageMetricsTest, AYoungMeasurementCountsOnlyPagesSinceItStarted) {
  // Pages of five days before the report, before the measurement began.
  Create();
  LoadPages(500);
  metrics_.reset();
  // Create() had set the start time, so it is removed to let the next instance begin its own
  // measurement three days later.
  local_state_.ClearPref(kFailedHttpsUpgradeMetricAddedTimePref);
  task_environment_.AdvanceClock(base::Days(3));
  Create();  // The measurement starts today (two days ago, seen from the end).
  LoadPages(99);
  Record(kHttpsFirstModeNavigationEventHistogramName, 2);
  // The reports that fire during these two days come before the tester below and are not counted
  // by it.
  task_environment_.FastForwardBy(base::Days(2));
  base::HistogramTester too_low;
  Report();
  // The start lies 2 days and 10 hours back, so only the 99 pages since then count, one short of
  // the minimum. The page answer beside it still uses all 599.
  too_low.ExpectTotalCount(kFailedHTTPSUpgradesHistogramName, 0);
  too_low.ExpectUniqueSample(kPagesLoadedHistogramName, 5, 1);  // 599 in the week.
  // The hundredth page reaches the minimum, which is enough as only smaller counts are refused.
  LoadPages(1);
  base::HistogramTester counted;
  Report();
  // 1 of 100: 100 hundredths, above 0, 25 and 50 only.
  counted.ExpectUniqueSample(kFailedHTTPSUpgradesHistogramName, 3, 1);
}

TEST_F(PageMetricsTest, SwitchingUpgradesOffDropsTheMeasurement) {
  Create();
  LoadPages(200);
  Record(kHttpsFirstModeNavigationEventHistogramName, 2, 10);
  Record(kHttpsFirstModeDecisionHistogramName, 1, 3);
  // The constructor has already started a measurement, so this report finds one to drop.
  SetHttpsUpgrades(zelko_shields::ALLOW);
  base::HistogramTester off;
  Report();
  off.ExpectTotalCount(kFailedHTTPSUpgradesHistogramName, 0);
  EXPECT_TRUE(local_state_.FindPreference(kFailedHttpsUpgradeMetricAddedTimePref)
                  ->IsDefaultValue());
  EXPECT_TRUE(local_state_.GetList(kFailedHttpsUpgradesPref).empty());
  EXPECT_TRUE(local_state_.GetList(kInterstitialAllowDecisionsPref).empty());
  EXPECT_FALSE(local_state_.GetList(kPagesLoadedPref).empty());  // Page counts stay.
  // Back on: a new measurement from today, nothing failed yet.
  SetHttpsUpgrades(zelko_shields::BLOCK_THIRD_PARTY);
  base::HistogramTester on;
  Report();
  // The new start is today's midnight, so the 200 pages loaded earlier today count again and pass
  // the minimum; the 10 old failures are gone, giving 0 of 200.
  on.ExpectUniqueSample(kFailedHTTPSUpgradesHistogramName, 0, 1);
  EXPECT_EQ(base::Time::Now().LocalMidnight(),
            local_state_.GetTime(kFailedHttpsUpgradeMetricAddedTimePref));
}

// Both instances write to one local state. The report of the first must include what the second
// added, and the day must hold a single entry of 8 rather than one for each instance.
TEST_F(PageMetricsTest, TwoProfilesAddToTheSameDays) {
  Create();
  PageMetrics second(&local_state_, map_.get(), &history_);
  LoadPages(6);
  second.IncrementPagesLoadedCount(false);
  second.IncrementPagesLoadedCount(false);
  base::HistogramTester histograms;
  Report();
  histograms.ExpectUniqueSample(kPagesLoadedHistogramName, 1, 1);  // 8 pages.
  EXPECT_EQ(std::optional<double>(8),
            local_state_.GetList(kPagesLoadedPref)[0].GetDict().FindDouble("value"));
}

TEST_F(PageMetricsTest, BookmarkCountIsAnsweredAtEveryReport) {
  bookmarks::BookmarkModel model{base::FilePath()};  // In memory, loaded at once.
  // Declared after the model, so it is destroyed first and its counter never outlives what it
  // counts.
  PageMetrics metrics(&local_state_, map_.get(), &history_, &model);
  struct Case {
    int total;
    int answer;
  } cases[] = {{0, 0}, {5, 1}, {6, 2}, {10000, 7}, {10001, 8}};
  // Carried across the cases so that each one only tops up the model, with a new URL for each
  // bookmark.
  int added = 0;
  for (const Case& c : cases) {
    for (; added < c.total; ++added) {
      ASSERT_TRUE(model.AddURL(u"page", GURL("https://site.test/" + std::to_string(added))));
    }
    base::HistogramTester histograms;
    // Called directly, without running tasks: for this loaded model the count arrives within the
    // call.
    metrics.ReportAllMetrics();
    histograms.ExpectUniqueSample(kBookmarkCountHistogramName, c.answer, 1);
  }
  // Without a bookmark model: no bookmark answer.
  Create();
  // The instance with a model still exists, but the clock stands still and its timers do not fire,
  // so a sample here could come only from the one without a model.
  base::HistogramTester none;
  Report();
  none.ExpectTotalCount(kBookmarkCountHistogramName, 0);
}

}  // namespace
}  // namespace misc_metrics
