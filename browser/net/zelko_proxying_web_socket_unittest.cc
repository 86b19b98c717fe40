/*
 * Drives the WebSocket proxy from both ends: a fake page receives its handshake results, and a
 * loopback server, or in one test a bare lambda, plays the network. Hooks appended to the
 * registry's request handler log what they see, edit headers, block or stall, and the tests
 * compare that with what the page and server received. A test either calls Start() on the new
 * proxy or runs the factory taken from it, as an interceptor would. Results arrive from tasks, so
 * a test waits for the page's next event and drains the task environment before it checks that
 * finished proxies have left the registry.
 */
#include "browser/net/zelko_proxying_web_socket.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/thread_pool.h"
#include "browser/net/talvex_ad_block_tp_network_delegate_helper.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "base/test/task_environment.h"
#include "browser/net/zelko_proxy_registry.h"
#include "browser/net/zelko_request_handler.h"
#include "content/public/browser/browser_context.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "services/network/loopback_websocket.h"
#include "services/network/test/loopback_websocket_server.h"

namespace zelko {
namespace {

// The page's side of the WebSocket.
class Requester : public network::mojom::WebSocketHandshakeClient,
                  public network::mojom::WebSocketClient {
 public:
  void OnOpeningHandshakeStarted(const network::mojom::WebSocketHandshakeRequest&) override {
    started = true;
  }
  void OnFailure(const std::string&, int net_error, int) override {
    failure = net_error;
    Quit();
  }
  void OnConnectionEstablished(std::unique_ptr<network::WebSocketConnection> socket,
                               const network::mojom::WebSocketHandshakeResponse&) override {
    connection = std::move(socket);
    // Messages reach OnMessage() through this registration. The raw pointer holds because the
    // requester owns the connection and so lives at least as long.
    connection->SetClient(this);
    Quit();
  }
  void OnMessage(network::mojom::WebSocketMessageType, std::string_view data) override {
    // Copies the bytes, since the view refers to memory the requester does not own.
    messages.emplace_back(data);
    Quit();
  }
  // A closed channel counts as an event too, so a test waiting for a message fails on its
  // expectation instead of hanging in Wait().
  void OnDropChannel(bool, uint16_t, const std::string&) override { Quit(); }

  // Returns after the next event, at once when it came already.
  void Wait() {
    // Equal counters mean that no event is left over. If two events arrive during one wait,
    // events_ is 2 and waited_ becomes 1, so the next call skips the loop and only raises waited_
    // to 2.
    if (events_ == waited_) {
      base::RunLoop loop;
      quit_ = loop.QuitClosure();
      loop.Run();
    }
    ++waited_;
  }

  bool started = false;
  // Stays empty unless OnFailure() ran, so comparing it with an error also proves that a failure
  // was reported.
  std::optional<int> failure;
  std::unique_ptr<network::WebSocketConnection> connection;
  std::vector<std::string> messages;

 private:
  // Counts first, then wakes a waiter if there is one. An event outside Wait() finds quit_ null
  // and is merely remembered in the counter.
  void Quit() {
    ++events_;
    if (quit_) {
      std::move(quit_).Run();
    }
  }
  // Set only while Wait() is blocked; running it moves it out, so a second event in the same loop
  // does not run it again.
  base::OnceClosure quit_;
  int events_ = 0;
  int waited_ = 0;
};

class ZelkoProxyingWebSocketTest : public testing::Test {
 public:
  // A fatal failure here makes gtest skip the test body, so no test runs without a server.
  void SetUp() override { ASSERT_TRUE(server_.Start()); }

  // The network factory, counting how often it is run.
  network::WebSocketFactory CountingFactory() {
    // Binds a pointer to the fixture's counter, so runs add up across all factories made in one
    // test. A count of 0 proves that the proxy stopped before touching the network.
    return base::BindOnce(
        [](int* runs, const GURL& url, std::vector<network::mojom::HttpHeader> headers,
           network::mojom::WebSocketHandshakeClient* client,
           network::mojom::WebSocketAuthenticationHandler* auth,
           network::mojom::TrustedHeaderClient* header_client) {
          ++*runs;
          return network::CreateLoopbackWebSocket(url, std::move(headers), client, auth,
                                                  header_client);
        },
        &factory_runs_);
  }

