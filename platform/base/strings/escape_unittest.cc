/*
 * Checks URL unescaping with a table of inputs, rules and results, and HTML escaping with direct
 * comparisons. Non-ASCII results are written as raw UTF-8 bytes, so the comparison does not depend
 * on the encoding of the source.
 */
#include "base/strings/escape.h"

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(EscapeTest, UnescapeURLComponentDecodesWhatItsRulesAllowAndNeverControlsOrSpoofing) {
  constexpr UnescapeRule::Type kAll = UnescapeRule::SPACES | UnescapeRule::PATH_SEPARATORS |
                                      UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS |
                                      UnescapeRule::REPLACE_PLUS_WITH_SPACE;
  // Some inputs appear under more than one rule set, to show that the rules decide: "%2F%5C" is
  // kept under NORMAL and decoded with PATH_SEPARATORS.
  struct Case {
    const char* input;
    UnescapeRule::Type rules;
    const char* expected;
  } const kCases[] = {
      {"https%3A%2F%2Fdest.example%2Fa%3Fb%3D1", kAll, "https://dest.example/a?b=1"},
      {"a%20b+c", kAll, "a b c"},
      {"a%20b+c", UnescapeRule::NORMAL, "a%20b+c"},
      {"%2F%5C", UnescapeRule::NORMAL, "%2F%5C"},
      {"%2F%5C", UnescapeRule::PATH_SEPARATORS, "/\\"},
      {"%26%23%25", UnescapeRule::NORMAL, "%26%23%25"},
      {"%41%62%7e", UnescapeRule::NORMAL, "Ab~"},
      // Control characters stay escaped whatever the rules.
      {"%00%0A%7F", kAll, "%00%0A%7F"},
      // A right-to-left override and a zero-width space stay escaped.
      {"x%E2%80%AEy%E2%80%8Bz", kAll, "x%E2%80%AEy%E2%80%8Bz"},
      // Valid UTF-8 decodes; a broken sequence stays as it was.
      {"%C3%A9t%C3%A9", kAll, "\xC3\xA9t\xC3\xA9"},
      {"%C3%28", kAll, "%C3("},
      {"%E0%80%AF", kAll, "%E0%80%AF"},  // Overlong "/".
      {"100%", kAll, "100%"},
      {"%zz%4", kAll, "%zz%4"},
  };
  for (const Case& c : kCases) {
    // Names the input in a failure message, as the rows share one EXPECT_EQ.
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.expected, UnescapeURLComponent(c.input, c.rules));
  }
}

// Covers the five replaced characters, empty text, and non-ASCII bytes, which pass through.
TEST(EscapeTest, EscapeForHTMLLeavesNoMarkupAndNoWayOutOfAQuotedAttribute) {
  EXPECT_EQ("&lt;b title=&quot;x&quot; alt=&#39;y&#39;&gt;a &amp; b&lt;/b&gt;",
            EscapeForHTML("<b title=\"x\" alt='y'>a & b</b>"));
  EXPECT_EQ("", EscapeForHTML(""));
  EXPECT_EQ("caf\xC3\xA9", EscapeForHTML("caf\xC3\xA9"));
}

}  // namespace
}  // namespace base
