/*
 * Checks the ASCII string helpers along with the printf-style and concatenation helpers, by
 * comparing results with literal values. Each test stands alone, but within a test a string such
 * as text is edited by one call after another, so later expectations depend on the order of the
 * calls.
 */
#include "base/strings/string_util.h"

#include "base/strings/strcat.h"
#include "base/strings/stringprintf.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(StringUtilTest, TrimAndCollapse) {
  EXPECT_EQ(TrimWhitespaceASCII(" \t a b \r\n", TRIM_ALL), "a b");
  EXPECT_EQ(TrimWhitespaceASCII("  a  ", TRIM_LEADING), "a  ");
  EXPECT_EQ(TrimWhitespaceASCII("  a  ", TRIM_TRAILING), "  a");
  EXPECT_EQ(TrimWhitespaceASCII("   ", TRIM_ALL), "");
  EXPECT_EQ(TrimWhitespaceASCII(u" x ", TRIM_ALL), u"x");
  std::string out;
  // The result names the ends that really lost characters, not those requested: " a" has white
  // space only in front, so TRIM_ALL comes back as TRIM_LEADING.
  EXPECT_EQ(TrimWhitespaceASCII(" a", TRIM_ALL, &out), TRIM_LEADING);
  EXPECT_EQ(out, "a");
  EXPECT_TRUE(TrimString("--a-", "-", &out));
  EXPECT_EQ(out, "a");
  EXPECT_EQ(TrimString("xxaxx", "x", TRIM_TRAILING), "xxa");
  // With false, the run " \n " between b and c still becomes one space.
  EXPECT_EQ(CollapseWhitespaceASCII("  a   b \n c  ", false), "a b c");
  // With true, the run holding the line break vanishes and joins a to b, while the plain space
  // before c stays.
  EXPECT_EQ(CollapseWhitespaceASCII("a\n  b c", true), "ab c");
}

TEST(StringUtilTest, CaseHelpers) {
  // The bytes C3 89 encode one non-ASCII capital letter; they must pass through unchanged, since
  // only A to Z are folded.
  EXPECT_EQ(ToLowerASCII("AbC\xC3\x89"), "abc\xC3\x89");
  EXPECT_EQ(ToUpperASCII("aBc"), "ABC");
  EXPECT_EQ(ToLowerASCII(u"AB"), u"ab");
  EXPECT_TRUE(EqualsCaseInsensitiveASCII("Content-Type", "content-TYPE"));
  EXPECT_FALSE(EqualsCaseInsensitiveASCII("a", "ab"));
  // Plain byte order would give the opposite sign here, because 'B' (66) sorts before 'a' (97).
  EXPECT_EQ(CompareCaseInsensitiveASCII("apple", "BANANA"), -1);
  EXPECT_EQ(CompareCaseInsensitiveASCII("B", "a"), 1);
  EXPECT_EQ(CompareCaseInsensitiveASCII("Ab", "aB"), 0);
}

TEST(StringUtilTest, StartsAndEndsWith) {
  EXPECT_TRUE(StartsWith("https://x", "https://"));
  EXPECT_FALSE(StartsWith("HTTPS://x", "https://"));
  EXPECT_TRUE(StartsWith("HTTPS://x", "https://", CompareCase::INSENSITIVE_ASCII));
  EXPECT_TRUE(StartsWith("abc", ""));
  EXPECT_FALSE(StartsWith("ab", "abc"));
  EXPECT_TRUE(EndsWith("file.JSON", ".json", CompareCase::INSENSITIVE_ASCII));
  EXPECT_FALSE(EndsWith("file.JSON", ".json"));
  EXPECT_TRUE(EndsWith(u"abc", u"bc"));
}

TEST(StringUtilTest, JoinAndReplace) {
  EXPECT_EQ(JoinString(std::vector<std::string>{"a", "b", "c"}, ", "),
            "a, b, c");
  EXPECT_EQ(JoinString(std::vector<std::string>{}, ","), "");
  EXPECT_EQ(JoinString({"x", "y"}, "/"), "x/y");
  std::string text = "aaa";
  // The replacement contains the search text, so output must not be scanned again: three matches
  // give six letters.
  ReplaceSubstringsAfterOffset(&text, 0, "a", "aa");
  EXPECT_EQ(text, "aaaaaa");
  text = "a-b-c";
  // The first dash is at index 1, before the offset, and stays; the one at index 3 is replaced.
  ReplaceSubstringsAfterOffset(&text, 2, "-", "+");
  EXPECT_EQ(text, "a-b+c");
  ReplaceSubstringsAfterOffset(&text, 0, "", "x");  // No-op.
  EXPECT_EQ(text, "a-b+c");
  ReplaceFirstSubstringAfterOffset(&text, 0, "b", "BB");
  EXPECT_EQ(text, "a-BB+c");
  std::string out;
  EXPECT_TRUE(RemoveChars("a-b-c", "-", &out));
  EXPECT_EQ(out, "abc");
  EXPECT_TRUE(ReplaceChars("a b", " ", "%20", &out));
  EXPECT_EQ(out, "a%20b");
}

TEST(StringUtilTest, Utf8Validity) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case kCases[] = {
      {"", true},
      {"ascii", true},
      {"\xC3\xA9", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xC3", false},              // Truncated.
      {"\xC0\x80", false},          // Overlong NUL.
      {"\xE0\x80\xAF", false},      // Overlong.
      {"\xED\xA0\x80", false},      // Surrogate.
      {"\xF4\x90\x80\x80", false},  // Above U+10FFFF.
      {"\xFF", false},
      {"\x80", false},
      {"\xEF\xB7\x90", false},  // Noncharacter U+FDD0.
  };
  for (const Case& c : kCases) {
    // Names the failing text, as every row shares the same expectation line.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsStringUTF8(c.text), c.valid);
  }
  // The same bytes are rejected by IsStringUTF8 in the table above.
  EXPECT_TRUE(IsStringUTF8AllowingNoncharacters("\xEF\xB7\x90"));
  EXPECT_TRUE(IsStringASCII("abc"));
  EXPECT_FALSE(IsStringASCII("\xC3\xA9"));
  EXPECT_TRUE(ContainsOnlyChars("0110", "01"));
}

TEST(StringUtilTest, PrintfAndStrCat) {
  EXPECT_EQ(StringPrintf("%d-%s-%.2f", 5, "x", 1.5), "5-x-1.50");
  std::string long_text(1000, 'z');
  // The 1002 characters exceed the 256-byte stack buffer of StringAppendV, so this covers its heap
  // path.
  EXPECT_EQ(StringPrintf("[%s]", long_text.c_str()), "[" + long_text + "]");
  std::string out = "a";
  StringAppendF(&out, "%c", 'b');
  EXPECT_EQ(out, "ab");
  EXPECT_EQ(StrCat({"a", std::string("b"), std::string_view("c")}), "abc");
  StrAppend(&out, {"c", "d"});
  EXPECT_EQ(out, "abcd");
}

}  // namespace
}  // namespace base
