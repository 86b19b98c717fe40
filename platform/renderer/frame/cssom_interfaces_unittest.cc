// The style sheets' interfaces as a page meets them: the sheet's own
// members (its element, title, media list, disabled), the rule interfaces'
// glue (`this` checked against the rule's own interface, arguments counted
// and converted, the edits' refusals as CSSOM names them) and what the
// rule objects do. jsdom's sheets lack most of these members (the corpus
// page 99-cssom-lists-and-refusals compares the rest with it): the values
// are the standards'.
#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

constexpr char kPage[] = R"(<!DOCTYPE html><html><head>
<style id="main" media="screen, print" title="Main">.a { color: rgb(255, 0, 0); }</style>
<style id="rules">
  @namespace svg url(http://www.w3.org/2000/svg);
  @media print { .b { color: blue; } }
  .c { margin: 0; }
  @keyframes spin { from { opacity: 0; } to { opacity: 1; } }
  @font-face { font-family: x; src: url(x.woff); }
  @page { margin: 1cm; }
  @supports (display: grid) { .d {} }
  @layer base, top;
</style>
<style id="print" media="print">.q { color: rgb(0, 0, 255); }</style>
</head><body><p class="a" id="p">p</p><p class="q" id="q">q</p></body></html>)";

// The page's sheets and rules, by name.
constexpr char kPrelude[] =
    "const main = document.getElementById('main').sheet;"
    "const sheet = document.getElementById('rules').sheet;"
    "const rules = sheet.cssRules;"
    "const byKind = name => Array.from(rules).find(r => r.constructor.name === name);"
    "const mediaRule = byKind('CSSMediaRule'), styleRule = byKind('CSSStyleRule');"
    "const keyframes = byKind('CSSKeyframesRule');"
    "const getter = (I, name) => Object.getOwnPropertyDescriptor(I.prototype, name).get;"
    "const setter = (I, name) => Object.getOwnPropertyDescriptor(I.prototype, name).set;";

class CssomInterfacesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site_.started());
    mojom::FrameLoadReportPtr report = site_.Commit(kPage);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->scripts_failed, 0);
  }

  base::test::TaskEnvironment env_;
  script::ScriptBudget budget_;
  SiteRenderer site_{budget_};
};

