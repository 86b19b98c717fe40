// A profile's content settings: the rules of its providers, asked in
// priority order (policy, the user's exceptions, the defaults), with the
// rules of off-the-record profiles layered over those of their regular
// profile by each type's inheritance rule.
//
// Writes go to the first provider that takes them. Observers hear about
// every change any provider reports.
//
// Lives on the UI sequence; reads are const and take the providers' locks.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_HOST_CONTENT_SETTINGS_MAP_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_HOST_CONTENT_SETTINGS_MAP_H_

#include <map>
#include <memory>
#include <utility>
#include <optional>

#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "components/durezevi_content_settings/core/browser/content_settings_observer.h"
#include "components/durezevi_content_settings/core/common/content_settings.h"
#include "components/durezevi_content_settings/core/common/content_settings_constraints.h"
#include "components/keyed_service/core/keyed_service.h"

class GURL;
class PrefService;

namespace base {
class Clock;
}

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace content_settings {
class ObservableProvider;
class PrefProvider;
class ProviderInterface;
struct Rule;

// Where a value came from.
struct SettingInfo {
  SettingSource source = SettingSource::kNone;
  ContentSettingsPattern primary_pattern;
  ContentSettingsPattern secondary_pattern;
  RuleMetaData metadata;
};
}  // namespace content_settings

