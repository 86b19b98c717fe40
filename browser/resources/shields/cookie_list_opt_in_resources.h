// The cookie-list opt-in page's document and script.
#ifndef BROWSER_RESOURCES_SHIELDS_COOKIE_LIST_OPT_IN_RESOURCES_H_
#define BROWSER_RESOURCES_SHIELDS_COOKIE_LIST_OPT_IN_RESOURCES_H_

#include <string>

namespace talvex_shields_resources {

inline constexpr char kCookieListOptInScriptPath[] = "cookie_list_opt_in.bundle.js";
inline constexpr char kCookieListOptInScriptLicensePath[] =
    "cookie_list_opt_in.bundle.js.LICENSE.txt";

// The page's images: served from the resource packs under the names its
// document asks for.
struct CookieListOptInImage {
  const char* path;
  int resource_id;
};
extern const CookieListOptInImage kCookieListOptInImages[5];

std::string CookieListOptInHtml();
std::string CookieListOptInScript();
std::string CookieListOptInScriptLicense();

}  // namespace talvex_shields_resources

#endif  // BROWSER_RESOURCES_SHIELDS_COOKIE_LIST_OPT_IN_RESOURCES_H_
