// The path data of an SVG <path>'s d attribute (and of a Path2D made from
// a string), parsed into absolute segments.
//
// The grammar is SVG 2's: the commands M/m L/l H/h V/v C/c S/s Q/q T/t
// A/a Z/z, numbers in the usual float syntax (no "Infinity", no hex),
// white space and at most one comma between numbers, implicit repeats of
// the last command (after a moveto, as linetos), the arc flags a single 0
// or 1 that need no separator ("a1 1 0 00 1 1").
//
// Error handling is SVG's: the data is drawn up to the first error, so the
// segments before it are kept and the rest is dropped. Data that does not
// begin with a moveto has no segments. A number that overflows a double
// is an error at that number.
//
// Pure functions, any thread.
#ifndef RENDERER_SVG_PATH_DATA_H_
#define RENDERER_SVG_PATH_DATA_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace svg {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// One command of the data in absolute coordinates: H and V become linetos,
// S and T carry the control points their reflection gave, relative
// commands are resolved against the current point.
struct PathSegment {
  enum class Type { kMoveTo, kLineTo, kCubicTo, kQuadTo, kArcTo, kClose };
  Type type = Type::kMoveTo;
  Point end;      // unused by kClose
  Point control1;  // kCubicTo, kQuadTo
  Point control2;  // kCubicTo
  // kArcTo: the radii as written (the geometry takes their size), the
  // x axis' rotation in degrees and the two flags.
  double rx = 0;
  double ry = 0;
  double rotation = 0;
  bool large_arc = false;
  bool sweep = false;
};

struct PathData {
  std::vector<PathSegment> segments;
  // Where the first error is (an offset into the text), or none when the
  // whole text parsed. Empty and all-space texts parse.
  std::optional<size_t> error_offset;
};

// Never fails: an error ends the segments (see above).
[[nodiscard]] PathData ParsePathData(std::string_view text);

// The SVG number at `*pos` (sign, digits, fraction, exponent; no space
// before it), with `*pos` moved past it. None, `*pos` unmoved, when no
// number starts there or it overflows a double.
[[nodiscard]] std::optional<double> ReadNumber(std::string_view text, size_t* pos);

// A list of numbers separated by white space or a comma (a polygon's
// points, a viewBox): the numbers before the first error.
[[nodiscard]] std::vector<double> ParseNumberList(std::string_view text);

// The segments as text ("M 10 20 L 30 40 Z", arcs as
// "A rx ry rotation large sweep x y"), numbers written shortest
// (for tests and logs).
[[nodiscard]] std::string PathDataToString(const std::vector<PathSegment>& segments);

}  // namespace svg

#endif  // RENDERER_SVG_PATH_DATA_H_
