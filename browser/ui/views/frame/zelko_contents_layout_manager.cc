/*
 * Lays out two pages with their docked developer tools side by side, or defers to the base layout
 * when no second page is visible. Layout takes the halves from SplitWidth, lets
 * active_on_trailing_side_ decide which one the main page gets, then divides each half by that
 * page's own strategy. The secondary views are plain pointers handed in through setters, and both
 * must be set before a split happens.
 */
#include "browser/ui/views/frame/zelko_contents_layout_manager.h"

#include <algorithm>

#include "base/feature_list.h"
#include "browser/zelko_features.h"

ZelkoContentsLayoutManager::~ZelkoContentsLayoutManager() {
  split_view_data_ = nullptr;
  secondary_contents_view_ = nullptr;
  secondary_devtools_view_ = nullptr;
}

// static
ZelkoContentsLayoutManager::Halves ZelkoContentsLayoutManager::SplitWidth(int width) {
  // An odd pixel goes to the trailing half: width 1001 gives 498, then x 502 and 499. Up to width
  // 4 both widths are 0.
  const int leading = std::max(0, (width - kSpacingBetweenContentsWebViews) / 2);
  return {leading, leading + kSpacingBetweenContentsWebViews,
          std::max(0, width - leading - kSpacingBetweenContentsWebViews)};
}

void ZelkoContentsLayoutManager::Layout(views::View* host) {
  // 1. No second page: the platform's layout.
  if (!base::FeatureList::IsEnabled(zelko::features::kZelkoSplitView) ||
      !secondary_contents_view_ || !secondary_devtools_view_ ||
      !secondary_contents_view_->GetVisible()) {
    ContentsLayoutManager::Layout(host);
    return;
  }
  // 2.
  const Halves halves = SplitWidth(host->width());
  const int height = host->height();
  const gfx::Rect leading(0, 0, halves.leading_width, height);
  const gfx::Rect trailing(halves.trailing_x, 0, halves.trailing_width, height);
  // 3.
  const gfx::Rect& main_half = active_on_trailing_side_ ? trailing : leading;
  const gfx::Rect& secondary_half = active_on_trailing_side_ ? leading : trailing;
  // 4. Each page with its own docked tools, inside its half.
  const auto place = [](const DevToolsContentsResizingStrategy& strategy, const gfx::Rect& half,
                        views::View* devtools, views::View* contents) {
    gfx::Rect devtools_bounds;
    gfx::Rect contents_bounds;
    ApplyDevToolsContentsResizingStrategy(strategy, half.size(), &devtools_bounds, &contents_bounds);
    // The strategy sees only the half's size, so its bounds need shifting to the half's x.
    devtools_bounds.Offset(half.x(), 0);
    contents_bounds.Offset(half.x(), 0);
    devtools->SetBoundsRect(devtools_bounds);
    contents->SetBoundsRect(contents_bounds);
  };
  place(devtools_strategy(), main_half, devtools_view(), contents_view());
  place(secondary_devtools_strategy_, secondary_half, secondary_devtools_view_,
        secondary_contents_view_);
}
