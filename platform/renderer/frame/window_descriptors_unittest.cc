// The window's own members as a page sees their property descriptors
// (libraries test `Object.getOwnPropertyDescriptor(window, name)` before
// they shim or replace a member), its opener, and its child frames as its
// own indices. In a page through the frame's real objects; each table's
// rows run in jsdom and in our renderer and must agree, except where jsdom
// is plainly wrong or has no such member, where the value is written here
// with the reason.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The helpers the rows share, global in both pages.
constexpr char kDescriptorHelpers[] = R"(
// Where `name` lives (the window itself, Window.prototype, or neither) and
// its descriptor there: accessor or data, enumerable, configurable and
// writable.
function where(name) {
  for (const [label, o] of [['own', window], ['proto', Window.prototype]]) {
    const d = Object.getOwnPropertyDescriptor(o, name);
    if (d) {
      return label + ':' + ('value' in d ? 'data' : 'accessor' + (d.set ? '+set' : '')) + ',' +
             [d.enumerable, d.configurable, d.writable].join();
    }
  }
  return 'none';
}
function kind(f) { try { f(); return 'ok'; } catch (e) { return e.name; } }
)";

class WindowDescriptorsTest : public JsdomRowsTest<kDescriptorHelpers> {};

// The members whose descriptors jsdom gives as HTML and Web IDL declare
// them: the [LegacyUnforgeable] ones unconfigurable accessors, the
// [Replaceable] ones accessors with a setter, operations writable data.
TEST_F(WindowDescriptorsTest, MembersAreDescribedAsJsdomDescribesThem) {
  std::vector<std::string> rows;
  for (const char* name :
       {"window", "self", "document", "location", "frames", "parent", "top", "length",
        "frameElement",
        "navigator", "locationbar", "menubar", "personalbar", "scrollbars", "statusbar",
        "toolbar", "history", "customElements", "screen", "localStorage", "sessionStorage",
        "onload", "onmessage", "crypto", "globalThis", "alert", "setTimeout", "clearTimeout",
        "getComputedStyle", "postMessage", "open", "print", "scrollTo", "requestAnimationFrame",
        "btoa", "atob", "queueMicrotask", "getSelection", "Window", "EventTarget", "undefined",
        "NaN"}) {
    rows.push_back(std::string("where('") + name + "')");
  }
  // What the getters give, asked of the window and of another object.
  rows.insert(rows.end(), {
      "[window === self, self === globalThis, document === window.document, frameElement,"
      " navigator instanceof Navigator, screen instanceof Screen].join()",
      "Object.getOwnPropertyDescriptor(window, 'document').get.call(undefined) === document",
      // Self and the screen are replaced by what a page sets.
      "(window.self = 3, window.screen = 4, [self, screen, where('self'), where('screen')]"
      ".join('|'))",
      "(window.navigator = 5, typeof navigator)",
  });
  ExpectRowsAsJsdomHasThem(rows);
}

// A child frame's window names its container as its frameElement, and its
// top-level window none.
TEST_F(WindowDescriptorsTest, AChildFramesElementIsItsContainer) {
  site_.MakeOwnChildFrames();
  ExpectRowsAsJsdomHasThem({
      "[frames[0].frameElement === document.getElementById('a'),"
      " frames[1].frameElement === document.getElementById('b'), window.frameElement,"
      " frames[0].frameElement.ownerDocument === document].join()",
  }, "<iframe id=a srcdoc='<p>a'></iframe><iframe id=b></iframe>");
}

// A node is a node whichever of the page's documents it came from: a
// frame the page made adopts, imports and takes the page's nodes, the page
// takes the frame's, and the frame's ranges, walkers, observers and style
// read them (html2canvas draws from a copy of the page in a frame of its
// own).
TEST_F(WindowDescriptorsTest, NodesPassBetweenThePagesDocuments) {
  site_.MakeOwnChildFrames();
  ExpectRowsAsJsdomHasThem({
      "(() => { const d = frames[0].document, n = document.createElement('p'); n.id = 'x';"
      "  const adopted = d.adoptNode(n); d.body.appendChild(adopted);"
      "  return [adopted.ownerDocument === d, n.parentNode.nodeName, d.getElementById('x').id,"
      "    document.getElementById('x')].join(); })()",
      "frames[0].document.importNode(document.getElementById('src'), true).outerHTML",
      "(() => { document.body.appendChild(frames[0].document.createElement('i'));"
      "  return [document.querySelectorAll('i').length, document.body.lastChild.nodeName,"
      "    frames[0].document.querySelectorAll('i').length].join(); })()",
      "[frames[0].document.body.contains(document.body),"
      " document.body.compareDocumentPosition(frames[0].document.body) & 1].join()",
      "(() => { const range = frames[0].document.createRange();"
      "  range.selectNodeContents(document.getElementById('src')); return range.toString(); })()",
      "frames[0].getComputedStyle(document.getElementById('src')).display",
      "frames[0].document.createTreeWalker(document.getElementById('src')).root.id",
      "(() => { const d = frames[0].document;"
      "  d.body.append(document.getElementById('src').cloneNode(true));"
      "  return d.body.lastChild.outerHTML; })()",
      "(() => { new frames[0].MutationObserver(() => {}).observe(document.body, {childList: true});"
      "  return 'observed'; })()",
      "document.createElement('div') instanceof frames[0].Node",
  }, "<div id=src><b>bold</b> text</div><iframe id=a></iframe>");
}

