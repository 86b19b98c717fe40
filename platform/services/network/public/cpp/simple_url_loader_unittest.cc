/*
 * Tests SimpleURLLoader in two settings. The first fixture sends real HTTP requests to an embedded
 * server whose handler picks a response by path and records each request, so tests can check both
 * the caller's result and what the server saw. The second uses a scripted factory, where a test
 * decides when a load fails and how the body is cut up. Results come through callbacks, so each
 * test runs the message loop before it checks them.
 */
#include "services/network/public/cpp/simple_url_loader.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader_stream_consumer.h"
#include "services/network/test/test_url_loader_factory.h"

namespace network {
namespace {

using net::test_server::BasicHttpResponse;
using net::test_server::ChunkedHttpResponse;
using net::test_server::HttpRequest;
using net::test_server::HttpResponse;

// Records what the server saw; written on server threads.
struct SeenRequests {
  // Hold this for each access to requests, in the tests as well as in the handler.
  std::mutex lock;
  std::vector<HttpRequest> requests;
};

// Answers by path alone and records the request first, so even a path without a response shows up
// in the record.
std::unique_ptr<HttpResponse> HandleTestPaths(SeenRequests* seen, const HttpRequest& request) {
  {
    std::lock_guard<std::mutex> hold(seen->lock);
    seen->requests.push_back(request);
  }
  const std::string path = request.GetURL().path();
  auto response = std::make_unique<BasicHttpResponse>();
  if (path == "/echo") {
    // Echoes method and body, so a POST of "payload" comes back as "POST:payload".
    response->set_content(request.method_string + ":" + request.content);
    response->set_content_type("text/plain");
  } else if (path == "/json") {
    response->set_content(R"({"a":1})");
    response->set_content_type("application/json");
    // Gives the cookie test something that a cookie store would keep.
    response->AddCustomHeader("Set-Cookie", "session=1");
  } else if (path == "/missing") {
    response->set_code(404);
    response->set_content(R"({"error":"nope"})");
  } else if (path == "/redirect") {
    response->set_code(302);
    // Stays on this server, so the redirect ends in the body of /json.
    response->AddCustomHeader("Location", "/json");
  } else if (path == "/redirect-out") {
    response->set_code(302);
    // Points at an address reserved for documentation, outside the loopback range.
    response->AddCustomHeader("Location", "http://192.0.2.1/");
  } else if (path == "/big") {
    // Eleven bytes, so that limits of 10 and 11 fall on either side of the boundary.
    response->set_content(std::string(11, 'x'));
  } else if (path == "/chunks") {
    auto chunked = std::make_unique<ChunkedHttpResponse>();
    chunked->set_content_type("text/event-stream");
    chunked->AddChunk("one,");
    chunked->AddChunk("two,");
    chunked->AddChunk("three");
    return chunked;
  } else if (path == "/hang") {
    // Never answers, which leaves a timeout as the way for the load to end.
    return std::make_unique<net::test_server::HungResponse>();
  } else if (path == "/error500") {
    response->set_code(500);
    response->set_content("fail");
  } else {
    // Null marks the request as not handled here.
    return nullptr;
  }
  return response;
}

class SimpleURLLoaderServerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Handlers have to be registered before the server starts.
    server_.RegisterRequestHandler(base::BindRepeating(&HandleTestPaths, &seen_));
    ASSERT_TRUE(server_.Start());
    factory_ = NetworkURLLoaderFactory::Create();
  }

  // Leaves the loader unstarted, so a test can still set options and attach a body.
  std::unique_ptr<SimpleURLLoader> MakeLoader(const GURL& url, std::string method = "GET") {
    auto request = std::make_unique<ResourceRequest>();
    request->url = url;
    request->method = std::move(method);
    request->credentials_mode = mojom::CredentialsMode::kOmit;
    return SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  }

  // Downloads `url` to a string and waits for the answer.
  std::optional<std::string> Download(SimpleURLLoader& loader, size_t max_size = 1 << 20) {
    base::RunLoop run_loop;
    std::optional<std::string> result;
    loader.DownloadToString(factory_.get(),
                            base::BindOnce(
                                [](std::optional<std::string>* out, base::OnceClosure quit,
                                   std::optional<std::string> body) {
                                  *out = std::move(body);
                                  // Quits after the result is stored, so the body is in place when
                                  // Run() returns.
                                  std::move(quit).Run();
                                },
                                &result, run_loop.QuitClosure()),
                            max_size);
    run_loop.Run();
    return result;
  }

