// A range's contents cloned, extracted, deleted and surrounded across
// nodes, in a page through the frame's real objects: the text cut at both
// boundaries, what lies wholly inside moved or cloned, each element only
// partly inside cloned shallow around its own part, and the range collapsed
// where the contents were. The expected values are what jsdom gives for
// the same expressions over the same markup.
#include <string>

#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// Each case starts from the same tree.
const std::string kRangePrelude =
    "document.body.innerHTML = '<div id=a>one <b id=b>two <i>deep</i> tail</b> three<!--c-->"
    "<p id=p>para</p></div><div id=z>zz</div>';"
    "const $ = id => document.getElementById(id);"
    "const html = f => { const d = document.createElement('div'); d.appendChild(f.cloneNode(true));"
    "  return d.innerHTML; };"
    "const at = r => (r.startContainer.id || r.startContainer.nodeName) + ':' + r.startOffset + '-' +"
    "  (r.endContainer.id || r.endContainer.nodeName) + ':' + r.endOffset;"
    "const r = document.createRange();"
    "const kind = f => { try { f(); return 'ok'; } catch (e) { return e.name; } };";

class RangeContentsTest : public SitePageTest {};

TEST_F(RangeContentsTest, ContentsAcrossNodesAreCutAtTheBoundaries) {
  const ExpressionCase kCases[] = {
      // Cloned: the tree stays as it was.
      {"(r.setStart($('a').firstChild, 2), r.setEnd($('b').lastChild, 3),"
       " html(r.cloneContents()) + '|' + r.toString() + '|' + $('a').innerHTML)",
       "e <b id=\"b\">two <i>deep</i> ta</b>|e two deep ta|one <b id=\"b\">two <i>deep</i> tail</b>"
       " three<!--c--><p id=\"p\">para</p>"},
      // Extracted: the start's side keeps its head, the partly held element
      // its tail, and the range sits between them.
      {"(r.setStart($('a').firstChild, 2), r.setEnd($('b').lastChild, 3),"
       " html(r.extractContents()) + '|' + $('a').innerHTML + '|' + at(r))",
       "e <b id=\"b\">two <i>deep</i> ta</b>|on<b id=\"b\">il</b> three<!--c--><p id=\"p\">para</p>"
       "|a:1-a:1"},
      {"(r.setStart($('b').firstChild, 1), r.setEnd($('p').firstChild, 2), r.deleteContents(),"
       " $('a').innerHTML + '|' + at(r))",
       "one <b id=\"b\">t</b><p id=\"p\">ra</p>|a:2-a:2"},
      // Children of one element, a comment among them, move whole.
      {"(r.setStart($('a'), 1), r.setEnd($('a'), 4),"
       " html(r.extractContents()) + '|' + $('a').innerHTML + '|' + at(r))",
       "<b id=\"b\">two <i>deep</i> tail</b> three<!--c-->|one <p id=\"p\">para</p>|a:1-a:1"},
      {"(r.selectNodeContents($('b')), html(r.cloneContents()) + '|' +"
       " r.cloneContents().childNodes.length)",
       "two <i>deep</i> tail|3"},
      // Across two siblings of the body: both cut, the range on the body.
      {"(r.setStart($('a').firstChild, 1), r.setEnd($('z').firstChild, 1),"
       " html(r.extractContents()) + '|' + document.body.innerHTML + '|' + at(r))",
       "<div id=\"a\">ne <b id=\"b\">two <i>deep</i> tail</b> three<!--c--><p id=\"p\">para</p></div>"
       "<div id=\"z\">z</div>|<div id=\"a\">o</div><div id=\"z\">z</div>|BODY:1-BODY:1"},
      // Within one text node.
      {"(r.setStart($('p').firstChild, 1), r.setEnd($('p').firstChild, 3),"
       " html(r.extractContents()) + '|' + $('p').innerHTML + '|' + at(r))",
       "ar|pa|#text:1-#text:1"},
      {"(r.setStart(document, 0), r.setEnd(document, 1), kind(() => r.cloneContents()))",
       "HierarchyRequestError"},
  };
  ExpectEachExpression(site_, kRangePrelude, kCases);
}

// surroundContents cuts only text, and refuses a parent that cannot hold
// the contents.
TEST_F(RangeContentsTest, SurroundingCutsOnlyText) {
  const ExpressionCase kCases[] = {
      {"(r.setStart($('a').firstChild, 1), r.setEnd($('a').firstChild, 3),"
       " r.surroundContents(document.createElement('span')),"
       " $('a').innerHTML.slice(0, 40) + '|' + at(r))",
       "o<span>ne</span> <b id=\"b\">two <i>deep</|a:1-a:2"},
      {"(r.setStart($('a').firstChild, 1), r.setEnd($('b').firstChild, 2),"
       " kind(() => r.surroundContents(document.createElement('span'))) + '|' + $('a').innerHTML.length)",
       "InvalidStateError|70"},
      {"(r.setStart($('a'), 0), r.setEnd($('a'), 1),"
       " kind(() => r.surroundContents(document.createDocumentFragment())))",
       "InvalidNodeTypeError"},
      {"(r.setStart($('a'), 0), r.setEnd($('a'), 1), kind(() => r.surroundContents({})))",
       "TypeError"},
  };
  ExpectEachExpression(site_, kRangePrelude, kCases);
}

}  // namespace
}  // namespace content
