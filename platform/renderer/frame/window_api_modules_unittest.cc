// The window's smaller APIs as their IDL modules declare them: each
// interface is on the window with its prototype and class string, its
// members check `this` and convert their arguments in the generated glue,
// and the implementations' own refusals follow. Each table row is an
// expression a page evaluates and the text of its value ("throw:" and the
// error's name when it throws).
#include <string>

#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// Runs page script in a committed document and compares the text of what it gives with an expected
// string. Synchronous behaviour goes through tables handed to ExpectEachExpression, with a prelude
// of script helpers; promises go through SettledOutcomes. What arrives from a task is left in
// window globals by one EvaluateString and read back by later ones. That makes the page in site_
// the state shared by the steps of a test, so their order matters. gtest builds a new fixture for
// each test, so globals, listeners and observers do not carry over from one test to the next.
class WindowApiModulesTest : public testing::Test {
 protected:
  // The fatal ASSERT forms matter here: gtest skips the test body when SetUp fails fatally, so no
  // table is run against a renderer that did not start or a page that was not committed.
  void SetUp() override {
    ASSERT_TRUE(site_.started());
    // The document has to be there before any row runs: rows in several tests use document.body as
    // a touch target, a pointer capture element or an observed element.
    ASSERT_TRUE(site_.Commit("<!DOCTYPE html><p id=p>text</p>"));
  }

  // Members are built in the order written and destroyed in reverse, so the task environment
  // exists before the renderer is constructed and is still there while it is torn down. Keep it
  // first.
  base::test::TaskEnvironment env_;
  // Handed to site_'s constructor below, so it has to be declared before it; that order also makes
  // the budget outlive the renderer.
  script::ScriptBudget budget_;
  SiteRenderer site_{budget_};
};

