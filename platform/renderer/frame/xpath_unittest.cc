// XPath through a page of the frame's real objects: document.evaluate and
// its kin, XPathEvaluator, XPathExpression and XPathResult, behind their
// generated glue. Where jsdom (the reference DOM) agrees with the
// standards, each row's outcome must be jsdom's; where its XPath departs
// from them (its errors, namespaces, iterators), the value is written here
// with the reason.
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The helpers the rows share, global in both pages, and the page they
// read.
constexpr char kXPathHelpers[] = R"(
function nodes(expression, context = document, resolver = null) {
  const r = document.evaluate(expression, context, resolver, XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null);
  const out = [];
  for (let i = 0; i < r.snapshotLength; ++i) {
    const n = r.snapshotItem(i);
    out.push(n.nodeName + (n.nodeType === 2 ? '=' + n.value : n.id ? '#' + n.id : ''));
  }
  return out.join(',');
}
function value(expression, context = document) {
  const r = document.evaluate(expression, context, null, XPathResult.ANY_TYPE, null);
  switch (r.resultType) {
    case 1: return 'n:' + r.numberValue;
    case 2: return 's:' + r.stringValue;
    case 3: return 'b:' + r.booleanValue;
    default: { const out = []; let n; while ((n = r.iterateNext())) { out.push(n.nodeName); } return 'i:' + out.join(','); }
  }
}
function xml(text) { return new DOMParser().parseFromString(text, 'text/xml'); }
)";

constexpr char kXPathBody[] =
    "<div id=\"list\"><ul><li class=\"a\">one</li><li class=\"b\" lang=\"en\">two</li>"
    "<li class=\"a\">three <b>bold</b></li></ul><p id=\"para\">x <span>y</span> z</p>"
    "<!--note--><input value=\"4\"><input value=\"5\"></div>";

class XPathTest : public JsdomRowsTest<kXPathHelpers> {};

// Paths, axes, predicates and the function library over an HTML page, each
// result type read as its member says.
TEST_F(XPathTest, ExpressionsGiveWhatJsdomGives) {
  ExpectRowsAsJsdomHasThem(
      {
          "nodes('//li')",
          "nodes('//LI')",
          "nodes('/html/body/div/ul/li[2]')",
          "nodes('//li[@class=\"a\"]')",
          "nodes('//li[last()]') + '|' + nodes('(//li)[1]')",
          "nodes('//li[position() < 3]/text()')",
          "nodes('//b/ancestor::*')",
          "nodes('//b/ancestor-or-self::li')",
          "nodes('//li[1]/following-sibling::li') + '|' + nodes('//p/preceding-sibling::*')",
          "nodes('//span/preceding::li') + '|' + nodes('//ul/following::*')",
          "nodes('//li/@class') + '|' + nodes('//input/@*')",
          "nodes('//*[self::ul or self::p]') + '|' + nodes('//li | //p')",
          "nodes('id(\"list\")/ul/li[3]/b/..')",
          "value('count(id(\"list para\"))') + value('count(id(\"list\\tpara\"))') +"
          " nodes('id(\"para\")', document.createAttribute('a'))",
          "nodes('//comment()') + '|' + nodes('//p/node()')",
          "nodes('li', document.querySelector('ul')) + '|' + nodes('..', document.querySelector('ul'))",
          "nodes('.', document.querySelector('ul').firstChild.getAttributeNode('class'))",
          "nodes('..', document.querySelector('ul').firstChild.getAttributeNode('class'))",
          "value('count(//li)') + value('sum(//input/@value)') + value('count(//@*)')",
          "value('string(//p)') + '|' + value('normalize-space(//p)') + '|' + value('//li = \"two\"')",
          "value('concat(\"a\", \"b\", 1 + 2)') + value('substring(\"12345\", 1.5, 2.6)') +"
          " value('translate(\"bar\", \"abc\", \"ABC\")')",
          "[value('1 div 0'), value('-1 div 0'), value('0 div 0'), value('5 mod 3'), value('-5 mod 3')].join()",
          "[value('round(2.5)'), value('round(-2.5)'), value('floor(-1.5)'), value('ceiling(1.2)'),"
          " value('number(\"x\")'), value('number(\" 12 \")')].join()",
          "[value('starts-with(\"abc\", \"ab\")'), value('substring-before(\"a/b\", \"/\")'),"
          " value('substring-after(\"a/b\", \"/\")'), value('string-length(\"four\")'),"
          " value('boolean(//nothing)'), value('not(//li)'), value('3 > 2 > 1')].join()",
          "[value('local-name(//ul)'), value('count(//li[not(@lang)])'), value('//li[.=\"one\"]/@class')].join()",
          "value('//li')",
          "(() => { const r = document.evaluate('//li', document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null);"
          "  return [r.resultType, r.singleNodeValue.textContent].join(); })()",
          "(() => { const r = document.evaluate('//li', document, null, XPathResult.ORDERED_NODE_ITERATOR_TYPE, null);"
          "  return [r.resultType, r.iterateNext().textContent, r.iterateNext().textContent,"
          "          r.iterateNext().nodeName, r.iterateNext(), r.invalidIteratorState].join(); })()",
          "(() => { const r = document.evaluate('//li', document, null, 7, null);"
          "  return [r.snapshotLength, r.snapshotItem(5), r.snapshotItem(-1), r.snapshotItem(2).className].join(); })()",
          "(() => { const e = document.createExpression('count(li)');"
          "  return [e.evaluate(document.querySelector('ul'), XPathResult.NUMBER_TYPE, null).numberValue,"
          "          e.evaluate(document.body, 1).numberValue].join(); })()",
          "new XPathEvaluator().evaluate('string(//li[2])', document, null, XPathResult.STRING_TYPE, null).stringValue",
          "new XPathEvaluator().createExpression('//p').evaluate(document, 9, null).singleNodeValue.id",
          "document.evaluate('count(//li)', document, null, XPathResult.STRING_TYPE, null).stringValue",
          "document.evaluate('//li', document, null, XPathResult.BOOLEAN_TYPE, null).booleanValue",
          "document.evaluate('\"7\"', document, null, XPathResult.NUMBER_TYPE, null).numberValue",
      },
      kXPathBody);
}

