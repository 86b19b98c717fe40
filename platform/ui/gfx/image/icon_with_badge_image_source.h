// Draws a toolbar icon with an optional count badge over it, at a given
// image size. Subclasses choose the icon's size and offsets, the badge's
// shape and the decoration behind a page action, through the virtual
// operations below.
#ifndef UI_GFX_IMAGE_ICON_WITH_BADGE_IMAGE_SOURCE_H_
#define UI_GFX_IMAGE_ICON_WITH_BADGE_IMAGE_SOURCE_H_

#include <memory>
#include <optional>
#include <string>

#include "ui/base/models/image_model.h"
#include "ui/gfx/canvas.h"

namespace gfx {

class IconWithBadgeImageSource {
 public:
  struct Badge {
    std::string text;
    SkColor text_color = SK_ColorWHITE;
    SkColor background_color = SK_ColorBLACK;
  };

  explicit IconWithBadgeImageSource(const Size& size);
  IconWithBadgeImageSource(const IconWithBadgeImageSource&) = delete;
  IconWithBadgeImageSource& operator=(const IconWithBadgeImageSource&) = delete;
  virtual ~IconWithBadgeImageSource();

  void SetIcon(const ui::ImageModel& icon, SkColor color);
  void SetBadge(std::optional<Badge> badge) { badge_ = std::move(badge); }
  void set_paint_page_action_decoration(bool paint) { paint_decoration_ = paint; }
  const Size& size() const { return size_; }
  const std::optional<Badge>& badge() const { return badge_; }

  // Draws the image into `canvas` (its origin at the image's).
  void Draw(Canvas* canvas);
  std::unique_ptr<Canvas> Paint();

 protected:
  virtual std::optional<int> GetCustomGraphicSize() const { return std::nullopt; }
  virtual std::optional<int> GetCustomGraphicXOffset() const { return std::nullopt; }
  virtual std::optional<int> GetCustomGraphicYOffset() const { return std::nullopt; }
  virtual void PaintBadge(Canvas* canvas);
  virtual Rect GetIconAreaRect() const;
  virtual void PaintPageActionDecoration(const Rect& rect, Canvas* canvas) {}

 private:
  Size size_;
  ui::ImageModel icon_;
  SkColor icon_color_ = SK_ColorBLACK;
  std::optional<Badge> badge_;
  bool paint_decoration_ = false;
};

}  // namespace gfx

#endif  // UI_GFX_IMAGE_ICON_WITH_BADGE_IMAGE_SOURCE_H_
