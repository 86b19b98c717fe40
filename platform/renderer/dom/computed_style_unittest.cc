// Computed style: colours parsed and written as getComputedStyle gives
// them, media query lists against a view, and the cascade's @media rules,
// inheritance, keywords and currentcolor.
#include <span>
#include <string>

#include "gtest/gtest.h"
#include "renderer/dom/css_color.h"
#include "renderer/dom/css_math.h"
#include "renderer/dom/document.h"
#include "renderer/dom/html_parser.h"
#include "renderer/dom/media_query.h"

namespace dom {
namespace {

TEST(CssColorTest, ParsesTheColourFormsAndWritesThemAsRgb) {
  struct {
    const char* text;
    const char* serialized;  // "" for no colour
  } cases[] = {
      {"red", "rgb(255, 0, 0)"},
      {"  RebeccaPurple ", "rgb(102, 51, 153)"},
      {"transparent", "rgba(0, 0, 0, 0)"},
      {"#abc", "rgb(170, 187, 204)"},
      {"#ABCD", "rgba(170, 187, 204, 0.867)"},
      {"#102030", "rgb(16, 32, 48)"},
      {"#10203080", "rgba(16, 32, 48, 0.5)"},
      {"rgb(1, 2, 3)", "rgb(1, 2, 3)"},
      {"rgba(1,2,3,0.25)", "rgba(1, 2, 3, 0.25)"},
      {"rgb(1 2 3 / 40%)", "rgba(1, 2, 3, 0.4)"},
      {"rgb(100%, 50%, 0%)", "rgb(255, 128, 0)"},
      {"rgb(300, -5, 12.6)", "rgb(255, 0, 13)"},
      {"rgba(0, 0, 0, 2)", "rgb(0, 0, 0)"},
      {"hsl(120, 100%, 25%)", "rgb(0, 128, 0)"},
      {"hsl(0.5turn 100% 50%)", "rgb(0, 255, 255)"},
      {"hsla(240, 100%, 50%, 0.5)", "rgba(0, 0, 255, 0.5)"},
      {"hsl(-120, 100%, 50%)", "rgb(0, 0, 255)"},
      // Not colours.
      {"currentcolor", ""},
      {"#abcde", ""},
      {"#ggg", ""},
      {"rgb(1, 2)", ""},
      {"rgb(1 2 3 4)", ""},
      {"rgb(1, 2, 3, 4, 5)", ""},
      {"rgb(1, , 3)", ""},
      {"rgb(a, b, c)", ""},
      {"rgb(1, 2, 3", ""},
      {"notacolour", ""},
      {"", ""},
  };
  for (const auto& test_case : cases) {
    std::optional<CssColor> color = ParseCssColor(test_case.text);
    EXPECT_EQ(color ? SerializeCssColor(*color) : "", test_case.serialized) << test_case.text;
  }
  EXPECT_EQ(SpecifiedColorText("Tomato"), "tomato");
  EXPECT_EQ(SpecifiedColorText("#FFF"), "rgb(255, 255, 255)");
  EXPECT_EQ(SpecifiedColorText("var(--x)"), std::nullopt);
}

TEST(MediaQueryTest, ListsMatchTheViewTheyAreAskedOf) {
  const MediaEnvironment view{1200, 800, 1920, 1080, /*prefers_dark=*/false};
  const MediaEnvironment dark{1200, 800, 1920, 1080, /*prefers_dark=*/true};
  struct {
    const char* list;
    bool light;
    bool dark;
  } cases[] = {
      {"", true, true},
      {"all", true, true},
      {"screen", true, true},
      {"print", false, false},
      {"print, screen", true, true},
      {"not print", true, true},
      {"not screen", false, false},
      {"only screen and (min-width: 1200px)", true, true},
      {"(min-width: 1201px)", false, false},
      {"(max-width: 600px)", false, false},
      {"(width: 1200px) and (height: 800px)", true, true},
      {"(max-device-width: 1920px)", true, true},
      {"(prefers-color-scheme: dark)", false, true},
      {"(prefers-color-scheme: light)", true, false},
      {"(min-width: 40em)", false, false},
      // The headless desktop's discrete and numeric features, as
      // fingerprinting scripts probe them; an unknown feature never holds.
      {"(hover: hover)", true, true},
      {"(any-pointer: fine) and (pointer: fine)", true, true},
      {"(pointer: coarse)", false, false},
      {"(hover)", true, true},
      {"(color-gamut: srgb)", true, true},
      {"(color-gamut: p3)", false, false},
      {"(dynamic-range: standard)", true, true},
      {"(dynamic-range: high)", false, false},
      {"(inverted-colors: none)", true, true},
      {"(inverted-colors)", false, false},
      {"(forced-colors: active)", false, false},
      {"(prefers-contrast: no-preference)", true, true},
      {"(prefers-contrast: more)", false, false},
      {"(prefers-reduced-motion: reduce)", false, false},
      {"(prefers-reduced-transparency: no-preference)", true, true},
      {"(scripting: enabled) and (update: fast)", true, true},
      {"(orientation: landscape)", true, true},
      {"(min-monochrome: 0)", true, true},
      {"(max-monochrome: 0)", true, true},
      {"(min-monochrome: 1)", false, false},
      {"(monochrome)", false, false},
      {"(min-color: 8)", true, true},
      {"(color: 8)", true, true},
      {"(max-color: 4)", false, false},
      {"(min-color: eight)", false, false},
      {"(frobnicate: yes)", false, false},
      {"(min-width: 600px", false, false},
      {"tv", false, false},
  };
  for (const auto& test_case : cases) {
    EXPECT_EQ(MatchesMediaQueryList(test_case.list, view), test_case.light) << test_case.list;
    EXPECT_EQ(MatchesMediaQueryList(test_case.list, dark), test_case.dark) << test_case.list;
  }
}

TEST(ComputedStyleTest, MediaRulesInheritanceKeywordsAndCurrentColorResolve) {
  scoped_refptr<Document> document = ParseHtmlDocument(R"(<html><head><style>
      body { color: #000080; }
      .box { background-color: #ff000080; border-top-color: currentColor; }
      @media (min-width: 1000px) { .box { color: rgb(0 128 0); } }
      @media (min-width: 1000px) { @media (prefers-color-scheme: dark) { .box { color: white; } } }
      @media print { .box { visibility: hidden; } }
      .keyword { color: initial; visibility: unset; }
      .hidden { visibility: hidden; }
    </style></head><body>
      <div class="box" id="box"><span id="inner">x</span></div>
      <div class="hidden"><p class="keyword" id="keyword">k</p><p id="plain">p</p></div>
    </body></html>)",
                                                         "https://site.test/");
  Element* box = document->GetElementById("box");
  Element* inner = document->GetElementById("inner");
  Element* keyword = document->GetElementById("keyword");
  Element* plain = document->GetElementById("plain");
  ASSERT_TRUE(box && inner && keyword && plain);
  document->set_media_environment({1200, 800, 1920, 1080, false});
  EXPECT_EQ(document->ResolvedValue(*box, "color"), "rgb(0, 128, 0)");
  EXPECT_EQ(document->ResolvedValue(*inner, "color"), "rgb(0, 128, 0)");
  EXPECT_EQ(document->ResolvedValue(*box, "border-top-color"), "rgb(0, 128, 0)");
  EXPECT_EQ(document->ResolvedValue(*box, "background-color"), "rgba(255, 0, 0, 0.5)");
  EXPECT_EQ(document->ResolvedValue(*inner, "background-color"), "rgba(0, 0, 0, 0)");
  EXPECT_EQ(document->ResolvedValue(*box, "visibility"), "visible");
  // Nested media blocks all have to hold.
  document->set_media_environment({1200, 800, 1920, 1080, true});
  EXPECT_EQ(document->ResolvedValue(*inner, "color"), "rgb(255, 255, 255)");
  // A narrow view: the width block goes, the body's colour is inherited.
  document->set_media_environment({800, 600, 1920, 1080, true});
  EXPECT_EQ(document->ResolvedValue(*inner, "color"), "rgb(0, 0, 128)");
  EXPECT_EQ(document->ResolvedValue(*box, "border-top-color"), "rgb(0, 0, 128)");
  // initial is the property's initial value; unset inherits an inherited
  // property.
  EXPECT_EQ(document->ResolvedValue(*keyword, "color"), "rgb(0, 0, 0)");
  EXPECT_EQ(document->ResolvedValue(*keyword, "visibility"), "hidden");
  EXPECT_EQ(document->ResolvedValue(*plain, "visibility"), "hidden");
  // Properties without a known initial value keep the cascaded text.
  EXPECT_EQ(document->ResolvedValue(*plain, "grid-area"), "");
}

// An element's resolved value of a property.
struct ResolvedValueCase {
  const char* id;
  const char* property;
  const char* value;
};
void ExpectResolvedValues(const Document& document, std::span<const ResolvedValueCase> cases) {
  for (const ResolvedValueCase& test_case : cases) {
    const Element* element = document.GetElementById(test_case.id);
    ASSERT_TRUE(element) << test_case.id;
    EXPECT_EQ(document.ResolvedValue(*element, test_case.property), test_case.value)
        << test_case.id << " " << test_case.property;
  }
}

// Box longhands read through the shorthands that set them, in declaration
// order and by priority; what nothing sets is the initial value (libraries
// parseFloat these: "" would be NaN).
TEST(ComputedStyleTest, BoxLonghandsReadThroughTheirShorthandsAndDefaultToTheirInitialValues) {
  scoped_refptr<Document> document = ParseHtmlDocument(R"(<html><head><style>
      .a { padding: 1px 2px 3px; margin: 4px; border: 2px solid red; }
      .b { padding-left: 9px; padding: 5px; border-width: 1px 7px; border-style: dashed; }
      .c { padding: 5px; padding-left: 9px; border-top: thick dotted; border-left: 4px; }
      .d { margin: 1px !important; }
      .d { margin-left: 8px; }
      .e { inset: 1px 2px; border: inherit; }
    </style></head><body>
      <div class="a" id="a"></div><div class="b" id="b"></div><div class="c" id="c"></div>
      <div class="d" id="d" style="margin-top: 6px"></div><div class="e" id="e"></div>
      <canvas id="plain" style="padding: 0 1em"></canvas>
    </body></html>)",
                                                         "https://site.test/");
  const ResolvedValueCase cases[] = {
      {"a", "padding-top", "1px"},          {"a", "padding-right", "2px"},
      {"a", "padding-bottom", "3px"},       {"a", "padding-left", "2px"},
      {"a", "margin-bottom", "4px"},        {"a", "border-left-width", "2px"},
      {"a", "border-top-style", "solid"},   {"a", "border-right-color", "rgb(255, 0, 0)"},
      // The later of a longhand and its shorthand wins.
      {"b", "padding-left", "5px"},         {"c", "padding-left", "9px"},
      {"b", "border-left-width", "7px"},    {"b", "border-top-width", "1px"},
      {"b", "border-left-style", "dashed"},
      // A side with no style has no width; the keywords are pixels.
      {"c", "border-top-width", "5px"},     {"c", "border-left-width", "0px"},
      {"c", "border-right-width", "0px"},   {"c", "border-top-style", "dotted"},
      // Important beats later, and an important sheet beats normal inline
      // style.
      {"d", "margin-left", "1px"},          {"d", "margin-top", "1px"},
      {"e", "top", "1px"},                  {"e", "left", "2px"},
      // Initial values.
      // An em is of the element's font size, in px.
      {"plain", "padding-top", "0px"},      {"plain", "padding-left", "16px"},
      {"plain", "margin-left", "0px"},      {"plain", "border-left-width", "0px"},
      {"plain", "position", "static"},      {"plain", "opacity", "1"},
      {"plain", "z-index", "auto"},         {"plain", "font-size", "16px"},
      {"plain", "box-sizing", "content-box"}, {"plain", "transform", "none"},
  };
  ExpectResolvedValues(*document, cases);
}

// Every longhand of the style declaration's list answers a value: the
// inherited ones from the parent (a page's font family reaches its text),
// the others their initial values, never "" (which renderers of a page's
// DOM, html2canvas among them, cannot parse).
TEST(ComputedStyleTest, TheRemainingLonghandsInheritOrAnswerTheirInitialValues) {
  scoped_refptr<Document> document = ParseHtmlDocument(R"(<html><head><style>
      body { font-family: Arial, sans-serif; word-break: break-all; }
      .s { stroke: red; fill: currentcolor; color: blue; }
    </style></head><body>
      <p id="text">words</p><div id="plain"></div>
      <svg><rect class="s" id="shape"/></svg>
    </body></html>)",
                                                         "https://site.test/");
  const ResolvedValueCase cases[] = {
      {"text", "font-family", "Arial, sans-serif"}, {"text", "text-shadow", "none"},
      {"text", "word-break", "break-all"},          {"text", "overflow-wrap", "normal"},
      {"plain", "content", "normal"},               {"plain", "quotes", "auto"},
      {"plain", "counter-reset", "none"},           {"plain", "counter-increment", "none"},
      {"plain", "transform-origin", "50% 50% 0px"}, {"plain", "clip", "auto"},
      {"plain", "object-fit", "fill"},              {"plain", "border-spacing", "0px 0px"},
      {"plain", "appearance", "none"},              {"plain", "will-change", "auto"},
      {"shape", "stroke", "rgb(255, 0, 0)"},        {"shape", "fill", "rgb(0, 0, 255)"},
      {"shape", "stroke-width", "1px"},
  };
  ExpectResolvedValues(*document, cases);
  // The root, with nothing to inherit, has the initial family.
  EXPECT_EQ(document->ResolvedValue(*document->DocumentElement(), "font-family"), "serif");
}

// Each rule is tried only against the elements its rightmost compound's
// id, class, attribute name or tag may match: whichever bucket it is filed
// under, the cascade's answer (order and specificity) is what trying every
// rule gives.
TEST(ComputedStyleTest, RulesFiledByTheirSubjectMatchAsIfEveryRuleWereTried) {
  scoped_refptr<Document> document = ParseHtmlDocument(R"(<html><head><style>
      [data-role] { color: rgb(1, 1, 1); }
      div[data-role="main"] { color: rgb(2, 2, 2); }
      [DATA-Level~="high"] { color: rgb(3, 3, 3); }
      .card[data-role] { color: rgb(4, 4, 4); }
      #solo[hidden] { color: rgb(5, 5, 5); }
      section > [lang|="en"] { color: rgb(6, 6, 6); }
      :is([data-x], .never) { color: rgb(7, 7, 7); }
      svg [viewbox] { color: rgb(8, 8, 8); }
      [data-late] { color: rgb(9, 9, 9); }
      [data-late] { color: rgb(10, 10, 10); }
      p { color: rgb(11, 11, 11); }
    </style></head><body>
      <div id="role" data-role="aside"></div>
      <div id="main" data-role="main"></div>
      <span id="level" data-level="low high"></span>
      <div id="card" class="card" data-role="main"></div>
      <div id="solo" hidden></div>
      <section><p id="english" lang="en-GB"></p><p id="french" lang="fr"></p></section>
      <b id="x" data-x></b>
      <svg><rect id="rect" viewBox="0 0 1 1"></rect></svg>
      <i id="late" data-late></i>
    </body></html>)",
                                                         "https://site.test/");
  struct {
    const char* id;
    const char* color;
  } cases[] = {
      {"role", "rgb(1, 1, 1)"},   {"main", "rgb(2, 2, 2)"},     {"level", "rgb(3, 3, 3)"},
      {"card", "rgb(4, 4, 4)"},   {"solo", "rgb(5, 5, 5)"},     {"english", "rgb(6, 6, 6)"},
      {"french", "rgb(11, 11, 11)"}, {"x", "rgb(7, 7, 7)"},    {"rect", "rgb(8, 8, 8)"},
      {"late", "rgb(10, 10, 10)"},
  };
  for (const auto& test_case : cases) {
    Element* element = document->GetElementById(test_case.id);
    ASSERT_TRUE(element) << test_case.id;
    EXPECT_EQ(document->ResolvedValue(*element, "color"), test_case.color) << test_case.id;
  }
}

