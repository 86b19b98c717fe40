// The macOS side of a browser window's frame, kept behind small classes
// that run anywhere:
// - NativeWidgetMacNSWindowHost: what the frame sends the native window
//   (the title's visibility and colour, a new layout of the window
//   controls) and whether it is full screen; it keeps the last value sent
//   and sends nothing when a value does not change.
// - BrowserFrameMac: the window's answers to the system's questions while
//   it is key: the title bar's height and the state of main-menu items.
//   An embedder's subclass takes its place (BrowserFrame::
//   CreateNativeBrowserFrame).
//
// Both live on the UI thread, owned by their BrowserFrame.
#ifndef REDOZE_BROWSER_UI_VIEWS_FRAME_BROWSER_FRAME_MAC_H_
#define REDOZE_BROWSER_UI_VIEWS_FRAME_BROWSER_FRAME_MAC_H_

#include <cstdint>
#include <optional>

#include "redoze/browser/ui/cocoa/validate_user_interface_item_result.h"
#include "ui/gfx/color.h"

class BrowserFrame;
class BrowserView;

class NativeWidgetMacNSWindowHost {
 public:
  NativeWidgetMacNSWindowHost();
  NativeWidgetMacNSWindowHost(const NativeWidgetMacNSWindowHost&) = delete;
  NativeWidgetMacNSWindowHost& operator=(const NativeWidgetMacNSWindowHost&) = delete;
  ~NativeWidgetMacNSWindowHost();

  // False (nothing sent) when the window already has `visible`.
  bool SetWindowTitleVisibility(bool visible);
  std::optional<bool> window_title_visible() const { return window_title_visible_; }
  int title_visibility_sends() const { return title_visibility_sends_; }
  void SetWindowTitleColor(SkColor color);
  std::optional<SkColor> window_title_color() const { return window_title_color_; }
  // The system lays its close, minimise and zoom buttons out again.
  void UpdateWindowControlsLayout() { ++window_controls_layouts_; }
  int window_controls_layouts() const { return window_controls_layouts_; }
  bool IsFullscreen() const { return fullscreen_; }
  void SetFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }

 private:
  std::optional<bool> window_title_visible_;
  int title_visibility_sends_ = 0;
  std::optional<SkColor> window_title_color_;
  int window_controls_layouts_ = 0;
  bool fullscreen_ = false;
};

class BrowserFrameMac {
 public:
  // The system's own title bar height.
  static constexpr float kSystemTitlebarHeight = 28;

  BrowserFrameMac(BrowserFrame* browser_frame, BrowserView* browser_view);
  BrowserFrameMac(const BrowserFrameMac&) = delete;
  BrowserFrameMac& operator=(const BrowserFrameMac&) = delete;
  virtual ~BrowserFrameMac();

  // Leaves both outputs as the caller set them for the system's height.
  virtual void GetWindowFrameTitlebarHeight(bool* override_titlebar_height, float* titlebar_height);
  // The platform's answer: enabled when the window's command is.
  virtual void ValidateUserInterfaceItem(int32_t command, ValidateUserInterfaceItemResult* result);

  // The height the system gives the title bar now.
  float GetTitlebarHeight();

 protected:
  BrowserFrame* browser_frame() const { return browser_frame_; }
  BrowserView* platform_browser_view() const { return browser_view_; }

 private:
  BrowserFrame* const browser_frame_;
  BrowserView* const browser_view_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_FRAME_BROWSER_FRAME_MAC_H_
