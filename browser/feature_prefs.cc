/*
 * Gathers the registration and migration of many features' preferences behind plain functions, so
 * that callers need not know each component. Functions taking a PrefRegistrySimple or a
 * local_state service deal with browser-wide state; those taking a PrefRegistrySyncable or
 * profile_prefs deal with one profile. Registration has to come before migration, because the
 * migrations read and clear keys through a service that must already know them. Old keys therefore
 * stay registered for as long as their migration exists.
 */
#include "browser/feature_prefs.h"
#include "browser/ui/webui/new_tab_page/new_tab_page_pref_names.h"
#include "browser/ui/tabs/tab_prefs.h"

#include "browser/gcm_driver/zelko_gcm_channel_status.h"
#include "browser/onboarding/onboarding_tab_helper.h"

#include "base/time/time.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/ui/omnibox/zelko_omnibox_client.h"
#include "browser/zelko_features.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_registry_simple.h"
#include "browser/misc_metrics/doh_metrics.h"
#include "browser/misc_metrics/vertical_tab_metrics.h"
#include "browser/p3a/zelko_window_tracker.h"
#include "components/misc_metrics/general_browser_usage.h"
#include "components/misc_metrics/menu_metrics.h"
#include "components/misc_metrics/page_metrics.h"
#include "components/misc_metrics/uptime_monitor.h"
#include "components/p3a/p3a_service.h"
#include "components/zelko_referrals/zelko_referrals_service.h"
#include "components/p3a/star_randomness_meta.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/ad_block_pref_service.h"
#include "components/decentralized_dns/core/utils.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/request_otr/browser/request_otr_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/browser/zelko_wallet_p3a.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "components/omnibox/browser/zelko_omnibox_prefs.h"
#include "components/zelko_search_conversion/p3a.h"
#include "components/zelko_search_conversion/utils.h"

void RegisterAdBlockLocalStatePrefs(PrefRegistrySimple* registry) {
  // The namespace is essential: without it the name would resolve to this very function, which
  // would call itself without end. The same holds for the other wrappers here that share a name
  // with the function they call.
  talvex_shields::RegisterAdBlockLocalStatePrefs(registry);
}

void RegisterStatsUpdaterLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref("zelko.stats.first_check_made", false);
  // Reporting is on unless something stores false. The other keys start at false, 0 or empty text,
  // which is what a reader gets before any check has been recorded.
  registry->RegisterBooleanPref("zelko.stats.reporting_enabled", true);
  registry->RegisterIntegerPref("zelko.stats.last_check_woy", 0);
  registry->RegisterIntegerPref("zelko.stats.last_check_month", 0);
  registry->RegisterStringPref("zelko.stats.last_check_ymd", "");
  registry->RegisterStringPref("zelko.stats.week_of_installation", "");
}

void RegisterSponsoredImagesLocalStatePrefs(PrefRegistrySimple* registry) {}

void RegisterReferralsLocalStatePrefs(PrefRegistrySimple* registry) {
  zelko_referrals::ZelkoReferralsService::RegisterLocalStatePrefs(registry);
}

void RegisterP3ALocalStatePrefs(PrefRegistrySimple* registry, bool first_run) {
  // first_run is passed through untouched, so the caller has to know it before local state is
  // registered.
  p3a::P3AService::RegisterLocalStatePrefs(registry, first_run);
}

void RegisterNtpCustomizeUsagePref(PrefRegistrySimple* registry) {
  // With -1 as the default, a reader can tell a stored 0 from a value that was never written.
  registry->RegisterIntegerPref("talvex.new_tab_page.customize_p3a_usage", -1);
}

void RegisterCoreP3AMetricsPrefs(PrefRegistrySimple* registry) {
  p3a::ZelkoWindowTracker::RegisterPrefs(registry);
}
void RegisterWhatsNewPrefs(PrefRegistrySimple* registry) {}
void RegisterOnboardingLocalStatePrefs(PrefRegistrySimple* registry) {
  onboarding::RegisterOnboardingLocalStatePrefs(registry);
}
void RegisterDecentralizedDnsLocalStatePrefs(PrefRegistrySimple* registry) {
  decentralized_dns::RegisterDecentralizedDnsLocalStatePrefs(registry);
}
void RegisterWalletUsageLocalStatePrefs(PrefRegistrySimple* registry) {}
void RegisterSearchConversionObsoletePrefs(PrefRegistrySimple* registry) {
  // Keeps the retired keys known to the service, so that MigrateSearchConversionPrefs can still
  // work on them.
  search_conversion::RegisterObsoleteSearchConversionLocalStatePrefs(registry);
}
void RegisterStatsUpdaterObsoletePrefs(PrefRegistrySimple* registry) {}
void RegisterP3AObsoleteRandomnessPrefs(PrefRegistrySimple* registry) {
  // The counterpart of MigrateP3ARandomnessPrefs, which needs these keys registered before it
  // runs.
  p3a::StarRandomnessMeta::RegisterLegacyServerInfoPrefs(registry);
}
void RegisterSearchConversionLocalStatePrefs(PrefRegistrySimple* registry) {
  search_conversion::p3a::RegisterSearchConversionLocalStatePrefs(registry);
}
void RegisterNtpAdsEventPrefs(PrefRegistrySimple* registry) {}

