// Whether a window shows the vertical tab strip, and its title with it.
#ifndef BROWSER_UI_TABS_VERTICAL_TAB_UTILS_H_
#define BROWSER_UI_TABS_VERTICAL_TAB_UTILS_H_

class Browser;

namespace tabs::utils {

// Not with "disable-vertical-tabs", not for windows other than normal
// tabbed ones; otherwise "zelko.tabs.vertical_tabs_enabled". A null browser
// shows none.
bool ShouldShowVerticalTabs(const Browser* browser);
// Vertical tabs shown and "zelko.tabs.vertical_tabs_show_title_on_window".
bool ShouldShowWindowTitleForVerticalTabs(const Browser* browser);
// Vertical tabs shown and "zelko.tabs.vertical_tabs_floating_enabled".
bool IsFloatingVerticalTabsEnabled(const Browser* browser);
// Vertical tabs may be shown in the window at all.
bool SupportsVerticalTabs(const Browser* browser);

}  // namespace tabs::utils

#endif  // BROWSER_UI_TABS_VERTICAL_TAB_UTILS_H_
