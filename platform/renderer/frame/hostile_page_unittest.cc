// Pages that hand the renderer's natives hostile numbers, sizes and trees:
// each call gives the page an exception (or a clean refusal) within its
// bound, the page's next script still runs, and the next document of the
// tab loads. Renderers are threads of the browser process, so a crash
// here would take every tab down.
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/public/renderer/content_renderer_client.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/frame/canvas_binding.h"
#include "renderer/frame/device_binding.h"
#include "renderer/frame/page_poisonings_for_testing.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_frame_observer.h"
#include "renderer/frame/render_thread.h"

namespace content {
namespace {

using test::kPoisonHelpers;
using test::kPoisonings;
using test::Poisoning;

// Copies the body's data- attributes into the load report, where the test
// reads what the page's probes found.
class HostileProbeReader : public RenderFrameObserver {
 public:
  // Registers with the frame through the base class, whose calls then drive this object.
  explicit HostileProbeReader(RenderFrame* frame) : RenderFrameObserver(frame) {}
  // The frame's end is the signal to free the reader, because RenderFrameCreated() keeps no
  // pointer to it. Nothing may touch the object after this call.
  void OnDestruct() override { delete this; }
  // Runs when the load finishes, so a result written by a promise callback counts if the promise
  // settled before then. The attributes are read once per load, and the last value written to a
  // name is the one reported.
  void DidFinishLoad() override {
    dom::Element* body = render_frame()->document()->Body();
    // A page can take its own body out of the document. Then no counter is added, and the test
    // fails on the missing keys instead of on a null pointer here.
    if (!body) {
      return;
    }
    for (const auto& [name, value] : body->attributes()) {
      // The page's other attributes are left out. The prefix is five characters long, so
      // data-after with the value ran becomes the counter after=ran.
      if (name.starts_with("data-")) {
        // The result is folded into the counter's name because counters hold numbers: the test
        // looks up the whole text and expects a count of 1. A different result makes a different
        // name, and the expected one is then missing.
        render_frame()->AddToLoadCounter(name.substr(5) + "=" + value, 1);
      }
    }
  }
};

// Attaches a probe reader to the frames the renderer creates. The fixture owns the client and
// lends its address to the renderer thread, so the client has to outlive that thread.
class HostileProbeClient : public ContentRendererClient {
 public:
  // The pointer is stored nowhere on this side: the reader owns itself from here until
  // OnDestruct().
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

// Runs a renderer thread inside the test and plays the browser's part towards it. SetUp() starts
// the thread and creates one frame, Load() commits a page into that frame and waits for its
// report, and ExpectProbes() compares the report with what the page's probes should have found. A
// test may call Load() several times: a later page replaces the earlier one in the same frame,
// which is what ExpectTheNextDocumentLoads() relies on.
class HostilePageTest : public testing::Test {
 protected:
  void SetUp() override {
    // Bounds script in time and in memory. The tests lean on it from both sides: a toString() that
    // loops without end has to be stopped by it, while building and walking chains of 200,000
    // elements has to fit inside it.
    script::ScriptBudget budget;
    // Four seconds. The looping toString() and the backtracking pattern below wait for this limit
    // to pass, so raising it makes those tests slower, and lowering it leaves the deep chains less
    // room.
    budget.run_time_limit = std::chrono::milliseconds(4000);
    // 256 << 20 is 268,435,456 bytes, or 256 MiB.
    budget.heap_limit_bytes = 256u << 20;
    // The thread gets a command line of its own without switches, and the receiving end of
    // renderer_remote_. The budget is handed over here, before the thread starts, so it applies
    // from the first page on.
    renderer_ = std::make_unique<InProcessRendererThread>(
        &client_, 9, base::CommandLine(base::CommandLine::NO_PROGRAM),
        renderer_remote_.BindNewPipeAndPassReceiver(), budget);
    // When the thread does not start, the ASSERT leaves SetUp() and gtest skips the test's body,
    // which would otherwise wait for a report that nobody sends.
    ASSERT_TRUE(renderer_->Start());
    mojo::PendingRemote<mojom::FrameHost> host;
    // The host's end is kept without an implementation behind it. Holding it keeps the pipe open,
    // so the frame does not see its browser disconnect, but what it asks of the host stays
    // unanswered. Probes that need the browser's reply therefore have no place in these pages.
    host_receiver_ = host.InitWithNewPipeAndPassReceiver();
    // One frame per test, created before the first Load(). frame_ can be used at once, because
    // mojo queues calls until the renderer has bound the other end.
    renderer_remote_->CreateFrame(1, -1, base::UnguessableToken::Create(), 0,
                                  frame_.BindNewPipeAndPassReceiver(), std::move(host));
  }

  // Loads `body` (scripts that call probe()) after the prelude, with a last
  // script that says it ran.
  mojom::FrameLoadReportPtr Load(const std::string& body) {
    // The page is handed over as text in the commit itself, so nothing is fetched for it. The URL
    // and origin still count: probes resolve paths such as /r against them, and the worker probe
    // is refused for naming another origin.
    auto params = mojom::CommitNavigationParams::New();
    params->url = "https://hostile.test/page";
    params->origin = "https://hostile.test";
    // The prelude comes first because the body's scripts call probe(). The closing script is an
    // element of its own, so it still runs when an earlier script threw or was ended by the
    // budget, and data-after shows that the page went on to its end.
    params->html = std::string("<html><body>") + kProbePrelude + body +
                   "<script>document.body.setAttribute('data-after', 'ran')</script>"
                   "</body></html>";
    // A main frame that is its own top: the probes of top, parent and frames expect each of them
    // to be the window itself.
    params->is_main_frame = true;
    params->top_origin = "https://hostile.test";
    // Filled by the reply to the commit. Take() runs the test's tasks until that reply has come,
    // so Load() returns once the page has been loaded and its probes collected.
    base::test::TestFuture<mojom::FrameLoadReportPtr> report;
    frame_->CommitNavigation(std::move(params), report.GetCallback());
    return report.Take();
  }

  // A probe's name and the text it should have given. For a call that threw, the text is the
  // exception's name, so a refusal and a value are written down in the same way.
  struct Expectation {
    const char* probe;
    const char* result;
  };
  // The keys are checked one by one without stopping at a miss, so one run shows which of a page's
  // probes differ. A probe the list leaves out is not checked, and one listed twice is simply
  // looked up twice.
  void ExpectProbes(const mojom::FrameLoadReportPtr& report,
                    const std::vector<Expectation>& expectations) {
    // A null report has nothing to look up in; the ASSERT leaves this helper before the pointer is
    // used.
    ASSERT_TRUE(report);
    for (const Expectation& expected : expectations) {
      // The same shape HostileProbeReader writes: for the probe string-numbers and the result 48
      // the key is string-numbers=48.
      const std::string key = std::string(expected.probe) + "=" + expected.result;
      // A key that the page did not report reads as 0, so a missing or different result fails here
      // and the loop goes on to the next.
      EXPECT_EQ(report->counters[key], 1) << key << "; the page said:\n" << Said(report);
    }
    // Checked for every list, because a page can have written the expected results and still have
    // been stopped afterwards.
    EXPECT_EQ(report->counters["after=ran"], 1) << "the page's last script did not run";
  }

  // Text for a failure message. The counters come first, as their names carry the probes' actual
  // results: next to a missing far-origin=TypeError a reader finds what far-origin gave instead.
  // The console's errors follow.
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
    // A small page with a fixed result: 1 + 1 shows that the thread still parses, runs script and
    // reports. A renderer that hung or lost its frame on the page before would not get this far.
    mojom::FrameLoadReportPtr next = Load("<script>probe('next', () => 1 + 1)</script>");
    ExpectProbes(next, {{"next", "2"}});
  }

  // Declared first, so it exists before the mojo ends below and is destroyed after them: they need
  // a task runner on the test's thread, and so does the future in Load().
  base::test::TaskEnvironment env_;
  // Stands before renderer_, which is given its address. Members are destroyed in reverse order,
  // so the client is still there while the thread ends.
  HostileProbeClient client_;
  // The test's ends of the pipes to the renderer and, below, to its frame. SetUp() hands out the
  // ends that answer.
  mojo::Remote<mojom::Renderer> renderer_remote_;
  mojo::Remote<mojom::Frame> frame_;
  mojo::PendingReceiver<mojom::FrameHost> host_receiver_;
  // Declared last and so destroyed first, while the client and the pipes still exist.
  std::unique_ptr<InProcessRendererThread> renderer_;
};

// Drives the 2D canvas with numbers at and past the edges of what its arguments can hold.
// Conversion comes first and refuses coordinates outside 32 bits; sizes that pass are then checked
// for zero and for the memory they would need. Drawing calls with huge finite numbers just have to
// return, whatever they paint.
TEST_F(HostilePageTest, CanvasNumbersAndSizesAreConvertedAndBounded) {
  // Probes share one context, so what they leave behind matters. The save() and restore() pairs
  // undo the huge scales before the next probe draws. The width probes come last, because setting
  // a canvas's width resets its contents and state. width-big-read then reads from the canvas
  // while it is 1410065408 wide, so reading has to work even at a size far too large to hold.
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
probe('arc-stretched', () => { ctx.save(); ctx.scale(1e300, 1e-300); ctx.beginPath(); ctx.arc(1, 1, 1, 0, 6); ctx.ellipse(1, 1, 2, 1, 0, 0, 6); ctx.fill(); ctx.restore(); return 'drawn'; });
probe('stop-offset', () => ctx.createLinearGradient(0, 0, 1, 1).addColorStop(2, 'red'));
probe('stop-colour', () => ctx.createLinearGradient(0, 0, 1, 1).addColorStop(0.5, 'no colour'));
probe('gradient-nan', () => ctx.createLinearGradient(NaN, 0, 1, 1));
probe('throwing-valueof', () => ctx.fillRect({valueOf() { throw new RangeError('mine'); }}, 0, 1, 1));
probe('width-negative', () => { canvas.width = -1; return canvas.width; });
probe('width-wraps', () => { canvas.width = 1e10; return canvas.width; });
probe('width-big-read', () => ctx.getImageData(0, 0, 4, 4).data.length);
</script>)");
  // reach-back has a width and height of -5, which make a 5 by 5 box before the origin: 5 * 5 * 4
  // bytes is 100. string-numbers reads a 3 by 4 box, 48 bytes, and create-negative gives 3 * 2 * 4
  // = 24. 3e9 and 1e12 do not fit a signed 32-bit integer and are TypeErrors, while 2147483647
  // does, so put-edge passes. width-wraps is 1e10 modulo 2^32: 10000000000 - 2 * 4294967296 =
  // 1410065408. A width of -1 falls back to 300.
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
                        {"arc-stretched", "drawn"},
                        {"stop-offset", "IndexSizeError"},
                        {"stop-colour", "SyntaxError"},
                        {"gradient-nan", "TypeError"},
                        {"throwing-valueof", "RangeError"},
                        {"width-negative", "300"},
                        {"width-wraps", "1410065408"},
                        {"width-big-read", "64"}});
  // The page leaves its canvas at a width of 1410065408, so replacing the document has that canvas
  // to dispose of.
  ExpectTheNextDocumentLoads();
}

// Numbers for WebGL's enums wrap to 32 bits instead of being refused, so a bad value reaches the
// call itself and comes back as an error code from getError(). The boxes are the other half: their
// areas and far edges have to be worked out without overflowing 32 bits.
TEST_F(HostilePageTest, WebGLEnumsWrapAndBoxesAreBounded) {
  // getError() returns a recorded error and clears it, so a probe reads the error of its own call
  // and leaves none for the next. param-wraps does not ask for it, as its call is a valid one.
  // scissor-edge leaves the scissor test on, and clear-colour turns it off again before it clears.
  mojom::FrameLoadReportPtr report = Load(R"(<script>
const gl = document.createElement('canvas').getContext('webgl');
probe('param-minus-one', () => String(gl.getParameter(-1)) + ' ' + gl.getError());
probe('param-wraps', () => gl.getParameter(2 ** 32 + gl.MAX_TEXTURE_SIZE));
probe('param-nan', () => String(gl.getParameter(NaN)) + ' ' + gl.getError());
probe('read-far', () => { gl.readPixels(1e12, -1e12, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4)); return gl.getError(); });
probe('read-huge', () => { gl.readPixels(0, 0, 65536, 65536, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4)); return gl.getError(); });
probe('read-no-width', () => { gl.readPixels(0, 0, 0, 2147483647, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4)); return gl.getError(); });
probe('read-negative', () => { gl.readPixels(0, 0, -1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4)); return gl.getError(); });
probe('scissor-edge', () => { gl.scissor(2147483647, 2147483647, 2147483647, 2147483647); gl.enable(gl.SCISSOR_TEST); gl.clear(gl.COLOR_BUFFER_BIT); return gl.getError(); });
probe('clear-colour', () => { gl.clearColor(NaN, Infinity, -1e300, 1e300); gl.disable(gl.SCISSOR_TEST); gl.clear(gl.COLOR_BUFFER_BIT); return gl.getError(); });
probe('precision', () => String(gl.getShaderPrecisionFormat(-1, -1)) + ' ' + gl.getError());
</script>)");
  // -1 becomes 4294967295 and NaN becomes 0, neither of them a parameter, so both give null and
  // the error 1280. 2^32 + MAX_TEXTURE_SIZE wraps to MAX_TEXTURE_SIZE and answers 8192. read-huge
  // needs 65536 * 65536 * 4 = 17,179,869,184 bytes against an array of 4; multiplied in 32 bits
  // that would be 0 and seem to fit. read-no-width needs no bytes, so its height of 2147483647
  // gives no error. scissor-edge's far side would be 4294967294, past a signed 32-bit integer.
  ExpectProbes(report, {{"param-minus-one", "null 1280"},
                        {"param-wraps", "8192"},
                        {"param-nan", "null 1280"},
                        {"read-far", "0"},
                        {"read-huge", "1282"},
                        {"read-no-width", "0"},
                        {"read-negative", "1281"},
                        {"scissor-edge", "0"},
                        {"clear-colour", "0"},
                        {"precision", "null 1280"}});
  ExpectTheNextDocumentLoads();
}