TEST(ComputedStyleTest, ImportsAreTakenUpInOrderWhereTheirMediaMatch) {
  scoped_refptr<StyleSheet> sheet = StyleSheet::Parse(
      "@import url(\"a.css\");\n@import 'b.css' print;\n@import nothing;\n"
      ".x { color: red }\n@import 'late.css';",
      StyleSheet::Origin::kAuthor);
  ASSERT_EQ(sheet->imports().size(), 2u);
  EXPECT_EQ(sheet->imports()[0].url, "a.css");
  EXPECT_EQ(sheet->imports()[1].url, "b.css");
  EXPECT_EQ(sheet->imports()[1].media, "print");
}

// Custom properties inherit, and a var() takes its value from the element
// the property is computed for (a custom property's own references from
// the element that declares it); a reference that finds nothing leaves
// the property unset: inherited, or its initial value.
TEST(ComputedStyleTest, VarReferencesTakeTheInheritedCustomPropertiesOrTheirFallbacks) {
  scoped_refptr<Document> document = ParseHtmlDocument(R"html(<html><head><style>
      :root { --main: rgb(1, 2, 3); --gap: 4px; --d: .2s; --fs: 2em; --ref: var(--gap); }
      .parent { color: green; }
      .a { color: var(--main); margin-left: var(--gap); transition-duration: var(--d, 1s);
           padding-top: var(--missing); border-top-color: var(--missing); font-size: var(--fs); }
      .b { --gap: 9px; --main: var(--accent, blue); --d: 800ms; }
      .c { --x: var(--y); --y: var(--x); margin-top: var(--x, 7px); margin-left: var(--ref); }
      .d { --gap: initial; margin-left: var(--gap, 3px); color: var(--missing); }
      .e { background-image: url(/Img/A.PNG); animation-name: FadeIn;
           transition-timing-function: EASE-IN; text-align: CENTER;
           transition-delay: 250ms, 0s, 1.5S; animation-duration: 1ms; }
    </style></head><body>
      <div class="parent"><p class="a" id="a">a</p><p class="a b" id="b">b</p>
        <p class="c" id="c"><span id="inner">i</span></p><p class="d" id="d">d</p>
        <p class="a" id="inline" style="--main: red; --gap: var(--nowhere)">x</p></div>
      <div class="e" id="e"></div>
    </body></html>)html",
                                                         "https://site.test/");
  const ResolvedValueCase cases[] = {
      {"a", "color", "rgb(1, 2, 3)"},
      {"a", "margin-left", "4px"},
      {"a", "transition-duration", "0.2s"},
      {"a", "font-size", "32px"},
      {"a", "--main", "rgb(1, 2, 3)"},
      {"a", "--ref", "4px"},
      // Nothing found: padding-top is not inherited (its initial value),
      // the border colour's initial value is the element's colour.
      {"a", "padding-top", "0px"},
      {"a", "border-top-color", "rgb(1, 2, 3)"},
      // Declared nearer, and a fallback inside a custom property.
      {"b", "margin-left", "9px"},
      {"b", "color", "rgb(0, 0, 255)"},
      {"b", "transition-duration", "0.8s"},
      // A cycle is nothing, so the fallback; --ref was computed on the root,
      // with the root's --gap.
      {"c", "margin-top", "7px"},
      {"c", "--x", ""},
      {"c", "margin-left", "4px"},
      {"inner", "--gap", "4px"},
      {"inner", "--main", "rgb(1, 2, 3)"},
      // initial is nothing too; an inherited property takes its parent's.
      {"d", "margin-left", "3px"},
      {"d", "color", "rgb(0, 128, 0)"},
      {"d", "--gap", ""},
      {"inline", "color", "rgb(255, 0, 0)"},
      {"inline", "margin-left", "0px"},
      {"inline", "--gap", ""},
      // Keywords in lower case, a URL and a name as written.
      {"e", "background-image", "url(/Img/A.PNG)"},
      {"e", "animation-name", "FadeIn"},
      {"e", "transition-timing-function", "ease-in"},
      {"e", "text-align", "center"},
      // Times in seconds, each of a list.
      {"e", "transition-delay", "0.25s, 0s, 1.5s"},
      {"e", "animation-duration", "0.001s"},
      {"e", "--main", "rgb(1, 2, 3)"},
  };
  ExpectResolvedValues(*document, cases);
}

