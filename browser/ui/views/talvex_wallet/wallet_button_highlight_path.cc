#include "browser/ui/views/talvex_wallet/wallet_button_highlight_path.h"

#include <algorithm>

// The toolbar's buttons have no ink-drop insets of their own: only the
// badge narrows the shape.
WalletButtonHighlightPath::WalletButtonHighlightPath(bool badge_shown)
    : views::HighlightPathGenerator(gfx::Insets::TLBR(0, 0, 0, badge_shown ? kBadgeRightInset : 0)),
      badge_shown_(badge_shown) {}

WalletButtonHighlightPath::~WalletButtonHighlightPath() = default;

std::optional<views::HighlightPath> WalletButtonHighlightPath::GetRoundRect(
    const gfx::Rect& rect) const {
  return views::HighlightPath{rect, std::min({kCornerRadius, rect.width() / 2, rect.height() / 2})};
}
