#include "browser/ui/commander/command_fuzzy_matcher.h"

#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"

namespace commander {
namespace {

TEST(CommandFuzzyMatcherTest, TiersGiveTheirScoresAndRanges) {
  struct Case {
    const char16_t* query;
    const char16_t* title;
    double score;
    std::vector<MatchRange> ranges;
  } cases[] = {
      // Empty query: a prefix of every title; equal to an empty one.
      {u"", u"New window", 0.99, {{0, 0}}},
      {u"", u"", 1.0, {{0, 0}}},
      // Exact after folding, and prefix.
      {u"tab", u"Tab", 1.0, {{0, 3}}},
      {u"new", u"New window", 0.99, {{0, 3}}},
      // One character: a word start wins at once.
      {u"w", u"New window", 0.95, {{4, 5}}},
      // One character elsewhere: never above 0.01.
      {u"e", u"New window", 0.01, {{1, 2}}},
      // The alignment places w at the word start: 51 / 56 of the way.
      {u"nw", u"New window", (51.0 / 56 * 0.75 + 0.25) * 0.95, {{0, 1}, {4, 5}}},
      {u"xyz", u"New window", 0, {}},
      {u"new windows", u"New window", 0, {}},
      // Folding can lengthen: "ß" is "ss" in the folded title.
      {u"stra", u"Straße", 0.99, {{0, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::UTF16ToUTF8(c.query) + " in " + base::UTF16ToUTF8(c.title));
    CommandFuzzyMatcher matcher(c.query);
    std::vector<MatchRange> ranges = {{7, 7}};
    EXPECT_NEAR(c.score, matcher.Find(c.title, &ranges), 1e-9);
    EXPECT_EQ(c.ranges, ranges);
  }
}

TEST(CommandFuzzyMatcherTest, AlignmentScoresWordStartsAboveScatteredLetters) {
  CommandFuzzyMatcher matcher(u"ct");
  std::vector<MatchRange> ranges;
  // Both letters at word starts: 49 of 56.
  const double word_starts = matcher.Find(u"Close tab", &ranges);
  EXPECT_EQ((std::vector<MatchRange>{{0, 1}, {6, 7}}), ranges);
  const double scattered = matcher.Find(u"Select", &ranges);
  EXPECT_GT(word_starts, scattered);
  EXPECT_GE(scattered, 0.2375);
  EXPECT_LE(word_starts, 0.95);
}

TEST(CommandFuzzyMatcherTest, LongQueriesAreScoredByTheGreedyTierOnly) {
  // Seventeen units: greedy. Run "abcdefghijklmnop" matches at a word
  // start, then "q" after a gap of one.
  const std::u16string query = u"abcdefghijklmnopq";
  CommandFuzzyMatcher matcher(query);
  std::vector<MatchRange> ranges;
  const std::u16string title = u"abcdefghijklmnop-q";
  const double base = 1.0 / 17;
  const double unit = 1.0 / 18;
  const double expected = 0.99 * ((base + 15 * 0.5 * base) + (0.5 * base * (1 - unit)));
  EXPECT_NEAR(expected, matcher.Find(title, &ranges), 1e-12);
  EXPECT_EQ((std::vector<MatchRange>{{0, 16}, {17, 18}}), ranges);
}

}  // namespace
}  // namespace commander