class HostContentSettingsMap : public content_settings::Observer,
                               public KeyedService {
 public:
  // Puts the provider of extensions' rules in place: below policy, above
  // every other provider. Once per map.
  void RegisterExtensionProvider(std::unique_ptr<content_settings::ObservableProvider> provider);

  // The embedding product's preference provider, built in place of the
  // platform's, and the registration of its preferences.
  using PrefProviderFactory =
      std::unique_ptr<content_settings::PrefProvider> (*)(
          PrefService* prefs,
          bool off_the_record,
          bool store_last_modified,
          bool restore_session);
  using PrefProviderPrefsRegistration =
      void (*)(user_prefs::PrefRegistrySyncable* registry);
  static void SetEmbedderPrefProvider(
      PrefProviderFactory factory,
      PrefProviderPrefsRegistration registration);

  // "content_settings_window.last_tab_index", then the preferences of the
  // default, the pref (the embedder's, when installed) and the policy
  // providers.
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  // `prefs` must outlive the map (until ShutdownOnUIThread). An
  // off-the-record map reads the regular rules from the same preferences
  // and keeps its own in memory.
  HostContentSettingsMap(PrefService* prefs,
                         bool is_off_the_record,
                         bool store_last_modified,
                         bool restore_session,
                         bool should_record_metrics = false);
  HostContentSettingsMap(const HostContentSettingsMap&) = delete;
  HostContentSettingsMap& operator=(const HostContentSettingsMap&) = delete;
  ~HostContentSettingsMap() override;

  // The effective default of a type (DEFAULT for a website setting).
  ContentSetting GetDefaultContentSetting(
      ContentSettingsType content_type,
      content_settings::ProviderType* provider_type = nullptr) const;

  // The effective setting for the pair of URLs; DEFAULT when no provider
  // has one.
  ContentSetting GetContentSetting(
      const GURL& primary_url,
      const GURL& secondary_url,
      ContentSettingsType content_type,
      content_settings::SettingInfo* info = nullptr) const;
  // The effective value; none when no provider has one.
  base::Value GetWebsiteSetting(
      const GURL& primary_url,
      const GURL& secondary_url,
      ContentSettingsType content_type,
      content_settings::SettingInfo* info = nullptr) const;

  // Every rule of a type, providers in priority order and each provider's
  // rules in precedence order (an off-the-record map lists its own rules of
  // a provider before the inherited ones).
  ContentSettingsForOneType GetSettingsForOneType(
      ContentSettingsType content_type,
      std::optional<content_settings::SessionModel> session_model =
          std::nullopt) const;

  void SetDefaultContentSetting(ContentSettingsType content_type,
                                ContentSetting setting);

  // The rule of the patterns the type's scoping gives for the URLs.
  void SetContentSettingDefaultScope(
      const GURL& primary_url,
      const GURL& secondary_url,
      ContentSettingsType content_type,
      ContentSetting setting,
      const content_settings::ContentSettingConstraints& constraints = {});
  void SetWebsiteSettingDefaultScope(
      const GURL& primary_url,
      const GURL& secondary_url,
      ContentSettingsType content_type,
      base::Value value,
      const content_settings::ContentSettingConstraints& constraints = {});

  // The narrowest patterns the type's scoping gives the URLs (the ones the
  // default-scope writes use); invalid patterns for an unknown type.
  static std::pair<ContentSettingsPattern, ContentSettingsPattern> GetNarrowestPatterns(
      const GURL& primary_url, const GURL& secondary_url, ContentSettingsType content_type);

  // Writes a rule for exactly these patterns (DEFAULT or an empty value
  // removes it). Returns false when the write was refused: an invalid
  // pattern, an unregistered type, a value the type does not accept, or no
  // provider took it.
  bool SetContentSettingCustomScope(
      const ContentSettingsPattern& primary_pattern,
      const ContentSettingsPattern& secondary_pattern,
      ContentSettingsType content_type,
      ContentSetting setting,
      const content_settings::ContentSettingConstraints& constraints = {});
  bool SetWebsiteSettingCustomScope(
      const ContentSettingsPattern& primary_pattern,
      const ContentSettingsPattern& secondary_pattern,
      ContentSettingsType content_type,
      base::Value value,
      const content_settings::ContentSettingConstraints& constraints = {});

  // Removes every rule of a type the providers can change.
  void ClearSettingsForOneType(ContentSettingsType content_type);
  // The user's rule for the two URLs was used now (a granted permission the
  // site asked for again); false when there is no such rule.
  bool UpdateLastVisitedTime(const GURL& primary_url, const GURL& secondary_url,
                             ContentSettingsType content_type);

  // Records "ContentSettings.RegularProfile.Exceptions.<name>" (and one
  // histogram per setting) with the number of the user's exceptions.
  void RecordExceptionMetrics();

  void AddObserver(content_settings::Observer* observer);
  void RemoveObserver(content_settings::Observer* observer);
  // For observers that may outlive the map (the profile's keyed services
  // go before some of what they serve).
  base::WeakPtr<HostContentSettingsMap> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // Shuts every provider down; the map answers nothing afterwards.
  void ShutdownOnUIThread();
  // KeyedService:
  void Shutdown() override;

  bool IsOffTheRecord() const { return is_off_the_record_; }
  content_settings::PrefProvider* GetPrefProvider() const {
    return pref_provider_;
  }
  void SetClockForTesting(const base::Clock* clock);

  // content_settings::Observer:
  void OnContentSettingChanged(const ContentSettingsPattern& primary_pattern,
                               const ContentSettingsPattern& secondary_pattern,
                               ContentSettingsType content_type) override;

 private:
  struct ProviderEntry {
    content_settings::ProviderType type;
    std::unique_ptr<content_settings::ProviderInterface> provider;
    content_settings::ObservableProvider* observable = nullptr;
  };

  // The value a regular rule has for this off-the-record map; none when the
  // type does not let it through.
  base::Value ProcessIncognitoInheritanceBehavior(
      ContentSettingsType content_type,
      base::Value value) const;

  void InsertProvider(size_t index, content_settings::ProviderType type,
                      std::unique_ptr<content_settings::ProviderInterface> provider,
                      content_settings::ObservableProvider* observable);
  void AddProvider(content_settings::ProviderType type,
                   std::unique_ptr<content_settings::ProviderInterface> provider,
                   content_settings::ObservableProvider* observable);

  PrefService* prefs_;
  const bool is_off_the_record_;
  const bool should_record_metrics_;
  bool shut_down_ = false;
  // In priority order.
  std::vector<ProviderEntry> providers_;
  content_settings::PrefProvider* pref_provider_ = nullptr;
  base::ObserverList<content_settings::Observer>::Unchecked observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<HostContentSettingsMap> weak_factory_{this};
};

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_HOST_CONTENT_SETTINGS_MAP_H_
