// Pages of generated script against a real renderer thread: calls on the
// DOM, canvas, WebGL, audio and storage with hostile numbers, sizes and
// strings (and arguments whose valueOf()/toString() collect garbage), so
// that the sanitizers see every native a page reaches. The oracle: the
// renderer never crashes or hangs (the run's time limit), and every
// document finishes loading with its last script run.
//
// Input: bytes that drive the grammar below; or "js:" and then a script
// taken as is (the seeds of known hostile pages are written so). A page
// may use up its own budgets; its last script then fails with the
// budget's message, which counts as finishing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "base/command_line.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/unguessable_token.h"
#include "content/public/renderer/content_renderer_client.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_frame_observer.h"
#include "renderer/frame/render_thread.h"

namespace content {
namespace {

bool CollectGarbage(script::ScriptArguments& args) {
  args.context()->isolate()->CollectAndCompactGarbage();
  return true;
}

class GcNativeInstaller : public RenderFrameObserver {
 public:
  explicit GcNativeInstaller(RenderFrame* frame) : RenderFrameObserver(frame) {}
  void OnDestruct() override { delete this; }
  void DidCreateScriptContext(script::ScriptContext* context, int32_t world_id) override {
    if (world_id != 0) {
      return;
    }
    done_ = false;
    script::ContextScope scope(context);
    JS::RootedObject global(context->cx(), context->global());
    if (!context->DefineFunction(global, "gc", 0, base::BindRepeating(&CollectGarbage)) ||
        !context->DefineFunction(global, "fuzzDone", 0,
                                 base::BindRepeating(
                                     [](bool* done, script::ScriptArguments&) {
                                       *done = true;
                                       return true;
                                     },
                                     &done_))) {
      JS_ClearPendingException(context->cx());
    }
  }
  // The page's last script says it ran; the harness checks it.
  void DidFinishLoad() override { render_frame()->AddToLoadCounter(done_ ? "done" : "not done", 1); }

 private:
  bool done_ = false;
};

class FuzzRendererClient : public ContentRendererClient {
 public:
  void RenderFrameCreated(RenderFrame* frame) override { new GcNativeInstaller(frame); }
};

// The browser's side: it answers nothing, so storage and other browser
// interfaces see a browser that cannot be asked.
class SilentFrameHost : public mojom::FrameHost {
 public:
  void GetInterface(const std::string& name, mojo::ScopedMessagePipeHandle pipe) override {}
  void CreateNewWindow(mojom::CreateNewWindowParamsPtr params,
                       CreateNewWindowCallback callback) override {
    auto reply = mojom::CreateNewWindowReply::New();
    reply->status = mojom::CreateNewWindowStatus::kBlocked;
    std::move(callback).Run(std::move(reply));
  }
  void BeginNavigation(const std::string& url, bool should_replace_current_entry,
                       bool user_gesture) override {}
  void SubmitForm(mojom::FormSubmissionParamsPtr) override {}
  void ShowContextMenu(mojom::UntrustworthyContextMenuParamsPtr params) override {}
  void CreateChildFrame(const std::string& url, const std::string& srcdoc, int32_t,
                        CreateChildFrameCallback callback) override {
    std::move(callback).Run();
  }
  void DownloadURL(const std::string&, const std::string&, bool) override {}
  void UpdateTargetURL(const std::string&) override {}
  void UpdateTitle(const std::string&) override {}
  void WriteClipboard(const std::string&, const std::string&, bool) override {}
  void UpdateFormState(int64_t, const std::vector<uint8_t>&) override {}
  void ReadClipboard(bool, ReadClipboardCallback callback) override {
    std::move(callback).Run(false, std::string(), std::string());
  }
  void UpdateOutline(const std::string&) override {}
  void DidNavigateSameDocument(const std::string&, bool, bool, const std::vector<uint8_t>&) override {}
  void GoToHistoryOffset(int32_t) override {}
  void RunJavaScriptDialog(mojom::JavaScriptDialogType, const std::string&, const std::string&,
                           RunJavaScriptDialogCallback callback) override {
    std::move(callback).Run(false, std::string());
  }
};

class Harness {
 public:
  Harness() {
    script::ScriptBudget budget;
    budget.run_time_limit = std::chrono::milliseconds(1500);
    budget.heap_limit_bytes = 96u << 20;
    renderer_ = std::make_unique<InProcessRendererThread>(
        &client_, 11, base::CommandLine(base::CommandLine::NO_PROGRAM),
        renderer_remote_.BindNewPipeAndPassReceiver(), budget);
    if (!renderer_->Start()) {
      __builtin_trap();
    }
    mojo::PendingRemote<mojom::FrameHost> host;
    host_.Bind(host.InitWithNewPipeAndPassReceiver());
    renderer_remote_->CreateFrame(1, -1, base::UnguessableToken::Create(), 0,
                                  frame_.BindNewPipeAndPassReceiver(), std::move(host));
  }