// Covers two sides of an audio buffer: channel numbers and offsets outside its range, and copies
// whose source and destination share memory. getChannelData() gives a view of the channel's own
// storage, so a page can pass part of a channel back as the other side of a copy.
TEST_F(HostilePageTest, AudioChannelsAreCheckedAndOverlappingCopiesMoveTheirSamples) {
  // The buffer's probes run in the then() of startRendering(), so their results are in the report
  // because rendering 100 frames settles before the load finishes. Their order counts as well:
  // to-overlapping first refills the samples with 0 to 99, undoing the copy before it, and
  // offset-wraps later reads what it left in places 3 and 4.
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
  // from-overlapping moves samples 0 to 98 into places 1 to 99, so the start reads 0,0,1,2,3 and
  // the end 98. Copied forward one by one, the first 0 would spread over the whole channel.
  // to-overlapping puts 0 to 49 at places 10 to 59: place 59 holds 49 and place 60 keeps its own
  // 60. offset-wraps asks for 2^32 + 3, which becomes 3 and reads 3,4; 4294967295 stays past the
  // end and leaves the target's zeros. Two channels are numbered 0 and 1, so 2 is refused.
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
  // The scripts share root, bottom and host through var, and are separate elements so that each
  // has a run of its own under the budget. selector-deep asks for nine div ancestors, so the nine
  // outermost of 200,000 drop out and 199,991 match. Order matters: text adds the four letters
  // that clone counts, and remove detaches the long chain before a chain of 29 is built. There, 30
  // nested divs match nothing, 29 match the innermost, and :has() finds at most 28 divs below its
  // subject.
  mojom::FrameLoadReportPtr report = Load(R"(<script>
// Page script builds the chains: the parser would cap their depth.
function chain(depth) {
  const top = document.createElement('div');
  let at = top;
  for (let i = 1; i < depth; ++i) { const next = document.createElement('div'); at.appendChild(next); at = next; }
  return [top, at];
}
// (Not `top`: that global is the window's, which no `var` replaces.)
var [root, bottom] = chain(200000);
var host = document.createElement('section');
host.appendChild(root);
document.body.appendChild(host);
probe('connected', () => bottom.isConnected);
</script><script>
probe('inner-length', () => host.innerHTML.length);
probe('outer-start', () => root.outerHTML.slice(0, 10));
probe('text', () => { bottom.textContent = 'deep'; return host.textContent.endsWith('deep'); });
probe('contains', () => root.contains(bottom) && !bottom.contains(root));
probe('closest', () => bottom.closest('body') === document.body);
probe('cycle', () => bottom.appendChild(root));
</script><script>
probe('clone', () => { const copy = root.cloneNode(true); return copy.isConnected + ' ' + copy.outerHTML.length; });
</script><script>
probe('selector-deep', () => document.querySelectorAll('div div div div div div div div div div').length);
probe('selector-one', () => document.querySelector('body > section > div').tagName);
</script><script>
probe('selector-far-left', () => document.querySelectorAll('span div').length);
</script><script>
probe('selector-has', () => document.querySelectorAll('div:has(span)').length);
</script><script>
probe('remove', () => { root.remove(); return bottom.isConnected + ' ' + host.innerHTML.length; });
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
                        {"selector-far-left", "0"},
                        {"selector-has", "NotSupportedError"},
                        {"selector-one", "DIV"},
                        {"selector-far-left", "0"},
                        {"selector-has", "NotSupportedError"},
                        {"selector-one", "DIV"},
                        {"remove", "false 0"},
                        {"thirty-over-29", "0"},
                        {"thirty-over-29-child", "0"},
                        {"twenty-nine-over-29", "1"},
                        {"has", "0"}});
  // The page's variables still hold the detached chain of 200,000 divs when it ends. It goes with
  // the document, so the next load comes after that depth had to be taken apart.
  ExpectTheNextDocumentLoads();
}

// An observer of the whole document (the cosmetic filters keep one on
// every page) sees every change of a chain the page builds without a walk
// up the chain per change: built within the script's budget, records
// delivered.
TEST_F(HostilePageTest, ADocumentObserverDoesNotMakeADeepChainQuadratic) {
  // Each div is appended to the one before, which is already in the document, so the observer gets
  // one record per append. Walking up to the document for each would take about 200,000 * 200,000
  // / 2, or 2 * 10^10, steps. The records are delivered in a microtask after the script has ended,
  // which is why the total is read in a second script.
  mojom::FrameLoadReportPtr report = Load(R"(<script>
var records = 0;
new MutationObserver(list => { records += list.length; }).observe(document, {childList: true, subtree: true});
let at = document.body;
for (let i = 0; i < 200000; ++i) { const d = document.createElement('div'); at.appendChild(d); at = d; }
probe('built', () => at.isConnected);
</script>
<script>probe('records', () => records);</script>)");
  // Before the second script runs the observer has also heard of the
  // parser's three insertions ahead of it: a line break, the script element
  // and its text.
  ExpectProbes(report, {{"built", "true"}, {"records", "200003"}});
}

// The microtask checkpoint belongs to the outermost entry into script: a
// script element that a script appends runs at once, inside it, and the
// promise job the outer script queued before the append runs after both;
// a script that throws still has its jobs run.
TEST_F(HostilePageTest, PromiseJobsRunAfterTheOutermostScriptEvenWhenItThrew) {
  // The appended script runs inside appendChild(), so inner is pushed before outer. Its promise
  // job joins the queue behind the one the outer script queued earlier, and neither runs until the
  // outer script has ended. In the second pair the throw comes after the job was queued, and the
  // script that follows finds the job done.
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
  // A checkpoint at the end of the inner script would give inner,job,inner job,outer instead.
  ExpectProbes(report, {{"order", "inner,outer,job,inner job"},
                        {"after-throw", "job after a throw"}});
}

// The platform's own script captured its builtins before the page ran: a
// page that replaces them afterwards is handed no native and no internal
// record, and the APIs go on working.
TEST_F(HostilePageTest, PlatformScriptsKeepTheBuiltinsTheyCapturedBeforeThePage) {
  // spy() wraps a builtin so that a call notes the method's name and the type of its `this`: a
  // platform script that looked the method up on the prototype would leave a trace in seen.
  // Object.defineProperty and Promise.resolve throw when called, so relying on them shows as a
  // failed probe. info-fixed assigns to the name of an object the platform returned; the page's
  // script is not strict, so the refused assignment passes silently and the name is still a.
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
probe('info-fixed', () => {
  const program = gl.createProgram();
  for (const [type, source] of [[gl.VERTEX_SHADER, 'attribute vec2 a; void main() {}'],
                                [gl.FRAGMENT_SHADER, 'void main() {}']]) {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    gl.attachShader(program, shader);
  }
  gl.linkProgram(program);
  // Its values are the platform object's own, whatever the page sets.
  const info = gl.getActiveAttrib(program, 0);
  info.name = 'b';
  return info instanceof WebGLActiveInfo && info.name === 'a' && info.size === 1;
});
probe('blob', () => new Blob(['ab', 'c']).size);
probe('offscreen', () => new OffscreenCanvas(2, 2).width);
probe('leaks', () => seen.filter(entry => entry.endsWith(':function')).length);
probe('spied', () => seen.length);
</script>)");
  // leaks counts the calls whose `this` was a function, which would have handed the page one of
  // the platform's own; spied counts calls of any kind. Both must be 0, so even a call that gave
  // nothing away fails the test. The blob of ab and c holds 3 bytes.
  ExpectProbes(report, {{"shader", "true"},
                        {"bad-shader", "null 1280"},
                        {"info-fixed", "true"},
                        {"blob", "3"},
                        {"offscreen", "2"},
                        {"leaks", "0"},
                        {"spied", "0"}});
}

// The page that uses every Web API written in the platform's own script,
// each result written to the body as data-<name> (async ones once their
// promise settles, through the then() saved before any poisoning). It
// uses no builtin a poisoning below replaces.
constexpr char kPlatformApiUses[] = R"JS(
const put = (name, value) => document.body.setAttribute('data-' + name, '' + value);
const use = (name, fn) => {
  let value;
  try { value = fn(); } catch (e) { value = 'threw ' + (e && e.name); }
  put(name, value);
};
const later = (name, fn) => {
  let promise;
  try { promise = fn(); } catch (e) { put(name, 'threw ' + (e && e.name)); return; }
  // The page's own then() reads the promise's constructor: not the
  // platform's doing.
  asking = true;
  savedApply(savedThen, promise, [value => put(name, describe(value)),
                                  e => put(name, 'rejected ' + (e && e.name))]);
  asking = false;
};
const describe = value => {
  if (value === null || typeof value !== 'object') { return '' + value; }
  if (savedIsBuffer(value)) { return 'buffer ' + savedByteLength(value); }
  return 'object ' + value.length;
};
const bytesOf = text => {
  const bytes = new U8(text.length);
  for (let i = 0; i < text.length; ++i) { bytes[i] = savedApply(savedCharCodeAt, text, [i]); }
  return bytes;
};
const list = (a, n) => { let s = ''; for (let i = 0; i < n; ++i) { s += (i ? ',' : '') + a[i]; } return s; };

// network.js: the method, scheme and header checks, and the events.
use('xhr-trace', () => { new XMLHttpRequest().open('TRACE', '/x'); return 'opened'; });
use('xhr-request-line', () => { new XMLHttpRequest().open('GET /x HTTP/1.1\r\nHost: a', '/x'); return 'opened'; });
use('xhr-open', () => {
  const xhr = new XMLHttpRequest();
  let changes = 0;
  xhr.onreadystatechange = () => ++changes;
  xhr.addEventListener('readystatechange', () => ++changes);
  xhr.open('get', '/x');
  xhr.setRequestHeader('X-A', '1');
  xhr.setRequestHeader('x-a', '2');
  return xhr.readyState + ' ' + changes + ' ' + xhr.getResponseHeader('constructor') + ' ' +
         xhr.getAllResponseHeaders().length;
});
use('xhr-json', () => { const xhr = new XMLHttpRequest(); xhr.responseType = 'json'; return xhr.response; });
use('websocket-url', () => new WebSocket('http://hostile.test/socket').url);
use('websocket-scheme', () => new WebSocket('ftp://hostile.test/socket').url);
use('websocket-fragment', () => new WebSocket('wss://hostile.test/socket#f').url);
use('websocket-close', () => { const s = new WebSocket('wss://hostile.test/s'); s.close(1000, 'x'); return s.readyState; });
use('eventsource-scheme', () => new EventSource('ftp://hostile.test/events').url);
use('eventsource', () => { const e = new EventSource('/events'); e.close(); return e.url + ' ' + e.readyState; });
use('worker-origin', () => new Worker('https://other.test/w.js'));
use('response', () => {
  const r = new Response('{"a":[1,2]}', {status: 201, headers: {'content-type': 'text/plain'}});
  return r.ok + ' ' + r.status + ' ' + r.headers.get('Content-Type') + ' ' + r.headers.has('get');
});
later('response-json', () => new Response('[1,2,3]').json());
later('request-text', () => new Request('/r', {method: 'POST', body: new URLSearchParams('a=1 2')}).text());
// streams.js: a pipe through a transform, a byte stream's tee, a writer.
// (A source, sink or transformer is read as a dictionary, through its
// prototype chain: these have none.)
later('stream-pipe', () => new Response(new ReadableStream({__proto__: null, start(c) { c.enqueue(1); c.enqueue(2); c.close(); }})
    .pipeThrough(new TransformStream({__proto__: null, transform(chunk, c) { c.enqueue(bytesOf(chunk === 1 ? 'a' : 'b')); }}))).text());
later('stream-byte-tee', () => new Response(new ReadableStream({__proto__: null, type: 'bytes', start(c) {
  c.enqueue(bytesOf('hi')); c.close(); }}).tee()[1]).text());
