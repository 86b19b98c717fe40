// A fixture for pages served from loopback and opened in a tab of the
// content layer, its renderers in process: the clients the browser would
// set, a browser context, the page's server and what the page reports to
// it ("/report?<text>", see page_report.h). Torn down in order: the tab,
// the renderers and their last tasks, then the server and the clients.
#ifndef RENDERER_TEST_LOOPBACK_TAB_TEST_H_
#define RENDERER_TEST_LOOPBACK_TAB_TEST_H_

#include <memory>
#include <string>

#include "base/test/task_environment.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/renderer/content_renderer_client.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "renderer/frame/render_thread.h"
#include "renderer/test/page_report.h"
#include "url/gurl.h"

namespace content {

class LoopbackTabTest : public testing::Test {
 protected:
  LoopbackTabTest() {
    SetContentClient(&content_client_);
    SetBrowserClientForTesting(&browser_client_);
    RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
  }
  ~LoopbackTabTest() override {
    CloseTab();
    server_.ShutdownAndWaitUntilComplete();
    SetBrowserClientForTesting(nullptr);
    SetContentClient(nullptr);
  }

  // Opens `url` in a new tab.
  void Open(const GURL& url) {
    tab_ = WebContents::Create(WebContents::CreateParams(&context_));
    tab_->GetController().LoadURL(url);
  }

  // Starts the server (with the handlers registered so far), opens its
  // `path` and waits for the page's report: empty when the server did not
  // start or no report came in two minutes.
  std::string OpenAndWaitForReport(const std::string& path = "/") {
    if (!server_.Start()) {
      return std::string();
    }
    Open(server_.GetURL(path));
    return report_.Wait();
  }

  // The tab goes, then the renderers and their last tasks: a fixture with
  // servers of its own stops them after this.
  void CloseTab() {
    tab_.reset();
    RenderProcessHost::RegisterRendererFactory({});
    task_environment_.RunUntilIdle();
  }

  base::test::TaskEnvironment task_environment_;
  ContentClient content_client_;
  ContentBrowserClient browser_client_;
  ContentRendererClient renderer_client_;
  TestBrowserContext context_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<WebContents> tab_;
  PageReport report_;
};

}  // namespace content

#endif  // RENDERER_TEST_LOOPBACK_TAB_TEST_H_
