// Every browser window of the product: the platform's browser view with
// the product's parts (its tab strip region, bookmark bar, infobar
// container and page layout), the sidebar container around the side panel,
// the host of the vertical tab strip, the rounded-corners look, split view
// (SplitViewController),
// the window-closing confirmation, the profile's keyboard shortcuts and the
// help bubble at the shields button. Laid out by ZelkoBrowserViewLayout.
//
// Lives on the UI thread; owned by its Browser.
#ifndef BROWSER_UI_VIEWS_FRAME_ZELKO_BROWSER_VIEW_H_
#define BROWSER_UI_VIEWS_FRAME_ZELKO_BROWSER_VIEW_H_

#include <array>
#include <map>
#include <memory>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "browser/ui/keyboard_shortcuts/accelerator_service.h"
#include "browser/ui/tabs/split_view_browser_data.h"
#include "components/prefs/pref_change_registrar.h"
#include "redoze/browser/ui/views/frame/browser_frame.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "ui/base/interaction/element_identifier.h"

class SidebarContainerView;
class SplitViewController;
class ZelkoSidePanelCoordinator;
class TabCyclingEventHandler;
class VerticalTabStripRegionView;
class VerticalTabStripWidgetDelegateView;
class ZelkoActionsContainer;
class ViewShadow;
class ZelkoContentsLayoutManager;
class ZelkoHelpBubbleHostView;

// The page area's background in the rounded-corners look.
class ContentsBackground : public views::View {
  METADATA_HEADER(ContentsBackground, views::View)

 public:
  ContentsBackground();
  ~ContentsBackground() override;
};

// The line between a left sidebar and the vertical tab strip.
class SidebarSeparator : public views::View {
  METADATA_HEADER(SidebarSeparator, views::View)

 public:
  SidebarSeparator();
  ~SidebarSeparator() override;
};

// A page view that makes its tab the active one when it takes the focus
// (the second page of split view).
class ActivatableContentsWebView : public ContentsWebView {
  METADATA_HEADER(ActivatableContentsWebView, ContentsWebView)

 public:
  explicit ActivatableContentsWebView(Browser* browser) : browser_(browser) {}
  ~ActivatableContentsWebView() override;

  bool OnMousePressed(const ui::MouseEvent& event) override;

 protected:
  void OnFocus() override;

 private:
  Browser* const browser_;
};

