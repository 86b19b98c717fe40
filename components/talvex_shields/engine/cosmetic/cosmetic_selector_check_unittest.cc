/*
 * Runs the selector check over tables of input and expected canonical text, with refusals mapped
 * to a fixed string so that both outcomes compare as plain strings. Separate tests cover the
 * simple-name shortcut, parsing and rewriting, refusals, the extended syntax flag and escaped
 * names. The last two also feed the output back in, since canonical text has to pass the check
 * unchanged.
 */
#include "components/talvex_shields/engine/cosmetic/cosmetic_selector_check.h"

#include <string>

#include "gtest/gtest.h"

namespace adblock {
namespace {

constexpr const char* kRefused = "<refused>";

std::string Check(std::string_view selector, bool extended = false) {
  std::optional<std::string> canonical =
      check_cosmetic_selector(selector, extended);
  return canonical ? *canonical : kRefused;
}

struct Case {
  const char* selector;
  const char* canonical;
};

// These names take the shortcut that skips the parser. The accented case shows that letters and
// combining marks beyond ASCII count as word characters after the first character.
TEST(CosmeticSelectorCheckTest, SimpleSelectorsComeBackUnchanged) {
  const Case kCases[] = {
      {"div", "div"},
      {".banner", ".banner"},
      {"#ad_top", "#ad_top"},
      {"ad-box", "ad-box"},
      {"_x", "_x"},
      {".a\xC3\xA9\xE0\xA5\x81", ".a\xC3\xA9\xE0\xA5\x81"},  // letter, mark
      {"#A1", "#A1"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Check(c.selector), c.canonical);
}

// The rows pair accepted spellings with their rewritten form. "odd" becomes "2n+1", and "-n+0"
// loses its zero offset. ":is(div, ::before)" drops the invalid branch, whereas ":not" with the
// same list is refused in the next test. "HAS-TEXT" and "Has" are kept as custom names with their
// arguments as text, because the policy compares names case-sensitively.
TEST(CosmeticSelectorCheckTest, AcceptsAndCanonicalises) {
  const Case kCases[] = {
      {".a.b", ".a.b"},
      {"div > p", "div > p"},
      {"div>p", "div > p"},
      {"div   p", "div p"},
      {"a[title^='ad']", "a[title^=\"ad\"]"},
      {"div, p", "div, p"},
      {"div,p", "div, p"},
      {"div:HAS-TEXT(ad)", "div:HAS-TEXT(ad)"},
      {"div:has(> p)", "div:has(> p)"},
      {"div:has(.a, .b)", "div:has(.a, .b)"},
      {"div:has( .a )", "div:has( .a )"},
      {"div:Has(x)", "div:Has(x)"},
      {"div:before", "div::before"},
      {"div:hover::before", "div:hover::before"},
      {"*|div", "*|div"},
      {"|div", "|div"},
      {":is(div, ::before)", ":is(div)"},
      {":where(p, :not(.a))", ":where(p, :not(.a))"},
      {"div:NOT(.x)", "div:not(.x)"},
      {"li:nth-child(odd)", "li:nth-child(2n+1)"},
      {"li:nth-last-of-type(-n+0)", "li:nth-last-of-type(-n)"},
      {"a[href*=\"ad\" i]", "a[href*=\"ad\" i]"},
      {"a[href]", "a[href]"},
      {"@charset \"utf-8\";div", "div"},
      {"@CHARSET \"utf-8\"; .a > .b", ".a > .b"},
      {"<!-- div", "div"},
      {".-x", ".-x"},
      {"#\\31 23", "#\\31 23"},
      {".\\61 d", ".ad"},
      {"div::-webkit-scrollbar", "div::-webkit-scrollbar"},
      {"input::placeholder", "input::placeholder"},
      {"div:empty", "div:empty"},
      {"html:ROOT > body", "html:root > body"},
      {"div:hover", "div:hover"},
      {"::part(label)", "::part(label)"},
      {"a::slotted(b)", "a::slotted(b)"},
      {":host(.x) div", ":host(.x) div"},
      {"div:has(a/**/b)", "div:has(a/**/b)"},
      {"div:has(a /**/ b)", "div:has(a b)"},
      {"[data-x=\"}\"]", "[data-x=\"}\"]"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Check(c.selector), c.canonical) << "selector: " << c.selector;
  }
}

// The rows fail at different stages. "div:has-text(ad)" is caught by the operator list and
// "ns|div" by the undeclared prefix. "div:has('a" swallows the marker block. Even
// "div{mock-stylesheet-marker}" is refused, because the marker appended to it then forms a second
// rule.
TEST(CosmeticSelectorCheckTest, Refuses) {
  const char* const kCases[] = {
      "",
      "   ",
      "div,,p",
      "div,",
      ",div",
      "div:has-text(ad)",
      "div:xpath(//a)",
      "div:-abp-has(.x)",
      "div:-abp-contains(x)",
      "div:matches-css(color: red)",
      "div:upward(2)",
      "div:remove()",
      "div:min-text-length(5)",
      "div::before:hover",
      "div::before .a",
      "ns|div",
      "[ns|href]",
      ":not(div, ::before)",
      ":not()",
      "div{color:red}",
      "div{mock-stylesheet-marker} p",
      "div{mock-stylesheet-marker}",
      "@media screen{div}",
      "@import 'x';div",
      "@charset 'a';@charset 'b';div",
      "div}",
      "div } body { color: red",
      "div;",
      "div -->",
      "div:has(})",
      "div:has({x})",
      "div:has(a;b)",
      "div:has('a",
      "a[title='ad",
      "div:has(a",
      "div(",
      "#1",
      ".",
      "#",
      ">",
      "div >",
      "a||b",
      "div:nth-child(x)",
      "div:nth-child(2n of p)",
      "div::slotted(a):hover",
      "div:has(a\\",
  };
  for (const char* selector : kCases) {
    EXPECT_EQ(Check(selector), kRefused) << "selector: " << selector;
  }
}

TEST(CosmeticSelectorCheckTest, ExtendedSyntaxRenamesAbpHas) {
  EXPECT_EQ(Check("div:-abp-has(.x)", /*extended=*/true), "div:has(.x)");
  // Without the flag, "-abp-has" is treated like any other procedural operator.
  EXPECT_EQ(Check("div:-abp-has(.x)", /*extended=*/false), kRefused);
  // Other procedural operators stay refused with extended syntax.
  EXPECT_EQ(Check("div:-abp-contains(x)", /*extended=*/true), kRefused);
  EXPECT_EQ(Check("div:has-text(x)", /*extended=*/true), kRefused);
  // The operator list compares names as written.
  EXPECT_EQ(Check("div:-ABP-has(.x)", /*extended=*/true), "div:-ABP-has(.x)");
}

// In these C++ literals "\\}" is the two characters "\}". Writing the name back without its
// backslash would let the brace end the rule that the selector is placed in.
TEST(CosmeticSelectorCheckTest, EscapedNamesCannotCloseTheRule) {
  // A name that holds "}" or ";" through an escape is written back escaped,
  // so the canonical text still reads as one selector.
  const Case kCases[] = {
      {"\\}body", "\\}body"},
      {"a\\;b", "a\\;b"},
      {"div:\\}x", "div:\\}x"},
      {"div::\\}x", "div::\\}x"},
      {"[a\\}b]", "[a\\}b]"},
      {"a\\:b", "a\\:b"},
  };
  for (const Case& c : kCases) {
    std::string canonical = Check(c.selector);
    EXPECT_EQ(canonical, c.canonical) << "selector: " << c.selector;
    // The canonical text passes the check again unchanged.
    EXPECT_EQ(Check(canonical), canonical) << "selector: " << c.selector;
  }
}

// Each input here differs from its canonical text or mixes several constructs. The second pass
// runs without extended syntax, as output never needs it.
TEST(CosmeticSelectorCheckTest, CanonicalFormIsStable) {
  const char* const kSelectors[] = {
      "div>p",     "a[title^='ad']", "li:nth-child( odd )", ":is(a,::before)",
      "div:before", "*|a.b#c",       "div:has(> p, + q)",  ".\\31 x",
  };
  for (const char* selector : kSelectors) {
    std::string once = Check(selector);
    // This has to come first: kRefused is no selector either, so checking it again gives kRefused
    // and a refusal would look stable.
    ASSERT_NE(once, kRefused) << selector;
    EXPECT_EQ(Check(once), once) << selector;
  }
}

}  // namespace
}  // namespace adblock
