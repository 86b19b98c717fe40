// The tab preferences of a profile: their keys and defaults. All stay on
// the machine (no sync flag).
#ifndef BROWSER_UI_TABS_TAB_PREFS_H_
#define BROWSER_UI_TABS_TAB_PREFS_H_

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace tabs {

// These strings are the names under which a profile stores its values: if one changes, a choice
// saved under the old name is no longer read.
inline constexpr char kVerticalTabsEnabled[] = "zelko.tabs.vertical_tabs_enabled";
inline constexpr char kTabHoverMode[] = "zelko.tabs.hover_mode";
inline constexpr char kVerticalTabsCollapsed[] = "zelko.tabs.vertical_tabs_collapsed";
inline constexpr char kVerticalTabsShowTitleOnWindow[] =
    "zelko.tabs.vertical_tabs_show_title_on_window";
inline constexpr char kVerticalTabsFloatingEnabled[] = "zelko.tabs.vertical_tabs_floating_enabled";
inline constexpr char kVerticalTabsExpandedWidth[] = "zelko.tabs.vertical_tabs_expanded_width";
inline constexpr char kVerticalTabsOnRight[] = "zelko.tabs.vertical_tabs_on_right";
inline constexpr char kVerticalTabsShowScrollbar[] = "zelko.tabs.vertical_tabs_show_scrollbar";
inline constexpr char kMruCyclingEnabled[] = "zelko.mru_cycling_enabled";
inline constexpr char kTabsSearchShow[] = "zelko.tabs_search_show";
inline constexpr char kMuteIndicatorNotClickable[] = "zelko.tabs.mute_indicator_not_clickable";

// What hovering a tab shows.
enum class TabHoverMode { kTooltip = 0, kCard = 1, kCardWithPreview = 2 };

// Has to stay inside the limits the strip controller clamps to, 168 to 512 or 114 to 482 depending
// on a feature; 220 fits both.
inline constexpr int kDefaultExpandedWidth = 220;

// Call once per registry, before the profile's preferences are used: registering the same key
// twice is an error.
void RegisterTabProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

}  // namespace tabs

#endif  // BROWSER_UI_TABS_TAB_PREFS_H_
