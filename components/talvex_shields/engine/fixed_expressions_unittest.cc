/*
 * Checks the fixed expressions against sample selectors, hosts and patterns, and the class
 * translation both as text and through compiled RE2 objects. Most cases go through the shared
 * accessors, so they cover translation, compilation and matching together. Offsets and sizes are
 * in bytes, which matters for the samples that hold UTF-8 sequences.
 */
#include "components/talvex_shields/engine/fixed_expressions.h"

#include <re2/re2.h>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace adblock {
namespace {

TEST(FixedExpressionsTest, TextsAreExact) {
  // The byte lengths the filter syntax states for each text.
  EXPECT_EQ(kSimpleSelectorText.size(), 22u);
  EXPECT_EQ(kSelectorKeyText.size(), 13u);
  EXPECT_EQ(kEscapedSelectorKeyText.size(), 34u);
  EXPECT_EQ(kCssEscapeText.size(), 19u);
  EXPECT_EQ(kHostAnchorEndText.size(), 5u);
  EXPECT_EQ(kSpecialCharsText.size(), 26u);
  // The texts are raw strings, so the backslash and the star count as two bytes.
  EXPECT_EQ(kWildcardText.size(), 2u);
  EXPECT_EQ(kSeparatorBeforeCharText.size(), 5u);
  EXPECT_EQ(kSeparatorAtEndText.size(), 3u);
  EXPECT_EQ(kHostsForbiddenCharText.size(), 32u);
}

TEST(FixedExpressionsTest, SimpleSelectorUsesUnicodeWordCharacters) {
  const re2::RE2& expression = simple_selector_expression();
  for (const char* accepted : {"#main", ".ad-box_2", "ins", ".a\xC3\xA9"}) {
    EXPECT_TRUE(contains_match(expression, accepted)) << accepted;
  }
  // The first character of a name must be an ASCII letter or "_", so U+00E9 is refused there
  // although it is accepted later in a name.
  for (const char* refused : {"#1ad", ".\xC3\xA9", ".ad box", "div.ad", ""}) {
    EXPECT_FALSE(contains_match(expression, refused)) << refused;
  }
}

TEST(FixedExpressionsTest, SelectorKeyExpressions) {
  MatchSpan span;
  ASSERT_TRUE(find_first(selector_key_expression(), ".a.b", &span));
  EXPECT_EQ(span.end, 2u);
  ASSERT_TRUE(find_first(escaped_selector_key_expression(), "#a\\:b", &span));
  EXPECT_EQ(span.end, 5u);
  // The hex branch takes \31 with its space, then 2 and 3 match as word characters: 1 + 4 + 2 = 7
  // bytes. The second space ends the key.
  ASSERT_TRUE(find_first(escaped_selector_key_expression(), ".\\31 23 x", &span));
  EXPECT_EQ(span.end, 7u);
  EXPECT_FALSE(find_first(selector_key_expression(), "div", &span));
}

TEST(FixedExpressionsTest, HostAnchorEnd) {
  MatchSpan span;
  ASSERT_TRUE(find_first(host_anchor_end_expression(), "example.com^", &span));
  EXPECT_EQ(span.begin, 11u);
  // The leftmost of the three end characters wins, so "*" at 3 comes before the "^" at the end.
  ASSERT_TRUE(find_first(host_anchor_end_expression(), "cdn*.example.com^", &span));
  EXPECT_EQ(span.begin, 3u);
}

// In "a^^" the first "^" takes the second as its $1, which puts it back at the end for the last
// pass to rewrite. A backslash is not a special and passes through as it is.
TEST(FixedExpressionsTest, PatternToExpression) {
  struct Case {
    const char* pattern;
    const char* expression;
  } cases[] = {
      {"ad.js?v=*", R"(ad\.js\?v=.*)"},
      {"a^b", R"(a(?:[^\w\d\._%-])b)"},
      {"a^", R"(a(?:[^\w\d\._%-]|$))"},
      {"a^^", R"(a(?:[^\w\d\._%-])(?:[^\w\d\._%-]|$))"},
      {"a\\b/c-d", "a\\b/c-d"},
      {"(x)|[y]{z}+$", R"(\(x\)\|\[y\]\{z\}\+\$)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pattern_to_expression_text(c.pattern), c.expression) << c.pattern;
  }
}

TEST(FixedExpressionsTest, HostsForbiddenCharacters) {
  const re2::RE2& expression = hosts_forbidden_char_expression();
  EXPECT_TRUE(contains_match(expression, "ads.example.com:8080"));
  EXPECT_TRUE(contains_match(expression, "ads.example.com/x"));
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // \x80 escape.
  EXPECT_TRUE(contains_match(expression, "a\xE3\x80\x80" "b"));  // U+3000
  EXPECT_FALSE(contains_match(expression, "ads.example.com"));
  EXPECT_FALSE(contains_match(expression, "b\xC3\xBC" "cher.de"));
}

TEST(FixedExpressionsTest, TranslationKeepsEscapesAndClasses) {
  EXPECT_EQ(translate_unicode_classes(R"(a\.b\\w[x-z])"), R"(a\.b\\w[x-z])");
  const std::string word = translate_unicode_classes(R"(^\w+$)");
  re2::RE2 expression(word);
  ASSERT_TRUE(expression.ok()) << expression.error();
  EXPECT_TRUE(re2::RE2::FullMatch("\xC3\xA9t\xC3\xA9_1", expression));
  EXPECT_FALSE(re2::RE2::FullMatch("a-b", expression));
  re2::RE2 separator(translate_unicode_classes(R"([^\w\d\._%-])"));
  ASSERT_TRUE(separator.ok()) << separator.error();
  // With an ASCII-only \w the negated class would match this letter.
  EXPECT_FALSE(re2::RE2::FullMatch("\xC3\xA9", separator));
  EXPECT_TRUE(re2::RE2::FullMatch("/", separator));
}

TEST(FixedExpressionsTest, ConcurrentFirstUseBuildsOnce) {
  std::atomic<const re2::RE2*> seen[8];
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // i is captured by value, since the loop changes it while the threads run.
    threads.emplace_back([&, i] { seen[i] = &css_escape_expression(); });
  }
  for (auto& thread : threads) thread.join();
  for (int i = 1; i < 8; ++i) EXPECT_EQ(seen[i].load(), seen[0].load());
}

}  // namespace
}  // namespace adblock
