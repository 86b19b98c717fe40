// Hosts the items column in the sidebar strip. When the column is taller
// than its room, up and down arrows appear and the column scrolls (arrows:
// 36 px a press, animated; the wheel: at once). Follows the window's
// SidebarModel, brings a new or newly active item into view, shows the
// item-added bubble once a user-added item is visible, and carries the
// drag and drop that reorders items within the window.
//
// Lives on the UI thread; a child of SidebarControlView.
#ifndef BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ITEMS_SCROLL_VIEW_H_
#define BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ITEMS_SCROLL_VIEW_H_

#include <memory>
#include <optional>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "browser/ui/sidebar/sidebar_model.h"
#include "browser/ui/views/sidebar/sidebar_button_view.h"
#include "ui/views/animation/bounds_animator.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/view.h"

class Browser;
class SidebarItemsContentsView;

// The up and down arrows.
class SidebarItemsArrowView : public SidebarButtonView {
  METADATA_HEADER(SidebarItemsArrowView, SidebarButtonView)

 public:
  explicit SidebarItemsArrowView(const std::u16string& accessible_name);
  ~SidebarItemsArrowView() override;

 protected:
  gfx::Size CalculatePreferredSize() const override { return {40, 24}; }
  void PaintHighlight(gfx::Canvas* canvas) override;
};

// The window's drag of an item: which view, from where, to where.
struct SidebarItemDragContext {
  std::optional<size_t> dragged_index;
  SidebarItemView* dragged_view = nullptr;
  std::optional<size_t> drop_index;
};

class SidebarItemsScrollView : public views::View,
                               public SidebarItemView::DragHandler,
                               public sidebar::SidebarModel::Observer {
  METADATA_HEADER(SidebarItemsScrollView, views::View)

 public:
  // The drag's format: only drags that started in this window's sidebar.
  static constexpr char kSidebarItemDragType[] = "zelko/sidebar-item";
  static constexpr int kScrollStep = 36;
  static constexpr int kArrowHeight = 24;
  // Below this distance a press does not start a drag.
  static constexpr int kDragThreshold = 10;

  explicit SidebarItemsScrollView(Browser* browser);
  ~SidebarItemsScrollView() override;

  SidebarItemsContentsView* contents_view() const { return contents_view_; }
  SidebarItemsArrowView* up_arrow() const { return up_arrow_; }
  SidebarItemsArrowView* down_arrow() const { return down_arrow_; }
  bool IsScrollable() const;
  bool IsItemFullyVisible(size_t index) const;
  void ScrollContentsViewBy(int offset, bool animate);
  bool IsDragging() const { return !!drag_context_.dragged_view; }
  bool IsBubbleVisible() const;
  const SidebarItemDragContext& drag_context() const { return drag_context_; }

  // Drag and drop within the window. A drag starts past the threshold;
  // each move updates the drop position and its indicator (answers
  // whether a drop there would move); the drop moves the item.
  bool CanStartDrag(const gfx::Point& press_point, const gfx::Point& point) const;
  void StartDrag(SidebarItemView* view);
  // `point` in this view's coordinates; `format` is the drag's data type.
  bool CanDrop(const std::string& format) const;
  bool OnDragUpdated(const gfx::Point& point);
  void OnDragExited();
  // Whether the drop moved an item.
  bool OnPerformDrop();

  // SidebarItemView::DragHandler:
  void OnItemDragged(SidebarItemView* view, const gfx::Point& press_point,
                     const gfx::Point& point) override;
  void OnItemDragEnded(SidebarItemView* view, const gfx::Point& point) override;

  // sidebar::SidebarModel::Observer:
  void OnItemAdded(const sidebar::SidebarItem& item, size_t index, bool user_gesture) override;
  void OnItemMoved(const sidebar::SidebarItem& item, size_t from, size_t to) override;
  void OnItemRemoved(size_t index) override;
  void OnSidebarModelDestroying() override;
  void OnActiveIndexChanged(std::optional<size_t> old_index,
                            std::optional<size_t> new_index) override;
  void OnItemUpdated(const sidebar::SidebarItem& item,
                     const sidebar::SidebarService::ItemUpdate& update) override;
  void OnFaviconUpdatedForItem(const sidebar::SidebarItem& item,
                               const gfx::Canvas& image) override;

  // An animation of the column ended.
  void OnBoundsAnimatorDone(views::BoundsAnimator* animator);
  views::BoundsAnimator* reveal_animator() const { return reveal_animator_.get(); }
  views::BoundsAnimator* scroll_animator() const { return scroll_animator_.get(); }

  // views::View:
  bool OnMouseWheel(const ui::MouseWheelEvent& event) override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void Layout() override;

 private:
  void OnArrowPressed(SidebarItemsArrowView* arrow);
  void UpdateArrowViewsEnabledState();
  gfx::Rect GetRevealBoundsForItem(size_t index) const;
  void ClearDrag();

  Browser* const browser_;
  SidebarItemsContentsView* contents_view_ = nullptr;
  SidebarItemsArrowView* up_arrow_ = nullptr;
  SidebarItemsArrowView* down_arrow_ = nullptr;
  SidebarItemDragContext drag_context_;
  std::unique_ptr<views::BoundsAnimator> reveal_animator_;
  std::unique_ptr<views::BoundsAnimator> scroll_animator_;
  sidebar::SidebarModel* const model_;
  base::ScopedObservation<sidebar::SidebarModel, sidebar::SidebarModel::Observer>
      model_observation_{this};
  std::optional<size_t> pending_bubble_index_;
  base::WeakPtrFactory<SidebarItemsScrollView> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ITEMS_SCROLL_VIEW_H_
