// The events the browser fires at a page are objects of their interfaces
// (ErrorEvent, PromiseRejectionEvent, HashChangeEvent, ProgressEvent,
// FocusEvent, SubmitEvent, FormDataEvent, PageTransitionEvent, CloseEvent,
// InputEvent, PopStateEvent, Event for the rest)
// with isTrusted true, made and dispatched as they were before any page
// script: a page that replaced the interfaces, dispatchEvent and
// Object.prototype's members first changes none of them. One table of
// pages, each with what its listeners saw.
#include <string>

#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// Every page starts with this: a recorder that writes what an event is
// (by the interfaces as they were), then the page's replacements.
constexpr char kPoisonedStart[] = R"(<script>
window.__log = [];
const tagOf = Object.prototype.toString;
const originals = {};
const kNames = ['Event', 'ErrorEvent', 'PromiseRejectionEvent', 'ProgressEvent', 'CloseEvent',
                'FocusEvent', 'SubmitEvent', 'HashChangeEvent', 'PageTransitionEvent', 'InputEvent',
                'PopStateEvent', 'FormDataEvent'];
for (const name of kNames) { originals[name] = window[name]; }
const note = (e, ...fields) => __log.push([tagOf.call(e), e.type, e.isTrusted,
                                           e instanceof originals.Event, ...fields].map(String).join('|'));
for (const name of kNames) {
  window[name] = function () { __log.push('the page\'s ' + name + ' made one'); return {}; };
}
EventTarget.prototype.dispatchEvent = function () { __log.push('the page\'s dispatchEvent ran'); return true; };
for (const key of ['bubbles', 'cancelable', 'loaded', 'total', 'message', 'relatedTarget', 'submitter',
                   'state', 'formData']) {
  Object.defineProperty(Object.prototype, key, {
    get() { __log.push('the page\'s Object.prototype.' + key + ' was read'); return undefined; },
    configurable: true});
}
</script>)";

// The page's log once it reads `expected`, else as it reads after about a
// second.
std::string LogOnceItReads(SiteRenderer& site, const std::string& expected) {
  std::string log;
  // At most 100 reads, with a 10 ms pause after each that differs. When none matches, the last
  // text read is returned, so the caller's EXPECT_EQ can print it against the expected lines.
  for (int attempt = 0; attempt < 100; ++attempt) {
    log = site.EvaluateString("__log.join('\\n')");
    if (log == expected) {
      break;
    }
    // Events such as hashchange or the end of a request come from tasks that run after the page's
    // script, so a short log is not yet a wrong one.
    base::PlatformThread::Sleep(base::Milliseconds(10));
  }
  return log;
}

class TrustedEventsTest : public testing::Test {
 protected:
  // A member of the fixture, so it is there before a test body makes its SiteRenderer and goes
  // only after the body's locals have gone.
  base::test::TaskEnvironment env_;
};

