/*
 * Keeps each event as a time in one dictionary pref, keyed by protection level and then by event
 * type, and derives the event histograms from those lists. New entries pass through RecordEvent,
 * which appends, so readers take a list's last entry as its newest. BeginDailyLogging logs at once
 * or arms a one-shot timer for the time left; each LogDailyMetrics run prunes old entries, stores
 * its time and arms the timer again. Switching enhanced protection on or off records an event
 * through the pref observer.
 */
#include "components/talvex_safe_browsing/core/browser/safe_browsing_metrics_collector.h"

#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/values_util.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/strings/string_number_conversions.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"

namespace talvex_safe_browsing {
namespace {

using EventType = SafeBrowsingMetricsCollector::EventType;
using UserState = SafeBrowsingMetricsCollector::UserState;

constexpr base::TimeDelta kLoggingInterval = base::Hours(24);
constexpr base::TimeDelta kEventWindow = base::Days(28);
// Two days longer than the counting window, so the daily cleanup doesn't remove an entry that a
// 28-day count still needs.
constexpr base::TimeDelta kKeepEvents = base::Days(30);
constexpr const char* kPingWithTokenPref = prefs::kEsbPingWithTokenLastLogTime;
constexpr const char* kPingWithoutTokenPref = prefs::kEsbPingWithoutTokenLastLogTime;

// Whole seconds since 1601-01-01 UTC, as decimal text; malformed text
// reads as that epoch (an old time).
std::string SecondsToText(base::Time time) {
  // InSeconds drops the fraction, so a time can read back up to a second early: 10:00:05.9 comes
  // back as 10:00:05.
  return base::NumberToString(time.ToDeltaSinceWindowsEpoch().InSeconds());
}

base::Time TextToSeconds(const std::string& text) {
  int64_t seconds = 0;
  if (!base::StringToInt64(text, &seconds)) {
    // StringToInt64 can leave a partial number behind when it fails, such as 12 for "12x", so the
    // value is put back to zero.
    seconds = 0;
  }
  return base::Time::FromDeltaSinceWindowsEpoch(base::Seconds(seconds));
}

// Microseconds since 1601-01-01 UTC, as decimal text.
std::optional<base::Time> MicrosecondsPref(const PrefService& prefs, const char* name) {
  const PrefService::Preference* pref = prefs.FindPreference(name);
  return pref ? base::ValueToTime(pref->GetValue()) : std::nullopt;
}

const char* UserStateSuffix(UserState state) {
  switch (state) {
    case UserState::kStandardProtection: return "StandardProtection";
    case UserState::kEnhancedProtection: return "EnhancedProtection";
    case UserState::kManaged: return "Managed";
  }
  return "StandardProtection";
}

// Keys are the enum numbers as text, so an event sits under a path such as "1" then "4".
// Renumbering either enum would make stored entries count for another level or type.
std::string Key(int32_t value) {
  return base::NumberToString(value);
}

// Walks the numbers from 0 to kMaxValue, so the enum has to stay without gaps. The ascending
// result is what gives NewestEvent its tie rule.
std::vector<EventType> TypesWhere(bool (*predicate)(EventType)) {
  std::vector<EventType> types;
  for (int32_t i = 0; i <= static_cast<int32_t>(EventType::kMaxValue); ++i) {
    if (predicate(static_cast<EventType>(i))) {
      types.push_back(static_cast<EventType>(i));
    }
  }
  return types;
}

}  // namespace

// static
void SafeBrowsingMetricsCollector::RegisterProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterDictionaryPref(kEventTimestampsPref);
  registry->RegisterStringPref(kLastLogTimePref, std::string());
}

// static
bool SafeBrowsingMetricsCollector::IsBypassEventType(EventType type) {
  // Each set bit marks a bypass type by its number: bits 2 to 8, 13 and 14. Type 3 gives 0x61FC >>
  // 3 = 0xC3F, low bit 1; type 9 gives 0x30, low bit 0. A new bypass type needs its bit added
  // here.
  return (0x61FC >> static_cast<int32_t>(type)) & 1;
}

