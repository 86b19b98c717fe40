// The dispatch of events through the tree, checked against jsdom: each
// case runs in a fresh page here and its result is jsdom's for the same
// script (recorded below; TheRecordedResultsAreJsdomsOwn runs jsdom on the
// cases again where it is installed). Then pages that try to crash or hang
// the dispatch.
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_split.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/required_tool.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "gtest/gtest.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/html_parser.h"

namespace script {
namespace {

// An event dispatched at inner has the path inner, mid, outer, BODY, HTML, document, window: seven
// entries. The recorded results spell this path out, and JsdomResults writes the same markup to
// its file, so a change here changes both sides of the comparison.
constexpr char kDispatchPage[] =
    "<!doctype html><html><body><div id=outer><div id=mid><span id=inner>t</span></div></div>"
    "</body></html>";
// Goes in front of a script to name the three elements. The names are global lexical bindings that
// later scripts of the same page still see, so only one script per page can start with it: a
// second `const outer` would be a SyntaxError. The newline at the end keeps the script's first
// line apart.
constexpr char kDispatchPrelude[] =
    "const outer = document.getElementById('outer'), mid = document.getElementById('mid'), "
    "inner = document.getElementById('inner');\n";
// Stands between the page and the scripts in the file that JsdomResults writes. It takes a line of
// its own and reads as a comment in JavaScript. No script may contain this line, or it would look
// like the start of another case.
constexpr char kCaseSeparator[] = "\n//--case--\n";

// The value of the script's last expression is its result, so a script leaves its joined log
// there. When a script fails, Run gives its "error: ..." text instead, and the comparison fails
// with the engine's message in view.
struct DispatchCase {
  const char* name;
  const char* script;
  const char* jsdom_result;
};

// Array.join writes null and undefined as empty strings, which is why some results hold two spaces
// in a row: in the composedPath case the values 0, 'inner', null, 0 come out as `0 inner  0`. A
// result must fit on one line, because jsdom's answers are read back line by line. In the `once`
// case the first listener is gone before its nested dispatch, so `always` comes from the nested
// event, the outer one and the second one: three times after a single `once:0`.
const DispatchCase kCases[] = {
    {"every phase from the window to the target and back",
     R"JS(var log = [];
const name = t => t === window ? 'window' : t === document ? 'document' : t.id || t.nodeName;
for (const t of [window, document, document.documentElement, document.body, outer, mid, inner]) {
  t.addEventListener('x', e => log.push('C' + e.eventPhase + ':' + name(e.currentTarget)), true);
  t.addEventListener('x', e => log.push('B' + e.eventPhase + ':' + name(e.currentTarget)));
}
const e = new Event('x', {bubbles: true});
log.push(inner.dispatchEvent(e));
log.push(e.eventPhase + ':' + e.currentTarget + ':' + name(e.target));
log.join(' '))JS",
     "C1:window C1:document C1:HTML C1:BODY C1:outer C1:mid C2:inner B2:inner B3:mid B3:outer B3:BODY B3:HTML B3:document B3:window true 0:null:inner"},
    {"an event that does not bubble stops at its target after capturing",
     R"JS(var log = [];
const name = t => t === window ? 'window' : t === document ? 'document' : t.id || t.nodeName;
for (const t of [window, document, outer, mid, inner]) {
  t.addEventListener('x', e => log.push('C:' + name(e.currentTarget)), {capture: true});
  t.addEventListener('x', e => log.push('B:' + name(e.currentTarget)), {capture: false});
}
inner.dispatchEvent(new Event('x'));
log.join(' '))JS",
     "C:window C:document C:outer C:mid C:inner B:inner"},
    {"capturing listeners of the target run before its others",
     R"JS(var log = [];
inner.addEventListener('x', () => log.push('bubble-first-registered'));
inner.addEventListener('x', () => log.push('capture-second-registered'), true);
inner.addEventListener('x', () => log.push('bubble-third'));
inner.dispatchEvent(new Event('x'));
log.join(' '))JS",
     "capture-second-registered bubble-first-registered bubble-third"},
    {"stopPropagation ends the path after the current target's listeners",
     R"JS(var log = [];
mid.addEventListener('x', e => { log.push('mid-capture-stops'); e.stopPropagation(); log.push(e.cancelBubble); }, true);
mid.addEventListener('x', () => log.push('mid-capture-2'), true);
inner.addEventListener('x', () => log.push('inner'));
outer.addEventListener('x', () => log.push('outer'));
const e = new Event('x', {bubbles: true});
inner.dispatchEvent(e);
log.push('after:' + e.cancelBubble);
log.join(' '))JS",
     "mid-capture-stops true mid-capture-2 after:false"},
    {"stopImmediatePropagation ends the current target's listeners too",
     R"JS(var log = [];
inner.addEventListener('x', e => { log.push('a'); e.stopImmediatePropagation(); });
inner.addEventListener('x', () => log.push('b'));
mid.addEventListener('x', () => log.push('mid'));
inner.dispatchEvent(new Event('x', {bubbles: true}));
inner.dispatchEvent(new Event('x', {bubbles: true}));
log.join(' '))JS",
     "a a"},
    {"cancelBubble set to true stops, set to false does not restart",
     R"JS(var log = [];
inner.addEventListener('x', e => { e.cancelBubble = true; e.cancelBubble = false; log.push('inner:' + e.cancelBubble); });
mid.addEventListener('x', () => log.push('mid'));
inner.dispatchEvent(new Event('x', {bubbles: true}));
log.join(' '))JS",
     "inner:true"},
    {"preventDefault cancels only cancelable events and not from passive listeners",
     R"JS(var log = [];
inner.addEventListener('x', e => e.preventDefault());
for (const init of [{}, {cancelable: true}]) {
  const e = new Event('x', init);
  log.push(inner.dispatchEvent(e) + '/' + e.defaultPrevented + '/' + e.returnValue);
}
const p = new Event('y', {cancelable: true});
inner.addEventListener('y', e => { e.preventDefault(); log.push('passive:' + e.defaultPrevented); }, {passive: true});
mid.addEventListener('y', e => log.push('mid:' + e.defaultPrevented));
log.push(inner.dispatchEvent(p));
const r = new Event('z', {cancelable: true});
inner.addEventListener('z', e => { e.returnValue = false; });
log.push(inner.dispatchEvent(r) + '/' + r.defaultPrevented);
log.join(' '))JS",
     "true/false/true false/true/false passive:false true false/true"},
    {"a once listener goes before it runs, also for a nested dispatch",
     R"JS(var log = [];
let depth = 0;
inner.addEventListener('x', function f(e) {
  log.push('once:' + depth);
  if (depth++ < 2) { inner.dispatchEvent(new Event('x')); }
}, {once: true});
inner.addEventListener('x', () => log.push('always'));
inner.dispatchEvent(new Event('x'));
inner.dispatchEvent(new Event('x'));
log.join(' '))JS",
     "once:0 always always always"},
    {"listeners removed during dispatch do not run; added ones wait, except on targets still ahead",
     R"JS(var log = [];
const b = () => log.push('b');
const onOuter = () => log.push('outer');
inner.addEventListener('x', () => {
  log.push('a');
  inner.removeEventListener('x', b);
  outer.removeEventListener('x', onOuter);
  inner.addEventListener('x', () => log.push('added-on-target'));
  mid.addEventListener('x', () => log.push('added-on-mid'));
});
inner.addEventListener('x', b);
outer.addEventListener('x', onOuter);
inner.dispatchEvent(new Event('x', {bubbles: true}));
log.push('|');
inner.dispatchEvent(new Event('x', {bubbles: true}));
log.join(' '))JS",
     "a added-on-mid | a added-on-target added-on-mid added-on-mid"},
    {"composedPath during and after dispatch, and for a tree out of the document",
     R"JS(var log = [];
const name = t => t === window ? 'window' : t === document ? 'document' : t.id || t.nodeName;
let seen;
mid.addEventListener('x', e => { seen = e.composedPath().map(name).join(','); });
const e = new Event('x', {bubbles: true});
inner.dispatchEvent(e);
log.push(seen, e.composedPath().length, name(e.target), e.currentTarget, e.eventPhase);
const detached = document.createElement('p');
detached.appendChild(document.createElement('b')).addEventListener('x', ev => log.push(ev.composedPath().map(name).join(',')));
detached.firstChild.dispatchEvent(new Event('x'));
log.join(' '))JS",
     "inner,mid,outer,BODY,HTML,document,window 0 inner  0 B,P"},
    {"an event being dispatched cannot be dispatched again; dispatchEvent wants an Event",
     R"JS(var log = [];
inner.addEventListener('x', e => {
  try { inner.dispatchEvent(e); log.push('no'); } catch (err) { log.push(err.name + ':' + err.code); }
});
inner.dispatchEvent(new Event('x'));
try { inner.dispatchEvent({type: 'x'}); } catch (err) { log.push(err.name); }
try { inner.dispatchEvent(); } catch (err) { log.push(err.name); }
log.join(' '))JS",
     "InvalidStateError:11 TypeError TypeError"},
    {"a listener that removes the tree leaves the path as it was",
     R"JS(var log = [];
const name = t => t === window ? 'window' : t === document ? 'document' : t.id || t.nodeName;
inner.addEventListener('x', () => { outer.remove(); log.push('removed:' + document.contains(inner)); });
for (const t of [mid, outer, document, window]) t.addEventListener('x', e => log.push(name(e.currentTarget)));
inner.dispatchEvent(new Event('x', {bubbles: true}));
inner.dispatchEvent(new Event('x', {bubbles: true}));
log.join(' '))JS",
     "removed:false mid outer document window removed:false mid outer"},
    {"an object's handleEvent is looked up at each call",
     R"JS(var log = [];
const listener = {handleEvent(e) { log.push('handle:' + (this === listener) + ':' + e.type); }};
inner.addEventListener('x', listener);
inner.dispatchEvent(new Event('x'));
listener.handleEvent = function () { log.push('replaced'); };
inner.dispatchEvent(new Event('x'));
log.join(' '))JS",
     "handle:true:x replaced"},
    {"one listener per type, callback and capture",
     R"JS(var log = [];
const f = e => log.push('f' + e.eventPhase);
inner.addEventListener('x', f);
inner.addEventListener('x', f);
inner.addEventListener('x', f, true);
inner.dispatchEvent(new Event('x'));
inner.removeEventListener('x', f, true);
inner.dispatchEvent(new Event('x'));
inner.removeEventListener('x', f, {capture: true});
inner.dispatchEvent(new Event('x'));
inner.removeEventListener('x', f);
inner.dispatchEvent(new Event('x'));
log.push('end');
log.join(' '))JS",
     "f2 f2 f2 f2 end"},
    {"a listener that throws does not stop the others",
     R"JS(var log = [];
inner.addEventListener('x', () => { log.push('throws'); throw new Error('listener'); });
inner.addEventListener('x', () => log.push('next'));
log.push(inner.dispatchEvent(new Event('x')));
log.join(' '))JS",
     "throws next true"},
    {"the constructors: the init dictionary, CustomEvent, constants and subclasses",
     R"JS(var log = [];
const order = [];
new Event('x', {get composed() { order.push('composed'); return 1; }, get bubbles() { order.push('bubbles'); return 0; }, get cancelable() { order.push('cancelable'); return 'y'; }});
log.push(order.join(','));
const e = new Event('x', {bubbles: 1});
log.push(e.type, e.bubbles, e.cancelable, e.composed, e.isTrusted, e.eventPhase, e.target, e.defaultPrevented, e.returnValue);
const c = new CustomEvent('c', {detail: {a: 1}});
log.push(c.detail.a, new CustomEvent('c').detail, c instanceof Event, c instanceof CustomEvent);
log.push(Event.AT_TARGET, e.BUBBLING_PHASE, Event.CAPTURING_PHASE, Event.NONE);
class Mine extends Event { constructor() { super('mine', {bubbles: true}); this.extra = 7; } }
mid.addEventListener('mine', ev => log.push('mine:' + ev.extra + ':' + (ev instanceof Mine) + ':' + ev.target.id));
inner.dispatchEvent(new Mine());
try { Event('x'); } catch (err) { log.push(err.name); }
try { new Event(); } catch (err) { log.push(err.name); }
try { new Event('x', 5); } catch (err) { log.push(err.name); }
log.push(String(new Event(5).type), typeof e.timeStamp);
log.join(' '))JS",
     "bubbles,cancelable,composed x true false false false 0  false true 1  true true 2 3 1 0 mine:7:true:inner TypeError TypeError TypeError 5 number"},
    {"initEvent before dispatch, and ignored during it",
     R"JS(var log = [];
const ev = new Event('a');
ev.initEvent('b', true, true);
log.push(ev.type, ev.bubbles, ev.cancelable);
inner.addEventListener('b', x => { x.initEvent('c', false, false); log.push('in:' + x.type + ':' + x.bubbles); x.preventDefault(); });
mid.addEventListener('b', x => log.push('mid:' + x.type));
log.push(inner.dispatchEvent(ev), ev.type);
log.join(' '))JS",
     "b true true in:b:true mid:b false b"},
    {"the window and the document as targets",
     R"JS(var log = [];
window.addEventListener('x', e => log.push('window:' + (e.target === window) + ':' + e.eventPhase));
document.addEventListener('x', () => log.push('document'));
log.push(window.dispatchEvent(new Event('x', {bubbles: true})));
document.addEventListener('y', e => log.push('doc-target:' + (e.target === document)));
window.addEventListener('y', e => log.push('window-from-doc:' + e.eventPhase));
document.dispatchEvent(new Event('y', {bubbles: true}));
log.join(' '))JS",
     "window:true:2 true doc-target:true window-from-doc:3"},
    {"argument checks of the listener operations",
     R"JS(var log = [];
try { inner.addEventListener('x'); } catch (e) { log.push(e.name); }
try { inner.addEventListener('x', 5); } catch (e) { log.push(e.name); }
inner.addEventListener('x', null);
inner.addEventListener('x', undefined);
const opts = [];
inner.addEventListener('x', () => {}, {get passive() { opts.push('passive'); return false; }, get once() { opts.push('once'); return false; }, get capture() { opts.push('capture'); return false; }, get signal() { opts.push('signal'); return undefined; }});
log.push(opts.join(','));
try { Event.prototype.stopPropagation.call({}); } catch (e) { log.push(e.name); }
log.push(inner.dispatchEvent(new Event('x')));
log.join(' ')
)JS",
     "TypeError TypeError capture,once,passive,signal TypeError true"},
    {"a target of its own: new EventTarget() and a subclass of it",
     R"JS(var log = [];
const t = new EventTarget();
t.addEventListener('x', e => log.push('capture:' + e.eventPhase + ':' + (e.target === t) + ':' + e.composedPath().length), true);
t.addEventListener('x', e => { log.push('bubble:' + e.eventPhase); e.preventDefault(); });
log.push(t.dispatchEvent(new Event('x', {bubbles: true, cancelable: true})));
class Emitter extends EventTarget { emit(type) { return this.dispatchEvent(new CustomEvent(type, {detail: 1})); } }
const m = new Emitter();
m.addEventListener('y', {handleEvent(e) { log.push('emitter:' + e.detail + ':' + (e.currentTarget === m)); }});
m.addEventListener('y', e => e.stopImmediatePropagation(), {once: true});
m.addEventListener('y', () => log.push('after-stop'));
log.push(m.emit('y'), m.emit('y'), m instanceof EventTarget, inner instanceof EventTarget, typeof EventTarget.prototype.dispatchEvent);
try { EventTarget(); } catch (e) { log.push(e.name); }
log.join(' ')
)JS",
     "capture:2:true:1 bubble:2 false emitter:1:true emitter:1:true after-stop true true true true function TypeError"},
};

