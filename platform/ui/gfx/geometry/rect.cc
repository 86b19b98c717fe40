#include "ui/gfx/geometry/rect.h"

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

}  // namespace gfx
