#include "components/talvex_safe_browsing/core/browser/realtime/url_lookup_service_base.h"

#include <memory>
#include <string>

#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/talvex_safe_browsing/core/browser/realtime/test/real_time_lookup_test_server.h"
#include "components/talvex_safe_browsing/core/browser/verdict_cache_manager.h"
#include "gtest/gtest.h"
#include "components/talvex_safe_browsing/core/browser/test/test_content_settings.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/url_loader_completion_status.h"
#include "services/network/test/test_url_loader_factory.h"

namespace talvex_safe_browsing {
namespace {

constexpr char kLookupUrl[] = "https://lookup.test/safebrowsing/clientreport/realtime";

class TestLookupService : public RealTimeUrlLookupServiceBase {
 public:
  using RealTimeUrlLookupServiceBase::RealTimeUrlLookupServiceBase;
  bool CanPerformFullURLLookup() const override { return true; }
  bool CanCheckSubresourceURL() const override { return false; }
  bool CanCheckSafeBrowsingDb() const override { return true; }
  bool CanCheckSafeBrowsingHighConfidenceAllowlist() const override { return true; }
  std::string GetMetricSuffix() const override { return ".Consumer"; }
  bool CanSendRTSampleRequest() const override { return false; }

 protected:
  GURL GetRealTimeLookupUrl() const override { return GURL(kLookupUrl); }
  net::NetworkTrafficAnnotationTag GetTrafficAnnotationTag() const override {
    return TRAFFIC_ANNOTATION_FOR_TESTS;
  }
  bool CanSendPageLoadToken() const override { return true; }
  bool ShouldIncludeCredentials() const override { return false; }
};

struct Answer {
  bool successful;
  bool cached;
  std::unique_ptr<RTLookupResponse> response;
};

// Mock time against a canned peer: the time-out and the backoff periods are
// what is tried here; the loopback stand-in serves the browser-level tests.
class RealTimeUrlLookupServiceBaseTest : public testing::Test {
 protected:
  Answer Lookup(const std::string& url) {
    base::test::TestFuture<bool, bool, std::unique_ptr<RTLookupResponse>> answer;
    service_.StartLookup(GURL(url), GURL(), true, RTLookupRequestCallback(),
                         answer.GetCallback(), base::SequencedTaskRunner::GetCurrentDefault());
    auto [successful, cached, response] = answer.Take();
    return {successful, cached, std::move(response)};
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  network::TestURLLoaderFactory network_;
  TestContentSettings content_settings_;
  VerdictCacheManager cache_{nullptr, content_settings_.map()};
  TestLookupService service_{network_.GetSafeWeakWrapper(), &cache_,
                             TestLookupService::UserPopulationProvider(), nullptr};
};

TEST_F(RealTimeUrlLookupServiceBaseTest, AnAnswerIsCachedAndTheNextLookupAsksNobody) {
  network_.AddResponse(kLookupUrl, RealTimeLookupTestServer::FixtureBody("rt_malware"));
  Answer first = Lookup("https://user:pw@rt-malware.test/page#frag");
  EXPECT_TRUE(first.successful);
  EXPECT_FALSE(first.cached);
  ASSERT_EQ(2, first.response->threat_infos_size());
  base::RunLoop().RunUntilIdle();  // The verdict is stored after the answer.
  network_.ClearResponses();
  Answer second = Lookup("https://rt-malware.test/another");
  EXPECT_TRUE(second.successful);
  EXPECT_TRUE(second.cached);
  ASSERT_EQ(1, second.response->threat_infos_size());
  EXPECT_EQ(RTLookupResponse::ThreatInfo::DANGEROUS, second.response->threat_infos(0).verdict_type());
  EXPECT_EQ(0, network_.NumPending());
}

TEST_F(RealTimeUrlLookupServiceBaseTest, FailuresBackOffAndANetworkChangeDoesNotCount) {
  network_.AddResponse(GURL(kLookupUrl), nullptr, "",
                       network::URLLoaderCompletionStatus(net::ERR_NETWORK_CHANGED));
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(Lookup("https://a.test/").successful);
  }
  EXPECT_FALSE(service_.IsInBackoffMode());
  network_.ClearResponses();
  // An unparsable 200 is an error too.
  network_.AddResponse(kLookupUrl, "\xff\xff not a message");
  EXPECT_FALSE(Lookup("https://a.test/").successful);
  network_.ClearResponses();
  network_.AddResponse(kLookupUrl, "", net::HTTP_SERVICE_UNAVAILABLE);
  EXPECT_FALSE(Lookup("https://a.test/").successful);
  EXPECT_FALSE(service_.IsInBackoffMode());
  EXPECT_FALSE(Lookup("https://a.test/").successful);
  EXPECT_TRUE(service_.IsInBackoffMode());
  task_environment_.FastForwardBy(base::Seconds(300));
  EXPECT_FALSE(service_.IsInBackoffMode());
}

TEST_F(RealTimeUrlLookupServiceBaseTest, AServerThatDoesNotAnswerTimesOutAsAnError) {
  base::test::TestFuture<bool, bool, std::unique_ptr<RTLookupResponse>> answer;
  service_.StartLookup(GURL("https://slow.test/"), GURL(), true, RTLookupRequestCallback(),
                       answer.GetCallback(), base::SequencedTaskRunner::GetCurrentDefault());
  EXPECT_EQ(1, network_.NumPending());
  task_environment_.FastForwardBy(RealTimeUrlLookupServiceBase::kRequestTimeout);
  ASSERT_TRUE(answer.IsReady());
  EXPECT_FALSE(std::get<0>(answer.Get()));
}

}  // namespace
}  // namespace talvex_safe_browsing
