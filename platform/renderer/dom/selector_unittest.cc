#include "renderer/dom/selector.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "renderer/dom/document.h"
#include "renderer/dom/html_parser.h"

namespace dom {
namespace {

constexpr char kPage[] = R"(<!doctype html>
<html><head><title>t</title></head><body>
<div id="top" class="ad banner" data-kind="sponsored-post" lang="en-US">
  <p id="p1" class="text">one</p>
  <p id="p2">two</p>
  <span id="s1" class="Ad"></span>
  <p id="p3" class="text last"><a id="link" href="https://ads.example/x?id=1">x</a></p>
</div>
<ul id="list"><li id="l1"></li><li id="l2" class="x"></li><li id="l3"></li><li id="l4" class="x"></li><li id="l5"></li></ul>
<section id="empty"></section><section id="full"> </section>
</body></html>)";

std::string MatchingIds(const Document& document, const std::string& selector) {
  std::optional<SelectorList> list = SelectorList::Parse(selector);
  if (!list) {
    return "<refused>";
  }
  std::string ids;
  std::optional<std::vector<Element*>> found = document.QuerySelectorAll(document, *list);
  if (!found) {
    return "<too costly>";
  }
  for (Element* element : *found) {
    if (!ids.empty()) {
      ids += ' ';
    }
    ids += element->id().empty() ? element->tag_name() : element->id();
  }
  return ids;
}

TEST(SelectorTest, SelectorsOfFilterListsMatchWhatBrowsersMatch) {
  scoped_refptr<Document> document = ParseHtmlDocument(kPage, "https://site.test/");
  struct Case {
    const char* selector;
    const char* ids;
  } cases[] = {
      {"#top", "top"},
      {".ad.banner", "top"},
      {".ad", "top"},  // classes are case-sensitive
      {"div > p.text", "p1 p3"},
      {"#top p", "p1 p2 p3"},
      {"#p1 + p", "p2"},
      {"#p1 ~ p", "p2 p3"},
      {"[data-kind]", "top"},
      {"[data-kind=sponsored-post]", "top"},
      {"[data-kind^=sponsored]", "top"},
      {"[data-kind$=post]", "top"},
      {"[data-kind*=\"red-p\"]", "top"},
      {"[class~=last]", "p3"},
      {"[lang|=en]", "top"},
      {"[lang|=EN i]", "top"},
      {"[lang|=EN]", ""},
      {"a[href*=\"ads.example\"]", "link"},
      {"p:not(.text)", "p2"},
      {"p:not(.text, #p2)", ""},
      {":is(#p1, #s1)", "p1 s1"},
      {":where(span)", "s1"},
      {"div:has(> a)", ""},
      {"div:has(a)", "top"},
      {"p:has(> a[href])", "p3"},
      {"#p1:has(+ p)", "p1"},
      {"#p2:has(~ span)", "p2"},
      {"div:has(.nothing)", ""},
      {"li:nth-child(2n)", "l2 l4"},
      {"li:nth-child(odd)", "l1 l3 l5"},
      {"li:nth-child(-n + 2)", "l1 l2"},
      {"li:nth-child(3)", "l3"},
      {"li:nth-last-child(1)", "l5"},
      {"li:nth-child(2 of .x)", "l4"},
      {"#top p:nth-of-type(2)", "p2"},
      {"#top :first-child", "p1 link"},
      {"#top :last-child", "p3 link"},
      {"#top :only-child", "link"},
      {"#top p:last-of-type", "p3"},
      {"section:empty", "empty"},
      {":root", "html"},
      {"ul li:is(:first-child, :last-child)", "l1 l5"},
      {"*", "html head title body top p1 p2 s1 p3 link list l1 l2 l3 l4 l5 empty full"},
      {"#\\74 op", "top"},  // an escaped "t"
      {"#p1, #p2", "p1 p2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchingIds(*document, c.selector), c.ids) << c.selector;
  }
}

// Where a combinator loop stops early it must not miss a match further up
// or back: a child or sibling step whose local failure says nothing of the
// ancestors, and an ancestor chain where the first fitting ancestor is the
// wrong one.
TEST(SelectorTest, CombinatorsThatStopClimbingEarlyStillFindMatchesFurtherUp) {
  scoped_refptr<Document> document = ParseHtmlDocument(R"(<html><body>
<div id="a1" class="a"><div id="b1" class="b">
  <div id="a2" class="a"><p id="c1" class="c"></p></div>
  <div id="x1"><div id="b2" class="b"><p id="c2" class="c"></p></div></div>
</div></div>
<div id="s1" class="s"></div><div id="t1" class="t"></div><div id="u1" class="u">
  <p id="c3" class="c"></p>
</div>
</body></html>)", "https://site.test/");
  struct Case {
    const char* selector;
    const char* ids;
  } cases[] = {
      // c1's nearest .a (a2) has no .b above it inside; a1 > b1 does.
      {".a > .b .c", "c1 c2"},
      {".a .b > .c", "c2"},
      {".a > .b > .a > .c", "c1"},
      {".b .a .c", "c1"},
      {".a .b .a .c", "c1"},
      {".b > .a", "a2"},
      {".a .a .b", ""},
      {".s + .t + .u .c", "c3"},
      {".s ~ .u > .c", "c3"},
      {".t ~ .s .c", ""},
      {"#b1 > #x1 .c", "c2"},
      {"body > div > div > div .c", "c1 c2"},
      {"body > div > div > div > .c", "c1"},
      {"html .a ~ .u .c", "c3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchingIds(*document, c.selector), c.ids) << c.selector;
  }
}

// :scope is the element a query runs under (its own children are
// ":scope > x"), and the document's root for a query of the document.
TEST(SelectorTest, ScopeIsTheElementTheQueryRunsUnder) {
  scoped_refptr<Document> document = ParseHtmlDocument(
      R"(<html><body><div id="d"><p id="p1"><p id="p2"></div><p id="p3"></body></html>)",
      "https://site.test/");
  Element* div = document->GetElementById("d");
  struct Case {
    const Node* root;
    const char* selector;
    const char* ids;
  } cases[] = {
      {div, ":scope > p", "p1 p2"},
      {div, ":scope", ""},
      {div, "body > :scope > p", "p1 p2"},
      {document.get(), ":scope", "html"},
      {document.get(), ":scope > body > p", "p3"},
  };
  for (const Case& c : cases) {
    std::optional<SelectorList> list = SelectorList::Parse(c.selector);
    ASSERT_TRUE(list) << c.selector;
    std::optional<std::vector<Element*>> found = document->QuerySelectorAll(*c.root, *list);
    ASSERT_TRUE(found) << c.selector;
    std::string ids;
    for (Element* element : *found) {
      ids += (ids.empty() ? "" : " ") + (element->id().empty() ? element->tag_name() : element->id());
    }
    EXPECT_EQ(ids, c.ids) << c.selector;
  }
}

// A descendant chain of more compounds than the tree is deep fails after
// one climb per element; trying every choice of ancestors would never end
// (30 compounds over 29 nested divs took 37 s before; here 120 over 119,
// and 30 over a chain 2,000 deep).
TEST(SelectorTest, LongDescendantChainsOverDeepTreesAreLinearInDepth) {
  struct Case {
    int depth;
    int compounds;
    size_t expected_matches;
  } cases[] = {
      {29, 30, 0},
      {119, 120, 0},
      {30, 30, 1},
      {2000, 30, 2000 - 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.compounds << " compounds over " << c.depth);
    scoped_refptr<Document> document = Document::Create("https://site.test/");
    scoped_refptr<Element> body = document->CreateElement("body");
    document->AppendChild(body);
    Node* parent = body.get();
    for (int i = 0; i < c.depth; ++i) {
      scoped_refptr<Element> div = document->CreateElement("div");
      parent->AppendChild(div);
      parent = div.get();
    }
    std::string selector = "div";
    for (int i = 1; i < c.compounds; ++i) {
      selector += " div";
    }
    std::optional<SelectorList> list = SelectorList::Parse(selector);
    ASSERT_TRUE(list);
    EXPECT_EQ(document->QuerySelectorAll(*document, *list).value().size(), c.expected_matches);
    // And with a compound that never matches at the far left.
    std::optional<SelectorList> failing = SelectorList::Parse("span " + selector);
    ASSERT_TRUE(failing);
    EXPECT_TRUE(document->QuerySelectorAll(*document, *failing).value().empty());
  }
}

// What no single-element bound covers: a query whose every element walks
// the whole chain (:has() of what is not there) is refused once it has
// spent its budget. A far-left compound that never matches is answered:
// each climb through the chain is remembered for the elements below it.
TEST(SelectorTest, QueriesPastTheMatchingBudgetAreRefused) {
  scoped_refptr<Document> document = Document::Create("https://site.test/");
  scoped_refptr<Element> body = document->CreateElement("body");
  document->AppendChild(body);
  Node* parent = body.get();
  for (int i = 0; i < 200000; ++i) {
    scoped_refptr<Element> div = document->CreateElement("div");
    parent->AppendChild(div);
    parent = div.get();
  }
  struct Case {
    const char* selector;
    bool answered;
  } cases[] = {
      {"span div", true},
      {"div:has(span)", false},
      {":not(:has(span)) div", false},
      {"div div div", true},
      {"body > div", true},
      {"div:has(> div)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    std::optional<SelectorList> list = SelectorList::Parse(c.selector);
    ASSERT_TRUE(list);
    EXPECT_EQ(document->QuerySelectorAll(*document, *list).has_value(), c.answered);
  }
}

TEST(SelectorTest, TextThatIsNoWholeSelectorListIsRefused) {
  const char* refused[] = {
      "",
      " ",
      "div {",
      "div} body {display:none",
      "a; b",
      "a,",
      ",a",
      "a >",
      "[href",
      "[href='x]",
      "[href=\"x\" q]",
      "p:unknown-pseudo",
      "div::nosuch",
      "div::before span",
      "div::before.x",
      "div::before:first-child",
      "p:not(::after)",
      ":has(::marker)",
      "::part(",
      "p:-webkit-nosuch",
      "p:lang()",
      "p:dir(up)",
      ":has-text(ad)",
      ":-abp-contains(ad)",
      "div:not(",
      "div:nth-child(2n+)",
      "div:nth-child(foo)",
      "#",
      ".",
      "ns|div",
      "a\\",
      "div /* unterminated",
      "div:xpath(//div)",
      "p:nth-of-type(2 of .x)",
      ":host(",
      ":host()",
      ":host(div p)",
      ":host(::before)",
      ":host-context(a > b)",
      "::slotted(a b)",
      "::slotted()",
      "::slotted(span)::before",
      "::slotted",
  };
  for (const char* text : refused) {
    EXPECT_FALSE(SelectorList::Parse(text)) << text;
  }
  // :is() and :where() forgive: an item that does not parse is dropped,
  // and what is left (perhaps nothing) stands.
  for (const char* text : {":is(::before)", ":where()", ":is(p, ::before, :nosuch)", ":is(,p)"}) {
    EXPECT_TRUE(SelectorList::Parse(text)) << text;
  }
  // Deep nesting is refused rather than recursed into.
  std::string deep;
  for (int i = 0; i < 40; ++i) {
    deep += ":not(";
  }
  deep += "a";
  for (int i = 0; i < 40; ++i) {
    deep += ")";
  }
  EXPECT_FALSE(SelectorList::Parse(deep));
  // So is the nesting of the one-compound arguments of shadow trees'
  // selectors.
  deep.clear();
  for (int i = 0; i < 40; ++i) {
    deep += ":host(";
  }
  deep += "a";
  for (int i = 0; i < 40; ++i) {
    deep += ")";
  }
  EXPECT_FALSE(SelectorList::Parse(deep));
}

// Pseudo-elements parse (a sheet keeps their rules) and match no element;
// the state pseudo-classes match what the tree tells of them and nothing
// where it tells nothing (no pointer, no focus, no history).
TEST(SelectorTest, PseudoElementsMatchNothingAndStatesMatchWhatTheTreeTells) {
  scoped_refptr<Document> document = ParseHtmlDocument(
      R"(<!doctype html><html lang="en-GB"><body>
<div id="d" dir="rtl"><p id="p" lang="fr">x</p><a id="a" href="#x">y</a></div>
<input id="req" required><input id="opt" placeholder="type"><input id="val" value="v" placeholder="p">
<input id="ro" readonly><textarea id="ta" required>t</textarea><input id="cb" type="checkbox" required>
<div id="ed" contenteditable><span id="in-ed"></span></div><progress id="pr"></progress>
<x-widget id="x"></x-widget></body></html>)",
      "https://site.test/");
  struct Case {
    const char* selector;
    const char* ids;
  } cases[] = {
      {"p::before", ""},
      {"p:before", ""},
      {".fc :after", ""},
      {"::selection", ""},
      {"input::placeholder", ""},
      {"div::-webkit-scrollbar", ""},
      {"div::-webkit-scrollbar-thumb:hover", ""},
      {"::-moz-selection", ""},
      {"a::part(label)", ""},
      {"::slotted(span)", ""},
      {"a:hover", ""},
      {"a:focus-within, a:active, a:visited, a:target, :host, :host(.x)", ""},
      {"a:link", "a"},
      {"input:required", "req cb"},
      {"textarea:required", "ta"},
      {"input:optional", "opt val ro"},
      {"input:placeholder-shown", "opt"},
      {"input:read-only", "ro cb"},
      {":read-write", "req opt val ta ed in-ed"},
      {"input:invalid", "req cb"},
      {"textarea:valid", "ta"},
      {"progress:indeterminate", "pr"},
      {"body :not(:defined)", "x"},
      {"p:lang(fr)", "p"},
      {"a:lang(en)", "a"},
      {"a:lang(\"en-GB\", de)", "a"},
      {"a:lang(en-US)", ""},
      {"#d > :dir(rtl)", "p a"},
      {"input:dir(ltr):first-of-type", "req"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchingIds(*document, c.selector), c.ids) << c.selector;
  }
  // A pseudo-element counts as a type; its states add nothing to match.
  std::optional<SelectorList> list = SelectorList::Parse("a::before");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->selectors()[0].specificity, (Specificity{0, 0, 2}));
}

// :disabled is what HTML calls actually disabled: a control of a disabled
// fieldset (outside its first legend), an option of a disabled optgroup;
// :enabled every other control (as jsdom has them both).
TEST(SelectorTest, DisabledMatchesControlsThatAreActuallyDisabled) {
  scoped_refptr<Document> document = ParseHtmlDocument(
      R"(<!doctype html><body>
<fieldset id="fs" disabled><legend id="lg"><input id="inlegend"></legend><input id="infs">
<fieldset id="inner"><input id="deep"></fieldset></fieldset>
<select id="s"><optgroup id="og" disabled><option id="o1">a</option></optgroup>
<option id="o2" disabled>b</option><option id="o3">c</option></select>
<div id="d" disabled></div><button id="b" disabled></button><textarea id="t"></textarea>
<svg><rect id="r" disabled /></svg></body>)",
      "https://site.test/");
  EXPECT_EQ(MatchingIds(*document, ":disabled"), "fs infs inner deep og o1 o2 b");
  EXPECT_EQ(MatchingIds(*document, ":enabled"), "inlegend s o3 t");
}

// An input's type is its state: a missing or unknown one is a text
// field's, in any case (as jsdom has them).
TEST(SelectorTest, AnInputOfAnUnknownTypeMatchesAsATextField) {
  scoped_refptr<Document> document = ParseHtmlDocument(
      R"(<!doctype html><body>
<input id="a" type="foo" required><input id="b" type="TEXT" required placeholder="x">
<input id="c" type="checkbox" required><input id="d" type="submit" required placeholder="y">
<input id="e" type="bogus" placeholder="z"><input id="f" type="hidden" required>
<input id="g" type="Radio" required><input id="h" required></body>)",
      "https://site.test/");
  const struct {
    const char* selector;
    const char* ids;
  } kCases[] = {
      {":required", "a b c g h"},
      {":placeholder-shown", "b e"},
      {":read-write", "a b e h"},
      {"input:read-only", "c d f g"},
      {":invalid", "a b c g h"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(MatchingIds(*document, c.selector), c.ids) << c.selector;
  }
}

TEST(SelectorTest, SpecificityRanksIdsThenClassesThenTypes) {
  struct Case {
    const char* selector;
    Specificity specificity;
  } cases[] = {
      {"*", {0, 0, 0}},
      {"div", {0, 0, 1}},
      {"div.a", {0, 1, 1}},
      {"#x .a > p", {1, 1, 1}},
      {":not(#x, .a)", {1, 0, 0}},
      {":is(p, .a)", {0, 1, 0}},
      {":where(#x) p", {0, 0, 1}},
      {"li:nth-child(2 of .x)", {0, 2, 1}},
      {"div:has(> #x)", {1, 0, 1}},
      {":host", {0, 1, 0}},
      {":host(.a)", {0, 2, 0}},
      {":host-context(#x) p", {1, 1, 1}},
      {"::slotted(span.a)", {0, 1, 2}},
  };
  for (const Case& c : cases) {
    std::optional<SelectorList> list = SelectorList::Parse(c.selector);
    ASSERT_TRUE(list) << c.selector;
    EXPECT_EQ(list->selectors()[0].specificity, c.specificity) << c.selector;
  }
}

}  // namespace
}  // namespace dom
