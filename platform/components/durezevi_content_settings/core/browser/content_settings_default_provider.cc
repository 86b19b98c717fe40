/*
 * Holds one default value per registered content-settings type in memory and keeps it in step with
 * the profile's preferences. The constructor fills the map from the preferences and then
 * subscribes to them; later changes arrive either through SetWebsiteSetting, which updates the map
 * before the preference, or through OnPreferenceChanged. Readers get a cloned value wrapped in a
 * single wildcard rule. The maps are guarded by the lock, which is released before observers or
 * preferences are called. RegisterProfilePrefs has to run before a provider is built for stored
 * values to be found.
 */
#include "components/durezevi_content_settings/core/browser/content_settings_default_provider.h"

#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "components/durezevi_content_settings/core/browser/content_settings_registry.h"
#include "components/durezevi_content_settings/core/browser/website_settings_registry.h"
#include "components/durezevi_content_settings/core/common/content_settings_utils.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"

namespace content_settings {

namespace {

// A none value yields no iterator at all, which tells the caller that there is no rule here.
std::unique_ptr<RuleIterator> SingleDefaultRule(base::Value value) {
  if (value.is_none()) {
    return nullptr;
  }
  std::vector<Rule> rules;
  rules.emplace_back(ContentSettingsPattern::Wildcard(),
                     ContentSettingsPattern::Wildcard(), std::move(value),
                     RuleMetaData());
  return std::make_unique<ListRuleIterator>(std::move(rules));
}

}  // namespace

// static
void DefaultProvider::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  for (const auto& [type, info] : *ContentSettingsRegistry::GetInstance()) {
    const WebsiteSettingsInfo* website_info = info->website_settings_info();
    registry->RegisterIntegerPref(website_info->default_value_pref_name(),
                                  info->GetInitialDefaultSetting(),
                                  website_info->GetPrefRegistrationFlags());
  }
}

DefaultProvider::DefaultProvider(PrefService* prefs, bool off_the_record)
    : prefs_(prefs), off_the_record_(off_the_record) {
  ReadDefaultSettings();
  pref_change_registrar_.Init(prefs_);
  for (const auto& [type, info] : *ContentSettingsRegistry::GetInstance()) {
    // Unretained works because the registrar is a member: its subscriptions end with the provider,
    // so no callback can outlive it.
    pref_change_registrar_.Add(
        info->website_settings_info()->default_value_pref_name(),
        base::BindRepeating(&DefaultProvider::OnPreferenceChanged,
                            base::Unretained(this)));
  }
}

DefaultProvider::~DefaultProvider() = default;

// Starts from the registered initial default and replaces it only with a stored integer that
// converts to a setting valid for this type. A type without a content-settings entry gives a none
// value.
base::Value DefaultProvider::ReadDefault(
    ContentSettingsType content_type) const {
  const ContentSettingsInfo* info =
      ContentSettingsRegistry::GetInstance()->Get(content_type);
  if (!info) {
    return base::Value();
  }
  ContentSetting setting = info->GetInitialDefaultSetting();
  const std::string& pref_name =
      info->website_settings_info()->default_value_pref_name();
  if (prefs_ && prefs_->FindPreference(pref_name)) {
    const base::Value& stored = prefs_->GetValue(pref_name);
    std::optional<ContentSetting> stored_setting =
        stored.is_int() ? IntToContentSetting(stored.GetInt()) : std::nullopt;
    // A stored value the type does not take (an edited file) is ignored.
    if (stored_setting && info->IsSettingValid(*stored_setting)) {
      setting = *stored_setting;
    }
  }
  return ContentSettingToValue(setting);
}

void DefaultProvider::ReadDefaultSettings() {
  // The new map is built without the lock and moved in under it, so readers wait only for the move
  // and see either the old defaults or the complete new ones.
  std::map<ContentSettingsType, base::Value> settings;
  for (const auto& [type, info] : *ContentSettingsRegistry::GetInstance()) {
    settings[type] = ReadDefault(type);
  }
  base::AutoLock auto_lock(lock_);
  default_settings_ = std::move(settings);
}

