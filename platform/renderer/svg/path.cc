/*
 * Stores a path as move, line, quadratic, cubic and close segments, and answers boxes, lengths,
 * points and hit tests from them. Arcs, ellipses and rounded corners become cubics as they are
 * added, so the queries deal with five verbs. The building calls share the current point, the
 * subpath's start and has_subpath_, which together make the first stored segment a move. The
 * queries replay the segments from there, keeping their own current point and start. Bounds solves
 * for the curves' extremes and Length integrates their speed, while PointAtLength and the hit
 * tests walk the straight pieces that ForEachLine hands them.
 */
#include "renderer/svg/path.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace svg {
namespace {

constexpr double kPi = std::numbers::pi;
// How far the lines a curve is followed as may stray from it.
constexpr double kFlatness = 0.0005;

Point Lerp(Point a, Point b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

double Distance(Point a, Point b) {
  // hypot avoids squaring large differences into infinity, which Length's fallback over chords
  // depends on.
  return std::hypot(b.x - a.x, b.y - a.y);
}

Point QuadAt(Point p0, Point p1, Point p2, double t) {
  const double u = 1 - t;
  return {u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
          u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y};
}

Point CubicAt(Point p0, Point p1, Point p2, Point p3, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// Pieces enough that lines stray from the curve by under kFlatness: the
// second differences of the control points bound the curvature.
int PiecesFor(double second_difference) {
  // The negated test also catches NaN, which then gives one piece instead of reaching the
  // conversion to int.
  if (!(second_difference > 0)) {
    return 1;
  }
  // A chord over 1/n of a cubic strays by at most 0.75 * second_difference / n^2, so this solves
  // for n; for a quadratic the bound is looser than needed. A difference of 10 gives sqrt(15000),
  // about 122.5, so 123 pieces.
  const double n = std::ceil(std::sqrt(0.75 * second_difference / kFlatness));
  // The cap is tested while n is still a double, since converting an infinite or huge n to int is
  // undefined. It takes effect from a second difference of about 43.7; past that the pieces stray
  // by more than kFlatness.
  return n >= Path::kMaxPiecesPerCurve ? Path::kMaxPiecesPerCurve : std::max(1, int(n));
}

int QuadPieces(Point p0, Point p1, Point p2) {
  return PiecesFor(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y));
}

int CubicPieces(Point p0, Point p1, Point p2, Point p3) {
  return PiecesFor(std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                            std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y)));
}

// The parameters in (0, 1) where a coordinate of a Bézier curve turns:
// the roots of its derivative a t^2 + b t + c.
void AddTurns(double a, double b, double c, std::vector<double>* out) {
  auto add = [out](double t) {
    if (t > 0 && t < 1) {
      out->push_back(t);
    }
  };
  // With no square term the derivative is a line with at most one root. The fixed thresholds make
  // sense because callers pass coefficients built from Normalized coordinates, which are at most 1
  // in size.
  if (std::abs(a) < 1e-12) {
    if (std::abs(b) > 1e-12) {
      add(-c / b);
    }
    return;
  }
  const double discriminant = b * b - 4 * a * c;
  // No real root: the coordinate runs one way along the whole curve, so its ends bound it.
  if (discriminant < 0) {
    return;
  }
  const double root = std::sqrt(discriminant);
  // A double root is added twice, which costs Bounds one repeated point and changes nothing.
  add((-b + root) / (2 * a));
  add((-b - root) / (2 * a));
}

// The control coordinates scaled by one power of two so that none passes
// 1 in size: the turns' parameters stay the same, and the coefficients
// made from them cannot overflow.
template <size_t N>
std::array<double, N> Normalized(std::array<double, N> q) {
  double largest = 0;
  for (double v : q) {
    largest = std::max(largest, std::abs(v));
  }
  if (largest > 0 && std::isfinite(largest)) {
    // For a largest value of 10, ilogb gives 3, so the exponent is 4 and 10 becomes 10 / 16 =
    // 0.625. A power of two changes the exponent and not the digits, so the ratios between the
    // values survive.
    const int exponent = std::ilogb(largest) + 1;
    for (double& v : q) {
      v = std::ldexp(v, -exponent);
    }
  }
  return q;
}

