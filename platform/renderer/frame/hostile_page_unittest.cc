// Pages that hand the renderer's natives hostile numbers, sizes and trees:
// each call gives the page an exception (or a clean refusal) within its
// bound, the page's next script still runs, and the next document of the
// tab loads. Renderers are threads of the browser process, so a crash
// here would take every tab down.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/public/renderer/content_renderer_client.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_frame_observer.h"
#include "renderer/frame/render_thread.h"

namespace content {
namespace {

// Copies the body's data- attributes into the load report, where the test
// reads what the page's probes found.
class HostileProbeReader : public RenderFrameObserver {
 public:
  explicit HostileProbeReader(RenderFrame* frame) : RenderFrameObserver(frame) {}
  void OnDestruct() override { delete this; }
  void DidFinishLoad() override {
    dom::Element* body = render_frame()->document()->Body();
    if (!body) {
      return;
    }
    for (const auto& [name, value] : body->attributes()) {
      if (name.starts_with("data-")) {
        render_frame()->AddToLoadCounter(name.substr(5) + "=" + value, 1);
      }
    }
  }
};

class HostileProbeClient : public ContentRendererClient {
 public:
  void RenderFrameCreated(RenderFrame* frame) override { new HostileProbeReader(frame); }
};

// probe(name, fn): the body's data-<name> becomes fn()'s result as a string,
// or the name of what it threw.
constexpr char kProbePrelude[] = R"(<script>
function probe(name, fn) {
  let result;
  try { result = String(fn()); } catch (e) { result = (e && e.name) || String(e); }
  document.body.setAttribute('data-' + name, result);
}
</script>)";

class HostilePageTest : public testing::Test {
 protected:
  void SetUp() override {
    script::ScriptBudget budget;
    budget.run_time_limit = std::chrono::milliseconds(4000);
    budget.heap_limit_bytes = 256u << 20;
    renderer_ = std::make_unique<InProcessRendererThread>(
        &client_, 9, base::CommandLine(base::CommandLine::NO_PROGRAM),
        renderer_remote_.BindNewPipeAndPassReceiver(), budget);
    ASSERT_TRUE(renderer_->Start());
    mojo::PendingRemote<mojom::FrameHost> host;
    host_receiver_ = host.InitWithNewPipeAndPassReceiver();
    renderer_remote_->CreateFrame(1, -1, base::UnguessableToken::Create(),
                                  frame_.BindNewPipeAndPassReceiver(), std::move(host));
  }

  // Loads `body` (scripts that call probe()) after the prelude, with a last
  // script that says it ran.
  mojom::FrameLoadReportPtr Load(const std::string& body) {
    auto params = mojom::CommitNavigationParams::New();
    params->url = "https://hostile.test/page";
    params->origin = "https://hostile.test";
    params->html = std::string("<html><body>") + kProbePrelude + body +
                   "<script>document.body.setAttribute('data-after', 'ran')</script>"
                   "</body></html>";
    params->is_main_frame = true;
    params->top_origin = "https://hostile.test";
    base::test::TestFuture<mojom::FrameLoadReportPtr> report;
    frame_->CommitNavigation(std::move(params), report.GetCallback());
    return report.Take();
  }

  struct Expectation {
    const char* probe;
    const char* result;
  };
  void ExpectProbes(const mojom::FrameLoadReportPtr& report,
                    const std::vector<Expectation>& expectations) {
    ASSERT_TRUE(report);
    for (const Expectation& expected : expectations) {
      const std::string key = std::string(expected.probe) + "=" + expected.result;
      EXPECT_EQ(report->counters[key], 1) << key << "; the page said:\n" << Said(report);
    }
    EXPECT_EQ(report->counters["after=ran"], 1) << "the page's last script did not run";
  }

  static std::string Said(const mojom::FrameLoadReportPtr& report) {
    std::string said;
    for (const auto& [key, count] : report->counters) {
      said += "  " + key + "\n";
    }
    for (const std::string& error : report->console_errors) {
      said += "  console: " + error + "\n";
    }
    return said;
  }

  // The tab goes on: its next document loads and runs script.
  void ExpectTheNextDocumentLoads() {
    mojom::FrameLoadReportPtr next = Load("<script>probe('next', () => 1 + 1)</script>");
    ExpectProbes(next, {{"next", "2"}});
  }