  base::test::TaskEnvironment task_environment_;
  // Declared before server_ so that it is destroyed after it: the handler keeps a pointer to this
  // record.
  SeenRequests seen_;
  net::test_server::EmbeddedTestServer server_;
  scoped_refptr<NetworkURLLoaderFactory> factory_;
};

TEST_F(SimpleURLLoaderServerTest, DownloadsBodyAndHeaders) {
  auto loader = MakeLoader(server_.GetURL("/json"));
  // Comparing with an optional also checks that a body came at all, since an empty optional equals
  // no string.
  EXPECT_EQ(R"({"a":1})", Download(*loader));
  EXPECT_EQ(net::OK, loader->NetError());
  ASSERT_TRUE(loader->ResponseInfo());
  EXPECT_EQ(200, loader->ResponseInfo()->headers->response_code());
  EXPECT_EQ("application/json", loader->ResponseInfo()->mime_type);
  // The server may compress; the length is of the bytes on the wire.
  EXPECT_GT(loader->ResponseInfo()->content_length, 0);
  EXPECT_EQ(server_.GetURL("/json"), loader->GetFinalURL());
}

TEST_F(SimpleURLLoaderServerTest, UploadsBodyWithContentType) {
  auto loader = MakeLoader(server_.GetURL("/echo"), "POST");
  loader->AttachStringForUpload("payload", "application/x-test");
  EXPECT_EQ("POST:payload", Download(*loader));
  // The server's threads write the record, so the lock is needed even though the download has
  // ended.
  std::lock_guard<std::mutex> hold(seen_.lock);
  ASSERT_EQ(1u, seen_.requests.size());
  EXPECT_EQ("application/x-test", seen_.requests[0].headers["Content-Type"]);
  // The upload should go out without an Expect header.
  EXPECT_EQ(0u, seen_.requests[0].headers.count("Expect"));
}

TEST_F(SimpleURLLoaderServerTest, HttpErrorsFailUnlessAllowed) {
  auto strict = MakeLoader(server_.GetURL("/missing"));
  EXPECT_EQ(std::nullopt, Download(*strict));
  EXPECT_EQ(net::ERR_HTTP_RESPONSE_CODE_FAILURE, strict->NetError());
  // The head outlives the failure, so a caller can still read the status that caused it.
  ASSERT_TRUE(strict->ResponseInfo());
  EXPECT_EQ(404, strict->ResponseInfo()->headers->response_code());

  // A loader can be started only once, so the second case needs a new one.
  auto allowing = MakeLoader(server_.GetURL("/missing"));
  allowing->SetAllowHttpErrorResults(true);
  EXPECT_EQ(R"({"error":"nope"})", Download(*allowing));
  EXPECT_EQ(net::OK, allowing->NetError());
}

// Pins the limit from both sides: 11 bytes against 10 fail, and 11 against 11 pass.
TEST_F(SimpleURLLoaderServerTest, BodyOverLimitIsRefused) {
  auto loader = MakeLoader(server_.GetURL("/big"));
  EXPECT_EQ(std::nullopt, Download(*loader, 10));
  EXPECT_EQ(net::ERR_INSUFFICIENT_RESOURCES, loader->NetError());
  auto exact = MakeLoader(server_.GetURL("/big"));
  EXPECT_EQ(std::string(11, 'x'), Download(*exact, 11));
}

TEST_F(SimpleURLLoaderServerTest, FollowsRedirects) {
  auto loader = MakeLoader(server_.GetURL("/redirect"));
  std::vector<GURL> redirects;
  // Records just the target of each redirect; one hop from /redirect to /json should leave a
  // single entry.
  loader->SetOnRedirectCallback(base::BindRepeating(
      [](std::vector<GURL>* out, const GURL& before, const net::RedirectInfo& info,
         const mojom::URLResponseHead&) { out->push_back(info.new_url); },
      &redirects));
  EXPECT_EQ(R"({"a":1})", Download(*loader));
  EXPECT_EQ(server_.GetURL("/json"), loader->GetFinalURL());
  EXPECT_EQ(std::vector<GURL>{server_.GetURL("/json")}, redirects);
}