// text_streams.js: text through an encoder, gzip and back, and a decoder.
later('stream-text', () => new Response(new ReadableStream({__proto__: null, start(c) { c.enqueue('zip'); c.close(); }})
    .pipeThrough(new TextEncoderStream()).pipeThrough(new CompressionStream('gzip'))
    .pipeThrough(new DecompressionStream('gzip'))).text());
later('stream-decoder', () => new ReadableStream({__proto__: null, start(c) { c.enqueue(bytesOf('ok')); c.close(); }})
    .pipeThrough(new TextDecoderStream()).getReader().read());
later('stream-writer', () => {
  const writer = new WritableStream({__proto__: null, write(chunk) { put('stream-written', chunk); }}).getWriter();
  writer.write('w');
  return writer.close();
});
use('request', () => {
  const r = new Request('/r', {method: 'put', headers: {'x-a': '1'}, body: 'b'});
  return r.method + ' ' + r.url + ' ' + r.headers.get('content-type') + ' ' + r.clone().headers.get('x-a');
});
use('xml-serializer', () => {
  const e = document.createElement('p');
  e.setAttribute('title', 'a"<');
  e.appendChild(document.createElement('br'));
  e.appendChild(document.createTextNode('x&y'));
  return new XMLSerializer().serializeToString(e);
});
use('append', () => {
  const d = document.createElement('div');
  const b = document.createElement('b');
  d.append('x', b, 2);
  b.before('<');
  b.after('>');
  b.replaceWith('B');
  d.prepend('[');
  return d.innerHTML;
});
use('range', () => {
  const p = document.createElement('p');
  p.appendChild(document.createTextNode('hello'));
  p.appendChild(document.createElement('b'));
  const range = document.createRange();
  range.setStart(p.firstChild, 1);
  range.setEnd(p.firstChild, 3);
  const text = range.toString();
  const taken = range.extractContents();
  // The selection lets go of a range out of the document.
  getSelection().addRange(range);
  return text + '|' + taken.childNodes.length + '|' + p.firstChild.data + '|' + getSelection().type;
});
use('create-event', () => {
  const e = document.createEvent('CustomEvent');
  e.initCustomEvent('x', true, false, 5);
  return e.type + ' ' + e.detail + ' ' + e.bubbles + ' ' + (e instanceof CustomEvent);
});
use('create-event-bad', () => document.createEvent('NoSuchEvent'));
// performance.js and the history (storage.js asks the browser, which
// this frame has not: window_interfaces_unittest.cc uses it).
use('performance', () => {
  const mark = performance.mark('a', {startTime: 1, detail: 'd'});
  performance.mark('b', {startTime: 4});
  const measure = performance.measure('m', 'a', 'b');
  return mark.startTime + ' ' + mark.detail + ' ' + measure.duration + ' ' +
         performance.getEntriesByType('mark').length + ' ' + performance.getEntries().length + ' ' +
         (performance instanceof EventTarget);
});
use('performance-bad', () => performance.measure('m', 'no-such-mark'));
use('performance-timing', () => {
  const entry = performance.getEntriesByType('navigation')[0];
  const json = entry.toJSON();
  return (performance.timing === performance.timing) + ' ' + performance.navigation.type + ' ' +
         typeof performance.timing.toJSON().loadEventStart + ' ' + entry.entryType + ' ' +
         json.redirectCount + ' ' + json.type + ' ' + performance.getEntriesByName(entry.name).length;
});
use('performance-observer', () => {
  const o = new PerformanceObserver(() => {});
  o.observe({type: 'measure'});
  performance.measure('n');
  const taken = o.takeRecords();
  o.disconnect();
  return taken.length + ' ' + taken[0].entryType + ':' + taken[0].name + ' ' +
         PerformanceObserver.supportedEntryTypes.length;
});
use('history', () => {
  const e = new PopStateEvent('popstate', {state: 7});
  return e.state + ' ' + (e instanceof Event) + ' ' + history.length + ' ' + history.state;
});
later('fetch-scheme', () => fetch('ftp://hostile.test/f'));
later('fetch-method', () => fetch('/f', {method: 'TRACE'}));
later('fetch-get-body', () => fetch('/f', {method: 'GET', body: 'x'}));

// blob.js: parts, types, bytes.
const partsOf = (...parts) => ({ *[iteratorSymbol]() { for (let i = 0; i < parts.length; ++i) yield parts[i]; } });
use('form-data', () => {
  const f = new FormData();
  f.append('a', '1');
  f.append('b', new Blob(partsOf('xy')), 'b.txt');
  f.set('a', '2');
  let out = '';
  f.forEach((value, name) => { out += name + '=' + (typeof value === 'string' ? value : value.name + ':' + value.size) + ';'; });
  return out + f.getAll('a').length;
});
use('blob', () => {
  const buffer = new savedArrayBuffer(2), bytes = new U8(buffer);
  bytes[0] = 100; bytes[1] = 101;
  const b = new Blob(partsOf('ab', bytesOf('c'), new DV(buffer, 1)), {type: 'Text/Plain'});
  return b.size + ' ' + b.type;
});
use('blob-type', () => new Blob(partsOf('x'), {type: 'text/\u00e9'}).type + '|' + new Blob(partsOf('x'), {type: 'a\nb'}).type);
use('blob-of-blob', () => new Blob(partsOf(new Blob(partsOf('xyz')), 'w')).size);
later('blob-text', () => new Blob(partsOf('h\u00e9llo')).text());
later('blob-bytes', () => new Blob(partsOf('abc')).arrayBuffer());
use('offscreen', () => new OffscreenCanvas(3, 2).width);
use('file-reader', () => {
  const reader = new FileReader();
  reader.readAsText(new Blob(partsOf('ab')));
  return reader.readyState + ' ' + FileReader.DONE + ' ' + (reader.onload === null);
});
later('offscreen-blob', () => new OffscreenCanvas(0, 2).convertToBlob());

// font_face.js: sources, the set and loading.
const face = new FontFace('No Such Family', 'local("No Such Font"), url(x.woff) format("woff")');
use('font-face', () => face.status);
use('fonts-add', () => { document.fonts.add(face); return document.fonts.size + ' ' + document.fonts.has(face); });
use('fonts-add-other', () => document.fonts.add({family: 'x'}));
later('font-load', () => face.load());
later('fonts-load', () => document.fonts.load('12px "No Such Family"'));
later('fonts-load-none', () => document.fonts.load('12px Unknown'));

// message.js: the frames' windows, what a window's message may hold, a
// port's queue and start, and a message event's ports.
use('frames', () => (top === window) + ' ' + (parent === window) + ' ' + (frames === window) + ' ' + length);
use('post-message', () => { postMessage({list: [1, {a: 'b'}]}, '*'); return 'sent'; });
use('post-message-node', () => postMessage({node: document}, '*'));
use('port', () => {
  const c = new MessageChannel();
  c.port1.postMessage('queued');
  c.port2.onmessage = () => {};
  return (c.port1 instanceof MessagePort) + ' ' + (typeof c.port2.onmessage);
});
use('message-event', () => {
  const c = new MessageChannel();
  const e = new MessageEvent('message', {data: 'd', origin: 'o', lastEventId: 'l', source: null,
                                        ports: partsOf(c.port1)});
  return e.data + ' ' + e.origin + ' ' + e.lastEventId + ' ' + (e.ports[0] === c.port1) + ' ' + e.ports.length;
});

// interfaces.js: interfaces the window makes when a page first names them.
use('error-event', () => {
  const e = new ErrorEvent('error', {message: 'm', lineno: 3});
  return e.message + ' ' + e.lineno + ' ' + e.error + ' ' + (e instanceof Event);
});
use('progress-event', () => new ProgressEvent('progress', {loaded: 2, total: 5}).total);
use('wheel-event', () => WheelEvent.DOM_DELTA_PAGE + ' ' + new WheelEvent('wheel', {deltaY: 1.5}).deltaY);
use('rect', () => {
  const r = new DOMRect(1, 2, 3, 4);
  r.x = 5;
  return r.right + ' ' + document.body.getBoundingClientRect().width + ' ' + (r instanceof DOMRectReadOnly);
});
use('mutation-record', () => typeof MutationRecord.prototype);
use('plugin-array', () => typeof PluginArray.prototype.item + ' ' + (document instanceof XMLDocument) + ' ' +
                          DOMStringMap.name);

// Members the scripts add to a prototype when it makes its own, and the
// interfaces made on first use: attributes as nodes, a form's controls
// and what it submits, a table's live lists, a link's URL parts, a mouse
// event's page position, a token list's iteration, an SVG element's
// dataset, element internals, the tags, tree walkers, base64.
use('attributes', () => {
  const div = document.createElement('div');
  div.setAttribute('title', 't');
  div.setAttribute('data-x', '1');
  const map = div.attributes, attr = map.getNamedItem('title');
  return map.length + ' ' + attr.value + ' ' + (attr instanceof Attr) + ' ' + (map instanceof NamedNodeMap) +
         ' ' + map.item(1).name + ' ' + map['data-x'].value + ' ' + document.createAttribute('A').name;
});
use('form-controls', () => {
  const form = document.createElement('form');
  form.innerHTML = '<input name=a value=1><input type=radio name=r value=x checked>' +
                   '<input type=radio name=r value=y><select name=s><option>o</option></select><button name=b>b</button>';
  const radios = form.elements.r, data = new FormData(form);
  return form.elements.length + ' ' + radios.value + ' ' + (radios instanceof RadioNodeList) + ' ' +
         form.elements.s.options.length + ' ' + data.get('a') + data.get('r') + data.get('s') + ' ' +
         typeof form.requestSubmit + ' ' + typeof form.submit;
});
use('table', () => {
  const table = document.createElement('table');
  table.innerHTML = '<tbody><tr><td>1</td><td>2</td></tr></tbody>';
  return table.rows.length + ' ' + table.tBodies.length + ' ' + table.rows[0].cells.length;
});
use('link-parts', () => {
  const a = document.createElement('a');
  a.href = 'https://hostile.test:8080/p?q#h';
  a.hash = 'k';
  return a.host + ' ' + a.pathname + ' ' + a.search + ' ' + a.getAttribute('href');
});
use('page-x', () => new MouseEvent('click', {clientX: 3}).pageX);
use('token-list', () => {
  const div = document.createElement('div');
  div.className = 'a b';
  let out = '';
  div.classList.forEach((token, i) => { out += token + i; });
  // (Its entries() is Array.prototype's, whose iterators' next the page
  // may have replaced, as in any browser.)
  return out + ' ' + div.classList[0] + ' ' + typeof div.classList[iteratorSymbol];
});
use('svg-dataset', () => {
  const g = document.createElementNS('http://www.w3.org/2000/svg', 'g');
  g.dataset.k = 'v';
  return g.getAttribute('data-k');
});
use('internals', () => {
  class WithInternals extends HTMLElement {
    constructor() { super(); this.internals = this.attachInternals(); }
  }
  customElements.define('x-internals', WithInternals);
  const host = new WithInternals(), internals = host.internals;
  internals.ariaLabel = 'L';
  const root = host.attachShadow({mode: 'open'});
  root.innerHTML = '<slot></slot>';
  host.innerHTML = '<b>x</b>t';
  const slot = root.firstChild;
  return (internals instanceof ElementInternals) + ' ' + internals.ariaLabel + ' ' + internals.role + ' ' +
         internals + ' ' + slot.assignedNodes().length + ' ' + slot.assignedElements().length;
});
// adoptedStyleSheets: an observable array whose traps ask nothing of the
// page's builtins.
use('adopted-sheets', () => {
  const host = document.createElement('div');
  document.body.appendChild(host);
  const root = host.attachShadow({mode: 'open'});
  root.innerHTML = '<i>i</i>';
  const sheet = new CSSStyleSheet();
  sheet.replaceSync('i { color: rgb(0, 0, 3); }');
  // (Index sets: push is the page's, as in any browser.)
  root.adoptedStyleSheets[0] = sheet;
  const colour = getComputedStyle(root.firstChild).color;
  let refused = '';
  try { root.adoptedStyleSheets[1] = {}; } catch (e) { refused = e.name; }
  root.adoptedStyleSheets.length = 0;
  return colour + ' ' + refused + ' ' + root.adoptedStyleSheets.length + ' ' +
         getComputedStyle(root.firstChild).color;
});
// custom_elements.js: an element the parser made before the definition is
// upgraded at define(); a shadow tree's node is connected with its host.
use('custom-elements', () => {
  const holder = document.createElement('div');
  document.body.appendChild(holder);
  holder.innerHTML = '<x-early a="1"></x-early>';
  let log = '';
  class Early extends HTMLElement {
    static get observedAttributes() { return partsOf('a'); }
    connectedCallback() { log += 'c'; }
    attributeChangedCallback(name, old, value) { log += name + value; }
  }
  customElements.define('x-early', Early);
  const early = holder.firstChild;
  const root = early.attachShadow({mode: 'closed'});
  const inner = document.createElement('span');
  root.appendChild(inner);
  const out = log + ' ' + (early instanceof Early) + ' ' + (early.constructor === Early) + ' ' +
              inner.isConnected + ' ' + (inner.getRootNode() === root) + ' ' +
              (inner.getRootNode({composed: true}) === document) + ' ' + early.shadowRoot + ' ' +
              customElements.get('x-early').name;
  document.body.removeChild(holder);
  return out + ' ' + inner.isConnected;
});
use('html-element-bare', () => new HTMLElement());
// file_input.js: a file input's (empty) FileList.
use('file-input', () => {
  const input = document.createElement('input');
  input.type = 'file';
  const files = input.files;
  return files.length + ' ' + (files instanceof FileList) + ' ' + (files === input.files) + ' ' +
         typeof files[iteratorSymbol] + ' ' + files.item(0) + ' ' + document.createElement('input').files;
});
use('tags', () => '' + new XMLHttpRequest());
use('traversal', () => {
  const div = document.createElement('div');
  div.innerHTML = '<p>a</p><b>b</b>';
  const walker = document.createTreeWalker(div, NodeFilter.SHOW_ELEMENT);
  const iterator = document.createNodeIterator(div, NodeFilter.SHOW_TEXT);
  return walker.nextNode().localName + ' ' + walker.nextNode().localName + ' ' + iterator.nextNode().data +
         ' ' + (walker instanceof TreeWalker) + ' ' + walker.root.localName + ' ' + (iterator instanceof NodeIterator);
});
use('base64', () => atob(' YW Jj ') + btoa('abc'));
// DOMException: what a native and a script throw is the platform's own,
// whatever the page put in place of the global's or of Error.prototype's.
const exceptionOf = f => { try { f(); } catch (e) { return e; } return null; };
const describeException = e =>
    (savedGetPrototypeOf(e) === savedDomExceptionPrototype) + ' ' + e.name + ' ' + e.code;
