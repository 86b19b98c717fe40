/*
 * Checks the splitting of scriptlet argument text into items, the refusal of malformed lists, and
 * the search for unescaped terminators that the splitting is built on.
 */
#include "components/talvex_shields/engine/cosmetic/scriptlet_arguments.h"

#include "gtest/gtest.h"

namespace adblock {
namespace {

using Items = std::vector<std::string>;

// A final backslash survives in "a\" but is dropped from "a\b\,c\", because escapes are resolved
// only in items where an escaped terminator was passed. "x," gives no empty last item, while
// "x,,y" does give an empty middle one.
TEST(ScriptletArgumentsTest, SplitsTable) {
  const struct {
    const char* text;
    Items items;
  } kCases[] = {
      {"", {}},
      {"   ", {}},
      {"set-constant, a, 1", {"set-constant", "a", "1"}},
      {"x, 'a, b', y", {"x", "a, b", "y"}},
      {"x, \"a\\\"b\"", {"x", "a\\\"b"}},
      {"x, a\\,b", {"x", "a,b"}},
      {"x, a\\\\,b", {"x", "a\\\\", "b"}},
      {"x,", {"x"}},
      {"x,,y", {"x", "", "y"}},
      {"x, `a,b`", {"x", "a,b"}},
      {"  x  ,  y  ", {"x", "y"}},
      {"x, 'a\\, b'", {"x", "a\\, b"}},
      {"x, a\\", {"x", "a\\"}},
      {"x, a\\b\\,c\\", {"x", "a\\b,c"}},
      {"x\xE3\x80\x80,\xE3\x80\x80y", {"x", "y"}},  // ideographic spaces
  };
  for (const auto& c : kCases) {
    std::optional<Items> items = split_scriptlet_arguments(c.text);
    ASSERT_TRUE(items) << c.text;
    EXPECT_EQ(*items, c.items) << c.text;
  }
}

// In the last text the backslash escapes the closing quote, so the item never ends.
TEST(ScriptletArgumentsTest, RefusesMalformedLists) {
  for (const char* text : {"x, 'a", "x, 'a' b", "\"", "x, 'a\\'"}) {
    EXPECT_FALSE(split_scriptlet_arguments(text)) << text;
  }
}

TEST(ScriptletArgumentsTest, FindsUnescapedTerminators) {
  UnescapedSearch plain = find_unescaped("ab,c", ',');
  EXPECT_TRUE(plain.found);
  EXPECT_EQ(plain.offset, 2u);
  EXPECT_FALSE(plain.skipped_escaped);

  UnescapedSearch escaped = find_unescaped("a\\,b,c", ',');
  EXPECT_TRUE(escaped.found);
  EXPECT_EQ(escaped.offset, 4u);
  EXPECT_TRUE(escaped.skipped_escaped);

  UnescapedSearch even = find_unescaped("a\\\\,b", ',');
  EXPECT_TRUE(even.found);
  EXPECT_EQ(even.offset, 3u);
  EXPECT_FALSE(even.skipped_escaped);

  // The flag is set even when nothing is found; the splitter needs it to unescape a last item such
  // as "a\,b".
  UnescapedSearch none = find_unescaped("a\\,b", ',');
  EXPECT_FALSE(none.found);
  EXPECT_TRUE(none.skipped_escaped);
}

}  // namespace
}  // namespace adblock