  // Loads a page running `script`; false when it did not finish as a page
  // must.
  bool Load(const std::string& script) {
    auto params = mojom::CommitNavigationParams::New();
    params->url = "https://fuzz.test/page";
    params->origin = "https://fuzz.test";
    // The last script says the page ran to its end; a page that took its
    // own tree apart leaves that script detached, where it never runs, and
    // then the load event says so instead.
    params->html =
        "<html><head><script>addEventListener('load', () => fuzzDone())</script></head>"
        "<body><p id=p>text</p><script>" +
        script + "</script><script>fuzzDone()</script></body></html>";
    params->is_main_frame = true;
    params->top_origin = "https://fuzz.test";
    base::test::TestFuture<mojom::FrameLoadReportPtr> report;
    frame_->CommitNavigation(std::move(params), report.GetCallback());
    mojom::FrameLoadReportPtr result = report.Take();
    if (!result) {
      return false;
    }
    if (result->counters["done"] == 1) {
      return true;
    }
    // The last script may only fail for a budget the page used up itself.
    for (const std::string& error : result->console_errors) {
      if (error.find("Script stopped") != std::string::npos) {
        return true;
      }
    }
    return false;
  }

 private:
  base::test::TaskEnvironment env_;
  FuzzRendererClient client_;
  mojo::Remote<mojom::Renderer> renderer_remote_;
  mojo::Remote<mojom::Frame> frame_;
  SilentFrameHost host_impl_;
  mojo::Receiver<mojom::FrameHost> host_{&host_impl_};
  std::unique_ptr<InProcessRendererThread> renderer_;
};

// --- The grammar ----------------------------------------------------------

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return position_ >= bytes_.size(); }
  size_t Pick(size_t count) {
    if (done()) {
      return 0;
    }
    return static_cast<uint8_t>(bytes_[position_++]) % count;
  }

 private:
  std::string_view bytes_;
  size_t position_ = 0;
};

template <size_t N>
const char* PickFrom(ByteReader& reader, const char* const (&values)[N]) {
  return values[reader.Pick(N)];
}

// Numbers pages pass where natives convert them: the edges of every
// integer type, the doubles no cast survives, and objects whose valueOf
// collects garbage or throws.
constexpr const char* kNumbers[] = {
    "0", "-0", "1", "-1", "0.5", "-0.5", "2", "7", "255", "256", "NaN", "Infinity", "-Infinity",
    "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "4294967296",
    "4294967297", "9007199254740993", "1e10", "-1e12", "3e9", "1e300", "-1e308", "5e-324",
    "65536", "16384", "16385", "32768", "1 << 30", "'12'", "'x'", "null", "undefined", "true",
    "[]", "[5]", "({})", "({valueOf() { gc(); return 3; }})",
    "({valueOf() { throw new Error('v'); }})", "({valueOf() { n.length = 1; gc(); return 1; }})",
    "0x0D33", "0x1F00", "0x9245", "0x8B31", "0x8DF0", "0x4000", "0x0C11", "0x1908", "0x1401"};
// Sizes of buffers a page makes itself.
constexpr const char* kSizes[] = {"0", "1", "3", "4", "16", "100", "256", "4096", "65536"};
constexpr const char* kStrings[] = {
    "''", "'div'", "'span'", "'canvas'", "'script'", "'p'", "'a b'", "'data-x'", "'style'",
    "'#p'", "'<b>x</b>'", "'\\u0000'", "'\\ud800'", "'x'.repeat(70000)", "'red'", "'#fff'",
    "'rgba(1,2,3,0.5)'", "'evenodd'", "'10px sans-serif'", "'webgl'", "'2d'",
    "'WEBGL_debug_renderer_info'", "'ping'", "'click'",
    "({toString() { gc(); return 'div'; }})", "({toString() { throw 1; }})", "Symbol()"};
