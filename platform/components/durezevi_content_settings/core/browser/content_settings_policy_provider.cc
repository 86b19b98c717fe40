/*
 * Turns managed default preferences into rules that match every site, at most one per content
 * setting type. The constructor reads them all into value_map_ and then subscribes to each
 * preference. A later change rebuilds the whole map before observers are told, so an observer that
 * queries at once sees the new rules. Queries are answered from the map alone, and the write
 * methods leave it as it is. ShutdownOnUIThread() has to run while the PrefService still exists.
 */
#include "components/durezevi_content_settings/core/browser/content_settings_policy_provider.h"

#include "base/functional/bind.h"
#include "components/durezevi_content_settings/core/browser/content_settings_registry.h"
#include "components/durezevi_content_settings/core/common/content_settings_utils.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"

namespace content_settings {

// static
std::string PolicyProvider::GetManagedDefaultPrefName(
    const std::string& type_name) {
  return "profile.managed_default_content_settings." + type_name;
}

// static
void PolicyProvider::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  // The registered value CONTENT_SETTING_DEFAULT stands for no policy; ReadManagedDefaults() makes
  // no rule from it.
  for (const auto& [type, info] : *ContentSettingsRegistry::GetInstance()) {
    registry->RegisterIntegerPref(
        GetManagedDefaultPrefName(info->website_settings_info()->name()),
        CONTENT_SETTING_DEFAULT);
  }
}

PolicyProvider::PolicyProvider(PrefService* prefs) : prefs_(prefs) {
  ReadManagedDefaults();
  pref_change_registrar_.Init(prefs_);
  for (const auto& [type, info] : *ContentSettingsRegistry::GetInstance()) {
    pref_change_registrar_.Add(
        GetManagedDefaultPrefName(info->website_settings_info()->name()),
        base::BindRepeating(&PolicyProvider::OnPreferenceChanged,
                            base::Unretained(this)));
  }
}

PolicyProvider::~PolicyProvider() = default;

void PolicyProvider::ReadManagedDefaults() {
  value_map_.clear();
  if (!prefs_) {
    return;
  }
  for (const auto& [type, info] : *ContentSettingsRegistry::GetInstance()) {
    std::string pref_name =
        GetManagedDefaultPrefName(info->website_settings_info()->name());
    // GetValue() must not be asked for an unregistered preference, hence the lookup first. The
    // managed check keeps out registered defaults and the user's own values.
    if (!prefs_->FindPreference(pref_name) ||
        !prefs_->IsManagedPreference(pref_name)) {
      continue;
    }
    const base::Value& value = prefs_->GetValue(pref_name);
    std::optional<ContentSetting> setting =
        value.is_int() ? IntToContentSetting(value.GetInt()) : std::nullopt;
    // A bad policy value is dropped, not coerced: text, an integer that is no setting, or a
    // setting this type does not accept leaves the type without a rule.
    if (!setting || *setting == CONTENT_SETTING_DEFAULT ||
        !info->IsSettingValid(*setting)) {
      continue;
    }
    value_map_.SetValue(ContentSettingsPattern::Wildcard(),
                        ContentSettingsPattern::Wildcard(), type,
                        ContentSettingToValue(*setting), RuleMetaData());
  }
}

std::unique_ptr<RuleIterator> PolicyProvider::GetRuleIterator(
    ContentSettingsType content_type,
    bool off_the_record,
    const PartitionKey& partition_key) const {
  return value_map_.GetRuleIterator(content_type);
}

bool PolicyProvider::SetWebsiteSetting(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType content_type,
    base::Value&& value,
    const ContentSettingConstraints& constraints,
    const PartitionKey& partition_key) {
  return false;  // Policy is not changed from the browser.
}

void PolicyProvider::ClearAllContentSettingsRules(
    ContentSettingsType content_type,
    const PartitionKey& partition_key) {}

void PolicyProvider::ShutdownOnUIThread() {
  RemoveAllObservers();
  // The registrar is emptied while the service is still there to unregister from. value_map_ keeps
  // answering with the rules last read.
  pref_change_registrar_.RemoveAll();
  prefs_ = nullptr;
}

void PolicyProvider::OnPreferenceChanged(const std::string& pref_name) {
  ReadManagedDefaults();
  // The callback gets only a name, so the type is found by building each type's name again. A name
  // that matches none notifies nobody.
  for (const auto& [type, info] : *ContentSettingsRegistry::GetInstance()) {
    if (GetManagedDefaultPrefName(info->website_settings_info()->name()) ==
        pref_name) {
      NotifyObservers(ContentSettingsPattern::Wildcard(),
                      ContentSettingsPattern::Wildcard(), type);
      return;
    }
  }
}

}  // namespace content_settings
