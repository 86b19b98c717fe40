/*
 * Declares the preference keys of local state and of profiles with their defaults, and runs the
 * migrations of obsolete keys. Local state and profiles have separate entry points and registries.
 * For a profile, RegisterUserProfilePrefs declares the browser layer's keys first and the keyed
 * services' keys second. One global embedder pointer is shared by registration and migration, and
 * each function reads it when it runs, so an embedder has to be installed before the first
 * registration and stay in place through migration for all its hooks to take effect.
 */
#include "redoze/browser/prefs/browser_prefs.h"

#include "base/files/file_path.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/net/stub_resolver_config_reader.h"
#include "redoze/browser/sessions/exit_type_service.h"
#include "components/durezevi_content_settings/core/browser/cookie_settings.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/network_time/network_time_tracker.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace {

// Not owned, and null means no hooks run. Whoever installs an embedder must keep it alive until it
// is replaced or removed.
BrowserPrefsEmbedder* g_embedder = nullptr;

// Values of the platform's restore-on-start-up and network-prediction
// settings.
constexpr int kRestoreOnStartupNewTab = 5;
constexpr int kNetworkPredictionWifiOnly = 1;

}  // namespace

// Returning the old pointer lets scopes nest: with A installed, a scope for B receives A here and
// passes A back when it ends. Scopes must therefore end in reverse order of their creation, or a
// stale pointer is put back.
BrowserPrefsEmbedder* SetBrowserPrefsEmbedder(BrowserPrefsEmbedder* embedder) {
  BrowserPrefsEmbedder* previous = g_embedder;
  g_embedder = embedder;
  return previous;
}

void RegisterLocalState(PrefRegistrySimple* registry) {
  // The last argument is a default, which a read returns while nothing is stored; registering
  // writes no value. Changing a default here therefore changes behaviour for everyone who never
  // set the key, and leaves stored choices alone.
  registry->RegisterBooleanPref(prefs::kConfirmToQuitEnabled, true);
  // Hover cards' previews, read while the feature is on.
  registry->RegisterBooleanPref("browser.hovercard.image_previews_enabled", true);
  StubResolverConfigReader::RegisterPrefs(registry);
  // Reporting stays off until something stores true.
  registry->RegisterBooleanPref(prefs::kMetricsReportingEnabled, false);
  registry->RegisterBooleanPref(prefs::kSuppressUnsupportedOSWarning, false);
  registry->RegisterDictionaryPref(prefs::kProfileInfoCache);
  registry->RegisterStringPref(prefs::kProfileLastUsed, "");
  registry->RegisterStringPref(prefs::kApplicationLocale, "");
  network_time::NetworkTimeTracker::RegisterPrefs(registry);
  // Browser cloud management.
  registry->RegisterBooleanPref(prefs::kCloudManagementEnrollmentMandatory,
                                false);
  // The hook sits mid-function, so it may count on the keys above being declared but not on the
  // screen-AI key below.
  if (g_embedder) {
    g_embedder->RegisterLocalState(registry);
  }
  // Screen AI.
  registry->RegisterTimePref(prefs::kScreenAIScheduledDeletionTime,
                             base::Time());
}

namespace browsing_data::prefs {

// Inside this namespace a plain prefs:: would mean browsing_data::prefs, so the key names need the
// leading :: to reach the global one.
void RegisterBrowserUserPrefs(user_prefs::PrefRegistrySyncable* registry) {
  for (const char* key :
       {::prefs::kClearBrowsingHistoryOnExit, ::prefs::kClearDownloadHistoryOnExit,
        ::prefs::kClearCacheOnExit, ::prefs::kClearCookiesOnExit,
        ::prefs::kClearPasswordsOnExit, ::prefs::kClearFormDataOnExit,
        ::prefs::kClearHostedAppsDataOnExit, ::prefs::kClearSiteSettingsOnExit}) {
    // Every on-exit choice starts as false, so nothing is cleared on exit unless the user picks
    // it. A new on-exit key only has to join the list above to get the same default.
    registry->RegisterBooleanPref(key, false);
  }
}

}  // namespace browsing_data::prefs

