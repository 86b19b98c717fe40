// A tab on renderers of their own threads whose renderer ends, as a crash
// would end it, while the tab's document waits in it: the loopback server
// serves the pages, and the renderer client holds the first page's script so
// that the commit is still unanswered when the renderer goes.
#include "renderer/frame/render_thread.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "content/public/common/url_loader_throttle.h"
#include "content/public/renderer/content_renderer_client.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace content {
namespace {

// Holds the script it is asked about for good, and says that it did.
class HoldingThrottle : public URLLoaderThrottle {
 public:
  explicit HoldingThrottle(std::atomic<int>* held) : held_(held) {}
  void WillStartRequest(network::ResourceRequest*, bool* defer) override {
    *defer = true;
    ++*held_;
  }

 private:
  std::atomic<int>* const held_;
};

// While `hold` is set, every loaded script of a document is held: the
// document's commit waits in the renderer. Read on the renderers' threads.
class HoldingRendererClient : public ContentRendererClient {
 public:
  std::vector<std::unique_ptr<URLLoaderThrottle>> CreateURLLoaderThrottles(
      RenderFrame*, const network::ResourceRequest&) override {
    std::vector<std::unique_ptr<URLLoaderThrottle>> throttles;
    if (hold) {
      throttles.push_back(std::make_unique<HoldingThrottle>(&held));
    }
    return throttles;
  }
  std::atomic<bool> hold{true};
  std::atomic<int> held{0};
};

class LaunchCountingClient : public ContentBrowserClient {
 public:
  void RenderProcessWillLaunch(RenderProcessHost*) override { ++launches; }
  int launches = 0;
};

// What the tab's observers heard.
class TabRecorder : public WebContentsObserver {
 public:
  explicit TabRecorder(WebContents* tab) : WebContentsObserver(tab) {}
  void DidFinishNavigation(NavigationHandle* handle) override {
    if (handle->IsInPrimaryMainFrame()) {
      ++navigations_finished;
    }
  }
  void DocumentLoadedInFrame(RenderFrameHost*, const DocumentLoadReport& report) override {
    reports.push_back(report);
  }
  void DocumentOnLoadCompletedInPrimaryMainFrame() override { ++loads_completed; }
  void DidStopLoading() override { ++stops; }

  int navigations_finished = 0;
  std::vector<DocumentLoadReport> reports;
  int loads_completed = 0;
  int stops = 0;
};

class InProcessRendererTest : public testing::Test {
 protected:
  InProcessRendererTest() {
    SetContentClient(&content_client_);
    SetBrowserClientForTesting(&browser_client_);
    RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    server_.RegisterRequestHandler(base::BindRepeating(&InProcessRendererTest::Serve));
    EXPECT_TRUE(server_.Start());
    tab_ = WebContents::Create(WebContents::CreateParams(&context_));
    recorder_ = std::make_unique<TabRecorder>(tab_.get());
  }
  ~InProcessRendererTest() override {
    recorder_.reset();
    tab_.reset();
    RenderProcessHost::RegisterRendererFactory({});
    task_environment_.RunUntilIdle();
    SetBrowserClientForTesting(nullptr);
    SetContentClient(nullptr);
  }

  static std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    if (request.relative_url.ends_with(".js")) {
      response->set_content_type("text/javascript");
      response->set_content("document.body.setAttribute('data-ran', '" + request.relative_url +
                            "');");
    } else {
      response->set_content_type("text/html");
      response->set_content("<html><body><script src=\"" + request.relative_url +
                            ".js\"></script></body></html>");
    }
    return response;
  }

  // Loads `path` and waits until the tab has stopped loading `stops` times
  // in all.
  [[nodiscard]] bool LoadUntilStop(const std::string& path, int stops) {
    tab_->GetController().LoadURL(server_.GetURL(path));
    return base::test::RunUntil([&] { return recorder_->stops >= stops; }, base::Seconds(60));
  }

  base::test::TaskEnvironment task_environment_;
  ContentClient content_client_;
  LaunchCountingClient browser_client_;
  HoldingRendererClient renderer_client_;
  TestBrowserContext context_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<WebContents> tab_;
  std::unique_ptr<TabRecorder> recorder_;
};

TEST_F(InProcessRendererTest, ARendererThatEndsMidCommitStopsTheLoadAndTheNextRunsInANewOne) {
  tab_->GetController().LoadURL(server_.GetURL("/held"));
  // The document is in the renderer, its script held: the commit waits.
  ASSERT_TRUE(base::test::RunUntil([&] { return renderer_client_.held > 0; }, base::Seconds(60)));
  ASSERT_EQ(recorder_->navigations_finished, 1);
  ASSERT_EQ(recorder_->stops, 0);
  ASSERT_EQ(browser_client_.launches, 1);

  tab_->GetRenderProcessHost()->Shutdown();
  EXPECT_FALSE(tab_->GetRenderProcessHost()->IsInitialized());
  // The tab stops loading once; the document never loaded, so no report
  // of it and no completed load.
  ASSERT_TRUE(base::test::RunUntil([&] { return recorder_->stops > 0; }, base::Seconds(60)));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(recorder_->stops, 1);
  EXPECT_EQ(recorder_->navigations_finished, 1);
  EXPECT_TRUE(recorder_->reports.empty());
  EXPECT_EQ(recorder_->loads_completed, 0);
  EXPECT_EQ(tab_->GetLastCommittedURL(), server_.GetURL("/held"));

  // The next navigation launches a new renderer, and its document runs.
  renderer_client_.hold = false;
  ASSERT_TRUE(LoadUntilStop("/next", 2));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(browser_client_.launches, 2);
  EXPECT_TRUE(tab_->GetRenderProcessHost()->IsInitialized());
  EXPECT_EQ(recorder_->stops, 2);
  EXPECT_EQ(recorder_->navigations_finished, 2);
  EXPECT_EQ(recorder_->loads_completed, 1);
  ASSERT_EQ(recorder_->reports.size(), 1u);
  EXPECT_EQ(recorder_->reports[0].url, server_.GetURL("/next"));
  EXPECT_EQ(recorder_->reports[0].scripts_run, 1);
  EXPECT_EQ(recorder_->reports[0].scripts_failed, 0);
}

}  // namespace
}  // namespace content
