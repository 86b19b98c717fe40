/*
 * Loads URLs through the proxying factory against a loopback server and compares what the caller
 * hears with what the server saw. The fixture joins a request handler with its chains built, an ad
 * block service holding four rules, settings a test can flip, and a network factory that maps the
 * test hosts to 127.0.0.1. The server notes each request under a lock, so a count of 0 shows that
 * a load was answered or refused before the network. Load() goes through SimpleURLLoader, while
 * RecordingClient listens to the factory's loader directly; both ways run a loop until the load
 * completes.
 */
#include "browser/net/zelko_proxying_url_loader_factory.h"
#include "browser/net/zelko_referrals_network_delegate_helper.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/scoped_feature_list.h"
#include "browser/net/zelko_network_features.h"
#include "base/run_loop.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/net/talvex_ad_block_tp_network_delegate_helper.h"
#include "browser/net/zelko_request_handler.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "url/origin.h"

namespace zelko {
namespace {

// Gives the ad block hook the test's service and no CNAME resolver. MayUncloak also refuses, so no
// test rests on what a host name is an alias for.
class Delegate : public AdBlockHookDelegate {
 public:
  explicit Delegate(talvex_shields::AdBlockService* service) : service_(service) {}
  talvex_shields::AdBlockService* GetAdBlockService() override { return service_; }
  CnameResolver* GetCnameResolver(const ZelkoRequestInfo&) override { return nullptr; }
  bool MayUncloak(const ZelkoRequestInfo&) override { return false; }
  // Dropped: the tests judge a block by its net error and by SeenCount().
  void ReportBlockedResource(const GURL&, int) override {}

