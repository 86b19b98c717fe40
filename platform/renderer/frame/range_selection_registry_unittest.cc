// Range, Selection, CustomElementRegistry and PopStateEvent as a page
// meets them: their interface objects and prototypes, the check of
// `this`, the conversion of each argument and the errors the DOM names,
// row by row against what jsdom answers for the same rows; and, written
// here, what jsdom does not keep as Web IDL has it.
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The helpers the rows share, global in both pages.
constexpr char kRangeRegistryHelpers[] = R"(
const $ = id => document.getElementById(id);
const names = o => Object.getOwnPropertyNames(o).sort().join();
const getter = (o, name) => Object.getOwnPropertyDescriptor(o, name).get;
const at = r => [r.startContainer.nodeName, r.startOffset, r.endContainer.nodeName, r.endOffset,
                 r.collapsed].join();
const range = (node, start, end) => { const r = document.createRange();
  r.setStart(node, start); r.setEnd(node, end); return r; };
const throwing = {valueOf() { throw new RangeError('valueOf'); },
                  toString() { throw new RangeError('toString'); }};
const sel = () => { const s = getSelection(); s.removeAllRanges(); return s; };
let defined = 0;
const freshName = () => 'x-made-' + (++defined);
)";

// The rows' offsets count on this exact markup. The paragraph has three child nodes, "one ", the b
// element and " three", so its valid offsets run from 0 to 3 and an offset of 4 or 9 is out of
// bounds. Adding whitespace or a child here shifts what the rows select.
constexpr char kRangeRegistryBody[] = "<p id=p>one <b id=b>two</b> three</p><div id=d>four</div>";

// The helpers are a template argument, which has to name an object with static storage, so they
// are a namespace-scope array and not a literal written here. They keep rows independent: sel()
// empties the document's one selection first, and freshName() counts up (x-made-1, x-made-2)
// because a registry takes a name only once. throwing raises a different message from valueOf and
// toString, which tells a numeric conversion from a string one.
class RangeSelectionRegistryTest : public JsdomRowsTest<kRangeRegistryHelpers> {};

