/*
 * Scores titles one at a time against a query that the constructor folds and decodes once. Find
 * folds the title and lets the cheap comparisons decide first, so the later tiers see queries that
 * are neither equal to the title nor a prefix of it. MatchGreedy rejects titles that lack the
 * query's code points in order, and decodes the title into the buffers that MatchAligned reads, so
 * the two must run in that order. Tiers are chosen by length in UTF-16 units, while the greedy and
 * alignment tiers compare code points.
 */
#include "browser/ui/commander/command_fuzzy_matcher.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <optional>

namespace commander {
namespace {

// Code points of `text` with the UTF-16 offset each starts at; an unpaired
// surrogate is one code point.
void Decode(const std::u16string& text, std::vector<uint32_t>* points,
            std::vector<uint32_t>* offsets) {
  points->clear();
  if (offsets) {
    offsets->clear();
  }
  const UChar* data = reinterpret_cast<const UChar*>(text.data());
  const int32_t length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length) {
    if (offsets) {
      // Taken before U16_NEXT, which moves i past one or two units.
      offsets->push_back(static_cast<uint32_t>(i));
    }
    UChar32 c;
    U16_NEXT(data, i, length, c);
    points->push_back(static_cast<uint32_t>(c));
  }
}

}  // namespace

bool IsUnicodeWhitespace(uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::u16string FoldCase(const std::u16string& text) {
  if (text.empty()) {
    return text;
  }
  // Full folding can turn one unit into as many as three, so this buffer is large enough; the
  // resize below cuts it to the length ICU reports. On failure the text is returned unfolded.
  std::u16string folded(text.size() * 3 + 8, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_strFoldCase(
      reinterpret_cast<UChar*>(folded.data()), static_cast<int32_t>(folded.size()),
      reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
      U_FOLD_CASE_DEFAULT, &status);
  if (U_FAILURE(status)) {
    return text;
  }
  folded.resize(length);
  return folded;
}

CommandFuzzyMatcher::CommandFuzzyMatcher(const std::u16string& query)
    : needle_(FoldCase(query)) {
  Decode(needle_, &needle_points_, nullptr);
  // Reserves the largest matrix this query can need, so the assign in MatchAligned does not
  // reallocate from title to title.
  if (needle_.size() <= kMaxAlignedNeedle) {
    matrix_.reserve(needle_.size() * kMaxAlignedTitle);
  }
}

CommandFuzzyMatcher::~CommandFuzzyMatcher() = default;

double CommandFuzzyMatcher::Find(const std::u16string& raw_title,
                                 std::vector<MatchRange>* ranges) {
  ranges->clear();
  // 1.
  const std::u16string title = FoldCase(raw_title);
  const size_t m = needle_.size();
  const size_t n = title.size();
  // 2., 3.
  if (m > n) {
    return 0;
  }
  if (m == n) {
    if (title != needle_) {
      return 0;
    }
    ranges->push_back({0, static_cast<uint32_t>(m)});
    return 1.0;
  }
  // 4.
  if (title.compare(0, m, needle_) == 0) {
    ranges->push_back({0, static_cast<uint32_t>(m)});
    return 0.99;
  }
  // 5.
  if (m == 1) {
    return MatchSingleCharacter(title, ranges);
  }
  // 6.
  const double greedy = MatchGreedy(title, ranges);
  if (greedy == 0) {
    ranges->clear();
    return 0;
  }
  if (m > kMaxAlignedNeedle || n > kMaxAlignedTitle) {
    return greedy;
  }
  // 7.
  return MatchAligned(title, ranges);
}

// Takes the first hit that follows whitespace, else the first hit of all. A hit at position 0 does
// not occur here, as the prefix tier has already returned for it.
double CommandFuzzyMatcher::MatchSingleCharacter(const std::u16string& title,
                                                 std::vector<MatchRange>* ranges) const {
  std::optional<uint32_t> first;
  for (size_t pos = 0; pos < title.size(); ++pos) {
    if (title[pos] != needle_[0]) {
      continue;
    }
    if (pos > 0 && IsUnicodeWhitespace(title[pos - 1])) {
      ranges->assign({{static_cast<uint32_t>(pos), static_cast<uint32_t>(pos + 1)}});
      return 0.95;
    }
    if (!first) {
      first = static_cast<uint32_t>(pos);
    }
  }
  if (!first) {
    return 0;
  }
  // A late hit in a long title can score below 0.01: offset 199 of 200 units gives 1 - 199 / 200 =
  // 0.005.
  ranges->push_back({*first, *first + 1});
  // Never above 0.01: the smaller of the two on purpose.
  return std::min(0.01, 1.0 - static_cast<double>(*first) / title.size());
}

// Walks query and title once, taking the earliest match for each query point, and groups adjacent
// matches into runs. For "nw" in "New window" the runs are "n" and the "w" at offset 2, after a
// gap of 1. With base 0.5 and unit 0.1 the score is 0.99 x (0.5 + 0.5 x 0.5 x 0.9) = 0.71775.
double CommandFuzzyMatcher::MatchGreedy(const std::u16string& title,
                                        std::vector<MatchRange>* ranges) {
  struct MatchRun {
    // The start and end are UTF-16 offsets for the ranges; length and gap_before count code points
    // for the score.
    int32_t start;
    int32_t end;
    int32_t length;
    int32_t gap_before;
    bool starts_word;
  };
  Decode(title, &title_points_, &offsets_);
  const size_t big_m = needle_points_.size();
  const size_t big_n = title_points_.size();
  std::vector<MatchRun> runs;
  int32_t run_length = 0;
  int32_t run_start = -1;
  bool starts_word = true;
  int32_t gap = 0;
  int32_t run_gap = 0;
  size_t ni = 0;
  size_t ti = 0;
  const auto close_run = [&](int32_t end) {
    runs.push_back({run_start, end, run_length, run_gap, starts_word});
    run_length = 0;
    run_start = -1;
  };
  while (ni < big_m) {
    if (ti >= big_n) {
      ranges->clear();
      return 0;
    }
    if (needle_points_[ni] == title_points_[ti]) {
      if (run_start < 0) {
        run_start = static_cast<int32_t>(offsets_[ti]);
        starts_word = ti == 0 || IsUnicodeWhitespace(title_points_[ti - 1]);
        run_gap = gap;
      }
      ++run_length;
      ++ni;
      ++ti;
    } else {
      if (run_start >= 0) {
        close_run(static_cast<int32_t>(offsets_[ti]));
        gap = 1;
      } else {
        ++gap;
      }
      ++ti;
    }
  }
  if (run_start >= 0) {
    close_run(ti < big_n ? static_cast<int32_t>(offsets_[ti]) : static_cast<int32_t>(title.size()));
  }
  const double base = 1.0 / big_m;
  const double unit = 1.0 / big_n;
  double sum = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    const MatchRun& run = runs[r];
    const double word_score = r == 0 ? base : 0.8 * base;
    // A run that starts inside a word gets half a share, less in proportion to the gap before it.
    // Further points of a run add half a share each.
    sum += run.starts_word ? word_score : 0.5 * base * (1 - run.gap_before * unit);
    sum += (run.length - 1) * 0.5 * base;
    ranges->push_back({static_cast<uint32_t>(run.start), static_cast<uint32_t>(run.end)});
  }
  return 0.99 * sum;
}

// Fills cell(j, i) with the best score for query points 0 to j within title points 0 to i. For
// "nw" in "new window" the first "w" gets 29 + 16 = 45, but the "w" of "window" gets 27 + 24 = 51
// and wins. The trace back from column 4 then climbs row 0 to the "n" at 0.
double CommandFuzzyMatcher::MatchAligned(const std::u16string& title,
                                         std::vector<MatchRange>* ranges) {
  ranges->clear();
  // The greedy tier decoded the title into title_points_ and offsets_.
  const size_t big_m = needle_points_.size();
  const size_t big_n = title_points_.size();
  // Cells with i < j are not computed, yet row j reads cell(j, j - 1), so the matrix must be
  // zeroed for each title.
  matrix_.assign(big_m * big_n, 0);
  word_start_.assign(big_n, false);
  const auto cell = [this, big_n](size_t j, size_t i) -> int32_t& {
    return matrix_[j * big_n + i];
  };
  // Row 0.
  word_start_[0] = true;
  bool g = false;
  for (size_t i = 0; i < big_n; ++i) {
    if (i + 1 < big_n) {
      word_start_[i + 1] = IsUnicodeWhitespace(title_points_[i]);
    }
    if (title_points_[i] == needle_points_[0]) {
      cell(0, i) = word_start_[i] ? 32 : 16;
      g = false;
    } else {
      cell(0, i) = std::max(0, (i ? cell(0, i - 1) : 0) + (g ? -1 : -3));
      g = true;
    }
  }
  // Rows 1 to M - 1.
  for (size_t j = 1; j < big_m; ++j) {
    g = false;
    for (size_t i = j; i < big_n; ++i) {
      // The first step of a gap costs 3 and further steps 1; g tells whether the cell to the left
      // was itself reached by a gap.
      const int32_t left = cell(j, i - 1) + (g ? -1 : -3);
      int32_t diag = 0;
      if (title_points_[i] == needle_points_[j]) {
        diag = cell(j - 1, i - 1) + (word_start_[i] ? 24 : 16);
      }
      g = left > diag;
      cell(j, i) = std::max({0, left, diag});
    }
  }
  // The best column of the last row; ties go left.
  size_t best_column = 0;
  int32_t best = 0;
  for (size_t i = 0; i < big_n; ++i) {
    if (cell(big_m - 1, i) > best) {
      best = cell(big_m - 1, i);
      best_column = i;
    }
  }
  // Back-trace.
  std::vector<uint32_t> positions = {offsets_[best_column]};
  size_t column = best_column;
  for (size_t r = big_m - 1; r-- > 0;) {
    size_t k = column ? column - 1 : 0;
    // No path is stored. Gap costs make a row fall to the right of a match, so climbing left while
    // the score rises leads back to that match.
    while (k > 0 && cell(r, k - 1) > cell(r, k)) {
      --k;
    }
    positions.push_back(offsets_[k]);
    column = k;
  }
  std::reverse(positions.begin(), positions.end());
  uint32_t range_start = positions[0];
  uint32_t count = 1;
  for (size_t p = 1; p < positions.size(); ++p) {
    if (positions[p] <= positions[p - 1] + 1) {
      ++count;
    } else {
      ranges->push_back({range_start, range_start + count});
      range_start = positions[p];
      count = 1;
    }
  }
  ranges->push_back({range_start, range_start + count});
  // The divisor is the upper bound for best: 32 for a first point at a word start and 24 for each
  // later one. The result lies between 0.2375 and 0.95, so an alignment ranks below a prefix match
  // at 0.99.
  return (static_cast<double>(best) / (24.0 * big_m + 8) * 0.75 + 0.25) * 0.95;
}

}  // namespace commander
