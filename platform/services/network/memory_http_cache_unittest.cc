#include "services/network/memory_http_cache.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/url_response_head.h"

namespace network {
namespace {

// The factory's cache against the loopback server: what a load kept, what
// an only-from-cache load gets back, and what is never kept.
class MemoryHttpCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    server_.RegisterRequestHandler(base::BindRepeating(
        [](std::atomic<int>* served, const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          ++*served;
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/plain");
          if (request.relative_url == "/no-store") {
            response->AddCustomHeader("Cache-Control", "no-store");
          } else if (request.relative_url == "/large") {
            response->set_content(std::string(MemoryHttpCache::kMaxBodyBytes + 1, 'x'));
            return response;
          } else if (request.relative_url == "/missing") {
            response->set_code(net::HTTP_NOT_FOUND);
          }
          response->set_content("body of " + request.relative_url);
          return response;
        },
        &served_));
    ASSERT_TRUE(server_.Start());
  }

  struct Result {
    int net_error;
    std::optional<std::string> body;
    bool from_cache;
  };
  Result Load(const std::string& path, int load_flags, const std::string& method = "GET") {
    auto request = std::make_unique<ResourceRequest>();
    request->url = server_.GetURL(path);
    request->method = method;
    request->load_flags = load_flags;
    auto loader = SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
    loader->SetAllowHttpErrorResults(true);
    base::RunLoop run_loop;
    std::optional<std::string> body;
    loader->DownloadToString(factory_.get(),
                             base::BindOnce(
                                 [](std::optional<std::string>* out, base::OnceClosure quit,
                                    std::optional<std::string> body) {
                                   *out = std::move(body);
                                   std::move(quit).Run();
                                 },
                                 &body, run_loop.QuitClosure()),
                             4 << 20);
    run_loop.Run();
    const bool from_cache = loader->ResponseInfo() && loader->ResponseInfo()->was_fetched_via_cache;
    return {loader->NetError(), std::move(body), from_cache};
  }

  base::test::TaskEnvironment task_environment_;
  // Before the server: its handler counts here until it stops.
  std::atomic<int> served_{0};
  net::test_server::EmbeddedTestServer server_;
  scoped_refptr<NetworkURLLoaderFactory> factory_ = NetworkURLLoaderFactory::Create();
};

TEST_F(MemoryHttpCacheTest, OnlyFromCacheLoadsGetWhatAnEarlierLoadKept) {
  constexpr int kOnlyFromCache = net::LOAD_ONLY_FROM_CACHE | net::LOAD_SKIP_CACHE_VALIDATION;
  // Nothing kept yet: a miss, and nothing reaches the server.
  EXPECT_EQ(net::ERR_CACHE_MISS, Load("/page", kOnlyFromCache).net_error);
  EXPECT_EQ(0, served_);

  const Result network = Load("/page", net::LOAD_NORMAL);
  EXPECT_EQ(net::OK, network.net_error);
  EXPECT_FALSE(network.from_cache);
  const Result cached = Load("/page", kOnlyFromCache);
  EXPECT_EQ(net::OK, cached.net_error);
  EXPECT_EQ("body of /page", cached.body);
  EXPECT_TRUE(cached.from_cache);
  EXPECT_EQ(1, served_);
  // An ordinary load still goes to the network.
  EXPECT_FALSE(Load("/page", net::LOAD_NORMAL).from_cache);
  EXPECT_EQ(2, served_);
}

TEST_F(MemoryHttpCacheTest, SomeAnswersAreNeverKept) {
  const struct {
    const char* path;
    int load_flags;
    const char* method;
  } kCases[] = {
      {"/no-store", net::LOAD_NORMAL, "GET"},
      {"/large", net::LOAD_NORMAL, "GET"},
      {"/missing", net::LOAD_NORMAL, "GET"},
      {"/posted", net::LOAD_NORMAL, "POST"},
      {"/disabled", net::LOAD_DISABLE_CACHE, "GET"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    Load(c.path, c.load_flags, c.method);
    EXPECT_EQ(net::ERR_CACHE_MISS, Load(c.path, net::LOAD_ONLY_FROM_CACHE).net_error);
  }
}

TEST(MemoryHttpCacheBoundsTest, TheOldestEntriesGoFirst) {
  MemoryHttpCache cache;
  mojom::URLResponseHead head;
  for (size_t i = 0; i <= MemoryHttpCache::kMaxEntries; ++i) {
    cache.Put(GURL("https://a.test/" + std::to_string(i)), head, "x");
  }
  EXPECT_FALSE(cache.Get(GURL("https://a.test/0")));
  EXPECT_TRUE(cache.Get(GURL("https://a.test/1")));
  // Bytes: a few large bodies push the earlier ones out.
  const std::string big(MemoryHttpCache::kMaxBodyBytes, 'b');
  for (int i = 0; i < 17; ++i) {
    cache.Put(GURL("https://big.test/" + std::to_string(i)), head, big);
  }
  EXPECT_FALSE(cache.Get(GURL("https://big.test/0")));
  EXPECT_TRUE(cache.Get(GURL("https://big.test/16")));
}

}  // namespace
}  // namespace network
