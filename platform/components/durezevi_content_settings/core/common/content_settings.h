// Values of content settings and the records that carry a rule out of the
// content-settings map.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_H_

#include <vector>

#include "base/values.h"
#include "components/durezevi_content_settings/core/common/content_settings_metadata.h"
#include "components/durezevi_content_settings/core/common/content_settings_pattern.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"

// The numbers are stored in preference files; never renumber.
enum ContentSetting {
  CONTENT_SETTING_DEFAULT = 0,
  CONTENT_SETTING_ALLOW = 1,
  CONTENT_SETTING_BLOCK = 2,
  CONTENT_SETTING_ASK = 3,
  CONTENT_SETTING_SESSION_ONLY = 4,
  CONTENT_SETTING_DETECT_IMPORTANT_CONTENT = 5,
  CONTENT_SETTING_NUM_SETTINGS = 6,
};

// Where a rule came from.
enum class SettingSource {
  kNone,
  kPolicy,
  kUser,
  kAllowList,
  kTest,
  kExtension,
};

namespace content_settings {

// The providers of a map, in priority order (a lower number wins).
enum class ProviderType {
  kPolicyProvider = 0,
  kPrefProvider = 1,
  kDefaultProvider = 2,
  kProviderForTests = 3,
  kNone = 4,
  // Rules extensions set; ranked below policy and above the user's rules
  // (by its place in the map, not by this number).
  kCustomExtensionProvider = 5,
};

SettingSource GetSettingSourceFromProviderType(ProviderType provider_type);

}  // namespace content_settings

// One rule as the map reports it.
struct ContentSettingPatternSource {
  ContentSettingPatternSource();
  ContentSettingPatternSource(const ContentSettingsPattern& primary_pattern,
                              const ContentSettingsPattern& secondary_pattern,
                              base::Value setting_value,
                              content_settings::RuleMetaData metadata,
                              content_settings::ProviderType source,
                              bool incognito);
  ContentSettingPatternSource(const ContentSettingPatternSource& other);
  ContentSettingPatternSource(ContentSettingPatternSource&& other);
  ContentSettingPatternSource& operator=(
      const ContentSettingPatternSource& other);
  ContentSettingPatternSource& operator=(ContentSettingPatternSource&& other);
  ~ContentSettingPatternSource();

  // The value read as a content setting (DEFAULT when it is not one).
  ContentSetting GetContentSetting() const;
  bool IsExpired() const;

  ContentSettingsPattern primary_pattern;
  ContentSettingsPattern secondary_pattern;
  base::Value setting_value;
  content_settings::RuleMetaData metadata;
  content_settings::ProviderType source =
      content_settings::ProviderType::kNone;
  bool incognito = false;
};

using ContentSettingsForOneType = std::vector<ContentSettingPatternSource>;

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_H_
