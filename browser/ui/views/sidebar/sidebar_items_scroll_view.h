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
#include <set>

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
                               public views::DragController,
                               public sidebar::SidebarModel::Observer {
  METADATA_HEADER(SidebarItemsScrollView, views::View)

 public:
  // The drag's format: only drags that started in this window's sidebar.
  static constexpr char kSidebarItemDragType[] = "zelko/sidebar-item";
  static constexpr int kScrollStep = 36;
  static constexpr int kArrowHeight = 24;
  // Below this distance a press does not start a drag.
  static constexpr int kDragThreshold = 10;
  // A pickle without fields: its header, a payload size of 0.
  static constexpr char kEmptyPickle[4] = {0, 0, 0, 0};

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

  // Drag and drop within the window, through the toolkit's drag session.
  // A drag of an item starts past 10 px and writes "zelko/sidebar-item"
  // (an empty pickle); only the window whose sidebar started the drag
  // takes the drop. Each move updates the drop position and its
  // indicator; the drop moves the item.
  bool CanStartDrag(const gfx::Point& press_point, const gfx::Point& point) const;
  void StartDrag(SidebarItemView* view);
  // `point` in this view's coordinates; whether a drop there would move.
  bool UpdateDropPosition(const gfx::Point& point);
  // Whether the drop moved an item.
  bool PerformDrop();

  // views::DragController (of every item view):
  void WriteDragDataForView(views::View* sender, const gfx::Point& press_pt,
                            ui::OSExchangeData* data) override;
  int GetDragOperationsForView(views::View* sender, const gfx::Point& press_pt) override;
  bool CanStartDragForView(views::View* sender, const gfx::Point& press_pt,
                           const gfx::Point& p) override;

  // views::View (the drop target):
  bool GetDropFormats(int* formats, std::set<ui::ClipboardFormatType>* format_types) override;
  bool CanDrop(const ui::OSExchangeData& data) override;
  int OnDragUpdated(const ui::DropTargetEvent& event) override;
  void OnDragExited() override;
  ui::mojom::DragOperation OnPerformDrop(const ui::DropTargetEvent& event) override;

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
