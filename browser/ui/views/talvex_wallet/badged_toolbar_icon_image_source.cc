/*
 * Works out where the wallet icon and its suggestion mark sit on the canvas, leaving the icon
 * offsets and the badge itself to the base class.
 */
#include "browser/ui/views/talvex_wallet/badged_toolbar_icon_image_source.h"

BadgedToolbarIconImageSource::BadgedToolbarIconImageSource(const gfx::Size& canvas_size,
                                                           int graphic_size, int horizontal_offset,
                                                           bool suggestion)
    : ZelkoBadgeImageSource(canvas_size, graphic_size, horizontal_offset,
                            suggestion ? EmptyText::kDot : EmptyText::kNothing),
      suggestion_(suggestion) {}

BadgedToolbarIconImageSource::~BadgedToolbarIconImageSource() = default;

gfx::Point BadgedToolbarIconImageSource::IconOrigin() const {
  return gfx::Point(GetCustomGraphicXOffset().value_or(0), GetCustomGraphicYOffset().value_or(0));
}

gfx::Rect BadgedToolbarIconImageSource::SuggestionMarkRect() const {
  const bool text = badge() && !badge()->text.empty();
  // The mark needs a badge whose text is empty, so a count suppresses it. On a canvas 40 wide the
  // square starts at x = 40 - 16 = 24 and ends at 36.
  if (text || !suggestion_ || !badge()) {
    return gfx::Rect();
  }
  return gfx::Rect(size().width() - kSuggestionMarkRightInset, kSuggestionMarkTop,
                   kSuggestionMarkSize, kSuggestionMarkSize);
}
