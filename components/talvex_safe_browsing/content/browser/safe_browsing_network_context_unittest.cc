/*
 * Runs the safe browsing network context against a local HTTP server. Each test starts its own
 * network service, or none, because the presence, restart and absence of that service are what is
 * tested. Fetch does one load through the shared factory and waits for it; the server echoes the
 * request's cookies, so a body shows what the jar sent. Counters on the service and the raw
 * context tell how often a connection was made.
 */
#include "components/talvex_safe_browsing/content/browser/safe_browsing_network_context.h"

#include <memory>
#include <optional>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/public/browser/network_service_instance.h"
#include "gtest/gtest.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/network_service.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace talvex_safe_browsing {
namespace {

// The safe-browsing server's stand-in: "/set" sets a cookie, every answer
// echoes the cookies it got, "/hang" never answers.
std::unique_ptr<net::test_server::HttpResponse> Serve(
    const net::test_server::HttpRequest& request) {
  // Leaves the request open, which gives a test a load that is certain to be under way when the
  // service goes.
  if (request.relative_url == "/hang") {
    return std::make_unique<net::test_server::HungResponse>();
  }
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  if (request.relative_url == "/set") {
    // Max-Age makes this a persistent cookie, one that is written to the database; a session
    // cookie would not outlast a restart.
    response->AddCustomHeader("Set-Cookie", "sb=token; Max-Age=86400");
  }
  // Allows caching for ten minutes, so that a later miss shows the context has no cache and not
  // that the answer was uncacheable.
  response->AddCustomHeader("Cache-Control", "max-age=600");
  auto cookie = request.headers.find("Cookie");
  // These are the cookies that came with the request, so the first "/set" answers "-". The dash
  // also keeps a cookieless success apart from an empty body.
  response->set_content(cookie == request.headers.end() ? "-" : cookie->second);
  return response;
}

class SafeBrowsingNetworkContextTest : public testing::Test {
 protected:
  void SetUp() override {
    server_.RegisterRequestHandler(base::BindRepeating(&Serve));
    ASSERT_TRUE(server_.Start());
    ASSERT_TRUE(profile_dir_.CreateUniqueTempDir());
    // No network service is running yet at this point, which is fine because the context connects
    // on first use.
    context_ = std::make_unique<SafeBrowsingNetworkContext>(
        profile_dir_.GetPath(), /*trigger_migration=*/false,
        base::BindRepeating([] { return network::NetworkContextParams(); }));
  }

  struct Fetched {
    // Empty when the load failed; the error then says why.
    std::optional<std::string> body;
    int error = net::OK;
  };
  Fetched Fetch(const std::string& path, int load_flags = 0) {
    auto request = std::make_unique<network::ResourceRequest>();
    request->url = server_.GetURL(path);
    // Lets the load both send and store cookies, on which the jar tests depend.
    request->credentials_mode = network::mojom::CredentialsMode::kInclude;
    request->load_flags = load_flags;
    auto loader =
        network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
    base::test::TestFuture<std::optional<std::string>> body;
    loader->DownloadToString(context_->GetURLLoaderFactory().get(), body.GetCallback(), 4096);
    Fetched fetched;
    // Runs the loop until the download is over. The loader has to stay alive until then, and its
    // net error is final only afterwards.
    fetched.body = body.Take();
    fetched.error = loader->NetError();
    return fetched;
  }

