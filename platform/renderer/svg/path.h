// A path of straight lines and Bézier curves, for the geometry SVG's
// elements answer (bounding boxes, lengths, points along them, hit tests)
// and for the canvas's Path2D objects.
//
// Arcs (SVG's endpoint arcs, the canvas's centre arcs and ellipses) are
// kept as cubic curves of at most an eighth of a turn each; the curves
// stray from the true arc by under 0.0005% of its radius, below any
// difference a page can see in a drawing or a length.
//
// Lengths, points at a length and hit tests follow the curves as lines
// of at most kMaxPiecesPerCurve pieces each, so a query costs a bounded
// amount of work per segment and keeps nothing beside the segments.
//
// Value type, any thread.
#ifndef RENDERER_SVG_PATH_H_
#define RENDERER_SVG_PATH_H_

#include <cstddef>
#include <optional>
#include <vector>

#include "renderer/svg/affine_transform.h"
#include "renderer/svg/path_data.h"

namespace svg {

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class FillRule { kNonZero, kEvenOdd };

class Path {
 public:
  static constexpr int kMaxPiecesPerCurve = 256;

  enum class Verb { kMove, kLine, kQuad, kCubic, kClose };
  struct Segment {
    Verb verb = Verb::kMove;
    // kMove, kLine: points[0]; kQuad: control, end; kCubic: control 1,
    // control 2, end; kClose: none.
    Point points[3];
  };

  Path() = default;
  // The segments of parsed path data (what parsed before an error).
  static Path FromPathData(const std::vector<PathSegment>& segments);

  const std::vector<Segment>& segments() const { return segments_; }
  bool empty() const { return segments_.empty(); }

  // The canvas's path methods. A drawing call with no subpath begins one
  // at its first point, and after a close the next drawing begins at the
  // closed subpath's start, as both SVG and the canvas have it. Non-finite
  // numbers are the caller's to refuse.
  void MoveTo(Point p);
  void LineTo(Point p);
  void QuadTo(Point control, Point end);
  void CubicTo(Point control1, Point control2, Point end);
  void Close();
  // SVG's endpoint arc from the current point to `end` (radii corrected
  // as SVG says: their sizes, scaled up when too small; a zero radius or
  // a zero-length arc is a line or nothing).
  void ArcTo(double rx, double ry, double rotation_degrees, bool large_arc, bool sweep, Point end);
  // The canvas's ellipse(): a line to the arc's start (when a subpath is
  // open), then the arc from `start` to `end` radians, turned by
  // `rotation`. Radii are non-negative (the caller refuses others).
  void Ellipse(Point center, double rx, double ry, double rotation, double start, double end,
               bool counter_clockwise);
  // The canvas's arcTo(): a line towards p1 that turns into p2 along a
  // circle of `radius` (non-negative).
  void ArcToTangent(Point p1, Point p2, double radius);
  // The canvas's rect() and roundRect() (radii as the caller normalised
  // them: the corners' horizontal and vertical radii, top-left, top-right,
  // bottom-right, bottom-left, already scaled to fit).
  void AddRect(const Rect& rect);
  void AddRoundRect(const Rect& rect, const Point (&radii)[4]);
  // `other`'s segments through `transform`, as separate subpaths.
  void AddPath(const Path& other, const AffineTransform& transform);

  [[nodiscard]] Path Transformed(const AffineTransform& transform) const;

  // The tight box of the lines and curves (curves' extremes, not their
  // control points) and of every moveto's point. Empty path: none.
  [[nodiscard]] std::optional<Rect> Bounds() const;
  [[nodiscard]] double Length() const;
  // The point `distance` along the path, clamped to [0, Length()] (a
  // path that draws nothing answers its first point). Empty path: none.
  [[nodiscard]] std::optional<Point> PointAtLength(double distance) const;
  // Inside the fill: each subpath closed, by the rule.
  [[nodiscard]] bool FillContains(Point p, FillRule rule) const;
  // Within half of `width` of a line or curve (round caps and joins).
  [[nodiscard]] bool StrokeContains(Point p, double width) const;

 private:
  // Calls visit(from, to) for every straight piece of the path, curves
  // followed as lines, each subpath closed when `close_all` is true.
  template <typename Visitor>
  void ForEachLine(bool close_all, Visitor&& visit) const;
  void EnsureSubpath(Point p);

  std::vector<Segment> segments_;
  Point current_;
  Point subpath_start_;
  bool has_subpath_ = false;
};

}  // namespace svg

#endif  // RENDERER_SVG_PATH_H_