std::unique_ptr<RuleIterator> DefaultProvider::GetRuleIterator(
    ContentSettingsType content_type,
    bool off_the_record,
    const PartitionKey& partition_key) const {
  base::AutoLock auto_lock(lock_);
  // The argument, not the off_the_record_ member, chooses the map. The off-the-record map holds
  // only values set explicitly, so a type without one gives null there and the caller has to look
  // elsewhere for the default.
  const auto& settings =
      off_the_record ? off_the_record_settings_ : default_settings_;
  auto it = settings.find(content_type);
  if (it == settings.end()) {
    return nullptr;
  }
  return SingleDefaultRule(it->second.Clone());
}

bool DefaultProvider::SetWebsiteSetting(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType content_type,
    base::Value&& value,
    const ContentSettingConstraints& constraints,
    const PartitionKey& partition_key) {
  // False means "not handled here", so a write for specific patterns can still be taken by another
  // provider.
  if (primary_pattern != ContentSettingsPattern::Wildcard() ||
      secondary_pattern != ContentSettingsPattern::Wildcard()) {
    return false;
  }
  const ContentSettingsInfo* info =
      ContentSettingsRegistry::GetInstance()->Get(content_type);
  if (!info) {
    return false;
  }
  // A none value skips validation because it is a request to reset the default, not a setting.
  if (!value.is_none()) {
    std::optional<ContentSetting> setting =
        value.is_int() ? IntToContentSetting(value.GetInt()) : std::nullopt;
    if (!setting || !info->IsSettingValid(*setting)) {
      LOG(ERROR) << "refused default " << value.DebugString() << " for "
                 << info->website_settings_info()->name();
      // True although nothing was stored: the write counts as handled and should not be offered
      // elsewhere. Observers are not notified.
      return true;
    }
  }

  if (off_the_record_) {
    {
      base::AutoLock auto_lock(lock_);
      // Resetting removes the entry instead of storing the initial default, so GetRuleIterator
      // goes back to returning null for this type.
      if (value.is_none()) {
        off_the_record_settings_.erase(content_type);
      } else {
        off_the_record_settings_[content_type] = std::move(value);
      }
    }
    // Notified outside the lock's scope: an observer may read the new default through
    // GetRuleIterator, which takes the same non-reentrant lock.
    NotifyObservers(ContentSettingsPattern::Wildcard(),
                    ContentSettingsPattern::Wildcard(), content_type);
    return true;
  }

  const std::string& pref_name =
      info->website_settings_info()->default_value_pref_name();
  {
    base::AutoLock auto_lock(lock_);
    // The map keeps an entry after a reset, now holding the initial default. The value is cloned,
    // not moved, because SetInteger below still reads it.
    default_settings_[content_type] =
        value.is_none() ? ContentSettingToValue(info->GetInitialDefaultSetting())
                        : value.Clone();
  }
  if (prefs_) {
    // Writing the preference calls OnPreferenceChanged synchronously. The flag makes it return
    // early, so observers hear of this change once, from the call below, and not twice.
    updating_preferences_ = true;
    if (value.is_none()) {
      prefs_->ClearPref(pref_name);
    } else {
      prefs_->SetInteger(pref_name, value.GetInt());
    }
    updating_preferences_ = false;
  }
  NotifyObservers(ContentSettingsPattern::Wildcard(),
                  ContentSettingsPattern::Wildcard(), content_type);
  return true;
}

void DefaultProvider::ClearAllContentSettingsRules(
    ContentSettingsType content_type,
    const PartitionKey& partition_key) {}

// Must run while the preference service still exists, since the registrar unsubscribes from it.
// With prefs_ null, later writes change only the map in memory.
void DefaultProvider::ShutdownOnUIThread() {
  RemoveAllObservers();
  pref_change_registrar_.RemoveAll();
  prefs_ = nullptr;
}

// Handles changes made outside SetWebsiteSetting, such as one arriving by sync. The preference
// name is mapped back to its type by a scan of the registry that ends at the first match; an
// unknown name changes nothing.
void DefaultProvider::OnPreferenceChanged(const std::string& pref_name) {
  if (updating_preferences_) {
    return;
  }
  for (const auto& [type, info] : *ContentSettingsRegistry::GetInstance()) {
    if (info->website_settings_info()->default_value_pref_name() != pref_name) {
      continue;
    }
    base::Value value = ReadDefault(type);
    {
      base::AutoLock auto_lock(lock_);
      default_settings_[type] = std::move(value);
    }
    NotifyObservers(ContentSettingsPattern::Wildcard(),
                    ContentSettingsPattern::Wildcard(), type);
    return;
  }
}

}  // namespace content_settings
