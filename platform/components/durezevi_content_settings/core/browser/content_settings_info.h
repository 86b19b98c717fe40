// What the registry knows of a content-settings type beyond its website
// settings entry: the schemes that are always allowed, the values a rule
// may hold, how off-the-record profiles inherit it and on which origins
// exceptions may be set.
//
// Owned by the ContentSettingsRegistry; immutable once the registry is built.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_INFO_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_INFO_H_

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "components/durezevi_content_settings/core/common/content_settings.h"

namespace content_settings {

class WebsiteSettingsInfo;

class ContentSettingsInfo {
 public:
  enum IncognitoBehavior {
    // Off-the-record profiles see the regular profile's rules.
    INHERIT_IN_INCOGNITO = 0,
    // Only where the rule is less permissive than the initial default; a
    // more permissive rule is seen as the initial default.
    INHERIT_IF_LESS_PERMISSIVE = 1,
    // Off-the-record profiles start from the initial default.
    DONT_INHERIT_IN_INCOGNITO = 2,
  };

  enum OriginRestriction {
    EXCEPTIONS_ON_SECURE_ORIGINS_ONLY = 0,
    EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS = 1,
  };

  ContentSettingsInfo(const WebsiteSettingsInfo* website_settings_info,
                      const std::vector<std::string>& allowlisted_schemes,
                      const std::set<ContentSetting>& valid_settings,
                      IncognitoBehavior incognito_behavior,
                      OriginRestriction origin_restriction);
  ContentSettingsInfo(const ContentSettingsInfo&) = delete;
  ContentSettingsInfo& operator=(const ContentSettingsInfo&) = delete;
  ~ContentSettingsInfo();

  const WebsiteSettingsInfo* website_settings_info() const {
    return website_settings_info_;
  }
  const std::vector<std::string>& allowlisted_schemes() const {
    return allowlisted_schemes_;
  }
  bool IsAllowlistedScheme(std::string_view scheme) const;
  const std::set<ContentSetting>& valid_settings() const {
    return valid_settings_;
  }
  bool IsSettingValid(ContentSetting setting) const;
  ContentSetting GetInitialDefaultSetting() const;
  IncognitoBehavior incognito_behavior() const { return incognito_behavior_; }
  OriginRestriction origin_restriction() const { return origin_restriction_; }

  // Schemes of first-party pages that may always use third-party cookies
  // (set on the cookies type only; empty elsewhere). Matched exactly.
  const std::vector<std::string>& third_party_cookie_allowed_schemes() const {
    return third_party_cookie_allowed_schemes_;
  }
  void set_third_party_cookie_allowed_schemes(
      std::vector<std::string> schemes) {
    third_party_cookie_allowed_schemes_ = std::move(schemes);
  }

 private:
  const WebsiteSettingsInfo* website_settings_info_;
  const std::vector<std::string> allowlisted_schemes_;
  const std::set<ContentSetting> valid_settings_;
  const IncognitoBehavior incognito_behavior_;
  const OriginRestriction origin_restriction_;
  std::vector<std::string> third_party_cookie_allowed_schemes_;
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_INFO_H_
