// Ranges a page keeps across changes of the tree: their boundary points
// follow insertions, removals, changes of text through every setter,
// splitText, normalize and adoption, as the DOM's mutation steps move them,
// the selection's range with them and a StaticRange not at all; row by row
// against jsdom, whose ranges are live. And ranges over a very deep and a
// very wide tree, read and cloned without walking anything outside them.
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_context.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/dom/document.h"
#include "renderer/frame/render_frame.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// Each row starts from fresh(): <div id=a>"one"<b id=b>"two"</b>"three"</div>
// <p id=p>"para"</p>, and says where its ranges stand after the change
// (at(r): container:offset-container:offset, a text by its data).
constexpr char kLiveRangeHelpers[] = R"(
const $ = id => document.getElementById(id);
const fresh = () => { document.body.innerHTML =
  '<div id=a>one<b id=b>two</b>three</div><p id=p>para</p>'; };
const name = n => n.id || (n.nodeType === 3 ? '"' + n.data + '"' : n.nodeName);
const at = r => name(r.startContainer) + ':' + r.startOffset + '-' + name(r.endContainer) + ':' +
  r.endOffset;
const range = (sn, so, en, eo) => { const r = document.createRange();
  r.setStart(sn, so); r.setEnd(en, eo); return r; };
const text = id => $(id).firstChild;
const three = () => $('a').lastChild;
)";

class LiveRangeTest : public JsdomRowsTest<kLiveRangeHelpers> {};

TEST_F(LiveRangeTest, PointsFollowInsertionAndRemoval) {
  ExpectRowsAsJsdomHasThem({
      // Insertion: offsets past the insertion point grow by the nodes that
      // went in (a fragment's children count one each); one at it stays.
      "(() => { fresh(); const r = range($('a'), 1, $('a'), 3);"
      " $('a').insertBefore(document.createElement('i'), $('b')); return at(r); })()",
      "(() => { fresh(); const r = range($('a'), 0, $('a'), 2); const f = new DocumentFragment();"
      " f.append('x', 'y', document.createElement('i'));"
      " $('a').insertBefore(f, text('a')); return at(r) + '|' + f.childNodes.length; })()",
      "(() => { fresh(); const r = range($('a'), 2, $('a'), 3); $('a').append('end');"
      " $('a').prepend('start'); return at(r); })()",
      "(() => { fresh(); const r = range($('a'), 3, $('a'), 3); $('a').append('x');"
      " return at(r) + '|' + r.collapsed; })()",
      // Removal: a point inside the removed node goes to its parent at its
      // index; offsets after it shrink; a point before it stays.
      "(() => { fresh(); const r = range(text('b'), 1, three(), 2); $('b').remove();"
      " return at(r) + '|' + r.toString(); })()",
      "(() => { fresh(); const r = range(text('b'), 1, text('b'), 2); $('a').remove();"
      " return at(r) + '|' + r.collapsed; })()",
      "(() => { fresh(); const r = range($('a'), 2, $('a'), 3); text('a').remove();"
      " return at(r); })()",
      "(() => { fresh(); const r = range(text('a'), 1, $('a'), 1); three().remove();"
      " return at(r); })()",
      // A node moved elsewhere leaves as a removal does.
      "(() => { fresh(); const r = range(text('b'), 0, $('p'), 1); $('p').append($('b'));"
      " return at(r); })()",
      // replaceChild: the old child's points to the parent, those after it
      // as a removal then an insertion leave them.
      "(() => { fresh(); const r = range(text('b'), 2, $('a'), 3);"
      " $('a').replaceChild(document.createElement('i'), $('b')); return at(r); })()",
      // Replacing all the children (innerHTML, textContent, replaceChildren)
      // takes every point inside to (parent, 0).
      "(() => { fresh(); const r = range(text('a'), 1, three(), 3); $('a').innerHTML = '<i>x</i>';"
      " return at(r); })()",
      "(() => { fresh(); const r = range($('b'), 1, $('a'), 3); $('a').textContent = 'x';"
      " return at(r); })()",
      "(() => { fresh(); const r = range(document.body, 1, document.body, 2);"
      " const s = range(text('p'), 2, text('p'), 3); $('p').replaceChildren('q', 'r');"
      " return at(r) + '|' + at(s); })()",
      // A range whose points are both in what went: collapsed, not lost.
      "(() => { fresh(); const r = range(text('a'), 1, three(), 2);"
      " document.body.removeChild($('a')); return at(r) + '|' + r.toString(); })()",
      // In a detached subtree the same rules hold.
      "(() => { const d = document.createElement('div'); d.innerHTML = '<i>x</i><u>y</u>';"
      " const r = range(d.lastChild.firstChild, 1, d, 2); d.firstChild.remove();"
      " return at(r) + '|' + r.toString(); })()",
      // Ranges made with the Range constructor and cloned ones are live too.
      "(() => { fresh(); const r = new Range(); r.setStart($('a'), 2); r.setEnd($('a'), 3);"
      " const c = r.cloneRange(); text('a').remove(); return at(r) + '|' + at(c); })()",
  });
}

