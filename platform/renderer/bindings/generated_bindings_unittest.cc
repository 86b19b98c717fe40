// The generated glue of the style, class list, sheet, event, mutation
// observer and window members: each argument is converted as Web IDL says
// (numbers wrapped or truncated, strings through toString, dictionaries
// read in order, sequences from any iterable), and bad values are the
// exceptions pages expect, never a crash or a silent default.
#include <memory>
#include <ostream>
#include <string>

#include "base/task/single_thread_task_runner.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/dom/html_parser.h"

namespace script {
namespace {

constexpr char kPage[] = R"(<html><head></head><body>
  <div id="el" class="a b" style="color: green">x</div>
</body></html>)";

// Runs `expression` in a fresh page and describes what it gave: "ok:" and
// its value, or "throw:" and the exception's name (a DOMException's, or
// the error's constructor).
constexpr char kProbe[] = R"(
  (() => {
    const el = document.getElementById('el');
    const sheet = new CSSStyleSheet();
    try {
      const value = (%s);
      return 'ok:' + String(value);
    } catch (e) {
      return 'throw:' + (e && e.name);
    }
  })()
)";

struct Case {
  const char* expression;
  const char* expected;
};

constexpr Case kCases[] = {
    // unsigned long: truncated, wrapped modulo 2^32; NaN is 0.
    {"el.classList.item(1.9)", "ok:b"},
    {"el.classList.item(4294967297)", "ok:b"},
    {"el.classList.item(-1)", "ok:null"},
    {"el.classList.item(NaN)", "ok:a"},
    {"el.classList.item()", "throw:TypeError"},
    // DOMString: through toString, which may throw.
    {"(el.classList.add({toString() { return 'made'; }}), el.className)", "ok:a b made"},
    {"el.classList.add('x', Symbol())", "throw:TypeError"},
    {"(() => { try { el.classList.add('x', Symbol()); } catch (e) {} return el.className; })()",
     "ok:a b"},
    {"el.classList.add('')", "throw:SyntaxError"},
    {"el.classList.add('a b')", "throw:InvalidCharacterError"},
    // optional boolean: any value is its truth.
    {"el.classList.toggle('c', 0) + ',' + el.classList.toggle('c', {})", "ok:false,true"},
    {"el.classList.replace('a')", "throw:TypeError"},
    {"el.classList.replace('a', 'z') + ',' + el.className", "ok:true,z b"},
    {"el.classList.value = 7, el.className", "ok:7"},
    // [LegacyNullToEmptyString]: null clears, as the empty string does.
    {"(el.style.setProperty('color', null), el.style.cssText)", "ok:"},
    {"(el.style.color = null, el.getAttribute('style'))", "ok:"},
    {"(el.style.backgroundColor = 'red', el.style['background-color'])", "ok:red"},
    {"(el.style.setProperty('color', 'red', 'IMPORTANT'), el.style.getPropertyPriority('color'))",
     "ok:important"},
    {"(el.style.setProperty('color', 'blue', 'bogus'), el.style.color)", "ok:green"},
    {"(el.style.color = '#0000FF', el.style.color + '|' + el.getAttribute('style'))",
     "ok:rgb(0, 0, 255)|color: rgb(0, 0, 255);"},
    {"el.style.removeProperty('color') + '|' + el.style.length", "ok:green|0"},
    {"el.style.setProperty('color')", "throw:TypeError"},
    {"el.style === el.style && el.classList === el.classList", "ok:true"},
    {"el.style instanceof CSSStyleDeclaration && el.classList instanceof DOMTokenList",
     "ok:true"},
    // The computed style reads the cascade and refuses writes.
    {"getComputedStyle(el).color", "ok:rgb(0, 128, 0)"},
    {"getComputedStyle(el).color = 'red'", "throw:NoModificationAllowedError"},
    {"getComputedStyle(el).setProperty('color', 'red')", "throw:NoModificationAllowedError"},
    {"getComputedStyle()", "throw:TypeError"},
    {"getComputedStyle({})", "throw:TypeError"},
    {"getComputedStyle(document.createTextNode('t'))", "throw:TypeError"},
    {"getComputedStyle(el, null).display", "ok:block"},
    // CSSStyleSheet: -1 wraps to 2^32 - 1, past the end.
    {"sheet.insertRule('a { color: red }', -1)", "throw:IndexSizeError"},
    {"sheet.insertRule('a { color: red }', '0') + ',' + sheet.cssRules.length", "ok:0,1"},
    {"sheet.insertRule('not a rule {')", "throw:SyntaxError"},
    {"sheet.deleteRule()", "throw:TypeError"},
    {"sheet.deleteRule(0)", "throw:IndexSizeError"},
    {"CSSStyleSheet()", "throw:TypeError"},
    {"new CSSStyleSheet(5)", "throw:TypeError"},
    // Events: the type is required, the dictionary an object (or
    // nothing), its members read in lexicographic order, each once.
    {"new Event()", "throw:TypeError"},
    {"Event('x')", "throw:TypeError"},
    {"new Event('x', 5)", "throw:TypeError"},
    {"new Event('x', null).bubbles", "ok:false"},
    {"new Event('x', {bubbles: 1, cancelable: ''}).bubbles + ',' + "
     "new Event('x', {bubbles: 1, cancelable: ''}).cancelable",
     "ok:true,false"},
    {"new Event({toString() { return 'made'; }}).type", "ok:made"},
    {"new CustomEvent('x', {detail: {n: 4}}).detail.n", "ok:4"},
    {"new CustomEvent('x').detail", "ok:null"},
    {"(() => { const read = []; new CustomEvent('x', {"
     "get detail() { read.push('detail'); }, get bubbles() { read.push('bubbles'); },"
     "get composed() { read.push('composed'); }, get cancelable() { read.push('cancelable'); }"
     "}); return read.join(); })()",
     "ok:bubbles,cancelable,composed,detail"},
    {"new (class extends CustomEvent {})('x') instanceof Event", "ok:true"},
    {"Event.AT_TARGET + Event.prototype.BUBBLING_PHASE", "ok:5"},
    {"new Event('x').initEvent()", "throw:TypeError"},
    {"Event.prototype.preventDefault.call(document)", "throw:TypeError"},
    {"CSSStyleDeclaration.prototype.getPropertyValue.call({}, 'color')", "throw:TypeError"},
    // UI events: coordinates as doubles (finite), read whole by mouse
    // events and clicks; short wraps; only the window is a view.
    {"new MouseEvent('m', {clientX: 1.9}).clientX", "ok:1"},
    {"new PointerEvent('pointermove', {clientX: 1.5}).clientX", "ok:1.5"},
    {"new PointerEvent('click', {clientX: 1.5}).clientX", "ok:1"},
    {"new MouseEvent('m', {clientX: NaN})", "throw:TypeError"},
    {"new MouseEvent('m', {button: 65537}).button", "ok:1"},
    {"new MouseEvent('m', {screenX: 5.5}).screenX", "ok:5"},
    {"new MouseEvent('m', {view: window}).view === window", "ok:true"},
    {"new MouseEvent('m', {view: {}}).view", "ok:null"},
    {"new KeyboardEvent('keydown', {key: 'a', ctrlKey: 1}).getModifierState('Control')",
     "ok:true"},
    {"new KeyboardEvent('keydown', {key: 'a'}).key + new UIEvent('u', {detail: '3'}).detail",
     "ok:a3"},
    {"(() => { const e = new PointerEvent('x', {bubbles: true});"
     "return e instanceof MouseEvent && e instanceof UIEvent && e instanceof Event && e.bubbles; "
     "})()",
     "ok:true"},
    {"Object.getOwnPropertyDescriptor(MouseEvent.prototype, 'clientX').get.call(new Event('x'))",
     "throw:TypeError"},
    {"MouseEvent('m')", "throw:TypeError"},
    // Mutation observers: a function is required; the options need one
    // kind; the filter is any iterable, bounded.
    {"new MutationObserver()", "throw:TypeError"},
    {"new MutationObserver(5)", "throw:TypeError"},
    {"new MutationObserver(() => {}).observe(document.body)", "throw:TypeError"},
    {"new MutationObserver(() => {}).observe({}, {childList: true})", "throw:TypeError"},
    {"new MutationObserver(() => {}).observe(el, {attributeOldValue: false})", "ok:undefined"},
    {"new MutationObserver(() => {}).observe(el, {attributes: false, attributeOldValue: true})",
     "throw:TypeError"},
    {"new MutationObserver(() => {}).observe(el, {attributeFilter: 5})", "throw:TypeError"},
    {"(() => { const o = new MutationObserver(() => {});"
     "o.observe(el, {attributeFilter: new Set(['title'])});"
     "el.id = 'other'; el.title = 't'; return o.takeRecords().map(r => r.attributeName).join(); "
     "})()",
     "ok:title"},
    {"new MutationObserver(() => {}).observe(el, {attributeFilter: "
     "{*[Symbol.iterator]() { for (;;) yield 'id'; }}})",
     "throw:RangeError"},
    // Nodes: required arguments, Node conversions, strings.
    {"document.createElement()", "throw:TypeError"},
    {"document.createElement('a b')", "throw:InvalidCharacterError"},
    {"document.body.appendChild({})", "throw:TypeError"},
    {"document.body.appendChild(null)", "throw:TypeError"},
    {"document.body.insertBefore(document.createElement('i'))", "throw:TypeError"},
    {"document.body.insertBefore(document.createElement('i'), undefined).tagName", "ok:I"},
    {"el.setAttribute('x')", "throw:TypeError"},
    {"el.getAttribute({toString() { return 'id'; }})", "ok:el"},
    {"el.querySelector('[')", "throw:SyntaxError"},
    {"el.toggleAttribute('t', 0) + ',' + el.hasAttribute('t')", "ok:false,false"},
    {"el.contains(null) + ',' + el.contains(el.firstChild)", "ok:false,true"},
    {"el.contains(5)", "throw:TypeError"},
    {"el.cloneNode({}).textContent", "ok:x"},
    {"document.write()", "ok:undefined"},
    {"(() => { const f = document.createDocumentFragment(); f.append ? 0 : 0;"
     "const i = document.createElement('i'); i.id = 'in'; f.appendChild(i);"
     "return f.getElementById('in') === i; })()",
     "ok:true"},
    {"(el.textContent = null, el.textContent.length)", "ok:0"},
    {"(el.innerHTML = null, el.innerHTML.length)", "ok:0"},
    {"(el.firstChild.data = null, el.firstChild.data.length)", "ok:0"},
    {"Element.prototype.getAttribute.call(document, 'id')", "throw:TypeError"},
    // Form controls: the value is [LegacyNullToEmptyString], checked any truth.
    {"(() => { const i = document.createElement('input'); i.value = null; i.checked = 'yes';"
     "return JSON.stringify(i.value) + i.checked; })()",
     "ok:\"\"true"},
    {"Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call({}, 'v')",
     "throw:TypeError"},
    // The window's functions.
    {"setTimeout()", "throw:TypeError"},
    {"setTimeout('code()') > 0", "ok:true"},
    {"setTimeout(Symbol())", "throw:TypeError"},
    {"setTimeout(() => {}, '5') > 0", "ok:true"},
    {"setTimeout(() => {}, {valueOf() { throw new RangeError('no'); }})", "throw:RangeError"},
    {"clearTimeout('not an id')", "ok:undefined"},
    {"queueMicrotask(5)", "throw:TypeError"},
    {"requestAnimationFrame(null)", "throw:TypeError"},
    {"setTimeout.call({}, () => {})", "throw:TypeError"},
    {"new EventTarget() instanceof EventTarget", "ok:true"},
    {"EventTarget()", "throw:TypeError"},
    // Listener options: (AddEventListenerOptions or boolean). An object is
    // the dictionary (its members read in order, parent's first), any
    // other value the truth of capture; the callback is any object or
    // nothing.
    {"(() => { let n = 0; const f = () => n++; el.addEventListener('x', f, {once: 1});"
     "el.dispatchEvent(new Event('x')); el.dispatchEvent(new Event('x')); return n; })()",
     "ok:1"},
    {"(() => { let n = 0; const f = () => n++; el.addEventListener('x', f, 'yes');"
     "el.removeEventListener('x', f, {capture: true}); el.dispatchEvent(new Event('x'));"
     "return n; })()",
     "ok:0"},
    {"(() => { let n = 0; const f = () => n++; el.addEventListener('x', f, 1);"
     "el.removeEventListener('x', f, false); el.dispatchEvent(new Event('x')); return n; })()",
     "ok:1"},
    {"(() => { const read = []; el.addEventListener('x', () => {}, {"
     "get once() { read.push('once'); }, get capture() { read.push('capture'); },"
     "get signal() { read.push('signal'); }, get passive() { read.push('passive'); }});"
     "return read.join(); })()",
     "ok:capture,once,passive,signal"},
    {"el.addEventListener('x', () => {}, {get capture() { throw new RangeError('r'); }})",
     "throw:RangeError"},
    {"(() => { let prevented; el.addEventListener('x', e => { e.preventDefault();"
     "prevented = e.defaultPrevented; }, {passive: true});"
     "el.dispatchEvent(new Event('x', {cancelable: true})); return prevented; })()",
     "ok:false"},
    {"(() => { let n = 0; el.addEventListener('x', {handleEvent() { n++; }});"
     "el.dispatchEvent(new Event('x')); return n; })()",
     "ok:1"},
    {"el.addEventListener('x', 5)", "throw:TypeError"},
    {"el.addEventListener('x', null)", "ok:undefined"},
    {"el.addEventListener('x')", "throw:TypeError"},
    {"el.dispatchEvent({})", "throw:TypeError"},
    {"window.addEventListener === EventTarget.prototype.addEventListener", "ok:true"},
    {"EventTarget.prototype.addEventListener.call({}, 'x', null)", "throw:TypeError"},
    {"(() => { let n = 0; addEventListener('x', () => n++); dispatchEvent(new Event('x'));"
     "return n; })()",
     "ok:1"},
    // Reflected attributes: a long is the integer the value starts with,
    // its default when none (an ol's start: 1); a boolean is presence;
    // strings go through toString.
    {"(() => { const o = document.createElement('ol'); o.start = '7.9';"
     "return o.getAttribute('start') + ',' + o.start; })()",
     "ok:7,7"},
    {"(() => { const o = document.createElement('ol'); o.setAttribute('start', '  -12abc');"
     "const a = o.start; o.setAttribute('start', 'x'); return a + ',' + o.start; })()",
     "ok:-12,1"},
    // Limited numbers: a positive unsigned long refuses 0 and reads an
    // unparsable or 0 value as its default; a non-negative long refuses a
    // negative number; an unsigned long past 2147483647 is written as the
    // default.
    {"document.createElement('input').size = 0", "throw:IndexSizeError"},
    {"(() => { const i = document.createElement('input'); i.setAttribute('size', '0');"
     "const a = i.size; i.size = 7; return a + ',' + i.getAttribute('size'); })()",
     "ok:20,7"},
    {"document.createElement('textarea').maxLength = -1", "throw:IndexSizeError"},
    {"(() => { const t = document.createElement('textarea'); t.setAttribute('maxlength', '-3');"
     "return t.maxLength; })()",
     "ok:-1"},
    {"(() => { const i = document.createElement('img'); i.hspace = 4294967295;"
     "return i.getAttribute('hspace') + ',' + i.hspace; })()",
     "ok:0,0"},
    // Keywords: matched in any case, an unknown one its invalid default;
    // a nullable string is null when absent and removed when set null.
    {"(() => { const i = document.createElement('img'); i.setAttribute('crossorigin', 'Use-Credentials');"
     "const a = i.crossOrigin; i.setAttribute('crossorigin', 'x'); const b = i.crossOrigin;"
     "i.crossOrigin = null; return [a, b, i.hasAttribute('crossorigin'), i.crossOrigin].join(); })()",
     "ok:use-credentials,anonymous,false,"},
    {"(() => { el.ariaLabel = 5; const a = el.getAttribute('aria-label'); el.ariaLabel = null;"
     "return a + ',' + el.ariaLabel + ',' + el.hasAttribute('aria-label'); })()",
     "ok:5,null,false"},
    {"Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'size').get.call(el)",
     "throw:TypeError"},
    {"Object.getOwnPropertyDescriptor(HTMLButtonElement.prototype, 'type').get.call("
     "document.createElement('input'))",
     "throw:TypeError"},
    {"(el.hidden = 'false', JSON.stringify(el.getAttribute('hidden')))", "ok:\"\""},
    {"(el.hidden = 0, el.hasAttribute('hidden'))", "ok:false"},
    {"(el.id = {toString() { return 'z'; }}, el.id + document.getElementById('z').className)",
     "ok:za b"},
    {"el.id = Symbol()", "throw:TypeError"},
    // A URL attribute reads resolved against the document's base URL, as
    // written when it does not parse, empty when absent.
    {"(() => { const a = document.createElement('a'); const empty = JSON.stringify(a.href);"
     "a.href = '/x?y#z'; return empty + ' ' + a.href + ' ' + a.getAttribute('href'); })()",
     "ok:\"\" https://site.test/x?y#z /x?y#z"},
    {"(() => { const i = new Image(); i.src = 'http://['; return i.src; })()", "ok:http://["},
    {"(() => { const b = document.createElement('base'); b.href = 'https://cdn.test/d/';"
     "document.head.appendChild(b); const a = document.createElement('a'); a.href = 'f';"
     "return a.href; })()",
     "ok:https://cdn.test/d/f"},
    {"Object.getOwnPropertyDescriptor(HTMLAnchorElement.prototype, 'href').get.call(new Image())",
     "throw:TypeError"},
    {"(() => { const area = document.createElement('area'); area.href = 'm?q#h';"
     "return area instanceof HTMLAreaElement && area.href; })()",
     "ok:https://site.test/m?q#h"},
    // A member's `this` is an object of its interface (or one derived
    // from it), else a TypeError: for getters, reflected attributes and
    // event handlers alike.
    {"Object.getOwnPropertyDescriptor(Node.prototype, 'nodeType').get.call({})",
     "throw:TypeError"},
    {"Object.getOwnPropertyDescriptor(Document.prototype, 'body').get.call(el)",
     "throw:TypeError"},
    {"Object.getOwnPropertyDescriptor(CharacterData.prototype, 'length').get.call(el)",
     "throw:TypeError"},
    {"Object.getOwnPropertyDescriptor(Element.prototype, 'tagName').get.call(document)",
     "throw:TypeError"},
    {"Object.getOwnPropertyDescriptor(HTMLAnchorElement.prototype, 'target').get.call(el)",
     "throw:TypeError"},
    {"Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').get.call("
     "document.createElement('textarea'))",
     "throw:TypeError"},
    {"Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'hidden').get.call("
     "document.createElementNS('http://www.w3.org/2000/svg', 'svg'))",
     "throw:TypeError"},
    {"Object.getOwnPropertyDescriptor(Document.prototype, 'onclick').get.call(el)",
     "throw:TypeError"},
    {"Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'onclick').get.call(el) === null",
     "ok:true"},
    {"Object.getOwnPropertyDescriptor(Element.prototype, 'id').get.call(el.firstChild)",
     "throw:TypeError"},
    // Getters' values, converted from their declared types.
    {"el.firstChild.nextElementSibling + ',' + el.firstChild.previousElementSibling",
     "ok:null,null"},
    {"document.createTextNode('a\\u{1F600}').length", "ok:3"},
    {"document.nodeValue + ',' + document.textContent + ',' + el.firstChild.nodeValue",
     "ok:null,null,x"},
    {"el.childElementCount + ',' + document.body.children.length + ',' + el.nodeType",
     "ok:0,1,1"},
    {"el.namespaceURI + ',' + el.ownerDocument.nodeName + ',' + document.ownerDocument",
     "ok:http://www.w3.org/1999/xhtml,#document,null"},
    // new Image(width, height): unsigned longs; the factory's prototype
    // is the element interface's.
    {"new Image(3, 4.9).outerHTML", "ok:<img width=\"3\" height=\"4\">"},
    {"new Image(-1).getAttribute('width')", "ok:4294967295"},
    {"new Image() instanceof HTMLImageElement && Image.prototype === HTMLImageElement.prototype",
     "ok:true"},
    {"Image()", "throw:TypeError"},
    // document.implementation: the same object each time, its documents
    // their own.
    {"document.implementation === document.implementation", "ok:true"},
    {"document.implementation.createHTMLDocument('t').title", "ok:t"},
    {"document.implementation.createHTMLDocument().querySelector('title')", "ok:null"},
    {"document.implementation.createHTMLDocument('x').implementation"
     ".createHTMLDocument('y').title",
     "ok:y"},
    {"DOMImplementation.prototype.createHTMLDocument.call({})", "throw:TypeError"},
    {"document.implementation.createDocument('http://www.w3.org/2000/svg', 'svg', null)"
     ".documentElement.namespaceURI",
     "ok:http://www.w3.org/2000/svg"},
    {"document.implementation.createDocument(null, '', null).childNodes.length", "ok:0"},
    {"document.implementation.createDocument(null, null).childNodes.length", "ok:0"},
    {"document.implementation.createDocument(null, 'a b')", "throw:InvalidCharacterError"},
    {"DOMImplementation.prototype.createDocument.call({}, null, 'x')", "throw:TypeError"},
    {"document.implementation.hasFeature()", "ok:true"},
    // location: its members are its own and permanent; the hash stays in
    // the document (whose URL takes it); window.location = v sets href.
    {"location.origin + location.pathname + location.search + location.hash",
     "ok:https://site.test/"},
    {"(location.hash = 'a', location.href + ' ' + document.URL + ' ' + location.hash)",
     "ok:https://site.test/#a https://site.test/#a #a"},
    {"(location = '#b', location.hash)", "ok:#b"},
    {"String(location) === location.href && location === window.location", "ok:true"},
    {"Object.getOwnPropertyDescriptor(location, 'href').configurable + ',' +"
     "Object.getOwnPropertyDescriptor(window, 'location').configurable",
     "ok:false,false"},
    {"Object.defineProperty(location, 'assign', {value: () => 'mine'})", "throw:TypeError"},
    {"(delete location.assign, location.assign.name)", "ok:assign"},
    {"'assign' in Location.prototype", "ok:false"},
    {"location.assign('http://[')", "throw:SyntaxError"},
    {"location.assign()", "throw:TypeError"},
    {"Object.getOwnPropertyDescriptor(location, 'href').get.call({})", "throw:TypeError"},
    // A promise-returning operation throws nothing: a bad `this` is the
    // promise's rejection.
    {"fetch.call({}, '/x') instanceof Promise", "ok:true"},
};

