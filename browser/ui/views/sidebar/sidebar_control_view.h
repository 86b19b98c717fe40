// The sidebar strip: the scrolling item buttons, the add button, a spacer
// and the settings button at the bottom; its context menu chooses when the
// sidebar shows and on which side of the window it sits. Draws the strip's
// background and the line towards the page.
//
// Lives on the UI thread; a child of SidebarContainerView.
#ifndef BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_CONTROL_VIEW_H_
#define BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_CONTROL_VIEW_H_

#include <memory>

#include "base/scoped_observation.h"
#include "browser/ui/sidebar/sidebar_model.h"
#include "browser/ui/views/sidebar/sidebar_button_view.h"
#include "ui/base/models/simple_menu_model.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

class Browser;
class SidebarItemsScrollView;
class SidebarMenuRunner;

// The plus button: opens the add-item bubble, one at a time.
class SidebarItemAddButton : public SidebarButtonView, public views::WidgetObserver {
  METADATA_HEADER(SidebarItemAddButton, SidebarButtonView)

 public:
  SidebarItemAddButton(Browser* browser, const std::u16string& accessible_name);
  ~SidebarItemAddButton() override;

  bool IsBubbleVisible() const { return !!bubble_widget_; }
  views::Widget* bubble_widget() const { return bubble_widget_; }
  void OpenAddItemBubble();

  // views::WidgetObserver:
  void OnWidgetClosing(views::Widget* widget) override;
  void OnWidgetDestroying(views::Widget* widget) override;

 private:
  Browser* const browser_;
  views::Widget* bubble_widget_ = nullptr;
  base::ScopedObservation<views::Widget, views::WidgetObserver> bubble_observation_{this};
};

class SidebarControlView : public views::View,
                           public ui::SimpleMenuModel::Delegate,
                           public sidebar::SidebarModel::Observer {
  METADATA_HEADER(SidebarControlView, views::View)

 public:
  static constexpr int kWidth = 44;
  enum Command { kShowAlways = 0, kShowOnMouseOver = 1, kShowNever = 3 };
  // The headings of the menu's two groups (not commands).
  static constexpr int kShowOptionsTitle = 1000;
  static constexpr int kPositionTitle = 1001;
  static constexpr int kToggleSidePanelSideCommand = 56042;

  class Delegate {
   public:
    virtual void MenuClosed() = 0;

   protected:
    virtual ~Delegate() = default;
  };

  SidebarControlView(Delegate* delegate, Browser* browser);
  ~SidebarControlView() override;

  void SetSidebarOnLeft(bool sidebar_on_left);
  bool sidebar_on_left() const { return sidebar_on_left_; }
  void UpdateItemAddButtonState();
  void ShowContextMenu(const gfx::Point& screen_point);
  bool IsContextMenuRunning() const;
  // Whether a menu, bubble or drag keeps the sidebar open.
  bool IsItemReorderingInProgress() const;
  bool IsBubbleWidgetVisible() const;
  ui::SimpleMenuModel* context_menu_model() const { return menu_model_.get(); }

  SidebarItemsScrollView* items_view() const { return items_view_; }
  SidebarItemAddButton* add_button() const { return add_button_; }
  SidebarButtonView* settings_button() const { return settings_button_; }

  // ui::SimpleMenuModel::Delegate:
  bool IsCommandIdChecked(int command_id) const override;
  bool IsCommandIdEnabled(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;
  // sidebar::SidebarModel::Observer:
  void OnItemAdded(const sidebar::SidebarItem& item, size_t index, bool user_gesture) override;
  void OnItemRemoved(size_t index) override;
  void OnSidebarModelDestroying() override;

  // views::View:
  bool OnMousePressed(const ui::MouseEvent& event) override;

 protected:
  gfx::Size CalculatePreferredSize() const override { return {kWidth, 0}; }
  void Layout() override;
  void OnThemeChanged() override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  void OnSettingsPressed();
  bool DrawsBorder() const;

  bool sidebar_on_left_ = true;
  Delegate* const delegate_;
  Browser* const browser_;
  SidebarItemsScrollView* items_view_ = nullptr;
  SidebarItemAddButton* add_button_ = nullptr;
  SidebarButtonView* settings_button_ = nullptr;
  std::unique_ptr<ui::SimpleMenuModel> menu_model_;
  std::unique_ptr<SidebarMenuRunner> menu_runner_;
  base::ScopedObservation<sidebar::SidebarModel, sidebar::SidebarModel::Observer>
      model_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_CONTROL_VIEW_H_