TEST_F(LiveRangeTest, PointsFollowTheTextThroughEverySetter) {
  ExpectRowsAsJsdomHasThem({
      // insertData: points past the insertion point move on; one at it
      // stays.
      "(() => { fresh(); const r = range(text('p'), 2, text('p'), 3);"
      " text('p').insertData(2, 'XY'); return at(r) + '|' + r.toString(); })()",
      "(() => { fresh(); const r = range(text('p'), 1, text('p'), 4);"
      " text('p').insertData(0, 'XY'); return at(r) + '|' + r.toString(); })()",
      // deleteData: points in the deleted run go to its start, after it
      // come back by its length.
      "(() => { fresh(); const r = range(text('p'), 2, text('p'), 4);"
      " text('p').deleteData(1, 2); return at(r) + '|' + r.toString(); })()",
      "(() => { fresh(); const r = range(text('p'), 0, text('p'), 1);"
      " text('p').deleteData(2, 2); return at(r); })()",
      // replaceData: both at once.
      "(() => { fresh(); const r = range(text('p'), 1, text('p'), 4);"
      " text('p').replaceData(1, 2, 'WXYZ'); return at(r) + '|' + r.toString(); })()",
      "(() => { fresh(); const r = range(text('p'), 2, text('p'), 2);"
      " text('p').replaceData(1, 2, ''); return at(r); })()",
      // appendData moves nothing.
      "(() => { fresh(); const r = range(text('p'), 2, text('p'), 4);"
      " text('p').appendData('!'); return at(r) + '|' + r.toString(); })()",
      // Setting all of the data, however it is set, takes the points to 0.
      "(() => { fresh(); const r = range(text('p'), 2, text('p'), 4); text('p').data = 'abcdef';"
      " return at(r); })()",
      "(() => { fresh(); const r = range(text('p'), 1, text('p'), 3); text('p').nodeValue = 'q';"
      " return at(r); })()",
      "(() => { fresh(); const r = range(text('p'), 1, text('p'), 3);"
      " text('p').textContent = 'long enough'; return at(r); })()",
      // Comments are character data too.
      "(() => { fresh(); const c = document.createComment('comment'); $('p').append(c);"
      " const r = range(c, 3, c, 5); c.deleteData(0, 2); return r.startOffset + ',' +"
      " r.endOffset; })()",
      // Offsets count UTF-16 units.
      "(() => { fresh(); text('p').data = 'a\\u{1F600}b';"
      " const r = range(text('p'), 3, text('p'), 4);"
      " text('p').insertData(1, '\\u{1F601}'); return at(r) + '|' + r.toString().length; })()",
      // Another range's deleteContents and extractContents move this one.
      "(() => { fresh(); const r = range(text('p'), 2, text('p'), 4);"
      " range(text('p'), 1, text('p'), 3).deleteContents(); return at(r); })()",
      "(() => { fresh(); const r = range(three(), 3, three(), 5); const s = range(text('a'), 1,"
      " three(), 2); s.extractContents();"
      " return at(r) + '|' + at(s) + '|' + $('a').innerHTML; })()",
      "(() => { fresh(); const r = range(text('b'), 1, text('b'), 2);"
      " range($('a'), 0, $('a'), 3).deleteContents(); return at(r); })()",
  });
}