void RegisterWalletLocalStatePrefs(PrefRegistrySimple* registry) {
  // Three separate sets share one registry here, so a key added to one of them must not already be
  // in another.
  talvex_wallet::RegisterZelkoWalletP3ALocalStatePrefsForMigration(registry);
  talvex_wallet::RegisterKeyringServiceLocalStatePrefs(registry);
  talvex_wallet::RegisterZelkoWalletP3ALocalStatePrefs(registry);
}

void RegisterMenuMetricsPrefs(PrefRegistrySimple* registry) {
  misc_metrics::MenuMetrics::RegisterPrefs(registry);
}
void RegisterTabMetricsPrefs(PrefRegistrySimple* registry) {
  misc_metrics::VerticalTabMetrics::RegisterPrefs(registry);
}
void RegisterDohMetricsPrefs(PrefRegistrySimple* registry) {
  misc_metrics::DohMetrics::RegisterPrefs(registry);
}
void RegisterUptimeMetricsPrefs(PrefRegistrySimple* registry) {
  misc_metrics::UptimeMonitor::RegisterPrefs(registry);
}
void RegisterPageMetricsPrefs(PrefRegistrySimple* registry) {
  misc_metrics::PageMetrics::RegisterPrefs(registry);
}
void RegisterGeneralBrowserUsagePrefs(PrefRegistrySimple* registry) {
  misc_metrics::GeneralBrowserUsage::RegisterPrefs(registry);
}
void RegisterNewTabCountLocalStatePrefs(PrefRegistrySimple* registry) {}
void RegisterTalvexNtpAdsEventPrefs(PrefRegistrySimple* registry) {}

void RegisterWidevineOptInPref(PrefRegistrySimple* registry) {
  // Counts as not opted in until a choice is stored.
  registry->RegisterBooleanPref("talvex.widevine_opted_in", false);
}

void RegisterTalvexNtpBackgroundPrefs(user_prefs::PrefRegistrySyncable* registry) {}
void RegisterShieldsStatsProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  // Running totals of what the shields blocked; unsigned 64-bit counts kept
  // as decimal text.
  for (const char* key :
       {"zelko.stats.ads_blocked", "zelko.stats.trackers_blocked",
        "zelko.stats.javascript_blocked", "zelko.stats.https_upgrades",
        "zelko.stats.fingerprinting_blocked"}) {
    // The text form avoids the limit of an integer preference: 5000000000 does not fit in a signed
    // 32-bit integer but is kept as "5000000000". Code that touches these keys has to use the
    // 64-bit accessors, not the integer ones.
    registry->RegisterUint64Pref(key, 0);
  }
}
void RegisterGcmChannelStatusPrefs(user_prefs::PrefRegistrySyncable* registry) {
  // The older key is registered only so that MigrateGcmChannelStatusPref can read and clear it.
  registry->RegisterBooleanPref(gcm::kObsoleteGCMChannelStatus, false);
  registry->RegisterBooleanPref(gcm::kZelkoGCMChannelStatus, false);
}

void RegisterIpfsProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  // The default of false does not count as a stored value, which is how MigrateIpfsRedirectPrefs
  // tells an unmigrated profile from one where false was written.
  registry->RegisterBooleanPref("zelko.ipfs.auto_redirect_to_configured_gateway",
                                false);
  // This key and the next are the inputs of MigrateIpfsRedirectPrefs; dropping either registration
  // would break its reads.
  registry->RegisterBooleanPref("zelko.ipfs.auto_redirect_dnslink", false);
  registry->RegisterBooleanPref("zelko.ipfs.auto_redirect_gateway", false);
  registry->RegisterStringPref("zelko.ipfs.binary_path", "");
}

void RegisterPrivateNewTabPrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterBooleanPref(talvex_new_tab::kPrivateDisclaimerDismissedPref, false);
}

void RegisterNtpBackgroundPrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterBooleanPref("zelko.new_tab_page.show_background_image", true);
  // Separate from the switch above, so branded images can be turned off while ordinary backgrounds
  // stay on.
  registry->RegisterBooleanPref(
      "zelko.new_tab_page.show_branded_background_image", true);
}

void RegisterWalletProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  // The keyring and JSON-RPC services' own preferences (the networks and
  // the user's assets) come with their factories.
  talvex_wallet::RegisterWalletSettingsPrefs(registry);
  // Registered directly here, unlike its neighbours, and off until something turns it on.
  registry->RegisterBooleanPref(zelko::kWalletPrivateWindowsEnabled, false);
  talvex_wallet::RegisterZelkoWalletServiceProfilePrefs(registry);
  // Old wallet keys, registered for the sake of migration rather than for current use.
  talvex_wallet::RegisterZelkoWalletServiceProfilePrefsForMigration(registry);
}

void RegisterOmniboxProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  omnibox::RegisterZelkoOmniboxProfilePrefs(registry);
}
void RegisterSearchCountPrefs(user_prefs::PrefRegistrySyncable* registry) {
  ZelkoOmniboxClient::RegisterProfilePrefs(registry);
}

void RegisterTabsProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  // Has to run before MigrateTabsProfilePrefs, which looks its key up and does nothing if the key
  // is unknown.
  tabs::RegisterTabProfilePrefs(registry);
}

void RegisterSearchConversionProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  search_conversion::RegisterSearchConversionProfilePrefs(registry);
}
void RegisterNtpObsoletePrefs(user_prefs::PrefRegistrySyncable* registry) {}

// "talvex.wallet.account_metas_migrated" is the keyring service's own
// (RegisterKeyringServiceProfilePrefs), beside the layouts it migrates.
void RegisterTalvexWalletProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {}

void RegisterRequestOtrProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  request_otr::RegisterRequestOTRProfilePrefs(registry);
}

void RegisterBookmarkButtonPrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterBooleanPref("zelko.bookmarks.show_all_bookmarks_button", true);
}
void RegisterTalvexAuthProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {}

void MigrateGcmChannelStatusPref(PrefService* profile_prefs) {
  // A choice stored under the platform's older key becomes the product's.
  const PrefService::Preference* old = profile_prefs->FindPreference(gcm::kObsoleteGCMChannelStatus);
  // Only a stored boolean is carried over. If true was stored under the old key, the new key
  // becomes true; if nothing was stored, the new key keeps whatever it has.
  if (old && !old->IsDefaultValue() && old->GetValue()->is_bool()) {
    profile_prefs->SetBoolean(gcm::kZelkoGCMChannelStatus, old->GetValue()->GetBool());
  }
  // Cleared in either case, so the next run sees the default and cannot overwrite a choice made
  // since under the new key.
  profile_prefs->ClearPref(gcm::kObsoleteGCMChannelStatus);
}
void MigrateNewTabPagePrefs(PrefService* profile_prefs) {}
void MigrateObsoleteWalletProfilePrefs(PrefService* profile_prefs) {
  talvex_wallet::MigrateObsoleteWalletProfilePrefs(profile_prefs);
}
void MigrateNtpBackgroundPrefs(PrefService* profile_prefs) {}

void MigrateTabsProfilePrefs(PrefService* profile_prefs) {
  constexpr char kShowScrollbar[] = "zelko.tabs.vertical_tabs_show_scrollbar";
  const PrefService::Preference* pref = profile_prefs->FindPreference(kShowScrollbar);
  // Acts only while nothing has been stored, so a user's explicit false survives. Once true is
  // written the value no longer counts as default: later runs skip it, and turning the feature off
  // afterwards leaves the stored true in place.
  if (pref && pref->IsDefaultValue() &&
      base::FeatureList::IsEnabled(zelko::features::kZelkoVerticalTabScrollBar)) {
    profile_prefs->SetBoolean(kShowScrollbar, true);
  }
}

void MigrateIpfsRedirectPrefs(PrefService* profile_prefs) {
  constexpr char kNew[] = "zelko.ipfs.auto_redirect_to_configured_gateway";
  constexpr char kDnslink[] = "zelko.ipfs.auto_redirect_dnslink";
  constexpr char kGateway[] = "zelko.ipfs.auto_redirect_gateway";
  // A stored value, even false, means the migration has run or a choice was made; the old keys are
  // then not consulted.
  if (profile_prefs->HasPrefPath(kNew)) {
    return;
  }
  // The single new switch is on only if both old ones were: true and true give true, true and
  // false give false. The result is written even when false, because its presence is what stops
  // the next run at the check above.
  profile_prefs->SetBoolean(kNew, profile_prefs->GetBoolean(kDnslink) &&
                                      profile_prefs->GetBoolean(kGateway));
  // Clearing must follow the reads above; done earlier, both reads would return the default false
  // and the user's choice would be lost.
  profile_prefs->ClearPref(kDnslink);
  profile_prefs->ClearPref(kGateway);
}

void MigrateDecentralizedDnsPrefs(PrefService* local_state) {
  // Works on browser-wide state, so it runs against local state and not once for each profile.
  decentralized_dns::MigrateObsoleteDecentralizedDnsLocalStatePrefs(local_state);
}
void MigrateSearchConversionPrefs(PrefService* local_state) {
  search_conversion::MigrateObsoleteSearchConversionLocalStatePrefs(local_state);
}
void MigrateStatsUpdaterPrefs(PrefService* local_state) {}
void MigrateP3ARandomnessPrefs(PrefService* local_state) {
  // Takes a reference, so local_state must not be null.
  p3a::StarRandomnessMeta::MigrateLegacyServerInfoPrefs(*local_state);
}
