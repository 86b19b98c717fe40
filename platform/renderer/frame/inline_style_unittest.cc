// What a page's writes to an element's style keep: a declaration CSS would
// drop is dropped there (chart libraries write unitless sizes and count on
// it), a good one replaces the old, what the cascade does not know is left
// as written, and the rest reads back as the CSSOM serialises it.
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

TEST(InlineStyleTest, AWriteThatCssWouldDropLeavesTheStyleAsItWas) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><div id=d></div><svg id=s></svg>"));
  const std::string prelude =
      "const d = document.getElementById('d'), s = document.getElementById('s');"
      "const write = (el, text) => { el.style.cssText = text; return String(el.getAttribute('style')); };";
  const ExpressionCase kCases[] = {
      // Chartist sizes its svg with "width: 400; height: 200;".
      {"write(s, 'width: 400; height: 200;')", ""},
      {"write(d, 'color: red; width: 5; margin: 0 auto; opacity: 0.5; line-height: 2; z-index: 2')",
       "color: red; margin: 0px auto; opacity: 0.5; line-height: 2; z-index: 2;"},
      // Frappe Charts writes "stroke: undefined" when it has no colour.
      {"write(d, 'color: undefined; font-size: 12; top: 3; left: NaNpx; display: flex; "
       "margin: null')",
       "display: flex;"},
      // A refused declaration leaves the earlier one of its property.
      {"write(d, 'width: 10px; width: 400; color: red; color: undefined')",
       "width: 10px; color: red;"},
      // Newer colour functions and keywords the grammars do not read stand.
      {"write(d, 'color: oklch(70% 0.1 200); background-color: color-mix(in srgb, red 50%, "
       "blue); width: stretch')",
       "color: oklch(70% 0.1 200); background-color: color-mix(in srgb, red 50%, blue); width: "
       "stretch;"},
      // A colour of one word that is no colour is refused (pages test a
      // colour by writing it and reading it back); system colours stand.
      {"(d.style.cssText = '', d.style.color = 'nope', d.style.backgroundColor = 'canvas',"
       " d.style.borderTopColor = 'bluish', d.style.outlineColor = 'inherit',"
       " [d.style.color, d.style.backgroundColor, d.style.borderTopColor,"
       " d.style.outlineColor].join('|'))",
       "|canvas||inherit"},
      {"(d.style.cssText = '', d.style.color = 'red', d.style.color = 'redd', d.style.color)",
       "red"},
      // The font shorthand's weight stays the keyword written.
      {"(d.style.cssText = '', d.style.font = 'italic bold 12px serif', d.style.fontWeight)",
       "bold"},
      {"(d.style.cssText = '', d.style.width = '10px', d.style.width = undefined,"
       " d.style.setProperty('width', '400'), d.style.width)",
       "10px"},
      {"(d.style.cssText = '', d.style.left = 12, d.style.top = '0', [d.style.left, d.style.top,"
       " d.style.cssText].join('|'))",
       "|0px|top: 0px;"},
      // Unknown properties, vendor-prefixed values and var() are kept as
      // written (a keyword in lower case).
      {"write(d, '-webkit-user-select: none; display: -webkit-box; width: var(--W); "
       "height: inherit; color: RED')",
       "-webkit-user-select: none; display: -webkit-box; width: var(--W); height: inherit; color: "
       "red;"},
      // A value whose white space was escaped is refused, not trimmed to
      // an escape that would take the next declaration into it.
      {"(d.style.cssText = 'width: 1px', d.style.setProperty('color', 'red\\\\ '),"
       " d.style.setProperty('height', '2px'), d.getAttribute('style'))",
       "width: 1px; height: 2px;"},
      {"(d.style.cssText = '', d.style.setProperty('width', 'calc(100% - 2px)'),"
       " d.style.setProperty('transform', 'rotate(45deg)'), d.style.cssText)",
       "width: calc(100% - 2px); transform: rotate(45deg);"},
      // A script's object leaked into a length is refused wherever it
      // stands; brackets in strings, URLs and grid line names stand.
      {"(d.style.cssText = 'width: 100%', d.style.width = ({}) + 'px',"
       " d.style.setProperty('height', 'calc([object Object]px + 1px)'),"
       " d.style.cssText = d.style.cssText + '; margin: [object Object]',"
       " d.style.content = '\"[1]\"', d.style.backgroundImage = 'url(a[1].png)',"
       " d.style.gridTemplateColumns = '[a] 1fr [b] 2fr', d.getAttribute('style'))",
       "width: 100%; content: \"[1]\"; background-image: url(\"a[1].png\"); "
       "grid-template-columns: [a] 1fr [b] 2fr;"},
      // Touch libraries choose their path by whether style.touchAction is
      // there, and then write it.
      {"(d.style.cssText = '', d.style.touchAction = 'none',"
       " ['touchAction' in d.style, d.style.touchAction, d.getAttribute('style')].join('|'))",
       "true|none|touch-action: none;"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// Text given to an element's style itself is the declarations' text, as
// if given to style.cssText (UI libraries that build elements from
// property bags write `el.style = "..."` whenever the prototype's style
// has a setter, and fall back to the attribute only where it has none).
TEST(InlineStyleTest, TextGivenToTheStyleIsItsCssText) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><div id=d style='top: 1px'></div><svg id=s></svg>"));
  const std::string prelude =
      "const d = document.getElementById('d'), s = document.getElementById('s');"
      "const attr = (el) => String(el.getAttribute('style'));";
  const ExpressionCase kCases[] = {
      {"[HTMLElement, SVGElement].map(i => typeof Object.getOwnPropertyDescriptor(i.prototype,"
       " 'style').set).join()",
       "function,function"},
      {"(d.style = '--fade:0;color:red', [attr(d), d.style.color,"
       " d.style.getPropertyValue('--fade'), d.style.top].join('|'))",
       "--fade: 0; color: red;|red|0|"},
      // The old declarations are replaced, the object is the same one.
      {"((before) => (d.style = 'width: 5px', [attr(d), d.style === before].join('|')))(d.style)",
       "width: 5px;|true"},
      {"(() => { 'use strict'; s.style = 'fill: blue'; return attr(s) + '|' + s.style.fill; })()",
       "fill: blue;|blue"},
      // The value is converted as a string is.
      {"(d.style = {toString: () => 'opacity: 0.5'}, attr(d))", "opacity: 0.5;"},
      {"(d.style = '', attr(d))", ""},
  };
  ExpectEachExpression(site, prelude, kCases);
}

// The -webkit- names pages still write, and sniff for before they choose
// a path (NProgress moves its bar by margin-left where it finds no
// WebkitTransform), stand for their properties: under the dashed,
// WebkitX and webkitX names, in setProperty and the other named calls, in
// the style attribute and a sheet's rules, and in CSS.supports.
TEST(InlineStyleTest, WebkitAliasesStandForTheirProperties) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><style>.a { -webkit-transform: scale(2); "
                          "-webkit-backdrop-filter: none }</style><div id=d></div>"));
  const std::string prelude =
      "const d = document.getElementById('d'); d.removeAttribute('style');"
      "const attr = () => String(d.getAttribute('style'));";
  const ExpressionCase kCases[] = {
      {"['WebkitTransform', 'webkitTransform', '-webkit-transform', 'WebkitPerspective',"
       " 'webkitTransition', 'WebkitFlexGrow'].map(n => n in d.style).join()",
       "true,true,true,true,true,true"},
      // Only the aliases there are: no other engine's prefix, no prefixed
      // property without an unprefixed one here.
      {"['MozTransform', 'msTransform', 'WebkitBackdropFilter', 'webkitUserSelect',"
       " '-webkit-nosuch'].map(n => n in d.style).join()",
       "false,false,false,false,false"},
      {"(d.style.WebkitTransform = 'rotate(1deg)', [d.style.transform, d.style.webkitTransform,"
       " d.style['-webkit-transform'], attr()].join('|'))",
       "rotate(1deg)|rotate(1deg)|rotate(1deg)|transform: rotate(1deg);"},
      {"(d.style.transform = 'none', d.style.webkitTransform = '', attr())", ""},
      {"(d.style.setProperty('-WEBKIT-transition-duration', '2s', 'important'),"
       " [d.style.transitionDuration, d.style.getPropertyValue('-webkit-transition-duration'),"
       " d.style.getPropertyPriority('-webkit-transition-duration'), attr()].join('|'))",
       "2s|2s|important|transition-duration: 2s !important;"},
      {"(d.style.cssText = 'opacity: 1', d.style.setProperty('-webkit-box-shadow', 'none'),"
       " [d.style.removeProperty('-webkit-box-shadow'), attr()].join('|'))",
       "none|opacity: 1;"},
      // Written in the attribute, the alias is its property; a later
      // unprefixed declaration replaces it.
      {"(d.setAttribute('style', '-webkit-order: 2; -webkit-transform: none; transform: "
       "scale(3)'), [d.style.order, d.style.transform, d.style.length].join('|'))",
       "2|scale(3)|2"},
      // A write the grammar refuses is refused under the alias too.
      {"(d.style.cssText = '', d.style.webkitFlexBasis = '400', d.style.flexBasis)", ""},
      {"((s) => Array.from({length: s.length}, (_, i) => s.item(i)).join())"
       "(document.styleSheets[0].cssRules[0].style)",
       "transform,-webkit-backdrop-filter"},
      {"[CSS.supports('-webkit-transform', 'none'), CSS.supports('-webkit-transform: none'),"
       " CSS.supports('-webkit-nosuch', 'none')].join()",
       "true,true,false"},
  };
  ExpectEachExpression(site, prelude, kCases);
  // Every alias on the prototype is one the declarations know: set in the
  // attribute, it reads back under its property.
  EXPECT_EQ(site.EvaluateString(
                "(() => { const d = document.getElementById('d'); const wrong = [];"
                " const names = Object.getOwnPropertyNames(CSSStyleDeclaration.prototype)"
                "   .filter(n => n.startsWith('-webkit-'));"
                " for (const name of names) {"
                "   d.setAttribute('style', name + ': inherit');"
                "   if (d.style.getPropertyValue(name.slice(8)) !== 'inherit' ||"
                "       d.style[name] !== 'inherit') wrong.push(name);"
                " }"
                " return names.length + ' ' + wrong.join(); })()"),
            "43 ");
}

