// The shields button's image: the shields icon, 20 units, centred (one unit
// left of centre), and, while the badge is on, the blocked count written
// in white in the icon's middle. The font shrinks in bold steps until a
// wide count fits, and grows while a narrow one still fits 12 x 12.
#ifndef BROWSER_UI_VIEWS_SHIELDS_SHIELDS_BADGE_IMAGE_SOURCE_H_
#define BROWSER_UI_VIEWS_SHIELDS_SHIELDS_BADGE_IMAGE_SOURCE_H_

#include <string>

#include "ui/gfx/image/icon_with_badge_image_source.h"

class ShieldsBadgeImageSource : public gfx::IconWithBadgeImageSource {
 public:
  static constexpr int kGraphicSize = 20;

  explicit ShieldsBadgeImageSource(const gfx::Size& size);
  ~ShieldsBadgeImageSource() override;

  // The badge's box and text rectangle as last painted (empty: no badge).
  const gfx::Rect& badge_rect() const { return badge_rect_; }
  const gfx::Rect& text_rect() const { return text_rect_; }
  int text_font_size() const { return text_font_size_; }

  // The badge text for `count` blocked resources: none at 0, the digits up
  // to 99, then "99+".
  static std::string BadgeTextFor(int count);

 protected:
  std::optional<int> GetCustomGraphicSize() const override { return kGraphicSize; }
  std::optional<int> GetCustomGraphicXOffset() const override;
  std::optional<int> GetCustomGraphicYOffset() const override;
  void PaintBadge(gfx::Canvas* canvas) override;

 private:
  gfx::Rect badge_rect_;
  gfx::Rect text_rect_;
  int text_font_size_ = 0;
};

#endif  // BROWSER_UI_VIEWS_SHIELDS_SHIELDS_BADGE_IMAGE_SOURCE_H_
