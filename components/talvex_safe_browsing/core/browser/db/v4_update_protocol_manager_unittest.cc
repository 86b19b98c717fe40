/*
 * Drives the update manager through a fake network and a mocked clock, so waits of minutes, hours
 * or days pass at once. Tests with a manager make it with Make, hand it list states, advance the
 * clock until a request is pending and feed a reply through Answer. The update callback stores
 * only the number of lists in each parsed answer in answers_, so an empty vector means the
 * callback never ran and a 0 means it ran with no lists. The remaining checks read the manager's
 * own counters and timers.
 */
#include "components/talvex_safe_browsing/core/browser/db/v4_update_protocol_manager.h"

#include <memory>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/test/task_environment.h"
#include "components/talvex_safe_browsing/core/browser/db/test/v4_test_server.h"
#include "gtest/gtest.h"
#include "services/network/public/cpp/url_loader_completion_status.h"
#include "services/network/test/test_url_loader_factory.h"

namespace talvex_safe_browsing {
namespace {

// Undoes base64url so that base::Base64Decode, which expects the standard alphabet and padding,
// accepts the text. A text of 6 characters gets two '=' to reach 8. The checks are EXPECTs, so a
// bad text marks the test failed but still returns whatever was parsed.
FetchThreatListUpdatesRequest DecodeRequest(std::string text) {
  std::replace(text.begin(), text.end(), '-', '+');
  std::replace(text.begin(), text.end(), '_', '/');
  while (text.size() % 4) text.push_back('=');
  std::string bytes;
  EXPECT_TRUE(base::Base64Decode(text, &bytes));
  FetchThreatListUpdatesRequest request;
  EXPECT_TRUE(request.ParseFromString(bytes));
  return request;
}

class V4UpdateProtocolManagerTest : public testing::Test {
 protected:
  // The callback holds a plain pointer to answers_, so the manager must not outlive the fixture.
  // Tests keep it in a local variable, which is destroyed before the fixture's members.
  std::unique_ptr<V4UpdateProtocolManager> Make(bool disable_auto_update = false) {
    return V4UpdateProtocolManager::Create(
        factory_.GetSafeWeakWrapper(), GetV4ProtocolConfig("durezevi", disable_auto_update),
        base::BindRepeating(
            [](std::vector<size_t>* sizes, std::unique_ptr<ListUpdateResponses> responses) {
              sizes->push_back(responses->size());
            },
            &answers_),
        base::BindRepeating([] { return 0; }));
  }

  // One list has a state and the other an empty one, so the request test can show that a list
  // without a state is still asked for.
  std::unique_ptr<StoreStateMap> States() {
    auto states = std::make_unique<StoreStateMap>();
    states->emplace(ListIdentifier(OSX, URL, MALWARE), "malware-state");
    states->emplace(ListIdentifier(ALL_PLATFORMS, URL, SCAM_WEB3), "");
    return states;
  }

  // Needs exactly one pending request and replies to its URL, read back because the manager builds
  // it. The ASSERT leaves only this helper, not the calling test. Running until idle lets the
  // manager handle the reply before the caller checks anything.
  void Answer(const std::string& body, int status = 200) {
    ASSERT_EQ(factory_.NumPending(), 1);
    const GURL url = (*factory_.pending_requests())[0].request.url;
    // Completion status 0 is net::OK, so with a status of 500 the failure comes from the HTTP code
    // alone.
    EXPECT_TRUE(factory_.SimulateResponseForPendingRequest(
        url, network::URLLoaderCompletionStatus(0),
        network::CreateURLResponseHead(static_cast<net::HttpStatusCode>(status)), body));
    task_environment_.RunUntilIdle();
  }

