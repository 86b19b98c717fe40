/*
 * Checks the splitters against short literal inputs, covering both ways of handling white space
 * and empty pieces. Owned-string, UTF-16 and view results are each exercised, and the key/value
 * tests reuse one output vector across calls.
 */
#include "base/strings/string_split.h"

#include "gtest/gtest.h"

namespace base {
namespace {

using Strings = std::vector<std::string>;

TEST(StringSplitTest, SplitString) {
  EXPECT_EQ(SplitString("a,b,,c", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL),
            (Strings{"a", "b", "", "c"}));
  EXPECT_EQ(SplitString("a,b,,c", ",", KEEP_WHITESPACE, SPLIT_WANT_NONEMPTY),
            (Strings{"a", "b", "c"}));
  // The text after the last comma is two spaces. It becomes empty only once trimmed, and is then
  // dropped here but kept as "" in the next check.
  EXPECT_EQ(SplitString(" a , b ,  ", ",", TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY),
            (Strings{"a", "b"}));
  EXPECT_EQ(SplitString(" a , b ,  ", ",", TRIM_WHITESPACE, SPLIT_WANT_ALL),
            (Strings{"a", "b", ""}));
  EXPECT_EQ(SplitString("a;b,c", ",;", KEEP_WHITESPACE, SPLIT_WANT_ALL),
            (Strings{"a", "b", "c"}));
  EXPECT_EQ(SplitString(",", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL),
            (Strings{"", ""}));
  EXPECT_TRUE(SplitString("", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL).empty());
  EXPECT_EQ(SplitString(u"x|y", u"|", KEEP_WHITESPACE, SPLIT_WANT_ALL),
            (std::vector<std::u16string>{u"x", u"y"}));
  std::vector<std::string_view> pieces =
      SplitStringPiece("k=v", "=", KEEP_WHITESPACE, SPLIT_WANT_ALL);
  // Must be an ASSERT, since the next line indexes the second element.
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[1], "v");
}

TEST(StringSplitTest, SplitUsingSubstr) {
  EXPECT_EQ(SplitStringUsingSubstr("a--b----c", "--", KEEP_WHITESPACE,
                                   SPLIT_WANT_ALL),
            (Strings{"a", "b", "", "c"}));
  EXPECT_EQ(SplitStringUsingSubstr("a--b----c", "--", KEEP_WHITESPACE,
                                   SPLIT_WANT_NONEMPTY),
            (Strings{"a", "b", "c"}));
  // A delimiter that does not occur leaves the whole input as one piece.
  EXPECT_EQ(SplitStringPieceUsingSubstr("a", "--", KEEP_WHITESPACE,
                                        SPLIT_WANT_ALL).size(),
            1u);
}

TEST(StringSplitTest, KeyValuePairs) {
  StringPairs pairs;
  EXPECT_TRUE(SplitStringIntoKeyValuePairs("a:1, b:2:3", ':', ',', &pairs));
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>("a", "1")));
  EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>("b", "2:3")));
  // "novalue" has no ':' at all, while ":1" below has one at index 0; both make the call fail.
  EXPECT_FALSE(SplitStringIntoKeyValuePairs("a:1,novalue", ':', ',', &pairs));
  EXPECT_FALSE(SplitStringIntoKeyValuePairs(":1", ':', ',', &pairs));
}

}  // namespace
}  // namespace base
