// Shadow trees styled, as a page reads them: a hand-written component
// whose shadow tree has a sheet of its own (a <style> and an adopted
// constructed sheet), read through getComputedStyle, matches() and
// querySelector(). jsdom applies no shadow tree's sheet (its
// getComputedStyle sees only the document's), so the values are written
// here, each with the rule of the cascade that gives it.
#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

constexpr char kPage[] = R"(<!DOCTYPE html><html><head>
<style>
  .outside { color: rgb(1, 1, 1); }
  x-card { color: rgb(10, 0, 0); border-top-style: solid !important; }
  span.light { font-weight: 700; }
</style></head>
<body><x-card id="card" style="outline-style: solid !important"><span id="light" class="light">a</span><b id="named" slot="title">t</b></x-card>
<x-card id="other"><span id="other-light">b</span></x-card>
<div id="plain" class="outside shared"></div>
<script>
  const host = document.getElementById('card');
  const root = host.attachShadow({mode: 'open'});
  root.innerHTML = `<style>
    :host { display: block; color: rgb(0, 0, 200); font-size: 20px; margin-top: 3px;
            border-top-style: dotted !important; outline-style: dashed !important; }
    :host(.big) { padding-top: 7px; }
    :host-context(.dark) { background-color: rgb(0, 0, 0); }
    .card { color: rgb(2, 2, 2); }
    #wrap { color: rgb(0, 90, 0); }
    :host > p { padding-left: 4px; margin-left: 2em; }
    body p, x-card p { padding-right: 9px; }
    ::slotted(span) { text-decoration-line: underline; }
    slot[name=title]::slotted(*) { font-style: italic; }
    ::slotted(.light) { font-weight: 100; }
    slot { color: rgb(0, 0, 1); }
    #boxed { width: 50px; height: 10px; }
  </style><p id="inner" class="card">in</p><div id="wrap"><i id="plain-in" class="outside">i</i><slot id="default"></slot></div><slot name="title" id="title"></slot><em id="adopted" class="shared">e</em><div id="boxed"></div>`;
  const shared = new CSSStyleSheet();
  shared.replaceSync('.shared { color: rgb(7, 7, 7); } em { font-style: oblique; }');
  root.adoptedStyleSheets = [shared];
  document.adoptedStyleSheets = [shared];
  const other = document.getElementById('other').attachShadow({mode: 'open'});
  other.innerHTML = '<em id="bare" class="shared">o</em>';
</script></body></html>)";

constexpr char kPrelude[] =
    "const host = document.getElementById('card'), root = host.shadowRoot;"
    "const other = document.getElementById('other').shadowRoot;"
    "const inner = id => root.getElementById(id) || other.getElementById(id);"
    "const style = (element, property) => getComputedStyle(element).getPropertyValue(property);";

class ShadowTreeStylesTest : public testing::Test {
 protected:
  virtual const char* Page() const { return kPage; }

  void SetUp() override {
    ASSERT_TRUE(site_.started());
    mojom::FrameLoadReportPtr report = site_.Commit(Page());
    ASSERT_TRUE(report);
    ASSERT_EQ(report->scripts_failed, 0);
  }

  base::test::TaskEnvironment env_;
  script::ScriptBudget budget_;
  SiteRenderer site_{budget_};
};