 private:
  // Not owned. The fixture declares service_ before delegate_, so the service is destroyed after
  // the holder of this pointer.
  talvex_shields::AdBlockService* service_;
};

// Shields state of the test's one tab.
class Settings : public ShieldsSiteSettingsReader {
 public:
  // The URL is ignored, so one flag speaks for every site. The factory's sources point at this
  // object, which is why a test can flip a flag after the fixture is built and have its next load
  // see the change.
  bool GetShieldsEnabled(const GURL&) const override { return shields_up; }
  bool AreAdsAllowed(const GURL&) const override { return false; }
  bool IsCosmeticFilteringBlocking(const GURL&) const override { return aggressive; }
  // With referrers not allowed, a cross-site load has its referrer cut to the origin.
  // AFollowedRedirectCarriesTheReferrerItsPolicyLeaves counts on that for its first hop.
  bool AreReferrersAllowed(const GURL&) const override { return false; }
  bool shields_up = true;
  bool aggressive = false;
};

class ProxyingFactoryTest : public testing::Test {
 protected:
  // The service's task runner comes from the thread pool, which needs a TaskEnvironment. Members
  // are initialized in declaration order, so task_environment_ has to stay the first of them.
  ProxyingFactoryTest()
      : service_(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()})),
        delegate_(&service_) {
    // One rule per case: a plain block, a block answered by a stub, a query parameter to remove,
    // and an exception. For ads.test/allowed.js both the first and the last rule match, and the
    // exception wins.
    service_.SetFilterListText(talvex_shields::EngineRole::kDefault,
        "||ads.test^\n||stub.test^$redirect=noop.js\n||rw.test^$removeparam=utm\n"
        "@@/allowed.js\n");
    // The name has to equal the one in $redirect=noop.js, which is how the rule finds its
    // resource. The mime value is what the stub's response reports as its type.
    service_.SetResourcesJson(
        R"([{"name":"noop.js","aliases":[],"kind":{"mime":"application/javascript"},)"
        R"("content":"KGZ1bmN0aW9uKCl7fSkoKTs="}])");
    // Work the service posted to its own sequence for the list and the resources finishes here,
    // before a first load can ask for a verdict.
    task_environment_.RunUntilIdle();

    // Runs on the server's thread, not the test's, hence the lock around the shared vectors. The
    // raw pointers hold because server_ is declared after those members and so is destroyed before
    // them.
    server_.RegisterRequestHandler(base::BindRepeating(
        [](std::mutex* lock, std::vector<GURL>* seen, std::vector<std::string>* gpc,
           std::vector<net::test_server::HttpRequest::HeaderMap>* headers,
           const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          {
            std::lock_guard<std::mutex> hold(*lock);
            seen->push_back(request.GetURL());
            // A missing header is noted as an empty string instead of being skipped, so gpc_,
            // seen_ and headers_ keep one entry per request at the same index.
            auto it = request.headers.find("Sec-GPC");
            gpc->push_back(it == request.headers.end() ? "" : it->second);
            headers->push_back(request.headers);
          }
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          // The policy in this answer governs the referrer of the request to /landing. The port is
          // copied from the incoming request, because the server listens on a port picked at start
          // and not on the default one for http.
          if (request.relative_url == "/hop-without-referrer") {
            response->set_code(302);
            response->AddCustomHeader("Referrer-Policy", "no-referrer");
            response->AddCustomHeader("Location", "http://clean.test:" +
                                                      std::to_string(request.base_url.IntPort()) +
                                                      "/landing");
            return response;
          }
          // Sends a load from an allowed host on to a host that the filter list blocks.
          if (request.relative_url == "/hop") {
            response->set_code(302);
            response->AddCustomHeader("Location", "http://ads.test:" +
                                                      std::to_string(request.base_url.IntPort()) +
                                                      "/after-hop.js");
            return response;
          }
          // The body names the path and query that arrived, so a test can tell from it which URL
          // reached the server.
          response->set_content_type("text/plain");
          response->set_content("served " + request.relative_url);
          return response;
        },
        &seen_lock_, &seen_, &gpc_, &headers_));
    // Handlers have to be registered before this call. The port is settled here, so GetURL() gives
    // usable URLs only afterwards.
    EXPECT_TRUE(server_.Start());

    network::NetworkURLLoaderFactory::Options options;
    for (const char* host : {"site.test", "ads.test", "stub.test", "rw.test", "clean.test"}) {
      options.host_resolver_rules[host] = "127.0.0.1";
    }
    network_ = network::NetworkURLLoaderFactory::Create(options);
    // Done before a test body runs, so a hook that a test appends joins chains that already exist.
    handler_.BuildHookChains();
    RequestContextSources sources;
    sources.shields_settings = &settings_;
    sources.ad_block = &delegate_;
    // Whatever the frame id, the tab is at site.test/page.html, which makes loads from the other
    // test hosts third-party ones.
    sources.tab_url_for_frame = base::BindRepeating(
        [](GURL tab, int) { return tab; }, server_.GetURL("site.test", "/page.html"));
    // The factory gets raw pointers to the handler and, through the sources, to the settings and
    // the delegate. proxy_ is declared last, so the fixture lets go of it before any of those is
    // destroyed.
    proxy_ = base::MakeRefCounted<ZelkoProxyingURLLoaderFactory>(
        &handler_, nullptr, 1, network_, base::MakeRefCounted<RequestNumberCounter>(),
        sources);
  }

  // The defaults stand for absence: response_code stays 0 when no response headers came, and body
  // stays nullopt when the load failed.
  struct Outcome {
    int net_error = 0;
    std::optional<std::string> body;
    int response_code = 0;
    std::string mime_type;
    std::vector<int> redirect_codes;
    GURL final_url;
  };