class ZelkoBrowserView : public BrowserView,
                         public commands::AcceleratorObserver,
                         public views::WidgetObserver {
  METADATA_HEADER(ZelkoBrowserView, BrowserView)

 public:
  static constexpr float kRoundedCornerRadius = 6.0f;
  static constexpr SkColor kActiveTileBorderColor = 0xff7c91ff;

  explicit ZelkoBrowserView(Browser* browser);
  ~ZelkoBrowserView() override;

  static ZelkoBrowserView* From(BrowserWindow* window);

  bool closing_confirm_dialog_open() const { return closing_confirm_dialog_open_; }
  ContentsBackground* contents_background() const { return contents_background_; }
  SidebarSeparator* sidebar_separator() const { return sidebar_separator_; }
  SidebarContainerView* sidebar_container_view() const { return sidebar_container_view_; }
  // The window's side-panel coordinator (normal windows).
  ZelkoSidePanelCoordinator* side_panel_coordinator() const;
  views::View* vertical_tab_strip_host_view() const { return vertical_tab_strip_host_view_; }
  // The vertical tab strip's widget contents and region; null before the
  // window has its widget or when it has no vertical strip.
  VerticalTabStripWidgetDelegateView* vertical_tab_strip_widget_delegate_view() const {
    return vertical_tab_strip_widget_delegate_view_;
  }
  void set_vertical_tab_strip_widget_delegate_view(VerticalTabStripWidgetDelegateView* view) {
    vertical_tab_strip_widget_delegate_view_ = view;
  }
  VerticalTabStripRegionView* vertical_tab_strip_region_view() const;
  ZelkoHelpBubbleHostView* help_bubble_host_view() const { return help_bubble_host_view_; }
  // Split view's; null without it.
  SplitViewController* split_view_controller() const { return split_view_controller_.get(); }
  ActivatableContentsWebView* secondary_contents_web_view() const;
  ContentsWebView* secondary_devtools_web_view() const;
  // The location bar's actions (the shields button); null in windows
  // without them.
  ZelkoActionsContainer* actions_container() const;
  const std::string& last_help_bubble_text() const { return last_help_bubble_text_; }
  ViewShadow* contents_shadow() const { return contents_shadow_.get(); }
  // Whether the rounded-corners look applies to this window.
  bool UsesRoundedContents() const;

  // The window part the toolbar area stands for at `point` (this view's
  // coordinates), so that the toolbar moves and resizes the window.
  int GetToolbarHitTestComponent(const gfx::Point& point);

  // The rounded look's corner radii of the page views.
  void ApplyContentsCornerRadii();

  // BrowserView:
  bool CanClose() override;
  void LoadAccelerators() override;
  std::unique_ptr<BrowserViewLayout> CreateBrowserViewLayout() override;
  bool ShouldShowTabStrip() const override;
  bool ShouldShowWindowTitle() const override;
  void OnActiveTabChanged(content::WebContents* old_contents, content::WebContents* new_contents,
                          int index) override;
  void UpdateDevToolsForContents(content::WebContents* contents, bool update_devtools) override;
  std::vector<views::View*> GetAccessiblePanes() override;
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void Layout() override;
  std::string GetChildRoleName(const views::View* child) const override;
  // The top level, then the tab strip: its orientation, state and tabs.
  std::string DescribeViewTree() override;
  // BrowserWindow:
  bool IsToolbarShowingWalletButton() const override;
  gfx::Rect GetShieldsPanelBounds() override;
  bool HasSelectedURL() const override;
  void CleanAndCopySelectedURL() override;
  bool ShowZelkoHelpBubbleView(const std::string& text) override;
  std::unique_ptr<views::DialogDelegateView> CreateUpdateRecommendedDialog() override;
  void ToggleSidePanel() override;
  // The product's picture-in-picture window (with its seek bar) over this
  // window.
  std::unique_ptr<content::VideoOverlayWindow> CreatePictureInPictureWindow(
      content::PictureInPictureWindowController* controller) override;
  void InitSidebar() override;
  // Installs the handler that ends a most-recently-used cycle.
  void StartTabCycling() override;
  TabCyclingEventHandler* tab_cycling_event_handler() const {
    return tab_cycling_event_handler_.get();
  }

  // commands::AcceleratorObserver:
  void OnShortcutsChanged(const commands::Accelerators& changed) override;
  // views::WidgetObserver: the sidebar's add-item button and item looks
  // follow the window's activation (the active tab may have changed in
  // another window meanwhile).
  void OnWidgetActivationChanged(views::Widget* widget, bool active) override;
  void OnWidgetDestroying(views::Widget* widget) override;

 protected:
  // views::View:
  void AddedToWidget() override;
  void OnThemeChanged() override;

 private:
  void OnPreferenceChanged(const std::string& name);
  void UpdateTabSearchButtonVisibility();
  void OnWindowClosingConfirmResponse(bool close);
  ZelkoContentsLayoutManager* zelko_contents_layout() const;

  bool closing_confirm_dialog_open_ = false;
  ZelkoHelpBubbleHostView* help_bubble_host_view_ = nullptr;
  SidebarContainerView* sidebar_container_view_ = nullptr;
  SidebarSeparator* sidebar_separator_ = nullptr;
  ContentsBackground* contents_background_ = nullptr;
  views::View* vertical_tab_strip_host_view_ = nullptr;
  VerticalTabStripWidgetDelegateView* vertical_tab_strip_widget_delegate_view_ = nullptr;
  std::unique_ptr<ViewShadow> contents_shadow_;
  std::unique_ptr<TabCyclingEventHandler> tab_cycling_event_handler_;
  std::unique_ptr<SplitViewController> split_view_controller_;
  std::string last_help_bubble_text_;
  PrefChangeRegistrar pref_change_registrar_;
  base::ScopedObservation<commands::AcceleratorService, commands::AcceleratorObserver>
      accelerator_observation_{this};
  base::ScopedObservation<views::Widget, views::WidgetObserver> widget_observation_{this};
  base::WeakPtrFactory<ZelkoBrowserView> weak_factory_{this};
};

// The frame of the product's windows: private, Tor and guest windows take
// the product's off-the-record colours, and a dark native look while the
// default theme is in use.
class ZelkoBrowserFrame : public BrowserFrame {
 public:
  explicit ZelkoBrowserFrame(BrowserView* browser_view);
  ~ZelkoBrowserFrame() override;

  // BrowserFrame:
  scoped_refptr<ui::ThemeSupplier> GetCustomTheme() const override;
  ui::NativeTheme* GetNativeTheme() const override;

 protected:
  std::unique_ptr<BrowserRootView> CreateBrowserRootView() override;
  std::unique_ptr<BrowserNonClientFrameView> CreateBrowserNonClientFrameView() override;
  std::unique_ptr<BrowserFrameMac> CreateNativeBrowserFrame() override;

 private:
  scoped_refptr<ui::ThemeSupplier> theme_supplier_;
};

// The root view of the product's windows: windows of Tor and other
// non-regular profiles re-theme when the system's look changes, and with
// vertical tabs the wheel goes to the view under the pointer.
class ZelkoBrowserRootView : public BrowserRootView, public ui::NativeThemeObserver {
  METADATA_HEADER(ZelkoBrowserRootView, BrowserRootView)

 public:
  ZelkoBrowserRootView(BrowserView* browser_view, views::Widget* widget);
  ~ZelkoBrowserRootView() override;

  bool observes_native_theme() const { return native_theme_observation_.IsObserving(); }

  // views::View:
  bool OnMouseWheel(const ui::MouseWheelEvent& event) override;
  // ui::NativeThemeObserver:
  void OnNativeThemeUpdated(ui::NativeTheme* observed_theme) override;

 private:
  Browser* browser_;
  base::ScopedObservation<ui::NativeTheme, ui::NativeThemeObserver> native_theme_observation_{this};
};

// Makes the product's view and frame for every window.
class ZelkoBrowserWindowFactory : public BrowserWindowFactory {
 public:
  std::unique_ptr<BrowserView> CreateBrowserView(Browser* browser) override;
  std::unique_ptr<BrowserFrame> CreateBrowserFrame(BrowserView* browser_view) override;
};

#endif  // BROWSER_UI_VIEWS_FRAME_ZELKO_BROWSER_VIEW_H_
