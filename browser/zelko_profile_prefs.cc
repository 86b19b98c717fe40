/*
 * Fills a profile's preference registry, in one function for the core layer and one for the
 * product layer. The core function mixes three kinds of call in one sequence: new keys with their
 * defaults, new defaults for keys the platform owns, and calls into features that register their
 * own keys. Both functions write only to the registry they are given and keep no state. The
 * platform's own registration has to come first, because a default can be replaced only for a key
 * that already exists.
 */
#include "browser/zelko_profile_prefs.h"

#include "base/values.h"
#include "redoze/browser/common/pref_names.h"
#include "browser/feature_prefs.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/zelko_perf_predictor/browser/bandwidth_savings_statistics.h"
#include "components/zelko_perf_predictor/browser/perf_predictor_tab_helper.h"
#include "components/talvex_shields/browser/zelko_shields_p3a.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"

namespace zelko {
namespace {

// Values of the platform's restore-on-start-up and network-prediction keys.
constexpr int kRestoreOnStartupLastSession = 1;
constexpr int kNetworkPredictionNever = 2;

// Registers a new boolean key. No flags are passed, which leaves the key out of sync, so a key
// meant to follow the user between devices can't go through this helper. A name may be registered
// once per registry; a second registration, here or inside a feature's function, trips the
// registry's debug check.
void Bool(user_prefs::PrefRegistrySyncable* registry, const char* key,
          bool value) {
  registry->RegisterBooleanPref(key, value);
}

// Replaces the default of a key that is already registered and leaves its flags alone. The new
// value must have the type the key was registered with: an integer key takes base::Value(0), a
// boolean key base::Value(false). A value set by the user or by policy still wins over the
// default.
void Default(user_prefs::PrefRegistrySyncable* registry, const char* key,
             base::Value value) {
  // base::Value can be moved but not copied, hence the by-value parameter and the move.
  registry->SetDefaultPrefValue(key, std::move(value));
}

}  // namespace

// A default applies to each profile that has stored no value of its own, so changing one here also
// changes existing profiles whose user never touched the setting.
void RegisterZelkoProfilePrefs(user_prefs::PrefRegistrySyncable* r) {
  Bool(r, "zelko.webtorrent_enabled", false);                        // 1
  RegisterTalvexNtpBackgroundPrefs(r);                               // 2
  RegisterShieldsStatsProfilePrefs(r);                               // 3
  zelko_perf_predictor::PerfPredictorTabHelper::RegisterLocalStatePrefs(r);  // 4
  zelko_perf_predictor::PerfPredictorTabHelper::RegisterProfilePrefs(r);  // 5
  zelko_perf_predictor::BandwidthSavingsStatistics::RegisterProfilePrefs(r);
  Bool(r, "zelko.autofill_private_windows", true);                   // 6
  Bool(r, "zelko.show_bookmarks_button", true);                      // 7
  Bool(r, "zelko.show_side_panel_button", true);                     // 8
  Bool(r, "zelko.location_bar_is_wide", false);                      // 9
  Bool(r, "zelko.mru_cycling_enabled", false);                       // 10
  Bool(r, "zelko.tabs_search_show", true);                           // 11
  Bool(r, "zelko.tabs.mute_indicator_not_clickable", false);         // 12
  zelko_shields::RegisterShieldsP3AProfilePrefs(r);                  // 13
  Bool(r, "zelko.ask_widevine_install", true);                       // 14
  Bool(r, "zelko.no_script_default", false);                         // 15
  Bool(r, "zelko.ad_default", true);                                 // 16
  Bool(r, "zelko.shields.advanced_view_enabled", false);             // 17
  RegisterGcmChannelStatusPrefs(r);                                  // 18
  Bool(r, "zelko.shields.stats_badge_visible", true);                // 19
  Bool(r, "zelko.rozido_login_default", true);                       // 20
  Bool(r, "zelko.fb_embed_default", true);                           // 21
  Bool(r, "zelko.twitter_embed_default", true);                      // 22
  Bool(r, "zelko.linkedin_embed_default", false);                    // 23
  RegisterIpfsProfilePrefs(r);                                       // 24
  Bool(r, "zelko.hangouts_enabled", true);                           // 25
  // With 1 as the default, a profile with no stored choice reopens its last session at start-up; a
  // stored choice is kept.
  Default(r, prefs::kRestoreOnStartup,
          base::Value(kRestoreOnStartupLastSession));                // 26
  Default(r, prefs::kPromptForDownload, base::Value(true));          // 27
  Default(r, prefs::kAlternateErrorPagesEnabled, base::Value(false));  // 28
  Default(r, prefs::kSafeBrowsingExtendedReportingOptInAllowed,
          base::Value(false));                                       // 29
  Default(r, prefs::kSideSearchEnabled, base::Value(false));         // 30
  // An integer key, not a switch: 2 is the value for no prediction, and false would be of the
  // wrong type here.
  Default(r, prefs::kNetworkPredictionOptions,
          base::Value(kNetworkPredictionNever));                     // 32
  Default(r, prefs::kCloudPrintProxyEnabled, base::Value(false));    // 33
  Default(r, prefs::kHideWebStoreIcon, base::Value(true));           // 34
  // This key and its V2 form below are separate preferences; both defaults are turned off, so that
  // neither one, read alone, gives the platform's own default.
  Default(r, prefs::kPrivacySandboxApisEnabled, base::Value(false));   // 35
  Default(r, prefs::kPrivacySandboxApisEnabledV2, base::Value(false));  // 36
  Default(r, prefs::kScrollToTextFragmentEnabled, base::Value(false));  // 37
  Bool(r, "import_dialog_extensions", true);                         // 38
  Bool(r, "import_dialog_payments", true);                           // 39
  Bool(r, "zelko.ipfs_companion_enabled", false);                    // 40
  Bool(r, "zelko.new_tab_page.show_clock", true);                    // 41
  r->RegisterStringPref("zelko.new_tab_page.clock_format", "");      // 42
  Bool(r, "zelko.new_tab_page.show_stats", true);                    // 43
  Bool(r, "zelko.new_tab_page.show_rewards", true);                  // 44
  Bool(r, "zelko.new_tab_page.show_together", true);                 // 45
  Bool(r, "zelko.new_tab_page.hide_all_widgets", false);             // 46
  RegisterPrivateNewTabPrefs(r);                                     // 47
  r->RegisterIntegerPref("zelko.new_tab_page.shows_options", 0);     // 48
  RegisterNtpBackgroundPrefs(r);                                     // 49
  r->RegisterIntegerPref("zelko.wallet.pref_version", 0);            // 50
  r->RegisterStringPref("zelko.wallet.aes_256_gcm_siv_nonce", "");   // 51
  r->RegisterStringPref("zelko.wallet.encrypted_seed", "");          // 52
  Bool(r, "zelko.wallet.opted_in", false);                           // 53
  RegisterWalletProfilePrefs(r);                                     // 54
  Bool(r, "zelko.other_search_engines_enabled", false);              // 55
  RegisterOmniboxProfilePrefs(r);                                    // 56
  Default(r, prefs::kPasswordsPrefWithNewLabelUsed, base::Value(true));  // 57
  Default(r, prefs::kPasswordLeakDetectionEnabled, base::Value(false));  // 58
  Default(r, prefs::kSyncPayments, base::Value(false));              // 59
  r->RegisterIntegerPref("zelko.search.default_version", 24);        // 60
  Bool(r, "zelko.web_discovery_enabled", false);                     // 61
  // Registered without a default, so it reads as an empty dictionary until something is written.
  r->RegisterDictionaryPref("zelko.web_discovery.cta_state");        // 62
  // ZelkoRendererUpdater reads and watches this key and falls back to true when it is not
  // registered. Keep the two defaults equal, or a profile without the key would behave unlike one
  // that has it unset.
  Bool(r, "zelko.de_amp.enabled", true);                             // 63
  Bool(r, "zelko.debounce.enabled", true);                           // 64
  RegisterSearchCountPrefs(r);                                       // 65
  Default(r, prefs::kNtpUseMostVisitedTiles, base::Value(true));     // 66
  Bool(r, "zelko.enable_window_closing_confirm", true);              // 67
  Bool(r, "zelko.enable_closing_last_tab", true);                    // 68
  RegisterTabsProfilePrefs(r);                                       // 69
  Default(r, prefs::kBookmarksSidePanelViewType, base::Value(0));    // 70
  RegisterSearchConversionProfilePrefs(r);                           // 71
  Default(r, prefs::kEnableMediaRouter, base::Value(true));          // 72
  // Starts equal to the platform key set just above, so a new profile has both at true. Change the
  // two defaults together if they are to agree from the start.
  Bool(r, kEnableMediaRouterOnRestart, true);                        // 73
  Default(r, prefs::kIsolatedWebAppsDeveloperModeAllowed,
          base::Value(false));                                       // 74
  Bool(r, "zelko.reduce_language", true);                            // 75
  RegisterNtpObsoletePrefs(r);                                       // 76
  r->RegisterIntegerPref(kDefaultBrowserLaunchingCount, 0);          // 77
  RegisterTalvexWalletProfilePrefs(r);                               // 78
  Bool(r, "zelko.other_bookmarks_migrated", false);                  // 79
  // 80 to 95: obsolete, declared so that the migration can clear them.
  Bool(r, "zelko.today.intro_dismissed", false);                     // 80
  Bool(r, "zelko.dont_ask_enable_web_discovery", false);             // 81
  r->RegisterIntegerPref("zelko.zelko_search_visit_count", 0);       // 82
  // From here to key 95 the order is that of kObsoleteNewTabWidgetKeys, thirteen names in both
  // places. Clearing a preference that was never registered is an error in the preference service,
  // so a name may leave this block only after it has left that array.
  r->RegisterStringPref("zelko.ftx.access_token", "");               // 83
  r->RegisterStringPref("zelko.ftx.oauth_host", "");                 // 84
  Bool(r, "ftx.new_tab_page.show_ftx", false);                       // 85
  Bool(r, "crypto_dot_com.new_tab_page.show_crypto_dot_com", false);  // 86
  Bool(r, "crypto_dot_com.new_tab_page.has_bought_crypto", false);   // 87
  Bool(r, "crypto_dot_com.new_tab_page.has_interacted", false);      // 88
  r->RegisterStringPref("zelko.gemini.access_token", "");            // 89
  r->RegisterStringPref("zelko.gemini.refresh_token", "");           // 90
  Bool(r, "zelko.new_tab_page.show_gemini", false);                  // 91
  r->RegisterStringPref("zelko.binance.access_token", "");           // 92
  r->RegisterStringPref("zelko.binance.refresh_token", "");          // 93
  Bool(r, "zelko.new_tab_page.show_binance", false);                 // 94
  Bool(r, "zelko.zelko_suggested_site_suggestions_enabled", false);  // 95
  Bool(r, "zelko.show_zelko_rewards_button", true);                  // 96
  Bool(r, kSidebarAlignmentChangedForVerticalTabs, false);           // 97
  RegisterRequestOtrProfilePrefs(r);                                 // 98
  Default(r, prefs::kSearchSuggestEnabled, base::Value(true));       // 99
  RegisterBookmarkButtonPrefs(r);                                    // 100
}

void RegisterTalvexProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  RegisterTalvexAuthProfilePrefs(registry);
  RegisterWidevineOptInPref(registry);
  registry->RegisterBooleanPref(kVerticalTabsEnabled, true);
  // Not the core's "zelko.ask_widevine_install": the prefix differs, so the two are stored apart.
  // Each defaults to true, and writing one leaves the other as it was.
  registry->RegisterBooleanPref(kTalvexAskWidevineInstall, true);
  talvex_safe_browsing::RegisterProfilePrefs(registry);
}

}  // namespace zelko
