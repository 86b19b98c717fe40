// Two renderers of one process, each on its own thread with its own hooks
// and its own page graphs: what one renderer's embedder gave it never shows
// in the other, and each renderer's recorders and script nodes are its own.
#include <memory>
#include <string>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/unguessable_token.h"
#include "components/page_graph/common/features.h"
#include "components/page_graph/renderer/page_graph.h"
#include "components/page_graph/test/quiet_frame_host.h"
#include "content/public/renderer/content_renderer_client.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/web_api_hooks.h"

namespace page_graph {
namespace {

// The navigator of a renderer that says it has `cores` cores.
class FixedCoresHooks : public content::NavigatorHooks {
 public:
  explicit FixedCoresHooks(int cores) : cores_(cores) {}
  int HardwareConcurrency(content::RenderFrame* frame, int value) override { return cores_; }

 private:
  const int cores_;
};

// What an embedder does per renderer: its own hooks when the thread
// starts, a recorder for every frame.
class RecordingClient : public content::ContentRendererClient {
 public:
  explicit RecordingClient(int cores) : cores_(cores) {}
  void RenderThreadStarted() override {
    content::RenderThread::Get()->data().Set<content::NavigatorHooks>(
        std::make_unique<FixedCoresHooks>(cores_));
  }
  void RenderFrameCreated(content::RenderFrame* frame) override {
    PageGraph::ProvideToFrame(frame);
  }

 private:
  const int cores_;
};

// One renderer with one main frame.
struct Renderer {
  Renderer(int cores, int process_id) : client(cores) {
    thread = std::make_unique<content::InProcessRendererThread>(
        &client, process_id, base::CommandLine(base::CommandLine::NO_PROGRAM),
        remote.BindNewPipeAndPassReceiver(), script::ScriptBudget());
    started = thread->Start();
    mojo::PendingRemote<content::mojom::FrameHost> pending_host;
    host.Bind(pending_host.InitWithNewPipeAndPassReceiver());
    remote->CreateFrame(1, -1, base::UnguessableToken::Create(), 0,
                        frame.BindNewPipeAndPassReceiver(), std::move(pending_host));
  }
  ~Renderer() {
    frame.reset();
    remote.reset();
    thread.reset();
  }

  void Commit(const std::string& html) {
    auto params = content::mojom::CommitNavigationParams::New();
    params->url = "https://site.test/page";
    params->origin = "https://site.test";
    params->html = html;
    params->is_main_frame = true;
    params->top_origin = "https://site.test";
    base::test::TestFuture<content::mojom::FrameLoadReportPtr> report;
    frame->CommitNavigation(std::move(params), report.GetCallback());
    ASSERT_TRUE(report.Take());
  }

  // What the renderer's main frame holds, read on the renderer's thread.
  struct Seen {
    std::string cores;
    bool has_recorder = false;
    std::string graphml;
    size_t recorders_script_nodes = 0;
  };
  Seen Look() {
    Seen seen;
    base::WaitableEvent done;
    thread->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](Seen* seen, base::WaitableEvent* done) {
                         content::RenderFrame* main = content::RenderThread::Get()->FindFrame(1);
                         if (main && main->document() && main->document()->Body()) {
                           const std::string* cores =
                               main->document()->Body()->GetAttribute("data-cores");
                           seen->cores = cores ? *cores : "";
                         }
                         if (PageGraph* graph = PageGraph::FromFrame(main)) {
                           seen->has_recorder = true;
                           seen->graphml = graph->GenerateGraphML();
                           for (const Node* node : graph->nodes()) {
                             seen->recorders_script_nodes +=
                                 node->IsActorNode() &&
                                 static_cast<const ActorNode*>(node)->IsScriptNode();
                           }
                         }
                         done->Signal();
                       },
                       &seen, &done));
    done.Wait();
    return seen;
  }

  RecordingClient client;
  mojo::Remote<content::mojom::Renderer> remote;
  mojo::Remote<content::mojom::Frame> frame;
  QuietFrameHost quiet_host;
  mojo::Receiver<content::mojom::FrameHost> host{&quiet_host};
  std::unique_ptr<content::InProcessRendererThread> thread;
  bool started = false;
};

