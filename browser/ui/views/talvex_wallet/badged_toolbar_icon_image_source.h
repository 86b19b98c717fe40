// The wallet button's icon with its badge: the product's count badge
// (ZelkoBadgeImageSource: the icon at a chosen size, moved sideways by an
// offset, a count in the top-right corner) and, with no count and the
// suggestion flag set, the small filled mark in its place.
#ifndef BROWSER_UI_VIEWS_TALVEX_WALLET_BADGED_TOOLBAR_ICON_IMAGE_SOURCE_H_
#define BROWSER_UI_VIEWS_TALVEX_WALLET_BADGED_TOOLBAR_ICON_IMAGE_SOURCE_H_

#include "browser/ui/toolbar/zelko_badge_image_source.h"

class BadgedToolbarIconImageSource : public ZelkoBadgeImageSource {
 public:
  // The suggestion mark: a rounded square this wide, at this distance from
  // the right edge and the top.
  static constexpr int kSuggestionMarkSize = 12;
  static constexpr int kSuggestionMarkRadius = 5;
  static constexpr int kSuggestionMarkRightInset = 16;
  static constexpr int kSuggestionMarkTop = 2;

  BadgedToolbarIconImageSource(const gfx::Size& canvas_size, int graphic_size,
                               int horizontal_offset, bool suggestion);
  ~BadgedToolbarIconImageSource() override;

  // Where the icon goes in the canvas.
  gfx::Point IconOrigin() const;
  // The suggestion mark's square; empty when none is painted.
  gfx::Rect SuggestionMarkRect() const;

 private:
  const bool suggestion_;
};

#endif  // BROWSER_UI_VIEWS_TALVEX_WALLET_BADGED_TOOLBAR_ICON_IMAGE_SOURCE_H_