constexpr const char* kSelectors[] = {
    "'div'", "'*'", "'div div div div div div div div div div'", "'span div'", "'div:has(span)'",
    "'div:has(> div)'", "':not(:has(p)) div'", "'p + p ~ div > span'", "':nth-child(2n+1 of div)'",
    "'['", "'a,'", "'div:is(p, :where(span))'", "'#p'", "'body > *'",
    "Array(40).fill('div').join(' ')", "Array(40).fill('div').join(' > ')",
    "({toString() { gc(); return 'p'; }})"};
constexpr const char* kBooleans[] = {"true", "false", "0", "({})", "undefined"};
// Builtins a page replaces before it calls the platform's script APIs
// (target, key), for poison() and trap() in the prologue.
constexpr const char* kBuiltins[] = {
    "Array.prototype, 'push'", "Array.prototype, 'indexOf'", "Array.prototype, 'includes'",
    "Array.prototype, 'splice'", "Array.prototype, 'slice'", "Array.prototype, 'map'",
    "Array.prototype, 'join'", "Array.prototype, 'find'", "Array.prototype, Symbol.iterator",
    "Array.prototype, 0", "Array.prototype, 1", "Array.prototype, 'constructor'",
    "Object.prototype, 0", "Object.prototype, 'get'", "Object.prototype, 'set'",
    "Object.prototype, 'value'", "Object.prototype, 'then'", "Object.prototype, 'source'",
    "Object.prototype, 'type'", "String.prototype, 'split'", "String.prototype, 'replace'",
    "String.prototype, 'slice'", "String.prototype, 'indexOf'", "String.prototype, 'toLowerCase'",
    "String.prototype, 'charCodeAt'", "String.prototype, Symbol.split",
    "String.prototype, Symbol.iterator", "RegExp.prototype, 'exec'", "RegExp.prototype, 'test'",
    "RegExp.prototype, Symbol.replace", "RegExp.prototype, 'global'",
    "Promise.prototype, 'then'", "Promise.prototype, 'constructor'", "Promise, 'resolve'",
    "Function.prototype, 'call'", "Function.prototype, 'apply'", "Function.prototype, 'bind'",
    "Reflect, 'apply'", "Object, 'defineProperty'", "Object, 'keys'", "JSON, 'parse'",
    "Map.prototype, 'get'", "Set.prototype, 'size'", "WeakMap.prototype, 'get'",
    "Object.getPrototypeOf(Uint8Array.prototype), 'length'",
    "Object.getPrototypeOf(Uint8Array.prototype), 'buffer'", "ArrayBuffer.prototype, 'byteLength'",
    "ArrayBuffer, 'isView'", "window, 'Proxy'", "window, 'Number'", "window, 'Uint8Array'",
    "window, 'unescape'", "XMLHttpRequest.prototype, 'dispatchEvent'",
    "Error.prototype, 'name'"};