// What styles what: a tree's sheets style that tree alone, :host and its
// forms style the host, ::slotted() what is assigned to the tree's slots,
// inheritance follows the flat tree, and between trees the outer one wins
// normal declarations and the inner one !important ones.
TEST_F(ShadowTreeStylesTest, EachTreesSheetsStyleWhatTheCascadeSays) {
  const ExpressionCase kCases[] = {
      // A tree's own rule; the document's rules do not reach in (#plain-in
      // has the class the document styles: its colour is inherited, from
      // #wrap).
      {"style(inner('inner'), 'color')", "rgb(2, 2, 2)"},
      {"style(document.getElementById('plain'), 'color')", "rgb(7, 7, 7)"},
      {"style(inner('plain-in'), 'color')", "rgb(0, 90, 0)"},
      // :host: the outer tree's normal rule beats it, whatever the
      // specificity; what the outer tree leaves, it gives.
      {"style(host, 'color')", "rgb(10, 0, 0)"},
      {"[style(host, 'display'), style(host, 'margin-top')].join()", "block,3px"},
      // !important: the inner tree wins, over the outer sheet and the
      // host's own style attribute.
      {"[style(host, 'border-top-style'), style(host, 'outline-style')].join()",
       "dotted,dashed"},
      // Another host of the same name has no such tree: only the outer rule.
      {"[style(document.getElementById('other'), 'display'),"
       " style(document.getElementById('other'), 'border-top-style')].join()",
       "inline,solid"},
      // :host(<compound>) and :host-context(<compound>) follow the host's
      // and its ancestors' classes.
      {"(() => { const before = style(host, 'padding-top'); host.classList.add('big');"
       " const after = style(host, 'padding-top'); host.classList.remove('big');"
       " return [before, after].join(); })()",
       "0px,7px"},
      {"(() => { const before = style(host, 'background-color'); document.body.className = 'dark';"
       " const after = style(host, 'background-color'); document.body.className = '';"
       " return [before, after].join('|'); })()",
       "rgba(0, 0, 0, 0)|rgb(0, 0, 0)"},
      // The host is the parent of the tree's top elements (:host > p) and
      // nothing above it is seen (body p); em is the host's font size.
      {"[style(inner('inner'), 'padding-left'), style(inner('inner'), 'padding-right'),"
       " style(inner('inner'), 'margin-left'), style(inner('inner'), 'font-size')].join()",
       "4px,0px,40px,20px"},
      // ::slotted(): the assigned elements, by their slot.
      {"[style(document.getElementById('light'), 'text-decoration-line'),"
       " style(document.getElementById('named'), 'text-decoration-line'),"
       " style(document.getElementById('named'), 'font-style'),"
       " style(document.getElementById('light'), 'font-style')].join()",
       "underline,none,italic,normal"},
      // The outer tree's rule beats ::slotted()'s (normal declarations).
      {"style(document.getElementById('light'), 'font-weight')", "700"},
      // A slotted element inherits from its slot (the slot's own rule), a
      // slot is display: contents; an element of no slot in a host's
      // children stays with the host.
      {"[style(document.getElementById('light'), 'color'), style(inner('default'), 'display'),"
       " style(document.getElementById('other-light'), 'color')].join('|')",
       "rgb(0, 0, 1)|contents|rgb(10, 0, 0)"},
      // An adopted sheet shared by the document and one tree styles both,
      // and no other tree.
      {"[style(inner('adopted'), 'color'), style(inner('adopted'), 'font-style'),"
       " style(inner('bare'), 'color'), style(inner('bare'), 'font-style')].join('|')",
       "rgb(7, 7, 7)|oblique|rgb(10, 0, 0)|normal"},
      // Boxes follow: an element of the tree has the size its tree's rule
      // gives; a host's child of no slot has none.
      {"[inner('boxed').getBoundingClientRect().width, inner('boxed').offsetHeight,"
       " document.getElementById('other-light').getBoundingClientRect().width,"
       " document.getElementById('light').getBoundingClientRect().width > 0].join()",
       "50,10,0,true"},
  };
  ExpectEachExpression(site_, kPrelude, kCases);
}

// Queries see the tree as its sheets do: in a shadow tree, :host is the
// host and the parent of its top elements; anywhere else it matches
// nothing, and ::slotted() never matches a query.
TEST_F(ShadowTreeStylesTest, QueriesMatchTheHostFromInsideItsTree) {
  const ExpressionCase kCases[] = {
      {"root.querySelector(':host > p') === inner('inner')", "true"},
      {"[inner('inner').matches(':host p'), inner('inner').matches(':host(.big) p'),"
       " inner('inner').matches('x-card p'), inner('plain-in').matches(':host > i'),"
       " host.matches(':host'), document.querySelector(':host'),"
       " root.querySelector('::slotted(span)')].join()",
       "true,false,false,false,false,,"},
      {"(host.classList.add('big'), inner('inner').matches(':host(.big) > p'))", "true"},
  };
  ExpectEachExpression(site_, kPrelude, kCases);
}