  // Only creates and registers the proxy. The test must still call Start() or run the factory from
  // TakeWebSocketFactory(). The null browser context works with the fixture's own registry, and
  // sources_ is passed by value, so later changes to the fixture's member do not reach this proxy.
  ZelkoProxyingWebSocket* StartProxy(const std::string& path, Requester* requester,
                                  network::WebSocketFactory factory) {
    return ZelkoProxyingWebSocket::StartWebSocketProxy(
        registry_.get(), nullptr, 3, url::Origin::Create(GURL("https://page.test/")),
        std::move(factory), server_.GetURL(path), GURL("https://page.test/"),
        std::string("Tester/2"), requester, sources_);
  }

  // Records the stage of each chain a record enters, in order.
  void AppendRecordingHooks() {
    ZelkoRequestHandler* handler = registry_->GetRequestHandler();
    handler->AppendBeforeURLRequestHook(base::BindRepeating(
        [](std::vector<std::string>* log, const HookContinuation&,
           std::shared_ptr<ZelkoRequestInfo> ctx) {
          log->push_back("url:" + std::to_string(ctx->resource_type) + ":" +
                         ctx->initiator_url.spec());
          return static_cast<int>(net::OK);
        },
        &log_));
    handler->AppendBeforeStartTransactionHook(base::BindRepeating(
        [](std::vector<std::string>* log, net::HttpRequestHeaders* headers,
           const HookContinuation&, std::shared_ptr<ZelkoRequestInfo>) {
          // An absent header is logged as empty text, so "headers:Tester/2:" means no
          // X-Interceptor, while "headers:Tester/2:on" shows that the interceptor's header was
          // merged before this chain ran.
          log->push_back("headers:" + headers->GetHeader("User-Agent").value_or("") + ":" +
                         headers->GetHeader("X-Interceptor").value_or(""));
          // Edits the headers in place; the tests look for this one in the handshake the server
          // received.
          headers->SetHeader("X-Hook", "1");
          return static_cast<int>(net::OK);
        },
        &log_));
    handler->AppendHeadersReceivedHook(base::BindRepeating(
        [](std::vector<std::string>* log, const net::HttpResponseHeaders* original,
           scoped_refptr<net::HttpResponseHeaders>*, GURL*, const HookContinuation&,
           std::shared_ptr<ZelkoRequestInfo>) {
          log->push_back("response:" + std::to_string(original->response_code()));
          return static_cast<int>(net::OK);
        },
        &log_));
  }

