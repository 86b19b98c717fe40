#include "services/network/network_url_loader_factory.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <chrono>
#include <thread>
#include <tuple>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/functional/callback_helpers.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/hostile_test_server.h"
#include "services/network/dns_request_counter.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"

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

// A request held to public addresses reaches no loopback or local one: the
// address known from a literal or a rule is refused before anything is
// sent, and a name the system resolves is refused at the socket, so no
// answer of a name service can point it home. Unheld requests go through.
TEST(NetworkURLLoaderFactoryTest, RequestsHeldToPublicAddressesReachNoLocalOne) {
  base::test::TaskEnvironment task_environment;
  net::test_server::EmbeddedTestServer server;
  std::atomic<int> seen{0};
  server.RegisterRequestHandler(base::BindRepeating(
      [](std::atomic<int>* seen, const net::test_server::HttpRequest& request) {
        ++*seen;
        return Handle(request);
      },
      &seen));
  ASSERT_TRUE(server.Start());
  const std::string port = std::to_string(server.port());
  NetworkURLLoaderFactory::Options loopback;
  loopback.host_resolver_rules["gateway.test"] = "127.0.0.1";
  NetworkURLLoaderFactory::Options open;
  open.allow_non_loopback = true;
  auto loopback_factory = NetworkURLLoaderFactory::Create(loopback);
  auto open_factory = NetworkURLLoaderFactory::Create(open);
  using Policy = ResourceRequest::AddressSpacePolicy;
  struct Case {
    NetworkURLLoaderFactory* factory;
    std::string url;
    Policy policy;
    std::string outcome;
  } cases[] = {
      {loopback_factory.get(), "http://gateway.test:" + port + "/", Policy::kPublicOnly,
       "complete ERR_BLOCKED_BY_PRIVATE_NETWORK_ACCESS_CHECKS"},
      {loopback_factory.get(), "http://127.0.0.1:" + port + "/", Policy::kPublicOnly,
       "complete ERR_BLOCKED_BY_PRIVATE_NETWORK_ACCESS_CHECKS"},
      // Resolved by the system, not by a rule: caught at the socket.
      {open_factory.get(), "http://localhost:" + port + "/", Policy::kPublicOnly,
       "complete ERR_BLOCKED_BY_PRIVATE_NETWORK_ACCESS_CHECKS"},
      {open_factory.get(), "http://ip.localhost:" + port + "/", Policy::kPublicOnly,
       "complete ERR_BLOCKED_BY_PRIVATE_NETWORK_ACCESS_CHECKS"},
      {loopback_factory.get(), "http://gateway.test:" + port + "/", Policy::kAny, "complete OK"},
      {open_factory.get(), "http://localhost:" + port + "/", Policy::kAny, "complete OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const int seen_before = seen;
    ResourceRequest request;
    request.url = GURL(c.url);
    request.address_space_policy = c.policy;
    base::RunLoop run_loop;
    RecordingClient client(run_loop.QuitClosure());
    auto loader = c.factory->CreateLoaderAndStart(
        request, net::MutableNetworkTrafficAnnotationTag(TRAFFIC_ANNOTATION_FOR_TESTS), &client);
    run_loop.Run();
    ASSERT_FALSE(client.events.empty());
    EXPECT_EQ(client.events.back(), c.outcome);
    EXPECT_EQ(seen - seen_before, c.policy == Policy::kAny ? 1 : 0);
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

// Many loads at once through one factory; runs until every one completes.
class LoadBatch {
 public:
  explicit LoadBatch(NetworkURLLoaderFactory* factory) : factory_(factory) {}

  void Add(ResourceRequest request) {
    auto client = std::make_unique<RecordingClient>(
        base::BindOnce(&LoadBatch::OnOneDone, base::Unretained(this)));
    RecordingClient* raw = client.get();
    clients_.push_back(std::move(client));
    loaders_.push_back(factory_->CreateLoaderAndStart(
        request, net::MutableNetworkTrafficAnnotationTag(TRAFFIC_ANNOTATION_FOR_TESTS), raw));
  }
  void Add(const GURL& url, std::string method = "GET") {
    ResourceRequest request;
    request.url = url;
    request.method = std::move(method);
    Add(std::move(request));
  }

  void Run() {
    if (done_ < clients_.size()) run_loop_.Run();
  }
  // The last event of each load ("complete OK", ...), in the order added.
  std::vector<std::string> Completions() const {
    std::vector<std::string> result;
    for (const auto& client : clients_) result.push_back(client->events.back());
    return result;
  }
  const RecordingClient& client(size_t i) const { return *clients_[i]; }

 private:
  void OnOneDone() {
    if (++done_ == clients_.size()) run_loop_.Quit();
  }

  NetworkURLLoaderFactory* factory_;
  std::vector<std::unique_ptr<RecordingClient>> clients_;
  std::vector<std::unique_ptr<URLLoader>> loaders_;
  size_t done_ = 0;
  base::RunLoop run_loop_;
};

TEST(NetworkURLLoaderFactoryTest, SixHundredImagesOfOneHostShareSixConnections) {
  base::test::TaskEnvironment task_environment;
  net::test_server::HostileTestServer server;
  ASSERT_TRUE(server.Start());
  auto factory = NetworkURLLoaderFactory::Create();
  LoadBatch batch(factory.get());
  for (int i = 0; i < 600; ++i) {
    ResourceRequest request;
    // Each answer waits a little, so that loads overlap.
    request.url = server.GetURL("/image" + std::to_string(i) + ".png?delay_ms=2");
    request.resource_type = 4;
    batch.Add(std::move(request));
  }
  batch.Run();
  EXPECT_EQ(std::vector<std::string>(600, "complete OK"), batch.Completions());
  EXPECT_EQ(600u, server.requests().size());
  EXPECT_LE(server.max_open_connections(), 6);
  EXPECT_EQ(6, server.max_concurrent_requests());
  // Kept-alive connections were reused, not reopened per image.
  EXPECT_LE(server.accepted_connections(), 6);
  EXPECT_EQ("/image599.png?delay_ms=2", batch.client(599).body);
}

TEST(NetworkURLLoaderFactoryTest, ConnectionLimitsPerHostAndInAll) {
  base::test::TaskEnvironment task_environment;
  struct Case {
    int per_host;
    int total;
    int hosts;
    int max_in_flight;  // The most requests the server may see at once.
  } cases[] = {
      {6, 256, 1, 6},
      {2, 256, 3, 6},
      // Three hosts of four slots each, but eight in all.
      {4, 8, 3, 8},
      {1, 1, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.per_host << " per host, " << c.total << " in all, "
                                    << c.hosts << " hosts");
    NetworkURLLoaderFactory::Options options;
    options.max_connections_per_host = c.per_host;
    options.max_connections_total = c.total;
    for (int h = 0; h < c.hosts; ++h) {
      options.host_resolver_rules["h" + std::to_string(h) + ".test"] = "127.0.0.1";
    }
    net::test_server::HostileTestServer server;
    ASSERT_TRUE(server.Start());
    auto factory = NetworkURLLoaderFactory::Create(options);
    auto batch = std::make_unique<LoadBatch>(factory.get());
    for (int i = 0; i < 40; ++i) {
      batch->Add(server.GetURL("h" + std::to_string(i % c.hosts) + ".test",
                               "/r" + std::to_string(i) + "?delay_ms=10"));
    }
    batch->Run();
    EXPECT_EQ(std::vector<std::string>(40, "complete OK"), batch->Completions());
    // The limit was reached, not just kept. With room for every host, no
    // connection was closed to open another, so the server's counts are
    // exact. Where the total makes the loader close an idle connection to
    // open one to another host, the server may still count the old
    // connection's answered request while the new one arrives: one more.
    if (c.per_host * c.hosts <= c.total) {
      EXPECT_EQ(c.max_in_flight, server.max_concurrent_requests());
      EXPECT_EQ(c.max_in_flight, server.max_open_connections());
    } else {
      EXPECT_GE(server.max_concurrent_requests(), c.max_in_flight);
      EXPECT_LE(server.max_concurrent_requests(), c.max_in_flight + 1);
    }
  }
}

// The factory itself hands a host no more than its six loads at a time:
// the seventh and eighth go out only once two of the first six have ended,
// and their stall clock starts then. (The transfer library would hold
// them too, but it would time them from their start and fail them
// unsent, at the same moment as the first six.)
TEST(NetworkURLLoaderFactoryTest, AHostsSeventhLoadGoesOutOnlyOnceOneOfItsSixHasEnded) {
  base::test::TaskEnvironment task_environment;
  net::test_server::HostileTestServer server;
  ASSERT_TRUE(server.Start());
  NetworkURLLoaderFactory::Options options;
  options.stall_timeout = base::Milliseconds(600);
  auto factory = NetworkURLLoaderFactory::Create(options);
  const base::TimeTicks start = base::TimeTicks::Now();
  std::vector<base::TimeDelta> ended(8);
  std::vector<std::unique_ptr<RecordingClient>> clients;
  std::vector<std::unique_ptr<URLLoader>> loaders;
  base::RunLoop run_loop;
  size_t done = 0;
  for (size_t i = 0; i < ended.size(); ++i) {
    clients.push_back(std::make_unique<RecordingClient>(base::BindLambdaForTesting([&, i] {
      ended[i] = base::TimeTicks::Now() - start;
      if (++done == ended.size()) {
        run_loop.Quit();
      }
    })));
    ResourceRequest request;
    request.url = server.GetURL("/silent?n=" + std::to_string(i));
    loaders.push_back(factory->CreateLoaderAndStart(
        request, net::MutableNetworkTrafficAnnotationTag(TRAFFIC_ANNOTATION_FOR_TESTS),
        clients.back().get()));
  }
  run_loop.Run();
  std::vector<std::string> order;
  for (const auto& request : server.requests()) {
    order.push_back(request.target);
  }
  // Every load reached the server, the last two after the first six.
  ASSERT_EQ(order.size(), 8u);
  std::vector<std::string> first_six(order.begin(), order.begin() + 6);
  std::sort(first_six.begin(), first_six.end());
  EXPECT_EQ(first_six, (std::vector<std::string>{"/silent?n=0", "/silent?n=1", "/silent?n=2",
                                                 "/silent?n=3", "/silent?n=4", "/silent?n=5"}));
  for (size_t i = 0; i < ended.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(clients[i]->events.back(), "complete ERR_TIMED_OUT");
    // Each stalled for its whole timeout once it was on the wire.
    EXPECT_GE(ended[i], (i < 6 ? 1 : 2) * options.stall_timeout);
  }
}

// A reader that pauses is no stalled server: a load whose reader pauses
// at its response head for five stall timeouts is not failed, and ends
// with all its body once resumed.
TEST(NetworkURLLoaderFactoryTest, APausedLoadIsNeverFailedAsStalled) {
  base::test::TaskEnvironment task_environment;
  net::test_server::HostileTestServer server;
  ASSERT_TRUE(server.Start());
  NetworkURLLoaderFactory::Options options;
  options.stall_timeout = base::Milliseconds(300);
  auto factory = NetworkURLLoaderFactory::Create(options);
  base::RunLoop run_loop;
  std::unique_ptr<URLLoader> loader;
  base::TimeTicks paused;
  class PausingClient : public RecordingClient {
   public:
    PausingClient(base::OnceClosure done, base::RepeatingClosure on_response)
        : RecordingClient(std::move(done)), on_response_(std::move(on_response)) {}
    void OnReceiveResponse(mojom::URLResponseHeadPtr head) override {
      RecordingClient::OnReceiveResponse(std::move(head));
      on_response_.Run();
    }

   private:
    base::RepeatingClosure on_response_;
  } client(run_loop.QuitClosure(), base::BindLambdaForTesting([&] {
             loader->PauseReadingBodyFromNet();
             paused = base::TimeTicks::Now();
             base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
                 FROM_HERE, base::BindLambdaForTesting([&] { loader->ResumeReadingBodyFromNet(); }),
                 options.stall_timeout * 5);
           }));
  ResourceRequest request;
  request.url = server.GetURL("/dribble?bytes=4&interval_ms=50");
  loader = factory->CreateLoaderAndStart(
      request, net::MutableNetworkTrafficAnnotationTag(TRAFFIC_ANNOTATION_FOR_TESTS), &client);
  run_loop.Run();
  EXPECT_EQ(client.events.back(), "complete OK");
  EXPECT_EQ(client.body, "xxxx");
  ASSERT_FALSE(paused.is_null());
  EXPECT_GE(base::TimeTicks::Now() - paused, options.stall_timeout * 5);
}

TEST(NetworkURLLoaderFactoryTest, QueuedRequestsGoByPriorityThenStartOrder) {
  base::test::TaskEnvironment task_environment;
  net::test_server::HostileTestServer server;
  ASSERT_TRUE(server.Start());
  NetworkURLLoaderFactory::Options options;
  options.max_connections_per_host = 1;
  auto factory = NetworkURLLoaderFactory::Create(options);
  LoadBatch batch(factory.get());
  // The first holds the only connection while the others queue.
  batch.Add(server.GetURL("/first?delay_ms=300"));
  const std::vector<std::tuple<std::string, net::RequestPriority>> queued = {
      {"/low", net::LOW},          {"/lowest", net::LOWEST},   {"/highest-a", net::HIGHEST},
      {"/medium", net::MEDIUM},    {"/highest-b", net::HIGHEST}, {"/idle", net::IDLE},
  };
  for (const auto& [path, priority] : queued) {
    ResourceRequest request;
    request.url = server.GetURL(path);
    request.priority = priority;
    batch.Add(std::move(request));
  }
  // An image without a priority of its own queues as the lowest.
  ResourceRequest image;
  image.url = server.GetURL("/image");
  image.resource_type = 4;
  batch.Add(std::move(image));
  batch.Run();
  std::vector<std::string> order;
  for (const auto& request : server.requests()) order.push_back(request.target);
  EXPECT_EQ((std::vector<std::string>{"/first?delay_ms=300", "/highest-a", "/highest-b", "/medium",
                                      "/low", "/lowest", "/image", "/idle"}),
            order);
  // One kept-alive connection served them all.
  EXPECT_EQ(1, server.accepted_connections());
}

TEST(NetworkURLLoaderFactoryTest, AResetConnectionIsRetriedOnceForIdempotentRequestsOnly) {
  base::test::TaskEnvironment task_environment;
  net::test_server::HostileTestServer server;
  ASSERT_TRUE(server.Start());
  auto factory = NetworkURLLoaderFactory::Create();
  struct Case {
    std::string method;
    std::string target;
    std::string completion;
    int requests_seen;
  } cases[] = {
      {"GET", "/reset?times=1", "complete OK", 2},
      {"HEAD", "/reset?times=1&head", "complete OK", 2},
      {"PUT", "/reset?times=1&put", "complete OK", 2},
      // Only one second try.
      {"GET", "/reset?times=2", "complete ERR_CONNECTION_RESET", 2},
      // Never sent twice.
      {"POST", "/reset?times=1&post", "complete ERR_CONNECTION_RESET", 1},
      {"PATCH", "/reset?times=1&patch", "complete ERR_CONNECTION_RESET", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + c.target);
    ResourceRequest request;
    request.url = server.GetURL(c.target);
    request.method = c.method;
    if (c.method == "POST" || c.method == "PUT" || c.method == "PATCH") {
      request.request_body = ResourceRequestBody::CreateFromBytes("form=1");
    }
    LoadBatch batch(factory.get());
    batch.Add(std::move(request));
    batch.Run();
    EXPECT_EQ(std::vector<std::string>{c.completion}, batch.Completions());
    EXPECT_EQ(c.requests_seen, server.RequestCount(c.target));
  }
}

TEST(NetworkURLLoaderFactoryTest, ABodyThatStopsArrivingTimesOut) {
  base::test::TaskEnvironment task_environment;
  net::test_server::HostileTestServer server;
  ASSERT_TRUE(server.Start());
  struct Case {
    int stall_ms;
    std::string target;
    std::string completion;
    std::string body;
  } cases[] = {
      // A byte every 300 ms never makes a 100 ms stall: the load fails
      // after the first byte's wait, with what had come.
      {100, "/dribble?bytes=5&interval_ms=300", "complete ERR_TIMED_OUT", ""},
      {1000, "/dribble?bytes=3&interval_ms=400", "complete OK", "xxx"},
      // An answer that never begins.
      {200, "/silent", "complete ERR_TIMED_OUT", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    NetworkURLLoaderFactory::Options options;
    options.stall_timeout = base::Milliseconds(c.stall_ms);
    auto factory = NetworkURLLoaderFactory::Create(options);
    LoadBatch batch(factory.get());
    const base::TimeTicks start = base::TimeTicks::Now();
    batch.Add(server.GetURL(c.target));
    batch.Run();
    EXPECT_EQ(c.completion, batch.Completions()[0]);
    EXPECT_EQ(c.body, batch.client(0).body);
    if (c.completion == "complete ERR_TIMED_OUT") {
      const base::TimeDelta took = base::TimeTicks::Now() - start;
      EXPECT_GE(took, base::Milliseconds(c.stall_ms));
      EXPECT_LT(took, base::Milliseconds(c.stall_ms) + base::Seconds(2));
    }
  }
}

// A test on mock time leaps its clock ahead while its thread waits: loads
// that are getting bytes in real time must not count that as a stall
// (they did, and failed with ERR_TIMED_OUT one run in two, wherever a
// page's loads were in flight when the clock leapt).
TEST(NetworkURLLoaderFactoryTest, AMockClockLeapingAheadStallsNoLiveLoad) {
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  net::test_server::HostileTestServer server;
  ASSERT_TRUE(server.Start());
  NetworkURLLoaderFactory::Options options;
  options.stall_timeout = base::Seconds(2);
  auto factory = NetworkURLLoaderFactory::Create(options);
  LoadBatch batch(factory.get());
  batch.Add(server.GetURL("/dribble?bytes=4&interval_ms=150"));
  batch.Add(server.GetURL("/dribble?bytes=2&interval_ms=300"));
  // Every 20 ms of real time the test's clock jumps a minute ahead while
  // the bytes come in.
  base::RepeatingClosure leap;
  leap = base::BindLambdaForTesting([&] {
    base::PlatformThread::Sleep(base::Milliseconds(20));
    task_environment.AdvanceClock(base::Minutes(1));
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE, leap);
  });
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE, leap);
  const base::TimeTicks start = base::TimeTicks::Now();
  batch.Run();
  EXPECT_EQ((std::vector<std::string>{"complete OK", "complete OK"}), batch.Completions());
  EXPECT_EQ("xxxx", batch.client(0).body);
  EXPECT_EQ("xx", batch.client(1).body);
  // The clock did leap while the loads were on the wire.
  EXPECT_GT(base::TimeTicks::Now() - start, options.stall_timeout);
}

// While a load is on the wire the process is not idle: a test's mock clock
// does not leap to its next timer (a page's frame timer, say) and on to the
// loader's own timeout while a real-time peer is still answering. It did,
// and a page's script load failed with ERR_TIMED_OUT on a loaded machine.
// A peer that stays quiet lets the clock move again, so the timeout still
// ends a load that never gets an answer.
TEST(NetworkURLLoaderFactoryTest, AMockClockWaitsForALivePeerButNotForASilentOne) {
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  net::test_server::HostileTestServer server;
  ASSERT_TRUE(server.Start());
  auto factory = NetworkURLLoaderFactory::Create();
  // A frame's timer: always a wake-up a little ahead on the mock clock.
  base::RepeatingClosure frame;
  frame = base::BindLambdaForTesting([&] {
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE, frame,
                                                                    base::Milliseconds(16));
  });
  frame.Run();
  struct Case {
    const char* target;
    int expected_error;
    const char* body;
  } cases[] = {
      // About 1.2 s of real time, byte by byte.
      {"/dribble?bytes=4&interval_ms=300", net::OK, "xxxx"},
      {"/silent", net::ERR_TIMED_OUT, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    auto request = std::make_unique<ResourceRequest>();
    request->url = server.GetURL(c.target);
    request->credentials_mode = mojom::CredentialsMode::kOmit;
    auto loader = SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
    loader->SetTimeoutDuration(base::Seconds(60));
    base::RunLoop run_loop;
    std::string body;
    loader->DownloadToString(factory.get(),
                             base::BindLambdaForTesting([&](std::optional<std::string> got) {
                               body = got.value_or("");
                               run_loop.Quit();
                             }),
                             1 << 20);
    run_loop.Run();
    EXPECT_EQ(c.expected_error, loader->NetError());
    EXPECT_EQ(c.body, body);
  }
}

TEST(NetworkURLLoaderFactoryTest, TheDefaultTimeoutsAreThirtySeconds) {
  const NetworkURLLoaderFactory::Options options;
  EXPECT_EQ(base::Seconds(30), options.stall_timeout);
  EXPECT_EQ(base::Seconds(30), options.connect_timeout);
  EXPECT_EQ(6, options.max_connections_per_host);
  EXPECT_EQ(256, options.max_connections_total);
}

TEST(NetworkURLLoaderFactoryTest, ASlowlyAcceptingServerStillServesEveryRequest) {
  base::test::TaskEnvironment task_environment;
  net::test_server::HostileTestServer::Options server_options;
  server_options.accept_delay = std::chrono::milliseconds(50);
  server_options.backlog = 1;
  net::test_server::HostileTestServer server(server_options);
  ASSERT_TRUE(server.Start());
  auto factory = NetworkURLLoaderFactory::Create();
  LoadBatch batch(factory.get());
  for (int i = 0; i < 60; ++i) batch.Add(server.GetURL("/r" + std::to_string(i)));
  batch.Run();
  EXPECT_EQ(std::vector<std::string>(60, "complete OK"), batch.Completions());
  EXPECT_LE(server.max_open_connections(), 6);
}

}  // namespace
}  // namespace network

