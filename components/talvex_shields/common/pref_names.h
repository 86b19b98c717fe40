// Preference names of the ad-block service. Local-state keys unless noted.
#ifndef COMPONENTS_TALVEX_SHIELDS_COMMON_PREF_NAMES_H_
#define COMPONENTS_TALVEX_SHIELDS_COMMON_PREF_NAMES_H_

namespace talvex_shields::prefs {

// String keys under which the ad-block service and the embed settings keep their values; code
// elsewhere refers to the constants, so a key is spelled in one place. The text is what ties a
// stored value to its preference: changing a string here makes the value saved under the old key
// unreachable, and the preference reads as its default again.
inline constexpr char kAdBlockCookieListOptInShown[] = "zelko.ad_block.cookie_list_opt_in_shown";
inline constexpr char kAdBlockCookieListSettingTouched[] =
    "zelko.ad_block.cookie_list_setting_touched";
inline constexpr char kAdBlockTalvexListSettingTouched[] =
    "zelko.ad_block.talvex_list_setting_touched";
inline constexpr char kAdBlockMobileNotificationsListSettingTouched[] =
    "zelko.ad_block.mobile_notifications_list_setting_touched";
inline constexpr char kAdBlockCustomFilters[] = "zelko.ad_block.custom_filters";
inline constexpr char kAdBlockRegionalFilters[] = "zelko.ad_block.regional_filters";
inline constexpr char kAdBlockListSubscriptions[] = "zelko.ad_block.list_subscriptions";
inline constexpr char kAdBlockCheckedDefaultRegion[] = "zelko.ad_block.checked_default_region";
inline constexpr char kAdBlockCheckedAllDefaultRegions[] =
    "zelko.ad_block.checked_all_default_regions";

// Profile preferences: whether the embeds of these sites are allowed.
inline constexpr char kFBEmbedControlType[] = "zelko.fb_embed_default";
// Shares its group with the key above: these belong to a profile, so looking one up in local state
// would not find it.
inline constexpr char kTwitterEmbedControlType[] = "zelko.twitter_embed_default";
inline constexpr char kLinkedInEmbedControlType[] = "zelko.linkedin_embed_default";

}  // namespace talvex_shields::prefs

#endif  // COMPONENTS_TALVEX_SHIELDS_COMMON_PREF_NAMES_H_
