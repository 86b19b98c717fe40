// Preference keys of the browser layer.
#ifndef REDOZE_BROWSER_COMMON_PREF_NAMES_H_
#define REDOZE_BROWSER_COMMON_PREF_NAMES_H_

namespace prefs {

// Local state.
inline constexpr char kConfirmToQuitEnabled[] = "browser.confirm_to_quit";
// A dot in a key separates nested dictionaries in the stored preferences, so this value is the
// entry reporting_enabled inside user_experience_metrics. Changing the string leaves values saved
// under the old key unread, while renaming the constant affects only the code.
inline constexpr char kMetricsReportingEnabled[] =
    "user_experience_metrics.reporting_enabled";
// As inline constexpr, these arrays can be defined in a header that many source files include
// without breaking the one-definition rule.
inline constexpr char kSuppressUnsupportedOSWarning[] =
    "browser.suppress_unsupported_os_warning";
// The "profile." prefix also occurs among the per-profile keys below. The group a key stands in,
// not its prefix, tells which store it belongs to.
inline constexpr char kProfileInfoCache[] = "profile.info_cache";
inline constexpr char kProfileLastUsed[] = "profile.last_used";
inline constexpr char kApplicationLocale[] = "intl.app_locale";
inline constexpr char kCloudManagementEnrollmentMandatory[] =
    "policy.cloud_management_enrollment_mandatory";
inline constexpr char kScreenAIScheduledDeletionTime[] =
    "screen_ai.scheduled_deletion_time";

// Profile.
inline constexpr char kRestoreOnStartup[] = "session.restore_on_startup";
inline constexpr char kPromptForDownload[] = "download.prompt_for_download";
inline constexpr char kAlternateErrorPagesEnabled[] =
    "alternate_error_pages.enabled";
inline constexpr char kSafeBrowsingExtendedReportingOptInAllowed[] =
    "safebrowsing.extended_reporting_opt_in_allowed";
inline constexpr char kSideSearchEnabled[] = "side_search.enabled";
inline constexpr char kNetworkPredictionOptions[] =
    "net.network_prediction_options";
inline constexpr char kCloudPrintProxyEnabled[] = "cloud_print.enabled";
// Without a dot, this is an entry at the top level of the stored preferences.
inline constexpr char kHideWebStoreIcon[] = "hide_web_store_icon";
inline constexpr char kPrivacySandboxApisEnabled[] =
    "privacy_sandbox.apis_enabled";
// A separate entry from the key without the suffix: a value saved under one is not seen by reading
// the other.
inline constexpr char kPrivacySandboxApisEnabledV2[] =
    "privacy_sandbox.apis_enabled_v2";
inline constexpr char kPrivacySandboxFirstPartySetsEnabled[] =
    "privacy_sandbox.first_party_sets_enabled";
inline constexpr char kScrollToTextFragmentEnabled[] =
    "scroll_to_text_fragment_enabled";
inline constexpr char kPasswordsPrefWithNewLabelUsed[] =
    "passwords_pref_with_new_label_used";
// Stored beside other "profile." entries and without "enabled" in the key, so a search for the
// constant's wording does not find it in a preferences file.
inline constexpr char kPasswordLeakDetectionEnabled[] =
    "profile.password_manager_leak_detection";
inline constexpr char kSyncPayments[] = "sync.payments";
inline constexpr char kNtpUseMostVisitedTiles[] = "ntp.use_most_visited_tiles";
inline constexpr char kBookmarksSidePanelViewType[] =
    "bookmarks.side_panel.view_type";
inline constexpr char kEnableMediaRouter[] = "media_router.enable_media_router";
// The key says "isolated_apps" where the constant says IsolatedWebApps, and "policy." here is a
// prefix within the profile's preferences.
inline constexpr char kIsolatedWebAppsDeveloperModeAllowed[] =
    "policy.isolated_apps_developer_mode_allowed";
inline constexpr char kSearchSuggestEnabled[] = "search.suggest_enabled";
inline constexpr char kCookieControlsMode[] = "profile.cookie_controls_mode";
inline constexpr char kHttpsOnlyModeEnabled[] = "https_only_mode_enabled";
// The key is phrased as a yes-or-no question about the right side, while the constant speaks of an
// alignment.
inline constexpr char kSidePanelHorizontalAlignment[] =
    "side_panel.is_right_aligned";
inline constexpr char kSigninAllowed[] = "signin.allowed";
// The user's languages, most preferred first, comma-separated.
inline constexpr char kAcceptLanguages[] = "intl.accept_languages";
inline constexpr char kEditBookmarksEnabled[] = "bookmarks.editing_enabled";
// The key's last part is show_on_all_tabs, which is the name to look for in stored data.
inline constexpr char kShowBookmarkBar[] = "bookmark_bar.show_on_all_tabs";
// Whether the toolbar stays shown in browser full screen.
inline constexpr char kShowFullscreenToolbar[] = "browser.show_fullscreen_toolbar";
// Whether the update-promotion infobar may be offered (false once declined).
inline constexpr char kShowUpdatePromotionInfoBar[] = "browser.show_update_promotion_info_bar";
inline constexpr char kDefaultSearchProviderData[] =
    "default_search_provider_data.template_url_data";
inline constexpr char kAllowDeletingBrowserHistory[] = "history.deleting_enabled";
// Four levels deep: plugins, inside exceptions, inside content_settings, inside profile.
inline constexpr char kContentSettingsPluginsExceptions[] =
    "profile.content_settings.exceptions.plugins";

// Clearing browsing data when the browser exits.
inline constexpr char kClearBrowsingHistoryOnExit[] =
    "browser.clear_data.browsing_history_on_exit";
// Each kind of data has its own entry under browser.clear_data, so one can be set without changing
// the others.
inline constexpr char kClearDownloadHistoryOnExit[] =
    "browser.clear_data.download_history_on_exit";
inline constexpr char kClearCacheOnExit[] = "browser.clear_data.cache_on_exit";
inline constexpr char kClearCookiesOnExit[] = "browser.clear_data.cookies_on_exit";
inline constexpr char kClearPasswordsOnExit[] =
    "browser.clear_data.passwords_on_exit";
inline constexpr char kClearFormDataOnExit[] =
    "browser.clear_data.form_data_on_exit";
inline constexpr char kClearHostedAppsDataOnExit[] =
    "browser.clear_data.hosted_apps_data_on_exit";
inline constexpr char kClearSiteSettingsOnExit[] =
    "browser.clear_data.site_settings_on_exit";

}  // namespace prefs

#endif  // REDOZE_BROWSER_COMMON_PREF_NAMES_H_
