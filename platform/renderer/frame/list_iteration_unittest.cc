// Iteration as the IDL files declare it, in a page through the frame's real
// objects, against the reference DOM: an indexed list's @@iterator and a
// value iterator's operations are Array.prototype's own functions; a pair
// iterator (URLSearchParams, FormData) makes iterators of a prototype of
// its own that read the list at each step. Each row's outcome (its value
// as a string, or "throw:" and the error's name) must be jsdom's.
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

constexpr char kListsBody[] =
    "<ul id=l><li>a</li><li>b</li><li>c</li></ul>"
    "<div id=d title=t data-x=1 lang=en></div>"
    "<form id=f><input name=n value=v><input name=m value=w></form>"
    "<p id=p class='x y z'></p>";

// The helpers the rows share, global in both pages.
constexpr char kListHelpers[] = R"(
const $ = id => document.getElementById(id);
function shape(o, key) {
  const d = Object.getOwnPropertyDescriptor(o, key);
  return d ? [typeof d.value, d.writable, d.enumerable, d.configurable].join() : 'none';
}
function iteratorPrototype(iterator) {
  const proto = Object.getPrototypeOf(iterator);
  const arrayIteratorPrototype = Object.getPrototypeOf(Object.getPrototypeOf([].keys()));
  return [Object.prototype.toString.call(iterator), proto[Symbol.toStringTag],
          Object.getPrototypeOf(proto) === arrayIteratorPrototype,
          Object.getOwnPropertyNames(proto).join(), shape(proto, 'next'), proto.next.length,
          shape(proto, Symbol.toStringTag)].join('|');
}
function searchParams() { return new URLSearchParams('a=1&b=2&c=3'); }
function formData() {
  const d = new FormData();
  d.append('a', '1'); d.append('b', '2'); d.append('c', '3');
  return d;
}
const pairLists = {searchParams, formData};
)";

class ListIterationTest : public JsdomRowsTest<kListHelpers> {};

// The functions and their property shapes: a value iterator's four
// operations and every indexed list's @@iterator are Array.prototype's
// (the same objects), an indexed list without iterable<V> has only
// @@iterator, and a pair iterator's @@iterator is its entries.
TEST_F(ListIterationTest, PrototypesIterateWithTheFunctionsWebIdlNames) {
  ExpectRowsAsJsdomHasThem({
      "[NodeList, DOMTokenList].map(I => ['forEach', 'entries', 'keys', 'values'].map(name =>"
      "  I.prototype[name] === Array.prototype[name]).join()).join(' ')",
      "['NodeList', 'HTMLCollection', 'NamedNodeMap', 'PluginArray', 'MimeTypeArray', 'Plugin',"
      "  'FileList', 'StyleSheetList', 'DOMTokenList'].map(name =>"
      "  window[name].prototype[Symbol.iterator] === Array.prototype.values).join()",
      "['HTMLCollection', 'NamedNodeMap', 'PluginArray', 'FileList'].map(name =>"
      "  ['forEach', 'entries', 'keys', 'values'].filter(m => m in window[name].prototype)"
      "    .length).join()",
      "[shape(NodeList.prototype, 'forEach'), shape(NodeList.prototype, 'values'),"
      " shape(NodeList.prototype, Symbol.iterator),"
      " shape(HTMLCollection.prototype, Symbol.iterator),"
      " shape(NamedNodeMap.prototype, Symbol.iterator)].join(' ')",
      "[URLSearchParams, FormData].map(I => [I.prototype[Symbol.iterator] === I.prototype.entries,"
      "  ['entries', 'keys', 'values', 'forEach'].map(m => shape(I.prototype, m) + ':' +"
      "    I.prototype[m].length).join(' '), shape(I.prototype, Symbol.iterator)].join(' ')"
      ").join(' / ')",
      "[...$('l').children].map(li => li.textContent).join()",
      "[...$('l').childNodes.entries()].map(([i, li]) => i + li.textContent).join()",
      "[...$('d').attributes].map(a => a.name + '=' + a.value).join()",
      "[...document.querySelectorAll('li').keys()].join()",
      "Array.from(document.forms[0].elements, e => e.name).join()",
      "[...navigator.plugins].length === navigator.plugins.length",
      "[...$('p').classList.entries()].join(' ')",
  }, kListsBody);
}