namespace redoze {

// Keys passed with SYNCABLE_PREF may be carried by sync to the user's other devices; those without
// the flag stay local to this profile. Adding or dropping the flag changes where a user's choice
// travels, not just how it is stored here.
void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  using user_prefs::PrefRegistrySyncable;
  ExitTypeService::RegisterProfilePrefs(registry);
  // An unset profile reads 5 here, the new-tab choice. The setting is an integer, so code that
  // reads it must compare against the same numbering.
  registry->RegisterIntegerPref(prefs::kRestoreOnStartup,
                                kRestoreOnStartupNewTab,
                                PrefRegistrySyncable::SYNCABLE_PREF);
  registry->RegisterBooleanPref(prefs::kPromptForDownload, false,
                                PrefRegistrySyncable::SYNCABLE_PREF);
  registry->RegisterBooleanPref(prefs::kAlternateErrorPagesEnabled, true,
                                PrefRegistrySyncable::SYNCABLE_PREF);
  registry->RegisterBooleanPref(
      prefs::kSafeBrowsingExtendedReportingOptInAllowed, true);
  registry->RegisterBooleanPref(prefs::kSideSearchEnabled, true);
  registry->RegisterIntegerPref(prefs::kNetworkPredictionOptions,
                                kNetworkPredictionWifiOnly,
                                PrefRegistrySyncable::SYNCABLE_PREF);
  registry->RegisterBooleanPref(prefs::kCloudPrintProxyEnabled, true);
  registry->RegisterBooleanPref(prefs::kHideWebStoreIcon, false);
  // The two sandbox keys are separate settings with separate stored values; writing one leaves the
  // other unchanged.
  registry->RegisterBooleanPref(prefs::kPrivacySandboxApisEnabled, true);
  registry->RegisterBooleanPref(prefs::kPrivacySandboxApisEnabledV2, true);
  registry->RegisterBooleanPref(prefs::kPrivacySandboxFirstPartySetsEnabled,
                                true);
  registry->RegisterBooleanPref(prefs::kScrollToTextFragmentEnabled, true);
  registry->RegisterBooleanPref(prefs::kPasswordsPrefWithNewLabelUsed, false);
  registry->RegisterBooleanPref(prefs::kPasswordLeakDetectionEnabled, true,
                                PrefRegistrySyncable::SYNCABLE_PREF);
  registry->RegisterBooleanPref(prefs::kSyncPayments, true);
  // Address and payment-card autofill (read by each tab's autofill client).
  registry->RegisterBooleanPref("autofill.profile_enabled", true,
                                PrefRegistrySyncable::SYNCABLE_PREF);
  registry->RegisterBooleanPref("autofill.credit_card_enabled", true,
                                PrefRegistrySyncable::SYNCABLE_PREF);
  registry->RegisterBooleanPref(prefs::kNtpUseMostVisitedTiles, false);
  registry->RegisterIntegerPref(prefs::kBookmarksSidePanelViewType, 1);
  registry->RegisterBooleanPref(prefs::kEnableMediaRouter, true);
  registry->RegisterBooleanPref(prefs::kIsolatedWebAppsDeveloperModeAllowed,
                                true);
  registry->RegisterBooleanPref(prefs::kSearchSuggestEnabled, true,
                                PrefRegistrySyncable::SYNCABLE_PREF);
  registry->RegisterBooleanPref(prefs::kHttpsOnlyModeEnabled, false);
  registry->RegisterBooleanPref(prefs::kSidePanelHorizontalAlignment, false);
  registry->RegisterBooleanPref(prefs::kSigninAllowed, true);
  // A comma-separated list in order of preference, so an unset profile asks for US English first
  // and any English next.
  registry->RegisterStringPref(prefs::kAcceptLanguages, "en-US,en",
                               PrefRegistrySyncable::SYNCABLE_PREF);
  registry->RegisterBooleanPref(prefs::kEditBookmarksEnabled, true);
  registry->RegisterBooleanPref(prefs::kShowFullscreenToolbar, true);
  registry->RegisterBooleanPref(prefs::kShowBookmarkBar, false,
                                PrefRegistrySyncable::SYNCABLE_PREF);
  registry->RegisterBooleanPref(prefs::kShowUpdatePromotionInfoBar, true);
  registry->RegisterDictionaryPref(prefs::kDefaultSearchProviderData);
  registry->RegisterBooleanPref(prefs::kAllowDeletingBrowserHistory, true);
  registry->RegisterDictionaryPref(prefs::kContentSettingsPluginsExceptions);
  // Schemes (true) the external-protocol handler must never hand on.
  registry->RegisterDictionaryPref("protocol_handler.excluded_schemes");
  // Shared with callers that need only the clear-on-exit keys. Calling it here means a caller of
  // this function must not register that group again on the same registry.
  browsing_data::prefs::RegisterBrowserUserPrefs(registry);
  // Content settings (with the embedder's provider keys when it installed
  // one) and the cookie controls.
  HostContentSettingsMap::RegisterProfilePrefs(registry);
  content_settings::CookieSettings::RegisterProfilePrefs(registry);

  // The embedder's keys come last, after every platform key.
  if (g_embedder) {
    // Last in this function only: when RegisterUserProfilePrefs is the caller, the keyed services
    // still add their keys afterwards, so the hook cannot rely on those.
    g_embedder->RegisterProfilePrefs(registry);
  }
}

}  // namespace redoze

// This is the full set for a real profile store. Calling redoze::RegisterProfilePrefs alone leaves
// out whatever the keyed-service factories declare.
void RegisterUserProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  redoze::RegisterProfilePrefs(registry);
  BrowserContextDependencyManager::GetInstance()
      ->RegisterProfilePrefsForServices(registry);
}

// With an embedder the two hooks run back to back, as there is no platform step between them; a
// platform step added later belongs between the two blocks to keep their promised order. Since
// this runs at every load, a hook must cope with keys it already cleared last time.
void MigrateObsoleteProfilePrefs(PrefService* profile_prefs,
                                 const base::FilePath& profile_path) {
  if (g_embedder) {
    g_embedder->MigrateObsoleteProfilePrefsFirst(profile_prefs);
  }
  // The platform keeps no obsolete profile keys of its own in this build.
  if (g_embedder) {
    g_embedder->MigrateObsoleteProfilePrefs(profile_prefs);
  }
}

void MigrateObsoleteLocalStatePrefs(PrefService* local_state) {
  // The platform keeps no obsolete local-state keys of its own in this build.
  if (g_embedder) {
    // Without an embedder this function leaves the store untouched.
    g_embedder->MigrateObsoleteLocalStatePrefs(local_state);
  }
}
