/*
 * Mirrors one dictionary preference in value_map_ and answers queries from memory. A change is
 * made in the map first and then, for a regular store, written through to the dictionary entry of
 * its pattern pair. A change made elsewhere comes back through OnPrefChanged(), which rebuilds
 * value_map_ and runs the notify callback. updating_preferences_ separates the two directions, so
 * each write here has to be wrapped in it. Changes made through this class are not reported by it;
 * the caller learns of them from the return value.
 */
#include "components/durezevi_content_settings/core/browser/content_settings_pref.h"

#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/time/clock.h"
#include "base/time/default_clock.h"
#include "components/durezevi_content_settings/core/browser/content_settings_registry.h"
#include "components/durezevi_content_settings/core/common/content_settings_utils.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/pref_service.h"
#include "base/json/values_util.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "url/gurl.h"

namespace content_settings {

namespace {

// These keys are the stored format: ReadContentSettingsFromPref() and UpdatePref() must agree on
// them, and renaming one would orphan the field in existing profiles.
constexpr char kSettingKey[] = "setting";
constexpr char kLastModifiedKey[] = "last_modified";
constexpr char kLastVisitKey[] = "last_visit";
constexpr char kLastUsedKey[] = "last_used";
constexpr char kExpirationKey[] = "expiration";
constexpr char kSessionModelKey[] = "model";
constexpr char kLifetimeKey[] = "lifetime";

// Builds the dictionary key that ParsePatternString() takes apart again. Removal depends on it
// too, since an entry is found by this exact text.
std::string CreatePatternString(const ContentSettingsPattern& primary,
                                const ContentSettingsPattern& secondary) {
  return primary.ToString() + "," + secondary.ToString();
}

// The two patterns of an entry key; the secondary is the wildcard when the
// key names only one.
std::pair<ContentSettingsPattern, ContentSettingsPattern> ParsePatternString(
    std::string_view key) {
  // The split is at the first comma, so "a,b" gives "a" and "b", while "a" alone gives "a" and the
  // wildcard. Validity is not checked here; the caller must do so.
  size_t comma = key.find(',');
  if (comma == std::string_view::npos) {
    return {ContentSettingsPattern::FromString(key),
            ContentSettingsPattern::Wildcard()};
  }
  return {ContentSettingsPattern::FromString(key.substr(0, comma)),
          ContentSettingsPattern::FromString(key.substr(comma + 1))};
}

// A missing or unreadable time becomes the null time, which UpdatePref() in turn leaves out, so
// "not known" survives a round trip.
base::Time ReadTime(const base::Value::Dict& entry, std::string_view key) {
  const base::Value* value = entry.Find(key);
  if (!value) {
    return base::Time();
  }
  return base::ValueToTime(*value).value_or(base::Time());
}

// Whether a stored value is one the type accepts.
bool IsValueAllowed(ContentSettingsType type, const base::Value& value) {
  if (value.is_none()) {
    return false;
  }
  const ContentSettingsInfo* info =
      ContentSettingsRegistry::GetInstance()->Get(type);
  if (!info) {
    return true;  // A website setting: any value.
  }
  if (!value.is_int()) {
    return false;
  }
  // An integer that is no content setting gives nullopt and is refused, just like a known setting
  // that this type does not support.
  std::optional<ContentSetting> setting = IntToContentSetting(value.GetInt());
  return setting && info->IsSettingValid(*setting);
}

}  // namespace

ContentSettingsPref::ContentSettingsPref(
    ContentSettingsType content_type,
    PrefService* prefs,
    PrefChangeRegistrar* registrar,
    const std::string& pref_name,
    bool off_the_record,
    bool restore_session,
    const base::Clock* clock,
    NotifyObserversCallback notify_callback)
    : content_type_(content_type),
      prefs_(prefs),
      pref_name_(pref_name),
      off_the_record_(off_the_record),
      restore_session_(restore_session),
      clock_(clock),
      value_map_(clock),
      off_the_record_value_map_(clock),
      notify_callback_(std::move(notify_callback)) {
  // The first read comes before the subscription, so the map is filled by the time OnPrefChanged()
  // can run. The registrar belongs to the provider and the callback holds a bare pointer, so the
  // subscription must be removed before this object is destroyed.
  ReadContentSettingsFromPref(/*at_start=*/true);
  registrar->Add(pref_name_,
                 base::BindRepeating(&ContentSettingsPref::OnPrefChanged,
                                     base::Unretained(this)));
}

ContentSettingsPref::~ContentSettingsPref() = default;

// `off_the_record` picks the map and is independent of off_the_record_: a regular store asked for
// off-the-record rules answers from a map it does not write to.
std::unique_ptr<RuleIterator> ContentSettingsPref::GetRuleIterator(
    bool off_the_record) const {
  if (off_the_record) {
    return off_the_record_value_map_.GetRuleIterator(content_type_);
  }
  return value_map_.GetRuleIterator(content_type_);
}

std::optional<Rule> ContentSettingsPref::GetRule(const GURL& primary_url,
                                                 const GURL& secondary_url,
                                                 bool off_the_record) const {
  const OriginValueMap& map =
      off_the_record ? off_the_record_value_map_ : value_map_;
  return map.GetRule(primary_url, secondary_url, content_type_);
}

bool ContentSettingsPref::SetWebsiteSetting(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    base::Value value,
    const RuleMetaData& metadata) {
  // Reading skips entries with invalid patterns, so a rule stored under one would not come back.
  if (!primary_pattern.IsValid() || !secondary_pattern.IsValid()) {
    return false;
  }
  OriginValueMap& map = off_the_record_ ? off_the_record_value_map_ : value_map_;
  bool changed;
  if (value.is_none()) {
    changed = map.DeleteValue(primary_pattern, secondary_pattern, content_type_);
  } else {
    // The map gets a clone because `value` is still needed for UpdatePref() below.
    changed = map.SetValue(primary_pattern, secondary_pattern, content_type_,
                           value.Clone(), metadata);
  }
  // An unchanged rule costs no preference write. Off the record, the change stops here and does
  // not reach the profile.
  if (!off_the_record_ && changed) {
    UpdatePref(primary_pattern, secondary_pattern,
               value.is_none() ? nullptr : &value, metadata);
  }
  return changed;
}

void ContentSettingsPref::ClearAllContentSettingsRules() {
  if (off_the_record_) {
    off_the_record_value_map_.clear();
    return;
  }
  value_map_.clear();
  if (!prefs_) {
    return;
  }
  // The flag covers the notification that ClearPref() sends before it returns. Without it the
  // store would read its own change back and report it as an outside one.
  updating_preferences_ = true;
  prefs_->ClearPref(pref_name_);
  updating_preferences_ = false;
}

// Counts value_map_ only; rules held in off_the_record_value_map_ are not included.
size_t ContentSettingsPref::GetNumExceptions() const {
  return value_map_.size();
}

// Each map keeps its own clock pointer, so all three have to be switched together or they would
// disagree about which rules have expired.
void ContentSettingsPref::SetClockForTesting(const base::Clock* clock) {
  clock_ = clock;
  value_map_.SetClockForTesting(clock);
  off_the_record_value_map_.SetClockForTesting(clock);
}

// Later changes still reach the maps, but UpdatePref() returns early and nothing more is stored.
void ContentSettingsPref::Shutdown() {
  prefs_ = nullptr;
}

// Rebuilds value_map_ from the dictionary; off_the_record_value_map_ is not touched. Entries that
// cannot be used are skipped one by one, so a bad one does not cost the others.
void ContentSettingsPref::ReadContentSettingsFromPref(bool at_start) {
  value_map_.clear();
  if (!prefs_) {
    return;
  }
  const base::Value::Dict& exceptions = prefs_->GetDict(pref_name_);
  // Keys are collected during the loop and removed after it, because `exceptions` refers to the
  // live dictionary and removing from it here would disturb the iteration.
  std::vector<std::string> session_entries;
  base::Time now = clock_ ? clock_->Now() : base::Time::Now();
  for (const auto [key, entry_value] : exceptions) {
    const base::Value::Dict* entry = entry_value.GetIfDict();
    if (!entry) {
      continue;
    }
    auto [primary, secondary] = ParsePatternString(key);
    if (!primary.IsValid() || !secondary.IsValid()) {
      VLOG(1) << "skipping a rule with malformed patterns in " << pref_name_;
      continue;
    }
    const base::Value* setting = entry->Find(kSettingKey);
    if (!setting || !IsValueAllowed(content_type_, *setting)) {
      continue;
    }
    RuleMetaData metadata;
    metadata.last_modified = ReadTime(*entry, kLastModifiedKey);
    metadata.last_visited = ReadTime(*entry, kLastVisitKey);
    metadata.last_used = ReadTime(*entry, kLastUsedKey);
    base::TimeDelta lifetime;
    // Without a readable lifetime it stays zero.
    if (const base::Value* value = entry->Find(kLifetimeKey)) {
      lifetime = base::ValueToTimeDelta(*value).value_or(base::TimeDelta());
    }
    metadata.SetExpirationAndLifetime(ReadTime(*entry, kExpirationKey),
                                      lifetime);
    // A missing model counts as 0, and a number that is no session model falls back to DURABLE, so
    // the rule is kept rather than dropped.
    metadata.session_model =
        SessionModelFromInt(entry->FindInt(kSessionModelKey).value_or(0))
            .value_or(SessionModel::DURABLE);
    // Session rules end with the session that made them.
    if (at_start &&
        (metadata.session_model == SessionModel::NON_RESTORABLE_USER_SESSION ||
         (metadata.session_model == SessionModel::USER_SESSION &&
          !restore_session_))) {
      session_entries.push_back(key);
      continue;
    }
    // An expired entry is only kept out of the map; the removal below deals with session entries
    // alone.
    if (metadata.IsExpired(now)) {
      continue;
    }
    value_map_.SetValue(primary, secondary, content_type_, setting->Clone(),
                        metadata);
  }
  // An off-the-record store ignores ended session rules but does not delete them, as the
  // dictionary belongs to the regular profile.
  if (!session_entries.empty() && !off_the_record_) {
    updating_preferences_ = true;
    {
      // The update object notifies when it is destroyed, so its scope must close before the flag
      // is reset.
      ScopedDictPrefUpdate update(prefs_, pref_name_);
      for (const std::string& key : session_entries) {
        update->Remove(key);
      }
    }
    updating_preferences_ = false;
  }
}

void ContentSettingsPref::OnPrefChanged() {
  if (updating_preferences_ || !prefs_) {
    return;
  }
  // The map is rebuilt before the callback runs, so observers that query from it get the new
  // rules.
  ReadContentSettingsFromPref(/*at_start=*/false);
  notify_callback_.Run(ContentSettingsPattern::Wildcard(),
                       ContentSettingsPattern::Wildcard(), content_type_);
}

// Writes or, when `value` is null, removes the entry of one pattern pair. A write replaces the
// whole entry, so `metadata` must be complete: a field left unset is lost from the stored rule.
void ContentSettingsPref::UpdatePref(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    const base::Value* value,
    const RuleMetaData& metadata) {
  if (!prefs_) {
    return;
  }
  updating_preferences_ = true;
  {
    ScopedDictPrefUpdate update(prefs_, pref_name_);
    std::string key = CreatePatternString(primary_pattern, secondary_pattern);
    if (!value) {
      update->Remove(key);
    } else {
      base::Value::Dict entry;
      entry.Set(kSettingKey, value->Clone());
      // Fields at their default are left out and read back as that default. A durable rule with
      // value 1 and only a modification time is stored with just "setting" and "last_modified".
      if (!metadata.last_modified.is_null()) {
        entry.Set(kLastModifiedKey, base::TimeToValue(metadata.last_modified));
      }
      if (!metadata.last_visited.is_null()) {
        entry.Set(kLastVisitKey, base::TimeToValue(metadata.last_visited));
      }
      if (!metadata.last_used.is_null()) {
        entry.Set(kLastUsedKey, base::TimeToValue(metadata.last_used));
      }
      if (!metadata.expiration.is_null()) {
        entry.Set(kExpirationKey, base::TimeToValue(metadata.expiration));
      }
      if (!metadata.lifetime.is_zero()) {
        entry.Set(kLifetimeKey, base::TimeDeltaToValue(metadata.lifetime));
      }
      if (metadata.session_model != SessionModel::DURABLE) {
        entry.Set(kSessionModelKey, static_cast<int>(metadata.session_model));
      }
      update->Set(key, std::move(entry));
    }
  }
  updating_preferences_ = false;
}

}  // namespace content_settings