// How a value written to an element's style reads back, against jsdom's
// CSSStyleDeclaration (the cssstyle package it pins). Each case writes its
// declarations in order (setProperty, or the style attribute for
// "style"), then reads one property, the block's cssText and the style
// attribute. Where cssstyle is plainly not what browsers do, the value is
// a browser's, written here with the reason.
struct SerialisationCase {
  // [name, value] pairs, a script array's source.
  const char* writes;
  const char* read;
  // Null: jsdom's answer.
  const char* browser = nullptr;
  const char* why_not_jsdom = nullptr;
};
constexpr SerialisationCase kSerialisationCases[] = {
    // Colours in every notation: rgb()/rgba() for the functional and hex
    // forms, keywords in lower case.
    {"[['color', '#3dc763']]", "color"},
    {"[['color', '#3dc76380']]", "color"},
    {"[['color', '#AbC']]", "color"},
    {"[['color', 'RED']]", "color"},
    {"[['color', 'RGB(1,2,3)']]", "color"},
    {"[['color', 'rgba(1, 2, 3, 1)']]", "color"},
    {"[['color', 'rgb(1 2 3 / 50%)']]", "color"},
    {"[['color', 'hsl(120, 50%, 50%)']]", "color"},
    {"[['color', 'hsla(0, 100%, 50%, .25)']]", "color"},
    {"[['color', 'currentColor']]", "color"},
    {"[['background-color', 'Transparent']]", "background-color"},
    {"[['border-top-color', '#000']]", "border-top-color"},
    // Lengths and zero, numbers, keywords.
    {"[['width', '0']]", "width"},
    {"[['width', '10PX']]", "width"},
    {"[['width', '+1.50em']]", "width"},
    {"[['width', '5e1px']]", "width"},
    {"[['width', '.5em']]", "width"},
    {"[['width', 'AUTO']]", "width"},
    {"[['top', '-0px']]", "top"},
    {"[['left', '0%']]", "left"},
    {"[['font-size', '0']]", "font-size"},
    {"[['flex-basis', '0']]", "flex-basis"},
    {"[['min-width', '0']]", "min-width", "min-width: 0px;",
     "cssstyle has no min-width and keeps a bare zero; a browser reads a length"},
    {"[['line-height', '1.50']]", "line-height"},
    {"[['line-height', '0']]", "line-height"},
    {"[['opacity', '0.50']]", "opacity"},
    {"[['opacity', '1.0']]", "opacity"},
    {"[['flex-grow', '1.0']]", "flex-grow"},
    {"[['z-index', '02']]", "z-index", "z-index: 2;",
     "cssstyle keeps an integer as written; a browser writes the number"},
    {"[['font-weight', 'BOLD']]", "font-weight"},
    {"[['display', 'BLOCK']]", "display", "display: block;",
     "cssstyle keeps display's keyword as written; keywords are ASCII case-insensitive"},
    {"[['border-style', 'SOLID']]", "border-style"},
    // The box shorthands, their sides read through them and written into
    // them.
    {"[['margin', '0']]", "margin-top"},
    {"[['margin', '0 auto']]", "margin"},
    {"[['margin', '1px 2px 3px']]", "margin-left"},
    {"[['margin', '-1px']]", "margin"},
    {"[['padding', '1em 0']]", "padding-left"},
    {"[['padding', '0 0 0 0']]", "padding", "padding: 0px;",
     "cssstyle writes the four sides back as given; a box serialises at its fewest"},
    {"[['margin', '0 auto'], ['margin-left', '0']]", "margin"},
    {"[['margin-left', '0'], ['margin', '1px']]", "margin"},
    {"[['margin', '1px 2px'], ['margin-top', '5px']]", "margin", "margin: 5px 2px 1px;",
     "cssstyle writes the four sides back; a box serialises at its fewest"},
    {"[['inset', '0']]", "top", "inset: 0px;",
     "cssstyle has no inset: it keeps the text and reads no side through it"},
    {"[['border', '0']]", "border-top-width"},
    {"[['border', '1px solid red']]", "border-top-color"},
    {"[['border', '2px dashed #00f']]", "border-color"},
    {"[['border', 'solid 1px RED']]", "border"},
    {"[['border-bottom', '0']]", "border-bottom"},
    {"[['border-top', 'thin dotted rgb(1,2,3)']]", "border-top"},
    {"[['border-width', '0']]", "border-width"},
    {"[['border-color', '#000 #fff']]", "border-color"},
    {"[['background', 'red']]", "background"},
    {"[['background', '#fff url(a.png) no-repeat']]", "background"},
    {"[['background', 'rgba(0,0,0,.5) none']]", "background"},
    {"[['background', 'linear-gradient(red, blue)']]", "background"},
    {"[['font', '12px Arial']]", "font", "font: 12px Arial;",
     "cssstyle writes each of font's longhands before it; a browser writes the shorthand"},
    {"[['font', 'bold 12px/1.5 \"Helvetica Neue\", SANS-SERIF']]", "font",
     "font: bold 12px / 1.5 \"Helvetica Neue\", sans-serif;",
     "cssstyle writes each of font's longhands before it; a browser writes the shorthand"},
    {"[['font-family', 'Arial, SANS-SERIF']]", "font-family"},
    {"[['flex', '1']]", "flex"},
    {"[['flex', 'none']]", "flex"},
    {"[['flex', 'auto']]", "flex"},
    {"[['flex', '2 0']]", "flex"},
    {"[['flex', '100px']]", "flex"},
    {"[['flex', '1 1 0']]", "flex"},
    {"[['gap', '10px 20px']]", "gap"},
    {"[['gap', '0']]", "gap", "gap: 0px;", "cssstyle has no gap and keeps a bare zero"},
    {"[['transition', 'opacity 0.3s ease']]", "transition"},
    {"[['transition', 'opacity 300ms ease-in-out, transform .3S']]", "transition",
     "transition: opacity 300ms ease-in-out, transform 0.3s;",
     "cssstyle keeps transition as written; a browser writes its times' numbers and units"},
    {"[['clip', 'rect(0, 0, 0, 0)']]", "clip"},
    {"[['color', 'red\\\\ '], ['width', '1px']]", "width"},
    {"[['clip', 'rect(0 0 0 0)']]", "clip", "clip: rect(0px, 0px, 0px, 0px);",
     "cssstyle reads only rect()'s comma form and drops the other"},
    // A longhand removed from the shorthand that set it leaves the others
    // (a dropdown's positioning clears left, top, right and bottom after
    // writing inset); a shorthand removed takes its longhands.
    {"[['margin', '1px 2px'], ['margin-left', '']]", "margin-top"},
    {"[['margin-left', '3px'], ['margin-top', '1px'], ['margin', '']]", "margin-left"},
    {"[['inset', '0px auto auto 0px'], ['left', ''], ['top', '']]", "right",
     "right: auto; bottom: auto;",
     "cssstyle has no inset: it keeps the text, and no side removed leaves it"},
    {"[['inset', '0px auto auto 0px'], ['left', ''], ['top', ''], ['right', ''], ['bottom', '']]",
     "inset", "", "cssstyle has no inset: it keeps the text, and no side removed leaves it"},
    // Read from the attribute, the values serialise; the attribute stays
    // as written until a CSSOM write rewrites it.
    {"[['style', 'color: #FFF; margin: 0; WIDTH: 0']]", "margin"},
    {"[['style', 'color: #FFF; margin: 0'], ['width', '1PX']]", "color"},
    // A custom property's name keeps its case, through a write and the
    // attribute alike; another case is another property.
    {"[['--Foo', ' 1px ']]", "--Foo"},
    {"[['--Foo', '1px'], ['--foo', '2px']]", "--Foo"},
    {"[['style', '--Bar: red; COLOR: blue']]", "--Bar"},
    {"[['--Foo', '1px'], ['--Foo', '']]", "--Foo"},
};