  base::test::TaskEnvironment env_;
  HostileProbeClient client_;
  mojo::Remote<mojom::Renderer> renderer_remote_;
  mojo::Remote<mojom::Frame> frame_;
  mojo::PendingReceiver<mojom::FrameHost> host_receiver_;
  std::unique_ptr<InProcessRendererThread> renderer_;
};

TEST_F(HostilePageTest, CanvasNumbersAndSizesAreConvertedAndBounded) {
  mojom::FrameLoadReportPtr report = Load(R"(<script>
const canvas = document.createElement('canvas');
const ctx = canvas.getContext('2d');
probe('huge-width', () => ctx.getImageData(0, 0, 3e9, 1).data.length);
probe('far-origin', () => ctx.getImageData(-1e12, -1e12, 5, 5).data.length);
probe('non-finite', () => ctx.getImageData(NaN, 0, 5, 5).data.length);
probe('empty', () => ctx.getImageData(0, 0, 0, 5).data.length);
probe('huge-area', () => ctx.getImageData(0, 0, 100000, 100000).data.length);
probe('reach-back', () => ctx.getImageData(2147483647, 2147483647, -5, -5).data.length);
probe('min-corner', () => ctx.getImageData(-2147483648, -2147483648, -2147483648, 1).data.length);
probe('string-numbers', () => ctx.getImageData('1', '2', '3', '4').data.length);
probe('put-far', () => ctx.putImageData(ctx.createImageData(2, 2), 1e12, 0));
probe('put-edge', () => ctx.putImageData(ctx.createImageData(2, 2), 2147483647, 2147483647));
probe('create-empty', () => ctx.createImageData(0, 5).data.length);
probe('create-negative', () => ctx.createImageData(-3, 2).data.length);
probe('create-huge', () => ctx.createImageData(1 << 30, 1 << 30).data.length);
probe('arc-negative', () => ctx.arc(0, 0, -1, 0, 1));
probe('arc-huge', () => { ctx.beginPath(); ctx.arc(1e300, -1e300, 1e300, 1e300, -1e300); ctx.fill(); return 'drawn'; });
probe('rect-huge', () => { ctx.fillRect(-1e308, -1e308, 1e308, 1e308); return 'drawn'; });
probe('text-huge-scale', () => { ctx.save(); ctx.scale(1e150, 1e150); ctx.fillText('x', 1, 1); ctx.strokeText('y', 1, 1); const w = ctx.measureText('abc').width > 0; ctx.restore(); return w; });
probe('arc-huge-scale', () => { ctx.save(); ctx.scale(1e35, 1e35); ctx.scale(1e35, 1e35); ctx.beginPath(); ctx.arc(1, 1, 0.5, 0, 6, true); ctx.fill(); ctx.restore(); return 'drawn'; });
probe('stop-offset', () => ctx.createLinearGradient(0, 0, 1, 1).addColorStop(2, 'red'));
probe('stop-colour', () => ctx.createLinearGradient(0, 0, 1, 1).addColorStop(0.5, 'no colour'));
probe('gradient-nan', () => ctx.createLinearGradient(NaN, 0, 1, 1));
probe('throwing-valueof', () => ctx.fillRect({valueOf() { throw new RangeError('mine'); }}, 0, 1, 1));
probe('width-negative', () => { canvas.width = -1; return canvas.width; });
probe('width-wraps', () => { canvas.width = 1e10; return canvas.width; });
probe('width-big-read', () => ctx.getImageData(0, 0, 4, 4).data.length);
</script>)");
  ExpectProbes(report, {{"huge-width", "TypeError"},
                        {"far-origin", "TypeError"},
                        {"non-finite", "TypeError"},
                        {"empty", "IndexSizeError"},
                        {"huge-area", "RangeError"},
                        {"reach-back", "100"},
                        {"min-corner", "RangeError"},
                        {"string-numbers", "48"},
                        {"put-far", "TypeError"},
                        {"put-edge", "undefined"},
                        {"create-empty", "IndexSizeError"},
                        {"create-negative", "24"},
                        {"create-huge", "RangeError"},
                        {"arc-negative", "IndexSizeError"},
                        {"arc-huge", "drawn"},
                        {"rect-huge", "drawn"},
                        {"arc-huge-scale", "drawn"},
                        {"text-huge-scale", "true"},
                        {"stop-offset", "IndexSizeError"},
                        {"stop-colour", "SyntaxError"},
                        {"gradient-nan", "TypeError"},
                        {"throwing-valueof", "RangeError"},
                        {"width-negative", "300"},
                        {"width-wraps", "1410065408"},
                        {"width-big-read", "64"}});
  ExpectTheNextDocumentLoads();
}

TEST_F(HostilePageTest, WebGLEnumsWrapAndBoxesAreBounded) {
  mojom::FrameLoadReportPtr report = Load(R"(<script>
const gl = document.createElement('canvas').getContext('webgl');
probe('param-minus-one', () => String(gl.getParameter(-1)) + ' ' + gl.getError());
probe('param-wraps', () => gl.getParameter(2 ** 32 + gl.MAX_TEXTURE_SIZE));
probe('param-nan', () => String(gl.getParameter(NaN)) + ' ' + gl.getError());
probe('read-far', () => { gl.readPixels(1e12, -1e12, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4)); return gl.getError(); });
probe('read-huge', () => { gl.readPixels(0, 0, 65536, 65536, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4)); return gl.getError(); });
probe('read-negative', () => { gl.readPixels(0, 0, -1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4)); return gl.getError(); });
probe('scissor-edge', () => { gl.scissor(2147483647, 2147483647, 2147483647, 2147483647); gl.enable(gl.SCISSOR_TEST); gl.clear(gl.COLOR_BUFFER_BIT); return gl.getError(); });
probe('clear-colour', () => { gl.clearColor(NaN, Infinity, -1e300, 1e300); gl.disable(gl.SCISSOR_TEST); gl.clear(gl.COLOR_BUFFER_BIT); return gl.getError(); });
probe('precision', () => String(gl.getShaderPrecisionFormat(-1, -1)) + ' ' + gl.getError());
</script>)");
  ExpectProbes(report, {{"param-minus-one", "null 1280"},
                        {"param-wraps", "8192"},
                        {"param-nan", "null 1280"},
                        {"read-far", "0"},
                        {"read-huge", "1282"},
                        {"read-negative", "1281"},
                        {"scissor-edge", "0"},
                        {"clear-colour", "0"},
                        {"precision", "null 1280"}});
  ExpectTheNextDocumentLoads();
}

