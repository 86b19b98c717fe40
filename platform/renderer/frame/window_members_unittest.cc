// The window's bars, a mouse event's page position, an element's
// insertAdjacent* members, a document's importNode, adoptNode and hit
// tests, in a page through the frame's real objects, against the
// reference DOM: each table's rows run in jsdom and in our renderer, and
// each row's outcome (its value as a string, or "throw:" and the error's
// name) must be jsdom's. Where jsdom has no such thing (scrolling, hit
// tests), the value is written here, with the reason.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The helpers the rows share, global in both pages.
constexpr char kHelpers[] = R"(
function getter(o, name) { return Object.getOwnPropertyDescriptor(o, name).get; }
function shape(o, name) {
  const d = Object.getOwnPropertyDescriptor(o, name);
  return d ? [typeof d.get, typeof d.set, typeof d.value, d.enumerable, d.configurable,
              d.writable].join() : 'none';
}
// A paragraph #t alone in a div #host, the body's only content.
function fresh() {
  document.body.innerHTML = '<div id=host><p id=t>t</p></div>';
  return document.getElementById('t');
}
// What `edit(t)` returned (a node's name) and the body's markup after it.
function around(edit) {
  const result = edit(fresh());
  return (result && result.nodeName !== undefined ? result.nodeName : String(result)) + '|' +
         document.body.innerHTML;
}
// What document.activeElement is (its id, else its name) after the
// element #f of `markup` was asked to take focus.
function focused(markup) {
  document.body.innerHTML = markup;
  document.getElementById('f').focus();
  const active = document.activeElement;
  return active.id || active.nodeName;
}
const other = document.implementation.createHTMLDocument('other');
// An element of the other document: <div a="1"><b>x</b></div>.
function foreign() {
  const div = other.createElement('div');
  div.setAttribute('a', '1');
  div.innerHTML = '<b>x</b>';
  return div;
}
)";

class WindowMembersTest : public JsdomRowsTest<kHelpers> {};

// One BarProp per bar, the same each time, visible; the window's
// attribute is replaced by what a page sets; `this` is checked.
TEST_F(WindowMembersTest, BarsAreTheWindowsOwnAndReplaceable) {
  ExpectRowsAsJsdomHasThem({
      "[locationbar === window.locationbar, toolbar === window.toolbar, menubar === toolbar,"
      " locationbar instanceof BarProp, Object.getPrototypeOf(statusbar) === BarProp.prototype]"
      ".join()",
      "[locationbar, menubar, personalbar, scrollbars, statusbar, toolbar]"
      ".map(bar => bar.visible).join()",
      "Object.prototype.toString.call(scrollbars)",
      "shape(window, 'menubar')",
      "shape(BarProp.prototype, 'visible')",
      "getter(BarProp.prototype, 'visible').call(scrollbars)",
      "getter(BarProp.prototype, 'visible').call({})",
      "getter(BarProp.prototype, 'visible').call(window.navigator)",
      "new BarProp()",
      "BarProp()",
      "(window.personalbar = 5, [personalbar, shape(window, 'personalbar')].join('|'))",
      "(getter(window, 'statusbar').call(window) === statusbar)",
      "(() => { const set = Object.getOwnPropertyDescriptor(window, 'toolbar').set;"
      " set.call(window, 'gone'); return [toolbar, typeof getter(window, 'toolbar')].join(); })()",
  });
}

// FormData's form and submitter, converted as its constructor's IDL says.
TEST_F(WindowMembersTest, FormDataTakesAFormAndItsSubmitButton) {
  ExpectRowsAsJsdomHasThem({
      "(() => { document.body.innerHTML = '<form id=g><input name=a value=1>"
      "<button id=s name=b value=v>go</button></form>';"
      " const g = document.getElementById('g');"
      " return [...new FormData(g)].join(';') + '|' +"
      " [...new FormData(g, document.getElementById('s'))].join(';'); })()",
      "new FormData(document.createElement('form'), 5)",
      "new FormData(document.createElement('form'), {})",
      "new FormData(document.createElement('form'), document.body)",
      "new FormData(undefined, 5)",
      "new FormData(5)",
      "new FormData(undefined, null) instanceof FormData",
      "[...new FormData(document.createElement('form'), null)].length",
  });
}

