// Integer geometry of the views toolkit: points, sizes, rectangles and
// insets, in device-independent pixels. Value types.
#ifndef UI_GFX_GEOMETRY_RECT_H_
#define UI_GFX_GEOMETRY_RECT_H_

#include <algorithm>
#include <ostream>
#include <string>

namespace gfx {

struct Point {
  constexpr Point() = default;
  // Spelled out so that Point(x, y) builds with every compiler, not only
  // with those that take parentheses for an aggregate.
  constexpr Point(int x, int y) : x(x), y(y) {}
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A displacement, kept apart from Point so that a position is not passed where a shift is meant.
struct Vector2d {
  constexpr Vector2d() = default;
  // As Point's.
  constexpr Vector2d(int x, int y) : x(x), y(y) {}
  int x = 0;
  int y = 0;
};

// Neither dimension is ever negative: the constructor and both setters turn negative values into
// 0, and the other changes go through the constructor.
class Size {
 public:
  constexpr Size() = default;
  constexpr Size(int width, int height)
      : width_(std::max(width, 0)), height_(std::max(height, 0)) {}
  constexpr int width() const { return width_; }
  constexpr int height() const { return height_; }
  void set_width(int width) { width_ = std::max(width, 0); }
  void set_height(int height) { height_ = std::max(height, 0); }
  // Testing for 0 is enough because negative values cannot be stored.
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  // Negative amounts shrink, stopping at 0: 4x4 enlarged by (-10, 2) is 0x6.
  void Enlarge(int dw, int dh) { *this = Size(width_ + dw, height_ + dh); }
  // Each dimension is taken separately, so 10x2 and 3x8 give 10x8, which may equal neither input.
  void SetToMax(const Size& other) {
    *this = Size(std::max(width_, other.width_), std::max(height_, other.height_));
  }
  friend bool operator==(const Size&, const Size&) = default;
  std::string ToString() const;

 private:
  int width_ = 0;
  int height_ = 0;
};

// Distances inward from the four edges of a rectangle. Unlike Size, values are not clamped;
// negative ones push an edge outward in Rect::Inset.
class Insets {
 public:
  constexpr Insets() = default;
  constexpr explicit Insets(int all) : top_(all), left_(all), bottom_(all), right_(all) {}
  // The order is top, left, bottom, right, which differs from the clockwise order of CSS.
  static constexpr Insets TLBR(int top, int left, int bottom, int right) {
    Insets insets;
    insets.top_ = top;
    insets.left_ = left;
    insets.bottom_ = bottom;
    insets.right_ = right;
    return insets;
  }
  // Vertical goes to top and bottom, horizontal to left and right: VH(2, 5) has height() 4 and
  // width() 10.
  static constexpr Insets VH(int vertical, int horizontal) {
    return TLBR(vertical, horizontal, vertical, horizontal);
  }
  constexpr int top() const { return top_; }
  constexpr int left() const { return left_; }
  constexpr int bottom() const { return bottom_; }
  constexpr int right() const { return right_; }
  constexpr int width() const { return left_ + right_; }
  constexpr int height() const { return top_ + bottom_; }
  friend bool operator==(const Insets&, const Insets&) = default;
  friend constexpr Insets operator+(const Insets& a, const Insets& b) {
    return TLBR(a.top_ + b.top_, a.left_ + b.left_, a.bottom_ + b.bottom_, a.right_ + b.right_);
  }

 private:
  int top_ = 0;
  int left_ = 0;
  int bottom_ = 0;
  int right_ = 0;
};

// Held as an origin and a Size, with the right and bottom edges derived. The origin may be
// negative, while the Size keeps width and height at 0 or more.
class Rect {
 public:
  constexpr Rect() = default;
  constexpr Rect(int width, int height) : Rect(0, 0, width, height) {}
  constexpr Rect(int x, int y, int width, int height)
      : x_(x), y_(y), size_(width, height) {}
  Rect(const Point& origin, const Size& size) : x_(origin.x), y_(origin.y), size_(size) {}
  explicit Rect(const Size& size) : size_(size) {}

  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return size_.width(); }
  int height() const { return size_.height(); }
  // The first column past the rectangle, not its last one; bottom() works the same way for rows.
  int right() const { return x_ + width(); }
  int bottom() const { return y_ + height(); }
  Point origin() const { return {x_, y_}; }
  const Size& size() const { return size_; }
  // Moves the whole rectangle: the width stays, so the right edge shifts too.
  void set_x(int x) { x_ = x; }
  void set_y(int y) { y_ = y; }
  void set_width(int width) { size_.set_width(width); }
  void set_height(int height) { size_.set_height(height); }
  void set_size(const Size& size) { size_ = size; }
  void set_origin(const Point& origin) {
    x_ = origin.x;
    y_ = origin.y;
  }
  void Offset(int dx, int dy) {
    x_ += dx;
    y_ += dy;
  }
  bool IsEmpty() const { return size_.IsEmpty(); }
  // Left and top edges are inside, right and bottom are not: a 10x10 rectangle at the origin holds
  // (9, 9) but not (10, 10). An empty rectangle holds no point.
  bool Contains(const Point& point) const {
    return point.x >= x_ && point.x < right() && point.y >= y_ && point.y < bottom();
  }
  // Shared edges count as inside, and emptiness is not tested: an empty rectangle at (10, 10) is
  // contained in a 10x10 one at the origin.
  bool Contains(const Rect& rect) const {
    return rect.x_ >= x_ && rect.right() <= right() && rect.y_ >= y_ &&
           rect.bottom() <= bottom();
  }
  // Needs a shared area, so rectangles that only touch, or are empty, do not intersect.
  bool Intersects(const Rect& rect) const {
    return !(IsEmpty() || rect.IsEmpty() || rect.x_ >= right() || rect.right() <= x_ ||
             rect.y_ >= bottom() || rect.bottom() <= y_);
  }
  // Insets larger than the rectangle leave size 0 but still move the origin: 10x10 at the origin
  // with Insets(6) becomes 6,6 0x0.
  void Inset(const Insets& insets) {
    *this = Rect(x_ + insets.left(), y_ + insets.top(), width() - insets.width(),
                 height() - insets.height());
  }
  // Halves are cut to whole pixels, so a width of 5 puts the centre 2 to the right of x.
  Point CenterPoint() const { return {x_ + width() / 2, y_ + height() / 2}; }
  friend bool operator==(const Rect&, const Rect&) = default;
  std::string ToString() const;

 private:
  int x_ = 0;
  int y_ = 0;
  Size size_;
};

std::ostream& operator<<(std::ostream& out, const Rect& rect);
std::ostream& operator<<(std::ostream& out, const Size& size);

// The smallest whole-pixel rectangle that holds `rect` scaled by `scale`
// (a rectangle in device-independent pixels taken to physical ones).
Rect ScaleToEnclosingRect(const Rect& rect, float scale);

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_RECT_H_