// Native side of the page's gc(). The collection also compacts, so objects may move: a dispatch
// that kept an unrooted pointer to a wrapper or a listener across a call into script would be left
// with a stale one.
bool CollectDuringDispatch(ScriptArguments& args) {
  args.context()->isolate()->CollectAndCompactGarbage();
  return true;
}

// Holds one engine and at most one page world of its own at a time. SetUp makes the engine alone,
// so a test calls OpenPage before Run. Another OpenPage gives a new document and world on the same
// engine, while MakeIsolate replaces the engine and leaves no world, so OpenPage has to follow it.
// Between two OpenPage calls the scripts given to Run share one global scope, which lets a later
// script read what an earlier one logged.
class EventDispatchTest : public testing::Test {
 protected:
  // Generous: the sanitizer lane runs the deep trees too. The budget's own
  // test asks for a short one.
  void SetUp() override { MakeIsolate(std::chrono::seconds(30)); }

  // A test calls this itself when it wants another time limit than SetUp's. The ASSERT returns
  // from this function alone, so a caller in a test body would carry on after a failure; in SetUp
  // a fatal failure keeps gtest from running the test body.
  void MakeIsolate(std::chrono::milliseconds run_time_limit) {
    // One engine per thread at a time.
    world_.reset();
    // Comes second because world_ is a context of this isolate and must not outlive it. Assigning
    // the new isolate over the old one without this reset would have both alive while Create runs.
    isolate_.reset();
    ScriptBudget budget;
    budget.run_time_limit = run_time_limit;
    isolate_ = ScriptIsolate::Create(budget);
    ASSERT_TRUE(isolate_);
    // The sink keeps a raw pointer to console_ and appends the text of a message alone. Messages
    // pile up across pages, as OpenPage does not empty the list, so a test that counts them clears
    // console_ first.
    isolate_->set_console_sink(base::BindRepeating(
        [](std::vector<std::string>* console, const ConsoleMessage& message) {
          console->push_back(message.text);
        },
        &console_));
  }

