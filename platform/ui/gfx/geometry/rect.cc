/*
 * Formats sizes and rectangles as text, such as "1,2 30x40", and scales rectangles outward to
 * whole pixels.
 */
#include "ui/gfx/geometry/rect.h"

#include <cmath>

namespace gfx {

std::string Size::ToString() const {
  return std::to_string(width_) + "x" + std::to_string(height_);
}

std::string Rect::ToString() const {
  return std::to_string(x_) + "," + std::to_string(y_) + " " + size_.ToString();
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
  return out << rect.ToString();
}

std::ostream& operator<<(std::ostream& out, const Size& size) {
  return out << size.ToString();
}

Rect ScaleToEnclosingRect(const Rect& rect, float scale) {
  if (scale == 1) {
    return rect;
  }
  // Edges are rounded, not the width: x 1 and width 2 at scale 1.5 span 1.5 to 4.5, giving 1 to 5,
  // so width 4 and not 3.
  const int left = static_cast<int>(std::floor(rect.x() * static_cast<double>(scale)));
  const int top = static_cast<int>(std::floor(rect.y() * static_cast<double>(scale)));
  const int right = static_cast<int>(std::ceil(rect.right() * static_cast<double>(scale)));
  const int bottom = static_cast<int>(std::ceil(rect.bottom() * static_cast<double>(scale)));
  return Rect(left, top, right - left, bottom - top);
}

}  // namespace gfx
