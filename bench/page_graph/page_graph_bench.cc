// The page graph's recording overhead on a jQuery page: jQuery 3 (Debian's
// libjs-jquery) and a script that builds a list of 300 items with it, sets
// classes and attributes, adds a listener to each and fires them, removes
// some and writes to the console (no storage: nothing serves it here); the page is committed in a new frame and
// run to its load, with the feature "PageGraph" off (Arg 0) and on (Arg 1),
// in which case the frame's recorder sees it all. Frame creation is not
// timed; the export of the graph is a benchmark of its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "components/page_graph/common/features.h"
#include "components/page_graph/renderer/page_graph.h"
#include "components/page_graph/test/quiet_frame_host.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"
#include "renderer/dom/selector.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"

namespace {

constexpr char kPageScript[] = R"(
$(function() {
  const $list = $('<ul id="list"></ul>').appendTo('body');
  for (let i = 0; i < 300; ++i) {
    $('<li>').text('item ' + i).addClass('item c' + (i % 7)).attr('data-i', i).appendTo($list);
  }
  $list.find('li').on('click', function() { $(this).toggleClass('on'); });
  $list.find('li:even').trigger('click');
  $('.c3').remove();
  console.log('items', $list.children().length);
});)";

std::string JQueryPage() {
  std::string jquery;
  if (!base::ReadFileToString(base::FilePath("/usr/share/javascript/jquery/jquery.js"), &jquery)) {
    return std::string();
  }
  return "<html><head><script>" + jquery + "</script></head><body><script>" + kPageScript +
         "</script></body></html>";
}

void Commit(content::RenderFrame* frame, const std::string& html) {
  auto params = content::mojom::CommitNavigationParams::New();
  params->url = "https://site.test/";
  params->origin = "https://site.test";
  params->html = html;
  params->is_main_frame = true;
  params->top_origin = "https://site.test";
  // The load's report waits for the browser's side, which is not here: the
  // page's tasks (its scripts, the ready handler, the load event) run until
  // nothing is left.
  frame->CommitNavigation(std::move(params),
                          base::BindOnce([](content::mojom::FrameLoadReportPtr) {}));
  base::RunLoop().RunUntilIdle();
}

std::unique_ptr<content::RenderFrame> NewFrame(content::RenderThread* thread) {
  mojo::PendingRemote<content::mojom::FrameHost> host;
  mojo::MakeSelfOwnedReceiver(std::make_unique<page_graph::QuietFrameHost>(),
                              host.InitWithNewPipeAndPassReceiver());
  auto frame = std::make_unique<content::RenderFrame>(
      thread, 1, base::UnguessableToken::Create(), nullptr, 0, std::move(host));
  page_graph::PageGraph::ProvideToFrame(frame.get());
  return frame;
}

void BM_JQueryPageLoad(benchmark::State& state) {
  const std::string html = JQueryPage();
  if (html.empty()) {
    state.SkipWithError("libjs-jquery is not installed (tools/setup.sh installs it)");
    return;
  }
  base::test::ScopedFeatureList features;
  if (state.range(0) == 1) {
    features.InitAndEnableFeature(kPageGraph);
  } else {
    features.InitAndDisableFeature(kPageGraph);
  }
  page_graph::PageGraph::ResetFeatureStateForTesting();
  base::test::TaskEnvironment env;
  std::unique_ptr<content::RenderThread> thread =
      content::RenderThread::Create(nullptr, 1, script::ScriptBudget());
  size_t items = 0;
  size_t list_items = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<content::RenderFrame> frame = NewFrame(thread.get());
    state.ResumeTiming();
    Commit(frame.get(), html);
    state.PauseTiming();
    if (page_graph::PageGraph* graph = page_graph::PageGraph::FromFrame(frame.get())) {
      items = graph->item_count();
    }
    // What the page built (the ready handler ran).
    list_items = frame->document() ? frame->document()->QuerySelectorAll(
                     *frame->document(), *dom::SelectorList::Parse("li"))->size()
                                   : 0;
    frame.reset();
    state.ResumeTiming();
  }
  state.counters["graph_items"] = static_cast<double>(items);
  state.counters["list_items"] = static_cast<double>(list_items);
  thread.reset();
  page_graph::PageGraph::ResetFeatureStateForTesting();
}
BENCHMARK(BM_JQueryPageLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Writing the recorded graph of the page as GraphML.
void BM_JQueryPageGraphML(benchmark::State& state) {
  const std::string html = JQueryPage();
  if (html.empty()) {
    state.SkipWithError("libjs-jquery is not installed (tools/setup.sh installs it)");
    return;
  }
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeature(kPageGraph);
  page_graph::PageGraph::ResetFeatureStateForTesting();
  base::test::TaskEnvironment env;
  std::unique_ptr<content::RenderThread> thread =
      content::RenderThread::Create(nullptr, 1, script::ScriptBudget());
  std::unique_ptr<content::RenderFrame> frame = NewFrame(thread.get());
  Commit(frame.get(), html);
  page_graph::PageGraph* graph = page_graph::PageGraph::FromFrame(frame.get());
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = graph ? graph->GenerateGraphML().size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  frame.reset();
  thread.reset();
  page_graph::PageGraph::ResetFeatureStateForTesting();
}
BENCHMARK(BM_JQueryPageGraphML)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
