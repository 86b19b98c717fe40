/*
 * Paints a count badge near the top right of a toolbar image and places the graphic beneath it.
 * PaintBadge() first settles the font, since the badge's width follows from the measured text, and
 * only then draws the background and the text over it. The rectangle it used is kept in
 * badge_rect_, so badge_rect() has a meaning only after painting. The graphic's size and offsets
 * depend on the constructor's values alone, not on the badge.
 */
#include "browser/ui/toolbar/zelko_badge_image_source.h"

#include <algorithm>
#include <cmath>

#include "base/strings/utf_string_conversions.h"

namespace {

constexpr int kBadgeHeight = 12;
constexpr int kBadgeRadius = 5;
constexpr int kMaxTextHeight = 10;

SkColor Opaque(SkColor color) {
  return SkColorSetA(color, 0xFF);
}

}  // namespace

ZelkoBadgeImageSource::ZelkoBadgeImageSource(const gfx::Size& size, int64_t graphic_size,
                                             int64_t horizontal_adjustment, EmptyText empty_text)
    : gfx::IconWithBadgeImageSource(size),
      graphic_size_(graphic_size),
      horizontal_adjustment_(horizontal_adjustment),
      dot_when_empty_(empty_text == EmptyText::kDot) {}

ZelkoBadgeImageSource::~ZelkoBadgeImageSource() = default;

std::optional<int> ZelkoBadgeImageSource::GetCustomGraphicSize() const {
  return static_cast<int>(graphic_size_);
}

std::optional<int> ZelkoBadgeImageSource::GetCustomGraphicXOffset() const {
  // Centres the graphic in the adjusted width. With a width of 64, an adjustment of -4 and a
  // graphic of 16, the offset is (64 - 4 - 16) / 2 = 22. Halves round down: width 33 and graphic
  // 24 give 4.
  return static_cast<int>(std::floor((size().width() + horizontal_adjustment_ - graphic_size_) * 0.5));
}

std::optional<int> ZelkoBadgeImageSource::GetCustomGraphicYOffset() const {
  return static_cast<int>(std::floor((size().height() - graphic_size_) * 0.5));
}

gfx::Rect ZelkoBadgeImageSource::GetIconAreaRect() const {
  return gfx::Rect(size());
}

void ZelkoBadgeImageSource::PaintPageActionDecoration(const gfx::Rect& rect, gfx::Canvas* canvas) {
  const SkColor color = badge() ? badge()->background_color : SK_ColorBLACK;
  canvas->FillRoundRect(rect, kBadgeRadius, Opaque(color));
}

void ZelkoBadgeImageSource::PaintBadge(gfx::Canvas* canvas) {
  // Cleared first, so a repaint without a badge does not leave the old rectangle behind.
  badge_rect_ = gfx::Rect();
  // 1.
  if (!badge()) {
    return;
  }
  const int image_width = size().width();
  const SkColor background = Opaque(badge()->background_color);
  // 2.
  if (badge()->text.empty()) {
    if (dot_when_empty_) {
      badge_rect_ = gfx::Rect(image_width - 16, 2, kBadgeHeight, kBadgeHeight);
      canvas->FillRoundRect(badge_rect_, kBadgeRadius, background);
    }
    return;
  }
  // 3.1 A font no taller than 10 pixels.
  const std::u16string text = base::UTF8ToUTF16(badge()->text);
  gfx::FontList font;
  // The size check ends the loop at a 1-pixel font even if that is still too tall.
  while (font.GetFontSize() > 1 && font.GetHeight() > kMaxTextHeight) {
    font = font.Derive(-1, gfx::FontList::Weight::kNormal);
  }
  // 3.2
  gfx::Size measured = gfx::GetStringSize(text, font);
  int margin;
  if (measured.width() < 13) {
    // 3.3 Short texts may grow while they still fit.
    margin = 4;
    if (measured.height() <= 9) {
      // At most five steps. A bigger font is taken only after it has been measured and fits, so
      // `font` and `measured` always belong together.
      for (int attempt = 0; attempt < 5; ++attempt) {
        const gfx::FontList bigger = font.Derive(1, gfx::FontList::Weight::kNormal);
        const gfx::Size size = gfx::GetStringSize(text, bigger);
        if (size.height() > kMaxTextHeight || size.width() > 12) {
          break;
        }
        font = bigger;
        measured = size;
      }
    }
  } else {
    // 3.4 Long texts shrink below 15 pixels, down to a 1-pixel font.
    margin = 2;
    while (measured.width() >= 15 && font.GetFontSize() > 1) {
      font = font.Derive(-1, gfx::FontList::Weight::kNormal);
      measured = gfx::GetStringSize(text, font);
    }
  }
  // 3.5
  SkColor text_color = badge()->text_color;
  // Fully transparent means that no text colour was set, and white is used; any other alpha is
  // made opaque.
  text_color = SkColorGetA(text_color) == 0 ? SK_ColorWHITE : Opaque(text_color);
  // 3.6
  int badge_width = std::max(kBadgeHeight, margin + measured.width());
  if (image_width != 0 && (badge_width % 2) != (image_width % 2)) {
    ++badge_width;
  }
  // 3.7
  badge_rect_ = gfx::Rect(image_width - 16, 2, std::max(badge_width, 0), kBadgeHeight);
  canvas->FillRoundRect(badge_rect_, kBadgeRadius, background);
  // 3.8
  const int v = (kMaxTextHeight - measured.height()) / 2 + 1;
  gfx::Rect text_rect = badge_rect_;
  text_rect.Inset(gfx::Insets::TLBR(v, 0, v, 0));
  // 3.9
  canvas->DrawStringRect(text, font, text_color, text_rect, gfx::Canvas::TEXT_ALIGN_CENTER);
}
