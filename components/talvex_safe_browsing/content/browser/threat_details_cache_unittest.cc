/*
 * Runs the collector against a real HTTP cache, filled by loading pages from a loopback server.
 * LoadOnce puts a page in the cache of the shared factory, and Collect then runs a fresh collector
 * over a resource map and returns its result flag. Both spin a run loop until their callback
 * fires, so each test reads as a plain sequence. A page must be loaded through the same factory
 * that is later handed to Collect, or the collector would find nothing.
 */
#include "components/talvex_safe_browsing/content/browser/threat_details_cache.h"

#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/string_util.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace talvex_safe_browsing {
namespace {

using Resource = ClientSafeBrowsingReportRequest::Resource;

// The collector reads what the network factory's cache kept of pages the
// loopback server answered.
class ThreatDetailsCacheCollectorTest : public testing::Test {
 protected:
  // Registers one handler for all paths, before the server starts. The cookie header is sent under
  // two spellings, so that the filter has to ignore case to drop both, and "X-Kept" shows that
  // other headers pass.
  void SetUp() override {
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->AddCustomHeader("Set-Cookie", "a=1");
          response->AddCustomHeader("set-cookie", "b=2");
          response->AddCustomHeader("X-Kept", "yes");
          // These sizes sit on either side of the copy limit: "/1024" just fits and any other path
          // is one byte over.
          const size_t size = request.relative_url == "/1024" ? 1024 : 1025;
          response->set_content(std::string(size, 'p'));
          return response;
        }));
    ASSERT_TRUE(server_.Start());
  }

  // An ordinary load, which the factory's cache keeps.
  void LoadOnce(const GURL& url) {
    auto request = std::make_unique<network::ResourceRequest>();
    request->url = url;
    auto loader = network::SimpleURLLoader::Create(std::move(request),
                                                   TRAFFIC_ANNOTATION_FOR_TESTS);
    base::RunLoop run_loop;
    loader->DownloadToString(
        factory_.get(),
        base::BindOnce([](base::OnceClosure quit, std::optional<std::string>) { std::move(quit).Run(); },
                       run_loop.QuitClosure()),
        1 << 20);
    // Blocks until the body has arrived; `loader` is a local and has to stay alive until then.
    run_loop.Run();
  }

  // The collector and the flag it writes to live on this stack frame, which is sound because the
  // loop runs until the done callback quits it. The flag starts as false, so a true result must
  // come from the collector.
  bool Collect(scoped_refptr<network::SharedURLLoaderFactory> factory,
               ThreatDetailsCacheCollector::ResourceMap* resources) {
    ThreatDetailsCacheCollector collector;
    bool result = false;
    base::RunLoop run_loop;
    collector.StartCacheCollection(std::move(factory), resources, &result,
                                   run_loop.QuitClosure());
    EXPECT_TRUE(collector.HasStarted());
    run_loop.Run();
    return result;
  }

  base::test::TaskEnvironment task_environment_;
  net::test_server::EmbeddedTestServer server_;
  scoped_refptr<network::NetworkURLLoaderFactory> factory_ =
      network::NetworkURLLoaderFactory::Create();
};

TEST_F(ThreatDetailsCacheCollectorTest, CachedAnswersFillTheResourcesAndSmallBodiesAreCopied) {
  const GURL exact = server_.GetURL("/1024");
  const GURL larger = server_.GetURL("/1025");
  // The server would answer this path too, with 1025 bytes, so a response for it in the map would
  // show that the collector had gone to the network.
  const GURL never_loaded = server_.GetURL("/never");
  LoadOnce(exact);
  LoadOnce(larger);
  ThreatDetailsCacheCollector::ResourceMap resources;
  for (const GURL& url : {exact, larger, never_loaded}) {
    resources[url.spec()].set_url(url.spec());
  }
  EXPECT_TRUE(Collect(factory_, &resources));

  const Resource& small = resources[exact.spec()];
  ASSERT_TRUE(small.has_response());
  EXPECT_EQ(200, small.response().firstline().code());
  EXPECT_EQ(std::string(1024, 'p'), small.response().body());
  EXPECT_EQ(1024, small.response().body_length());
  // An MD5 digest is 16 bytes, written as 32 hex characters.
  EXPECT_EQ(32u, small.response().body_digest().size());
  // Cookies never enter the report; other headers do, in order.
  bool kept = false;
  for (const auto& header : small.response().headers()) {
    EXPECT_NE("set-cookie", base::ToLowerASCII(header.name()));
    kept |= header.name() == "X-Kept";
  }
  EXPECT_TRUE(kept);
  // The loopback server answered.
  EXPECT_EQ("127.0.0.1:" + std::to_string(server_.port()), small.response().remote_ip());

  const Resource& big = resources[larger.spec()];
  // One byte over the limit: the body is left out, but its length and digest are still reported.
  EXPECT_FALSE(big.response().has_body());
  EXPECT_EQ(1025, big.response().body_length());
  EXPECT_EQ(32u, big.response().body_digest().size());
  // The two bodies differ only in length, so distinct digests show that each was taken over its
  // own whole body.
  EXPECT_NE(small.response().body_digest(), big.response().body_digest());
  // A miss adds nothing, and the collection is still complete.
  EXPECT_FALSE(resources[never_loaded.spec()].has_response());
}

// The empty map succeeds because reaching the end is success.
TEST_F(ThreatDetailsCacheCollectorTest, WithoutAFactoryTheReportIsIncompleteAndEmptyIsComplete) {
  ThreatDetailsCacheCollector::ResourceMap resources;
  EXPECT_TRUE(Collect(factory_, &resources));
  // Indexing alone creates the entry. With one resource to read and no factory, the collector
  // stops at that entry and reports failure.
  resources[server_.GetURL("/1024").spec()];
  EXPECT_FALSE(Collect(nullptr, &resources));
}

}  // namespace
}  // namespace talvex_safe_browsing
