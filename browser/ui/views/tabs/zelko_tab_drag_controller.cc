/*
 * Runs a tab drag on top of TabDragController and replaces its horizontal measures with vertical
 * ones when the source window shows vertical tabs. Init lets the base start the drag and then
 * fixes the orientation; the measuring overrides branch on that flag and use the base result when
 * it is false. Two scoped holders live beside the drag: one keeps the attached strip expanded, the
 * other tells the window's split-view data that a drag is running. A move to another window
 * collects the tiles first, lets the base move the tabs, and then replaces both holders and tiles
 * the arrived pages again.
 */
#include "browser/ui/views/tabs/zelko_tab_drag_controller.h"

#include <cstdlib>

#include "base/feature_list.h"
#include "browser/ui/tabs/split_view_browser_data.h"
#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/views/frame/vertical_tab_strip_region_view.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/tabs/zelko_tab_strip.h"
#include "browser/zelko_features.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/views/widget/widget.h"

namespace {

// The class is checked before the cast, so a null strip or one of another class gives null and the
// callers skip their vertical steps.
ZelkoTabStrip* AsZelko(TabStrip* strip) {
  return strip && strip->IsViewClass<ZelkoTabStrip>() ? static_cast<ZelkoTabStrip*>(strip) : nullptr;
}

// The tiles of the dragged pages, by page, so that they can be made again
// in the window the pages move to.
std::vector<std::pair<content::WebContents*, content::WebContents*>> CollectTiles(
    Browser* browser, const std::vector<content::WebContents*>& dragged) {
  std::vector<std::pair<content::WebContents*, content::WebContents*>> tiles;
  SplitViewBrowserData* data = browser ? SplitViewBrowserData::FromBrowser(browser) : nullptr;
  // Without split-view data the list stays empty, and the loop that makes the tiles again has
  // nothing to do.
  if (!data) {
    return tiles;
  }
  TabStripModel* model = browser->tab_strip_model();
  for (content::WebContents* contents : dragged) {
    const int index = model->GetIndexOfWebContents(contents);
    // A page the model does not hold has no tab handle to look a tile up by.
    if (index == TabStripModel::kNoTab) {
      continue;
    }
    if (std::optional<TabTile> tile = data->FindTile(model->GetTabHandleAt(index))) {
      auto pair = std::make_pair(model->GetWebContentsAt(model->GetIndexOfTab(tile->first)),
                                 model->GetWebContentsAt(model->GetIndexOfTab(tile->second)));
      // When both tabs of a tile are dragged, each of them finds the same tile. Dragging A and B
      // of the tile (A, B) finds that pair twice, and only the first is kept.
      if (std::find(tiles.begin(), tiles.end(), pair) == tiles.end()) {
        tiles.push_back(pair);
      }
    }
  }
  return tiles;
}

}  // namespace

ZelkoTabDragController::ZelkoTabDragController() = default;

ZelkoTabDragController::~ZelkoTabDragController() {
  // The explicit resets fix the order: the strip's expansion is let go first, the tile check
  // follows. Plain member destruction would run them the other way round, because the tile holder
  // is declared last.
  expanded_state_holder_.reset();
  // The drag is over: the window checks its tiles.
  tile_check_holder_.reset();
}

// Returns false without taking a holder when the base refuses the drag. While the base Init runs,
// is_vertical_ is still false, so overrides reached from there take their horizontal branch; the
// vertical start values are set afterwards for that reason.
bool ZelkoTabDragController::Init(TabStrip* source_context, TabSlotView* source_view,
                                  const std::vector<TabSlotView*>& dragging_views,
                                  const gfx::Point& mouse_offset, int source_view_offset,
                                  ui::ListSelectionModel initial_selection) {
  if (!TabDragController::Init(source_context, source_view, dragging_views, mouse_offset,
                               source_view_offset, std::move(initial_selection))) {
    return false;
  }
  // 2. Shared pinned tabs stay in their window.
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoSharedPinnedTabs)) {
    for (const DragData& data : drag_data()) {
      // One pinned tab among the dragged ones is enough to keep the whole drag in its window.
      // Group headers are entries of the drag data too, but they are not tabs and do not count.
      if (!data.is_header && data.pinned) {
        set_detachable(false);
      }
    }
  }
  if (SplitViewBrowserData* data = SplitViewBrowserData::FromBrowser(source_context->GetBrowser())) {
    tile_check_holder_ = data->TabDragStarted();
  }
  // 3.
  is_vertical_ = tabs::utils::ShouldShowVerticalTabs(source_context->GetBrowser());
  // 4. The start point in the rows' own terms.
  if (is_vertical_) {
    // The width of the dragged views before the source is taken out of the x offset again, as rows
    // lie below each other. With an offset of 150 and 120 before the source, the drag starts 30
    // into the pressed view.
    const int before = source_view->GetTabSlotViewType() == TabSlotView::ViewType::kTabGroupHeader
                           ? 0
                           : GetWidthOfDraggedViewsBeforeSource();
    const gfx::Point start =
        views::View::ConvertPointToScreen(source_view, gfx::Point(mouse_offset.x - before, mouse_offset.y));
    set_start_point_in_screen(start);
    set_last_point_in_screen(start);
    // Stored as a y in the strip's coordinates, the same terms GetMoveLocation answers in, so that
    // MeasureMovement subtracts like from like on the first step.
    set_last_move_location(views::View::ConvertPointFromScreen(source_context, start).y);
    expanded_state_holder_ = TakeExpandedStateHolder(source_context);
  }
  return true;
}

