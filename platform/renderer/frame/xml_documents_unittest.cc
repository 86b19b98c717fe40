// Elements and attributes of any namespace, XML documents, and their text
// read and written (DOMParser, XMLSerializer), in a page through the
// frame's real objects against the reference DOM: each table's rows run in
// jsdom and in our renderer, and each row's outcome (its value as a
// string, or "throw:" and the error's name) must be jsdom's.
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The helpers the rows share, global in both pages.
constexpr char kXmlHelpers[] = R"(
const impl = document.implementation;
function name(n) {
  return [n.nodeName, n.tagName, n.localName, n.namespaceURI, n.prefix,
          Object.prototype.toString.call(n)].join('|');
}
function attrs(e) {
  return Array.from(e.attributes, a => [a.name, a.localName, a.prefix, a.namespaceURI,
                                        a.value].join('|')).join(';');
}
function tags(list) { return Array.from(list, e => e.tagName).join(); }
function xmlTree() {
  const doc = impl.createDocument(null, 'root', null);
  const root = doc.documentElement;
  for (const [ns, qualified] of [[null, 'Foo'], [null, 'foo'], ['urn:x', 'x:Foo'], ['urn:y', 'Foo']]) {
    root.appendChild(doc.createElementNS(ns, qualified));
  }
  return doc;
}
function parse(text, type = 'text/xml') { return new DOMParser().parseFromString(text, type); }
function ser(node) { return new XMLSerializer().serializeToString(node); }
function failed(d) {
  return [d.documentElement.localName, d.documentElement.namespaceURI, d.childNodes.length,
          /^\d+:\d+: ./.test(d.documentElement.textContent), d.contentType].join();
}
const rss = '<?xml version="1.0" encoding="UTF-8"?>\n<rss version="2.0"' +
  ' xmlns:atom="http://www.w3.org/2005/Atom" xmlns:dc="http://purl.org/dc/elements/1.1/">' +
  '<channel><title>News &amp; views</title>' +
  '<atom:link href="https://a.test/feed" rel="self" type="application/rss+xml"/>' +
  '<item><title><![CDATA[First <b>post</b>]]></title><link>https://a.test/1</link>' +
  '<dc:creator>Ann</dc:creator><pubDate>Mon, 01 Jan 2024 00:00:00 GMT</pubDate></item>' +
  '<item><title>Second</title><dc:creator>Bob</dc:creator></item></channel></rss>';
const atom = '<feed xmlns="http://www.w3.org/2005/Atom"><title type="text">A</title>' +
  '<entry><title>E1</title><link href="https://a.test/e1"/>' +
  '<updated>2024-01-01T00:00:00Z</updated></entry></feed>';
const svg = '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"' +
  ' viewBox="0 0 10 10"><defs><linearGradient id="g"/></defs><use xlink:href="#g"/>' +
  '<circle cx="5" cy="5" r="4"/></svg>';
const soap = '<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">' +
  '<soap:Body><m:GetPriceResponse xmlns:m="https://a.test/prices"><m:Price>1.90</m:Price>' +
  '</m:GetPriceResponse></soap:Body></soap:Envelope>';
const kml = '<kml xmlns="http://www.opengis.net/kml/2.2"><Document><Placemark><name>P</name>' +
  '<Point><coordinates>-122.08,37.42,0</coordinates></Point></Placemark></Document></kml>';
function htmlTree() {
  const box = document.createElement('div');
  box.appendChild(document.createElementNS('urn:x', 'x:Foo'));
  box.appendChild(document.createElementNS('urn:x', 'Foo'));
  box.appendChild(document.createElement('FOO'));
  box.appendChild(document.createElementNS('http://www.w3.org/2000/svg', 'Foo'));
  return box;
}
)";

class XmlDocumentsTest : public JsdomRowsTest<kXmlHelpers> {};

