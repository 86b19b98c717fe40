// The provider of the user's exceptions: one ContentSettingsPref per
// registered type, kept in the profile's preferences. A rule for all sites
// (wildcard, wildcard) is the default provider's business and is refused
// here.
//
// An off-the-record provider reads the regular profile's rules (through the
// same preferences) and keeps its own rules in memory.
//
// Lives on the UI sequence.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_PREF_PROVIDER_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_PREF_PROVIDER_H_

#include <map>
#include <memory>

#include "components/durezevi_content_settings/core/browser/content_settings_observable_provider.h"
#include "components/prefs/pref_change_registrar.h"

class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace content_settings {

class ContentSettingsPref;

class PrefProvider : public UserModifiableProvider {
 public:
  // The exceptions preferences of every registered type.
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  PrefProvider(PrefService* prefs,
               bool off_the_record,
               bool store_last_modified,
               bool restore_session);
  PrefProvider(const PrefProvider&) = delete;
  PrefProvider& operator=(const PrefProvider&) = delete;
  ~PrefProvider() override;

  // ProviderInterface (GetRule() goes through GetRuleIterator(), so that a
  // provider that serves a type from elsewhere answers both alike):
  std::unique_ptr<RuleIterator> GetRuleIterator(
      ContentSettingsType content_type,
      bool off_the_record,
      const PartitionKey& partition_key =
          PartitionKey::GetDefault()) const override;
  bool SetWebsiteSetting(const ContentSettingsPattern& primary_pattern,
                         const ContentSettingsPattern& secondary_pattern,
                         ContentSettingsType content_type,
                         base::Value&& value,
                         const ContentSettingConstraints& constraints,
                         const PartitionKey& partition_key =
                             PartitionKey::GetDefault()) override;
  void ClearAllContentSettingsRules(ContentSettingsType content_type,
                                    const PartitionKey& partition_key =
                                        PartitionKey::GetDefault()) override;
  void ShutdownOnUIThread() override;

  // UserModifiableProvider:
  bool UpdateLastUsedTime(const GURL& primary_url,
                          const GURL& secondary_url,
                          ContentSettingsType content_type,
                          base::Time time,
                          const PartitionKey& partition_key) override;
  bool UpdateLastVisitTime(const ContentSettingsPattern& primary_pattern,
                           const ContentSettingsPattern& secondary_pattern,
                           ContentSettingsType content_type,
                           const PartitionKey& partition_key) override;
  std::optional<base::TimeDelta> RenewContentSetting(
      const GURL& primary_url,
      const GURL& secondary_url,
      ContentSettingsType content_type,
      std::optional<ContentSetting> setting_to_match,
      const PartitionKey& partition_key) override;
  void SetClockForTesting(const base::Clock* clock) override;

  // The store of one type; null for an unregistered type or after shutdown.
  ContentSettingsPref* GetPref(ContentSettingsType type) const;

 protected:
  bool is_off_the_record() const { return off_the_record_; }
  bool store_last_modified() const { return store_last_modified_; }
  PrefService* prefs() const { return prefs_; }
  const base::Clock* clock() const { return clock_; }

  // Writes a rule into the type's store with the metadata the constraints
  // give, and tells observers when it changed. Returns false when the type
  // has no store.
  bool WriteToPref(const ContentSettingsPattern& primary_pattern,
                   const ContentSettingsPattern& secondary_pattern,
                   ContentSettingsType content_type,
                   base::Value&& value,
                   const RuleMetaData& metadata);
  // The metadata of a new rule written now with `constraints`.
  RuleMetaData MakeMetadata(const ContentSettingConstraints& constraints) const;

 private:
  void Notify(const ContentSettingsPattern& primary_pattern,
              const ContentSettingsPattern& secondary_pattern,
              ContentSettingsType content_type);

  PrefService* prefs_;
  const bool off_the_record_;
  const bool store_last_modified_;
  const base::Clock* clock_;
  PrefChangeRegistrar pref_change_registrar_;
  std::map<ContentSettingsType, std::unique_ptr<ContentSettingsPref>>
      content_settings_prefs_;
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_PREF_PROVIDER_H_
