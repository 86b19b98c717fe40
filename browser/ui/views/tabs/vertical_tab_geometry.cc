/*
 * Computes rectangles and distances for vertical tabs from plain inputs, keeping no state between
 * calls. The container layout first tries the pinned grid and falls through to stacked rows when
 * no leading pinned tab was placed. Dragged views get their own simpler stacking from the origin.
 * The insertion search is driven by the caller, which passes one candidate at a time and carries
 * the best result along.
 */
#include "browser/ui/views/tabs/vertical_tab_geometry.h"

#include <cmath>
#include <cstdlib>

#include "base/feature_list.h"
#include "browser/ui/ui_features.h"
#include "redoze/browser/ui/views/tabs/tab.h"

namespace tabs {

int GetStandardTabWidth() {
  return base::FeatureList::IsEnabled(zelko::features::kZelkoHorizontalTabsUpdate) ? 241 : 256;
}

// Returns as many rectangles as there are records, in the same order, so callers can pair them by
// index.
std::vector<gfx::Rect> CalculateVerticalTabBounds(const std::vector<TabWidthConstraints>& records,
                                                  std::optional<int> width, bool floating) {
  std::vector<gfx::Rect> bounds;
  if (records.empty()) {
    return bounds;
  }
  size_t i = 0;
  // Pinned tabs, outside the floating mode, are squares in a grid.
  if (!floating) {
    gfx::Rect square(kMarginForVerticalTabContainers, kMarginForVerticalTabContainers,
                     kVerticalTabMinWidth, kVerticalTabHeight);
    const int limit = width.value_or(GetStandardTabWidth());
    for (; i < records.size() && records[i].pinned && !records[i].is_header; ++i) {
      bounds.push_back(square);
      if (!records[i].open) {
        // A closing square leaves its place to the next one.
        continue;
      }
      // The next square must end strictly before the limit. At 220 the sixth ends at 206 and fits;
      // a seventh would end at 240, so it starts a new line.
      if (square.right() + kVerticalTabMinWidth < limit) {
        square.set_x(square.right());
      } else {
        square.set_origin(gfx::Point(kMarginForVerticalTabContainers, square.bottom()));
      }
    }
    if (i == records.size()) {
      return bounds;
    }
    // Pinned squares were placed, so the remaining records get empty rectangles, which keeps the
    // count equal to the records.
    if (i > 0) {
      // A container of pinned tabs lays out only those.
      for (; i < records.size(); ++i) {
        bounds.push_back(gfx::Rect());
      }
      return bounds;
    }
  }
  int y = kMarginForVerticalTabContainers;
  for (; i < records.size(); ++i) {
    const TabWidthConstraints& r = records[i];
    const int x = r.in_group ? kMarginForVerticalTabContainers + kVerticalTabsSpacing
                             : kMarginForVerticalTabContainers;
    int row = 0;
    // A given width overrides the record's own widths, even for a closing tab.
    if (width) {
      row = *width;
    } else if (!r.open) {
      row = r.tab_overlap;
    } else if (r.pinned) {
      row = r.pinned_width;
    } else {
      row = r.standard_width;
    }
    // The inset is taken from both sides: at 220 a plain row is 216 wide, a grouped one 220 - 12 =
    // 208.
    row -= r.in_group ? (kMarginForVerticalTabContainers + kVerticalTabsSpacing) * 2
                      : kMarginForVerticalTabContainers * 2;
    const int height = r.open ? kVerticalTabHeight : 0;
    bounds.push_back(gfx::Rect(x, y, std::max(0, row), height));
    // A closing row has height 0, so the next row takes its y.
    y += height;
  }
  return bounds;
}

std::vector<gfx::Rect> CalculateBoundsForVerticalDraggedViews(
    const std::vector<TabSlotView*>& views, bool floating, int row_width,
    const std::vector<bool>& pinned) {
  std::vector<gfx::Rect> bounds;
  int x = 0;
  int y = 0;
  for (size_t i = 0; i < views.size(); ++i) {
    const TabSlotView* view = views[i];
    const bool is_tab = view->GetTabSlotViewType() == TabSlotView::ViewType::kTab;
    // The size check lets `pinned` be shorter than `views`; tabs past its end count as unpinned.
    if (is_tab && i < pinned.size() && pinned[i] && !floating) {
      // Dragged pinned tabs show as a stack, 4 apart.
      bounds.push_back(gfx::Rect(x, y, kVerticalTabMinWidth, view->height()));
      x += kVerticalTabsSpacing;
      continue;
    }
    int width = row_width;
    if (is_tab && view->group()) {
      width -= kVerticalTabsSpacing * 2;
      x = kVerticalTabsSpacing;
    }
    bounds.push_back(gfx::Rect(x, y, width, view->height()));
    y += view->height();
  }
  return bounds;
}

// The best distance and index are read and updated in place, so the caller sets them before the
// first candidate. A skipped candidate leaves both alone.
void UpdateVerticalInsertionCandidate(const gfx::Rect& dragged_bounds, bool first_dragged_pinned,
                                      bool dragging_group, int candidate_index,
                                      bool previous_is_pinned, const gfx::Rect& reference,
                                      bool floating, int* best_distance, int* best_index) {
  // A group never drops among pinned tabs.
  if (dragging_group && candidate_index > 0 && previous_is_pinned) {
    return;
  }
  int distance = 0;
  if (!floating && first_dragged_pinned) {
    const int cx = reference.x() + reference.width() / 2;
    const int cy = reference.y() + reference.height() / 2;
    const double dx = dragged_bounds.x() - cx;
    const double dy = dragged_bounds.y() - cy;
    // From the dragged origin to the centre of the reference, cut to a whole number: 10 across and
    // 10 down gives 14.
    distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
  } else {
    // Candidate 0 has no slot before it and is measured from the top. With a dragged y of 100,
    // slot bottoms at 70 and 104 give 30 and 4, so the latter wins.
    distance = std::abs(dragged_bounds.y() - (candidate_index == 0 ? 0 : reference.bottom()));
  }
  if (distance < *best_distance) {
    *best_distance = distance;
    *best_index = candidate_index;
  }
}

}  // namespace tabs