// A token list's indices are its own properties, read-only, live over its
// attribute; a page's own properties are kept beside them.
TEST_F(ListIterationTest, TokenListsHaveTheirTokensAsIndexedProperties) {
  ExpectRowsAsJsdomHasThem({
      "(() => { const c = $('p').classList;"
      "  return [c[0], c[2], c[3], c.length, Object.keys(c).join(), 0 in c, 3 in c,"
      "          c.hasOwnProperty(1), JSON.stringify(c), shape(c, 0), shape(c, 3)].join('|'); })()",
      "(() => { const c = $('p').classList, seen = [];"
      "  for (const t of c) { seen.push(t); if (t === 'x') { c.remove('y'); c.add('w'); } }"
      "  return seen.join() + '|' + $('p').className; })()",
      "(() => { const c = $('p').classList, seen = [];"
      "  c.forEach(function (t, i, list) { seen.push(i + t + (list === c) + this.k); }, {k: '!'});"
      "  return seen.join(); })()",
      "(() => { 'use strict'; const c = $('p').classList;"
      "  try { c[0] = 'q'; return 'set'; } catch (e) { return e.name + ':' + c[0]; } })()",
      "(() => { const c = $('p').classList; c[0] = 'q'; c[9] = 'r';"
      "  return [c[0], c[9], delete c[0], delete c[20], c.length].join(); })()",
      "(() => { const c = $('p').classList;"
      "  try { Object.defineProperty(c, 1, {value: 'q'}); return 'defined'; }"
      "  catch (e) { return e.name + ':' + c[1]; } })()",
      "(() => { const c = document.createElement('b').classList; c.mine = 5; c.add('k');"
      "  c[Symbol.for('s')] = 1;"
      "  return [c.mine, Object.keys(c).join(), c[Symbol.for('s')],"
      "          Reflect.ownKeys(c).includes(Symbol.for('s')), delete c.mine, 'mine' in c].join('|');"
      "})()",
      "(() => { const c = $('p').classList; $('p').setAttribute('class', 'solo');"
      "  return [c[0], c[1], c.length, Object.getOwnPropertyNames(c).join()].join(); })()",
      "DOMTokenList.prototype.contains.call({}, 'x')",
      "DOMTokenList.prototype.contains.call(document.childNodes, 'x')",
      "DOMTokenList.prototype.item.call($('p').classList, 0)",
      "Object.prototype.toString.call($('p').classList)",
      "(() => { const a = document.createElement('a'); a.rel = ' noopener  NoReferrer noopener';"
      "  return [...a.relList].join() + '|' + a.relList[1] + '|' + a.relList.length; })()",
  }, kListsBody);
}

// The style sheets' rule and media lists iterate as every indexed list
// does. Written by hand: jsdom's window has no CSSRuleList, and the media
// lists of its style library have no iterator.
TEST_F(ListIterationTest, RuleAndMediaListsIterateAsArraysDo) {
  ASSERT_TRUE(site_.Commit(
      "<!DOCTYPE html><style media='screen, print'>a { color: red } b { color: blue }</style>"));
  const ExpressionCase kCases[] = {
      {"[CSSRuleList, MediaList].map(I => I.prototype[Symbol.iterator] === Array.prototype.values)",
       "true,true"},
      {"[...document.styleSheets[0].cssRules].map(rule => rule.selectorText)", "a,b"},
      {"[...document.styleSheets[0].media]", "screen,print"},
      {"'forEach' in CSSRuleList.prototype", "false"},
  };
  ExpectEachExpression(site_, "", kCases);
}

// Iteration while the list changes: the lists are live and the iterators
// read them at each step (an index past the end is done until the list
// grows), so a removal moves later items down and an addition is reached.
TEST_F(ListIterationTest, IteratorsReadTheListAsItIsAtEachStep) {
  ExpectRowsAsJsdomHasThem({
      "(() => { const ul = $('l'), seen = [];"
      "  for (const li of ul.children) { seen.push(li.textContent);"
      "    if (seen.length === 1) { ul.append(Object.assign(document.createElement('li'),"
      "      {textContent: 'd'})); ul.children[1].remove(); } }"
      "  return seen.join(); })()",
      "(() => { const ul = $('l'), seen = [];"
      "  ul.childNodes.forEach((li, i, list) => { seen.push(i + li.textContent + (list === ul.childNodes));"
      "    if (i === 0) { li.remove(); } });"
      "  return seen.join(); })()",
      "(() => { const d = $('d'), seen = [];"
      "  for (const a of d.attributes) { seen.push(a.name); if (a.name === 'title') d.removeAttribute('id'); }"
      "  return seen.join(); })()",
      "Object.keys(pairLists).map(name => { const list = pairLists[name](), it = list.keys();"
      "  const first = it.next().value; list.delete('a');"
      "  return [first, it.next().value, JSON.stringify(it.next())].join(); }).join(' / ')",
      "Object.keys(pairLists).map(name => { const list = pairLists[name](), it = list.values();"
      "  while (!it.next().done) {} list.append('z', '26');"
      "  return [JSON.stringify(it.next()), it.next().done].join(); }).join(' / ')",
      "Object.keys(pairLists).map(name => { const list = pairLists[name](), seen = [];"
      "  for (const [k, v] of list) { seen.push(k + v); if (k === 'a') { list.delete('b'); list.append('d', '4'); } }"
      "  return seen.join(); }).join(' / ')",
      "Object.keys(pairLists).map(name => { const list = pairLists[name](), seen = [], me = {};"
      "  list.forEach(function (v, k, o) { seen.push(k + v + (o === list) + (this === me));"
      "    if (k === 'a') { list.delete('b'); } }, me);"
      "  return seen.join(); }).join(' / ')",
  }, kListsBody);
}

