// A custom theme of a window: what it adds to the window's colours. The
// widget runs the supplier's mixers last, after the toolkit's and the
// embedder's, so its recipes win. The queries for single colours, tints,
// display properties and images answer "none" unless a subclass supplies
// them. A theme's pictures (its frame's and toolbar's backgrounds) are
// tiled by whoever paints those parts of the window.
//
// Reference-counted: a window and whoever made it may both hold one. Used
// on the UI thread.
#ifndef UI_COLOR_THEME_SUPPLIER_H_
#define UI_COLOR_THEME_SUPPLIER_H_

#include <optional>

#include "base/memory/ref_counted.h"
#include "ui/color/color_id.h"
#include "ui/color/color_provider.h"
#include "ui/gfx/color.h"

namespace gfx {
class Canvas;
}

namespace ui {

class ThemeSupplier : public base::RefCountedThreadSafe<ThemeSupplier> {
 public:
  // Where the theme came from.
  enum class ThemeType { kExtension = 0, kCustom = 1 };

  explicit ThemeSupplier(ThemeType type) : type_(type) {}
  ThemeSupplier(const ThemeSupplier&) = delete;
  ThemeSupplier& operator=(const ThemeSupplier&) = delete;

  ThemeType type() const { return type_; }

  // Adds the theme's mixers to `provider`, built for `mode`.
  virtual void AddColorMixers(ColorProvider* provider, ColorProvider::ColorMode mode) const = 0;

  // A colour the theme sets by its own numbering; none by default.
  virtual std::optional<SkColor> GetColor(int id) const { return std::nullopt; }
  // A tint as hue, saturation, lightness; none by default.
  struct Tint {
    double h = -1;
    double s = -1;
    double l = -1;
  };
  virtual std::optional<Tint> GetTint(int id) const { return std::nullopt; }
  virtual std::optional<int> GetDisplayProperty(int id) const { return std::nullopt; }

  // The pictures a theme may carry.
  enum ImageId {
    kFrameImage = 1,
    kFrameInactiveImage = 2,
    kToolbarImage = 3,
  };
  // The theme's picture `id`, owned by the theme; null for none.
  virtual const gfx::Canvas* GetImageNamed(int id) const { return nullptr; }
  bool HasCustomImage(int id) const { return GetImageNamed(id) != nullptr; }
  // The picture a frame of that activation state shows: an inactive frame
  // without a picture of its own shows the active one. None without any.
  std::optional<int> GetFrameImageId(bool frame_active) const {
    if (!frame_active && HasCustomImage(kFrameInactiveImage)) {
      return kFrameInactiveImage;
    }
    return HasCustomImage(kFrameImage) ? std::optional<int>(kFrameImage) : std::nullopt;
  }

 protected:
  friend class base::RefCountedThreadSafe<ThemeSupplier>;
  virtual ~ThemeSupplier() = default;

 private:
  const ThemeType type_;
};

}  // namespace ui

#endif  // UI_COLOR_THEME_SUPPLIER_H_
