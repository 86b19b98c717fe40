/*
 * Checks which histogram series and user actions an interstitial's metrics helper records for a
 * decision or interaction. The series name is built from the page kind, with extra series for a
 * suffix and for hosts visited before. Each test makes a helper, lets the history lookup finish,
 * records events and then reads the testers.
 */
#include <memory>

#include "base/run_loop.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/metrics/user_action_tester.h"
#include "base/test/task_environment.h"
#include "components/history/core/browser/history_service.h"
#include "components/security_interstitials/content/security_interstitial_controller_client.h"
#include "gtest/gtest.h"

namespace security_interstitials {
namespace {

class MetricsHelperTest : public testing::Test {
 protected:
  std::unique_ptr<MetricsHelper> Make(const std::string& prefix, const std::string& suffix,
                                      history::HistoryService* history) {
    auto helper = std::make_unique<MetricsHelper>(GURL("https://bad.test/page"),
                                                  MetricsHelper::ReportDetails{prefix, suffix},
                                                  history);
    // The visit count arrives asynchronously; without this the tests could read it, or record a
    // decision, before it is known.
    base::RunLoop().RunUntilIdle();  // History answers.
    return helper;
  }

  base::test::TaskEnvironment task_environment_;
  base::HistogramTester histograms_;
  base::UserActionTester actions_;
};

TEST_F(MetricsHelperTest, DecisionsGoToThePageKindsSeriesAndItsSuffix) {
  auto helper = Make("malware_subresource", "from_device_v4", nullptr);
  // With no history service the count reads -1 rather than 0.
  EXPECT_EQ(-1, helper->num_visits());
  helper->RecordUserDecision(MetricsHelper::SHOW);
  helper->RecordUserDecision(MetricsHelper::PROCEED);
  histograms_.ExpectBucketCount("interstitial.malware_subresource.decision",
                                MetricsHelper::PROCEED, 1);
  histograms_.ExpectTotalCount("interstitial.malware_subresource.decision", 2);
  // The suffixed series is an addition, not a replacement: both decisions count in the plain
  // series and again here.
  histograms_.ExpectTotalCount("interstitial.malware_subresource.decision.from_device_v4", 2);
  // A subresource page's actions are its kind's.
  EXPECT_EQ(1, actions_.GetActionCount("MalwareInterstitial.Proceed"));
  // Without earlier visits there is no repeat-visit series.
  histograms_.ExpectTotalCount("interstitial.malware_subresource.decision.repeat_visit", 0);
}

TEST_F(MetricsHelperTest, AHostVisitedBeforeGetsTheRepeatVisitSeries) {
  history::HistoryService history;
  history.AddPage(GURL("https://bad.test/earlier"), base::Time::Now() - base::Hours(1));
  history.AddPage(GURL("https://other.test/"), base::Time::Now() - base::Hours(1));
  auto helper = Make("phishing", "", &history);
  // Only the earlier page on bad.test counts; the visit to other.test does not.
  EXPECT_EQ(1, helper->num_visits());
  helper->RecordUserDecision(MetricsHelper::DONT_PROCEED);
  helper->RecordUserDecision(MetricsHelper::PROCEEDING_DISABLED);
  // SHOW is expected although the test never passes it. With DONT_PROCEED it makes up the total of
  // 2, so PROCEEDING_DISABLED gets no bucket of its own in this series.
  histograms_.ExpectBucketCount("interstitial.phishing.decision.repeat_visit", MetricsHelper::SHOW,
                                1);
  histograms_.ExpectBucketCount("interstitial.phishing.decision.repeat_visit",
                                MetricsHelper::DONT_PROCEED, 1);
  histograms_.ExpectTotalCount("interstitial.phishing.decision.repeat_visit", 2);
  EXPECT_EQ(1, actions_.GetActionCount("PhishingInterstitial.Back"));
  // Phishing pages name more interactions; others only show and advanced.
  helper->RecordUserInteraction(MetricsHelper::SHOW_WHITEPAPER);
  EXPECT_EQ(1, actions_.GetActionCount("PhishingInterstitial.WhitePaper"));
  histograms_.ExpectUniqueSample("interstitial.phishing.interaction",
                                 MetricsHelper::SHOW_WHITEPAPER, 1);
  // The action tester is shared with the phishing helper above, but the names differ by page kind,
  // so the counts below belong to this helper alone.
  auto malware = Make("malware", "", nullptr);
  malware->RecordUserInteraction(MetricsHelper::SHOW_WHITEPAPER);
  malware->RecordUserInteraction(MetricsHelper::SHOW_ADVANCED);
  EXPECT_EQ(0, actions_.GetActionCount("MalwareInterstitial.WhitePaper"));
  EXPECT_EQ(1, actions_.GetActionCount("MalwareInterstitial.Advanced"));
}

}  // namespace
}  // namespace security_interstitials
