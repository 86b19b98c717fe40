// A shape in fractional coordinates: straight segments, rectangles with
// their own radius at each corner, closed or open outlines. Canvases fill,
// stroke and clip to it (drawn icons, outlines, clip shapes); Contains
// answers hit tests against the filled shape.
//
//   gfx::Path path;
//   path.AddRoundRect({0.67f, 0.67f, 16.66f, 16.66f}, 2.09f);
//   path.AddRect({2.06f, 2.06f, 13.88f, 2.77f});  // a hole (even-odd)
//   path.set_fill_type(gfx::Path::FillType::kEvenOdd);
#ifndef UI_GFX_PATH_H_
#define UI_GFX_PATH_H_

#include <vector>

#include "ui/gfx/geometry/rect.h"

namespace gfx {

struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  float right() const { return x + width; }
  float bottom() const { return y + height; }
};

// Radii of a rectangle's corners, clockwise from the top left.
struct CornerRadii {
  float upper_left = 0;
  float upper_right = 0;
  float lower_right = 0;
  float lower_left = 0;
};

class Path {
 public:
  enum class FillType { kWinding, kEvenOdd };

  struct Op {
    enum class Kind { kMoveTo, kLineTo, kClose, kRoundRect };
    Kind kind;
    RectF rect;  // kMoveTo and kLineTo use x and y.
    CornerRadii radii;
  };

  Path();
  Path(const Path&);
  Path& operator=(const Path&);
  ~Path();

  Path& MoveTo(float x, float y);
  Path& LineTo(float x, float y);
  Path& Close();
  Path& AddRect(const RectF& rect);
  // Each radius is cut to half the shorter side.
  Path& AddRoundRect(const RectF& rect, float radius);
  Path& AddRoundRect(const RectF& rect, const CornerRadii& radii);

  void set_fill_type(FillType type) { fill_type_ = type; }
  FillType fill_type() const { return fill_type_; }
  bool IsEmpty() const { return ops_.empty(); }
  const std::vector<Op>& ops() const { return ops_; }

  // The path moved by (dx, dy), and scaled about the origin.
  Path Offset(float dx, float dy) const;
  Path Scaled(float scale) const;
  // The smallest whole-pixel rectangle around every point of the path.
  Rect GetBounds() const;
  // Whether (x, y) lies inside the filled shape.
  bool Contains(float x, float y) const;

 private:
  std::vector<Op> ops_;
  FillType fill_type_ = FillType::kWinding;
};

}  // namespace gfx

#endif  // UI_GFX_PATH_H_
