// Where things go in the vertical tab strip: the slots of one tab
// container (pinned tabs as a grid of squares, the others as rows), the
// views being dragged, and the distance that picks where dragged tabs
// would drop.
#ifndef BROWSER_UI_VIEWS_TABS_VERTICAL_TAB_GEOMETRY_H_
#define BROWSER_UI_VIEWS_TABS_VERTICAL_TAB_GEOMETRY_H_

#include <optional>
#include <vector>

#include "redoze/browser/ui/tab_group.h"
#include "redoze/browser/ui/views/tabs/tab_container.h"

class TabStrip;
class TabSlotView;

namespace tabs {

inline constexpr int kVerticalTabHeight = 34;
inline constexpr int kVerticalTabMinWidth = 34;
inline constexpr int kMarginForVerticalTabContainers = 2;
inline constexpr int kVerticalTabsSpacing = 4;

// The standard tab width of the product's tab style.
int GetStandardTabWidth();

// One rectangle per record.
std::vector<gfx::Rect> CalculateVerticalTabBounds(const std::vector<TabWidthConstraints>& records,
                                                  std::optional<int> width, bool floating);

// `views` in drag order; `floating` and the row width as the strip
// reports them. Relative to the first view.
std::vector<gfx::Rect> CalculateBoundsForVerticalDraggedViews(
    const std::vector<TabSlotView*>& views, bool floating, int row_width,
    const std::vector<bool>& pinned);

// One candidate of the insertion search. `reference` is the ideal bounds
// of the slot before the candidate (empty for 0); `previous_is_pinned` is
// whether that tab is a valid, pinned index.
void UpdateVerticalInsertionCandidate(const gfx::Rect& dragged_bounds, bool first_dragged_pinned,
                                      bool dragging_group, int candidate_index,
                                      bool previous_is_pinned, const gfx::Rect& reference,
                                      bool floating, int* best_distance, int* best_index);

}  // namespace tabs

#endif  // BROWSER_UI_VIEWS_TABS_VERTICAL_TAB_GEOMETRY_H_