TEST_F(LiveRangeTest, PointsFollowSplitNormalizeAndInsertNode) {
  ExpectRowsAsJsdomHasThem({
      // splitText: points past the offset go to the new node; the parent's
      // point just after the old node moves past the new one.
      "(() => { fresh(); const r = range(text('p'), 1, text('p'), 3); text('p').splitText(2);"
      " return at(r) + '|' + r.toString(); })()",
      "(() => { fresh(); const r = range($('p'), 1, $('p'), 1); text('p').splitText(2);"
      " return at(r) + '|' + $('p').childNodes.length; })()",
      "(() => { fresh(); const r = range(text('p'), 2, text('p'), 2); text('p').splitText(2);"
      " return at(r); })()",
      // With no parent, the text is only cut.
      "(() => { const t = document.createTextNode('abcd'); const r = range(t, 1, t, 3);"
      " t.splitText(2); return at(r); })()",
      // normalize, where nothing is merged into a point (see below).
      "(() => { fresh(); const p = $('p'); p.append('', 'q'); const r = range(text('p'), 1, p, 1);"
      " p.normalize(); return at(r) + '|' + r.toString() + '|' + p.childNodes.length; })()",
      // insertNode: into text, the text splits and the node goes between;
      // a collapsed range then holds the node.
      "(() => { fresh(); const r = range(text('p'), 2, text('p'), 2);"
      " r.insertNode(document.createElement('i')); return at(r) + '|' + $('p').innerHTML; })()",
      "(() => { fresh(); const r = range(text('p'), 1, text('p'), 3);"
      " r.insertNode(document.createElement('i')); return at(r) + '|' + r.toString(); })()",
      "(() => { fresh(); const r = range($('a'), 1, $('a'), 2); const f = new DocumentFragment();"
      " f.append('x', 'y'); r.insertNode(f); return at(r) + '|' + r.toString(); })()",
      "(() => { fresh(); const r = range($('a'), 1, $('a'), 1); r.insertNode(three());"
      " return at(r) + '|' + $('a').innerHTML; })()",
      // Refused before any text is cut.
      "(() => { fresh(); const r = range(text('p'), 2, text('p'), 2);"
      " try { r.insertNode(document); } catch (e) { return e.name + '|' +"
      " $('p').childNodes.length; } })()",
      "(() => { fresh(); const c = document.createComment('c'); $('p').append(c);"
      " const r = range(c, 0, c, 0); try { r.insertNode(document.createElement('i')); }"
      " catch (e) { return e.name; } })()",
      // surroundContents keeps the range on the new parent.
      "(() => { fresh(); const r = range(text('p'), 1, text('p'), 3); const other ="
      " range(text('p'), 3, text('p'), 4); r.surroundContents(document.createElement('u'));"
      " return at(r) + '|' + at(other) + '|' + $('p').innerHTML; })()",
  });
}

// normalize moves the points in each merged text, and the parent's points
// just before it, into the text they merge into (at its length so far).
// jsdom leaves them elsewhere (in the parent, even ending a range before
// it starts), so the values are written here.
class NormalizedRangeTest : public SitePageTest {};

TEST_F(NormalizedRangeTest, MergedTextsTakeTheirPointsAlong) {
  const ExpressionCase kCases[] = {
      {"(() => { fresh(); const b = $('b'); b.append('X', 'YZ'); const r = range(b.childNodes[1],"
       " 1, b.childNodes[2], 1); const s = range(b, 1, b, 2); b.normalize();"
       " return at(r) + '|' + at(s) + '|' + r.toString() + '|' + b.childNodes.length; })()",
       "\"twoXYZ\":4-\"twoXYZ\":5|\"twoXYZ\":3-\"twoXYZ\":4|Y|1"},
      // An empty text merged in moves nothing on.
      {"(() => { fresh(); const p = $('p'); p.append('', 'q'); const r = range(p, 2, p.lastChild,"
       " 1); p.normalize(); return at(r) + '|' + r.toString(); })()",
       "\"paraq\":4-\"paraq\":5|q"},
      // An empty text alone is removed, as any node.
      {"(() => { fresh(); const p = $('p'); p.prepend(''); const r = range(p.firstChild, 0, p, 2);"
       " p.normalize(); return at(r); })()",
       "p:0-p:1"},
  };
  ExpectEachExpression(site_, kLiveRangeHelpers, kCases);
}

TEST_F(LiveRangeTest, TheSelectionFollowsAndAStaticRangeStays) {
  ExpectRowsAsJsdomHasThem({
      "(() => { fresh(); const s = getSelection(); s.removeAllRanges();"
      " s.addRange(range(text('b'), 1, three(), 2)); $('b').remove();"
      " return [name(s.anchorNode), s.anchorOffset, name(s.focusNode), s.focusOffset,"
      " s.toString()].join(); })()",
      "(() => { fresh(); const s = getSelection(); s.collapse(text('p'), 3);"
      " text('p').deleteData(0, 2); return name(s.anchorNode) + ':' + s.anchorOffset; })()",
      "(() => { fresh(); const s = getSelection(); s.selectAllChildren($('a'));"
      " $('a').append('more'); return s.focusOffset + '|' + s.toString(); })()",
      // A StaticRange keeps what it was given, even past the end.
      "(() => { fresh(); const s = new StaticRange({startContainer: text('p'), startOffset: 1,"
      " endContainer: text('p'), endOffset: 4}); text('p').data = 'x'; $('p').remove();"
      " return [name(s.startContainer), s.startOffset, s.endOffset, s.collapsed].join(); })()",
  });
}

