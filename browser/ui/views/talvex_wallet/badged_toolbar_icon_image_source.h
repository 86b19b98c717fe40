// A toolbar icon with a badge: the icon at a chosen size, moved sideways by
// an offset, and in the top-right corner either a text badge (a count) or,
// with no text and the suggestion flag set, a small filled mark.
#ifndef BROWSER_UI_VIEWS_TALVEX_WALLET_BADGED_TOOLBAR_ICON_IMAGE_SOURCE_H_
#define BROWSER_UI_VIEWS_TALVEX_WALLET_BADGED_TOOLBAR_ICON_IMAGE_SOURCE_H_

#include <optional>

#include "ui/gfx/image/icon_with_badge_image_source.h"

class BadgedToolbarIconImageSource : public gfx::IconWithBadgeImageSource {
 public:
  // The suggestion mark: a rounded square this wide, at this distance from
  // the right edge and the top.
  static constexpr int kSuggestionMarkSize = 12;
  static constexpr int kSuggestionMarkRadius = 5;
  static constexpr int kSuggestionMarkRightInset = 16;
  static constexpr int kSuggestionMarkTop = 2;

  explicit BadgedToolbarIconImageSource(const gfx::Size& canvas_size);
  ~BadgedToolbarIconImageSource() override;

  void SetGraphicSize(int size) { graphic_size_ = size; }
  void SetHorizontalOffset(int offset) { horizontal_offset_ = offset; }
  void SetSuggestion(bool suggestion) { suggestion_ = suggestion; }

  // Where the icon goes in the canvas.
  gfx::Point IconOrigin() const;
  // The suggestion mark's square; empty when none is painted.
  gfx::Rect SuggestionMarkRect() const;

 protected:
  std::optional<int> GetCustomGraphicSize() const override { return graphic_size_; }
  std::optional<int> GetCustomGraphicXOffset() const override { return IconOrigin().x; }
  std::optional<int> GetCustomGraphicYOffset() const override { return IconOrigin().y; }
  void PaintBadge(gfx::Canvas* canvas) override;

 private:
  int graphic_size_ = 16;
  int horizontal_offset_ = 0;
  bool suggestion_ = false;
};

#endif  // BROWSER_UI_VIEWS_TALVEX_WALLET_BADGED_TOOLBAR_ICON_IMAGE_SOURCE_H_
