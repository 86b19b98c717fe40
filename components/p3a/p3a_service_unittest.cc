#include "components/p3a/p3a_service.h"

#include "base/metrics/histogram_functions.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "components/p3a/histogram_re_emitter.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "gtest/gtest.h"

namespace p3a {
namespace {

class P3AServiceTest : public testing::Test {
 protected:
  P3AServiceTest() {
    local_state_.registry()->RegisterBooleanPref(kP3AEnabled, true);
  }

  base::test::TaskEnvironment task_environment_;
  TestingPrefServiceSimple local_state_;
};

TEST_F(P3AServiceTest, KeepsTheLatestSampleOfEachCollectedMetricFromInitCallbacksOn) {
  auto service = base::MakeRefCounted<P3AService>(local_state_, "release", "2026-W51",
                                                  P3AConfig());
  // Before the callbacks exist nothing is kept.
  base::UmaHistogramExactLinear("Zelko.Shields.UsageStatus", 1, 5);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(service->GetLatestSample("Zelko.Shields.UsageStatus"));

  service->InitCallbacks();
  service->InitCallbacks();  // A second call adds no second observer.
  base::UmaHistogramExactLinear("Zelko.Shields.UsageStatus", 0, 5);
  base::UmaHistogramExactLinear("Zelko.Shields.UsageStatus", 3, 5);
  base::UmaHistogramBoolean("Zelko.Core.CrashReportsEnabled", true);
  base::UmaHistogramExactLinear("Zelko.NotCollected", 2, 5);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(3, service->GetLatestSample("Zelko.Shields.UsageStatus"));
  EXPECT_EQ(1, service->GetLatestSample("Zelko.Core.CrashReportsEnabled"));
  EXPECT_FALSE(service->GetLatestSample("Zelko.NotCollected"));

  EXPECT_FALSE(service->started());
  service->Init(nullptr);
  EXPECT_FALSE(service->started());  // No loader: nothing can be sent.
  EXPECT_TRUE(service->IsEnabled());
  local_state_.SetBoolean(kP3AEnabled, false);
  EXPECT_FALSE(service->IsEnabled());
  EXPECT_EQ("release", service->channel());
  EXPECT_EQ("2026-W51", service->week_of_installation());
}

TEST_F(P3AServiceTest, SamplesRecordedAfterTheServiceIsGoneReachNothing) {
  auto service = base::MakeRefCounted<P3AService>(local_state_, "release", "",
                                                  P3AConfig());
  service->InitCallbacks();
  base::UmaHistogramExactLinear("Zelko.Shields.UsageStatus", 2, 5);
  service.reset();
  // The posted sample finds no service and is dropped.
  task_environment_.RunUntilIdle();
}

TEST_F(P3AServiceTest, ReEmitterCopiesPlatformSamplesBelowTheMaximum) {
  base::HistogramTester histograms;
  auto re_emitter = base::MakeRefCounted<HistogramReEmitter>(
      std::vector<HistogramReEmitter::Rule>{
          {"Platform.Tabs.Count", "Zelko.Tabs.Count", 4}});
  re_emitter->InitCallbacks();
  re_emitter->InitCallbacks();
  base::UmaHistogramExactLinear("Platform.Tabs.Count", 2, 10);
  base::UmaHistogramExactLinear("Platform.Tabs.Count", 7, 10);
  task_environment_.RunUntilIdle();
  histograms.ExpectUniqueSample("Zelko.Tabs.Count", 2, 1);
}

}  // namespace
}  // namespace p3a