double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length_squared = dx * dx + dy * dy;
  // The projection of p on the line through a and b, as a fraction of the segment. A segment of no
  // length takes t = 0, so the answer is the distance to a and not a division by zero.
  double t = length_squared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length_squared : 0;
  t = std::clamp(t, 0.0, 1.0);
  return Distance(p, {a.x + t * dx, a.y + t * dy});
}

}  // namespace

// Replays parsed segments through the building methods, so arcs become cubics here and the current
// point is kept up as for a path built by hand. The segments' points are taken as absolute.
Path Path::FromPathData(const std::vector<PathSegment>& segments) {
  Path path;
  for (const PathSegment& s : segments) {
    switch (s.type) {
      case PathSegment::Type::kMoveTo:
        path.MoveTo(s.end);
        break;
      case PathSegment::Type::kLineTo:
        path.LineTo(s.end);
        break;
      case PathSegment::Type::kCubicTo:
        path.CubicTo(s.control1, s.control2, s.end);
        break;
      case PathSegment::Type::kQuadTo:
        path.QuadTo(s.control1, s.end);
        break;
      case PathSegment::Type::kArcTo:
        path.ArcTo(s.rx, s.ry, s.rotation, s.large_arc, s.sweep, s.end);
        break;
      case PathSegment::Type::kClose:
        path.Close();
        break;
    }
  }
  return path;
}

// Gives a curve a starting point when nothing came before it; its callers pass their first control
// point, so the curve then starts on that point.
void Path::EnsureSubpath(Point p) {
  if (!has_subpath_) {
    MoveTo(p);
  }
}

void Path::MoveTo(Point p) {
  segments_.push_back({Verb::kMove, {p}});
  // Both points move together: later drawing starts from current_, and Close returns to
  // subpath_start_.
  current_ = subpath_start_ = p;
  has_subpath_ = true;
}

void Path::LineTo(Point p) {
  // The first line has nowhere to come from, so it is stored as a move and draws nothing.
  if (!has_subpath_) {
    MoveTo(p);
    return;
  }
  segments_.push_back({Verb::kLine, {p}});
  current_ = p;
}

void Path::QuadTo(Point control, Point end) {
  EnsureSubpath(control);
  segments_.push_back({Verb::kQuad, {control, end}});
  current_ = end;
}

void Path::CubicTo(Point control1, Point control2, Point end) {
  EnsureSubpath(control1);
  segments_.push_back({Verb::kCubic, {control1, control2, end}});
  current_ = end;
}

// Leaves has_subpath_ set, so a drawing call right after a close continues from the subpath's
// start with no new move stored. The queries mirror this by setting their current point to start
// at kClose.
void Path::Close() {
  if (!has_subpath_) {
    return;
  }
  segments_.push_back({Verb::kClose, {}});
  current_ = subpath_start_;
}

