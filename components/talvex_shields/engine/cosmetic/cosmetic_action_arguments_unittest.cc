/*
 * Runs tables of inputs through the three argument parsers and key_from_selector, checking both
 * what is accepted and what is refused. An accepted argument has to come back unchanged with its
 * action kind, whereas a key comes back with its CSS escapes resolved, so expected keys can differ
 * from the selector text.
 */
#include "components/talvex_shields/engine/cosmetic/cosmetic_action_arguments.h"

#include "gtest/gtest.h"

namespace adblock {
namespace {

// The two parenthesis cases fail at different points: "width: 1px)" closes something never opened,
// while "width: calc(1px" is refused at the end because a block is still open.
TEST(CosmeticActionArgumentsTest, StyleArguments) {
  const struct {
    const char* argument;
    bool accepted;
  } kCases[] = {
      {"color: red", true},
      {"", true},
      {"position: absolute !important; left: -3000px !important", true},
      {"background: URL(x)", true},
      {"content: 'a;b'", true},
      {"width: calc(1px + 2px)", true},
      {"background: url(x)", false},
      {"color: red /* x */", false},
      {"content: '\\41'", false},
      // Anything that would end the rule it is written into.
      {"color: red } body { display: none", false},
      {"color: red; } *", false},
      {"{", false},
      {"content: 'open", false},
      {"content: 'a\nb'", false},
      {"width: calc(1px", false},
      {"width: 1px)", false},
      {"grid-area: [a", false},
  };
  for (const auto& c : kCases) {
    std::optional<CosmeticAction> action = parse_style_argument(c.argument);
    EXPECT_EQ(action.has_value(), c.accepted) << c.argument;
    // A refused argument holds no action, so the fields are read only after this test.
    if (action) {
      EXPECT_EQ(action->kind, CosmeticActionKind::kStyle);
      EXPECT_EQ(action->argument, c.argument);
    }
  }
}

TEST(CosmeticActionArgumentsTest, RemoveAttrAndClassArguments) {
  EXPECT_EQ(parse_remove_attr_argument("onclick"),
            (CosmeticAction{CosmeticActionKind::kRemoveAttr, "onclick"}));
  // Only the first character decides, so a quote further in is kept as part of the name.
  EXPECT_EQ(parse_remove_attr_argument("a\"b"),
            (CosmeticAction{CosmeticActionKind::kRemoveAttr, "a\"b"}));
  EXPECT_EQ(parse_remove_attr_argument(""),
            (CosmeticAction{CosmeticActionKind::kRemoveAttr, ""}));
  EXPECT_FALSE(parse_remove_attr_argument("\"onclick\""));
  EXPECT_FALSE(parse_remove_attr_argument("'onclick'"));
  EXPECT_FALSE(parse_remove_attr_argument("/on.*/"));
  EXPECT_EQ(parse_remove_class_argument("ad"),
            (CosmeticAction{CosmeticActionKind::kRemoveClass, "ad"}));
  EXPECT_FALSE(parse_remove_class_argument("'ad'"));
}

// In ".\31 x y" the hex digits 31 give "1", the one space after them belongs to the escape, "x"
// follows, and the second space ends the key: ".1x".
TEST(CosmeticActionArgumentsTest, KeyFromSelector) {
  const struct {
    const char* selector;
    const char* key;  // nullptr: refused
  } kCases[] = {
      {".banner", ".banner"},
      {"#ad > div", "#ad"},
      {".a.b", ".a"},
      {".a-b_c9 span", ".a-b_c9"},
      {".\\31 x", ".1x"},
      {".\\31 x y", ".1x"},
      {".a\\:b", ".a:b"},
      {".a\\\\b", ".a\\b"},
      {".\\D800 x", nullptr},
      {".\\110000 x", nullptr},
      {".", nullptr},
      {"#", nullptr},
      {". a", nullptr},
      {".caf\xC3\xA9", ".caf\xC3\xA9"},
      {".\\e9 t", ".\xC3\xA9t"},
  };
  for (const auto& c : kCases) {
    std::optional<std::string> key = key_from_selector(c.selector);
    if (c.key) {
      // ASSERT stops the test here, since the next line dereferences the key.
      ASSERT_TRUE(key) << c.selector;
      EXPECT_EQ(*key, c.key) << c.selector;
    } else {
      EXPECT_FALSE(key) << c.selector;
    }
  }
}

}  // namespace
}  // namespace adblock
