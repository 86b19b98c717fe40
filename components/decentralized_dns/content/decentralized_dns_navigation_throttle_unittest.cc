#include "components/decentralized_dns/content/decentralized_dns_navigation_throttle.h"

#include <memory>
#include <mutex>
#include <string>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "components/decentralized_dns/content/decentralized_dns_interstitial_pages.h"
#include "components/decentralized_dns/core/utils.h"
#include "components/prefs/testing_pref_service.h"
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace decentralized_dns {
namespace {

class TestBrowserContext : public content::BrowserContext {
 public:
  base::FilePath GetPath() const override { return base::FilePath(); }
  bool IsOffTheRecord() const override { return false; }
};

class ThrottleClient : public content::ContentBrowserClient {
 public:
  explicit ThrottleClient(PrefService* local_state) : local_state_(local_state) {}
  std::vector<std::unique_ptr<content::NavigationThrottle>> CreateThrottlesForNavigation(
      content::NavigationHandle* handle) override {
    std::vector<std::unique_ptr<content::NavigationThrottle>> throttles;
    // Constructed directly, bypassing MaybeCreateThrottleFor, so the test context need not belong
    // to a Profile; user preferences are null.
    throttles.push_back(std::make_unique<DecentralizedDnsNavigationThrottle>(
        handle, nullptr, local_state_, "en-US"));
    return throttles;
  }

 private:
  // Not owned; the fixture declares its preference service before the client, so it outlives this
  // pointer.
  PrefService* local_state_;
};

// Must exist before the load starts, or its events could be missed. The result is recorded when
// the navigation finishes and the loop quits when loading stops, so both fields are set by the
// time Run returns.
class StopWaiter : public content::WebContentsObserver {
 public:
  explicit StopWaiter(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    error_page = handle->IsErrorPage();
    error = handle->GetNetErrorCode();
  }
  void DidStopLoading() override { loop.Quit(); }
  bool error_page = false;
  int error = 0;
  base::RunLoop loop;
};

class DecentralizedDnsNavigationThrottleTest : public testing::Test {
 protected:
  DecentralizedDnsNavigationThrottleTest() {
    // The preferences have to be registered before the throttle reads them; registration also sets
    // them all to ask.
    RegisterDecentralizedDnsLocalStatePrefs(local_state_.registry());
    client_ = std::make_unique<ThrottleClient>(&local_state_);
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(client_.get());
    // Handlers have to be registered before the server starts.
    server_.RegisterRequestHandler(base::BindRepeating(
        [](std::mutex* lock, int* count, const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          {
            // The handler runs on the server's own thread while the test reads the count on the
            // main one.
            std::lock_guard<std::mutex> hold(*lock);
            ++*count;
          }
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->set_content("page");
          return response;
        },
        &lock_, &requests_));
    EXPECT_TRUE(server_.Start());
    // These names don't exist in ordinary DNS; the rules let a navigation that passes the throttle
    // reach the test server.
    for (const char* host : {"brad.crypto", "vitalik.eth", "bonfida.sol", "plain.example"}) {
      context_.GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
    tab_ = content::WebContents::Create(content::WebContents::CreateParams(&context_));
  }
  ~DecentralizedDnsNavigationThrottleTest() override {
    // The tab goes first, while its context and the browser client still exist. The global client
    // pointers are then cleared before the members they point to are destroyed.
    tab_.reset();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
  }

  // Whether the load ended on an error page (the interstitial).
  bool Load(const std::string& host) {
    StopWaiter waiter(tab_.get());
    tab_->GetController().LoadURL(server_.GetURL(host, "/"));
    waiter.loop.Run();
    last_error_ = waiter.error;
    return waiter.error_page;
  }
  security_interstitials::SecurityInterstitialPage* Page() {
    return security_interstitials::SecurityInterstitialTabHelper::
        GetBlockingPageForCurrentlyCommittedNavigationForTesting(tab_.get());
  }
  // A button of the page; waits for the reload it starts.
  void Command(const std::string& command, bool reloads) {
    auto* helper =
        security_interstitials::SecurityInterstitialTabHelper::FromWebContents(tab_.get());
    ASSERT_TRUE(helper);
    StopWaiter waiter(tab_.get());
    // The command takes the same way as one sent by the page's script: through the tab helper to
    // the page of the committed navigation.
    EXPECT_TRUE(helper->HandleCommand(tab_->GetPrimaryMainFrame(), command));
    // A command that stores nothing starts no load, so waiting for it would never end.
    if (reloads) waiter.loop.Run();
  }
  int Requests() {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_;
  }

  // Declared first so that it outlives everything that posts tasks.
  base::test::TaskEnvironment task_environment_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<ThrottleClient> client_;
  content::ContentClient content_client_;
  TestBrowserContext context_;
  // The lock and the count precede the server, which is therefore destroyed, and its thread
  // stopped, before them.
  std::mutex lock_;
  int requests_ = 0;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<content::WebContents> tab_;
  int last_error_ = 0;
};

TEST_F(DecentralizedDnsNavigationThrottleTest, AnUndecidedNameAsksAndEnablingResolvesAndReloads) {
  EXPECT_TRUE(Load("vitalik.eth"));
  EXPECT_EQ(last_error_, -20);  // blocked by the client
  // The throttle stopped the navigation at its start, so nothing reached the server.
  EXPECT_EQ(Requests(), 0);
  ASSERT_TRUE(Page());
  EXPECT_EQ(Page()->GetTypeForTesting(), DecentralizedDnsOptInPage::kTypeForTesting);
  const std::string html = Page()->GetHTMLContents();
  EXPECT_NE(html.find("Infura"), std::string::npos);
  EXPECT_NE(html.find(".eth"), std::string::npos);

  // The page's script announces itself with this quoted string; it is no decision, and the setting
  // stays at 0.
  Command("\"pageLoadComplete\"", /*reloads=*/false);
  EXPECT_EQ(GetEnsResolveMethodPref(&local_state_), 0);
  // Command 1 is proceed, which stores 3 (kEnabled) and reloads.
  Command("1", /*reloads=*/true);
  EXPECT_EQ(GetEnsResolveMethodPref(&local_state_), 3);
  EXPECT_EQ(Requests(), 1);  // the reload went through
  EXPECT_FALSE(Load("vitalik.eth"));
}

TEST_F(DecentralizedDnsNavigationThrottleTest, EachServiceAsksForItselfAndRefusalIsStored) {
  EXPECT_TRUE(Load("brad.crypto"));
  const std::string ud_html = Page()->GetHTMLContents();
  EXPECT_NE(ud_html.find(".crypto, .x, .nft"), std::string::npos);
  // Command 0 is don't proceed, which stores 1 (kDisabled); ENS still reads 0, as each service has
  // its own key.
  Command("0", /*reloads=*/true);
  EXPECT_EQ(GetUnstoppableDomainsResolveMethodPref(&local_state_), 1);
  EXPECT_EQ(GetEnsResolveMethodPref(&local_state_), 0);

  EXPECT_TRUE(Load("bonfida.sol"));
  const std::string sns_html = Page()->GetHTMLContents();
  // Infura is named on the ENS page but must not appear on the one for SNS.
  EXPECT_EQ(sns_html.find("Infura"), std::string::npos);
  EXPECT_NE(sns_html.find("Solana Name Service"), std::string::npos);
  Command("7", /*reloads=*/false);  // not a button of the page
  EXPECT_EQ(GetSnsResolveMethodPref(&local_state_), 0);

  // A page for a host of no name service names no service, yet keeps its
  // buttons.
  DecentralizedDnsOptInPage other(
      tab_.get(), GURL("https://plain.example/"),
      std::make_unique<DecentralizedDnsOptInController>(tab_.get(), GURL("https://plain.example/"),
                                                        nullptr, &local_state_, "en-US"));
  // This page is never shown in the tab; only its generated HTML is examined.
  const std::string other_html = other.GetHTMLContents();
  EXPECT_NE(other_html.find("Proceed using Infura"), std::string::npos);
  EXPECT_NE(other_html.find("Disable"), std::string::npos);
  EXPECT_EQ(other_html.find("Name Service"), std::string::npos);

  // Decided services and other hosts go straight to the network.
  SetEnsResolveMethodPref(&local_state_, 1);
  // Disabled also counts as decided: vitalik.eth now has 1, brad.crypto got 1 from the refusal
  // above, and both load without a page.
  EXPECT_FALSE(Load("vitalik.eth"));
  EXPECT_FALSE(Load("brad.crypto"));
  EXPECT_FALSE(Load("plain.example"));
}

}  // namespace
}  // namespace decentralized_dns