  // A fresh page of its own (document, world and a testing gc()).
  void OpenPage(const std::string& html = kDispatchPage) {
    // The old world was installed over the old document, so it goes before document_ lets go of
    // that document.
    world_.reset();
    document_ = dom::ParseHtmlDocument(html, "https://page.test/");
    // World id 0 is the page's own world; the handler test further down makes an isolated world
    // with id 7 over the same document.
    world_ = ScriptContext::Create(isolate_.get(), 0, "https://page.test");
    ASSERT_TRUE(world_);
    ASSERT_TRUE(DomWorld::Install(world_.get(), document_.get(),
                                  base::SingleThreadTaskRunner::GetCurrentDefault()));
    // No script is running here, so the context is entered by hand before its global is touched.
    // The global is held in a root because defining a function allocates, and an allocation can
    // start a collection that moves objects.
    ContextScope scope(world_.get());
    JS::RootedObject global(isolate_->cx(), world_->global());
    ASSERT_TRUE(world_->DefineFunction(global, "gc", 0, base::BindRepeating(&CollectDuringDispatch)));
  }

  // Turns every outcome into text so that one EXPECT_EQ covers it: an uncaught exception becomes
  // "error: " and its message, and a value that is not a string its debug form. Scripts therefore
  // do best to end in a string, as `String(ran)` does to be compared with "1". A world must be
  // open.
  std::string Run(const std::string& script) {
    ScriptResult result = world_->Execute(script, "page.js");
    if (!result.ok()) {
      return "error: " + result.error->message;
    }
    return result.value.is_string() ? result.value.GetString() : result.value.DebugString();
  }