// An element of a namespace other than HTML's, SVG's or MathML's is an
// Element, its prefix and local name kept in their case, its tag name the
// qualified name; only an HTML element of an HTML document is upper-cased.
TEST_F(XmlDocumentsTest, ElementsOfAnyNamespaceKeepTheirNames) {
  ExpectRowsAsJsdomHasThem({
      "name(impl.createDocument(null, 'root', null).documentElement)",
      "name(impl.createDocument('urn:x', 'x:Root', null).documentElement)",
      "name(impl.createDocument('', 'Root', null).documentElement)",
      "name(document.createElementNS('urn:x', 'x:Foo'))",
      "name(document.createElementNS('urn:x', 'Foo'))",
      "name(document.createElementNS(null, 'Foo'))",
      "name(document.createElementNS('', 'Foo'))",
      "name(document.createElementNS('http://www.w3.org/1999/xhtml', 'DIV'))",
      "name(document.createElementNS('http://www.w3.org/1999/xhtml', 'h:p'))",
      "name(document.createElementNS('http://www.w3.org/2000/svg', 's:svg'))",
      "name(document.createElementNS('http://www.w3.org/1998/Math/MathML', 'mi'))",
      "name(document.createElementNS('http://www.w3.org/XML/1998/namespace', 'xml:x'))",
      "name(document.createElementNS('http://www.w3.org/2000/xmlns/', 'xmlns:x'))",
      "[document.createElementNS('urn:x', 'a') instanceof HTMLElement,"
      " document.createElementNS('urn:x', 'a') instanceof Element,"
      " impl.createDocument(null, 'r', null).documentElement instanceof Element].join()",
      "name(document.createElementNS('urn:x', 'x:Foo').cloneNode(true))",
      "document.createElementNS('urn:x', 'x:a').isEqualNode(document.createElementNS('urn:x', 'y:a'))",
      "document.createElementNS('urn:x', 'x:a').isEqualNode(document.createElementNS('urn:x', 'x:a'))",
      "document.createElementNS('urn:x', 'a').isEqualNode(document.createElementNS('urn:y', 'a'))",
  });
}

// The names are checked as the DOM's "validate and extract" says.
TEST_F(XmlDocumentsTest, QualifiedNamesAreValidatedAgainstTheirNamespace) {
  ExpectRowsAsJsdomHasThem({
      "document.createElementNS(null, 'x:y')",
      "document.createElementNS('', 'x:y')",
      "document.createElementNS('urn:x', 'xml:y')",
      "document.createElementNS('urn:x', 'xmlns')",
      "document.createElementNS('urn:x', 'xmlns:a')",
      "document.createElementNS('http://www.w3.org/2000/xmlns/', 'a')",
      "document.createElementNS('urn:x', '1x')",
      "document.createElementNS('urn:x', 'a b')",
      "document.createElementNS('urn:x', '')",
      "impl.createDocument(null, 'a b', null)",
      "impl.createDocument(null, 'p:x', null)",
      "impl.createDocument('urn:x', 'xmlns', null)",
      "impl.createDocument(null, 'r', {})",
      "document.createAttributeNS(null, 'p:x')",
      "document.createAttributeNS('urn:x', 'xmlns:a')",
      "document.createAttributeNS('urn:x', 'a=b')",
      "document.createElementNS('urn:x', 'x:a').setAttributeNS(null, 'p:q', '1')",
      "document.createElementNS('urn:x', 'x:a').setAttributeNS('urn:a', 'xml:q', '1')",
  });
}

