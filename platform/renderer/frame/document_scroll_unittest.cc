#include "renderer/frame/document_scroll.h"

#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// A page 5000px tall in the 800px viewport: it scrolls down to 4200.
constexpr char kTallPage[] =
    "<!DOCTYPE html><body style='height: 5000px'><div id=box>text</div></body>";
// The document's root element and a <div> of it.
const std::string kScrollPrelude =
    std::string(kSurfacePrelude) +
    "const root = document.documentElement, box = document.getElementById('box');";

class DocumentScrollTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(site_.started()); }
  void Load(const std::string& html) { ASSERT_TRUE(site_.Commit(html)); }

  base::test::TaskEnvironment env_;
  script::ScriptBudget budget_;
  SiteRenderer site_{budget_};
};

// The members as the standard's IDL gives them: window's on the window
// itself, the elements' on Element.prototype, each with its length.
TEST_F(DocumentScrollTest, TheScrollingMembersHaveTheirIdlShape) {
  Load(kTallPage);
  const ExpressionCase kCases[] = {
      {"shape(window, 'scrollY')", "function,undefined,undefined,true,true,"},
      {"shape(window, 'pageXOffset')", "function,undefined,undefined,true,true,"},
      {"shape(window, 'scrollTo')", "undefined,undefined,function,true,true,true"},
      {"[scroll.length, scrollTo.length, scrollBy.length].join()", "0,0,0"},
      {"shape(Element.prototype, 'scrollTop')", "function,function,undefined,true,true,"},
      {"shape(Element.prototype, 'scrollHeight')", "function,undefined,undefined,true,true,"},
      {"shape(Element.prototype, 'scrollIntoView')", "undefined,undefined,function,true,true,true"},
      {"['scroll', 'scrollTo', 'scrollBy', 'scrollIntoView'].map(n => Element.prototype[n].length)"
       ".join()",
       "0,0,0,0"},
      {"Object.hasOwn(box, 'scrollTop') || Object.hasOwn(HTMLElement.prototype, 'scrollTop')",
       "false"},
      {"shape(Document.prototype, 'scrollingElement')", "function,undefined,undefined,true,true,"},
      // A document without a root has none.
      {"(() => { const d = document.implementation.createHTMLDocument(''); d.documentElement"
       ".remove(); return d.scrollingElement; })()",
       "null"},
  };
  ExpectEachExpression(site_, kScrollPrelude, kCases);
}

// Arguments are converted as Web IDL says before anything moves: the two
// forms picked by their count, ScrollToOptions read in member order (the
// inherited behavior first) with its enum checked and its doubles made
// finite, and a `this` that is no window or element refused.
TEST_F(DocumentScrollTest, ArgumentsAreConvertedAndCheckedByTheGlue) {
  Load(kTallPage);
  const ExpressionCase kCases[] = {
      {"run(() => Object.getOwnPropertyDescriptor(window, 'scrollY').get.call({}))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => scrollTo.call(document, 0, 1))", "throw:TypeError:Illegal invocation"},
      {"run(() => Element.prototype.scrollTo.call(document, 0, 1))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => Object.getOwnPropertyDescriptor(Element.prototype, 'scrollTop').get.call({}))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => Object.getOwnPropertyDescriptor(Element.prototype, 'scrollTop').set"
       ".call(window, 1))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => scrollTo(5))", "throw:TypeError"},
      {"run(() => scrollTo('top'))", "throw:TypeError"},
      {"run(() => scrollTo({behavior: 'fast', top: 10}))", "throw:TypeError"},
      {"run(() => root.scrollIntoView({block: 'middle'}))", "throw:TypeError"},
      {"run(() => scrollTo(0, Symbol()))", "throw:TypeError"},
      {"run(() => scrollTo({top: {valueOf() { throw new RangeError(); }}}))", "throw:RangeError"},
      {"(() => { const log = [];"
       "  scrollTo({get top() { log.push('top'); return 0; },"
       "            get left() { log.push('left'); return 0; },"
       "            get behavior() { log.push('behavior'); return 'smooth'; }});"
       "  return log.join(); })()",
       "behavior,left,top"},
      {"(scrollTo({top: 100, behavior: 'smooth'}), scrollY)", "100"},
      {"(scrollTo({left: 30}), [scrollX, scrollY].join())", "0,100"},
      {"(scrollTo(null), scrollY)", "100"},
      {"(scrollBy({top: 10}), pageYOffset)", "110"},
      {"(scrollBy(0, '15', 'ignored'), scrollY)", "125"},
      {"(scrollTo({top: Infinity}), scrollY)", "0"},
      {"(scroll(0, 1e9), scrollY)", "4200"},
      {"(scrollTo(0, NaN), scrollY)", "0"},
      {"run(() => root.scrollIntoView(true))", "undefined"},
      {"run(() => box.scrollIntoView({block: 'center', inline: 'end', behavior: 'instant'}))",
       "undefined"},
      {"run(() => box.scrollIntoViewIfNeeded())", "undefined"},
  };
  ExpectEachExpression(site_, kScrollPrelude, kCases);
}

