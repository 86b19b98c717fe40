/*
 * Gives the native window a title bar height that fits its tab layout and adds the mute state to
 * menu validation, leaving the other answers to BrowserFrameMac.
 */
#include "browser/ui/views/frame/zelko_browser_frame_mac.h"

#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/zelko_command_ids.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"

ZelkoBrowserFrameMac::ZelkoBrowserFrameMac(BrowserFrame* frame, BrowserView* browser_view)
    : BrowserFrameMac(frame, browser_view),
      browser_(browser_view->browser()),
      browser_view_(static_cast<ZelkoBrowserView*>(browser_view)) {}

ZelkoBrowserFrameMac::~ZelkoBrowserFrameMac() {
  browser_ = nullptr;
  browser_view_ = nullptr;
}

void ZelkoBrowserFrameMac::GetWindowFrameTitlebarHeight(bool* override_titlebar_height,
                                                        float* titlebar_height) {
  // 1.
  if (!tabs::utils::ShouldShowVerticalTabs(browser_)) {
    BrowserFrameMac::GetWindowFrameTitlebarHeight(override_titlebar_height, titlebar_height);
    return;
  }
  // 2. The system's own height with the title.
  if (tabs::utils::ShouldShowWindowTitleForVerticalTabs(browser_)) {
    // Neither output is written here, so the caller's initial values stand and have to mean "no
    // override".
    return;
  }
  // 3.
  *override_titlebar_height = true;
  *titlebar_height = browser_view_->toolbar() ? browser_view_->toolbar()->GetPreferredSize().height()
                                              : 0;
}

void ZelkoBrowserFrameMac::ValidateUserInterfaceItem(int32_t command,
                                                     ValidateUserInterfaceItemResult* result) {
  // The base decides first whether the item is enabled; a disabled item, or any other command,
  // keeps that answer untouched.
  BrowserFrameMac::ValidateUserInterfaceItem(command, result);
  if (command != IDC_TOGGLE_TAB_MUTE || !result->enable) {
    return;
  }
  result->set_toggle_state = true;
  TabStripModel* model = browser_->tab_strip_model();
  // An empty tab strip has no active contents, and the item is then shown without a check mark.
  content::WebContents* active = model && !model->empty() ? model->GetActiveWebContents() : nullptr;
  result->new_toggle_state = active && active->IsAudioMuted();
}
