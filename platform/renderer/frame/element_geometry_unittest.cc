// The geometry members of idl/cssom_view.idl in a page, through the
// frame's real objects: their shape, the glue's `this` checks, and the
// boxes they answer (the values beside the reference DOM's, which answers
// 0 and empty rectangles for every element).
#include "renderer/frame/element_geometry.h"

#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// A span of text (a box of its text's size), a block 120px wide with
// padding and a border, an undisplayed one, and an svg shape.
constexpr char kPage[] =
    "<!DOCTYPE html><body><span id=text>abc</span>"
    "<div id=block style='width: 120px; height: 30px; padding: 4px; border: 1px solid'></div>"
    "<div id=hidden style='display: none; width: 50px'></div>"
    "<svg><rect id=shape width=5 height=5 /></svg></body>";
const std::string kGeometryPrelude =
    std::string(kSurfacePrelude) +
    "const $ = id => document.getElementById(id);"
    "const rect = r => [r.x, r.y, Math.round(r.width), Math.round(r.height)].join();"
    "const getter = (o, name) => Object.getOwnPropertyDescriptor(o, name).get;";

class ElementGeometryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site_.started());
    ASSERT_TRUE(site_.Commit(kPage));
  }
  // `expression`'s value, as a string, after the prelude.
  std::string Evaluate(const std::string& expression) {
    return site_.EvaluateString("(() => {" + kGeometryPrelude + "return String(" + expression +
                                ");})()");
  }

  base::test::TaskEnvironment env_;
  script::ScriptBudget budget_;
  SiteRenderer site_{budget_};
};

// The members as the standard's IDL gives them: the client box and the
// rectangles on Element.prototype, the offset box on HTMLElement's (an svg
// element has none).
TEST_F(ElementGeometryTest, TheMembersHaveTheirIdlShape) {
  const ExpressionCase kCases[] = {
      {"shape(Element.prototype, 'clientWidth')", "function,undefined,undefined,true,true,"},
      {"shape(Element.prototype, 'clientTop')", "function,undefined,undefined,true,true,"},
      {"shape(Element.prototype, 'getBoundingClientRect')",
       "undefined,undefined,function,true,true,true"},
      {"shape(Element.prototype, 'getClientRects')", "undefined,undefined,function,true,true,true"},
      {"[getBoundingClientRect, getClientRects].map(f => f.length).join()", "0,0"},
      {"shape(HTMLElement.prototype, 'offsetParent')", "function,undefined,undefined,true,true,"},
      {"shape(HTMLElement.prototype, 'offsetHeight')", "function,undefined,undefined,true,true,"},
      {"['offsetWidth', 'offsetTop', 'offsetParent'].some(n => n in $('shape'))", "false"},
      {"Object.hasOwn($('text'), 'clientWidth') || Object.hasOwn(Element.prototype, 'offsetWidth')",
       "false"},
  };
  // (The operations, found on the prototype, as a page's script calls them.)
  ExpectEachExpression(site_,
                       kGeometryPrelude +
                           "const {getBoundingClientRect, getClientRects} = Element.prototype;",
                       kCases);
}

