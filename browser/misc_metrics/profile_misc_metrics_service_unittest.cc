/*
 * Checks when the extension and card metrics report, and which profiles get the service. The
 * metrics are built directly on a registry or data manager, without the service around them.
 * Histogram totals grow through each test, so every expected count includes the samples from the
 * steps before it.
 */
#include "browser/misc_metrics/profile_misc_metrics_service.h"

#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "components/autofill/core/browser/personal_data_manager.h"
#include "gtest/gtest.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace misc_metrics {
namespace {

constexpr char kAdBlocker[] = "cjpalhdlnbpafiamejdnhcphjbkeiagm";

TEST(ExtensionMetricsTest, AKnownAdBlockerIsReportedTenSecondsAfterAChange) {
  base::test::TaskEnvironment task_environment(base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  extensions::ExtensionRegistry registry;
  // Enabled before the metrics exist, so only the constructor's pass over the registry can find
  // it.
  registry.AddEnabled(kAdBlocker);
  base::HistogramTester histograms;
  ExtensionMetrics metrics(&registry);
  task_environment.FastForwardBy(base::Seconds(9));
  histograms.ExpectTotalCount(kAdBlockExtensionHistogramName, 0);
  // Completes the 10 seconds. The constructor started the timer twice, once for the ad blocker and
  // once at its end, yet one sample results.
  task_environment.FastForwardBy(base::Seconds(1));
  histograms.ExpectUniqueSample(kAdBlockExtensionHistogramName, 1, 1);
  // An unrelated extension schedules nothing.
  registry.AddEnabled("aaaabbbbccccddddeeeeffffgggghhhh");
  task_environment.FastForwardBy(base::Minutes(1));
  histograms.ExpectTotalCount(kAdBlockExtensionHistogramName, 1);
  // Disabling keeps the ad blocker counted; nothing is scheduled.
  registry.RemoveEnabled(kAdBlocker);
  task_environment.FastForwardBy(base::Minutes(1));
  histograms.ExpectTotalCount(kAdBlockExtensionHistogramName, 1);
  // A burst of changes gives one answer: uninstalled, loaded, uninstalled.
  registry.Uninstall(kAdBlocker);
  registry.AddEnabled(kAdBlocker);
  registry.Uninstall(kAdBlocker);
  task_environment.FastForwardBy(base::Seconds(10));
  // The last change left the set empty, hence one false. Together with the first true that makes a
  // total of 2.
  histograms.ExpectBucketCount(kAdBlockExtensionHistogramName, 0, 1);
  histograms.ExpectTotalCount(kAdBlockExtensionHistogramName, 2);
  // A registry shutting down ends the observation and the pending report.
  registry.AddEnabled(kAdBlocker);
  // Comes before the 10 seconds are over, so the report started by the line above is dropped.
  registry.Shutdown();
  task_environment.FastForwardBy(base::Minutes(1));
  histograms.ExpectTotalCount(kAdBlockExtensionHistogramName, 2);
  // A listed ad blocker, but no longer observed.
  registry.AddEnabled("mlomiejdfkolichcflejclcbmpeaniij");
  task_environment.FastForwardBy(base::Minutes(1));
  histograms.ExpectTotalCount(kAdBlockExtensionHistogramName, 2);
  // The second shutdown, after the registry's own, must be harmless.
  metrics.Shutdown();
}

TEST(AutofillMetricsTest, APaymentCardIsReportedOnceTheDataHasLoaded) {
  base::test::TaskEnvironment task_environment;
  autofill::PersonalDataManager data_manager;
  base::HistogramTester histograms;
  AutofillMetrics metrics(&data_manager);
  histograms.ExpectTotalCount(kPaymentMethodPresentHistogramName, 0);  // Not loaded yet.
  // Lets the posted loading tasks run. The notification that follows gives the first sample,
  // false, as no card is stored.
  task_environment.RunUntilIdle();
  histograms.ExpectUniqueSample(kPaymentMethodPresentHistogramName, 0, 1);
  ASSERT_TRUE(data_manager.AddCreditCard({"card", "Home", "4242", 4, 2031}));
  histograms.ExpectBucketCount(kPaymentMethodPresentHistogramName, 1, 1);
  ASSERT_TRUE(data_manager.RemoveCreditCard("card"));
  // Counts two false samples: one from loading and one from this removal.
  histograms.ExpectBucketCount(kPaymentMethodPresentHistogramName, 0, 2);
}

TEST(ProfileMiscMetricsServiceTest, OnlyRegularProfilesGetTheService) {
  base::test::TaskEnvironment task_environment;
  TestingProfile profile;
  EXPECT_TRUE(ProfileMiscMetricsService::Build(&profile));
  Profile* incognito = profile.GetOffTheRecordProfile(Profile::OTRProfileID::PrimaryID(), true);
  // Build returns null here, before it makes any metric.
  EXPECT_FALSE(ProfileMiscMetricsService::Build(incognito));
}

}  // namespace
}  // namespace misc_metrics