namespace {

// Cubic pieces of at most an eighth of a turn along the ellipse of `center`,
// radii (rx, ry) turned by `rotation` radians, from parametric angle
// `start` through `sweep`; calls add(c1, c2, end) for each.
template <typename Add>
void ArcPieces(Point center, double rx, double ry, double rotation, double start, double sweep,
               Add&& add) {
  if (!std::isfinite(sweep) || !std::isfinite(start)) {
    return;
  }
  // The small subtraction keeps rounding from adding a piece: a quarter turn divides to 2, or a
  // hair above it, and stays at 2 pieces. The callers pass at most one full turn, which makes 8.
  const int pieces = std::max(1, int(std::ceil(std::abs(sweep) / (kPi / 4) - 1e-9)));
  const double step = sweep / pieces;
  // The usual length of the control arms for a cubic that follows a circular arc of `step`
  // radians. It takes the sign of step, so a backward sweep turns the arms round with it.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  const double cos_r = std::cos(rotation), sin_r = std::sin(rotation);
  // Takes a point of the unit circle to the ellipse: scaled by the radii, turned, then moved to
  // the center. Bézier control points can go through the same map as points on the curve.
  auto map = [&](double x, double y) {
    return Point{center.x + cos_r * rx * x - sin_r * ry * y,
                 center.y + sin_r * rx * x + cos_r * ry * y};
  };
  for (int i = 0; i < pieces; ++i) {
    const double a = start + step * i;
    // The last piece ends at start + sweep directly, so rounding in the steps does not shift the
    // arc's end.
    const double b = i + 1 == pieces ? start + sweep : a + step;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    // Each control point lies along the tangent at its end of the piece, so neighbouring pieces
    // join without a corner.
    add(map(ca - k * sa, sa + k * ca), map(cb + k * sb, sb - k * cb), map(cb, sb));
  }
}

// The angle from vector u to vector v, in (-pi, pi].
double AngleBetween(double ux, double uy, double vx, double vy) {
  return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

}  // namespace

void Path::ArcTo(double rx, double ry, double rotation_degrees, bool large_arc, bool sweep,
                 Point end) {
  const Point from = current_;
  if (!has_subpath_) {
    MoveTo(end);
    return;
  }
  // 1. Nothing between equal ends; a zero radius is a line.
  if (from == end) {
    return;
  }
  rx = std::abs(rx);
  ry = std::abs(ry);
  if (rx == 0 || ry == 0) {
    LineTo(end);
    return;
  }
  // 2. The ends in the ellipse's own axes, about their midpoint.
  const double phi = rotation_degrees * kPi / 180;
  const double cos_p = std::cos(phi), sin_p = std::sin(phi);
  const double hx = (from.x - end.x) / 2, hy = (from.y - end.y) / 2;
  const double x1 = cos_p * hx + sin_p * hy;
  const double y1 = -sin_p * hx + cos_p * hy;
  // 3. Radii too small to reach are scaled up until they just do.
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  // From (0, 0) to (10, 0) with radii 1, x1 is -5 and lambda is 25, so both radii become 5: a half
  // circle about (5, 0). Scaling both by the same factor keeps the ellipse's shape.
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  // 4. The centre, on the side the flags pick.
  const double rx2 = rx * rx, ry2 = ry * ry;
  const double denominator = rx2 * y1 * y1 + ry2 * x1 * x1;
  // Once the radii have been scaled up the numerator is zero in exact terms, and rounding may
  // leave it slightly negative; the max keeps the square root real.
  double factor = denominator > 0
                      ? std::sqrt(std::max(0.0, (rx2 * ry2 - denominator) / denominator))
                      : 0;
  // Two ellipses of these radii pass through both ends, with centres mirrored about the midpoint.
  // The sign of factor chooses between them.
  if (large_arc == sweep) {
    factor = -factor;
  }
  const double cx1 = factor * rx * y1 / ry;
  const double cy1 = -factor * ry * x1 / rx;
  const Point center{cos_p * cx1 - sin_p * cy1 + (from.x + end.x) / 2,
                     sin_p * cx1 + cos_p * cy1 + (from.y + end.y) / 2};
  // 5. The start angle and the sweep, in the flag's direction.
  const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
  const double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
  const double start = std::atan2(uy, ux);
  double delta = AngleBetween(ux, uy, vx, vy);
  // Radii so large their squares overflow: the arc is a line to any eye.
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(start) ||
      !std::isfinite(delta)) {
    LineTo(end);
    return;
  }
  // AngleBetween gives the shorter way round, which may run against the flag. A delta of pi/2 with
  // sweep off becomes -3pi/2, the same end reached the other way.
  if (!sweep && delta > 0) {
    delta -= 2 * kPi;
  } else if (sweep && delta < 0) {
    delta += 2 * kPi;
  }
  ArcPieces(center, rx, ry, phi, start, delta,
            [this](Point c1, Point c2, Point p) { CubicTo(c1, c2, p); });
  // The last piece ends on `end` itself, not on its rounding.
  if (segments_.back().verb == Verb::kCubic) {
    segments_.back().points[2] = end;
  }
  current_ = end;
}