// The first hop reaches the local server and succeeds, so the error can come only from following
// the redirect.
TEST_F(SimpleURLLoaderServerTest, RedirectOutsideLoopbackIsRefused) {
  auto loader = MakeLoader(server_.GetURL("/redirect-out"));
  EXPECT_EQ(std::nullopt, Download(*loader));
  EXPECT_EQ(net::ERR_NETWORK_ACCESS_DENIED, loader->NetError());
}

TEST_F(SimpleURLLoaderServerTest, TimesOut) {
  auto loader = MakeLoader(server_.GetURL("/hang"));
  // The path never answers, so the 100 ms timer has to end the load; without it Download would
  // wait for good.
  loader->SetTimeoutDuration(base::Milliseconds(100));
  EXPECT_EQ(std::nullopt, Download(*loader));
  EXPECT_EQ(net::ERR_TIMED_OUT, loader->NetError());
}

TEST_F(SimpleURLLoaderServerTest, RetriesOn5xx) {
  auto loader = MakeLoader(server_.GetURL("/error500"));
  // Two retries after the first attempt make three requests. The third 500 finds no retries left
  // and fails on its status, which is why the final error is the HTTP one and not a retry error.
  loader->SetRetryOptions(2, SimpleURLLoader::RETRY_ON_5XX);
  EXPECT_EQ(std::nullopt, Download(*loader));
  EXPECT_EQ(2, loader->GetNumRetries());
  EXPECT_EQ(net::ERR_HTTP_RESPONSE_CODE_FAILURE, loader->NetError());
  std::lock_guard<std::mutex> hold(seen_.lock);
  EXPECT_EQ(3u, seen_.requests.size());
}

// Covers both ways a cookie could travel: one the server set on the first response, and one the
// caller put in the request headers by hand. Neither may reach the server.
TEST_F(SimpleURLLoaderServerTest, NoCookiesAreSentOrKept) {
  auto first = MakeLoader(server_.GetURL("/json"));
  ASSERT_TRUE(Download(*first));
  auto request = std::make_unique<ResourceRequest>();
  request->url = server_.GetURL("/echo");
  request->credentials_mode = mojom::CredentialsMode::kOmit;
  // MakeLoader gives no access to the request, so this one is built here to add the header.
  ASSERT_TRUE(request->headers.SetHeader("Cookie", "smuggled=1"));
  auto second = SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  ASSERT_TRUE(Download(*second));
  std::lock_guard<std::mutex> hold(seen_.lock);
  // Checks the requests of both loaders, not just the second.
  for (const HttpRequest& seen : seen_.requests) EXPECT_EQ(0u, seen.headers.count("Cookie"));
}

// Resumes and retries at once, inside the loader's own call, which exercises the nested path
// through DeliverStream.
class RecordingConsumer : public SimpleURLLoaderStreamConsumer {
 public:
  explicit RecordingConsumer(base::OnceClosure done) : done_(std::move(done)) {}
  void OnDataReceived(std::string_view data, base::OnceClosure resume) override {
    // Copies the piece, since the view is not guaranteed to last beyond this call.
    chunks.emplace_back(data);
    std::move(resume).Run();
  }
  void OnComplete(bool ok) override {
    // Set before the loop quits, because the test reads it right after Run() returns.
    success = ok;
    std::move(done_).Run();
  }
  void OnRetry(base::OnceClosure start_retry) override {
    ++retries;
    // The new attempt sends the body from its start, so keeping old chunks would duplicate data.
    chunks.clear();
    std::move(start_retry).Run();
  }

  std::vector<std::string> chunks;
  std::optional<bool> success;
  int retries = 0;

 private:
  base::OnceClosure done_;
};

