/*
 * Drives the collector through pref changes and a mock clock, then checks histograms and stored
 * event counts. Each test moves time forward itself, so the timer fires and entries age without
 * waiting. Expected numbers rest on two traits of the stored times: they are cut to whole seconds,
 * and counting takes only entries strictly later than the given start.
 */
#include "components/talvex_safe_browsing/core/browser/safe_browsing_metrics_collector.h"

#include <memory>

#include "base/strings/string_number_conversions.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "gtest/gtest.h"

namespace talvex_safe_browsing {
namespace {

using EventType = SafeBrowsingMetricsCollector::EventType;
using UserState = SafeBrowsingMetricsCollector::UserState;

class SafeBrowsingMetricsCollectorTest : public testing::Test {
 protected:
  SafeBrowsingMetricsCollectorTest() {
    // The collector reads and writes these prefs, so they are registered before it exists.
    RegisterProfilePrefs(prefs_.registry());
    collector_ = std::make_unique<SafeBrowsingMetricsCollector>(&prefs_);
  }
  // Also runs after a test that has already shut the collector down, so Shutdown has to bear a
  // second call.
  ~SafeBrowsingMetricsCollectorTest() override { collector_->Shutdown(); }

  size_t Count(UserState state, EventType type) {
    return collector_->CountEventsSinceForTesting(state, type, base::Time());
  }