namespace network {
namespace {

// FNV-1a over a body: what the upload server answers with.
uint64_t UploadFingerprint(std::string_view data) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : data) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

std::unique_ptr<net::test_server::HttpResponse> HandleUpload(
    const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  if (request.GetURL().path() == "/again") {
    response->set_code(307);
    response->AddCustomHeader("Location", "/upload");
    return response;
  }
  auto length = request.headers.find("Content-Length");
  response->set_content(request.method_string + " " + std::to_string(request.content.size()) +
                        " " + std::to_string(UploadFingerprint(request.content)) + " " +
                        (length == request.headers.end() ? "-" : length->second));
  return response;
}

// A body of more than 32 MiB made of a file range between two texts reaches
// the server whole and in order, read from the file as it is sent; a 307
// sends it again from its start. A file gone before the send, or a body
// over the factory's bound, fails the load with its own error.
TEST(NetworkURLLoaderFactoryTest, AFileBackedBodyIsSentFromItsFile) {
  base::test::TaskEnvironment task_environment;
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(&HandleUpload));
  ASSERT_TRUE(server.Start());
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath file = dir.GetPath().Append("big.bin");
  std::string content(40 * 1024 * 1024 + 17, '\0');
  uint64_t state = 88172645463325252ull;
  for (char& c : content) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    c = static_cast<char>(state);
  }
  ASSERT_TRUE(base::WriteFile(file, content));
  const std::string whole = "--head\r\n" + content + "\r\n--tail--\r\n";
  const std::string answer = std::to_string(whole.size()) + " " +
                             std::to_string(UploadFingerprint(whole)) + " " +
                             std::to_string(whole.size());
  content.clear();

  auto make_body = [&](const base::FilePath& path) {
    auto body = base::MakeRefCounted<ResourceRequestBody>();
    body->AppendBytes("--head\r\n");
    body->AppendFileRange(path, 0, 40 * 1024 * 1024 + 17);
    body->AppendBytes("\r\n--tail--\r\n");
    return body;
  };
  struct Case {
    std::string method;
    std::string path;
    base::FilePath file;
    uint64_t max_upload_size;
    std::string completion;
    std::string body;
  } cases[] = {
      {"POST", "/upload", file, NetworkURLLoaderFactory::Options().max_upload_size,
       "complete OK", "POST " + answer},
      {"PUT", "/upload", file, NetworkURLLoaderFactory::Options().max_upload_size, "complete OK",
       "PUT " + answer},
      {"POST", "/again", file, NetworkURLLoaderFactory::Options().max_upload_size, "complete OK",
       "POST " + answer},
      {"POST", "/upload", dir.GetPath().Append("gone.bin"),
       NetworkURLLoaderFactory::Options().max_upload_size, "complete ERR_FILE_NOT_FOUND", ""},
      {"POST", "/upload", file, whole.size() - 1, "complete ERR_FILE_TOO_BIG", ""},
      {"POST", "/upload", file, whole.size(), "complete OK", "POST " + answer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path + " " + c.file.value());
    NetworkURLLoaderFactory::Options options;
    options.max_upload_size = c.max_upload_size;
    auto factory = NetworkURLLoaderFactory::Create(options);
    LoadBatch batch(factory.get());
    ResourceRequest request;
    request.method = c.method;
    request.url = server.GetURL(c.path);
    request.headers.SetHeader("Content-Type", "application/octet-stream");
    request.request_body = make_body(c.file);
    batch.Add(std::move(request));
    batch.Run();
    EXPECT_EQ(c.completion, batch.Completions()[0]);
    EXPECT_EQ(c.body, batch.client(0).body);
  }
}

}  // namespace
}  // namespace network