use('dom-exception', () => describeException(exceptionOf(() => document.createElement('1'))) +
    ' ' + describeException(exceptionOf(() => atob('*'))));

// WebGL's objects: shaders, programs, buffers, textures, queries.
const gl = document.createElement('canvas').getContext('webgl');
use('webgl', () => {
  const vs = gl.createShader(gl.VERTEX_SHADER);
  gl.shaderSource(vs, '/* a */ attribute vec4 position; // b\nuniform mat4 view[2];\nvoid main() {}');
  gl.compileShader(vs);
  const fs = gl.createShader(gl.FRAGMENT_SHADER);
  gl.shaderSource(fs, 'uniform vec4 color; uniform mat4 view[2]; void main(void) {}');
  gl.compileShader(fs);
  const p = gl.createProgram();
  gl.attachShader(p, vs);
  gl.attachShader(p, fs);
  gl.attachShader(p, gl.createShader(gl.VERTEX_SHADER));
  const attachError = gl.getError();
  gl.linkProgram(p);
  const attrib = gl.getActiveAttrib(p, 0), uniform = gl.getActiveUniform(p, 0);
  const past = gl.getActiveUniform(p, 5);
  return gl.getShaderParameter(vs, gl.COMPILE_STATUS) + ' ' + gl.getProgramParameter(p, gl.LINK_STATUS) +
         ' ' + attachError + ' ' + gl.getProgramParameter(p, gl.ACTIVE_UNIFORMS) + ' ' + attrib.name +
         ' ' + uniform.name + ' ' + uniform.size + ' ' + past + ' ' + gl.getError() + ' ' +
         gl.getAttachedShaders(p).length + ' ' + gl.getAttribLocation(p, 'position') + ' ' +
         (gl.getUniformLocation(p, 'color') !== null) + ' ' + gl.getUniformLocation(p, 'webgl_x');
});
use('webgl-bad-shader', () => { const s = gl.createShader(gl.VERTEX_SHADER); gl.shaderSource(s, 'x'); gl.compileShader(s); return gl.getShaderParameter(s, gl.COMPILE_STATUS) + ' ' + gl.getShaderInfoLog(s).length; });
use('webgl-foreign', () => gl.compileShader({}));
use('webgl-buffer', () => {
  const b = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, b);
  gl.bufferData(gl.ARRAY_BUFFER, new F32(6), gl.STATIC_DRAW);
  return gl.getBufferParameter(gl.ARRAY_BUFFER, gl.BUFFER_SIZE);
});
use('webgl-texture', () => {
  gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, 0x2600);
  return gl.getTexParameter(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER) + ' ' + gl.getTexParameter(gl.TEXTURE_2D, 7);
});
use('webgl-attrib', () => list(gl.getVertexAttrib(0, gl.CURRENT_VERTEX_ATTRIB), 4));
use('webgl-renderbuffer', () => {
  gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer());
  gl.renderbufferStorage(gl.RENDERBUFFER, 0x80A4, 5, 7);
  return gl.getRenderbufferParameter(gl.RENDERBUFFER, gl.RENDERBUFFER_WIDTH) + 'x' +
         gl.getRenderbufferParameter(gl.RENDERBUFFER, gl.RENDERBUFFER_HEIGHT);
});

// dom.js: dataset, encodings, URLSearchParams, URL.
use('dataset', () => {
  const div = document.createElement('div');
  div.dataset.fooBar = 'x';
  let keys = '';
  for (const key in div.dataset) { keys += key + ';'; }
  return div.getAttribute('data-foo-bar') + ' ' + div.dataset.fooBar + ' ' + keys + ' ' + ('fooBar' in div.dataset);
});
use('text-encoder', () => list(new TextEncoder().encode('\u00e9\ud83d\ude00'), 6));
use('text-decoder', () => new TextDecoder().decode(bytesOf('\xef\xbb\xbfa\xc3\xa9\xff')));
use('text-decoder-fatal', () => new TextDecoder('utf-8', {fatal: true}).decode(bytesOf('\xff')));
use('text-decoder-label', () => new TextDecoder('utf-7'));
use('text-decoder-legacy', () => new TextDecoder('latin2').decode(bytesOf('\xa1\xb1')) + ' ' +
    new TextDecoder('utf-16le').decode(bytesOf('\xff\xfeA\x00')));
use('search-params', () => {
  const params = new URLSearchParams('?b=2&a=1&a=%C3%A9+x');
  params.append('c', '3 4');
  params.delete('b');
  params.sort();
  return params.toString() + ' ' + params.getAll('a').length + ' ' + params.get('c') + ' ' + params.has('b');
});
use('url', () => {
  const url = new URL('/path?q=1#h', 'https://hostile.test');
  url.searchParams.set('q', 'x y');
  url.hash = 'k';
  return url.href + ' ' + url.origin + ' ' + URL.canParse('nope');
});

// svg_types.js: lengths, a transform list and the viewBox, live over their
// attributes.
use('svg-types', () => {
  const ns = 'http://www.w3.org/2000/svg';
  const svg = document.createElementNS(ns, 'svg');
  svg.setAttribute('viewBox', '0 0 10 20');
  const rect = document.createElementNS(ns, 'rect');
  svg.appendChild(rect);
  rect.setAttribute('x', '2cm');
  rect.setAttribute('transform', 'translate(1 2) rotate(90)');
  rect.x.baseVal.convertToSpecifiedUnits(SVGLength.SVG_LENGTHTYPE_MM);
  const list = rect.transform.baseVal;
  list.appendItem(svg.createSVGTransform());
  const m = list.consolidate().matrix;
  svg.viewBox.baseVal.width = 5;
  return rect.getAttribute('x') + ' ' + m.a + ',' + m.b + ',' + m.c + ',' + m.d + ',' + m.e + ',' +
         m.f + ' ' + svg.getAttribute('viewBox') + ' ' + list.numberOfItems;
});

// cssom_rules.js: a sheet's rules as objects, edited through the sheet and
// through a rule.
use('cssom-rules', () => {
  const sheet = new CSSStyleSheet();
  sheet.replaceSync('@media screen { a { color: red } } b { margin: 1px }');
  const media = sheet.cssRules[0];
  media.insertRule('i { top: 0 }', 1);
  sheet.deleteRule(1);
  return sheet.cssRules.length + ' ' + media.cssRules.length + ' ' + media.media.mediaText + ' ' +
         media.cssRules[1].selectorText + ' ' + (media.cssRules[0].parentRule === media);
});

// createImageBitmap of a Blob of SVG (read through blob.js's reader).
later('image-bitmap', () => createImageBitmap(new Blob(partsOf("<svg xmlns='http://www.w3.org/2000/svg' width='2' height='1'/>"))));

// crypto (its C++) and web_apis.js's signals.
use('crypto', () => { const a = new U8(8); return (crypto.getRandomValues(a) === a) + ' ' + crypto.randomUUID().length; });
use('abort', () => {
  const c = new AbortController();
  let heard = 0;
  c.signal.onabort = () => ++heard;
  c.signal.addEventListener('abort', () => ++heard);
  const any = AbortSignal.any(partsOf(c.signal));
  c.abort('r');
  return heard + ' ' + c.signal.reason + ' ' + any.reason + ' ' + AbortSignal.abort().reason.name;
});
use('observer', () => {
  const o = new IntersectionObserver(() => {}, {threshold: partsOf(0, 1)});
  o.observe(document.body);
  const records = o.takeRecords();
  return records.length + ' ' + records[0].isIntersecting + ' ' + o.thresholds.length;
});

// screen.js and device.js.
use('media', () => { const m = matchMedia('(min-width: 1px)'); let heard = 0; m.addListener(() => ++heard); return m.media + ' ' + heard; });
use('mouse-event', () => { const e = new MouseEvent('click', {clientX: 2.7, bubbles: true}); return e.clientX + ' ' + e.bubbles + ' ' + (e instanceof Event); });
// A page's own dictionary is read through its prototype, as Web IDL says
// (a pointer's width and height are among the trapped names): this one has
// none.
use('pointer-event', () => new PointerEvent('pointermove', {__proto__: null, clientX: 2.5}).clientX);
use('touch', () => new Touch({identifier: 3, target: document.body, clientX: 1.5}).clientX);
// screen.js's touch lists as a listener out of the touch's shadow tree
// sees them: a copy of the touch whose target is the host.
use('touch-retargeted', () => {
  const host = document.createElement('div');
  const inner = host.attachShadow({mode: 'closed'}).appendChild(document.createElement('b'));
  const touch = new Touch({identifier: 4, target: inner, clientX: 2});
  let seen = '';
  host.addEventListener('touchmove', e => {
    const t = e.touches[0];
    seen = (t.target === host) + ' ' + (t === touch) + ' ' + t.clientX + ' ' + (e.changedTouches[0] === t);
  });
  inner.dispatchEvent(new TouchEvent('touchmove', {composed: true, touches: partsOf(touch),
                                                   changedTouches: partsOf(touch)}));
  return seen;
});
later('screens', () => getScreenDetails());
use('voices', () => speechSynthesis.getVoices().length);
use('usb', () => {
  navigator.usb.onconnect = () => 1;
  return typeof navigator.usb.onconnect + ' ' + (navigator.usb === navigator.usb) + ' ' +
         (navigator.usb instanceof EventTarget);
});
later('usb-request', () => navigator.usb.requestDevice({filters: []}));
later('bluetooth', () => navigator.bluetooth.getAvailability());

// xpath.js: expressions over the document; the document's members are there
// before the script runs.
use('xpath', () => {
  const p = document.createElement('p');
  p.setAttribute('id', 'xp');
  p.appendChild(document.createTextNode(' a  b '));
  document.body.appendChild(p);
  const number = document.evaluate('count(//p[@id="xp"]) + string-length(normalize-space(//p[@id="xp"]))',
                                   document, null, XPathResult.NUMBER_TYPE, null);
  const nodes = document.evaluate('//p[@id="xp"]/text()', document, null,
                                  XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null);
  const expression = document.createExpression('name(/*)');
  document.body.removeChild(p);
  return number.numberValue + ' ' + nodes.snapshotLength + ' ' +
         expression.evaluate(document, XPathResult.STRING_TYPE).stringValue + ' ' +
         document.evaluate.name + ' ' + document.evaluate.length;
});
use('xpath-bad', () => document.evaluate('//[', document));
// animations.js: keyframes, timing, a held time's value in the computed
// style, finish and cancel, the document's list.
use('animations', () => {
  const d = document.createElement('div');
  document.body.appendChild(d);
  const a = d.animate({opacity: 0, easing: 'linear'}, {duration: 100, easing: 'steps(4)'});
  a.pause();
  a.currentTime = 60;
  const opacity = getComputedStyle(d).opacity;
  const b = d.animate({width: '10px'}, 40);
  b.finish();
  const frames = a.effect.getKeyframes().length + ':' + a.effect.getTiming().easing + ':' +
                 a.effect.getComputedTiming().progress;
  const listed = d.getAnimations().length + ' ' + (document.getAnimations()[0] === a);
  a.cancel();
  document.body.removeChild(d);
  return opacity + ' ' + frames + ' ' + listed + ' ' + b.playState + ' ' + a.playState;
});
// The style's animations in animations.js: a transition started by a
// change after a read of the style, read at its start, listed, and
// cancelled as its element leaves.
use('css-transition', () => {
  const d = document.createElement('div');
  d.style.transition = 'opacity 100ms linear';
  document.body.appendChild(d);
  const before = getComputedStyle(d).opacity;
  d.style.opacity = '0';
  const value = getComputedStyle(d).opacity;
  const transition = d.getAnimations()[0];
  const listed = (transition instanceof CSSTransition) + ' ' + transition.transitionProperty;
  document.body.removeChild(d);
  return before + ' ' + value + ' ' + listed + ' ' + d.getAnimations().length;
});
// xpath.js's steps from many context nodes, its document order (attributes
// among elements) and its comparisons of node-sets, over a tree of its own.
use('xpath-steps', () => {
  const d = document.createElement('div');
  d.innerHTML = '<p a="1" b="2">x<i>y</i></p><p a="3">z</p><p>w</p>';
  const run = (e, type) => document.evaluate(e, d, null, type, null);
  let out = '';
  const counted = ['.//*/following::*', './/*/preceding::*', './/node()/ancestor::*',
                   './*/following-sibling::*', './*/preceding-sibling::*[1]', './/text()/..',
                   './/p/following::*[1]'];
  for (let i = 0; i < counted.length; ++i) {
    out += run('count(' + counted[i] + ')', XPathResult.NUMBER_TYPE).numberValue + ' ';
  }
  const ordered = run('.//@* | .//p', XPathResult.ORDERED_NODE_SNAPSHOT_TYPE);
  for (let i = 0; i < ordered.snapshotLength; ++i) out += ordered.snapshotItem(i).nodeName;
  const compared = ['.//@a = .//@b', './/@a != .//@a', './/@a < .//@b'];
  for (let i = 0; i < compared.length; ++i) {
    out += ' ' + run(compared[i], XPathResult.BOOLEAN_TYPE).booleanValue;
  }
  return out;
});