  // Members are destroyed in reverse order: world_ first, then document_, then isolate_, and
  // console_ after the isolate whose sink points at it. The task environment is declared first so
  // that it outlives them all; OpenPage also needs it in place to ask for the current thread's
  // task runner.
  base::test::TaskEnvironment env_;
  std::vector<std::string> console_;
  std::unique_ptr<ScriptIsolate> isolate_;
  scoped_refptr<dom::Document> document_;
  std::unique_ptr<ScriptContext> world_;
};

TEST_F(EventDispatchTest, EachCaseAgreesWithJsdom) {
  // The page is new for each case because the scripts change it: after the case that calls
  // outer.remove(), the prelude of the next one would find no elements, and listeners left on the
  // window would log again.
  for (const DispatchCase& c : kCases) {
    SCOPED_TRACE(c.name);
    OpenPage();
    EXPECT_EQ(Run(std::string(kDispatchPrelude) + c.script), c.jsdom_result);
  }
}

std::filesystem::path ReferenceDir() {
  return std::filesystem::path(base::test::SourceRoot()) / "platform/renderer/test/js";
}

// Why jsdom cannot run here, or "" when it can.
std::string WhyJsdomIsMissing() {
  // A shell that finds no such command exits with 127, and a node that cannot start with some
  // other nonzero status, so both count as not installed.
  if (system("node --version >/dev/null 2>&1") != 0) {
    return "node is not installed";
  }
  // Looks for the package on disk without loading it. A jsdom that is there but fails to load
  // shows up later, in JsdomResults, through node's exit status.
  if (!std::filesystem::exists(ReferenceDir() / "node_modules/jsdom")) {
    return "jsdom is not installed: run `npm ci` in " + ReferenceDir().string() +
           " (tools/run_all_tests.sh does)";
  }
  return "";
}

// Skips (or fails, where the tools are required) when jsdom cannot run.
#define SKIP_WITHOUT_JSDOM()                                                         \
  do {                                                                               \
    if (!std::filesystem::exists(ReferenceDir() / "package.json")) {                 \
      SKIP_OR_FAIL_WITHOUT_TOOL("the renderer's reference packages are not pinned"); \
    }                                                                                \
    if (const std::string why = WhyJsdomIsMissing(); !why.empty()) {                 \
      SKIP_OR_FAIL_WITHOUT_TOOL(why);                                                \
    }                                                                                \
  } while (0)

// What jsdom answers for `scripts`, each run in a fresh window over the
// cases' page (with its own scripts, event handler attributes among them,
// when `run_scripts`), one line each.
std::vector<std::string> JsdomResults(const std::vector<std::string>& scripts, bool run_scripts) {
  // One file and one node process serve all the scripts: the page and the scripts go into a
  // temporary file, node prints its answers, and line i of the output belongs to scripts[i].
  // Problems are recorded with EXPECT because gtest's ASSERT needs a function that returns void,
  // and this one returns the lines.
  const std::filesystem::path dir = ReferenceDir();
  // mkstemp writes the name it chose over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char path[] = "/tmp/talvex_event_cases_XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  if (fd < 0) {
    return {};
  }
  // From here on the name is enough: the file stays after its descriptor is closed, and the stream
  // below opens it again.
  close(fd);
  {
    // The inner block ends the stream's life, which flushes and closes the file before node reads
    // it.
    std::ofstream cases(path);
    cases << kDispatchPage;
    for (const std::string& script : scripts) {
      // For two scripts the file reads: page, separator, prelude, first script, separator,
      // prelude, second script. The prelude is added here, so callers pass the bare scripts.
      cases << kCaseSeparator << kDispatchPrelude << script;
    }
  }
  // The single quotes let the shell take a source path with spaces as one argument. Node's stderr
  // is dropped, so that output holds answers alone; a crash still shows in the exit status checked
  // below.
  const std::string command = "node '" + (dir / "event_paths.mjs").string() + "' " +
                              (run_scripts ? "--run-scripts " : "") + "'" + path +
                              "' 2>/dev/null";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    size_t n;
    // fread returns 0 at the end of the output as well as on an error. The buffer is not
    // zero-terminated, hence the append by length.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
      output.append(buffer.data(), n);
    }
    // pclose waits for node and returns its wait status, which is 0 when node ended by itself with
    // exit code 0. If popen failed, this check is skipped, the output stays empty and the line
    // count below fails instead.
    EXPECT_EQ(pclose(pipe), 0);
  }
  std::filesystem::remove(path);
  // Spaces and empty lines have to survive the split. The last handler case has a result that
  // starts with a space, and a dropped empty line would move the answers after it to the wrong
  // case.
  std::vector<std::string> lines =
      base::SplitString(output, "\n", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  // At least, and not exactly, as many lines as scripts: output that ends in a newline splits into
  // one more, empty entry, so three answers would give four lines.
  EXPECT_GE(lines.size(), scripts.size()) << output;
  // Cuts such a surplus entry, and fills missing answers with empty strings, so that the caller
  // can index by script number even when the check above has failed.
  lines.resize(scripts.size());
  return lines;
}