// Each member checks `this` before it answers: a non-element (and, for the
// offset box, an element that is not an HTML one) is an illegal invocation.
TEST_F(ElementGeometryTest, AThisOfAnotherKindIsAnIllegalInvocation) {
  const char* const kElementMembers[] = {"clientTop", "clientLeft", "clientWidth",
                                         "clientHeight"};
  const char* const kHtmlMembers[] = {"offsetParent", "offsetTop", "offsetLeft", "offsetWidth",
                                      "offsetHeight"};
  const char* const kNotElements[] = {"{}", "document", "document.createTextNode('x')", "window",
                                      "null", "Object.create(Element.prototype)"};
  for (const char* self : kNotElements) {
    for (const char* member : kElementMembers) {
      SCOPED_TRACE(std::string(member) + " of " + self);
      EXPECT_EQ(Evaluate(std::string("run(() => getter(Element.prototype, '") + member +
                         "').call(" + self + "))"),
                "throw:TypeError:Illegal invocation");
    }
    for (const char* method : {"getBoundingClientRect", "getClientRects"}) {
      SCOPED_TRACE(std::string(method) + " of " + self);
      EXPECT_EQ(Evaluate(std::string("run(() => Element.prototype.") + method + ".call(" + self +
                         "))"),
                "throw:TypeError:Illegal invocation");
    }
  }
  for (const char* self : {"{}", "document", "$('shape')", "document.createTextNode('x')"}) {
    for (const char* member : kHtmlMembers) {
      SCOPED_TRACE(std::string(member) + " of " + self);
      EXPECT_EQ(Evaluate(std::string("run(() => getter(HTMLElement.prototype, '") + member +
                         "').call(" + self + "))"),
                "throw:TypeError:Illegal invocation");
    }
  }
}

// An element with a box answers it: the bounding rectangle is a DOMRect at
// the origin of the box's size, its one client rectangle the same; offset*
// round the border box, client* the box inside the borders (none for a
// line of text). An element with no box answers an empty rectangle, no
// client rectangles and zeros. Extra arguments are ignored.
TEST_F(ElementGeometryTest, AnElementWithABoxAnswersItAndOneWithoutAnswersNothing) {
  const ExpressionCase kCases[] = {
      {"$('block').getBoundingClientRect() instanceof DOMRect", "true"},
      {"rect($('block').getBoundingClientRect(1, 2))", "0,0,130,40"},
      {"[...$('block').getClientRects()].map(rect).join('|')", "0,0,130,40"},
      {"[$('block').offsetWidth, $('block').offsetHeight, $('block').clientWidth,"
       " $('block').clientHeight].join()",
       "130,40,128,38"},
      {"[$('block').offsetTop, $('block').offsetLeft, $('block').clientTop,"
       " $('block').clientLeft, $('block').offsetParent].join()",
       "0,0,0,0,"},
      {"(() => { const r = $('text').getBoundingClientRect(), list = $('text').getClientRects();"
       "  return [r.width > 0, r.width === $('text').offsetWidth || Math.abs(r.width -"
       "          $('text').offsetWidth) <= 0.5, list.length, list[0].width === r.width,"
       "          list[0] !== r, $('text').clientWidth].join(); })()",
       "true,true,1,true,true,0"},
      {"[rect($('hidden').getBoundingClientRect()), $('hidden').getClientRects().length,"
       " $('hidden').offsetWidth, $('hidden').clientWidth].join('|')",
       "0,0,0,0|0|0|0"},
      // A shape inside an svg has no box but its geometry: its box on the
      // page, and no client box.
      {"[rect($('shape').getBoundingClientRect()), $('shape').getClientRects().length,"
       " $('shape').clientWidth].join('|')",
       "0,0,5,5|1|0"},
      {"(() => { const d = document.createElement('div'); d.style.width = '10px';"
       "  return [d.getClientRects().length, d.clientWidth].join(); })()",
       "0,0"},
  };
  ExpectEachExpression(site_, kGeometryPrelude, kCases);
}