// A shorthand whose value holds var() sets its longhands once the
// references are replaced: the substituted text is split by the
// shorthand's own grammar, and text it refuses leaves every longhand
// invalid (their initial values). (jsdom's cssstyle gives such longhands
// ""; browsers give these.)
TEST(ComputedStyleTest, ShorthandsWhosePartsAreVarReferencesSetTheirLonghands) {
  scoped_refptr<Document> document = ParseHtmlDocument(R"html(<html><head><style>
      :root { --both: 1px 2px; --w: 3px; --t: opacity 250ms ease-in; --bad: 1px 2px 3px 4px 5px;
              --anim: spin 2s infinite; }
      .a { margin: var(--both); padding: var(--w) 6px; border: var(--w) solid var(--missing, red);
           transition: var(--t); animation: var(--anim); }
      .b { margin: var(--bad); padding: var(--nowhere); }
      .c { margin: var(--both); margin-left: 9px; }
    </style></head><body>
      <p class="a" id="a"></p><p class="b" id="b"></p><p class="c" id="c"></p>
      <p id="inline" style="margin: 5px var(--w)"></p>
    </body></html>)html",
                                                         "https://site.test/");
  const ResolvedValueCase cases[] = {
      {"a", "margin-top", "1px"},
      {"a", "margin-right", "2px"},
      {"a", "margin-bottom", "1px"},
      {"a", "margin-left", "2px"},
      {"a", "padding-top", "3px"},
      {"a", "padding-left", "6px"},
      {"a", "border-top-width", "3px"},
      {"a", "border-left-style", "solid"},
      {"a", "border-bottom-color", "rgb(255, 0, 0)"},
      {"a", "transition-property", "opacity"},
      {"a", "transition-duration", "0.25s"},
      {"a", "transition-timing-function", "ease-in"},
      {"a", "animation-name", "spin"},
      {"a", "animation-iteration-count", "infinite"},
      // Five sides, and a reference that finds nothing: invalid.
      {"b", "margin-top", "0px"},
      {"b", "padding-top", "0px"},
      // A longhand declared after the shorthand still wins.
      {"c", "margin-left", "9px"},
      {"c", "margin-right", "2px"},
      {"inline", "margin-right", "3px"},
      {"inline", "margin-top", "5px"},
  };
  ExpectResolvedValues(*document, cases);
}