// Each interface's refusals: `this` of another interface (a plain object,
// a platform object of another kind, a sibling rule), a missing argument,
// an index past the rules, a rule text that does not parse.
TEST_F(CssomInterfacesTest, EachMemberRefusesWhatItIsNotGiven) {
  const ExpressionCase kCases[] = {
      // StyleSheet, CSSStyleSheet.
      {"run(() => getter(StyleSheet, 'href').call({}))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(StyleSheet, 'media').call(styleRule))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(CSSStyleSheet, 'cssRules').call(rules))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => CSSStyleSheet.prototype.insertRule.call({}, 'a {}'))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => CSSStyleSheet.prototype.deleteRule.call(document.body, 0))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => sheet.insertRule())", "throw:TypeError"},
      {"run(() => sheet.deleteRule())", "throw:TypeError"},
      {"run(() => sheet.insertRule('a {}', rules.length + 1))", "throw:IndexSizeError"},
      {"run(() => sheet.insertRule('a {}', -1))", "throw:IndexSizeError"},
      {"run(() => sheet.deleteRule(rules.length))", "throw:IndexSizeError"},
      {"run(() => sheet.insertRule('not a rule {'))", "throw:SyntaxError"},
      {"run(() => sheet.insertRule('a {} b {}'))", "throw:SyntaxError"},
      {"run(() => sheet.insertRule('not a rule {', 99))", "throw:IndexSizeError"},
      {"run(() => sheet.insertRule('@import url(x.css);', 1))", "throw:HierarchyRequestError"},
      {"run(() => sheet.deleteRule(0))", "throw:InvalidStateError"},
      {"run(() => sheet.replaceSync('a {}'))", "throw:NotAllowedError"},
      {"run(() => new CSSStyleSheet().replaceSync())", "throw:TypeError"},
      {"run(() => CSSStyleSheet())", "throw:TypeError"},
      {"run(() => new CSSStyleSheet(5))", "throw:TypeError"},
      {"run(() => new StyleSheet())", "throw:TypeError:Illegal constructor"},
      // StyleSheetList.
      {"run(() => StyleSheetList.prototype.item.call({}, 0))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => document.styleSheets.item())", "throw:TypeError"},
      // CSSRuleList.
      {"run(() => CSSRuleList.prototype.item.call([styleRule], 0))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(CSSRuleList, 'length').call(document.styleSheets))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => rules.item())", "throw:TypeError"},
      {"run(() => new CSSRuleList())", "throw:TypeError:Illegal constructor"},
      // MediaList.
      {"run(() => MediaList.prototype.appendMedium.call({}, 'tv'))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(MediaList, 'mediaText').call(rules))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => mediaRule.media.appendMedium())", "throw:TypeError"},
      {"run(() => mediaRule.media.item())", "throw:TypeError"},
      {"run(() => mediaRule.media.deleteMedium('tv'))", "throw:NotFoundError"},
      // CSSRule and its kinds: a rule of a sibling interface is refused.
      {"run(() => getter(CSSRule, 'cssText').call({}))", "throw:TypeError:Illegal invocation"},
      {"run(() => getter(CSSRule, 'type').call(main))", "throw:TypeError:Illegal invocation"},
      {"run(() => getter(CSSStyleRule, 'selectorText').call(mediaRule))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => setter(CSSStyleRule, 'style').call(keyframes, 'color: red'))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(CSSMediaRule, 'media').call(byKind('CSSSupportsRule')))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => CSSGroupingRule.prototype.insertRule.call(styleRule, 'a {}'))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => CSSGroupingRule.prototype.insertRule.call(keyframes, 'a {}'))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => CSSKeyframesRule.prototype.findRule.call(mediaRule, 'from'))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => mediaRule.insertRule())", "throw:TypeError"},
      {"run(() => mediaRule.insertRule('a {}', 2))", "throw:IndexSizeError"},
      {"run(() => mediaRule.deleteRule(1))", "throw:IndexSizeError"},
      {"run(() => mediaRule.insertRule('a {'))", "throw:SyntaxError"},
      {"run(() => mediaRule.insertRule('@import url(x.css);'))", "throw:HierarchyRequestError"},
      {"run(() => keyframes.appendRule())", "throw:TypeError"},
      {"run(() => keyframes.findRule())", "throw:TypeError"},
      {"run(() => keyframes.deleteRule())", "throw:TypeError"},
      {"run(() => { keyframes.cssRules[0].keyText = 'sideways'; })", "throw:SyntaxError"},
      {"run(() => new CSSRule())", "throw:TypeError:Illegal constructor"},
      {"run(() => new CSSStyleRule())", "throw:TypeError:Illegal constructor"},
      // A value that, trimmed, would end in an escape is refused (it would
      // take the next declaration into it).
      {"(styleRule.style.setProperty('color', 'red\\\\ '), rules[2].cssText)",
       ".c { margin: 0; }"},
      // The conversions run before anything is changed.
      {"run(() => sheet.insertRule({toString() { throw new RangeError('x'); }}))",
       "throw:RangeError"},
      {"run(() => sheet.insertRule(Symbol()))", "throw:TypeError"},
  };
  ExpectEachExpression(site_, std::string(kSurfacePrelude) + kPrelude, kCases);
  EXPECT_EQ(site_.EvaluateString(std::string(kPrelude) + "String(rules.length)"), "8");
}

