// The recorders of a real frame tree (a renderer thread, a main frame and a
// child frame of it, each with its recorder on the tree's one probe sink):
// what each records of the other's navigation.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "components/page_graph/common/features.h"
#include "components/page_graph/renderer/page_graph.h"
#include "components/page_graph/test/quiet_frame_host.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"

namespace page_graph {
namespace {

// How many times the graph records a script calling each method.
std::map<std::string, int> JsCallsByMethod(const PageGraph& graph) {
  std::map<std::string, int> calls;
  for (const Edge* edge : graph.edges()) {
    if (edge->GetItemName() == "js call" && edge->target()->IsJSNode()) {
      ++calls[static_cast<const JSNode*>(edge->target())->GetMethodName()];
    }
  }
  return calls;
}

class PageGraphFrameTreeTest : public testing::Test {
 protected:
  PageGraphFrameTreeTest() {
    features_.InitAndEnableFeature(kPageGraph);
    PageGraph::ResetFeatureStateForTesting();
    thread_ = content::RenderThread::Create(nullptr, 1, script::ScriptBudget());
  }
  ~PageGraphFrameTreeTest() override {
    child_.reset();
    main_.reset();
    // The frames' hosts own themselves and go when they hear their pipes close.
    base::RunLoop().RunUntilIdle();
    thread_.reset();
    PageGraph::ResetFeatureStateForTesting();
  }

  std::unique_ptr<content::RenderFrame> NewFrame(int32_t routing_id,
                                                 content::RenderFrame* parent) {
    mojo::PendingRemote<content::mojom::FrameHost> host;
    mojo::MakeSelfOwnedReceiver(std::make_unique<QuietFrameHost>(),
                                host.InitWithNewPipeAndPassReceiver());
    auto frame = std::make_unique<content::RenderFrame>(
        thread_.get(), routing_id, base::UnguessableToken::Create(), parent, 0, std::move(host));
    PageGraph::ProvideToFrame(frame.get());
    return frame;
  }

  static void Commit(content::RenderFrame* frame, const std::string& url, bool main_frame,
                     const std::string& html) {
    auto params = content::mojom::CommitNavigationParams::New();
    params->url = url;
    params->origin = url.substr(0, url.find('/', 8));
    params->html = html;
    params->is_main_frame = main_frame;
    params->top_origin = "https://site.test";
    frame->CommitNavigation(std::move(params),
                            base::BindOnce([](content::mojom::FrameLoadReportPtr) {}));
    base::RunLoop().RunUntilIdle();
  }

