// The column of item buttons in a window's sidebar: one SidebarItemView per
// item of the window's SidebarModel, in model order. Turns presses into
// model or side-panel actions, gives web items their favicon or a drawn
// letter, runs the item menu (edit, remove), computes where a dragged item
// would drop, and shows the item-added bubble.
//
// Lives on the UI thread; a child of SidebarItemsScrollView.
#ifndef BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ITEMS_CONTENTS_VIEW_H_
#define BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ITEMS_CONTENTS_VIEW_H_

#include <memory>
#include <optional>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "browser/ui/views/sidebar/sidebar_button_view.h"
#include "components/sidebar/browser/sidebar_service.h"
#include "ui/base/models/simple_menu_model.h"
#include "ui/base/window_open_disposition.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

class Browser;
class SidebarMenuRunner;

namespace sidebar {
class SidebarModel;
}

class SidebarItemsContentsView : public views::View,
                                 public ui::SimpleMenuModel::Delegate,
                                 public views::WidgetObserver {
  METADATA_HEADER(SidebarItemsContentsView, views::View)

 public:
  enum ContextMenuCommand { kCommandEdit = 0, kCommandRemove = 1 };

  SidebarItemsContentsView(Browser* browser, views::DragController* drag_controller);
  ~SidebarItemsContentsView() override;

  void AddItemView(const sidebar::SidebarItem& item, size_t index);
  void RemoveItemView(size_t index);
  void UpdateItemViewStateAt(size_t index, bool active);
  void UpdateItemView(const sidebar::SidebarItem& item,
                      const sidebar::SidebarService::ItemUpdate& update);
  void SetItemFavicon(const sidebar::SidebarItem& item, const gfx::Canvas& image);
  void ShowItemAddedFeedbackBubble(size_t index);
  std::optional<size_t> CalculateTargetDropIndex(SidebarItemView* dragged,
                                                 const gfx::Point& point);
  void ClearDropIndicators();
  SidebarItemView* item_view_at(size_t index) const;
  size_t item_count() const { return children().size(); }
  void RefreshWebItemIcons();

  // Context menu of an item.
  void ShowItemContextMenu(SidebarItemView* source, const gfx::Point& point);
  bool IsContextMenuRunning() const;
  bool IsBubbleVisible() const { return !!observed_bubble_; }
  views::Widget* observed_bubble_for_testing() const { return observed_bubble_; }

  // Whether the window opens an item in a tab: the disposition of a press
  // with `flags`.
  static WindowOpenDisposition DispositionFromFlags(int flags);

  // ui::SimpleMenuModel::Delegate:
  bool IsCommandIdVisible(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;
  // views::WidgetObserver:
  void OnWidgetClosing(views::Widget* widget) override;
  void OnWidgetDestroying(views::Widget* widget) override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void Layout() override;
  void OnThemeChanged() override;

 private:
  void OnItemPressed(SidebarItemView* view);
  void SetLetterIcon(const sidebar::SidebarItem& item, size_t index);
  void ObserveBubble(views::Widget* widget);

  Browser* const browser_;
  views::DragController* const drag_controller_;
  SidebarItemView* menu_item_view_ = nullptr;
  sidebar::SidebarModel* const model_;
  sidebar::SidebarService* const service_;
  std::unique_ptr<ui::SimpleMenuModel> menu_model_;
  std::unique_ptr<SidebarMenuRunner> menu_runner_;
  views::Widget* observed_bubble_ = nullptr;
  base::ScopedObservation<views::Widget, views::WidgetObserver> bubble_observation_{this};
  base::WeakPtrFactory<SidebarItemsContentsView> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ITEMS_CONTENTS_VIEW_H_
