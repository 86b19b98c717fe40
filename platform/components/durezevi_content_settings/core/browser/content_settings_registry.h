// The process-wide table of content-settings types: for each, its website
// settings entry (in the WebsiteSettingsRegistry) and its ContentSettingsInfo.
//
// Built on the first GetInstance() (safe against concurrent first calls):
// the platform's registrations first, then those of the embedding product,
// which it installs with SetEmbedderRegistration() at start-up. Immutable
// afterwards; lives until the process exits.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_REGISTRY_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_REGISTRY_H_

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/values.h"
#include "components/durezevi_content_settings/core/browser/content_settings_info.h"
#include "components/durezevi_content_settings/core/browser/website_settings_info.h"

namespace content_settings {

class WebsiteSettingsRegistry;

class ContentSettingsRegistry {
 public:
  using Map = std::map<ContentSettingsType, std::unique_ptr<ContentSettingsInfo>>;
  using const_iterator = Map::const_iterator;
  // The embedder's part of the registry; runs once, right after the
  // platform's registrations.
  using EmbedderRegistration = void (*)(ContentSettingsRegistry* registry);

  static ContentSettingsRegistry* GetInstance();

  // Installs the embedder's registrations. When the registry has already
  // been built without them, they run now. Installing the same function
  // again does nothing; a different one replaces it for a later
  // ResetForTesting().
  static void SetEmbedderRegistration(EmbedderRegistration registration);

  ContentSettingsRegistry(const ContentSettingsRegistry&) = delete;
  ContentSettingsRegistry& operator=(const ContentSettingsRegistry&) = delete;

  // Null when `type` is not registered as a content setting.
  const ContentSettingsInfo* Get(ContentSettingsType type) const;

  // Registers a content-settings type (and its website settings entry) for
  // the platforms in `platforms`; nothing is registered when the current
  // platform is not among them.
  void Register(ContentSettingsType type,
                const std::string& name,
                ContentSetting initial_default_value,
                WebsiteSettingsInfo::SyncStatus sync_status,
                const std::vector<std::string>& allowlisted_schemes,
                const std::set<ContentSetting>& valid_settings,
                WebsiteSettingsInfo::ScopingType scoping_type,
                uint32_t platforms,
                ContentSettingsInfo::IncognitoBehavior incognito_behavior,
                ContentSettingsInfo::OriginRestriction origin_restriction);

  // Removes a type's content-settings entry and its website settings entry;
  // an absent type is ignored. Only the embedder's registration uses this,
  // to replace a platform registration.
  void UnRegister(ContentSettingsType type);

  // For the embedder's registration: the cookies entry's list of schemes
  // whose pages may always use third-party cookies.
  void SetThirdPartyCookieAllowedSchemes(ContentSettingsType type,
                                         std::vector<std::string> schemes);

  const_iterator begin() const { return content_settings_info_.begin(); }
  const_iterator end() const { return content_settings_info_.end(); }

  // Rebuilds both registries from scratch (platform, then embedder). Only
  // for tests that change what a registration reads (feature parameters);
  // every pointer into the registries is stale afterwards.
  void ResetForTesting();

 private:
  explicit ContentSettingsRegistry(WebsiteSettingsRegistry* website_settings);
  ~ContentSettingsRegistry();

  void Init();
  void RegisterPlatformTypes();

  WebsiteSettingsRegistry* const website_settings_registry_;
  Map content_settings_info_;
  bool embedder_registered_ = false;
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_REGISTRY_H_