// The selection holds only nodes of its document's tree: what lies
// elsewhere is let go of (after the checks that throw), not held.
TEST_F(LiveRangeTest, TheSelectionHoldsOnlyItsDocumentsNodes) {
  ExpectRowsAsJsdomHasThem({
      "(() => { const s = getSelection(); s.removeAllRanges(); const d = document.createElement("
      "'div'); d.textContent = 'x'; const r = document.createRange(); r.selectNodeContents(d);"
      " s.addRange(r); const o = document.implementation.createHTMLDocument('');"
      " const other = o.createRange(); other.selectNodeContents(o.body); s.addRange(other);"
      " return s.rangeCount; })()",
      "(() => { const s = getSelection(); s.removeAllRanges(); const d = document.createElement("
      "'div'); d.textContent = 'xy'; s.collapse(d.firstChild, 1); const n = s.rangeCount;"
      " s.selectAllChildren(d); s.setBaseAndExtent(d.firstChild, 0, d.firstChild, 1);"
      " let thrown = ''; try { s.collapse(d.firstChild, 5); } catch (e) { thrown = e.name; }"
      " return [n, s.rangeCount, thrown].join(); })()",
      "(() => { fresh(); const s = getSelection(); s.removeAllRanges(); const d ="
      " document.createElement('div'); s.extend(d, 0); let thrown = '';"
      " try { s.extend($('p'), 0); } catch (e) { thrown = e.name; }"
      " s.setBaseAndExtent(text('p'), 0, d, 0); const n = s.rangeCount;"
      " s.selectAllChildren($('p')); s.extend(d, 0); return [thrown, n, s.rangeCount,"
      " name(s.focusNode), s.containsNode(d, true)].join(); })()",
  });
}

TEST_F(LiveRangeTest, AdoptedNodesTakeTheirRangesAlong) {
  ExpectRowsAsJsdomHasThem({
      // Adoption removes first: the points in the node go to its old
      // parent.
      "(() => { fresh(); const r = range(text('b'), 1, three(), 2);"
      " const other = document.implementation.createHTMLDocument('');"
      " other.adoptNode($('a')); return at(r); })()",
      // A range inside a detached subtree goes on following it in the
      // document it moves to.
      "(() => { const d = document.createElement('div'); d.innerHTML = '<i>x</i><u>yz</u>';"
      " const r = range(d.lastChild.firstChild, 1, d, 2);"
      " const other = document.implementation.createHTMLDocument('');"
      " other.body.append(d); d.firstChild.remove(); d.lastChild.firstChild.insertData(0, 'w');"
      " return at(r) + '|' + r.toString() + '|' + (r.startContainer.ownerDocument === other); })()",
      "(() => { const other = new DOMParser().parseFromString('<p>abc</p>', 'text/html');"
      " const r = other.createRange(); r.setStart(other.body.firstChild.firstChild, 1);"
      " r.setEnd(other.body.firstChild.firstChild, 3); document.body.append(other.body.firstChild);"
      " return at(r) + '|' + r.toString() + '|' +"
      " (r.startContainer.ownerDocument === document); })()",
  });
}

// What the page's ranges cost the document: a range the page let go of is
// collected and leaves the document's list, so later changes neither find
// nor pay for it.
class HeldRangeTest : public SitePageTest {
 protected:
  // Collects the page's garbage on the renderer's thread, then gives how
  // many ranges the page's document lists.
  size_t ListedAfterCollecting() {
    size_t listed = 0;
    base::WaitableEvent done;
    site_.thread().task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](FrameCatchingClient* client, size_t* listed, base::WaitableEvent* done) {
                         RenderFrame* frame = client->frame();
                         frame->MainWorldContext()->isolate()->CollectGarbage();
                         *listed = frame->document()->live_ranges().size();
                         done->Signal();
                       },
                       &site_.client(), &listed, &done));
    done.Wait();
    return listed;
  }
};

