/*
 * Runs literal inputs through the text checks: brackets, strings, comments and escapes for
 * selectors, semicolons for declarations, and the allowed bytes of names.
 */
#include "components/talvex_shields/engine/css/css_text_check.h"

#include "gtest/gtest.h"

namespace adblock::css {
namespace {

TEST(CssTextCheckTest, Selectors) {
  // Braces are accepted inside a string or after a backslash and refused when bare; "a[x)" has as
  // many closers as openers but the wrong kind.
  const struct {
    const char* text;
    bool stays;
  } kCases[] = {
      {"div > p", true},
      {"a[href^=\"}\"]", true},
      {"a[x='{;']", true},
      {"div:has(a/**/b)", true},
      {".\\}x", true},
      {":not(:is(a, b))", true},
      {"div}", false},
      {"div { color: red", false},
      {"div;", false},
      {"a[x='open", false},
      {"a[x=\"a\nb\"]", false},
      {"div:has(a", false},
      {"div)", false},
      {"a[x)", false},
      {"a /* open", false},
      {"a\\", false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(selector_text_stays_in_rule(c.text), c.stays) << c.text;
}

TEST(CssTextCheckTest, DeclarationsMaySeparateWithSemicolons) {
  EXPECT_TRUE(declarations_text_stays_in_rule("color: red; width: 1px"));
  EXPECT_FALSE(selector_text_stays_in_rule("color: red; width: 1px"));
  // Semicolons are allowed here, so it is the "}" that refuses this text.
  EXPECT_FALSE(declarations_text_stays_in_rule("color: red } * { x: y"));
}

TEST(CssTextCheckTest, PlainNames) {
  EXPECT_TRUE(is_plain_name("ad-box_2"));
  // The last letter is two bytes, both 0x80 or more.
  EXPECT_TRUE(is_plain_name("caf\xC3\xA9"));
  EXPECT_FALSE(is_plain_name(""));
  EXPECT_FALSE(is_plain_name("a}b"));
  EXPECT_FALSE(is_plain_name("a b"));
  EXPECT_FALSE(is_plain_name("a:b"));
}

}  // namespace
}  // namespace adblock::css