// crypto: one Crypto per window; getRandomValues fills an integer typed
// array of at most 65536 bytes in place, randomUUID makes version 4 ids.
TEST_F(WindowApiModulesTest, CryptoIsItsModulesGlue) {
  // Two layers refuse here, and the error's name tells them apart. A plain array or a bare
  // ArrayBuffer is no view, so argument conversion fails with TypeError; a Float32Array or
  // DataView is a view, passes conversion, and is refused with TypeMismatchError, legacy code 17.
  // The limit counts bytes, not elements: 16385 Uint32 elements are 65540 bytes and fail, while
  // 65536 Uint8 elements are exactly at the limit and pass. The subarray(2, 4) row checks that
  // bytes outside the view stay 0. Rows that expect nonzero data use arrays large enough that an
  // all-zero fill is not a practical concern.
  const ExpressionCase kCases[] = {
      {"crypto instanceof Crypto && crypto === window.crypto", "true"},
      {"Object.prototype.toString.call(crypto)", "[object Crypto]"},
      {"Object.getPrototypeOf(crypto) === Crypto.prototype", "true"},
      {"Object.getOwnPropertyNames(crypto).length", "0"},
      {"run(() => new Crypto())", "throw:TypeError:Illegal constructor"},
      {"Crypto.prototype.getRandomValues.length + ',' + Crypto.prototype.randomUUID.length",
       "1,0"},
      {"run(() => Crypto.prototype.getRandomValues.call({}, new Uint8Array(4)))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => Crypto.prototype.randomUUID.call(Object.create(crypto)))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => crypto.getRandomValues())", "throw:TypeError"},
      {"run(() => crypto.getRandomValues([1, 2]))", "throw:TypeError"},
      {"run(() => crypto.getRandomValues(new ArrayBuffer(4)))", "throw:TypeError"},
      {"run(() => crypto.getRandomValues(new Float32Array(4)).length)", "throw:TypeMismatchError"},
      {"run(() => crypto.getRandomValues(new Float64Array(4)).length)", "throw:TypeMismatchError"},
      {"run(() => crypto.getRandomValues(new DataView(new ArrayBuffer(4))))",
       "throw:TypeMismatchError"},
      {"(() => { try { crypto.getRandomValues(new Float32Array(1)); } catch (e) {"
       " return e instanceof DOMException && e.code === 17; } })()",
       "true"},
      {"run(() => crypto.getRandomValues(new Uint8Array(65537)).length)", "throw:QuotaExceededError"},
      {"run(() => crypto.getRandomValues(new Uint32Array(16385)).length)", "throw:QuotaExceededError"},
      {"(() => { const a = new Uint8Array(65536); return crypto.getRandomValues(a) === a &&"
       " a.some(x => x !== 0); })()",
       "true"},
      {"(() => { const a = new BigInt64Array(2); crypto.getRandomValues(a);"
       " return a[0] !== 0n || a[1] !== 0n; })()",
       "true"},
      {"(() => { const b = new Uint8Array(8); crypto.getRandomValues(b.subarray(2, 4));"
       " return b[0] === 0 && b[1] === 0 && b[4] === 0; })()",
       "true"},
      {"/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/"
       ".test(crypto.randomUUID())",
       "true"},
      {"crypto.randomUUID() !== crypto.randomUUID()", "true"},
  };
  // No row of this table takes an accessor off a prototype, so the prelude goes in as it is,
  // without the getter helper that other tests append.
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

// AbortController and AbortSignal: a signal is an event target of the
// DOM's; the statics convert their arguments (timeout's delay as an
// [EnforceRange] unsigned long long, any()'s list as signals only).
TEST_F(WindowApiModulesTest, AbortControllerAndSignalAreTheirModulesGlue) {
  // The delay rows sit on both sides of the [EnforceRange] bound: 2 ** 53 - 1 is accepted, while 2
  // ** 53, -1 and NaN throw instead of wrapping or becoming 0. An abort happens once: after
  // abort(7), abort(8) leaves the reason at 7, and a second abort() fires no second event. The
  // reason is thrown as it is, so throwing the string 'why', which has no name property, reads
  // "throw:undefined". any() takes any iterable, hence the Set row, and starts out aborted if a
  // source already is, with that source's reason, 3 in the row.
  const ExpressionCase kCases[] = {
      {"new AbortController().signal instanceof AbortSignal", "true"},
      {"Object.getPrototypeOf(AbortSignal.prototype) === EventTarget.prototype", "true"},
      {"Object.getPrototypeOf(AbortSignal) === EventTarget", "true"},
      {"new AbortController().signal instanceof EventTarget", "true"},
      {"Object.prototype.toString.call(new AbortController())", "[object AbortController]"},
      {"Object.prototype.toString.call(AbortSignal.abort())", "[object AbortSignal]"},
      {"(() => { const c = new AbortController(); return c.signal === c.signal; })()", "true"},
      {"Object.getOwnPropertyNames(new AbortController()).length", "0"},
      {"run(() => AbortController())", "throw:TypeError"},
      {"run(() => new AbortSignal())", "throw:TypeError:Illegal constructor"},
      {"run(() => AbortController.prototype.abort.call({}))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(AbortController, 'signal').call(AbortSignal.abort()))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(AbortSignal, 'aborted').call(new EventTarget()))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => AbortSignal.prototype.throwIfAborted.call(new AbortController()))",
       "throw:TypeError:Illegal invocation"},
      {"(() => { class Mine extends AbortController {} const c = new Mine();"
       " return c instanceof Mine && c.signal.aborted === false; })()",
       "true"},
      {"(() => { const c = new AbortController(); c.abort();"
       " return c.signal.aborted + ' ' + c.signal.reason.name; })()",
       "true AbortError"},
      {"(() => { const c = new AbortController(); c.abort(7); c.abort(8);"
       " return c.signal.reason; })()",
       "7"},
      {"run(() => AbortSignal.abort('why').throwIfAborted())", "throw:undefined"},
      {"run(() => new AbortController().signal.throwIfAborted())", "undefined"},
      // Listeners are the DOM's, and the handler runs first.
      {"(() => { const c = new AbortController(), seen = []; c.signal.onabort = e => seen.push("
       "'h' + (e instanceof Event) + e.type + (e.target === c.signal));"
       " c.signal.addEventListener('abort', () => seen.push('l'));"
       " c.abort(); c.abort(); return seen.join(); })()",
       "htrueaborttrue,l"},
      {"(() => { const s = new AbortController().signal; s.onabort = 5; return s.onabort; })()",
       "null"},
      {"run(() => AbortSignal.timeout())", "throw:TypeError"},
      {"run(() => AbortSignal.timeout(-1))", "throw:TypeError"},
      {"run(() => AbortSignal.timeout(NaN))", "throw:TypeError"},
      {"run(() => AbortSignal.timeout(2 ** 53))", "throw:TypeError"},
      {"AbortSignal.timeout(2 ** 53 - 1).aborted", "false"},
      {"run(() => AbortSignal.any())", "throw:TypeError"},
      {"run(() => AbortSignal.any(5))", "throw:TypeError"},
      {"(() => { try { AbortSignal.any([new EventTarget()]); } catch (e) { return e.message; } })()",
       "Failed to execute 'any' on 'AbortSignal': parameter 1 has an item that is not of type "
       "'AbortSignal'."},
      {"run(() => AbortSignal.any([AbortSignal.abort(), {}]))", "throw:TypeError"},
      {"AbortSignal.any([]).aborted", "false"},
      {"AbortSignal.any([new AbortController().signal, AbortSignal.abort(3)]).reason", "3"},
      {"(() => { const c = new AbortController(); const any = AbortSignal.any("
       "new Set([c.signal])); c.abort(4); return any.aborted + ' ' + any.reason; })()",
       "true 4"},
  };
  // getter returns the accessor function itself, so that a row can call it on an object of another
  // interface. Reading the property through an instance would supply the right `this` and never
  // reach the check that gives "Illegal invocation".
  ExpectEachExpression(site_, std::string(kSurfacePrelude) +
                                  "const getter = (I, name) =>"
                                  " Object.getOwnPropertyDescriptor(I.prototype, name).get;",
                       kCases);
}

// AbortSignal.timeout aborts its signal with a TimeoutError from a task.
TEST_F(WindowApiModulesTest, ATimeoutSignalAbortsFromATask) {
  // The signal is kept on window because later evaluations have to find it again. Even with a
  // delay of 0 it must still read as not aborted at the end of this script: the abort comes from a
  // task, so a listener added in the same script cannot miss the event.
  EXPECT_EQ(site_.EvaluateString("window.timed = AbortSignal.timeout(0);"
                                 "timed.addEventListener('abort', () => { window.heard = true; });"
                                 "String(timed.aborted)"),
            "false");
  std::string outcome;
  // Polls instead of waiting a fixed time: up to 200 turns of 5 ms, about a second of sleeping,
  // and it stops as soon as the expected text is seen.
  for (int i = 0; i < 200 && outcome != "true TimeoutError"; ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(5));
    // Until the abort this reads "undefined undefined", since neither window.heard nor the reason
    // is set. The loop's text needs both halves, so it shows that the listener ran and that the
    // reason is a TimeoutError.
    outcome = site_.EvaluateString("window.heard + ' ' + (timed.reason && timed.reason.name)");
  }
  // Compared again after the loop, because the loop may also end by running out of turns; the
  // failure then prints the last text seen.
  EXPECT_EQ(outcome, "true TimeoutError");
}

