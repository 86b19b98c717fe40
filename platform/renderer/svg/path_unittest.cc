#include "renderer/svg/path.h"

#include <cmath>
#include <numbers>
#include <string>

#include "gtest/gtest.h"
#include "renderer/svg/affine_transform.h"
#include "renderer/svg/path_data.h"

namespace svg {
namespace {

constexpr double kPi = std::numbers::pi;

Path PathOf(const char* data) {
  return Path::FromPathData(ParsePathData(data).segments);
}

void ExpectRectNear(const std::optional<Rect>& actual, const Rect& expected, double tolerance) {
  ASSERT_TRUE(actual);
  EXPECT_NEAR(actual->x, expected.x, tolerance);
  EXPECT_NEAR(actual->y, expected.y, tolerance);
  EXPECT_NEAR(actual->width, expected.width, tolerance);
  EXPECT_NEAR(actual->height, expected.height, tolerance);
}

// A path's box and length as worked out by hand: lines by Pythagoras,
// curves' extremes where their derivative vanishes, arcs from their
// centre and radius (the cubic arcs stray by under 0.03% of the radius).
struct GeometryCase {
  const char* data;
  Rect bounds;
  double length;
};

constexpr GeometryCase kGeometryCases[] = {
    {"M10 20 L40 60", {10, 20, 30, 40}, 50},
    {"M0 0 H100 V50 H0 Z", {0, 0, 100, 50}, 300},
    {"M0 0 L30 0 L30 40 Z", {0, 0, 30, 40}, 120},
    // y(t) = 2 t (1 - t) 100 is 50 at t = 1/2.
    {"M0 0 Q50 100 100 0", {0, 0, 100, 50}, -1},
    // y(t) = 300 t (1 - t) is 75 at t = 1/2.
    {"M0 0 C0 100 100 100 100 0", {0, 0, 100, 75}, -1},
    // A half circle of radius 50 over (50, 50), through (50, 0).
    {"M0 50 A50 50 0 0 1 100 50", {0, 0, 100, 50}, 50 * kPi},
    // The other way round, through (50, 100).
    {"M0 50 A50 50 0 0 0 100 50", {0, 50, 100, 50}, 50 * kPi},
    // Radii too small are scaled up to 10: a half circle over (10, 0).
    {"M0 0 A1 1 0 0 1 20 0", {0, -10, 20, 10}, 10 * kPi},
    // A whole circle in two large arcs.
    {"M0 50 A50 50 0 1 1 100 50 A50 50 0 1 1 0 50", {0, 0, 100, 100}, 100 * kPi},
    // A quarter of an ellipse of radii 40 and 20 turned by 90 degrees:
    // its x radius now runs down the y axis.
    {"M0 0 A40 20 90 0 1 -20 40", {-20, 0, 20, 40}, -1},
    // A zero radius draws a line; equal ends draw nothing.
    {"M0 0 A0 10 0 0 1 30 40", {0, 0, 30, 40}, 50},
    {"M5 5 A10 10 0 0 1 5 5", {5, 5, 0, 0}, 0},
    {"M5 7", {5, 7, 0, 0}, 0},
};

TEST(PathTest, BoundsAndLengthsAreTheCurvesOwn) {
  for (const GeometryCase& test : kGeometryCases) {
    SCOPED_TRACE(test.data);
    const Path path = PathOf(test.data);
    ExpectRectNear(path.Bounds(), test.bounds, 0.03);
    if (test.length >= 0) {
      EXPECT_NEAR(path.Length(), test.length, std::max(0.01, test.length * 1e-3));
    }
  }
  EXPECT_FALSE(Path().Bounds());
  EXPECT_EQ(Path().Length(), 0);
}

TEST(PathTest, PointsAtALengthWalkTheSegmentsAndClampAtTheEnds) {
  const Path polyline = PathOf("M0 0 L30 40 L30 100");
  struct {
    double distance;
    Point point;
  } cases[] = {{-5, {0, 0}}, {0, {0, 0}}, {25, {15, 20}}, {50, {30, 40}},
               {80, {30, 70}}, {110, {30, 100}}, {1e9, {30, 100}}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.distance);
    const std::optional<Point> p = polyline.PointAtLength(test.distance);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, test.point.x, 1e-9);
    EXPECT_NEAR(p->y, test.point.y, 1e-9);
  }
  // A quarter of the way round a circle of radius 50 from (100, 50),
  // clockwise on the screen: the bottom, (50, 100).
  const Path circle = PathOf("M100 50 A50 50 0 1 1 0 50 A50 50 0 1 1 100 50");
  const std::optional<Point> bottom = circle.PointAtLength(25 * kPi);
  ASSERT_TRUE(bottom);
  EXPECT_NEAR(bottom->x, 50, 0.05);
  EXPECT_NEAR(bottom->y, 100, 0.05);
  EXPECT_FALSE(Path().PointAtLength(1));
  EXPECT_EQ(PathOf("M3 4").PointAtLength(10), (Point{3, 4}));
}