// Gives null for a strip of another class or one without a vertical region. The caller has to keep
// the result for as long as the strip should stay expanded.
std::unique_ptr<base::ScopedClosureRunner> ZelkoTabDragController::TakeExpandedStateHolder(
    TabStrip* strip) {
  ZelkoTabStrip* zelko = AsZelko(strip);
  VerticalTabStripRegionView* region = zelko ? zelko->GetVerticalRegionView() : nullptr;
  return region ? region->ExpandTabStripForDragging() : nullptr;
}

void ZelkoTabDragController::InitDragData(TabSlotView* view, DragData* data) {
  TabDragController::InitDragData(view, data);
}

void ZelkoTabDragController::MoveAttached(const gfx::Point& point_in_screen, bool just_attached) {
  TabDragController::MoveAttached(point_in_screen, just_attached);
}

int ZelkoTabDragController::GetReorderThreshold() const {
  return is_vertical_ ? 0 : TabDragController::GetReorderThreshold();
}

int ZelkoTabDragController::GetMoveLocation(const gfx::Point& point_in_screen) const {
  if (!is_vertical_) {
    return TabDragController::GetMoveLocation(point_in_screen);
  }
  return views::View::ConvertPointFromScreen(attached_context(), point_in_screen).y;
}

// Counts movement along the rows only: from a last location of 40 to a pointer at 52 is 12, and a
// purely sideways move is 0.
int ZelkoTabDragController::MeasureMovement(const gfx::Point& point_in_screen) const {
  if (!is_vertical_) {
    return TabDragController::MeasureMovement(point_in_screen);
  }
  return std::abs(GetMoveLocation(point_in_screen) - last_move_location());
}

// The pointer less the grab offset, in the strip's coordinates. A pointer at (90, 130) with an
// offset of (20, 10) gives (0, 120) for a row and (70, 120) for a pinned square. The first dragged
// entry decides for all of them.
gfx::Point ZelkoTabDragController::GetAttachedDragPoint(const gfx::Point& point_in_screen) {
  if (!is_vertical_) {
    return TabDragController::GetAttachedDragPoint(point_in_screen);
  }
  const gfx::Point local = views::View::ConvertPointFromScreen(attached_context(), point_in_screen);
  const bool first_pinned = !drag_data().empty() && drag_data().front().pinned;
  // Rows move only up and down; pinned squares follow the pointer.
  return gfx::Point(first_pinned ? local.x - mouse_offset().x : 0, local.y - mouse_offset().y);
}

views::Widget* ZelkoTabDragController::GetAttachedBrowserWidget() {
  views::Widget* widget = TabDragController::GetAttachedBrowserWidget();
  if (!is_vertical_) {
    return widget;
  }
  // The strip's own widget is not the window.
  while (widget && widget->parent()) {
    widget = widget->parent();
  }
  return widget;
}

void ZelkoTabDragController::DetachAndAttachToNewContext(TabStrip* target,
                                                         const gfx::Point& point_in_screen) {
  TabStrip* source = attached_context();
  // This has to come before the base call: the tiles are looked up through the source model, which
  // no longer holds the pages once they have moved.
  const auto tiles = CollectTiles(source->GetBrowser(), GetDraggedContents());
  if (is_vertical_ && !expanded_state_holder_) {
    expanded_state_holder_ = TakeExpandedStateHolder(source);
  }
  TabDragController::DetachAndAttachToNewContext(target, point_in_screen);
  if (is_vertical_) {
    // The target strip expands; the source one collapses (or floats) again.
    std::unique_ptr<base::ScopedClosureRunner> holder = TakeExpandedStateHolder(target);
    // The source strip's holder is released by this assignment, after the target's has been taken.
    // A target without a vertical region leaves no holder at all.
    expanded_state_holder_ = std::move(holder);
    if (TabContainer* container = target->tab_container()) {
      target->InvalidateLayout();
      // The dragged views are laid out right after this, so a running animation is finished first
      // and the container has its final bounds.
      container->CompleteAnimationAndLayout();
    }
    LayoutDraggedViewsAt(point_in_screen);
  }
  // The tiles are made again in the target window; the source window
  // checks what it kept, and the target's tiles are checked when the drag
  // ends there.
  tile_check_holder_.reset();
  if (SplitViewBrowserData* data = SplitViewBrowserData::FromBrowser(target->GetBrowser())) {
    tile_check_holder_ = data->TabDragStarted();
    TabStripModel* model = target->model();
    for (const auto& [first, second] : tiles) {
      const int a = model->GetIndexOfWebContents(first);
      const int b = model->GetIndexOfWebContents(second);
      // A tile needs both of its pages in the target. If only one was dragged, the other is not
      // found there and the pair is dropped; a first tab that already has a tile is left as it is.
      if (a != TabStripModel::kNoTab && b != TabStripModel::kNoTab &&
          !data->FindTile(model->GetTabHandleAt(a))) {
        data->TileTabs({model->GetTabHandleAt(a), model->GetTabHandleAt(b)});
      }
    }
  }
}

