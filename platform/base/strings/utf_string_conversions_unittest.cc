/*
 * Tests the UTF-8 and UTF-16 conversions on well-formed, ill-formed and ASCII text, then
 * truncation to a byte limit. Ill-formed cases check both the returned flag and the U+FFFD left in
 * the output.
 */
#include "base/strings/utf_string_conversions.h"

#include <string>

#include "base/strings/utf_string_conversion_utils.h"

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(UtfStringConversionsTest, RoundTripsWellFormedText) {
  const char* kTexts[] = {"", "ascii", "caf\xC3\xA9", "\xE2\x82\xAC",
                          "\xF0\x9F\x98\x80 emoji"};
  for (const char* text : kTexts) {
    EXPECT_EQ(UTF16ToUTF8(UTF8ToUTF16(text)), text);
  }
  EXPECT_EQ(UTF8ToUTF16("\xF0\x9F\x98\x80"), u"\U0001F600");
  EXPECT_EQ(UTF16ToUTF8(u"\u00e9"), "\xC3\xA9");
}

TEST(UtfStringConversionsTest, IllFormedInputBecomesReplacementCharacters) {
  std::u16string out16;
  // The literal is split because "\xFFb" would be read as one longer hex escape.
  EXPECT_FALSE(UTF8ToUTF16("a\xFF" "b", 3, &out16));
  EXPECT_EQ(out16, u"a\uFFFDb");
  // A truncated sequence is one replacement, then the next character.
  EXPECT_EQ(UTF8ToUTF16("\xE2\x82z"), u"\uFFFDz");
  std::string out8;
  const char16_t lone[] = {u'x', 0xD800, u'y'};
  // The high surrogate is followed by 'y', which must survive as a character of its own.
  EXPECT_FALSE(UTF16ToUTF8(lone, 3, &out8));
  EXPECT_EQ(out8, "x\xEF\xBF\xBDy");
  // Here the input ends after the high surrogate, so there is no next unit to look at.
  const char16_t trailing_high[] = {0xDBFF};
  EXPECT_FALSE(UTF16ToUTF8(trailing_high, 1, &out8));
  EXPECT_EQ(out8, "\xEF\xBF\xBD");
}

TEST(UtfStringConversionsTest, Ascii) {
  EXPECT_EQ(ASCIIToUTF16("abc"), u"abc");
  EXPECT_EQ(UTF16ToASCII(u"abc"), "abc");
}

}  // namespace
}  // namespace base

namespace base {
namespace {

TEST(TruncateUTF8ToByteSizeTest, CutsAtSequenceStarts) {
  struct Case {
    std::string text;
    size_t max_bytes;
    std::string expected;
    bool cut;
  } cases[] = {
      {"abc", 3, "abc", false},
      {"abc", 5, "abc", false},
      {"abcd", 2, "ab", true},
      // "\xC3\xBC" is one character: never half of it.
      {"a\xC3\xBC", 2, "a", true},
      {"a\xC3\xBC", 3, "a\xC3\xBC", false},
      {"\xF0\x9F\x98\x80z", 3, "", true},
      {"\xF0\x9F\x98\x80z", 4, "\xF0\x9F\x98\x80", true},
      {"abc", 0, "", true},
  };
  // The reference is not const because the call shortens c.text in place; the text is therefore
  // compared only after the call.
  for (Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.cut, TruncateUTF8ToByteSize(c.text, c.max_bytes));
    EXPECT_EQ(c.expected, c.text);
  }
}

}  // namespace
}  // namespace base