  // Turns the asynchronous load into a plain call: the body callback quits the loop run here, and
  // only then is the loader read. A null accept leaves the Accept header unset.
  Outcome Load(const std::string& host, const std::string& path, const char* method = "GET",
               const char* accept = nullptr) {
    auto request = std::make_unique<network::ResourceRequest>();
    request->url = server_.GetURL(host, path);
    request->method = method;
    request->resource_type = 3;
    request->request_initiator = url::Origin::Create(server_.GetURL("site.test", "/"));
    if (accept) {
      request->headers.SetHeader("Accept", accept);
    }
    auto loader = network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
    Outcome outcome;
    // Called once per redirect, whether the factory made it (307) or the server did (302). The
    // pointer to the local outcome holds because this function does not return before the load is
    // over.
    loader->SetOnRedirectCallback(base::BindRepeating(
        [](Outcome* outcome, const GURL&, const net::RedirectInfo& info,
           const network::mojom::URLResponseHead& head) {
          // Takes the status from the redirect's own headers and falls back to the redirect info
          // when the head has none.
          outcome->redirect_codes.push_back(head.headers ? head.headers->response_code()
                                                         : info.status_code);
        },
        &outcome));
    base::RunLoop run_loop;
    loader->DownloadToString(proxy_.get(),
                             base::BindOnce(
                                 [](Outcome* outcome, base::OnceClosure quit,
                                    std::optional<std::string> body) {
                                   outcome->body = std::move(body);
                                   std::move(quit).Run();
                                 },
                                 &outcome, run_loop.QuitClosure()),
                             1 << 20);
    run_loop.Run();
    outcome.net_error = loader->NetError();
    // A blocked load has no response to look at, so both pointers are checked and the defaults
    // remain.
    if (loader->ResponseInfo() && loader->ResponseInfo()->headers) {
      outcome.response_code = loader->ResponseInfo()->headers->response_code();
      outcome.mime_type = loader->ResponseInfo()->mime_type;
    }
    outcome.final_url = loader->GetFinalURL();
    return outcome;
  }

  // What a caller that follows redirects itself hears of one load.
  class RecordingClient : public network::URLLoaderClient {
   public:
    void OnReceiveRedirect(const net::RedirectInfo& info,
                           network::mojom::URLResponseHeadPtr head) override {
      redirects.push_back(info);
    }
    void OnReceiveResponse(network::mojom::URLResponseHeadPtr head) override {
      // A response without headers counts as 0, the same value as no response at all.
      response_code = head && head->headers ? head->headers->response_code() : 0;
    }
    void OnReceiveData(std::string_view data) override {}
    // The last event of a load. A test waits on run_loop and may look at completion only after it;
    // a RunLoop runs once, so each load needs a client of its own.
    void OnComplete(const network::URLLoaderCompletionStatus& status) override {
      completion = status;
      run_loop.Quit();
    }
    std::vector<net::RedirectInfo> redirects;
    int response_code = 0;
    std::optional<network::URLLoaderCompletionStatus> completion;
    base::RunLoop run_loop;
  };

  // Same initiator and type as in Load(), but the request is handed back so that a test can set
  // the redirect mode or the referrer before starting it.
  std::unique_ptr<network::ResourceRequest> RequestFor(const std::string& host,
                                                       const std::string& path) {
    auto request = std::make_unique<network::ResourceRequest>();
    request->url = server_.GetURL(host, path);
    request->resource_type = 3;
    request->request_initiator = url::Origin::Create(server_.GetURL("site.test", "/"));
    return request;
  }

  // One entry per request in order of arrival. "(none)" stands for a missing header, so a request
  // without a referrer still shows in the list.
  std::vector<std::string> ReferersSeen() {
    std::lock_guard<std::mutex> hold(seen_lock_);
    std::vector<std::string> referers;
    for (const auto& headers : headers_) {
      auto it = headers.find("Referer");
      referers.push_back(it == headers.end() ? "(none)" : it->second);
    }
    return referers;
  }

  size_t SeenCount() {
    std::lock_guard<std::mutex> hold(seen_lock_);
    return seen_.size();
  }

  // Declared first and so destroyed last: the service's sequence and the loads' tasks depend on
  // it.
  base::test::TaskEnvironment task_environment_;
  talvex_shields::AdBlockService service_;
  Delegate delegate_;
  Settings settings_;
  std::mutex seen_lock_;
  std::vector<GURL> seen_;
  // The "Sec-GPC" value of each request the server saw.
  std::vector<std::string> gpc_;
  // The headers of each request the server saw.
  std::vector<net::test_server::HttpRequest::HeaderMap> headers_;
  net::test_server::EmbeddedTestServer server_;
  scoped_refptr<network::NetworkURLLoaderFactory> network_;
  ZelkoRequestHandler handler_;
  scoped_refptr<ZelkoProxyingURLLoaderFactory> proxy_;
};