// static
bool SafeBrowsingMetricsCollector::IsSecuritySensitiveEventType(EventType type) {
  const int32_t value = static_cast<int32_t>(type);
  // Holds only while the security-sensitive types keep the adjacent numbers 9 to 12.
  return value >= 9 && value <= 12;
}

SafeBrowsingMetricsCollector::SafeBrowsingMetricsCollector(PrefService* prefs) : prefs_(prefs) {
  if (prefs_) {
    // Without prefs no observer is added, so OnEnhancedProtectionChanged can use prefs_ unchecked.
    // The registrar is a member, so its callback ends with the collector.
    registrar_.Init(prefs_);
    registrar_.Add(prefs::kSafeBrowsingEnhanced,
                   base::BindRepeating(&SafeBrowsingMetricsCollector::OnEnhancedProtectionChanged,
                                       base::Unretained(this)));
  }
}

SafeBrowsingMetricsCollector::~SafeBrowsingMetricsCollector() = default;

// Ends the daily logging and the reaction to pref changes. RecordEvent still writes afterwards, as
// it needs only prefs_.
void SafeBrowsingMetricsCollector::Shutdown() {
  logging_timer_.Stop();
  registrar_.RemoveAll();
}

std::optional<UserState> SafeBrowsingMetricsCollector::CurrentUserState() const {
  if (!prefs_) {
    return std::nullopt;
  }
  // Policy is looked at first, so a managed profile counts as kManaged whatever its protection
  // level.
  if (IsSafeBrowsingPolicyManaged(*prefs_)) {
    return UserState::kManaged;
  }
  switch (GetSafeBrowsingState(*prefs_)) {
    case SafeBrowsingState::kEnhancedProtection: return UserState::kEnhancedProtection;
    case SafeBrowsingState::kStandardProtection: return UserState::kStandardProtection;
    case SafeBrowsingState::kNoSafeBrowsing: return std::nullopt;
  }
  return std::nullopt;
}

void SafeBrowsingMetricsCollector::AddSafeBrowsingEventToPref(EventType type) {
  if (std::optional<UserState> state = CurrentUserState()) {
    RecordEvent(*state, type);
  }
}

void SafeBrowsingMetricsCollector::RecordEvent(UserState state, EventType type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!prefs_) {
    return;
  }
  ScopedDictPrefUpdate update(prefs_, kEventTimestampsPref);
  base::Value::Dict* by_state = update->EnsureDict(Key(static_cast<int32_t>(state)));
  const std::string type_key = Key(static_cast<int32_t>(type));
  base::Value::List* times = by_state->FindList(type_key);
  if (!times) {
    times = &by_state->Set(type_key, base::Value(base::Value::List()))->GetList();
  }
  // Room is made before the append: a list of 30 loses its first, oldest entry and ends at 30
  // again. The loop also shortens a longer stored list.
  while (times->size() >= kMaxEventsPerType) {
    times->erase(times->begin());
  }
  // Appending keeps the order of recording, which NewestEvent and the enabled-time lookup rely on
  // when they read only the last entry.
  times->Append(SecondsToText(base::Time::Now()));
}

void SafeBrowsingMetricsCollector::RecordBypassEvent(ThreatSource source) {
  const std::optional<UserState> state = CurrentUserState();
  if (!state) {
    return;
  }
  EventType type = EventType::DATABASE_INTERSTITIAL_BYPASS;
  switch (source) {
    case ThreatSource::LOCAL_PVER4:
    case ThreatSource::REMOTE:
      type = EventType::DATABASE_INTERSTITIAL_BYPASS;
      break;
    case ThreatSource::CLIENT_SIDE_DETECTION:
      type = EventType::CSD_INTERSTITIAL_BYPASS;
      break;
    case ThreatSource::URL_REAL_TIME_CHECK:
      type = EventType::REAL_TIME_INTERSTITIAL_BYPASS;
      break;
    case ThreatSource::NATIVE_PVER5_REAL_TIME:
      type = EventType::HASH_PREFIX_REAL_TIME_INTERSTITIAL_BYPASS;
      break;
    case ThreatSource::ANDROID_SAFEBROWSING_REAL_TIME:
      type = EventType::ANDROID_SAFEBROWSING_REAL_TIME_INTERSTITIAL_BYPASS;
      break;
    // An unknown source is still counted, under the database type set above.
    case ThreatSource::UNKNOWN:
      LOG(ERROR) << "A bypassed warning without a source";
      break;
  }
  RecordEvent(*state, type);
}

