#include "services/network/network_url_loader_factory.h"

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "services/network/dns_request_counter.h"
#include "services/network/public/cpp/resource_request.h"

namespace network {
namespace {

// A client that records the order of events.
class RecordingClient : public URLLoaderClient {
 public:
  explicit RecordingClient(base::OnceClosure done) : done_(std::move(done)) {}
  void OnReceiveRedirect(const net::RedirectInfo& info, mojom::URLResponseHeadPtr) override {
    events.push_back("redirect " + info.new_url.path());
  }
  void OnReceiveResponse(mojom::URLResponseHeadPtr head) override {
    events.push_back("response " + std::to_string(head->headers->response_code()));
  }
  void OnReceiveData(std::string_view data) override { body += data; }
  void OnComplete(const URLLoaderCompletionStatus& status) override {
    events.push_back("complete " + net::ErrorToShortString(status.error_code));
    std::move(done_).Run();
  }
  std::vector<std::string> events;
  std::string body;

 private:
  base::OnceClosure done_;
};

std::unique_ptr<net::test_server::HttpResponse> Handle(const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  if (request.GetURL().path() == "/see-other") {
    response->set_code(303);
    response->AddCustomHeader("Location", "/method");
    return response;
  }
  response->set_content(request.method_string + " " + request.content);
  return response;
}

TEST(NetworkURLLoaderFactoryTest, SeeOtherTurnsPostIntoGet) {
  base::test::TaskEnvironment task_environment;
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(&Handle));
  ASSERT_TRUE(server.Start());
  auto factory = NetworkURLLoaderFactory::Create();

  ResourceRequest request;
  request.method = "POST";
  request.url = server.GetURL("/see-other");
  request.request_body = ResourceRequestBody::CreateFromBytes("data");
  base::RunLoop run_loop;
  RecordingClient client(run_loop.QuitClosure());
  auto loader = factory->CreateLoaderAndStart(
      request, net::MutableNetworkTrafficAnnotationTag(TRAFFIC_ANNOTATION_FOR_TESTS), &client);
  run_loop.Run();
  EXPECT_EQ((std::vector<std::string>{"redirect /method", "response 200", "complete OK"}),
            client.events);
  EXPECT_EQ("GET ", client.body);
}

TEST(NetworkURLLoaderFactoryTest, HostNamesResolvedAreCountedUntilRead) {
  base::test::TaskEnvironment task_environment;
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(&Handle));
  ASSERT_TRUE(server.Start());
  NetworkURLLoaderFactory::Options options;
  options.host_resolver_rules["api.test"] = "127.0.0.1";
  auto factory = NetworkURLLoaderFactory::Create(options);
  DnsRequestCounter::GetInstance()->TakeCounts();  // What earlier tests resolved.
  const std::string port = std::to_string(server.port());
  struct Case {
    std::string url;
    uint64_t resolved;
  } cases[] = {
      {"http://api.test:" + port + "/", 1},
      {"http://localhost:" + port + "/", 1},
      {"http://127.0.0.1:" + port + "/", 0},
      // The redirect's target is a second request of the same name.
      {"http://api.test:" + port + "/see-other", 2},
      // Refused before any resolution.
      {"http://elsewhere.test:" + port + "/", 0},
  };
  for (const Case& c : cases) {
    ResourceRequest request;
    request.url = GURL(c.url);
    base::RunLoop run_loop;
    RecordingClient client(run_loop.QuitClosure());
    auto loader = factory->CreateLoaderAndStart(
        request, net::MutableNetworkTrafficAnnotationTag(TRAFFIC_ANNOTATION_FOR_TESTS), &client);
    run_loop.Run();
    const DnsRequestCounts counts = DnsRequestCounter::GetInstance()->TakeCounts();
    EXPECT_EQ(c.resolved, counts.total) << c.url;
    // No resolution here goes over DNS-over-HTTPS.
    EXPECT_EQ(0u, counts.upgraded) << c.url;
  }
}

TEST(NetworkURLLoaderFactoryTest, InvalidRequestsFailAsynchronously) {
  base::test::TaskEnvironment task_environment;
  auto factory = NetworkURLLoaderFactory::Create();
  for (const auto& [url, method, error] :
       std::vector<std::tuple<std::string, std::string, int>>{
           {"not a url", "GET", net::ERR_INVALID_URL},
           {"file:///etc/passwd", "GET", net::ERR_UNKNOWN_URL_SCHEME},
           {"http://127.0.0.1:1/", "GE T", net::ERR_METHOD_NOT_SUPPORTED},
           {"http://198.51.100.7/", "GET", net::ERR_NETWORK_ACCESS_DENIED},
       }) {
    ResourceRequest request;
    request.url = GURL(url);
    request.method = method;
    base::RunLoop run_loop;
    RecordingClient client(run_loop.QuitClosure());
    auto loader = factory->CreateLoaderAndStart(
        request, net::MutableNetworkTrafficAnnotationTag(TRAFFIC_ANNOTATION_FOR_TESTS), &client);
    EXPECT_TRUE(client.events.empty());
    run_loop.Run();
    EXPECT_EQ(std::vector<std::string>{"complete " + net::ErrorToShortString(error)}, client.events)
        << url;
  }
}

}  // namespace
}  // namespace network
