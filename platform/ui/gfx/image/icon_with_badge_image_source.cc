/*
 * Composes the image in layers: optional decoration, then icon, then badge, each over the one
 * before. Paint runs Draw on a new canvas that the caller owns, and the virtual hooks are
 * consulted on each Draw.
 */
#include "ui/gfx/image/icon_with_badge_image_source.h"

#include "base/strings/utf_string_conversions.h"
#include "ui/gfx/vector_icon.h"

namespace gfx {

namespace {
constexpr int kDefaultGraphicSize = 16;
}  // namespace

IconWithBadgeImageSource::IconWithBadgeImageSource(const Size& size) : size_(size) {}
IconWithBadgeImageSource::~IconWithBadgeImageSource() = default;

void IconWithBadgeImageSource::SetIcon(const ui::ImageModel& icon, SkColor color) {
  icon_ = icon;
  icon_color_ = color;
}

// Centred at the default size; a custom graphic size or offset does not change it.
Rect IconWithBadgeImageSource::GetIconAreaRect() const {
  return Rect((size_.width() - kDefaultGraphicSize) / 2, (size_.height() - kDefaultGraphicSize) / 2,
              kDefaultGraphicSize, kDefaultGraphicSize);
}

void IconWithBadgeImageSource::Draw(Canvas* canvas) {
  if (paint_decoration_) {
    PaintPageActionDecoration(GetIconAreaRect(), canvas);
  }
  // Models of other kinds draw no icon, though decoration and badge still appear.
  if (icon_.IsVectorIcon()) {
    const int graphic = GetCustomGraphicSize().value_or(kDefaultGraphicSize);
    // Without a custom offset the graphic is centred: 16 in a width of 28 starts at 6.
    const int x = GetCustomGraphicXOffset().value_or((size_.width() - graphic) / 2);
    const int y = GetCustomGraphicYOffset().value_or((size_.height() - graphic) / 2);
    PaintVectorIcon(canvas, *icon_.vector_icon(), {x, y}, graphic, icon_color_);
  }
  PaintBadge(canvas);
}

std::unique_ptr<Canvas> IconWithBadgeImageSource::Paint() {
  auto canvas = std::make_unique<Canvas>(size_);
  Draw(canvas.get());
  return canvas;
}

void IconWithBadgeImageSource::PaintBadge(Canvas* canvas) {
  if (!badge_ || badge_->text.empty()) {
    return;
  }
  const FontList font;
  const std::u16string text = base::UTF8ToUTF16(badge_->text);
  const Size text_size = GetStringSize(text, font);
  // Sits in the top right corner with 2 pixels each side of the text: text 10 wide in a width of
  // 28 gives x 14, width 14.
  const Rect rect(size_.width() - text_size.width() - 4, 0, text_size.width() + 4,
                  text_size.height());
  canvas->FillRoundRect(rect, 2, badge_->background_color);
  canvas->DrawStringRect(text, font, badge_->text_color, rect, Canvas::TEXT_ALIGN_CENTER);
}

}  // namespace gfx