TEST_F(SimpleURLLoaderServerTest, StreamsChunksInOrder) {
  auto loader = MakeLoader(server_.GetURL("/chunks"));
  std::optional<std::string> mime_type;
  // The type is captured when the head arrives, before any chunk is delivered.
  loader->SetOnResponseStartedCallback(base::BindOnce(
      [](std::optional<std::string>* out, const GURL&, const mojom::URLResponseHead& head) {
        *out = head.mime_type;
      },
      &mime_type));
  base::RunLoop run_loop;
  // The loop quits only from OnComplete, so the load is over before this consumer goes out of
  // scope.
  RecordingConsumer consumer(run_loop.QuitClosure());
  loader->DownloadAsStream(factory_.get(), &consumer);
  run_loop.Run();
  EXPECT_EQ(true, consumer.success);
  EXPECT_EQ("text/event-stream", mime_type);
  std::string joined;
  for (const std::string& chunk : consumer.chunks) joined += chunk;
  // Compares the joined text because the network may cut the body at other places than the
  // server's chunks. Requiring two pieces still shows that the body was not held back and
  // delivered whole.
  EXPECT_EQ("one,two,three", joined);
  EXPECT_GE(consumer.chunks.size(), 2u);
}

TEST_F(SimpleURLLoaderServerTest, DestroyingTheLoaderCancelsEveryCallback) {
  bool called = false;
  auto loader = MakeLoader(server_.GetURL("/json"));
  loader->DownloadToString(factory_.get(),
                           base::BindOnce([](bool* called, std::optional<std::string>) { *called = true; },
                                          &called),
                           1024);
  // No loop has run yet on this sequence, so the loader goes away before any answer can be handed
  // to it.
  loader.reset();
  // Give the worker time to answer; nothing may reach the dead loader.
  base::RunLoop run_loop;
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                                                                  base::Milliseconds(200));
  run_loop.Run();
  EXPECT_FALSE(called);
}

// Mixes documentation and private addresses, a public name, a loopback host with another scheme,
// and a data URL. The exact error may differ between them, so the test asks only for some failure
// and no body.
TEST_F(SimpleURLLoaderServerTest, OutsideAddressesAreNeverDialled) {
  for (const char* url : {"http://192.0.2.1/", "http://example.com/", "http://[2001:db8::1]/",
                          "http://10.0.0.1:8080/", "ftp://127.0.0.1/", "data:text/plain,x"}) {
    auto loader = MakeLoader(GURL(url));
    EXPECT_EQ(std::nullopt, Download(*loader)) << url;
    EXPECT_NE(net::OK, loader->NetError()) << url;
  }
  // The counterpart to the refusals: a loopback name must still work, or the loop above would pass
  // with a factory that refuses everything.
  auto localhost = MakeLoader(server_.GetURL("localhost", "/json"));
  EXPECT_EQ(R"({"a":1})", Download(*localhost));
}

TEST_F(SimpleURLLoaderServerTest, HostResolverRulesMapNamesToLoopback) {
  NetworkURLLoaderFactory::Options options;
  options.host_resolver_rules["api.test"] = "127.0.0.1";
  // The rules are given at creation, so the factory from SetUp is replaced before the loader
  // starts.
  factory_ = NetworkURLLoaderFactory::Create(options);
  auto loader = MakeLoader(server_.GetURL("api.test", "/json"));
  EXPECT_EQ(R"({"a":1})", Download(*loader));
  std::lock_guard<std::mutex> hold(seen_.lock);
  ASSERT_EQ(1u, seen_.requests.size());
  // The mapping changes where the connection goes, not what the request says: the Host header
  // keeps the original name and adds the server's port.
  EXPECT_EQ("api.test:" + std::to_string(server_.port()), seen_.requests[0].headers["Host"]);
}

TEST_F(SimpleURLLoaderServerTest, ConnectionRefusedIsReported) {
  net::test_server::EmbeddedTestServer closed;
  // Starting and then stopping a server yields a port on which nothing listens any more. The URL
  // is taken while the server is still up.
  ASSERT_TRUE(closed.Start());
  const GURL url = closed.GetURL("/");
  ASSERT_TRUE(closed.ShutdownAndWaitUntilComplete());
  auto loader = MakeLoader(url);
  EXPECT_EQ(std::nullopt, Download(*loader));
  EXPECT_EQ(net::ERR_CONNECTION_REFUSED, loader->NetError());
  // No head ever arrived, unlike in the 404 case, where it stays readable.
  EXPECT_EQ(nullptr, loader->ResponseInfo());
}