// Offsets go through Web IDL's unsigned long, which truncates and wraps modulo 2^32: '1' is 1, NaN
// is 0, 1.9 is 1, 2 ** 32 + 1 is 1, and -1 becomes 4294967295, past the paragraph's three
// children. Arguments convert from left to right, so range({}, throwing, 0) fails on the node
// before valueOf runs, while range($('p'), throwing, 0) gets as far as the RangeError. The how of
// compareBoundaryPoints wraps modulo 2^16: 65536 + 2 is END_TO_END, -65535 is START_TO_END, and 4
// names no comparison.
TEST_F(RangeSelectionRegistryTest, RangesAreMadeCheckedAndConvertedAsJsdomHasThem) {
  // A boundary set beyond the other one drags it along. After setStartAfter($('b')) both ends are
  // at offset 2 of the paragraph; setEndBefore($('b')) then asks for 1, so the start follows and
  // the range is collapsed at 1. isPointInRange answers false for a node of another tree before it
  // looks at the offset, so offset 9 on a loose element is no error, but on the paragraph it is.
  // The names() row can cut both box methods with one replace only because they sort next to each
  // other.
  ExpectRowsAsJsdomHasThem(
      {
          // The interface and its place under AbstractRange.
          "[Range.length, Object.getPrototypeOf(Range) === AbstractRange,"
          " Object.getPrototypeOf(Range.prototype) === AbstractRange.prototype,"
          " Object.prototype.toString.call(new Range()), new Range() instanceof AbstractRange,"
          " document.createRange() instanceof Range].join()",
          // CSSOM View's boxes (getClientRects, getBoundingClientRect) are
          // Range's too; jsdom lacks them (checked below).
          "names(Range.prototype).replace(',getBoundingClientRect,getClientRects', '')",
          "names(Range)",
          "[Range.START_TO_START, Range.START_TO_END, Range.END_TO_END, Range.END_TO_START,"
          " Range.prototype.END_TO_START].join()",
          "'startContainer' in Range.prototype && !Object.getOwnPropertyDescriptor(Range.prototype,"
          " 'startContainer')",
          "at(new Range())",
          "new Range().startContainer === document",
          "Range()",
          "(() => { class Mine extends Range {} const r = new Mine(); return [r instanceof Mine,"
          " at(r)].join(); })()",
          // `this`.
          "Range.prototype.setStart.call({}, document, 0)",
          "Range.prototype.toString.call(new StaticRange({startContainer: document, startOffset: 0,"
          " endContainer: document, endOffset: 0}))",
          "getter(AbstractRange.prototype, 'startContainer').call({})",
          "getter(AbstractRange.prototype, 'endOffset').call(range($('p'), 0, 2))",
          "getter(AbstractRange.prototype, 'collapsed').call(new StaticRange({startContainer: $('p'),"
          " startOffset: 1, endContainer: $('p'), endOffset: 1}))",
          "getter(Range.prototype, 'commonAncestorContainer').call(new StaticRange({startContainer:"
          " $('p'), startOffset: 1, endContainer: $('p'), endOffset: 1}))",
          // Boundary points: the node, then the offset as an unsigned long.
          "at(range($('p'), '1', 2))",
          "range($('p'), -1, 0)",
          "at(range($('p'), 2 ** 32 + 1, 2))",
          "at(range($('p'), NaN, 1.9))",
          "range($('p'), 4, 4)",
          "range(null, 0, 0)",
          "range({}, throwing, 0)",
          "range($('p'), throwing, 0)",
          "range(document.doctype, 0, 0)",
          "document.createRange().setStart($('p'))",
          "document.createRange().setEnd()",
          "(() => { const r = range($('b').firstChild, 1, 2); r.setStart($('d'), 0);"
          " return at(r); })()",
          "(() => { const r = document.createRange(); r.setStartAfter($('b')); r.setEndBefore($('b'));"
          " return at(r); })()",
          "document.createRange().setStartBefore(document)",
          "document.createRange().selectNode(document.createElement('i'))",
          "document.createRange().selectNodeContents(document.doctype)",
          "(() => { const r = document.createRange(); r.selectNode($('b')); return at(r); })()",
          "(() => { const r = document.createRange(); r.selectNodeContents($('b').firstChild);"
          " return at(r); })()",
          "(() => { const r = range($('p'), 1, 2); r.collapse(); return at(r); })()",
          "(() => { const r = range($('p'), 1, 2); r.collapse(1); return at(r); })()",
          // Comparisons: `how` is an unsigned short (wrapped), the other a
          // Range.
          "range($('p'), 0, 2).compareBoundaryPoints(Range.END_TO_START, range($('p'), 1, 3))",
          "range($('p'), 0, 2).compareBoundaryPoints(65536 + 2, range($('p'), 1, 3))",
          "range($('p'), 0, 2).compareBoundaryPoints(-65535, range($('p'), 1, 3))",
          "range($('p'), 0, 2).compareBoundaryPoints(4, range($('p'), 1, 3))",
          "range($('p'), 0, 2).compareBoundaryPoints(0, {})",
          "range($('p'), 0, 2).compareBoundaryPoints(0)",
          "range($('p'), 0, 2).compareBoundaryPoints(throwing, {})",
          "range($('p'), 0, 2).compareBoundaryPoints(0, new StaticRange({startContainer: document,"
          " startOffset: 0, endContainer: document, endOffset: 0}))",
          "range($('p'), 0, 2).compareBoundaryPoints(0, range(document.createElement('i'), 0, 0))",
          "[range($('p'), 1, 2).isPointInRange($('p'), 1), range($('p'), 1, 2).isPointInRange($('d'), 0),"
          " range($('p'), 1, 2).isPointInRange(document.createElement('i'), 9)].join()",
          "range($('p'), 1, 2).isPointInRange($('p'), 9)",
          "range($('p'), 1, 2).isPointInRange($('p'))",
          "[range($('p'), 1, 2).comparePoint($('p'), 0), range($('p'), 1, 2).comparePoint($('p'), 2),"
          " range($('p'), 1, 2).comparePoint($('d'), 0)].join()",
          "range($('p'), 1, 2).comparePoint(document.createElement('i'), 0)",
          "range($('p'), 1, 2).comparePoint(5, 0)",
          "[range($('p'), 1, 2).intersectsNode($('b')), range($('p'), 1, 2).intersectsNode($('d')),"
          " range($('p'), 1, 2).intersectsNode(document)].join()",
          "range($('p'), 1, 2).intersectsNode()",
          // The stringifier and what it reads.
          "String(range($('p'), 0, 3))",
          "range($('b').firstChild, 1, 3) + ''",
          "`${range($('p'), 1, 2)}`",
          "(() => { const r = document.createRange(); r.setStart($('p').firstChild, 2);"
          " r.setEnd($('d').firstChild, 2); return r.toString(); })()",
          "typeof Range.prototype.toString === 'function' && Range.prototype.toString.length",
          // Contents, insertion and fragments.
          "range($('p'), 0, 1).cloneRange() instanceof Range",
          "(() => { const r = range($('p'), 0, 1); const c = r.cloneRange(); c.collapse(); "
          " return at(r) + '|' + at(c); })()",
          "document.createRange().insertNode(5)",
          "document.createRange().insertNode()",
          "document.createRange().surroundContents(null)",
          "(() => { const r = range($('p'), 0, 0); r.insertNode(document.createTextNode('new '));"
          " return $('p').innerHTML + '|' + at(r); })()",
          "(() => { const f = range($('p'), 0, 0).createContextualFragment(5);"
          " return f.nodeName + f.textContent; })()",
          "(() => { const f = range($('d'), 0, 0).createContextualFragment('<i>x</i><b>y');"
          " return f.childNodes.length + f.firstChild.nodeName; })()",
          "range($('p'), 0, 0).createContextualFragment()",
          "range($('p'), 0, 0).createContextualFragment(throwing)",
          "document.createRange().detach()",
          "Range.prototype.detach.call(5)",
          "(() => { const r = range($('p'), 0, 1); return r.commonAncestorContainer.id; })()",
          "Document.prototype.createRange.call({})",
      },
      kRangeRegistryBody);
}

