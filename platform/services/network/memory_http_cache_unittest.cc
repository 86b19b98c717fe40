/*
 * Runs loads through a real factory against a loopback server and judges by three signs: the
 * response's flags, the number of requests the server counted, and the body. Load turns one
 * request into a blocking call and returns a Result. Most checks come in pairs, a first load that
 * may fill the cache and a second that shows whether it did. The last test leaves the server out
 * and calls Put and Get directly to reach the size limits.
 */
#include "services/network/memory_http_cache.h"

#include <atomic>
#include <memory>
#include <optional>
#include <map>
#include <string>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/base/isolation_info.h"
#include "net/base/load_flags.h"
#include "url/origin.h"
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
          // The server answers on a thread of its own while the test reads the count, hence the
          // atomic.
          ++*served;
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/plain");
          if (request.relative_url == "/no-store") {
            response->AddCustomHeader("Cache-Control", "no-store");
          } else if (request.relative_url == "/large") {
            // One byte over the limit for a body. It returns early because the shared set_content
            // below would replace the large body with a short one.
            response->set_content(std::string(MemoryHttpCache::kMaxBodyBytes + 1, 'x'));
            return response;
          } else if (request.relative_url == "/missing") {
            response->set_code(net::HTTP_NOT_FOUND);
          } else if (request.relative_url.starts_with("/fresh")) {
            // Past what a time can hold, for the "forever" ones.
            response->AddCustomHeader("Cache-Control",
                                      request.relative_url.starts_with("/fresh-forever")
                                          ? "max-age=9223372036854775807"
                                          : "public, max-age=600");
            // Every "/fresh" path sets a cookie, which lets the tests see that a cached answer
            // carries none.
            response->AddCustomHeader("Set-Cookie", "id=1");
            if (request.relative_url == "/fresh-varies") {
              response->AddCustomHeader("Vary", "Cookie");
            } else if (request.relative_url == "/fresh-but-aged") {
              // Equal to the max-age of 600, so no freshness is left: 600 < 600 is false.
              response->AddCustomHeader("Age", "600");
            } else if (request.relative_url == "/fresh-no-cache") {
              // Adds a second Cache-Control line beside the max-age one, so the cache has to read
              // both together.
              response->AddCustomHeader("Cache-Control", "no-cache");
            } else if (request.relative_url == "/fresh-forever-aged") {
              // One less than the max-age sent. Uncut, that would leave one second of freshness;
              // with the lifetime cut to 31536000 the age is far past it.
              response->AddCustomHeader("Age", "9223372036854775806");
            }
          } else if (request.relative_url == "/stale") {
            response->AddCustomHeader("Cache-Control", "max-age=0");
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
    // False also when no head arrived, as on a cache miss.
    bool network_accessed = false;
    bool set_cookie = false;
  };
  // `top_frame`: the site of the frame a page's load is for; none for the
  // browser's own loads.
  Result Load(const std::string& path, int load_flags, const std::string& method = "GET",
              const std::string& top_frame = std::string(),
              const std::map<std::string, std::string>& headers = {}) {
    auto request = std::make_unique<ResourceRequest>();
    request->url = server_.GetURL(path);
    request->method = method;
    request->load_flags = load_flags;
    // Without trusted_params the request has an empty partition, which is how the browser's own
    // loads look to the cache.
    if (!top_frame.empty()) {
      const url::Origin top = url::Origin::Create(GURL(top_frame));
      request->trusted_params = ResourceRequest::TrustedParams{net::IsolationInfo::Create(
          net::IsolationInfo::RequestType::kOther, top, top, top.GetURL())};
    }
    for (const auto& [name, value] : headers) {
      request->headers.SetHeader(name, value);
    }
    auto loader = SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
    // Lets a 404 finish as an ordinary answer, so that "/missing" exercises the cache's own check
    // for status 200.
    loader->SetAllowHttpErrorResults(true);
    base::RunLoop run_loop;
    std::optional<std::string> body;
    // The callback writes to the local `body`, which is still there because Run below does not
    // return until the callback quits the loop. The 4 MiB limit is above the size of "/large", so
    // that load is not cut short by its reader.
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
    // Null when no response came, so each flag below tests it first. The values follow the field
    // order of Result.
    const mojom::URLResponseHead* head = loader->ResponseInfo();
    return {loader->NetError(), std::move(body), head && head->was_fetched_via_cache,
            head && head->network_accessed,
            head && head->headers && head->headers->HasHeader("Set-Cookie")};
  }

  // Declared first so that it exists before the server and the factory, and outlives both.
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
  // The count shows that the miss came from the cache and not from a failed request.
  EXPECT_EQ(0, served_);

  const Result network = Load("/page", net::LOAD_NORMAL);
  EXPECT_EQ(net::OK, network.net_error);
  EXPECT_FALSE(network.from_cache);
  const Result cached = Load("/page", kOnlyFromCache);
  EXPECT_EQ(net::OK, cached.net_error);
  EXPECT_EQ("body of /page", cached.body);
  EXPECT_TRUE(cached.from_cache);
  // Still 1: the second load got its body without a request.
  EXPECT_EQ(1, served_);
  // An ordinary load still goes to the network.
  EXPECT_FALSE(Load("/page", net::LOAD_NORMAL).from_cache);
  // This load has no top frame, so its partition is empty and the cache offers it no fresh answer,
  // although "/page" is stored.
  EXPECT_EQ(2, served_);
}