// A shadow root lists its own sheets; adoptedStyleSheets takes constructed
// sheets only and keeps what it had when refused.
TEST_F(ShadowTreeStylesTest, ARootKeepsItsSheets) {
  const ExpressionCase kCases[] = {
      {"[root.styleSheets.length, root.styleSheets[0].ownerNode === root.querySelector('style'),"
       " root.querySelector('style').sheet === root.styleSheets[0],"
       " Object.prototype.toString.call(root.styleSheets), other.styleSheets.length,"
       " document.styleSheets.length].join()",
       "1,true,true,[object StyleSheetList],0,1"},
      {"(() => { const run = f => { try { f(); return 'ok'; } catch (e) { return e.name; } };"
       " return [run(() => { root.adoptedStyleSheets = [{}]; }),"
       "  run(() => { root.adoptedStyleSheets = 5; }), root.adoptedStyleSheets.length,"
       "  style(inner('adopted'), 'color')].join(); })()",
       "TypeError,TypeError,1,rgb(7, 7, 7)"},
      {"(root.adoptedStyleSheets = [], style(inner('adopted'), 'color'))", "rgb(10, 0, 0)"},
      // A tree's <style> text edited, then removed.
      {"(() => { const s = root.querySelector('style'); s.textContent += '#inner { color: rgb(3, 3, 3); }';"
       " const edited = style(inner('inner'), 'color'); s.remove();"
       " return [edited, style(inner('inner'), 'color'), style(host, 'display')].join('|'); })()",
       "rgb(3, 3, 3)|rgb(10, 0, 0)|inline"},
  };
  ExpectEachExpression(site_, kPrelude, kCases);
}

constexpr char kListPrelude[] =
    "const run = f => { try { return f(); } catch (e) { return 'throw:' + e.name; } };"
    "const sheetOf = text => { const s = new CSSStyleSheet(); s.replaceSync(text); return s; };"
    "const adopted = () => style(inner('adopted'), 'color');";