  // Members are destroyed in reverse order: the collector goes before the prefs it observes, and
  // both before the environment that supplies the clock and runs the timer.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingPrefServiceSimple prefs_;
  std::unique_ptr<SafeBrowsingMetricsCollector> collector_;
};

TEST_F(SafeBrowsingMetricsCollectorTest, EventsAreKeptPerLevelAndTypeThirtyAtMost) {
  // One event more than the cap of 30, a second apart so that each has its own stored time.
  for (int i = 0; i < 31; ++i) {
    collector_->RecordEvent(UserState::kStandardProtection,
                            EventType::SECURITY_SENSITIVE_SAFE_BROWSING_INTERSTITIAL);
    task_environment_.FastForwardBy(base::Seconds(1));
  }
  EXPECT_EQ(30u, Count(UserState::kStandardProtection,
                       EventType::SECURITY_SENSITIVE_SAFE_BROWSING_INTERSTITIAL));
  // The oldest went: the kept ones start a second after the first.
  const base::Time first = base::Time::Now() - base::Seconds(31);
  // The start is the exact time of the first event. The second event was a second later, so even
  // with its fraction cut off it is still strictly after the start, and all 30 kept entries count.
  EXPECT_EQ(30u, collector_->CountEventsSinceForTesting(
                     UserState::kStandardProtection,
                     EventType::SECURITY_SENSITIVE_SAFE_BROWSING_INTERSTITIAL, first));
  ASSERT_TRUE(collector_->LatestSecuritySensitiveEventTime());

  // A bypass goes to the current level, by the warning's source.
  collector_->RecordBypassEvent(ThreatSource::URL_REAL_TIME_CHECK);
  collector_->RecordBypassEvent(ThreatSource::LOCAL_PVER4);
  EXPECT_EQ(1u, Count(UserState::kStandardProtection, EventType::REAL_TIME_INTERSTITIAL_BYPASS));
  EXPECT_EQ(1u, Count(UserState::kStandardProtection, EventType::DATABASE_INTERSTITIAL_BYPASS));
  // Nothing with safe browsing off.
  prefs_.SetBoolean(prefs::kSafeBrowsingEnabled, false);
  collector_->RecordBypassEvent(ThreatSource::LOCAL_PVER4);
  EXPECT_EQ(1u, Count(UserState::kStandardProtection, EventType::DATABASE_INTERSTITIAL_BYPASS));
  // The 30 events are still stored, but with safe browsing off there is no current level to look
  // them up under.
  EXPECT_FALSE(collector_->LatestSecuritySensitiveEventTime());
}

TEST_F(SafeBrowsingMetricsCollectorTest, TurningEnhancedProtectionOffSaysForHowLongItWasOn) {
  struct Case {
    base::TimeDelta on_for;
    const char* suffix;
  } cases[] = {
      {base::Minutes(59), "ShortEnabled"},
      {base::Hours(5), "MediumEnabled"},
      {base::Hours(24), "LongEnabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    base::HistogramTester histograms;
    prefs_.SetBoolean(prefs::kSafeBrowsingEnhanced, true);
    // 59 minutes stays under the hour even with up to a second added by the cut start time;
    // exactly 24 hours already counts as LongEnabled.
    task_environment_.FastForwardBy(c.on_for);
    prefs_.SetBoolean(prefs::kSafeBrowsingEnhanced, false);
    histograms.ExpectTotalCount(
        std::string("SafeBrowsing.EsbDisabled.TimesDisabledLast28Days.") + c.suffix, 1);
    task_environment_.FastForwardBy(base::Days(8));  // Out of the weekly limit.
  }
  // Four times within a week: the last-event family only for the first three.
  base::HistogramTester histograms;
  // Enhanced protection is off here, so this bypass goes to the standard level and must not show
  // up in the histogram below.
  collector_->RecordBypassEvent(ThreatSource::LOCAL_PVER4);
  for (int i = 0; i < 4; ++i) {
    prefs_.SetBoolean(prefs::kSafeBrowsingEnhanced, true);
    collector_->RecordBypassEvent(ThreatSource::URL_REAL_TIME_CHECK);
    prefs_.SetBoolean(prefs::kSafeBrowsingEnhanced, false);
  }
  // The switch-offs count 1, 2, 3 and 4 within the week; only the fourth exceeds the limit of 3,
  // which leaves three samples.
  histograms.ExpectUniqueSample("SafeBrowsing.EsbDisabled.LastBypassEventType",
                                static_cast<int>(EventType::REAL_TIME_INTERSTITIAL_BYPASS), 3);
}

TEST_F(SafeBrowsingMetricsCollectorTest, DailyLoggingCatchesUpWithTheStoredTime) {
  // 23 hours since the last logging: the next comes in an hour.
  prefs_.SetString(SafeBrowsingMetricsCollector::kLastLogTimePref,
                   base::NumberToString((base::Time::Now() - base::Hours(23))
                                            .ToDeltaSinceWindowsEpoch()
                                            .InSeconds()));
  {
    base::HistogramTester histograms;
    collector_->BeginDailyLogging();
    histograms.ExpectTotalCount("SafeBrowsing.Pref.Daily.SafeBrowsingState", 0);
    // Stored in whole seconds: within a second of the hour left.
    EXPECT_LE(collector_->NextLoggingDelayForTesting(), base::Hours(1));
    EXPECT_GT(collector_->NextLoggingDelayForTesting(), base::Hours(1) - base::Seconds(1));
    task_environment_.FastForwardBy(base::Hours(1));
    histograms.ExpectUniqueSample("SafeBrowsing.Pref.Daily.SafeBrowsingState", 1, 1);
    // The timer may have fired up to a second before the hour was over, so the new delay can be
    // that much under 24 hours.
    EXPECT_NEAR(base::Hours(24).InSecondsF(),
                collector_->NextLoggingDelayForTesting().InSecondsF(), 1.0);
  }
  // This browser stops; the next start finds the stored time.
  collector_->Shutdown();
  // 25 hours since: it logs at once, with the events of the last 28 days,
  // and drops those older than 30 days.
  collector_->RecordEvent(UserState::kStandardProtection, EventType::DATABASE_INTERSTITIAL_BYPASS);
  // The stopped timer runs no cleanup in these 31 days, so both entries reach the restarted
  // collector, one 31 days old and the other 2.
  task_environment_.FastForwardBy(base::Days(29));
  collector_->RecordEvent(UserState::kStandardProtection, EventType::CSD_INTERSTITIAL_BYPASS);
  task_environment_.FastForwardBy(base::Days(2));
  auto restarted = std::make_unique<SafeBrowsingMetricsCollector>(&prefs_);
  prefs_.SetString(SafeBrowsingMetricsCollector::kLastLogTimePref,
                   base::NumberToString((base::Time::Now() - base::Hours(25))
                                            .ToDeltaSinceWindowsEpoch()
                                            .InSeconds()));
  base::HistogramTester histograms;
  restarted->BeginDailyLogging();
  histograms.ExpectUniqueSample("SafeBrowsing.Pref.Daily.SafeBrowsingState", 1, 1);
  // Only the bypass from 2 days ago falls within the 28 days.
  histograms.ExpectUniqueSample(
      "SafeBrowsing.Daily.BypassCountLast28Days.StandardProtection.AllEvents", 1, 1);
  // Both entries are in the total, as it is taken before the old one is erased.
  histograms.ExpectUniqueSample("SafeBrowsing.MetricsCollectorEventCountAtCleanup", 2, 1);
  // The collector that was shut down reads the same prefs, so it sees what the restarted one
  // removed.
  EXPECT_EQ(0u, Count(UserState::kStandardProtection, EventType::DATABASE_INTERSTITIAL_BYPASS));
  EXPECT_EQ(1u, Count(UserState::kStandardProtection, EventType::CSD_INTERSTITIAL_BYPASS));
  restarted->Shutdown();
}

TEST_F(SafeBrowsingMetricsCollectorTest, APolicyManagedProfileIgnoresEnhancedProtectionChanges) {
  prefs_.SetManagedPref(prefs::kSafeBrowsingEnabled, base::Value(true));
  // The observer still runs, but returns at the policy check before it records anything.
  prefs_.SetBoolean(prefs::kSafeBrowsingEnhanced, true);
  EXPECT_EQ(0u, Count(UserState::kEnhancedProtection, EventType::USER_STATE_ENABLED));
  // Filed under kManaged although the enhanced pref is on, because policy is checked before the
  // protection level.
  collector_->RecordBypassEvent(ThreatSource::LOCAL_PVER4);
  EXPECT_EQ(1u, Count(UserState::kManaged, EventType::DATABASE_INTERSTITIAL_BYPASS));
}

}  // namespace
}  // namespace talvex_safe_browsing