// Blob, File and FileReader: the parts are converted by the glue (a
// blob, a buffer, else a string made well-formed), the options as their
// dictionaries, and the reader reads only blobs.
TEST_F(WindowApiModulesTest, BlobFileAndFileReaderAreTheirModulesGlue) {
  // Sizes are counts of UTF-8 bytes. The mixed parts give 2 for 'ab', 2 for the array, 2 for the
  // inner blob, 1 for 5 as "5" and 1 for the object's 'x', 8 in all. With native endings
  // "a\r\nb\rc" becomes "a\nb\nc", 5 bytes; by default "a\r\nb" keeps its 4. Of the six bytes
  // 'abcdef', slice(-2) counts from the end, slice(4, 2) is empty rather than an error, and bounds
  // of -1e20 and 1e20 are clamped to the whole. A type is lowercased, or emptied when it holds a
  // character outside printable ASCII.
  const ExpressionCase kCases[] = {
      {"new Blob() instanceof Blob && new File([], 'a') instanceof Blob", "true"},
      {"Object.getPrototypeOf(File.prototype) === Blob.prototype && Object.getPrototypeOf(File) === Blob",
       "true"},
      {"Object.getPrototypeOf(FileReader.prototype) === EventTarget.prototype", "true"},
      {"[Object.prototype.toString.call(new Blob()), Object.prototype.toString.call(new File([], 'f')),"
       " Object.prototype.toString.call(new FileReader())].join()",
       "[object Blob],[object File],[object FileReader]"},
      {"[Blob.length, File.length, FileReader.length, Blob.prototype.slice.length].join()", "0,2,0,0"},
      {"Object.getOwnPropertyNames(new File([], 'f')).length", "0"},
      {"run(() => Blob())", "throw:TypeError"},
      {"run(() => getter(Blob, 'size').call({}))", "throw:TypeError:Illegal invocation"},
      {"run(() => getter(File, 'name').call(new Blob()))", "throw:TypeError:Illegal invocation"},
      {"run(() => Blob.prototype.slice.call(new FileReader()))", "throw:TypeError:Illegal invocation"},
      {"run(() => FileReader.prototype.abort.call(new Blob()))", "throw:TypeError:Illegal invocation"},
      {"run(() => new Blob(5))", "throw:TypeError"},
      {"run(() => new Blob('ab'))", "throw:TypeError"},
      {"run(() => new Blob([Symbol()]))", "throw:TypeError"},
      {"run(() => new Blob([], 5))", "throw:TypeError"},
      {"run(() => new Blob([], {endings: 'windows'}))", "throw:TypeError"},
      {"run(() => new File(['a']))", "throw:TypeError"},
      {"run(() => new File(['a'], Symbol()))", "throw:TypeError"},
      {"run(() => new File(['a'], 'f', {lastModified: 2n}))", "throw:TypeError"},
      // A lone surrogate is U+FFFD, three bytes (it threw a URIError).
      {"new Blob(['\\uD800']).size", "3"},
      {"new Blob(['ab', new Uint8Array([1, 2]), new Blob(['cd']), 5, {toString: () => 'x'}]).size",
       "8"},
      {"new Blob(new Set(['ab', 'c'])).size", "3"},
      {"new Blob(['a\\r\\nb\\rc'], {endings: 'native'}).size + ' ' + new Blob(['a\\r\\nb']).size",
       "5 4"},
      {"new Blob([], {type: 'Text/HTML'}).type + '|' + new Blob([], {type: 'a\\u00e9'}).type",
       "text/html|"},
      {"(() => { const b = new Blob(['abcdef']); return [b.slice(1, 3).size, b.slice(-2).size,"
       " b.slice(4, 2).size, b.slice(undefined, undefined, 'X/Y').type, b.slice(-1e20, 1e20).size,"
       " b.slice(1) instanceof Blob, b.slice.call(new File(['ab'], 'f'), 1) instanceof File].join(); })()",
       "2,2,0,x/y,6,true,false"},
      {"(() => { const f = new File(['x'], {toString: () => 'n'}, {type: 't/p', lastModified: 7.9});"
       " return [f.name, f.type, f.lastModified, f.size, f.webkitRelativePath === ''].join(); })()",
       "n,t/p,7,1,true"},
      {"Math.abs(new File([], 'f').lastModified - Date.now()) < 60000", "true"},
      {"(() => { class Mine extends Blob {} const b = new Mine(['ab']);"
       " return b instanceof Mine && b.size === 2; })()",
       "true"},
      {"FileReader.EMPTY + FileReader.prototype.LOADING + new FileReader().DONE", "3"},
      {"(() => { const r = new FileReader(); return [r.readyState, r.result, r.error].join(); })()",
       "0,,"},
      {"run(() => new FileReader().readAsText())", "throw:TypeError"},
      {"run(() => new FileReader().readAsText('abc'))", "throw:TypeError"},
      {"run(() => new FileReader().readAsArrayBuffer({size: 1}))", "throw:TypeError"},
      {"run(() => new FileReader().readAsText(new Blob(), Symbol()))", "throw:TypeError"},
      {"(() => { const r = new FileReader(); r.readAsText(new Blob(['a']));"
       " try { r.readAsDataURL(new Blob()); } catch (e) { return r.readyState + e.name; } })()",
       "1InvalidStateError"},
      {"(() => { const r = new FileReader(); r.onload = 5; return r.onload; })()", "null"},
      {"URL.createObjectURL(new File(['a'], 'f')).startsWith('blob:')", "true"},
      {"run(() => URL.createObjectURL({}))", "throw:TypeError"},
  };
  // getter looks only at the interface's own prototype, so a row must name the interface that
  // declares the member: 'size' is asked of Blob, not of File. For an inherited name the
  // descriptor would be undefined and the row would fail with an unrelated TypeError.
  ExpectEachExpression(site_, std::string(kSurfacePrelude) +
                                  "const getter = (I, name) =>"
                                  " Object.getOwnPropertyDescriptor(I.prototype, name).get;",
                       kCases);
  // What a read or a blob's promise gives, once settled; invalid UTF-8 is
  // read as replacement characters (text() gave the bytes as they were).
  const std::string read =
      "(how, blob) => new Promise((resolve, reject) => { const r = new FileReader(), seen = [];"
      " for (const type of ['loadstart', 'progress', 'load'])"
      "   r.addEventListener(type, e => seen.push(type + (e instanceof ProgressEvent ? e.loaded : '?')));"
      " r.onloadend = () => resolve(seen.join(' ') + ' ' + r.readyState + ' ' +"
      "   (r.result instanceof ArrayBuffer ? 'buffer' + r.result.byteLength : r.result));"
      " r[how](blob); })";
  EXPECT_EQ(SettledOutcomes(site_,
                            "[() => (" + read + ")('readAsText', new Blob(['h\\u00e9'])),"
                            " () => (" + read + ")('readAsArrayBuffer', new Blob(['abc'])),"
                            " () => (" + read + ")('readAsDataURL', new Blob(['hi'], {type: 'a/b'})),"
                            " () => (" + read + ")('readAsBinaryString', new Blob([new Uint8Array([255])])),"
                            " () => new Blob([new Uint8Array([0x68, 0xff, 0x69])]).text(),"
                            " () => new Blob(['\\u00e9']).arrayBuffer().then(b => b.byteLength),"
                            " () => Blob.prototype.text.call({})]",
                            "Illegal invocation"),
            "ok loadstart0 progress3 load3 2 h\xC3\xA9|"
            "ok loadstart0 progress3 load3 2 buffer3|"
            "ok loadstart0 progress2 load2 2 data:a/b;base64,aGk=|"
            "ok loadstart0 progress1 load1 2 \xC3\xBF|"
            "ok h\xEF\xBF\xBDi|"
            "ok 2|"
            "TypeError Illegal invocation");
}