// XML documents: their content type follows the namespace, createElement
// keeps the name's case (in no namespace, or HTML's for XHTML), and
// getElementsByTagName folds no case; an HTML document folds it only for
// its HTML elements.
TEST_F(XmlDocumentsTest, XmlDocumentsFoldNoCase) {
  ExpectRowsAsJsdomHasThem({
      "[impl.createDocument(null, 'r', null).contentType,"
      " impl.createDocument('http://www.w3.org/1999/xhtml', 'html', null).contentType,"
      " impl.createDocument('http://www.w3.org/2000/svg', 'svg', null).contentType,"
      " impl.createDocument('urn:x', '', null).contentType,"
      " impl.createDocument('urn:x', '', null).childNodes.length].join()",
      "name(impl.createDocument(null, 'r', null).createElement('Foo'))",
      "name(impl.createDocument('http://www.w3.org/1999/xhtml', 'html', null).createElement('DIV'))",
      "tags(xmlTree().getElementsByTagName('Foo'))",
      "tags(xmlTree().getElementsByTagName('foo'))",
      "tags(xmlTree().getElementsByTagName('x:Foo'))",
      "tags(xmlTree().getElementsByTagName('*'))",
      "tags(xmlTree().getElementsByTagNameNS(null, 'Foo'))",
      "tags(xmlTree().getElementsByTagNameNS('', 'Foo'))",
      "tags(xmlTree().getElementsByTagNameNS('urn:x', '*'))",
      "tags(xmlTree().getElementsByTagNameNS('*', 'Foo'))",
      "tags(xmlTree().documentElement.getElementsByTagNameNS('urn:y', 'Foo'))",
      "tags(htmlTree().getElementsByTagName('foo'))",
      "tags(htmlTree().getElementsByTagName('Foo'))",
      "tags(htmlTree().getElementsByTagName('x:Foo'))",
      "tags(htmlTree().getElementsByTagName('FOO'))",
      "htmlTree().innerHTML",
      "(() => { const d = impl.createDocument(null, 'r', null);"
      "  return [d.createCDATASection('c]d').nodeName, d.createProcessingInstruction('pi', 'x').target,"
      "          d.documentElement.lookupNamespaceURI(null)].join(); })()",
  });
}

// Attributes by namespace: prefix, local name and namespace as given, the
// one of a namespace and local name changed in place (its prefix kept),
// found by the *NS methods and by their qualified names, and namespace
// lookups answering from elements and xmlns attributes.
TEST_F(XmlDocumentsTest, AttributesKeepTheirNamespaces) {
  ExpectRowsAsJsdomHasThem({
      "(() => { const e = document.createElementNS('urn:x', 'x:e');"
      "  e.setAttributeNS('urn:a', 'a:one', '1'); e.setAttributeNS(null, 'two', '2');"
      "  e.setAttributeNS('urn:a', 'b:one', '3'); e.setAttributeNS('urn:b', 'a:one', '4');"
      "  return attrs(e) + '/' + e.getAttributeNS('urn:a', 'one') + '/' + e.getAttribute('a:one') +"
      "    '/' + e.hasAttributeNS('urn:b', 'one') + '/' + e.getAttributeNS('urn:c', 'one'); })()",
      "(() => { const e = document.createElementNS('urn:x', 'x:e');"
      "  e.setAttributeNS('urn:a', 'a:one', '1'); e.setAttribute('one', '2');"
      "  e.removeAttributeNS('urn:a', 'one'); return attrs(e); })()",
      "(() => { const e = document.createElement('div'); e.setAttributeNS('urn:a', 'a:Mixed', '1');"
      "  e.setAttributeNS(null, 'Upper', '2');"
      "  return attrs(e) + '/' + e.outerHTML + '/' + e.getAttributeNS('urn:a', 'Mixed'); })()",
      "(() => { const a = document.createAttributeNS('urn:a', 'p:q'); a.value = 'v';"
      "  const e = document.createElementNS('urn:x', 'e'); e.setAttributeNode(a);"
      "  return [attrs(e), e.getAttributeNS('urn:a', 'q'), e.getAttributeNodeNS('urn:a', 'q') === a,"
      "          e.attributes.getNamedItemNS('urn:a', 'q') === a, name(a)].join('/'); })()",
      "(() => { const e = document.createElementNS('urn:x', 'x:e');"
      "  e.setAttributeNS('urn:a', 'a:one', '1');"
      "  const c = e.cloneNode(); return [attrs(c), c.isEqualNode(e)].join('/'); })()",
      "(() => { const e = document.createElementNS('urn:x', 'x:e');"
      "  e.setAttributeNS('http://www.w3.org/2000/xmlns/', 'xmlns:q', 'urn:q');"
      "  e.setAttributeNS('http://www.w3.org/2000/xmlns/', 'xmlns', 'urn:d');"
      "  const kid = e.appendChild(document.createElementNS('urn:k', 'k'));"
      "  return [kid.lookupNamespaceURI('x'), kid.lookupNamespaceURI('q'), kid.lookupNamespaceURI(null),"
      "          e.lookupNamespaceURI(null), kid.lookupPrefix('urn:x'), kid.lookupPrefix('urn:q'),"
      "          kid.isDefaultNamespace('urn:k'), e.isDefaultNamespace('urn:d'), attrs(e)].join(); })()",
  });
}