// A range's client rectangles are the boxes of what it selects: the run of
// text it selects or cuts (set in its element's font; a caret's where both
// points meet), each element it holds whole (those without a box give
// none), all at the origin; the bounding one is their union.
TEST_F(ElementGeometryTest, ARangesRectanglesAreTheBoxesOfWhatItSelects) {
  const ExpressionCase kCases[] = {
      // All of the span's text is as wide as the span.
      {"(() => { const r = document.createRange(); r.selectNodeContents($('text').firstChild);"
       "  return [r.getClientRects().length, rect(r.getBoundingClientRect()) ==="
       "          rect($('text').getBoundingClientRect()), r.getBoundingClientRect() instanceof"
       "          DOMRect].join(); })()",
       "1,true,true"},
      {"(() => { const r = document.createRange(); const t = $('text').firstChild;"
       "  r.setStart(t, 0); r.setEnd(t, 2); const part = r.getBoundingClientRect().width;"
       "  return [part > 0, part < $('text').getBoundingClientRect().width].join(); })()",
       "true,true"},
      // A caret: no width, a line's height, and the bounding rectangle is it.
      {"(() => { const r = document.createRange(); r.setStart($('text').firstChild, 1);"
       "  const [caret] = r.getClientRects(); const b = r.getBoundingClientRect();"
       "  return [r.getClientRects().length, caret.width, caret.height > 0,"
       "          b.height === caret.height].join(); })()",
       "1,0,true,true"},
      {"(() => { const r = document.createRange(); r.selectNode($('block'));"
       "  return [...r.getClientRects()].map(rect).join('|') + ' ' +"
       "         rect(r.getBoundingClientRect()); })()",
       "0,0,130,40 0,0,130,40"},
      // The body's children: the span, the block and the svg (the hidden
      // div has no box, white space none).
      {"(() => { const r = document.createRange(); r.selectNodeContents(document.body);"
       "  return [...r.getClientRects()].map(rect).join('|') === [$('text'), $('block'),"
       "          document.querySelector('svg')].map(e => rect(e.getBoundingClientRect()))"
       "          .join('|'); })()",
       "true"},
      {"(() => { const r = document.createRange(); const p = document.createElement('p');"
       "  p.textContent = 'away'; r.selectNodeContents(p.firstChild);"
       "  return [r.getClientRects().length, rect(r.getBoundingClientRect())].join(); })()",
       "0,0,0,0,0"},
      {"(() => { const t = document.body.appendChild(document.createTextNode('  \\n '));"
       "  const r = document.createRange(); r.selectNodeContents(t);"
       "  const n = r.getClientRects().length; t.remove(); return n; })()",
       "0"},
  };
  ExpectEachExpression(site_, kGeometryPrelude, kCases);
}

// A box's lengths are read as the computed style resolves them: in em
// (of the element's own font size), rem, the absolute units and through
// custom properties, as in px; a percentage is of the containing block's
// width. (A colour picker waits for its button, two em wide, to have a
// width before it starts.)
TEST_F(ElementGeometryTest, LengthsInOtherUnitsAreTheirPixels) {
  ASSERT_TRUE(site_.Commit(
      "<!DOCTYPE html><style>:root { --side: 40px } .pick { width: 2em; height: 2em;"
      " padding: .5em; box-sizing: border-box }</style><body>"
      "<div id=em style='font-size: 10px; width: 2em; height: 3em; padding: .5em'></div>"
      "<div id=rem style='width: 3rem; height: 1in; border: .25em solid'></div>"
      "<div id=var style='width: var(--side); height: calc(1px); padding-left: 2pt'></div>"
      "<div id=percent style='width: 50%; height: 2em'></div>"
      "<button id=pick class=pick></button></body>"));
  const ExpressionCase kCases[] = {
      // 20x30 and 5px of padding on each side.
      {"[$('em').offsetWidth, $('em').offsetHeight, $('em').clientWidth].join()", "30,40,30"},
      // 48x96 inside borders of 4px.
      {"[$('rem').offsetWidth, $('rem').offsetHeight, $('rem').clientHeight].join()",
       "56,104,96"},
      // 40px through the property and 2pt of padding (8/3 px); calc() of known lengths is
      // their sum.
      {"[$('var').getBoundingClientRect().width.toFixed(3), $('var').offsetHeight].join()",
       "42.667,1"},
      // Half of the body, which fills the viewport's 1200 px.
      {"[$('percent').offsetWidth, $('percent').getClientRects().length].join()", "600,1"},
      {"[getComputedStyle($('pick')).display, $('pick').offsetWidth, $('pick').offsetHeight]"
       ".join()",
       "inline-block,32,32"},
  };
  ExpectEachExpression(site_, kGeometryPrelude, kCases);
}