namespace network {
namespace {

// Accepts one connection and reads its request slowly: `slow_bytes` of it
// a piece every 50 ms, the rest at once, then answers "ok".
class SlowReadingServer {
 public:
  explicit SlowReadingServer(size_t slow_bytes) : slow_bytes_(slow_bytes) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~SlowReadingServer() {
    shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }
  int port() const { return port_; }

 private:
  void Serve() {
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    timeval timeout{10, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    std::string request;
    std::vector<char> piece(256 * 1024);
    size_t expected = std::string::npos;
    while (expected == std::string::npos || request.size() < expected) {
      if (request.size() < slow_bytes_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      const ssize_t got = recv(connection, piece.data(), piece.size(), 0);
      if (got <= 0) break;
      request.append(piece.data(), static_cast<size_t>(got));
      const size_t head_end = request.find("\r\n\r\n");
      const size_t length_at = request.find("Content-Length: ");
      if (expected == std::string::npos && head_end != std::string::npos &&
          length_at != std::string::npos && length_at < head_end) {
        expected = head_end + 4 + std::stoul(request.substr(length_at + 16));
      }
    }
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
    close(connection);
  }

  const size_t slow_bytes_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// A server that takes its time reading a large upload is no stalled server:
// each piece the loader sends counts as progress, so the load outlives the
// stall timeout many times over.
TEST(NetworkURLLoaderFactoryTest, ABodyStillBeingSentIsNoStall) {
  base::test::TaskEnvironment task_environment;
  // Well past what the kernel buffers on both sides, read over about 3 s.
  SlowReadingServer server(/*slow_bytes=*/16 * 1024 * 1024);
  ASSERT_NE(0, server.port());
  NetworkURLLoaderFactory::Options options;
  options.stall_timeout = base::Milliseconds(800);
  auto factory = NetworkURLLoaderFactory::Create(options);
  LoadBatch batch(factory.get());
  ResourceRequest request;
  request.method = "POST";
  request.url = GURL("http://127.0.0.1:" + std::to_string(server.port()) + "/upload");
  request.request_body =
      ResourceRequestBody::CreateFromBytes(std::string(24 * 1024 * 1024, 'u'));
  const base::TimeTicks start = base::TimeTicks::Now();
  batch.Add(std::move(request));
  batch.Run();
  EXPECT_EQ("complete OK", batch.Completions()[0]);
  EXPECT_EQ("ok", batch.client(0).body);
  EXPECT_GT(base::TimeTicks::Now() - start, options.stall_timeout);
}

}  // namespace
}  // namespace network