// A computed transform is the matrix its functions make, multiplied left
// to right (the values worked out by hand from CSS Transforms' function
// matrices: rotate(a) is [cos a, sin a, -sin a, cos a]; browsers give
// these, jsdom gives the value as specified); one that needs the box or is
// not a transform comes back as written.
TEST(ComputedStyleTest, ComputedTransformsAreTheMatricesOfTheirFunctions) {
  scoped_refptr<Document> document = ParseHtmlDocument(R"html(<html><head><style>
      html { font-size: 10px }
      #t1 { transform: translateX(10px) }
      #t2 { transform: translate(10px, 2em) scale(2) }
      #t3 { transform: rotate(90deg) }
      #t4 { transform: rotate(45deg) translateX(10px) }
      #t5 { transform: scale(1.5, 50%) skewX(45deg) }
      #t6 { transform: translateZ(5px) }
      #t7 { transform: perspective(100px) rotateY(180deg) }
      #t8 { transform: matrix(1, 2, 3, 4, 5, 6) rotate(0.25turn) }
      #t9 { transform: translateX(50%) }
      #t10 { transform: wobble(3) }
      #t11 { transform: none }
      #t12 { transform: rotate3d(0, 0, 1, 90deg) }
      #t13 { transform: translateX(calc(1px + 2px)) }
      #t14 { transform: scale(1e300) scale(1e300) }
    </style></head><body>
      <p id=t1></p><p id=t2></p><p id=t3></p><p id=t4></p><p id=t5></p><p id=t6></p>
      <p id=t7></p><p id=t8></p><p id=t9></p><p id=t10></p><p id=t11></p><p id=t12></p>
      <p id=t13></p><p id=t14></p><p id=plain></p>
    </body></html>)html",
                                                         "https://site.test/");
  const ResolvedValueCase cases[] = {
      {"t1", "transform", "matrix(1, 0, 0, 1, 10, 0)"},
      {"t2", "transform", "matrix(2, 0, 0, 2, 10, 20)"},
      {"t3", "transform", "matrix(0, 1, -1, 0, 0, 0)"},
      {"t4", "transform", "matrix(0.707107, 0.707107, -0.707107, 0.707107, 7.07107, 7.07107)"},
      {"t5", "transform", "matrix(1.5, 0, 1.5, 0.5, 0, 0)"},
      {"t6", "transform", "matrix3d(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1)"},
      {"t7", "transform", "matrix3d(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0.01, 0, 0, 0, 1)"},
      {"t8", "transform", "matrix(3, 4, -1, -2, 5, 6)"},
      {"t9", "transform", "translateX(50%)"},
      {"t10", "transform", "wobble(3)"},
      {"t11", "transform", "none"},
      {"t12", "transform", "matrix(0, 1, -1, 0, 0, 0)"},
      {"t13", "transform", "matrix(1, 0, 0, 1, 3, 0)"},
      // Past the doubles: no matrix a page could read back.
      {"t14", "transform", "scale(1e300) scale(1e300)"},
      {"plain", "transform", "none"},
  };
  ExpectResolvedValues(*document, cases);
}