// The selection keeps an anchor and a focus, while its range always runs in document order. With
// the anchor at 3 in " three" and the focus at 2 in "one ", the text is "e two th" and the range
// starts at the focus. extend() moves only the focus: from an anchor at 2 in "two", going back to
// 1 in "one " gives "ne tw", and going on to 4 in " three" gives "o thr". collapseToStart() goes
// to the range's start, so a backward selection collapses at its focus.
TEST_F(RangeSelectionRegistryTest, TheSelectionIsCheckedAndConvertedAsJsdomHasIt) {
  // getRangeAt's index is an unsigned long too: 2 ** 32 wraps to 0 and finds the range, while -1
  // becomes 4294967295 and is out of bounds. addRange keeps the page's own object, which the
  // identity test on getRangeAt(0) shows. A null node in collapse() empties the selection, whereas
  // an object that is no node is refused. extend() needs a range to start from, so calling it
  // straight after sel() is an error, and removeRange() accepts only the range the selection
  // holds.
  ExpectRowsAsJsdomHasThem(
      {
          "[getSelection() === document.getSelection(), getSelection() === getSelection(),"
          " getSelection() instanceof Selection, Object.prototype.toString.call(getSelection()),"
          " Selection.length].join()",
          // direction is jsdom's lack (checked below).
          "names(Selection.prototype).replace(',direction', '')",
          "new Selection()",
          "Selection()",
          "[sel().rangeCount, sel().type, sel().isCollapsed, sel().anchorNode, sel().focusOffset,"
          " String(sel())].join()",
          "Selection.prototype.addRange.call({}, document.createRange())",
          "getter(Selection.prototype, 'rangeCount').call(document)",
          "sel().addRange({})",
          "sel().addRange()",
          "sel().addRange(new StaticRange({startContainer: document, startOffset: 0,"
          " endContainer: document, endOffset: 0}))",
          "(() => { const s = sel(); const r = range($('p'), 0, 2); s.addRange(r);"
          " return [s.rangeCount, s.getRangeAt(0) === r, s.type, s.anchorNode.id, s.focusOffset,"
          " String(s)].join(); })()",
          "sel().getRangeAt(0)",
          "(() => { const s = sel(); s.addRange(range($('p'), 0, 2)); return s.getRangeAt(-1); })()",
          "(() => { const s = sel(); s.addRange(range($('p'), 0, 2)); return s.getRangeAt(2 ** 32)"
          " instanceof Range; })()",
          "sel().getRangeAt()",
          "sel().getRangeAt(throwing)",
          "(() => { const s = sel(); s.collapse($('p'), 1); return [s.type, s.anchorOffset,"
          " s.rangeCount].join(); })()",
          "(() => { const s = sel(); s.collapse(null); return s.rangeCount; })()",
          "sel().collapse($('p'), -1)",
          "sel().collapse({}, 0)",
          "sel().collapse(document.doctype, 0)",
          "(() => { const s = sel(); s.setPosition($('p')); return at(s.getRangeAt(0)); })()",
          "(() => { const s = sel(); s.selectAllChildren($('p')); return [s.type, String(s)].join();"
          " })()",
          "sel().selectAllChildren(document.doctype)",
          "sel().selectAllChildren()",
          "(() => { const s = sel(); s.setBaseAndExtent($('p'), 0, $('p'), 2);"
          " return [s.anchorOffset, s.focusOffset, s.type].join(); })()",
          "sel().setBaseAndExtent($('p'), 0, $('p'))",
          "sel().setBaseAndExtent($('p'), 0, $('p'), 9)",
          "sel().extend($('p'), 0)",
          "(() => { const s = sel(); s.collapse($('p'), 0); s.extend($('p'), 2);"
          " return [s.focusOffset, s.type].join(); })()",
          // A focus before the anchor: the range runs from the focus.
          "(() => { const s = sel(); s.setBaseAndExtent($('b').nextSibling, 3, $('p').firstChild, 2);"
          " return [s.anchorNode.data, s.anchorOffset, s.focusNode.data, s.focusOffset, String(s),"
          " at(s.getRangeAt(0))].join('|'); })()",
          "(() => { const s = sel(); s.collapse($('b').firstChild, 2); s.extend($('p').firstChild, 1);"
          " const back = [s.anchorOffset, s.focusOffset, String(s)].join();"
          " s.extend($('p').lastChild, 4);"
          " return back + '|' + [s.anchorNode.data, s.anchorOffset, s.focusOffset, String(s)].join();"
          " })()",
          "(() => { const s = sel(); s.setBaseAndExtent($('d'), 1, $('p'), 0); s.collapseToStart();"
          " return [s.anchorNode.id, s.focusNode.id, s.type].join(); })()",
          "(() => { const s = sel(); s.selectAllChildren($('p')); return [s.containsNode($('b')),"
          " s.containsNode($('d')), s.containsNode($('b'), 1)].join(); })()",
          "sel().containsNode(null)",
          "sel().removeRange(document.createRange())",
          "sel().removeRange({})",
          "(() => { const s = sel(); s.selectAllChildren($('d')); s.collapseToStart();"
          " return [s.type, s.anchorOffset].join(); })()",
          "(() => { const s = sel(); s.selectAllChildren($('d')); s.collapseToEnd();"
          " return [s.type, s.anchorOffset].join(); })()",
          "(() => { const s = sel(); s.selectAllChildren($('d')); s.deleteFromDocument();"
          " return $('d').innerHTML + s.type; })()",
          "(() => { const s = sel(); s.selectAllChildren($('p')); s.empty(); return s.rangeCount; })()",
          "Window.prototype.getSelection ? 'on the prototype' : typeof window.getSelection",
          // A document of no window has no selection, and its ranges are its own.
          "String(document.implementation.createHTMLDocument('x').getSelection())",
          "new DOMParser().parseFromString('<a/>', 'text/xml').getSelection()",
          "(() => { const d = document.implementation.createHTMLDocument('x');"
          " return d.createRange().startContainer === d; })()",
          "Document.prototype.getSelection.call(document) === getSelection()",
      },
      kRangeRegistryBody);
}

