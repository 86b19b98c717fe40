// The vertical tab strip: while a window shows vertical tabs it takes the
// window's tab strip region (with the tab strip) out of the top area and
// hosts it between a header row (collapse toggle, horizontal-tabs button,
// tab search) and a new-tab button, with a resize handle on the side that
// faces the page. It draws the three display states of the window's
// VerticalTabStripController: collapsed (38 wide), floating (drawn at the
// expanded width over the page while the window keeps the collapsed width)
// and expanded (the stored width, 220 by default), with a width animation
// between them; it reports the pointer and the handle's drags to the
// controller and decides nothing itself.
//
// VerticalTabStripWidgetDelegateView puts the region in a child widget of
// the window that follows the host view the window keeps for it.
//
// Lives on the UI thread; owned by the view tree of its widget.
#ifndef BROWSER_UI_VIEWS_FRAME_VERTICAL_TAB_STRIP_REGION_VIEW_H_
#define BROWSER_UI_VIEWS_FRAME_VERTICAL_TAB_STRIP_REGION_VIEW_H_

#include <memory>
#include <optional>

#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/timer/timer.h"
#include "browser/ui/tabs/vertical_tab_strip_controller.h"
#include "components/prefs/pref_member.h"
#include "ui/gfx/animation/animation.h"
#include "ui/gfx/path.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/controls/image_view.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/resize_area.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"
#include "browser/ui/views/tabs/vertical_tab_button.h"
#include "browser/ui/views/tabs/zelko_new_tab_button.h"
#include "browser/ui/views/tabs/zelko_tab_search_button.h"
#include "browser/ui/views/toolbar/toolbar_button.h"

class Browser;
class BrowserView;
class TabStripRegionView;
class TabStrip;
class VerticalTabStripRegionView;
class ZelkoBrowserView;

// Collapses and expands the strip; while it is expanded its ink drop stays
// activated, which paints the icon in the activated colour.
class ToggleButton : public ToolbarButton {
  METADATA_HEADER(ToggleButton, ToolbarButton)

 public:
  ToggleButton(PressedCallback callback, VerticalTabStripRegionView* region_view);
  ~ToggleButton() override;

  std::u16string GetTooltipText(const gfx::Point& point) const;
  // Drives the ink drop to activated exactly while the strip is expanded;
  // nothing when it is already headed there.
  void UpdateInkDropState();

  // views::View:
  void OnThemeChanged() override;
  void OnMouseReleased(const ui::MouseEvent& event) override;
  void OnMouseExited(const ui::MouseEvent& event) override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  VerticalTabStripRegionView* region_view_;
};

// Opens the tab search from the vertical strip: a magnifier without a
// background, in the activated colour while its ink drop is activated; the
// bubble's arrow faces the strip's side.
class VerticalTabSearchButton : public ZelkoTabSearchButton {
  METADATA_HEADER(VerticalTabSearchButton, ZelkoTabSearchButton)

 public:
  VerticalTabSearchButton(BrowserTabStripController* controller, Browser* browser);
  ~VerticalTabSearchButton() override;

  // TabStripControlButton_DurezeviImpl:
  ui::ColorId GetForegroundColor() const override;
  void UpdateColors() override;
  // The toolbar's ink drop stays: the control button's colours never apply.
  void UpdateInkDrop() override {}

  // views::View:
  void OnThemeChanged() override;
  void OnMouseEntered(const ui::MouseEvent& event) override;
  void OnMouseExited(const ui::MouseEvent& event) override;
  bool OnMousePressed(const ui::MouseEvent& event) override;
  void OnMouseReleased(const ui::MouseEvent& event) override;

 private:
  bool InkDropActivated() const;
  void UpdateBubbleArrow();

  BooleanPrefMember on_right_;
};

// The new-tab row at the bottom: an icon, "New Tab" and the shortcut, three
// child views in a flexible row. The icon always shows; the shortcut, then
// the label, come in only at their whole width, so neither is ever cut off.
class VerticalTabNewTabButton : public ZelkoNewTabButton {
  METADATA_HEADER(VerticalTabNewTabButton, ZelkoNewTabButton)

 public:
  static constexpr int kIconColumnWidth = 34;
  static constexpr int kHeight = 50;
  static constexpr int kFontSize = 12;

  VerticalTabNewTabButton(VerticalTabStripRegionView* region_view, PressedCallback callback,
                          std::u16string shortcut_text);
  ~VerticalTabNewTabButton() override;