// The screen module's window members: matchMedia's MediaQueryList (an
// event target of the DOM's whose old listener members are its own),
// Touch (its init a dictionary, its type an enum), open(), and
// getScreenDetails' ScreenDetailed, which is a Screen.
TEST_F(WindowApiModulesTest, TheScreenModulesWindowMembersAreItsGlue) {
  // In the listener row the first change event reaches both f and the onchange handler, and after
  // removeListener(f) the second reaches only the handler; addListener(null) adds nothing and does
  // not throw, unlike addListener(5). In the Touch row identifier 3.9 is truncated to 3, while
  // clientY and touchType, not given, come out as 0 and "direct". NaN is refused because the
  // coordinates must be finite. getScreenDetails on a wrong `this` yields a promise, not an
  // exception, so run sees "[object Promise]"; its rejection is checked after the table.
  const ExpressionCase kCases[] = {
      {"matchMedia('(min-width: 1px)') instanceof MediaQueryList", "true"},
      {"Object.getPrototypeOf(MediaQueryList.prototype) === EventTarget.prototype", "true"},
      {"Object.prototype.toString.call(matchMedia(''))", "[object MediaQueryList]"},
      {"[matchMedia('(min-width: 1px)').matches, matchMedia('(max-width: 1px)').matches,"
       " matchMedia({toString: () => 'screen'}).media].join()",
       "true,false,screen"},
      {"run(() => matchMedia())", "throw:TypeError"},
      {"run(() => matchMedia(Symbol()))", "throw:TypeError"},
      {"run(() => matchMedia.call({}, 'x'))", "throw:TypeError:Illegal invocation"},
      {"run(() => new MediaQueryList())", "throw:TypeError:Illegal constructor"},
      {"run(() => getter(MediaQueryList, 'matches').call(new EventTarget()))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => matchMedia('').addListener(5))", "throw:TypeError"},
      {"run(() => matchMedia('').addListener())", "throw:TypeError"},
      {"(() => { const m = matchMedia(''), seen = [], f = e => seen.push(e.type);"
       " m.addListener(f); m.addListener(null); m.onchange = () => seen.push('h');"
       " m.dispatchEvent(new Event('change')); m.removeListener(f);"
       " m.dispatchEvent(new Event('change')); return seen.join(); })()",
       "h,change,h"},
      {"(() => { const t = new Touch({identifier: 3.9, target: document.body, clientX: 1.5,"
       " force: 0.5}); return [t instanceof Touch, t.identifier, t.target === document.body,"
       " t.clientX, t.clientY, t.force, t.touchType, Object.prototype.toString.call(t)].join(); })()",
       "true,3,true,1.5,0,0.5,direct,[object Touch]"},
      {"run(() => new Touch())", "throw:TypeError"},
      {"run(() => new Touch({target: document.body}))", "throw:TypeError"},
      {"run(() => new Touch({identifier: 1}))", "throw:TypeError"},
      {"run(() => new Touch({identifier: 1, target: 5}))", "throw:TypeError"},
      {"run(() => new Touch({identifier: 1, target: window, clientX: NaN}))", "throw:TypeError"},
      {"run(() => new Touch({identifier: 1, target: window, touchType: 'finger'}))",
       "throw:TypeError"},
      {"run(() => Touch({identifier: 1, target: window}))", "throw:TypeError"},
      {"run(() => getter(Touch, 'identifier').call({}))", "throw:TypeError:Illegal invocation"},
      {"run(() => open(Symbol()))", "throw:TypeError"},
      {"run(() => open.call({}, 'about:blank'))", "throw:TypeError:Illegal invocation"},
      {"run(() => getScreenDetails.call({}))", "[object Promise]"},
      {"Object.getPrototypeOf(ScreenDetailed.prototype) === Screen.prototype", "true"},
      {"Object.getPrototypeOf(ScreenDetails.prototype) === EventTarget.prototype", "true"},
      {"run(() => new ScreenDetails())", "throw:TypeError:Illegal constructor"},
      {"run(() => getter(ScreenDetailed, 'label').call(screen))",
       "throw:TypeError:Illegal invocation"},
  };
  // The accessor rows need getter because they pair a member with a near relative: `screen` is a
  // Screen, but not a ScreenDetailed, so the label accessor has to refuse it even though
  // ScreenDetailed derives from Screen.
  ExpectEachExpression(site_, std::string(kSurfacePrelude) +
                                  "const getter = (I, name) =>"
                                  " Object.getOwnPropertyDescriptor(I.prototype, name).get;",
                       kCases);
  // Asked twice, d.screens must be the same frozen array, so a page can compare its entries by
  // identity, as the currentScreen check does. The numbers are those of the headless screen: 1920
  // wide, with 1040 of its height available, and a device pixel ratio of 1. A change to that
  // screen's geometry has to be carried over to this string.
  EXPECT_EQ(SettledOutcomes(site_,
                            "[() => getScreenDetails().then(d => [d instanceof ScreenDetails,"
                            " d.screens === d.screens, Object.isFrozen(d.screens),"
                            " d.currentScreen === d.screens[0], d.currentScreen instanceof Screen,"
                            " d.currentScreen.width, d.currentScreen.availHeight,"
                            " d.currentScreen.isPrimary, d.currentScreen.label,"
                            " d.currentScreen.devicePixelRatio].join()),"
                            " () => getScreenDetails.call({})]",
                            "Illegal invocation"),
            "ok true,true,true,true,true,1920,1040,true,Headless screen,1|"
            "TypeError Illegal invocation");
}