// A page's attribute names are taken in lower case only for an HTML
// element of an HTML document, then matched exactly: an SVG element's
// camel case, an XML document's names, an XHTML element's in an XML
// document keep their case.
TEST_F(XmlDocumentsTest, AttributeNamesFoldOnlyOnHtmlElementsOfHtmlDocuments) {
  ExpectRowsAsJsdomHasThem({
      "(() => { const e = document.createElement('div'); e.setAttribute('Data-X', '1');"
      "  e.setAttributeNS(null, 'Upper', '2');"
      "  return [attrs(e), e.getAttribute('DATA-X'), e.getAttribute('Upper'), e.hasAttribute('upper'),"
      "          e.getAttributeNode('UPPER')].join('/'); })()",
      "(() => { const s = document.createElementNS('http://www.w3.org/2000/svg', 'svg');"
      "  s.setAttribute('viewBox', '0 0 1 1');"
      "  return [s.getAttribute('viewbox'), s.getAttribute('viewBox'), s.hasAttribute('VIEWBOX'),"
      "          s.toggleAttribute('viewbox'), attrs(s)].join('/'); })()",
      "(() => { const r = parse('<r Type=\"a\" type=\"b\"/>').documentElement;"
      "  const before = [r.getAttribute('Type'), r.getAttribute('type'), r.getAttribute('TYPE'),"
      "                  r.getAttributeNode('type').value, r.attributes.getNamedItem('Type').value];"
      "  r.removeAttribute('TYPE'); r.removeAttribute('Type'); r.setAttribute('Mixed', '1');"
      "  r.toggleAttribute('Flag');"
      "  return before.join() + '/' + attrs(r); })()",
      "(() => { const d = impl.createDocument('http://www.w3.org/1999/xhtml', 'html', null);"
      "  const e = d.createElement('div'); e.setAttribute('ID', 'x');"
      "  return [attrs(e), e.getAttribute('id'), e.getAttribute('ID')].join('/'); })()",
      // A reflected attribute is read and removed by its exact name there.
      "(() => { const g = document.createElementNS('http://www.w3.org/2000/svg', 'g');"
      "  g.setAttribute('ROLE', 'x'); g.role = null;"
      "  const p = impl.createDocument(null, 'r', null).createElementNS('http://www.w3.org/1999/xhtml', 'p');"
      "  p.setAttribute('HIDDEN', ''); p.setAttribute('Role', 'y'); p.setAttribute('TabIndex', '2');"
      "  const read = () => [g.role, p.hidden, p.role, p.tabIndex, p.title = 't', p.title].join();"
      "  const before = read(); g.role = null; p.hidden = false; p.role = null;"
      "  return [before, read(), attrs(g), attrs(p)].join('/'); })()",
  });
}