// The base case for the others: clean.test matches no rule, so the load passes every chain and
// arrives once.
TEST_F(ProxyingFactoryTest, AllowedRequestReachesTheServer) {
  Outcome outcome = Load("clean.test", "/lib.js");
  EXPECT_EQ(outcome.net_error, net::OK);
  EXPECT_EQ(outcome.body, "served /lib.js");
  EXPECT_EQ(SeenCount(), 1u);
}

// Comparing the whole vector also proves that exactly one request was sent.
TEST_F(ProxyingFactoryTest, RequestsCarryThePrivacySignal) {
  EXPECT_EQ(Load("clean.test", "/lib.js").body, "served /lib.js");
  std::lock_guard<std::mutex> hold(seen_lock_);
  EXPECT_EQ(gpc_, std::vector<std::string>{"1"});
}

TEST_F(ProxyingFactoryTest, StaticRedirectsLeaveThePlatformVendorsHosts) {
  // Redirected by our own 307 before the network is asked; the upstream's
  // host is not on loopback, so the load ends there.
  Outcome outcome = Load("clients4.rozido.com", "/check?x=1");
  EXPECT_EQ(outcome.redirect_codes, std::vector<int>{307});
  EXPECT_EQ(outcome.final_url.host(), "clients.talvex.com");
  EXPECT_EQ(outcome.final_url.scheme(), "https");
  // Which error ends the load is left open; only the failure itself is checked.
  EXPECT_NE(outcome.net_error, net::OK);
  EXPECT_EQ(SeenCount(), 0u);
}

TEST_F(ProxyingFactoryTest, BlockedRequestFailsWithoutReachingTheServer) {
  Outcome outcome = Load("ads.test", "/banner.js");
  EXPECT_EQ(outcome.net_error, net::ERR_BLOCKED_BY_CLIENT);
  EXPECT_EQ(outcome.body, std::nullopt);
  EXPECT_EQ(SeenCount(), 0u);

  // An exception lets it through.
  EXPECT_EQ(Load("ads.test", "/allowed.js").body, "served /allowed.js");
}

// The same URL as in the blocked case. Only the shields flag differs, so the filter list is still
// loaded but has no effect.
TEST_F(ProxyingFactoryTest, ShieldsDownBlocksNothing) {
  settings_.shields_up = false;
  EXPECT_EQ(Load("ads.test", "/banner.js").body, "served /banner.js");
}

// The rule matches stub.test, and the body comes from the resource list in the fixture. The
// server's count of 0 shows that the 200 is not its answer.
TEST_F(ProxyingFactoryTest, RedirectResourceIsAStub) {
  Outcome outcome = Load("stub.test", "/tracker.js", "GET", "*/*");
  EXPECT_EQ(outcome.net_error, net::OK);
  EXPECT_EQ(outcome.response_code, 200);
  EXPECT_EQ(outcome.mime_type, "application/javascript");
  EXPECT_EQ(outcome.body, "(function(){})();");
  EXPECT_EQ(SeenCount(), 0u);
}

// The removeparam rule turns /page?utm=1&x=2 into /page?x=2, and the factory announces that as a
// 307. The list holds a single 307 because the new URL has no utm left to remove when it passes
// the chains again.
TEST_F(ProxyingFactoryTest, RewrittenUrlIsAnOwnRedirectInAggressiveMode) {
  settings_.aggressive = true;
  Outcome outcome = Load("rw.test", "/page?utm=1&x=2");
  EXPECT_EQ(outcome.net_error, net::OK);
  EXPECT_EQ(outcome.redirect_codes, std::vector<int>{307});
  EXPECT_EQ(outcome.final_url, server_.GetURL("rw.test", "/page?x=2"));
  EXPECT_EQ(outcome.body, "served /page?x=2");

  // Not for POST.
  Outcome post = Load("rw.test", "/page?utm=1", "POST");
  // The served path still contains utm=1, so the POST went out unchanged even though aggressive
  // mode is on.
  EXPECT_TRUE(post.redirect_codes.empty());
  EXPECT_EQ(post.body, "served /page?utm=1");
}

