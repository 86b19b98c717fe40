// A window's full screen for one of its tabs: a page's request (already
// checked for the user's act by its frame host) is granted for the
// window's active tab only; the window then goes full screen (no tab
// strip, toolbar or bookmark bar) and the tab hears of it. Switching to
// another tab, the tab leaving the window, or the page or the window
// asking, ends it, and the page hears of that.
//
// Owned by the window's ExclusiveAccessManager; UI thread.
#ifndef REDOZE_BROWSER_UI_EXCLUSIVE_ACCESS_FULLSCREEN_CONTROLLER_H_
#define REDOZE_BROWSER_UI_EXCLUSIVE_ACCESS_FULLSCREEN_CONTROLLER_H_

class Browser;

namespace content {
class WebContents;
}

class FullscreenController {
 public:
  explicit FullscreenController(Browser* browser);
  FullscreenController(const FullscreenController&) = delete;
  FullscreenController& operator=(const FullscreenController&) = delete;
  ~FullscreenController();

  // False (nothing changes) unless `tab` is the window's active tab and
  // the window can show it full screen.
  bool EnterFullscreenModeForTab(content::WebContents* tab);
  // Ends `tab`'s full screen; nothing for any other tab.
  void ExitFullscreenModeForTab(content::WebContents* tab);
  // Ends whichever tab's full screen there is.
  void ExitExclusiveAccess();

  bool IsTabFullscreen() const { return fullscreen_tab_ != nullptr; }
  bool IsFullscreenForTab(const content::WebContents* tab) const {
    return tab && tab == fullscreen_tab_;
  }
  content::WebContents* fullscreen_tab() const { return fullscreen_tab_; }

  // The window's tabs changed: a switch away from the full-screen tab, or
  // the tab leaving, ends its full screen. `removed` is a tab that left.
  void OnActiveTabChanged(content::WebContents* new_active);
  void OnTabRemoved(content::WebContents* removed);

 private:
  Browser* const browser_;
  content::WebContents* fullscreen_tab_ = nullptr;
};

#endif  // REDOZE_BROWSER_UI_EXCLUSIVE_ACCESS_FULLSCREEN_CONTROLLER_H_
