/*
 * Runs the client against an embedded HTTP server and checks what arrives there. The fixture's
 * handler records each request's body, authorization and cookie presence under a lock, and the
 * tests read a copy through Received_(). One test follows an accepted event from the call to the
 * parsed JSON body; the other tries settings that each lack one requirement, then a client that
 * was shut down, and expects no request.
 */
#include "components/enterprise/connectors/realtime_reporting_client.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"

namespace enterprise_connectors {
namespace {

// The organisation's reporting endpoint on the loopback server.
class ReportingClientTest : public testing::Test {
 protected:
  void SetUp() override {
    // The handler has to be registered before Start(), and the endpoint URL can be built only
    // after it, once the server has its port.
    server_.RegisterRequestHandler(base::BindRepeating(
        [](ReportingClientTest* self, const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          // The embedded server calls this handler on its own thread while the test body runs on
          // the main one.
          std::lock_guard<std::mutex> hold(self->lock_);
          auto authorization = request.headers.find("Authorization");
          self->received_.push_back(
              {request.content,
               authorization == request.headers.end() ? "" : authorization->second,
               request.headers.count("Cookie") > 0});
          // 200 KiB is above the client's 64 KiB limit (204800 against 65536 bytes), so the
          // download is cut short and the completion callback must still run.
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          // An answer larger than the client reads.
          response->set_content(std::string(200 * 1024, 'x'));
          return response;
        },
        base::Unretained(this)));
    ASSERT_TRUE(server_.Start());
    settings_.reporting_url = server_.GetURL("/v1/events");
    // Enabling the interstitial name matters for the shutdown check: the refusal there can then
    // come only from the missing factory.
    settings_.enabled_event_names = {"urlFilteringInterstitialEvent",
                                     RealtimeReportingClient::kInterstitialEvent};
    settings_.dm_token = "dm-secret-1";
  }

  // The handler writes `received_`, declared after the server.
  ~ReportingClientTest() override { server_.ShutdownAndWaitUntilComplete(); }

  struct Received {
    std::string body;
    std::string authorization;
    bool had_cookie;
  };
  std::vector<Received> Received_() {
    std::lock_guard<std::mutex> hold(lock_);
    return received_;
  }

  // Members are destroyed in reverse order, so the task environment comes first to outlive the
  // client and its loaders.
  base::test::TaskEnvironment task_environment_;
  net::test_server::EmbeddedTestServer server_;
  std::mutex lock_;
  std::vector<Received> received_;
  ReportingSettings settings_;
  RealtimeReportingClient client_{network::NetworkURLLoaderFactory::Create()};
};

TEST_F(ReportingClientTest, AnEnabledEventIsUploadedWithTheTokenAndAnOversizedAnswerIsCut) {
  base::Value::Dict event;
  event.Set("url", "https://policy-warn.test/");
  event.Set("clickedThrough", false);
  ASSERT_TRUE(client_.ReportRealtimeEvent("urlFilteringInterstitialEvent", settings_,
                                          std::move(event),
                                          base::Time::FromMillisecondsSinceUnixEpoch(1000)));
  // The upload is asynchronous, so the test waits for the count. The handler stores the request
  // before it answers, so the record is there once the answer has come.
  ASSERT_TRUE(base::test::RunUntil([this] { return client_.uploads_answered() == 1; }));
  const std::vector<Received> received = Received_();
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ("DMToken token=dm-secret-1", received[0].authorization);
  EXPECT_FALSE(received[0].had_cookie);
  // The token goes in the header only.
  EXPECT_EQ(std::string::npos, received[0].body.find("dm-secret-1"));
  std::optional<base::Value> body = base::JSONReader::Read(received[0].body);
  ASSERT_TRUE(body && body->is_dict());
  const base::Value::List* events = body->GetDict().FindList("events");
  ASSERT_TRUE(events && events->size() == 1u);
  const base::Value::Dict& wrapped = (*events)[0].GetDict();
  EXPECT_EQ(1000.0, wrapped.FindDouble("time").value_or(0));
  const base::Value::Dict* fields = wrapped.FindDict("urlFilteringInterstitialEvent");
  ASSERT_TRUE(fields);
  EXPECT_EQ("https://policy-warn.test/", *fields->FindString("url"));
}

TEST_F(ReportingClientTest, NothingGoesWithoutAnEnabledNameAnEndpointOrAToken) {
  // Each copy breaks one condition and leaves the others valid, so a false result points to that
  // single check.
  ReportingSettings no_name = settings_;
  no_name.enabled_event_names = {"otherEvent"};
  ReportingSettings no_url = settings_;
  no_url.reporting_url = GURL();
  ReportingSettings no_token = settings_;
  no_token.dm_token.clear();
  for (const ReportingSettings* settings : {&no_name, &no_url, &no_token}) {
    EXPECT_FALSE(client_.ReportRealtimeEvent("urlFilteringInterstitialEvent", *settings,
                                             base::Value::Dict(), base::Time::Now()));
  }
  // A shut-down client sends nothing either.
  client_.Shutdown();
  EXPECT_FALSE(client_.ReportSecurityInterstitialEvent(settings_, GURL("https://a.test/"),
                                                       "MALWARE", 0, false));
  // Runs the tasks already queued here, so that an upload started by mistake gets a chance to go
  // out before the list is read.
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(Received_().empty());
}

}  // namespace
}  // namespace enterprise_connectors
