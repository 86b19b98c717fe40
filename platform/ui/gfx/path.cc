/*
 * Records a shape as a list of operations and replays them into cairo when needed. The Add,
 * MoveTo, LineTo and Close calls only append to that list, Offset and Scaled rewrite a copy of it,
 * and GetBounds reads it directly. Contains replays it through AppendPathToCairo, so hit tests
 * follow cairo's own fill rules.
 */
#include "ui/gfx/path.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/gfx/path_cairo.h"

namespace gfx {
namespace {

// Limits a radius to between 0 and half the shorter side, so arcs on one side cannot overlap:
// radius 5 in a 10x4 rectangle becomes 2.
float Clamp(float r, const RectF& rect) {
  return std::clamp(r, 0.0f, std::max(0.0f, std::min(rect.width, rect.height) / 2));
}

}  // namespace

Path::Path() = default;
Path::Path(const Path&) = default;
Path& Path::operator=(const Path&) = default;
Path::~Path() = default;

Path& Path::MoveTo(float x, float y) {
  // The point is stored as a rectangle of zero size, so Offset, Scaled and GetBounds need no
  // special case for it.
  ops_.push_back({Op::Kind::kMoveTo, {x, y, 0, 0}, {}});
  return *this;
}

Path& Path::LineTo(float x, float y) {
  ops_.push_back({Op::Kind::kLineTo, {x, y, 0, 0}, {}});
  return *this;
}

Path& Path::Close() {
  ops_.push_back({Op::Kind::kClose, {}, {}});
  return *this;
}

Path& Path::AddRect(const RectF& rect) {
  return AddRoundRect(rect, CornerRadii{});
}

Path& Path::AddRoundRect(const RectF& rect, float radius) {
  return AddRoundRect(rect, CornerRadii{radius, radius, radius, radius});
}

Path& Path::AddRoundRect(const RectF& rect, const CornerRadii& radii) {
  // Rectangles without area are dropped, adding no operation.
  if (rect.width <= 0 || rect.height <= 0) {
    return *this;
  }
  ops_.push_back({Op::Kind::kRoundRect, rect,
                  {Clamp(radii.upper_left, rect), Clamp(radii.upper_right, rect),
                   Clamp(radii.lower_right, rect), Clamp(radii.lower_left, rect)}});
  return *this;
}

Path Path::Offset(float dx, float dy) const {
  Path moved(*this);
  for (Op& op : moved.ops_) {
    op.rect.x += dx;
    op.rect.y += dy;
  }
  return moved;
}

Path Path::Scaled(float scale) const {
  Path scaled(*this);
  for (Op& op : scaled.ops_) {
    op.rect = {op.rect.x * scale, op.rect.y * scale, op.rect.width * scale, op.rect.height * scale};
    // Radii scale with the sides, so they stay within the half-side limit without being clamped
    // again.
    op.radii = {op.radii.upper_left * scale, op.radii.upper_right * scale,
                op.radii.lower_right * scale, op.radii.lower_left * scale};
  }
  return scaled;
}

Rect Path::GetBounds() const {
  // Starts inside out, so the first operation with coordinates sets all four edges.
  float left = std::numeric_limits<float>::max();
  float top = left;
  float right = std::numeric_limits<float>::lowest();
  float bottom = right;
  for (const Op& op : ops_) {
    // Its rectangle is all zeros and would wrongly pull the origin into the bounds.
    if (op.kind == Op::Kind::kClose) {
      continue;
    }
    left = std::min(left, op.rect.x);
    top = std::min(top, op.rect.y);
    right = std::max(right, op.rect.right());
    bottom = std::max(bottom, op.rect.bottom());
  }
  // Still inside out: the path had no coordinates.
  if (left > right) {
    return Rect();
  }
  // Rounds outward: 0.67 to 17.33 becomes 0 to 18.
  const int x = static_cast<int>(std::floor(left));
  const int y = static_cast<int>(std::floor(top));
  return Rect(x, y, static_cast<int>(std::ceil(right)) - x, static_cast<int>(std::ceil(bottom)) - y);
}

bool Path::Contains(float x, float y) const {
  if (ops_.empty()) {
    return false;
  }
  // A context on a one-pixel surface only to ask cairo about the shape.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  AppendPathToCairo(cr, *this);
  // Cairo ignores the surface's size and clip here, so one pixel serves for any point.
  const bool inside = cairo_in_fill(cr, x, y);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return inside;
}

void AppendPathToCairo(cairo_t* cr, const Path& path) {
  cairo_new_path(cr);
  // The rule stays set on `cr`, so a later fill by the caller uses it too.
  cairo_set_fill_rule(cr, path.fill_type() == Path::FillType::kEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                       : CAIRO_FILL_RULE_WINDING);
  for (const Path::Op& op : path.ops()) {
    const RectF& r = op.rect;
    switch (op.kind) {
      case Path::Op::Kind::kMoveTo:
        cairo_move_to(cr, r.x, r.y);
        break;
      case Path::Op::Kind::kLineTo:
        cairo_line_to(cr, r.x, r.y);
        break;
      case Path::Op::Kind::kClose:
        cairo_close_path(cr);
        break;
      case Path::Op::Kind::kRoundRect: {
        // Clockwise from the top edge, a quarter circle at each corner.
        const CornerRadii& c = op.radii;
        // Without a new sub-path, cairo would draw a line from the current point to the first arc.
        cairo_new_sub_path(cr);
        // Angles grow clockwise as y points down, so -M_PI / 2 is the top. Cairo joins successive
        // arcs with straight lines, which form the sides; a radius of 0 leaves just the corner
        // point.
        cairo_arc(cr, r.right() - c.upper_right, r.y + c.upper_right, c.upper_right, -M_PI / 2, 0);
        cairo_arc(cr, r.right() - c.lower_right, r.bottom() - c.lower_right, c.lower_right, 0,
                  M_PI / 2);
        cairo_arc(cr, r.x + c.lower_left, r.bottom() - c.lower_left, c.lower_left, M_PI / 2, M_PI);
        cairo_arc(cr, r.x + c.upper_left, r.y + c.upper_left, c.upper_left, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        break;
      }
    }
  }
}

}  // namespace gfx