// Arguments are converted before the name is examined, so define('bad', 5) fails with the
// TypeError for its constructor and not with the SyntaxError for a name without a hyphen.
// 'Upper-case' fails for its capital letter and 'font-face' because the HTML standard reserves it,
// although both have a hyphen. An arrow function and a generator are callable but cannot be
// constructed; the generator also has a prototype property, so testing for that property alone
// would let it through.
TEST_F(RangeSelectionRegistryTest, TheRegistryDefinesAndChecksAsJsdomDoes) {
  // A constructor can be registered only once, just like a name, so rows that define successfully
  // write a new class as well as asking for a fresh name. The two duplicate rows each repeat one
  // half: the same name with another class, then the same class under another name. Callbacks are
  // read from the prototype during define(), which is why connectedCallback set to 5 is refused
  // there. An element already in the document is upgraded by a later define(), so el becomes an
  // instance of C.
  ExpectRowsAsJsdomHasThem(
      {
          "[customElements instanceof CustomElementRegistry, CustomElementRegistry.length,"
          " Object.prototype.toString.call(customElements), customElements === window.customElements]"
          ".join()",
          // getName is jsdom's lack (checked below).
          "names(CustomElementRegistry.prototype).replace(',getName', '')",
          "new CustomElementRegistry()",
          "CustomElementRegistry()",
          "CustomElementRegistry.prototype.define.call({}, freshName(), class extends HTMLElement {})",
          "CustomElementRegistry.prototype.get.call(5, 'x-a')",
          "customElements.define('bad', class extends HTMLElement {})",
          "customElements.define('Upper-case', class extends HTMLElement {})",
          "customElements.define('font-face', class extends HTMLElement {})",
          "customElements.define(freshName(), 5)",
          "customElements.define(freshName(), () => {})",
          "customElements.define(freshName(), {})",
          // Callable, with a prototype, and still no constructor.
          "customElements.define(freshName(), function* () {})",
          "customElements.define(freshName())",
          "customElements.define()",
          "customElements.define(throwing, class extends HTMLElement {})",
          "customElements.define('bad', 5)",
          "customElements.define(freshName(), class extends HTMLElement {}, 5)",
          "(() => { const name = freshName(); customElements.define(name, class extends HTMLElement {});"
          " try { customElements.define(name, class extends HTMLElement {}); } catch (e) {"
          " return e.name + ':' + (e instanceof DOMException); } })()",
          "(() => { class C extends HTMLElement {} customElements.define(freshName(), C);"
          " try { customElements.define(freshName(), C); } catch (e) { return e.name; } })()",
          "(() => { const C = class extends HTMLElement {}; C.prototype.connectedCallback = 5;"
          " customElements.define(freshName(), C); })()",
          "(() => { class C extends HTMLElement {} const name = freshName(); customElements.define(name, C);"
          " return [customElements.get(name) === C, customElements.get('x-none'),"
          " document.createElement(name) instanceof C].join(); })()",
          "customElements.get()",
          "customElements.get({toString() { return 'x-none'; }})",
          "customElements.upgrade(5)",
          "customElements.upgrade()",
          "customElements.upgrade(document)",
          "(() => { const name = freshName(); const el = document.createElement(name);"
          " $('d').appendChild(el); class C extends HTMLElement {} customElements.define(name, C);"
          " return el instanceof C; })()",
          "(() => { const name = freshName(); const p = customElements.whenDefined(name);"
          " return p === customElements.whenDefined(name); })()",
      },
      kRangeRegistryBody);
}

