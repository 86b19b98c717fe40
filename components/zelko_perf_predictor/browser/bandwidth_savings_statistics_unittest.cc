/*
 * Checks the bucket edges directly, then the daily bookkeeping through a fixture with an in-memory
 * preference store, a hand-set clock and a histogram recorder. Savings go in through
 * AddSavedBytes, and the tests read the stored list and the recorded samples.
 */
#include "components/zelko_perf_predictor/browser/bandwidth_savings_statistics.h"

#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_time_zone.h"
#include "base/test/simple_test_clock.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace zelko_perf_predictor {
namespace {

TEST(BandwidthSavingsStatisticsTest, TotalsFallInThePublishedBuckets) {
  struct Case {
    uint64_t total;
    int bucket;
  } cases[] = {
      {0, 0},          {1048575, 0},    {1048576, 1},    {53477375, 1},
      {53477376, 2},   {105906176, 3},  {210763776, 4},  {420478976, 5},
      {735051775, 5},  {735051776, 6},  {1573912575, 6}, {1573912576, 7},
      {UINT64_MAX, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    EXPECT_EQ(c.bucket, BandwidthSavingsStatistics::BucketOfTotal(c.total));
  }
}

class BandwidthSavingsStatisticsDaysTest : public testing::Test {
 protected:
  BandwidthSavingsStatisticsDaysTest() {
    registry_.RegisterListPref(kDailySavingPredictionsPref);
    clock_.SetNow(base::Time::FromSecondsSinceUnixEpoch(1766138400));  // 2025-12-19, 11:00 in Berlin.
  }

  const base::Value::List& Days() { return prefs_.GetList(kDailySavingPredictionsPref); }

  // Pins the local time zone so that day boundaries do not depend on the machine.
  base::test::ScopedTimeZone zone_{"Europe/Berlin"};
  TestingPrefServiceSimple prefs_;
  // Bound to the registry inside prefs_, so prefs_ has to be declared first.
  PrefRegistrySimple& registry_ = *prefs_.registry();
  base::SimpleTestClock clock_;
  base::HistogramTester histograms_;
};

TEST_F(BandwidthSavingsStatisticsDaysTest, SavingsOfOneDayAddUpAndAreReportedEachTime) {
  BandwidthSavingsStatistics first_tab(&prefs_, &clock_);
  BandwidthSavingsStatistics second_tab(&prefs_, &clock_);
  first_tab.AddSavedBytes(0);
  EXPECT_TRUE(Days().empty());
  histograms_.ExpectTotalCount(kBandwidthSavingsHistogram, 0);

  // One byte short of 1 MiB stays in bucket 0; the single byte from the second object then reaches
  // 1048576 and bucket 1, which works because both write to the same preference.
  first_tab.AddSavedBytes(1048575);
  histograms_.ExpectUniqueSample(kBandwidthSavingsHistogram, 0, 1);
  second_tab.AddSavedBytes(1);
  histograms_.ExpectBucketCount(kBandwidthSavingsHistogram, 1, 1);
  ASSERT_EQ(1u, Days().size());
  EXPECT_EQ(1048576.0, Days()[0].GetDict().FindDouble("value"));
}

TEST_F(BandwidthSavingsStatisticsDaysTest, OnlyTheLastSevenDaysAreKeptAndSummed) {
  BandwidthSavingsStatistics statistics(&prefs_, &clock_);
  for (int day = 0; day < 8; ++day) {
    statistics.AddSavedBytes(1048576);
    // The clock moves seven times for eight savings, so it still stands on the day of the last one
    // when the list is checked.
    if (day < 7) {
      clock_.Advance(base::Days(1));
    }
  }
  EXPECT_EQ(7u, Days().size());
  // The eighth saving's total is that of seven days: bucket 1 (7 MiB).
  histograms_.ExpectBucketCount(kBandwidthSavingsHistogram, 1, 8);
}

TEST_F(BandwidthSavingsStatisticsDaysTest, WithoutPreferencesNothingHappens) {
  BandwidthSavingsStatistics statistics(nullptr, &clock_);
  // The saving is non-zero, so the null preference store is what stops it.
  statistics.AddSavedBytes(5);
  histograms_.ExpectTotalCount(kBandwidthSavingsHistogram, 0);
}

}  // namespace
}  // namespace zelko_perf_predictor
