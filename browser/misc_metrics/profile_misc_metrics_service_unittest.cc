#include "browser/misc_metrics/profile_misc_metrics_service.h"

#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace misc_metrics {
namespace {

constexpr char kAdBlocker[] = "cjpalhdlnbpafiamejdnhcphjbkeiagm";

TEST(ExtensionMetricsTest, AKnownAdBlockerIsReportedTenSecondsAfterAChange) {
  base::test::TaskEnvironment task_environment(base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  extensions::ExtensionRegistry registry;
  registry.AddEnabled(kAdBlocker);
  base::HistogramTester histograms;
  ExtensionMetrics metrics(&registry);
  task_environment.FastForwardBy(base::Seconds(9));
  histograms.ExpectTotalCount(kAdBlockExtensionHistogramName, 0);
  task_environment.FastForwardBy(base::Seconds(1));
  histograms.ExpectUniqueSample(kAdBlockExtensionHistogramName, 1, 1);
  // An unrelated extension schedules nothing.
  metrics.OnExtensionLoaded("aaaabbbbccccddddeeeeffffgggghhhh");
  task_environment.FastForwardBy(base::Minutes(1));
  histograms.ExpectTotalCount(kAdBlockExtensionHistogramName, 1);
  // A burst of changes gives one answer.
  metrics.OnExtensionUninstalled(kAdBlocker);
  metrics.OnExtensionLoaded(kAdBlocker);
  metrics.OnExtensionUninstalled(kAdBlocker);
  task_environment.FastForwardBy(base::Seconds(10));
  histograms.ExpectBucketCount(kAdBlockExtensionHistogramName, 0, 1);
  histograms.ExpectTotalCount(kAdBlockExtensionHistogramName, 2);
  metrics.Shutdown();
}

TEST(ProfileMiscMetricsServiceTest, OnlyRegularProfilesGetTheService) {
  base::test::TaskEnvironment task_environment;
  TestingProfile profile;
  EXPECT_TRUE(ProfileMiscMetricsService::Build(&profile));
  Profile* incognito = profile.GetOffTheRecordProfile(Profile::OTRProfileID::PrimaryID(), true);
  EXPECT_FALSE(ProfileMiscMetricsService::Build(incognito));
}

}  // namespace
}  // namespace misc_metrics
