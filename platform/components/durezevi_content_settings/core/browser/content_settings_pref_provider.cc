/*
 * Routes each call to the ContentSettingsPref of its type and adds what the stores lack: metadata,
 * the clock and notification of observers. Normal writes go from SetWebsiteSetting() through
 * WriteToPref() to the store, and observers hear of them only if the store reports a change. The
 * methods that update times or renew a rule fetch the existing rule, alter its metadata and store
 * it again under the same patterns, without notifying. Outside preference changes arrive from the
 * stores through Notify().
 */
#include "components/durezevi_content_settings/core/browser/content_settings_pref_provider.h"

#include "base/functional/bind.h"
#include "base/time/default_clock.h"
#include "components/durezevi_content_settings/core/browser/content_settings_pref.h"
#include "components/durezevi_content_settings/core/browser/content_settings_registry.h"
#include "components/durezevi_content_settings/core/browser/website_settings_registry.h"
#include "components/durezevi_content_settings/core/common/content_settings_utils.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "url/gurl.h"

namespace content_settings {

// static
void PrefProvider::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  // Registration must be done before a PrefProvider is built, since its stores read their
  // dictionaries while being constructed.
  ContentSettingsRegistry::GetInstance();  // Builds both registries.
  for (const auto& [type, info] : *WebsiteSettingsRegistry::GetInstance()) {
    registry->RegisterDictionaryPref(info->pref_name(),
                                     info->GetPrefRegistrationFlags());
    registry->RegisterDictionaryPref(info->partitioned_pref_name(),
                                     info->GetPrefRegistrationFlags());
  }
}

PrefProvider::PrefProvider(PrefService* prefs,
                           bool off_the_record,
                           bool store_last_modified,
                           bool restore_session)
    : prefs_(prefs),
      off_the_record_(off_the_record),
      store_last_modified_(store_last_modified),
      clock_(base::DefaultClock::GetInstance()) {
  ContentSettingsRegistry::GetInstance();
  // Init() has to come before the loop, because each store adds itself to this registrar in its
  // constructor.
  pref_change_registrar_.Init(prefs_);
  for (const auto& [type, info] : *WebsiteSettingsRegistry::GetInstance()) {
    // All stores share the provider's registrar and clock, and their callback holds a bare pointer
    // to the provider, which owns them.
    content_settings_prefs_[type] = std::make_unique<ContentSettingsPref>(
        type, prefs_, &pref_change_registrar_, info->pref_name(),
        off_the_record_, restore_session, clock_,
        base::BindRepeating(&PrefProvider::Notify, base::Unretained(this)));
  }
}

PrefProvider::~PrefProvider() = default;

// Null for a type that has no registered store; callers must check and treat it as "not handled
// here".
ContentSettingsPref* PrefProvider::GetPref(ContentSettingsType type) const {
  auto it = content_settings_prefs_.find(type);
  return it == content_settings_prefs_.end() ? nullptr : it->second.get();
}

std::unique_ptr<RuleIterator> PrefProvider::GetRuleIterator(
    ContentSettingsType content_type,
    bool off_the_record,
    const PartitionKey& partition_key) const {
  ContentSettingsPref* pref = GetPref(content_type);
  if (!pref) {
    return nullptr;
  }
  // The argument, not off_the_record_, chooses the rules, so an off-the-record provider can be
  // asked for the regular rules as well. The iterator holds the store's map lock until it is
  // destroyed.
  return pref->GetRuleIterator(off_the_record);
}

// Builds metadata for a new rule from scratch, so setting a rule again does not carry over its old
// last_used time.
RuleMetaData PrefProvider::MakeMetadata(
    const ContentSettingConstraints& constraints) const {
  base::Time now = clock_->Now();
  RuleMetaData metadata;
  // A null time means "not recorded" and is left out of the stored entry.
  metadata.last_modified = store_last_modified_ ? now : base::Time();
  if (constraints.track_last_visit_for_autoexpiration()) {
    metadata.last_visited = GetCoarseVisitedTime(now);
  }
  metadata.SetFromConstraints(constraints);
  return metadata;
}

// Returning false means the rule is not handled here; `value` is then not moved from. True means
// it was accepted, even when it equals the stored rule.
bool PrefProvider::SetWebsiteSetting(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType content_type,
    base::Value&& value,
    const ContentSettingConstraints& constraints,
    const PartitionKey& partition_key) {
  if (!GetPref(content_type)) {
    return false;
  }
  // A rule for every site is a default, which is not kept here.
  if (primary_pattern == ContentSettingsPattern::Wildcard() &&
      secondary_pattern == ContentSettingsPattern::Wildcard()) {
    return false;
  }
  // Only the pair of two wildcards is refused above; a rule with one wildcard and one specific
  // pattern gets this far. A none value also passes through and removes the rule.
  return WriteToPref(primary_pattern, secondary_pattern, content_type,
                     std::move(value), MakeMetadata(constraints));
}

bool PrefProvider::WriteToPref(const ContentSettingsPattern& primary_pattern,
                               const ContentSettingsPattern& secondary_pattern,
                               ContentSettingsType content_type,
                               base::Value&& value,
                               const RuleMetaData& metadata) {
  ContentSettingsPref* pref = GetPref(content_type);
  if (!pref) {
    return false;
  }
  // The store suppresses the preference notification of its own write, so this call is how
  // observers learn of the change. It is skipped when nothing changed, yet the result is still
  // true.
  if (pref->SetWebsiteSetting(primary_pattern, secondary_pattern,
                              std::move(value), metadata)) {
    Notify(primary_pattern, secondary_pattern, content_type);
  }
  return true;
}