std::vector<base::Time> SafeBrowsingMetricsCollector::EventTimes(UserState state,
                                                                 EventType type) const {
  std::vector<base::Time> result;
  if (!prefs_) {
    return result;
  }
  const base::Value::Dict* by_state =
      prefs_->GetDict(kEventTimestampsPref).FindDict(Key(static_cast<int32_t>(state)));
  const base::Value::List* times =
      by_state ? by_state->FindList(Key(static_cast<int32_t>(type))) : nullptr;
  if (!times) {
    return result;
  }
  for (const base::Value& time : *times) {
    // A non-string entry becomes the 1601 epoch, so it counts as very old instead of being
    // skipped.
    result.push_back(time.is_string() ? TextToSeconds(time.GetString()) : base::Time());
  }
  return result;
}

size_t SafeBrowsingMetricsCollector::CountEventsSince(UserState state, EventType type,
                                                      base::Time since) const {
  size_t count = 0;
  for (base::Time time : EventTimes(state, type)) {
    // Strictly later: an entry exactly at `since` doesn't count.
    if (time > since) {
      ++count;
    }
  }
  return count;
}

std::optional<std::pair<EventType, base::Time>> SafeBrowsingMetricsCollector::NewestEvent(
    UserState state, const std::vector<EventType>& types) const {
  std::optional<std::pair<EventType, base::Time>> newest;
  for (EventType type : types) {
    const std::vector<base::Time> times = EventTimes(state, type);
    // The strict comparison keeps the earlier type on a tie, which whole-second times make
    // possible: types 2 and 4 both at 10:00:05 give 2.
    if (!times.empty() && (!newest || times.back() > newest->second)) {
      newest = std::make_pair(type, times.back());
    }
  }
  return newest;
}

std::optional<base::Time> SafeBrowsingMetricsCollector::LatestSecuritySensitiveEventTime() const {
  const std::optional<UserState> state = CurrentUserState();
  if (!state) {
    return std::nullopt;
  }
  auto newest = NewestEvent(*state, TypesWhere(&IsSecuritySensitiveEventType));
  return newest ? std::optional<base::Time>(newest->second) : std::nullopt;
}