// The 302 from clean.test is reported to the caller first, and only then is its target
// ads.test/after-hop.js refused. That is why a redirect code and a blocking error appear together.
TEST_F(ProxyingFactoryTest, NetworkRedirectTargetsRunTheChainsToo) {
  Outcome outcome = Load("clean.test", "/hop");
  EXPECT_EQ(outcome.redirect_codes, std::vector<int>{302});
  EXPECT_EQ(outcome.net_error, net::ERR_BLOCKED_BY_CLIENT);
  EXPECT_EQ(SeenCount(), 1u);  // the hop only; the blocked target never left
}

TEST_F(ProxyingFactoryTest, HeadersTheChainsRemoveLeaveAndTheCapRequestCutsTheReferrer) {
  handler_.AppendBeforeStartTransactionHook(base::BindRepeating(
      [](net::HttpRequestHeaders*, const HookContinuation&,
         std::shared_ptr<ZelkoRequestInfo> ctx) {
        // Names put in this set are stripped from the outgoing request. The second one is a marker
        // instead of a header the request carries: it asks for the referrer to be capped, and must
        // not reach the server either.
        ctx->removed_headers.insert("X-Tracking-Id");
        ctx->removed_headers.insert(kCapReferrerHeader);
        return static_cast<int>(net::OK);
      }));
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = server_.GetURL("clean.test", "/lib.js");
  request->resource_type = 3;
  request->request_initiator = url::Origin::Create(server_.GetURL("site.test", "/"));
  request->referrer = server_.GetURL("site.test", "/articles/private.html?reader=7");
  request->headers.SetHeader("X-Tracking-Id", "abc");
  request->headers.SetHeader("X-Kept", "yes");
  // The stand-in network sends no referrer of its own: the header shows it.
  request->headers.SetHeader("Referer", request->referrer.spec());
  auto loader = network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  base::test::TestFuture<std::optional<std::string>> body;
  loader->DownloadToString(proxy_.get(), body.GetCallback(), 1024);
  // Get() runs the loop until the download callback fires, so the server has recorded the request
  // by the time headers_ is read.
  EXPECT_EQ(body.Get(), "served /lib.js");
  std::lock_guard<std::mutex> hold(seen_lock_);
  // Asserted, not just expected, because the next line indexes element 0. The same goes for the
  // Referer count ahead of at().
  ASSERT_EQ(headers_.size(), 1u);
  const auto& seen = headers_[0];
  EXPECT_EQ(seen.count("X-Tracking-Id"), 0u);
  EXPECT_EQ(seen.count(kCapReferrerHeader), 0u);
  ASSERT_EQ(seen.count("X-Kept"), 1u);
  ASSERT_EQ(seen.count("Referer"), 1u);
  EXPECT_EQ(seen.at("Referer"), server_.GetURL("site.test", "/").spec());
}

