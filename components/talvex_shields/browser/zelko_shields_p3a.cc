/*
 * Turns shield settings into bucketed histogram samples, backed by per-level site counters in the
 * profile preferences. RecordInitialShieldsSettings fills the counters once from the existing
 * rules, and RecordShieldsDomainSettingChange then moves them one site at a time. Both call
 * RecordDomainSettingCounts, which sums the counters on either side of the global level and
 * reports the buckets. Usage status is separate: it keeps the highest value reported so far in
 * local state. The preferences have to be registered first, or the recording functions return
 * without effect.
 */
#include "components/talvex_shields/browser/zelko_shields_p3a.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "url/gurl.h"

namespace zelko_shields {

namespace {

// Least to most protective.
constexpr ControlType kAdsOrder[] = {ALLOW, BLOCK_THIRD_PARTY, BLOCK};
// The position in the array is the ranking: what follows the global level counts as above it, what
// precedes it as below. The middle step is DEFAULT here but BLOCK_THIRD_PARTY for ads. A level
// added to either array also needs a counter in CounterPrefName, or its sites are left out of the
// sums.
constexpr ControlType kFPOrder[] = {ALLOW, DEFAULT, BLOCK};

// The counter of a level; null for a level without one.
const char* CounterPrefName(bool is_fingerprinting, ControlType level) {
  // DEFAULT has a counter only for fingerprinting and BLOCK_THIRD_PARTY only for ads. Callers skip
  // a null name and touch no preference.
  if (is_fingerprinting) {
    switch (level) {
      case ALLOW:
        return kFPAllowDomainCountPrefName;
      case DEFAULT:
        return kFPStandardDomainCountPrefName;
      case BLOCK:
        return kFPStrictDomainCountPrefName;
      case BLOCK_THIRD_PARTY:
        return nullptr;
    }
    return nullptr;
  }
  switch (level) {
    case ALLOW:
      return kAdsAllowDomainCountPrefName;
    case BLOCK_THIRD_PARTY:
      return kAdsStandardDomainCountPrefName;
    case BLOCK:
      return kAdsStrictDomainCountPrefName;
    case DEFAULT:
      return nullptr;
  }
  return nullptr;
}

// Both middle levels share sample 1, so ads and fingerprinting report on the same scale of 0 to 2,
// which fits the exclusive maximum of 3 passed with these samples.
int LevelSample(ControlType level) {
  switch (level) {
    case ALLOW:
      return 0;
    case BLOCK_THIRD_PARTY:
    case DEFAULT:
      return 1;
    case BLOCK:
      return 2;
  }
  return 1;
}

// Adds `delta` to a level's counter (unclamped); returns the new value.
std::optional<int> AdjustDomainSettingCount(PrefService* profile_prefs,
                                            bool is_fingerprinting,
                                            ControlType level,
                                            int delta) {
  const char* pref_name = CounterPrefName(is_fingerprinting, level);
  if (!pref_name) {
    return std::nullopt;
  }
  // A counter at 0 with a delta of -1 is stored as -1; only the sum in
  // CountDomainsRelativeToGlobal is clamped.
  int value = profile_prefs->GetInteger(pref_name) + delta;
  profile_prefs->SetInteger(pref_name, value);
  return value;
}

// Sums the counters strictly above or strictly below the global level; sites set to exactly that
// level count in neither. With ads counters allow 2, standard 5 and strict 3 and a global
// BLOCK_THIRD_PARTY, above starts after the middle step and gives 3, while below stops before it
// and gives 2.
int CountDomainsRelativeToGlobal(PrefService* profile_prefs,
                                 bool is_fingerprinting,
                                 ControlType global_level,
                                 bool above) {
  const ControlType* begin = is_fingerprinting ? std::begin(kFPOrder)
                                               : std::begin(kAdsOrder);
  const ControlType* end =
      is_fingerprinting ? std::end(kFPOrder) : std::end(kAdsOrder);
  const ControlType* global = std::find(begin, end, global_level);
  // A global level outside this order, such as DEFAULT for ads, has nothing above or below it.
  if (global == end) {
    return 0;
  }
  int sum = 0;
  for (const ControlType* level = above ? global + 1 : begin;
       level != (above ? end : global); ++level) {
    if (const char* pref_name = CounterPrefName(is_fingerprinting, *level)) {
      sum += profile_prefs->GetInteger(pref_name);
    }
  }
  // A negative counter still offsets a positive one, so -1 and 3 give 2; only a negative total
  // becomes 0.
  return std::max(sum, 0);
}

// Preferences that were not registered count as "nowhere to record".
bool HasCounterPrefs(PrefService* profile_prefs) {
  // One lookup stands for the six counters too, because RegisterShieldsP3AProfilePrefs registers
  // them together. Callers use the counters without checking again, so the registrations must stay
  // together.
  return profile_prefs && profile_prefs->FindPreference(kFirstReportedPrefName);
}

}  // namespace

void RegisterShieldsP3ALocalStatePrefs(PrefRegistrySimple* registry) {
  // -1 lies below every status value, so even kStarted, which is 0, passes the upward check the
  // first time.
  registry->RegisterIntegerPref(kUsageStatusPrefName, -1);
}

void RegisterShieldsP3AProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(kFirstReportedPrefName, false);
  for (const char* name :
       {kAdsAllowDomainCountPrefName, kAdsStandardDomainCountPrefName,
        kAdsStrictDomainCountPrefName, kFPAllowDomainCountPrefName,
        kFPStandardDomainCountPrefName, kFPStrictDomainCountPrefName}) {
    registry->RegisterIntegerPref(name, 0);
  }
}