TEST(PageGraphRenderersTest, TwoRenderersKeepTheirOwnHooksRecordersAndScripts) {
  base::test::TaskEnvironment task_environment;
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeature(kPageGraph);
  PageGraph::ResetFeatureStateForTesting();
  {
    Renderer three(3, 41);
    Renderer five(5, 42);
    ASSERT_TRUE(three.started);
    ASSERT_TRUE(five.started);
    // The same page in both: each renderer's script sees its own hooks.
    const char kPage[] =
        "<html><body><script>document.body.setAttribute('data-cores', "
        "String(navigator.hardwareConcurrency));</script></body></html>";
    three.Commit(kPage);
    five.Commit(kPage);
    // A second script only in the renderer with five.
    five.Commit(
        "<html><body><script>document.body.setAttribute('data-cores', "
        "String(navigator.hardwareConcurrency * 2));</script>"
        "<script>var unused = 1;</script></body></html>");

    const Renderer::Seen seen_three = three.Look();
    const Renderer::Seen seen_five = five.Look();
    EXPECT_EQ(seen_three.cores, "3");
    EXPECT_EQ(seen_five.cores, "10");
    ASSERT_TRUE(seen_three.has_recorder);
    ASSERT_TRUE(seen_five.has_recorder);
    // Each graph holds its own renderer's scripts: one page there, two
    // pages (one script more) here, and the second page's script only here.
    EXPECT_GE(seen_three.recorders_script_nodes, 1u);
    EXPECT_GT(seen_five.recorders_script_nodes, 2 * seen_three.recorders_script_nodes);
    EXPECT_NE(seen_three.graphml.find("String(navigator.hardwareConcurrency))"),
              std::string::npos);
    EXPECT_EQ(seen_three.graphml.find("var unused"), std::string::npos);
    EXPECT_NE(seen_five.graphml.find("var unused"), std::string::npos);
  }
  PageGraph::ResetFeatureStateForTesting();
}

// A renderer whose embedder stored no hooks has the platform's values, even
// while another renderer of the process has hooks of its own.
TEST(PageGraphRenderersTest, ARendererWithoutHooksKeepsThePlatformsValues) {
  base::test::TaskEnvironment task_environment;
  Renderer hooked(7, 43);
  content::ContentRendererClient plain_client;
  mojo::Remote<content::mojom::Renderer> plain_remote;
  auto plain = std::make_unique<content::InProcessRendererThread>(
      &plain_client, 44, base::CommandLine(base::CommandLine::NO_PROGRAM),
      plain_remote.BindNewPipeAndPassReceiver(), script::ScriptBudget());
  ASSERT_TRUE(hooked.started);
  ASSERT_TRUE(plain->Start());
  int hooked_cores = 0;
  int plain_cores = 0;
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::AUTOMATIC);
  const auto ask = [&](content::InProcessRendererThread* thread, int* out) {
    thread->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](int* out, base::WaitableEvent* done) {
                         // No frame: the hooks of the thread's data.
                         content::NavigatorHooks* hooks =
                             content::RenderThread::Get()->data().Get<content::NavigatorHooks>();
                         *out = hooks ? hooks->HardwareConcurrency(nullptr, 2) : 2;
                         done->Signal();
                       },
                       out, &done));
    done.Wait();
  };
  ask(hooked.thread.get(), &hooked_cores);
  ask(plain.get(), &plain_cores);
  EXPECT_EQ(hooked_cores, 7);
  EXPECT_EQ(plain_cores, 2);
  plain_remote.reset();
  plain.reset();
}

}  // namespace
}  // namespace page_graph