// The window's origin is its document's, serialised.
TEST_F(WindowMembersTest, TheWindowsOriginIsItsDocuments) {
  ExpectRowsAsJsdomHasThem({
      "origin",
      "[typeof origin, origin === location.origin, origin === document.location.origin].join()",
  });
}

// Whether the window's document is a secure context, as the interfaces
// kept to secure contexts decide it: the page's origin (https) is, and so
// is an about:blank frame of it. Pages ask it before they reach for such an
// interface (the clipboard's); jsdom has no isSecureContext.
TEST_F(WindowMembersTest, AWindowIsASecureContextWhereItsOriginIsTrustworthy) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body><iframe id=same></iframe></body>"));
  const ExpressionCase kCases[] = {
      {"[typeof isSecureContext, isSecureContext, self.isSecureContext].join()",
       "boolean,true,true"},
      {"isSecureContext === ('serviceWorker' in navigator)", "true"},
      {"document.getElementById('same').contentWindow.isSecureContext", "true"},
      {"shape(window, 'isSecureContext') === shape(window, 'screenX')", "true"},
      {"(isSecureContext = false, isSecureContext)", "true"},
      {"run(() => Object.getOwnPropertyDescriptor(window, 'isSecureContext').get.call({}))",
       "throw:TypeError:Illegal invocation"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

// jsdom has no scrolling: its page position is the client position, as
// ours is on a page at the top.
TEST_F(WindowMembersTest, PagePositionAtTheTopIsTheClientPosition) {
  ExpectRowsAsJsdomHasThem({
      "[new MouseEvent('click', {clientX: 10, clientY: 20}).pageX,"
      " new MouseEvent('click', {clientX: 10, clientY: 20}).pageY].join()",
      "new MouseEvent('click').pageY",
      "shape(MouseEvent.prototype, 'pageX')",
      "shape(MouseEvent.prototype, 'pageY')",
      "getter(MouseEvent.prototype, 'pageX').call({})",
      "getter(MouseEvent.prototype, 'pageY').call(new Event('x'))",
      "'pageX' in new WheelEvent('wheel')",
      "new MouseEvent('x', {clientX: 7}).offsetX",
  });
}

// Scrolled down (a body of 5000px, as the scroll's estimate of the
// document's height reads it), the page position is below the client
// position by scrollY; nothing scrolls sideways. jsdom cannot scroll, so
// these are written by hand.
TEST_F(WindowMembersTest, PagePositionAddsTheScroll) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body style='height: 5000px'></body>"));
  const ExpressionCase kCases[] = {
      {"(scrollTo(40, 300), [scrollX, scrollY].join())", "0,300"},
      {"[new MouseEvent('click', {clientX: 10, clientY: 20}).pageX,"
       " new MouseEvent('click', {clientX: 10, clientY: 20}).pageY].join()",
       "10,320"},
      // A pointer event's client position keeps its fraction (a click's does
      // not), and so does its page position.
      {"new PointerEvent('pointermove', {clientY: 1.5}).pageY", "301.5"},
      {"new PointerEvent('click', {clientY: 1.5}).pageY", "301"},
      // The position of an event made before the scroll follows it.
      {"(() => { const e = new MouseEvent('x', {clientY: 5}); scrollTo(0, 100);"
       " return e.pageY; })()",
       "105"},
  };
  ExpectEachExpression(site_, "", kCases);
}

// insertAdjacentElement and insertAdjacentText: the four places in any
// case, nothing beside an element of no parent, the tree's own refusals
// (a cycle, a second root element), and the arguments converted.
TEST_F(WindowMembersTest, AdjacentNodesGoWhereTheyAreNamed) {
  ExpectRowsAsJsdomHasThem({
      "around(t => t.insertAdjacentElement('beforebegin', document.createElement('b')))",
      "around(t => t.insertAdjacentElement('afterBegin', document.createElement('b')))",
      "around(t => t.insertAdjacentElement('BEFOREEND', document.createElement('b')))",
      "around(t => t.insertAdjacentElement('afterend', document.createElement('b')))",
      "around(t => t.insertAdjacentElement('afterend', t))",
      "around(t => t.insertAdjacentElement('beforebegin', foreign()))",
      "around(t => t.insertAdjacentElement('nowhere', document.createElement('b')))",
      "around(t => t.insertAdjacentElement('beforeend', document.getElementById('host')))",
      "document.createElement('i').insertAdjacentElement('afterend', document.createElement('b'))",
      "document.createElement('i').insertAdjacentElement('afterbegin', document.createElement('b'))"
      ".nodeName",
      "document.documentElement.insertAdjacentElement('afterend', document.createElement('b'))",
      "fresh().insertAdjacentElement('beforeend', 'b')",
      "fresh().insertAdjacentElement('beforeend', document.createTextNode('b'))",
      "fresh().insertAdjacentElement('beforeend')",
      "fresh().insertAdjacentElement()",
      "around(t => t.insertAdjacentText('afterend', '<x>&'))",
      "around(t => t.insertAdjacentText('AfterBegin', 5))",
      "around(t => t.insertAdjacentText('beforebegin', null))",
      "document.createElement('i').insertAdjacentText('beforebegin', 'x')",
      "around(t => t.insertAdjacentText('inside', 'x'))",
      "fresh().insertAdjacentText('afterend')",
      "HTMLElement.prototype.insertAdjacentText.call(document, 'afterend', 'x')",
      "shape(Element.prototype, 'insertAdjacentHTML')",
      "Element.prototype.insertAdjacentElement.length",
  });
}

// insertAdjacentHTML: the markup parsed in the element's context (its
// parent's for a place beside it, a body's for the root), inserted in one
// edit, its scripts never run; a place beside an element of no parent or
// beside the root is NoModificationAllowedError, a bad place SyntaxError
// (asked first).
TEST_F(WindowMembersTest, AdjacentMarkupIsParsedInItsContext) {
  ExpectRowsAsJsdomHasThem({
      "around(t => t.insertAdjacentHTML('beforebegin', '<i>a</i>b'))",
      "around(t => t.insertAdjacentHTML('afterbegin', '<i>a</i><!--c-->'))",
      "around(t => t.insertAdjacentHTML('BeforeEnd', '<script>window.ran = 1</script>x'))"
      " + ':' + window.ran",
      "around(t => t.insertAdjacentHTML('afterend', '<td>cell</td><p>p</p>'))",
      "(() => { document.body.innerHTML = '<table><tbody id=rows></tbody></table>';"
      " document.getElementById('rows').insertAdjacentHTML('beforeend', '<tr><td>1</td></tr>');"
      " return document.body.innerHTML; })()",
      "(() => { const t = fresh(), o = new MutationObserver(() => {});"
      " o.observe(document.getElementById('host'), {childList: true});"
      " t.insertAdjacentHTML('afterend', '<i></i><b></b>'); const r = o.takeRecords();"
      " return r.length + ':' + r[0].addedNodes.length + ':' + r[0].previousSibling.id; })()",
      "document.createElement('i').insertAdjacentHTML('beforebegin', 'x')",
      "document.createElement('i').insertAdjacentHTML('nowhere', 'x')",
      "(() => { const i = document.createElement('i'); i.insertAdjacentHTML('beforeend', '<b>x</b>');"
      " return i.innerHTML; })()",
      "document.documentElement.insertAdjacentHTML('afterend', 'x')",
      "(() => { document.documentElement.insertAdjacentHTML('afterbegin', '<p id=top>y</p>');"
      " const top = document.getElementById('top'); const at = top.parentNode.nodeName;"
      " top.remove(); return at; })()",
      "around(t => t.insertAdjacentHTML('afterend', null))",
      "fresh().insertAdjacentHTML('afterend')",
  });
}

// importNode copies (deep or shallow) into this document; adoptNode takes
// the node itself from its parent, with its descendants and attributes; a
// document is refused by both, a template's contents stay its own, an
// attribute leaves its element.
TEST_F(WindowMembersTest, NodesOfAnotherDocumentAreCopiedOrTaken) {
  ExpectRowsAsJsdomHasThem({
      "(() => { const src = foreign(), copy = document.importNode(src, true);"
      " return [copy.outerHTML, copy.ownerDocument === document, copy !== src,"
      " copy.firstChild.ownerDocument === document, src.ownerDocument === other,"
      " copy.parentNode].join(); })()",
      "document.importNode(foreign()).outerHTML",
      "document.importNode(foreign(), 0).outerHTML",
      "document.importNode(foreign(), 'yes').childNodes.length",
      "document.importNode(foreign().attributes[0]).ownerDocument === document",
      "(() => { const f = other.createDocumentFragment(); f.append('a', other.createElement('b'));"
      " const copy = document.importNode(f, true);"
      " return [copy.childNodes.length, f.childNodes.length, copy.lastChild.ownerDocument === document]"
      ".join(); })()",
      "document.importNode(other)",
      "document.importNode(document)",
      "document.importNode({})",
      "document.importNode()",
      "(() => { const n = other.body.appendChild(foreign()); const r = document.adoptNode(n);"
      " return [r === n, n.parentNode, n.ownerDocument === document,"
      " n.firstChild.ownerDocument === document, other.body.childNodes.length].join(); })()",
      "(() => { const n = foreign(); document.adoptNode(n); document.body.append(n);"
      " return document.body.lastChild.outerHTML; })()",
      "(() => { const b = document.body.appendChild(document.createElement('b'));"
      " const r = other.adoptNode(b); return [r === b, b.ownerDocument === other,"
      " b.parentNode, document.body.contains(b)].join(); })()",
      "(() => { const t = document.createElement('template'); t.innerHTML = '<b>x</b>';"
      " return [document.adoptNode(t.content) === t.content, t.content.childNodes.length].join(); })()",
      "(() => { const host = document.createElement('div'), root = host.attachShadow({mode: 'open'});"
      " try { document.adoptNode(root); } catch (e) { return e.name; } })()",
      "(() => { const host = document.createElement('div'), root = host.attachShadow({mode: 'open'});"
      " try { document.importNode(root); } catch (e) { return e.name; } })()",
      "document.adoptNode(other)",
      "document.adoptNode(document)",
      "document.adoptNode('x')",
      "document.adoptNode()",
      "Document.prototype.adoptNode.call(document.body, document.createElement('b'))",
      "(() => { const n = other.createElement('p'); n.innerHTML = '<b></b><b></b>';"
      " const list = n.getElementsByTagName('b'); document.adoptNode(n); n.append(document.createElement('b'));"
      " return list.length; })()",
      "[Document.prototype.importNode.length, Document.prototype.adoptNode.length].join()",
      // A copied input keeps its value and checkedness; a type change
      // carries what was typed into the value attribute.
      "(() => { const i = document.createElement('input'); i.value = 'typed'; i.checked = true;"
      " i.type = 'checkbox'; const c = i.cloneNode(); const t = document.createElement('textarea');"
      " t.value = 'v'; return [c.value, c.checked, c.getAttribute('value'), t.cloneNode().value,"
      " (i.type = 'text', i.value)].join(); })()",
      "(() => { const i = document.createElement('input'); i.type = 'radio'; i.value = 'x';"
      " i.type = 'text'; i.value = ''; i.type = 'hidden'; return [i.value,"
      " i.getAttribute('value')].join(); })()",
      // DOMParser's documents are at the page's URL, loaded.
      "(() => { const doc = new DOMParser().parseFromString('<a href=x>y</a>', 'text/html');"
      " return [doc.URL === location.href, doc.readyState, doc.querySelector('a').href ==="
      " new URL('x', location.href).href, new DOMParser().parseFromString('<r/>',"
      " 'text/xml').readyState].join(); })()",
  });
}

// A template's contents belong to its document's inert document: one per
// document, of no window, where nothing runs; a template's own templates
// share it. Parsed, set by innerHTML or copied, the contents stay there;
// imported or adopted, they come into the document (a template adopted
// into another document takes that one's inert document).
TEST_F(WindowMembersTest, TemplateContentsBelongToAnInertDocument) {
  ExpectRowsAsJsdomHasThem({
      "(() => { const d = document.createElement('template').content.ownerDocument;"
      " return [d !== document, d.defaultView, d === document.getElementById('p').content"
      ".ownerDocument, d.nodeType, d.URL, d.contentType, d.documentElement,"
      " d.createElement('template').content.ownerDocument === d, d instanceof Document].join(); })()",
      "(() => { const p = document.getElementById('p').content;"
      " return [p.firstChild.ownerDocument === p.ownerDocument, p.childNodes.length, window.ran,"
      " p.querySelector('img').ownerDocument === p.ownerDocument].join(); })()",
      "(() => { const t = document.createElement('template');"
      " t.innerHTML = '<b>x</b><script>window.ran = 2</script>';"
      " return [t.content.firstChild.ownerDocument === t.content.ownerDocument,"
      " t.content.ownerDocument !== document, window.ran, t.innerHTML].join(); })()",
      "(() => { const inner = document.getElementById('q').content.firstChild;"
      " return [inner.content.ownerDocument === document.getElementById('q').content.ownerDocument,"
      " inner.content.firstChild.nodeName].join(); })()",
      "(() => { const p = document.getElementById('p').content, c = document.importNode(p, true);"
      " return [c.ownerDocument === document, c.firstChild.ownerDocument === document,"
      " c.childNodes.length, p.childNodes.length].join(); })()",
      "(() => { const c = document.getElementById('p').content.cloneNode(true);"
      " const before = c.ownerDocument === document.getElementById('p').content.ownerDocument;"
      " const host = document.createElement('div'); host.appendChild(c);"
      " return [before, host.lastChild.ownerDocument === document, host.childNodes.length].join(); })()",
      "(() => { const b = document.getElementById('p').content.querySelector('i');"
      " const r = document.adoptNode(b); return [r === b, b.ownerDocument === document,"
      " document.getElementById('p').content.querySelector('i')].join(); })()",
      "(() => { const t = document.createElement('template'); t.innerHTML = '<b></b>';"
      " other.adoptNode(t); const inert = other.createElement('template').content.ownerDocument;"
      " return [t.ownerDocument === other, t.content.ownerDocument === inert,"
      " t.content.firstChild.ownerDocument === inert].join(); })()",
      "(() => { const copy = document.getElementById('q').cloneNode(true);"
      " return [copy.content.ownerDocument === document.getElementById('q').content.ownerDocument,"
      " copy.content.firstChild.content.firstChild.nodeName].join(); })()",
  }, "<template id=p><img src=never.png><i>i</i><script>window.ran = 1</script></template>"
     "<template id=q><template><u>x</u></template></template>");
}

// focus() of the elements that take it, activeElement after it, and the
// events that tell of focus moving (at a listener of the body's capture).
TEST_F(WindowMembersTest, FocusGoesToElementsThatTakeIt) {
  ExpectRowsAsJsdomHasThem({
      "focused('<input id=f>')",
      "focused('<textarea id=f></textarea>')",
      "focused('<select id=f></select>')",
      "focused('<button id=f disabled>b</button>')",
      "focused('<input id=f disabled>')",
      "focused('<div id=f disabled tabindex=0>x</div>')",
      "focused('<span id=f disabled contenteditable>x</span>')",
      "focused('<svg><rect id=f tabindex=0 disabled /></svg>')",
      "focused('<fieldset disabled><input id=f></fieldset>')",
      "focused('<fieldset disabled><legend><input id=f></legend></fieldset>')",
      "focused('<fieldset disabled><legend>l</legend><p><button id=f>b</button></p></fieldset>')",
      "focused('<fieldset disabled><fieldset><legend><textarea id=f></textarea></legend></fieldset></fieldset>')",
      "focused('<div id=f tabindex=\" +2\">x</div>')",
      "focused('<div id=f tabindex=\"-\">x</div>')",
      "focused('<a id=f>x</a>')",
      "focused('<a id=f href=#x>x</a>')",
      "focused('<div id=f>x</div>')",
      "focused('<div id=f tabindex=0>x</div>')",
      "focused('<div id=f tabindex=-1>x</div>')",
      "focused('<div id=f tabindex=x>x</div>')",
      "focused('<svg><rect id=f tabindex=0 /></svg>')",
      "focused('<input id=f type=hidden>')",
      "focused('<div id=f contenteditable>x</div>')",
      "focused('<details><summary id=f>x</summary></details>')",
      "focused('<details><summary>x</summary><summary id=f>y</summary></details>')",
      "focused('<summary id=f>x</summary>')",
      "(() => { document.body.innerHTML = '<input id=a><input id=b>'; const log = [];"
      " for (const type of ['focus', 'blur', 'focusin', 'focusout'])"
      "   document.body.addEventListener(type, e => log.push([e.type, e.target.id,"
      "     e.relatedTarget && e.relatedTarget.id, e.bubbles, e.isTrusted,"
      "     e instanceof FocusEvent].join(':')), true);"
      " const a = document.getElementById('a'), b = document.getElementById('b');"
      " a.focus(); a.focus(); b.focus(); a.blur(); b.blur(); return log.join(' '); })()",
      "(() => { document.body.innerHTML = '<input id=f>'; document.getElementById('f').focus();"
      " document.getElementById('f').remove(); return document.activeElement.nodeName; })()",
      "(() => { const i = document.createElement('input'); let told = false;"
      " i.addEventListener('focus', () => { told = true; }); i.focus();"
      " return [document.activeElement.nodeName, document.activeElement === i, told].join(); })()",
      "(() => { document.body.innerHTML = '<input id=f>'; const f = document.getElementById('f');"
      " f.focus(); document.body.blur(); const kept = document.activeElement === f; f.blur();"
      " return [kept, document.activeElement.nodeName].join(); })()",
      "HTMLElement.prototype.focus.call(document.createElementNS('http://www.w3.org/2000/svg', 'rect'))",
      "shape(Document.prototype, 'activeElement')",
      "shape(HTMLElement.prototype, 'focus')",
  });
}

// The window's focus() and blur(), which editors call before they put a
// selection back (Jodit, CodeMirror 5 inside EasyMDE threw "focus is not a
// function" and never started): the shown tab's window has the focus
// already, so the focused element stays, no focus event is fired, and
// blur() does nothing. jsdom has neither (it says "not implemented").
TEST_F(WindowMembersTest, TheWindowsFocusAndBlurLeaveTheFocusedElement) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body><input id=f><input id=g></body>"));
  const ExpressionCase kCases[] = {
      {"[typeof window.focus, typeof window.blur, window.focus.length, window.blur.length,"
       " window.focus(), window.blur()].join()",
       "function,function,0,0,,"},
      {"(document.getElementById('f').focus(), window.focus(), document.activeElement.id)", "f"},
      {"(document.getElementById('g').focus(), window.blur(), document.activeElement.id)", "g"},
      {"(document.activeElement.blur(), window.focus(), document.activeElement.nodeName)", "BODY"},
      {"(() => { const log = []; for (const type of ['focus', 'blur', 'focusin', 'focusout'])"
       " window.addEventListener(type, e => log.push(type), true);"
       " document.getElementById('f').focus(); window.blur(); window.focus();"
       " return log.join(); })()",
       "focus,focusin"},
      // Called by its bare name, as a global function.
      {"(focus(), blur(), document.hasFocus())", "true"},
      {"[shape(window, 'focus') === shape(window, 'alert'),"
       " shape(window, 'blur') === shape(window, 'alert')].join()",
       "true,true"},
      {"run(() => window.focus.call({}))", "throw:TypeError:Illegal invocation"},
      {"run(() => window.blur.call(document))", "throw:TypeError:Illegal invocation"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

// Where jsdom departs from the standards, or we do:
//  - a window's getter asked of an object that is no window is a TypeError,
//    as Web IDL checks `this` (jsdom's answers the window's bar);
//  - an adopted element's attributes become the document's with it, as the
//    DOM's "adopt" says (jsdom's keep the old document);
//  - an adopted attribute leaves its element (the DOM leaves it there, in
//    another document than its element's; jsdom then has an element that
//    still has the attribute, whose ownerElement is null): here no
//    element's attribute belongs to another document;
//  - an element whose contenteditable is "false" is no editing host, and
//    so takes no focus, while an <area> with an href does, as HTML lists
//    the focusable areas (jsdom focuses the one and not the other).
TEST_F(WindowMembersTest, WhereJsdomDiffers) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
  const ExpressionCase kCases[] = {
      {"run(() => Object.getOwnPropertyDescriptor(window, 'toolbar').get.call({}))",
       "throw:TypeError:Illegal invocation"},
      {"(() => { const other = document.implementation.createHTMLDocument('');"
       " const n = other.createElement('div'); n.setAttribute('a', '1'); other.body.append(n);"
       " document.adoptNode(n); return n.attributes[0].ownerDocument === document; })()",
       "true"},
      {"(() => { const other = document.implementation.createHTMLDocument('');"
       " const e = other.createElement('a'); e.setAttribute('x', '1');"
       " const at = e.getAttributeNode('x'); document.adoptNode(at);"
       " return [e.hasAttribute('x'), at.ownerElement, at.value, at.ownerDocument === document]"
       ".join(); })()",
       "false,,1,true"},
      // (The very attribute leaves: of two of one qualified name, the one of
      // the Attr's namespace; of an element of an XML document, the one of
      // the Attr's case.)
      {"(() => { const other = document.implementation.createHTMLDocument('');"
       " const e = other.createElement('a'); e.setAttributeNS('urn:a', 'p:x', '1');"
       " e.setAttributeNS('urn:b', 'p:x', '2'); document.adoptNode(e.getAttributeNodeNS('urn:b', 'x'));"
       " return [e.getAttributeNS('urn:a', 'x'), e.getAttributeNS('urn:b', 'x'), e.attributes.length]"
       ".join(); })()",
       "1,,1"},
      {"(() => { const xml = document.implementation.createDocument(null, 'r', null);"
       " const e = xml.createElementNS('http://www.w3.org/1999/xhtml', 'p'); e.setAttribute('Foo', '1');"
       " e.setAttribute('foo', '2'); document.adoptNode(e.getAttributeNode('Foo'));"
       " return [e.getAttribute('Foo'), e.getAttribute('foo'), e.attributes.length].join(); })()",
       ",2,1"},
      {"(document.body.innerHTML = '<div id=f contenteditable=false>x</div>',"
       " document.getElementById('f').focus(), document.activeElement.nodeName)",
       "BODY"},
      {"(document.body.innerHTML = '<map><area id=f href=#x></map>',"
       " document.getElementById('f').focus(), document.activeElement.id)",
       "f"},
      // A disabled control takes no focus, with a tabindex too (jsdom
      // focuses it), and a tabindex past the range of a long is no tabindex
      // (tabIndex then reads its default; jsdom reads any digits).
      {"(document.body.innerHTML = '<button id=f disabled tabindex=0>b</button>',"
       " document.getElementById('f').focus(), document.activeElement.nodeName)",
       "BODY"},
      // A copied script has started already: it does not run again (jsdom
      // runs neither copy).
      {"(() => { const s = document.createElement('script');"
       " s.textContent = 'window.ran = (window.ran || 0) + 1'; document.body.append(s);"
       " document.body.append(s.cloneNode(true)); const inert = document.createElement('script');"
       " inert.textContent = 'window.ran += 10'; const copy = inert.cloneNode(true);"
       " document.body.append(copy); return window.ran; })()",
       "11"},
      {"(document.body.innerHTML = '<div id=f tabindex=99999999999>x</div>',"
       " document.getElementById('f').focus(),"
       " [document.activeElement.nodeName, document.getElementById('f').tabIndex].join())",
       "BODY,-1"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

// Nothing is laid out, so no point is over an element; jsdom has no hit
// tests, so these are written by hand (as a browser converts the
// coordinates: two finite doubles).
TEST_F(WindowMembersTest, HitTestsFindNoElement) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body><p>text</p></body>"));
  const ExpressionCase kCases[] = {
      {"document.elementFromPoint(1, 2)", "null"},
      {"run(() => JSON.stringify(document.elementsFromPoint('3', 4)))", "[]"},
      {"run(() => document.elementFromPoint(1))", "throw:TypeError"},
      {"run(() => document.elementsFromPoint(NaN, 0))", "throw:TypeError"},
      {"run(() => document.elementFromPoint(0, Infinity))", "throw:TypeError"},
      {"run(() => Document.prototype.elementFromPoint.call(document.body, 0, 0))",
       "throw:TypeError:Illegal invocation"},
      {"shape(Document.prototype, 'elementsFromPoint')", "undefined,undefined,function,true,true,true"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

}  // namespace
}  // namespace content