// Each bound is the inclusive top of its bucket and the first one that fits wins: 7 exceeds 0 and
// 5 but not 10 and gives 2, while 31 exceeds them all and gives 5. Negative counts give 0. The
// exclusive maximum of 6 in RecordDomainSettingCounts has to follow if a bound is added.
int SiteCountBucket(int count) {
  constexpr int kBounds[] = {0, 5, 10, 20, 30};
  for (size_t i = 0; i < std::size(kBounds); ++i) {
    if (count <= kBounds[i]) {
      return static_cast<int>(i);
    }
  }
  return static_cast<int>(std::size(kBounds));
}

void RecordShieldsUsageStatus(int value,
                              std::string_view histogram_name,
                              std::string_view pref_name,
                              PrefService* local_state) {
  // 1. Nowhere to keep the state.
  if (!local_state || !local_state->FindPreference(pref_name)) {
    return;
  }
  // 2. Only upwards, each value once.
  if (local_state->GetInteger(pref_name) >= value) {
    return;
  }
  // 3. Report and remember.
  base::UmaHistogramExactLinear(std::string(histogram_name), value, 4);
  local_state->SetInteger(pref_name, value);
}

void RecordShieldsUsageStatus(ShieldsUsageStatus status,
                              PrefService* local_state) {
  RecordShieldsUsageStatus(static_cast<int>(status), kUsageStatusHistogramName,
                           kUsageStatusPrefName, local_state);
}

void RecordDomainSettingCounts(PrefService* profile_prefs,
                               bool is_fingerprinting,
                               ControlType global_level) {
  if (!HasCounterPrefs(profile_prefs)) {
    return;
  }
  // Reads only the stored counters, so a site's change must be written to them before this runs. A
  // new global level shifts the result without touching any counter.
  int above = CountDomainsRelativeToGlobal(profile_prefs, is_fingerprinting,
                                           global_level, /*above=*/true);
  int below = CountDomainsRelativeToGlobal(profile_prefs, is_fingerprinting,
                                           global_level, /*above=*/false);
  VLOG(1) << "ZelkoShieldsP3A: Recording counts: is_fp=" << is_fingerprinting
          << " above=" << above << " below=" << below;
  // The name is chosen at run time, which the function form allows; the UMA macros cache one
  // histogram per call site.
  base::UmaHistogramExactLinear(is_fingerprinting
                                    ? kDomainFPSettingsAboveHistogramName
                                    : kDomainAdsSettingsAboveHistogramName,
                                SiteCountBucket(above), 6);
  base::UmaHistogramExactLinear(is_fingerprinting
                                    ? kDomainFPSettingsBelowHistogramName
                                    : kDomainAdsSettingsBelowHistogramName,
                                SiteCountBucket(below), 6);
}

