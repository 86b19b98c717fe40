// The product's drag of tabs. In the vertical strip the rows move only up
// and down (pinned squares in both directions), every pointer step may
// reorder, a collapsed or floating strip stays expanded while the drag
// runs, and a new window made by the drop keeps the tab under the pointer
// in its own strip. Split-view tiles travel with their tabs to another
// window; with shared pinned tabs a drag that holds a pinned tab never
// leaves its window.
//
// Lives on the UI thread; owned by the strip the drag is attached to.
#ifndef BROWSER_UI_VIEWS_TABS_ZELKO_TAB_DRAG_CONTROLLER_H_
#define BROWSER_UI_VIEWS_TABS_ZELKO_TAB_DRAG_CONTROLLER_H_

#include <memory>
#include <utility>
#include <vector>

#include "base/functional/callback_helpers.h"
#include "redoze/browser/ui/views/tabs/tab_strip.h"

class ZelkoTabDragController : public TabDragController {
 public:
  ZelkoTabDragController();
  ~ZelkoTabDragController() override;

  bool is_vertical() const { return is_vertical_; }
  bool holds_expanded_state() const { return expanded_state_holder_ != nullptr; }

  // TabDragController:
  bool Init(TabStrip* source_context, TabSlotView* source_view,
            const std::vector<TabSlotView*>& dragging_views, const gfx::Point& mouse_offset,
            int source_view_offset, ui::ListSelectionModel initial_selection) override;

 protected:
  void InitDragData(TabSlotView* view, DragData* data) override;
  void MoveAttached(const gfx::Point& point_in_screen, bool just_attached) override;
  void DetachAndAttachToNewContext(TabStrip* target, const gfx::Point& point_in_screen) override;
  gfx::Point GetAttachedDragPoint(const gfx::Point& point_in_screen) override;
  views::Widget* GetAttachedBrowserWidget() override;
  gfx::Rect CalculateDraggedBrowserBounds(TabStrip* source, const gfx::Point& point_in_screen,
                                          const std::vector<gfx::Rect>& drag_bounds) override;
  std::optional<tab_groups::TabGroupId> GetTabGroupForTargetIndex(
      const std::vector<int>& selected) override;
  int GetReorderThreshold() const override;
  int MeasureMovement(const gfx::Point& point_in_screen) const override;
  int GetMoveLocation(const gfx::Point& point_in_screen) const override;

 private:
  std::unique_ptr<base::ScopedClosureRunner> TakeExpandedStateHolder(TabStrip* strip);

  bool is_vertical_ = false;
  std::unique_ptr<base::ScopedClosureRunner> expanded_state_holder_;
  // While the attached window has split-view data.
  std::unique_ptr<base::ScopedClosureRunner> tile_check_holder_;
};

#endif  // BROWSER_UI_VIEWS_TABS_ZELKO_TAB_DRAG_CONTROLLER_H_