  views::ImageView* icon() const { return icon_; }
  views::Label* text() const { return text_; }
  views::Label* shortcut_text() const { return shortcut_text_; }
  bool showing_label() const { return text_->width() > 0; }
  bool showing_shortcut() const { return shortcut_text_->width() > 0; }

  bool OnMousePressed(const ui::MouseEvent& event) override;
  void Layout() override;
  void OnThemeChanged() override;
  // The contents bounds' size as a rectangle with corners of 4 at
  // `origin`; empty outside a widget. The ink drop, focus ring and hit
  // test follow it.
  gfx::Path GetBorderPath(const gfx::Point& origin, float scale, bool extend_to_top) const override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  // The icon is a child of its own: the base's centred icon is not drawn.
  void OnPaint(gfx::Canvas* canvas) override {}
  // The rounded contents in the toolbar's colour, the separator along
  // their top.
  void PaintButtonFill(gfx::Canvas* canvas) const override;

 private:
  VerticalTabStripRegionView* region_view_;
  views::ImageView* icon_ = nullptr;
  views::Label* text_ = nullptr;
  views::Label* shortcut_text_ = nullptr;
};

// The resize handle; a double click puts the default width back.
class ResettableResizeArea : public views::ResizeArea {
  METADATA_HEADER(ResettableResizeArea, views::ResizeArea)

 public:
  explicit ResettableResizeArea(VerticalTabStripRegionView* region_view);
  ~ResettableResizeArea() override;

  void OnMouseReleased(const ui::MouseEvent& event) override;

 private:
  VerticalTabStripRegionView* region_view_;
};

class HeaderView : public views::View {
  METADATA_HEADER(HeaderView, views::View)

 public:
  HeaderView(VerticalTabStripRegionView* region_view, Browser* browser);
  ~HeaderView() override;

  ToggleButton* toggle_button() const { return toggle_button_; }
  VerticalTabSearchButton* tab_search_button() const { return tab_search_button_; }
  HorizontalTabButton* horizontal_tab_button() const { return horizontal_tab_button_; }
  views::View* spacer() const { return spacer_; }
  void Build(views::Button::PressedCallback toggle_pressed);
  // Children in the order the side asks for.
  void Reorder();
  void UpdateButtonsVisibility();

  void Layout() override;

 protected:
  void OnBoundsChanged(const gfx::Rect& previous_bounds) override;
  void OnThemeChanged() override;

 private:
  VerticalTabStripRegionView* const region_view_;
  Browser* const browser_;
  ToggleButton* toggle_button_ = nullptr;
  views::View* spacer_ = nullptr;
  VerticalTabSearchButton* tab_search_button_ = nullptr;
  HorizontalTabButton* horizontal_tab_button_ = nullptr;
  BooleanPrefMember on_right_;
};

// Holds the tab strip region while vertical tabs are shown.
class VerticalTabStripScrollContentsView : public views::View {
  METADATA_HEADER(VerticalTabStripScrollContentsView, views::View)

 public:
  explicit VerticalTabStripScrollContentsView(VerticalTabStripRegionView* region_view);
  ~VerticalTabStripScrollContentsView() override;

  void Layout() override;

 protected:
  void ChildPreferredSizeChanged(views::View* child) override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  VerticalTabStripRegionView* const region_view_;
  bool in_preferred_size_changed_ = false;
};

