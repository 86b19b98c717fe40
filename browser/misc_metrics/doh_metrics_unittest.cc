/*
 * Drives the metrics with mock time and a fake count query, and reads the results from histograms
 * and prefs. A test puts counts in the fixture's pending value and moves the clock: 6 seconds
 * reach the discarded query, and 20 more reach the first report. The tests cover the thresholds,
 * leaving automatic mode, and a change of fallback provider.
 */
#include "browser/misc_metrics/doh_metrics.h"

#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace misc_metrics {
namespace {

// Stands in for the network service's count query: answers with whatever
// the test set last, then counts afresh.
class DohMetricsTest : public testing::Test {
 protected:
  // The mode pref is read by the metrics but not registered by them, so the fixture registers it.
  DohMetricsTest() {
    DohMetrics::RegisterPrefs(local_state_.registry());
    local_state_.registry()->RegisterStringPref(kDohModePref, "");
  }

  DnsRequestCountsQuery Query() {
    return base::BindRepeating(
        [](DnsRequestCounts* pending, int* queries,
           base::OnceCallback<void(DnsRequestCounts)> reply) {
          // The reply runs inside the query, so a report is already recorded when FastForwardBy
          // returns. The count of queries lets a test see that asking has stopped.
          ++*queries;
          std::move(reply).Run(*pending);
          *pending = {};
        },
        &pending_, &queries_);
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingPrefServiceSimple local_state_;
  DnsRequestCounts pending_;
  int queries_ = 0;
};

TEST_F(DohMetricsTest, TheShareOfUpgradedRequestsBecomesAnAnswer) {
  // The rows sit on both sides of the thresholds 5, 50 and 90; 505 of 1000 is 50.5 percent and
  // shows that the fraction is dropped.
  struct Case {
    uint64_t upgraded;
    uint64_t total;
    int answer;
  } cases[] = {{40, 1000, 0}, {59, 1000, 0}, {60, 1000, 1}, {500, 1000, 1},
               {505, 1000, 1}, {510, 1000, 2}, {910, 1000, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.upgraded << "/" << c.total);
    // The prefs outlive each row's metrics, and the provider stays the same, so the constructor
    // would keep the previous row's counts.
    local_state_.ClearPref("zelko.misc_metrics.total_dns_requests");
    local_state_.ClearPref("zelko.misc_metrics.upgraded_dns_requests");
    // Made before the metrics, because the constructor itself records the setting.
    base::HistogramTester histograms;
    DohMetrics metrics(&local_state_, Query());
    histograms.ExpectUniqueSample(kSecureDnsSettingHistogramName, 1, 1);
    // The first query (after 6 s) only resets the service's counts.
    pending_ = {1, 1};
    task_environment_.FastForwardBy(base::Seconds(6));
    // The total comes first in this struct, the reverse of the table's order.
    pending_ = {c.total, c.upgraded};
    task_environment_.FastForwardBy(base::Seconds(20));
    histograms.ExpectUniqueSample(kAutoSecureRequestsHistogramName, c.answer, 1);
  }
}

TEST_F(DohMetricsTest, OtherModesWithdrawTheAnswerAndStopQuerying) {
  DohMetrics metrics(&local_state_, Query());
  task_environment_.FastForwardBy(base::Seconds(26));
  // Two queries have run by now, the discarded one at 6 seconds and the first report at 26.
  const int asked = queries_;
  // Made only now, so the samples from the start in automatic mode are not counted below.
  base::HistogramTester histograms;
  local_state_.SetString(kDohModePref, "secure");
  histograms.ExpectUniqueSample(kSecureDnsSettingHistogramName, 2, 1);
  histograms.ExpectUniqueSample(kAutoSecureRequestsHistogramName, 2147483646, 1);
  local_state_.SetString(kDohModePref, "off");
  histograms.ExpectBucketCount(kSecureDnsSettingHistogramName, 2147483646, 1);
  // Five minutes would hold 15 reports if the 20-second timer were still running.
  task_environment_.FastForwardBy(base::Minutes(5));
  EXPECT_EQ(asked, queries_);
  // No upgraded request in the window: withdrawn, even with requests.
  local_state_.SetString(kDohModePref, "automatic");
  pending_ = {100, 0};
  task_environment_.FastForwardBy(base::Seconds(26));
  // Withdrawn by "secure", by "off" and now by the zero share.
  histograms.ExpectBucketCount(kAutoSecureRequestsHistogramName, 2147483646, 3);
}

TEST_F(DohMetricsTest, ChangingTheFallbackProviderRestartsTheCounts) {
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeatureWithParameters(kZelkoFallbackDoHProvider,
                                              {{"ZelkoFallbackDoHProviderEndpoint", "wikimedia"}});
  // Provider 1 is stored while the feature now names wikimedia, which is 2, so the constructor
  // sees a change and not a first run.
  local_state_.SetInteger("zelko.misc_metrics.last_doh_fallback", 1);
  base::Value::List stored;
  stored.Append(base::Value::Dict().Set("day", 1.0).Set("value", 5.0));
  local_state_.SetList("zelko.misc_metrics.total_dns_requests", std::move(stored));
  base::HistogramTester histograms;
  DohMetrics metrics(&local_state_, Query());
  // Checked before the clock moves, so the empty list is the constructor's doing and not a
  // report's.
  EXPECT_TRUE(local_state_.GetList("zelko.misc_metrics.total_dns_requests").empty());
  EXPECT_EQ(2, local_state_.GetInteger("zelko.misc_metrics.last_doh_fallback"));
  task_environment_.FastForwardBy(base::Seconds(6));
  pending_ = {10, 10};
  task_environment_.FastForwardBy(base::Seconds(20));
  // 10 of 10 is 100 percent, above the last threshold, hence answer 3 under the name with the
  // provider's suffix.
  histograms.ExpectUniqueSample("Zelko.DNS.AutoSecureRequests.Wikimedia", 3, 1);
}

}  // namespace
}  // namespace misc_metrics