// The second argument is a Web IDL dictionary: undefined or null stands for an empty one, and
// another primitive such as 5 is a TypeError. A member given as undefined counts as absent, so
// {state: undefined} yields the default null, while {state: 0} keeps its 0. state is of type any
// and is not copied, so the event hands back the very object it was given. An exception from a
// getter on the dictionary reaches the caller.
TEST_F(RangeSelectionRegistryTest, PopStateEventsAreMadeAsJsdomMakesThem) {
  // No body markup is passed, since these rows touch no element. The row that lists type, state
  // and flags reads "x,2,true,true,false,false": an event made by script is not trusted, and
  // composed is false unless asked for.
  ExpectRowsAsJsdomHasThem(
      {
          "[PopStateEvent.length, Object.getPrototypeOf(PopStateEvent) === Event,"
          " Object.getPrototypeOf(PopStateEvent.prototype) === Event.prototype,"
          " Object.prototype.toString.call(new PopStateEvent('x'))].join()",
          // hasUAVisualTransition is jsdom's lack (checked below).
          "names(PopStateEvent.prototype).replace(',hasUAVisualTransition', '')",
          "new PopStateEvent('x').state === null",
          "new PopStateEvent('x', {state: undefined}).state",
          "new PopStateEvent('x', {state: 0}).state",
          "(() => { const state = {a: 1}; return new PopStateEvent('x', {state}).state === state; })()",
          "(() => { const e = new PopStateEvent('x', {state: 2, bubbles: true, cancelable: true});"
          " return [e.type, e.state, e.bubbles, e.cancelable, e.isTrusted, e.composed].join(); })()",
          "new PopStateEvent('x', null).state",
          "new PopStateEvent()",
          "PopStateEvent('x')",
          "new PopStateEvent('x', 5)",
          "new PopStateEvent(Symbol())",
          "new PopStateEvent('x', {get state() { throw new RangeError(); }})",
          "getter(PopStateEvent.prototype, 'state').call(new Event('x'))",
          "getter(PopStateEvent.prototype, 'state').call({})",
          "(() => { class Mine extends PopStateEvent {} const e = new Mine('m', {state: 3});"
          " return [e instanceof Mine, e instanceof PopStateEvent, e.state].join(); })()",
      });
}