// Calls on the Web APIs written in platform script.
constexpr const char* kPlatformApis[] = {
    "{ const x = new XMLHttpRequest(); x.onreadystatechange = () => gc(); x.open($S, $S); x.setRequestHeader($S, $S); x.send($S); x.abort(); }",
    "{ const x = new XMLHttpRequest(); x.responseType = $S; x.timeout = $N; x.response; x.getAllResponseHeaders(); }",
    "new WebSocket($S).close($N, $S)",
    "{ const w = new WebSocket('wss://fuzz.test/s'); w.binaryType = $S; w.send(new Uint8Array($Z)); }",
    "new EventSource($S).close()",
    "fetch($S, {method: $S, headers: {a: $S}, body: new Uint8Array($Z)}).catch(() => gc())",
    "new Response('u', $N, {a: $S}, $S).json().catch(() => 0)",
    "new Blob([$S, new Uint8Array($Z), new DataView(new ArrayBuffer($Z))], {type: $S}).text()",
    "new Blob(n).arrayBuffer()",
    "c.toBlob(b => { gc(); b && b.size; }, $S)",
    "new OffscreenCanvas($N, $N).convertToBlob().catch(() => 0)",
    "{ const f = new FontFace($S, $S); document.fonts.add(f); f.load().catch(() => 0); document.fonts.load($S).catch(() => 0); }",
    "{ const s = gl.createShader(gl.VERTEX_SHADER); gl.shaderSource(s, 'attribute vec4 a; uniform mat4 m[2]; void main() {}'); gl.compileShader(s); const f = gl.createShader(gl.FRAGMENT_SHADER); gl.shaderSource(f, $S); gl.compileShader(f); const p = gl.createProgram(); gl.attachShader(p, s); gl.attachShader(p, f); gl.linkProgram(p); gl.getActiveUniform(p, $N); gl.getActiveAttrib(p, $N); gl.getUniformLocation(p, $S); gl.getAttribLocation(p, $S); gl.getAttachedShaders(p); }",
    "{ const b = gl.createBuffer(); gl.bindBuffer($N, b); gl.bufferData($N, new Float32Array($Z), $N); gl.getBufferParameter($N, $N); }",
    "{ gl.bindTexture($N, gl.createTexture()); gl.texParameteri($N, $N, $N); gl.getTexParameter($N, $N); gl.getVertexAttrib($N, $N); }",
    "{ gl.bindRenderbuffer($N, gl.createRenderbuffer()); gl.renderbufferStorage($N, $N, $N, $N); gl.getRenderbufferParameter($N, $N); }",
    "new TextDecoder($S, {fatal: $B}).decode(new TextEncoder().encode($S))",
    "new TextDecoder().decode(new DataView(new ArrayBuffer($Z)))",
    "{ const u = new URLSearchParams($S); u.append($S, $S); u.sort(); u.delete($S); String(u); for (const e of u) {} }",
    "{ const u = new URL($S, 'https://fuzz.test/'); u.searchParams.set($S, $S); u.hash = $S; u.search = $S; u.href; }",
    "{ $E.dataset[$S] = $S; Object.keys($E.dataset); delete $E.dataset[$S]; }",
    "{ const m = matchMedia($S); m.addListener(() => gc()); m.matches; }",
    "new PointerEvent($S, {clientX: $N, screenX: $N}).screenX",
    "new Touch({identifier: $N, target: $E, clientX: $N}).screenX",
    "getScreenDetails().then(d => d.screens.length)",
    "speechSynthesis.getVoices().length",
    "new Worker($S)",
};