  base::test::TaskEnvironment task_environment_;
  net::test_server::EmbeddedTestServer server_;
  base::ScopedTempDir profile_dir_;
  // Declared last and so destroyed first, while the profile directory holding its files still
  // exists.
  std::unique_ptr<SafeBrowsingNetworkContext> context_;
};

// Connected on first use, once: later loads take the same context and
// factory, a trusted one of the browser process.
TEST_F(SafeBrowsingNetworkContextTest, TheFirstLoadConnectsOnceAndLaterOnesReuseIt) {
  content::NetworkServiceInstance network_service;
  // The fixture has already made its context object, so zero shows that construction alone does
  // not connect.
  EXPECT_EQ(0u, network_service.get()->network_contexts_created());
  EXPECT_EQ("-", Fetch("/echo").body);
  EXPECT_EQ("-", Fetch("/echo").body);
  EXPECT_EQ(1u, network_service.get()->network_contexts_created());
  network::NetworkContext* raw = context_->GetNetworkContext();
  ASSERT_TRUE(raw);
  // Two loads, one factory. Asking for the raw context did not make another one either, as the
  // next check shows.
  EXPECT_EQ(1u, raw->url_loader_factories_created());
  EXPECT_EQ(1u, network_service.get()->network_contexts_created());
}

// The context's own jar, kept unencrypted in its own directory under the
// profile, and no HTTP cache.
TEST_F(SafeBrowsingNetworkContextTest, ItsCookiesLiveInItsOwnDirectoryAndNothingIsCached) {
  content::NetworkServiceInstance network_service;
  EXPECT_EQ("-", Fetch("/set").body);
  EXPECT_EQ("sb=token", Fetch("/echo").body);
  network::NetworkContext* raw = context_->GetNetworkContext();
  ASSERT_TRUE(raw);
  const base::FilePath database = profile_dir_.GetPath()
                                      .Append("Safe Browsing Network")
                                      .Append("Safe Browsing Cookies");
  EXPECT_EQ(database, raw->cookie_database_path());
  EXPECT_FALSE(raw->params().http_cache_enabled);
  EXPECT_FALSE(raw->params().enable_encrypted_cookies);
  EXPECT_EQ(profile_dir_.GetPath(), raw->params().file_paths->unsandboxed_data_path);
  // The cookie store writes in the background: first the file has to appear, then the remaining
  // tasks have to finish before its content is read.
  ASSERT_TRUE(base::test::RunUntil([&] { return base::PathExists(database); }));
  task_environment_.RunUntilIdle();
  std::string text;
  ASSERT_TRUE(base::ReadFileToString(database, &text));
  // Finding the cookie as readable text is what proves that the file is unencrypted.
  EXPECT_NE(std::string::npos, text.find("sb=token"));
  // A cacheable answer was not kept.
  EXPECT_EQ(net::ERR_CACHE_MISS, Fetch("/echo", net::LOAD_ONLY_FROM_CACHE).error);
}

// The network service going away fails what was under way; the next load
// makes a new context and factory, and the jar's cookie comes back from
// its file.
TEST_F(SafeBrowsingNetworkContextTest, AfterTheNetworkServiceWentAwayTheNextLoadReconnects) {
  content::NetworkServiceInstance network_service;
  EXPECT_EQ("-", Fetch("/set").body);
  // Gives the cookie time to reach the file; what is only in memory is lost with the service.
  task_environment_.RunUntilIdle();

  // Built by hand because Fetch waits for the end of the load, and this one ends only when the
  // service goes.
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = server_.GetURL("/hang");
  auto hanging = network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  base::test::TestFuture<std::optional<std::string>> hung;
  hanging->DownloadToString(context_->GetURLLoaderFactory().get(), hung.GetCallback(), 4096);
  // Gets the request on its way before the restart below.
  task_environment_.RunUntilIdle();

  network_service.Restart();
  EXPECT_FALSE(hung.Take());
  EXPECT_EQ(net::ERR_FAILED, hanging->NetError());
  // The new service counts from zero, and nothing reconnects by itself: it takes another load.
  EXPECT_EQ(0u, network_service.get()->network_contexts_created());

  // The new context has an empty memory, so the cookie can only have come from the database file.
  EXPECT_EQ("sb=token", Fetch("/echo").body);
  EXPECT_EQ(1u, network_service.get()->network_contexts_created());
  ASSERT_TRUE(context_->GetNetworkContext());
  EXPECT_EQ(1u, context_->GetNetworkContext()->url_loader_factories_created());

  // Closing drops both; the next use connects once more.
  context_->ServiceShuttingDown();
  // Counts the contexts still connected, whereas the created count never goes down.
  EXPECT_EQ(0u, network_service.get()->live_network_contexts());
  EXPECT_EQ("sb=token", Fetch("/echo").body);
  // One made after the restart and one after the shutdown. The cookie survived both through its
  // file.
  EXPECT_EQ(2u, network_service.get()->network_contexts_created());
}

TEST_F(SafeBrowsingNetworkContextTest, WithoutANetworkServiceLoadsFail) {
  // The fixture starts no service, so there is nothing to connect to and the result is null.
  EXPECT_FALSE(context_->GetNetworkContext());
  EXPECT_EQ(net::ERR_FAILED, Fetch("/echo").error);
  // One that starts later serves the next load.
  content::NetworkServiceInstance network_service;
  // The same context object recovers, since the earlier failure left nothing behind that would
  // block a new attempt.
  EXPECT_EQ("-", Fetch("/echo").body);
}

}  // namespace
}  // namespace talvex_safe_browsing
