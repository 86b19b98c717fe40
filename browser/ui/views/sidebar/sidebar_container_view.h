// The sidebar at the side of a window: the strip of item buttons (the
// control view) and the side panel beside it. Decides when the sidebar is
// visible (the show option: always, on mouse over, never), on which side
// it sits and how wide it is; animates its width over 150 ms when the
// sidebar or the panel shows or hides; hides 400 ms after the mouse left
// (mouse-over option); keeps the active item and the panel's entry in step.
//
// Lives on the UI thread; a child of the browser view, owning the panel.
#ifndef BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_CONTAINER_VIEW_H_
#define BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_CONTAINER_VIEW_H_

#include <memory>
#include <optional>

#include "base/scoped_observation.h"
#include "base/timer/timer.h"
#include "browser/ui/sidebar/sidebar.h"
#include "browser/ui/sidebar/sidebar_model.h"
#include "browser/ui/views/side_panel/zelko_side_panel_coordinator.h"
#include "browser/ui/views/sidebar/sidebar_control_view.h"
#include "browser/ui/views/sidebar/sidebar_event_detect_widget.h"
#include "components/prefs/pref_member.h"
#include "ui/gfx/animation/animation.h"
#include "ui/views/view.h"

class Browser;
class BrowserView;
class SidePanel;
class ZelkoSidePanel;

class SidebarContainerView : public sidebar::Sidebar,
                             public SidebarControlView::Delegate,
                             public views::View,
                             public gfx::AnimationDelegate,
                             public SidebarEventDetectWidget::Delegate,
                             public sidebar::SidebarModel::Observer,
                             public ZelkoSidePanelCoordinator::Observer {
  METADATA_HEADER(SidebarContainerView, views::View)

 public:
  using ShowSidebarOption = sidebar::SidebarService::ShowSidebarOption;
  static constexpr base::TimeDelta kAnimationDuration = base::Milliseconds(150);
  static constexpr base::TimeDelta kHideDelay = base::Milliseconds(400);

  SidebarContainerView(Browser* browser, std::unique_ptr<SidePanel> side_panel);
  ~SidebarContainerView() override;

  // Builds the strip and starts following the model (once, from the
  // browser view when the window first asks for its sidebar).
  void Init();
  void SetSidebarOnLeft(bool on_left);
  bool sidebar_on_left() const { return sidebar_on_left_; }
  SidePanel* side_panel() const;
  ZelkoSidePanel* zelko_side_panel() const { return side_panel_; }
  ZelkoSidePanelCoordinator* side_panel_coordinator() const { return coordinator_.get(); }
  Browser* browser() const { return browser_; }
  SidebarControlView* sidebar_control_view() const { return control_view_; }
  SidebarEventDetectWidget* event_detect_widget() const { return event_detect_widget_.get(); }
  bool IsWidthAnimating() const { return width_animation_.is_animating(); }
  bool hide_timer_running() const { return hide_timer_.IsRunning(); }
  ShowSidebarOption show_option() const { return show_option_; }
  void set_operation_from_active_tab_change(bool value) {
    operation_from_active_tab_change_ = value;
  }

  void ShowSidebar(bool show_side_panel);
  void HideSidebar(bool hide_sidebar);
  void UpdateToolbarButtonVisibility();

  // sidebar::Sidebar:
  void SetSidebarShowOption(ShowSidebarOption option) override;
  void UpdateSidebarItemsState() override;
  // SidebarControlView::Delegate:
  void MenuClosed() override;
  // gfx::AnimationDelegate:
  void AnimationProgressed(const gfx::Animation* animation) override;
  void AnimationEnded(const gfx::Animation* animation) override;
  // sidebar::SidebarModel::Observer:
  void OnItemAdded(const sidebar::SidebarItem& item, size_t index, bool user_gesture) override;
  void OnItemRemoved(size_t index) override;
  void OnSidebarModelDestroying() override;
  void OnActiveIndexChanged(std::optional<size_t> old_index,
                            std::optional<size_t> new_index) override;
  // ZelkoSidePanelCoordinator::Observer:
  void OnEntryShown(ZelkoSidePanelCoordinator::EntryId id) override;
  void OnEntryHidden(ZelkoSidePanelCoordinator::EntryId id) override;

  // views::View:
  void Layout() override;
  void OnMouseEntered(const ui::MouseEvent& event) override;
  void OnMouseExited(const ui::MouseEvent& event) override;
  void AddedToWidget() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnThemeChanged() override;

 private:
  void HideByShowOption();
  bool ShouldKeepSidebarOpen() const;
  bool IsMouseOverContainer() const;
  void ShowEventDetectWidget(bool show);
  void CreateEventDetectWidgetIfNeeded();
  void OnHideTimerFired();
  int ControlPreferredWidth() const;
  int PanelPreferredWidth() const;

  Browser* const browser_;
  ZelkoSidePanel* side_panel_ = nullptr;
  std::unique_ptr<ZelkoSidePanelCoordinator> coordinator_;
  sidebar::SidebarModel* model_ = nullptr;
  SidebarControlView* control_view_ = nullptr;
  bool initialized_ = false;
  bool sidebar_on_left_ = true;
  bool operation_from_active_tab_change_ = false;
  bool mouse_over_ = false;
  base::OneShotTimer hide_timer_;
  ShowSidebarOption show_option_ = ShowSidebarOption::kShowAlways;
  gfx::SlideAnimation width_animation_{this};
  int animation_start_width_ = 0;
  int animation_end_width_ = 0;
  std::unique_ptr<SidebarEventDetectWidget> event_detect_widget_;
  BooleanPrefMember show_side_panel_button_;
  base::ScopedObservation<sidebar::SidebarModel, sidebar::SidebarModel::Observer>
      model_observation_{this};
  base::ScopedObservation<ZelkoSidePanelCoordinator, ZelkoSidePanelCoordinator::Observer>
      coordinator_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_CONTAINER_VIEW_H_