TEST(PathTest, FillAndStrokeHitTestsFollowTheRules) {
  // Two squares wound the same way: the inner one is inside by non-zero,
  // a hole by even-odd.
  const Path squares = PathOf("M0 0 H10 V10 H0 Z M2 2 H8 V8 H2 Z");
  EXPECT_TRUE(squares.FillContains({5, 5}, FillRule::kNonZero));
  EXPECT_FALSE(squares.FillContains({5, 5}, FillRule::kEvenOdd));
  EXPECT_TRUE(squares.FillContains({1, 5}, FillRule::kEvenOdd));
  EXPECT_FALSE(squares.FillContains({11, 5}, FillRule::kNonZero));
  // An open subpath is filled as if closed; its edge is inside.
  const Path open_triangle = PathOf("M0 0 L10 0 L0 10");
  EXPECT_TRUE(open_triangle.FillContains({2, 2}, FillRule::kNonZero));
  EXPECT_FALSE(open_triangle.FillContains({8, 8}, FillRule::kNonZero));
  EXPECT_TRUE(open_triangle.FillContains({5, 0}, FillRule::kNonZero));
  // A circle of radius 50 over (50, 50).
  const Path circle = PathOf("M0 50 A50 50 0 1 1 100 50 A50 50 0 1 1 0 50");
  EXPECT_TRUE(circle.FillContains({50, 50}, FillRule::kNonZero));
  EXPECT_TRUE(circle.FillContains({50, 1}, FillRule::kNonZero));
  EXPECT_FALSE(circle.FillContains({5, 5}, FillRule::kNonZero));
  // The stroke: within half its width of the line.
  const Path line = PathOf("M0 0 L100 0");
  EXPECT_TRUE(line.StrokeContains({50, 2}, 4));
  EXPECT_FALSE(line.StrokeContains({50, 2.5}, 4));
  EXPECT_TRUE(circle.StrokeContains({50, 101}, 4));
  EXPECT_FALSE(circle.StrokeContains({50, 50}, 4));
}

TEST(PathTest, CanvasPathMethodsBuildTheirShapes) {
  // arc(): a line from the open subpath to the arc's start, then a
  // quarter circle of radius 10 over (50, 50) from 0 to pi/2.
  Path arc;
  arc.MoveTo({0, 50});
  arc.Ellipse({50, 50}, 10, 10, 0, 0, kPi / 2, false);
  EXPECT_NEAR(arc.Length(), 60 + 5 * kPi, 0.01);
  const Rect arc_box = *arc.Bounds();
  EXPECT_NEAR(arc_box.x, 0, 1e-9);
  EXPECT_NEAR(arc_box.y + arc_box.height, 60, 0.01);
  // The whole turn the other way: the full circle once.
  Path full;
  full.Ellipse({0, 0}, 5, 5, 0, 0, 7 * kPi, false);
  EXPECT_NEAR(full.Length(), 10 * kPi, 0.01);
  // arcTo() at a right angle: a line to (90, 0), a quarter circle of
  // radius 10 into (100, 10), as the canvas draws rounded corners.
  Path corner;
  corner.MoveTo({0, 0});
  corner.ArcToTangent({100, 0}, {100, 100}, 10);
  EXPECT_NEAR(corner.Length(), 90 + 5 * kPi, 0.01);
  const Rect corner_box = *corner.Bounds();
  EXPECT_NEAR(corner_box.width, 100, 0.01);
  EXPECT_NEAR(corner_box.height, 10, 0.01);
  // A line to a point with no subpath begins one there.
  Path started;
  started.LineTo({3, 4});
  started.LineTo({6, 8});
  EXPECT_NEAR(started.Length(), 5, 1e-9);
  // A rounded rectangle with corners of 10: four sides shortened by 20
  // each and four quarter circles.
  Path rounded;
  const Point radii[4] = {{10, 10}, {10, 10}, {10, 10}, {10, 10}};
  rounded.AddRoundRect({0, 0, 100, 50}, radii);
  EXPECT_NEAR(rounded.Length(), 2 * 80 + 2 * 30 + 20 * kPi, 0.01);
  ExpectRectNear(rounded.Bounds(), {0, 0, 100, 50}, 1e-9);
  // addPath() through a transform: the rectangle doubled and moved.
  Path added;
  Path rect;
  rect.AddRect({0, 0, 10, 5});
  added.AddPath(rect, {2, 0, 0, 2, 100, 100});
  ExpectRectNear(added.Bounds(), {100, 100, 20, 10}, 1e-9);
  EXPECT_NEAR(added.Length(), 60, 1e-9);
}