// Files both switch events under kEnhancedProtection by name, because CurrentUserState reflects
// the setting after the change. Turning it off also records how long it was on, how often it was
// turned off and, within a weekly limit, the last events before it.
void SafeBrowsingMetricsCollector::OnEnhancedProtectionChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (IsSafeBrowsingPolicyManaged(*prefs_)) {
    return;
  }
  if (GetBooleanPref(*prefs_, prefs::kSafeBrowsingEnhanced)) {
    RecordEvent(UserState::kEnhancedProtection, EventType::USER_STATE_ENABLED);
    return;
  }
  // Written before the counts below, so the switch-off just made is part of them: the first one
  // gives a count of 1.
  RecordEvent(UserState::kEnhancedProtection, EventType::USER_STATE_DISABLED);
  const base::Time now = base::Time::Now();
  const std::vector<base::Time> enabled =
      EventTimes(UserState::kEnhancedProtection, EventType::USER_STATE_ENABLED);
  std::string suffix = "NeverEnabled";
  if (!enabled.empty()) {
    // The start time lost its fraction, so the span can measure up to a second too long. Exactly 1
    // hour is MediumEnabled and exactly 24 hours is LongEnabled.
    const base::TimeDelta on_for = now - enabled.back();
    suffix = on_for < base::Hours(1)    ? "ShortEnabled"
             : on_for < base::Hours(24) ? "MediumEnabled"
                                        : "LongEnabled";
  }
  base::UmaHistogramCustomCounts(
      "SafeBrowsing.EsbDisabled.TimesDisabledLast28Days." + suffix,
      static_cast<int>(CountEventsSince(UserState::kEnhancedProtection,
                                        EventType::USER_STATE_DISABLED, now - kEventWindow)),
      1, 100, 50);
  // The current switch-off counts too, so the third within seven days still goes on and the fourth
  // stops here. The histogram above is recorded either way.
  if (CountEventsSince(UserState::kEnhancedProtection, EventType::USER_STATE_DISABLED,
                       now - base::Days(7)) > 3 ||
      !prefs_->GetDict(kEventTimestampsPref).FindDict(
          Key(static_cast<int32_t>(UserState::kEnhancedProtection)))) {
    return;
  }
  if (auto bypass = NewestEvent(UserState::kEnhancedProtection, TypesWhere(&IsBypassEventType))) {
    base::UmaHistogramExactLinear("SafeBrowsing.EsbDisabled.LastBypassEventType",
                                  static_cast<int>(bypass->first), 16);
  }
  if (auto sensitive = NewestEvent(UserState::kEnhancedProtection,
                                   TypesWhere(&IsSecuritySensitiveEventType))) {
    base::UmaHistogramExactLinear("SafeBrowsing.EsbDisabled.LastSecuritySensitiveEventType",
                                  static_cast<int>(sensitive->first), 16);
  }
  // InDays cuts to whole days: 47 hours gives 1, and less than a day gives 0, which lands in the
  // underflow bucket.
  if (!enabled.empty()) {
    base::UmaHistogramCustomCounts("SafeBrowsing.EsbDisabled.LastEnabledInterval",
                                   static_cast<int>((now - enabled.back()).InDays()), 1, 100, 50);
  }
}

void SafeBrowsingMetricsCollector::BeginDailyLogging() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!prefs_) {
    return;
  }
  const std::string stored = prefs_->GetString(kLastLogTimePref);
  // An empty pref stands for a full interval, so the first start logs at once. After 23 hours the
  // timer gets the hour left; after 25 hours logging runs now.
  const base::TimeDelta since_last =
      stored.empty() ? kLoggingInterval : base::Time::Now() - TextToSeconds(stored);
  if (since_last < kLoggingInterval) {
    ScheduleNextLoggingAfterInterval(kLoggingInterval - since_last);
    return;
  }
  LogDailyMetrics();
}