TEST_F(ProxyingFactoryTest, OnlyAnAdBlockedRequestAsksThePageToCollapseItsElement) {
  handler_.AppendBeforeURLRequestHook(base::BindRepeating(
      [](const HookContinuation&, std::shared_ptr<ZelkoRequestInfo> ctx) {
        // The hook returns OK, so the refusal travels in blocked_by alone. The load must still end
        // in ERR_BLOCKED_BY_CLIENT, but without the collapse flag.
        if (ctx->request_url.path() == "/refused.js") {
          ctx->blocked_by = BlockedBy::kOtherBlocked;
        }
        return static_cast<int>(net::OK);
      }));
  // Collapsing takes both an ad block verdict and the feature. Rows two and three each take away
  // one of the two and keep the error; the last row has no block at all.
  struct Case {
    const char* name;
    const char* host;
    const char* path;
    bool collapse_feature;
    int error;
    bool collapse;
  } cases[] = {
      {"ad-blocked", "ads.test", "/banner.js", true, net::ERR_BLOCKED_BY_CLIENT, true},
      {"ad-blocked, feature off", "ads.test", "/banner.js", false, net::ERR_BLOCKED_BY_CLIENT,
       false},
      {"blocked by another hook", "clean.test", "/refused.js", true, net::ERR_BLOCKED_BY_CLIENT,
       false},
      {"loaded", "clean.test", "/lib.js", true, net::OK, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Scoped to one pass of the loop, so a row's feature state does not leak into the next.
    base::test::ScopedFeatureList features;
    features.InitWithFeatureState(kZelkoAdblockCollapseBlockedElements, c.collapse_feature);
    // Declared before the loader, which holds a pointer to it and is therefore destroyed first.
    RecordingClient client;
    auto loader = proxy_->CreateLoaderAndStart(
        *RequestFor(c.host, c.path),
        net::MutableNetworkTrafficAnnotationTag(TRAFFIC_ANNOTATION_FOR_TESTS), &client);
    client.run_loop.Run();
    ASSERT_TRUE(client.completion);
    EXPECT_EQ(c.error, client.completion->error_code);
    EXPECT_EQ(c.collapse, client.completion->should_collapse_initiator);
  }
}

TEST_F(ProxyingFactoryTest, ARedirectTheCallerFollowsItselfPassesTheHeadersChainFirst) {
  std::vector<std::string> headers_seen;
  handler_.AppendHeadersReceivedHook(base::BindRepeating(
      [](std::vector<std::string>* seen, const net::HttpResponseHeaders* headers,
         scoped_refptr<net::HttpResponseHeaders>*, GURL*, const HookContinuation&,
         std::shared_ptr<ZelkoRequestInfo> ctx) {
        // One entry per run of the chain, such as "/hop 302"; a null headers pointer would show as
        // 0.
        seen->push_back(ctx->request_url.path() + " " +
                        std::to_string(headers ? headers->response_code() : 0));
        return static_cast<int>(net::OK);
      },
      &headers_seen));
  std::unique_ptr<network::ResourceRequest> request = RequestFor("clean.test", "/hop");
  // With manual mode the factory must not follow the 302 itself. The client sees it as a response,
  // since response_code is set only in OnReceiveResponse.
  request->redirect_mode = network::mojom::RedirectMode::kManual;
  RecordingClient client;
  auto loader = proxy_->CreateLoaderAndStart(
      *request, net::MutableNetworkTrafficAnnotationTag(TRAFFIC_ANNOTATION_FOR_TESTS), &client);
  client.run_loop.Run();
  // The hop reaches the caller (as the network's answer) only after the
  // chain saw it; its target is the caller's to request.
  EXPECT_EQ(302, client.response_code);
  // A single entry and a single request seen: /after-hop.js was neither fetched nor run through
  // the headers chain.
  EXPECT_EQ(std::vector<std::string>{"/hop 302"}, headers_seen);
  EXPECT_EQ(1u, SeenCount());
}

TEST_F(ProxyingFactoryTest, AFollowedRedirectCarriesTheReferrerItsPolicyLeaves) {
  std::unique_ptr<network::ResourceRequest> request =
      RequestFor("clean.test", "/hop-without-referrer");
  request->referrer = server_.GetURL("site.test", "/article?reader=7");
  // This policy alone would keep sending the full referrer on each hop. Whatever is missing at the
  // server was therefore taken away by the shields or by the redirect's own header.
  request->referrer_policy = net::ReferrerPolicy::NEVER_CLEAR;
  request->site_for_cookies = server_.GetURL("site.test", "/");
  auto loader = network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  base::test::TestFuture<std::optional<std::string>> body;
  loader->DownloadToString(proxy_.get(), body.GetCallback(), 1024);
  EXPECT_EQ(body.Get(), "served /landing");
  // The first hop already cut to the origin by the shields; the redirect's
  // own policy then leaves nothing.
  EXPECT_EQ(ReferersSeen(),
            (std::vector<std::string>{server_.GetURL("site.test", "/").spec(), "(none)"}));
}

}  // namespace
}  // namespace zelko