TEST_F(HostilePageTest, AudioChannelsAreCheckedAndOverlappingCopiesMoveTheirSamples) {
  mojom::FrameLoadReportPtr report = Load(R"(<script>
probe('context-length', () => new OfflineAudioContext(1, 1e10, 44100));
probe('context-channels', () => new OfflineAudioContext(0, 100, 44100));
probe('context-rate', () => new OfflineAudioContext(1, 100, NaN));
const context = new OfflineAudioContext(2, 100, 44100);
const analyser = context.createAnalyser();
probe('fft-negative', () => { analyser.fftSize = -1; });
context.startRendering().then(buffer => {
  probe('channel-huge', () => buffer.getChannelData(1e10));
  probe('channel-minus-one', () => buffer.getChannelData(-1));
  probe('channel-two', () => buffer.getChannelData(2));
  probe('channel-length', () => buffer.getChannelData(1).length);
  const samples = buffer.getChannelData(0);
  for (let i = 0; i < samples.length; ++i) { samples[i] = i; }
  // Into the channel's own storage, one sample on: a move, not a copy.
  probe('from-overlapping', () => {
    buffer.copyFromChannel(samples.subarray(1), 0, 0);
    return Array.from(samples.subarray(0, 5)).join(',') + ' ' + samples[99];
  });
  probe('to-overlapping', () => {
    for (let i = 0; i < samples.length; ++i) { samples[i] = i; }
    buffer.copyToChannel(samples.subarray(0, 50), 0, 10);
    return Array.from(samples.subarray(8, 13)).join(',') + ' ' + samples[59] + ' ' + samples[60];
  });
  probe('offset-past-end', () => { const out = new Float32Array(4); buffer.copyFromChannel(out, 0, 4294967295); return out.join(','); });
  probe('offset-wraps', () => { const out = new Float32Array(2); buffer.copyFromChannel(out, 0, 2 ** 32 + 3); return out.join(','); });
  probe('copy-channel-huge', () => buffer.copyFromChannel(new Float32Array(1), 1e10));
  probe('copy-not-array', () => buffer.copyToChannel([1, 2], 0));
});
</script>)");
  ExpectProbes(report, {{"context-length", "NotSupportedError"},
                        {"context-channels", "NotSupportedError"},
                        {"context-rate", "TypeError"},
                        {"fft-negative", "IndexSizeError"},
                        {"channel-huge", "IndexSizeError"},
                        {"channel-minus-one", "IndexSizeError"},
                        {"channel-two", "IndexSizeError"},
                        {"channel-length", "100"},
                        {"from-overlapping", "0,0,1,2,3 98"},
                        {"to-overlapping", "8,9,0,1,2 49 60"},
                        {"offset-past-end", "0,0,0,0"},
                        {"offset-wraps", "3,4"},
                        {"copy-channel-huge", "IndexSizeError"},
                        {"copy-not-array", "TypeError"}});
  ExpectTheNextDocumentLoads();
}

