/*
 * Converts content settings to and from the integers they are stored as, ranks them by how much
 * they permit, and names them. Input that is no setting turns into the default, not into an error.
 */
#include "components/durezevi_content_settings/core/common/content_settings_utils.h"

#include <iterator>

namespace content_settings {

namespace {

// From most to least permissive.
constexpr ContentSetting kPermissionOrder[] = {
    CONTENT_SETTING_ALLOW,
    CONTENT_SETTING_SESSION_ONLY,
    CONTENT_SETTING_DETECT_IMPORTANT_CONTENT,
    CONTENT_SETTING_ASK,
    CONTENT_SETTING_BLOCK,
};

// The rank is the index in kPermissionOrder, so lower permits more: ALLOW is 0, BLOCK 4, and a
// setting not listed 5.
int PermissionRank(ContentSetting setting) {
  for (size_t i = 0; i < std::size(kPermissionOrder); ++i) {
    if (kPermissionOrder[i] == setting) {
      return static_cast<int>(i);
    }
  }
  // DEFAULT grants nothing by itself.
  return static_cast<int>(std::size(kPermissionOrder));
}

}  // namespace

std::optional<ContentSetting> IntToContentSetting(int value) {
  // The range is checked before the cast. The upper bound is excluded because NUM_SETTINGS is a
  // count, not a setting.
  if (value < CONTENT_SETTING_DEFAULT || value >= CONTENT_SETTING_NUM_SETTINGS) {
    return std::nullopt;
  }
  return static_cast<ContentSetting>(value);
}

ContentSetting ValueToContentSetting(const base::Value& value) {
  if (!value.is_int()) {
    return CONTENT_SETTING_DEFAULT;
  }
  return IntToContentSetting(value.GetInt()).value_or(CONTENT_SETTING_DEFAULT);
}

base::Value ContentSettingToValue(ContentSetting setting) {
  // The default is stored as an empty value, which ValueToContentSetting reads back as the
  // default.
  if (setting <= CONTENT_SETTING_DEFAULT ||
      setting >= CONTENT_SETTING_NUM_SETTINGS) {
    return base::Value();
  }
  return base::Value(static_cast<int>(setting));
}

bool IsMorePermissive(ContentSetting a, ContentSetting b) {
  // Equal settings give false both ways.
  return PermissionRank(a) < PermissionRank(b);
}

const char* ContentSettingToString(ContentSetting setting) {
  switch (setting) {
    case CONTENT_SETTING_DEFAULT:
      return "Default";
    case CONTENT_SETTING_ALLOW:
      return "Allow";
    case CONTENT_SETTING_BLOCK:
      return "Block";
    case CONTENT_SETTING_ASK:
      return "Ask";
    case CONTENT_SETTING_SESSION_ONLY:
      return "SessionOnly";
    case CONTENT_SETTING_DETECT_IMPORTANT_CONTENT:
      return "DetectImportantContent";
    case CONTENT_SETTING_NUM_SETTINGS:
      break;
  }
  return "Invalid";
}

}  // namespace content_settings