// Real XML as pages fetch it (feeds, SVG strings, SOAP and KML answers),
// parsed and walked by name, namespace and text as libraries walk it.
TEST_F(XmlDocumentsTest, FeedsSvgAndApiAnswersParseAndWalk) {
  ExpectRowsAsJsdomHasThem({
      "Array.from(parse(rss).getElementsByTagName('item'), i =>"
      "  i.getElementsByTagName('title')[0].textContent + '/' +"
      "  i.getElementsByTagNameNS('http://purl.org/dc/elements/1.1/', 'creator')[0].textContent).join()",
      "name(parse(rss).getElementsByTagName('atom:link')[0]) + '/' +"
      " attrs(parse(rss).getElementsByTagName('atom:link')[0])",
      "parse(rss).getElementsByTagNameNS('http://www.w3.org/2005/Atom', 'link')[0].getAttribute('href')",
      "[parse(rss).querySelector('item title').firstChild.nodeType,"
      " parse(rss).querySelector('channel > title').textContent,"
      " parse(rss).documentElement.firstChild.nodeName, parse(rss).childNodes.length].join()",
      "ser(parse(rss))",
      "[parse(atom).documentElement.namespaceURI, parse(atom).getElementsByTagName('entry').length,"
      " parse(atom).querySelector('entry > link').getAttribute('href'),"
      " parse(atom).getElementsByTagNameNS('http://www.w3.org/2005/Atom', 'title').length].join()",
      "ser(parse(atom, 'application/xml'))",
      "(d => [d.documentElement.constructor.name, d.contentType,"
      "  d.querySelector('use').getAttributeNS('http://www.w3.org/1999/xlink', 'href'),"
      "  d.getElementsByTagName('circle')[0].getAttribute('r'), attrs(d.querySelector('use')),"
      "  d.getElementsByTagName('linearGradient').length].join())(parse(svg, 'image/svg+xml'))",
      "(() => { const el = document.importNode(parse(svg, 'image/svg+xml').documentElement, true);"
      "  document.body.appendChild(el); return document.body.lastChild.outerHTML; })()",
      "ser(parse(svg, 'image/svg+xml'))",
      "name(parse(soap).getElementsByTagNameNS('https://a.test/prices', 'Price')[0]) + '/' +"
      " parse(soap).getElementsByTagNameNS('https://a.test/prices', 'Price')[0].textContent",
      "parse(soap).documentElement.lookupNamespaceURI('soap') + ' ' + ser(parse(soap))",
      "parse(kml).getElementsByTagName('coordinates')[0].textContent + '/' +"
      " parse(kml).getElementsByTagNameNS('http://www.opengis.net/kml/2.2', 'Placemark').length",
      "(d => [d.documentElement.constructor.name, d.getElementsByTagName('p')[0].constructor.name,"
      "  d.getElementsByTagName('p')[0].tagName, d.contentType].join())("
      "  parse('<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>x</p></body></html>',"
      "        'application/xhtml+xml'))",
  });
}

// What the parser keeps: entities expanded, CDATA sections, processing
// instructions, comments and the doctype, white space text, namespace
// declarations undone; and what it refuses: markup that is not
// well-formed, in each XML type, is a document of one parsererror element.
TEST_F(XmlDocumentsTest, TheParserKeepsXmlsNodesAndRefusesWhatIsNotWellFormed) {
  ExpectRowsAsJsdomHasThem({
      "ser(parse('<!DOCTYPE x [<!ENTITY e \"v\">]><x a=\"&e;\">&e;&lt;&#65;&#x42;</x>'))",
      "parse('<!DOCTYPE x [<!ENTITY e \"v\">]><x>&e;&e;</x>').documentElement.childNodes.length",
      "parse('<a>\n <b/>\n</a>').documentElement.childNodes.length",
      "ser(parse('<?xml-stylesheet href=\"s.css\"?><!--c--><r><?p d?><![CDATA[x]]></r>'))",
      "(d => [d.firstChild.nodeName, d.firstChild.data, d.childNodes.length].join())("
      "  parse('<?xml-stylesheet href=\"s.css\"?><!--c--><r/>'))",
      "(d => [d.doctype.name, d.doctype.publicId, d.doctype.systemId].join())("
      "  parse('<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x.dtd\"><html/>'))",
      "ser(parse('<a xmlns=\"urn:a\"><b xmlns=\"\"><c/></b></a>'))",
      "name(parse('<a xmlns=\"urn:a\"><b xmlns=\"\"><c/></b></a>').getElementsByTagName('c')[0])",
      "attrs(parse('<a xmlns:p=\"urn:p\" p:x=\"1\" xml:lang=\"en\" y=\" a\tb \"/>').documentElement)",
      "failed(parse('<a><b></a>'))",
      "failed(parse(''))",
      "failed(parse('<a/><b/>'))",
      "failed(parse('<a>&nbsp;</a>', 'application/xml'))",
      "failed(parse('<p:a/>', 'image/svg+xml'))",
      "failed(parse('<a b=\"1\" b=\"2\"/>', 'application/xhtml+xml'))",
      "failed(parse('just text'))",
      "failed(parse('<a'))",
      "failed(parse('<a xmlns:p=\"urn:p\"><q:b/></a>'))",
      "parse('<a/>', 'text/plain')",
      "new DOMParser().parseFromString('<a/>')",
      "(d => [d.contentType, d.URL === location.href, d.documentElement.tagName].join())("
      "  parse('<Root/>', 'application/xml'))",
  });
}