// Math functions whose terms are all known compute to one length in px
// (or one number), as a browser's computed style gives them: libraries
// parseFloat a padding or a font size, and "calc(8px * 2)" is NaN to
// them. A term that needs the box (a percentage of a width) and what is
// no valid expression stay as written.
TEST(ComputedStyleTest, MathFunctionsOfKnownTermsComputeToTheirValue) {
  scoped_refptr<Document> document = ParseHtmlDocument(R"html(<html><head><style>
      html { font-size: 10px }
      :root { --gap: 8px }
      #m { font-size: calc(12px + 2px); padding: calc(var(--gap) * 2) calc(1em + 2px);
           margin-top: calc((10px - 4px) / 2); line-height: calc(150% + 1px);
           border-top: calc(1px + 1px) solid; min-width: max(1rem, 5px);
           max-width: min(100px, 2 * 3em); height: clamp(1px, 20px, 10px);
           width: calc(100% - 10px); text-indent: calc(1px+2px); top: calc(2px * 3px);
           left: calc(5px / 0); right: calc(1px + 2); bottom: CALC(2PX * -1.5e1);
           opacity: calc(0.5 + 0.75); z-index: calc(7 / 2); flex-grow: calc(-1 * 2);
           order: calc(1px + 1); transform: translateX(calc(1px + 2px)) }
    </style></head><body><p id=m></p></body></html>)html",
                                                         "https://site.test/");
  const ResolvedValueCase cases[] = {
      {"m", "font-size", "14px"},
      {"m", "padding-top", "16px"},
      // An em of the element's own font size.
      {"m", "padding-left", "16px"},
      {"m", "margin-top", "3px"},
      {"m", "line-height", "22px"},
      {"m", "border-top-width", "2px"},
      {"m", "min-width", "10px"},
      {"m", "max-width", "84px"},
      // clamp's least wins over its most.
      {"m", "height", "10px"},
      {"m", "width", "calc(100% - 10px)"},
      // + needs white space, * a number on one side, / a number that is not
      // 0, and + terms of one type.
      {"m", "text-indent", "calc(1px+2px)"},
      {"m", "top", "calc(2px * 3px)"},
      {"m", "left", "calc(5px / 0)"},
      {"m", "right", "calc(1px + 2)"},
      {"m", "bottom", "-30px"},
      {"m", "opacity", "1"},
      {"m", "z-index", "4"},
      {"m", "flex-grow", "0"},
      {"m", "order", "calc(1px + 1)"},
      {"m", "transform", "matrix(1, 0, 0, 1, 3, 0)"},
  };
  ExpectResolvedValues(*document, cases);
  // Nested past the depth limit, or longer than the length limit: refused.
  std::string deep = "calc(" + std::string(40, '(') + "1px" + std::string(40, ')') + ")";
  EXPECT_EQ(CssMathLength(deep, [](std::string_view) { return 1.0; }), std::nullopt);
  std::string shallow = "calc(" + std::string(20, '(') + "1px" + std::string(20, ')') + ")";
  EXPECT_EQ(CssMathLength(shallow, [](std::string_view) { return 1.0; }), 1.0);
  std::string long_sum = "calc(1px";
  while (long_sum.size() < kMaxCssMathLength) {
    long_sum += " + 1px";
  }
  EXPECT_EQ(CssMathLength(long_sum + ")", [](std::string_view) { return 1.0; }), std::nullopt);
}