// One statement's template, with placeholders: $N number, $Z size, $S
// string, $Q selector, $E a node of the page's list, $B a boolean, $K a
// builtin (target, key), $P a call on a platform script API. (Bare letters
// stay: "createElement" is no node.)
constexpr const char* kStatements[] = {
    // DOM: building, moving, walking.
    "n.push(document.createElement($S))",
    "n.push(document.createTextNode($S))",
    "$E.appendChild($E)",
    "$E.insertBefore($E, $E)",
    "$E.removeChild($E)",
    "$E.remove()",
    "n.push($E.cloneNode($B))",
    "$E.textContent = $S",
    "$E.setAttribute($S, $S)",
    "$E.removeAttribute($S)",
    "$E.getAttribute($S)",
    "String($E.innerHTML).length + String($E.outerHTML).length",
    "document.querySelectorAll($Q)",
    "$E.querySelector($Q)",
    "$E.matches($Q)",
    "$E.closest($Q)",
    "$E.contains($E)",
    "$E.classList.add($S); $E.classList.toggle($S)",
    "$E.style.setProperty($S, $S)",
    "getComputedStyle($E).display",
    "$E.addEventListener($S, function h() { gc(); $E.removeEventListener($S, h); }, {once: $B})",
    "new MutationObserver(r => { gc(); r.length; }).observe($E, {childList: true, subtree: $B, attributes: true})",
    "{ let at = $E; for (let i = 0; i < $Z; ++i) { const d = document.createElement('div'); at.appendChild(d); at = d; } n.push(at); }",
    "document.body.appendChild($E)",
    "gc()",
    "Promise.resolve().then(() => { gc(); $E.remove(); })",
    "setTimeout(() => { gc(); }, 0)",
    "{ const s = document.createElement('script'); s.textContent = 'gc()'; document.body.appendChild(s); }",
    // Canvas.
    "ctx.getImageData($N, $N, $N, $N)",
    "ctx.putImageData(ctx.createImageData($N, $N), $N, $N)",
    "ctx.putImageData(ctx.getImageData(0, 0, $Z + 1, 2), $N, $N)",
    "ctx.createImageData($N, $N)",
    "ctx.fillRect($N, $N, $N, $N)",
    "ctx.clearRect($N, $N, $N, $N)",
    "ctx.beginPath(); ctx.arc($N, $N, $N, $N, $N, $B); ctx.fill($S)",
    "ctx.moveTo($N, $N); ctx.bezierCurveTo($N, $N, $N, $N, $N, $N); ctx.stroke()",
    "ctx.rect($N, $N, $N, $N); ctx.isPointInPath($N, $N, $S)",
    "ctx.fillText($S, $N, $N)",
    "ctx.measureText($S).width",
    "ctx.font = $S; ctx.lineWidth = $N; ctx.globalAlpha = $N",
    "ctx.fillStyle = $S; ctx.strokeStyle = ctx.createLinearGradient($N, $N, $N, $N)",
    "ctx.createLinearGradient(0, 0, 1, 1).addColorStop($N, $S)",
    "ctx.translate($N, $N); ctx.scale($N, $N); ctx.rotate($N); ctx.save(); ctx.restore()",
    "c.width = $N",
    "c.height = $N",
    "c.toDataURL().length",
    "c.toBlob(b => gc())",
    "new OffscreenCanvas($N, $N).getContext($S)",
    // WebGL.
    "gl.getParameter($N)",
    "gl.getError()",
    "gl.readPixels($N, $N, $N, $N, $N, $N, new Uint8Array($Z))",
    "gl.readPixels($N, $N, $N, $N, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array($Z))",
    "gl.scissor($N, $N, $N, $N); gl.enable($N); gl.clear($N)",
    "gl.clearColor($N, $N, $N, $N); gl.clear(gl.COLOR_BUFFER_BIT)",
    "gl.getShaderPrecisionFormat($N, $N)",
    "gl.getExtension($S)",
    "gl.getSupportedExtensions()",
    "{ const s = gl.createShader($N); gl.shaderSource(s, $S); gl.compileShader(s); gl.getShaderParameter(s, $N); }",
    // Audio.
    "new OfflineAudioContext($N, $N, $N)",
    "ac.createOscillator().frequency.value = $N",
    "ac.createGain().gain.setValueAtTime($N, $N)",
    "an.fftSize = $N",
    "an.getFloatFrequencyData(new Float32Array($Z))",
    "an.getByteTimeDomainData(new Uint8Array($Z))",
    "{ const o = ac.createOscillator(); o.connect(an); o.start($N); o.stop($N); }",
    // Storage.
    "localStorage.setItem($S, $S)",
    "localStorage.getItem($S)",
    "localStorage.removeItem($S)",
    "localStorage.key($N)",
    "sessionStorage.setItem($S, $S); sessionStorage.length",
    "localStorage.clear()",
    // Events through the tree, and observers taken apart (last, so the
    // committed seeds keep naming the statements they named).
    "{ const o = new MutationObserver(() => gc()); o.observe($E, {childList: true}); $E.appendChild($E); o.takeRecords(); o.disconnect(); }",
    "$E.addEventListener($S, e => { gc(); e.stopPropagation(); $E.remove(); }, $B)",
    "$E.addEventListener($S, e => { gc(); e.composedPath(); $E.dispatchEvent(e); }, {capture: $B, passive: $B})",
    "$E.addEventListener($S, {handleEvent(e) { gc(); e.preventDefault(); e.stopImmediatePropagation(); }})",
    "$E.removeEventListener($S, null, $B)",
    "$E.dispatchEvent(new Event($S, {bubbles: $B, cancelable: $B}))",
    "$E.dispatchEvent(new CustomEvent($S, {bubbles: true, detail: $E}))",
    "$E.dispatchEvent(new MouseEvent($S, {bubbles: $B, clientX: $N}))",
    "window.dispatchEvent(new Event($S))",
    "{ const k = document.createElement('canvas'); k.width = $Z; k.height = $Z; k.getContext('2d').fillRect(0, 0, $N, $N); }",
    // The platform's script APIs after the page replaced builtins (P a
    // platform API call, K a builtin).
    "poison($K); $P",
    "trap($K, $N); $P",
    "$P",
    "{ const k = document.createElement('canvas'); k.width = 1024; k.height = 1024; k.getContext('webgl').clear(0x4000); }",
    "ctx.createLinearGradient($N, $N, $N, $N).addColorStop($N, $S)",
};
// With the rendered audio buffer `buf`.
constexpr const char* kBufferStatements[] = {
    "buf.getChannelData($N)",
    "buf.copyFromChannel(buf.getChannelData(0).subarray($N), $N, $N)",
    "buf.copyToChannel(buf.getChannelData(0).subarray(0, $N), $N, $N)",
    "buf.copyFromChannel(new Float32Array($Z), $N, $N)",
    "buf.copyToChannel(new Float32Array($Z), $N)",
    "gc(); buf.getChannelData(0)[$N] = $N",
};

