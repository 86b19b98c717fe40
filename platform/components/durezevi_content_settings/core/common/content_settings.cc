/*
 * Translates a rule's provider into the source reported for it, and implements copying, moving and
 * reading of the rule record. Copies duplicate the value explicitly with Clone, while moves are
 * defaulted. The two readers compute their answer from the stored fields at each call.
 */
#include "components/durezevi_content_settings/core/common/content_settings.h"

#include "components/durezevi_content_settings/core/common/content_settings_utils.h"

namespace content_settings {

SettingSource GetSettingSourceFromProviderType(ProviderType provider_type) {
  // Without a default label the compiler can warn when a new provider is not handled. kNone, or a
  // number outside the enum, ends at the final return.
  switch (provider_type) {
    case ProviderType::kPolicyProvider:
      return SettingSource::kPolicy;
    // Stored user rules and built-in defaults both report kUser, so the source alone cannot tell
    // them apart.
    case ProviderType::kPrefProvider:
    case ProviderType::kDefaultProvider:
      return SettingSource::kUser;
    case ProviderType::kProviderForTests:
      return SettingSource::kTest;
    case ProviderType::kCustomExtensionProvider:
      return SettingSource::kExtension;
    case ProviderType::kNone:
      break;
  }
  return SettingSource::kNone;
}

}  // namespace content_settings

ContentSettingPatternSource::ContentSettingPatternSource() = default;

// Inside the parentheses each name means the parameter, which hides the member. The value is moved
// in, the patterns are copied.
ContentSettingPatternSource::ContentSettingPatternSource(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    base::Value setting_value,
    content_settings::RuleMetaData metadata,
    content_settings::ProviderType source,
    bool incognito)
    : primary_pattern(primary_pattern),
      secondary_pattern(secondary_pattern),
      setting_value(std::move(setting_value)),
      metadata(metadata),
      source(source),
      incognito(incognito) {}

// Handwritten because base::Value has no implicit copy. A new field must be added here and in the
// copy assignment, or copies silently lose it.
ContentSettingPatternSource::ContentSettingPatternSource(
    const ContentSettingPatternSource& other)
    : primary_pattern(other.primary_pattern),
      secondary_pattern(other.secondary_pattern),
      setting_value(other.setting_value.Clone()),
      metadata(other.metadata),
      source(other.source),
      incognito(other.incognito) {}

ContentSettingPatternSource::ContentSettingPatternSource(
    ContentSettingPatternSource&& other) = default;

ContentSettingPatternSource& ContentSettingPatternSource::operator=(
    const ContentSettingPatternSource& other) {
  if (this != &other) {
    primary_pattern = other.primary_pattern;
    secondary_pattern = other.secondary_pattern;
    setting_value = other.setting_value.Clone();
    metadata = other.metadata;
    source = other.source;
    incognito = other.incognito;
  }
  return *this;
}

ContentSettingPatternSource& ContentSettingPatternSource::operator=(
    ContentSettingPatternSource&& other) = default;

ContentSettingPatternSource::~ContentSettingPatternSource() = default;

ContentSetting ContentSettingPatternSource::GetContentSetting() const {
  return content_settings::ValueToContentSetting(setting_value);
}

// Reads the clock each time, so one record can change from false to true. An expiration equal to
// now already counts as expired.
bool ContentSettingPatternSource::IsExpired() const {
  return metadata.IsExpired(base::Time::Now());
}