// The recorded results are what jsdom answers for the same scripts now.
TEST_F(EventDispatchTest, TheRecordedResultsAreJsdomsOwn) {
  // Kept in the order of the table, since answers are matched to cases by index alone.
  std::vector<std::string> scripts;
  for (const DispatchCase& c : kCases) {
    scripts.push_back(c.script);
  }
  SKIP_WITHOUT_JSDOM();
  // The scripts in kCases set no handler attributes, so jsdom need not run any script that belongs
  // to the page itself.
  std::vector<std::string> lines = JsdomResults(scripts, /*run_scripts=*/false);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(lines[i], kCases[i].jsdom_result);
  }
}

// Event handler attributes (onclick="..."): compiled when first needed,
// in the scope of the element, its form owner and its document, with
// `event`; a false return cancels; the handler's place among the
// listeners; a body's handlers of window events are the window's. Where
// jsdom is wrong, its answer is recorded with the reason.
struct HandlerCase {
  const char* name;
  const char* script;
  // What this engine has to answer, also where jsdom answers otherwise.
  // EventHandlerAttributesAgreeWithJsdom compares with this field alone.
  const char* result;
  // Null means that `result` holds for jsdom too. Entries with three initialisers leave this field
  // and the reason null.
  const char* jsdom_result = nullptr;  // when jsdom differs
  const char* jsdom_is_wrong_because = nullptr;
};

// In the scope case `mark` is set on the input, the form, the document and the window, and the
// handler sees the input's: the innermost scope wins. `fromForm` is 'form' inside the form, but
// the input outside has no form owner, so the name falls through to the window's string. In the
// case about places, a handler set after null is registered anew behind `third`, which gives
// `first third again`. In the body's case onerror has five parameters as the window's handler and
// one as an element's, hence `5 1`.
const HandlerCase kHandlerCases[] = {
    {"a handler attribute runs with `event` and its element as `this`; false cancels a cancelable event",
     R"JS(var log = [];
inner.setAttribute('onclick', "log.push(this.id + ':' + event.type + ':' + (event.currentTarget === this)); return false");
const e = new Event('click', {cancelable: true, bubbles: true});
log.push(inner.dispatchEvent(e), e.defaultPrevented);
const plain = new Event('click');
log.push(inner.dispatchEvent(plain), plain.defaultPrevented);
log.join(' '))JS",
     "inner:click:true false true inner:click:true true false",
     "inner:click:true false true inner:click:true false true",
     "jsdom cancels an event that is not cancelable when its handler returns false; browsers leave it, as preventDefault does"},
    {"the handler's scope: its element, then its form owner, then its document, then the window",
     R"JS(var log = [];
outer.innerHTML = '<form id=f><input id=i onclick="log.push(mark, fromForm, fromDocument, fromWindow, typeof getElementById, tagName)"></form>' +
    '<input id=outside onclick="log.push(typeof fromForm, fromDocument)">';
const form = document.getElementById('f'), input = document.getElementById('i');
window.fromWindow = 'window'; window.fromDocument = 'shadowed'; window.mark = 'shadowed'; window.fromForm = 'window';
document.fromDocument = 'document'; document.mark = 'shadowed';
form.fromForm = 'form'; form.mark = 'shadowed';
input.mark = 'input';
input.dispatchEvent(new Event('click'));
document.getElementById('outside').dispatchEvent(new Event('click'));
log.join(' '))JS",
     "input form document window function INPUT string document"},
    {"the handler is compiled when first read, again after its attribute changes, and none is left when the attribute goes",
     R"JS(var log = [];
inner.setAttribute('onclick', 'return event + 1');
const f = inner.onclick;
log.push(typeof f, f.name, f.length, f(2), inner.onclick === f);
inner.setAttribute('onclick', 'return 2');
log.push(inner.onclick === f, inner.onclick());
inner.removeAttribute('onclick');
log.push(inner.onclick);
inner.onclick = 'not callable';
log.push(inner.onclick, inner.hasAttribute('onclick'));
log.join(' '))JS",
     "function onclick 1 3 true false 2   false"},
    {"the handler keeps the place among the listeners where it was first set; null gives the place up",
     R"JS(var log = [];
inner.addEventListener('click', () => log.push('first'));
inner.setAttribute('onclick', "log.push('attribute')");
inner.addEventListener('click', () => log.push('third'));
inner.dispatchEvent(new Event('click'));
inner.onclick = () => log.push('property');
inner.dispatchEvent(new Event('click'));
inner.onclick = null;
inner.onclick = () => log.push('again');
inner.dispatchEvent(new Event('click'));
inner.setAttribute('onclick', "log.push('attribute again')");
inner.dispatchEvent(new Event('click'));
log.join(' '))JS",
     "first attribute third first property third first third again first third attribute again",
     "first attribute third first property third first again third first attribute again third",
     "jsdom keeps a handler's place when it is set to null; browsers give it up, so that setting one again puts it after the listeners added since"},
    {"a text that does not compile leaves no handler, keeps its place and lets the listeners run",
     R"JS(var log = [];
inner.setAttribute('onclick', 'log.push(');
inner.addEventListener('click', () => log.push('listener'));
inner.dispatchEvent(new Event('click'));
log.push(inner.onclick);
inner.setAttribute('onclick', "log.push('mended')");
inner.dispatchEvent(new Event('click'));
log.join(' '))JS",
     "listener  mended listener"},
    {"markup made by innerHTML and cloned copies carry their handlers, also on elements no script touched",
     R"JS(var log = [];
outer.innerHTML = '<p onclick="log.push(\'p:\' + event.target.id + \':\' + event.eventPhase)"><b id=b onclick="log.push(\'b\')">x</b></p>';
document.getElementById('b').dispatchEvent(new Event('click', {bubbles: true}));
const copy = outer.cloneNode(true);
copy.querySelector('b').dispatchEvent(new Event('click', {bubbles: true}));
log.join(' '))JS",
     "b p:b:3 b p:b:3"},
    {"a body's handlers of window events are the window's; its others stay its own",
     R"JS(var log = [];
document.body.setAttribute('onhashchange', "log.push('hashchange:' + (this === window) + ':' + typeof event)");
document.body.setAttribute('onload', "log.push('load')");
document.body.setAttribute('onclick', "log.push('body click')");
window.dispatchEvent(new Event('hashchange'));
window.dispatchEvent(new Event('load'));
document.body.dispatchEvent(new Event('load'));
document.body.dispatchEvent(new Event('click'));
log.push(typeof window.onhashchange, document.body.onhashchange === window.onhashchange,
         document.body.onload === window.onload, typeof window.onclick, typeof document.body.onclick);
document.body.setAttribute('onerror', 'return 1');
inner.setAttribute('onerror', 'return 1');
log.push(window.onerror.length, inner.onerror.length);
window.onload = null;
log.push(document.body.onload);
log.join(' '))JS",
     "hashchange:true:object load body click function true true object function 5 1 "},
    {"the window's handlers: only callable values, only for their own types, also as bare names",
     R"JS(var log = [];
window.onmessage = 5;
log.push(window.onmessage, 'onclick' in window, 'onhashchange' in document.body, 'onhashchange' in inner);
window.onfoo = () => log.push('not a handler');
onclick = () => log.push('window click');
window.dispatchEvent(new Event('foo'));
window.dispatchEvent(new Event('click'));
log.push(typeof window.onclick);
log.join(' '))JS",
     " true true false window click function"},
};