TEST(PathTest, HugeArcsAndCoordinatesStayBounded) {
  // Radii whose squares overflow and far-away points: the answers may be
  // large, but each query ends.
  const Path huge = PathOf("M0 0 A1e300 1e300 0 1 1 1e300 1e300 Q1e308 -1e308 5 5 C1e200 0 0 1e200 1 1");
  (void)huge.Bounds();
  (void)huge.Length();
  (void)huge.PointAtLength(1e300);
  (void)huge.FillContains({1, 1}, FillRule::kNonZero);
}

// Curves whose control points near a double's limit: the box still holds
// every point along them (its turns were lost to overflow once).
TEST(PathTest, BoundsHoldEveryPointOfCurvesNearADoublesLimit) {
  for (const char* data : {"M0 50h5T15 541e305 0 1",
                           "M0 50a50 50 0 1020 0A-5 5 30 0 1 10 0a1e300 1e300 0 1 1 1 1"}) {
    SCOPED_TRACE(data);
    const Path path = PathOf(data);
    const Rect box = *path.Bounds();
    const double length = path.Length();
    ASSERT_TRUE(std::isfinite(box.height) && std::isfinite(length));
    const double slack = 1e-6 * (std::abs(box.x) + std::abs(box.y) + box.width + box.height);
    for (double fraction : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      const Point p = *path.PointAtLength(length * fraction);
      EXPECT_GE(p.x, box.x - slack);
      EXPECT_LE(p.x, box.x + box.width + slack);
      EXPECT_GE(p.y, box.y - slack);
      EXPECT_LE(p.y, box.y + box.height + slack);
    }
  }
}

struct TransformCase {
  const char* text;
  std::optional<AffineTransform> transform;
};

TEST(AffineTransformTest, TransformListsComposeLeftToRight) {
  const TransformCase kCases[] = {
      {"", AffineTransform{}},
      {"  ", AffineTransform{}},
      {"translate(10,20)", AffineTransform{1, 0, 0, 1, 10, 20}},
      {"translate(10)", AffineTransform{1, 0, 0, 1, 10, 0}},
      {"scale(2)", AffineTransform{2, 0, 0, 2, 0, 0}},
      {"scale(2 3)", AffineTransform{2, 0, 0, 3, 0, 0}},
      {"matrix(1 2 3 4 5 6)", AffineTransform{1, 2, 3, 4, 5, 6}},
      {"matrix(1,2,3,4,5,6)", AffineTransform{1, 2, 3, 4, 5, 6}},
      // The scale applies first, then the move.
      {"translate(10,0) scale(2)", AffineTransform{2, 0, 0, 2, 10, 0}},
      {"scale(2),translate(10,0)", AffineTransform{2, 0, 0, 2, 20, 0}},
      // (10, 0) turned a quarter about (10, 10) lands on (20, 10).
      {"rotate(90 10 10)", AffineTransform{0, 1, -1, 0, 20, 0}},
      {"rotate(90)", AffineTransform{0, 1, -1, 0, 0, 0}},
      {"skewX(45)", AffineTransform{1, 0, 1, 1, 0, 0}},
      {"skewY(45)", AffineTransform{1, 1, 0, 1, 0, 0}},
      {"translate(", std::nullopt},
      {"scale()", std::nullopt},
      {"rotate(1 2)", std::nullopt},
      {"matrix(1 2 3 4 5)", std::nullopt},
      {"foo(1)", std::nullopt},
      {"translate(1,,2)", std::nullopt},
      {"translate(1e999)", std::nullopt},
      {"translate(inf)", std::nullopt},
      {"translate(1) x", std::nullopt},
  };
  for (const TransformCase& test : kCases) {
    SCOPED_TRACE(test.text);
    const std::optional<AffineTransform> parsed = ParseTransformList(test.text);
    ASSERT_EQ(parsed.has_value(), test.transform.has_value());
    if (!parsed) {
      continue;
    }
    EXPECT_NEAR(parsed->a, test.transform->a, 1e-12);
    EXPECT_NEAR(parsed->b, test.transform->b, 1e-12);
    EXPECT_NEAR(parsed->c, test.transform->c, 1e-12);
    EXPECT_NEAR(parsed->d, test.transform->d, 1e-12);
    EXPECT_NEAR(parsed->e, test.transform->e, 1e-12);
    EXPECT_NEAR(parsed->f, test.transform->f, 1e-12);
  }
}

}  // namespace
}  // namespace svg