TEST_F(HeldRangeTest, ADroppedRangeLeavesItsDocument) {
  ASSERT_EQ(site_.EvaluateString(
                "document.body.innerHTML = '<p>text</p>';"
                " for (let i = 0; i < 1000; ++i) { const r = document.createRange();"
                "   r.selectNodeContents(document.body.firstChild); }"
                " window.kept = new Range(); kept.setStart(document.body.firstChild.firstChild, 2);"
                " 'made'"),
            "made");
  EXPECT_EQ(ListedAfterCollecting(), 1u);
  // The changes after find only the range kept.
  EXPECT_EQ(site_.EvaluateString("document.body.firstChild.firstChild.insertData(0, 'more ');"
                                 " document.body.firstChild.remove();"
                                 " String(kept.startOffset) + ','"
                                 " + kept.startContainer.nodeName"),
            "0,BODY");
  EXPECT_EQ(site_.EvaluateString("kept = null; 'dropped'"), "dropped");
  EXPECT_EQ(ListedAfterCollecting(), 0u);
}

// A range over a huge tree answers without walking what lies outside it
// and without a native or script frame per level: one tree two hundred
// thousand levels deep (far past any stack), one a million nodes wide.
// A run may allocate only so much, so each tree is built over several
// runs.
class HugeTreeRangeTest : public SitePageTest {
 protected:
  // Each call adds `levels` elements below the bottom of the chain in the
  // body (its bottom element, window.bottom), made from the bottom up and
  // moved in at once.
  static constexpr char kGrowChain[] =
      "window.grow = levels => { let node = document.createElement('i'); const bottom = node;"
      "  for (let i = 1; i < levels; ++i) { const parent = document.createElement('i');"
      "    parent.appendChild(node); node = parent; }"
      "  (window.bottom || document.body).appendChild(node); window.bottom = bottom;"
      "  return levels; };";
};

TEST_F(HugeTreeRangeTest, ADeepTreeIsReadAndClonedWithoutRecursion) {
  ASSERT_EQ(site_.EvaluateString(std::string(kGrowChain) + "'ok'"), "ok");
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(site_.EvaluateString("String(grow(10000))"), "10000");
  }
  EXPECT_EQ(site_.EvaluateString(
                "(() => { bottom.append('deepest'); document.body.append('after');"
                " const r = document.createRange(); r.setStart(bottom.firstChild, 2);"
                " r.setEnd(document.body.lastChild, 3);"
                " const all = document.createRange(); all.selectNodeContents(document.body);"
                " return [r.toString(), all.toString()].join(); })()"),
            "epestaft,deepestafter");
  // A clone as deep as one run's allocations allow.
  ASSERT_EQ(site_.EvaluateString("document.body.textContent = ''; window.bottom = null;"
                                 " String(grow(50000))"),
            "50000");
  EXPECT_EQ(site_.EvaluateString(
                "(() => { bottom.append('deepest'); document.body.append('after');"
                " const r = document.createRange(); r.setStart(bottom.firstChild, 2);"
                " r.setEnd(document.body.lastChild, 3); const clone = r.cloneContents();"
                " let depth = 0; for (let n = clone.firstChild; n; n = n.firstChild) { ++depth; }"
                " r.deleteContents();"
                " return [depth, clone.textContent, document.body.textContent].join(); })()"),
            "50001,epestaft,deer");
}

TEST_F(HugeTreeRangeTest, AWideTreeIsReadWithinItsPoints) {
  // 500,000 elements of one text each, made 500 at a time by the parser
  // and copied.
  ASSERT_EQ(site_.EvaluateString("(() => { const t = document.createElement('template');"
                                 " t.innerHTML = '<b>ab</b>'.repeat(500); window.t = t;"
                                 " return 'ok'; })()"),
            "ok");
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(site_.EvaluateString("(() => { for (let i = 0; i < 100; ++i) {"
                                   " document.body.append(t.content.cloneNode(true)); }"
                                   " return 'ok'; })()"),
              "ok");
  }
  EXPECT_EQ(site_.EvaluateString(
                "(() => { const b = document.body; const r = document.createRange();"
                " r.setStart(b.childNodes[499997].firstChild, 1); r.setEnd(b, 500000);"
                " const all = document.createRange(); all.selectNodeContents(b);"
                " const before = all.toString().length;"
                " const clone = r.cloneContents(); r.deleteContents();"
                " return [clone.textContent, before, b.childNodes.length, r.startOffset].join();"
                " })()"),
            "babab,1000000,499998,499998");
}

}  // namespace
}  // namespace content
