// The process-wide table of every setting type (content settings and other
// website settings). Built once, on first use, with the platform's website
// settings; the content-settings registry adds its types here too.
//
// Read from any sequence once built; registrations happen only while the
// registries are being built (or reset by a test).
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_WEBSITE_SETTINGS_REGISTRY_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_WEBSITE_SETTINGS_REGISTRY_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/values.h"
#include "components/durezevi_content_settings/core/browser/website_settings_info.h"

namespace content_settings {

class WebsiteSettingsRegistry {
 public:
  // Platforms a type is registered on (a bit set).
  enum Platform : uint32_t {
    PLATFORM_WINDOWS = 1 << 0,
    PLATFORM_LINUX = 1 << 1,
    PLATFORM_REDOZEOS = 1 << 2,
    PLATFORM_MAC = 1 << 3,
    PLATFORM_ANDROID = 1 << 4,
    PLATFORM_IOS = 1 << 5,
    PLATFORM_FUCHSIA = 1 << 6,
    ALL_PLATFORMS = 127,
    // Every platform but iOS.
    DESKTOP_AND_ANDROID = 95,
  };

  // The platform this build runs as: the product ships for macOS.
  static constexpr Platform kCurrentPlatform = PLATFORM_MAC;

  using Map = std::map<ContentSettingsType, std::unique_ptr<WebsiteSettingsInfo>>;
  using const_iterator = Map::const_iterator;

  static WebsiteSettingsRegistry* GetInstance();

  WebsiteSettingsRegistry(const WebsiteSettingsRegistry&) = delete;
  WebsiteSettingsRegistry& operator=(const WebsiteSettingsRegistry&) = delete;

  // Null when `type` is not registered.
  const WebsiteSettingsInfo* Get(ContentSettingsType type) const;
  const WebsiteSettingsInfo* GetByName(std::string_view name) const;

  // Registers a type for the platforms in `platforms`; returns null (and
  // registers nothing) when the current platform is not among them. A type
  // is registered at most once (a second registration is a programming
  // error).
  const WebsiteSettingsInfo* Register(
      ContentSettingsType type,
      const std::string& name,
      base::Value initial_default_value,
      WebsiteSettingsInfo::SyncStatus sync_status,
      WebsiteSettingsInfo::LossyStatus lossy_status,
      WebsiteSettingsInfo::ScopingType scoping_type,
      uint32_t platforms,
      WebsiteSettingsInfo::IncognitoBehavior incognito_behavior);

  // Forgets a type; an absent type is ignored.
  void UnRegister(ContentSettingsType type);

  const_iterator begin() const { return website_settings_info_.begin(); }
  const_iterator end() const { return website_settings_info_.end(); }

  // Drops every type and registers the platform's website settings again.
  void ResetForTesting();

 private:
  WebsiteSettingsRegistry();
  ~WebsiteSettingsRegistry();

  void Init();

  Map website_settings_info_;
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_WEBSITE_SETTINGS_REGISTRY_H_
