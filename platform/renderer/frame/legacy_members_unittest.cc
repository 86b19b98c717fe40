// Members old and new pages read back, in a page through the frame's real
// objects, against the reference DOM: each row runs in jsdom and in our
// renderer, and its outcome (its value as a string, or "throw:" and the
// error's name) must be jsdom's. They are the answers a page finds wrong
// only when it compares: an enumerated attribute's keyword, a focusable
// summary, a textarea's newlines, the legacy window.event, an event made by
// createEvent and never initialised, isTrusted as each event's own.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

constexpr char kHelpers[] = R"(
const attempt = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };
)";

class LegacyMembersTest : public JsdomRowsTest<kHelpers> {};

TEST_F(LegacyMembersTest, ReflectionsAndValuesAsTheReferenceDomGivesThem) {
  ExpectRowsAsJsdomHasThem({
      // dir is limited to its keywords, any case in; "" for others.
      "(() => { const e = document.createElement('p'); const seen = [];"
      " for (const v of ['RTL', 'ltr', 'Auto', 'bogus', '']) { e.setAttribute('dir', v);"
      " seen.push(e.dir); } e.dir = 'sideways'; seen.push(e.dir, e.getAttribute('dir'));"
      " return seen.join(); })()",
      // A summary takes focus only as its details' summary.
      "(() => { const d = document.createElement('details'); d.innerHTML ="
      " '<summary>a</summary><summary>b</summary>'; const lone ="
      " document.createElement('summary'); return [d.children[0].tabIndex,"
      " d.children[1].tabIndex, lone.tabIndex, document.createElement('a').tabIndex].join(); })()",
      // A textarea's value is its raw value with CR LF and CR as LF.
      "(() => { const t = document.createElement('textarea'); t.value = 'a\\r\\nb\\rc\\n';"
      " const typed = JSON.stringify(t.value); const u = document.createElement('textarea');"
      " u.textContent = 'x\\ry'; return [typed, t.textLength, JSON.stringify(u.value),"
      " u.textLength].join(); })()",
      "['xmp', 'listing', 'pre', 'plaintext'].map(t =>"
      " document.createElement(t).constructor.name).join()",
      // An XML document is never in quirks mode.
      "[document.implementation.createDocument('urn:x', 'r', null).compatMode,"
      " document.implementation.createDocument(null, '', null).compatMode,"
      " document.implementation.createHTMLDocument('t').compatMode].join()",
  }, "<!DOCTYPE html><body></body>");
}

TEST_F(LegacyMembersTest, EventsAsTheReferenceDomDispatchesThem) {
  ExpectRowsAsJsdomHasThem({
      // An event createEvent made is sent only once its init method ran.
      "(() => { const e = document.createEvent('Event'); const r ="
      " [attempt(() => document.body.dispatchEvent(e))]; e.initEvent('x', true, true);"
      " r.push(attempt(() => document.body.dispatchEvent(e)), e.type); return r.join(); })()",
      "attempt(() => document.body.dispatchEvent(document.createEvent('MouseEvents')))",
      // window.event is the event while its listener runs, the outer one
      // again after a nested dispatch, and undefined between.
      "(() => { const seen = []; const b = document.body;"
      " b.addEventListener('outer', () => { seen.push(window.event.type);"
      " b.dispatchEvent(new Event('inner')); seen.push(window.event.type); });"
      " b.addEventListener('inner', e => seen.push(window.event === e));"
      " b.dispatchEvent(new Event('outer')); seen.push(String(window.event));"
      " return seen.join(); })()",
      "(() => { const d = Object.getOwnPropertyDescriptor(window, 'event');"
      " window.event = 5; return [typeof d.get, d.configurable, window.event].join(); })()",
      // isTrusted is each event's own, unforgeable.
      "(() => { const e = new MouseEvent('x'); const d ="
      " Object.getOwnPropertyDescriptor(e, 'isTrusted'); return [typeof d.get, d.configurable,"
      " d.enumerable, 'isTrusted' in Event.prototype, delete e.isTrusted, e.isTrusted,"
      " Object.getOwnPropertyNames(new CustomEvent('c')).join('/')].join(); })()",
  }, "<!DOCTYPE html><body></body>");
}

}  // namespace
}  // namespace content