// What the members give: the interfaces' chain, constants and tags, the
// sheet's element, title and media list (its element's attribute, live
// both ways), disabled (the cascade leaves the sheet out), the lists
// indexed and iterated as arrays are, a rule's style set through
// PutForwards, and the edits the lists follow.
TEST_F(CssomInterfacesTest, TheMembersGiveWhatCssomSays) {
  const ExpressionCase kCases[] = {
      {"[mediaRule instanceof CSSConditionRule, mediaRule instanceof CSSGroupingRule,"
       " mediaRule instanceof CSSRule, keyframes instanceof CSSGroupingRule,"
       " byKind('CSSPageRule') instanceof CSSGroupingRule, main instanceof StyleSheet,"
       " Object.getPrototypeOf(CSSMediaRule) === CSSConditionRule].join()",
       "true,true,true,false,true,true,true"},
      {"[CSSRule.STYLE_RULE, CSSRule.prototype.MEDIA_RULE, CSSRule.KEYFRAMES_RULE,"
       " CSSRule.SUPPORTS_RULE, CSSRule.FONT_FEATURE_VALUES_RULE,"
       " Array.from(rules, r => r.type).join(' ')].join()",
       "1,4,7,12,14,10 4 1 7 5 6 12 0"},
      {"[rules, mediaRule.media, main, styleRule, document.styleSheets]"
       ".map(o => Object.prototype.toString.call(o)).join()",
       "[object CSSRuleList],[object MediaList],[object CSSStyleSheet],[object CSSStyleRule],"
       "[object StyleSheetList]"},
      {"[rules[Symbol.iterator] === Array.prototype.values,"
       " MediaList.prototype[Symbol.iterator] === Array.prototype.values,"
       " StyleSheetList.prototype[Symbol.iterator] === Array.prototype.values,"
       " [...rules].length, [...mediaRule.media].join(), [...document.styleSheets].length].join()",
       "true,true,true,8,print,3"},
      {"[main.ownerNode === document.getElementById('main'), main.title, sheet.title, main.href,"
       " main.type, main.parentStyleSheet, main.ownerRule, main.disabled,"
       " new CSSStyleSheet().ownerNode].join('|')",
       "true|Main|||text/css|||false|"},
      {"[main.media.mediaText, main.media.length, main.media[1], main.media.item(0),"
       " main.media.item(2), main.media === main.media, String(main.media)].join('|')",
       "screen, print|2|print|screen||true|screen, print"},
      {"(main.media.appendMedium('tv'), main.media.deleteMedium('screen'),"
       " [document.getElementById('main').getAttribute('media'), main.media.length,"
       "  main.media[0], main.media[2]].join('|'))",
       "print, tv|2|print|"},
      {"(main.media = 'all', document.getElementById('main').getAttribute('media'))", "all"},
      {"(() => { const c = new CSSStyleSheet({media: 'print', disabled: true});"
       " return [c.media.mediaText, c.disabled, c.cssRules.length].join(); })()",
       "print,true,0"},
      {"(() => { const p = document.getElementById('p'); const before = getComputedStyle(p).color;"
       " main.disabled = true; const off = getComputedStyle(p).color; main.disabled = false;"
       " return [before, off, getComputedStyle(p).color, main.disabled].join('|'); })()",
       "rgb(255, 0, 0)|rgb(0, 0, 0)|rgb(255, 0, 0)|false"},
      // A sheet applies where its media list matches: its element's, or a
      // constructed sheet's own.
      {"(() => { const q = document.getElementById('q'), style = document.getElementById('print');"
       " const before = getComputedStyle(q).color; style.setAttribute('media', 'screen');"
       " const screen = getComputedStyle(q).color; style.sheet.media.mediaText = 'print';"
       " return [before, screen, getComputedStyle(q).color, style.getAttribute('media')].join('|'); })()",
       "rgb(0, 0, 0)|rgb(0, 0, 255)|rgb(0, 0, 0)|print"},
      {"(() => { const q = document.getElementById('q'), c = new CSSStyleSheet({media: 'print'});"
       " c.replaceSync('.q { color: rgb(0, 128, 0); }'); document.adoptedStyleSheets = [c];"
       " const print = getComputedStyle(q).color; c.media.mediaText = 'all, print';"
       " const all = getComputedStyle(q).color; document.adoptedStyleSheets = [];"
       " return [print, all].join('|'); })()",
       "rgb(0, 0, 0)|rgb(0, 128, 0)"},
      {"(styleRule.style = 'margin: 2px', [styleRule.style.margin, rules[2].cssText].join('|'))",
       "2px|.c { margin: 2px; }"},
      {"(mediaRule.media = 'tv', [mediaRule.conditionText, mediaRule.media.length].join())",
       "tv,1"},
      {"[keyframes.name, keyframes.length, keyframes.findRule('to').keyText,"
       " keyframes.cssRules[0].style.opacity, byKind('CSSNamespaceRule').prefix,"
       " byKind('CSSNamespaceRule').namespaceURI, byKind('CSSLayerStatementRule').nameList.join('+'),"
       " Object.isFrozen(byKind('CSSLayerStatementRule').nameList)].join('|')",
       "spin|2|100%|0|svg|http://www.w3.org/2000/svg|base+top|true"},
      {"(() => { const list = mediaRule.cssRules; const i = mediaRule.insertRule('.e { color: red; }', 1);"
       " return [i, list.length, list[1].selectorText, list[1].parentRule === mediaRule,"
       " list[1].parentStyleSheet === sheet].join(); })()",
       "1,2,.e,true,true"},
      {"(() => { const first = rules[1]; sheet.deleteRule(1);"
       " return [rules.length, first.parentStyleSheet, first.parentRule,"
       " first.cssText.replace(/\\s+/g, ''), rules[1] === styleRule].join('|'); })()",
       "7|||@mediatv{.b{color:blue;}.e{color:red;}}|true"},
      {"(() => { const c = new CSSStyleSheet(); const list = c.cssRules;"
       " c.replaceSync('a { color: red; } b {}');"
       " return [list.length, list[1].selectorText, c.insertRule('i {}', 2), list.length].join(); })()",
       "2,b,2,3"},
  };
  ExpectEachExpression(site_, std::string(kSurfacePrelude) + kPrelude, kCases);
  // replace() settles with the sheet, or is rejected as replaceSync throws.
  EXPECT_EQ(SettledOutcomes(site_,
                            "[() => new CSSStyleSheet().replace('a {}').then(s => s.cssRules.length),"
                            " () => document.getElementById('main').sheet.replace('a {}'),"
                            " () => CSSStyleSheet.prototype.replace.call({}, 'a {}')]",
                            "Illegal"),
            "ok 1|NotAllowedError|TypeError Illegal");
}