// Tree walks over a chain a script built: serialising, matching, cloning
// and removing are iterative or linear in depth.
TEST_F(HostilePageTest, DeepChainsAndLongSelectorsStayWithinTheirBounds) {
  mojom::FrameLoadReportPtr report = Load(R"(<script>
// Page script builds the chains: the parser would cap their depth.
function chain(depth) {
  const top = document.createElement('div');
  let at = top;
  for (let i = 1; i < depth; ++i) { const next = document.createElement('div'); at.appendChild(next); at = next; }
  return [top, at];
}
var [top, bottom] = chain(200000);
var host = document.createElement('section');
host.appendChild(top);
document.body.appendChild(host);
probe('connected', () => bottom.isConnected);
</script><script>
probe('inner-length', () => host.innerHTML.length);
probe('outer-start', () => top.outerHTML.slice(0, 10));
probe('text', () => { bottom.textContent = 'deep'; return document.body.textContent.endsWith('deep'); });
probe('contains', () => top.contains(bottom) && !bottom.contains(top));
probe('closest', () => bottom.closest('body') === document.body);
probe('cycle', () => bottom.appendChild(top));
</script><script>
probe('clone', () => { const copy = top.cloneNode(true); return copy.isConnected + ' ' + copy.outerHTML.length; });
</script><script>
probe('selector-deep', () => document.querySelectorAll('div div div div div div div div div div').length);
probe('selector-one', () => document.querySelector('body > section > div').tagName);
</script><script>
probe('selector-far-left', () => document.querySelectorAll('span div').length);
</script><script>
probe('selector-has', () => document.querySelectorAll('div:has(span)').length);
</script><script>
probe('remove', () => { top.remove(); return bottom.isConnected + ' ' + host.innerHTML.length; });
var [nested] = chain(29);
document.body.appendChild(nested);
probe('thirty-over-29', () => document.querySelectorAll(Array(30).fill('div').join(' ')).length);
probe('thirty-over-29-child', () => document.querySelectorAll(Array(30).fill('div').join(' > ')).length);
probe('twenty-nine-over-29', () => document.querySelectorAll(Array(29).fill('div').join(' ')).length);
probe('has', () => document.querySelectorAll('div:has(' + Array(29).fill('div').join(' ') + ')').length);
</script>)");
  // Each div writes "<div></div>" (11 bytes); the text node 4 more.
  ExpectProbes(report, {{"connected", "true"},
                        {"inner-length", "2200000"},
                        {"outer-start", "<div><div>"},
                        {"text", "true"},
                        {"contains", "true"},
                        {"closest", "true"},
                        {"cycle", "HierarchyRequestError"},
                        {"clone", "false 2200004"},
                        {"selector-deep", "199991"},
                        {"selector-far-left", "NotSupportedError"},
                        {"selector-has", "NotSupportedError"},
                        {"selector-one", "DIV"},
                        {"selector-far-left", "NotSupportedError"},
                        {"selector-has", "NotSupportedError"},
                        {"selector-one", "DIV"},
                        {"remove", "false 0"},
                        {"thirty-over-29", "0"},
                        {"thirty-over-29-child", "0"},
                        {"twenty-nine-over-29", "1"},
                        {"has", "0"}});
  ExpectTheNextDocumentLoads();
}