// Each log line made by note() reads tag|type|isTrusted|instanceof Event, then the row's own
// fields, so "[object Event]|load|true|true" is a trusted load event with none. The page's
// replacements write to the same log: an event built with the page's constructor, or a member read
// through Object.prototype, would add a line and the exact comparison would fail.
TEST_F(TrustedEventsTest, TheBrowsersEventsAreTrustedObjectsOfTheirInterfaces) {
  const struct {
    const char* name;
    // Shares the global scope of the poisoned start, so it may use note, originals and __log, but
    // a top-level const or let that reuses one of the start's names (tagOf, originals, kNames,
    // note) would be a syntax error and its script would not run.
    const char* page;  // after the poisoned start
    // In the focus row the listeners capture at the document, because focus and blur do not
    // bubble; moving from a to b logs blur and focusout on a with b as the related target, then
    // focus and focusin on b with a. In the form data row the listener sees a,1;b,2, adds c and
    // deletes a, so the caller gets b,2;c,3. Its bare() objects have no prototype, which keeps the
    // poisoned Object.prototype.formData getter out of the log.
    const char* log;   // what the listeners saw, lines joined by "\n"
  } kCases[] = {
      {"an uncaught exception",
       "<script>addEventListener('error', e => { note(e, e.message, e.error.message, e.cancelable);"
       " e.preventDefault(); });</script><script>throw new Error('boom');</script>",
       "[object ErrorEvent]|error|true|true|Error: boom|boom|true"},
      {"a promise rejected with no handler",
       "<script>addEventListener('unhandledrejection', e => { note(e, e.reason, e.promise instanceof"
       " Promise, e.cancelable); e.preventDefault(); }); Promise.reject('no');</script>",
       "[object PromiseRejectionEvent]|unhandledrejection|true|true|no|true|true"},
      {"the fragment's change",
       "<script>addEventListener('hashchange', e => note(e, e.oldURL.endsWith('/page'),"
       " e.newURL.endsWith('#two'))); location.hash = 'two';</script>",
       "[object HashChangeEvent]|hashchange|true|true|true|true"},
      {"a file read",
       "<script>const reader = new FileReader();"
       " for (const t of ['loadstart', 'progress', 'load', 'loadend']) {"
       "   reader.addEventListener(t, e => note(e, e.loaded, e.total, e.lengthComputable)); }"
       " reader.readAsText(new Blob(['hello']));</script>",
       "[object ProgressEvent]|loadstart|true|true|0|5|true\n"
       "[object ProgressEvent]|progress|true|true|5|5|true\n"
       "[object ProgressEvent]|load|true|true|5|5|true\n"
       "[object ProgressEvent]|loadend|true|true|5|5|true"},
      {"a request's progress",
       "<script>const x = new XMLHttpRequest();"
       " for (const t of ['readystatechange', 'loadstart', 'progress', 'load', 'loadend']) {"
       "   x.addEventListener(t, e => note(e, x.readyState, ...(e instanceof originals.ProgressEvent"
       "                                          ? [e.loaded, e.total, e.lengthComputable] : []))); }"
       " x.open('GET', '/six.txt'); x.send();</script>",
       "[object Event]|readystatechange|true|true|1\n"
       "[object ProgressEvent]|loadstart|true|true|1|0|0|false\n"
       "[object Event]|readystatechange|true|true|2\n"
       "[object Event]|readystatechange|true|true|3\n"
       "[object ProgressEvent]|progress|true|true|3|6|6|true\n"
       "[object Event]|readystatechange|true|true|4\n"
       "[object ProgressEvent]|load|true|true|4|6|6|true\n"
       "[object ProgressEvent]|loadend|true|true|4|6|6|true"},
      {"focus moving between fields",
       "<input id=a><input id=b><script>"
       " for (const t of ['focus', 'blur', 'focusin', 'focusout']) {"
       "   document.addEventListener(t, e => note(e, e.target.id, e.relatedTarget && e.relatedTarget.id,"
       "                                          e.bubbles, e.view === window), true); }"
       " document.getElementById('a').focus(); document.getElementById('b').focus();</script>",
       "[object FocusEvent]|focus|true|true|a|null|false|true\n"
       "[object FocusEvent]|focusin|true|true|a|null|true|true\n"
       "[object FocusEvent]|blur|true|true|a|b|false|true\n"
       "[object FocusEvent]|focusout|true|true|a|b|true|true\n"
       "[object FocusEvent]|focus|true|true|b|a|false|true\n"
       "[object FocusEvent]|focusin|true|true|b|a|true|true"},
      {"a form's submission",
       "<form id=f action=/go><button id=s>go</button></form><script>"
       " const f = document.getElementById('f');"
       " f.addEventListener('submit', e => { note(e, e.submitter && e.submitter.id, e.bubbles,"
       "                                          e.cancelable); e.preventDefault(); });"
       " f.requestSubmit(document.getElementById('s')); f.requestSubmit();</script>",
       "[object SubmitEvent]|submit|true|true|s|true|true\n"
       "[object SubmitEvent]|submit|true|true|null|true|true"},
      {"a form's entries built, which its listeners see and change",
       "<form id=f><input name=a value=1><input name=b value=2></form><script>"
       " const f = document.getElementById('f');"
       " f.addEventListener('formdata', e => { let again;"
       "   try { new FormData(f); } catch (x) { again = x.name; }"
       "   note(e, e.bubbles, e.cancelable, e.formData instanceof FormData,"
       "        [...e.formData].join(';'), again);"
       "   e.formData.append('c', '3'); e.formData.delete('a'); });"
       " __log.push([...new FormData(f)].join(';'));"
       " const refused = [];"
       " const bare = fields => Object.assign(Object.create(null), fields);"
       " for (const init of [undefined, bare({}), bare({formData: {}}), bare({formData: f})]) {"
       "   try { new originals.FormDataEvent('formdata', init); } catch (x) { refused.push(x.name); } }"
       " const made = new originals.FormDataEvent('x', bare({formData: new FormData()}));"
       " __log.push(refused.join(), made.formData instanceof FormData, made.isTrusted);</script>",
       "[object FormDataEvent]|formdata|true|true|true|false|true|a,1;b,2|InvalidStateError\n"
       "b,2;c,3\nTypeError,TypeError,TypeError,TypeError\ntrue\nfalse"},
      {"the page's show after its load",
       "<script>addEventListener('load', e => note(e));"
       " addEventListener('pageshow', e => note(e, e.persisted, e.target === window));</script>",
       "[object Event]|load|true|true\n"
       "[object PageTransitionEvent]|pageshow|true|true|false|true"},
      {"an event stream's opening and its end",
       "<script>const es = new EventSource('/stream');"
       " es.addEventListener('open', e => note(e, es.readyState));"
       " es.addEventListener('error', e => { note(e, es.readyState); es.close(); });</script>",
       "[object Event]|open|true|true|1\n[object Event]|error|true|true|0"},
      {"a socket the network drops",
       "<script>const ws = new WebSocket('wss://site.test/socket');"
       " ws.addEventListener('error', e => note(e));"
       " ws.addEventListener('close', e => note(e, e.code, e.wasClean, e.reason === ''));</script>",
       "[object Event]|error|true|true\n[object CloseEvent]|close|true|true|1006|false|true"},
      {"a worker's uncaught exception",
       "<script>const w = new Worker(URL.createObjectURL(new Blob(['throw new Error(\"w\");'])));"
       " w.addEventListener('error', e => { note(e, e.message, e.cancelable); e.preventDefault(); });"
       "</script>",
       "[object ErrorEvent]|error|true|true|Error: w|true"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // Declared before the site that is built with it, so it is destroyed after it. Both are new
    // for each row, so neither a page's replaced globals nor its log reach the next.
    script::ScriptBudget budget;
    SiteRenderer site(budget);
    ASSERT_TRUE(site.started());
    // The length header is what the request row's events count against: loadstart reports
    // 0|0|false before any of the body is in, and progress, load and loadend report 6|6|true for
    // the six bytes.
    site.network().Serve("https://site.test/six.txt", "abcdef", "text/plain",
                         {{"content-length", "6"}});
    // The body ends after one message, and for an event stream the end is an error with readyState
    // 0, since the source means to reconnect. The row closes it in its listener, so no second
    // connection adds lines.
    site.network().Serve("https://site.test/stream", "data: one\n\n", "text/event-stream", {});
    mojom::FrameLoadReportPtr report = site.Commit(
        std::string("<!DOCTYPE html><html><body>") + kPoisonedStart + test.page + "</body></html>");
    ASSERT_TRUE(report);
    EXPECT_EQ(LogOnceItReads(site, test.log), test.log);
  }
}

// Text the user puts in an editable element is an InputEvent of
// insertText with the text as its data, bubbling from the element.
TEST_F(TrustedEventsTest, TextTheUserPutsInIsAnInputEvent) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  // The listener sits on the document rather than on the element, so a line in the log already
  // shows that the event bubbled up from #notes.
  ASSERT_TRUE(site.Commit(std::string("<!DOCTYPE html><html><body>") + kPoisonedStart +
                          "<div id=notes contenteditable>one</div><script>"
                          "document.addEventListener('input', e => note(e, e.target.id, e.data,"
                          " e.inputType, e.isComposing, e.bubbles, e.view === window));"
                          "</script></body></html>"));
  base::test::TestFuture<bool> selected;
  // The selection is reported through a callback, and the test waits for it: ReplaceSelection acts
  // on what is selected, so it must not run before #notes is.
  site.frame()->SelectText("#notes", selected.GetCallback());
  ASSERT_TRUE(selected.Get());
  site.frame()->ReplaceSelection("two");
  std::string log;
  // Unlike LogOnceItReads, this takes the first log that is not empty, right or wrong, and does
  // not sleep between its reads; the comparison below then judges it.
  for (int attempt = 0; attempt < 100 && log.empty(); ++attempt) {
    log = site.EvaluateString("__log.join('\\n')");
  }
  // After the four common fields come the target's id, data, inputType, isComposing, bubbles and
  // whether view is the window. The data is the inserted "two", not the replaced "one".
  EXPECT_EQ(log, "[object InputEvent]|input|true|true|notes|two|insertText|false|true|true");
}