// A page of nested elements with attributes, for steps whose context is
// many nodes, some within others.
constexpr char kNestedBody[] =
    "<div id=\"a\" title=\"t\"><p id=\"b\" class=\"x\" data-k=\"1\">one<b id=\"c\">two</b><!--c--></p>"
    "<div id=\"n\"><p id=\"d\" class=\"y\">three<i id=\"e\" a1=\"1\" a2=\"2\" a3=\"3\">four</i></p></div>"
    "</div><section id=\"f\"><p id=\"g\" class=\"x\">five</p><div id=\"h\"><span id=\"i\">six</span>"
    "</div></section>";

// Steps whose context is many nodes: each axis's nodes from all of them,
// once each, in document order; predicates that count positions count
// them per context node. (Where jsdom's answers hold repeats or lose
// order, XPathManyNodesTest has the rows.)
TEST_F(XPathTest, StepsFromManyNodesGiveWhatJsdomGives) {
  ExpectRowsAsJsdomHasThem(
      {
          "nodes('//p/following::*') + '|' + nodes('//p/preceding::*')",
          "nodes('//*/following::*') + '|' + nodes('//*/preceding::*')",
          "nodes('//@*/following::*') + '|' + nodes('//@*/preceding::*')",
          "nodes('//text()/following::node()') + '|' + nodes('//comment()/preceding::node()')",
          "nodes('//p/following::*[1]') + '|' + nodes('//p/preceding::*[1]')",
          "nodes('//p/following::*[last()]') + '|' + nodes('//p/following::*[position() < 3]')",
          "nodes('//*[self::p or self::b]/following::*[not(self::p)]')",
          "nodes('//b/ancestor-or-self::* | //i/ancestor-or-self::*') + '|' + nodes('//@*/ancestor::*[2]')",
          "nodes('//div/descendant::*') + '|' + nodes('//div/descendant-or-self::div')",
          "nodes('//div//text()') + '|' + nodes('//div/*[2]')",
          "nodes('//*/@*') + '|' + nodes('//@* | //p') + '|' + nodes('//i/@a3 | //i/@a1 | //i')",
          "nodes('//i/@*[2]') + '|' + nodes('//@*/..') + '|' + nodes('//i/@*/following::node()')",
          "nodes('//p[.//b]') + '|' + nodes('//*[following::b]') + '|' + nodes('//*[preceding::b]')",
          "[value('count(//*/following::node())'), value('count(//node()/preceding::node())'),"
          " value('count(//*/preceding::*[last()])')].join()",
          "[value('//p = //b'), value('//@a1 < //@a3'), value('//@a3 < //@a1'), value('//@* > //@*'),"
          " value('//@a2 <= //@a2'), value('//@a2 >= //i/@*'), value('//p = //nothing'),"
          " value('//nothing != //p')].join()",
          "(() => { const d = document.createElement('div');"
          "  d.innerHTML = '<a id=\"x\"><b id=\"y\"></b></a><c id=\"z\"><d id=\"w\"></d></c>';"
          "  return nodes('.//*/following::*', d) + '|' + nodes('.//*/preceding::*', d) + '|' +"
          "         nodes('.//*/following::*[1]', d); })()",
      },
      kNestedBody);
}

