// SVG's geometry members and Path2D in a page, through the frame's real
// objects: getBBox, getCTM and getScreenCTM, the lengths and hit tests of
// the geometry elements, the SVGSVGElement factories, and Path2D drawn,
// clipped and hit-tested on a canvas. jsdom has none of these, so the
// expected values are worked out by hand (in the comments beside them).
#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// Helpers the expressions share: a rectangle, a matrix and a point as
// numbers rounded to 2 places, a call's exception name.
constexpr char kPrelude[] =
    "const $ = id => document.getElementById(id);"
    "const n = v => Math.round(v * 100) / 100;"
    "const box = r => [r.x, r.y, r.width, r.height].map(n).join();"
    "const matrix = m => [m.a, m.b, m.c, m.d, m.e, m.f].map(n).join();"
    "const point = p => [p.x, p.y].map(n).join();"
    "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };";

class SvgGeometryTest : public testing::Test {
 protected:
  base::test::TaskEnvironment env_;
};

TEST_F(SvgGeometryTest, ElementsMeasureTheirGeometryAsSvgDefinesIt) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  mojom::FrameLoadReportPtr report = site.Commit(R"html(<!DOCTYPE html><body>
    <svg id=s width=200 height=100 viewBox="0 0 400 200">
      <g id=g transform="translate(10,20)">
        <rect id=r x=10 y=10 width=30 height=20 />
        <circle id=c cx=100 cy=50 r=25 transform="scale(2)" />
      </g>
      <ellipse id=e cx=50 cy=60 rx=20 ry=10 />
      <line id=l x1=0 y1=0 x2=30 y2=40 />
      <polyline id=pl points="0,0 30,0 30,40" />
      <polygon id=pg points="0,0 30,0 30,40" />
      <path id=p d="M0 50 A50 50 0 0 1 100 50" />
      <path id=bad d="M0 0 L10 10 L20" />
      <path id=empty />
      <text id=t x=10 y=50 font-size=20>abcd</text>
      <g id=hidden><rect width=5 height=5 display=none /></g>
      <svg id=inner x=5 y=7><rect id=ir width=1 height=1 /></svg>
    </svg>
    <svg><text id=tc font-size=10>ab<tspan id=ts font-size=20>cd</tspan>&#x1F600;</text><text id=te></text></svg>)html");
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->console_errors.empty()) << report->console_errors.front();
  const ExpressionCase kCases[] = {
      // Boxes in the element's own user space: its own transform is not
      // its box's; a group's is the union of its children's through
      // theirs (the circle's 75..125 square doubled to 150..250).
      {"box($('r').getBBox())", "10,10,30,20"},
      {"box($('c').getBBox())", "75,25,50,50"},
      {"box($('g').getBBox())", "10,10,240,140"},
      {"box($('e').getBBox())", "30,50,40,20"},
      {"box($('l').getBBox())", "0,0,30,40"},
      {"box($('pg').getBBox())", "0,0,30,40"},
      // The half circle over (50, 50) rises to y = 0.
      {"box($('p').getBBox())", "0,0,100,50"},
      // Path data is drawn up to its first error.
      {"box($('bad').getBBox())", "0,0,10,10"},
      {"box($('empty').getBBox())", "0,0,0,0"},
      {"box($('hidden').getBBox())", "0,0,0,0"},
      // Text from its font size: 4 characters of 0.6 * 20, the baseline
      // 0.8 * 20 below the top.
      {"box($('t').getBBox())", "10,34,48,20"},
      // A text's advance as its box has it: 0.6 of the font size a code
      // point; characters are UTF-16 code units, so the emoji is two, and
      // its second adds nothing. The tspan's own font size is its own.
      {"n($('t').getComputedTextLength())", "48"},
      {"[$('tc').getNumberOfChars(), $('ts').getNumberOfChars(), $('te').getNumberOfChars()].join()",
       "6,2,0"},
      {"n($('tc').getComputedTextLength())", "30"},
      {"n($('ts').getComputedTextLength())", "24"},
      {"n($('te').getComputedTextLength())", "0"},
      // No substring lengths over an estimate (see dom.idl).
      {"'getSubStringLength' in $('tc')", "false"},
      {"run(() => SVGTextContentElement.prototype.getComputedTextLength.call($('r')))",
       "throw:TypeError"},
      {"box($('r').getBBox({fill: true, stroke: true}))", "10,10,30,20"},
      {"$('r').getBBox() instanceof DOMRect", "true"},
      // Lengths: 3-4-5 triangles and a half circle of radius 50.
      {"n($('l').getTotalLength())", "50"},
      {"n($('pl').getTotalLength())", "70"},
      {"n($('pg').getTotalLength())", "120"},
      {"n($('p').getTotalLength())", "157.08"},
      {"n($('r').getTotalLength())", "100"},
      // A circle of radius 25: 2 pi 25.
      {"n($('c').getTotalLength())", "157.08"},
      // Exactly, as the float getTotalLength returns (anime.js draws a
      // circle's dash from it); an ellipse of radii 20 and 10 within a
      // float's step of its perimeter, 96.8845; the arc's length true to
      // a part in 10^5 (its curves are cubic; flattened chords came out
      // shorter).
      {"$('c').getTotalLength() === Math.fround(2 * Math.PI * 25)", "true"},
      {"Math.abs($('e').getTotalLength() - 96.88448) < 1e-4", "true"},
      {"Math.abs($('p').getTotalLength() - 50 * Math.PI) < 1e-3", "true"},
      {"point($('l').getPointAtLength(25))", "15,20"},
      {"point($('l').getPointAtLength(-5))", "0,0"},
      {"point($('l').getPointAtLength(1e9))", "30,40"},
      // A quarter of the half circle: its top.
      {"point($('p').getPointAtLength(Math.PI * 25))", "50,0"},
      // A circle starts at its rightmost point and turns clockwise.
      {"point($('c').getPointAtLength(0))", "125,50"},
      {"point($('c').getPointAtLength(Math.PI * 25 / 2))", "100,75"},
      {"point($('empty').getPointAtLength(3))", "0,0"},
      // Hit tests in user space, a stroke of the default width 1.
      {"$('c').isPointInFill({x: 100, y: 50})", "true"},
      {"$('c').isPointInFill(new DOMPoint(76, 26))", "false"},
      {"$('pg').isPointInFill({x: 25, y: 5})", "true"},
      {"$('pg').isPointInFill({x: 5, y: 25})", "false"},
      {"$('l').isPointInStroke({x: 15, y: 20})", "true"},
      // 2 below the line is 1.2 from it.
      {"$('l').isPointInStroke({x: 15, y: 22})", "false"},
      {"$('r').isPointInFill()", "false"},
      // The viewBox halves everything (400 by 200 into 200 by 100); the
      // group moves by (10, 20), the circle doubles.
      {"matrix($('r').getCTM())", "0.5,0,0,0.5,5,10"},
      {"matrix($('c').getCTM())", "1,0,0,1,5,10"},
      {"matrix($('s').getCTM())", "0.5,0,0,0.5,0,0"},
      // Inside the inner svg: to its viewport, then on through the outer
      // one's to the page (the outer svg at 0, 0).
      {"matrix($('ir').getCTM())", "1,0,0,1,5,7"},
      {"matrix($('ir').getScreenCTM())", "0.5,0,0,0.5,2.5,3.5"},
      {"$('r').getCTM() instanceof DOMMatrix", "true"},
      // On the page an element's client rectangle is its box through its
      // screen CTM (SVG.js and tooltips place things by it): the rect's
      // halved and moved by the group and the viewBox, the circle's
      // doubled first, the text's halved; the outermost svg is its own
      // replaced box, and what is not drawn has none.
      {"box($('r').getBoundingClientRect())", "10,15,15,10"},
      {"box($('c').getBoundingClientRect())", "80,35,50,50"},
      {"box($('g').getBoundingClientRect())", "10,15,120,70"},
      {"box($('t').getBoundingClientRect())", "5,17,24,10"},
      {"box($('s').getBoundingClientRect())", "0,0,200,100"},
      {"box($('r').getClientRects()[0])", "10,15,15,10"},
      {"[$('hidden').getClientRects().length, box($('hidden').getBoundingClientRect()),"
       " box($('empty').getBoundingClientRect())].join('|')",
       "0|0,0,0,0|0,0,0,0"},
      // The factories.
      {"box($('s').createSVGRect())", "0,0,0,0"},
      {"$('s').createSVGRect() instanceof DOMRect", "true"},
      {"point($('s').createSVGPoint())", "0,0"},
      {"matrix($('s').createSVGMatrix())", "1,0,0,1,0,0"},
      {"$('s').createSVGRect() === $('s').createSVGRect()", "false"},
      // Leaflet's test for SVG rendering.
      {"!!document.createElementNS('http://www.w3.org/2000/svg', 'svg').createSVGRect", "true"},
      // A page's DOMRect does not change the results.
      {"(() => { const real = DOMRect; window.DOMRect = function () { return {x: 9}; };"
       " const r = box($('r').getBBox()); window.DOMRect = real; return r; })()",
       "10,10,30,20"},
      // `this` and the arguments are checked.
      {"run(() => SVGGraphicsElement.prototype.getBBox.call(document.body))", "throw:TypeError"},
      {"run(() => SVGGeometryElement.prototype.getTotalLength.call($('g')))", "throw:TypeError"},
      {"run(() => $('l').getPointAtLength())", "throw:TypeError"},
      {"run(() => $('l').getPointAtLength(NaN))", "throw:TypeError"},
      {"run(() => $('l').isPointInFill(5))", "throw:TypeError"},
      {"run(() => $('r').getBBox(5))", "throw:TypeError"},
      {"run(() => SVGSVGElement.prototype.createSVGRect.call($('g')))", "throw:TypeError"},
  };
  ExpectEachExpression(site, kPrelude, kCases);
}