class VerticalTabStripRegionView : public views::View,
                                   public views::ResizeAreaDelegate,
                                   public gfx::AnimationDelegate,
                                   public VerticalTabStripController::Observer {
  METADATA_HEADER(VerticalTabStripRegionView, views::View)

 public:
  using State = VerticalTabStripController::State;
  using Event = VerticalTabStripController::Event;

  static constexpr int kCollapsedWidth = VerticalTabStripController::kCollapsedWidth;
  static constexpr int kHeaderHeight = 30;
  static constexpr int kResizeAreaWidth = 4;
  static constexpr int kFullscreenCollapsedWidth =
      VerticalTabStripController::kFullscreenCollapsedWidth;

  // Draws the state of `controller` (the window's, which outlives this
  // view).
  VerticalTabStripRegionView(ZelkoBrowserView* browser_view, TabStripRegionView* region_view,
                             VerticalTabStripController* controller);
  ~VerticalTabStripRegionView() override;

  State state() const { return controller_->state(); }
  State last_state() const { return controller_->last_state(); }
  VerticalTabStripController* controller() const { return controller_; }
  bool IsAnimating() const { return width_animation_.is_animating(); }
  HeaderView* header_view() const { return header_view_; }
  VerticalTabStripScrollContentsView* contents_view() const { return contents_view_; }
  VerticalTabNewTabButton* new_tab_button() const { return new_tab_button_; }
  ResettableResizeArea* resize_area() const { return resize_area_; }
  Browser* browser() const { return browser_; }
  TabStripRegionView* tab_strip_region_view() const { return region_view_; }
  bool floating_timer_running() const { return controller_->floating_timer_running(); }

  // Moves the strip to `state` at once (tests); the named changes go
  // through the controller's events.
  void SetState(State state);
  gfx::Size GetPreferredWidthForState(State state, bool include_border, bool ignore_animation) const;
  // Expanded for a tab drag while the returned runner lives, at its new
  // width at once; none when it already is.
  std::unique_ptr<base::ScopedClosureRunner> ExpandTabStripForDragging();
  int GetAvailableWidthForTabContainer() const;
  // The height left for the tabs between the header and the new-tab row.
  int GetTabsAreaHeight() const;
  void UpdateTabStripRegionParent(bool in_destruction);
  void UpdateBorder();
  int GetExpandedWidth() const { return controller_->GetExpandedWidth(); }
  // The toggle button's action.
  void OnToggleButtonPressed();
  void MarkLayoutDirty() { layout_dirty_ = true; }
  void NotifyPreferredSizeChanged() { PreferredSizeChanged(); }
  // Whether the pointer is over the strip (a test sends the events the
  // headless window never sends).
  bool IsMouseHovered() const { return controller_->pointer_over_strip(); }

  // views::View:
  gfx::Size GetMinimumSize() const override;
  void Layout() override;
  void OnMouseEntered(const ui::MouseEvent& event) override;
  void OnMouseExited(const ui::MouseEvent& event) override;
  // views::ResizeAreaDelegate:
  void OnResize(int resize_amount, bool done_resizing) override;
  // gfx::AnimationDelegate:
  void AnimationProgressed(const gfx::Animation* animation) override;
  void AnimationEnded(const gfx::Animation* animation) override;
  // VerticalTabStripController::Observer: the width, the handle, the
  // toggle's look and the tab container follow the state; the tab strip
  // moves in and out with the vertical-tabs setting; the width, the side
  // and full screen re-lay the strip out.
  void OnVerticalTabStripStateChanged(State previous, State current) override;
  void OnVerticalTabsShownChanged() override;
  void OnVerticalTabStripGeometryChanged() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnBoundsChanged(const gfx::Rect& previous_bounds) override;
  void OnThemeChanged() override;
  void AddedToWidget() override;
  void RemovedFromWidget() override;

 private:
  // Hears the strip widget's presses and the pointer entering and leaving
  // it (the region's own enter and exit events miss moves onto its
  // children).
  class MouseEventWatcher;

  bool ShouldShowVerticalTabs() const { return controller_->ShouldShowVerticalTabs(); }
  void HandleMousePressedInWindow();
  void HandleMouseEntered();
  void HandleMouseExited();
  // Stops the location bar's autocomplete and clears its result, which
  // closes its suggestions: the pointer went to the strip. Nothing without
  // a location bar.
  void StopLocationBarAutocomplete();
  // Shown unless full screen without the toolbar keeps a collapsed strip
  // out of the way.
  void UpdateVisibility();
  void UpdateTabContainerWidth();
  int InterpolateWidth(int collapsed, int expanded) const;
  TabStrip* tab_strip() const;

  ZelkoBrowserView* const browser_view_;
  Browser* const browser_;
  VerticalTabStripController* const controller_;
  views::View* home_parent_ = nullptr;
  TabStripRegionView* const region_view_;
  HeaderView* header_view_ = nullptr;
  VerticalTabStripScrollContentsView* contents_view_ = nullptr;
  VerticalTabNewTabButton* new_tab_button_ = nullptr;
  ResettableResizeArea* resize_area_ = nullptr;
  std::unique_ptr<MouseEventWatcher> mouse_watcher_;
  bool layout_dirty_ = true;
  gfx::Size last_size_;
  gfx::SlideAnimation width_animation_{this};
  base::ScopedObservation<VerticalTabStripController, VerticalTabStripController::Observer>
      controller_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_FRAME_VERTICAL_TAB_STRIP_REGION_VIEW_H_
