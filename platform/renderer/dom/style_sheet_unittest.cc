// The rule tree of a sheet: what one insertRule takes and how each rule
// then writes itself, where a rule may stand, and which rules of blocks
// the cascade takes.
#include "renderer/dom/style_sheet.h"

#include <string>

#include "gtest/gtest.h"
#include "renderer/dom/document.h"
#include "renderer/dom/html_parser.h"

namespace dom {
namespace {

// Parses style sheets from text, edits or resolves them, and compares the outcome with literal
// strings, error codes and colours. Edits go through InsertRuleInto and DeleteRuleFrom, which take
// the id of the parent (0 for the sheet itself) and an index among its children, and report a
// RuleEditError. Ids come from the parsed tree and still find their rule after the indices around
// it have shifted. The cascade test goes through a whole HTML document instead, and the last test
// follows the links between a sheet and the one it imports.
TEST(StyleSheetTest, OneRuleOfEachKindIsInsertedAndWritesItselfAsTheCssomDoes) {
  // The expected texts are exact, whitespace included. Keyframe selectors come back as percentages
  // (from as 0%, to as 100%), and a prefixed @keyframes loses its prefix and the quotes of its
  // name. Lines inside a nested block gain no further indent, which is why the nested @media case
  // ends in two unindented braces.
  struct Case {
    const char* text;
    // The inserted rule's text, or "" where the text is refused.
    const char* css_text;
  } cases[] = {
      {".fc,.fc *,.fc :after,.fc :before{box-sizing:border-box}",
       ".fc,.fc *,.fc :after,.fc :before { box-sizing: border-box; }"},
      {"a::before{content:'x'}", "a::before { content: 'x'; }"},
      {"::-webkit-scrollbar{width:0}", "::-webkit-scrollbar { width: 0; }"},
      {"a:hover{b:c}", "a:hover { b: c; }"},
      {"p{}", "p { }"},
      {"@media print{a{color:red}b{}}", "@media print {\n  a { color: red; }\n  b { }\n}"},
      {"@media screen and (min-width: 100px) { @media (hover) { a {} } }",
       "@media screen and (min-width: 100px) {\n  @media (hover) {\n  a { }\n}\n}"},
      {"@supports (display:grid){a{}}", "@supports (display:grid) {\n  a { }\n}"},
      {"@font-face{font-family:x;src:url(a.woff)}",
       "@font-face { font-family: x; src: url(a.woff); }"},
      {"@keyframes k{from{opacity:0}50%,to{opacity:1}}",
       "@keyframes k {\n  0% { opacity: 0; }\n  50%, 100% { opacity: 1; }\n}"},
      {"@-webkit-keyframes 'q'{}", "@keyframes q {\n}"},
      {"@import url(x.css);", "@import url(\"x.css\");"},
      {"@import 'y\".css' print;", "@import url(\"y\\\".css\") print;"},
      {"@page{margin:1cm}", "@page { margin: 1cm; }"},
      {"@page :first{}", "@page :first { }"},
      {"@container (min-width:1px){a{}}", "@container (min-width:1px) {\n  a { }\n}"},
      {"@layer base{a{}}", "@layer base {\n  a { }\n}"},
      {"@layer{a{}}", "@layer {\n  a { }\n}"},
      {"@layer a ,b.c;", "@layer a, b.c;"},
      {"@charset \"utf-8\";", ""},
      {"a{} b{}", ""},
      {"a:nosuch{}", ""},
      {"@nosuch{}", ""},
      {"@supports display:grid{a{}}", ""},
      {"@layer a, b{}", ""},
      {"@keyframes k{0%{}}x", ""},
      {"@keyframes k{}", "@keyframes k {\n}"},
      {"@media print{a{}", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // A fresh sheet for each case keeps index 0 valid and keeps earlier rules from affecting where
    // an @import or @layer may stand.
    scoped_refptr<StyleSheet> sheet = StyleSheet::Parse("", StyleSheet::Origin::kAuthor);
    const RuleEditError error = sheet->InsertRuleInto(0, c.text, 0);
    if (*c.css_text == '\0') {
      EXPECT_EQ(error, RuleEditError::kSyntax) << c.text;
      // A refused text must leave the sheet as it was, not half inserted.
      EXPECT_TRUE(sheet->top_rules().empty()) << c.text;
      continue;
    }
    ASSERT_EQ(error, RuleEditError::kNone) << c.text;
    // Guards the [0] below; a failure here ends the whole test, so the cases after it do not run.
    ASSERT_EQ(sheet->top_rules().size(), 1u) << c.text;
    EXPECT_EQ(sheet->top_rules()[0]->CssText(), c.css_text) << c.text;
  }
}

// The steps share one sheet, so each index depends on the edits before it: adding or moving a step
// shifts the ones that follow.
TEST(StyleSheetTest, RulesStandOnlyWhereCssLetsThem) {
  scoped_refptr<StyleSheet> sheet = StyleSheet::Parse(
      "@import 'a.css'; @namespace svg url(http://www.w3.org/2000/svg); a{} "
      "@media print{b{}} @import 'late.css'; @keyframes k{to{}}",
      StyleSheet::Origin::kAuthor);
  // The late import is dropped when parsed.
  ASSERT_EQ(sheet->top_rules().size(), 5u);
  ASSERT_EQ(sheet->imports().size(), 1u);
  // Taken as ids because the import inserted below moves @media from index 3 to 4.
  const uint64_t media = sheet->top_rules()[3]->id;
  const uint64_t keyframes = sheet->top_rules()[4]->id;
  using Error = RuleEditError;
  // Index 3 lies behind a{}, and an import may not follow a style rule; index 1, between the first
  // import and the namespace rule, is accepted.
  EXPECT_EQ(sheet->InsertRuleInto(0, "@import 'b.css';", 3), Error::kHierarchy);
  EXPECT_EQ(sheet->InsertRuleInto(0, "@import 'b.css';", 1), Error::kNone);
  EXPECT_EQ(sheet->imports().size(), 2u);
  EXPECT_EQ(sheet->InsertRuleInto(0, "c{}", 0), Error::kHierarchy);
  // The place itself is fine, right after the other @namespace, but the sheet already holds rules
  // other than imports and namespaces.
  EXPECT_EQ(sheet->InsertRuleInto(0, "@namespace x url(y);", 3), Error::kInvalidState);
  // The sheet has six rules by now, so 6 appends and 7 is out of range.
  EXPECT_EQ(sheet->InsertRuleInto(0, "c{}", 7), Error::kIndexSize);
  EXPECT_EQ(sheet->InsertRuleInto(0, "c{}", 6), Error::kNone);
  EXPECT_EQ(sheet->InsertRuleInto(media, "@import 'c.css';", 0), Error::kHierarchy);
  EXPECT_EQ(sheet->InsertRuleInto(media, "@media (hover){c{}}", 1), Error::kNone);
  EXPECT_EQ(sheet->InsertRuleInto(media, "c{}", 3), Error::kIndexSize);
  EXPECT_EQ(sheet->InsertRuleInto(media, "c{} d{}", 0), Error::kSyntax);
  EXPECT_EQ(sheet->InsertRuleInto(keyframes, "50%{opacity:1}", 0), Error::kNone);
  EXPECT_EQ(sheet->InsertRuleInto(keyframes, "a{}", 0), Error::kSyntax);
  // An import rule exists but cannot hold children, so its id is answered like an unknown one.
  EXPECT_EQ(sheet->InsertRuleInto(sheet->top_rules()[0]->id, "a{}", 0), Error::kNotFound);
  EXPECT_EQ(sheet->InsertRuleInto(123456789, "a{}", 0), Error::kNotFound);
  EXPECT_EQ(sheet->top_rules()[4]->CssText(),
            "@media print {\n  b { }\n  @media (hover) {\n  c { }\n}\n}");
  // The key is matched by meaning: "to" finds the keyframe that writes itself as 100%. The second
  // call finds none left.
  EXPECT_TRUE(sheet->DeleteKeyframe(keyframes, "to"));
  EXPECT_FALSE(sheet->DeleteKeyframe(keyframes, "to"));
  EXPECT_EQ(sheet->FindRule(keyframes)->CssText(), "@keyframes k {\n  50% { opacity: 1; }\n}");
  EXPECT_EQ(sheet->DeleteRuleFrom(media, 2), Error::kIndexSize);
  EXPECT_EQ(sheet->DeleteRuleFrom(media, 1), Error::kNone);
  // The namespace rule goes only from among imports and namespaces.
  EXPECT_EQ(sheet->DeleteRuleFrom(0, 2), Error::kInvalidState);

  // Grouping rules nest only so deep, however a page inserts them.
  scoped_refptr<StyleSheet> deep = StyleSheet::Parse("", StyleSheet::Origin::kAuthor);
  ASSERT_EQ(deep->InsertRuleInto(0, "@media all{}", 0), Error::kNone);
  uint64_t parent = deep->top_rules()[0]->id;
  int inserted = 1;
  // The insertion runs before the count is checked; the limit of 100 only stops the loop should no
  // depth bound apply.
  while (deep->InsertRuleInto(parent, "@media all{}", 0) == Error::kNone && inserted < 100) {
    parent = deep->FindRule(parent)->children[0]->id;
    ++inserted;
  }
  // Counts the outermost block too: eight nest and the ninth is refused, leaving parent at the
  // eighth.
  EXPECT_EQ(inserted, 8);
  // The bound is on grouping rules alone, so a style rule still fits in the innermost block.
  EXPECT_EQ(deep->InsertRuleInto(parent, "a{color:red}", 0), Error::kNone);
}

// Each colour carries its rule's number, so the resolved value tells which rule won.
TEST(StyleSheetTest, TheCascadeTakesTheRulesOfBlocksThatApply) {
  scoped_refptr<Document> document = ParseHtmlDocument(R"(<html><head><style>
      .box { color: rgb(1, 1, 1); }
      @media (min-width: 1000px) { .box { color: rgb(2, 2, 2); } }
      @supports (display: grid) { .grid { color: rgb(3, 3, 3); } }
      @supports not (display: grid) { .grid { color: rgb(4, 4, 4); } }
      @container (min-width: 1px) { .grid { color: rgb(5, 5, 5); } }
      @layer base { .layered { color: rgb(6, 6, 6); } }
      .box::before, .layered:hover { color: rgb(7, 7, 7); }
      @font-face { font-family: f; src: url(f.woff); }
    </style></head><body>
      <div class="box grid layered" id="box"></div>
    </body></html>)",
                                                         "https://site.test/");
  Element* box = document->GetElementById("box");
  ASSERT_TRUE(box);
  // The first number is the width that min-width tests: 1200 meets the 1000px query, 800 does not.
  document->set_media_environment({1200, 800, 1920, 1080, false});
  // A layer's rules yield to the sheet's other rules.
  EXPECT_EQ(document->ResolvedValue(*box, "color"), "rgb(3, 3, 3)");
  EXPECT_EQ(document->FontFaceRules().size(), 1u);
  box->SetAttribute("class", "layered");
  // Only the layered rule is left to match, since the later :hover rule needs a hovered element.
  EXPECT_EQ(document->ResolvedValue(*box, "color"), "rgb(6, 6, 6)");
  box->SetAttribute("class", "box grid");
  document->set_media_environment({800, 600, 1920, 1080, false});
  EXPECT_EQ(document->ResolvedValue(*box, "color"), "rgb(3, 3, 3)");
  box->SetAttribute("class", "box");
  EXPECT_EQ(document->ResolvedValue(*box, "color"), "rgb(1, 1, 1)");
  // Only the width changes, and the result goes from rule 1 to rule 2 without a new parse.
  document->set_media_environment({1200, 800, 1920, 1080, false});
  EXPECT_EQ(document->ResolvedValue(*box, "color"), "rgb(2, 2, 2)");
}

// An imported sheet knows the sheet and rule that loaded it only while
// that sheet holds it: the rule taken out, or the sheet gone, and it has
// no parent; a <style>'s next sheet that takes the import over is its
// parent from then on, whatever becomes of the earlier one.
TEST(StyleSheetTest, AnImportedSheetsParentIsTheSheetHoldingIt) {
  const char kText[] = "@import 'a.css';\n.x { color: red }";
  // This reference keeps the child alive after its parents go, so its cleared links can be read.
  scoped_refptr<StyleSheet> child = StyleSheet::Parse(".a { color: blue }", StyleSheet::Origin::kAuthor);
  scoped_refptr<StyleSheet> parent = StyleSheet::Parse(kText, StyleSheet::Origin::kAuthor);
  ASSERT_TRUE(parent->MarkImportRequested(0));
  const uint64_t rule_id = parent->imports()[0].rule_id;
  parent->SetImportedSheet(rule_id, child);
  EXPECT_EQ(child->parent_sheet(), parent.get());
  EXPECT_EQ(child->owner_rule_id(), rule_id);
  EXPECT_EQ(parent->ImportedSheetOfRule(rule_id), child.get());

  scoped_refptr<StyleSheet> next = StyleSheet::Parse(kText, StyleSheet::Origin::kAuthor);
  // The next sheet never requests the import itself; it takes over the loaded child.
  next->AdoptImportsFrom(*parent);
  EXPECT_EQ(child->parent_sheet(), next.get());
  // The earlier sheet's end must not clear a link that now points to its successor.
  parent = nullptr;
  EXPECT_EQ(child->parent_sheet(), next.get());
  EXPECT_EQ(child->owner_rule_id(), next->imports()[0].rule_id);

  ASSERT_TRUE(next->DeleteRule(0));
  EXPECT_EQ(child->parent_sheet(), nullptr);

  scoped_refptr<StyleSheet> last = StyleSheet::Parse(kText, StyleSheet::Origin::kAuthor);
  ASSERT_TRUE(last->MarkImportRequested(0));
  last->SetImportedSheet(last->imports()[0].rule_id, child);
  last = nullptr;
  EXPECT_EQ(child->parent_sheet(), nullptr);
  // 0 stands for no rule.
  EXPECT_EQ(child->owner_rule_id(), 0u);
}

}  // namespace
}  // namespace dom