// adoptedStyleSheets is an observable array over the tree's list: each
// operation on it restyles at once, and what it refuses leaves the list as
// it was. (Rows run in turn on one page.)
TEST_F(ShadowTreeStylesTest, AdoptedSheetsAreAnObservableArray) {
  const ExpressionCase kCases[] = {
      {"[root.adoptedStyleSheets === root.adoptedStyleSheets, Array.isArray(root.adoptedStyleSheets),"
       " root.adoptedStyleSheets.length, root.adoptedStyleSheets[0] === document.adoptedStyleSheets[0],"
       " root.adoptedStyleSheets instanceof Array].join()",
       "true,true,1,true,true"},
      // push, an index set and splice act on the cascade with no
      // assignment of the list.
      {"(root.adoptedStyleSheets.push(sheetOf('#adopted { color: rgb(0, 0, 5); }')),"
       " [root.adoptedStyleSheets.length, adopted()].join('|'))",
       "2|rgb(0, 0, 5)"},
      {"(root.adoptedStyleSheets[1] = sheetOf('#adopted { color: rgb(0, 6, 0); }'), adopted())",
       "rgb(0, 6, 0)"},
      {"[Object.keys(root.adoptedStyleSheets).join(), [...root.adoptedStyleSheets].length,"
       " 1 in root.adoptedStyleSheets, 2 in root.adoptedStyleSheets,"
       " JSON.stringify(Object.getOwnPropertyDescriptor(root.adoptedStyleSheets, 'length'))].join('|')",
       "0,1|2|true|false|{\"value\":2,\"writable\":true,\"enumerable\":false,\"configurable\":false}"},
      // Past the end, or a longer length: refused (a TypeError in strict
      // code), nothing changed; a length that is no array length is a
      // RangeError.
      {"[run(() => { 'use strict'; root.adoptedStyleSheets[3] = shared; }),"
       " run(() => { 'use strict'; root.adoptedStyleSheets.length = 5; }),"
       " run(() => { root.adoptedStyleSheets.length = 1.5; }),"
       " run(() => Object.preventExtensions(root.adoptedStyleSheets)),"
       " root.adoptedStyleSheets.length, adopted()].join('|')",
       "throw:TypeError|throw:TypeError|throw:RangeError|throw:TypeError|2|rgb(0, 6, 0)"},
      // Only the last item can be deleted.
      {"[delete root.adoptedStyleSheets[0], root.adoptedStyleSheets.length].join()", "false,2"},
      {"(root.adoptedStyleSheets.splice(1, 1), [root.adoptedStyleSheets.length, adopted()].join('|'))",
       "1|rgb(7, 7, 7)"},
      // Of two rules alike, the later sheet's wins.
      {"(root.adoptedStyleSheets.unshift(sheetOf('.shared { color: rgb(4, 4, 4); }')),"
       " [root.adoptedStyleSheets[1] === shared, adopted()].join('|'))",
       "true|rgb(7, 7, 7)"},
      {"(root.adoptedStyleSheets.reverse(), adopted())", "rgb(4, 4, 4)"},
      {"[delete root.adoptedStyleSheets[1], root.adoptedStyleSheets.length, adopted()].join('|')",
       "true|1|rgb(7, 7, 7)"},
      {"(root.adoptedStyleSheets.length = 0, adopted())", "rgb(10, 0, 0)"},
      // What is no CSSStyleSheet is a TypeError; a sheet no script
      // constructed, or one constructed for another document, a
      // NotAllowedError; a refused assignment keeps the whole list.
      {"(root.adoptedStyleSheets = [shared], [run(() => root.adoptedStyleSheets.push({})),"
       " run(() => root.adoptedStyleSheets.push(root.styleSheets[0])),"
       " run(() => { root.adoptedStyleSheets = [shared, 5]; }),"
       " run(() => { root.adoptedStyleSheets = [sheetOf(''), root.styleSheets[0]]; }),"
       " run(() => { root.adoptedStyleSheets = 5; }),"
       " run(() => { document.implementation.createHTMLDocument('').adoptedStyleSheets = [shared]; }),"
       " root.adoptedStyleSheets.length, root.adoptedStyleSheets[0] === shared, adopted()].join('|'))",
       "throw:TypeError|throw:NotAllowedError|throw:TypeError|throw:NotAllowedError|throw:TypeError|"
       "throw:NotAllowedError|1|true|rgb(7, 7, 7)"},
      {"(() => { try { root.adoptedStyleSheets.push(root.styleSheets[0]); } catch (e) {"
       " return /non-constructed/.test(e.message); } })()",
       "true"},
      // An assignment takes any iterable.
      {"(root.adoptedStyleSheets = new Set([sheetOf('#adopted { color: rgb(9, 9, 9); }')]), adopted())",
       "rgb(9, 9, 9)"},
      // The document's list is one too.
      {"(document.adoptedStyleSheets.push(sheetOf('#plain { color: rgb(0, 0, 77); }')),"
       " style(document.getElementById('plain'), 'color'))",
       "rgb(0, 0, 77)"},
      {"(document.adoptedStyleSheets.pop(), [document.adoptedStyleSheets.length,"
       " style(document.getElementById('plain'), 'color')].join('|'))",
       "1|rgb(7, 7, 7)"},
      // An adopted sheet's rules replaced restyle what it adopted.
      {"(() => { const s = sheetOf(''); root.adoptedStyleSheets = [s];"
       " s.replaceSync('#adopted { color: rgb(1, 2, 3); }'); const replaced = adopted();"
       " s.insertRule('#adopted { color: rgb(3, 2, 1); }', 1);"
       " return [replaced, adopted()].join('|'); })()",
       "rgb(1, 2, 3)|rgb(3, 2, 1)"},
  };
  ExpectEachExpression(site_, std::string(kPrelude) + kListPrelude, kCases);
}

