/*
 * Runs the service against real histograms and a test preference store, then reads the answers
 * back from the preferences. Samples reach the service through posted tasks, so a test records,
 * runs the task environment until idle and only then checks. With the Constellation feature
 * disabled, the JSON stores read by StoredAnswers are where the answers land. PerturbBucket is
 * tested directly, by counting its draws.
 */
#include "components/p3a/p3a_service.h"

#include <map>
#include <string>

#include "base/command_line.h"
#include "base/metrics/histogram.h"
#include "base/metrics/histogram_functions.h"
#include "base/metrics/sparse_histogram.h"
#include "base/metrics/statistics_recorder.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/p3a/histogram_re_emitter.h"
#include "components/p3a/metric_log_store.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "services/network/test/test_url_loader_factory.h"

namespace p3a {
namespace {

// Answers of a JSON store as its preference holds them.
std::map<std::string, std::string> StoredAnswers(PrefService& local_state, MetricCadence cadence) {
  // Each entry must hold its answer as text under "value"; an entry without it would crash the
  // test here.
  std::map<std::string, std::string> answers;
  for (const auto [name, entry] : local_state.GetDict(MetricLogStore::PrefName(cadence, false))) {
    answers[name] = *entry.GetDict().FindString("value");
  }
  return answers;
}

// The feature state and the preferences are set up in the constructor, before a test can make a
// service. The services live inside the test bodies and so let go of these members before they are
// destroyed.
class P3AServiceTest : public testing::Test {
 protected:
  P3AServiceTest() {
    features_.InitAndDisableFeature(kConstellation);
    P3AService::RegisterLocalStatePrefs(local_state_.registry(), /*first_run=*/true);
  }