// A block in the flow without a width fills its containing block: the
// chain of such blocks is followed up to one with a width in px (here
// 500 px inside 10 px of padding) or to the viewport, each taking what
// its margins (in px or percent), borders and padding leave; a
// percentage is of the containing width. What is sized by its content
// (a float, an inline-block, a placed box, a flex item) or is in a
// document no frame shows has no box, nor has a chain deeper than the
// bound.
TEST_F(ElementGeometryTest, ABlockWithoutAWidthFillsItsContainingBlock) {
  const std::string build =
      "const outer = document.createElement('div');"
      "outer.style.cssText = 'width: 500px; padding: 10px';"
      "outer.innerHTML = \"<div id=a style='margin: 0 20px; border: 5px solid'></div>"
      "<div id=b style='width: 50%; padding: 0 5px'></div>"
      "<div id=c style='margin-left: 10%; box-sizing: border-box; padding: 3px'></div>"
      "<div id=f style='float: left'></div><div id=ib style='display: inline-block'></div>"
      "<div id=abs style='position: absolute'></div>"
      "<div id=flex style='display: flex'><div id=item></div></div>\";"
      "document.body.append(outer);";
  ASSERT_EQ(site_.EvaluateString("(() => {" + build + " return 'built'; })()"), "built");
  const ExpressionCase kCases[] = {
      {"[$('a').offsetWidth, $('a').clientWidth].join()", "460,450"},
      {"[$('b').offsetWidth, $('b').clientWidth].join()", "260,260"},
      {"[$('c').offsetWidth, $('c').clientWidth].join()", "450,450"},
      {"$('flex').offsetWidth", "500"},
      {"[$('f').offsetWidth, $('ib').offsetWidth, $('abs').offsetWidth, $('item').offsetWidth]"
       ".join()",
       "0,0,0,0"},
      {"document.body.offsetWidth", "1200"},
      {"(() => { const d = new DOMParser().parseFromString('<div id=x></div>', 'text/html');"
       "  return [d.getElementById('x').offsetWidth, d.body.clientWidth].join(); })()",
       "0,0"},
      {"(() => { let e = document.body; for (let i = 0; i < 300; ++i)"
       "  e = e.appendChild(document.createElement('div'));"
       "  const deep = e.offsetWidth; e.style.width = '7px'; return [deep, e.offsetWidth].join(); })()",
       "0,7"},
  };
  ExpectEachExpression(site_, kGeometryPrelude, kCases);
}

// checkVisibility: false without a box (undisplayed, display: contents,
// detached, unslotted, of a document no frame shows) and under
// content-visibility: hidden; an opacity of 0 above it and its own
// visibility only when asked, by either name. JointJS measures each node
// only once checkVisibility says it is shown, and threw without it.
TEST_F(ElementGeometryTest, CheckVisibilityAnswersWhetherTheElementIsShown) {
  const std::string build =
      "document.body.insertAdjacentHTML('beforeend', \"<div id=shown>a</div>"
      "<div style='display: none'><span id=inside>b</span></div><div id=contents "
      "style='display: contents'>c</div><div style='opacity: 0'><p id=clear>d</p></div>"
      "<p id=invisible style='visibility: hidden'>e</p><div style='content-visibility: hidden'>"
      "<p id=skipped>f</p></div><div id=host><i id=unslotted slot=none>g</i></div>\");"
      "const root = document.getElementById('host').attachShadow({mode: 'open'});"
      "root.innerHTML = '<b id=deep>h</b>';"
      "window.deep = root.getElementById('deep');";
  ASSERT_EQ(site_.EvaluateString("(() => {" + build + " return 'built'; })()"), "built");
  const ExpressionCase kCases[] = {
      {"[$('shown'), $('block'), $('text'), $('shape'), deep].map(e => e.checkVisibility()).join()",
       "true,true,true,true,true"},
      {"[$('hidden'), $('inside'), $('contents'), $('unslotted'), $('skipped'),"
       " document.createElement('div'),"
       " new DOMParser().parseFromString('<p>x</p>', 'text/html').body.firstChild]"
       ".map(e => e.checkVisibility()).join()",
       "false,false,false,false,false,false,false"},
      {"[$('clear').checkVisibility(), $('clear').checkVisibility({checkOpacity: true}),"
       " $('clear').checkVisibility({opacityProperty: true})].join()",
       "true,false,false"},
      {"[$('invisible').checkVisibility(), $('invisible').checkVisibility({checkVisibilityCSS: true}),"
       " $('invisible').checkVisibility({visibilityProperty: true}),"
       " $('shown').checkVisibility({checkOpacity: true, visibilityProperty: true,"
       " contentVisibilityAuto: true})].join()",
       "true,false,false,true"},
      {"Element.prototype.checkVisibility.length", "0"},
      {"run(() => $('shown').checkVisibility(5))", "throw:TypeError"},
      {"run(() => Element.prototype.checkVisibility.call({}))",
       "throw:TypeError:Illegal invocation"},
  };
  ExpectEachExpression(site_, kGeometryPrelude, kCases);
}