// A rule that leaves its sheet, however it goes (a sheet's replace or
// replaceSync, a keyframe's deleteRule by key), keeps what it was: its
// text, selector or key, the rules in it and its style, with no sheet and
// no parent of its own (its rules keep it as theirs). A replace the sheet
// refuses lets no rule go.
TEST_F(CssomInterfacesTest, ARuleTakenOutKeepsWhatItWas) {
  const char kTaken[] =
      "const taken = (c, edit) => { const [m, b] = c.cssRules; const inner = m.cssRules[0];"
      "  const style = b.style; edit();"
      "  return [m.cssText.replace(/\\s+/g, ''), m.parentStyleSheet, m.parentRule,"
      "          inner.parentRule === m, inner.parentStyleSheet, inner.selectorText,"
      "          b.cssText, b.selectorText, style.margin, b.style === style,"
      "          c.cssRules.length].join('|'); };"
      "const sheetOf = () => { const c = new CSSStyleSheet();"
      "  c.replaceSync('@media print { a { color: red; } } b { margin: 1px; }'); return c; };";
  const ExpressionCase kCases[] = {
      {"(() => { const c = sheetOf(); return taken(c, () => c.replaceSync('i {}')); })()",
       "@mediaprint{a{color:red;}}|||true||a|b { margin: 1px; }|b|1px|true|1"},
      {"(() => { const c = sheetOf(); return taken(c, () => c.replace('i {} j {}')); })()",
       "@mediaprint{a{color:red;}}|||true||a|b { margin: 1px; }|b|1px|true|2"},
      // Taken out by its key, a keyframe is as one taken out by index.
      {"(() => { const k = keyframes.cssRules[1], style = k.style; keyframes.deleteRule('to');"
       " return [k.cssText, k.keyText, k.parentRule, k.parentStyleSheet, style.opacity,"
       " keyframes.length, keyframes.cssRules[0].keyText, keyframes.findRule('to')].join('|'); })()",
       "100% { opacity: 1; }|100%|||1|1|0%|"},
      {"(() => { const k = keyframes.cssRules[0]; keyframes.deleteRule('50%');"
       " return [keyframes.length, k.parentRule === keyframes].join(); })()",
       "1,true"},
      // Refused, the sheet's rules and their styles stay its own: a write
      // through a rule's style still reaches the sheet.
      {"(() => { const style = styleRule.style; run(() => sheet.replaceSync('a {}'));"
       " style.margin = '3px';"
       " return [rules[2].cssText, styleRule.style === style, styleRule.parentStyleSheet === sheet,"
       " rules.length].join('|'); })()",
       ".c { margin: 3px; }|true|true|8"},
  };
  ExpectEachExpression(site_, std::string(kSurfacePrelude) + kPrelude + kTaken, kCases);
}

// A sheet's element is the one that holds it while it is in the
// document: gone when the element leaves or its text makes another sheet,
// back when the element returns with the same text. Its title and media
// list are that element's.
TEST_F(CssomInterfacesTest, ASheetKnowsItsElement) {
  const ExpressionCase kCases[] = {
      {"(() => { const el = document.getElementById('main'), s = el.sheet; el.remove();"
       " const gone = [s.ownerNode, el.sheet, s.title];"
       " document.head.append(el);"
       " return [...gone, el.sheet === s, s.ownerNode === el, s.title].join('|'); })()",
       "|||true|true|Main"},
      {"(() => { const el = document.getElementById('print'), s = el.sheet;"
       " el.textContent = '.z {}'; const now = el.sheet;"
       " return [s.ownerNode, now === s, now.ownerNode === el, now.cssRules[0].selectorText,"
       " now.media.mediaText].join('|'); })()",
       "|false|true|.z|print"},
      {"(() => { const doc = document.implementation.createHTMLDocument('');"
       " const el = doc.createElement('style'); el.textContent = 'a {}'; doc.head.append(el);"
       " const own = document.createElement('style');"
       " return [el.sheet, own.sheet, document.adoptNode(el).sheet].join('|'); })()",
       "||"},
  };
  ExpectEachExpression(site_, kPrelude, kCases);
}

}  // namespace
}  // namespace content
