// The preference registrations and migrations of the features that keep
// state, as start-up calls them. Each declares the keys its feature is known
// by so far; the feature's own component takes its function over when it
// lands and adds the rest of its keys.
#ifndef BROWSER_FEATURE_PREFS_H_
#define BROWSER_FEATURE_PREFS_H_

// Splits preference work by store and by phase. Registration functions receive a registry:
// PrefRegistrySimple for local state, PrefRegistrySyncable for a profile. Migration functions
// receive the finished PrefService over such a store. Registration has to come first, because a
// PrefService can't read or write a key its registry does not hold, and that includes the old key
// a migration moves from. The three classes appear here just as pointers, so forward declarations
// are enough and callers include the real headers.
class PrefRegistrySimple;
class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

// Local state.
void RegisterAdBlockLocalStatePrefs(PrefRegistrySimple* registry);
// A registry takes a key once; registering it again fails a check. Functions called on the same
// registry must therefore declare separate keys, and a key that moves to another function has to
// leave the old one in the same change.
void RegisterStatsUpdaterLocalStatePrefs(PrefRegistrySimple* registry);
void RegisterSponsoredImagesLocalStatePrefs(PrefRegistrySimple* registry);
void RegisterReferralsLocalStatePrefs(PrefRegistrySimple* registry);
// Takes first_run besides the registry, so the caller has to know the answer before local state is
// registered.
void RegisterP3ALocalStatePrefs(PrefRegistrySimple* registry, bool first_run);
void RegisterNtpCustomizeUsagePref(PrefRegistrySimple* registry);
void RegisterCoreP3AMetricsPrefs(PrefRegistrySimple* registry);
void RegisterWhatsNewPrefs(PrefRegistrySimple* registry);
void RegisterOnboardingLocalStatePrefs(PrefRegistrySimple* registry);
void RegisterDecentralizedDnsLocalStatePrefs(PrefRegistrySimple* registry);
void RegisterWalletUsageLocalStatePrefs(PrefRegistrySimple* registry);
// An obsolete key must stay registered for as long as a migration reads it: dropping it earlier
// would make that read hit an unregistered preference.
void RegisterSearchConversionObsoletePrefs(PrefRegistrySimple* registry);
void RegisterStatsUpdaterObsoletePrefs(PrefRegistrySimple* registry);
void RegisterP3AObsoleteRandomnessPrefs(PrefRegistrySimple* registry);
void RegisterSearchConversionLocalStatePrefs(PrefRegistrySimple* registry);
void RegisterNtpAdsEventPrefs(PrefRegistrySimple* registry);
void RegisterWalletLocalStatePrefs(PrefRegistrySimple* registry);
void RegisterMenuMetricsPrefs(PrefRegistrySimple* registry);
void RegisterTabMetricsPrefs(PrefRegistrySimple* registry);
void RegisterDohMetricsPrefs(PrefRegistrySimple* registry);
void RegisterUptimeMetricsPrefs(PrefRegistrySimple* registry);
void RegisterPageMetricsPrefs(PrefRegistrySimple* registry);
void RegisterGeneralBrowserUsagePrefs(PrefRegistrySimple* registry);
void RegisterNewTabCountLocalStatePrefs(PrefRegistrySimple* registry);
void RegisterTalvexNtpAdsEventPrefs(PrefRegistrySimple* registry);
// Declared in local state and in every profile.
void RegisterWidevineOptInPref(PrefRegistrySimple* registry);

// Profiles.
void RegisterTalvexNtpBackgroundPrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterShieldsStatsProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterGcmChannelStatusPrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterIpfsProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterPrivateNewTabPrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterNtpBackgroundPrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterWalletProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterOmniboxProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterSearchCountPrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterTabsProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterSearchConversionProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry);
// Obsolete keys of a profile, unlike the obsolete-key functions above, which take local state's
// registry.
void RegisterNtpObsoletePrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterTalvexWalletProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterRequestOtrProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterBookmarkButtonPrefs(user_prefs::PrefRegistrySyncable* registry);
void RegisterTalvexAuthProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

// Migrations.
void MigrateGcmChannelStatusPref(PrefService* profile_prefs);
void MigrateNewTabPagePrefs(PrefService* profile_prefs);
void MigrateObsoleteWalletProfilePrefs(PrefService* profile_prefs);
void MigrateNtpBackgroundPrefs(PrefService* profile_prefs);
void MigrateTabsProfilePrefs(PrefService* profile_prefs);
void MigrateIpfsRedirectPrefs(PrefService* profile_prefs);
// From here on the argument is local state, not a profile. Both are PrefService pointers, so the
// compiler does not catch a swapped argument.
void MigrateDecentralizedDnsPrefs(PrefService* local_state);
void MigrateSearchConversionPrefs(PrefService* local_state);
void MigrateStatsUpdaterPrefs(PrefService* local_state);
void MigrateP3ARandomnessPrefs(PrefService* local_state);

#endif  // BROWSER_FEATURE_PREFS_H_
