#include "components/ipfs/ipfs_p3a.h"

#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace ipfs {
namespace {

class IpfsP3ATest : public testing::Test {
 protected:
  IpfsP3ATest() { RegisterIpfsProfilePrefs(prefs_.registry()); }

  void SetMethod(IpfsResolveMethod method) {
    prefs_.SetInteger(kIpfsResolveMethodPref, static_cast<int>(method));
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingPrefServiceSimple prefs_;
};

TEST_F(IpfsP3ATest, DetectionPromptCountIsBucketed) {
  struct Case {
    int count;
    int answer;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {5, 2}, {6, 3}, {100, 3}};
  for (const Case& c : cases) {
    prefs_.SetInteger(kIpfsInfobarCountPref, c.count);
    base::HistogramTester histograms;
    IpfsP3A p3a(nullptr, &prefs_);
    histograms.ExpectUniqueSample(kDetectionPromptCountHistogramName, c.answer, 1) ;
  }
}

TEST_F(IpfsP3ATest, GatewaySettingAndLocalNodeRetentionFollowTheResolveMethod) {
  base::HistogramTester histograms;
  IpfsP3A p3a(nullptr, &prefs_);
  // Ask, never used.
  histograms.ExpectUniqueSample(kGatewaySettingHistogramName, 0, 1);
  histograms.ExpectUniqueSample(kLocalNodeRetentionHistogramName, 0, 1);
  SetMethod(IpfsResolveMethod::kGateway);  // A gateway user who never used the node.
  histograms.ExpectBucketCount(kGatewaySettingHistogramName, 1, 1);
  histograms.ExpectBucketCount(kLocalNodeRetentionHistogramName, 0, 2);
  SetMethod(IpfsResolveMethod::kLocal);
  EXPECT_TRUE(prefs_.GetBoolean(kIpfsLocalNodeUsedPref));
  histograms.ExpectBucketCount(kLocalNodeRetentionHistogramName, 1, 1);
  SetMethod(IpfsResolveMethod::kGateway);  // Used it, then left it.
  histograms.ExpectBucketCount(kLocalNodeRetentionHistogramName, 2, 1);
  SetMethod(IpfsResolveMethod::kAsk);
  histograms.ExpectBucketCount(kLocalNodeRetentionHistogramName, 1, 2);
  SetMethod(IpfsResolveMethod::kDisabled);
  histograms.ExpectBucketCount(kGatewaySettingHistogramName, 3, 1);
  histograms.ExpectBucketCount(kLocalNodeRetentionHistogramName, 2, 2);
}

TEST_F(IpfsP3ATest, DaemonRunTimeAddsUpTheSessionsRunningStretches) {
  IpfsP3A p3a(nullptr, &prefs_);
  {
    base::HistogramTester histograms;
    p3a.OnIpfsLaunched(true, 42);
    task_environment_.FastForwardBy(base::Minutes(5));
    // The minute timer has reported; exactly 5 minutes is still the first bucket.
    histograms.ExpectUniqueSample(kDaemonRunTimeHistogramName, 0, 5);
    p3a.OnIpfsShutdown();
    histograms.ExpectUniqueSample(kDaemonRunTimeHistogramName, 0, 6);
  }
  // Nothing runs while the node is down.
  task_environment_.FastForwardBy(base::Hours(3));
  {
    base::HistogramTester histograms;
    p3a.OnIpfsLaunched(false, -1);  // A failed launch counts too.
    task_environment_.FastForwardBy(base::Seconds(59) + base::Microseconds(999999));
    p3a.OnIpfsShutdown();
    // 5 minutes and a hair over: the second bucket.
    histograms.ExpectUniqueSample(kDaemonRunTimeHistogramName, 1, 1);
  }
  {
    base::HistogramTester histograms;
    p3a.OnIpfsLaunched(true, 43);
    task_environment_.FastForwardBy(base::Minutes(55));
    p3a.OnIpfsShutdown();
    // 61 minutes in all: past the hour at the last timer run and at shutdown.
    histograms.ExpectBucketCount(kDaemonRunTimeHistogramName, 2, 2);
    histograms.ExpectBucketCount(kDaemonRunTimeHistogramName, 1, 54);
  }
}

}  // namespace
}  // namespace ipfs
