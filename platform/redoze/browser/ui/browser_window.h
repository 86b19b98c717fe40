// A browser window as the browser layer sees it: showing, activating and
// closing it, its location bar, its title, its shortcuts. The product's views
// add a few operations below; other window kinds keep the empty defaults.
#ifndef REDOZE_BROWSER_UI_BROWSER_WINDOW_H_
#define REDOZE_BROWSER_UI_BROWSER_WINDOW_H_

#include <memory>
#include <optional>
#include <string>

#include "components/permissions/permission_prompt.h"
#include "content/public/browser/video_overlay_window.h"
#include "redoze/browser/ui/cocoa/validate_user_interface_item_result.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/gfx/geometry/rect.h"
#include "url/gurl.h"

class StatusBubble;

class Browser;
class BrowserWindowFactory;

namespace content {
class PictureInPictureWindowController;
class WebContents;
}
class LocationBar;

namespace views {
class FocusManager;
class Widget;
}

class BrowserWindow {
 public:
  virtual ~BrowserWindow() = default;

  // A drawn window for `browser`: its view and frame from `factory` (null:
  // the platform's classes), the frame's widget made and holding the view.
  // Defined with the views (redoze/browser/ui/views).
  static std::unique_ptr<BrowserWindow> CreateBrowserWindow(Browser* browser, bool user_gesture,
                                                            bool in_tab_dragging,
                                                            BrowserWindowFactory* factory = nullptr);

  virtual void Show() = 0;
  virtual void Activate() = 0;
  virtual bool IsActive() const = 0;
  virtual bool IsVisible() const = 0;
  // Closes the native window; the browser is told through OnWindowClosing.
  virtual void Close() = 0;
  virtual LocationBar* GetLocationBar() = 0;
  // The widget the window draws into, with its focus manager; null headless
  // windows without views.
  virtual views::Widget* GetWidget() { return nullptr; }
  // The shortcut that runs `command_id`, if the window has one.
  virtual std::optional<ui::Accelerator> GetAcceleratorForCommandId(int command_id) const {
    return std::nullopt;
  }
  // The top level of the window's view tree (class names and bounds, laid
  // out), for logs; empty for a window without views.
  virtual std::string DescribeViewTree() { return {}; }
  // The view of the permission prompt that `web_contents`, a tab of this
  // window, starts; null shows nothing (a window without views).
  virtual std::unique_ptr<permissions::PermissionPrompt> CreatePermissionPrompt(
      content::WebContents* web_contents, permissions::PermissionPrompt::Delegate* delegate) {
    return nullptr;
  }
  // The picture-in-picture window of a video in one of this window's tabs,
  // over this window; null for a window without views.
  virtual std::unique_ptr<content::VideoOverlayWindow> CreatePictureInPictureWindow(
      content::PictureInPictureWindowController* controller) {
    return nullptr;
  }
  // Whether the toolbar shows the wallet button.
  virtual bool IsToolbarShowingWalletButton() const { return false; }
  // The window's answer for a main-menu item while it is the key window;
  // false for a window without a native frame (the application answers).
  virtual bool ValidateUserInterfaceItem(int command, ValidateUserInterfaceItemResult* result) {
    return false;
  }
  // Shows the dialog that recommends restarting for a downloaded update,
  // modal to the window.
  virtual void ShowUpdateRecommendedDialog() {}

  // The product's additions (its browser view implements them).
  // The window's sidebar is made (normal windows of the product).
  // The window shown full screen (for a tab's page), or back.
  virtual void SetFullscreen(bool fullscreen) {}
  virtual bool IsFullscreen() const { return false; }
  virtual void InitSidebar() {}
  virtual void ToggleSidePanel() {}
  // `url` was bookmarked by the user (or already was): the window offers to
  // rename or remove it.
  virtual void ShowBookmarkBubble(const GURL& url, bool already_bookmarked) {}
  // Where the hovered link's address shows; none in windows without one.
  virtual StatusBubble* GetStatusBubble() { return nullptr; }
  // The shields panel's window, in screen coordinates; empty while none is
  // open (and in windows without one).
  virtual gfx::Rect GetShieldsPanelBounds() { return gfx::Rect(); }
  virtual bool HasSelectedURL() const { return false; }
  virtual void CleanAndCopySelectedURL() {}
  virtual void StartTabCycling() {}
  // Shows a help bubble with `text` at the toolbar's shields icon; false
  // when the window cannot show one now.
  virtual bool ShowZelkoHelpBubbleView(const std::string& text) { return false; }
};

#endif  // REDOZE_BROWSER_UI_BROWSER_WINDOW_H_