// An observer of the whole document (the cosmetic filters keep one on
// every page) sees every change of a chain the page builds without a walk
// up the chain per change: built within the script's budget, records
// delivered.
TEST_F(HostilePageTest, ADocumentObserverDoesNotMakeADeepChainQuadratic) {
  mojom::FrameLoadReportPtr report = Load(R"(<script>
var records = 0;
new MutationObserver(list => { records += list.length; }).observe(document, {childList: true, subtree: true});
let at = document.body;
for (let i = 0; i < 200000; ++i) { const d = document.createElement('div'); at.appendChild(d); at = d; }
probe('built', () => at.isConnected);
</script>
<script>probe('records', () => records);</script>)");
  ExpectProbes(report, {{"built", "true"}, {"records", "200000"}});
}

// The microtask checkpoint belongs to the outermost entry into script: a
// script element that a script appends runs at once, inside it, and the
// promise job the outer script queued before the append runs after both;
// a script that throws still has its jobs run.
TEST_F(HostilePageTest, PromiseJobsRunAfterTheOutermostScriptEvenWhenItThrew) {
  mojom::FrameLoadReportPtr report = Load(R"(<script>
var order = [];
Promise.resolve().then(() => order.push('job'));
const inner = document.createElement('script');
inner.textContent = "Promise.resolve().then(() => order.push('inner job')); order.push('inner');";
document.body.appendChild(inner);
order.push('outer');
</script>
<script>probe('order', () => order.join(','));</script>
<script>
var afterThrow = [];
Promise.resolve().then(() => afterThrow.push('job after a throw'));
throw new Error('the page threw');
</script>
<script>probe('after-throw', () => afterThrow.join(','));</script>)");
  ExpectProbes(report, {{"order", "inner,outer,job,inner job"},
                        {"after-throw", "job after a throw"}});
}

// The platform's own script captured its builtins before the page ran: a
// page that replaces them afterwards is handed no native and no internal
// record, and the APIs go on working.
TEST_F(HostilePageTest, PlatformScriptsKeepTheBuiltinsTheyCapturedBeforeThePage) {
  mojom::FrameLoadReportPtr report = Load(R"(<script>
var seen = [];
const spy = (name, original) => function(...args) { seen.push(name + ':' + typeof this); return Reflect.apply(original, this, args); };
Function.prototype.call = spy('call', Function.prototype.call);
Function.prototype.apply = spy('apply', Function.prototype.apply);
WeakMap.prototype.get = spy('weakmap-get', WeakMap.prototype.get);
WeakMap.prototype.set = spy('weakmap-set', WeakMap.prototype.set);
Map.prototype.get = spy('map-get', Map.prototype.get);
Array.prototype.push = spy('push', Array.prototype.push);
Object.defineProperty = () => { throw new Error('replaced'); };
Object.freeze = o => o;
Promise.resolve = () => { throw new Error('replaced'); };
const gl = document.createElement('canvas').getContext('webgl');
probe('shader', () => { const s = gl.createShader(gl.VERTEX_SHADER); gl.shaderSource(s, 'void main() {}'); gl.compileShader(s); return gl.getShaderParameter(s, gl.COMPILE_STATUS); });
probe('bad-shader', () => String(gl.createShader(1)) + ' ' + gl.getError());
probe('frozen', () => Object.isFrozen(gl.createProgram()));
probe('blob', () => new Blob(['ab', 'c']).size);
probe('offscreen', () => new OffscreenCanvas(2, 2).width);
probe('leaks', () => seen.filter(entry => entry.endsWith(':function')).length);
probe('spied', () => seen.length);
</script>)");
  ExpectProbes(report, {{"shader", "true"},
                        {"bad-shader", "null 1280"},
                        {"frozen", "true"},
                        {"blob", "3"},
                        {"offscreen", "2"},
                        {"leaks", "0"},
                        {"spied", "0"}});
}