// An inline-block or an absolutely placed element without a width is as
// wide as its content (its text on one line) inside its padding and
// borders, and, being a block container, has a client box; a plain inline
// element has none. markmap sizes each node by its label's inline-block's
// scrollWidth, and laid every node out at width 0.
TEST_F(ElementGeometryTest, AShrunkBoxHoldsItsTextInsideItsPaddingAndBorders) {
  const std::string build =
      "document.body.insertAdjacentHTML('beforeend', \"<span id=word>markmap</span>"
      "<span id=ib style='display: inline-block; padding: 0 3px; border: 2px solid'>markmap</span>"
      "<div id=placed style='position: absolute; padding: 4px'>markmap</div>"
      "<span id=sized style='display: inline-block; width: 50px; padding: 1px'>markmap</span>\");";
  ASSERT_EQ(site_.EvaluateString("(() => {" + build + " return 'built'; })()"), "built");
  const ExpressionCase kCases[] = {
      {"$('word').offsetWidth > 0 && $('word').clientWidth === 0", "true"},
      {"$('ib').clientWidth - $('word').offsetWidth", "6"},
      {"$('ib').offsetWidth - $('word').offsetWidth", "10"},
      {"$('ib').clientHeight - $('word').offsetHeight", "0"},
      {"$('ib').offsetHeight - $('word').offsetHeight", "4"},
      {"$('ib').scrollWidth === $('ib').clientWidth", "true"},
      {"[$('placed').clientWidth - $('word').offsetWidth,"
       " $('placed').clientHeight - $('word').offsetHeight].join()",
       "8,8"},
      // Given a width, that width.
      {"[$('sized').clientWidth, $('sized').offsetWidth].join()", "52,52"},
  };
  ExpectEachExpression(site_, kGeometryPrelude, kCases);
}