// What a tree's styles are worked out from is kept until something that
// may give the tree other sheets changes in it: each row reads a style,
// makes one change, and reads it again.
TEST_F(ShadowTreeStylesTest, ATreesSheetsFollowEachChangeThatGivesOthers) {
  const ExpressionCase kCases[] = {
      // A <style>'s text node written, or its text replaced.
      {"(() => { const s = root.querySelector('style'), before = style(inner('inner'), 'color');"
       " s.firstChild.data += '#inner { color: rgb(0, 1, 0); }';"
       " return [before, style(inner('inner'), 'color')].join('|'); })()",
       "rgb(2, 2, 2)|rgb(0, 1, 0)"},
      {"(() => { const s = root.querySelector('style'), before = style(inner('plain-in'), 'color');"
       " s.textContent = '#plain-in { color: rgb(0, 2, 0); }';"
       " return [before, style(inner('plain-in'), 'color'), style(inner('inner'), 'color')].join('|'); })()",
       "rgb(0, 90, 0)|rgb(0, 2, 0)|rgb(10, 0, 0)"},
      // A <style> that comes, and goes, inside another element; its media
      // list changed.
      {"(() => { const before = style(inner('inner'), 'color'), box = document.createElement('div');"
       " box.innerHTML = '<style id=late>#inner { color: rgb(0, 3, 0); }</style>';"
       " root.getElementById('wrap').append(box); const added = style(inner('inner'), 'color');"
       " root.getElementById('late').media = 'print'; const printed = style(inner('inner'), 'color');"
       " root.getElementById('late').media = 'all'; const all = style(inner('inner'), 'color');"
       " box.remove(); return [before, added, printed, all, style(inner('inner'), 'color')].join('|'); })()",
       "rgb(10, 0, 0)|rgb(0, 3, 0)|rgb(10, 0, 0)|rgb(0, 3, 0)|rgb(10, 0, 0)"},
      // Another tree's change leaves this one's styles as they were, and a
      // tree inside a tree follows its own changes.
      {"(() => { other.innerHTML += '<style>em { color: rgb(0, 4, 0); }</style>';"
       " return [style(inner('bare'), 'color'), style(inner('adopted'), 'color')].join('|'); })()",
       "rgb(0, 4, 0)|rgb(7, 7, 7)"},
      {"(() => { const nested = inner('boxed').attachShadow({mode: 'open'});"
       " nested.innerHTML = '<style>b { color: rgb(0, 5, 0); }</style><b id=deep>d</b>';"
       " const deep = nested.getElementById('deep'), before = style(deep, 'color');"
       " nested.querySelector('style').firstChild.data = 'b { color: rgb(0, 6, 0); }';"
       " return [before, style(deep, 'color')].join('|'); })()",
       "rgb(0, 5, 0)|rgb(0, 6, 0)"},
      // The document's own sheets follow theirs.
      {"(() => { const plain = document.getElementById('plain'), before = style(plain, 'font-style');"
       " const box = document.createElement('div'); box.innerHTML = '<style>#plain { font-style: italic; }</style>';"
       " document.body.append(box); const added = style(plain, 'font-style');"
       " box.firstChild.firstChild.data = '#plain { font-style: oblique; }'; const edited = style(plain, 'font-style');"
       " box.remove(); return [before, added, edited, style(plain, 'font-style')].join('|'); })()",
       "normal|italic|oblique|normal"},
  };
  ExpectEachExpression(site_, kPrelude, kCases);
}

// A tree's and the document's styleSheets are live lists, the same object
// at each read, of their <style> and <link> elements' sheets.
TEST_F(ShadowTreeStylesTest, StyleSheetListsAreLive) {
  const ExpressionCase kCases[] = {
      {"[root.styleSheets === root.styleSheets, document.styleSheets === document.styleSheets,"
       " root.styleSheets !== other.styleSheets, Array.isArray(root.styleSheets),"
       " root.styleSheets instanceof StyleSheetList, [...root.styleSheets].length].join()",
       "true,true,true,false,true,1"},
      {"(() => { const list = root.styleSheets, before = list.length;"
       " const s = document.createElement('style'); s.textContent = '#inner { color: rgb(5, 5, 5); }';"
       " root.appendChild(s); const added = [list.length, list[1] === s.sheet, list[1].ownerNode === s,"
       " style(inner('inner'), 'color')].join();"
       " s.remove(); return [before, added, list.length, list[1], String(list.item(1))].join('|'); })()",
       "1|2,true,true,rgb(5, 5, 5)|1||null"},
      {"(() => { const list = document.styleSheets, before = list.length;"
       " document.head.append(document.createElement('style'));"
       " return [before, list.length, list.item(1).ownerNode === document.head.lastChild,"
       " Object.keys(list).join()].join('|'); })()",
       "1|2|true|0,1"},
      // Their indices are the list's: nothing can be put there.
      {"(() => { 'use strict'; try { root.styleSheets[0] = null; } catch (e) { return e.name; } })()",
       "TypeError"},
      {"[run(() => StyleSheetList.prototype.item.call(document.childNodes, 0)),"
       " run(() => Object.getOwnPropertyDescriptor(StyleSheetList.prototype, 'length').get"
       ".call(document.styleSheets))].join()",
       "throw:TypeError,2"},
  };
  ExpectEachExpression(site_, std::string(kPrelude) + kListPrelude, kCases);
}

constexpr char kManualPage[] = R"(<!DOCTYPE html><html><head></head>
<body><x-m id="host"><span id="m1" slot="a">1</span><b id="m2">2</b>text</x-m><p id="away"></p>
<script>
  const host = document.getElementById('host');
  const root = host.attachShadow({mode: 'open', slotAssignment: 'manual'});
  root.innerHTML = '<style>::slotted(*) { color: rgb(0, 0, 9); } #sa { color: rgb(0, 7, 0); }</style>' +
                   '<slot name="a" id="sa"></slot><slot id="sd"></slot>';
  window.changes = [];
  window.assignable = [document.getElementById('m1'), document.getElementById('m2')];
  for (const slot of root.querySelectorAll('slot')) {
    slot.addEventListener('slotchange', () => changes.push(slot.id));
  }
