/*
 * Moves one tab of a window in and out of full screen, with fullscreen_tab_ as the record of which
 * tab holds it. Entry checks the tab and the window, then records the tab, resizes the window and
 * tells the page. The tab switch, the tab removal and the window's own exit all go through
 * ExitFullscreenModeForTab, which undoes those steps.
 */
#include "redoze/browser/ui/exclusive_access/fullscreen_controller.h"

#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"

FullscreenController::FullscreenController(Browser* browser) : browser_(browser) {}

FullscreenController::~FullscreenController() = default;

bool FullscreenController::EnterFullscreenModeForTab(content::WebContents* tab) {
  BrowserWindow* window = browser_->window();
  if (!tab || !window || browser_->is_closing() ||
      tab != browser_->tab_strip_model()->GetActiveWebContents()) {
    return false;
  }
  if (fullscreen_tab_ == tab) {
    return true;
  }
  fullscreen_tab_ = tab;
  window->SetFullscreen(true);
  tab->EnterFullscreenMode(/*will_cause_resize=*/true);
  return true;
}

void FullscreenController::ExitFullscreenModeForTab(content::WebContents* tab) {
  if (!tab || tab != fullscreen_tab_) {
    return;
  }
  // Cleared before the calls below, so a call back into this class for the same tab finds nothing
  // to end and returns.
  fullscreen_tab_ = nullptr;
  if (BrowserWindow* window = browser_->window()) {
    window->SetFullscreen(false);
  }
  // Last: the page hears of it once the window is back.
  tab->ExitFullscreen(/*will_cause_resize=*/true);
}

void FullscreenController::ExitExclusiveAccess() {
  ExitFullscreenModeForTab(fullscreen_tab_);
}

void FullscreenController::OnActiveTabChanged(content::WebContents* new_active) {
  if (fullscreen_tab_ && new_active != fullscreen_tab_) {
    ExitFullscreenModeForTab(fullscreen_tab_);
  }
}

void FullscreenController::OnTabRemoved(content::WebContents* removed) {
  if (removed && removed == fullscreen_tab_) {
    ExitFullscreenModeForTab(fullscreen_tab_);
  }
}
