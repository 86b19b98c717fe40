#include "renderer/frame/render_frame.h"

#include <memory>
#include <string>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/public/renderer/content_renderer_client.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/frame/render_thread.h"

namespace content {
namespace {

// Reads what the page left in the document into the load report.
class PageStateReader : public RenderFrameObserver {
 public:
  explicit PageStateReader(RenderFrame* frame) : RenderFrameObserver(frame) {}
  void OnDestruct() override { delete this; }
  void DidFinishLoad() override {
    dom::Element* body = render_frame()->document()->Body();
    for (const auto& [name, value] : body->attributes()) {
      if (name.starts_with("data-")) {
        render_frame()->AddToLoadCounter(name + "=" + value, 1);
      }
    }
  }
};

// Hides ".ad" at document start, as the product's content scripts do.
class TestRendererClient : public ContentRendererClient {
 public:
  void RenderFrameCreated(RenderFrame* frame) override { new PageStateReader(frame); }
  void RunScriptsAtDocumentStart(RenderFrame* frame) override {
    frame->InsertUserStyleSheet(".ad{display:none !important}");
  }
};

class RenderFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    script::ScriptBudget budget;
    budget.run_time_limit = std::chrono::milliseconds(300);
    budget.heap_limit_bytes = 32u << 20;
    renderer_ = std::make_unique<InProcessRendererThread>(
        &client_, 7, base::CommandLine(base::CommandLine::NO_PROGRAM),
        renderer_remote_.BindNewPipeAndPassReceiver(), budget);
    ASSERT_TRUE(renderer_->Start());
    mojo::PendingRemote<mojom::FrameHost> host;
    host_receiver_ = host.InitWithNewPipeAndPassReceiver();
    renderer_remote_->CreateFrame(1, -1, frame_.BindNewPipeAndPassReceiver(), std::move(host));
  }

  mojom::FrameLoadReportPtr Commit(const std::string& html,
                                   std::vector<mojom::ScriptResourcePtr> scripts = {}) {
    auto params = mojom::CommitNavigationParams::New();
    params->url = "https://site.test/page";
    params->origin = "https://site.test";
    params->html = html;
    params->scripts = std::move(scripts);
    params->is_main_frame = true;
    params->top_origin = "https://site.test";
    base::test::TestFuture<mojom::FrameLoadReportPtr> report;
    frame_->CommitNavigation(std::move(params), report.GetCallback());
    return report.Take();
  }

  base::test::TaskEnvironment env_;
  TestRendererClient client_;
  mojo::Remote<mojom::Renderer> renderer_remote_;
  mojo::Remote<mojom::Frame> frame_;
  mojo::PendingReceiver<mojom::FrameHost> host_receiver_;
  std::unique_ptr<InProcessRendererThread> renderer_;
};

TEST_F(RenderFrameTest, ScriptsRunInDocumentOrderAndBlockedOnesNever) {
  std::vector<mojom::ScriptResourcePtr> scripts;
  scripts.push_back(mojom::ScriptResource::New("https://site.test/lib.js", true,
                                               "document.body.setAttribute('data-order', "
                                               "document.body.getAttribute('data-order') + 'b');"));
  scripts.push_back(mojom::ScriptResource::New("https://ads.test/ad.js", false, ""));
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body data-order="">
      <div class="ad" id="ad">ad</div>
      <script>document.body.setAttribute('data-order', 'a');
              document.body.setAttribute('data-hidden-before-first-script',
                  getComputedStyle(document.getElementById('ad')).display);</script>
      <script src="/lib.js"></script>
      <script src="https://ads.test/ad.js"></script>
      <script type="application/ld+json">{"not": "run"}</script>
      <script>document.body.setAttribute('data-order',
                  document.body.getAttribute('data-order') + 'c');
              document.body.setAttribute('data-ad-ran', String(typeof adRan));
              document.addEventListener('DOMContentLoaded', () =>
                  document.body.setAttribute('data-ready', document.readyState));</script>
      </body></html>)",
                                            std::move(scripts));
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_run, 3);
  EXPECT_EQ(report->scripts_blocked, 1);
  EXPECT_EQ(report->scripts_failed, 0);
  EXPECT_EQ(report->elements_hidden, 1);
  EXPECT_EQ(report->counters["data-order=abc"], 1);
  EXPECT_EQ(report->counters["data-hidden-before-first-script=none"], 1);
  EXPECT_EQ(report->counters["data-ad-ran=undefined"], 1);
  EXPECT_EQ(report->counters["data-ready=interactive"], 1);
}

TEST_F(RenderFrameTest, AThrowingLoopingOrHoggingPageIsStoppedAndTheTabKeepsWorking) {
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body>
      <script>throw new Error('page error')</script>
      <script>for (;;) {}</script>
      <script>(() => { const a = []; for (;;) a.push('x'.repeat(1 << 20) + a.length); })()</script>
      <script>document.body.setAttribute('data-after', 'ran')</script>
      </body></html>)");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 3);
  EXPECT_EQ(report->scripts_run, 1);
  EXPECT_EQ(report->counters["data-after=ran"], 1);
  ASSERT_EQ(report->console_errors.size(), 3u);
  EXPECT_NE(report->console_errors[0].find("page error"), std::string::npos);
  EXPECT_NE(report->console_errors[1].find("time budget"), std::string::npos);
  EXPECT_NE(report->console_errors[2].find("memory"), std::string::npos);
  // The next document of the tab loads as usual.
  report = Commit("<html><body><script>document.body.setAttribute('data-next', '1')"
                  "</script></body></html>");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->counters["data-next=1"], 1);
}

}  // namespace
}  // namespace content