</script></body></html>)";

constexpr char kManualPrelude[] =
    "const host = document.getElementById('host'), root = host.shadowRoot;"
    "const [m1, m2] = assignable;"
    "const sa = root.getElementById('sa'), sd = root.getElementById('sd');"
    "const ids = nodes => nodes.map(n => n.id || n.nodeName).join(' ');";

class ManualSlotsTest : public ShadowTreeStylesTest {
 protected:
  const char* Page() const override { return kManualPage; }
};

// A tree whose slots are assigned by script: names give nothing, assign()
// gives its nodes (a node moving from slot to slot, the host's children
// only, kept through a removal and back), flattened as a named tree's are,
// and what is assigned takes ::slotted() rules and inherits from its slot.
TEST_F(ManualSlotsTest, SlotsTakeWhatAssignGivesThem) {
  const ExpressionCase kCases[] = {
      {"[root.slotAssignment, document.createElement('div').attachShadow({mode: 'open'}).slotAssignment].join()",
       "manual,named"},
      {"[ids(sa.assignedNodes()), ids(sd.assignedNodes()), m1.assignedSlot].join('|')", "||"},
      {"(sd.assign(m1, m2, m1), [ids(sd.assignedNodes()), m1.assignedSlot === sd].join('|'))",
       "m1 m2|true"},
      {"(sa.assign(m1), [ids(sa.assignedNodes()), ids(sd.assignedElements()),"
       " m1.assignedSlot === sa].join('|'))",
       "m1|m2|true"},
      {"(sd.assign(m2, document.getElementById('away'), host.lastChild),"
       " ids(sd.assignedNodes()))",
       "m2 #text"},
      {"(m2.remove(), [ids(sd.assignedNodes()), m2.assignedSlot].join('|'))", "#text|"},
      {"(host.prepend(m2), ids(sd.assignedNodes()))", "m2 #text"},
      {"[getComputedStyle(m2).color, getComputedStyle(m1).color,"
       " getComputedStyle(document.getElementById('away')).color].join('|')",
       "rgb(0, 0, 9)|rgb(0, 0, 9)|rgb(0, 0, 0)"},
      {"(() => { const path = []; sd.addEventListener('ping', () => path.push('sd'));"
       " host.addEventListener('ping', () => path.push('host'));"
       " m2.dispatchEvent(new Event('ping', {bubbles: true})); return path.join(); })()",
       "sd,host"},
      {"[5, document.createComment('c'), document].map(v => { try { sd.assign(m2, v);"
       " return 'ok'; } catch (e) { return e.name; } }).join() + ' ' + ids(sd.assignedNodes())",
       "TypeError,TypeError,TypeError m2 #text"},
      {"(() => { try { document.createElement('div').attachShadow({mode: 'open', slotAssignment: 'x'}); }"
       " catch (e) { return e.name; } })()",
       "TypeError"},
  };
  ExpectEachExpression(site_, kManualPrelude, kCases);
}

// Each assign() that changes what a slot is given tells that slot (and the
// slot a node left) in a microtask; one that changes nothing tells none.
TEST_F(ManualSlotsTest, AssignFiresSlotchangeWhereTheNodesChanged) {
  EXPECT_EQ(site_.EvaluateString("(() => {" + std::string(kManualPrelude) +
                                 "sd.assign(m1, m2); return '';})()"),
            "");
  EXPECT_EQ(site_.EvaluateString("changes.splice(0).join()"), "sd");
  EXPECT_EQ(site_.EvaluateString("(() => {" + std::string(kManualPrelude) +
                                 "sa.assign(m1); return '';})()"),
            "");
  EXPECT_EQ(site_.EvaluateString("changes.splice(0).join()"), "sd,sa");
  EXPECT_EQ(site_.EvaluateString("(() => {" + std::string(kManualPrelude) +
                                 "sa.assign(m1); return '';})()"),
            "");
  EXPECT_EQ(site_.EvaluateString("changes.splice(0).join()"), "");
}

