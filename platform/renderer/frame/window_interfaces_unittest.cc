// The window's interfaces against jsdom's: every interface jsdom's list
// names is on our window, with the same parent, its prototype chained to
// the parent's, its Symbol.toStringTag, and (but for the members listed
// below as still missing) every member jsdom's prototype has. One walker
// (platform/renderer/test/js/interface_walk.js) describes both windows.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/json/string_escape.h"
#include "base/process/process.h"
#include "base/strings/string_split.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/test/test_data_util.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

base::FilePath ReferenceScripts() {
  return base::FilePath(base::test::SourceRoot()).Append("platform/renderer/test/js");
}

std::string Node() {
  for (const char* path : {"/usr/bin/node", "/usr/local/bin/node"}) {
    if (base::PathExists(base::FilePath(path))) {
      return path;
    }
  }
  return std::string();
}

// Where jsdom departs from the standards, the parent interface the
// standards give (jsdom's style sheet classes come from a library that
// does not chain them; NodeFilter is a callback interface with constants
// there as here).
const std::map<std::string, std::string>& StandardParents() {
  static const auto* const parents = new std::map<std::string, std::string>{
      {"CSSStyleSheet", "StyleSheet"},
      {"CSSStyleRule", "CSSRule"},
      {"CSSMediaRule", "CSSConditionRule"},
      {"CSSImportRule", "CSSRule"},
  };
  return *parents;
}

// Where jsdom's constructors depart from the standards: whether `new` with
// no arguments makes an object, and the constructor's length. Its style
// sheet and XPath classes are plain classes anyone can make; its XPath expressions and results take
// their makers' arguments. (HTMLDocument is Document in both windows.)
struct Construction {
  bool constructs;
  int length;
};
const std::map<std::string, Construction>& StandardConstruction() {
  static const auto* const construction = new std::map<std::string, Construction>{
      {"StyleSheet", {false, 0}},         {"MediaList", {false, 0}},
      {"CSSRule", {false, 0}},            {"CSSStyleRule", {false, 0}},
      {"CSSMediaRule", {false, 0}},       {"CSSImportRule", {false, 0}},
      {"CSSStyleDeclaration", {false, 0}}, {"XPathException", {false, 0}},
      {"XPathExpression", {false, 0}},    {"XPathResult", {false, 0}},
  };
  return *construction;
}

// Where our parent is not the standards' yet, and why.
const std::map<std::string, std::string>& KnownParents() {
  static const auto* const parents = new std::map<std::string, std::string>{
      // The platform scripts' event targets keep their listeners in a
      // class of their own, which derives from EventTarget.
      {"Performance", "PlatformEventTarget"},
      {"XMLHttpRequestEventTarget", "PlatformEventTarget"},
  };
  return *parents;
}

// Members jsdom's prototypes have that no standard gives them, by
// interface: ours stay without them. CSSStyleSheet's toString is its style
// library's helper (the sheet's text); a browser's sheet has none of its
// own, so String(sheet) is "[object CSSStyleSheet]".
const std::map<std::string, std::set<std::string>>& JsdomOwnExtras() {
  static const auto* const extras = new std::map<std::string, std::set<std::string>>{
      {"CSSStyleSheet", {"toString"}},
  };
  return *extras;
}

// Members the standards give that jsdom lacks, by interface: ours must
// have them, jsdom's must not (when jsdom gains one, its row goes). Pages
// measure SVG with them (d3's pointer and zoom, chart and diagram
// libraries), and Leaflet draws with SVG only where createSVGRect exists.
const std::map<std::string, std::set<std::string>>& StandardMembersJsdomLacks() {
  static const auto* const members = new std::map<std::string, std::set<std::string>>{
      {"Element", {"part"}},
      {"HTMLElement", {"innerText", "outerText"}},
      {"SVGGraphicsElement", {"getBBox", "getCTM", "getScreenCTM"}},
      {"SVGSVGElement", {"createSVGMatrix", "createSVGPoint", "createSVGRect"}},
  };
  return *members;
}

// jsdom's members we do not have yet, by interface (a data file beside the
// walker). CSSStyleDeclaration is left out: jsdom lists every property its
// style library knows (vendor-prefixed ones and its own helpers among
// them), ours the properties the cascade computes.
// None when the file does not read.
std::optional<std::map<std::string, std::set<std::string>>> MissingMembers() {
  std::map<std::string, std::set<std::string>> missing;
  std::string text;
  if (!base::ReadFileToString(ReferenceScripts().Append("window_interface_gaps.json"), &text)) {
    return std::nullopt;
  }
  std::optional<base::Value::Dict> gaps = base::JSONReader::ReadDict(text);
  const base::Value::Dict* members = gaps ? gaps->FindDict("members") : nullptr;
  if (!members) {
    return std::nullopt;
  }
  for (const auto [name, list] : *members) {
    for (const base::Value& member : list.GetList()) {
      missing[name].insert(member.GetString());
    }
  }
  return missing;
}

class WindowInterfacesTest : public testing::Test {
 protected:
  base::test::TaskEnvironment env_;
};

TEST_F(WindowInterfacesTest, EveryInterfaceOfJsdomIsOnTheWindowAsTheStandardsChainIt) {
  const std::string node = Node();
  if (node.empty() || !base::PathExists(ReferencePackages().Append("jsdom"))) {
    GTEST_SKIP() << "node or jsdom is missing (npm ci in platform/renderer/test/js)";
  }
  std::optional<base::AppOutput> reference = base::GetAppOutputWithTimeout(
      {node, ReferenceScripts().Append("jsdom_interfaces.mjs").value()}, base::LaunchOptions(),
      base::Seconds(120), 16u << 20);
  ASSERT_TRUE(reference && reference->exit_code == 0) << "jsdom did not describe its window";
  std::optional<base::Value::Dict> jsdom = base::JSONReader::ReadDict(reference->output);
  ASSERT_TRUE(jsdom);
  const base::Value::List* names = jsdom->FindList("names");
  const base::Value::Dict* theirs = jsdom->FindDict("interfaces");
  ASSERT_TRUE(names && theirs);
  // The list is jsdom's whole list, not a part of it.
  ASSERT_GE(names->size(), 170u);

  std::string walker;
  ASSERT_TRUE(base::ReadFileToString(ReferenceScripts().Append("interface_walk.js"), &walker));
  std::string names_json;
  ASSERT_TRUE(base::JSONWriter::Write(*names, &names_json));
  script::ScriptBudget budget;
  budget.run_time_limit = std::chrono::milliseconds(10000);
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  mojom::FrameLoadReportPtr report = site.Commit("<!DOCTYPE html><p>");
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->console_errors.empty()) << report->console_errors.front();
  const std::string walked =
      site.EvaluateString("JSON.stringify((" + walker + ")(" + names_json + "))");
  std::optional<base::Value::Dict> ours = base::JSONReader::ReadDict(walked);
  ASSERT_TRUE(ours) << walked;

  const std::optional<std::map<std::string, std::set<std::string>>> gaps = MissingMembers();
  ASSERT_TRUE(gaps) << "window_interface_gaps.json did not read";
  const std::map<std::string, std::set<std::string>>& missing_members = *gaps;
  std::vector<std::string> absent;
  for (const base::Value& entry : *names) {
    const std::string& name = entry.GetString();
    SCOPED_TRACE(name);
    const base::Value::Dict* jsdom_one = theirs->FindDict(name);
    const base::Value::Dict* our_one = ours->FindDict(name);
    ASSERT_TRUE(jsdom_one && our_one);
    ASSERT_EQ(jsdom_one->FindBool("present"), true);
    if (our_one->FindBool("present") != true) {
      absent.push_back(name);
      continue;
    }
    const std::string* jsdom_parent = jsdom_one->FindString("parent");
    std::string expected_parent = jsdom_parent ? *jsdom_parent : "";
    auto standard = StandardParents().find(name);
    if (standard != StandardParents().end()) {
      EXPECT_NE(expected_parent, standard->second) << "jsdom now chains it: drop the correction";
      expected_parent = standard->second;
    }
    auto known_parent = KnownParents().find(name);
    if (known_parent != KnownParents().end()) {
      expected_parent = known_parent->second;
    }
    const std::string* our_parent = our_one->FindString("parent");
    EXPECT_EQ(our_parent ? *our_parent : "", expected_parent);
    EXPECT_EQ(our_one->FindBool("chained"), true) << "its prototype is not its parent's";
    if (jsdom_one->FindBool("callback") != true) {
      const std::string* tag = our_one->FindString("tag");
      EXPECT_EQ(tag ? *tag : "", name == "HTMLDocument" ? "Document" : name);
    }
    // Made by `new` or not as the standards say: `new Text()` and
    // `new DocumentFragment()` are how templating libraries make nodes.
    std::optional<bool> constructs = jsdom_one->FindBool("constructs");
    std::optional<int> length = jsdom_one->FindInt("length");
    auto construction = StandardConstruction().find(name);
    if (construction != StandardConstruction().end()) {
      EXPECT_FALSE(constructs == construction->second.constructs &&
                   length == construction->second.length)
          << "jsdom now constructs it as the standards say: drop the correction";
      constructs = construction->second.constructs;
      length = construction->second.length;
    }
    EXPECT_EQ(our_one->FindBool("constructs"), constructs) << "`new " << name << "()`";
    EXPECT_EQ(our_one->FindInt("length"), length) << name << ".length";
    if (name == "CSSStyleDeclaration") {
      continue;
    }

    // Where jsdom keeps a member on another prototype of the chain than
    // the standards, the chain's members count.
    std::set<std::string> our_members;
    const bool whole_chain = standard != StandardParents().end();
    for (const base::Value& member : *our_one->FindList(whole_chain ? "chainMembers" : "members")) {
      our_members.insert(member.GetString());
    }
    const auto listed = missing_members.find(name);
    const std::set<std::string> known =
        listed == missing_members.end() ? std::set<std::string>() : listed->second;
    const auto extra = JsdomOwnExtras().find(name);
    const std::set<std::string> extras =
        extra == JsdomOwnExtras().end() ? std::set<std::string>() : extra->second;
    std::vector<std::string> lacking;
    std::set<std::string> jsdom_members;
    for (const base::Value& member : *jsdom_one->FindList("members")) {
      jsdom_members.insert(member.GetString());
      if (!our_members.count(member.GetString()) && !known.count(member.GetString()) &&
          !extras.count(member.GetString())) {
        lacking.push_back(member.GetString());
      }
    }
    for (const std::string& member : extras) {
      EXPECT_TRUE(jsdom_members.count(member)) << "jsdom has no " << member << " now: drop it";
      EXPECT_FALSE(our_members.count(member)) << member << " is no member the standards give";
    }
    for (const std::string& member : known) {
      EXPECT_FALSE(our_members.count(member)) << member << " exists now: drop it from the list";
    }
    const auto ours_only = StandardMembersJsdomLacks().find(name);
    if (ours_only != StandardMembersJsdomLacks().end()) {
      for (const std::string& member : ours_only->second) {
        EXPECT_TRUE(our_members.count(member)) << member << " is missing";
        EXPECT_FALSE(jsdom_members.count(member)) << "jsdom has " << member << " now: drop it";
      }
    }
    std::string lacking_text;
    for (const std::string& member : lacking) {
      lacking_text += member + " ";
    }
    EXPECT_TRUE(lacking.empty()) << "members jsdom has and we lack: " << lacking_text;
  }
  std::string absent_text;
  for (const std::string& name : absent) {
    absent_text += name + " ";
  }
  EXPECT_TRUE(absent.empty()) << absent.size() << " interfaces missing: " << absent_text;
}

