// Conversions between stored values and content settings.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_UTILS_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_UTILS_H_

#include <optional>

#include "base/values.h"
#include "components/durezevi_content_settings/core/common/content_settings.h"

namespace content_settings {

// An integer 0 to 5 is that setting; anything else (another integer, a
// non-integer, no value) is CONTENT_SETTING_DEFAULT.
ContentSetting ValueToContentSetting(const base::Value& value);

// The stored form: an integer, or no value for CONTENT_SETTING_DEFAULT.
base::Value ContentSettingToValue(ContentSetting setting);

// The setting of an integer in range, else nothing.
std::optional<ContentSetting> IntToContentSetting(int value);

// Whether `a` lets a site do more than `b` (ALLOW > SESSION_ONLY >
// DETECT_IMPORTANT_CONTENT > ASK > BLOCK).
bool IsMorePermissive(ContentSetting a, ContentSetting b);

// A short name for logs and histograms ("Allow", "Block", ...).
const char* ContentSettingToString(ContentSetting setting);

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_UTILS_H_
