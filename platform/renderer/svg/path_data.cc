/*
 * Turns SVG path data into a list of segments with absolute points, turns such a list back into
 * text, and reads plain number lists. ParsePathData runs a reader once over the text: Read takes a
 * command letter, then has ReadSegment consume one argument set at a time. The reader carries the
 * current point, the subpath's start and the last curve's control point from segment to segment,
 * since relative commands and the smooth curves depend on them. The first error stops the reading;
 * segments completed before it are kept and the place is recorded. Path data and number lists
 * share one number scanner, so they accept the same spellings.
 */
#include "renderer/svg/path_data.h"

#include <charconv>
#include <cmath>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"

namespace svg {
namespace {

// SVG's white space is XML's (no vertical tab).
constexpr bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Reads the data left to right; each Read* leaves `pos_` after what it
// read, or where it stopped on an error.
class PathDataReader {
 public:
  explicit PathDataReader(std::string_view text) : text_(text) {}

  PathData Read();

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(text_[pos_])) {
      ++pos_;
    }
  }
  // White space with at most one comma in it; `after_comma_` says
  // whether there was one (a comma must lead to another argument).
  void SkipCommaSpace() {
    // A second comma is left unread, so in "1,,2" the next number fails on it.
    SkipSpace();
    after_comma_ = !AtEnd() && text_[pos_] == ',';
    if (after_comma_) {
      ++pos_;
      SkipSpace();
    }
  }
  // Whether a number (of a repeated argument set) starts here.
  bool AtNumber() const {
    if (AtEnd()) {
      return false;
    }
    const char c = text_[pos_];
    // Looks at the first character only. A lone sign passes here and then fails in ReadSegment, so
    // it is reported as a bad argument, not as an unknown command.
    return base::IsAsciiDigit(c) || c == '-' || c == '+' || c == '.';
  }
  std::optional<double> ReadNumber();
  std::optional<bool> ReadFlag();
  // The number and the comma-space after it.
  std::optional<double> ReadArgument() {
    std::optional<double> value = ReadNumber();
    if (value) {
      SkipCommaSpace();
    }
    return value;
  }
  std::optional<Point> ReadPoint() {
    std::optional<double> x = ReadArgument();
    if (!x) {
      return std::nullopt;
    }
    std::optional<double> y = ReadArgument();
    if (!y) {
      return std::nullopt;
    }
    return Point{*x, *y};
  }
  // One argument set of `command` (upper case, relative or not) appended
  // as a segment; false on an error.
  bool ReadSegment(char command, bool relative);
  Point Resolve(const Point& p, bool relative) const {
    return relative ? Point{current_.x + p.x, current_.y + p.y} : p;
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::vector<PathSegment> segments_;
  Point current_;
  Point subpath_start_;
  // The last segment's second control point (cubics) or control point
  // (quadratics), for the reflections of S and T.
  std::optional<Point> last_cubic_control_;
  std::optional<Point> last_quad_control_;
  bool after_comma_ = false;
};

std::optional<double> PathDataReader::ReadNumber() {
  // The qualified name is needed: inside the class, plain ReadNumber finds this member and not the
  // namespace's function.
  return svg::ReadNumber(text_, &pos_);
}

// Takes exactly one character, so flags may be written without separators. In an arc's "0110 20"
// the flags are 0 and 1 and the end point is (10, 20); reading them as numbers would swallow all
// four digits.
std::optional<bool> PathDataReader::ReadFlag() {
  if (AtEnd() || (text_[pos_] != '0' && text_[pos_] != '1')) {
    return std::nullopt;
  }
  const bool flag = text_[pos_] == '1';
  ++pos_;
  SkipCommaSpace();
  return flag;
}

bool PathDataReader::ReadSegment(char command, bool relative) {
  // The set is built in locals and stored after the last check, so a failed set adds no segment
  // and leaves the current point alone, though pos_ may have advanced. It also means all points of
  // a relative set are offsets from the same current point.
  PathSegment segment;
  std::optional<Point> cubic_control;
  std::optional<Point> quad_control;
  switch (command) {
    case 'M':
    case 'L': {
      std::optional<Point> p = ReadPoint();
      if (!p) {
        return false;
      }
      segment.type = command == 'M' ? PathSegment::Type::kMoveTo : PathSegment::Type::kLineTo;
      segment.end = Resolve(*p, relative);
      break;
    }
    case 'H':
    case 'V': {
      std::optional<double> v = ReadArgument();
      if (!v) {
        return false;
      }
      segment.type = PathSegment::Type::kLineTo;
      // The other axis keeps the current value: "h5" from (10, 20) ends at (15, 20).
      segment.end = current_;
      double& axis = command == 'H' ? segment.end.x : segment.end.y;
      axis = relative ? axis + *v : *v;
      break;
    }
    case 'C':
    case 'S': {
      std::optional<Point> c1;
      if (command == 'C') {
        c1 = ReadPoint();
        if (!c1) {
          return false;
        }
      }
      std::optional<Point> c2 = ReadPoint();
      // Reading stops at the first missing argument, so pos_ stays where the trouble is and
      // becomes the reported offset.
      std::optional<Point> p = c2 ? ReadPoint() : std::nullopt;
      if (!p) {
        return false;
      }
      segment.type = PathSegment::Type::kCubicTo;
      // S's first control point is the reflection of the last cubic's
      // second, or the current point after anything else.
      segment.control1 = c1 ? Resolve(*c1, relative)
                        : last_cubic_control_
                            ? Point{2 * current_.x - last_cubic_control_->x,
                                    2 * current_.y - last_cubic_control_->y}
                            : current_;
      segment.control2 = Resolve(*c2, relative);
      segment.end = Resolve(*p, relative);
      cubic_control = segment.control2;
      break;
    }
    case 'Q':
    case 'T': {
      std::optional<Point> c;
      if (command == 'Q') {
        c = ReadPoint();
        if (!c) {
          return false;
        }
      }
      std::optional<Point> p = ReadPoint();
      if (!p) {
        return false;
      }
      segment.type = PathSegment::Type::kQuadTo;
      segment.control1 = c ? Resolve(*c, relative)
                       : last_quad_control_
                           ? Point{2 * current_.x - last_quad_control_->x,
                                   2 * current_.y - last_quad_control_->y}
                           : current_;
      segment.end = Resolve(*p, relative);
      // The control is remembered even when T worked it out, so a run of T commands keeps
      // reflecting from one to the next.
      quad_control = segment.control1;
      break;
    }
    case 'A': {
      std::optional<double> rx = ReadArgument();
      // Each argument is read only if the one before it succeeded, so the test of the end point
      // below covers the whole set.
      std::optional<double> ry = rx ? ReadArgument() : std::nullopt;
      std::optional<double> rotation = ry ? ReadArgument() : std::nullopt;
      std::optional<bool> large_arc = rotation ? ReadFlag() : std::nullopt;
      std::optional<bool> sweep = large_arc ? ReadFlag() : std::nullopt;
      std::optional<Point> p = sweep ? ReadPoint() : std::nullopt;
      if (!p) {
        return false;
      }
      segment.type = PathSegment::Type::kArcTo;
      // Radii keep their sign here; Path::ArcTo takes their absolute values.
      segment.rx = *rx;
      segment.ry = *ry;
      segment.rotation = *rotation;
      segment.large_arc = *large_arc;
      segment.sweep = *sweep;
      segment.end = Resolve(*p, relative);
      break;
    }
    default:
      return false;
  }
  // A relative point or a reflection past a double's range is an error
  // as a number past it is.
  for (const Point* p : {&segment.end, &segment.control1, &segment.control2}) {
    if (!std::isfinite(p->x) || !std::isfinite(p->y)) {
      return false;
    }
  }
  if (segment.type == PathSegment::Type::kMoveTo) {
    subpath_start_ = segment.end;
  }
  current_ = segment.end;
  // Both are replaced after each segment, and a command that is not of the matching kind leaves
  // its local empty. So an S after a line or a quadratic starts from the current point, as does a
  // T after a line or a cubic.
  last_cubic_control_ = cubic_control;
  last_quad_control_ = quad_control;
  segments_.push_back(segment);
  return true;
}

PathData PathDataReader::Read() {
  PathData data;
  SkipSpace();
  // The data must begin with a moveto.
  if (!AtEnd() && text_[pos_] != 'M' && text_[pos_] != 'm') {
    data.error_offset = pos_;
    return data;
  }
  while (!AtEnd()) {
    const size_t command_offset = pos_;
    const char letter = text_[pos_];
    const char command = static_cast<char>(base::ToUpperASCII(letter));
    const bool relative = letter != command;
    ++pos_;
    SkipSpace();
    // Z takes no arguments, so it is handled before ReadSegment. The current point returns to the
    // subpath's start, from which a following relative command is measured; a number after Z fails
    // as an unknown command.
    if (command == 'Z') {
      PathSegment close;
      close.type = PathSegment::Type::kClose;
      segments_.push_back(close);
      current_ = subpath_start_;
      last_cubic_control_.reset();
      last_quad_control_.reset();
      continue;
    }
    if (std::string_view("MLHVCSQTA").find(command) == std::string_view::npos) {
      // An unknown command is reported at its own letter, while a bad argument is reported where
      // reading stopped.
      data.error_offset = command_offset;
      break;
    }
    // 1. The first argument set is required.
    if (!ReadSegment(command, relative)) {
      data.error_offset = pos_;
      break;
    }
    // 2. Further sets repeat the command (a moveto's as linetos).
    const char repeated = command == 'M' ? 'L' : command;
    while (AtNumber()) {
      if (!ReadSegment(repeated, relative)) {
        data.error_offset = pos_;
        // Leaves the inner loop only; the error_offset test further down ends the outer one.
        break;
      }
    }
    // Catches a comma with no argument after it: "M1 2,L3 4" stops at offset 5, the L, and keeps
    // the move.
    if (!data.error_offset && after_comma_) {
      data.error_offset = pos_;
    }
    if (data.error_offset) {
      break;
    }
  }
  // The segments are moved out, so a reader is good for one Read.
  data.segments = std::move(segments_);
  return data;
}

void AppendNumber(double value, std::string* out) {
  out->push_back(' ');
  out->append(base::NumberToString(value));
}

void AppendPoint(const Point& p, std::string* out) {
  AppendNumber(p.x, out);
  AppendNumber(p.y, out);
}

}  // namespace

