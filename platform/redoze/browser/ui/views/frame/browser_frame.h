// The widget of a browser window. Its root view is a BrowserRootView; its
// contents are the non-client frame view (the window's frame: background,
// window controls, hit testing), which holds the browser view as its
// client. Headless it is never put on screen; Paint draws the window.
//
// BrowserFrame, BrowserRootView and BrowserNonClientFrameView are made per
// window; an embedder's subclasses take their places through the frame's
// factory operations.
//
// Lives on the UI thread; owned by its browser view.
#ifndef REDOZE_BROWSER_UI_VIEWS_FRAME_BROWSER_FRAME_H_
#define REDOZE_BROWSER_UI_VIEWS_FRAME_BROWSER_FRAME_H_

#include <memory>

#include "redoze/browser/ui/views/frame/browser_frame_mac.h"
#include "ui/base/hit_test.h"
#include "ui/views/widget/widget.h"

class BrowserView;

class BrowserRootView : public views::internal::RootView {
  METADATA_HEADER(BrowserRootView, views::internal::RootView)

 public:
  BrowserRootView(BrowserView* browser_view, views::Widget* widget);
  ~BrowserRootView() override;

  BrowserView* browser_view() const { return browser_view_; }

  // views::View: the wheel over the tab strip moves through the tabs;
  // elsewhere it goes to the view under the pointer.
  bool OnMouseWheel(const ui::MouseWheelEvent& event) override;

 private:
  BrowserView* const browser_view_;
};

class BrowserNonClientFrameView : public views::View {
  METADATA_HEADER(BrowserNonClientFrameView, views::View)

 public:
  // Room the window controls take at the frame's leading top corner.
  static constexpr int kWindowControlsWidth = 78;

  BrowserNonClientFrameView(views::Widget* frame, BrowserView* browser_view);
  ~BrowserNonClientFrameView() override;

  BrowserView* browser_view() const { return browser_view_; }
  // The space above the client view.
  virtual int GetTopInset(bool restored) const { return 0; }
  // The window part at `point` (this view's coordinates).
  virtual int NonClientHitTest(const gfx::Point& point);
  // The frame's colours follow the window's activation.
  virtual void UpdateFrameColor() {}

  // views::View:
  void Layout() override;
  gfx::Size GetMinimumSize() const override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  views::Widget* frame() const { return frame_; }

 private:
  views::Widget* const frame_;
  BrowserView* const browser_view_;
};

class BrowserFrame : public views::Widget, public views::WidgetObserver {
 public:
  explicit BrowserFrame(BrowserView* browser_view);
  BrowserFrame(const BrowserFrame&) = delete;
  BrowserFrame& operator=(const BrowserFrame&) = delete;
  ~BrowserFrame() override;

  // Makes the widget, its root view and frame view; puts the browser view
  // in as the client.
  void InitBrowserFrame();

  BrowserView* browser_view() const { return browser_view_; }
  BrowserNonClientFrameView* GetFrameView() const { return frame_view_; }
  // How the window takes part in a tab drag: 0 none, 2 all its tabs.
  void SetTabDragKind(int kind) { tab_drag_kind_ = kind; }
  int tab_drag_kind() const { return tab_drag_kind_; }

  // The window's own theme: none for an off-the-record window, else the
  // custom theme of the profile's theme service (none while it uses the
  // default theme).
  virtual scoped_refptr<ui::ThemeSupplier> GetCustomTheme() const;

  // The native window's side (made with the frame) and the window's
  // answers to the system (made by InitBrowserFrame).
  NativeWidgetMacNSWindowHost* native_window_host() { return &native_window_host_; }
  BrowserFrameMac* native_browser_frame() const { return native_browser_frame_.get(); }
  // Full screen as the frame knows it: the widget's own state or the
  // native window's.
  bool IsFullscreenForFrame() const { return IsFullscreen() || native_window_host_.IsFullscreen(); }

 protected:
  virtual std::unique_ptr<BrowserFrameMac> CreateNativeBrowserFrame();
  virtual std::unique_ptr<BrowserRootView> CreateBrowserRootView();
  virtual std::unique_ptr<BrowserNonClientFrameView> CreateBrowserNonClientFrameView();

  // views::Widget:
  std::unique_ptr<views::internal::RootView> CreateRootView() override;
  // views::WidgetObserver:
  void OnWidgetActivationChanged(views::Widget* widget, bool active) override;

 private:
  BrowserView* const browser_view_;
  BrowserNonClientFrameView* frame_view_ = nullptr;
  NativeWidgetMacNSWindowHost native_window_host_;
  std::unique_ptr<BrowserFrameMac> native_browser_frame_;
  int tab_drag_kind_ = 0;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_FRAME_BROWSER_FRAME_H_
