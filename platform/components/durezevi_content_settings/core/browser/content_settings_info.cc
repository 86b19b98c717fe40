/*
 * Stores the fixed properties of one content-settings type and answers questions about them:
 * whether a scheme is on its allowlist, whether a rule may hold a given value, and what its
 * default is before the user chooses one.
 */
#include "components/durezevi_content_settings/core/browser/content_settings_info.h"

#include <algorithm>

#include "components/durezevi_content_settings/core/browser/website_settings_info.h"
#include "components/durezevi_content_settings/core/common/content_settings_utils.h"

namespace content_settings {

// The schemes and settings are copied, but website_settings_info is kept as a bare pointer and
// must outlive this object.
ContentSettingsInfo::ContentSettingsInfo(
    const WebsiteSettingsInfo* website_settings_info,
    const std::vector<std::string>& allowlisted_schemes,
    const std::set<ContentSetting>& valid_settings,
    IncognitoBehavior incognito_behavior,
    OriginRestriction origin_restriction)
    : website_settings_info_(website_settings_info),
      allowlisted_schemes_(allowlisted_schemes),
      valid_settings_(valid_settings),
      incognito_behavior_(incognito_behavior),
      origin_restriction_(origin_restriction) {}

ContentSettingsInfo::~ContentSettingsInfo() = default;

bool ContentSettingsInfo::IsAllowlistedScheme(std::string_view scheme) const {
  // Compares whole strings, case included, so callers need to pass the scheme in the spelling the
  // list uses.
  return std::find(allowlisted_schemes_.begin(), allowlisted_schemes_.end(),
                   scheme) != allowlisted_schemes_.end();
}

bool ContentSettingsInfo::IsSettingValid(ContentSetting setting) const {
  return valid_settings_.count(setting) > 0;
}

ContentSetting ContentSettingsInfo::GetInitialDefaultSetting() const {
  // The default is kept only in the website settings entry, as a base::Value, and converted on
  // each call.
  return ValueToContentSetting(website_settings_info_->initial_default_value());
}

}  // namespace content_settings