// A page's custom properties that double at every step, and a chain of
// them deeper than the tree: each read ends at its bounds, as invalid.
TEST(ComputedStyleTest, CustomPropertiesThatGrowOrChainWithoutEndAreInvalid) {
  std::string sheet = ":root { --v0: xxxxxxxxxxxxxxxx; --c0: 5px;";
  for (int i = 1; i <= 40; ++i) {
    sheet += " --v" + std::to_string(i) + ": var(--v" + std::to_string(i - 1) + ") var(--v" +
             std::to_string(i - 1) + ");";
  }
  for (int i = 1; i <= 2000; ++i) {
    sheet += " --c" + std::to_string(i) + ": var(--c" + std::to_string(i - 1) + ");";
  }
  sheet += "} #grow { margin-left: var(--v40, 1px); } #chain { margin-left: var(--c2000, 2px); }"
           " #near { margin-left: var(--c50); }";
  scoped_refptr<Document> document = ParseHtmlDocument(
      "<html><head><style>" + sheet +
          "</style></head><body><p id=grow></p><p id=chain></p><p id=near></p></body></html>",
      "https://site.test/");
  EXPECT_EQ(document->ResolvedValue(*document->GetElementById("grow"), "margin-left"), "1px");
  EXPECT_EQ(document->ResolvedValue(*document->GetElementById("grow"), "--v40"), "");
  EXPECT_EQ(document->ResolvedValue(*document->GetElementById("chain"), "margin-left"), "2px");
  EXPECT_EQ(document->ResolvedValue(*document->GetElementById("near"), "margin-left"), "5px");
}

}  // namespace
}  // namespace dom