// The browser taking the tab back to an entry of the page's own document
// (history.back() after pushState) fires a PopStateEvent with the entry's
// state, the same object history.state reads, and then hashchange; the
// document then counts its entries from the one it is on.
TEST_F(TrustedEventsTest, AnEntryOfTheDocumentComesBackWithATrustedPopState) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  // Leaves three entries: 0 is /page with no state, 1 is #one with {n: 1} and 2, the current one,
  // is #two with {n: 2}. The listeners are in place before the pushes, so an event fired by
  // pushState would show up as an extra line.
  ASSERT_TRUE(site.Commit(std::string("<!DOCTYPE html><html><body>") + kPoisonedStart +
                          "<script>"
                          "addEventListener('popstate', e => note(e, JSON.stringify(e.state),"
                          " e.state === history.state, e.bubbles, e.cancelable,"
                          " e.hasUAVisualTransition, e.target === window, location.hash));"
                          "addEventListener('hashchange', e => note(e));"
                          "history.pushState({n: 1}, '', '#one');"
                          "history.pushState({n: 2}, '', '#two');"
                          "</script></body></html>"));
  // The browser's word: the first entry again, with no state.
  site.frame()->RestoreSameDocumentEntry("https://site.test/page", /*has_state=*/false, {}, 3,
                                         /*history_index=*/0);
  // The popstate line ends in a bare separator because location.hash is already empty when the
  // listener runs: the address changes before the event fires. The hashchange follows because the
  // restore goes from #two to no fragment.
  const std::string kSeen =
      "[object PopStateEvent]|popstate|true|true|null|true|false|false|false|true|\n"
      "[object HashChangeEvent]|hashchange|true|true";
  EXPECT_EQ(LogOnceItReads(site, kSeen), kSeen);
  // Back on entry 0 of three, the push below drops entries 1 and 2 and adds its own, so the length
  // goes from 3 to 2. Array elements are evaluated left to right, which lets one expression read
  // the length on both sides of the push.
  EXPECT_EQ(site.EvaluateString("String(history.state)"), "null");
  // An entry pushed there takes the place of the two ahead of it; so does
  // one pushed at an entry the browser gives out of range (the last).
  EXPECT_EQ(site.EvaluateString("[history.length, (history.pushState(3, ''), history.length)]"
                                ".join()"),
            "3,2");
  // The page's own pushes left two entries, yet history.length reads 4 after this call: the count
  // comes from the browser's argument, and index 9 lies beyond it.
  site.frame()->RestoreSameDocumentEntry("https://site.test/page", /*has_state=*/false, {}, 4,
                                         /*history_index=*/9);
  // From the last entry there is nothing ahead to drop, so the push only adds: 4 becomes 5.
  EXPECT_EQ(site.EvaluateString("[history.length, (history.pushState(4, ''), history.length)]"
                                ".join()"),
            "4,5");
}

