#include "browser/zelko_local_state_prefs.h"

#include "components/talvex_safe_browsing/content/browser/triggers/trigger_throttler.h"
#include "browser/ui/whats_new/whats_new_util.h"

#include "base/values.h"
#include "redoze/browser/common/channel_info.h"
#include "redoze/browser/common/pref_names.h"
#include "browser/feature_prefs.h"
#include "redoze/browser/first_run/first_run.h"
#include "components/l10n/common/locale_util.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/talvex_shields/browser/zelko_shields_p3a.h"
#include "components/zelko_component_updater/zelko_component_updater_service_factory.h"

namespace zelko {

void RegisterZelkoLocalStatePrefs(PrefRegistrySimple* registry) {
  RegisterAdBlockLocalStatePrefs(registry);
  zelko_component_updater::RegisterComponentUpdaterLocalStatePrefs(registry);
  RegisterStatsUpdaterLocalStatePrefs(registry);
  RegisterSponsoredImagesLocalStatePrefs(registry);
  RegisterReferralsLocalStatePrefs(registry);
  zelko_l10n::RegisterCountryCodePref(registry);
  whats_new::RegisterWhatsNewLocalStatePrefs(registry);

  // Quitting with the keyboard asks for nothing.
  registry->SetDefaultPrefValue(prefs::kConfirmToQuitEnabled, base::Value(false));

  // Usage statistics are on by default only for the pre-release channels.
  const version_info::Channel channel =
      durezevi::GetChannelByName(durezevi::GetChannelName());
  const bool pre_release = channel == version_info::Channel::CANARY ||
                           channel == version_info::Channel::DEV ||
                           channel == version_info::Channel::BETA;
  registry->SetDefaultPrefValue(prefs::kMetricsReportingEnabled,
                                base::Value(pre_release));

  RegisterP3ALocalStatePrefs(registry, first_run::IsFirstRun());
  zelko_shields::RegisterShieldsP3ALocalStatePrefs(registry);
  RegisterNtpCustomizeUsagePref(registry);
  RegisterCoreP3AMetricsPrefs(registry);
  registry->RegisterIntegerPref(kDarkMode, 0);
  RegisterWhatsNewPrefs(registry);
  RegisterOnboardingLocalStatePrefs(registry);
  registry->RegisterBooleanPref(kTargetUserForSidebarEnabledTest, false);
  registry->RegisterBooleanPref(kDontAskForCrashReporting, false);
  RegisterDecentralizedDnsLocalStatePrefs(registry);
  // Obsolete: declared so that the migration can remove stored values.
  registry->RegisterBooleanPref(kDefaultBrowserPromptEnabled, true);
  registry->RegisterListPref(kDailyUptimes);
  RegisterWalletUsageLocalStatePrefs(registry);
  RegisterSearchConversionObsoletePrefs(registry);
  RegisterStatsUpdaterObsoletePrefs(registry);
  RegisterP3AObsoleteRandomnessPrefs(registry);
  RegisterSearchConversionLocalStatePrefs(registry);
  registry->RegisterStringPref(kVpnDnsConfig, "");
  RegisterNtpAdsEventPrefs(registry);
  RegisterWalletLocalStatePrefs(registry);
  RegisterMenuMetricsPrefs(registry);
  RegisterTabMetricsPrefs(registry);
  RegisterDohMetricsPrefs(registry);
  RegisterUptimeMetricsPrefs(registry);
  RegisterPageMetricsPrefs(registry);
  RegisterGeneralBrowserUsagePrefs(registry);
}

void RegisterTalvexLocalStatePrefs(PrefRegistrySimple* registry) {
  RegisterZelkoLocalStatePrefs(registry);
  RegisterNewTabCountLocalStatePrefs(registry);
  RegisterTalvexNtpAdsEventPrefs(registry);
  RegisterWidevineOptInPref(registry);
  talvex_safe_browsing::TriggerThrottler::RegisterLocalStatePrefs(registry);
}

}  // namespace zelko
