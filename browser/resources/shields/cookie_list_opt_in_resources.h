// The cookie-list opt-in page's document and script.
#ifndef BROWSER_RESOURCES_SHIELDS_COOKIE_LIST_OPT_IN_RESOURCES_H_
#define BROWSER_RESOURCES_SHIELDS_COOKIE_LIST_OPT_IN_RESOURCES_H_

#include <string>

namespace talvex_shields_resources {

inline constexpr char kCookieListOptInScriptPath[] = "cookie_list_opt_in.bundle.js";

std::string CookieListOptInHtml();
std::string CookieListOptInScript();

}  // namespace talvex_shields_resources

#endif  // BROWSER_RESOURCES_SHIELDS_COOKIE_LIST_OPT_IN_RESOURCES_H_