// Moving to another fragment of the document (location.hash, a link)
// fires popstate at once, with the new entry's null state, and hashchange
// as a task; pushState and a fragment already current fire neither. (jsdom
// queues its popstate and gives it an undefined state.)
TEST_F(TrustedEventsTest, AFragmentNavigationFiresPopStateThenHashChange) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  // pushState gives the current entry a state, so the null that popstate reports for #a is the new
  // entry's own. The second assignment of 'a' must add no line. The click waits in a timer, so it
  // comes after this script, and the hashchange for #a is expected before the popstate for #b.
  ASSERT_TRUE(site.Commit(std::string("<!DOCTYPE html><html><body><a id=l href='#b'>b</a>") +
                          kPoisonedStart +
                          "<script>"
                          "addEventListener('popstate', e => note(e,"
                          " JSON.stringify(e.state), String(history.state), location.hash));"
                          "addEventListener('hashchange', e => note(e, e.newURL.split('#')[1]));"
                          "history.pushState({n: 1}, '', '#p');"
                          "location.hash = 'a';"
                          "__log.push('after the setter');"
                          "location.hash = 'a';"
                          "setTimeout(() => document.getElementById('l').click(), 0);"
                          "</script></body></html>"));
  // "after the setter" marks the order: popstate's line comes before it, since the event runs
  // inside the assignment, and hashchange's after it, since that waits for the script to end. Each
  // popstate already reads its own fragment from location.hash.
  const std::string kSeen =
      "[object PopStateEvent]|popstate|true|true|null|null|#a\n"
      "after the setter\n"
      "[object HashChangeEvent]|hashchange|true|true|a\n"
      "[object PopStateEvent]|popstate|true|true|null|null|#b\n"
      "[object HashChangeEvent]|hashchange|true|true|b";
  EXPECT_EQ(LogOnceItReads(site, kSeen), kSeen);
}

