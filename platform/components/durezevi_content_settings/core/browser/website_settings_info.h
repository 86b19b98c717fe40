// What the registry knows of one setting type: its name (which also names
// its preferences), its initial default, how it syncs, how its rules are
// scoped and whether off-the-record profiles inherit it.
//
// Immutable; owned by the WebsiteSettingsRegistry.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_WEBSITE_SETTINGS_INFO_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_WEBSITE_SETTINGS_INFO_H_

#include <cstdint>
#include <string>

#include "base/values.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"

namespace content_settings {

class WebsiteSettingsInfo {
 public:
  enum SyncStatus {
    SYNCABLE = 0,
    UNSYNCABLE = 1,
  };

  enum LossyStatus {
    LOSSY,
    NOT_LOSSY,
  };

  // Which URLs a rule is keyed by. The numbers are shared with the rest of
  // the browser.
  enum ScopingType {
    // The requesting origin, with exceptions by the top-level site in the
    // secondary pattern (cookies).
    REQUESTING_ORIGIN_WITH_TOP_ORIGIN_EXCEPTIONS_SCOPE = 0,
    // The requesting origin and the top-level schemeful site.
    REQUESTING_ORIGIN_AND_TOP_SCHEMEFUL_SITE_SCOPE = 1,
    // The requesting and the top-level schemeful sites.
    REQUESTING_AND_TOP_SCHEMEFUL_SITE_SCOPE = 2,
    TOP_ORIGIN_ONLY_SCOPE = 3,
    REQUESTING_AND_TOP_ORIGIN_SCOPE = 4,
    REQUESTING_SCHEMEFUL_SITE_ONLY_SCOPE = 5,
    // One origin, no secondary pattern (popups, geolocation).
    REQUESTING_ORIGIN_ONLY_SCOPE = 6,
    // One origin of a generic website setting.
    GENERIC_SINGLE_ORIGIN_SCOPE = 7,
  };

  enum IncognitoBehavior {
    INHERIT_IN_INCOGNITO,
    DONT_INHERIT_IN_INCOGNITO,
  };

  WebsiteSettingsInfo(ContentSettingsType type,
                      const std::string& name,
                      base::Value initial_default_value,
                      SyncStatus sync_status,
                      LossyStatus lossy_status,
                      ScopingType scoping_type,
                      IncognitoBehavior incognito_behavior);
  WebsiteSettingsInfo(const WebsiteSettingsInfo&) = delete;
  WebsiteSettingsInfo& operator=(const WebsiteSettingsInfo&) = delete;
  ~WebsiteSettingsInfo();

  ContentSettingsType type() const { return type_; }
  const std::string& name() const { return name_; }
  const base::Value& initial_default_value() const {
    return initial_default_value_;
  }
  // "profile.content_settings.exceptions." + name.
  const std::string& pref_name() const { return pref_name_; }
  // "profile.content_settings.partitioned_exceptions." + name.
  const std::string& partitioned_pref_name() const {
    return partitioned_pref_name_;
  }
  // "profile.default_content_setting_values." + name.
  const std::string& default_value_pref_name() const {
    return default_value_pref_name_;
  }
  SyncStatus sync_status() const { return sync_status_; }
  LossyStatus lossy_status() const { return lossy_status_; }
  ScopingType scoping_type() const { return scoping_type_; }
  IncognitoBehavior incognito_behavior() const { return incognito_behavior_; }

  // The registration flags of this type's preferences.
  uint32_t GetPrefRegistrationFlags() const;
  // Whether rules of this type may name a secondary pattern.
  bool SupportsSecondaryPattern() const;

 private:
  const ContentSettingsType type_;
  const std::string name_;
  const std::string pref_name_;
  const std::string partitioned_pref_name_;
  const std::string default_value_pref_name_;
  const base::Value initial_default_value_;
  const SyncStatus sync_status_;
  const LossyStatus lossy_status_;
  const ScopingType scoping_type_;
  const IncognitoBehavior incognito_behavior_;
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_WEBSITE_SETTINGS_INFO_H_
