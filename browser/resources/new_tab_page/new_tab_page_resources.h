// The new tab pages' documents and scripts, built into the browser.
#ifndef BROWSER_RESOURCES_NEW_TAB_PAGE_NEW_TAB_PAGE_RESOURCES_H_
#define BROWSER_RESOURCES_NEW_TAB_PAGE_NEW_TAB_PAGE_RESOURCES_H_

#include <string>

namespace talvex_new_tab_resources {

inline constexpr char kNewTabPageScriptPath[] = "new_tab_page.bundle.js";
inline constexpr char kPrivateNewTabScriptPath[] = "private_new_tab_page.bundle.js";

std::string NewTabPageHtml();
std::string NewTabPageScript();
std::string PrivateNewTabHtml();
std::string PrivateNewTabScript();

}  // namespace talvex_new_tab_resources

#endif  // BROWSER_RESOURCES_NEW_TAB_PAGE_NEW_TAB_PAGE_RESOURCES_H_
