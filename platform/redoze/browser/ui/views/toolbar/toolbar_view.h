// The window's toolbar: in its container (the toolbar's first child) back,
// forward and reload, the location bar (the page's address in a rounded
// field with the omnibox, room at its end for the embedder's views), the
// extensions container, the side-panel button, the avatar button and the app menu button at the
// end. Windows that are not normal tabbed windows show the location bar
// only. An embedder's subclass makes its own location bar and adds to Init.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_

#include <memory>

#include "ui/views/controls/button/button.h"
#include "ui/views/view.h"

class Browser;
class BrowserView;
class LocationBarView;

namespace content {
class WebContents;
}

class ToolbarButton : public views::Button {
  METADATA_HEADER(ToolbarButton, views::Button)

 public:
  enum class Icon {
    kBack,
    kForward,
    kReload,
    kMenu,
    kShields,
    kWallet,
    kSidebar,
    kAvatar,
    kExtensions,
  };
  ToolbarButton(PressedCallback callback, Icon icon);
  ~ToolbarButton() override;

  Icon icon() const { return icon_; }
  // Mouse buttons that press the button (event flags).
  void SetTriggerableEventFlags(int flags) { triggerable_event_flags_ = flags; }
  int triggerable_event_flags() const { return triggerable_event_flags_; }

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  gfx::Size CalculatePreferredSize() const override { return {32, 32}; }

 private:
  Icon icon_;
  int triggerable_event_flags_ = 0;
};

class ToolbarView : public views::View {
  METADATA_HEADER(ToolbarView, views::View)

 public:
  static constexpr int kHeight = 44;

  enum class DisplayMode {
    NORMAL,
    // Popups and application windows: the location bar only.
    LOCATION,
  };

  // The row of the toolbar's children.
  class ContainerView : public views::View {
    METADATA_HEADER(ContainerView, views::View)

   public:
    ContainerView();
    ~ContainerView() override;
  };

  ToolbarView(Browser* browser, BrowserView* browser_view);
  ~ToolbarView() override;

  // Builds the children; called once by the window view after the toolbar
  // is in its tree.
  virtual void Init();
  // Refreshes the location bar for `contents` (null: the active tab).
  virtual void Update(content::WebContents* contents);

  Browser* browser() const { return browser_; }
  BrowserView* browser_view() const { return browser_view_; }
  DisplayMode display_mode() const { return display_mode_; }
  ContainerView* container() const { return container_; }
  LocationBarView* location_bar() const { return location_bar_; }
  ToolbarButton* app_menu_button() const { return app_menu_button_; }
  ToolbarButton* avatar_button() const { return avatar_; }
  ToolbarButton* back_button() const { return back_; }
  // Opens and closes the window's side panel; absent outside normal windows.
  ToolbarButton* side_panel_button() const { return side_panel_button_; }
  views::View* extensions_container() const { return extensions_container_; }
  bool initialized() const { return initialized_; }

  // views::View:
  void Layout() override;

 protected:
  // The location bar Init makes; the platform's by default.
  virtual std::unique_ptr<LocationBarView> CreateLocationBar();
  gfx::Size CalculatePreferredSize() const override { return {800, kHeight}; }

 private:
  Browser* const browser_;
  BrowserView* const browser_view_;
  const DisplayMode display_mode_;
  ContainerView* container_ = nullptr;
  ToolbarButton* back_ = nullptr;
  ToolbarButton* forward_ = nullptr;
  ToolbarButton* reload_ = nullptr;
  LocationBarView* location_bar_ = nullptr;
  views::View* extensions_container_ = nullptr;
  ToolbarButton* side_panel_button_ = nullptr;
  ToolbarButton* avatar_ = nullptr;
  ToolbarButton* app_menu_button_ = nullptr;
  bool initialized_ = false;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_