void Path::Ellipse(Point center, double rx, double ry, double rotation, double start, double end,
                   bool counter_clockwise) {
  // A span of a full turn or more in the drawing direction is held to one turn. Anything else is
  // reduced by fmod, which keeps the sign of its input, and then moved into the drawing direction:
  // from 0 to -pi/2 clockwise gives -pi/2 + 2pi = 3pi/2.
  double sweep = end - start;
  if (!counter_clockwise && sweep >= 2 * kPi) {
    sweep = 2 * kPi;
  } else if (counter_clockwise && sweep <= -2 * kPi) {
    sweep = -2 * kPi;
  } else {
    sweep = std::fmod(sweep, 2 * kPi);
    if (!counter_clockwise && sweep < 0) {
      sweep += 2 * kPi;
    } else if (counter_clockwise && sweep > 0) {
      sweep -= 2 * kPi;
    }
  }
  const double cos_r = std::cos(rotation), sin_r = std::sin(rotation);
  const Point first{center.x + cos_r * rx * std::cos(start) - sin_r * ry * std::sin(start),
                    center.y + sin_r * rx * std::cos(start) + cos_r * ry * std::sin(start)};
  // With no subpath open this is stored as a move, so the arc then starts cleanly at its own first
  // point.
  LineTo(first);
  if (sweep == 0) {
    return;
  }
  ArcPieces(center, rx, ry, rotation, start, sweep,
            [this](Point c1, Point c2, Point p) { CubicTo(c1, c2, p); });
}

void Path::ArcToTangent(Point p1, Point p2, double radius) {
  // Must come before current_ is read: with no subpath, p0 becomes p1 and the call ends in the
  // first case below.
  EnsureSubpath(p1);
  const Point p0 = current_;
  const double ax = p0.x - p1.x, ay = p0.y - p1.y;
  const double bx = p2.x - p1.x, by = p2.y - p1.y;
  const double cross = ax * by - ay * bx;
  // 1. Equal points, a zero radius or a straight line: a line to p1.
  if (p0 == p1 || p1 == p2 || radius == 0 || cross == 0) {
    LineTo(p1);
    return;
  }
  // 2. The circle touching both lines: its tangent points lie
  // radius / tan(half the angle) from p1.
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  // Rounding can take the cosine just past 1 in size, where acos gives NaN; the clamp prevents
  // that.
  const double angle = std::acos(std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0));
  // With p0 (0, 10), p1 (0, 0), p2 (10, 0) and radius 2, the angle is pi/2 and reach is 2, so t1
  // is (0, 2), t2 is (2, 0) and the center is (2, 2). The current point ends at t2, not at p2.
  const double reach = radius / std::tan(angle / 2);
  const Point t1{p1.x + ax / la * reach, p1.y + ay / la * reach};
  const Point t2{p1.x + bx / lb * reach, p1.y + by / lb * reach};
  const double bisector_x = ax / la + bx / lb, bisector_y = ay / la + by / lb;
  const double bisector_length = std::hypot(bisector_x, bisector_y);
  const double center_reach = radius / std::sin(angle / 2);
  const Point center{p1.x + bisector_x / bisector_length * center_reach,
                     p1.y + bisector_y / bisector_length * center_reach};
  LineTo(t1);
  // 3. The shorter way round from t1 to t2.
  const double start = std::atan2(t1.y - center.y, t1.x - center.x);
  const double sweep =
      AngleBetween(t1.x - center.x, t1.y - center.y, t2.x - center.x, t2.y - center.y);
  ArcPieces(center, radius, radius, 0, start, sweep,
            [this](Point c1, Point c2, Point p) { CubicTo(c1, c2, p); });
}

// Runs right, down, left for positive sizes; a single negative size reverses the direction, which
// counts under the nonzero rule. After the close the current point is (r.x, r.y).
void Path::AddRect(const Rect& r) {
  MoveTo({r.x, r.y});
  LineTo({r.x + r.width, r.y});
  LineTo({r.x + r.width, r.y + r.height});
  LineTo({r.x, r.y + r.height});
  Close();
}