// A frame removed from its document has no container any more (HTML: its
// frame is gone); jsdom still names the removed element, so this is
// written here.
class FrameElementTest : public SitePageTest {
 protected:
  void SetUp() override {
    site_.MakeOwnChildFrames();
    SitePageTest::SetUp();
  }
  std::string PageMarkup() const override {
    return "<!DOCTYPE html><body><iframe id=a srcdoc='<p>a'></iframe></body>";
  }
};

TEST_F(FrameElementTest, ARemovedFrameHasNoElement) {
  const ExpressionCase kCases[] = {
      {"(() => { const f = document.getElementById('a'), w = f.contentWindow;"
       "  const before = w.frameElement === f; f.remove(); return [before, w.frameElement].join(); })()",
       "true,"},
  };
  ExpectEachExpression(site_, kDescriptorHelpers, kCases);
}

// A script's Proxy of another document's node is no node, in either
// direction (jsdom's conversions read through a Proxy and take it).
TEST_F(FrameElementTest, AProxyOfAnotherDocumentsNodeIsNoNode) {
  const ExpressionCase kCases[] = {
      {"kind(() => frames[0].document.body.appendChild(new Proxy(document.createElement('p'), {})))",
       "TypeError"},
      {"kind(() => document.body.appendChild(new Proxy(frames[0].document.createElement('p'), {})))",
       "TypeError"},
      {"kind(() => document.body.appendChild(frames[0].document.createElement('p')))", "ok"},
  };
  ExpectEachExpression(site_, kDescriptorHelpers, kCases);
}

// Where jsdom has no such member, or is plainly wrong, HTML's values,
// written here:
//  - opener: jsdom has none (a bare `opener` throws there). A window not
//    opened by another has a null opener; its setter keeps null as null and
//    makes anything else the window's own data property;
//  - performance is [Replaceable] (jsdom's has no setter); matchMedia is an
//    operation of the window's own (jsdom has none);
//  - the window's getters check `this` as Web IDL says (jsdom's answer any
//    object), and what is [LegacyUnforgeable] cannot be set, deleted or
//    redefined (jsdom lets a page delete its document).
class WindowDescriptorsByHandTest : public SitePageTest {};

TEST_F(WindowDescriptorsByHandTest, OpenerIsNullAndReplaceable) {
  const std::string prelude = kDescriptorHelpers;
  const ExpressionCase kCases[] = {
      {"[opener, window.opener, 'opener' in window, typeof opener].join()", ",,true,object"},
      {"opener === null", "true"},
      {"where('opener')", "own:accessor+set,true,true,"},
      {"kind(() => Object.getOwnPropertyDescriptor(window, 'opener').get.call({}))", "TypeError"},
      {"kind(() => Object.getOwnPropertyDescriptor(window, 'opener').set.call({}, 1))",
       "TypeError"},
      {"(opener = null, [opener === null, where('opener')].join('|'))",
       "true|own:accessor+set,true,true,"},
      {"(opener = 5, [opener, where('opener')].join('|'))", "5|own:data,true,true,true"},
      {"(opener = null, String(opener))", "null"},
      {"where('performance')", "own:accessor+set,true,true,"},
      {"(window.performance = 1, performance)", "1"},
      {"where('matchMedia')", "own:data,true,true,true"},
      {"['window', 'self', 'document', 'navigator', 'screen', 'frameElement', 'frames', 'parent',"
       "  'top', 'length'].map(name =>"
       "  kind(() => Object.getOwnPropertyDescriptor(window, name).get.call({}))).join()",
       "TypeError,TypeError,TypeError,TypeError,TypeError,TypeError,TypeError,TypeError,"
       "TypeError,TypeError"},
      // A script's own global of a [Replaceable] name takes its place; top
      // is the window's whatever a script declares (the classic
      // `var top = ...` leaves it so).
      {"(() => { const e = document.createElement('script');"
       "  e.textContent = 'var top = 1, parent = 2, length = 3, frames = 4;';"
       "  document.body.appendChild(e);"
       "  return [top === window, parent, length, frames, where('top')].join('|'); })()",
       "true|2|3|4|own:accessor,true,false,"},
      {"(() => { 'use strict'; return [kind(() => { window.window = 1; }),"
       "  kind(() => { window.document = 1; }), kind(() => { delete window.document; }),"
       "  kind(() => Object.defineProperty(window, 'window', {value: 1})), window === self,"
       "  document.nodeType].join(); })()",
       "TypeError,TypeError,TypeError,TypeError,true,9"},
  };
  ExpectEachExpression(site_, prelude, kCases);
}

// The opener's setter called as a bare name's (`this` undefined) puts the
// value on the window.
TEST_F(WindowDescriptorsByHandTest, OpenerSetWithoutAReceiverIsTheWindows) {
  const std::string prelude = kDescriptorHelpers;
  const ExpressionCase kCases[] = {
      {"(Object.getOwnPropertyDescriptor(window, 'opener').set.call(undefined, 'x'),"
       " [opener, where('opener')].join('|'))",
       "x|own:data,true,true,true"},
  };
  ExpectEachExpression(site_, prelude, kCases);
}

}  // namespace
}  // namespace content