  // Declared first so that it is destroyed last: the server, the registry and its proxies need a
  // task environment for as long as they exist.
  base::test::TaskEnvironment env_;
  network::test::LoopbackWebSocketServer server_;
  RequestContextSources sources_;
  std::unique_ptr<ZelkoProxyRegistry> registry_ = std::make_unique<ZelkoProxyRegistry>();
  int factory_runs_ = 0;
  std::vector<std::string> log_;
};

TEST_F(ZelkoProxyingWebSocketTest, AloneTheChainsRunAndMessagesFlow) {
  AppendRecordingHooks();
  Requester requester;
  StartProxy("/chat", &requester, CountingFactory())->Start();
  requester.Wait();
  ASSERT_TRUE(requester.connection) << requester.failure.value_or(0);
  EXPECT_TRUE(requester.started);
  // The handshake carried the product's privacy signal and the hook's edit.
  ASSERT_EQ(server_.handshakes().size(), 1u);
  EXPECT_EQ(server_.handshakes()[0].at("sec-gpc"), "1");
  // The server's header map is read with lower-case names, though the hook wrote "X-Hook".
  EXPECT_EQ(server_.handshakes()[0].at("x-hook"), "1");
  EXPECT_EQ(server_.handshakes()[0].at("user-agent"), "Tester/2");
  // Alone, the response chain does not run; the record is a resource type 0
  // request from the frame's origin.
  EXPECT_EQ(log_, (std::vector<std::string>{"url:0:https://page.test/", "headers:Tester/2:"}));

  requester.connection->SendMessage(network::mojom::WebSocketMessageType::kText, "ping me");
  // Waits for the second event: the first was the connection, this one is the server's echo.
  requester.Wait();
  EXPECT_EQ(requester.messages, std::vector<std::string>{"ping me"});
  // Once established the proxy is gone.
  env_.RunUntilIdle();
  EXPECT_EQ(registry_->websocket_proxy_count(), 0u);
}

TEST_F(ZelkoProxyingWebSocketTest, BlockedWebSocketIsNeverCreated) {
  for (bool by_redirect : {false, true}) {
    // A fresh registry for each round, because hooks are appended: the first round's blocking hook
    // would otherwise still be there and hide whether the redirect alone blocks.
    registry_ = std::make_unique<ZelkoProxyRegistry>();
    registry_->GetRequestHandler()->AppendBeforeURLRequestHook(base::BindRepeating(
        [](bool by_redirect, const HookContinuation&, std::shared_ptr<ZelkoRequestInfo> ctx) {
          if (by_redirect) {
            // A WebSocket cannot be redirected, so a new URL set by a hook has to end as a block.
            ctx->new_url_spec = "data:text/plain,";
          } else {
            ctx->blocked_by = BlockedBy::kAdBlocked;
          }
          // The hook reports success in both rounds; the block is carried by the record, not by
          // the return value.
          return static_cast<int>(net::OK);
        },
        by_redirect));
    Requester requester;
    StartProxy("/ads", &requester, CountingFactory())->Start();
    requester.Wait();
    EXPECT_EQ(requester.failure, net::ERR_BLOCKED_BY_CLIENT) << by_redirect;
    EXPECT_FALSE(requester.connection);
    // The registry destroys a failed proxy from a separate task, so the count is read only after
    // that task has run.
    env_.RunUntilIdle();
    EXPECT_EQ(factory_runs_, 0);
    EXPECT_TRUE(server_.handshakes().empty());
    EXPECT_EQ(registry_->websocket_proxy_count(), 0u);
  }
}

TEST_F(ZelkoProxyingWebSocketTest, NetworkFailureReachesTheRequester) {
  Requester requester;
  StartProxy("/refuse", &requester, CountingFactory())->Start();
  requester.Wait();
  // The requester must see the network's own error here, not the one used for blocked requests.
  EXPECT_EQ(requester.failure, net::ERR_INVALID_RESPONSE);
  env_.RunUntilIdle();
  EXPECT_EQ(registry_->websocket_proxy_count(), 0u);
}

// An interceptor of the platform that sits in front of the proxy.
class Interceptor : public network::mojom::TrustedHeaderClient {
 public:
  void OnBeforeSendHeaders(const net::HttpRequestHeaders& headers,
                           OnBeforeSendHeadersCallback callback) override {
    // The incoming headers are const, so the edit is made on a copy and handed back through the
    // callback, which is answered before this method returns.
    net::HttpRequestHeaders edited = headers;
    edited.SetHeader("X-Before-Send", "seen");
    std::move(callback).Run(net::OK, edited);
  }
  void OnHeadersReceived(const std::string& headers, const std::string&,
                         OnHeadersReceivedCallback callback) override {
    // Twelve characters hold exactly the protocol and the status: "HTTP/1.1" is 8, the space 1 and
    // "101" 3.
    responses.push_back(headers.substr(0, 12));
    // The two empty values offer neither replacement headers nor another URL.
    std::move(callback).Run(net::OK, std::nullopt, std::nullopt);
  }
  std::vector<std::string> responses;
};

TEST_F(ZelkoProxyingWebSocketTest, StackedHeadersAreMergedAndTheResponseChainRuns) {
  AppendRecordingHooks();
  Requester requester;
  Interceptor interceptor;
  ZelkoProxyingWebSocket* proxy = StartProxy("/stacked", &requester, CountingFactory());
  network::WebSocketFactory factory = proxy->TakeWebSocketFactory();
  // Takes the place of Start(). The returned handle must be kept, since dropping it ends the
  // proxy; being declared after the requester and the interceptor, it is also destroyed before
  // them.
  auto handle = std::move(factory).Run(server_.GetURL("/stacked"),
                                       {{"X-Interceptor", "on"}}, &requester, nullptr,
                                       &interceptor);
  requester.Wait();
  ASSERT_TRUE(requester.connection) << requester.failure.value_or(0);
  EXPECT_EQ(log_, (std::vector<std::string>{"url:0:https://page.test/", "headers:Tester/2:on",
                                            "response:101"}));
  EXPECT_EQ(interceptor.responses, std::vector<std::string>{"HTTP/1.1 101"});
  ASSERT_EQ(server_.handshakes().size(), 1u);
  EXPECT_EQ(server_.handshakes()[0].at("x-before-send"), "seen");
  EXPECT_EQ(server_.handshakes()[0].at("x-interceptor"), "on");
  EXPECT_EQ(server_.handshakes()[0].at("x-hook"), "1");
}

TEST_F(ZelkoProxyingWebSocketTest, ContextGoneWhileTheNetworkWaitsAnswersAborted) {
  // A response hook that never answers keeps the network waiting.
  registry_->GetRequestHandler()->AppendHeadersReceivedHook(base::BindRepeating(
      [](const net::HttpResponseHeaders*, scoped_refptr<net::HttpResponseHeaders>*, GURL*,
         const HookContinuation&, std::shared_ptr<ZelkoRequestInfo>) {
        // Pending without ever running the continuation stalls the chain, and with it the
        // network's callback.
        return static_cast<int>(net::ERR_IO_PENDING);
      }));
  std::optional<int> network_answer;
  network::mojom::TrustedHeaderClient* proxy_as_header_client = nullptr;
  network::WebSocketFactory fake_network = base::BindOnce(
      [](network::mojom::TrustedHeaderClient** out, const GURL&,
         std::vector<network::mojom::HttpHeader>, network::mojom::WebSocketHandshakeClient*,
         network::mojom::WebSocketAuthenticationHandler*,
         network::mojom::TrustedHeaderClient* header_client)
          -> std::unique_ptr<network::WebSocketHandshake> {
        *out = header_client;
        // No handshake object is needed: the test keeps the header client pointer and makes the
        // network's call itself.
        return nullptr;
      },
      &proxy_as_header_client);
  Requester requester;
  Interceptor interceptor;
  ZelkoProxyingWebSocket* proxy = StartProxy("/wait", &requester, std::move(fake_network));
  // The non-null header client is what makes the proxy stacked; without it the response chain, and
  // so the stalling hook, would not run.
  auto handle = proxy->TakeWebSocketFactory().Run(server_.GetURL("/wait"), {}, &requester,
                                                  nullptr, &interceptor);
  // Lets the proxy get as far as running the fake network, which fills in the pointer used below.
  env_.RunUntilIdle();
  ASSERT_TRUE(proxy_as_header_client);
  proxy_as_header_client->OnHeadersReceived(
      "HTTP/1.1 101 Switching Protocols\r\n\r\n", "127.0.0.1:1",
      base::BindOnce([](std::optional<int>* out, int result, const std::optional<std::string>&,
                        const std::optional<GURL>&) { *out = result; },
                     &network_answer));
  env_.RunUntilIdle();
  EXPECT_FALSE(network_answer);
  handle.reset();  // The interceptor's handle outlives nothing here.
  registry_.reset();
  // No tasks run between the resets and this check, so the answer must come from the teardown
  // itself. A network callback left unanswered would keep the optional empty.
  EXPECT_EQ(network_answer, net::ERR_ABORTED);
}

// Stands in for a profile, so the proxies find their registry through the context instead of being
// given the fixture's.
class TestContext : public content::BrowserContext {
 public:
  base::FilePath GetPath() const override { return base::FilePath(); }
  bool IsOffTheRecord() const override { return false; }
};

TEST_F(ZelkoProxyingWebSocketTest, TheContextsRegistryOwnsAndNumbersItsWebSockets) {
  auto context = std::make_unique<TestContext>();
  std::vector<uint64_t> ids;
  // Creates the registry before any WebSocket exists, so the hook is in place for both and sees
  // both identifiers.
  ZelkoProxyRegistry::GetOrCreate(context.get())
      ->GetRequestHandler()
      ->AppendBeforeURLRequestHook(base::BindRepeating(
          [](std::vector<uint64_t>* ids, const HookContinuation&,
             std::shared_ptr<ZelkoRequestInfo> ctx) {
            ids->push_back(ctx->request_identifier);
            return static_cast<int>(net::OK);
          },
          &ids));
  Requester first;
  Requester second;
  for (Requester* requester : {&first, &second}) {
    ZelkoProxyingWebSocket::StartWebSocketProxy(
        context.get(), 3, url::Origin::Create(GURL("https://page.test/")), CountingFactory(),
        server_.GetURL("/chat"), GURL("https://page.test/"), std::nullopt, requester,
        RequestContextSources())
        ->Start();
  }
  // No task has run since the two Start() calls, so neither proxy can have finished and left yet.
  EXPECT_EQ(ZelkoProxyRegistry::Get(context.get())->websocket_proxy_count(), 2u);
  first.Wait();
  // If the second connection came while the first was being waited for, its event is already
  // counted and this returns at once.
  second.Wait();
  EXPECT_TRUE(first.connection);
  EXPECT_TRUE(second.connection);
  // One counter serves the whole registry: the identifiers follow the order of the Start() calls
  // and do not restart for each WebSocket.
  EXPECT_EQ(ids, (std::vector<uint64_t>{1, 2}));
  env_.RunUntilIdle();
  EXPECT_EQ(ZelkoProxyRegistry::Get(context.get())->websocket_proxy_count(), 0u);
  // The requesters' connections outlive the context's proxies.
  context.reset();
  first.connection->SendMessage(network::mojom::WebSocketMessageType::kText, "still here");
  first.Wait();
  EXPECT_EQ(first.messages, std::vector<std::string>{"still here"});
}

// Supplies the ad-block hooks with a real service but no resolver and no uncloaking, so the
// verdict rests on the URL as requested. Reported blocks are collected for the test. The service
// is not owned and must outlive the delegate.
class ServiceDelegate : public AdBlockHookDelegate {
 public:
  explicit ServiceDelegate(talvex_shields::AdBlockService* service) : service_(service) {}
  talvex_shields::AdBlockService* GetAdBlockService() override { return service_; }
  CnameResolver* GetCnameResolver(const ZelkoRequestInfo&) override { return nullptr; }
  bool MayUncloak(const ZelkoRequestInfo&) override { return false; }
  void ReportBlockedResource(const GURL& url, int) override { blocked.push_back(url); }