void Path::AddRoundRect(const Rect& r, const Point (&radii)[4]) {
  const double left = r.x, top = r.y, right = r.x + r.width, bottom = r.y + r.height;
  const Point& tl = radii[0];
  const Point& tr = radii[1];
  const Point& br = radii[2];
  const Point& bl = radii[3];
  auto corner = [this](Point center, Point radius, double start) {
    // A corner with zero radii adds no curve, as the lines on its two sides already meet there.
    if (radius.x > 0 && radius.y > 0) {
      ArcPieces(center, radius.x, radius.y, 0, start, kPi / 2,
                [this](Point c1, Point c2, Point p) { CubicTo(c1, c2, p); });
    }
  };
  // Goes clockwise on a y-down page from the end of the top-left corner. For a 100 by 50 box at
  // the origin with radii 10, the top line ends at (90, 0) and the next corner, about (90, 10),
  // runs from there to (100, 10). Each corner's start angle has to match the end of the line
  // before it.
  MoveTo({left + tl.x, top});
  LineTo({right - tr.x, top});
  corner({right - tr.x, top + tr.y}, tr, -kPi / 2);
  LineTo({right, bottom - br.y});
  corner({right - br.x, bottom - br.y}, br, 0);
  LineTo({left + bl.x, bottom});
  corner({left + bl.x, bottom - bl.y}, bl, kPi / 2);
  LineTo({left, top + tl.y});
  corner({left + tl.x, top + tl.y}, tl, kPi);
  Close();
}

void Path::AddPath(const Path& other, const AffineTransform& transform) {
  // Working from a transformed copy also makes it possible to add a path to itself, since the loop
  // does not read the vector it appends to.
  const Path moved = other.Transformed(transform);
  // Goes through the building methods, not straight into segments_, so that the current point and
  // subpath start follow. A path's first segment is a move, so the copy does not join on to what
  // was here.
  for (const Segment& segment : moved.segments_) {
    switch (segment.verb) {
      case Verb::kMove:
        MoveTo(segment.points[0]);
        break;
      case Verb::kLine:
        LineTo(segment.points[0]);
        break;
      case Verb::kQuad:
        QuadTo(segment.points[0], segment.points[1]);
        break;
      case Verb::kCubic:
        CubicTo(segment.points[0], segment.points[1], segment.points[2]);
        break;
      case Verb::kClose:
        Close();
        break;
    }
  }
}

Path Path::Transformed(const AffineTransform& transform) const {
  Path out = *this;
  // An affine map takes a Bézier curve to the curve of its mapped control points, so moving the
  // points is enough. Slots a verb does not use are mapped too, with no effect.
  for (Segment& segment : out.segments_) {
    for (Point& p : segment.points) {
      p = transform.Apply(p);
    }
  }
  out.current_ = transform.Apply(current_);
  out.subpath_start_ = transform.Apply(subpath_start_);
  return out;
}

// A move yields no piece, so gaps between subpaths add no length and cannot be hit. Closing an
// already closed outline yields a piece of no length, which visitors must accept.
template <typename Visitor>
void Path::ForEachLine(bool close_all, Visitor&& visit) const {
  Point current, start;
  bool open = false;  // the subpath has drawn since its start
  for (const Segment& s : segments_) {
    switch (s.verb) {
      case Verb::kMove:
        // An undrawn closing line is added when the next move ends the subpath; the same test
        // after the loop serves the last one.
        if (close_all && open && !(current == start)) {
          visit(current, start);
        }
        current = start = s.points[0];
        open = false;
        break;
      case Verb::kLine:
        visit(current, s.points[0]);
        current = s.points[0];
        open = true;
        break;
      case Verb::kQuad: {
        const int n = QuadPieces(current, s.points[0], s.points[1]);
        Point from = current;
        for (int i = 1; i <= n; ++i) {
          // Points are computed from `current`, which must stay the curve's start until the loop
          // ends, while `from` steps along. The last piece takes the stored end point, so the
          // following segment meets it exactly.
          const Point to = i == n ? s.points[1] : QuadAt(current, s.points[0], s.points[1], double(i) / n);
          visit(from, to);
          from = to;
        }
        current = s.points[1];
        open = true;
        break;
      }
      case Verb::kCubic: {
        const int n = CubicPieces(current, s.points[0], s.points[1], s.points[2]);
        Point from = current;
        for (int i = 1; i <= n; ++i) {
          const Point to =
              i == n ? s.points[2]
                     : CubicAt(current, s.points[0], s.points[1], s.points[2], double(i) / n);
          visit(from, to);
          from = to;
        }
        current = s.points[2];
        open = true;
        break;
      }
      case Verb::kClose:
        visit(current, start);
        current = start;
        open = false;
        break;
    }
  }
  if (close_all && open && !(current == start)) {
    visit(current, start);
  }
}