// Serialised, a tree built by script gets its prefixes and declarations
// where the DOM Parsing standard puts them (generated prefixes for
// attributes of undeclared namespaces, the XHTML namespace on HTML
// elements); an XML document's innerHTML and outerHTML are XML, and its
// innerHTML setter parses XML in the element's namespaces.
TEST_F(XmlDocumentsTest, SerialisationPlacesPrefixesAndDeclarations) {
  ExpectRowsAsJsdomHasThem({
      "(() => { const e = document.createElementNS('urn:x', 'x:e');"
      "  e.setAttributeNS('urn:a', 'a:one', '1'); e.setAttributeNS('urn:b', 'one', '2');"
      "  e.setAttribute('plain', '3'); e.appendChild(document.createElement('br'));"
      "  e.appendChild(document.createElementNS('urn:x', 'y'));"
      "  e.appendChild(document.createElementNS('urn:z', 'x:w')); return ser(e); })()",
      "(() => { const d = document.createElement('div'); d.setAttribute('t', 'a\"<&\\n\\t');"
      "  d.textContent = '<&>\"'; d.appendChild(document.createElement('p'));"
      "  d.appendChild(document.createComment('c')); return ser(d); })()",
      "(() => { const d = xmlTree(); d.documentElement.setAttributeNS("
      "  'http://www.w3.org/2000/xmlns/', 'xmlns:x', 'urn:x'); return ser(d); })()",
      "(() => { const d = impl.createDocument('urn:r', 'r:root', null);"
      "  const kid = d.createElementNS('urn:r', 'kid'); d.documentElement.appendChild(kid);"
      "  kid.setAttributeNS('http://www.w3.org/XML/1998/namespace', 'xml:lang', 'en');"
      "  return ser(d); })()",
      "ser(impl.createDocument(null, 'r', impl.createDocumentType('r', 'pub', 'sys')))",
      "(() => { const f = document.createDocumentFragment();"
      "  f.appendChild(document.createElementNS('urn:x', 'a'));"
      "  f.appendChild(document.createTextNode('t')); return ser(f); })()",
      "(d => d.documentElement.innerHTML + ' | ' + d.documentElement.firstChild.outerHTML)("
      "  parse('<r xmlns=\"urn:a\" xmlns:q=\"urn:q\"><q:x a=\"1\">t</q:x><y/></r>'))",
      "(() => { const d = parse('<r xmlns=\"urn:a\" xmlns:q=\"urn:q\"><x/></r>');"
      "  d.documentElement.innerHTML = '<q:z>1</q:z><w/>text';"
      "  return [ser(d), name(d.documentElement.firstChild),"
      "          name(d.documentElement.childNodes[1])].join(' '); })()",
      "(() => { const d = parse('<r><x/></r>');"
      "  try { d.documentElement.innerHTML = '<a>'; } catch (e) { return e.name + ' ' + ser(d); } })()",
      "(() => { const d = parse('<r><x/><y/></r>'); d.documentElement.firstChild.outerHTML = '<z/><w/>';"
      "  return ser(d); })()",
      "(s => ser(parse(ser(parse(s)))) === ser(parse(s)))(rss + '')",
  });
}

