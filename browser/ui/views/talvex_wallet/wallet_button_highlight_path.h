// The wallet button's hover and focus shape: the toolbar's rounded square
// (corner radius 8), narrowed on the right while a count badge is shown so
// that the badge stays outside it.
#ifndef BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_BUTTON_HIGHLIGHT_PATH_H_
#define BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_BUTTON_HIGHLIGHT_PATH_H_

#include <optional>

#include "ui/views/controls/highlight_path_generator.h"

class WalletButtonHighlightPath : public views::HighlightPathGenerator {
 public:
  static constexpr int kCornerRadius = 8;
  static constexpr int kBadgeRightInset = 3;

  explicit WalletButtonHighlightPath(bool badge_shown);
  ~WalletButtonHighlightPath() override;

  bool badge_shown() const { return badge_shown_; }

  // views::HighlightPathGenerator:
  std::optional<views::HighlightPath> GetRoundRect(const gfx::Rect& rect) const override;

 private:
  const bool badge_shown_;
};

#endif  // BROWSER_UI_VIEWS_TALVEX_WALLET_WALLET_BUTTON_HIGHLIGHT_PATH_H_
