/*
 * Owns one heap-allocated description per setting type and hands out raw pointers to them.
 * Construction runs Init, which adds each built-in entry through Register, and both lookups then
 * read that same map. The map has no lock, so no change may overlap a lookup. A returned pointer
 * stays good until UnRegister or ResetForTesting destroys its entry.
 */
#include "components/durezevi_content_settings/core/browser/website_settings_registry.h"

#include "base/logging.h"

namespace content_settings {

// static
WebsiteSettingsRegistry* WebsiteSettingsRegistry::GetInstance() {
  // Built on first use (thread-safe static), kept until the process exits.
  static WebsiteSettingsRegistry* instance = new WebsiteSettingsRegistry();
  return instance;
}

WebsiteSettingsRegistry::WebsiteSettingsRegistry() {
  Init();
}

WebsiteSettingsRegistry::~WebsiteSettingsRegistry() = default;

const WebsiteSettingsInfo* WebsiteSettingsRegistry::Get(
    ContentSettingsType type) const {
  auto it = website_settings_info_.find(type);
  return it == website_settings_info_.end() ? nullptr : it->second.get();
}

const WebsiteSettingsInfo* WebsiteSettingsRegistry::GetByName(
    std::string_view name) const {
  // The map is keyed by type, so a name needs a linear scan. Register does not compare names; if
  // two types shared one, the lower enum value would be found.
  for (const auto& [type, info] : website_settings_info_) {
    if (info->name() == name) {
      return info.get();
    }
  }
  return nullptr;
}

const WebsiteSettingsInfo* WebsiteSettingsRegistry::Register(
    ContentSettingsType type,
    const std::string& name,
    base::Value initial_default_value,
    WebsiteSettingsInfo::SyncStatus sync_status,
    WebsiteSettingsInfo::LossyStatus lossy_status,
    WebsiteSettingsInfo::ScopingType scoping_type,
    uint32_t platforms,
    WebsiteSettingsInfo::IncognitoBehavior incognito_behavior) {
  // kCurrentPlatform is 8, so masks 127 and 95 pass, while PLATFORM_IOS alone (32 & 8 = 0) is
  // skipped. Callers must therefore expect null.
  if (!(platforms & kCurrentPlatform)) {
    return nullptr;
  }
  // Ends the process on a duplicate. Otherwise the assignment below would destroy the first entry
  // and leave pointers to it dangling.
  CHECK(!website_settings_info_.count(type))
      << "type registered twice: " << name;
  auto info = std::make_unique<WebsiteSettingsInfo>(
      type, name, std::move(initial_default_value), sync_status, lossy_status,
      scoping_type, incognito_behavior);
  // Taken before the move, which empties `info`; the object itself stays at the same address.
  const WebsiteSettingsInfo* result = info.get();
  website_settings_info_[type] = std::move(info);
  return result;
}

void WebsiteSettingsRegistry::UnRegister(ContentSettingsType type) {
  website_settings_info_.erase(type);
}

void WebsiteSettingsRegistry::ResetForTesting() {
  // Must precede Init, which registers the same types again and would fail the duplicate CHECK.
  // Types added from elsewhere are not restored.
  website_settings_info_.clear();
  Init();
}

void WebsiteSettingsRegistry::Init() {
  // Website settings that are not content settings. The content-settings
  // registry adds its own types when it is built.
  Register(ContentSettingsType::HTTP_ALLOWED, "http-allowed", base::Value(),
           WebsiteSettingsInfo::UNSYNCABLE, WebsiteSettingsInfo::NOT_LOSSY,
           WebsiteSettingsInfo::GENERIC_SINGLE_ORIGIN_SCOPE, ALL_PLATFORMS,
           WebsiteSettingsInfo::INHERIT_IN_INCOGNITO);
  // Written often and cheap to lose: saved lazily; a private profile keeps
  // its own.
  Register(ContentSettingsType::SAFE_BROWSING_URL_CHECK_DATA, "safe-browsing-url-check-data",
           base::Value(), WebsiteSettingsInfo::UNSYNCABLE, WebsiteSettingsInfo::LOSSY,
           WebsiteSettingsInfo::GENERIC_SINGLE_ORIGIN_SCOPE, ALL_PLATFORMS,
           WebsiteSettingsInfo::DONT_INHERIT_IN_INCOGNITO);
  Register(ContentSettingsType::PASSWORD_PROTECTION, "password-protection", base::Value(),
           WebsiteSettingsInfo::UNSYNCABLE, WebsiteSettingsInfo::LOSSY,
           WebsiteSettingsInfo::GENERIC_SINGLE_ORIGIN_SCOPE, ALL_PLATFORMS,
           WebsiteSettingsInfo::DONT_INHERIT_IN_INCOGNITO);
}

}  // namespace content_settings
