/*
 * Cleans up and reconciles preferences when a store is loaded or a profile starts. The migration
 * functions clear obsolete keys or hand them to helpers, and must give the same result when
 * repeated. The profile steps then report metrics, replace the cookie-controls default and keep
 * the strict HTTPS choice in one place, either the shields setting or the platform's preference.
 */
#include "browser/zelko_prefs_migrations.h"

#include "base/metrics/histogram_functions.h"
#include "base/values.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "browser/feature_prefs.h"
#include "redoze/browser/profiles/profile.h"
#include "browser/zelko_local_state_prefs.h"
#include "browser/zelko_features.h"
#include "components/talvex_shields/browser/features.h"
#include "browser/zelko_profile_prefs.h"
#include "components/prefs/pref_registry.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/zelko_shields_p3a.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "url/gurl.h"

namespace zelko {
namespace {

// The platform's cookie-controls mode that blocks cross-site cookies in all
// windows.
constexpr int kCookieControlsBlockThirdParty = 1;

}  // namespace

void MigrateObsoleteProfilePrefsFirst(PrefService* profile_prefs) {
  MigrateGcmChannelStatusPref(profile_prefs);
}

void MigrateObsoleteProfilePrefs(PrefService* prefs) {
  MigrateNewTabPagePrefs(prefs);
  prefs->ClearPref(kDefaultBrowserLaunchingCount);
  prefs->ClearPref("zelko.dont_ask_enable_web_discovery");
  prefs->ClearPref("zelko.zelko_search_visit_count");
  MigrateObsoleteWalletProfilePrefs(prefs);
  prefs->ClearPref("zelko.today.intro_dismissed");
  // Network prediction stays off: a stored choice goes at every load.
  prefs->ClearPref(prefs::kNetworkPredictionOptions);
  MigrateNtpBackgroundPrefs(prefs);
  for (const char* key : kObsoleteNewTabWidgetKeys) {
    prefs->ClearPref(key);
  }
  // The flag has to be read before it is cleared below. The alignment goes only when the flag is
  // true; on the next load the flag reads its default, false, so an alignment stored since then is
  // kept.
  if (prefs->GetBoolean(kSidebarAlignmentChangedForVerticalTabs)) {
    prefs->ClearPref(prefs::kSidePanelHorizontalAlignment);
  }
  prefs->ClearPref(kSidebarAlignmentChangedForVerticalTabs);
  MigrateTabsProfilePrefs(prefs);
}

void MigrateObsoleteLocalStatePrefs(PrefService* local_state) {
  MigrateDecentralizedDnsPrefs(local_state);
  local_state->ClearPref(kDefaultBrowserPromptEnabled);
  local_state->ClearPref(kDailyUptimes);
  MigrateSearchConversionPrefs(local_state);
  MigrateStatsUpdaterPrefs(local_state);
  MigrateP3ARandomnessPrefs(local_state);
}

void RecordProfileStartMetrics(Profile* profile) {
  constexpr char kShowBackground[] = "zelko.new_tab_page.show_background_image";
  constexpr char kShowBranded[] =
      "zelko.new_tab_page.show_branded_background_image";
  PrefService* prefs = profile->GetPrefs();
  // If either key is undeclared, the function ends here and the shields report is skipped as well.
  if (!prefs->FindPreference(kShowBackground) ||
      !prefs->FindPreference(kShowBranded)) {
    return;
  }
  // Both switches must be on: background true with branded false records false.
  bool enabled = prefs->GetBoolean(kShowBackground);
  if (enabled) {
    enabled = prefs->GetBoolean(kShowBranded);
  }
  base::UmaHistogramBoolean("Zelko.NTP.SponsoredImagesEnabled", enabled);
  if (profile->IsRegularProfile()) {
    zelko_shields::RecordInitialShieldsSettings(
        prefs, HostContentSettingsMapFactory::GetForProfile(profile));
  }
}

void ApplyCookieControlsDefault(Profile* profile) {
  // Only the default changes, so a mode stored in the profile still takes precedence.
  profile->GetPrefs()->registry()->SetDefaultPrefValue(
      prefs::kCookieControlsMode, base::Value(kCookieControlsBlockThirdParty));
}

void ReconcileHttpsOnlyMode(Profile* profile) {
  PrefService* prefs = profile->GetPrefs();
  HostContentSettingsMap* map =
      HostContentSettingsMapFactory::GetForProfile(profile);
  // Without a map the choice cannot be moved, so the platform's preference stays as it is.
  if (!map) {
    return;
  }
  // The empty URL stands for the default of all sites.
  const GURL all_sites;
  if (base::FeatureList::IsEnabled(zelko_shields::features::kHttpsByDefault)) {
    // The shields' strict upgrading takes over the platform's HTTPS-only
    // mode.
    if (prefs->GetBoolean(prefs::kHttpsOnlyModeEnabled)) {
      // The strict choice is stored in the shields before the platform's mode is switched off. A
      // second run finds the mode false and changes nothing.
      zelko_shields::SetHttpsUpgradeControlType(map, zelko_shields::BLOCK,
                                                all_sites);
      prefs->SetBoolean(prefs::kHttpsOnlyModeEnabled, false);
    }
    return;
  }
  // Without HTTPS by default the platform's mode carries the strict choice.
  if (zelko_shields::GetHttpsUpgradeControlType(map, all_sites) ==
      zelko_shields::BLOCK) {
    // This is the reverse move: BLOCK becomes mode true plus BLOCK_THIRD_PARTY. The next run no
    // longer finds BLOCK and stops, and if the feature is enabled later, the branch above turns
    // the mode back into BLOCK.
    prefs->SetBoolean(prefs::kHttpsOnlyModeEnabled, true);
    zelko_shields::SetHttpsUpgradeControlType(
        map, zelko_shields::BLOCK_THIRD_PARTY, all_sites);
  }
}

}  // namespace zelko
