// The menu, browser-usage and language metrics.
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_time_zone.h"
#include "base/test/task_environment.h"
#include "components/misc_metrics/general_browser_usage.h"
#include "components/misc_metrics/language_metrics.h"
#include "components/misc_metrics/menu_metrics.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace misc_metrics {
namespace {

// Follows the two seven-day answers from an empty store to their top values. The constructor
// already reports once, which is why one sample of each is expected before any event.
TEST(MenuMetricsTest, OpensAndDismissRateOfTheLastSevenDays) {
  base::test::TaskEnvironment task_environment(base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  TestingPrefServiceSimple local_state;
  MenuMetrics::RegisterPrefs(local_state.registry());
  base::HistogramTester histograms;
  MenuMetrics metrics(&local_state);
  // Nothing opened yet: both answers 0.
  histograms.ExpectUniqueSample(kMenuOpensHistogramName, 0, 1);
  histograms.ExpectUniqueSample(kMenuDismissRateHistogramName, 0, 1);
  for (int i = 0; i < 10; ++i) metrics.RecordMenuShown();
  for (int i = 0; i < 3; ++i) metrics.RecordMenuDismiss();
  // A new tester sees only samples recorded after it was created, so the ones from the events
  // above do not disturb the count of one. Moving the clock 24 hours fires the timer, which
  // reports without any new event.
  base::HistogramTester daily;
  task_environment.FastForwardBy(base::Hours(24));
  // 10 openings: thresholds 0 and 5 lie below; 0.3 dismissed.
  daily.ExpectUniqueSample(kMenuOpensHistogramName, 2, 1);
  daily.ExpectUniqueSample(kMenuDismissRateHistogramName, 2, 1);
  // These bring the week to 50 openings; the next one makes 51, above the last threshold of 49,
  // hence answer 5.
  for (int i = 0; i < 40; ++i) metrics.RecordMenuShown();
  base::HistogramTester fifty;
  metrics.RecordMenuShown();
  fifty.ExpectBucketCount(kMenuOpensHistogramName, 5, 1);
  // More dismissals than openings: the top answer.
  for (int i = 0; i < 60; ++i) metrics.RecordMenuDismiss();
  // By now there are 63 dismissals, and the next makes 64 for 51 openings, a rate of about 1.25.
  base::HistogramTester rate;
  metrics.RecordMenuDismiss();
  rate.ExpectUniqueSample(kMenuDismissRateHistogramName, 4, 1);
}

// The steps run on one instance, so both the cached leader and the full scan are exercised. In key
// order browser_views comes before tab_window, which decides the ties although its enum value is
// higher.
TEST(MenuMetricsTest, TheMostUsedGroupIsCountedAfterEachChoice) {
  base::test::TaskEnvironment task_environment(base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  TestingPrefServiceSimple local_state;
  MenuMetrics::RegisterPrefs(local_state.registry());
  MenuMetrics metrics(&local_state);
  const struct {
    MenuGroup chosen;
    int most_used;
  } steps[] = {
      {MenuGroup::kBrowserViews, 2},
      {MenuGroup::kTabWindow, 2},  // a tie: the first key in key order
      {MenuGroup::kTabWindow, 0},
      {MenuGroup::kBrowserViews, 2},  // a tie again
      {MenuGroup::kBrowserViews, 2},
      {MenuGroup::kZelkoFeatures, 2},
  };
  // After the fourth step both counts are 2. The leader had been tab_window, so the choice of
  // browser_views causes a scan and the tie goes to the earlier key.
  for (const auto& step : steps) {
    base::HistogramTester histograms;
    metrics.RecordMenuGroupAction(step.chosen);
    histograms.ExpectUniqueSample(kFrequentMenuGroupHistogramName, step.most_used, 1);
  }
  const base::Value::Dict& counts = local_state.GetDict(kMenuGroupActionsPref);
  EXPECT_EQ(2.0, counts.FindDouble("tab_window"));
  EXPECT_EQ(3.0, counts.FindDouble("browser_views"));
  EXPECT_EQ(1.0, counts.FindDouble("zelko_features"));
  // A stored key the menu does not know, ahead of the rest: no answer.
  local_state.SetDict(kMenuGroupActionsPref,
                      base::Value::Dict().Set("tab_window", 1.0).Set("unknown", 9.0));
  // A new instance has no cached leader and must scan on its first action. That action raises
  // tab_window to 2, still behind the 9 of the unknown key, so no group can be reported.
  MenuMetrics fresh(&local_state);
  base::HistogramTester none;
  fresh.RecordMenuGroupAction(MenuGroup::kTabWindow);
  none.ExpectTotalCount(kFrequentMenuGroupHistogramName, 0);
}

// Checks the pure lookup first, then the class that records it. The cases show that a region after
// a hyphen is ignored, as are spaces around a code and empty entries before it, while upper case,
// an underscore or a three-letter code gives no answer.
TEST(LanguageMetricsTest, ThePrimaryLanguageIsItsIndexInTheCodeList) {
  struct Case {
    const char* accept_languages;
    std::optional<int> answer;
  } cases[] = {
      {"en-US,fr", 37}, {"fr , en", 47}, {",,de", 32}, {"iw", 56}, {"in-ID", 65},
      {"aa", 0},        {"bh", 15},      {"jw", 75},   {"mo", 134}, {"ji", 179},
      {"zh-CN", 182},   {"zu", 183},     {"EN", std::nullopt},       {"en_US", std::nullopt},
      {"fil", std::nullopt},             {"", std::nullopt},         {"sh", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.answer, PrimaryLanguageAnswer(c.accept_languages)) << c.accept_languages;
  }
  base::test::TaskEnvironment task_environment;
  TestingPrefServiceSimple prefs;
  prefs.registry()->RegisterStringPref("intl.accept_languages", "de");
  base::HistogramTester histograms;
  // The constructor records at once, so the pref's default of "de" appears as index 32 without any
  // change to the pref.
  LanguageMetrics metrics(&prefs);
  histograms.ExpectUniqueSample(kPrimaryLanguageHistogramName, 32, 1);
  // Setting the pref is enough to trigger a second sample. An empty list has no index, and the
  // sample for that lands far outside the range of real answers.
  prefs.SetString("intl.accept_languages", "");
  histograms.ExpectBucketCount(kPrimaryLanguageHistogramName, 2147483646, 1);
}

// Builds a new usage object for each day of use over the same local state, so the days must
// survive in prefs rather than in the object.
TEST(GeneralBrowserUsageTest, CountsTheDaysUsedInThePreviousWeek) {
  // The zone matters because days are local: 00:30 on Monday in Berlin in January is still 23:30
  // on Sunday in UTC.
  base::test::ScopedTimeZone zone("Europe/Berlin");
  base::test::TaskEnvironment task_environment(base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  // Monday 00:30 of a week ahead of the clock.
  base::Time::Exploded exploded = {};
  exploded.year = 2027;
  exploded.month = 1;
  exploded.day_of_month = 4;
  exploded.minute = 30;
  base::Time monday;
  ASSERT_TRUE(base::Time::FromLocalExploded(exploded, &monday));
  // The clock is only moved forwards here, so a start after that Monday cannot be brought back to
  // it and the test is skipped.
  if (base::Time::Now() >= monday) GTEST_SKIP() << "the fixed calendar lies in the past";
  task_environment.AdvanceClock(monday - base::Time::Now());
  TestingPrefServiceSimple local_state;
  GeneralBrowserUsage::RegisterPrefs(local_state.registry());
  {
    base::HistogramTester histograms;
    GeneralBrowserUsage usage(&local_state, std::string("B"), /*is_first_run=*/true);
    // The first answer after installation is 0.
    histograms.ExpectUniqueSample(kWeeklyUseHistogramName, 0, 1);
    EXPECT_EQ("B", local_state.GetString(kDayZeroVariantAtInstallPref));
  }
  // Used on Monday, Wednesday and Saturday of that week.
  for (int day : {2, 3}) {
    // Two days after Monday 4 January is Wednesday the 6th, and three more make Saturday the 9th.
    // No usage object is alive while the clock moves, so the days between stay unused.
    task_environment.AdvanceClock(base::Days(day));
    GeneralBrowserUsage usage(&local_state, std::string("C"), /*is_first_run=*/false);
  }
  // The later runs passed "C" without being a first run, and the variant stored at installation
  // was kept.
  EXPECT_EQ("B", local_state.GetString(kDayZeroVariantAtInstallPref));
  task_environment.AdvanceClock(base::Days(3));  // The next Tuesday.
  base::HistogramTester histograms;
  GeneralBrowserUsage usage(&local_state, std::nullopt, false);
  histograms.ExpectUniqueSample(kWeeklyUseHistogramName, 3, 1);
  // Every ten minutes again.
  task_environment.FastForwardBy(base::Minutes(10));
  // The tester is the same one as above, so the count of 2 is the sample at construction plus the
  // one after ten minutes.
  histograms.ExpectUniqueSample(kWeeklyUseHistogramName, 3, 2);
}

}  // namespace
}  // namespace misc_metrics