// Scans the longest number at *pos and then converts exactly that span. It stops at a second point
// or sign, so "1.5.5" reads as 1.5 then 0.5 and "10-5" as 10 then -5. On failure *pos is
// unchanged, which lets callers report or stop at the number's first character.
std::optional<double> ReadNumber(std::string_view text, size_t* pos) {
  const size_t start = *pos;
  size_t i = start;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    ++i;
  }
  size_t digits = 0;
  while (i < text.size() && base::IsAsciiDigit(text[i])) {
    ++i;
    ++digits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && base::IsAsciiDigit(text[i])) {
      ++i;
      ++digits;
    }
  }
  // Signs and points alone are no number. This also guarantees that text[start] exists when it is
  // read below.
  if (digits == 0) {
    return std::nullopt;
  }
  // An exponent only when digits follow it: "2e" is the number 2 before
  // an unknown command.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
      ++j;
    }
    if (j < text.size() && base::IsAsciiDigit(text[j])) {
      while (j < text.size() && base::IsAsciiDigit(text[j])) {
        ++j;
      }
      i = j;
    }
  }
  // from_chars takes no leading '+'.
  const size_t number_start = text[start] == '+' ? start + 1 : start;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data() + number_start, text.data() + i, value);
  // A value too large for a double, such as 1e400, is a failure and not infinity.
  if (error != std::errc() || end != text.data() + i || !std::isfinite(value)) {
    return std::nullopt;
  }
  *pos = i;
  return value;
}

