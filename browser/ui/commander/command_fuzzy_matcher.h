// Scores how well a palette query matches a candidate title, in [0, 1],
// and gives the matched ranges (UTF-16 offsets into the case-folded title,
// [start, end)). Four tiers, tried in order: exact and prefix matches; a
// one-character query; a greedy left-to-right match that also filters; and,
// for queries of at most 16 units and titles of at most 1024, the best
// alignment found by dynamic programming. Query and titles are compared
// after Unicode default case folding.
//
// One matcher per query; Find is called once per title and reuses the
// matcher's work buffers. Not thread-safe.
#ifndef BROWSER_UI_COMMANDER_COMMAND_FUZZY_MATCHER_H_
#define BROWSER_UI_COMMANDER_COMMAND_FUZZY_MATCHER_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace commander {

using MatchRange = std::pair<uint32_t, uint32_t>;

class CommandFuzzyMatcher {
 public:
  static constexpr size_t kMaxAlignedNeedle = 16;
  static constexpr size_t kMaxAlignedTitle = 1024;

  explicit CommandFuzzyMatcher(const std::u16string& query);
  CommandFuzzyMatcher(const CommandFuzzyMatcher&) = delete;
  CommandFuzzyMatcher& operator=(const CommandFuzzyMatcher&) = delete;
  ~CommandFuzzyMatcher();

  // 0 means no match, and `ranges` is then empty. `ranges` is always
  // cleared first.
  double Find(const std::u16string& title, std::vector<MatchRange>* ranges);

 private:
  double MatchSingleCharacter(const std::u16string& title, std::vector<MatchRange>* ranges) const;
  double MatchGreedy(const std::u16string& title, std::vector<MatchRange>* ranges);
  double MatchAligned(const std::u16string& title, std::vector<MatchRange>* ranges);

  std::u16string needle_;
  std::vector<uint32_t> needle_points_;
  // Work buffers, reused for every title of the query.
  std::vector<uint32_t> title_points_;
  std::vector<int32_t> matrix_;
  std::vector<bool> word_start_;
  std::vector<uint32_t> offsets_;
};

// Unicode default case folding (full folding).
std::u16string FoldCase(const std::u16string& text);
// One of the 25 Unicode White_Space characters.
bool IsUnicodeWhitespace(uint32_t code_point);

}  // namespace commander

#endif  // BROWSER_UI_COMMANDER_COMMAND_FUZZY_MATCHER_H_