  std::vector<GURL> blocked;

 private:
  talvex_shields::AdBlockService* service_;
};

// Answers alike for every site. Only shields_up varies, and since the sources hold a pointer to
// this object, flipping it affects the next WebSocket without new sources.
class Shields : public ShieldsSiteSettingsReader {
 public:
  bool GetShieldsEnabled(const GURL&) const override { return shields_up; }
  bool AreAdsAllowed(const GURL&) const override { return false; }
  bool IsCosmeticFilteringBlocking(const GURL&) const override { return false; }
  bool AreReferrersAllowed(const GURL&) const override { return false; }
  bool shields_up = true;
};

// The product's own chains with the lists of the ad-block service.
TEST_F(ZelkoProxyingWebSocketTest, TheListsDecideWhichWebSocketsOpen) {
  talvex_shields::AdBlockService service(
      base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}));
  // The rule covers the host tracker.localhost and its subdomains, and only for WebSocket
  // requests, so chat.localhost stays open.
  service.SetFilterListText(talvex_shields::EngineRole::kDefault,
                            "||tracker.localhost^$websocket\n");
  // The service works on a thread pool sequence; draining it makes sure the rule is loaded before
  // the first WebSocket is judged.
  env_.RunUntilIdle();
  ServiceDelegate delegate(&service);
  Shields shields;
  sources_.shields_settings = &shields;
  sources_.ad_block = &delegate;
  // Both hosts use the loopback server's port, so only the host name can make the verdicts differ.
  const std::string port = server_.GetURL("/").port();
  const GURL tracker("ws://tracker.localhost:" + port + "/feed");
  const GURL chat("ws://chat.localhost:" + port + "/chat");