// In the rendered tree a shadow tree's top elements are in their host's
// box and a slotted element in its slot's (a slot, display: contents,
// makes no box of its own), so blocks there fill them as any block does.
// wavesurfer.js sizes its waveform's canvases by the clientWidth of a
// wrapper in its shadow tree, which read 0, so it drew none.
TEST_F(ElementGeometryTest, BlocksInAShadowTreeFillTheirHostAndSlot) {
  const std::string build =
      "const host = document.createElement('div');"
      "host.style.cssText = 'width: 400px; height: 200px; padding: 5px';"
      "host.innerHTML = \"<div id=light></div><p id=unslotted slot=none></p>\";"
      "const root = host.attachShadow({mode: 'closed'});"
      "root.innerHTML = \"<div id=top><div style='padding: 0 10px'><div id=inner></div></div></div>"
      "<div id=half style='height: 50%'></div>"
      "<div style='width: 300px'><slot></slot></div>\";"
      "let deep = root.appendChild(document.createElement('div'));"
      "for (let i = 0; i < 20; ++i) {"
      "  deep = deep.appendChild(document.createElement('div')); deep.style.display = 'contents'; }"
      "deep = deep.appendChild(document.createElement('div'));"
      "document.body.append(host);"
      "window.shadowed = id => root.getElementById(id);"
      "window.deepest = deep;";
  ASSERT_EQ(site_.EvaluateString("(() => {" + build + " return 'built'; })()"), "built");
  const ExpressionCase kCases[] = {
      {"[shadowed('top').offsetWidth, shadowed('top').clientWidth].join()", "400,400"},
      {"shadowed('inner').clientWidth", "380"},
      {"Math.round(shadowed('top').getBoundingClientRect().width)", "400"},
      {"shadowed('half').offsetHeight", "100"},
      {"$('light').offsetWidth", "300"},
      // Not assigned to a slot, it is not rendered.
      {"$('unslotted').offsetWidth", "0"},
      // Past sixteen boxless ancestors in a row there is no box above.
      {"deepest.offsetWidth", "0"},
  };
  ExpectEachExpression(site_, kGeometryPrelude, kCases);
}

// A percentage height is of the containing block's height where that is
// known (a height in px, a chain of percentages up to one, the viewport's
// for the root), auto otherwise; a replaced element's percentage sizes are
// of its containing block's too, and given one size it keeps its own ratio
// for the other (a canvas's bitmap, 300x150 by default). vis-network sizes
// its canvas 100% of a frame 100% of the page's container and draws at the
// size it reads back.
TEST_F(ElementGeometryTest, PercentagesOfAKnownHeightAndReplacedElementsRatios) {
  ASSERT_TRUE(site_.Commit(
      "<!DOCTYPE html><body><div id=box style='width: 400px; height: 300px'>"
      "<div id=frame style='position: relative; width: 100%; height: 100%'>"
      "<canvas id=full style='position: relative; width: 100%; height: 100%'></canvas></div></div>"
      "<div id=small style='width: 200px; height: 100px; padding: 7px'>"
      "<canvas id=half style='width: 50%; height: 50%'></canvas>"
      "<canvas id=wide style='width: 120px'></canvas>"
      "<canvas id=tall width=100 height=50 style='height: 20px'></canvas>"
      "<div id=nested style='height: 40%; box-sizing: border-box; padding: 5px'>"
      "<div id=inner style='height: 50%'></div></div></div>"
      "<div id=auto><div id=orphan style='height: 50%'></div>"
      "<canvas id=free style='width: 50%'></canvas></div>"
      "<div id=placed style='position: absolute; height: 50%'></div>"
      "<span><canvas id=inline style='width: 50%'></canvas></span></body>"));
  const ExpressionCase kCases[] = {
      {"[$('frame').offsetWidth, $('frame').offsetHeight].join()", "400,300"},
      {"[$('full').clientWidth, $('full').clientHeight].join()", "400,300"},
      // Of the content box, not the padding box.
      {"[$('half').offsetWidth, $('half').offsetHeight].join()", "100,50"},
      {"[$('wide').offsetWidth, $('wide').offsetHeight].join()", "120,60"},
      {"[$('tall').offsetWidth, $('tall').offsetHeight].join()", "40,20"},
      // 40 px of a border box; the inner half of what its padding leaves.
      {"[$('nested').offsetHeight, $('inner').offsetHeight].join()", "40,15"},
      // Of an auto height, and of a containing block that is not the parent: auto (the
      // placed box is its line's height). The canvas's width is of the body's content
      // box, its height kept in ratio.
      {"[$('orphan').offsetHeight, $('placed').offsetHeight < 50].join()", "0,true"},
      {"[$('free').offsetWidth, $('free').offsetHeight].join()", "600,300"},
      // In an inline parent the containing block is not known: its own size.
      {"[$('inline').offsetWidth, $('inline').offsetHeight].join()", "300,150"},
      {"(() => { document.documentElement.style.height = '50%';"
       "  document.body.style.height = '100%'; return document.body.offsetHeight; })()",
       "400"},
  };
  ExpectEachExpression(site_, kGeometryPrelude, kCases);
}