std::optional<Rect> Path::Bounds() const {
  if (segments_.empty()) {
    return std::nullopt;
  }
  double min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
  auto include = [&](Point p) {
    min_x = std::min(min_x, p.x);
    min_y = std::min(min_y, p.y);
    max_x = std::max(max_x, p.x);
    max_y = std::max(max_y, p.y);
  };
  Point current, start;
  std::vector<double> turns;
  // The close verb adds no point to the box, because its line runs between two points already
  // included.
  for (const Segment& s : segments_) {
    turns.clear();
    switch (s.verb) {
      case Verb::kMove:
        current = start = s.points[0];
        include(current);
        break;
      case Verb::kLine:
        include(s.points[0]);
        current = s.points[0];
        break;
      case Verb::kQuad: {
        const Point p0 = current, p1 = s.points[0], p2 = s.points[1];
        // B'(t) / 2 = (q0 - 2 q1 + q2) t + (q1 - q0) per coordinate.
        auto turns_of = [&turns](double q0, double q1, double q2) {
          const auto [a, b, c] = Normalized<3>({q0, q1, q2});
          AddTurns(0, a - 2 * b + c, b - a, &turns);
        };
        turns_of(p0.x, p1.x, p2.x);
        turns_of(p0.y, p1.y, p2.y);
        // Parameters found for x and for y share one list. Including the whole point for each is
        // harmless, as it lies on the curve either way.
        for (double t : turns) {
          include(QuadAt(p0, p1, p2, t));
        }
        include(p2);
        current = p2;
        break;
      }
      case Verb::kCubic: {
        const Point p0 = current, p1 = s.points[0], p2 = s.points[1], p3 = s.points[2];
        // B'(t) / 3 = a t^2 + b t + c per coordinate.
        auto turns_of = [&turns](double r0, double r1, double r2, double r3) {
          const auto [q0, q1, q2, q3] = Normalized<4>({r0, r1, r2, r3});
          // The coefficients come from scaled coordinates, but the points below are evaluated on
          // the unscaled ones; scaling leaves the parameters unchanged.
          AddTurns(-q0 + 3 * q1 - 3 * q2 + q3, 2 * (q0 - 2 * q1 + q2), q1 - q0, &turns);
        };
        turns_of(p0.x, p1.x, p2.x, p3.x);
        turns_of(p0.y, p1.y, p2.y, p3.y);
        for (double t : turns) {
          include(CubicAt(p0, p1, p2, p3, t));
        }
        include(p3);
        current = p3;
        break;
      }
      case Verb::kClose:
        current = start;
        break;
    }
  }
  return Rect{min_x, min_y, max_x - min_x, max_y - min_y};
}

namespace {

// The arc length of a curve of derivative `speed` over [0, 1], by
// five-point Gauss-Legendre over `pieces` equal parts: chords would come
// out short by about a part in 10^5 on a circle's arcs.
template <typename Speed>
double ArcLength(int pieces, Speed&& speed) {
  static constexpr double kNodes[5] = {0, -0.5384693101056831, 0.5384693101056831,
                                       -0.9061798459386640, 0.9061798459386640};
  static constexpr double kWeights[5] = {0.5688888888888889, 0.4786286704993665,
                                         0.4786286704993665, 0.2369268850561891,
                                         0.2369268850561891};
  double length = 0;
  // Half the width of a part. The weights add up to 2, so a constant speed of 10 over one part
  // gives 2 * 0.5 * 10 = 10.
  const double half = 0.5 / pieces;
  for (int i = 0; i < pieces; ++i) {
    const double middle = (2 * i + 1) * half;
    for (int k = 0; k < 5; ++k) {
      const Point d = speed(middle + half * kNodes[k]);
      length += kWeights[k] * half * std::hypot(d.x, d.y);
    }
  }
  return length;
}

}  // namespace