// With the test factory the chunk boundaries and failures are exact.
class SimpleURLLoaderTestFactoryTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_;
  TestURLLoaderFactory factory_;
};

TEST_F(SimpleURLLoaderTestFactoryTest, RetriesOnNetworkChange) {
  const GURL url("https://api.test/x");
  int attempts = 0;
  factory_.SetInterceptor(base::BindRepeating(
      [](TestURLLoaderFactory* factory, int* attempts, const ResourceRequest& request) {
        // The response is added only when the second request comes in, so the first one finds none
        // and stays pending until the test fails it.
        if (++*attempts == 2) factory->AddResponse(request.url.spec(), "second");
      },
      &factory_, &attempts));
  auto request = std::make_unique<ResourceRequest>();
  request->url = url;
  auto loader = SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  loader->SetRetryOptions(1, SimpleURLLoader::RETRY_ON_NETWORK_CHANGE);
  std::optional<std::string> body;
  loader->DownloadToString(&factory_,
                           base::BindOnce([](std::optional<std::string>* out,
                                             std::optional<std::string> b) { *out = std::move(b); },
                                          &body),
                           100);
  // Lets the first request settle; it must be pending before a failure can be simulated for it.
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(1, factory_.NumPending());
  ASSERT_TRUE(factory_.SimulateResponseForPendingRequest(
      url, URLLoaderCompletionStatus(net::ERR_NETWORK_CHANGED), nullptr, ""));
  // Retry posts the new attempt, so the loop has to run again before the second request is made
  // and answered.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ("second", body);
  EXPECT_EQ(1, loader->GetNumRetries());
  // One original request and one retry; a higher count would mean the limit of 1 was not kept.
  EXPECT_EQ(2, factory_.total_requests());
}

TEST_F(SimpleURLLoaderTestFactoryTest, StreamConsumerThatResumesLaterGetsEveryChunk) {
  const GURL url("https://api.test/stream");
  // Five chunks can fill the loader's queue of four while the consumer still holds the first one,
  // so the pause and resume path may be used too.
  factory_.AddChunkedResponse(url, CreateURLResponseHead(net::HTTP_OK), {"a", "b", "c", "d", "e"},
                              URLLoaderCompletionStatus(net::OK));
  struct SlowConsumer : SimpleURLLoaderStreamConsumer {
    void OnDataReceived(std::string_view data, base::OnceClosure resume) override {
      // Appends a copy now, because resume runs in a later task, when the view may no longer be
      // valid.
      received += data;
      // Resume from a later task.
      base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE, std::move(resume));
    }
    void OnComplete(bool ok) override { completed = ok; }
    // No retry options are set on this loader, so this is never called.
    void OnRetry(base::OnceClosure) override {}
    std::string received;
    bool completed = false;
  } consumer;
  auto request = std::make_unique<ResourceRequest>();
  request->url = url;
  auto loader = SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  loader->DownloadAsStream(&factory_, &consumer);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ("abcde", consumer.received);
  EXPECT_TRUE(consumer.completed);
}

TEST_F(SimpleURLLoaderTestFactoryTest, HeadersOnly) {
  // A 201 shows that any 2xx status passes, not just 200. The body is there to be ignored.
  factory_.AddResponse("https://api.test/h", "body", net::HTTP_CREATED);
  auto request = std::make_unique<ResourceRequest>();
  request->url = GURL("https://api.test/h");
  auto loader = SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  scoped_refptr<net::HttpResponseHeaders> headers;
  loader->DownloadHeadersOnly(&factory_, base::BindOnce(
                                             [](scoped_refptr<net::HttpResponseHeaders>* out,
                                                scoped_refptr<net::HttpResponseHeaders> h) {
                                               *out = std::move(h);
                                             },
                                             &headers));
  base::RunLoop().RunUntilIdle();
  // The headers are shared by reference count, so they can be read here apart from the loader's
  // own copy of the pointer.
  ASSERT_TRUE(headers);
  EXPECT_EQ(201, headers->response_code());
}

}  // namespace
}  // namespace network