TEST_F(EventDispatchTest, EventHandlerAttributesAgreeWithJsdom) {
  for (const HandlerCase& c : kHandlerCases) {
    SCOPED_TRACE(c.name);
    OpenPage();
    console_.clear();
    EXPECT_EQ(Run(std::string(kDispatchPrelude) + c.script), c.result);
  }
}

TEST_F(EventDispatchTest, TheRecordedHandlerResultsAreJsdomsOwn) {
  std::vector<std::string> scripts;
  for (const HandlerCase& c : kHandlerCases) {
    scripts.push_back(c.script);
  }
  SKIP_WITHOUT_JSDOM();
  // Handler attributes are what these cases are about, and jsdom compiles them only when it may
  // run the page's scripts, so the flag is true here.
  std::vector<std::string> lines = JsdomResults(scripts, /*run_scripts=*/true);
  for (size_t i = 0; i < std::size(kHandlerCases); ++i) {
    SCOPED_TRACE(kHandlerCases[i].name);
    // Checks the record of jsdom, not this engine. In the first case jsdom's answer ends in `true
    // false true` while `result` ends in `true true false`, and here the former is expected. If a
    // later jsdom comes to agree with browsers, this fails, and the entry can then drop its
    // separate answer.
    EXPECT_EQ(lines[i], kHandlerCases[i].jsdom_result ? kHandlerCases[i].jsdom_result
                                                        : kHandlerCases[i].result);
  }
}

// A handler text that does not compile is the page's error: reported to
// the console when the handler is first needed, not thrown at the script
// that read it. Only the page's own world compiles handler attributes: an
// isolated world's scripts see no handler there (the text is the page's
// code, never to run with an isolated world's powers).
TEST_F(EventDispatchTest, HandlerAttributesCompileInThePagesWorldOnlyAndReportTheirErrors) {
  OpenPage("<!doctype html><body><button id=ok onclick=\"return 'page'\">a</button>"
           "<button id=bad onclick=\"return (\">b</button></body>");
  // Cleared after the page is open, not before. An error reported while the page was being set up
  // would be lost here and the count below would be 0, so the test also shows that the text is
  // compiled on first need.
  console_.clear();
  // The broken handler is needed twice, by the read of bad.onclick and by the click. The read
  // gives null instead of throwing, and the event finds nothing that cancels it, so dispatchEvent
  // returns true although the event is cancelable.
  EXPECT_EQ(Run("const bad = document.getElementById('bad');"
                "[String(bad.onclick), bad.dispatchEvent(new Event('click', {cancelable: true})),"
                " document.getElementById('ok').onclick()].join(' ')"),
            "null true page");
  // One message for two needs: the dispatch does not report again what the read has reported. This
  // is an ASSERT because the check below it reads console_[0].
  ASSERT_EQ(console_.size(), 1u);
  // The engine's own words for `return (` cut short.
  EXPECT_NE(console_[0].find("expected expression"), std::string::npos) << console_[0];

  // This world has the page's isolate and the page's document, so an attribute set in one world is
  // seen in the other, while each has a global of its own. As a local variable it is destroyed
  // before the fixture's document and isolate.
  std::unique_ptr<ScriptContext> isolated =
      ScriptContext::Create(isolate_.get(), 7, "redoze-extension://isolated");
  ASSERT_TRUE(isolated);
  ASSERT_TRUE(DomWorld::Install(isolated.get(), document_.get(),
                                base::SingleThreadTaskRunner::GetCurrentDefault()));
  // Both reads give null, for different attributes: onclick came with the markup and works in the
  // page's world, and onfocus was set by this very script a moment before. String() makes the null
  // visible, as join would write it as an empty string.
  ScriptResult result = isolated->Execute(
      "const ok = document.getElementById('ok'); ok.setAttribute('onfocus', 'return 1');"
      "[String(ok.onclick), String(ok.onfocus)].join(' ')",
      "isolated.js");
  ASSERT_TRUE(result.ok()) << result.error->message;
  EXPECT_EQ(result.value.GetString(), "null null");
  // What the isolated world set as an attribute is the page's handler.
  EXPECT_EQ(Run("String(document.getElementById('ok').onfocus())"), "1");
}