  // Returns after the first event, which is either the failure or the connection.
  auto open = [&](const GURL& url, Requester* requester) {
    ZelkoProxyingWebSocket::StartWebSocketProxy(
        registry_.get(), nullptr, 3, url::Origin::Create(GURL("https://page.test/")),
        CountingFactory(), url, GURL("https://page.test/"), std::nullopt, requester, sources_)
        ->Start();
    requester->Wait();
  };

  Requester blocked;
  open(tracker, &blocked);
  EXPECT_EQ(blocked.failure, net::ERR_BLOCKED_BY_CLIENT);
  EXPECT_EQ(factory_runs_, 0);
  // Comparing the whole list also checks that the block was reported exactly once.
  EXPECT_EQ(delegate.blocked, std::vector<GURL>{tracker});

  Requester allowed;
  open(chat, &allowed);
  ASSERT_TRUE(allowed.connection) << allowed.failure.value_or(0);
  allowed.connection->SendMessage(network::mojom::WebSocketMessageType::kText, "hi");
  allowed.Wait();
  EXPECT_EQ(allowed.messages, std::vector<std::string>{"hi"});

  // With shields down the same WebSocket opens.
  shields.shields_up = false;
  Requester shields_down;
  open(tracker, &shields_down);
  EXPECT_TRUE(shields_down.connection) << shields_down.failure.value_or(0);
  // One handshake from the chat and one from the tracker with shields down; the blocked attempt
  // never reached the server.
  EXPECT_EQ(server_.handshakes().size(), 2u);

  sources_.ad_block = nullptr;
  // Proxies hold their own copies of the sources, with pointers to this test's locals. Draining
  // here lets finished proxies go while the shields, the delegate and the service still exist.
  env_.RunUntilIdle();
}

}  // namespace
}  // namespace zelko