// The document's root element scrolls the viewport (its scrollTop is
// scrollY and its scrolling moves the window); any other element stays at
// its origin, as an element whose box never overflows.
TEST_F(DocumentScrollTest, TheRootElementScrollsTheViewport) {
  Load(kTallPage);
  const ExpressionCase kCases[] = {
      {"(root.scrollTop = 200, [root.scrollTop, scrollY].join())", "200,200"},
      {"(root.scrollBy({top: -50}), scrollY)", "150"},
      {"(root.scrollTo(0, 400), root.scrollTop)", "400"},
      {"(root.scrollTop = Infinity, scrollY)", "0"},
      {"(box.scrollTop = 300, box.scrollTo(0, 500), [box.scrollTop, scrollY].join())", "0,0"},
      {"(document.body.scrollTop = 300, [document.body.scrollTop, scrollY].join())", "0,0"},
      {"[root.scrollHeight, root.scrollWidth, box.scrollLeft].join()", "5000,1200,0"},
      {"(root.scrollLeft = 40, root.scrollLeft)", "0"},
      {"document.scrollingElement === root", "true"},
      {"document.implementation.createHTMLDocument('').scrollingElement.tagName", "HTML"},
      {"run(() => Object.getOwnPropertyDescriptor(Document.prototype, 'scrollingElement')"
       ".get.call(root))",
       "throw:TypeError:Illegal invocation"},
  };
  ExpectEachExpression(site_, kScrollPrelude, kCases);
}

// Any other element's scrolling area is its padding box, as an element's
// whose content does not overflow: not its border box, and no 0 (a chart
// library takes the smaller of offsetWidth and scrollWidth for the room it
// may draw in). An element with no box has none.
TEST_F(DocumentScrollTest, AnElementsScrollingAreaIsItsPaddingBox) {
  Load("<!DOCTYPE html><body><div id=box style='width: 500px; height: 300px; padding: 10px 20px;"
       " border: 3px solid'><p style='width: 100px'>text</p></div>"
       "<div id=plain style='width: 240px; height: 120px; overflow: hidden'></div>"
       "<div id=gone style='display: none; width: 50px'></div></body>");
  const ExpressionCase kCases[] = {
      {"[box.scrollWidth, box.scrollHeight, box.clientWidth, box.offsetWidth].join()",
       "540,320,540,546"},
      {"(() => { const plain = document.getElementById('plain');"
       "  return [plain.scrollWidth, plain.scrollHeight].join(); })()",
       "240,120"},
      {"[document.getElementById('gone').scrollWidth, document.body.scrollHeight ==="
       " document.body.clientHeight].join()",
       "0,true"},
      {"(() => { const made = document.createElement('div'); made.style.width = '80px';"
       "  return made.scrollWidth; })()",
       "0"},
  };
  ExpectEachExpression(site_, kScrollPrelude, kCases);
}

// In quirks mode the body is the scrolling element, the root is not.
TEST_F(DocumentScrollTest, InQuirksModeTheBodyScrollsTheViewport) {
  Load("<body style='height: 3000px'><p>quirks</p></body>");
  const ExpressionCase kCases[] = {
      {"document.compatMode", "BackCompat"},
      {"document.scrollingElement === document.body", "true"},
      {"(document.body.scrollTop = 250, [document.body.scrollTop, scrollY].join())", "250,250"},
      {"(document.documentElement.scrollTop = 10, [document.documentElement.scrollTop, scrollY]"
       ".join())",
       "0,250"},
  };
  ExpectEachExpression(site_, "", kCases);
}

}  // namespace
}  // namespace content