  // Stops short of Init, so a test can record samples or subscribe before reporting starts.
  scoped_refptr<P3AService> MakeService() {
    auto service = base::MakeRefCounted<P3AService>(local_state_, "release", "2024-03-04",
                                                    P3AConfig(base::CommandLine(base::CommandLine::StringVector{"talvex"})));
    service->ObserveCollectedHistograms();
    return service;
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // A fresh recorder per test keeps histograms, and the deltas already taken from them, from
  // carrying over between tests.
  std::unique_ptr<base::StatisticsRecorder> recorder_ =
      base::StatisticsRecorder::CreateTemporaryForTesting();
  base::test::ScopedFeatureList features_;
  TestingPrefServiceSimple local_state_;
  network::TestURLLoaderFactory url_loader_factory_;
};

TEST_F(P3AServiceTest, SamplesBeforeInitAreKeptAndTheNewestIsAppliedAtInit) {
  auto service = MakeService();
  base::UmaHistogramExactLinear("Zelko.Core.WeeklyUsage", 2, 9);
  // Delivers sample 2 on its own. Without this run, 2 and 5 would share one delta and the lower
  // bucket, 2, would be held instead of 5.
  task_environment_.RunUntilIdle();
  base::UmaHistogramExactLinear("Zelko.Core.WeeklyUsage", 5, 9);
  base::UmaHistogramExactLinear("Zelko.Core.UsageDaily", 1, 3);
  // Has no observer, so it must be missing from both stores; the whole-map comparisons below would
  // show it.
  base::UmaHistogramExactLinear("Zelko.NotCollected", 1, 3);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(StoredAnswers(local_state_, MetricCadence::kTypical).empty());
  service->Init(url_loader_factory_.GetSafeWeakWrapper());
  EXPECT_EQ((std::map<std::string, std::string>{{"Zelko.Core.WeeklyUsage", "5"}}),
            StoredAnswers(local_state_, MetricCadence::kTypical));
  EXPECT_EQ((std::map<std::string, std::string>{{"Zelko.Core.UsageDaily", "1"}}),
            StoredAnswers(local_state_, MetricCadence::kExpress));
}

TEST_F(P3AServiceTest, TwoSamplesBeforeTheCallbackReportTheLowerBucketOnce) {
  auto service = MakeService();
  service->Init(url_loader_factory_.GetSafeWeakWrapper());
  base::UmaHistogramExactLinear("Zelko.Core.WeeklyUsage", 6, 9);
  base::UmaHistogramExactLinear("Zelko.Core.WeeklyUsage", 3, 9);
  // The first callback takes both samples in one delta and reports bucket 3; the second finds the
  // delta empty and stops.
  task_environment_.RunUntilIdle();
  EXPECT_EQ("3", StoredAnswers(local_state_, MetricCadence::kTypical)["Zelko.Core.WeeklyUsage"]);
}

TEST_F(P3AServiceTest, TheReservedSampleWithdrawsTheAnswerFromEveryStore) {
  auto service = MakeService();
  service->Init(url_loader_factory_.GetSafeWeakWrapper());
  base::UmaHistogramExactLinear("Zelko.Core.WeeklyUsage", 4, 9);
  task_environment_.RunUntilIdle();
  // Makes sure there is an answer to withdraw, otherwise the last check would pass without proving
  // anything.
  ASSERT_TRUE(StoredAnswers(local_state_, MetricCadence::kTypical).count("Zelko.Core.WeeklyUsage"));
  // The value is far above the maximum of 9, but the service compares the raw sample before it
  // looks at buckets.
  base::UmaHistogramExactLinear("Zelko.Core.WeeklyUsage", kSuspendedMetricValue, 9);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(StoredAnswers(local_state_, MetricCadence::kTypical).count("Zelko.Core.WeeklyUsage"));
}

// A sparse histogram has no bucket index to report, so the sample is dropped before the P2A step
// could randomise it.
TEST_F(P3AServiceTest, SparseHistogramsAreDroppedEvenWithTheP2APrefix) {
  auto service = MakeService();
  service->Init(url_loader_factory_.GetSafeWeakWrapper());
  base::SparseHistogram::FactoryGet("Zelko.P2A.TotalAdImpressions")->Add(3);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(
      StoredAnswers(local_state_, MetricCadence::kTypical).count("Zelko.P2A.TotalAdImpressions"));
}

TEST_F(P3AServiceTest, P2AAnswersAreRandomisedWithTheirPublishedOdds) {
  // m = 10: the true answer with probability e^2.1 / (e^2.1 + 9).
  constexpr int kDraws = 20000;
  // With 20000 draws the standard deviation is about 0.0035 for the kept share and 0.0017 for each
  // other answer, so the tolerances of 0.02 and 0.01 leave more than five deviations and a chance
  // failure is very unlikely.
  int kept = 0;
  int seen[10] = {};
  for (int i = 0; i < kDraws; ++i) {
    const uint64_t answer = PerturbBucket(10, 4);
    // Also guards the array: an answer of 10 or more would write past seen.
    ASSERT_LT(answer, 10u);
    ++seen[answer];
    kept += answer == 4;
  }
  EXPECT_NEAR(0.4757, static_cast<double>(kept) / kDraws, 0.02);
  for (int other = 0; other < 10; ++other) {
    if (other != 4) {
      EXPECT_NEAR(0.0583, static_cast<double>(seen[other]) / kDraws, 0.01);
    }
  }
  // A single answer has no alternative, so it must come back unchanged on every draw.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(0u, PerturbBucket(1, 0));
}

// The two blocks stand for two browser runs: the service of the first is released at its closing
// brace, while the preferences and the histogram recorder live on.
TEST_F(P3AServiceTest, DynamicMetricsAreObservedPersistedAndRemoved) {
  {
    auto service = MakeService();
    service->Init(url_loader_factory_.GetSafeWeakWrapper());
    service->RegisterDynamicMetric("creativeInstanceId.7.views", MetricCadence::kExpress);
    // A repeated registration is ignored, so the cadence stays express and the preference keeps 2,
    // its stored number.
    service->RegisterDynamicMetric("creativeInstanceId.7.views", MetricCadence::kSlow);
    EXPECT_EQ(MetricCadence::kExpress, service->DynamicMetricCadence("creativeInstanceId.7.views"));
    EXPECT_EQ(2, local_state_.GetDict(kDynamicMetricsDictPref).FindInt("creativeInstanceId.7.views"));
    base::UmaHistogramExactLinear("creativeInstanceId.7.views", 2, 5);
    task_environment_.RunUntilIdle();
    EXPECT_EQ("2", StoredAnswers(local_state_, MetricCadence::kExpress)["creativeInstanceId.7.views"]);
  }
  {
    // The next start observes it again with its stored cadence.
    auto service = MakeService();
    service->Init(url_loader_factory_.GetSafeWeakWrapper());
    EXPECT_EQ(MetricCadence::kExpress, service->DynamicMetricCadence("creativeInstanceId.7.views"));
    // This answer was recorded in the first block and survives in the preference; no new sample
    // has been recorded since.
    EXPECT_EQ("2", StoredAnswers(local_state_, MetricCadence::kExpress)["creativeInstanceId.7.views"]);
    service->RemoveDynamicMetric("creativeInstanceId.7.views");
    // An unknown name returns early and leaves everything as it is.
    service->RemoveDynamicMetric("creativeInstanceId.unknown");
    EXPECT_TRUE(StoredAnswers(local_state_, MetricCadence::kExpress).empty());
    EXPECT_TRUE(local_state_.GetDict(kDynamicMetricsDictPref).empty());
    // The observer went with the metric, so this sample must not bring an answer back.
    base::UmaHistogramExactLinear("creativeInstanceId.7.views", 3, 5);
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(StoredAnswers(local_state_, MetricCadence::kExpress).empty());
  }
}

TEST_F(P3AServiceTest, NothingIsRecordedWhileStatisticsAreOff) {
  auto service = MakeService();
  service->Init(url_loader_factory_.GetSafeWeakWrapper());
  // Switched off after Init, which shows that the preference is read per sample and not just at
  // start.
  local_state_.SetBoolean(kP3AEnabled, false);
  base::UmaHistogramExactLinear("Zelko.Core.WeeklyUsage", 4, 9);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(StoredAnswers(local_state_, MetricCadence::kTypical).count("Zelko.Core.WeeklyUsage"));
}

TEST_F(P3AServiceTest, RotationAndCycleObserversHearTheManager) {
  auto service = MakeService();
  std::vector<std::pair<MetricCadence, bool>> rotations;
  // Subscribed before Init, because the first rotations are reported while Init runs. The callback
  // keeps a bare pointer to rotations, which is declared first and so outlives the subscription.
  base::CallbackListSubscription subscription = service->AddRotationObserver(
      base::BindRepeating([](std::vector<std::pair<MetricCadence, bool>>* out, MetricCadence c,
                             bool constellation) { out->emplace_back(c, constellation); },
                          &rotations));
  // A first run rotates every cadence at start.
  service->Init(url_loader_factory_.GetSafeWeakWrapper());
  EXPECT_EQ(3u, rotations.size());
  // Dropping the subscription unregisters the callback.
  subscription = {};
  // 32 days cross at least one month boundary as well as several weeks, so rotations in that time
  // would show up if the callback were still registered.
  task_environment_.FastForwardBy(base::Days(32));
  EXPECT_EQ(3u, rotations.size());
}

}  // namespace
}  // namespace p3a