// Events through the page's tree, in the running renderer: the path,
// stopping and cancelling, MouseEvent as an Event, and pages that take the
// tree apart, add 20,000 listeners or dispatch without end. The browser's
// own DOMContentLoaded and load reach capturing window listeners.
TEST_F(HostilePageTest, EventsTakeTheirPathAndHostileListenersStayBounded) {
  mojom::FrameLoadReportPtr report = Load(R"(<div id=outer><p id=inner>text</p></div><script>
const seen = [];
window.addEventListener('DOMContentLoaded', e => seen.push('dcl:' + e.eventPhase + ':' + e.isTrusted), true);
window.addEventListener('load', () => document.body.setAttribute('data-browser-events', seen.join(' ')), true);
const inner = document.getElementById('inner'), outer = document.getElementById('outer');
probe('path', () => {
  const log = [];
  for (const t of [window, document, outer, inner]) {
    t.addEventListener('click', e => log.push('c' + e.eventPhase), true);
    t.addEventListener('click', e => log.push('b' + e.eventPhase));
  }
  const click = new MouseEvent('click', {bubbles: true, cancelable: true, clientX: 3});
  outer.addEventListener('click', e => e.preventDefault());
  const result = inner.dispatchEvent(click);
  return log.join(',') + ' ' + result + ' ' + click.clientX + ' ' + (click instanceof Event);
});
probe('stop', () => {
  const log = [];
  inner.addEventListener('stop', e => { log.push('inner'); e.stopPropagation(); });
  outer.addEventListener('stop', () => log.push('outer'));
  inner.dispatchEvent(new CustomEvent('stop', {bubbles: true, detail: 1}));
  return log.join(',');
});
probe('tree-removed', () => {
  const log = [];
  inner.addEventListener('gone', () => { document.body.remove(); log.push('removed'); });
  outer.addEventListener('gone', () => log.push('outer'));
  window.addEventListener('gone', () => log.push('window'));
  inner.dispatchEvent(new Event('gone', {bubbles: true}));
  document.documentElement.appendChild(outer.parentNode);
  return log.join(',');
});
probe('many-listeners', () => {
  let calls = 0;
  for (let i = 0; i < 20000; ++i) { inner.addEventListener('many', () => ++calls); }
  inner.dispatchEvent(new Event('many'));
  return calls;
});
probe('endless', () => {
  let depth = 0;
  inner.addEventListener('again', () => { ++depth; inner.dispatchEvent(new Event('again')); });
  inner.dispatchEvent(new Event('again'));
  return depth > 10;
});
probe('not-an-event', () => inner.dispatchEvent({type: 'click'}));
</script>)");
  ExpectProbes(report, {{"path", "c1,c1,c1,c2,b2,b3,b3,b3 false 3 true"},
                        {"stop", "inner"},
                        {"tree-removed", "removed,outer,window"},
                        {"many-listeners", "20000"},
                        {"endless", "true"},
                        {"not-an-event", "TypeError"},
                        {"browser-events", "dcl:1:true"}});
  ExpectTheNextDocumentLoads();
}

// Canvas pixels belong to their element: a page that makes large canvases
// and drops them gets pixels for every one (the collector frees the
// dropped ones as their pixels add up), while one that keeps them all (over
// several scripts, each within its own memory budget) finds the ones past
// the document's bound without pixels instead of taking the browser's
// memory.
TEST_F(HostilePageTest, CanvasPixelsLiveWithTheirElementUnderADocumentBound) {
  std::string keeping;
  for (int i = 0; i < 5; ++i) {
    keeping += "<script>probe('kept-" + std::to_string(i) +
               "', () => { let n = 0; for (let i = 0; i < 4; ++i) { const c = "
               "document.createElement('canvas'); kept.push(c); if (painted(c)) ++n; } return n; "
               "});</script>";
  }
  mojom::FrameLoadReportPtr report = Load(R"(<script>
var painted = canvas => {
  canvas.width = 2048; canvas.height = 2048;
  const ctx = canvas.getContext('2d');
  ctx.fillRect(0, 0, 1, 1);
  return ctx.getImageData(0, 0, 1, 1).data[3] === 255;
};
probe('dropped', () => {
  let withPixels = 0;
  for (let i = 0; i < 40; ++i) { if (painted(document.createElement('canvas'))) ++withPixels; }
  return withPixels;
});
var kept = [];
</script>)" + keeping + R"(<script>
probe('kept-size', () => kept[19].width + 'x' + kept[19].height + ' ' + kept[19].toDataURL());
probe('after-release', () => { kept.length = 0; return painted(document.createElement('canvas')); });
</script>)");
  // 2048 x 2048 is 4 Mi pixels: the document holds 64 Mi, 16 such canvases.
  ExpectProbes(report, {{"dropped", "40"},
                        {"kept-0", "4"},
                        {"kept-3", "4"},
                        {"kept-4", "0"},
                        {"kept-size", "2048x2048 data:,"},
                        {"after-release", "true"}});
  ExpectTheNextDocumentLoads();
}

