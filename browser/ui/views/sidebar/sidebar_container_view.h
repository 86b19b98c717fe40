// The sidebar at the side of a window: the strip of item buttons (the
// control view) and the side panel beside it. Its SidebarVisibilityPolicy
// decides when the sidebar shows (the show option, the pointer, the panel's
// entry); the container reports the events, carries the decisions out
// (animating its width over 150 ms when the sidebar or the panel shows or
// hides), sits on its side and keeps the active item and the panel's entry
// in step.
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
#include "browser/ui/sidebar/sidebar_visibility_policy.h"
#include "browser/ui/views/side_panel/zelko_side_panel_coordinator.h"
#include "browser/ui/views/sidebar/sidebar_control_view.h"
#include "browser/ui/views/sidebar/sidebar_event_detect_widget.h"
#include "components/prefs/pref_member.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"
#include "redoze/browser/ui/views/side_panel/side_panel_registry.h"
#include "ui/gfx/animation/animation.h"
#include "ui/views/event_monitor.h"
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
                             public SidePanelEntryObserver,
                             public SidePanelRegistryObserver,
                             public TabStripModelObserver,
                             public SidebarVisibilityPolicy::Delegate {
  METADATA_HEADER(SidebarContainerView, views::View)

 public:
  using ShowSidebarOption = sidebar::SidebarService::ShowSidebarOption;
  static constexpr base::TimeDelta kAnimationDuration = base::Milliseconds(150);
  static constexpr base::TimeDelta kHideDelay = SidebarVisibilityPolicy::kHideDelay;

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
  bool hide_timer_running() const { return policy_.hide_timer_running(); }
  const SidebarVisibilityPolicy& visibility_policy() const { return policy_; }
  // Whether the window's mouse is watched (it left while something kept
  // the sidebar open).
  bool has_event_monitor() const { return !!event_monitor_; }
  ShowSidebarOption show_option() const { return policy_.show_option(); }
  void set_operation_from_active_tab_change(bool value) {
    operation_from_active_tab_change_ = value;
  }

  // SidebarEventDetectWidget::Delegate:
  void ShowSidebar(bool show_side_panel) override;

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
  // SidePanelEntryObserver:
  void OnEntryShown(SidePanelEntry* entry) override;
  void OnEntryHidden(SidePanelEntry* entry) override;
  // SidePanelRegistryObserver:
  void OnEntryRegistered(SidePanelRegistry* registry, SidePanelEntry* entry) override;
  void OnEntryWillDeregister(SidePanelRegistry* registry, SidePanelEntry* entry) override;
  void OnRegistryDestroying(SidePanelRegistry* registry) override;
  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model,
                              const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  // SidebarVisibilityPolicy::Delegate: the policy decides, the container
  // animates.
  SidebarVisibilityPolicy::Facts GetSidebarFacts() const override;
  void ApplySidebarAction(SidebarVisibilityPolicy::Action action) override;
  void StopWatchingWindowPointer() override;

  bool IsObservingEntry(SidePanelEntry* entry) const {
    return entry_observations_.IsObservingSource(entry);
  }
  bool IsObservingRegistry(SidePanelRegistry* registry) const {
    return registry_observations_.IsObservingSource(registry);
  }
  bool operation_from_active_tab_change() const { return operation_from_active_tab_change_; }

  // views::View:
  void Layout() override;
  void OnMouseEntered(const ui::MouseEvent& event) override;
  void OnMouseExited(const ui::MouseEvent& event) override;
  void AddedToWidget() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnThemeChanged() override;

 private:
  bool ShouldKeepSidebarOpen() const;
  void ShowEventDetectWidget(bool show);
  void CreateEventDetectWidgetIfNeeded();
  // A mouse event anywhere in the window while the monitor runs.
  void OnWindowMouseEvent(const ui::LocatedEvent& event);
  // Observes the registry and each of its entries not observed yet.
  void ObserveRegistryAndEntries(SidePanelRegistry* registry);
  void StopObservingRegistryAndEntries(SidePanelRegistry* registry);
  void StopObservingPanels();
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
  gfx::SlideAnimation width_animation_{this};
  int animation_start_width_ = 0;
  int animation_end_width_ = 0;
  std::unique_ptr<SidebarEventDetectWidget> event_detect_widget_;
  class WindowEventObserver;
  std::unique_ptr<WindowEventObserver> window_event_observer_;
  std::unique_ptr<views::EventMonitor> event_monitor_;
  BooleanPrefMember show_side_panel_button_;
  SidebarVisibilityPolicy policy_{this};
  base::ScopedObservation<sidebar::SidebarModel, sidebar::SidebarModel::Observer>
      model_observation_{this};
  base::ScopedMultiSourceObservation<SidePanelEntry, SidePanelEntryObserver>
      entry_observations_{this};
  base::ScopedMultiSourceObservation<SidePanelRegistry, SidePanelRegistryObserver>
      registry_observations_{this};
  base::ScopedObservation<TabStripModel, TabStripModelObserver> tab_strip_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_CONTAINER_VIEW_H_