// DOM's setAttribute never gives a namespace: "xlink:href" set so is an
// attribute of no namespace by that name, while the HTML parser's
// adjustment of foreign content puts markup's xlink:, xml: and xmlns:
// attributes in their namespaces. Each is found as what it is, by name and
// by namespace.
TEST_F(XmlDocumentsTest, OnlyTheParserPutsPrefixedAttributesInTheirNamespaces) {
  ExpectRowsAsJsdomHasThem({
      "(() => { const u = document.createElementNS('http://www.w3.org/2000/svg', 'use');"
      "  u.setAttribute('xlink:href', '#a'); u.setAttribute('xml:lang', 'en');"
      "  u.setAttribute('xmlns:q', 'urn:q');"
      "  return [attrs(u), u.getAttributeNS('http://www.w3.org/1999/xlink', 'href'),"
      "          u.hasAttributeNS('http://www.w3.org/1999/xlink', 'href'),"
      "          u.getAttributeNS(null, 'xlink:href'), u.getAttribute('xlink:href'),"
      "          u.attributes[0].namespaceURI, u.attributes.getNamedItemNS(null, 'xml:lang').value,"
      "          u.lookupNamespaceURI('q'), u.hasAttributeNS('http://www.w3.org/XML/1998/namespace', 'lang')"
      "         ].join('/'); })()",
      "(() => { const box = document.createElement('div');"
      "  box.innerHTML = '<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><use xlink:href=\"#a\"'"
      "    + ' xml:lang=\"en\" xlink:title=\"t\"/></svg><p xlink:href=\"p\" xmlns=\"urn:p\"></p>';"
      "  const u = box.querySelector('use'), p = box.querySelector('p');"
      "  return [attrs(box.firstChild), attrs(u), attrs(p),"
      "          u.getAttributeNS('http://www.w3.org/1999/xlink', 'href'),"
      "          u.hasAttributeNS('http://www.w3.org/1999/xlink', 'title'), u.getAttribute('xlink:href'),"
      "          p.getAttributeNS('http://www.w3.org/1999/xlink', 'href'), p.getAttribute('xlink:href'),"
      "          u.lookupNamespaceURI('xlink'), box.querySelectorAll('[xlink\\\\:href]').length"
      "         ].join('/'); })()",
      "(() => { const box = document.createElement('div');"
      "  box.innerHTML = '<svg><use xlink:href=\"#a\"/></svg>'; const u = box.querySelector('use');"
      "  u.setAttribute('xlink:href', '#b'); u.setAttribute('XLINK:HREF', '#c');"
      "  u.setAttributeNS('http://www.w3.org/1999/xlink', 'x:href', '#d');"
      "  const before = attrs(u); u.removeAttributeNS(null, 'xlink:href');"
      "  const c = u.cloneNode(); u.removeAttribute('xlink:href');"
      "  return [before, attrs(u), attrs(c), c.isEqualNode(c.cloneNode())].join('/'); })()",
      "(() => { const u = document.createElementNS('http://www.w3.org/2000/svg', 'use');"
      "  u.setAttributeNS('http://www.w3.org/1999/xlink', 'xlink:href', '#ns');"
      "  u.setAttribute('xlink:href', '#name');"
      "  const plain = document.createElementNS('http://www.w3.org/2000/svg', 'use');"
      "  plain.setAttribute('xlink:href', '#plain');"
      "  return [attrs(u), u.outerHTML, ser(u), plain.outerHTML, ser(plain)].join('/'); })()",
      "(() => { const a = document.createAttribute('xlink:href'), b = document.createAttribute('xmlns');"
      "  const e = document.createElementNS('http://www.w3.org/2000/svg', 'a'); e.setAttributeNode(a);"
      "  return [a.namespaceURI, a.prefix, a.localName, b.namespaceURI, attrs(e),"
      "          e.getAttributeNodeNS(null, 'xlink:href') === a].join('/'); })()",
  });
}