  base::test::TaskEnvironment task_environment_;
  base::test::ScopedFeatureList features_;
  std::unique_ptr<content::RenderThread> thread_;
  std::unique_ptr<content::RenderFrame> main_;
  std::unique_ptr<content::RenderFrame> child_;
};

// Each document request ends with the frame id of the document it made,
// and says whose frame made it, in whichever recorder hears it.
TEST_F(PageGraphFrameTreeTest, EachDocumentRequestCarriesItsOwnFramesDocument) {
  main_ = NewFrame(1, nullptr);
  Commit(main_.get(), "https://site.test/", true, "<html><body><p>main</p></body></html>");
  child_ = NewFrame(2, main_.get());
  Commit(child_.get(), "https://third.test/framed", false,
         "<html><body><p>child</p></body></html>");
  ASSERT_NE(main_->document(), nullptr);
  ASSERT_NE(child_->document(), nullptr);
  const int32_t main_id = main_->document()->dom_node_id();
  const int32_t child_id = child_->document()->dom_node_id();
  ASSERT_NE(main_id, child_id);

  PageGraph* graph = PageGraph::FromFrame(main_.get());
  ASSERT_NE(graph, nullptr);
  // The graph's URL is its first web document's, not a later one's.
  const std::string graphml = graph->GenerateGraphML();
  EXPECT_NE(graphml.find("<url>https://site.test/</url>"), std::string::npos);
  EXPECT_EQ(graphml.find("<url>https://third.test/framed</url>"), std::string::npos);
  const struct {
    const char* url;
    int32_t frame_id;
    bool is_main_frame;
  } expected[] = {
      {"https://site.test/", main_id, true},
      {"https://third.test/framed", child_id, false},
  };
  for (const auto& want : expected) {
    SCOPED_TRACE(want.url);
    const RequestTracker::DocumentRequest* found = nullptr;
    for (const auto& [id, request] : graph->request_tracker().document_requests()) {
      if (request.url == want.url) {
        found = &request;
      }
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->frame_id, want.frame_id);
    EXPECT_EQ(found->is_main_frame, want.is_main_frame);
  }
}

// The engine hooks in one real frame: eval'd code and a Function body get script nodes of their own,
// the wrapped builtins and Web APIs keep answering as the originals and
// report, and an attribute handler is its own script.
TEST_F(PageGraphFrameTreeTest, EngineHooksReportAndKeepThePageWorking) {
  main_ = NewFrame(1, nullptr);
  Commit(main_.get(), "https://site.test/", true, R"html(<html><body>
<button id="b" onclick="document.body.dataset.clicked = event.type">b</button>
<script>
const results = [];
results.push(eval('1 + 2'));
results.push(new Function('a', 'return a * 2')(21));
results.push(JSON.stringify(JSON.parse('{"k": [1, 2]}')));
results.push(new Date(Date.UTC(2020, 0, 2)).toISOString());
class Later extends Date {}
results.push(new Later(0) instanceof Date);
results.push(typeof navigator.userAgent);
results.push(screen.width > 0 && performance.now() >= 0 &&
             navigator.geolocation instanceof Geolocation);
const xhr = new XMLHttpRequest();
results.push(xhr instanceof XMLHttpRequest && xhr.readyState === 0);
try { JSON.parse('{'); } catch (e) { results.push(e.name); }
results.push(location.protocol, String(location) === location.href);
clearTimeout(setTimeout(() => {}, 1000));
document.getElementById('b').dispatchEvent(new Event('click'));
document.body.dataset.results = results.join('|');
</script></body></html>)html");
  ASSERT_NE(main_->document(), nullptr);
  const dom::Element* body = main_->document()->Body();
  ASSERT_NE(body, nullptr);
  const std::string* results = body->GetAttribute("data-results");
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(*results,
            "3|42|{\"k\":[1,2]}|2020-01-02T00:00:00.000Z|true|string|true|true|SyntaxError|https:|"
            "true");
  const std::string* clicked = body->GetAttribute("data-clicked");
  EXPECT_EQ(clicked ? *clicked : "", "click");

  PageGraph* graph = PageGraph::FromFrame(main_.get());
  ASSERT_NE(graph, nullptr);
  int eval_scripts = 0;
  int attribute_scripts = 0;
  std::set<std::string> called;
  for (const Node* node : graph->nodes()) {
    if (node->GetItemName() == "script") {
      const auto* script = static_cast<const ScriptNode*>(node);
      eval_scripts += script->data().is_eval ? 1 : 0;
      attribute_scripts += script->data().attribute_name == "onclick" ? 1 : 0;
    }
  }
  for (const Edge* edge : graph->edges()) {
    if (edge->GetItemName() == "js call" && edge->target()->IsJSNode()) {
      called.insert(static_cast<const JSNode*>(edge->target())->GetMethodName());
    }
  }
  EXPECT_EQ(eval_scripts, 2);
  EXPECT_EQ(attribute_scripts, 1);
  for (const char* name : {"JsonParse", "JsonStringify", "DateUTC", "DateConstructor",
                           "DatePrototypeToISOString", "Navigator.userAgent.get",
                           "XMLHttpRequest.constructor", "XMLHttpRequest.readyState.get",
                           // Reported by their generated glue.
                           "Location.protocol.get", "Location.toString", "Location.href.get",
                           "Window.clearTimeout", "Screen.width.get", "Performance.now",
                           "Navigator.geolocation.get"}) {
    EXPECT_TRUE(called.count(name)) << name;
  }
}

// A page loaded again and again in one renderer: each load's acts are credited to that
// load's own script node, also where they pass through the platform's own
// scripts on the way (the graph tells scripts apart by the engine's source
// ids, so a recording frame never runs a compilation kept from earlier).
TEST_F(PageGraphFrameTreeTest, EachLoadsActsAreItsOwnScriptsWhenThePageLoadsAgain) {
  main_ = NewFrame(1, nullptr);
  const std::string html = "<html><body><script>\n// " + std::string(9000, '-') + R"js(
const xhr = new XMLHttpRequest();
fetch('/data.json').catch(() => {});
document.title = String(xhr.readyState);
const p = document.createElement('p');
p.setAttribute('class', 'made');
document.body.appendChild(p);
</script></body></html>)js";
  for (int load = 0; load < 3; ++load) {
    Commit(main_.get(), "https://site.test/", true, html);
  }
  PageGraph* graph = PageGraph::FromFrame(main_.get());
  ASSERT_NE(graph, nullptr);
  std::set<const Node*> inline_scripts;
  for (const Node* node : graph->nodes()) {
    if (node->GetItemName() == "script" &&
        static_cast<const ScriptNode*>(node)->data().location == probe::ScriptLocation::kInline) {
      inline_scripts.insert(node);
    }
  }
  EXPECT_EQ(inline_scripts.size(), 3u);
  // Each act of the page's, by the scripts it is credited to.
  std::map<std::string, std::set<const Node*>> actors;
  for (const Edge* edge : graph->edges()) {
    if (!inline_scripts.count(edge->source())) {
      continue;
    }
    std::string act = edge->GetItemName();
    if (act == "js call" && edge->target()->IsJSNode()) {
      act += " " + static_cast<const JSNode*>(edge->target())->GetMethodName();
    }
    actors[act].insert(edge->source());
  }
  for (const char* act : {"js call XMLHttpRequest.constructor", "request start",
                          "create node", "set attribute", "insert node"}) {
    EXPECT_EQ(actors[act], inline_scripts) << act;
  }
  for (const auto& [act, scripts] : actors) {
    EXPECT_EQ(scripts, inline_scripts) << act;
  }
}

// The timeline's members the page graph names are reported by their
// generated glue, each read or call once.
TEST_F(PageGraphFrameTreeTest, ThePerformanceTimelinesMembersAreReportedByTheirGlue) {
  main_ = NewFrame(1, nullptr);
  Commit(main_.get(), "https://site.test/", true, R"html(<html><body><script>
const t = performance.timing, n = performance.navigation;
const values = [t.navigationStart > 0, t.loadEventEnd, n.type, n.redirectCount,
                Object.keys(t.toJSON()).length, JSON.stringify(n.toJSON())];
const o = new PerformanceObserver(() => {});
o.observe({type: 'mark'});
performance.mark('m');
values.push(o.takeRecords().length, PerformanceObserver.supportedEntryTypes.length);
o.disconnect();
document.body.dataset.results = values.join('|');
</script></body></html>)html");
  ASSERT_NE(main_->document(), nullptr);
  const std::string* results = main_->document()->Body()->GetAttribute("data-results");
  EXPECT_EQ(results ? *results : "", "true|0|0|0|21|{\"type\":0,\"redirectCount\":0}|1|4");
  PageGraph* graph = PageGraph::FromFrame(main_.get());
  ASSERT_NE(graph, nullptr);
  std::map<std::string, int> calls = JsCallsByMethod(*graph);
  for (const char* method :
       {"Performance.timing.get", "Performance.navigation.get",
        "PerformanceTiming.navigationStart.get", "PerformanceTiming.loadEventEnd.get",
        "PerformanceTiming.toJSON", "PerformanceNavigation.type.get",
        "PerformanceNavigation.redirectCount.get", "PerformanceNavigation.toJSON",
        "PerformanceObserver.constructor", "PerformanceObserver.observe",
        "PerformanceObserver.takeRecords", "PerformanceObserver.disconnect",
        "PerformanceObserver.supportedEntryTypes.get"}) {
    EXPECT_EQ(calls[method], 1) << method;
  }
}

// The canvas, WebGL and navigator members the page graph reports are
// reported by their generated glue, each call once (a wrapper made by name as well would
// make it twice), whatever the context's kind.
TEST_F(PageGraphFrameTreeTest, EachCanvasAndWebGLCallIsRecordedOnceByItsGlue) {
  main_ = NewFrame(1, nullptr);
  Commit(main_.get(), "https://site.test/", true, R"html(<html><body><canvas id="c"></canvas>
<script>
const c = document.getElementById('c');
const ctx = c.getContext('2d');
const width = ctx.measureText('abc').width;
const url = c.toDataURL();
c.toBlob(() => {});
const offscreen = new OffscreenCanvas(4, 4).getContext('2d');
offscreen.measureText('x');
try { CanvasRenderingContext2D.prototype.measureText.call(offscreen, 'y'); } catch (e) {}
const gl = document.createElement('canvas').getContext('webgl');
const vendor = gl.getParameter(gl.VENDOR);
gl.getExtension('OES_texture_float');
gl.getShaderPrecisionFormat(gl.FRAGMENT_SHADER, gl.HIGH_FLOAT);
const gl2 = document.createElement('canvas').getContext('webgl2');
gl2.getParameter(gl2.RENDERER);
navigator.joinAdInterestGroup({}).catch(() => {});
navigator.runAdAuction({});
document.body.dataset.results = [width > 0, url.startsWith('data:image/png'), vendor].join('|');
</script></body></html>)html");
  ASSERT_NE(main_->document(), nullptr);
  const std::string* results = main_->document()->Body()->GetAttribute("data-results");
  EXPECT_EQ(results ? *results : "", "true|true|WebKit");

  PageGraph* graph = PageGraph::FromFrame(main_.get());
  ASSERT_NE(graph, nullptr);
  std::map<std::string, int> calls = JsCallsByMethod(*graph);
  const struct {
    const char* method;
    int calls;
  } kExpected[] = {
      // The page's (2d, webgl, webgl2); the OffscreenCanvas's is its own.
      {"HTMLCanvasElement.getContext", 3},
      {"OffscreenCanvas.getContext", 1},
      {"HTMLCanvasElement.toDataURL", 1},
      {"HTMLCanvasElement.toBlob", 1},
      // The call with another context's `this` threw, and is reported too.
      {"CanvasRenderingContext2D.measureText", 2},
      {"OffscreenCanvasRenderingContext2D.measureText", 1},
      {"WebGLRenderingContext.getParameter", 1},
      {"WebGLRenderingContext.getExtension", 1},
      {"WebGLRenderingContext.getShaderPrecisionFormat", 1},
      {"WebGL2RenderingContext.getParameter", 1},
      // The navigator's members behind a runtime feature (on here).
      {"Navigator.joinAdInterestGroup", 1},
      {"Navigator.runAdAuction", 1},
      {"Navigator.leaveAdInterestGroup", 0},
  };
  for (const auto& want : kExpected) {
    EXPECT_EQ(calls[want.method], want.calls) << want.method;
  }
}

// An audio fingerprinting script's calls are reported by their generated
// glue, each once: the context's construction, its nodes, its rendering
// and the read-backs of the samples (refused calls too).
TEST_F(PageGraphFrameTreeTest, EachAudioFingerprintingCallIsRecordedByItsGlue) {
  main_ = NewFrame(1, nullptr);
  Commit(main_.get(), "https://site.test/", true, R"html(<html><body>
<script>
const context = new OfflineAudioContext(1, 4410, 44100);
const oscillator = context.createOscillator();
const compressor = context.createDynamicsCompressor();
const analyser = context.createAnalyser();
context.createGain();
oscillator.connect(compressor);
compressor.connect(context.destination);
oscillator.start(0);
analyser.getFloatFrequencyData(new Float32Array(analyser.frequencyBinCount));
try { analyser.getByteTimeDomainData(new Float32Array(4)); } catch (e) {}
context.startRendering().then(buffer => {
  const samples = buffer.getChannelData(0);
  buffer.copyFromChannel(new Float32Array(8), 0);
  document.body.dataset.results = [samples.length, samples.some(x => x !== 0)].join('|');
});
</script></body></html>)html");
  ASSERT_NE(main_->document(), nullptr);
  const std::string* results = main_->document()->Body()->GetAttribute("data-results");
  EXPECT_EQ(results ? *results : "", "4410|true");

  PageGraph* graph = PageGraph::FromFrame(main_.get());
  ASSERT_NE(graph, nullptr);
  std::map<std::string, int> calls = JsCallsByMethod(*graph);
  const struct {
    const char* method;
    int calls;
  } kExpected[] = {
      {"OfflineAudioContext.constructor", 1},
      {"BaseAudioContext.createOscillator", 1},
      {"BaseAudioContext.createDynamicsCompressor", 1},
      {"BaseAudioContext.createAnalyser", 1},
      // Not a fingerprinting member: not reported.
      {"BaseAudioContext.createGain", 0},
      {"OfflineAudioContext.startRendering", 1},
      {"AnalyserNode.getFloatFrequencyData", 1},
      {"AnalyserNode.getByteTimeDomainData", 1},
      {"AudioBuffer.getChannelData", 1},
      {"AudioBuffer.copyFromChannel", 1},
  };
  for (const auto& want : kExpected) {
    EXPECT_EQ(calls[want.method], want.calls) << want.method;
  }
  // The audio module's own completion script is the platform's, not a
  // script of the page's: the graph holds the page's one script only.
  int script_nodes = 0;
  for (const Node* node : graph->nodes()) {
    script_nodes += node->IsActorNode() && static_cast<const ActorNode*>(node)->IsScriptNode();
  }
  EXPECT_EQ(script_nodes, 1);
}

// document.referrer is the referrer the browser says the document's load
// sent (a value that is no web URL is none), read through its generated
// glue, which reports each read once.
TEST_F(PageGraphFrameTreeTest, TheDocumentsReferrerIsTheBrowsersAndEachReadIsRecorded) {
  const struct {
    const char* sent;
    const char* read;
  } kCases[] = {
      {"https://site.test/from?q", "https://site.test/from?q"},
      {"", ""},
      {"javascript:alert(1)", ""},
      {"not a url", ""},
  };
  int32_t routing_id = 1;
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.sent);
    main_ = NewFrame(routing_id++, nullptr);
    auto params = content::mojom::CommitNavigationParams::New();
    params->url = "https://site.test/";
    params->origin = "https://site.test";
    params->html = "<html><body><script>document.body.dataset.referrer = document.referrer;"
                   "document.body.dataset.again = document.referrer;</script></body></html>";
    params->is_main_frame = true;
    params->top_origin = "https://site.test";
    params->referrer = test.sent;
    main_->CommitNavigation(std::move(params),
                            base::BindOnce([](content::mojom::FrameLoadReportPtr) {}));
    base::RunLoop().RunUntilIdle();
    ASSERT_NE(main_->document(), nullptr);
    const std::string* read = main_->document()->Body()->GetAttribute("data-referrer");
    EXPECT_EQ(read ? *read : "<none>", test.read);
    PageGraph* graph = PageGraph::FromFrame(main_.get());
    ASSERT_NE(graph, nullptr);
    int reads = 0;
    for (const Edge* edge : graph->edges()) {
      if (edge->GetItemName() == "js call" && edge->target()->IsJSNode() &&
          static_cast<const JSNode*>(edge->target())->GetMethodName() ==
              "Document.referrer.get") {
        ++reads;
      }
    }
    EXPECT_EQ(reads, 2);
    main_.reset();
    base::RunLoop().RunUntilIdle();
  }
}

