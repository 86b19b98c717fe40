#include "browser/ui/views/talvex_wallet/badged_toolbar_icon_image_source.h"

#include "ui/gfx/color.h"

namespace {

// floor(a / 2) for negative a too.
int FloorHalf(int a) {
  return a >= 0 ? a / 2 : -((-a + 1) / 2);
}

}  // namespace

BadgedToolbarIconImageSource::BadgedToolbarIconImageSource(const gfx::Size& canvas_size)
    : gfx::IconWithBadgeImageSource(canvas_size) {}

BadgedToolbarIconImageSource::~BadgedToolbarIconImageSource() = default;

gfx::Point BadgedToolbarIconImageSource::IconOrigin() const {
  return gfx::Point(FloorHalf(size().width() - graphic_size_ + horizontal_offset_),
                    FloorHalf(size().height() - graphic_size_));
}

gfx::Rect BadgedToolbarIconImageSource::SuggestionMarkRect() const {
  const bool text = badge() && !badge()->text.empty();
  if (text || !suggestion_ || !badge()) {
    return gfx::Rect();
  }
  return gfx::Rect(size().width() - kSuggestionMarkRightInset, kSuggestionMarkTop,
                   kSuggestionMarkSize, kSuggestionMarkSize);
}

void BadgedToolbarIconImageSource::PaintBadge(gfx::Canvas* canvas) {
  if (badge() && !badge()->text.empty()) {
    gfx::IconWithBadgeImageSource::PaintBadge(canvas);
    return;
  }
  const gfx::Rect mark = SuggestionMarkRect();
  if (mark.IsEmpty()) {
    return;
  }
  canvas->FillRoundRect(mark, kSuggestionMarkRadius,
                        SkColorSetA(badge()->background_color, 0xFF));
}