TEST_F(EventDispatchTest, ManyListenersRunOnceEachAndTheirChangesStayBounded) {
  OpenPage();
  // The first event sees 20,000 removals and 40,000 additions on the list it runs from, which
  // grows from 20,000 entries to 40,000. Copying the list at each change would move over a billion
  // entries within the time budget. If the event ran the live list instead, the added functions
  // would be called as well and the first number would be 60,000. The second event finds two added
  // functions for each old listener: 20,000 times 2 is 40,000.
  EXPECT_EQ(Run(std::string(kDispatchPrelude) + R"(
      let calls = 0;
      for (let i = 0; i < 20000; ++i) {
        inner.addEventListener('x', function self() {
          ++calls;
          // Each one removes itself and adds two more: the event runs the
          // copy it took, the next event the new ones.
          inner.removeEventListener('x', self);
          inner.addEventListener('x', () => ++calls);
          inner.addEventListener('x', () => ++calls);
        });
      }
      inner.dispatchEvent(new Event('x'));
      const first = calls;
      calls = 0;
      inner.dispatchEvent(new Event('x'));
      first + ' ' + calls)"),
            "20000 40000");
}

TEST_F(EventDispatchTest, DeepTreesDispatchWithoutANativeFramePerLevel) {
  OpenPage();
  // 1,000,000 levels made natively, 50,000 by script.
  dom::Node* parent = document_->Body();
  for (int i = 0; i < 1000000; ++i) {
    scoped_refptr<dom::Element> child = document_->CreateElement("div");
    ASSERT_TRUE(parent->AppendChild(child));
    // The raw pointer stays valid when child goes out of scope, because the tree holds its own
    // reference to the element just appended.
    parent = child.get();
  }
  // The id on the last element lets the script reach it with one lookup instead of a walk down a
  // million levels.
  parent->AsElement()->SetAttribute("id", "deepest");
  // The path holds 1,000,000 divs, BODY, HTML, document and window: 1,000,004 entries. The divs
  // hang directly from the body, so outer, mid and inner are not among them. The second tree is
  // never put into the document, so its path ends at the section, and `e.target === node` shows
  // that the event started at its innermost element. A dispatch that called itself once per level
  // would run out of native stack on the first tree.
  EXPECT_EQ(Run(R"(
      const log = [];
      document.addEventListener('deep', e => log.push('capture:' + e.eventPhase), true);
      window.addEventListener('deep', e => log.push('bubble:' + e.composedPath().length));
      const deepest = document.getElementById('deepest');
      deepest.dispatchEvent(new Event('deep', {bubbles: true}));
      let node = document.createElement('section');
      const top = node;
      for (let i = 0; i < 50000; ++i) { node = node.appendChild(document.createElement('i')); }
      top.addEventListener('up', e => log.push('detached top:' + (e.target === node)));
      node.dispatchEvent(new Event('up', {bubbles: true}));
      log.join(' '))"),
            "capture:1 bubble:1000004 detached top:true");
}

// Through a shadow tree, with a relatedTarget deep in it too: still one
// step per level (each step asking for its tree's root would not end).
TEST_F(EventDispatchTest, DeepShadowTreesDispatchInOneStepPerLevel) {
  OpenPage();
  // The host stands in the document and the long chain hangs from its shadow root, so an event
  // from the deepest element has to leave the shadow tree before it can reach the host and the
  // document.
  scoped_refptr<dom::Element> host = document_->CreateElement("div");
  ASSERT_TRUE(document_->Body()->AppendChild(host));
  host->AttachShadowRoot(dom::CreateDocumentFragment(document_.get()));
  dom::Node* parent = host->shadow_root();
  dom::Node* halfway = nullptr;
  for (int i = 0; i < 1000000; ++i) {
    scoped_refptr<dom::Element> child = document_->CreateElement("div");
    ASSERT_TRUE(parent->AppendChild(child));
    parent = child.get();
    // Counting starts at 0, so this is the 500,001st element of the chain: an ancestor of the
    // deepest one, in the same shadow tree. It serves both as a listener's element and as a
    // relatedTarget.
    if (i == 500000) {
      halfway = parent;
    }
  }
  {
    // Lookups on the document do not reach into a shadow tree, so the three nodes are handed to
    // the script as properties of the global. This happens outside any script, hence the scope.
    ContextScope scope(world_.get());
    JSContext* cx = isolate_->cx();
    DomWorld* world = DomWorld::FromContext(world_.get());
    JS::RootedObject global(cx, world_->global());
    for (const auto& [name, node] : {std::pair<const char*, dom::Node*>{"host", host.get()},
                                     {"halfway", halfway},
                                     {"deepest", parent}}) {
      // The wrapper goes straight into a root, because JS_DefineProperty may allocate and so
      // collect garbage before the global holds the object.
      JS::RootedValue wrapper(cx, JS::ObjectValue(*world->Wrap(node)));
      ASSERT_TRUE(JS_DefineProperty(cx, global, name, wrapper, JSPROP_ENUMERATE));
    }
  }
  // With halfway as relatedTarget, both ends of the first event lie in one shadow tree. Seen from
  // outside, target and relatedTarget would both be the host, so the event stays inside and logs
  // `inside:true` alone. The second one relates to the body, outside the tree, so it goes on to
  // the host and the document. `composed` is what lets it cross the shadow root. Afterwards its
  // target reads as the host, which keeps the inner element hidden from the outside.
  EXPECT_EQ(Run(R"(
      const log = [];
      host.addEventListener('mouseover', e => log.push('host'));
      halfway.addEventListener('mouseover', e => log.push('inside:' + (e.relatedTarget === halfway)));
      document.addEventListener('mouseover', e => log.push('document'));
      deepest.dispatchEvent(new MouseEvent('mouseover', {bubbles: true, composed: true, relatedTarget: halfway}));
      const other = new MouseEvent('mouseover', {bubbles: true, composed: true, relatedTarget: document.body});
      deepest.dispatchEvent(other);
      log.push(other.target === host, other.relatedTarget === document.body);
      log.join(' '))"),
            "inside:true inside:false host document true true");
}