TEST(InlineStyleTest, EachValueSerialisesAsInJsdom) {
  // Each case's reading, one line.
  const std::string helpers =
      "const reading = (steps, read) => { const d = document.body;"
      " d.removeAttribute('style');"
      " for (const [name, value] of steps) {"
      "   if (name === 'style') { d.setAttribute('style', value); }"
      "   else { d.style.setProperty(name, value); } }"
      " return [d.style.getPropertyValue(read), d.style.cssText, d.getAttribute('style')]"
      "   .join(' | '); };";
  std::vector<std::string> rows;
  for (const SerialisationCase& test : kSerialisationCases) {
    rows.push_back(std::string("reading(") + test.writes + ", '" + test.read + "')");
  }
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  std::optional<base::Value::List> jsdom = JsdomRowOutcomes(helpers, rows);
  ASSERT_TRUE(jsdom) << "jsdom did not run (npm ci in platform/renderer/test/js)";
  ASSERT_TRUE(site.Commit(RowsPage(helpers, rows)));
  std::optional<base::Value::List> ours =
      base::JSONReader::ReadList(site.EvaluateString("JSON.stringify(window.__results)"));
  ASSERT_TRUE(ours);
  ASSERT_EQ(ours->size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const SerialisationCase& test = kSerialisationCases[i];
    SCOPED_TRACE(rows[i]);
    const std::string& reading = (*ours)[i].GetString();
    if (!test.browser) {
      EXPECT_EQ(reading, (*jsdom)[i].GetString());
      continue;
    }
    // The cssText a browser writes; jsdom's differs, for the reason given.
    SCOPED_TRACE(test.why_not_jsdom);
    const size_t first = reading.find(" | "), second = reading.rfind(" | ");
    ASSERT_NE(first, second);
    EXPECT_EQ(reading.substr(first + 3, second - first - 3), test.browser);
    EXPECT_NE((*jsdom)[i].GetString(), reading) << "jsdom now agrees: drop the reason";
  }
}

}  // namespace
}  // namespace content