// A page's own PromiseRejectionEvent (jsdom has none to compare with):
// its promise is required and an object, its reason any value, kept as
// given.
TEST_F(TrustedEventsTest, APagesPromiseRejectionEventTakesAnObjectAsItsPromise) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  // The first six rows fail for want of a promise that is an object: no init, an init without one,
  // an init that is no dictionary (5), or 5 or null as the promise. The seventh leaves out new. An
  // object with just a then method is accepted, and a null reason stays null while an omitted one
  // reads undefined. The last two rows call a getter on an event of another kind and expect the
  // message too.
  const ExpressionCase kCases[] = {
      {"run(() => new PromiseRejectionEvent('x'))", "throw:TypeError"},
      {"run(() => new PromiseRejectionEvent('x', {}))", "throw:TypeError"},
      {"run(() => new PromiseRejectionEvent('x', null))", "throw:TypeError"},
      {"run(() => new PromiseRejectionEvent('x', 5))", "throw:TypeError"},
      {"run(() => new PromiseRejectionEvent('x', {promise: 5}))", "throw:TypeError"},
      {"run(() => new PromiseRejectionEvent('x', {promise: null}))", "throw:TypeError"},
      {"run(() => PromiseRejectionEvent('x', {promise: p}))", "throw:TypeError"},
      {"[e.promise === p, e.reason, e.isTrusted, e.cancelable, e instanceof Event].join()",
       "true,7,false,true,true"},
      {"new PromiseRejectionEvent('x', {promise: p}).reason", "undefined"},
      {"new PromiseRejectionEvent('x', {promise: {then() {}}, reason: null}).reason", "null"},
      {"Object.prototype.toString.call(e)", "[object PromiseRejectionEvent]"},
      {"[PromiseRejectionEvent.length, Object.getPrototypeOf(PromiseRejectionEvent) === Event]",
       "2,true"},
      {"run(() => Object.getOwnPropertyDescriptor(PromiseRejectionEvent.prototype, 'promise')"
       ".get.call(new ErrorEvent('e')))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => Object.getOwnPropertyDescriptor(PromiseRejectionEvent.prototype, 'reason')"
       ".get.call(new Event('e')))",
       "throw:TypeError:Illegal invocation"},
  };
  // The rows read p and e by name, so both are declared along with the shared prelude. A page's
  // script makes e, so isTrusted is false although cancelable follows the init; reason 7 and the
  // very same promise object come back.
  ExpectEachExpression(site,
                       std::string(kSurfacePrelude) +
                           "const p = Promise.resolve(1);"
                           "const e = new PromiseRejectionEvent('x', {promise: p, reason: 7,"
                           " cancelable: true});",
                       kCases);
}

}  // namespace
}  // namespace content