// Text the XML parts write for each other: a namespace in scope at an
// XML document's element whose URI holds a tab, a line break or a
// character markup must escape is the same namespace to what its
// innerHTML parses; elements an HTML serialisation writes with no end tag
// are HTML's alone; and the prefixes one subtree declares are not in
// scope for its siblings.
TEST_F(XmlDocumentsTest, NamespacesAndVoidElementsSurviveBeingWrittenOut) {
  ExpectRowsAsJsdomHasThem({
      "(() => { const d = parse('<r><x/></r>'), r = d.documentElement;"
      "  const xmlns = 'http://www.w3.org/2000/xmlns/';"
      "  r.setAttributeNS(xmlns, 'xmlns', 'urn:d\\te'); r.setAttributeNS(xmlns, 'xmlns:p', 'urn:a\\tb\\nc\\rd');"
      "  r.setAttributeNS(xmlns, 'xmlns:q', 'urn:\"&<>');"
      "  r.innerHTML = '<p:y/><z/><q:w/>';"
      "  return Array.from(r.childNodes, n => JSON.stringify(n.namespaceURI)).join()"
      "    + ' ' + JSON.stringify(ser(d)); })()",
      "(() => { const d = parse('<r/>'); const e = d.createElementNS('urn:a\tb\nc', 'p:e');"
      "  d.documentElement.appendChild(e); e.innerHTML = '<p:f/>';"
      "  return JSON.stringify(e.firstChild.namespaceURI) + ' ' + JSON.stringify(ser(d)); })()",
      "(() => { const s = document.createElementNS('http://www.w3.org/2000/svg', 'svg');"
      "  for (const name of ['br', 'img', 'input']) {"
      "    s.appendChild(document.createElementNS('http://www.w3.org/2000/svg', name)); }"
      "  s.appendChild(document.createElement('br')); s.appendChild(document.createElement('span'));"
      "  s.appendChild(document.createElementNS('urn:x', 'hr'));"
      "  return s.outerHTML + ' ' + ser(s); })()",
      "(() => { const r = document.createElementNS('urn:r', 'r');"
      "  const a = r.appendChild(document.createElementNS('urn:a', 'p:a'));"
      "  a.appendChild(document.createElementNS('urn:a', 'p:inner'));"
      "  a.setAttributeNS('urn:z', 'z', '1');"
      "  const b = r.appendChild(document.createElementNS('urn:a', 'q:b'));"
      "  b.setAttributeNS('urn:z', 'z', '2');"
      "  b.appendChild(document.createElementNS('urn:a', 'p:c'));"
      "  r.appendChild(document.createElementNS('urn:a', 'p:d'));"
      "  r.appendChild(document.createElementNS('urn:r', 'e'));"
      "  return ser(r); })()",
  });
}

// Where jsdom is plainly wrong: the HTML standard has DOMParser make an
// XMLDocument for the XML types (jsdom makes a plain Document).
TEST_F(XmlDocumentsTest, DomParserMakesXmlDocuments) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
  const ExpressionCase kCases[] = {
      {"[Object.prototype.toString.call(new DOMParser().parseFromString('<a/>', 'text/xml')),"
       " Object.prototype.toString.call(new DOMParser().parseFromString('<a/>', 'text/html'))]"
       ".join()",
       "[object XMLDocument],[object Document]"},
  };
  ExpectEachExpression(site_, "", kCases);
}

// An xmlns attribute a script set with setAttribute (of no namespace) says
// what the serialiser's own default declaration says: it is written once,
// so the markup stays well-formed (jsdom writes both; browsers, and SVG
// exporters that set it, rely on one).
TEST_F(XmlDocumentsTest, AnXmlnsAttributeSetByNameIsWrittenOnce) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
  const ExpressionCase kCases[] = {
      {"(() => { const s = document.createElementNS('http://www.w3.org/2000/svg', 'svg');"
       "  s.setAttribute('xmlns', 'http://www.w3.org/2000/svg');"
       "  s.appendChild(document.createElementNS('http://www.w3.org/2000/svg', 'g'))"
       "    .setAttribute('xmlns', 'http://www.w3.org/2000/svg');"
       "  const x = new XMLSerializer().serializeToString(s);"
       "  return x + ' ' + (new DOMParser().parseFromString(x, 'image/svg+xml')"
       "    .getElementsByTagName('parsererror').length); })()",
       "<svg xmlns=\"http://www.w3.org/2000/svg\"><g/></svg> 0"},
      {"(() => { const s = document.createElementNS('http://www.w3.org/2000/svg', 'svg');"
       "  s.setAttribute('xmlns', 'urn:other');"
       "  return new XMLSerializer().serializeToString(s); })()",
       "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
      {"new XMLSerializer().serializeToString(new DOMParser().parseFromString("
       "  '<html xmlns=\"http://www.w3.org/1999/xhtml\"><body></body></html>', 'text/html')"
       "  .documentElement)",
       "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head></head><body></body></html>"},
  };
  ExpectEachExpression(site_, "", kCases);
}

}  // namespace
}  // namespace content
