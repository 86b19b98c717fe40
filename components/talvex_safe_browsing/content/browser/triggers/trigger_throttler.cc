/*
 * Answers whether a trigger type may fire now and records the fires of limited types. Callers ask
 * MayFire first and call RecordFire when the trigger is used; neither calls the other. Fire times
 * are held in events_, oldest first, loaded from local state at construction and written back
 * after each recorded fire.
 */
#include "components/talvex_safe_browsing/content/browser/triggers/trigger_throttler.h"

#include <string>

#include "base/metrics/field_trial_params.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/default_clock.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace talvex_safe_browsing {

BASE_FEATURE(kTalvexSafeBrowsingSuspiciousSiteTriggerQuota,
             "TalvexSafeBrowsingSuspiciousSiteTriggerQuota",
             base::FEATURE_ENABLED_BY_DEFAULT);

namespace {

constexpr base::TimeDelta kWindow = base::Hours(24);

// The numbers are TriggerType values and also the keys of the stored dictionary, so renumbering
// the enum would misread saved times. Types 6 and 7 are in neither this list nor the next and so
// may not fire.
bool IsUnlimitedType(int32_t type) {
  return type == 1 || type == 3 || type == 5 || type == 8;
}

bool IsQuotaType(int32_t type) {
  return type == 2 || type == 4;
}

double ToSeconds(base::Time time) {
  return time.is_null() ? 0 : time.InSecondsFSinceUnixEpoch();
}

// Inverse of ToSeconds: zero stands for the null time in both directions.
base::Time FromSeconds(double seconds) {
  return seconds == 0 ? base::Time() : base::Time::FromSecondsSinceUnixEpoch(seconds);
}

}  // namespace

// static
void TriggerThrottler::RegisterLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterDictionaryPref(kTriggerEventTimestampsPref);
}

TriggerThrottler::TriggerThrottler(PrefService* local_state, base::Clock* clock)
    : local_state_(local_state), clock_(clock) {
  // The field trial may replace the default of 5. Zero or a negative number adds no entry, so
  // QuotaOf finds nothing and the type may not fire; here -1 does not mean unlimited.
  const int suspicious_site_quota = base::GetFieldTrialParamByFeatureAsInt(
      kTalvexSafeBrowsingSuspiciousSiteTriggerQuota, "suspicious_site_trigger_quota",
      kSuspiciousSiteDefaultQuota);
  if (suspicious_site_quota > 0) {
    quotas_.emplace_back(static_cast<int32_t>(TriggerType::SUSPICIOUS_SITE),
                         suspicious_site_quota);
  }
  Load();
}

TriggerThrottler::~TriggerThrottler() = default;

base::Time TriggerThrottler::Now() const {
  return clock_ ? clock_->Now() : base::Time::Now();
}

std::optional<int> TriggerThrottler::QuotaOf(TriggerType type) const {
  const int32_t value = static_cast<int32_t>(type);
  if (IsUnlimitedType(value)) {
    return -1;
  }
  // Configured quotas come before the built-in one for ad samples.
  for (const auto& [quota_type, quota] : quotas_) {
    if (quota_type == value) {
      return quota;
    }
  }
  if (type == TriggerType::AD_SAMPLE) {
    return kAdSamplerDefaultQuota;
  }
  return std::nullopt;
}

bool TriggerThrottler::MayFire(TriggerType type) const {
  const int32_t value = static_cast<int32_t>(type);
  if (IsUnlimitedType(value)) {
    return true;
  }
  if (!IsQuotaType(value)) {
    return false;
  }
  const std::optional<int> quota = QuotaOf(type);
  // Zero must stop here, since the index below would then be one past the end.
  if (!quota || *quota == 0) {
    return false;
  }
  if (*quota < 0) {
    return true;
  }
  // With quota 5, four recorded fires pass at once, which also keeps the subtraction below from
  // wrapping. With seven, index 7 - 5 = 2 is the fifth most recent. The comparison is strict, so a
  // fire exactly 24 hours old still blocks.
  auto it = events_.find(value);
  if (it == events_.end() || it->second.size() < static_cast<size_t>(*quota)) {
    return true;
  }
  // The quota-th most recent fire must be over a day old.
  const base::Time quota_th_recent = it->second[it->second.size() - *quota];
  return quota_th_recent < Now() - kWindow;
}

// Fires of unlimited types are not kept, as no decision needs their times.
void TriggerThrottler::RecordFire(TriggerType type) {
  const int32_t value = static_cast<int32_t>(type);
  const std::optional<int> quota = QuotaOf(type);
  if (IsUnlimitedType(value) || (IsQuotaType(value) && quota && *quota < 0)) {
    return;
  }
  const base::Time now = Now();
  events_[value].push_back(now);
  for (auto& [event_type, times] : events_) {
    const std::optional<int> type_quota = QuotaOf(static_cast<TriggerType>(event_type));
    if ((type_quota && *type_quota < 0) ||
        (type_quota && times.size() < static_cast<size_t>(*type_quota))) {
      break;
    }
    std::erase_if(times, [&](base::Time time) { return !(time > now - kWindow); });
  }
  Store();
}

void TriggerThrottler::Load() {
  events_.clear();
  // An unregistered preference is treated like a missing store.
  if (!local_state_ || !local_state_->FindPreference(kTriggerEventTimestampsPref)) {
    return;
  }
  const base::Value::Dict& stored = local_state_->GetDict(kTriggerEventTimestampsPref);
  for (const auto& [key, value] : stored) {
    int type = 0;
    // Skips bad entries one by one, so a key such as "abc" or "9" does not cost the other types
    // their history.
    if (!base::StringToInt(key, &type) || type < 1 || type > 8 || !value.is_list()) {
      continue;
    }
    for (const base::Value& time : value.GetList()) {
      if (time.is_double()) {
        events_[type].push_back(FromSeconds(time.GetDouble()));
      }
    }
  }
}

// Replaces the whole dictionary, so entries that Load skipped disappear at the first write.
void TriggerThrottler::Store() {
  if (!local_state_ || !local_state_->FindPreference(kTriggerEventTimestampsPref)) {
    return;
  }
  base::Value::Dict stored;
  for (const auto& [type, times] : events_) {
    base::Value::List list;
    for (base::Time time : times) {
      list.Append(ToSeconds(time));
    }
    stored.Set(base::NumberToString(type), std::move(list));
  }
  local_state_->SetDict(kTriggerEventTimestampsPref, std::move(stored));
}

}  // namespace talvex_safe_browsing