// SVG's other elements have their interfaces (pages test them with
// instanceof): made by createElementNS or parsed (the parser keeps their
// mixed-case names), each with its parents; an HTML element of one of
// their names is an unknown one. A foreignObject's and an image's box is
// their viewport; an image's href and lengths and a clipPath's units are
// live over their attributes.
TEST_F(SvgGeometryTest, SvgElementsHaveTheirInterfaces) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  mojom::FrameLoadReportPtr report = site.Commit(R"html(<!DOCTYPE html><body>
    <svg id=s><defs><clipPath id=clip><rect width=5 height=5 /></clipPath>
      <linearGradient id=lg><stop offset=0 /></linearGradient></defs>
      <g id=g transform="translate(10,0)">
        <foreignObject id=fo x=5 y=6 width=20 height=10><div>html</div></foreignObject>
        <image id=im xlink:href="/a.png" x=1 width=4 height=3 />
        <image id=empty />
      </g>
      <text><textPath id=tp>along</textPath></text>
    </svg>)html");
  ASSERT_TRUE(report);
  const ExpressionCase kCases[] = {
      {"['foreignObject', 'image', 'clipPath', 'mask', 'marker', 'pattern', 'linearGradient',"
       " 'radialGradient', 'stop', 'filter', 'symbol', 'switch', 'desc', 'metadata', 'textPath']"
       ".map(tag => document.createElementNS('http://www.w3.org/2000/svg', tag))"
       ".map(e => Object.prototype.toString.call(e).slice(8, -1)).join()",
       "SVGForeignObjectElement,SVGImageElement,SVGClipPathElement,SVGMaskElement,"
       "SVGMarkerElement,SVGPatternElement,SVGLinearGradientElement,SVGRadialGradientElement,"
       "SVGStopElement,SVGFilterElement,SVGSymbolElement,SVGSwitchElement,SVGDescElement,"
       "SVGMetadataElement,SVGTextPathElement"},
      {"[$('clip').constructor.name, $('lg').constructor.name, $('fo').constructor.name,"
       " $('tp').constructor.name].join()",
       "SVGClipPathElement,SVGLinearGradientElement,SVGForeignObjectElement,SVGTextPathElement"},
      {"[$('fo') instanceof SVGGraphicsElement, $('im') instanceof SVGGraphicsElement,"
       " $('clip') instanceof SVGGraphicsElement, $('lg') instanceof SVGGradientElement,"
       " $('tp') instanceof SVGTextContentElement,"
       " Object.getPrototypeOf(SVGRadialGradientElement.prototype) === SVGGradientElement.prototype"
       "].join()",
       "true,true,false,true,true,true"},
      {"[document.createElement('image'), document.createElement('clipPath')]"
       ".map(e => e.constructor.name).join()",
       "HTMLUnknownElement,HTMLUnknownElement"},
      // Their viewports, in their own user space and through the group.
      {"box($('fo').getBBox())", "5,6,20,10"},
      {"box($('g').getBBox())", "1,0,24,16"},
      {"box($('empty').getBBox())", "0,0,0,0"},
      {"box($('fo').getBoundingClientRect())", "15,6,20,10"},
      {"[$('im').href.baseVal, $('im').x.baseVal.value, $('im').height.baseVal.value,"
       " $('fo').width.baseVal.value].join()",
       "/a.png,1,3,20"},
      {"(() => { $('im').href.baseVal = '/b.png'; return $('im').getAttribute('xlink:href'); })()",
       "/b.png"},
      {"(() => { const before = $('clip').clipPathUnits.baseVal;"
       " $('clip').setAttribute('clipPathUnits', 'objectBoundingBox');"
       " return [before, $('clip').clipPathUnits.baseVal].join(); })()",
       "1,2"},
      {"run(() => Object.getOwnPropertyDescriptor(SVGImageElement.prototype, 'href').get"
       ".call($('fo')))",
       "throw:TypeError"},
  };
  ExpectEachExpression(site, kPrelude, kCases);
}