gfx::Rect ZelkoTabDragController::CalculateDraggedBrowserBounds(
    TabStrip* source, const gfx::Point& point_in_screen, const std::vector<gfx::Rect>& drag_bounds) {
  gfx::Rect bounds = TabDragController::CalculateDraggedBrowserBounds(source, point_in_screen, drag_bounds);
  if (!is_vertical_) {
    return bounds;
  }
  views::Widget* window = GetAttachedBrowserWidget();
  views::Widget* strip_widget = source->GetWidget();
  if (!window || !strip_widget) {
    return bounds;
  }
  const gfx::Rect w = window->GetWindowBoundsInScreen();
  const gfx::Rect s = strip_widget->GetWindowBoundsInScreen();
  const gfx::Point strip_origin = views::View::ConvertPointToWidget(source, gfx::Point());
  const int first_x = drag_bounds.empty() ? 0 : drag_bounds.front().x();
  int header = 0;
  if (ZelkoTabStrip* zelko = AsZelko(source)) {
    if (VerticalTabStripRegionView* region = zelko->GetVerticalRegionView()) {
      header = region->header_view()->GetPreferredSize().height();
    }
  }
  // Works back from the pointer to the window's left edge. With the pointer at 500, a grab offset
  // of 20, no views before the source, both widgets at the same x and the strip 8 into its widget,
  // the window goes to 472.
  bounds.set_x(point_in_screen.x - mouse_offset().x - first_x - GetWidthOfDraggedViewsBeforeSource() +
               (w.x() - s.x()) - strip_origin.x);
  // The same for the top edge, less the region's header above the rows. Pointer 300, offset 10,
  // window top 40, strip widget top 80, header 32 and strip origin 0 give 218.
  bounds.set_y(point_in_screen.y - mouse_offset().y + (w.y() - s.y()) - header - strip_origin.y);
  bounds.set_size(w.size());
  return bounds;
}

std::optional<tab_groups::TabGroupId> ZelkoTabDragController::GetTabGroupForTargetIndex(
    const std::vector<int>& selected) {
  std::optional<tab_groups::TabGroupId> group = TabDragController::GetTabGroupForTargetIndex(selected);
  if (group || !is_vertical_ || selected.empty()) {
    return group;
  }
  TabStrip* strip = attached_context();
  TabStripModel* model = strip->model();
  const std::optional<tab_groups::TabGroupId> left =
      selected.front() > 0 ? model->GetTabGroupForTab(selected.front() - 1) : std::nullopt;
  const std::optional<tab_groups::TabGroupId> right = model->GetTabGroupForTab(selected.back() + 1);
  // Also true when neither neighbour has a group. What remains below is a border between two
  // groups, or between a group and loose tabs.
  if (left == right) {
    return std::nullopt;
  }
  const int bottom_before =
      selected.front() > 0 ? strip->tab_container()->GetIdealBounds(selected.front() - 1).bottom() : 0;
  Tab* first = strip->GetTabAt(selected.front());
  // The dragged tab can have another parent than the tab container, so its origin is converted
  // into the container's coordinates before it is compared with ideal bounds there.
  const int dragged_top = first ? views::View::ConvertPointToTarget(first->parent(), strip->tab_container(),
                                                                    first->bounds().origin())
                                      .y
                                : 0;
  // If the row before ends at 100, a dragged top of 90 overlaps it and joins the left group, while
  // 110 joins the right one. At exactly 100 both tests hold and the left group wins, unless it is
  // collapsed.
  if (left && !strip->IsGroupCollapsed(*left) && bottom_before >= dragged_top) {
    return left;
  }
  if (right && !strip->IsGroupCollapsed(*right) && dragged_top >= bottom_before) {
    return right;
  }
  return std::nullopt;
}
