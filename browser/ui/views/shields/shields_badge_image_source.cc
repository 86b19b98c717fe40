/*
 * Places the shields icon and draws the blocked count over it. PaintBadge settles the font first,
 * because the box width and the text inset both come from the measured text. It then records the
 * rectangles and font size it used.
 */
#include "browser/ui/views/shields/shields_badge_image_source.h"

#include <algorithm>

#include "base/strings/utf_string_conversions.h"
#include "ui/gfx/font_list.h"

ShieldsBadgeImageSource::ShieldsBadgeImageSource(const gfx::Size& size)
    : IconWithBadgeImageSource(size) {}

ShieldsBadgeImageSource::~ShieldsBadgeImageSource() = default;

// static
std::string ShieldsBadgeImageSource::BadgeTextFor(int count) {
  if (count <= 0) {
    return std::string();
  }
  return count >= 100 ? std::string("99+") : std::to_string(count);
}

std::optional<int> ShieldsBadgeImageSource::GetCustomGraphicXOffset() const {
  return (size().width() - kGraphicSize) / 2 - 1;
}

std::optional<int> ShieldsBadgeImageSource::GetCustomGraphicYOffset() const {
  return (size().height() - kGraphicSize) / 2;
}

void ShieldsBadgeImageSource::PaintBadge(gfx::Canvas* canvas) {
  // Cleared before the early return, so a paint without a badge does not keep the rectangles of an
  // earlier count.
  badge_rect_ = gfx::Rect();
  text_rect_ = gfx::Rect();
  if (!badge() || badge()->text.empty()) {
    return;
  }
  const std::u16string text = base::UTF8ToUTF16(badge()->text);
  // The largest size of the base font no taller than 12.
  gfx::FontList font;
  while (font.GetFontSize() > 1 && font.GetHeight() > 12) {
    font = font.DeriveWithSizeDelta(-1);
  }
  gfx::Size measured = gfx::GetStringSize(text, font);
  int margin = 2;
  if (measured.width() < 13) {
    margin = 4;
    if (measured.height() <= 11) {
      // At most five bold steps up; a candidate over 12 either way is dropped and the last font
      // that fitted stays.
      for (int i = 0; i < 5; ++i) {
        const gfx::FontList larger = font.Derive(1, gfx::FontList::Weight::kBold);
        const gfx::Size size = gfx::GetStringSize(text, larger);
        if (size.width() > 12 || size.height() > 12) {
          break;
        }
        font = larger;
        measured = size;
      }
    }
  } else if (measured.width() >= 15) {
    // One step fewer than the font size keeps it at 1 or more: size 12 allows 11 steps.
    const int steps = font.GetFontSize() - 1;
    for (int i = 0; i < steps && measured.width() >= 15; ++i) {
      font = font.Derive(-1, gfx::FontList::Weight::kBold);
      measured = gfx::GetStringSize(text, font);
    }
  }
  const int width = size().width();
  int box_width = std::max(14, margin + measured.width());
  // Box and canvas need the same parity to centre exactly: text 13 wide makes a box of 15, widened
  // to 16 on a 34-wide canvas.
  if (width != 0 && (box_width % 2) != (width % 2)) {
    ++box_width;
  }
  badge_rect_ = gfx::Rect((width - box_width) / 2 - 1, (size().height() - 14) / 2 - 2,
                          std::max(0, box_width), 14);
  // Text 8 high gets an inset of (12 - 8) / 2 + 1 = 3, leaving 14 - 6 = 8 for its rectangle.
  const int inset = (12 - measured.height()) / 2 + 1;
  text_rect_ = gfx::Rect(badge_rect_.x(), badge_rect_.y() + inset, badge_rect_.width(),
                         std::max(0, badge_rect_.height() - 2 * inset));
  text_font_size_ = font.GetFontSize();
  const SkColor color =
      SkColorGetA(badge()->text_color) == 0 ? SK_ColorWHITE : badge()->text_color;
  canvas->DrawStringRect(text, font, color, text_rect_, gfx::Canvas::TEXT_ALIGN_CENTER);
}