// Every element of a page of thousands as a step's context: the following
// and preceding nodes of each are most of the page, and the answer comes
// well within a script's time.
TEST_F(XPathTest, StepsFromThousandsOfElementsAnswer) {
  ExpectRowsAsJsdomHasThem({
      "(() => { for (let l = 0; l < 100; ++l) {"
      "    const list = document.body.appendChild(document.createElement('ul'));"
      "    for (let i = 0; i < 50; ++i) { list.appendChild(document.createElement('li')); } }"
      "  return [value('count(//*)'), value('count(//*/following::*)'),"
      "          value('count(//*/preceding::*)'), value('count(//li/following-sibling::li)')].join(); })()",
  });
}

// The interfaces' shapes as the page sees them, and the refusals of the
// glue (a `this` or an argument of the wrong kind, too few arguments) and
// of the parsers, where jsdom refuses the same way.
TEST_F(XPathTest, InterfacesAndRefusalsAsJsdomHasThem) {
  ExpectRowsAsJsdomHasThem(
      {
          "[XPathResult.ANY_TYPE, XPathResult.NUMBER_TYPE, XPathResult.STRING_TYPE,"
          " XPathResult.BOOLEAN_TYPE, XPathResult.UNORDERED_NODE_ITERATOR_TYPE,"
          " XPathResult.ORDERED_NODE_ITERATOR_TYPE, XPathResult.UNORDERED_NODE_SNAPSHOT_TYPE,"
          " XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, XPathResult.ANY_UNORDERED_NODE_TYPE,"
          " XPathResult.FIRST_ORDERED_NODE_TYPE].join()",
          "[document.evaluate('1', document, null, 0, null) instanceof XPathResult,"
          " document.createExpression('1') instanceof XPathExpression,"
          " new XPathEvaluator() instanceof XPathEvaluator].join()",
          "['evaluate', 'createExpression', 'createNSResolver'].map(m => typeof document[m] +"
          " typeof new XPathEvaluator()[m] + (m in Document.prototype)).join()",
          "Object.keys(XPathResult.prototype).filter(k => !/^[A-Z_]+$/.test(k)).sort().join()",
          "new DOMParser().parseFromString('<a/>', 'text/bogus')",
          "new DOMParser().parseFromString('<a/>')",
          "new DOMParser().parseFromString()",
          "(() => { try { DOMParser(); return 'made'; } catch (e) { return e.name; } })()",
          "new DOMParser().parseFromString('<p>x', 'text/html').body.innerHTML",
          "new DOMParser().parseFromString(5, 'text/xml').documentElement.localName",
          "new XMLSerializer().serializeToString({})",
          "new XMLSerializer().serializeToString()",
          "new XMLSerializer().serializeToString(null)",
          "(() => { try { XMLSerializer(); return 'made'; } catch (e) { return e.name; } })()",
          "new XMLSerializer().serializeToString(document.createTextNode('a<b'))",
          "Object.prototype.toString.call(new XMLSerializer()) + Object.prototype.toString.call(new DOMParser())",
          "[DOMParser.length, XMLSerializer.length, DOMParser.prototype.parseFromString.length,"
          " XMLSerializer.prototype.serializeToString.length].join()",
      },
      kXPathBody);
}

