#include "renderer/svg/path_data.h"

#include <string>

#include "gtest/gtest.h"

namespace svg {
namespace {

// A d attribute, the absolute segments it draws (worked out by hand from
// the grammar: reflections, relative points, repeats) and where its first
// error is (-1: none).
struct PathDataCase {
  const char* data;
  const char* segments;
  int error_offset;
};

constexpr PathDataCase kPathDataCases[] = {
    {"M10 20 L30 40", "M 10 20 L 30 40", -1},
    {"m10 20 l5 5 h10 v-5 z", "M 10 20 L 15 25 L 25 25 L 25 20 Z", -1},
    // A moveto's further pairs are linetos (relative after m).
    {"M0 0 10 10 20 0", "M 0 0 L 10 10 L 20 0", -1},
    {"m1 1 2 2", "M 1 1 L 3 3", -1},
    // Numbers need no separator where a sign or a second point ends one.
    {"M-1-2.5.5.5", "M -1 -2.5 L 0.5 0.5", -1},
    {"M0,0L3e1,4E-1", "M 0 0 L 30 0.4", -1},
    {"M+1 +2", "M 1 2", -1},
    // S reflects the last cubic's second control point about the current
    // point, or starts at the current point after anything else.
    {"M0 0C10 0 20 10 20 20S30 40 40 40", "M 0 0 C 10 0 20 10 20 20 C 20 30 30 40 40 40", -1},
    {"M0 0 L10 0 S20 10 30 0", "M 0 0 L 10 0 C 10 0 20 10 30 0", -1},
    {"M0 0Q10 10 20 0T40 0", "M 0 0 Q 10 10 20 0 Q 30 -10 40 0", -1},
    {"M10 10 q5 5 10 0 t10 0", "M 10 10 Q 15 15 20 10 Q 25 5 30 10", -1},
    // T after a cubic does not reflect it.
    {"M0 0 C0 10 10 10 10 0 T20 0", "M 0 0 C 0 10 10 10 10 0 Q 10 0 20 0", -1},
    // Arc flags are single digits that need no separator; radii as written.
    {"M0 0a10 10 0 1020 0", "M 0 0 A 10 10 0 1 0 20 0", -1},
    {"M0 0 A-5 5 30 0 1 10 0", "M 0 0 A -5 5 30 0 1 10 0", -1},
    // After z the current point is the subpath's start.
    {"M10 10 l10 0 z m5 5", "M 10 10 L 20 10 Z M 15 15", -1},
    {"", "", -1},
    {" \t\n", "", -1},
    // Errors: what came before stays.
    {"L10 10", "", 0},
    {"  10 10", "", 2},
    {"M10", "", 3},
    {"M0 0 L10 10 L20", "M 0 0 L 10 10", 15},
    {"M 10 20 30", "M 10 20", 10},
    {"M0 0 A10 10 0 2 0 20 0", "M 0 0", 14},
    {"M0 0 X 5", "M 0 0", 5},
    {"M0 0 L10 0 Z 5 5", "M 0 0 L 10 0 Z", 13},
    {"M0 0 L1e400 0", "M 0 0", 6},
    // A relative point past the range: an error where its segment ends.
    {"M1e308 0 l1e308 0", "M 1e+308 0", 17},
    {"M0,,0", "", 3},
    {"M0 0, L1 1", "M 0 0", 6},
    {"M0 0 L1 1,", "M 0 0 L 1 1", 10},
    {"M2e 3", "", 2},
    {"M2e1 3", "M 20 3", -1},
    {"M0 0 L.", "M 0 0", 6},
    {"M0 0 LInfinity 0", "M 0 0", 6},
};

TEST(PathDataTest, ParsesTheGrammarAndKeepsWhatCameBeforeTheFirstError) {
  for (const PathDataCase& test : kPathDataCases) {
    SCOPED_TRACE(test.data);
    const PathData parsed = ParsePathData(test.data);
    EXPECT_EQ(PathDataToString(parsed.segments), test.segments);
    EXPECT_EQ(parsed.error_offset ? int(*parsed.error_offset) : -1, test.error_offset);
  }
}

TEST(PathDataTest, ItsTextReadsBackAsTheSameSegments) {
  for (const PathDataCase& test : kPathDataCases) {
    SCOPED_TRACE(test.data);
    const PathData parsed = ParsePathData(test.data);
    const std::string text = PathDataToString(parsed.segments);
    const PathData again = ParsePathData(text);
    EXPECT_FALSE(again.error_offset);
    EXPECT_EQ(PathDataToString(again.segments), text);
  }
}

}  // namespace
}  // namespace svg
