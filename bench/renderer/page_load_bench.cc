// A page's parse and script run, to its load report, in a renderer of its
// own: a jQuery page and a React page (200 list items built, selected and
// changed) from bench/renderer/pages, their libraries served from the
// reference packages. jsdom_page_load.mjs times jsdom on the same pages;
// their ratio is the renderer's figure.
#include <memory>
#include <string>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/test/test_future.h"
#include "benchmark/benchmark.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "renderer/frame/render_thread.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

class PageLoader {
 public:
  PageLoader() {
    script::ScriptBudget budget;
    budget.heap_limit_bytes = 256u << 20;
    renderer_ = std::make_unique<InProcessRendererThread>(
        &client_, 7, base::CommandLine(base::CommandLine::NO_PROGRAM),
        renderer_remote_.BindNewPipeAndPassReceiver(), budget);
    started_ = renderer_->Start();
    mojo::PendingRemote<mojom::FrameHost> host;
    host_.Bind(host.InitWithNewPipeAndPassReceiver());
    renderer_remote_->CreateFrame(1, -1, base::UnguessableToken::Create(),
                                  frame_.BindNewPipeAndPassReceiver(), std::move(host));
    network_.ServeLibraries();
  }
  bool started() const { return started_; }

  mojom::FrameLoadReportPtr Load(const std::string& html) {
    auto params = mojom::CommitNavigationParams::New();
    params->url = "https://site.test/page";
    params->origin = "https://site.test";
    params->html = html;
    params->is_main_frame = true;
    params->top_origin = "https://site.test";
    base::test::TestFuture<mojom::FrameLoadReportPtr> report;
    frame_->CommitNavigation(std::move(params), report.GetCallback());
    return report.Take();
  }

 private:
  base::test::TaskEnvironment env_;
  FrameCatchingClient client_;
  mojo::Remote<mojom::Renderer> renderer_remote_;
  mojo::Remote<mojom::Frame> frame_;
  SiteNetwork network_;
  SiteFrameHost browser_{&network_};
  mojo::Receiver<mojom::FrameHost> host_{&browser_};
  std::unique_ptr<InProcessRendererThread> renderer_;
  bool started_ = false;
};

void LoadPage(benchmark::State& state, const char* file) {
  std::string html;
  if (!base::PathExists(ReferencePackages().Append("react")) ||
      !base::ReadFileToString(base::FilePath(base::test::SourceRoot())
                                  .Append("bench/renderer/pages")
                                  .Append(file),
                              &html)) {
    state.SkipWithError("the pages or the reference packages are missing");
    return;
  }
  PageLoader loader;
  if (!loader.started()) {
    state.SkipWithError("no renderer");
    return;
  }
  for (auto _ : state) {
    mojom::FrameLoadReportPtr report = loader.Load(html);
    if (!report || report->scripts_failed != 0) {
      state.SkipWithError("the page failed");
      return;
    }
    benchmark::DoNotOptimize(report);
  }
}

void BM_JQueryPage(benchmark::State& state) {
  LoadPage(state, "jquery.html");
}
void BM_ReactPage(benchmark::State& state) {
  LoadPage(state, "react.html");
}
// The work is on the renderer's thread: wall time is the figure.
BENCHMARK(BM_JQueryPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReactPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace content

BENCHMARK_MAIN();