double Path::Length() const {
  double length = 0;
  Point current, start;
  for (const Segment& s : segments_) {
    switch (s.verb) {
      case Verb::kMove:
        current = start = s.points[0];
        break;
      case Verb::kLine:
        length += Distance(current, s.points[0]);
        current = s.points[0];
        break;
      case Verb::kQuad: {
        const Point p0 = current, p1 = s.points[0], p2 = s.points[1];
        // The lambda is the curve's derivative, whose size is its speed. The piece count made for
        // flatness serves here as the number of parts to integrate over.
        length += ArcLength(QuadPieces(p0, p1, p2), [&](double t) {
          return Point{2 * ((1 - t) * (p1.x - p0.x) + t * (p2.x - p1.x)),
                       2 * ((1 - t) * (p1.y - p0.y) + t * (p2.y - p1.y))};
        });
        current = p2;
        break;
      }
      case Verb::kCubic: {
        const Point p0 = current, p1 = s.points[0], p2 = s.points[1], p3 = s.points[2];
        length += ArcLength(CubicPieces(p0, p1, p2, p3), [&](double t) {
          const double a = (1 - t) * (1 - t), b = 2 * (1 - t) * t, c = t * t;
          return Point{3 * (a * (p1.x - p0.x) + b * (p2.x - p1.x) + c * (p3.x - p2.x)),
                       3 * (a * (p1.y - p0.y) + b * (p2.y - p1.y) + c * (p3.y - p2.y))};
        });
        current = p3;
        break;
      }
      case Verb::kClose:
        length += Distance(current, start);
        current = start;
        break;
    }
  }
  if (!std::isfinite(length)) {
    // Derivatives of curves near a double's limit overflow where the
    // chords between their points do not.
    length = 0;
    ForEachLine(false, [&length](Point a, Point b) { length += Distance(a, b); });
  }
  return length;
}

std::optional<Point> Path::PointAtLength(double distance) const {
  if (segments_.empty()) {
    return std::nullopt;
  }
  std::optional<Point> found;
  // The first segment is a move, so this is the path's first point, returned if no piece has any
  // length.
  Point last = segments_.front().points[0];
  double walked = 0;
  ForEachLine(false, [&](Point a, Point b) {
    // ForEachLine has no early exit, so the pieces after the answer are passed over here.
    if (found) {
      return;
    }
    const double piece = Distance(a, b);
    // Pieces of no length are skipped, which avoids dividing by zero. On two lines from x = 0 to
    // 10 and x = 20 to 30, distance 15 leaves 5 for the second line, so t = 0.5 and the answer is
    // x = 25. A negative distance clamps to the start of the first piece.
    if (walked + piece >= distance && piece > 0) {
      found = Lerp(a, b, std::clamp((distance - walked) / piece, 0.0, 1.0));
      return;
    }
    walked += piece;
    last = b;
  });
  // Chords add up to slightly less than the integrated Length, so asking for the full length can
  // run out of pieces; the end of the last one is then the answer.
  return found ? found : last;
}

bool Path::FillContains(Point p, FillRule rule) const {
  int winding = 0;
  bool on_edge = false;
  ForEachLine(true, [&](Point a, Point b) {
    // Points on the outline count as inside whatever the winding says. The crossing test alone
    // would treat opposite edges of a box differently.
    if (DistanceToSegment(p, a, b) < 1e-9) {
      on_edge = true;
    }
    const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    // Counts edges crossing the horizontal ray from p towards larger x, plus or minus by
    // direction. One end is inclusive and the other not, so a vertex shared by two edges is not
    // counted twice and horizontal edges do not count. In AddRect's box from 0 to 10, the point
    // (5, 5) meets the right edge and gets winding 1.
    if (a.y <= p.y && b.y > p.y && cross > 0) {
      ++winding;
    } else if (b.y <= p.y && a.y > p.y && cross < 0) {
      --winding;
    }
  });
  if (on_edge) {
    return true;
  }
  // Two nested outlines in the same direction give 2: inside by nonzero, outside by even-odd. The
  // remainder is compared with 0 because it is -1 for odd negative windings.
  return rule == FillRule::kNonZero ? winding != 0 : (winding % 2) != 0;
}

bool Path::StrokeContains(Point p, double width) const {
  bool hit = false;
  const double half = width / 2;
  // Subpaths left open are not closed here, unlike in FillContains, so the gap between their ends
  // is not hit.
  ForEachLine(false, [&](Point a, Point b) {
    if (!hit && DistanceToSegment(p, a, b) <= half) {
      hit = true;
    }
  });
  return hit;
}

}  // namespace svg
