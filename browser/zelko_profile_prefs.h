// The core and product layers' profile keys: their own keys, the changed
// platform defaults, and every feature's profile registration, in a fixed
// order. No key takes part in sync.
#ifndef BROWSER_ZELKO_PROFILE_PREFS_H_
#define BROWSER_ZELKO_PROFILE_PREFS_H_

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace zelko {

inline constexpr char kEnableMediaRouterOnRestart[] =
    "zelko.enable_media_router_on_restart";
inline constexpr char kSidebarAlignmentChangedForVerticalTabs[] =
    "zelko.sidebar.sidebar_alignment_changed_for_vertical_tabs";
inline constexpr char kDefaultBrowserLaunchingCount[] =
    "zelko.default_browser.launching_count";
inline constexpr char kVerticalTabsEnabled[] = "zelko.tabs.vertical_tabs_enabled";
inline constexpr char kTalvexAskWidevineInstall[] = "talvex.ask_widevine_install";

// The obsolete keys that the profile migration clears, in its order.
inline constexpr const char* kObsoleteNewTabWidgetKeys[] = {
    "zelko.ftx.access_token",
    "zelko.ftx.oauth_host",
    "ftx.new_tab_page.show_ftx",
    "crypto_dot_com.new_tab_page.show_crypto_dot_com",
    "crypto_dot_com.new_tab_page.has_bought_crypto",
    "crypto_dot_com.new_tab_page.has_interacted",
    "zelko.gemini.access_token",
    "zelko.gemini.refresh_token",
    "zelko.new_tab_page.show_gemini",
    "zelko.binance.access_token",
    "zelko.binance.refresh_token",
    "zelko.new_tab_page.show_binance",
    "zelko.zelko_suggested_site_suggestions_enabled",
};

void RegisterZelkoProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterTalvexProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

}  // namespace zelko

#endif  // BROWSER_ZELKO_PROFILE_PREFS_H_
