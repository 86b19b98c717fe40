// A 2D affine transform (a b c d e f, as SVG's matrix() and the canvas
// write it: x' = a x + c y + e, y' = b x + d y + f), and the parser of an
// SVG transform attribute's list.
//
// Value type, any thread.
#ifndef RENDERER_SVG_AFFINE_TRANSFORM_H_
#define RENDERER_SVG_AFFINE_TRANSFORM_H_

#include <optional>
#include <string_view>

#include "renderer/svg/path_data.h"

namespace svg {

struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  static AffineTransform Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform Scale(double x, double y) { return {x, 0, 0, y, 0, 0}; }
  // Degrees, clockwise on a y-down screen, as SVG's rotate().
  static AffineTransform Rotate(double degrees);

  // This transform after `inner` (points go through `inner` first), as a
  // transform list's items compose left to right.
  [[nodiscard]] AffineTransform Multiply(const AffineTransform& inner) const;
  [[nodiscard]] Point Apply(const Point& p) const {
    return {a * p.x + c * p.y + e, b * p.x + d * p.y + f};
  }
  [[nodiscard]] bool IsIdentity() const {
    return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0;
  }
  friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

// A transform attribute's list ("translate(10,20) rotate(45 5 5)
// scale(2)"): matrix, translate, scale, rotate, skewX, skewY, separated by
// white space or commas, composed left to right. Empty text is the
// identity; none when the text does not parse (SVG then applies no
// transform) or a number is not finite.
[[nodiscard]] std::optional<AffineTransform> ParseTransformList(std::string_view text);

}  // namespace svg

#endif  // RENDERER_SVG_AFFINE_TRANSFORM_H_
