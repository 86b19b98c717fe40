#include "components/security_interstitials/content/security_interstitial_tab_helper.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/navigation_throttle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace security_interstitials {
namespace {

struct PageLog {
  std::vector<std::string> commands;
  int closings = 0;
};

class TestPage : public SecurityInterstitialPage {
 public:
  TestPage(content::WebContents* web_contents, const GURL& url, PageLog* log)
      : SecurityInterstitialPage(
            web_contents, url,
            std::make_unique<SecurityInterstitialControllerClient>(
                web_contents, std::make_unique<MetricsHelper>(url, "test"), nullptr, "en",
                GURL("about:blank"))),
        log_(log) {}
  void CommandReceived(const std::string& command) override {
    log_->commands.push_back(command);
    if (command == "1") controller()->Reload();
  }
  void OnInterstitialClosing() override { ++log_->closings; }
  TypeID GetTypeForTesting() override { return &kType; }

 protected:
  void PopulateInterstitialStrings(base::Value::Dict& strings) override {
    strings.Set("tabTitle", "Stop");
    strings.Set("heading", "<b>" + request_url().host() + "</b>");
    strings.Set("primaryParagraph", "</script>");
    strings.Set("goBackText", "Back <to> safety");
    strings.Set("proceedAnywayText", "Go on");
  }

 private:
  static constexpr int kType = 0;
  PageLog* log_;
};

// Blocks the first navigation to "/blocked" with a TestPage.
class BlockingThrottle : public content::NavigationThrottle {
 public:
  BlockingThrottle(content::NavigationHandle* handle, PageLog* log)
      : content::NavigationThrottle(handle), log_(log) {}
  ThrottleCheckResult WillStartRequest() override {
    auto page = std::make_unique<TestPage>(navigation_handle()->GetWebContents(),
                                           navigation_handle()->GetURL(), log_);
    const std::string html = page->GetHTMLContents();
    SecurityInterstitialTabHelper::AssociateBlockingPage(navigation_handle(), std::move(page));
    return {CANCEL, net::ERR_BLOCKED_BY_CLIENT, html};
  }
  const char* GetNameForLogging() override { return "BlockingThrottle"; }

 private:
  PageLog* log_;
};

class BlockingClient : public content::ContentBrowserClient {
 public:
  std::vector<std::unique_ptr<content::NavigationThrottle>> CreateThrottlesForNavigation(
      content::NavigationHandle* handle) override {
    std::vector<std::unique_ptr<content::NavigationThrottle>> throttles;
    if (handle->GetURL().path() == "/blocked" && !blocked_once) {
      blocked_once = true;
      throttles.push_back(std::make_unique<BlockingThrottle>(handle, &log));
    }
    return throttles;
  }
  bool blocked_once = false;
  PageLog log;
};

class StopWaiter : public content::WebContentsObserver {
 public:
  explicit StopWaiter(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    if (handle->GetErrorPageContent()) html = *handle->GetErrorPageContent();
  }
  void DidStopLoading() override { loop.Quit(); }
  std::string html;
  base::RunLoop loop;
};

class SecurityInterstitialTabHelperTest : public testing::Test {
 protected:
  SecurityInterstitialTabHelperTest() {
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&client_);
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest&)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->set_content("page");
          return response;
        }));
    EXPECT_TRUE(server_.Start());
    tab_ = content::WebContents::Create(content::WebContents::CreateParams(&context_));
  }
  ~SecurityInterstitialTabHelperTest() override {
    tab_.reset();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
  }
  std::string Load(const GURL& url) {
    StopWaiter waiter(tab_.get());
    tab_->GetController().LoadURL(url);
    waiter.loop.Run();
    return waiter.html;
  }
  SecurityInterstitialTabHelper* helper() {
    return SecurityInterstitialTabHelper::FromWebContents(tab_.get());
  }

  base::test::TaskEnvironment task_environment_;
  content::ContentClient content_client_;
  BlockingClient client_;
  content::TestBrowserContext context_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<content::WebContents> tab_;
};

TEST_F(SecurityInterstitialTabHelperTest, TheCommittedWarningPageTakesCommandsOnlyFromItsFrame) {
  const std::string html = Load(server_.GetURL("/blocked"));
  // Its strings are escaped into the template and into the script's data.
  EXPECT_NE(std::string::npos, html.find("<h1>&lt;b&gt;127.0.0.1&lt;/b&gt;</h1>")) << html;
  EXPECT_EQ(std::string::npos, html.find("</script>\"")) << html;
  // Its buttons, for the strings it gave, send their commands through the
  // platform's warning-page object.
  EXPECT_NE(std::string::npos,
            html.find("<button data-command=\"0\">Back &lt;to&gt; safety</button>"
                      "<button data-command=\"1\">Go on</button>"))
      << html;
  EXPECT_NE(std::string::npos, html.find("certificateErrorPageController[name]()")) << html;
  ASSERT_TRUE(helper());
  ASSERT_TRUE(helper()->IsDisplayingInterstitial());

  // Another tab's frame, or no frame, cannot command it.
  auto other = content::WebContents::Create(content::WebContents::CreateParams(&context_));
  EXPECT_FALSE(helper()->HandleCommand(other->GetPrimaryMainFrame(), "1"));
  EXPECT_FALSE(helper()->HandleCommand(nullptr, "1"));
  EXPECT_TRUE(client_.log.commands.empty());

  // Its own frame can: proceed reloads, the reload commits the page, and
  // the warning page closes once (and takes no more commands).
  StopWaiter waiter(tab_.get());
  EXPECT_TRUE(helper()->HandleCommand(tab_->GetPrimaryMainFrame(), "1"));
  waiter.loop.Run();
  EXPECT_EQ(std::vector<std::string>{"1"}, client_.log.commands);
  EXPECT_EQ(1, client_.log.closings);
  EXPECT_FALSE(helper()->IsDisplayingInterstitial());
  EXPECT_FALSE(tab_->GetPrimaryMainFrame()->IsErrorDocument());
  EXPECT_FALSE(helper()->HandleCommand(tab_->GetPrimaryMainFrame(), "1"));
}

}  // namespace
}  // namespace security_interstitials