void RecordShieldsDomainSettingChange(PrefService* profile_prefs,
                                      bool is_fingerprinting,
                                      ControlType global_level,
                                      std::optional<ControlType> previous,
                                      ControlType new_level) {
  if (!HasCounterPrefs(profile_prefs)) {
    return;
  }
  // Without a previous level there is no counter to take the site out of. If both levels are
  // equal, the -1 and +1 cancel out.
  if (previous) {
    if (std::optional<int> count = AdjustDomainSettingCount(
            profile_prefs, is_fingerprinting, *previous, -1)) {
      VLOG(1) << "ZelkoShieldsP3A: Decreasing prev setting count: prev_setting="
              << *previous << " is_fp=" << is_fingerprinting
              << " count=" << *count;
    }
  }
  if (std::optional<int> count = AdjustDomainSettingCount(
          profile_prefs, is_fingerprinting, new_level, +1)) {
    VLOG(1) << "ZelkoShieldsP3A: Increasing new setting count: new_setting="
            << new_level << " is_fp=" << is_fingerprinting
            << " count=" << *count;
  }
  // Example for ads under a global BLOCK_THIRD_PARTY: the only counted site goes from ALLOW to
  // BLOCK, so allow drops from 1 to 0 and strict rises from 0 to 1. Above then reports bucket 1
  // and below bucket 0.
  RecordDomainSettingCounts(profile_prefs, is_fingerprinting, global_level);
}

void RecordInitialShieldsSettings(PrefService* profile_prefs,
                                  HostContentSettingsMap* map) {
  // 1. Once per profile.
  if (!HasCounterPrefs(profile_prefs) || !map ||
      profile_prefs->GetBoolean(kFirstReportedPrefName)) {
    return;
  }
  VLOG(1) << "ZelkoShieldsP3A: Starting initial report for profile";

  // 2. The global levels.
  ControlType ads_level = GetCosmeticFilteringControlType(map, GURL());
  ControlType fp_level = GetFingerprintingControlType(map, GURL());
  base::UmaHistogramExactLinear(kAdBlockSettingHistogramName,
                                LevelSample(ads_level), 3);
  base::UmaHistogramExactLinear(kFingerprintBlockSettingHistogramName,
                                LevelSample(fp_level), 3);

  // 3. The sites with levels of their own.
  content_settings::SettingCounts fp_counts = CountFingerprintingRules(map);
  content_settings::SettingCounts ad_counts = CountCosmeticFilteringRules(map);
  VLOG(1) << "ZelkoShieldsP3A: Domain FP counts: allow=" << fp_counts.allow
          << " standard=" << fp_counts.standard
          << " agg=" << fp_counts.aggressive;
  VLOG(1) << "ZelkoShieldsP3A: Domain Ad counts: allow=" << ad_counts.allow
          << " standard=" << ad_counts.standard
          << " agg=" << ad_counts.aggressive;

  // 4. Into the counters.
  auto add = [profile_prefs](const char* pref_name, uint32_t count) {
    // Adds to the stored value instead of replacing it, so a second run would count the rules
    // twice; the flag set in step 6 and tested in step 1 prevents that.
    profile_prefs->SetInteger(pref_name, profile_prefs->GetInteger(pref_name) +
                                             static_cast<int>(count));
  };
  add(kFPAllowDomainCountPrefName, fp_counts.allow);
  add(kFPStandardDomainCountPrefName, fp_counts.standard);
  add(kFPStrictDomainCountPrefName, fp_counts.aggressive);
  add(kAdsAllowDomainCountPrefName, ad_counts.allow);
  add(kAdsStandardDomainCountPrefName, ad_counts.standard);
  add(kAdsStrictDomainCountPrefName, ad_counts.aggressive);

  // 5. The counts relative to the global levels.
  RecordDomainSettingCounts(profile_prefs, /*is_fingerprinting=*/false,
                            ads_level);
  RecordDomainSettingCounts(profile_prefs, /*is_fingerprinting=*/true,
                            fp_level);

  // 6. Done for this profile.
  profile_prefs->SetBoolean(kFirstReportedPrefName, true);
}

}  // namespace zelko_shields
