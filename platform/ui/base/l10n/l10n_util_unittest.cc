/*
 * Checks plural patterns, placeholder replacement and number grouping from tables of cases, then
 * the lookup functions against a small pack written to a temporary directory. The tables name
 * their locale or need none, so they run without a shared bundle. The last test creates the bundle
 * and removes it again, because other checks here rely on there being none.
 */
#include "ui/base/l10n/l10n_util.h"

#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"

namespace l10n_util {
namespace {

// The exact matches =0 and =1 win over the plural categories, and "$1" is ordinary text to ICU, so
// it comes through formatting unchanged.
constexpr char kItems[] =
    "{COUNT, plural, =0 {Nothing blocked on $1} =1 {One item blocked on $1} "
    "other {# items blocked on $1}}";

TEST(L10nUtilTest, PluralPatternsFollowTheLocalesCategoriesAndDigits) {
  // Where escaped bytes come before digits the literal is split in two, because a hex escape would
  // otherwise take the digits that follow as part of itself. The Polish rows show that the
  // category is not a matter of size: 3 and 22 are both "few", while 5 is "many".
  struct Case {
    const char* pattern;
    int number;
    const char* locale;
    const char* expected;
  } cases[] = {
      {kItems, 0, "en-US", "Nothing blocked on $1"},
      {kItems, 1, "en-US", "One item blocked on $1"},
      {kItems, 2, "en-US", "2 items blocked on $1"},
      {kItems, 1234, "en-US", "1,234 items blocked on $1"},
      {kItems, -3, "en-US", "-3 items blocked on $1"},
      // The locale's own grouping.
      {kItems, 1234, "de", "1.234 items blocked on $1"},
      {kItems, 1234567, "fr", "1\xE2\x80\xAF" "234\xE2\x80\xAF" "567 items blocked on $1"},
      // Categories: Polish has one, few and many.
      {"{N, plural, one {# plik} few {# pliki} many {# plikow} other {# pliku}}", 1, "pl",
       "1 plik"},
      {"{N, plural, one {# plik} few {# pliki} many {# plikow} other {# pliku}}", 3, "pl",
       "3 pliki"},
      {"{N, plural, one {# plik} few {# pliki} many {# plikow} other {# pliku}}", 5, "pl",
       "5 plikow"},
      {"{N, plural, one {# plik} few {# pliki} many {# plikow} other {# pliku}}", 22, "pl",
       "22 pliki"},
      // Japanese has only "other".
      {"{N, plural, one {# one} other {# other}}", 1, "ja", "1 other"},
      // A numbered argument works as well as a named one.
      {"{0, plural, one {# day} other {# days}}", 1, "en-US", "1 day"},
      {"{0, plural, one {# day} other {# days}}", 7, "en-US", "7 days"},
      // Text without any argument is itself.
      {"Plain text", 5, "en-US", "Plain text"},
      // Not a pattern: nothing, never a crash.
      {"{COUNT, plural, one {# item}", 1, "en-US", ""},
      {"{COUNT, plural, =1 {a} other {b}} {OTHER, plural, other {c}}", 1, "en-US", ""},
      {"{COUNT, plural, }", 1, "en-US", ""},
      // An unknown locale counts in the root locale's way.
      {kItems, 2, "xx-not-a-locale", "2 items blocked on $1"},
  };
  for (const Case& c : cases) {
    // Names the failing row, as all rows share the one expectation below.
    SCOPED_TRACE(std::string(c.pattern) + " / " + std::to_string(c.number) + " / " + c.locale);
    EXPECT_EQ(c.expected,
              base::UTF16ToUTF8(FormatPluralMessage(base::UTF8ToUTF16(c.pattern), c.number,
                                                    c.locale)));
  }
}

TEST(L10nUtilTest, PlaceholdersAreReplacedByPosition) {
  // Offsets count in the result: "$2 before $1" gives 0 and 11, since "two before " is 11 units
  // long. In the "$$5" row the "x" starts at 12, although its "$1" stands at 13 in the format,
  // because "$$" shrank to one character.
  struct Case {
    const char16_t* format;
    std::vector<std::u16string> replacements;
    const char16_t* expected;
    std::vector<size_t> offsets;
  } cases[] = {
      {u"on $1.", {u"news.test"}, u"on news.test.", {3}},
      {u"$2 before $1", {u"one", u"two"}, u"two before one", {0, 11}},
      {u"$1$1", {u"ab"}, u"abab", {0, 2}},
      // A placeholder with no replacement, a lone "$", "$$".
      {u"$3 and $", {u"one"}, u"$3 and $", {}},
      {u"costs $$5 on $1", {u"x"}, u"costs $5 on x", {12}},
      {u"$0 is no placeholder", {u"x"}, u"$0 is no placeholder", {}},
      // A replacement's own "$1" stays.
      {u"[$1]", {u"$1"}, u"[$1]", {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::UTF16ToUTF8(c.format));
    // One vector per row; the expected offsets are empty where nothing was replaced.
    std::vector<size_t> offsets;
    EXPECT_EQ(c.expected, ReplaceStringPlaceholders(c.format, c.replacements, &offsets));
    EXPECT_EQ(c.offsets, offsets);
  }
}

TEST(L10nUtilTest, NumbersAreGroupedAsTheLocaleWritesThem) {
  // Grouping is not always by threes: en-IN groups the last three digits and then pairs, so
  // 1234567 reads "12,34,567". 9007199254740993 is 2^53 + 1, which a double cannot hold, so that
  // row fails if the value ever passes through floating point.
  struct Case {
    int64_t number;
    const char* locale;
    const char* expected;
  } cases[] = {
      {0, "en-US", "0"},
      {999, "en-US", "999"},
      {12345, "en-US", "12,345"},
      {-1234567, "en-US", "-1,234,567"},
      {12345, "de", "12.345"},
      {12345, "fr", "12\xE2\x80\xAF" "345"},
      {1234567, "en-IN", "12,34,567"},
      {12345, "es", "12.345"},
      {9007199254740993, "en-US", "9,007,199,254,740,993"},
      // An unknown locale writes the root locale's plain digits.
      {12345, "xx-not-a-locale", "12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " / " + c.locale);
    EXPECT_EQ(c.expected, base::UTF16ToUTF8(FormatNumber(c.number, c.locale)));
  }
  // Without a bundle the fallback locale's.
  ASSERT_FALSE(ui::ResourceBundle::HasSharedInstance());
  // This overload takes its locale from the bundle, so the result is only certain once the line
  // above has shown that there is none.
  EXPECT_EQ(u"12,345", FormatNumber(12345));
}

// Through the shared bundle, as the browser's views ask for their texts.
TEST(L10nUtilTest, BundleTextsAreLookedUpAndFormatted) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath pack = dir.GetPath().Append("texts.pak");
  // Three texts: a good plural pattern, a plain text with a placeholder, and a pattern whose
  // braces do not close.
  ASSERT_TRUE(ui::DataPack::WritePack(
      pack, {{100, kItems}, {101, "Hello $1"}, {102, "{COUNT, plural, one {broken"}}));
  ASSERT_FALSE(ui::ResourceBundle::HasSharedInstance());
  // Without a bundle the lookup itself gives empty text, so nothing reaches the formatter.
  EXPECT_EQ(u"", GetPluralStringFUTF16(100, 2));
  ui::ResourceBundle::InitSharedInstanceForTesting();
  ASSERT_TRUE(ui::ResourceBundle::GetSharedInstance().AddDataPackFromPath(pack,
                                                                          ui::kScaleFactorNone));
  EXPECT_EQ(u"3 items blocked on $1", GetPluralStringFUTF16(100, 3));
  // The plural is chosen first and the placeholder replaced after, so braces or quotes in a
  // replacement are never read as pattern syntax.
  EXPECT_EQ(u"One item blocked on a.test",
            ReplaceStringPlaceholders(GetPluralStringFUTF16(100, 1), {u"a.test"}));
  EXPECT_EQ(u"Hello you", GetStringFUTF16(101, u"you"));
  // The plain lookup leaves placeholders as they are stored.
  EXPECT_EQ("Hello $1", GetStringUTF8(101));
  // Two ways to the same empty result: 102 is found but does not parse, and 999 is in no pack.
  EXPECT_EQ(u"", GetPluralStringFUTF16(102, 1));
  EXPECT_EQ(u"", GetPluralStringFUTF16(999, 1));
  // The bundle is shared by the whole process, so it has to go before another test asserts that
  // there is none.
  ui::ResourceBundle::CleanupSharedInstance();
}

}  // namespace
}  // namespace l10n_util
