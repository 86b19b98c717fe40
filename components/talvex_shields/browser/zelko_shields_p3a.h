// Privacy-preserving usage statistics of the shield settings: how far a
// user has gone with the shields, the global ad and fingerprinting levels,
// and how many sites are set above or below them. The small state behind
// them lives in preferences; everything here is stateless and runs on the
// UI sequence. Null preferences mean "nothing to record".
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_ZELKO_SHIELDS_P3A_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_ZELKO_SHIELDS_P3A_H_

#include <optional>
#include <string_view>

#include "components/talvex_shields/browser/zelko_shields_util.h"

class HostContentSettingsMap;
class PrefRegistrySimple;
class PrefService;

namespace zelko_shields {

// Local state.
inline constexpr char kUsageStatusPrefName[] = "zelko_shields.p3a_usage";
// Profile.
inline constexpr char kFirstReportedPrefName[] =
    "zelko_shields.p3a_first_reported_v2";
inline constexpr char kAdsAllowDomainCountPrefName[] =
    "zelko_shields.p3a_ads_allow_domain_count";
inline constexpr char kAdsStandardDomainCountPrefName[] =
    "zelko_shields.p3a_ads_standard_domain_count";
inline constexpr char kAdsStrictDomainCountPrefName[] =
    "zelko_shields.p3a_ads_strict_domain_count";
inline constexpr char kFPAllowDomainCountPrefName[] =
    "zelko_shields.p3a_fp_allow_domain_count";
inline constexpr char kFPStandardDomainCountPrefName[] =
    "zelko_shields.p3a_fp_standard_domain_count";
inline constexpr char kFPStrictDomainCountPrefName[] =
    "zelko_shields.p3a_fp_strict_domain_count";

inline constexpr char kUsageStatusHistogramName[] = "Zelko.Shields.UsageStatus";
inline constexpr char kAdBlockSettingHistogramName[] =
    "Zelko.Shields.AdBlockSetting";
inline constexpr char kFingerprintBlockSettingHistogramName[] =
    "Zelko.Shields.FingerprintBlockSetting";
inline constexpr char kDomainAdsSettingsAboveHistogramName[] =
    "Zelko.Shields.DomainAdsSettingsAboveGlobal";
inline constexpr char kDomainAdsSettingsBelowHistogramName[] =
    "Zelko.Shields.DomainAdsSettingsBelowGlobal";
inline constexpr char kDomainFPSettingsAboveHistogramName[] =
    "Zelko.Shields.DomainFingerprintSettingsAboveGlobal";
inline constexpr char kDomainFPSettingsBelowHistogramName[] =
    "Zelko.Shields.DomainFingerprintSettingsBelowGlobal";

// The samples of "Zelko.Shields.UsageStatus".
enum class ShieldsUsageStatus {
  kStarted = 0,
  kShieldsSwitched = 2,
  kSettingChanged = 3,
};

void RegisterShieldsP3ALocalStatePrefs(PrefRegistrySimple* registry);
void RegisterShieldsP3AProfilePrefs(PrefRegistrySimple* registry);

// Records `value` to the histogram once per installation and only upwards:
// nothing when the preference already holds `value` or more.
void RecordShieldsUsageStatus(int value,
                              std::string_view histogram_name,
                              std::string_view pref_name,
                              PrefService* local_state);
// The same, with "Zelko.Shields.UsageStatus" and "zelko_shields.p3a_usage".
void RecordShieldsUsageStatus(ShieldsUsageStatus status,
                              PrefService* local_state);

// A site moved from `previous` (none when it had no level of its own) to
// `new_level`: the counters follow, then the counts are recorded.
void RecordShieldsDomainSettingChange(PrefService* profile_prefs,
                                      bool is_fingerprinting,
                                      ControlType global_level,
                                      std::optional<ControlType> previous,
                                      ControlType new_level);

// Records how many sites are set above and below `global_level`.
void RecordDomainSettingCounts(PrefService* profile_prefs,
                               bool is_fingerprinting,
                               ControlType global_level);

// The first report of a profile: the global levels and the counters filled
// from the existing per-site rules. Runs once per profile.
void RecordInitialShieldsSettings(PrefService* profile_prefs,
                                  HostContentSettingsMap* map);

// The bucket of a site count: 0, 1-5, 6-10, 11-20, 21-30, more.
int SiteCountBucket(int count);

}  // namespace zelko_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_ZELKO_SHIELDS_P3A_H_