// What jsdom's XPath does not do as the standards do, written out: it
// throws errors of its own (plain Errors, XPathExceptions) where the DOM
// throws a SyntaxError for an expression that does not parse, a
// NamespaceError for a prefix the resolver does not know and a TypeError
// for a result read as a type it is not; it takes any `this` and any
// context; and its prototypes check no brand.
class XPathStandardTest : public SitePageTest {
 protected:
  std::string PageMarkup() const override {
    return std::string("<!DOCTYPE html><body>") + kXPathBody + "</body>";
  }
};

TEST_F(XPathStandardTest, RefusalsAreTheStandardsErrors) {
  const ExpressionCase kCases[] = {
      // Expressions that do not parse.
      {"run(() => document.evaluate('1 + ', document))", "throw:SyntaxError"},
      {"run(() => document.evaluate('//li[', document))", "throw:SyntaxError"},
      {"run(() => document.evaluate('nosuch()', document))", "throw:SyntaxError"},
      {"run(() => document.evaluate('//li[@class=$x]', document))", "throw:SyntaxError"},
      {"run(() => document.evaluate('foo::li', document))", "throw:SyntaxError"},
      {"run(() => document.createExpression('\"open'))", "throw:SyntaxError"},
      {"run(() => new XPathEvaluator().createExpression('/['))", "throw:SyntaxError"},
      // A prefix no resolver knows, at creation: no node need be tested.
      {"run(() => document.createExpression('x:li'))", "throw:NamespaceError"},
      {"run(() => document.evaluate('x:li', document.createTextNode('t'), () => null))",
       "throw:NamespaceError"},
      {"run(() => document.evaluate('x:li', document, {lookupNamespaceURI: () => ''}))",
       "throw:NamespaceError"},
      {"run(() => document.evaluate('x:li', document, {}))", "throw:TypeError"},
      {"run(() => document.evaluate('xml:li', document).resultType)", "4"},
      // A result read as what it is not.
      {"run(() => document.evaluate('//li', document, null, 1, null).stringValue)",
       "throw:TypeError"},
      {"run(() => document.evaluate('1', document, null, 2, null).numberValue)", "throw:TypeError"},
      {"run(() => document.evaluate('1', document, null, 1, null).singleNodeValue)",
       "throw:TypeError"},
      {"run(() => document.evaluate('//li', document, null, 7, null).iterateNext())",
       "throw:TypeError"},
      {"run(() => document.evaluate('//li', document, null, 5, null).snapshotLength)",
       "throw:TypeError"},
      {"run(() => document.evaluate('//li', document, null, 9, null).snapshotItem(0))",
       "throw:TypeError"},
      {"run(() => document.evaluate('1', document, null, 7, null))", "throw:TypeError"},
      {"run(() => document.evaluate('1', document, null, 10, null))", "throw:NotSupportedError"},
      {"run(() => document.evaluate('1', document, null, 65537, null).numberValue)", "1"},
      // The glue's checks of `this` and the arguments.
      {"run(() => document.evaluate('1', 5))", "throw:TypeError"},
      {"run(() => document.evaluate('1', {nodeType: 1}))", "throw:TypeError"},
      {"run(() => document.evaluate('1'))", "throw:TypeError"},
      {"run(() => document.evaluate('1', document, 5))", "throw:TypeError"},
      {"run(() => document.evaluate('1', document, null, 0, {}))", "throw:TypeError"},
      {"run(() => document.evaluate.call(document.body, '1', document))", "throw:TypeError:Illegal invocation"},
      {"run(() => XPathEvaluator.prototype.evaluate.call(document, '1', document))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => XPathExpression.prototype.evaluate.call({}, document))", "throw:TypeError:Illegal invocation"},
      {"run(() => document.createExpression('1').evaluate())", "throw:TypeError"},
      {"run(() => document.createExpression('1').evaluate('x'))", "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(XPathResult.prototype, 'resultType').get"
       ".call({}))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => XPathResult.prototype.snapshotItem.call(Object.create(XPathResult.prototype), 0))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => new XPathResult())", "throw:TypeError:Illegal constructor"},
      {"run(() => new XPathExpression())", "throw:TypeError:Illegal constructor"},
      {"run(() => new XPathException())", "throw:TypeError:Illegal constructor"},
      {"run(() => XPathEvaluator())", "throw:TypeError"},
      {"[XPathException.INVALID_EXPRESSION_ERR, XPathException.TYPE_ERR].join()", "51,52"},
      // The node handed in is the resolver (jsdom wraps it).
      {"(n => document.createNSResolver(n) === n)(document.body)", "true"},
      // An XML document's own evaluate (jsdom refuses a context of
      // another document than its window's).
      {"(d => [d.evaluate('count(//a)', d, null, 1, null).numberValue,"
       " d.evaluate('name(/*/*[2])', d, null, 2, null).stringValue,"
       " d.evaluate('count(//processing-instruction())', d, null, 1, null).numberValue].join())("
       "new DOMParser().parseFromString('<r><a id=\"1\"/><b><a id=\"2\"/></b><?pi data?></r>',"
       " 'text/xml'))",
       "2,b,1"},
      // The expression and its numbers are converted as Web IDL says.
      {"run(() => document.evaluate({toString: () => 'count(//li)'}, document, null, 1).numberValue)",
       "3"},
      {"run(() => document.evaluate('//li', document, null, '7', null).snapshotLength)", "3"},
      {"run(() => document.evaluate('//li', document, null, 7, null).snapshotItem('1').textContent)",
       "two"},
      {"run(() => document.evaluate('//li', document, null, 7, null).snapshotItem(4294967297)"
       ".textContent)",
       "two"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

// A name test without a prefix names an element of the default element
// namespace: HTML's for a node of an HTML document (an HTML element's name
// in any case), none in an XML document; a prefix names the resolver's
// namespace, for elements and attributes alike. jsdom matches an element
// of any namespace by its local name and looks no prefix up.
TEST_F(XPathStandardTest, NameTestsAreOfTheirNamespace) {
  const std::string prelude =
      std::string(kSurfacePrelude) + kXPathHelpers +
      "const feed = xml('<feed xmlns=\"urn:atom\" xmlns:x=\"urn:x\"><entry x:id=\"1\" id=\"2\">"
      "<title>T</title></entry><x:entry/><entry xmlns=\"\"/></feed>');"
      "const ns = p => ({a: 'urn:atom', x: 'urn:x', h: 'http://www.w3.org/1999/xhtml',"
      "                  s: 'http://www.w3.org/2000/svg'})[p] || null;"
      "const inFeed = (e, r = ns) => nodes(e, feed, r);";
  ASSERT_EQ(site_.EvaluateString("(() => { const svg = document.createElementNS("
                                 "'http://www.w3.org/2000/svg', 'svg');"
                                 " svg.appendChild(document.createElementNS("
                                 "'http://www.w3.org/2000/svg', 'circle'));"
                                 " document.body.appendChild(svg);"
                                 " document.body.appendChild(document.createElementNS(null, 'li'));"
                                 " return 'ok'; })()"),
            "ok");
  const ExpressionCase kCases[] = {
      {"inFeed('//entry')", "entry"},
      {"inFeed('//a:entry')", "entry#2"},
      {"inFeed('//x:entry') + '|' + inFeed('//x:*')", "x:entry|x:entry"},
      {"inFeed('//a:entry/a:title')", "title"},
      {"inFeed('//a:entry/@id') + '|' + inFeed('//a:entry/@x:id')", "id=2|x:id=1"},
      {"inFeed('//@*[local-name() = \"id\"]')", "x:id=1,id=2"},
      {"inFeed('//*')", "feed,entry#2,title,x:entry,entry"},
      {"inFeed('//a:Entry') + '|' + inFeed('//A:entry', p => p === 'A' ? 'urn:atom' : null)",
       "|entry#2"},
      {"run(() => inFeed('//a:entry', {lookupNamespaceURI: p => p === 'a' ? 'urn:atom' : null}))",
       "entry#2"},
      {"inFeed('//x:entry', feed.createNSResolver(feed.documentElement))", "x:entry"},
      {"['namespace-uri(//*[local-name() = \"title\"])', 'namespace-uri(//*[@id]/@*[1])',"
       " 'local-name(//*[@id]/@*[1])', 'name(//*[@id]/@*[1])'].map(e => value(e, feed)).join()",
       "s:urn:atom,s:urn:x,s:id,s:x:id"},
      // Namespace declarations are no attributes to XPath.
      {"value('count(//@*)', feed) + value('count(/*/@*)', feed)", "n:2n:0"},
      // An HTML document: HTML's elements by the default namespace, in any
      // case; an SVG element and one of no namespace only by a prefix or
      // by their names.
      {"value('count(//li)') + value('count(//LI)')", "n:3n:3"},
      {"value('count(//svg)') + value('count(//circle)')", "n:0n:0"},
      {"nodes('//s:svg/s:circle', document, ns) + '|' + nodes('//h:ul', document, ns)",
       "circle|UL"},
      {"value('count(//*)') + value('count(//body/*)')", "n:16n:3"},
      {"value('count(//*[local-name() = \"circle\"])') + value('name(//*[local-name() = \"svg\"])')",
       "n:1s:svg"},
      {"nodes('//li[@CLASS=\"b\"]')", "LI"},
      {"value('count(//processing-instruction(\"pi\"))', xml('<r><?pi a?><?other b?></r>')) +"
       " value('count(//processing-instruction(\"none\"))', xml('<r><?pi a?></r>'))",
       "n:1n:0"},
  };
  ExpectEachExpression(site_, prelude, kCases);
}

// Steps from many nodes where jsdom's answers are no node-sets: it repeats
// a node reached from two context nodes (a shared sibling or parent) and
// leaves them in the order it met them, loses the ancestors of all but
// the first context node, takes `//x[1]` as `(//x)[1]`, finds no two
// different values in node-sets compared with !=, and keeps the nodes of
// one tree alone of a union of two.
class XPathManyNodesTest : public SitePageTest {
 protected:
  std::string PageMarkup() const override {
    return std::string("<!DOCTYPE html><body>") + kNestedBody + "</body>";
  }
};

TEST_F(XPathManyNodesTest, StepsGiveEachNodeOnceInDocumentOrder) {
  const std::string prelude = std::string(kSurfacePrelude) + kXPathHelpers;
  const ExpressionCase kCases[] = {
      {"nodes('//*/following-sibling::*')", "BODY,DIV#n,SECTION#f,DIV#h"},
      {"nodes('//*/preceding-sibling::*')", "HEAD,DIV#a,P#b,P#g"},
      {"nodes('//*/following-sibling::*[1]')", "BODY,DIV#n,SECTION#f,DIV#h"},
      {"nodes('//*/preceding-sibling::*[1]')", "HEAD,DIV#a,P#b,P#g"},
      {"nodes('//*/ancestor::*')", "HTML,BODY,DIV#a,P#b,DIV#n,P#d,SECTION#f,DIV#h"},
      {"nodes('//node()/..')", "#document,HTML,BODY,DIV#a,P#b,B#c,DIV#n,P#d,I#e,SECTION#f,P#g,DIV#h,SPAN#i"},
      // The first child with a class of each parent.
      {"nodes('//*[@class][1]')", "P#b,P#d,P#g"},
      {"nodes('//*[@class][last()]') + '|' + nodes('(//*[@class])[last()]')", "P#b,P#d,P#g|P#g"},
      // The element after each element's start that has attributes: all
      // but the last's have one.
      {"value('count(//@*/following::*[1])')", "n:9"},
      {"value('//p != //p') + value('//p/@class != //p/@class') + value('//b != //b')",
       "b:trueb:trueb:false"},
      // Context nodes of two trees, a detached element's and the
      // document's (jsdom keeps the nodes of one tree alone): z follows x
      // and y, and seven elements #b; x and y precede z, and the head #b.
      {"(d => { d.innerHTML = '<a id=\"x\"><b id=\"y\"></b></a><c id=\"z\"></c>';"
       "  return [value('count((.//* | id(\"b\"))/following::*)', d),"
       "          value('count((.//* | id(\"b\"))/preceding::*)', d)].join(); })("
       "document.createElement('div'))",
       "n:8,n:3"},
  };
  ExpectEachExpression(site_, prelude, kCases);
}

// An iterator is valid while its document is unchanged: any change to the
// document's trees, attributes or text after the result was made makes
// invalidIteratorState true and iterateNext an InvalidStateError; a
// snapshot and a change to another document leave it be. Its document is
// its nodes' when it was made. jsdom never invalidates an iterator.
TEST_F(XPathStandardTest, IteratorsGoStaleWhenTheirDocumentChanges) {
  const std::string prelude =
      std::string(kSurfacePrelude) +
      "const iterate = (change, context = document) => {"
      "  const r = document.evaluate('//li', context, null, XPathResult.ORDERED_NODE_ITERATOR_TYPE, null);"
      "  const first = r.iterateNext().textContent;"
      "  change();"
      "  return [first, r.invalidIteratorState, run(() => r.iterateNext())].join(); };";
  const ExpressionCase kCases[] = {
      {"iterate(() => {})", "one,false,[object HTMLLIElement]"},
      {"iterate(() => document.body.appendChild(document.createElement('i')))",
       "one,true,throw:InvalidStateError"},
      {"iterate(() => document.querySelector('li').setAttribute('title', 't'))",
       "one,true,throw:InvalidStateError"},
      {"iterate(() => { document.querySelectorAll('li')[2].firstChild.data = 'tres '; })",
       "one,true,throw:InvalidStateError"},
      {"iterate(() => document.createElement('p').appendChild(document.createElement('i')))",
       "one,true,throw:InvalidStateError"},
      {"iterate(() => document.implementation.createHTMLDocument('').body.appendChild("
       "document.createElement('i')))",
       "one,false,[object HTMLLIElement]"},
      {"iterate(() => document.body.querySelector('li'))", "one,false,[object HTMLLIElement]"},
      {"(() => { const r = document.evaluate('//li', document, null, 7, null);"
       " document.body.textContent = ''; return [r.invalidIteratorState, r.snapshotLength,"
       " r.snapshotItem(0).textContent].join(); })()",
       "false,3,one"},
      // The nodes' own document: a parsed XML one's changes count, the
      // window's do not.
      {"(d => { const r = d.evaluate('//a', d.documentElement, null, 5, null); r.iterateNext();"
       " document.body.appendChild(document.createElement('i')); const before = r.invalidIteratorState;"
       " d.documentElement.appendChild(d.createElement('a'));"
       " return [before, r.invalidIteratorState].join(); })("
       "new DOMParser().parseFromString('<r><a/><a/></r>', 'text/xml'))",
       "false,true"},
      // Nodes out of their document's tree taken by another document (one
      // changed as often as theirs) have left theirs; a result made after
      // is the other's, which their first document's changes leave be.
      {"(() => { const make = () => { const d = document.implementation.createHTMLDocument('');"
       "    const e = d.createElement('ul'); e.innerHTML = '<li>a</li><li>b</li>'; return [d, e]; };"
       "  const [first, list] = make(), [second] = make();"
       "  const r = document.evaluate('li', list, null, 5, null); r.iterateNext();"
       "  second.adoptNode(list); const moved = r.invalidIteratorState;"
       "  const s = document.evaluate('li', list, null, 5, null); s.iterateNext();"
       "  first.body.appendChild(first.createElement('p'));"
       "  return [moved, run(() => r.iterateNext()), s.invalidIteratorState,"
       "          run(() => s.iterateNext().textContent)].join(); })()",
       "true,throw:InvalidStateError,false,b"},
  };
  ExpectEachExpression(site_, prelude, kCases);
}

}  // namespace
}  // namespace content
