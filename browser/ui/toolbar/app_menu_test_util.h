// Test helpers for the main menu of a product window: the window's toolbar,
// and a left click on its menu button as the window system delivers it.
#ifndef BROWSER_UI_TOOLBAR_APP_MENU_TEST_UTIL_H_
#define BROWSER_UI_TOOLBAR_APP_MENU_TEST_UTIL_H_

#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/test/view_clicks.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/views/widget/widget.h"

namespace app_menu_test {

inline ToolbarView* ToolbarOf(Browser* browser) {
  return ZelkoBrowserView::From(browser->window())->toolbar();
}

inline void PressMenuButton(Browser* browser) {
  ClickViewThroughItsWindow(ToolbarOf(browser)->app_menu_button());
}

}  // namespace app_menu_test

#endif  // BROWSER_UI_TOOLBAR_APP_MENU_TEST_UTIL_H_
