// Identifiers of the shields pages' messages (the locale packs) and images
// (talvex_resources.pak). The image files under cookie_list_opt_in/ are
// named after the MD5 of their bytes, as the page's script asks for them.
#ifndef BROWSER_RESOURCES_SHIELDS_SHIELDS_RESOURCE_IDS_H_
#define BROWSER_RESOURCES_SHIELDS_SHIELDS_RESOURCE_IDS_H_

namespace talvex_shields_resources {

enum ShieldsMessageId : int {
  IDS_ZELKO_SHIELDS_COOKIE_LIST_TITLE = 47200,
  IDS_ZELKO_SHIELDS_COOKIE_LIST_HEADER = 47201,
  IDS_ZELKO_SHIELDS_COOKIE_LIST_TEXT = 47202,
  IDS_ZELKO_SHIELDS_COOKIE_LIST_BUTTON_TEXT = 47203,
  IDS_ZELKO_SHIELDS_COOKIE_LIST_NO_THANKS = 47204,
};

enum ShieldsResourceId : int {
  IDR_COOKIE_LIST_OPT_IN_SHIELD_SVG = 47300,
  IDR_COOKIE_LIST_OPT_IN_COOKIE_SVG = 47301,
  IDR_COOKIE_LIST_OPT_IN_BACKGROUND_PNG = 47302,
  IDR_COOKIE_LIST_OPT_IN_SPINNER_GIF = 47303,
  IDR_COOKIE_LIST_OPT_IN_CHECK_GIF = 47304,
};

}  // namespace talvex_shields_resources

#endif  // BROWSER_RESOURCES_SHIELDS_SHIELDS_RESOURCE_IDS_H_
