// The provider of each content-settings type's default: the user's choice
// in "profile.default_content_setting_values.<name>", else the registered
// initial default. Answers with one (wildcard, wildcard) rule per type.
//
// An off-the-record provider reads the regular defaults and keeps defaults
// set in that profile in memory only.
//
// Lives on the UI sequence.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_DEFAULT_PROVIDER_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_DEFAULT_PROVIDER_H_

#include <map>
#include <memory>

#include "base/synchronization/lock.h"
#include "base/values.h"
#include "components/durezevi_content_settings/core/browser/content_settings_observable_provider.h"
#include "components/prefs/pref_change_registrar.h"

class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace content_settings {

class DefaultProvider : public ObservableProvider {
 public:
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  DefaultProvider(PrefService* prefs, bool off_the_record);
  DefaultProvider(const DefaultProvider&) = delete;
  DefaultProvider& operator=(const DefaultProvider&) = delete;
  ~DefaultProvider() override;

  // ProviderInterface:
  std::unique_ptr<RuleIterator> GetRuleIterator(
      ContentSettingsType content_type,
      bool off_the_record,
      const PartitionKey& partition_key =
          PartitionKey::GetDefault()) const override;
  // Only (wildcard, wildcard) writes of content-settings types are handled;
  // a value the type does not accept is refused (handled, nothing changes).
  bool SetWebsiteSetting(const ContentSettingsPattern& primary_pattern,
                         const ContentSettingsPattern& secondary_pattern,
                         ContentSettingsType content_type,
                         base::Value&& value,
                         const ContentSettingConstraints& constraints,
                         const PartitionKey& partition_key =
                             PartitionKey::GetDefault()) override;
  // Defaults are not rules to clear.
  void ClearAllContentSettingsRules(ContentSettingsType content_type,
                                    const PartitionKey& partition_key =
                                        PartitionKey::GetDefault()) override;
  void ShutdownOnUIThread() override;

 private:
  void ReadDefaultSettings();
  base::Value ReadDefault(ContentSettingsType content_type) const;
  void OnPreferenceChanged(const std::string& pref_name);

  PrefService* prefs_;
  const bool off_the_record_;
  bool updating_preferences_ = false;
  PrefChangeRegistrar pref_change_registrar_;
  mutable base::Lock lock_;
  std::map<ContentSettingsType, base::Value> default_settings_
      GUARDED_BY(lock_);
  std::map<ContentSettingsType, base::Value> off_the_record_settings_
      GUARDED_BY(lock_);
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_DEFAULT_PROVIDER_H_
