// The new tab pages' own preferences.
#ifndef BROWSER_UI_WEBUI_NEW_TAB_PAGE_NEW_TAB_PAGE_PREF_NAMES_H_
#define BROWSER_UI_WEBUI_NEW_TAB_PAGE_NEW_TAB_PAGE_PREF_NAMES_H_

namespace talvex_new_tab {

// Whether the private window's notice was dismissed (the original
// profile's preference, so that it holds for every private window).
inline constexpr char kPrivateDisclaimerDismissedPref[] =
    "talvex.private_new_tab_page.disclaimer_dismissed";

}  // namespace talvex_new_tab

#endif  // BROWSER_UI_WEBUI_NEW_TAB_PAGE_NEW_TAB_PAGE_PREF_NAMES_H_
