// The provider of defaults set by policy: the managed values of
// "profile.managed_default_content_settings.<name>" (0 means "not set").
// Read-only; answers the same rules to regular and off-the-record queries,
// so policy is never weakened by incognito inheritance.
//
// Lives on the UI sequence.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_POLICY_PROVIDER_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_POLICY_PROVIDER_H_

#include <memory>
#include <string>

#include "components/durezevi_content_settings/core/browser/content_settings_observable_provider.h"
#include "components/durezevi_content_settings/core/browser/content_settings_origin_value_map.h"
#include "components/prefs/pref_change_registrar.h"

class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace content_settings {

// Holds one map of managed rules that is rebuilt as a whole from the preferences, not edited rule
// by rule.
class PolicyProvider : public ObservableProvider {
 public:
  // Has to run before a provider is built, because the constructor subscribes to the preference of
  // each registered type.
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
  // Appends `type_name` to a fixed prefix: "x" gives "profile.managed_default_content_settings.x".
  static std::string GetManagedDefaultPrefName(const std::string& type_name);

  // `prefs` is not owned and is used until ShutdownOnUIThread() drops it.
  explicit PolicyProvider(PrefService* prefs);
  PolicyProvider(const PolicyProvider&) = delete;
  PolicyProvider& operator=(const PolicyProvider&) = delete;
  ~PolicyProvider() override;

  // ProviderInterface:
  std::unique_ptr<RuleIterator> GetRuleIterator(
      ContentSettingsType content_type,
      bool off_the_record,
      const PartitionKey& partition_key =
          PartitionKey::GetDefault()) const override;
  // Returns false for any input and does not move from `value`, so the caller still has it.
  bool SetWebsiteSetting(const ContentSettingsPattern& primary_pattern,
                         const ContentSettingsPattern& secondary_pattern,
                         ContentSettingsType content_type,
                         base::Value&& value,
                         const ContentSettingConstraints& constraints,
                         const PartitionKey& partition_key =
                             PartitionKey::GetDefault()) override;
  // Does nothing and notifies nobody; a policy rule goes away only when its preference changes.
  void ClearAllContentSettingsRules(ContentSettingsType content_type,
                                    const PartitionKey& partition_key =
                                        PartitionKey::GetDefault()) override;
  void ShutdownOnUIThread() override;

 private:
  // Clears value_map_ first, so that a withdrawn policy leaves no rule behind.
  void ReadManagedDefaults();
  // Rereads all types, but reports only the type that `pref_name` belongs to.
  void OnPreferenceChanged(const std::string& pref_name);

  PrefService* prefs_;
  PrefChangeRegistrar pref_change_registrar_;
  // GetRuleIterator() hands out iterators that hold this map's lock, so they must be gone before
  // ReadManagedDefaults() runs on the same sequence.
  OriginValueMap value_map_;
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_POLICY_PROVIDER_H_