  // Declared first, so it is built before the other members and destroyed after them.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  network::TestURLLoaderFactory factory_;
  std::vector<size_t> answers_;
};

TEST_F(V4UpdateProtocolManagerTest, TheRequestNamesEveryKeptListWithItsState) {
  const FetchThreatListUpdatesRequest request = DecodeRequest(
      V4UpdateProtocolManager::GetBase64SerializedUpdateRequestProto(*States(),
                                                                     GetV4ProtocolConfig("x", false)));
  EXPECT_EQ(request.client().client_id(), "durezevi");
  EXPECT_EQ(request.client().client_version(), "126.2.0.37");
  ASSERT_EQ(request.list_update_requests_size(), 2);
  // Keyed by threat type, so the test does not depend on the order of the lists in the request.
  std::map<ThreatType, std::string> states;
  for (const auto& list : request.list_update_requests()) {
    states[list.threat_type()] = list.state();
    EXPECT_EQ(list.threat_entry_type(), URL);
    EXPECT_EQ(list.constraints().supported_compressions_size(), 2);
  }
  EXPECT_EQ(states[MALWARE], "malware-state");
  EXPECT_EQ(states[SCAM_WEB3], "");
}

TEST_F(V4UpdateProtocolManagerTest, TheFirstUpdateWaitsOneToFiveMinutesAndIsSentOnce) {
  auto manager = Make();
  EXPECT_GE(manager->next_update_interval(), base::Seconds(60));
  EXPECT_LE(manager->next_update_interval(), base::Seconds(300));
  manager->ScheduleNextUpdate(States());
  task_environment_.FastForwardBy(base::Seconds(59));
  EXPECT_EQ(factory_.NumPending(), 0);
  // 59 + 241 = 300 seconds, the top of the random range, so the request must have gone out by now
  // wherever the delay fell.
  task_environment_.FastForwardBy(base::Seconds(241));
  ASSERT_EQ(factory_.NumPending(), 1);
  const network::ResourceRequest& request = (*factory_.pending_requests())[0].request;
  EXPECT_EQ(request.credentials_mode, network::mojom::CredentialsMode::kOmit);
  EXPECT_EQ(request.headers.GetHeader("X-HTTP-Method-Override"), "POST");
  EXPECT_TRUE(manager->has_request_in_flight());
  // Serialized protobuf messages joined end to end parse as one message whose repeated fields are
  // appended, so two one-list bodies make a single answer with two lists.
  Answer(V4TestServer::FixtureBody("TalvexUrlSoceng_full") +
         V4TestServer::FixtureBody("TalvexUrlMalware_full"));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(answers_, std::vector<size_t>{2});
  // The next update waits for the database to ask for it; the server's
  // minimum wait (1800 s in the first fixture) is its interval.
  EXPECT_FALSE(manager->IsUpdateScheduled());
  EXPECT_EQ(manager->next_update_interval(), base::Seconds(1800));
}

TEST_F(V4UpdateProtocolManagerTest, TheServersMinimumWaitIsHeldWithinBounds) {
  auto manager = Make();
  struct Case {
    int64_t seconds;
    base::TimeDelta interval;
  } kCases[] = {{0, base::Seconds(60)},   {59, base::Seconds(60)},
                {61, base::Seconds(61)},  {-5, base::Seconds(60)},
                {10LL * 24 * 3600, base::Hours(24)}};
  // One manager serves all the cases, since each parse sets the interval anew. Ten days is 864000
  // seconds and comes back as 86400, while 0, 59 and -5 all rise to 60.
  for (const Case& c : kCases) {
    FetchThreatListUpdatesResponse response;
    response.mutable_minimum_wait_duration()->set_seconds(c.seconds);
    ListUpdateResponses parsed;
    ASSERT_TRUE(manager->ParseUpdateResponse(response.SerializeAsString(), &parsed));
    EXPECT_EQ(manager->next_update_interval(), c.interval) << c.seconds;
  }
  // Entries missing a list field or the new state are dropped.
  FetchThreatListUpdatesResponse response;
  auto* complete = response.add_list_update_responses();
  complete->set_platform_type(OSX);
  complete->set_threat_entry_type(URL);
  complete->set_threat_type(MALWARE);
  complete->set_new_client_state("s");
  *response.add_list_update_responses() = *complete;
  // Index 1 is the copy. Only its new state is cleared, so that alone explains why one of the two
  // entries is dropped.
  response.mutable_list_update_responses(1)->clear_new_client_state();
  ListUpdateResponses parsed;
  ASSERT_TRUE(manager->ParseUpdateResponse(response.SerializeAsString(), &parsed));
  EXPECT_EQ(parsed.size(), 1u);
}

TEST_F(V4UpdateProtocolManagerTest, FailuresBackOffUpToADayAndA200ResetsThem) {
  auto manager = Make();
  manager->ScheduleNextUpdate(States());
  task_environment_.FastForwardBy(base::Seconds(300));
  const base::TimeDelta kMinimumWaits[] = {base::Minutes(15), base::Minutes(30), base::Hours(1),
                                           base::Hours(2),    base::Hours(4),    base::Hours(8),
                                           base::Hours(16),   base::Hours(24),   base::Hours(24)};
  // Each round fails the pending request, checks that nothing is sent one second before the least
  // wait, then steps on until the retry appears and is left pending for the next round.
  for (size_t failure = 0; failure < std::size(kMinimumWaits); ++failure) {
    Answer("", 500);
    EXPECT_EQ(manager->update_error_count(), failure + 1);
    EXPECT_TRUE(manager->IsUpdateScheduled());
    task_environment_.FastForwardBy(kMinimumWaits[failure] - base::Seconds(1));
    EXPECT_EQ(factory_.NumPending(), 0) << failure;
    // The wait is at most twice the least (and never above a day); minute
    // steps stay well inside the request's 15-minute timeout.
    const base::TimeDelta most = std::min(2 * kMinimumWaits[failure], base::Hours(24));
    // For a least wait of 24 hours, waited starts at 24 h - 1 s, so a single step runs and ends 59
    // seconds past the day, by which time the capped wait must be over.
    for (base::TimeDelta waited = kMinimumWaits[failure] - base::Seconds(1);
         waited <= most && factory_.NumPending() == 0; waited += base::Minutes(1)) {
      task_environment_.FastForwardBy(base::Minutes(1));
    }
    ASSERT_EQ(factory_.NumPending(), 1) << "after failure " << failure;
  }
  // With a multiplier of 128, 15 minutes would become 32 hours, already above the one-day cap.
  EXPECT_EQ(manager->update_back_off_mult(), 128u);
  // A 200 whose body does not parse still resets the back-off, and the
  // database hears an empty answer.
  Answer("\xff\xff");
  EXPECT_EQ(manager->update_error_count(), 0u);
  EXPECT_EQ(manager->update_back_off_mult(), 1u);
  EXPECT_EQ(answers_, std::vector<size_t>{0});
}

TEST_F(V4UpdateProtocolManagerTest, ARequestWithoutAnAnswerTimesOut) {
  auto manager = Make();
  manager->ScheduleNextUpdate(States());
  task_environment_.FastForwardBy(base::Seconds(300));
  ASSERT_TRUE(manager->has_request_in_flight());
  // The request left between 60 and 300 seconds, so its timeout falls between 960 and 1200, and
  // the clock now stands at 1200. At most 240 seconds of the back-off have passed, less than its
  // 15-minute minimum, so the retry is still waiting.
  task_environment_.FastForwardBy(base::Seconds(900));
  EXPECT_FALSE(manager->has_request_in_flight());
  EXPECT_EQ(manager->update_error_count(), 1u);
  EXPECT_TRUE(manager->IsUpdateScheduled());
}

TEST_F(V4UpdateProtocolManagerTest, AnOversizedAnswerIsAFailure) {
  auto manager = Make();
  manager->ScheduleNextUpdate(States());
  task_environment_.FastForwardBy(base::Seconds(300));
  // One byte over the limit with a status of 200. Unlike a small body that does not parse, this
  // counts as an error and the callback does not run.
  Answer(std::string(V4UpdateProtocolManager::kMaxUpdateResponseSize + 1, 'x'));
  EXPECT_TRUE(answers_.empty());
  EXPECT_EQ(manager->update_error_count(), 1u);
  EXPECT_TRUE(manager->IsUpdateScheduled());
}

TEST_F(V4UpdateProtocolManagerTest, WithAutoUpdateDisabledNothingIsSent) {
  auto manager = Make(/*disable_auto_update=*/true);
  manager->ScheduleNextUpdate(States());
  task_environment_.FastForwardBy(base::Hours(48));
  // total_requests counts requests ever made, so one that was sent and already finished would show
  // up too.
  EXPECT_EQ(factory_.total_requests(), 0);
  EXPECT_FALSE(manager->IsUpdateScheduled());
}

}  // namespace
}  // namespace talvex_safe_browsing