// Uses prefs_ unchecked: it is reached only through BeginDailyLogging, which returns without
// prefs, or the timer armed after that check. The ping comparison needs the previous log time, so
// the new one is stored after it.
void SafeBrowsingMetricsCollector::LogDailyMetrics() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const SafeBrowsingState sb_state = GetSafeBrowsingState(*prefs_);
  base::UmaHistogramExactLinear("SafeBrowsing.Pref.Daily.SafeBrowsingState",
                                static_cast<int>(sb_state), 3);
  base::UmaHistogramBoolean("SafeBrowsing.Pref.Daily.Extended",
                            IsExtendedReportingEnabled(*prefs_));
  base::UmaHistogramBoolean("SafeBrowsing.Pref.Daily.SafeBrowsingModeManaged",
                            IsSafeBrowsingPolicyManaged(*prefs_));
  const base::Time now = base::Time::Now();
  if (std::optional<UserState> state = CurrentUserState()) {
    size_t bypasses = 0;
    for (EventType type : TypesWhere(&IsBypassEventType)) {
      // With at most 30 entries for each of the nine bypass types the sum can reach 270; totals of
      // 100 or more share the overflow bucket.
      bypasses += CountEventsSince(*state, type, now - kEventWindow);
    }
    size_t sensitive = 0;
    for (EventType type : TypesWhere(&IsSecuritySensitiveEventType)) {
      sensitive += CountEventsSince(*state, type, now - kEventWindow);
    }
    const std::string suffix = UserStateSuffix(*state);
    base::UmaHistogramCustomCounts(
        "SafeBrowsing.Daily.BypassCountLast28Days." + suffix + ".AllEvents",
        static_cast<int>(bypasses), 1, 100, 50);
    base::UmaHistogramCustomCounts(
        "SafeBrowsing.Daily.SecuritySensitiveCountLast28Days." + suffix + ".AllEvents",
        static_cast<int>(sensitive), 1, 100, 50);
  }
  if (sb_state == SafeBrowsingState::kEnhancedProtection) {
    const std::string stored = prefs_->GetString(kLastLogTimePref);
    const base::Time last_log = stored.empty() ? base::Time() : TextToSeconds(stored);
    const base::Time with_token =
        MicrosecondsPref(*prefs_, kPingWithTokenPref).value_or(base::Time());
    const base::Time without_token =
        MicrosecondsPref(*prefs_, kPingWithoutTokenPref).value_or(base::Time());
    int sample = 1;
    if (with_token > last_log || without_token > last_log) {
      // 1 means no ping since the last log; otherwise the later ping decides. With the last log at
      // 10:00, a ping with token at 15:00 and one without at 12:00 give 2; equal times give 3.
      sample = with_token > without_token ? 2 : 3;
    }
    base::UmaHistogramExactLinear("SafeBrowsing.Enhanced.ZidavevRequestSentInLast24Hours",
                                  sample, 4);
  }
  RemoveOldEvents();
  prefs_->SetString(kLastLogTimePref, SecondsToText(now));
  // The timer fires once, so each run has to arm the next one or daily logging would stop.
  ScheduleNextLoggingAfterInterval(kLoggingInterval);
}

void SafeBrowsingMetricsCollector::RemoveOldEvents() {
  const base::Time cutoff = base::Time::Now() - kKeepEvents;
  int stored = 0;
  ScopedDictPrefUpdate update(prefs_, kEventTimestampsPref);
  for (auto state_entry : *update) {
    base::Value& by_state = state_entry.second;
    if (!by_state.is_dict()) {
      continue;
    }
    for (auto type_entry : by_state.GetDict()) {
      base::Value& times = type_entry.second;
      if (!times.is_list()) {
        continue;
      }
      // Counted before erasing, so the histogram shows what had piled up, not what remains.
      stored += static_cast<int>(times.GetList().size());
      times.GetList().EraseIf([&](const base::Value& time) {
        // Malformed text goes too, as it reads as 1601, while an entry exactly at the cutoff
        // stays. A list may end up empty but remains in the dictionary, so readers have to cope
        // with empty lists.
        return !time.is_string() || TextToSeconds(time.GetString()) < cutoff;
      });
    }
  }
  base::UmaHistogramCustomCounts("SafeBrowsing.MetricsCollectorEventCountAtCleanup", stored, 1,
                                 1000, 50);
}

// Starting a running timer replaces its task, so at most one daily run is pending. The two fields
// serve only NextLoggingDelayForTesting.
void SafeBrowsingMetricsCollector::ScheduleNextLoggingAfterInterval(base::TimeDelta interval) {
  logging_interval_ = interval;
  logging_scheduled_at_ = base::TimeTicks::Now();
  // The timer is a member: its task never outlives this collector.
  logging_timer_.Start(FROM_HERE, interval,
                       base::BindOnce(&SafeBrowsingMetricsCollector::LogDailyMetrics,
                                      base::Unretained(this)));
}

base::TimeDelta SafeBrowsingMetricsCollector::NextLoggingDelayForTesting() const {
  if (!logging_timer_.IsRunning()) {
    return base::TimeDelta::Max();
  }
  return logging_interval_ - (base::TimeTicks::Now() - logging_scheduled_at_);
}

}  // namespace talvex_safe_browsing
