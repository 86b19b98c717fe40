// A picture's pixels: width x height ARGB values, row by row. Copies share
// the pixels (they are never changed once made), so a copy handed to
// another thread costs nothing and keeps them alive.
#ifndef UI_GFX_BITMAP_H_
#define UI_GFX_BITMAP_H_

#include <cstdint>
#include <memory>
#include <vector>

namespace gfx {

class Bitmap {
 public:
  Bitmap() = default;
  // `pixels` must hold width x height values; a mismatch gives an empty
  // bitmap.
  Bitmap(int width, int height, std::vector<uint32_t> pixels)
      : width_(width), height_(height) {
    if (width > 0 && height > 0 &&
        pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height)) {
      pixels_ = std::make_shared<const std::vector<uint32_t>>(std::move(pixels));
    } else {
      width_ = height_ = 0;
    }
  }

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return !pixels_; }
  const std::vector<uint32_t>& pixels() const {
    static const std::vector<uint32_t>* none = new std::vector<uint32_t>();
    return pixels_ ? *pixels_ : *none;
  }
  bool SharesPixelsWith(const Bitmap& other) const { return pixels_ && pixels_ == other.pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::shared_ptr<const std::vector<uint32_t>> pixels_;
};

}  // namespace gfx

#endif  // UI_GFX_BITMAP_H_