constexpr char kPrologue[] = R"(
const n = [document.body, document.documentElement, document.getElementById('p')];
const c = document.createElement('canvas');
const ctx = c.getContext('2d');
const gl = document.createElement('canvas').getContext('webgl');
let ac = null, an = null;
try { ac = new OfflineAudioContext(2, 512, 44100); an = ac.createAnalyser(); } catch (e) {}
function step(f) { try { f(); } catch (e) {} }
// A builtin replaced by one that collects garbage and throws, or by an
// accessor that collects garbage and answers `answer`.
const definePoison = Object.defineProperty;
function poison(target, key) {
  definePoison(target, key, {__proto__: null, configurable: true, writable: true,
                             value: function() { gc(); throw new Error('poisoned'); }});
}
function trap(target, key, answer) {
  definePoison(target, key, {__proto__: null, configurable: true,
                             get() { gc(); return answer; }, set(value) { gc(); }});
}
)";

std::string Expand(const char* statement, ByteReader& reader) {
  std::string out;
  for (const char* at = statement; *at; ++at) {
    // A placeholder is '$' and its letter; everything else stays as is.
    if (*at != '$' || !at[1]) {
      out += *at;
      continue;
    }
    switch (*++at) {
      case 'N':
        out += PickFrom(reader, kNumbers);
        break;
      case 'Z':
        out += PickFrom(reader, kSizes);
        break;
      case 'S':
        out += PickFrom(reader, kStrings);
        break;
      case 'Q':
        out += PickFrom(reader, kSelectors);
        break;
      case 'B':
        out += PickFrom(reader, kBooleans);
        break;
      case 'K':
        out += PickFrom(reader, kBuiltins);
        break;
      case 'P':
        out += Expand(kPlatformApis[reader.Pick(std::size(kPlatformApis))], reader);
        break;
      case 'E':
        out += "n[" + std::to_string(reader.Pick(16)) + " % n.length]";
        break;
      default:
        out += '$';
        out += *at;
    }
  }
  return out;
}

std::string Generate(std::string_view bytes) {
  ByteReader reader(bytes);
  std::string script = kPrologue;
  std::string later;
  for (int count = 0; !reader.done() && count < 64; ++count) {
    // One in eight goes to the rendered buffer's turn.
    if (reader.Pick(8) == 0) {
      later += "step(() => { " +
               Expand(kBufferStatements[reader.Pick(std::size(kBufferStatements))], reader) +
               " });\n";
      continue;
    }
    script += "step(() => { " +
              Expand(kStatements[reader.Pick(std::size(kStatements))], reader) + " });\n";
  }
  if (!later.empty()) {
    script += "if (ac) ac.startRendering().then(buf => {\n" + later + "});\n";
  }
  return script;
}

}  // namespace
}  // namespace content

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A renderer of its own per input: what a page leaves behind goes with
  // it, so the leak checker (which cannot see into the engine's heap)
  // judges each input alone.
  auto harness = std::make_unique<content::Harness>();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string script = input.starts_with("js:")
                                 ? std::string(content::kPrologue) + std::string(input.substr(3))
                                 : content::Generate(input);
  // For triage: the page an input makes, written out.
  if (getenv("SCRIPT_API_FUZZER_PRINT")) {
    fprintf(stderr, "%s\n", script.c_str());
  }
  if (!harness->Load(script)) {
    // A document whose last script did not run: the renderer lost it.
    __builtin_trap();
  }
  return 0;
}