// Keeps the numbers read before the first thing that is not one: "1,2 x 3" gives 1 and 2. A
// doubled comma ends the list, while a trailing one is accepted.
std::vector<double> ParseNumberList(std::string_view text) {
  std::vector<double> numbers;
  size_t pos = 0;
  auto skip_space = [&] {
    while (pos < text.size() && IsSpace(text[pos])) {
      ++pos;
    }
  };
  skip_space();
  while (pos < text.size()) {
    std::optional<double> number = ReadNumber(text, &pos);
    if (!number) {
      break;
    }
    numbers.push_back(*number);
    skip_space();
    if (pos < text.size() && text[pos] == ',') {
      ++pos;
      skip_space();
    }
  }
  return numbers;
}

PathData ParsePathData(std::string_view text) {
  return PathDataReader(text).Read();
}

// Writes absolute upper-case commands, one letter per segment, with no repeated sets left
// implicit. Shorthands do not come back, as the reader has already resolved them: "M1 2h3z" is
// written with M, L and Z, the line ending at (4, 2).
std::string PathDataToString(const std::vector<PathSegment>& segments) {
  std::string out;
  for (const PathSegment& segment : segments) {
    if (!out.empty()) {
      out.push_back(' ');
    }
    switch (segment.type) {
      case PathSegment::Type::kMoveTo:
        out.push_back('M');
        break;
      case PathSegment::Type::kLineTo:
        out.push_back('L');
        break;
      case PathSegment::Type::kCubicTo:
        out.push_back('C');
        AppendPoint(segment.control1, &out);
        AppendPoint(segment.control2, &out);
        break;
      case PathSegment::Type::kQuadTo:
        out.push_back('Q');
        AppendPoint(segment.control1, &out);
        break;
      case PathSegment::Type::kArcTo:
        out.push_back('A');
        AppendNumber(segment.rx, &out);
        AppendNumber(segment.ry, &out);
        AppendNumber(segment.rotation, &out);
        AppendNumber(segment.large_arc ? 1 : 0, &out);
        AppendNumber(segment.sweep ? 1 : 0, &out);
        break;
      case PathSegment::Type::kClose:
        out.push_back('Z');
        // Continues the for loop, not just the switch, so a close gets no end point appended.
        continue;
    }
    AppendPoint(segment.end, &out);
  }
  return out;
}

}  // namespace svg
