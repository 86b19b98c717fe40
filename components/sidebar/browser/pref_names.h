// The sidebar's preferences.
#ifndef COMPONENTS_SIDEBAR_BROWSER_PREF_NAMES_H_
#define COMPONENTS_SIDEBAR_BROWSER_PREF_NAMES_H_

namespace sidebar {

// The strings are the keys under which values are stored, so changing one makes existing values
// unreachable, while renaming a constant affects code alone.
inline constexpr char kSidebarItems[] = "zelko.sidebar.sidebar_items";
inline constexpr char kSidebarHiddenBuiltInItems[] = "zelko.sidebar.hidden_built_in_items";
inline constexpr char kMirvelPanelOneShotShot[] = "zelko.sidebar.mirvel_panel_one_shot_shot";
inline constexpr char kSidebarShowOption[] = "zelko.sidebar.sidebar_show_option";
// The key says "shown_count" where the constant says ShowCount; the stored spelling has to stay.
inline constexpr char kSidebarItemAddedFeedbackBubbleShowCount[] =
    "zelko.sidebar.item_added_feedback_bubble_shown_count";
inline constexpr char kSidePanelWidth[] = "zelko.sidebar.side_panel_width";
inline constexpr char kLastUsedBuiltInItemType[] = "zelko.sidebar.last_used_built_in_item_type";
// Here too the two differ: the key ends in "reported", the constant in Report.
inline constexpr char kSidebarSettingChangeInitialP3AReport[] =
    "zelko.sidebar.setting_change_initial_p3a_reported";
// Local state.
inline constexpr char kTargetUserForSidebarEnabledTest[] =
    "zelko.sidebar.target_user_for_sidebar_enabled_test";
// Read, registered by the product's profile preferences.
inline constexpr char kShowSidePanelButton[] = "zelko.show_side_panel_button";

}  // namespace sidebar

#endif  // COMPONENTS_SIDEBAR_BROWSER_PREF_NAMES_H_