// A pair iterator's objects: its own "X Iterator" prototype (one per
// interface, inheriting from %IteratorPrototype%, its next brand-checked),
// and the operations' refusals (a `this` of another interface, forEach
// without a function).
TEST_F(ListIterationTest, PairIteratorsHaveAPrototypeOfTheirOwnAndCheckWhatTheyAreGiven) {
  ExpectRowsAsJsdomHasThem({
      "iteratorPrototype(searchParams().entries())",
      "iteratorPrototype(formData().keys())",
      "Object.getPrototypeOf(searchParams().keys()) === Object.getPrototypeOf(searchParams()[Symbol.iterator]())",
      "Object.getPrototypeOf(searchParams().keys()) === Object.getPrototypeOf(formData().keys())",
      "Object.getPrototypeOf(searchParams().keys()).next.call({})",
      "Object.getPrototypeOf(searchParams().keys()).next.call(formData().keys())",
      "Object.getPrototypeOf(searchParams().keys()).next.call(Object.getPrototypeOf(searchParams().keys()))",
      "Object.getPrototypeOf(searchParams().keys()).next.call(undefined)",
      "URLSearchParams.prototype.entries.call(formData())",
      "FormData.prototype.values.call(searchParams())",
      "URLSearchParams.prototype.forEach.call({}, () => {})",
      "searchParams().forEach()",
      "searchParams().forEach({})",
      "formData().forEach(null)",
      "formData().forEach('f')",
      "new URLSearchParams().forEach({})",
      "new FormData().forEach(5)",
      "document.querySelectorAll('li').forEach(5)",
      "NodeList.prototype.forEach.call($('l').children, li => li)",
      "JSON.stringify([...searchParams().entries()].concat([...formData().entries()]))",
  }, kListsBody);
}

// The prototypes are made when a page first uses them: a page that
// replaced Array.prototype's functions before still gets the originals
// (as the window had them), and the lists still iterate.
TEST_F(ListIterationTest, ListsKeepArrayFunctionsAPageReplacedBeforeUsingThem) {
  content::ExpectRowsAsJsdomHasThem(site_, "", {
      "(() => { window.saved = {};"
      "  for (const name of ['forEach', 'entries', 'keys', 'values']) {"
      "    saved[name] = Array.prototype[name];"
      "    Array.prototype[name] = function () { throw new Error('replaced'); }; }"
      "  return 'replaced'; })()",
      "['forEach', 'entries', 'keys', 'values'].map(name =>"
      "  NodeList.prototype[name] === saved[name]).join()",
      "[HTMLCollection, NamedNodeMap, FileList].map(I =>"
      "  I.prototype[Symbol.iterator] === saved.values).join()",
      "(() => { const seen = []; for (const li of document.getElementsByTagName('li')) {"
      "  seen.push(li.textContent); } return seen.join(); })()",
  }, kListsBody);
}

// The prototypes of the interfaces the glue makes have their tags, the
// [ScriptImpl] ones' too.
TEST_F(ListIterationTest, GeneratedPrototypesHaveTheirTags) {
  ExpectRowsAsJsdomHasThem({
      "['URL', 'URLSearchParams', 'FormData', 'FileList', 'XMLHttpRequestEventTarget',"
      "  'XMLHttpRequestUpload', 'XMLHttpRequest', 'WebSocket', 'Storage', 'Performance',"
      "  'ValidityState', 'NodeList', 'NamedNodeMap', 'PluginArray'].map(name =>"
      "  name + ':' + Object.prototype.toString.call(window[name].prototype) + ':' +"
      "  shape(window[name].prototype, Symbol.toStringTag)).join(' ')",
  });
}

}  // namespace
}  // namespace content