// The window is an object of its own interface: Window's prototype (its
// constructor and tag only: the members are the global's own) under
// EventTarget's (straight under it: there is no named-properties object), so its class string is "[object Window]", as libraries
// that tell a browser by it (Konva among them) check; the interface cannot
// be called or constructed. The values are jsdom's.
TEST_F(WindowInterfacesTest, TheWindowIsAnObjectOfItsOwnInterface) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>x</p>"));
  const std::string prelude =
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };";
  const ExpressionCase kCases[] = {
      {"[Object.prototype.toString.call(window), String(window), "
       "Object.prototype.toString.call(globalThis)].join()",
       "[object Window],[object Window],[object Window]"},
      {"[window instanceof Window, window instanceof EventTarget, "
       "Object.getPrototypeOf(window) === Window.prototype, "
       "EventTarget.prototype.isPrototypeOf(Window.prototype), "
       "Object.getPrototypeOf(Window) === EventTarget, Window.prototype.constructor === Window, "
       "window[Symbol.toStringTag]].join()",
       "true,true,true,true,true,true,Window"},
      {"[Window.name, Window.length, typeof Window.prototype.addEventListener, "
       "Object.getOwnPropertyNames(Window.prototype).includes('setTimeout'), "
       "Object.getOwnPropertyDescriptor(window, 'Window').enumerable].join()",
       "Window,0,function,false,false"},
      {"run(() => new Window())", "throw:TypeError"},
      {"run(() => Window())", "throw:TypeError"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// What `new` makes of the node interfaces and the named constructors:
// nodes of the window's document in no tree (templating libraries make
// their markers with `new Text()` and `new Comment()`), an empty document
// of its own, an audio element that loads; the interfaces a page may not
// make refuse, and a constructor that needs an argument throws without it.
TEST_F(WindowInterfacesTest, NewMakesNodesOfTheWindowsDocumentAndRefusesWhatAPageMayNotMake) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p id=p>x</p>"));
  const std::string prelude =
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };";
  const ExpressionCase kCases[] = {
      {"[new Text('a b').data, new Text().data, new Text(5).data, new Text(null).data].join('|')",
       "a b||5|null"},
      {"(() => { const t = new Text('x'); return [t.nodeType, t.parentNode, "
       "t.ownerDocument === document, t instanceof CharacterData].join(); })()",
       "3,,true,true"},
      {"(() => { const c = new Comment('c'); document.getElementById('p').append(c);"
       " return [c.nodeType, c.data, document.getElementById('p').innerHTML].join('|'); })()",
       "8|c|x<!--c-->"},
      {"(() => { const f = new DocumentFragment(); f.append('a', new Text('b'));"
       " return [f.nodeType, f.childNodes.length, f.textContent,"
       " f.ownerDocument === document].join(); })()",
       "11,2,ab,true"},
      {"(() => { const d = new Document(); const p = d.createElement('p');"
       " return [d instanceof Document, d.childNodes.length, d.documentElement,"
       " p.ownerDocument === d, d === document].join(); })()",
       "true,0,,true,false"},
      {"run(() => Text('x'))", "throw:TypeError"},
      {"run(() => DocumentFragment())", "throw:TypeError"},
      {"(() => { const a = new Audio('/a.ogg'); return [a instanceof HTMLAudioElement,"
       " a.getAttribute('src'), a.preload, a.parentNode, new Audio().hasAttribute('src')]"
       ".join(); })()",
       "true,/a.ogg,auto,,false"},
      {"[Image.length, Audio.length, Option.length, Text.length, Document.length,"
       " DOMRect.length, Blob.length, Headers.length, WebSocket.length, CloseEvent.length,"
       " ErrorEvent.length, MessageEvent.length, PopStateEvent.length].join()",
       "0,0,0,0,0,0,0,0,1,1,1,1,1"},
      {"run(() => new WebSocket())", "throw:TypeError"},
      {"run(() => new Storage())", "throw:TypeError"},
      {"[new DOMRect().x, new DOMRect(undefined, 2).y, new DOMRect(1).width].join()", "0,2,0"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// The elements the HTML standard gives no interface of their own are plain
// HTMLElements however they are made (htmx's swaps, Quill's formats and
// many libraries test the class): only names the standard does not know
// are unknown, and the same names in SVG are SVG elements.
TEST_F(WindowInterfacesTest, AnElementWithoutAnInterfaceOfItsOwnIsAnHTMLElementNotAnUnknownOne) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><b id=b>x</b><section id=s></section><spacer id=k></spacer>"));
  const std::string prelude =
      "const kind = e => Object.prototype.toString.call(e).slice(8, -1);";
  const ExpressionCase kCases[] = {
      {"['b', 's', 'k'].map(id => kind(document.getElementById(id))).join()",
       "HTMLElement,HTMLElement,HTMLUnknownElement"},
      {"['i', 'em', 'strong', 'code', 'nav', 'main', 'summary', 'wbr', 'center', 'noscript',"
       " 'search', 'u'].map(t => kind(document.createElement(t))).join()",
       "HTMLElement,HTMLElement,HTMLElement,HTMLElement,HTMLElement,HTMLElement,HTMLElement,"
       "HTMLElement,HTMLElement,HTMLElement,HTMLElement,HTMLElement"},
      {"['applet', 'isindex', 'foo', 'x-foo', 'span', 'SECTION'].map(t =>"
       " kind(document.createElement(t))).join()",
       "HTMLUnknownElement,HTMLUnknownElement,HTMLUnknownElement,HTMLElement,HTMLSpanElement,"
       "HTMLElement"},
      {"(() => { const t = document.createElement('template'); t.innerHTML = '<b>x</b><i>y</i>';"
       " const d = new DOMParser().parseFromString('<article>a</article>', 'text/html');"
       " return [kind(t.content.firstChild), kind(t.content.lastChild), kind(d.body.firstChild),"
       " document.createElement('b') instanceof HTMLUnknownElement].join(); })()",
       "HTMLElement,HTMLElement,HTMLElement,false"},
      {"kind(document.createElementNS('http://www.w3.org/2000/svg', 'b'))", "SVGElement"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// A button's value is its value attribute both ways (Quill's toolbar sets
// button.value and picks each button's icon by reading it back), and the
// form submits it with the button that submits.
TEST_F(WindowInterfacesTest, AButtonsValueIsItsAttribute) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><form id=f><button id=b name=n value=v1>go</button>"
                          "<button id=e>none</button></form>"));
  const std::string prelude = "const b = document.getElementById('b');";
  const ExpressionCase kCases[] = {
      {"[b.value, document.getElementById('e').value, "
       "document.getElementById('e').hasAttribute('value')].join()",
       "v1,,false"},
      {"(() => { const c = document.createElement('button'); c.value = 'ordered';"
       " return [c.value, c.getAttribute('value'), c.outerHTML].join('|'); })()",
       "ordered|ordered|<button value=\"ordered\"></button>"},
      {"(() => { b.value = null; const n = b.value; b.setAttribute('value', 'x');"
       " return [n, b.value].join(); })()",
       "null,x"},
      {"(() => { b.value = 'sent'; return [...new FormData(document.getElementById('f'), b)]"
       ".map(e => e.join('=')).join('&'); })()",
       "n=sent"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// Where the node members' answers are the standards' and jsdom's are not
// (the corpus compares the rest): the xml and xmlns prefixes name their
// namespaces at every element, and the tree, which keeps text as UTF-8,
// holds a surrogate pair an edit cut as U+FFFD (jsdom's text keeps the
// half).
TEST_F(WindowInterfacesTest, NodeMembersAnswerWhereTheReferenceDomDiffers) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p id=p>x</p>"));
  const std::string prelude = "const p = document.getElementById('p');";
  const ExpressionCase kCases[] = {
      {"[p.lookupNamespaceURI('xml'), p.firstChild.lookupNamespaceURI('xmlns'),"
       " document.lookupNamespaceURI('xml')].join()",
       "http://www.w3.org/XML/1998/namespace,http://www.w3.org/2000/xmlns/,"
       "http://www.w3.org/XML/1998/namespace"},
      {"[document.doctype.lookupNamespaceURI('xml'), p.lookupPrefix('http://www.w3.org/XML/1998/namespace')]"
       ".join()",
       ","},
      {"(() => { const t = document.createTextNode('a\\u{1F600}b'); t.deleteData(1, 1);"
       " return [t.length, t.data.charCodeAt(1).toString(16)].join(); })()",
       "3,fffd"},
      {"(() => { const t = document.createTextNode('\\u{1F600}'); const rest = t.splitText(1);"
       " return [t.data, rest.data].map(d => d.charCodeAt(0).toString(16)).join(); })()",
       "fffd,fffd"},
      {"document.createTextNode('a\\u{1F600}').substringData(1, 1).charCodeAt(0).toString(16)", "d83d"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// The language's builtins the engine lacks and current browsers have:
// grouping and Promise.withResolvers as the standard defines them (jsdom's
// Node has neither, so the values are the standard's; the arrays' and
// strings' newer methods are compared with jsdom in the corpus).
TEST_F(WindowInterfacesTest, TheNewerLanguageBuiltinsAreThereAsTheStandardDefinesThem) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  const std::string prelude =
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };";
  const ExpressionCase kCases[] = {
      {"JSON.stringify(Object.groupBy([1, 2, 3, 4], x => x % 2 ? 'odd' : 'even'))",
       "{\"odd\":[1,3],\"even\":[2,4]}"},
      {"JSON.stringify(Object.groupBy(new Set(['a', 'bb', 'cc']), (s, i) => s.length + ':' + (i > 0)))",
       "{\"1:false\":[\"a\"],\"2:true\":[\"bb\",\"cc\"]}"},
      {"Object.getPrototypeOf(Object.groupBy([], x => x))", "null"},
      {"[...Map.groupBy([1, -0, 0, 2], x => x === 2 ? 'two' : x)]"
       ".map(([k, v]) => String(Object.is(k, -0)) + ':' + v.length).join()",
       "false:1,false:2,false:1"},
      {"run(() => Object.groupBy(null, x => x))", "throw:TypeError"},
      {"run(() => Map.groupBy([1], 5))", "throw:TypeError"},
      {"[Object.groupBy.length, Map.groupBy.length, Promise.withResolvers.length,"
       " Object.getOwnPropertyDescriptor(Object, 'groupBy').enumerable,"
       " 'prototype' in Object.groupBy].join()",
       "2,2,0,false,false"},
      {"(() => { const r = Promise.withResolvers();"
       " return [r.promise instanceof Promise, typeof r.resolve, typeof r.reject].join(); })()",
       "true,function,function"},
      {"(() => { class P extends Promise {} return P.withResolvers().promise instanceof P; })()",
       "true"},
      {"run(() => Promise.withResolvers.call(5))", "throw:TypeError"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// The 2D context a canvas hands out is a CanvasRenderingContext2D that
// knows its canvas (charting libraries take the canvas from the context
// they are given), one per canvas; its members convert their arguments
// as Web IDL says. jsdom has no canvas: the values are the standards'.
TEST_F(WindowInterfacesTest, TheTwoDContextIsACanvasRenderingContext2DThatKnowsItsCanvas) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><canvas id=c width=40 height=20></canvas>"));
  const std::string prelude =
      "const c = document.getElementById('c'); const ctx = c.getContext('2d');"
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };";
  const ExpressionCase kCases[] = {
      {"ctx instanceof CanvasRenderingContext2D", "true"},
      {"ctx.canvas === c", "true"},
      {"c.getContext('2d') === ctx", "true"},
      {"Object.prototype.toString.call(ctx)", "[object CanvasRenderingContext2D]"},
      {"Object.getPrototypeOf(ctx) === CanvasRenderingContext2D.prototype", "true"},
      {"run(() => new CanvasRenderingContext2D())", "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(CanvasRenderingContext2D.prototype, 'canvas')"
       ".get.call({}))",
       "throw:TypeError"},
      {"c.getContext({toString: () => '2d'}) === ctx", "true"},
      {"run(() => c.getContext())", "throw:TypeError"},
      {"c.getContext('webgl')", "null"},
      // measureText takes a DOMString: a number is measured as its text.
      {"ctx.measureText(5).width === ctx.measureText('5').width", "true"},
      {"ctx.measureText(12345).width > ctx.measureText('1').width", "true"},
      {"run(() => ctx.measureText())", "throw:TypeError"},
      {"run(() => ctx.measureText(Symbol()))", "throw:TypeError"},
      {"run(() => { ctx.font = Symbol(); })", "throw:TypeError"},
      {"run(() => ctx.fill('bogus'))", "throw:TypeError"},
      {"run(() => ctx.fill('evenodd'))", "undefined"},
      {"run(() => ctx.fill())", "undefined"},
      // The stroke state charting libraries set, read back as set; a value
      // outside an enumeration or a refused number is ignored.
      {"(ctx.setLineDash([4, 2, 1]), ctx.getLineDash().join())", "4,2,1,4,2,1"},
      {"(ctx.setLineDash([1, -1]), ctx.getLineDash().join())", "4,2,1,4,2,1"},
      {"(ctx.setLineDash([1, NaN]), ctx.getLineDash().join())", "4,2,1,4,2,1"},
      {"(ctx.setLineDash(new Set(['3', 5])), ctx.getLineDash().join())", "3,5"},
      {"ctx.getLineDash() !== ctx.getLineDash()", "true"},
      {"run(() => ctx.setLineDash(5))", "throw:TypeError"},
      {"run(() => ctx.setLineDash())", "throw:TypeError"},
      {"run(() => ctx.setLineDash([Symbol()]))", "throw:TypeError"},
      {"(ctx.lineDashOffset = 2.5, ctx.lineDashOffset = Infinity, ctx.lineDashOffset)", "2.5"},
      {"(ctx.lineCap = 'round', ctx.lineCap = 'bogus', ctx.lineCap)", "round"},
      {"(ctx.lineJoin = 'bevel', ctx.lineJoin = 'Bevel', ctx.lineJoin)", "bevel"},
      {"(ctx.miterLimit = 4, ctx.miterLimit = -1, ctx.miterLimit = 0, ctx.miterLimit)", "4"},
      {"[ctx.direction, (ctx.direction = 'rtl', ctx.direction),"
       " (ctx.direction = 'up', ctx.direction)].join()",
       "inherit,rtl,rtl"},
      {"(ctx.textAlign = 'center', ctx.textAlign = 'middle', ctx.textAlign)", "center"},
      {"(ctx.textBaseline = 'top', ctx.textBaseline)", "top"},
      {"(ctx.globalCompositeOperation = 'multiply', ctx.globalCompositeOperation = 'bogus',"
       " ctx.globalCompositeOperation)",
       "multiply"},
      {"(ctx.shadowBlur = 3, ctx.shadowBlur = -1, ctx.shadowOffsetX = 2, "
       "[ctx.shadowBlur, ctx.shadowOffsetX, ctx.shadowOffsetY].join())",
       "3,2,0"},
      {"(ctx.save(), ctx.lineCap = 'square', ctx.setLineDash([9]), ctx.restore(),"
       " ctx.lineCap + ' ' + ctx.getLineDash().join())",
       "round 3,5"},
      {"run(() => ctx.clip('bogus'))", "throw:TypeError"},
      {"run(() => ctx.clip('evenodd'))", "undefined"},
      {"run(() => ctx.ellipse(10, 10, -1, 2, 0, 0, 1))", "throw:IndexSizeError"},
      {"run(() => ctx.ellipse(10, 10, 1, -2, 0, 0, 1))", "throw:IndexSizeError"},
      {"run(() => ctx.ellipse(10, 10, 0, 0, 0, 0, 7, true))", "undefined"},
      {"run(() => ctx.fillText('a', 0))", "throw:TypeError"},
      {"run(() => ctx.fillText({toString() { throw new RangeError(); }},"
       " {valueOf() { throw new SyntaxError(); }}, 0))",
       "throw:RangeError"},
      {"run(() => ctx.createRadialGradient(0, 0, -1, 0, 0, 5))", "throw:IndexSizeError"},
      {"run(() => ctx.createRadialGradient(0, 0, 1, 0, NaN, 5))", "throw:TypeError"},
      {"run(() => ctx.createRadialGradient(0, 0, 1, 0, 0))", "throw:TypeError"},
      {"(() => { const g = ctx.createRadialGradient(5, 5, 0, 5, 5, 5);"
       "  g.addColorStop(0, 'red'); ctx.fillStyle = g; return ctx.fillStyle; })()",
       "[object CanvasGradient]"},
      {"run(() => ctx.arcTo(0, 0, 1, 1, -1))", "throw:IndexSizeError"},
      {"run(() => (ctx.beginPath(), ctx.arcTo(0, 0, 10, 0, 5), ctx.arcTo(NaN, 0, 1, 1, 1)))",
       "undefined"},
      // Declared in the canvas module: every member checks `this` and
      // counts its arguments (a missing one was read as NaN).
      {"run(() => CanvasRenderingContext2D.prototype.fillRect.call({}, 0, 0, 1, 1))",
       "throw:TypeError"},
      {"run(() => CanvasRenderingContext2D.prototype.measureText.call(c, 'a'))",
       "throw:TypeError"},
      {"run(() => ctx.fillRect(0, 0, 1))", "throw:TypeError"},
      {"run(() => ctx.moveTo(0))", "throw:TypeError"},
      {"run(() => ctx.arc(0, 0, 1, 0))", "throw:TypeError"},
      {"run(() => ctx.getImageData(0, 0, 1))", "throw:TypeError"},
      {"run(() => ctx.getImageData(0, 0, 1, 2 ** 31))", "throw:TypeError"},
      {"run(() => ctx.putImageData({}, 0, 0))", "throw:TypeError"},
      {"run(() => ctx.setTransform())", "undefined"},
      {"run(() => HTMLCanvasElement.prototype.getContext.call(document.body, '2d'))",
       "throw:TypeError"},
      {"run(() => HTMLCanvasElement.prototype.toDataURL.call({}))", "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, 'width')"
       ".get.call(document.body))",
       "throw:TypeError"},
      {"run(() => HTMLCanvasElement.prototype.toBlob.call(document.body, () => {}))",
       "throw:TypeError"},
      {"run(() => c.toBlob())", "throw:TypeError"},
      {"run(() => c.toBlob(5))", "throw:TypeError"},
      {"(c.width = 30, c.width = 2 ** 32 + 7, c.width)", "7"},
      {"c.toDataURL().startsWith('data:image/png;base64,')", "true"},
      {"ctx.createLinearGradient(0, 0, 1, 1) instanceof CanvasGradient", "true"},
      {"run(() => CanvasGradient.prototype.addColorStop.call({}, 0, 'red'))", "throw:TypeError"},
      {"run(() => ctx.createLinearGradient(0, 0, 1, 1).addColorStop(0))", "throw:TypeError"},
      {"run(() => ctx.createLinearGradient(0, 0, 1, 1).addColorStop(2, 'red'))",
       "throw:IndexSizeError"},
      {"run(() => new CanvasGradient())", "throw:TypeError"},
      // An OffscreenCanvas's context is of its own interface.
      {"new OffscreenCanvas(4, 4).getContext('2d') instanceof OffscreenCanvasRenderingContext2D",
       "true"},
      {"new OffscreenCanvas(4, 4).getContext('2d') instanceof CanvasRenderingContext2D", "false"},
      {"run(() => CanvasRenderingContext2D.prototype.fillRect.call("
       "new OffscreenCanvas(4, 4).getContext('2d'), 0, 0, 1, 1))",
       "throw:TypeError"},
      {"run(() => OffscreenCanvasRenderingContext2D.prototype.measureText.call(ctx, 'a'))",
       "throw:TypeError"},
      {"new OffscreenCanvas(4, 4).getContext('2d').measureText('ab').width > 0", "true"},
      // WebGL's contexts are declared in their module too.
      {"(() => { const gl = document.createElement('canvas').getContext('webgl');"
       "  return gl instanceof WebGLRenderingContext && !(gl instanceof WebGL2RenderingContext) &&"
       "         Object.getPrototypeOf(gl) === WebGLRenderingContext.prototype &&"
       "         Object.prototype.toString.call(gl) === '[object WebGLRenderingContext]' &&"
       "         !Object.getOwnPropertyNames(gl).includes('getParameter'); })()",
       "true"},
      {"document.createElement('canvas').getContext('webgl2') instanceof WebGL2RenderingContext",
       "true"},
      {"run(() => WebGLRenderingContext.prototype.getParameter.call({}, 0x1F00))",
       "throw:TypeError"},
      {"run(() => WebGLRenderingContext.prototype.getParameter.call("
       "document.createElement('canvas').getContext('webgl2'), 0x1F00))",
       "throw:TypeError"},
      {"run(() => WebGL2RenderingContext.prototype.getExtension.call(ctx, 'x'))",
       "throw:TypeError"},
      {"run(() => document.createElement('canvas').getContext('webgl').getParameter())",
       "throw:TypeError"},
      {"run(() => document.createElement('canvas').getContext('webgl')"
       ".getShaderPrecisionFormat(0x8B30))",
       "throw:TypeError"},
      {"run(() => document.createElement('canvas').getContext('webgl').clearColor(0, 0, 0))",
       "throw:TypeError"},
      {"run(() => document.createElement('canvas').getContext('webgl').readPixels(0, 0, 1, 1,"
       " 0x1908, 0x1401))",
       "throw:TypeError"},
      {"(() => { const gl = document.createElement('canvas').getContext('webgl');"
       "  return [gl.getParameter(gl.VENDOR), gl.getShaderPrecisionFormat(gl.FRAGMENT_SHADER,"
       " gl.HIGH_FLOAT).precision, gl.canvas.tagName, gl.drawingBufferWidth].join(); })()",
       "WebKit,23,CANVAS,300"},
      {"run(() => new WebGLRenderingContext())", "throw:TypeError"},
      // getExtension's name is a DOMString too.
      {"(() => { const gl = document.createElement('canvas').getContext('webgl');"
       "  return gl.getExtension({toString: () => 'OES_element_index_uint'}) !== null &&"
       "         gl.getExtension('OES_element_index_uint') !== null && gl.getExtension(5) === null &&"
       "         run(() => gl.getExtension()); })()",
       "throw:TypeError"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// The navigator, its geolocation and media devices, the screen,
// performance, XMLHttpRequest, Storage and History are objects of their interfaces (and the
// window's dialogs its members), declared
// in the frame's IDL modules: their
// members live on the prototypes, check `this` (another object is a
// TypeError, where the hand-made accessors answered for any object) and
// convert their arguments as Web IDL says (an error callback that is no
// function, options that are no dictionary, a missing watch id are
// refused; a promise's operation rejects instead of throwing).
TEST_F(WindowInterfacesTest, TheWindowsApisDeclaredInModulesAreObjectsOfTheirInterfaces) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  const std::string prelude =
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };"
      "const getter = (I, name) => Object.getOwnPropertyDescriptor(I.prototype, name).get;"
      "const rejects = p => p instanceof Promise;";
  const ExpressionCase kCases[] = {
      {"navigator instanceof Navigator", "true"},
      {"Object.getPrototypeOf(navigator) === Navigator.prototype", "true"},
      {"Object.prototype.toString.call(navigator)", "[object Navigator]"},
      {"Object.getOwnPropertyNames(navigator).includes('userAgent')", "false"},
      {"getter(Navigator, 'userAgent').call(navigator) === navigator.userAgent", "true"},
      {"run(() => getter(Navigator, 'userAgent').call({}))", "throw:TypeError"},
      {"run(() => getter(Navigator, 'hardwareConcurrency').call(screen))", "throw:TypeError"},
      {"run(() => Navigator.prototype.javaEnabled.call(undefined))", "throw:TypeError"},
      {"run(() => new Navigator())", "throw:TypeError"},
      {"navigator.javaEnabled()", "false"},
      // The PDF viewers of the plugin list.
      {"navigator.pdfViewerEnabled", "true"},
      {"[...navigator.mimeTypes].some(m => m.type === 'application/pdf')", "true"},
      {"run(() => getter(Navigator, 'pdfViewerEnabled').call({}))", "throw:TypeError"},
      {"typeof navigator.hardwareConcurrency", "number"},
      {"navigator.doNotTrack", "null"},
      {"navigator.appName + ' ' + navigator.product", "Netscape Gecko"},
      {"Object.isFrozen(navigator.languages) && navigator.languages[0] === navigator.language",
       "true"},
      {"navigator.plugins === navigator.plugins", "true"},
      // Behind the Fledge feature (on in this renderer), implemented by the
      // device script behind the glue.
      {"typeof Navigator.prototype.runAdAuction", "function"},
      {"Object.getOwnPropertyNames(navigator).includes('runAdAuction')", "false"},
      {"rejects(navigator.runAdAuction({}))", "true"},
      {"rejects(Navigator.prototype.runAdAuction.call({}, {}))", "true"},
      {"rejects(navigator.joinAdInterestGroup())", "true"},
      {"rejects(navigator.leaveAdInterestGroup())", "true"},
      // Implemented by the media script behind the glue.
      {"navigator.mediaSession instanceof MediaSession", "true"},
      {"navigator.mediaSession === navigator.mediaSession", "true"},
      {"run(() => getter(Navigator, 'mediaSession').call({}))", "throw:TypeError"},
      {"navigator.geolocation instanceof Geolocation", "true"},
      {"navigator.geolocation === navigator.geolocation", "true"},
      {"run(() => navigator.geolocation.getCurrentPosition())", "throw:TypeError"},
      {"run(() => navigator.geolocation.getCurrentPosition(5))", "throw:TypeError"},
      {"run(() => navigator.geolocation.getCurrentPosition(() => {}, 5))", "throw:TypeError"},
      {"run(() => navigator.geolocation.watchPosition(() => {}, null, 5))", "throw:TypeError"},
      {"run(() => navigator.geolocation.watchPosition(() => {}, null,"
       " {get enableHighAccuracy() { throw new RangeError(); }}))",
       "throw:RangeError"},
      {"run(() => navigator.geolocation.clearWatch())", "throw:TypeError"},
      {"run(() => navigator.geolocation.clearWatch({valueOf() { return 7; }}))", "undefined"},
      {"run(() => Geolocation.prototype.clearWatch.call(navigator, 1))", "throw:TypeError"},
      {"navigator.mediaDevices instanceof MediaDevices", "true"},
      {"rejects(navigator.mediaDevices.enumerateDevices())", "true"},
      {"rejects(MediaDevices.prototype.enumerateDevices.call({}))", "true"},
      {"rejects(navigator.requestMediaKeySystemAccess())", "true"},
      {"rejects(navigator.requestMediaKeySystemAccess('org.w3.clearkey', 5))", "true"},
      {"screen instanceof Screen", "true"},
      {"Object.prototype.toString.call(screen)", "[object Screen]"},
      {"[screen.width, screen.height, screen.colorDepth].join()", "1920,1080,24"},
      {"typeof screen.isExtended", "boolean"},
      {"Object.getOwnPropertyNames(screen).length", "0"},
      {"run(() => getter(Screen, 'width').call(navigator))", "throw:TypeError"},
      {"run(() => new Screen())", "throw:TypeError"},
      // performance: its script implements it behind the generated glue.
      {"performance instanceof Performance", "true"},
      {"Object.prototype.toString.call(performance)", "[object Performance]"},
      {"Object.getOwnPropertyNames(performance).length", "0"},
      {"typeof performance.now() === 'number' && performance.now() >= 0", "true"},
      {"performance.toJSON().timeOrigin === performance.timeOrigin", "true"},
      {"run(() => Performance.prototype.now.call({}))", "throw:TypeError"},
      {"run(() => getter(Performance, 'timeOrigin').call(navigator))", "throw:TypeError"},
      {"run(() => new Performance())", "throw:TypeError"},
      {"performance.mark({toString: () => 'm1'}).name", "m1"},
      {"performance.getEntriesByName('m1', 'mark').length", "1"},
      {"run(() => performance.mark())", "throw:TypeError"},
      {"run(() => performance.mark(Symbol()))", "throw:TypeError"},
      // A type is required (it was read as the text "undefined").
      {"run(() => performance.getEntriesByType())", "throw:TypeError"},
      {"performance.measure('m', 'm1').entryType", "measure"},
      {"run(() => performance.measure('m', 'no such mark'))", "throw:SyntaxError"},
      {"(performance.clearMarks('m1'), performance.getEntriesByType('mark').length)", "0"},
      {"typeof performance.addEventListener", "function"},
      // XMLHttpRequest: its script implements it behind the generated glue.
      {"new XMLHttpRequest() instanceof XMLHttpRequest", "true"},
      {"new XMLHttpRequest().upload instanceof XMLHttpRequestUpload", "true"},
      {"new XMLHttpRequest() instanceof XMLHttpRequestEventTarget", "true"},
      {"XMLHttpRequest.DONE === 4 && XMLHttpRequest.prototype.OPENED === 1", "true"},
      {"(() => { class Mine extends XMLHttpRequest {} const x = new Mine();"
       " return x instanceof Mine && x.readyState === 0; })()",
       "true"},
      {"run(() => XMLHttpRequest())", "throw:TypeError"},
      {"run(() => XMLHttpRequest.prototype.open.call({}, 'GET', '/x'))", "throw:TypeError"},
      {"run(() => getter(XMLHttpRequest, 'readyState').call(performance))", "throw:TypeError"},
      // The URL is required (it was read as the text "undefined").
      {"run(() => new XMLHttpRequest().open('GET'))", "throw:TypeError"},
      {"(() => { const x = new XMLHttpRequest(); x.open({toString: () => 'get'}, '/x');"
       " return x.readyState; })()",
       "1"},
      {"run(() => new XMLHttpRequest().open('GET', '/x', 0))", "throw:InvalidAccessError"},
      {"run(() => { const x = new XMLHttpRequest(); x.open('GET', '/x'); x.setRequestHeader('a'); })",
       "throw:TypeError"},
      {"run(() => new XMLHttpRequest().overrideMimeType())", "throw:TypeError"},
      {"(() => { const x = new XMLHttpRequest(); x.timeout = -1; return x.timeout; })()",
       "4294967295"},
      // A handler is a function or an object; another value is null.
      {"(() => { const x = new XMLHttpRequest(); x.onload = 5; return x.onload; })()", "null"},
      {"(() => { const x = new XMLHttpRequest(), f = () => {}; x.onload = f;"
       " return x.onload === f && new XMLHttpRequest().onload === null; })()",
       "true"},
      // Storage: its script implements it behind the generated glue (the
      // items as properties by name: the corpus page compares them with
      // jsdom's).
      {"localStorage instanceof Storage && sessionStorage instanceof Storage", "true"},
      {"Object.prototype.toString.call(localStorage)", "[object Storage]"},
      {"localStorage.getItem === Storage.prototype.getItem", "true"},
      {"run(() => Storage.prototype.getItem.call({}, 'a'))", "throw:TypeError"},
      {"run(() => Storage.prototype.setItem.call(Object.create(localStorage), 'a', 'b'))",
       "throw:TypeError"},
      {"run(() => getter(Storage, 'length').call(navigator))", "throw:TypeError"},
      // No constructor (it made an area's object of its own).
      {"run(() => new Storage(0))", "throw:TypeError"},
      // A key and a value are required (they were read as "undefined").
      {"run(() => localStorage.getItem())", "throw:TypeError"},
      {"run(() => localStorage.setItem('k'))", "throw:TypeError"},
      {"run(() => localStorage.removeItem())", "throw:TypeError"},
      {"run(() => localStorage.setItem(Symbol(), 'v'))", "throw:TypeError"},
      {"(localStorage.setItem(5, {toString: () => 'v'}), localStorage.getItem('5'))", "v"},
      {"localStorage.key({valueOf: () => 4294967296})", "5"},
      {"run(() => { localStorage.item = Symbol(); })", "throw:TypeError"},
      {"(localStorage.clear(), localStorage.length)", "0"},
      // The items as properties go through the interface's own glue,
      // whatever the page has put on its prototype or the builtins since.
      {"(() => { const real = Storage.prototype.getItem, reflect = Reflect.get;"
       " Storage.prototype.getItem = () => 'fake'; Reflect.get = () => 'fake';"
       " localStorage.setItem('own', 'real'); localStorage.more = 'set';"
       " const seen = [localStorage.own, localStorage.more, Object.keys(localStorage).sort().join()];"
       " Storage.prototype.getItem = real; Reflect.get = reflect; localStorage.clear();"
       " return seen.join('|'); })()",
       "real|set|more,own"},
      // Its event's area is a Storage (one was refused before Storage
      // existed on the window).
      {"new StorageEvent('storage', {storageArea: localStorage}).storageArea === localStorage",
       "true"},
      // History: implemented in C++ behind the generated glue.
      {"history instanceof History && history === window.history", "true"},
      {"Object.prototype.toString.call(history)", "[object History]"},
      {"Object.getOwnPropertyNames(history).length", "0"},
      {"run(() => History.prototype.back.call({}))", "throw:TypeError"},
      {"run(() => getter(History, 'length').call(navigator))", "throw:TypeError"},
      {"run(() => getter(History, 'state').call(Object.create(history)))", "throw:TypeError"},
      {"run(() => new History())", "throw:TypeError"},
      {"typeof history.length", "number"},
      {"run(() => history.pushState({}))", "throw:TypeError"},
      // The title is a DOMString (a symbol was taken unconverted).
      {"run(() => history.pushState(null, Symbol()))", "throw:TypeError"},
      {"(history.replaceState({a: [1]}, '', '?x'), history.state.a[0] + location.search)", "1?x"},
      {"history.state === history.state && history.state !== null", "true"},
      {"(history.pushState(7, {toString: () => 't'}, {toString: () => '#y'}), history.state +"
       " location.hash)",
       "7#y"},
      {"run(() => history.pushState(() => 1, ''))", "throw:DataCloneError"},
      {"run(() => history.replaceState(null, '', 'https://other.test/'))", "throw:SecurityError"},
      {"(history.scrollRestoration = 'manual', history.scrollRestoration)", "manual"},
      {"(history.scrollRestoration = 'sideways', history.scrollRestoration)", "manual"},
      {"(history.scrollRestoration = {toString: () => 'auto'}, history.scrollRestoration)",
       "auto"},
      {"run(() => { history.scrollRestoration = Symbol(); })", "throw:TypeError"},
      {"run(() => history.go({valueOf() { throw new RangeError(); }}))", "throw:RangeError"},
      {"new PopStateEvent('popstate', {state: 3}).state", "3"},
      // The window's dialogs: its module's members, on the global (the
      // test's browser dismisses each).
      {"typeof alert + Object.getOwnPropertyDescriptor(window, 'prompt').enumerable", "functiontrue"},
      {"[alert.length, confirm.length, prompt.length, print.length].join()", "0,0,0,0"},
      {"run(() => alert())", "undefined"},
      {"run(() => window.alert('x'))", "undefined"},
      {"run(() => confirm('sure?'))", "false"},
      {"run(() => prompt('name?', 'me'))", "null"},
      {"run(() => print())", "undefined"},
      // Another `this` than the window is a TypeError (they answered for any).
      {"run(() => alert.call({}, 'x'))", "throw:TypeError"},
      {"run(() => confirm.call(document))", "throw:TypeError"},
      {"run(() => alert(Symbol()))", "throw:TypeError"},
      {"run(() => prompt('a', Symbol()))", "throw:TypeError"},
      {"run(() => prompt({toString() { throw new RangeError(); }}))", "throw:RangeError"},
      // Fullscreen: the module's members of Element and Document.
      {"Element.prototype.hasOwnProperty('requestFullscreen') &&"
       " Document.prototype.hasOwnProperty('exitFullscreen')",
       "true"},
      {"[document.fullscreenEnabled, document.fullscreenElement, document.fullscreen].join()",
       "true,,false"},
      // Another object's read is a TypeError, another document's is its own
      // (they answered for any object as for the frame's document).
      {"run(() => getter(Document, 'fullscreenElement').call({}))", "throw:TypeError"},
      {"run(() => getter(Document, 'fullscreenEnabled').call(document.body))", "throw:TypeError"},
      {"getter(Document, 'fullscreenEnabled').call("
       "new DOMParser().parseFromString('<p>', 'text/html'))",
       "false"},
      {"rejects(document.exitFullscreen())", "true"},
      {"rejects(Element.prototype.requestFullscreen.call({}))", "true"},
      {"rejects(document.body.requestFullscreen(5))", "true"},
      {"rejects(document.body.requestFullscreen({navigationUI: 'hide'}))", "true"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// The media elements' members are their IDL module's (idl/media.idl):
// the glue checks `this` (an element of the interface), counts and
// converts the arguments, and the script's rules follow (a volume out of
// range, a text track of no kind); the objects they hand out are of their
// interfaces. Nothing is decoded: every type is one that cannot be played.
TEST_F(WindowInterfacesTest, TheMediaElementsMembersAreTheirModulesGlue) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><video id=v src='/clip.webm#t=,30'></video>"
                          "<audio id=a></audio>"));
  const std::string prelude =
      "const v = document.getElementById('v'), a = document.getElementById('a');"
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };"
      "const getter = (I, name) => Object.getOwnPropertyDescriptor(I.prototype, name).get;"
      "const setter = (I, name) => Object.getOwnPropertyDescriptor(I.prototype, name).set;";
  const ExpressionCase kCases[] = {
      // The members are the prototype's, checking `this`.
      {"Object.getOwnPropertyNames(v).length", "0"},
      {"typeof HTMLMediaElement.prototype.load", "function"},
      {"run(() => HTMLMediaElement.prototype.load.call({}))", "throw:TypeError"},
      {"run(() => HTMLMediaElement.prototype.canPlayType.call(document.body, 'video/mp4'))",
       "throw:TypeError"},
      {"run(() => getter(HTMLMediaElement, 'volume').call(document.body))", "throw:TypeError"},
      {"run(() => getter(HTMLMediaElement, 'networkState').call(navigator))", "throw:TypeError"},
      {"run(() => setter(HTMLMediaElement, 'muted').call({}, true))", "throw:TypeError"},
      {"HTMLMediaElement.prototype.play.call({}) instanceof Promise", "true"},
      {"run(() => HTMLVideoElement.prototype.requestPictureInPicture.call(a) instanceof Promise)",
       "true"},
      {"getter(HTMLMediaElement, 'paused').call(a)", "true"},
      // Arguments counted and converted.
      {"run(() => v.canPlayType())", "throw:TypeError"},
      {"run(() => v.canPlayType(Symbol()))", "throw:TypeError"},
      {"v.canPlayType('video/mp4') + '|' + v.canPlayType({toString: () => 'audio/ogg'}) + '|' +"
       " v.canPlayType('')",
       "||"},
      {"run(() => v.addTextTrack())", "throw:TypeError"},
      {"run(() => v.addTextTrack('karaoke'))", "throw:TypeError"},
      {"run(() => { v.volume = NaN; })", "throw:TypeError"},
      {"run(() => { v.volume = 'x'; })", "throw:TypeError"},
      {"run(() => { v.currentTime = Infinity; })", "throw:TypeError"},
      {"run(() => { v.playbackRate = -Infinity; })", "throw:TypeError"},
      // The volume's range.
      {"run(() => { v.volume = 1.5; })", "throw:IndexSizeError"},
      {"run(() => { v.volume = -0.1; })", "throw:IndexSizeError"},
      {"(v.volume = '0.25', v.volume)", "0.25"},
      {"(v.muted = 1, v.muted)", "true"},
      {"(a.playbackRate = 2, a.defaultPlaybackRate = {valueOf: () => 0.5},"
       " a.playbackRate + ',' + a.defaultPlaybackRate)",
       "2,0.5"},
      // The states and the objects they hand out.
      {"[v.networkState, v.readyState, a.networkState, a.readyState].join()", "1,4,0,0"},
      {"HTMLMediaElement.NETWORK_NO_SOURCE + HTMLMediaElement.prototype.HAVE_ENOUGH_DATA", "7"},
      {"v.error === null && v.seeking === false", "true"},
      {"v.currentSrc === new URL('/clip.webm#t=,30', document.baseURI).href && a.currentSrc === ''",
       "true"},
      {"v.buffered instanceof TimeRanges && v.buffered !== v.buffered", "true"},
      {"v.buffered.length + ',' + v.seekable.length + ',' + v.seekable.end(0)", "0,1,30"},
      {"run(() => v.buffered.start(0))", "throw:IndexSizeError"},
      {"run(() => v.seekable.end())", "throw:TypeError"},
      {"run(() => TimeRanges.prototype.start.call({}, 0))", "throw:TypeError"},
      {"run(() => getter(TimeRanges, 'length').call(v))", "throw:TypeError"},
      {"run(() => new TimeRanges())", "throw:TypeError"},
      {"Object.prototype.toString.call(v.played)", "[object TimeRanges]"},
      {"v.textTracks instanceof TextTrackList && v.textTracks === v.textTracks", "true"},
      {"v.audioTracks instanceof AudioTrackList && v.videoTracks instanceof VideoTrackList",
       "true"},
      {"v.audioTracks.length + ',' + v.videoTracks.selectedIndex + ',' +"
       " v.videoTracks.getTrackById('x')",
       "0,-1,null"},
      {"run(() => getter(TextTrackList, 'length').call(v.audioTracks))", "throw:TypeError"},
      {"(() => { const t = v.addTextTrack('captions', 'English', 'en');"
       " return [t instanceof TextTrack, t.kind, t.label, t.language, t.mode,"
       " v.textTracks.length, v.textTracks[0] === t].join(); })()",
       "true,captions,English,en,hidden,1,true"},
      {"(() => { const t = v.textTracks[0]; t.mode = 'showing'; t.mode = 'bogus';"
       " return t.mode; })()",
       "showing"},
      {"(() => { const t = v.addTextTrack('metadata'); return t.label + '|' + t.language; })()",
       "|"},
      {"(() => { const l = v.textTracks, f = () => {}; l.onaddtrack = f; l.onchange = 5;"
       " return (l.onaddtrack === f) + ',' + l.onchange; })()",
       "true,null"},
      {"MediaError.MEDIA_ERR_SRC_NOT_SUPPORTED + MediaError.prototype.MEDIA_ERR_ABORTED", "5"},
      {"run(() => getter(MediaError, 'code').call({}))", "throw:TypeError"},
      // The media session and the document's picture-in-picture members.
      {"Object.prototype.toString.call(navigator.mediaSession)", "[object MediaSession]"},
      {"run(() => new MediaSession())", "throw:TypeError"},
      {"run(() => MediaSession.prototype.setActionHandler.call({}, 'play', null))",
       "throw:TypeError"},
      {"run(() => navigator.mediaSession.setActionHandler('play'))", "throw:TypeError"},
      {"run(() => navigator.mediaSession.setActionHandler('play', 5))", "throw:TypeError"},
      {"run(() => navigator.mediaSession.setActionHandler('fly', null))", "throw:TypeError"},
      {"run(() => navigator.mediaSession.setActionHandler({toString: () => 'play'}, null))",
       "undefined"},
      {"(navigator.mediaSession.playbackState = 'playing',"
       " navigator.mediaSession.playbackState = 'bogus', navigator.mediaSession.playbackState)",
       "playing"},
      {"document.pictureInPictureEnabled + ',' + document.pictureInPictureElement", "true,null"},
      {"run(() => getter(Document, 'pictureInPictureEnabled').call(v))", "throw:TypeError"},
      {"Document.prototype.exitPictureInPicture.call(v) instanceof Promise", "true"},
      {"typeof PictureInPictureWindow + ',' + run(() => new PictureInPictureWindow())",
       "function,throw:TypeError"},
      // What the page says is playing.
      {"(() => { const m = new MediaMetadata({title: 'T', artist: 'A', album: 'B',"
       " artwork: [{src: '/a.png', sizes: '96x96', type: 'image/png'}]});"
       " return [m instanceof MediaMetadata, m.title, m.artist, m.album, m.artwork.length,"
       " m.artwork[0].src === new URL('/a.png', document.baseURI).href, m.artwork[0].sizes,"
       " Object.isFrozen(m.artwork), m.artwork === m.artwork].join(); })()",
       "true,T,A,B,1,true,96x96,true,true"},
      {"(() => { const m = new MediaMetadata(); m.title = 5;"
       " return JSON.stringify([m.title, m.artist, m.artwork.length]); })()",
       "[\"5\",\"\",0]"},
      {"run(() => MediaMetadata())", "throw:TypeError"},
      {"run(() => new MediaMetadata(5))", "throw:TypeError"},
      {"run(() => new MediaMetadata({artwork: [{}]}))", "throw:TypeError"},
      {"run(() => new MediaMetadata({artwork: [{src: 'http://[bad'}]}))", "throw:TypeError"},
      {"run(() => new MediaMetadata({artwork: 5}))", "throw:TypeError"},
      {"run(() => getter(MediaMetadata, 'title').call({}))", "throw:TypeError"},
      {"(() => { const m = new MediaMetadata({title: 'x'}); navigator.mediaSession.metadata = m;"
       " const same = navigator.mediaSession.metadata === m;"
       " navigator.mediaSession.metadata = null;"
       " return same + ',' + navigator.mediaSession.metadata; })()",
       "true,null"},
      {"run(() => { navigator.mediaSession.metadata = {title: 'x'}; })", "throw:TypeError"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// FontFace, FontFaceSet and document.fonts are their IDL module's
// (idl/fonts.idl): `this` checked, the arguments converted; what the set
// answers about installed fonts is the font hooks' (their own tests in the
// browser's shields tests).
TEST_F(WindowInterfacesTest, TheFontInterfacesAreTheirModulesGlue) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  const std::string prelude =
      "const fonts = document.fonts;"
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };"
      "const getter = (I, name) => Object.getOwnPropertyDescriptor(I.prototype, name).get;";
  const ExpressionCase kCases[] = {
      {"fonts instanceof FontFaceSet && fonts === document.fonts", "true"},
      {"Object.prototype.toString.call(fonts)", "[object FontFaceSet]"},
      {"Object.getOwnPropertyNames(document).includes('fonts')", "false"},
      {"run(() => getter(Document, 'fonts').call(document.body))", "throw:TypeError"},
      {"run(() => new FontFaceSet())", "throw:TypeError"},
      {"run(() => FontFaceSet.prototype.check.call({}, '12px serif'))", "throw:TypeError"},
      {"run(() => getter(FontFaceSet, 'size').call(navigator))", "throw:TypeError"},
      {"run(() => fonts.check())", "throw:TypeError"},
      {"run(() => fonts.check(Symbol()))", "throw:TypeError"},
      {"fonts.check({toString: () => '12px serif'})", "true"},
      {"run(() => fonts.check('serif'))", "throw:TypeError"},
      {"fonts.status + ',' + (fonts.ready instanceof Promise) + ',' + (fonts.ready === fonts.ready)",
       "loaded,true,true"},
      {"FontFaceSet.prototype.load.call({}, '12px a') instanceof Promise", "true"},
      // A promise's operation rejects rather than throwing.
      {"run(() => fonts.load() instanceof Promise)", "true"},
      {"typeof fonts.addEventListener", "function"},
      {"run(() => new FontFace('x'))", "throw:TypeError"},
      {"run(() => FontFace('x', 'local(x)'))", "throw:TypeError"},
      {"run(() => new FontFace('F', 'local(x)', 5))", "throw:TypeError"},
      {"(() => { const f = new FontFace({toString: () => 'F'}, 'url(/x.woff)', {weight: 700});"
       " return [f instanceof FontFace, f.family, f.weight, f.style, f.display, f.status].join();"
       " })()",
       "true,F,700,normal,auto,unloaded"},
      {"(() => { const f = new FontFace('F', new ArrayBuffer(4)); f.style = 'italic';"
       " return f.style + ',' + Object.getOwnPropertyNames(f).length; })()",
       "italic,0"},
      {"(() => { class Mine extends FontFace {} return new Mine('a', 'local(b)') instanceof Mine;"
       " })()",
       "true"},
      {"run(() => getter(FontFace, 'status').call(fonts))", "throw:TypeError"},
      {"FontFace.prototype.load.call(fonts) instanceof Promise", "true"},
      {"run(() => fonts.add({}))", "throw:TypeError"},
      {"run(() => fonts.add(5))", "throw:TypeError"},
      {"(() => { const f = new FontFace('G', 'local(nothing)'); const r = [fonts.add(f) === fonts,"
       " fonts.size, fonts.has(f)]; let seen = 0; fonts.forEach(face => { seen += face === f; });"
       " r.push(seen, fonts.delete(f), fonts.size); return r.join(); })()",
       "true,1,true,1,true,0"},
      {"run(() => fonts.forEach(5))", "throw:TypeError"},
      // Iterated as a set: over the faces as they are when asked.
      {"(() => { const f = new FontFace('H', 'local(nothing)'); fonts.add(f);"
       " const r = [[...fonts].length, [...fonts.values()][0] === f, [...fonts.keys()].length,"
       " fonts.entries().next().value[1] === f, typeof fonts[Symbol.iterator],"
       " Object.keys(FontFaceSet.prototype).includes('values')];"
       " fonts.clear(); r.push(fonts.size, [...fonts].length); return r.join(); })()",
       "1,true,1,true,function,true,0,0"},
      {"run(() => FontFaceSet.prototype.values.call({}))", "throw:TypeError"},
      {"(() => { const f = () => {}; fonts.onloadingdone = f; return fonts.onloadingdone === f;"
       " })()",
       "true"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// Web Audio's interfaces are their IDL module's (idl/audio.idl): objects
// of their interfaces, whose glue checks `this` (a node of the member's
// kind) and converts the arguments as Web IDL says.
TEST_F(WindowInterfacesTest, TheAudioInterfacesAreTheirModulesGlue) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  const std::string prelude =
      "const ctx = new OfflineAudioContext(1, 4410, 44100);"
      "const osc = ctx.createOscillator(), gain = ctx.createGain();"
      "const comp = ctx.createDynamicsCompressor(), an = ctx.createAnalyser();"
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };"
      "const getter = (I, name) => Object.getOwnPropertyDescriptor(I.prototype, name).get;"
      "const setter = (I, name) => Object.getOwnPropertyDescriptor(I.prototype, name).set;";
  const ExpressionCase kCases[] = {
      {"ctx instanceof OfflineAudioContext && ctx instanceof BaseAudioContext", "true"},
      {"Object.prototype.toString.call(ctx)", "[object OfflineAudioContext]"},
      {"Object.getOwnPropertyNames(ctx).length + Object.getOwnPropertyNames(osc).length", "0"},
      {"osc instanceof OscillatorNode && osc instanceof AudioScheduledSourceNode &&"
       " osc instanceof AudioNode",
       "true"},
      {"[gain, comp, an, ctx.destination, ctx.createBufferSource()].map(n =>"
       " Object.getPrototypeOf(n).constructor.name).join()",
       "GainNode,DynamicsCompressorNode,AnalyserNode,AudioDestinationNode,AudioBufferSourceNode"},
      {"osc.frequency instanceof AudioParam && osc.frequency === osc.frequency &&"
       " ctx.destination === ctx.destination",
       "true"},
      // Constructing.
      {"run(() => OfflineAudioContext(1, 100, 44100))", "throw:TypeError"},
      {"run(() => new OfflineAudioContext())", "throw:TypeError"},
      {"run(() => new OfflineAudioContext(1, 100))", "throw:TypeError"},
      {"run(() => new OfflineAudioContext({length: 100}))", "throw:TypeError"},
      {"new OfflineAudioContext({length: 128, sampleRate: 8000}).length", "128"},
      {"run(() => new OfflineAudioContext(1, 100, NaN))", "throw:TypeError"},
      {"run(() => new OfflineAudioContext(0, 100, 44100))", "throw:NotSupportedError"},
      {"(() => { class Mine extends OfflineAudioContext {}"
       " return new Mine(1, 100, 44100) instanceof Mine; })()",
       "true"},
      {"run(() => new AudioNode())", "throw:TypeError"},
      // `this` checked, by kind.
      {"run(() => BaseAudioContext.prototype.createGain.call({}))", "throw:TypeError"},
      {"run(() => getter(OscillatorNode, 'type').call(gain))", "throw:TypeError"},
      {"run(() => AudioScheduledSourceNode.prototype.start.call(gain))", "throw:TypeError"},
      {"run(() => getter(AnalyserNode, 'fftSize').call(comp))", "throw:TypeError"},
      {"run(() => getter(AudioParam, 'value').call(osc))", "throw:TypeError"},
      {"run(() => AudioNode.prototype.connect.call(ctx, gain))", "throw:TypeError"},
      {"getter(AudioNode, 'numberOfInputs').call(osc) + ',' + gain.numberOfInputs", "0,1"},
      // Conversions and ranges.
      {"(osc.frequency.value = '440', osc.frequency.value)", "440"},
      {"run(() => { osc.frequency.value = NaN; })", "throw:TypeError"},
      {"run(() => osc.frequency.setValueAtTime(1))", "throw:TypeError"},
      {"run(() => osc.frequency.setValueAtTime(1, -1))", "throw:RangeError"},
      {"osc.frequency.setValueAtTime(220, 0) === osc.frequency && osc.frequency.value", "220"},
      {"(osc.type = 'triangle', osc.type = 'bogus', osc.type)", "triangle"},
      {"run(() => osc.start(-1))", "throw:RangeError"},
      {"run(() => osc.start(NaN))", "throw:TypeError"},
      {"run(() => osc.connect())", "throw:TypeError"},
      {"run(() => osc.connect(5))", "throw:TypeError"},
      {"run(() => osc.connect({}))", "throw:TypeError"},
      {"run(() => osc.connect(new OfflineAudioContext(1, 100, 44100).destination))",
       "throw:InvalidAccessError"},
      {"run(() => osc.connect(gain, 1))", "throw:IndexSizeError"},
      {"osc.connect(comp) === comp && comp.connect(ctx.destination) === ctx.destination", "true"},
      {"run(() => { an.fftSize = 1000; })", "throw:IndexSizeError"},
      {"(an.fftSize = 512, an.fftSize + ',' + an.frequencyBinCount)", "512,256"},
      {"run(() => an.getFloatFrequencyData(new Uint8Array(4)))", "throw:TypeError"},
      {"run(() => an.getByteFrequencyData())", "throw:TypeError"},
      {"run(() => an.getByteFrequencyData(new Uint8Array(4)))", "undefined"},
      {"run(() => { ctx.createBufferSource().buffer = null; })", "throw:NotSupportedError"},
      {"[ctx.state, ctx.sampleRate, ctx.currentTime, ctx.destination.maxChannelCount].join()",
       "suspended,44100,0,1"},
      {"(() => { const f = () => {}; ctx.oncomplete = f; const same = ctx.oncomplete === f;"
       " ctx.oncomplete = 5; return same + ',' + ctx.oncomplete; })()",
       "true,null"},
      {"run(() => setter(OfflineAudioContext, 'oncomplete').call(osc, null))", "throw:TypeError"},
      {"OfflineAudioContext.prototype.startRendering.call({}) instanceof Promise", "true"},
  };
  ExpectEachExpression(site, prelude, kCases);
  // A rendering: its buffer is an AudioBuffer whose channel is read back
  // and copied (with their conversions and ranges), and oncomplete hears it.
  EXPECT_EQ(site.EvaluateString(
                "(() => { const ctx = new OfflineAudioContext(1, 4410, 44100);"
                " const osc = ctx.createOscillator(); osc.connect(ctx.destination); osc.start();"
                " ctx.oncomplete = e => { window.completed = e.renderedBuffer; };"
                " ctx.startRendering().then(b => { window.rendered = b; });"
                " return 'started'; })()"),
            "started");
  EXPECT_EQ(site.EvaluateString("(() => { const b = window.rendered, c = window.completed;"
                                " const run = f => { try { return String(f()); }"
                                " catch (e) { return 'throw:' + e.name; } };"
                                " return [b instanceof AudioBuffer, b === c, b.length,"
                                " b.numberOfChannels, b.sampleRate, b.duration,"
                                " b.getChannelData(0) instanceof Float32Array,"
                                " b.getChannelData(0).some(x => x !== 0),"
                                " run(() => b.getChannelData(1)), run(() => b.getChannelData()),"
                                " run(() => b.copyFromChannel(new Uint8Array(2), 0)),"
                                " run(() => b.copyFromChannel(new Float32Array(2), 0, 4400)),"
                                " run(() => AudioBuffer.prototype.getChannelData.call({}, 0))"
                                "].join(); })()"),
            "true,true,4410,1,44100,0.1,true,true,throw:IndexSizeError,throw:TypeError,"
            "throw:TypeError,undefined,throw:TypeError");
}

// For each of `first_uses` (an expression, after `setup`): `state` (an
// expression) reads the same in a new document whether the use comes first
// or `make_all` (which makes everything lazy) came before it.
template <size_t N>
void ExpectTheSameWhateverComesFirst(SiteRenderer& site, const std::string& setup,
                                     const std::string& make_all,
                                     const char* const (&first_uses)[N],
                                     const std::string& state) {
  for (const char* first_use : first_uses) {
    SCOPED_TRACE(setup + " " + first_use);
    std::string quoted;
    base::EscapeJSONString(first_use, /*put_in_quotes=*/true, &quoted);
    const std::string use = setup + " let first; try { first = String(eval(" + quoted +
                            ")); } catch (e) { first = 'threw ' + e.name; }\n";
    ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
    const std::string lazily = site.EvaluateString(use + state);
    ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
    const std::string eagerly = site.EvaluateString(make_all + "\n" + use + state);
    EXPECT_EQ(lazily.rfind("error", 0), std::string::npos) << lazily;
    EXPECT_EQ(lazily, eagerly);
  }
}

// The window's prototypes, the DOM's, the modules' and those modules add
// partial interfaces to, make their members when first used: whatever a
// page does first, the prototype ends as in a page that walked its keys
// before (which makes them all).
TEST_F(WindowInterfacesTest, APrototypeEndsTheSameWhateverThePageDoesFirst) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  // (The form, link, table, token list, mouse event and SVG element
  // prototypes get the platform scripts' members after their own.)
  const char* const kInterfaces[] = {"History",         "XMLHttpRequest",       "HTMLMediaElement",
                                     "HTMLVideoElement", "Document",            "HTMLTableCellElement",
                                     "HTMLFormElement",  "HTMLAnchorElement",   "HTMLTableElement",
                                     "DOMTokenList",     "MouseEvent",          "SVGElement"};
  const char* const kFirstUses[] = {
      "'constructor' in P",
      "P.hasOwnProperty('toString')",
      "Object.defineProperty(P, 'added', {value: 1, enumerable: true})",
      "delete P.constructor",
      "Object.freeze(P)",
      "Reflect.ownKeys(P).length",
      "Object.setPrototypeOf(P, null)",
  };
  const std::string state =
      "JSON.stringify({first, keys: Object.getOwnPropertyNames(P),"
      " symbols: Object.getOwnPropertySymbols(P).map(String), enumerable: Object.keys(P),"
      " frozen: Object.isFrozen(P), constructor: P.constructor === I,"
      " tag: Object.prototype.toString.call(P)})";
  for (const char* name : kInterfaces) {
    ExpectTheSameWhateverComesFirst(site, std::string("const I = ") + name + ", P = I.prototype;",
                                    std::string("Object.getOwnPropertyNames(") + name +
                                        ".prototype);",
                                    kFirstUses, state);
  }
  // The modules' partial interfaces' members come after the interface's
  // own, in the modules' order, whatever made them.
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  EXPECT_EQ(site.EvaluateString(R"(
      const of = (I, ...names) => {
        const keys = Object.getOwnPropertyNames(I.prototype);
        return names.map(name => keys.indexOf(name)).every((at, i, all) => at > (all[i - 1] ?? 0));
      };
      [of(Document, 'createElement', 'pictureInPictureEnabled', 'fonts'),
       of(HTMLVideoElement, 'width', 'requestPictureInPicture'),
       'requestPictureInPicture' in document.createElement('video'),
       typeof document.fonts].join())"),
            "true,true,true,object");
}

// What a page may do first with a name N of the window, and what the
// window's name then reads as (the start of a JSON object's text).
const char* const kWindowNameFirstUses[] = {
    "typeof N",
    "delete window[N]",
    "window[N] = 5",
    "Object.defineProperty(window, N, {value: 2})",
    "N in window",
    "window.hasOwnProperty(N)",
    "Object.keys(window).includes(N)",
    "Object.getOwnPropertyNames(window).includes(N)",
    "(() => { for (const key in window) { if (key === N) { return 'listed'; } } return 'unlisted'; })()",
    "Object.freeze(window[N])",
};
constexpr char kWindowNameState[] =
    "const d = Object.getOwnPropertyDescriptor(window, N);"
    "JSON.stringify({first, has: N in window, own: Object.getOwnPropertyNames(window).includes(N),"
    " keyed: Object.keys(window).includes(N),"
    " descriptor: d && [typeof d.value, d.value && d.value.name, d.writable, d.enumerable,"
    " d.configurable, d.value && Object.isFrozen(d.value)]";

// The interfaces the platform's scripts define on the window are made
// when a page first uses them: whatever the page does first with the name
// (reads, deletes, sets, defines, asks for it, lists the window's keys),
// the window ends as in a page that asked for all the window's descriptors
// before (which makes them all); the window's names list them, made or
// not, and its enumerable keys never do.
TEST_F(WindowInterfacesTest, AGlobalInterfaceEndsTheSameWhateverThePageDoesFirst) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  const char* const kNames[] = {"ErrorEvent", "DOMRect", "DOMRectReadOnly", "FileReader",
                                "MutationRecord", "WheelEvent", "XMLDocument", "PluginArray"};
  const std::string state = std::string(kWindowNameState) + "})";
  for (const char* name : kNames) {
    ExpectTheSameWhateverComesFirst(site, std::string("const N = '") + name + "';",
                                    "Object.getOwnPropertyDescriptors(window);",
                                    kWindowNameFirstUses, state);
  }
  // Made, an interface is the one the platform's own code uses.
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  EXPECT_EQ(site.EvaluateString(
                "[document.body.getBoundingClientRect() instanceof DOMRect,"
                " Object.getPrototypeOf(DOMRect) === DOMRectReadOnly,"
                " Object.prototype.toString.call(new ErrorEvent('e')),"
                " Object.getOwnPropertyNames(window).filter(n => n === 'DOMRect').length].join()"),
            "true,true,[object ErrorEvent],1");
}

// The generated interfaces (the DOM's, the modules', and their legacy
// factories) are made when first reached: by their name on the window, or
// by a wrapper of a node of theirs (its chain made ancestors first). Each
// ends as in a page that asked for all the window's descriptors first.
TEST_F(WindowInterfacesTest, AGeneratedInterfaceEndsTheSameWhateverReachesItFirst) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  // An element's, a node's, legacy factories, interfaces of the canvas,
  // audio and WebGL modules, ones the modules add partial interfaces to,
  // and the style declaration's.
  const char* const kNames[] = {"HTMLQuoteElement", "CharacterData", "Image",
                                "Option",           "CanvasGradient", "AudioContext",
                                "WebGL2RenderingContext", "SVGRectElement", "Document",
                                "CSSStyleDeclaration"};
  // Or a wrapper of a node reaches it first.
  const char* const kReachedThroughNodes[] = {
      "document.createElement('q') instanceof Element",
      "document.createElementNS('http://www.w3.org/2000/svg', 'rect').constructor.name",
      "document.createElement('canvas').getContext('2d').createLinearGradient(0, 0, 1, 1)",
      "document.createTextNode('t').data",
      "document.body.style.color",
  };
  const std::string state =
      std::string(kWindowNameState) +
      ", chains: [document.createElement('q'),"
      " document.createElementNS('http://www.w3.org/2000/svg', 'rect'),"
      " document.createTextNode(''), document.body.style].map(o => {"
      "   const out = [Object.prototype.toString.call(o)];"
      "   for (let p = Object.getPrototypeOf(o); p; p = Object.getPrototypeOf(p)) {"
      "     const c = Object.getOwnPropertyDescriptor(p, 'constructor');"
      "     out.push(c && c.value.name);"
      "     for (let f = c && c.value; f && f !== Function.prototype; f = Object.getPrototypeOf(f)) {"
      "       out.push('^' + f.name);"
      "     }"
      "   }"
      "   return out.join(); })})";
  for (const char* name : kNames) {
    ExpectTheSameWhateverComesFirst(site, std::string("const N = '") + name + "';",
                                    "Object.getOwnPropertyDescriptors(window);",
                                    kWindowNameFirstUses, state);
    ExpectTheSameWhateverComesFirst(site, std::string("const N = '") + name + "';",
                                    "Object.getOwnPropertyDescriptors(window);",
                                    kReachedThroughNodes, state);
  }
  // The window lists each name once, made or not, and an interface made
  // through a wrapper is the one its name gives after.
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><blockquote></blockquote>"));
  EXPECT_EQ(site.EvaluateString(
                "const q = document.querySelector('blockquote');"
                "const names = Object.getOwnPropertyNames(window);"
                "[names.filter(n => n === 'HTMLQuoteElement').length,"
                " names.filter(n => n === 'Image').length, new Set(names).size === names.length,"
                " Object.getPrototypeOf(q) === HTMLQuoteElement.prototype,"
                " q.constructor === HTMLQuoteElement,"
                " Object.getPrototypeOf(HTMLQuoteElement) === HTMLElement,"
                " Object.getPrototypeOf(HTMLQuoteElement.prototype) === HTMLElement.prototype,"
                " customElements.define('x-q', class extends HTMLElement {}) === undefined,"
                " document.createElement('x-q') instanceof HTMLElement,"
                " new Image() instanceof HTMLImageElement, new Option().constructor === HTMLOptionElement,"
                " Object.getPrototypeOf(SVGRectElement) === SVGGeometryElement,"
                " Object.getPrototypeOf(Text) === CharacterData].join()"),
            "1,1,true,true,true,true,true,true,true,true,true,true,true");
  // Names no interface has, long or not ASCII, are looked up as any other.
  EXPECT_EQ(site.EvaluateString("[typeof window['HTMLQuoteElement' + 'x'.repeat(4000)],"
                                " 'H\u00e9TMLElement' in window, delete window['x'.repeat(70)],"
                                " Object.getOwnPropertyNames(window).some(n => n.length > 64)].join()"),
            "undefined,false,true,false");
}

// The names of the platform's scripts that wait for their first use in the
// page's main world, of `names`, joined by commas.
std::string WaitingScripts(SiteRenderer& site, const std::vector<std::string>& names) {
  base::test::TestFuture<std::string> out;
  site.thread().task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](FrameCatchingClient* client, const std::vector<std::string>& names,
                        base::OnceCallback<void(std::string)> done) {
                       std::string waiting;
                       for (const std::string& name : names) {
                         if (IsPlatformScriptWaitingForTesting(
                                 client->frame()->MainWorldContext(), name)) {
                           waiting += (waiting.empty() ? "" : ",") + name;
                         }
                       }
                       std::move(done).Run(waiting);
                     },
                     &site.client(), names, out.GetSequenceBoundCallback()));
  return out.Take();
}

// A window runs the scripts behind its APIs when its page first uses one
// of them: a page that uses none of an API's interfaces or members pays
// nothing for it, and using one runs that API's script alone.
TEST_F(WindowInterfacesTest, APlatformScriptRunsWhenItsApiIsFirstUsed) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  const std::vector<std::string> kLazy = {"fonts",   "media",     "device",         "svg_types",
                                          "xpath",   "network",   "traversal",      "range",
                                          "xml_serializer", "performance", "storage",
                                          "cssom_rules", "file_input", "custom_elements",
                                          "web_apis", "abort", "message", "animations"};
  const struct {
    const char* use;
    const char* runs;  // the scripts it runs (comma-joined), or ""
  } kCases[] = {
      {"typeof document.fonts", "fonts"},
      {"typeof new FontFace('a', 'local(a)')", "fonts"},
      {"Object.getPrototypeOf(FontFaceSet.prototype) === EventTarget.prototype", ""},
      {"typeof navigator.mediaSession", "media"},
      {"document.createElement('video').paused", "media"},
      {"typeof document.createElement('audio')", ""},
      {"typeof navigator.usb", "device"},
      {"typeof speechSynthesis", "device"},
      {"typeof SVGPoint", "svg_types"},
      {"typeof document.createElementNS('http://www.w3.org/2000/svg', 'rect').x", "svg_types"},
      {"document.createElementNS('http://www.w3.org/2000/svg', 'svg').getBBox().width", "svg_types"},
      {"typeof document.evaluate", ""},
      {"typeof document.evaluate('1', document)", "xpath"},
      {"typeof XPathResult + typeof XPathEvaluator + XPathResult.ORDERED_NODE_SNAPSHOT_TYPE", ""},
      {"new XPathEvaluator().evaluate('1', document).numberValue", "xpath"},
      {"typeof Object.keys(window)", ""},
      {"typeof navigator.userAgent + typeof document.body.dataset + typeof navigator.sendBeacon", ""},
      {"typeof fetch + fetch.length", ""},
      {"fetch('ftp://example.test/') instanceof Promise", "network"},
      {"new XMLHttpRequest().readyState", "network"},
      // The interface is the glue's; its first use runs the script.
      {"typeof Headers", ""},
      {"new Headers({a: '1'}).get('a')", "network"},
      {"new Request('https://site.test/').signal.aborted", "network,abort"},
      {"typeof AbortController + typeof AbortSignal.abort + typeof requestIdleCallback", ""},
      {"typeof IntersectionObserver + typeof ResizeObserver + typeof IdleDeadline", ""},
      {"new AbortController().signal.aborted", "abort"},
      {"AbortSignal.timeout(5).aborted", "abort"},
      {"typeof requestIdleCallback(() => {})", "web_apis"},
      {"typeof new ResizeObserver(() => {}).observe", "web_apis"},
      {"typeof DOMParser", ""},
      {"typeof new DOMParser()", "web_apis"},
      {"(document.body.focus(), document.body.insertAdjacentHTML('beforeend', '<b>'),"
       " typeof document.importNode(document.body))",
       ""},
      {"Object.getOwnPropertyNames(window).includes('WebSocket')", ""},
      {"typeof document.createTreeWalker + document.createEvent.length", ""},
      {"document.createTreeWalker(document).root === document", "traversal"},
      {"document.createEvent('UIEvent') instanceof UIEvent", "traversal"},
      // The interfaces and the filter's constants are the glue's.
      {"typeof NodeFilter + NodeFilter.SHOW_TEXT + typeof TreeWalker + typeof NodeIterator", ""},
      {"document.createNodeIterator(document.body).referenceNode === document.body", "traversal"},
      {"typeof document.createRange + typeof getSelection", ""},
      {"document.createRange().collapsed", "range"},
      {"getSelection().rangeCount", "range"},
      {"typeof StaticRange", ""},
      {"typeof Range + typeof Selection", ""},
      {"new Range().collapsed", "range"},
      {"typeof XMLSerializer", ""},
      {"typeof new XMLSerializer().serializeToString(document)", "xml_serializer"},
      {"Object.getOwnPropertyDescriptor(window, 'performance').enumerable", ""},
      {"performance.now() >= 0", "performance"},
      {"typeof PerformanceMark", ""},
      {"new PerformanceMark('m').name", "performance"},
      {"typeof Object.getOwnPropertyDescriptor(window, 'history').get", ""},
      {"history.length", ""},
      {"typeof PopStateEvent", ""},
      {"'localStorage' in window && 'sessionStorage' in window", ""},
      {"typeof localStorage.getItem('x')", "storage"},
      {"typeof sessionStorage", "storage"},
      {"Object.keys(window).includes('performance') && Object.keys(window).includes('history')", ""},
      {"typeof document.styleSheets.length + typeof CSSStyleRule + typeof new CSSStyleSheet()", ""},
      {"(() => { const s = new CSSStyleSheet(); s.replaceSync('a { color: red }');"
       " return s.cssRules[0].selectorText; })()",
       "cssom_rules"},
      {"typeof document.createElement('input').showPicker", ""},
      {"document.createElement('input').files", "file_input"},
      {"'customElements' in window && typeof document.body.attachShadow", ""},
      {"document.body.isConnected && document.createElement('p').isConnected", ""},
      {"typeof CustomElementRegistry", ""},
      {"typeof customElements.define", "custom_elements"},
      {"typeof ShadowRoot + typeof Object.getOwnPropertyDescriptor(ShadowRoot.prototype, 'host').get", ""},
      {"document.body.attachShadow({mode: 'open'}).host === document.body", "custom_elements"},
      {"document.body.getRootNode() === document", "custom_elements"},
      {"(() => { try { new HTMLElement(); } catch (e) { return e.name; } })()", "custom_elements"},
      {"new MessageEvent('message', {data: 1}).data + typeof postMessage", ""},
      {"Object.getOwnPropertyNames(window).includes('parent')", ""},
      {"top === window", "message"},
      // The window itself and its count of frames are no script's.
      {"frames === window && frames.length === 0", ""},
      {"parent === window", "message"},
      {"new MessageChannel().port1 instanceof MessagePort", "message"},
      {"document.createElement('iframe').contentWindow", "message"},
      {"typeof Animation + typeof document.body.animate + typeof document.getAnimations +"
       " getComputedStyle(document.body).opacity",
       ""},
      {"document.timeline.currentTime >= 0", "animations"},
      {"document.body.animate({opacity: [0, 1]}, 10).playState", "animations"},
      {"new AnimationPlaybackEvent('finish').currentTime", "animations"},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.use);
    ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
    EXPECT_EQ(WaitingScripts(site, kLazy),
              "fonts,media,device,svg_types,xpath,network,traversal,range,xml_serializer,"
              "performance,storage,cssom_rules,file_input,custom_elements,web_apis,abort,"
              "message,animations");
    EXPECT_EQ(site.EvaluateString(std::string("String(") + row.use + ")").rfind("error", 0),
              std::string::npos);
    std::string expected;
    const std::vector<std::string> runs = base::SplitString(
        row.runs, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
    for (const std::string& name : kLazy) {
      if (std::find(runs.begin(), runs.end(), name) == runs.end()) {
        expected += (expected.empty() ? "" : ",") + name;
      }
    }
    EXPECT_EQ(WaitingScripts(site, kLazy), expected);
  }
}

// What a platform script changes of its interfaces' objects when it runs
// is theirs from the start: a page sees the same before and after.
TEST_F(WindowInterfacesTest, AnInterfaceReadsTheSameBeforeAndAfterItsScriptRuns) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  const char* const kInterfaces[] = {"FontFace", "FontFaceSet", "USB", "Bluetooth",
                                     "SpeechSynthesis", "SVGLength", "SVGSVGElement",
                                     "Document", "TextTrackList", "PictureInPictureWindow",
                                     "HTMLVideoElement", "MediaSession", "XMLHttpRequest",
                                     "XMLHttpRequestUpload", "Navigator", "Performance",
                                     "Storage", "History", "AbstractRange", "HTMLElement",
                                     "Element", "Node", "Text", "HTMLSlotElement", "FileList",
                                     "HTMLInputElement", "MessagePort", "MessageChannel",
                                     "HTMLIFrameElement"};
  const std::string state =
      "(() => { const chain = o => { const names = []; for (let p = o; p; p = Object.getPrototypeOf(p)) {"
      " names.push(Object.getOwnPropertyNames(p).sort().join(' ')); } return names.join(' | '); };"
      " return JSON.stringify([chain(I), chain(I.prototype), I.name, I.length,"
      " Object.prototype.toString.call(I.prototype),"
      " ['evaluate', 'createExpression', 'createNSResolver'].map(n => {"
      "   const d = Object.getOwnPropertyDescriptor(Document.prototype, n);"
      "   return [typeof d.value, d.value.name, d.value.length, d.writable, d.enumerable, d.configurable];"
      " })]); })()";
  for (const char* name : kInterfaces) {
    SCOPED_TRACE(name);
    const std::string setup = std::string("const I = ") + name + ";";
    ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
    const std::string before = site.EvaluateString(setup + state);
    ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
    const std::string after = site.EvaluateString(
        "document.fonts; navigator.usb; speechSynthesis; document.evaluate('1', document);"
        "document.createElementNS('http://www.w3.org/2000/svg', 'svg').x;"
        "document.createElement('video').textTracks; new XMLHttpRequest();"
        "performance.now(); localStorage.length; history.length; document.createRange();"
        "customElements.define('x-same', class extends HTMLElement {});"
        "document.createElement('input').files; new MessageChannel(); top;" +
        setup + state);
    EXPECT_EQ(before.rfind("error", 0), std::string::npos) << before;
    EXPECT_EQ(before, after);
  }
}

