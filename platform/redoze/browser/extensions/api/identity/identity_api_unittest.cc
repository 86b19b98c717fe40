// The identity API's token cache, and the web authentication flow in real
// tabs of a real profile against a loopback sign-in page: what the flow
// reports, what it keeps from other pages, and how it fails.
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "extensions/browser/api/identity/identity_token_cache.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/extensions/api/identity/web_auth_flow.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "url/origin.h"

namespace extensions {
namespace {

using net::test_server::BasicHttpResponse;
using net::test_server::HttpRequest;
using net::test_server::HttpResponse;

TEST(IdentityTokenCacheTest, TokensLastTheirLifetimePerExtensionAccountAndScopes) {
  base::test::TaskEnvironment task_environment{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  IdentityTokenCache cache;
  const ExtensionTokenKey key{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "", {"a", "b"}};
  ExtensionTokenKey other_scopes = key;
  other_scopes.scopes = {"a"};
  cache.SetToken(key, "T", {"a", "b"}, base::Seconds(3599));
  ASSERT_TRUE(cache.GetToken(key));
  EXPECT_EQ("T", cache.GetToken(key)->access_token);
  EXPECT_FALSE(cache.GetToken(other_scopes));
  task_environment.FastForwardBy(base::Seconds(3598));
  EXPECT_TRUE(cache.GetToken(key));
  task_environment.FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(cache.GetToken(key));
  EXPECT_FALSE(cache.PeekToken(key));  // An expired token is dropped when asked for.
  // A lifetime of none is kept, already expired.
  cache.SetToken(key, "U", {"a", "b"}, base::Seconds(0));
  EXPECT_TRUE(cache.PeekToken(key));
  EXPECT_FALSE(cache.GetToken(key));
  cache.SetToken(key, "V", {"a"}, base::Seconds(10));
  cache.SetToken(other_scopes, "W", {"a"}, base::Seconds(10));
  cache.EraseAllTokensForExtension(key.extension_id);
  EXPECT_FALSE(cache.GetToken(key));
  EXPECT_FALSE(cache.GetToken(other_scopes));
}

// What a flow told its delegate; the delegate ends the flow on the first
// address of the application's scheme, as a token flow does.
class RecordingDelegate : public WebAuthFlow::Delegate {
 public:
  void OnAuthFlowFailure(WebAuthFlow::Failure failure) override {
    failures.push_back(failure);
    End();
  }
  void OnAuthFlowURLChange(const GURL& url) override {
    urls.push_back(url);
    if (url.SchemeIs("com.example.app")) {
      End();
    }
  }
  void End() {
    if (flow) {
      flow.release()->DetachDelegateAndDelete();
    }
    if (quit) {
      std::move(quit).Run();
    }
  }

  std::unique_ptr<WebAuthFlow> flow;
  std::vector<GURL> urls;
  std::vector<WebAuthFlow::Failure> failures;
  base::OnceClosure quit;
};

class WebAuthFlowTest : public testing::Test {
 protected:
  WebAuthFlowTest() {
    // The provider: /auth answers at once; /consent is a page the user
    // must act on; /approve hands the answer to the application.
    provider_.RegisterRequestHandler(base::BindRepeating([](const HttpRequest& request) {
      auto response = std::make_unique<BasicHttpResponse>();
      if (request.relative_url.starts_with("/auth") ||
          request.relative_url.starts_with("/approve")) {
        response->set_code(302);
        response->AddCustomHeader("Location", "com.example.app:/cb#access_token=T");
      } else if (request.relative_url.starts_with("/consent")) {
        response->set_content("<p>Allow?</p>");
        response->set_content_type("text/html");
      } else {
        response->set_code(404);
      }
      return std::unique_ptr<HttpResponse>(std::move(response));
    }));
    // Another site, which knows the application's address too.
    other_.RegisterRequestHandler(base::BindRepeating([](const HttpRequest& request) {
      auto response = std::make_unique<BasicHttpResponse>();
      response->set_code(302);
      response->AddCustomHeader("Location", "com.example.app:/cb#access_token=FORGED");
      return std::unique_ptr<HttpResponse>(std::move(response));
    }));
    EXPECT_TRUE(provider_.Start());
    EXPECT_TRUE(other_.Start());
  }

  ~WebAuthFlowTest() override {
    delegate_.flow.reset();
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }

  void StartFlow(const std::string& path, WebAuthFlow::Mode mode) {
    delegate_.flow = std::make_unique<WebAuthFlow>(&delegate_, &profile_, provider_.GetURL(path),
                                                   mode, /*user_gesture=*/true);
    delegate_.flow->Start();
  }

  void WaitForEnd() {
    if (!delegate_.urls.empty() && delegate_.urls.back().SchemeIs("com.example.app")) {
      return;
    }
    base::RunLoop loop;
    delegate_.quit = loop.QuitClosure();
    loop.Run();
  }

  // A navigation the page of the flow's tab starts, as a link from a
  // document of `initiator` would.
  void NavigateFromPage(const GURL& url, const url::Origin& initiator) {
    content::NavigationController::LoadURLParams params(url);
    params.is_renderer_initiated = true;
    params.initiator_origin = initiator;
    delegate_.flow->GetWebContentsForTesting()->GetController().LoadURLWithParams(params);
  }

  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
  net::test_server::EmbeddedTestServer provider_;
  net::test_server::EmbeddedTestServer other_;
  RecordingDelegate delegate_;
};

TEST_F(WebAuthFlowTest, ARedirectToTheApplicationsSchemeReachesTheDelegateAndTheWindowCloses) {
  StartFlow("/auth?client_id=x", WebAuthFlow::Mode::kInteractive);
  // The user sees the page in a window of its own.
  ASSERT_EQ(1u, BrowserList::GetInstance()->size());
  Browser* window = BrowserList::GetInstance()->browsers()[0];
  EXPECT_EQ(Browser::TYPE_POPUP, window->type());
  WaitForEnd();
  ASSERT_EQ(2u, delegate_.urls.size());
  EXPECT_EQ(provider_.GetURL("/auth?client_id=x"), delegate_.urls[0]);
  // The tab refuses to follow the redirect, yet the flow saw where it led.
  EXPECT_EQ(GURL("com.example.app:/cb#access_token=T"), delegate_.urls[1]);
  EXPECT_TRUE(delegate_.failures.empty());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
}

TEST_F(WebAuthFlowTest, OnlyTheFlowsOwnNavigationsAndTheProvidersPagesAreReported) {
  StartFlow("/consent", WebAuthFlow::Mode::kInteractive);
  content::WebContents* tab = delegate_.flow->GetWebContentsForTesting();
  ASSERT_TRUE(tab);
  ASSERT_TRUE(base::test::RunUntil([&] { return !tab->IsLoading(); }));
  ASSERT_EQ(1u, delegate_.urls.size());
  // A page of another site in the flow's tab hands over an address of the
  // application: not reported.
  NavigateFromPage(other_.GetURL("/steal"), url::Origin::Create(other_.GetURL("/")));
  ASSERT_TRUE(base::test::RunUntil([&] { return !tab->IsLoading(); }));
  EXPECT_EQ(1u, delegate_.urls.size());
  ASSERT_TRUE(delegate_.flow);
  // Another tab of the profile that reaches the address: not reported.
  auto stranger = content::WebContents::Create(content::WebContents::CreateParams(&profile_));
  stranger->GetController().LoadURL(other_.GetURL("/steal"));
  ASSERT_TRUE(base::test::RunUntil([&] { return !stranger->IsLoading(); }));
  EXPECT_EQ(1u, delegate_.urls.size());
  // The provider's consent page leads on: reported.
  NavigateFromPage(provider_.GetURL("/approve"), url::Origin::Create(provider_.GetURL("/")));
  WaitForEnd();
  ASSERT_EQ(3u, delegate_.urls.size());
  EXPECT_EQ(provider_.GetURL("/approve"), delegate_.urls[1]);
  EXPECT_EQ(GURL("com.example.app:/cb#access_token=T"), delegate_.urls[2]);
}

TEST_F(WebAuthFlowTest, FailuresEndTheFlowOnce) {
  struct Case {
    const char* name;
    const char* path;
    WebAuthFlow::Mode mode;
    bool close_window;
    WebAuthFlow::Failure failure;
  } cases[] = {
      {"closed by the user", "/consent", WebAuthFlow::Mode::kInteractive, true,
       WebAuthFlow::Failure::kWindowClosed},
      {"silent page that wants the user", "/consent", WebAuthFlow::Mode::kSilent, false,
       WebAuthFlow::Failure::kInteractionRequired},
      {"page not found", "/missing", WebAuthFlow::Mode::kInteractive, false,
       WebAuthFlow::Failure::kLoadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delegate_.failures.clear();
    delegate_.urls.clear();
    StartFlow(c.path, c.mode);
    // A silent flow shows nothing.
    EXPECT_EQ(c.mode == WebAuthFlow::Mode::kInteractive ? 1u : 0u,
              BrowserList::GetInstance()->size());
    if (c.close_window) {
      content::WebContents* tab = delegate_.flow->GetWebContentsForTesting();
      ASSERT_TRUE(base::test::RunUntil([&] { return !tab->IsLoading(); }));
      Browser* window = BrowserList::GetInstance()->browsers()[0];
      window->tab_strip_model()->CloseWebContentsAt(0, 0);
    } else {
      base::RunLoop loop;
      delegate_.quit = loop.QuitClosure();
      loop.Run();
    }
    ASSERT_EQ(1u, delegate_.failures.size());
    EXPECT_EQ(c.failure, delegate_.failures[0]);
    base::RunLoop().RunUntilIdle();
    EXPECT_TRUE(BrowserList::GetInstance()->empty());
  }
}

TEST_F(WebAuthFlowTest, AProviderThatDoesNotAnswerIsALoadFailure) {
  net::test_server::EmbeddedTestServer gone;
  ASSERT_TRUE(gone.Start());
  const GURL url = gone.GetURL("/auth");
  ASSERT_TRUE(gone.ShutdownAndWaitUntilComplete());
  delegate_.flow = std::make_unique<WebAuthFlow>(&delegate_, &profile_, url,
                                                 WebAuthFlow::Mode::kInteractive, false);
  delegate_.flow->Start();
  base::RunLoop loop;
  delegate_.quit = loop.QuitClosure();
  loop.Run();
  ASSERT_EQ(1u, delegate_.failures.size());
  EXPECT_EQ(WebAuthFlow::Failure::kLoadFailed, delegate_.failures[0]);
}

}  // namespace
}  // namespace extensions