// Each frame's recorder is its frame's own and sits on the tree's one sink
// while the frame lives: a child frame that goes takes its recorder off
// the sink, and the main frame's keeps recording what its page does.
TEST_F(PageGraphFrameTreeTest, AFrameThatGoesTakesItsRecorderOffTheTreesSink) {
  main_ = NewFrame(1, nullptr);
  Commit(main_.get(), "https://site.test/", true, "<html><body><p>main</p></body></html>");
  probe::ProbeSink* sink = main_->probe_sink();
  EXPECT_EQ(sink->page_graph_agent_count(), 1u);
  child_ = NewFrame(2, main_.get());
  ASSERT_EQ(child_->probe_sink(), sink);
  EXPECT_EQ(sink->page_graph_agent_count(), 2u);
  PageGraph* child_graph = PageGraph::FromFrame(child_.get());
  ASSERT_NE(child_graph, nullptr);
  EXPECT_NE(child_graph, PageGraph::FromFrame(main_.get()));
  // A frame asked again keeps its one recorder.
  PageGraph::ProvideToFrame(child_.get());
  EXPECT_EQ(PageGraph::FromFrame(child_.get()), child_graph);
  EXPECT_EQ(sink->page_graph_agent_count(), 2u);

  child_.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(sink->page_graph_agent_count(), 1u);
  PageGraph* graph = PageGraph::FromFrame(main_.get());
  ASSERT_NE(graph, nullptr);
  const size_t before = graph->item_count();
  Commit(main_.get(), "https://site.test/again",
         true, "<html><body><script>document.body.setAttribute('x', '1')</script></body></html>");
  EXPECT_GT(graph->item_count(), before);
  EXPECT_EQ(graph->skipped_events().total(), 0u);
}

}  // namespace
}  // namespace page_graph