constexpr char kPartPage[] = R"(<!DOCTYPE html><html><head>
<style>
  x-card::part(label) { color: rgb(0, 0, 1); font-weight: 100 !important; }
  x-card::part(label big) { font-size: 30px; }
  ::part(hidden), x-outer::part(inner-only) { color: rgb(7, 0, 0); }
  x-outer::part(deep) { color: rgb(0, 5, 0); }
  x-outer::part(label) { background-color: rgb(0, 0, 6); }
  x-card::part(label):hover { color: rgb(8, 8, 8); }
</style></head>
<body><x-card id="card"></x-card><x-outer id="outer"></x-outer>
<script>
  const card = document.getElementById('card').attachShadow({mode: 'open'});
  card.innerHTML = '<style>span { color: rgb(9, 9, 9); font-weight: 700 !important; }' +
                   ' ::part(label) { color: rgb(1, 1, 1); }</style>' +
                   '<span id="label" part="label big">l</span><span id="plain">p</span>';
  const outer = document.getElementById('outer').attachShadow({mode: 'open'});
  outer.innerHTML = '<div id="inner" exportparts="label: deep, label, , : x"></div>';
  const inner = outer.getElementById('inner').attachShadow({mode: 'open'});
  inner.innerHTML = '<b id="deep" part="label inner-only">d</b>';
</script></body></html>)";

constexpr char kPartPrelude[] =
    "const card = document.getElementById('card').shadowRoot;"
    "const label = card.getElementById('label'), plain = card.getElementById('plain');"
    "const deep = document.getElementById('outer').shadowRoot.getElementById('inner')"
    ".shadowRoot.getElementById('deep');"
    "const style = (element, property) => getComputedStyle(element).getPropertyValue(property);"
    "const run = f => { try { return f(); } catch (e) { return 'throw:' + e.name; } };";

class PartsTest : public ShadowTreeStylesTest {
 protected:
  const char* Page() const override { return kPartPage; }
};

// ::part() rules of the tree outside style what a shadow tree exposes by
// its part names (all the names a rule gives), as outer rules: over the
// tree's own normal declarations, under its !important ones; exportparts
// forwards names outward (renamed or as they are), and what it does not
// forward stays inside. No query sees a part.
TEST_F(PartsTest, PartRulesStyleWhatATreeExposes) {
  const ExpressionCase kCases[] = {
      {"[style(label, 'color'), style(label, 'font-size'), style(label, 'font-weight'),"
       " style(plain, 'color')].join('|')",
       "rgb(0, 0, 1)|30px|700|rgb(9, 9, 9)"},
      {"[style(deep, 'color'), style(deep, 'background-color')].join('|')",
       "rgb(0, 5, 0)|rgb(0, 0, 6)"},
      // The part attribute is live: a name taken out, or the attribute gone.
      {"(label.part.remove('big'), [label.getAttribute('part'), style(label, 'font-size'),"
       " style(label, 'color')].join('|'))",
       "label|16px|rgb(0, 0, 1)"},
      {"(label.part = 'other', [label.part.length, label.part.contains('label'),"
       " style(label, 'color')].join('|'))",
       "1|false|rgb(9, 9, 9)"},
      {"(label.removeAttribute('part'), label.part.add('label', 'big'),"
       " [label.getAttribute('part'), style(label, 'font-size')].join('|'))",
       "label big|30px"},
      // A host's exportparts changed: the names forwarded follow.
      {"(() => { const host = document.getElementById('outer').shadowRoot.getElementById('inner');"
       " host.setAttribute('exportparts', 'inner-only'); const renamed = style(deep, 'color');"
       " host.removeAttribute('exportparts'); return [renamed, style(deep, 'color')].join('|'); })()",
       "rgb(7, 0, 0)|rgb(0, 0, 0)"},
      {"[document.querySelector('x-card::part(label)'), label.matches('::part(label)'),"
       " run(() => document.querySelector('::part()')), run(() => document.querySelector('::part(a, b)')),"
       " run(() => document.querySelector('::part(1)')), document.querySelector('#card::part(a b):hover')].join('|')",
       "|false|throw:SyntaxError|throw:SyntaxError|throw:SyntaxError|"},
      {"[document.createElement('p').part.length, Object.prototype.toString.call(label.part),"
       " label.part === label.part].join()",
       "0,[object DOMTokenList],true"},
  };
  ExpectEachExpression(site_, kPartPrelude, kCases);
}

}  // namespace
}  // namespace content