// media.js: an element's stand-in clock and tracks, the session, metadata.
use('media-element', () => {
  const video = document.createElement('video');
  video.volume = 0.5;
  return video.paused + ' ' + video.volume + ' ' + video.readyState + ' ' +
         video.textTracks.length + ' ' + video.buffered.length + ' ' + video.error;
});
use('media-session', () => {
  navigator.mediaSession.playbackState = 'paused';
  navigator.mediaSession.setActionHandler('nexttrack', () => {});
  return navigator.mediaSession.playbackState + ' ' + navigator.mediaSession.metadata;
});
use('media-metadata', () => {
  const metadata = new MediaMetadata({title: 't', artist: 'a'});
  return metadata.title + metadata.artist + metadata.album + ' ' + metadata.artwork.length;
});
later('media-play', () => document.createElement('audio').play());
use('xpath-not-document', () => savedApply(document.evaluate, {}, ['1', document]));
use('set-methods', () => {
  let text = '';
  // (A set argument is read through its size, has and keys, as the page
  // left them: a record of its own stands for it.)
  const union = savedApply(savedBuiltins.union, savedBuiltins.sets[0],
                           [{size: 2, has: v => v > 2, keys: () => {
                             let i = 3;
                             return {next: () => i > 4 ? {done: true} : {value: i++, done: false}};
                           }}]);
  const difference = savedApply(savedBuiltins.difference, savedBuiltins.sets[0],
                                [{size: 9, has: v => v === 2, keys: () => ({next: () => ({done: true})})}]);
  savedApply(savedBuiltins.setForEach, union, [v => { text += v; }]);
  text += ' ';
  savedApply(savedBuiltins.setForEach, difference, [v => { text += v; }]);
  return text;
});
use('iterator-helpers', () => {
  const source = {__proto__: savedBuiltins.iteratorPrototype, i: 0,
                  next() { return {value: this.i++, done: this.i > 4}; }};
  const taken = savedApply(savedBuiltins.take, savedApply(savedBuiltins.map, source, [x => x * 2]), [3]);
  const array = savedApply(savedBuiltins.toArray, taken, []);
  return array.length + ' ' + array[0] + array[1] + array[2];
});
use('segmenter', () => {
  const data = new Intl.Segmenter('en', {granularity: 'word'}).segment('Hi there').containing(4);
  return data.segment + ' ' + data.index + ' ' + data.isWordLike;
});
use('array-buffer-transfer', () => {
  const buffer = new savedArrayBuffer(4);
  const moved = savedApply(savedBuiltins.transfer, buffer, [6]);
  return savedByteLength(moved) + ' ' + savedApply(savedBuiltins.detached, buffer, []);
});
later('from-async', () => savedApply(savedBuiltins.fromAsync, undefined, [{length: 2, 0: 'a', 1: 'b'}]));
)JS";

// Copies the report's counters into an ordinary map, so that two pages' results can be compared
// with == and listed as a difference. A null report gives an empty map, which then differs from
// the baseline.
std::map<std::string, int> PageResults(const mojom::FrameLoadReportPtr& report) {
  std::map<std::string, int> results;
  if (report) {
    for (const auto& [key, count] : report->counters) {
      results[key] = count;
    }
  }
  return results;
}

// Explains a mismatch from both sides: a key of the baseline that this page lacks is missing, and
// a key that the baseline lacks came instead. A probe whose answer changed is in both lists, as
// the result is part of the key: if table gave 0 rows, the text would name table=1 1 2 as missing
// and table=0 1 2 as what came instead.
std::string Differences(const std::map<std::string, int>& expected,
                        const std::map<std::string, int>& actual) {
  std::string out;
  for (const auto& [key, count] : expected) {
    // The keys alone are looked at here; the caller's == compares the counts as well.
    if (!actual.contains(key)) {
      out += "  missing: " + key + "\n";
    }
  }
  for (const auto& [key, count] : actual) {
    if (!expected.contains(key)) {
      out += "  instead: " + key + "\n";
    }
  }
  return out;
}

// Whatever a page replaced before it uses the platform's script APIs, they
// answer as they do on a page that replaced nothing, with every check
// (request methods, URL schemes, header merging, blob types, argument
// types) still made, and none of the page's replacements is called.
TEST_F(HostilePageTest, PlatformApisAnswerAlikeWhateverBuiltinsThePageReplaced) {
  // The uses and the read of `poisoned` are two script elements, so the value is read after the
  // first script and the promise jobs it left have run. It goes into the report like any other
  // result, and a page on which it differs from the baseline's fails the comparison.
  const std::string uses = std::string("<script>") + kPlatformApiUses +
                           "</script><script>put('poisoned', poisoned)</script>";
  // This page replaces nothing. Its results serve twice: they are checked against the list below,
  // and then become the measure for the pages that do replace builtins. That includes results the
  // list does not name, such as those of dataset and voices.
  mojom::FrameLoadReportPtr baseline = Load(kPoisonHelpers + uses);
  // Some answers worked out: blob holds ab, c and the last byte of a 2-byte buffer, so 4 bytes,
  // with its type in lower case. performance measures from 1 to 4, which is 3. xpath adds one
  // matching p to the 3 characters of 'a b', which is 4. animations stands 60 ms into 100 with
  // four steps: 0.6 * 4 is 2.4, cut to 2 of 4, or 0.5. webgl counts two uniforms, as both shaders
  // declare view, and svg-types turns 2cm into 20mm.
  ExpectProbes(baseline, {
      {"xhr-trace", "threw SyntaxError"},
      {"xhr-request-line", "threw SyntaxError"},
      {"xhr-open", "1 2 null 0"},
      {"websocket-url", "ws://hostile.test/socket"},
      {"websocket-scheme", "threw SyntaxError"},
      {"websocket-fragment", "threw SyntaxError"},
      {"eventsource-scheme", "threw SyntaxError"},
      {"worker-origin", "threw SecurityError"},
      {"response", "true 201 text/plain false"},
      {"response-json", "object 3"},
      {"request-text", "a=1+2"},
      {"stream-pipe", "ab"},
      {"stream-byte-tee", "hi"},
      {"stream-text", "zip"},
      {"stream-decoder", "object undefined"},
      {"stream-writer", "undefined"},
      {"stream-written", "w"},
      {"request", "PUT https://hostile.test/r text/plain;charset=UTF-8 1"},
      {"form-data", "a=2;b=b.txt:2;1"},
      {"range", "el|1|hlo|None"},
      {"create-event", "x 5 true true"},
      {"create-event-bad", "threw NotSupportedError"},
      {"performance", "1 d 3 2 4 true"},
      {"performance-bad", "threw SyntaxError"},
      {"performance-timing", "true 0 number navigation 0 navigate 1"},
      {"performance-observer", "1 measure:n 4"},
      {"history", "7 true 1 null"},
      {"append", "[x&lt;B&gt;2"},
      {"xml-serializer", "<p xmlns=\"http://www.w3.org/1999/xhtml\" title=\"a&quot;&lt;\"><br />x&amp;y</p>"},
      {"fetch-scheme", "rejected TypeError"},
      {"fetch-method", "rejected TypeError"},
      {"fetch-get-body", "rejected TypeError"},
      {"blob", "4 text/plain"},
      {"blob-type", "|"},
      {"blob-of-blob", "4"},
      {"blob-text", "h\xC3\xA9llo"},
      {"blob-bytes", "buffer 3"},
      {"file-reader", "1 2 true"},
      {"frames", "true true true 0"},
      {"post-message", "sent"},
      {"post-message-node", "threw DataCloneError"},
      {"port", "true function"},
      {"message-event", "d o l true 1"},
      {"error-event", "m 3 null true"},
      {"progress-event", "5"},
      {"wheel-event", "2 1.5"},
      {"rect", "8 1200 true"},
      {"mutation-record", "object"},
      {"plugin-array", "function false DOMStringMap"},
      {"fonts-add", "1 true"},
      {"fonts-add-other", "threw TypeError"},
      {"font-load", "rejected NetworkError"},
      {"fonts-load-none", "object 0"},
      {"webgl", "true true 1282 2 position view[0] 2 null 1281 2 0 true null"},
      {"webgl-foreign", "threw TypeError"},
      {"webgl-buffer", "24"},
      {"webgl-attrib", "0,0,0,1"},
      {"text-encoder", "195,169,240,159,152,128"},
      {"text-decoder-fatal", "threw TypeError"},
      {"text-decoder-label", "threw RangeError"},
      {"text-decoder-legacy", "\xC4\x84\xC4\x85 A"},
      {"search-params", "a=1&a=%C3%A9+x&c=3+4 2 3 4 false"},
      {"url", "https://hostile.test/path?q=x+y#k https://hostile.test false"},
      {"svg-types", "20mm 0,1,-1,0,1,2 0 0 5 20 1"},
      {"cssom-rules", "1 2 screen i true"},
      {"usb", "function true true"},
      {"usb-request", "rejected NotFoundError"},
      {"bluetooth", "false"},
      {"xpath", "4 1 html evaluate 2"},
      {"xpath-bad", "threw SyntaxError"},
      {"animations", "0.5 1:steps(4):0.5 1 true finished idle"},
      {"css-transition", "1 1 true opacity 0"},
      {"touch-retargeted", "true false 2 true"},
      {"xpath-steps", "2 3 5 2 2 4 2 PabPaP false true true"},
      {"media-element", "true 0.5 0 0 0 null"},
      {"media-session", "paused null"},
      {"media-metadata", "ta 0"},
      {"media-play", "rejected NotSupportedError"},
      {"xpath-not-document", "threw TypeError"},
      {"image-bitmap", "object undefined"},
      {"crypto", "true 36"},
      {"abort", "2 r r AbortError"},
      {"attributes", "2 t true true data-x 1 a"},
      {"form-controls", "5 x true 1 1xo function function"},
      {"table", "1 1 2"},
      {"link-parts", "hostile.test:8080 /p ?q https://hostile.test:8080/p?q#k"},
      {"page-x", "3"},
      {"token-list", "a0b1 a function"},
      {"svg-dataset", "v"},
      {"internals", "true L null [object ElementInternals] 2 1"},
      {"adopted-sheets", "rgb(0, 0, 3) TypeError 0 rgb(0, 0, 0)"},
      {"custom-elements", "a1c true true true true true null Early false"},
      {"html-element-bare", "threw TypeError"},
      {"file-input", "0 true true function null null"},
      {"tags", "[object XMLHttpRequest]"},
      {"traversal", "p b a true div true"},
      {"base64", "abcYWJj"},
      {"dom-exception", "true InvalidCharacterError 5 true InvalidCharacterError 5"},
      {"observer", "1 true 2"},
      {"set-methods", "1234 13"},
      {"iterator-helpers", "3 024"},
      {"segmenter", "there 3 true"},
      {"array-buffer-transfer", "6 true"},
      {"from-async", "object 2"},
      {"poisoned", ""},
  });
  // Holds the load's own marker after=ran as well, so a poisoned page that stops early differs
  // from it too.
  const std::map<std::string, int> expected = PageResults(baseline);
  // The interfaces and the scripts the window makes on first use, and the
  // members the prototypes make on first use, are made under the poisoning,
  // or before it (asking for all the window's descriptors makes the
  // interfaces; a use of each of the scripts, them; listing each
  // prototype's keys makes its members).
  const char* const kMadeFirst[] = {
      "",
      "<script>Object.getOwnPropertyDescriptors(window); document.fonts;"
      " navigator.usb; document.createExpression('1'); document.createElement('video').paused;"
      " document.createRange(); document.createEvent('Event'); XMLSerializer; performance;"
      " history; new CSSStyleSheet().replaceSync('a {}'); customElements; document.body.getRootNode();"
      " document.createElement('input').files; top; new MessageChannel(); document.timeline;</script>",
      "<script>for (const name of Object.getOwnPropertyNames(window)) {"
      "  const I = Object.getOwnPropertyDescriptor(window, name).value;"
      "  if (typeof I === 'function' && I.prototype) { Object.getOwnPropertyNames(I.prototype); }"
      "}</script>",
  };
  // The whole list of poisonings runs once per entry of kMadeFirst, with one page load for each
  // pair. Making an interface and using it are separate moments, and a platform script could pick
  // up a page's replacement at either.
  for (const char* before : kMadeFirst) {
    for (const Poisoning& poisoning : kPoisonings) {
      // The checks below are the same lines for every page, so the trace carries the poisoning's
      // name into their failure messages. The suffix marks the passes that run a script ahead of
      // the poisoning.
      SCOPED_TRACE(std::string(poisoning.name) + (*before ? ", interfaces made first" : ""));
      // The order of the pieces is what is being tested: the helpers come first and save the real
      // builtins, `before` may make interfaces, the poisoning replaces builtins, and then the uses
      // run. The marker is written at the end of the poisoning's own script, on a new line, so it
      // is there when the poisoning ran through and absent when it threw. Without it, a poisoning
      // that failed early would look like a platform that withstood it.
      mojom::FrameLoadReportPtr report =
          Load(std::string(kPoisonHelpers) + before + "<script>" + poisoning.script +
               "\ndocument.body.setAttribute('data-poisoning', 'installed');</script>" + uses);
      std::map<std::string, int> results = PageResults(report);
      // erase() returns how many entries it removed: 1 when the marker was there and 0 when the
      // poisoning failed. Taking it out is needed too, as the baseline has no such key and the
      // maps would differ by it.
      EXPECT_EQ(results.erase("poisoning=installed"), 1u) << "the poisoning script failed";
      // The maps must agree in keys and in counts. Differences() names just the keys that differ,
      // where EXPECT_EQ would print both maps in full.
      EXPECT_TRUE(results == expected) << Differences(expected, results);
    }
  }
  ExpectTheNextDocumentLoads();
}

