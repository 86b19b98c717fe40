// The core layer's local-state keys: its own, the changed platform defaults,
// and every feature's local-state registration, in a fixed order.
#ifndef BROWSER_ZELKO_LOCAL_STATE_PREFS_H_
#define BROWSER_ZELKO_LOCAL_STATE_PREFS_H_

class PrefRegistrySimple;

namespace zelko {

inline constexpr char kDarkMode[] = "zelko.dark_mode";
inline constexpr char kTargetUserForSidebarEnabledTest[] =
    "zelko.sidebar.target_user_for_sidebar_enabled_test";
inline constexpr char kDontAskForCrashReporting[] =
    "zelko.dont_ask_for_crash_reporting";
inline constexpr char kDefaultBrowserPromptEnabled[] =
    "zelko.default_browser_prompt_enabled";
inline constexpr char kDailyUptimes[] = "daily_uptimes";
inline constexpr char kVpnDnsConfig[] = "zelko.zelko_vpn.dns_config";

void RegisterZelkoLocalStatePrefs(PrefRegistrySimple* registry);

// The product layer's run inside the platform's local-state registration:
// the core registration, then three product-layer keys.
void RegisterTalvexLocalStatePrefs(PrefRegistrySimple* registry);

}  // namespace zelko

#endif  // BROWSER_ZELKO_LOCAL_STATE_PREFS_H_