// The animated values an element hands out, live over its attributes in
// both directions, and the value types the factories make. jsdom has only
// SVGAnimatedString, SVGNumber and SVGStringList of these, so the expected
// values are worked out by hand.
TEST_F(SvgGeometryTest, AnimatedValuesAreLiveOverTheirAttributes) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  mojom::FrameLoadReportPtr report = site.Commit(R"html(<!DOCTYPE html><body>
    <svg id=s width=200 height=100 viewBox="0 0 400 200" preserveAspectRatio="xMinYMax slice">
      <rect id=r x=10 y=2cm width=50% height=1in class="a b" transform="translate(10,20) rotate(90 5 5)" />
      <circle id=c cx=5 cy=5 r=10% pathLength=100 />
      <line id=l x1=1 y1=2 x2=3em y2=bad />
      <text id=t lengthAdjust=spacingAndGlyphs>x</text>
      <use id=u xlink:href="#r" />
      <g id=g transform="scale(2) oops(1)"></g>
    </svg>)html");
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->console_errors.empty()) << report->console_errors.front();
  const std::string prelude = std::string(kPrelude) +
                              "const len = l => [l.unitType, n(l.valueInSpecifiedUnits), n(l.value),"
                              " l.valueAsString].join();"
                              "const item = t => t.type + ':' + matrix(t.matrix) + ':' + n(t.angle);"
                              "const items = l => Array.from({length: l.numberOfItems}, (_, i) => item(l.getItem(i))).join(' ');"
                              "const attr = (id, name) => $(id).getAttribute(name);";
  const ExpressionCase kCases[] = {
      // Lengths in their units; percentages of the svg's 200 by 100 (a
      // radius's of their diagonal over the square root of 2: 158.11), an
      // inch of 96, a centimetre of 96 / 2.54.
      {"len($('r').x.baseVal)", "1,10,10,10"},
      {"len($('r').y.baseVal)", "6,2,75.59,2cm"},
      {"len($('r').width.baseVal)", "2,50,100,50%"},
      {"len($('r').height.baseVal)", "8,1,96,1in"},
      {"len($('c').r.baseVal)", "2,10,15.81,10%"},
      {"len($('l').x2.baseVal)", "3,3,48,3em"},
      // An attribute that is no length reads as its initial value; an
      // svg's absent size is 100%.
      {"len($('l').y2.baseVal)", "1,0,0,0"},
      {"len($('r').rx.baseVal)", "1,0,0,0"},
      {"len(document.createElementNS('http://www.w3.org/2000/svg', 'svg').width.baseVal)",
       "2,100,300,100%"},
      {"$('r').x.baseVal === $('r').x.baseVal && $('r').x === $('r').x", "true"},
      {"$('r').x.baseVal instanceof SVGLength && $('r').x instanceof SVGAnimatedLength", "true"},
      // Writing a length writes its attribute; setting value writes user
      // units.
      {"(() => { $('r').x.baseVal.value = 25; return attr('r', 'x') + ' ' + $('r').x.animVal.value; })()",
       "25 25"},
      {"(() => { $('r').y.baseVal.convertToSpecifiedUnits(SVGLength.SVG_LENGTHTYPE_MM); return attr('r', 'y'); })()",
       "20mm"},
      {"(() => { $('r').width.baseVal.newValueSpecifiedUnits(9, 36); return [attr('r', 'width'), $('r').width.baseVal.value].join(); })()",
       "36pt,48"},
      {"(() => { $('r').height.baseVal.valueAsString = '2.5px'; return len($('r').height.baseVal); })()",
       "5,2.5,2.5,2.5px"},
      // And the reverse: a new attribute is the value's at once.
      {"(() => { const w = $('r').width.baseVal; $('r').setAttribute('width', '25%'); return n(w.value); })()",
       "50"},
      {"run(() => { $('r').x.baseVal.valueAsString = '5 px'; })", "throw:SyntaxError"},
      {"run(() => $('r').x.baseVal.newValueSpecifiedUnits(11, 1))", "throw:NotSupportedError"},
      {"run(() => $('r').x.baseVal.convertToSpecifiedUnits(0))", "throw:NotSupportedError"},
      {"run(() => { $('r').x.animVal.value = 1; })", "throw:NoModificationAllowedError"},
      {"run(() => { $('r').x.baseVal.value = NaN; })", "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(SVGLength.prototype, 'value').get.call({}))",
       "throw:TypeError"},
      {"[SVGLength.SVG_LENGTHTYPE_PC, SVGAngle.SVG_ANGLETYPE_GRAD, SVGTransform.SVG_TRANSFORM_SKEWY,"
       " SVGPreserveAspectRatio.SVG_MEETORSLICE_SLICE].join()",
       "10,4,6,2"},
      // A transform attribute's items: rotate(90) about (5, 5) is the
      // matrix 0 1 -1 0 10 0.
      {"items($('r').transform.baseVal)", "2:1,0,0,1,10,20:0 4:0,1,-1,0,10,0:90"},
      {"items($('g').transform.baseVal)", ""},
      {"(() => { const l = $('r').transform.baseVal; l.getItem(0).setScale(2, 3);"
       " return attr('r', 'transform'); })()",
       "scale(2 3) rotate(90 5 5)"},
      {"(() => { const l = $('r').transform.baseVal; const t = l.consolidate();"
       " return [attr('r', 'transform'), l.numberOfItems, t === l.getItem(0)].join(); })()",
       "matrix(0 3 -2 0 20 0),1,true"},
      {"(() => { const l = $('r').transform.baseVal; const t = $('s').createSVGTransform(); t.setTranslate(1, 2);"
       " l.insertItemBefore(t, 0); l.appendItem(l.getItem(0)); return [attr('r', 'transform'), l.getItem(0) === t].join(); })()",
       "translate(1 2) matrix(0 3 -2 0 20 0) translate(1 2),true"},
      {"(() => { const l = $('r').transform.baseVal; const t = l.removeItem(1); t.setSkewX(45);"
       " return [attr('r', 'transform'), item(t)].join(' / '); })()",
       "translate(1 2) translate(1 2) / 5:1,0,1,1,0,0:45"},
      // The attribute changed by hand: the items held are updated in place.
      {"(() => { const t = $('r').transform.baseVal.getItem(0); $('r').setAttribute('transform', 'rotate(30) skewY(10)');"
       " return [item(t), $('r').transform.baseVal.length].join(' / '); })()",
       "4:0.87,0.5,-0.5,0.87,0,0:30 / 2"},
      // A change made through an item's matrix is the item's at its next use.
      {"(() => { const l = $('r').transform.baseVal; l.getItem(1).matrix.e = 7; const type = l.getItem(1).type;"
       " return [type, attr('r', 'transform')].join(' '); })()",
       "1 rotate(30) matrix(1 0.17632698 0 1 7 0)"},
      {"(() => { const t = $('s').createSVGTransformFromMatrix({a: 2, d: 2, e: 4}); return item(t); })()",
       "1:2,0,0,2,4,0:0"},
      {"(() => { const l = $('r').transform.baseVal; l.clear(); return attr('r', 'transform') + ',' + l.consolidate(); })()",
       ",null"},
      {"run(() => $('r').transform.baseVal.getItem(0))", "throw:IndexSizeError"},
      {"run(() => $('r').transform.baseVal.appendItem({}))", "throw:TypeError"},
      {"run(() => $('r').transform.animVal.appendItem($('s').createSVGTransform()))",
       "throw:NoModificationAllowedError"},
      {"run(() => $('s').createSVGTransformFromMatrix({a: 1, m11: 2}))", "throw:TypeError"},
      // The viewBox as a DOMRect: read from the attribute, writing it back.
      {"box($('s').viewBox.baseVal)", "0,0,400,200"},
      {"(() => { const v = $('s').viewBox.baseVal; v.width = 800; return [attr('s', 'viewBox'), box($('s').viewBox.animVal)].join(' / '); })()",
       "0 0 800 200 / 0,0,800,200"},
      {"(() => { const v = $('s').viewBox.baseVal; $('s').setAttribute('viewBox', '1,2 3 4'); return box(v); })()",
       "1,2,3,4"},
      {"(() => { $('s').setAttribute('viewBox', '0 0 -1 4'); return box($('s').viewBox.baseVal); })()",
       "0,0,0,0"},
      // Written back as floats, each shortest; read back as floats.
      {"(() => { const v = $('s').viewBox.baseVal; v.x = 0.1; v.y = 1e-7;"
       " return [attr('s', 'viewBox'), v.x].join(' / '); })()",
       "0.1 1e-7 0 0 / 0.10000000149011612"},
      {"(() => { const v = $('s').viewBox.baseVal; v.width = 1e39;"
       " return [attr('s', 'viewBox'), box(v)].join(' / '); })()",
       "0.1 1e-7 Infinity 0 / 0,0,0,0"},
      {"(() => { $('s').setAttribute('viewBox', ' 0.1,1e-7 , 5 6 '); const v = $('s').viewBox.baseVal;"
       " v.width = 7; return [attr('s', 'viewBox'), v.x, v.y].join(' / '); })()",
       "0.1 1e-7 7 6 / 0.10000000149011612 / 1.0000000116860974e-7"},
      {"(() => { for (const text of ['1 2 3', '1 2 3 4 5', '1,,2 3 4', '1 2 3 4x', '1 2 -3 4']) {"
       " $('s').setAttribute('viewBox', text); if (box($('s').viewBox.animVal) !== '0,0,0,0') return text; }"
       " return 'all refused'; })()",
       "all refused"},
      // The animVal is read-only, and the viewBox's rectangles check `this`.
      {"run(() => { 'use strict'; $('s').viewBox.animVal.x = 5; })", "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(DOMRect.prototype, 'x').set.call($('s').viewBox.animVal, 1))",
       "throw:TypeError"},
      {"(() => { $('s').setAttribute('viewBox', '0 0 400 200'); return box($('s').viewBox.baseVal); })()",
       "0,0,400,200"},
      {"$('s').viewBox.baseVal instanceof DOMRect && SVGRect === DOMRect && SVGPoint === DOMPoint"
       " && SVGMatrix === DOMMatrix",
       "true"},
      // preserveAspectRatio's numbers.
      {"[$('s').preserveAspectRatio.baseVal.align, $('s').preserveAspectRatio.baseVal.meetOrSlice].join()",
       "8,2"},
      {"(() => { $('s').preserveAspectRatio.baseVal.meetOrSlice = 1; return attr('s', 'preserveAspectRatio'); })()",
       "xMinYMax meet"},
      {"run(() => { $('s').preserveAspectRatio.baseVal.align = 11; })", "throw:TypeError"},
      // Numbers, strings and enumerations.
      {"(() => { const p = $('c').pathLength; const before = p.baseVal; p.baseVal = 2.5;"
       " return [before, attr('c', 'pathLength'), p.animVal].join(); })()",
       "100,2.5,2.5"},
      {"(() => { const c = $('r').className; const before = c.baseVal; c.baseVal = 'z';"
       " return [before, attr('r', 'class'), c instanceof SVGAnimatedString].join(); })()",
       "a b,z,true"},
      {"(() => { const h = $('u').href; const before = h.baseVal; h.baseVal = '#c';"
       " return [before, attr('u', 'xlink:href'), attr('u', 'href')].join(); })()",
       "#r,#c,"},
      {"(() => { const e = $('t').lengthAdjust; const before = e.baseVal; e.baseVal = 1;"
       " return [before, attr('t', 'lengthAdjust')].join(); })()",
       "2,spacing"},
      {"run(() => { $('t').lengthAdjust.baseVal = 0; })", "throw:TypeError"},
      // The factories' values.
      {"(() => { const a = $('s').createSVGAngle(); a.valueAsString = '1rad';"
       " const before = n(a.value); a.convertToSpecifiedUnits(SVGAngle.SVG_ANGLETYPE_GRAD);"
       " return [before, a.valueAsString, a.unitType].join(); })()",
       "57.3,63.661976grad,4"},
      {"run(() => { $('s').createSVGAngle().valueAsString = '1turn'; })", "throw:SyntaxError"},
      {"(() => { const l = $('s').createSVGLength(); l.newValueSpecifiedUnits(8, 2); return len(l); })()",
       "8,2,192,2in"},
      {"run(() => SVGSVGElement.prototype.createSVGLength.call($('r')))", "throw:TypeError"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

TEST_F(SvgGeometryTest, GeometryOfADeepTreeIsMeasuredWithoutRecursion) {
  script::ScriptBudget budget;
  budget.run_time_limit = std::chrono::milliseconds(20000);
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><svg id=s></svg>"));
  // 20000 nested groups (deeper than a walk by recursion could go on the
  // renderer's stack), each moved by 1: the rectangle deepest down is
  // 20000 to the right, in the box and the matrix.
  EXPECT_EQ(site.EvaluateString(
                "(() => { const ns = 'http://www.w3.org/2000/svg'; let at = document.getElementById('s');"
                " for (let i = 0; i < 20000; ++i) { const g = document.createElementNS(ns, 'g');"
                "   g.setAttribute('transform', 'translate(1)'); at.appendChild(g); at = g; }"
                " const r = document.createElementNS(ns, 'rect'); r.setAttribute('width', 2);"
                " r.setAttribute('height', 3); at.appendChild(r);"
                " const b = document.getElementById('s').getBBox();"
                " return [b.x, b.width, b.height, r.getScreenCTM().e].join(); })()"),
            "20000,2,3,20000");
}

TEST_F(SvgGeometryTest, Path2DDrawsClipsAndHitTestsOnTheCanvas) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><canvas id=c width=100 height=100></canvas>"));
  const std::string prelude = std::string(kPrelude) +
                              "const ctx = $('c').getContext('2d');"
                              "const pixel = (x, y) => Array.from(ctx.getImageData(x, y, 1, 1).data).join();"
                              "const triangle = new Path2D('M0 0 L10 0 L10 10 Z');";
  const ExpressionCase kCases[] = {
      {"[typeof Path2D, Path2D.length, new Path2D() instanceof Path2D,"
       " Object.prototype.toString.call(new Path2D())].join()",
       "function,0,true,[object Path2D]"},
      // The triangle is the half below y = x.
      {"[ctx.isPointInPath(triangle, 5, 2), ctx.isPointInPath(triangle, 2, 5)].join()",
       "true,false"},
      // Data with an error draws what came before it.
      {"ctx.isPointInPath(new Path2D('M0 0 H20 V20 H0 Z L'), 15, 15)", "true"},
      {"ctx.isPointInPath(new Path2D('L0 0 H20 V20 H0 Z'), 15, 15)", "false"},
      // A copy is its own path.
      {"(() => { const p = new Path2D(); p.rect(0, 0, 10, 10); const q = new Path2D(p);"
       " p.rect(50, 50, 10, 10); return [ctx.isPointInPath(q, 55, 55), ctx.isPointInPath(p, 55, 55)].join(); })()",
       "false,true"},
      // addPath through a matrix moves its copy; the matrix's names are
      // checked as the context's setTransform checks them.
      {"(() => { const p = new Path2D(); p.addPath(triangle, {e: 100, f: 0});"
       " return [ctx.isPointInPath(p, 105, 2), ctx.isPointInPath(p, 5, 2)].join(); })()",
       "true,false"},
      {"(() => { const p = new Path2D(); p.addPath(p); p.addPath(triangle, {a: 2}); "
       "return ctx.isPointInPath(p, 15, 2); })()",
       "true"},
      {"run(() => new Path2D().addPath(triangle, {a: 1, m11: 2}))", "throw:TypeError"},
      {"run(() => new Path2D().addPath({}))", "throw:TypeError"},
      // The path methods: non-finite numbers are ignored, negative radii
      // refused.
      {"(() => { const p = new Path2D(); p.moveTo(NaN, 0); p.rect(0, 0, Infinity, 5);"
       " return ctx.isPointInPath(p, 1, 1); })()",
       "false"},
      {"run(() => new Path2D().arc(0, 0, -1, 0, 1))", "throw:IndexSizeError"},
      {"run(() => new Path2D().ellipse(0, 0, 1, -1, 0, 0, 1))", "throw:IndexSizeError"},
      {"run(() => new Path2D().arcTo(0, 0, 1, 1, -2))", "throw:IndexSizeError"},
      {"run(() => new Path2D().roundRect(0, 0, 10, 10, [1, 2, 3, 4, 5]))", "throw:RangeError"},
      {"run(() => new Path2D().roundRect(0, 0, 10, 10, -1))", "throw:RangeError"},
      // A rounded square of corner 10 leaves its corners out; a negative
      // width flips it to the left.
      {"(() => { const p = new Path2D(); p.roundRect(0, 0, 40, 40, [10]);"
       " return [ctx.isPointInPath(p, 1, 1), ctx.isPointInPath(p, 20, 1), ctx.isPointInPath(p, 39, 20)].join(); })()",
       "false,true,true"},
      {"(() => { const p = new Path2D(); p.roundRect(40, 0, -40, 40, {x: 10, y: 10});"
       " return [ctx.isPointInPath(p, 1, 1), ctx.isPointInPath(p, 20, 20)].join(); })()",
       "false,true"},
      {"(() => { const p = new Path2D(); p.arc(50, 50, 10, 0, Math.PI * 2);"
       " return [ctx.isPointInPath(p, 50, 50), ctx.isPointInPath(p, 58, 58), ctx.isPointInStroke(p, 60, 50)].join(); })()",
       "true,false,true"},
      // Drawn with the context's state, the current path left as it was.
      {"(() => { ctx.fillStyle = 'rgb(255, 0, 0)'; ctx.beginPath(); ctx.rect(60, 0, 10, 10);"
       " ctx.fill(new Path2D('M10 10 h30 v30 h-30 z')); const inside = pixel(20, 20), outside = pixel(5, 5);"
       " ctx.fill(); return [inside, outside, pixel(65, 5), ctx.isPointInPath(65, 5)].join(' / '); })()",
       "255,0,0,255 / 0,0,0,0 / 255,0,0,255 / true"},
      {"(() => { ctx.strokeStyle = 'rgb(0, 0, 255)'; ctx.lineWidth = 4;"
       " ctx.stroke(new Path2D('M0 80 H100')); return pixel(50, 80); })()",
       "0,0,255,255"},
      // A clip by a Path2D: only its inside is painted.
      {"(() => { ctx.save(); ctx.clip(new Path2D('M50 50 h10 v10 h-10 z'));"
       " ctx.fillStyle = 'rgb(0, 255, 0)'; ctx.fillRect(0, 0, 100, 100); ctx.restore();"
       " return [pixel(55, 55), pixel(45, 55)].join(' / '); })()",
       "0,255,0,255 / 0,0,0,0"},
      {"run(() => ctx.fill(triangle, 'sideways'))", "throw:TypeError"},
      {"run(() => ctx.stroke({}))", "throw:TypeError"},
      {"run(() => Path2D.prototype.lineTo.call({}, 1, 2))", "throw:TypeError"},
      // A path's segments are bounded: past the bound a call adds nothing
      // and says so, however the path grows.
      {"(() => { const p = new Path2D(); let at = 0;"
       " try { for (; at < 300000; ++at) p.lineTo(at, 0); } catch (e) { return e.name + ' at ' + at; } })()",
       "QuotaExceededError at 262144"},
      {"run(() => { const p = new Path2D('M0 0 H1'); for (let i = 0; i < 20; ++i) p.addPath(p); })",
       "throw:QuotaExceededError"},
      {"run(() => Path2D())", "throw:TypeError"},
      // A subclass's paths are of the subclass.
      {"(() => { class P extends Path2D {} const p = new P('M0 0 H5 V5 Z');"
       " return [p instanceof P, ctx.isPointInPath(p, 4, 1)].join(); })()",
       "true,true"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

}  // namespace
}  // namespace content