void PrefProvider::ClearAllContentSettingsRules(
    ContentSettingsType content_type,
    const PartitionKey& partition_key) {
  ContentSettingsPref* pref = GetPref(content_type);
  if (!pref) {
    return;
  }
  pref->ClearAllContentSettingsRules();
  // Sent even if there was nothing to clear. The wildcard pair tells observers that any site may
  // be affected.
  Notify(ContentSettingsPattern::Wildcard(), ContentSettingsPattern::Wildcard(),
         content_type);
}

// The registrar is emptied before the stores let go of the preferences, so no change callback can
// reach a store that is shut down. Rules stay readable from memory afterwards.
void PrefProvider::ShutdownOnUIThread() {
  RemoveAllObservers();
  pref_change_registrar_.RemoveAll();
  for (auto& [type, pref] : content_settings_prefs_) {
    pref->Shutdown();
  }
  prefs_ = nullptr;
}

// Finds the rule by URL, so the one updated is the first unexpired match, whose patterns may cover
// many more sites than `primary_url`. Returns false if none matches.
bool PrefProvider::UpdateLastUsedTime(const GURL& primary_url,
                                      const GURL& secondary_url,
                                      ContentSettingsType content_type,
                                      base::Time time,
                                      const PartitionKey& partition_key) {
  ContentSettingsPref* pref = GetPref(content_type);
  if (!pref) {
    return false;
  }
  std::optional<Rule> rule =
      pref->GetRule(primary_url, secondary_url, off_the_record_);
  if (!rule) {
    return false;
  }
  rule->metadata.last_used = time;
  // The rest of the metadata is passed back unchanged, since the store replaces the whole entry.
  // Observers are not told, because the setting itself stays the same.
  pref->SetWebsiteSetting(rule->primary_pattern, rule->secondary_pattern,
                          std::move(rule->value), rule->metadata);
  return true;
}

// Unlike UpdateLastUsedTime(), this looks for the exact pattern pair, so a broader rule that also
// covers the site is not touched.
bool PrefProvider::UpdateLastVisitTime(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType content_type,
    const PartitionKey& partition_key) {
  ContentSettingsPref* pref = GetPref(content_type);
  if (!pref) {
    return false;
  }
  // The rules are copied out first because the iterator holds the map's lock, which is not
  // re-entrant. It is gone by the end of this statement; writing in the loop while it was alive
  // would deadlock.
  std::vector<Rule> rules = CollectRules(pref->GetRuleIterator(off_the_record_));
  for (Rule& rule : rules) {
    if (rule.primary_pattern == primary_pattern &&
        rule.secondary_pattern == secondary_pattern) {
      rule.metadata.last_visited = GetCoarseVisitedTime(clock_->Now());
      pref->SetWebsiteSetting(rule.primary_pattern, rule.secondary_pattern,
                              std::move(rule.value), rule.metadata);
      return true;
    }
  }
  return false;
}

// Restarts the lifetime of the matching rule and returns that lifetime, or nullopt if nothing was
// renewed. An expired rule is not found by GetRule() and so cannot be revived.
std::optional<base::TimeDelta> PrefProvider::RenewContentSetting(
    const GURL& primary_url,
    const GURL& secondary_url,
    ContentSettingsType content_type,
    std::optional<ContentSetting> setting_to_match,
    const PartitionKey& partition_key) {
  ContentSettingsPref* pref = GetPref(content_type);
  if (!pref) {
    return std::nullopt;
  }
  std::optional<Rule> rule =
      pref->GetRule(primary_url, secondary_url, off_the_record_);
  // A zero lifetime means there is no period to extend.
  if (!rule || rule->metadata.lifetime.is_zero()) {
    return std::nullopt;
  }
  // Lets a caller renew, say, only grants: a rule with another setting keeps its expiration.
  if (setting_to_match &&
      ValueToContentSetting(rule->value) != *setting_to_match) {
    return std::nullopt;
  }
  base::TimeDelta lifetime = rule->metadata.lifetime;
  // The new end counts from now, not from the old end: a rule with a lifetime of 10 hours, renewed
  // after 8, ends at hour 18, not 20.
  rule->metadata.SetExpirationAndLifetime(clock_->Now() + lifetime, lifetime);
  pref->SetWebsiteSetting(rule->primary_pattern, rule->secondary_pattern,
                          std::move(rule->value), rule->metadata);
  return lifetime;
}

// The stores and their maps hold their own pointers, so the new clock is handed on to each. It is
// not owned and must outlive its use here.
void PrefProvider::SetClockForTesting(const base::Clock* clock) {
  clock_ = clock;
  for (auto& [type, pref] : content_settings_prefs_) {
    pref->SetClockForTesting(clock);
  }
}

// Gives the stores a callback with the signature they expect and forwards it to the observers of
// this provider.
void PrefProvider::Notify(const ContentSettingsPattern& primary_pattern,
                          const ContentSettingsPattern& secondary_pattern,
                          ContentSettingsType content_type) {
  NotifyObservers(primary_pattern, secondary_pattern, content_type);
}

}  // namespace content_settings