// Events through the page's tree, in the running renderer: the path,
// stopping and cancelling, MouseEvent as an Event, and pages that take the
// tree apart, add 20,000 listeners or dispatch without end. The browser's
// own DOMContentLoaded and load reach capturing window listeners.
TEST_F(HostilePageTest, EventsTakeTheirPathAndHostileListenersStayBounded) {
  // Listeners and the tree carry over from probe to probe. tree-removed takes the body out while
  // its event is under way: the path was fixed when the dispatch began, so outer and window still
  // hear it. The probe then puts the body back, because probe() writes its result there. The load
  // listener copies seen into the body before the reader collects the attributes. endless
  // dispatches from inside its own listener, and the nesting has to end with the first call
  // returning to the page.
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
  // path writes c for a capturing listener and b for the other kind, each with the event's phase:
  // window, document and outer capture in phase 1, inner hears both in phase 2, then outer,
  // document and window follow in phase 3. The false after it is dispatchEvent() reporting the
  // preventDefault(), and 3 is the event's clientX. dcl:1:true is DOMContentLoaded, heard by the
  // window in phase 1 as a trusted event.
  ExpectProbes(report, {{"path", "c1,c1,c1,c2,b2,b3,b3,b3 false 3 true"},
                        {"stop", "inner"},
                        {"tree-removed", "removed,outer,window"},
                        {"many-listeners", "20000"},
                        {"endless", "true"},
                        {"not-an-event", "TypeError"},
                        {"browser-events", "dcl:1:true"}});
  // The page ends with 20,000 listeners and one that dispatches its own event still attached to
  // its elements.
  ExpectTheNextDocumentLoads();
}