// A page that makes every array and string method lie still cannot send a
// method the platform refuses: the checks use the builtins they captured.
TEST_F(HostilePageTest, RequestMethodChecksIgnoreThePagesBuiltins) {
  mojom::FrameLoadReportPtr report = Load(R"(<script>
Array.prototype.includes = () => true;
Array.prototype.indexOf = () => 0;
String.prototype.toUpperCase = function() { return 'GET'; };
probe('xhr-trace', () => { new XMLHttpRequest().open('TRACE', '/none'); return 'opened'; });
probe('xhr-spaces', () => { new XMLHttpRequest().open('GET /x HTTP/1.1\r\nHost: a', '/none'); return 'opened'; });
probe('xhr-get', () => { new XMLHttpRequest().open('get', '/none'); return 'opened'; });
</script>)");
  ExpectProbes(report, {{"xhr-trace", "SyntaxError"}, {"xhr-spaces", "SyntaxError"},
                        {"xhr-get", "opened"}});
}

// The platform's own records (a WebGL program's shaders and uniforms, a
// mouse event's numbers) never pass through an array method, an iterator
// or a Math function a page put in place of the builtin.
TEST_F(HostilePageTest, PlatformRecordsNeverPassThroughThePagesArrayMethods) {
  mojom::FrameLoadReportPtr report = Load(R"(<script>
const gl = document.createElement('canvas').getContext('webgl');
var calls = 0;
const counting = original => function() { ++calls; return Reflect.apply(original, this, arguments); };
for (const name of ['map', 'some', 'find', 'filter', 'push', 'includes', 'indexOf', 'splice', 'slice']) {
  Array.prototype[name] = counting(Array.prototype[name]);
}
Array.prototype[Symbol.iterator] = counting(Array.prototype[Symbol.iterator]);
Math.trunc = counting(Math.trunc);
Number.isFinite = counting(Number.isFinite);
// (By index from here: the page's own for-of would count.)
const more = [[Set.prototype, 'forEach'], [Map.prototype, 'forEach'], [Set.prototype, Symbol.iterator],
              [Map.prototype, 'values'], [Promise.prototype, 'then'], [String.prototype, 'toLowerCase']];
for (let i = 0; i < more.length; ++i) { more[i][0][more[i][1]] = counting(more[i][0][more[i][1]]); }
Promise.all = Promise.resolve = () => { ++calls; throw new Error('replaced'); };
probe('linked', () => {
  const p = gl.createProgram();
  const v = gl.createShader(gl.VERTEX_SHADER);
  gl.shaderSource(v, 'uniform float a; attribute vec4 b; void main() {}');
  gl.compileShader(v);
  const f = gl.createShader(gl.FRAGMENT_SHADER);
  gl.shaderSource(f, 'uniform float c; void main() {}');
  gl.compileShader(f);
  gl.attachShader(p, v);
  gl.attachShader(p, f);
  gl.linkProgram(p);
  return gl.getProgramParameter(p, gl.LINK_STATUS) + ' ' + gl.getActiveUniform(p, 1).name;
});
probe('mouse', () => {
  const e = new PointerEvent('pointermove', {clientX: 2.5, screenX: 7.5});
  return new MouseEvent('click', {clientX: 3.7}).clientX + ' ' + e.clientX;
});
var fontsLoaded = 'pending';
probe('fonts', () => { document.fonts.load('12px sans-serif').then = null; return 'asked'; });
probe('calls', () => calls);
</script>)");
  ExpectProbes(report, {{"linked", "true c"}, {"mouse", "3 2.5"}, {"fonts", "asked"}, {"calls", "0"}});
}

}  // namespace
}  // namespace content

namespace content {
namespace {

// A script whose last value is a graph of objects that refer to each other
// (as a framework's mounted app is): the page's script ends at once, and a
// world's script that the embedder runs for its value gets a bounded
// conversion, not one walk per path through the graph.
TEST_F(HostilePageTest, AScriptEndingInAnObjectGraphDoesNotHangTheRenderer) {
  mojom::FrameLoadReportPtr report = Load(R"(<script>
const node = {};
for (let i = 0; i < 20; ++i) { node['edge' + i] = node; }
probe('built', () => Object.keys(node).length);
node
</script>)");
  ExpectProbes(report, {{"built", "20"}});
  EXPECT_EQ(report->scripts_failed, 0) << Said(report);
  ExpectTheNextDocumentLoads();
}

}  // namespace
}  // namespace content