// requestIdleCallback's callback, focus's options and the observers'
// callbacks, targets and options are converted by the glue; the objects
// they hand out are of their interfaces.
TEST_F(WindowApiModulesTest, IdleFocusAndObserversAreTheirModulesGlue) {
  // Thresholds are converted to numbers first and range-checked after: '1' from the Set becomes 1,
  // while 2 and NaN throw RangeError, not TypeError. Two root margins expand to four, so ' 1px
  // 2px ' reads back as "1px 2px 1px 2px". join() prints null and undefined as nothing, which
  // explains the gaps for o.root and for the two pointer calls in ",false,". Pointer ids wrap to
  // 32 bits, so 2 ** 32 + 1 means pointer 1 and is accepted. The created div fails differently
  // from an unknown id, because it is not in the document. takeRecords() empties the queue, hence
  // the final 0.
  const ExpressionCase kCases[] = {
      {"run(() => requestIdleCallback())", "throw:TypeError"},
      {"run(() => requestIdleCallback(5))", "throw:TypeError"},
      {"run(() => requestIdleCallback(() => {}, 5))", "throw:TypeError"},
      {"run(() => requestIdleCallback(() => {}, {timeout: Symbol()}))", "throw:TypeError"},
      {"run(() => requestIdleCallback.call({}, () => {}))", "throw:TypeError:Illegal invocation"},
      {"typeof requestIdleCallback(() => {}, {timeout: 5})", "number"},
      {"run(() => cancelIdleCallback())", "throw:TypeError"},
      {"run(() => new IdleDeadline())", "throw:TypeError:Illegal constructor"},
      {"run(() => IdleDeadline.prototype.timeRemaining.call({}))",
       "throw:TypeError:Illegal invocation"},
      {"(() => { const i = document.createElement('input'); document.body.append(i); i.focus();"
       " return document.activeElement === i; })()",
       "true"},
      {"run(() => document.body.focus(5))", "throw:TypeError"},
      {"run(() => HTMLElement.prototype.focus.call({}))", "throw:TypeError:Illegal invocation"},
      {"run(() => HTMLElement.prototype.blur.call(document.createElementNS("
       "'http://www.w3.org/2000/svg', 'svg')))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => SVGElement.prototype.focus.call(document.body))", "throw:TypeError:Illegal invocation"},
      {"run(() => Document.prototype.hasFocus.call(document.body))", "throw:TypeError:Illegal invocation"},
      {"document.hasFocus()", "true"},
      {"run(() => new IntersectionObserver())", "throw:TypeError"},
      {"run(() => new IntersectionObserver(5))", "throw:TypeError"},
      {"run(() => IntersectionObserver(() => {}))", "throw:TypeError"},
      {"run(() => new IntersectionObserver(() => {}, 5))", "throw:TypeError"},
      {"run(() => new IntersectionObserver(() => {}, {threshold: 2}))", "throw:RangeError"},
      {"run(() => new IntersectionObserver(() => {}, {threshold: [0.5, NaN]}))", "throw:RangeError"},
      {"new IntersectionObserver(() => {}, {threshold: new Set([0.25, '1'])}).thresholds.join()",
       "0.25,1"},
      {"run(() => new IntersectionObserver(() => {}, {rootMargin: Symbol()}))", "throw:TypeError"},
      {"(() => { const o = new IntersectionObserver(() => {}, {threshold: [0, 0.5]});"
       " return [o instanceof IntersectionObserver, o.rootMargin, o.root, o.thresholds.join('/'),"
       " Object.isFrozen(o.thresholds), Object.prototype.toString.call(o)].join(); })()",
       "true,0px 0px 0px 0px,,0/0.5,true,[object IntersectionObserver]"},
      {"new IntersectionObserver(() => {}, {rootMargin: ' 1px  2px '}).rootMargin",
       "1px 2px 1px 2px"},
      {"run(() => new IntersectionObserver(() => {}).observe())", "throw:TypeError"},
      {"run(() => new IntersectionObserver(() => {}).observe(document))", "throw:TypeError"},
      {"run(() => new IntersectionObserver(() => {}).observe({}))", "throw:TypeError"},
      {"run(() => IntersectionObserver.prototype.observe.call(new ResizeObserver(() => {}),"
       " document.body))",
       "throw:TypeError:Illegal invocation"},
      {"(() => { const o = new IntersectionObserver(() => {}); o.observe(document.body);"
       " const [e] = o.takeRecords(); return [e instanceof IntersectionObserverEntry,"
       " e.target === document.body, e.isIntersecting, e.intersectionRatio,"
       " e.boundingClientRect.width, o.takeRecords().length].join(); })()",
       "true,true,true,1,1200,0"},
      // Pointer capture: the mouse is the only active pointer, with no
      // button pressed; any other id is no active pointer.
      {"run(() => document.body.setPointerCapture(0))", "throw:NotFoundError"},
      {"[document.body.setPointerCapture(1), document.body.hasPointerCapture(1),"
       " document.body.releasePointerCapture(1)].join()",
       ",false,"},
      {"run(() => document.body.setPointerCapture(2 ** 32 + 1))", "undefined"},
      {"run(() => document.createElement('div').setPointerCapture(1))", "throw:InvalidStateError"},
      {"run(() => document.body.releasePointerCapture(7))", "throw:NotFoundError"},
      {"run(() => Element.prototype.setPointerCapture.call({}, 1))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => new ResizeObserver())", "throw:TypeError"},
      {"run(() => new ResizeObserver(() => {}).observe(document.body, {box: 'padding-box'}))",
       "throw:TypeError"},
      {"run(() => new ResizeObserver(() => {}).unobserve(5))", "throw:TypeError"},
      {"run(() => new IntersectionObserverEntry())", "throw:TypeError:Illegal constructor"},
      {"(() => { class Mine extends ResizeObserver {} return new Mine(() => {}) instanceof Mine; })()",
       "true"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
  // What the callbacks are given, from the task queue (a timer's: asked
  // until both came).
  std::string outcomes = SettledOutcomes(site_,
                            "[() => new Promise(resolve => requestIdleCallback(function (d) {"
                            "   resolve([d instanceof IdleDeadline, d.didTimeout,"
                            "            d.timeRemaining() <= 50].join()); })),"
                            " () => new Promise(resolve => { const o = new ResizeObserver("
                            "   function (entries, observer) { const [e] = entries;"
                            "     resolve([this === o, observer === o, e instanceof ResizeObserverEntry,"
                            "              e.contentBoxSize[0] instanceof ResizeObserverSize,"
                            "              e.contentBoxSize[0].inlineSize, e.contentRect.height].join()); });"
                            "   o.observe(document.body); })]",
                            "x");
  // The first answer may come before the two callbacks have run. rfind("ok", 0) is 0 only when the
  // text begins with "ok", so this polls until there is a success to compare; a rejection uses up
  // the turns and then shows in the comparison below.
  for (int i = 0; i < 200 && outcomes.rfind("ok", 0) != 0; ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(5));
    // Gives the empty string until both entries are filled, so that a half-finished list is never
    // taken for the result.
    outcomes = site_.EvaluateString("outcomes[0] && outcomes[1] ? outcomes.join('|') : ''");
  }
  // didTimeout is false because the request named no timeout. The body is reported although its
  // height is 0: a width of 1200 is enough to make its size differ from 0 x 0.
  EXPECT_EQ(outcomes, "ok true,false,true|ok true,true,true,true,1200,0");
}

// A resize observer reports each target's boxes as the element geometry
// has them, first when its size is not 0 x 0 and again after a change to
// the document gives its observed box another size.
TEST_F(WindowApiModulesTest, AResizeObserverReportsItsTargetsBoxesAndTheirChangesOfSize) {
  // Two observers watch `a` through different boxes, so a later step can change one box and not
  // the other. The content rect's x and y are the left and top padding, 10 and 5. The border box
  // adds padding and border on both sides: 100 + 20 + 4 = 124 wide and 50 + 10 + 4 = 64 high. The
  // observers and the log are window globals because each later step is a separate evaluation.
  // Everything below builds on this page, hence the ASSERT.
  ASSERT_EQ(site_.EvaluateString(
                "document.body.innerHTML = '<div id=a style=\"width: 100px; height: 50px;"
                " padding: 5px 10px; border: 2px solid\"></div><div id=z style=\"display: none\"></div>';"
                "window.seen = [];"
                "const note = name => entries => { for (const e of entries) { const r = e.contentRect;"
                "  seen.push([name, e.target.id, r.x, r.y, r.width, r.height, e.contentBoxSize[0].inlineSize,"
                "             e.borderBoxSize[0].inlineSize, e.borderBoxSize[0].blockSize,"
                "             r instanceof DOMRectReadOnly].join(' ')); } };"
                "window.content = new ResizeObserver(note('content'));"
                "window.border = new ResizeObserver(note('border'));"
                "content.observe(a); content.observe(z); border.observe(a, {box: 'border-box'}); 'ok'"),
            "ok");
  // What was reported since the step before, in order of observer and target.
  size_t taken = 0;
  // Runs `change` and returns the reports that followed it, `count` of them at least. The wait is
  // for a total of taken + count, yet the slice runs to the end of the log, so a surplus report
  // that has already arrived shows in the text. Sorting makes the order of delivery irrelevant. If
  // the reports do not come within 400 turns of 5 ms, about two seconds, the result is empty and
  // the comparison fails.
  auto reports_after = [&](const std::string& change, size_t count) {
    // The appended 'changed' gives the evaluation a known value whatever the change itself
    // returns, so a change that throws is noticed here and not as a missing report. The first step
    // passes "0", which changes nothing: its reports come from the observe calls.
    EXPECT_EQ(site_.EvaluateString(change + "; 'changed'"), "changed");
    std::string seen;
    for (int i = 0; i < 400; ++i) {
      seen = site_.EvaluateString("seen.length >= " + std::to_string(taken + count) +
                                  " ? seen.slice(" + std::to_string(taken) + ").sort().join(' | ') : ''");
      if (!seen.empty()) {
        break;
      }
      base::PlatformThread::Sleep(base::Milliseconds(5));
    }
    // Moves past this step's reports by the expected count, not by what was seen, so a report that
    // arrives late and unasked for turns up in the next step's text.
    taken += count;
    return seen;
  };
  // The hidden target has no box: not reported.
  EXPECT_EQ(reports_after("0", 2),
            "border a 10 5 100 50 100 124 64 true | content a 10 5 100 50 100 124 64 true");
  // A change that leaves a's size as it was reports nothing of it; the
  // target shown gets its box and is reported.
  EXPECT_EQ(reports_after("a.style.color = 'red'; z.style.display = 'block'", 1),
            "content z 0 0 1200 0 1200 1200 0 true");
  // Width is part of both boxes, so both observers report: the content box is 200 wide and the
  // border box 200 + 20 + 4 = 224.
  EXPECT_EQ(reports_after("a.style.width = '200px'", 2),
            "border a 10 5 200 50 200 224 64 true | content a 10 5 200 50 200 224 64 true");
  // Padding changes the border box only: the content box observer is not told.
  EXPECT_EQ(reports_after("a.style.padding = '0px'", 1), "border a 0 0 200 50 200 204 54 true");
  // Height would change both boxes, so the border observer has to let go of `a` first for a single
  // report to be right. The padding is gone by now, which leaves 10 + 4 = 14 for the border box's
  // height.
  EXPECT_EQ(reports_after("border.unobserve(a); a.style.height = '10px'", 1),
            "content a 0 0 200 10 200 204 14 true");
  // Observed again, a target starts from no size: it is reported at once.
  EXPECT_EQ(reports_after("content.disconnect(); content.observe(a)", 1),
            "content a 0 0 200 10 200 204 14 true");
  // The steps asked for 2 + 1 + 2 + 1 + 1 + 1 = 8 reports. Checking the total also covers the last
  // step, which has no later one to expose a surplus report.
  EXPECT_EQ(site_.EvaluateString("String(seen.length)"), "8");
}

}  // namespace
}  // namespace content
