// The product's preference provider of a profile's content settings, built
// by HostContentSettingsMap in place of the platform's PrefProvider. Beyond
// the platform's provider it
//  - migrates older stored forms of the shields settings when a regular
//    profile's provider is built (see the Migrate* steps),
//  - keeps a rule for all sites (wildcard, wildcard) of a shield type as an
//    exception, and refuses two kinds of writes (a site-wide shields
//    cookies rule; a balanced fingerprinting rule),
//  - serves the platform's cookies type from a merged set of rules rebuilt
//    from the shields cookie setting, the shields on/off setting, the
//    Rozido sign-in setting and the user's own cookie exceptions, and tells
//    observers which cookie patterns changed.
//
// Lives on the UI sequence. The merged cookie rules of each incognito flag
// sit behind their store's lock: a rebuild swaps the whole set under it, so
// an iterator sees the old or the new set, never half of one.
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_ZELKO_CONTENT_SETTINGS_PREF_PROVIDER_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_ZELKO_CONTENT_SETTINGS_PREF_PROVIDER_H_

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "components/durezevi_content_settings/core/browser/content_settings_observer.h"
#include "components/durezevi_content_settings/core/browser/content_settings_origin_value_map.h"
#include "components/durezevi_content_settings/core/browser/content_settings_pref_provider.h"
#include "components/prefs/pref_change_registrar.h"

class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace content_settings {

// Preferences of the shields settings migrations.
inline constexpr char kShieldsSettingsVersion[] = "zelko.shields_settings_version";
inline constexpr char kMigratePluginExceptions[] =
    "zelko.migrate.content_settings.exceptions.plugins";
inline constexpr char kObsoletePluginExceptions[] =
    "profile.content_settings.exceptions.plugins";
inline constexpr char kShieldsFingerprintingMigration[] =
    "zelko.shields_fp_settings_migration";
inline constexpr char kObsoleteShieldsCookiesExceptions[] =
    "profile.content_settings.exceptions.shieldsCookies";
inline constexpr char kShieldsCookiesV3Exceptions[] =
    "profile.content_settings.exceptions.shieldsCookiesV3";
// Registered by the product's profile preferences (default true).
inline constexpr char kRozidoLoginDefault[] = "zelko.rozido_login_default";

// The version the migrations bring a profile to.
inline constexpr int kCurrentShieldsSettingsVersion = 4;

class ZelkoContentSettingsPrefProvider : public PrefProvider,
                                         public Observer {
 public:
  // The platform provider's preferences, then the migrations' own.
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  // Moves a stored "profile.content_settings.exceptions.plugins" into
  // "zelko.migrate.content_settings.exceptions.plugins" (and clears it),
  // for the migration to pick up; nothing when it holds no stored value.
  static void CopyObsoletePluginExceptions(PrefService* prefs);

  // The pattern of any scheme and port of `pattern`'s host, for patterns of
  // older versions that named a scheme or a port; nothing when the pattern
  // needs no change (or cannot be changed).
  static std::optional<ContentSettingsPattern> ToSchemeAndPortWildcardPattern(
      const ContentSettingsPattern& pattern);

  ZelkoContentSettingsPrefProvider(PrefService* prefs,
                                   bool off_the_record,
                                   bool store_last_modified,
                                   bool restore_session);
  ZelkoContentSettingsPrefProvider(const ZelkoContentSettingsPrefProvider&) =
      delete;
  ZelkoContentSettingsPrefProvider& operator=(
      const ZelkoContentSettingsPrefProvider&) = delete;
  ~ZelkoContentSettingsPrefProvider() override;

  // PrefProvider:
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
  void ShutdownOnUIThread() override;

  // Observer (the provider hears its own changes):
  void OnContentSettingChanged(const ContentSettingsPattern& primary_pattern,
                               const ContentSettingsPattern& secondary_pattern,
                               ContentSettingsType content_type) override;

 private:
  friend class ZelkoContentSettingsPrefProviderTest;

  bool WriteSetting(const ContentSettingsPattern& primary_pattern,
                    const ContentSettingsPattern& secondary_pattern,
                    ContentSettingsType content_type,
                    base::Value&& value,
                    const ContentSettingConstraints& constraints);

  void RebuildCookieRules(ContentSettingsType content_type, bool incognito);
  void OnRozidoLoginDefaultChanged();

  // Migrations (zelko_content_settings_pref_provider_migrations.cc).
  void MigrateShieldsSettings();
  void MigratePluginExceptions();
  void MigrateShieldsPatternsToVersion2(ContentSettingsType content_type);
  void MigrateShieldsCookiesToVersion3();
  void MigrateBalancedFingerprintingRules();
  void RemoveGlobalShieldsRule(ContentSettingsType content_type);
  void PostRemoveGlobalShieldsRule();

  // The cookie rules served for the cookies type, per incognito flag.
  std::map<bool, std::unique_ptr<OriginValueMap>> cookie_rules_;
  // The rules the last rebuild derived from the shield, Rozido and
  // shields-down sources (the user's own cookie exceptions excluded).
  std::map<bool, std::vector<Rule>> rules_;
  // The (wildcard, site) ALLOW rules of sites whose shields are off.
  std::map<bool, std::vector<Rule>> shield_down_rules_;
  bool initialized_ = false;
  PrefChangeRegistrar pref_change_registrar_;
  base::WeakPtrFactory<ZelkoContentSettingsPrefProvider> weak_factory_{this};
};

}  // namespace content_settings

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_ZELKO_CONTENT_SETTINGS_PREF_PROVIDER_H_