TEST_F(MemoryHttpCacheTest, SomeAnswersAreNeverKept) {
  // Each row meets a different rule: the no-store header, the body limit, the status, the method
  // and the load flag. Each has a path of its own, so no row can find what another stored.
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
    // Asks with GET whatever the first method was, so a kept POST answer would show up as a hit.
    EXPECT_EQ(net::ERR_CACHE_MISS, Load(c.path, net::LOAD_ONLY_FROM_CACHE).net_error);
  }
}

// A page's GET is answered from a fresh entry its own top frame's site
// stored, without the server; everything else asks the server.
TEST_F(MemoryHttpCacheTest, APagesLoadIsAnsweredFromAFreshEntryOfItsOwnSite) {
  // Has to be written as an origin with its scheme, since Load parses it as a URL.
  const std::string site = "https://site.test";
  const struct {
    const char* name;
    const char* path;
    std::string top_frame;
    int load_flags;
    std::map<std::string, std::string> headers;
    // A row with true here needs a path that sets a cookie, because the loop also checks the
    // cookie for such rows.
    bool from_cache;
  } kCases[] = {
      {"fresh, same site", "/fresh", site, net::LOAD_NORMAL, {}, true},
      {"another site's load", "/fresh", "https://other.test", net::LOAD_NORMAL, {}, false},
      {"the browser's own load", "/fresh", "", net::LOAD_NORMAL, {}, false},
      {"bypassing the cache", "/fresh", site, net::LOAD_BYPASS_CACHE, {}, false},
      {"validating", "/fresh", site, net::LOAD_VALIDATE_CACHE, {}, false},
      {"asking for no-cache", "/fresh", site, net::LOAD_NORMAL, {{"Cache-Control", "no-cache"}},
       false},
      {"asking for max-age=0", "/fresh", site, net::LOAD_NORMAL, {{"Cache-Control", "max-age=0"}},
       false},
      {"pragma no-cache", "/fresh", site, net::LOAD_NORMAL, {{"Pragma", "no-cache"}}, false},
      {"credentials of its own", "/fresh", site, net::LOAD_NORMAL, {{"Authorization", "Basic x"}},
       false},
      {"an answer that varies", "/fresh-varies", site, net::LOAD_NORMAL, {}, false},
      {"aged past its max-age", "/fresh-but-aged", site, net::LOAD_NORMAL, {}, false},
      {"no-cache beside max-age", "/fresh-no-cache", site, net::LOAD_NORMAL, {}, false},
      {"max-age=0", "/stale", site, net::LOAD_NORMAL, {}, false},
      {"no max-age", "/page", site, net::LOAD_NORMAL, {}, false},
      {"a lifetime past any time", "/fresh-forever", site, net::LOAD_NORMAL, {}, true},
      {"an age past any time", "/fresh-forever-aged", site, net::LOAD_NORMAL, {}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Stored by the site's own load first (from the server, whatever an
    // earlier case left).
    const Result first = Load(c.path, net::LOAD_BYPASS_CACHE, "GET", site);
    ASSERT_EQ(net::OK, first.net_error);
    EXPECT_FALSE(first.from_cache);
    EXPECT_TRUE(first.network_accessed);
    // Read after the first load, so that only the second one is measured.
    const int served = served_;
    const Result again = Load(c.path, c.load_flags, "GET", c.top_frame, c.headers);
    EXPECT_EQ(net::OK, again.net_error);
    EXPECT_EQ(c.from_cache, again.from_cache);
    EXPECT_EQ(!c.from_cache, again.network_accessed);
    // A cached answer adds no request, any other exactly one.
    EXPECT_EQ(c.from_cache ? served : served + 1, served_);
    // The server builds the body from the path, so it is the same from either source; only the
    // flags and the count tell them apart.
    EXPECT_EQ(std::string("body of ") + c.path, again.body.value_or(""));
    if (c.from_cache) {
      // The answer's cookie was set once, by the server's answer.
      EXPECT_TRUE(first.set_cookie);
      EXPECT_FALSE(again.set_cookie);
    }
  }
  // A POST is never answered from the cache.
  Load("/fresh", net::LOAD_NORMAL, "GET", site);
  const int served = served_;
  EXPECT_FALSE(Load("/fresh", net::LOAD_NORMAL, "POST", site).from_cache);
  EXPECT_EQ(served + 1, served_);
}

// Needs no task environment: Put and Get post nothing, only the loaders do.
TEST(MemoryHttpCacheBoundsTest, TheOldestEntriesGoFirst) {
  MemoryHttpCache cache;
  mojom::URLResponseHead head;
  // The `<=` stores 257 entries where 256 fit, so the last Put drops "0" and leaves "1" as the
  // oldest.
  for (size_t i = 0; i <= MemoryHttpCache::kMaxEntries; ++i) {
    cache.Put(GURL("https://a.test/" + std::to_string(i)), head, "x");
  }
  EXPECT_FALSE(cache.Get(GURL("https://a.test/0")));
  EXPECT_TRUE(cache.Get(GURL("https://a.test/1")));
  // Bytes: a few large bodies push the earlier ones out.
  const std::string big(MemoryHttpCache::kMaxBodyBytes, 'b');
  // The first 15 bodies push out one small entry each by count. The 16th brings the total to 16
  // MiB and 240 bytes, so the 240 small ones left all go, leaving exactly 16 MiB, which is
  // allowed. The 17th exceeds it and drops big "0".
  for (int i = 0; i < 17; ++i) {
    cache.Put(GURL("https://big.test/" + std::to_string(i)), head, big);
  }
  EXPECT_FALSE(cache.Get(GURL("https://big.test/0")));
  EXPECT_TRUE(cache.Get(GURL("https://big.test/16")));
}

}  // namespace
}  // namespace network