// Unlike the rows above, which take their expected values from jsdom, these tests write each
// expectation out. That suits members jsdom does not have, exact error messages, and promises that
// must settle before they can be compared.
class RegistryPromisesTest : public SitePageTest {};

// What the standards give these interfaces and jsdom lacks: a range's
// boxes (none here, as nothing is laid out), a selection's direction, the
// registry's getName and a popstate's hasUAVisualTransition, each with
// its checks.
TEST_F(RegistryPromisesTest, MembersJsdomLacksAreCheckedAsTheRest) {
  // The second call for a box must give a new object, as the last flag of the first row shows.
  // Direction is "none" both without a range and for a caret, so it cannot be used to tell whether
  // a range exists; rangeCount can. join() turns null into an empty string, so "x-named," means
  // that the unregistered class has no name, which is an answer and not an error, whereas 5 is no
  // function and is refused. hasUAVisualTransition converts to a boolean, hence 1 reads as true.
  const ExpressionCase kCases[] = {
      {"(() => { const r = document.createRange(); const box = r.getBoundingClientRect();"
       " return [box instanceof DOMRect, box.width, box.top, r.getClientRects().length,"
       " r.getBoundingClientRect() !== box].join(); })()",
       "true,0,0,0,true"},
      {"run(() => Range.prototype.getBoundingClientRect.call({}))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => Range.prototype.getClientRects.call(getSelection()))",
       "throw:TypeError:Illegal invocation"},
      {"(() => { const s = getSelection(); s.removeAllRanges(); const none = s.direction;"
       " s.collapse(document.body, 0); const caret = s.direction;"
       " s.selectAllChildren(document.documentElement); return [none, caret, s.direction].join(); })()",
       "none,none,forward"},
      {"run(() => Object.getOwnPropertyDescriptor(Selection.prototype, 'direction').get.call({}))",
       "throw:TypeError:Illegal invocation"},
      {"(() => { class C extends HTMLElement {} customElements.define('x-named', C);"
       " return [customElements.getName(C), customElements.getName(class {})].join(); })()",
       "x-named,"},
      {"run(() => customElements.getName(5))", "throw:TypeError"},
      {"run(() => customElements.getName())", "throw:TypeError"},
      {"[new PopStateEvent('x').hasUAVisualTransition,"
       " new PopStateEvent('x', {hasUAVisualTransition: 1}).hasUAVisualTransition].join()",
       "false,true"},
      {"run(() => Object.getOwnPropertyDescriptor(PopStateEvent.prototype,"
       " 'hasUAVisualTransition').get.call(new Event('x')))",
       "throw:TypeError:Illegal invocation"},
  };
  // These rows spell out their property descriptor lookups because getter is not among the helpers
  // here; the next test adds it to the prelude for itself.
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

// The glue's own refusals, told apart from an error the script would
// raise on an object it never made: `this` that is none of the
// interface's, and an argument that is no node or no range.
TEST_F(RegistryPromisesTest, TheGlueRefusesWhatIsNoneOfItsInterfaces) {
  // Most of the wrong receivers are real platform objects, a Selection where a Range belongs and
  // the reverse, so a check that asked only whether `this` wraps some native object would not
  // pass. The other arguments in those rows are valid, which leaves `this` as the one cause of the
  // error. For arguments the whole message is compared, as the TypeError's name alone would not
  // show which parameter was refused; parameters count from 1, so the range given to
  // compareBoundaryPoints is number 2.
  const ExpressionCase kCases[] = {
      {"run(() => getter(AbstractRange.prototype, 'startContainer').call({}))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(AbstractRange.prototype, 'collapsed').call(getSelection()))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => Range.prototype.setStart.call(getSelection(), document, 0))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => Selection.prototype.addRange.call(new Range(), new Range()))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => CustomElementRegistry.prototype.get.call(new Range(), 'x-a'))",
       "throw:TypeError:Illegal invocation"},
      {"message(() => new Range().compareBoundaryPoints(0, getSelection()))",
       "Failed to execute 'compareBoundaryPoints' on 'Range': parameter 2 is not of type 'Range'."},
      {"message(() => getSelection().addRange({}))",
       "Failed to execute 'addRange' on 'Selection': parameter 1 is not of type 'Range'."},
      {"message(() => new Range().setStart({}, 0))",
       "Failed to execute 'setStart' on 'Range': parameter 1 is not of type 'Node'."},
      {"message(() => customElements.define('x-y', 5))",
       "Failed to execute 'define' on 'CustomElementRegistry': parameter 2 is not of type"
       " 'CustomElementConstructor'."},
  };
  // The two helpers are appended to the shared prelude, so it must not declare getter or message
  // itself: a second const of one name in the same scope is a SyntaxError. The string pieces join
  // without line breaks, which means each statement needs its semicolon and a line comment would
  // swallow what follows. message() returns 'none' when nothing is thrown, so a call that wrongly
  // succeeds shows up as a mismatch.
  ExpectEachExpression(site_,
                       std::string(kSurfacePrelude) +
                           "const getter = (o, name) => Object.getOwnPropertyDescriptor(o, name).get;"
                           "const message = f => { try { f(); return 'none'; } catch (e) {"
                           " return e.message; } };",
                       kCases);
}

// whenDefined() answers with a promise whatever it is given: a refused
// `this`, a missing or unconvertible name and an invalid one reject it
// (jsdom's rows cannot wait for a promise; these are Web IDL's outcomes);
// a name defined later resolves with its class, once per name.
TEST_F(RegistryPromisesTest, WhenDefinedRejectsWhatItRefusesAndResolvesADefinition) {
  // The outcomes are joined in list order. The fifth entry waits for 'x-later', which only the
  // sixth defines, so the entries have to be started without waiting for the one before to settle;
  // otherwise the fifth would never finish. The sixth takes its promise before calling define()
  // and checks that it resolves with the registered class itself, and the seventh asks when the
  // name is already defined. "Later" is the class's own name, not the element's. Another entry
  // defining 'x-later' would be refused as a duplicate.
  EXPECT_EQ(SettledOutcomes(site_,
                            "[() => customElements.whenDefined('bad'),"
                            " () => customElements.whenDefined(),"
                            " () => CustomElementRegistry.prototype.whenDefined.call({}, 'x-a'),"
                            " () => customElements.whenDefined({toString() {"
                            "   throw new RangeError('no'); }}),"
                            " () => customElements.whenDefined('x-later').then(c => c.name),"
                            " () => { const p = customElements.whenDefined('x-later');"
                            "   customElements.define('x-later', class Later extends HTMLElement {});"
                            "   return p.then(c => c === customElements.get('x-later')); },"
                            " () => customElements.whenDefined('x-later').then(c => c.name)]",
                            "^no$"),
            "SyntaxError|TypeError|TypeError|RangeError no|ok Later|ok true|ok Later");
}

}  // namespace
}  // namespace content
