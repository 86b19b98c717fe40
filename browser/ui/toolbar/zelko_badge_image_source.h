// The product's count badge over toolbar icons (shields, the product
// buttons, the wallet): a rounded badge at the image's top right whose font
// grows or shrinks to fit, an optional dot when there is no text, and an
// icon of a chosen size centred with a horizontal adjustment.
#ifndef BROWSER_UI_TOOLBAR_ZELKO_BADGE_IMAGE_SOURCE_H_
#define BROWSER_UI_TOOLBAR_ZELKO_BADGE_IMAGE_SOURCE_H_

#include "ui/gfx/image/icon_with_badge_image_source.h"

class ZelkoBadgeImageSource : public gfx::IconWithBadgeImageSource {
 public:
  enum class EmptyText { kNothing, kDot };

  // The creators keep the graphic no taller than the image and no wider
  // than the image plus the adjustment, so the offsets are never negative.
  ZelkoBadgeImageSource(const gfx::Size& size, int64_t graphic_size, int64_t horizontal_adjustment,
                        EmptyText empty_text);
  ~ZelkoBadgeImageSource() override;

  // The badge's rectangle as last painted (tests, layout).
  const gfx::Rect& badge_rect() const { return badge_rect_; }

 protected:
  std::optional<int> GetCustomGraphicSize() const override;
  std::optional<int> GetCustomGraphicXOffset() const override;
  std::optional<int> GetCustomGraphicYOffset() const override;
  void PaintBadge(gfx::Canvas* canvas) override;
  gfx::Rect GetIconAreaRect() const override;
  void PaintPageActionDecoration(const gfx::Rect& rect, gfx::Canvas* canvas) override;

 private:
  const int64_t graphic_size_;
  const int64_t horizontal_adjustment_;
  const bool dot_when_empty_;
  gfx::Rect badge_rect_;
};

#endif  // BROWSER_UI_TOOLBAR_ZELKO_BADGE_IMAGE_SOURCE_H_