TEST_F(EventDispatchTest, AListenerThatTakesTheTreeApartLeavesThePathWhole) {
  OpenPage();
  // The path is settled before the first listener runs. Removing the root element in the
  // document's capturing listener therefore does not shorten it, and inner, mid and outer still
  // get the event, in bubbling order. The script holds these three through its constants, but not
  // HTML and BODY, whose wrappers may be collected while the event has yet to pass them. The path
  // itself has to keep what it needs alive. At the end the document has no root element, and inner
  // is no longer connected.
  EXPECT_EQ(Run(std::string(kDispatchPrelude) + R"(
      const log = [];
      document.addEventListener('x', () => {
        // The whole tree goes, and every wrapper no script holds with it.
        document.documentElement.remove();
        gc();
      }, true);
      (() => {
        const name = e => e.currentTarget.id || e.currentTarget.nodeName;
        for (const t of [inner, mid, outer]) t.addEventListener('x', e => { gc(); log.push(name(e)); });
      })();
      inner.dispatchEvent(new Event('x', {bubbles: true}));
      gc();
      log.push(document.documentElement === null, inner.isConnected);
      log.join(' '))"),
            "inner mid outer true false");
}

TEST_F(EventDispatchTest, DispatchesWithoutEndStopAtTheStackLimit) {
  OpenPage();
  // The listener dispatches a new event to its own target, so the calls nest until the engine's
  // stack check throws in the innermost one. Dispatch reports a listener's exception and returns
  // normally, so the listeners further out end without an error and the outermost catch has
  // nothing to catch: `none`. How deep the nesting gets depends on the stack size, so the script
  // asks for no more than a depth above 10.
  EXPECT_EQ(Run(std::string(kDispatchPrelude) + R"(
      let depth = 0;
      inner.addEventListener('x', () => { ++depth; inner.dispatchEvent(new Event('x')); });
      let caught = 'none';
      try { inner.dispatchEvent(new Event('x')); } catch (e) { caught = e.name; }
      (depth > 10) + ' ' + caught)"),
            "true none");
  // The listeners' errors were reported, and the page goes on.
  EXPECT_FALSE(console_.empty());
  // A plain script must work afterwards, which it would not if the stack error were still pending
  // on the context.
  EXPECT_EQ(Run("'next'"), "next");
}

TEST_F(EventDispatchTest, AListenerStoppedByTheBudgetEndsItsDispatch) {
  // Replaces the engine from SetUp and its 30-second limit by one with a second. The page is
  // opened after this, since MakeIsolate drops the world.
  MakeIsolate(std::chrono::milliseconds(1000));
  OpenPage();
  // A listener counts itself before its endless loop, so `ran` tells how many were started; none
  // of them can finish. It is declared with `var` at the top level, where the later scripts of
  // this page can read it. The counts below mean nothing if this setup failed, hence the ASSERT.
  ASSERT_EQ(Run(std::string(kDispatchPrelude) + R"(
      var ran = 0;
      for (let i = 0; i < 50; ++i) { window.addEventListener('load', () => { ++ran; for (;;) {} }); }
      for (let i = 0; i < 50; ++i) { inner.addEventListener('x', () => { ++ran; for (;;) {} }); }
      'ready')"),
            "ready");
  // Fired by the browser: the first listener is stopped, the rest do not
  // run (each would have had a budget of its own).
  DomWorld::FromContext(world_.get())->DispatchEvent(nullptr, "load");
  // The nullptr target stands for the window, where the 50 load listeners are. With a one-second
  // budget for each, running them all would take some 50 seconds.
  EXPECT_EQ(Run("String(ran)"), "1");
  // Dispatched by script: the script that dispatched is stopped as well,
  // beyond its own try.
  ScriptResult stopped =
      world_->Execute("try { inner.dispatchEvent(new Event('x')) } catch (e) {} 'caught'", "x.js");
  // Running out of time is no exception that `catch` can take, so neither the catch block nor the
  // final 'caught' is reached, and the whole script has an error instead of a value. The ASSERT
  // guards the read of that error below.
  ASSERT_FALSE(stopped.ok());
  EXPECT_EQ(stopped.error->termination, Termination::kTimeBudget);
  // One listener was started by the load event and one by the event at inner: 1 + 1 is 2. The
  // other 49 on inner were not started, just as on the window.
  EXPECT_EQ(Run("String(ran)"), "2");
}

// Events the browser fires are trusted and take the same path: the
// document's DOMContentLoaded bubbles to the window; a load event at an
// element does not reach it.
TEST_F(EventDispatchTest, BrowserEventsAreTrustedAndTakeThePath) {
  OpenPage();
  // The window's load listener is a capturing one on purpose of the check: the capturing phase
  // also takes place for events that do not bubble, so this listener would hear inner's load event
  // if the window were on its path.
  ASSERT_EQ(Run(std::string(kDispatchPrelude) + R"(
      var log = [];
      window.addEventListener('DOMContentLoaded', e => log.push('window-capture:' + e.isTrusted + ':' + e.eventPhase), true);
      window.addEventListener('DOMContentLoaded', e => log.push('window-bubble:' + e.eventPhase));
      window.addEventListener('load', e => log.push('window-load:' + (e.target === window)), true);
      inner.addEventListener('load', e => log.push('inner-load:' + e.isTrusted + ':' + e.bubbles));
      'ready')"),
            "ready");
  DomWorld* world = DomWorld::FromContext(world_.get());
  // The target is the document, so the window is met on the way down in phase 1 and on the way up
  // in phase 3, but not as a target in phase 2.
  world->DispatchEvent(document_.get(), "DOMContentLoaded");
  // Logs `inner-load` and no `window-load:false`: for a load event at an element the window is
  // left out of the path altogether, not merely out of the bubbling.
  world->DispatchEvent(document_->GetElementById("inner"), "load");
  // Here the window is the target itself, so its listener runs and logs `window-load:true`.
  world->DispatchEvent(nullptr, "load");
  EXPECT_EQ(Run("log.join(' ')"),
            "window-capture:true:1 window-bubble:3 inner-load:true:false window-load:true");
  // An event that a script makes and dispatches is not trusted, even in a page that has just
  // received trusted ones. The flag is read after the dispatch, so dispatching does not turn it on
  // either.
  EXPECT_EQ(Run("const e = new Event('x'); inner.dispatchEvent(e); String(e.isTrusted)"), "false");
}

}  // namespace
}  // namespace script