// A replaced element made a block keeps its own size (a block-level
// replaced element's auto width is its own, not its containing block's):
// Chart.js and others make their canvases blocks.
TEST_F(ElementGeometryTest, AReplacedElementIsItsOwnSizeWhateverItsDisplay) {
  ASSERT_TRUE(site_.Commit(
      "<!DOCTYPE html><body><div style='width: 400px'>"
      "<canvas id=plain style='display: block'></canvas>"
      "<canvas id=bitmap width=100 height=50 style='display: block; width: 200px'></canvas>"
      "<svg id=svg width=120 height=60 style='display: block'></svg>"
      "<img id=img width=30 height=20 style='display: flex'>"
      "<canvas id=contents style='display: contents'></canvas>"
      "<div id=block></div></div></body>"));
  const ExpressionCase kCases[] = {
      {"[$('plain').offsetWidth, $('plain').offsetHeight].join()", "300,150"},
      {"[$('bitmap').clientWidth, $('bitmap').clientHeight].join()", "200,100"},
      {"(() => { const b = $('svg').getBoundingClientRect(); return [b.width, b.height].join(); })()",
       "120,60"},
      {"[$('img').offsetWidth, $('img').offsetHeight].join()", "30,20"},
      {"[$('contents').offsetWidth, $('contents').getClientRects().length].join()", "0,0"},
      {"$('block').offsetWidth", "400"},
  };
  ExpectEachExpression(site_, kGeometryPrelude, kCases);
}

// The scrolling element's client box is the viewport: the root's in a
// standards document, the body's in quirks mode (no scroll bar is drawn,
// so innerWidth less it is 0, which scroll locks reserve as the bar's
// width). Every other element, and a document of no frame, answers its own.
TEST_F(ElementGeometryTest, TheScrollingElementsClientBoxIsTheViewport) {
  const ExpressionCase kCases[] = {
      {"[document.documentElement.clientWidth, document.documentElement.clientHeight].join()",
       "1200,800"},
      {"[innerWidth - document.documentElement.clientWidth,"
       " innerHeight - document.documentElement.clientHeight].join()",
       "0,0"},
      // The body and the root fill the viewport's width (their heights
      // are their content's, never laid out).
      {"[document.body.clientWidth, document.body.clientHeight,"
       " document.documentElement.offsetWidth].join()",
       "1200,0,1200"},
      {"(() => { const d = document.implementation.createHTMLDocument('');"
       "  return [d.documentElement.clientWidth, d.body.clientWidth].join(); })()",
       "0,0"},
  };
  ExpectEachExpression(site_, kGeometryPrelude, kCases);
  ASSERT_TRUE(site_.Commit("<body><p>quirks</p></body>"));
  EXPECT_EQ(Evaluate("[document.compatMode, document.body.clientWidth, document.body.clientHeight,"
                     " document.documentElement.clientWidth].join()"),
            "BackCompat,1200,800,1200");
}

// A page that replaces the builtins the rectangles are made with still
// gets them whole.
TEST_F(ElementGeometryTest, ReplacedBuiltinsDoNotReachTheRectangles) {
  const ExpressionCase kCases[] = {
      {"(() => { const made = window.DOMRect; window.DOMRect = function() { return {}; };"
       "  Object.defineProperty(Array.prototype, 0, {set() { throw 1; }, configurable: true});"
       "  try { const list = $('block').getClientRects();"
       "    return [list.length, list[0] instanceof made,"
       "            $('block').getBoundingClientRect() instanceof made].join(); }"
       "  finally { delete Array.prototype[0]; window.DOMRect = made; } })()",
       "1,true,true"},
  };
  ExpectEachExpression(site_, kGeometryPrelude, kCases);
}

}  // namespace
}  // namespace content