// Members declared in IDL over a script's implementation: URL's object
// URLs, an element's click() and the navigator's beacon. Their glue checks
// `this` and the arguments as Web IDL says before the script runs (jsdom
// has no object URLs and no beacons: the values are the standards').
TEST_F(WindowInterfacesTest, ScriptImplementedMembersAreCheckedByTheirGlue) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><button id=b>x</button><svg id=s></svg>"));
  const std::string prelude =
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };"
      "const shape = (o, n) => { const d = Object.getOwnPropertyDescriptor(o, n);"
      " return [typeof d.value, d.value.length, d.writable, d.enumerable, d.configurable].join(); };";
  const ExpressionCase kCases[] = {
      {"URL.createObjectURL(new Blob(['x'])).startsWith('blob:' + location.origin + '/')", "true"},
      {"URL.createObjectURL(new File(['x'], 'f')).startsWith('blob:')", "true"},
      {"run(() => URL.createObjectURL())", "throw:TypeError"},
      {"run(() => URL.createObjectURL('blob'))", "throw:TypeError"},
      {"run(() => URL.createObjectURL({}))", "throw:TypeError"},
      {"run(() => URL.revokeObjectURL())", "throw:TypeError"},
      {"(() => { const u = URL.createObjectURL(new Blob(['abc'])); URL.revokeObjectURL({toString: () => u});"
       " return fetch(u).then(() => 'fetched', () => 'revoked') instanceof Promise; })()",
       "true"},
      {"[shape(URL, 'createObjectURL'), shape(URL, 'revokeObjectURL')].join('|')",
       "function,1,true,true,true|function,1,true,true,true"},
      {"(() => { let clicks = 0; const b = document.getElementById('b');"
       " b.addEventListener('click', e => { clicks += e.isTrusted ? 10 : 1; }); b.click();"
       " return clicks; })()",
       "1"},
      {"run(() => HTMLElement.prototype.click.call(document.getElementById('s')))", "throw:TypeError"},
      {"run(() => HTMLElement.prototype.click.call({}))", "throw:TypeError"},
      {"shape(HTMLElement.prototype, 'click')", "function,0,true,true,true"},
      {"run(() => navigator.sendBeacon())", "throw:TypeError"},
      {"run(() => navigator.sendBeacon('ftp://site.test/x'))", "throw:TypeError"},
      {"run(() => navigator.sendBeacon(Symbol()))", "throw:TypeError"},
      {"run(() => Navigator.prototype.sendBeacon.call({}, '/b'))", "throw:TypeError"},
      {"navigator.sendBeacon('/b', 'x'.repeat(70000))", "false"},
      {"navigator.sendBeacon({toString: () => '/b'}, null)", "true"},
      {"shape(Navigator.prototype, 'sendBeacon')", "function,1,true,true,true"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

}  // namespace
}  // namespace content