void PrintTo(const Case& test_case, std::ostream* out) {
  *out << test_case.expression;
}

class GeneratedBindingsTest : public testing::TestWithParam<Case> {};

TEST_P(GeneratedBindingsTest, ConvertsOrRefusesAsWebIdlSays) {
  base::test::TaskEnvironment env;
  std::unique_ptr<ScriptIsolate> isolate = ScriptIsolate::Create(ScriptBudget());
  ASSERT_TRUE(isolate);
  scoped_refptr<dom::Document> document = dom::ParseHtmlDocument(kPage, "https://site.test/");
  std::unique_ptr<ScriptContext> context =
      ScriptContext::Create(isolate.get(), 0, "https://site.test");
  ASSERT_TRUE(context);
  ASSERT_TRUE(DomWorld::Install(context.get(), document.get(),
                                base::SingleThreadTaskRunner::GetCurrentDefault()));
  std::string script(sizeof(kProbe) + 4096, '\0');
  script.resize(std::snprintf(script.data(), script.size(), kProbe, GetParam().expression));
  ScriptResult result = context->Execute(script, "probe.js");
  ASSERT_TRUE(result.ok()) << (result.ok() ? "" : result.error->message);
  EXPECT_EQ(result.value.GetString(), GetParam().expected) << GetParam().expression;
}

INSTANTIATE_TEST_SUITE_P(Members, GeneratedBindingsTest, testing::ValuesIn(kCases));

}  // namespace
}  // namespace script