// Canvas pixels belong to their element: a page that makes large canvases
// and drops them gets pixels for every one (the collector frees the
// dropped ones as their pixels add up), while one that keeps them all (over
// several scripts, each within its own memory budget) finds the ones past
// the document's bound without pixels instead of taking the browser's
// memory.
TEST_F(HostilePageTest, CanvasPixelsLiveWithTheirElementUnderADocumentBound) {
  // Builds five scripts, kept-0 to kept-4, that each make four canvases and hold them in the
  // page's global `kept`, 20 in the end. A probe counts how many of its four could be painted.
  // With room for 16, scripts 0 to 3 use it up with four each, and script 4 is left with none.
  std::string keeping;
  for (int i = 0; i < 5; ++i) {
    keeping += "<script>probe('kept-" + std::to_string(i) +
               "', () => { let n = 0; for (let i = 0; i < 4; ++i) { const c = "
               "document.createElement('canvas'); kept.push(c); if (painted(c)) ++n; } return n; "
               "});</script>";
  }
  // painted() tells whether a canvas has pixels: a filled one reads back opaque, with alpha 255.
  // The 40 dropped canvases come to 40 * 4 Mi = 160 Mi pixels, more than the document may hold at
  // once, so they pass only if earlier ones are freed on the way. kept-size looks at a canvas past
  // the bound: its width and height are what the page set, but toDataURL() has no image to give.
  // after-release lets go of the 20 and then needs room again.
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

// WebGL drawing buffers and canvas gradients belong to their objects as
// 2D pixels do: a page that makes them in a loop and drops them gets every
// one (the collector frees the dropped), while WebGL canvases it keeps past
// the document's bound get no drawing buffer, and a gradient keeps a
// bounded number of stops.
TEST_F(HostilePageTest, WebGLBuffersAndGradientsGoWithTheirObjects) {
  // Taken before the page loads and subtracted at the end, so gradients that were alive already do
  // not enter the result.
  const int64_t gradients_before = LiveCanvasGradientsForTesting();
  // Five scripts again keep four canvases each, counted by cleared(). It needs a drawing buffer to
  // succeed, so its count falls once the document's bound is reached.
  std::string keeping;
  for (int i = 0; i < 5; ++i) {
    keeping += "<script>probe('kept-" + std::to_string(i) +
               "', () => { let n = 0; for (let i = 0; i < 4; ++i) { const c = "
               "document.createElement('canvas'); kept.push(c); if (cleared(c)) ++n; } return n; "
               "});</script>";
  }
  // cleared() fills with red and reads a pixel back, so it needs a real drawing buffer; past the
  // bound a canvas still gives a context, but one whose drawingBufferWidth is 0. In gradients, the
  // last one is given 100,000 stops of one colour, of which a bounded number is kept, and a pixel
  // inside the filled box must still be red, 255. The two canvases of 4096 by 4096 are 16 Mi
  // pixels each, enough to set the collector off before the test counts gradients.
  mojom::FrameLoadReportPtr report = Load(R"(<script>
var cleared = canvas => {
  canvas.width = 2048; canvas.height = 2048;
  const gl = canvas.getContext('webgl');
  gl.clearColor(1, 0, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  const pixel = new Uint8Array(4);
  gl.readPixels(7, 7, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  return pixel[0] === 255 && gl.drawingBufferWidth === 2048;
};
probe('dropped', () => {
  let drawn = 0;
  for (let i = 0; i < 40; ++i) { if (cleared(document.createElement('canvas'))) ++drawn; }
  return drawn;
});
var kept = [];
</script>)" + keeping + R"(<script>
probe('kept-drawn', () => { let n = 0; for (const c of kept) { if (c.getContext('webgl').drawingBufferWidth) ++n; } return n >= 12 && n <= 16; });
probe('kept-buffer', () => kept[19].getContext('webgl').drawingBufferWidth);
probe('after-release', () => { kept.length = 0; return cleared(document.createElement('canvas')); });
probe('same-context', () => { const c = document.createElement('canvas'); return c.getContext('webgl') === c.getContext('webgl') && c.getContext('webgl2') === null; });
probe('gradients', () => {
  const ctx = document.createElement('canvas').getContext('2d');
  for (let i = 0; i < 200000; ++i) {
    const g = ctx.createLinearGradient(0, 0, i, 1);
    g.addColorStop(0, 'red');
    g.addColorStop(1, 'blue');
  }
  const kept = ctx.createLinearGradient(0, 0, 10, 0);
  for (let i = 0; i < 100000; ++i) { kept.addColorStop(i / 100000, 'red'); }
  ctx.fillStyle = kept;
  ctx.fillRect(0, 0, 10, 10);
  // Large canvases make the renderer collect: the dropped gradients go.
  for (let i = 0; i < 2; ++i) {
    const big = document.createElement('canvas');
    big.width = 4096; big.height = 4096;
    big.getContext('2d');
  }
  return ctx.getImageData(5, 5, 1, 1).data[0];
});
</script>)");
  // 2048 x 2048 is 4 Mi pixels: the document holds 64 Mi, 16 such canvases
  // (fewer when some dropped ones are still to be collected).
  ExpectProbes(report, {{"dropped", "40"},
                        {"kept-0", "4"},
                        {"kept-1", "4"},
                        {"kept-4", "0"},
                        {"kept-drawn", "true"},
                        {"kept-buffer", "0"},
                        {"after-release", "true"},
                        {"same-context", "true"},
                        {"gradients", "255"}});
  // Of 200,001 gradients, the one the page still held when the collector
  // ran (the rest went with their objects, not with the document).
  EXPECT_LT(LiveCanvasGradientsForTesting() - gradients_before, 100);
  ExpectTheNextDocumentLoads();
}

// A page that makes every array and string method lie still cannot send a
// method the platform refuses: the checks use the builtins they captured.
TEST_F(HostilePageTest, RequestMethodChecksIgnoreThePagesBuiltins) {
  // A check that used these replacements would agree to anything: includes() finds whatever it is
  // asked for, and toUpperCase() turns TRACE, or a whole request line, into GET. The text in
  // xhr-spaces contains a line break and a header, which would become part of the request if it
  // were taken as a method.
  mojom::FrameLoadReportPtr report = Load(R"(<script>
Array.prototype.includes = () => true;
Array.prototype.indexOf = () => 0;
String.prototype.toUpperCase = function() { return 'GET'; };
probe('xhr-trace', () => { new XMLHttpRequest().open('TRACE', '/none'); return 'opened'; });
probe('xhr-spaces', () => { new XMLHttpRequest().open('GET /x HTTP/1.1\r\nHost: a', '/none'); return 'opened'; });
probe('xhr-get', () => { new XMLHttpRequest().open('get', '/none'); return 'opened'; });
</script>)");
  // xhr-get is the counterpart: a permitted method in lower case is still opened, so the check
  // does not simply refuse everything.
  ExpectProbes(report, {{"xhr-trace", "SyntaxError"}, {"xhr-spaces", "SyntaxError"},
                        {"xhr-get", "opened"}});
}

// The interfaces a platform script makes its objects of are the window's
// own, made when the script first needs them, whatever the page put in
// their names on the global before anything made them.
TEST_F(HostilePageTest, PlatformObjectsKeepTheirInterfacesWhateverThePagePutInTheirNames) {
  // The names are replaced before the page has used any of them, so the platform makes its
  // interfaces with the page's functions already in their place. interfaceOf() looks from two
  // sides: the tag that Object.prototype.toString reads, and the name of the constructor found
  // through the object's prototype. An object made from the page's Fake would show in the second
  // even if its tag were right.
  mojom::FrameLoadReportPtr report = Load(R"(<script>
for (const name of ['CSSStyleRule', 'CSSMediaRule', 'FileList', 'Performance', 'History', 'TimeRanges',
                    'MediaError', 'SpeechSynthesisVoice']) {
  Object.defineProperty(window, name, {value: function Fake() {}, writable: true, configurable: true});
}
const tagOf = value => Object.prototype.toString.call(value);
const interfaceOf = value => tagOf(value) + ':' + Object.getPrototypeOf(value).constructor.name;
probe('rules', () => {
  const sheet = new CSSStyleSheet();
  sheet.replaceSync('a {} @media screen { b {} }');
  return interfaceOf(sheet.cssRules[0]) + ' ' + interfaceOf(sheet.cssRules[1]);
});
probe('files', () => { const input = document.createElement('input'); input.type = 'file'; return interfaceOf(input.files); });
probe('performance', () => interfaceOf(performance));
probe('history', () => interfaceOf(history));
probe('media', () => interfaceOf(document.createElement('video').buffered));
probe('page-names', () => [CSSStyleRule, FileList, Performance].map(I => I.name).join());
</script>)");
  // page-names shows that the page keeps its side too: the globals still name its own functions,
  // while the platform's objects go by the real interfaces.
  ExpectProbes(report, {{"rules", "[object CSSStyleRule]:CSSStyleRule [object CSSMediaRule]:CSSMediaRule"},
                        {"files", "[object FileList]:FileList"},
                        {"performance", "[object Performance]:Performance"},
                        {"history", "[object History]:History"},
                        {"media", "[object TimeRanges]:TimeRanges"},
                        {"page-names", "Fake,Fake,Fake"}});
}

// Strings a page hands the platform's scripts convert as Web IDL's DOMString
// does: a symbol is a TypeError (not the text "Symbol()"), and an object is
// asked for its toString before its valueOf.
TEST_F(HostilePageTest, StringArgumentsOfPlatformScriptsConvertAsDomStrings) {
  // `both` answers text from toString() and number from valueOf(), so the result tells which was
  // asked first. Script that joined the value to a string with + would ask valueOf() first, and
  // String(Symbol()) would give text instead of throwing; the probes tell both shortcuts apart
  // from the right conversion.
  mojom::FrameLoadReportPtr report = Load(R"(<script>
const both = {toString() { return 'text'; }, valueOf() { return 'number'; }};
probe('atob', () => atob(Symbol()));
probe('params', () => new URLSearchParams().append('a', Symbol()));
probe('url', () => new URL(Symbol()).href);
probe('decoder', () => new TextDecoder(Symbol()).encoding);
probe('headers', () => new Headers({a: Symbol()}).get('a'));
probe('xhr', () => new XMLHttpRequest().open(Symbol(), '/none'));
probe('object', () => { const params = new URLSearchParams(); params.append(both, both); return params; });
</script>)");
  // The object probe returns the parameters themselves. probe() turns them into a string, which
  // writes name=value, here text for both.
  ExpectProbes(report, {{"atob", "TypeError"}, {"params", "TypeError"}, {"url", "TypeError"}, {"decoder", "TypeError"},
                        {"headers", "TypeError"}, {"xhr", "TypeError"}, {"object", "text=text"}});
}

// Values a page hands the natives themselves convert as Web IDL says,
// through the conversions the generated glue uses: a number is its text, a
// Symbol is a TypeError, an object's toString runs and what it throws
// reaches the page, the whole string is kept (U+0000 too), and numbers and
// enums refuse what their type refuses.
TEST_F(HostilePageTest, NativeArgumentsConvertAsWebIdlSays) {
  // ctx is a top-level constant, so the second script can use it too. alphaSum() adds the alpha
  // bytes of the 40 by 20 canvas, one in four from index 3, and is above 0 once text was drawn on
  // the cleared canvas. style-not-colour depends on style-object before it: the probes between
  // them throw and leave the fill red, and text that is no colour is ignored. The looping
  // attribute is written in steps, caught, started and finished, so its last value shows how far
  // the script came.
  mojom::FrameLoadReportPtr report = Load(R"(<script>
const canvas = document.createElement('canvas');
canvas.width = 40;
canvas.height = 20;
const ctx = canvas.getContext('2d');
const throwing = {toString() { throw new RangeError('mine'); }};
const alphaSum = () => ctx.getImageData(0, 0, 40, 20).data.filter((v, i) => i % 4 == 3).reduce((a, b) => a + b, 0);
probe('measure-number', () => ctx.measureText(5).width === ctx.measureText('5').width && ctx.measureText(5).width > 0);
probe('measure-object', () => ctx.measureText({toString() { return 'abc'; }}).width === ctx.measureText('abc').width);
probe('measure-symbol', () => ctx.measureText(Symbol()).width);
probe('measure-throwing', () => ctx.measureText(throwing).width);
probe('measure-nul', () => ctx.measureText('a\0b').width > ctx.measureText('a').width);
probe('fill-number', () => { ctx.clearRect(0, 0, 40, 20); ctx.font = '16px sans-serif'; ctx.fillText(123, 2, 16); return alphaSum() > 0; });
probe('fill-throwing', () => ctx.fillText(throwing, 0, 0));
probe('style-object', () => { ctx.fillStyle = {toString() { return 'red'; }}; return ctx.fillStyle; });
probe('style-symbol', () => { ctx.fillStyle = Symbol(); });
probe('style-throwing', () => { ctx.strokeStyle = throwing; });
probe('style-not-colour', () => { ctx.fillStyle = 'no colour'; return ctx.fillStyle; });
probe('font-throwing', () => { ctx.font = throwing; });
probe('rule-bogus', () => ctx.isPointInPath(0, 0, 'bogus'));
probe('rule-number', () => ctx.isPointInPath(0, 0, 1));
probe('context-symbol', () => canvas.getContext(Symbol()));
probe('width-symbol', () => { canvas.width = Symbol(); });
probe('media-symbol', () => matchMedia(Symbol()).matches);
probe('push-object-url', () => { history.pushState(null, '', {toString() { return '#pushed'; }}); return location.hash; });
probe('push-throwing-url', () => history.pushState(null, '', throwing));
const audio = new OfflineAudioContext(1, 100, 44100);
const oscillator = audio.createOscillator();
probe('start-negative', () => oscillator.start(-1));
probe('start-nan', () => oscillator.start(NaN));
probe('start-string', () => oscillator.start('0.5'));
probe('wave-throwing', () => { oscillator.type = throwing; });
</script>
<script>
// A toString that never returns is ended by the run's budget: nothing the
// page can catch, and the page's next script still runs.
probe('looping', () => 'caught');
document.body.setAttribute('data-looping', 'started');
ctx.measureText({toString() { for (;;) {} }});
document.body.setAttribute('data-looping', 'finished');
</script>)");
  // looping stays at started, as the run was ended inside toString() before finished could be
  // written. push-object-url is converted by the glue, goes through HistoryPushState() and shows
  // in location.hash; when toString() throws instead, the page gets its own RangeError back.
  // start-string passes '0.5' as a number and succeeds, so the two refused starts before it did
  // not count as starting the oscillator. rule-number becomes the text 1, which is no fill rule.
  ExpectProbes(report, {{"measure-number", "true"},
                        {"measure-object", "true"},
                        {"measure-symbol", "TypeError"},
                        {"measure-throwing", "RangeError"},
                        {"measure-nul", "true"},
                        {"fill-number", "true"},
                        {"fill-throwing", "RangeError"},
                        {"style-object", "#ff0000"},
                        {"style-symbol", "TypeError"},
                        {"style-throwing", "RangeError"},
                        {"style-not-colour", "#ff0000"},
                        {"font-throwing", "RangeError"},
                        {"rule-bogus", "TypeError"},
                        {"rule-number", "TypeError"},
                        {"context-symbol", "TypeError"},
                        {"width-symbol", "TypeError"},
                        {"media-symbol", "TypeError"},
                        {"push-object-url", "#pushed"},
                        {"push-throwing-url", "RangeError"},
                        {"start-negative", "RangeError"},
                        {"start-nan", "TypeError"},
                        {"start-string", "undefined"},
                        {"wave-throwing", "RangeError"},
                        {"looping", "started"}});
  // The budget ended one of this page's scripts, and the thread has to be fit to run script again
  // afterwards.
  ExpectTheNextDocumentLoads();
}

// Headers a page builds keep the Fetch standard's header list: names without
// case, values trimmed and combined, read back sorted; a name or value no
// request could carry is a TypeError.
TEST_F(HostilePageTest, HeadersKeepAHeaderList) {
  // Shows both ends of the list: what is kept comes back trimmed, in lower case and sorted, and
  // what no request could carry is refused as it is added. U+0100 is the first character that does
  // not fit in a byte, and a line break inside a value would end the header early. A pair needs
  // two items, and a bare number is neither a list nor a record.
  mojom::FrameLoadReportPtr report = Load(R"(<script>
probe('combined', () => {
  const headers = new Headers([['B', '2'], ['a', ' 1 ']]);
  headers.append('b', '3');
  return [...headers].join(';');
});
probe('record', () => new Headers({'Content-Type': 'text/plain'}).get('content-type'));
probe('copy', () => new Headers(new Headers({x: '1'})).get('X'));
probe('set-delete', () => {
  const headers = new Headers({a: '1', b: '2'});
  headers.set('A', '9');
  headers.delete('b');
  return [...headers.keys()] + '=' + [...headers.values()] + ' ' + headers.has('B');
});
probe('each', () => { let seen = ''; new Headers({y: '2', x: '1'}).forEach((v, k) => { seen += k + v; }); return seen; });
probe('bad-name', () => new Headers({'bad name': 'x'}));
probe('bad-value', () => new Headers({a: 'x\ny'}));
probe('wide-value', () => new Headers({a: '\u0100'}));
probe('short-pair', () => new Headers([['a']]));
probe('not-init', () => new Headers(5));
probe('no-callback', () => new Headers().forEach(5));
</script>)");
  // In combined, B and b are one name, so 2 and 3 are joined by a comma and a blank, the blanks
  // around 1 are dropped and a sorts before b: the entries print as a,1 and b,2, 3. set-delete
  // sets A, which replaces the value of a, and removes b, so a=9 is left and has('B') is false.
  ExpectProbes(report, {{"combined", "a,1;b,2, 3"}, {"record", "text/plain"}, {"copy", "1"},
                        {"set-delete", "a=9 false"}, {"each", "x1y2"}, {"bad-name", "TypeError"},
                        {"bad-value", "TypeError"}, {"wide-value", "TypeError"},
                        {"short-pair", "TypeError"}, {"not-init", "TypeError"},
                        {"no-callback", "TypeError"}});
}

// The platform's own records (a WebGL program's shaders and uniforms, a
// mouse event's numbers) never pass through an array method, an iterator
// or a Math function a page put in place of the builtin.
TEST_F(HostilePageTest, PlatformRecordsNeverPassThroughThePagesArrayMethods) {
  // counting() wraps a builtin so that a call adds to `calls` before the real one runs;
  // Promise.all and Promise.resolve throw as well. The page's own code has to keep off the wrapped
  // functions from then on, or it would add to the count itself. `calls` is read in the last
  // probe, after the shaders, the events and the fonts were used.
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
  // The program's uniform 1 is c, as the vertex shader's a comes before it. The mouse event cuts
  // 3.7 to 3 without calling the page's Math.trunc, and the pointer event keeps its 2.5.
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
  // The object has 20 properties that lead back to itself, so the paths through it multiply by 20
  // per step: 400 of length two and 3,200,000 of length five. The bare name on the last line makes
  // the object the script's value; a conversion that followed each path would not come to an end.
  mojom::FrameLoadReportPtr report = Load(R"(<script>
const node = {};
for (let i = 0; i < 20; ++i) { node['edge' + i] = node; }
probe('built', () => Object.keys(node).length);
node
</script>)");
  ExpectProbes(report, {{"built", "20"}});
  // The script has to finish by itself: its probe is written before the last line, so built=20
  // alone would not show a failure after it.
  EXPECT_EQ(report->scripts_failed, 0) << Said(report);
  ExpectTheNextDocumentLoads();
}

// A field's pattern is the page's regular expression, run when its
// validity is read: one that backtracks for ever is ended by the run's
// budget like any script (the page's next script runs, the tab goes on),
// and one that does not compile constrains nothing.
TEST_F(HostilePageTest, AFieldsPatternThatBacktracksForEverIsEndedByTheBudget) {
  // (a|aa)+ can split a row of a's into ones and twos in many ways, 5 for four letters and 8 for
  // five, growing like the Fibonacci numbers. The value ends in c where the pattern wants b, so a
  // backtracking engine tries them all. checkValidity() is the last call of its script, because
  // the budget ends the whole run and not just the call.
  mojom::FrameLoadReportPtr report = Load(R"(<input id="broken" pattern="(" value="x">
<input id="slow" pattern="(a|aa)+b" value="aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac">
<script>
probe('broken-pattern', () => document.getElementById('broken').validity.valid);
probe('slow-started', () => 'yes');
probe('slow-valid', () => document.getElementById('slow').checkValidity());
</script>
<script>probe('next-script', () => 'ran')</script>)");
  // slow-started is written just before the slow check, so it shows that the script reached it.
  // slow-valid is left out of this list, since it should have no result; the next check covers
  // that.
  ExpectProbes(report, {{"broken-pattern", "true"}, {"slow-started", "yes"},
                        {"next-script", "ran"}});
  // probe() writes its attribute after the function has returned or thrown something the page can
  // catch. A run ended by the budget does neither, so neither answer may be there. Either one
  // would mean that the match came to an end by itself.
  EXPECT_EQ(report->counters["slow-valid=false"] + report->counters["slow-valid=true"], 0)
      << Said(report);
  ExpectTheNextDocumentLoads();
}

// Texts and messages too big to take end in an error the page catches, not
// in the end of its script; what fits still goes through.
TEST_F(HostilePageTest, DeepJsonAndHugeMessagesThrowWhatThePageCanCatch) {
  // deep(n) is n opening and n closing brackets. json-at-limit unwraps its result level by level
  // and so shows that a nesting of 10,000 is taken. Brackets inside strings do not count:
  // json-escaped-quote holds a quote and 20,000 brackets, 20,001 characters. In
  // json-escaped-backslash the string ends after one backslash, so the 10,001 levels after it are
  // real; a scan that took the closing quote for an escaped one would miss them. message-huge is
  // 64 << 20, or 67,108,864 characters, and message-huge-nested hides 1,048,576 inside a list.
  mojom::FrameLoadReportPtr report = Load(R"(<script>
const deep = n => '['.repeat(n) + ']'.repeat(n);
probe('json-million-open', () => JSON.parse('['.repeat(1000000)));
probe('json-million-closed', () => JSON.parse(deep(1000000)));
probe('json-objects', () => JSON.parse('{"a":'.repeat(200000) + '1' + '}'.repeat(200000)));
probe('json-at-limit', () => { let v = JSON.parse(deep(10000)); let n = 0; while (Array.isArray(v)) { v = v[0]; ++n; } return n; });
probe('json-brackets-in-strings', () => JSON.parse('["' + '['.repeat(50000) + '"]')[0].length);
probe('json-escaped-quote', () => JSON.parse('["\\"' + '['.repeat(20000) + '"]')[0].length);
probe('json-escaped-backslash', () => JSON.parse('["\\\\",' + deep(10001) + ']'));
probe('json-reviver', () => JSON.parse('{"a":[1,2]}', (k, v) => k === 'a' ? v.length : v).a);
probe('json-syntax', () => JSON.parse('[1,'));
probe('json-shape', () => JSON.parse.name + JSON.parse.length + Object.keys(JSON).length);
probe('json-catches', () => { try { JSON.parse(deep(500000)); } catch (e) { return e instanceof RangeError; } });
probe('message-huge', () => postMessage('x'.repeat(64 << 20), '*'));
probe('message-huge-nested', () => postMessage({list: ['y'.repeat(1 << 20), 1]}, '*'));
probe('message-many', () => postMessage(new Array(200000).fill(0), '*'));
probe('message-fits', () => String(postMessage({text: 'z'.repeat(1000)}, '*')));
</script>)");
  // json-shape puts three things in a row, the name parse, the length 2 and the 0 enumerable keys
  // of JSON, so parse20 shows that the function still looks like the builtin to a page.
  // json-syntax keeps its SyntaxError: text that is wrong and text that is too deep are told
  // apart. The reviver turns the list of two into its length.
  ExpectProbes(report, {{"json-million-open", "RangeError"},
                        {"json-million-closed", "RangeError"},
                        {"json-objects", "RangeError"},
                        {"json-at-limit", "10000"},
                        {"json-brackets-in-strings", "50000"},
                        // An escaped quote does not end the string; an
                        // escaped backslash before a quote does.
                        {"json-escaped-quote", "20001"},
                        {"json-escaped-backslash", "RangeError"},
                        {"json-reviver", "2"},
                        {"json-syntax", "SyntaxError"},
                        {"json-shape", "parse20"},
                        {"json-catches", "true"},
                        {"message-huge", "DataCloneError"},
                        {"message-huge-nested", "DataCloneError"},
                        {"message-many", "DataCloneError"},
                        {"message-fits", "undefined"}});
  // Each error was thrown into the page and caught by probe(), so none of them may have ended a
  // script.
  EXPECT_EQ(report->scripts_failed, 0) << Said(report);
  ExpectTheNextDocumentLoads();
}

}  // namespace
}  // namespace content

namespace content {
namespace {

// Trees a page hangs from a template's contents or a shadow root, level
// under level, go with their owner without one native frame per level: the
// renderer's thread would run out of stack long before the page ran out of
// its budget. The collector takes the wrappers of the levels between first
// (gc() for testing), so that the top's going is what frees them.
TEST_F(HostilePageTest, ChainsOfTemplateContentsAndShadowTreesGoWithoutDeepRecursion) {
  // The command line belongs to the whole process and not to this test, so whether it existed is
  // noted here and that state is put back at the end.
  const bool had_command_line = base::CommandLine::InitializedForCurrentProcess();
  if (!had_command_line) {
    base::CommandLine::Init(0, nullptr);
  }
  base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  // Gives the page its gc(). The switch has to be in place before Load(), during which the page's
  // globals are made, and it goes again once the report is back.
  command_line->AppendSwitch(kExposeGcForTestingSwitch);
  // templateChain() nests templates in each other's contents 100,000 deep, and shadowChain() puts
  // each host into the shadow tree of the one before, 2,000 times. The page holds just the two
  // tops, so the first gc() can take the wrappers in between. The shadow roots alternate and begin
  // with a closed one at i = 0, which is why shadowRoot is null at the top. The second script lets
  // go of both tops and collects again, and that is what frees the chains.
  mojom::FrameLoadReportPtr report = Load(R"(<script>
const templateChain = depth => {
  const top = document.createElement('template');
  let at = top;
  for (let i = 0; i < depth; ++i) { const next = document.createElement('template'); at.content.appendChild(next); at = next; }
  return top;
};
const shadowChain = depth => {
  const top = document.createElement('div');
  let host = top;
  for (let i = 0; i < depth; ++i) {
    const next = document.createElement('div');
    host.attachShadow({mode: i % 2 ? 'open' : 'closed'}).appendChild(next);
    host = next;
  }
  return top;
};
probe('built', () => {
  window.templates = templateChain(100000);
  window.shadows = shadowChain(2000);
  gc();
  return window.templates.content.firstChild.localName + ' ' + (window.shadows.shadowRoot === null);
});
</script>
<script>probe('dropped', () => { window.templates = window.shadows = null; gc(); return 'gone'; });</script>)");
  // Load() has returned, so the page is done with gc(); the next document and later tests run
  // without it.
  command_line->RemoveSwitch(kExposeGcForTestingSwitch);
  // Undoes the Init() above. A command line that was there before the test is left in place.
  if (!had_command_line) {
    base::CommandLine::Reset();
  }
  // gone is written after the second gc() has returned, so it means that the thread came through
  // freeing both chains.
  ExpectProbes(report, {{"built", "template true"}, {"dropped", "gone"}});
  ExpectTheNextDocumentLoads();
}

// Sizes a page picks against the newer surfaces end in a bounded result or
// an error it can catch, each within a fraction of the run's budget: header
// lists, a select's far indices, XPath and XML nesting, entity expansion,
// serializing and cloning deep trees, the performance timeline, huge value
// strings for typed inputs, and focus handlers that move focus back.
TEST_F(HostilePageTest, HostileSizesAtTheNewerSurfacesEndInBoundedResults) {
  // The helpers have a script to themselves and the sizes follow one to a script, so that each
  // starts a fresh run and one that fails leaves the rest to go on. laughs() defines ten entities,
  // each after the first being ten times the one before, so expanding l9 would give 10^9 copies of
  // l0. deepTree(n) has n + 1 elements, as n counts the levels below its top. The two focus
  // listeners send focus to each other from inside focus(), and the page has to get control back
  // with one of them focused.
  mojom::FrameLoadReportPtr report = Load(R"(<script>
const deepTree = depth => {
  const top = document.createElement('div');
  let at = top;
  for (let i = 0; i < depth; ++i) { at = at.appendChild(document.createElement('div')); }
  return [top, at];
};
const levels = root => { let n = 0; for (let e = root; e; e = e.firstElementChild) { ++n; } return n; };
const input = (type, value) => { const i = document.createElement('input'); i.type = type; i.value = value; return i; };
const laughs = () => {
  let dtd = '<!DOCTYPE l [<!ENTITY l0 "lollollollollollollollollollol">';
  for (let i = 1; i < 10; ++i) { dtd += '<!ENTITY l' + i + ' "' + ('&l' + (i - 1) + ';').repeat(10) + '">'; }
  return dtd + ']><l>&l9;</l>';
};
const nestedXml = depth => '<a>'.repeat(depth) + '</a>'.repeat(depth);
</script>
<script>probe('headers-million', () => new Headers(Array.from({length: 1e6}, (_, i) => ['h' + i, 'v'])));</script>
<script>probe('headers-one-name', () => { const h = new Headers(); for (let i = 0; i < 1e5; ++i) { h.append('same', 'v'); } return h.get('same').length; });</script>
<script>probe('select-far-index', () => { const s = document.createElement('select'); s.options[1e9] = new Option('x'); return s.options.length; });</script>
<script>probe('select-near-index', () => { const s = document.createElement('select'); s.options[5] = new Option('x'); return s.options.length + ' ' + s.options[5].text; });</script>
<script>probe('select-far-length', () => { const s = document.createElement('select'); s.length = 1e9; return s.options.length; });</script>
<script>probe('xpath-nested', () => document.evaluate('('.repeat(100000) + '1' + ')'.repeat(100000), document, null, 1, null).numberValue);</script>
<script>probe('xpath-negations', () => document.evaluate('-'.repeat(1000000) + '1', document, null, 1, null).numberValue);</script>
<script>probe('xpath-fits', () => document.evaluate('('.repeat(100) + '1' + ')'.repeat(100), document, null, 1, null).numberValue);</script>
<script>probe('xml-laughs', () => new DOMParser().parseFromString(laughs(), 'text/xml').documentElement.localName);</script>
<script>probe('xml-nested-deep', () => new DOMParser().parseFromString(nestedXml(400000), 'text/xml').documentElement.localName);</script>
<script>probe('xml-nested-fits', () => levels(new DOMParser().parseFromString(nestedXml(256), 'text/xml').documentElement));</script>
<script>probe('serialize-deep', () => new XMLSerializer().serializeToString(deepTree(100000)[0]).length);</script>
<script>probe('outer-html-deep', () => deepTree(100000)[0].outerHTML.length);</script>
<script>probe('clone-deep', () => levels(deepTree(100000)[0].cloneNode(true)));</script>
<script>probe('text-deep', () => { const [top, bottom] = deepTree(100000); bottom.textContent = 'x'; return top.textContent; });</script>
<script>probe('marks', () => { for (let i = 0; i < 1e5; ++i) { performance.mark('m' + i); } return performance.getEntriesByType('mark').length; });</script>
<script>probe('date-huge', () => input('date', '2020-01-01' + 'x'.repeat(1e7)).value.length);</script>
<script>probe('number-huge', () => input('number', '1'.repeat(1e7)).value.length);</script>
<script>probe('datetime-huge', () => input('datetime-local', '2020-01-01T00:00:00.' + '1'.repeat(1e7)).value.length);</script>
<script>probe('color-huge', () => input('color', '#'.repeat(1e7)).value);</script>
<script>probe('text-huge', () => input('text', ' \n'.repeat(5e6)).value.length);</script>
<script>probe('focus-ping-pong', () => {
  const a = document.createElement('input'), b = document.createElement('input');
  document.body.append(a, b);
  let moves = 0;
  a.addEventListener('focus', () => { ++moves; b.focus(); });
  b.addEventListener('focus', () => { ++moves; a.focus(); });
  a.focus();
  const held = document.activeElement === a || document.activeElement === b;
  a.remove(); b.remove();
  return (moves > 10) + ' ' + held + ' ' + (document.activeElement === document.body);
});</script>
<script>probe('blur-refocus', () => {
  const a = document.createElement('input'), b = document.createElement('input');
  document.body.append(a, b);
  let blurs = 0;
  a.addEventListener('blur', () => { ++blurs; a.focus(); });
  a.focus();
  b.focus();
  a.remove(); b.remove();
  return blurs > 0;
});</script>)");
  // headers-one-name joins 100,000 values with a comma and a blank: 100,000 + 2 * 99,999 =
  // 299,998. outer-html-deep has 100,001 divs of 11 characters, 1,100,011 in all, and
  // serialize-deep adds 37 for the namespace attribute on the outermost. text-huge loses its line
  // breaks and keeps 5,000,000 blanks. Of 100,000 marks the timeline holds 10,000. Date and number
  // inputs drop a value that is not valid and have length 0, while the colour input falls back to
  // black.
  ExpectProbes(report, {{"headers-million", "RangeError"},
                        {"headers-one-name", "299998"},
                        // Past the options a select may have, nothing is
                        // added; under it, blank ones fill the gap.
                        {"select-far-index", "0"},
                        {"select-near-index", "6 x"},
                        {"select-far-length", "0"},
                        {"xpath-nested", "InternalError"},
                        {"xpath-negations", "InternalError"},
                        {"xpath-fits", "1"},
                        {"xml-laughs", "parsererror"},
                        {"xml-nested-deep", "parsererror"},
                        {"xml-nested-fits", "256"},
                        {"serialize-deep", "1100048"},
                        {"outer-html-deep", "1100011"},
                        {"clone-deep", "100001"},
                        {"text-deep", "x"},
                        {"marks", "10000"},
                        {"date-huge", "0"},
                        {"number-huge", "0"},
                        {"datetime-huge", "0"},
                        {"color-huge", "#000000"},
                        {"text-huge", "5000000"},
                        {"focus-ping-pong", "true true true"},
                        {"blur-refocus", "true"}});
  // The page before built several trees 100,000 levels deep that were never in the document;
  // another load has to work with those still to be freed or already gone.
  ExpectTheNextDocumentLoads();
}

}  // namespace
}  // namespace content
