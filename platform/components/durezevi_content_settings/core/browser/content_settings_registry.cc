/*
 * Builds the table that gives each content-settings type its ContentSettingsInfo, on top of the
 * matching entry in the WebsiteSettingsRegistry. GetInstance() creates the one instance, whose
 * Init() registers the platform's types and then calls the embedder's function if one is
 * installed; SetEmbedderRegistration() covers a function that arrives after the build. The
 * embedder_registered_ flag keeps these two paths from both running it for the same build.
 * Register() and UnRegister() change both registries together, because an entry here points at its
 * website settings entry.
 */
#include "components/durezevi_content_settings/core/browser/content_settings_registry.h"

#include <atomic>

#include "base/logging.h"
#include "components/durezevi_content_settings/core/browser/website_settings_registry.h"
#include "components/durezevi_content_settings/core/common/content_settings_utils.h"

namespace content_settings {

namespace {

// Kept outside the instance because it can be installed before the registry exists; Init() reads
// it on each build.
std::atomic<ContentSettingsRegistry::EmbedderRegistration>
    g_embedder_registration{nullptr};
// Tells SetEmbedderRegistration() whether the registry has been built. Asking GetInstance()
// instead would build it.
std::atomic<ContentSettingsRegistry*> g_instance{nullptr};

// Pages of the browser's own schemes may always use these settings.
const std::vector<std::string>& BrowserSchemes() {
  static const std::vector<std::string> schemes = {"redoze", "devtools"};
  return schemes;
}

}  // namespace

// static
ContentSettingsRegistry* ContentSettingsRegistry::GetInstance() {
  // The static's initializer runs once, even with concurrent first callers. The instance is never
  // deleted, so it stays usable during static destruction at exit.
  static ContentSettingsRegistry* instance = [] {
    auto* registry =
        new ContentSettingsRegistry(WebsiteSettingsRegistry::GetInstance());
    // Published only after the constructor, and so Init(), has finished. During that first build
    // the embedder's function must use the pointer it is given: calling GetInstance() would
    // re-enter this initializer, which is undefined behaviour.
    g_instance.store(registry);
    return registry;
  }();
  return instance;
}

// static
void ContentSettingsRegistry::SetEmbedderRegistration(
    EmbedderRegistration registration) {
  // Stored even when it is not run below, so that the next rebuild uses it. Null only affects
  // later builds; entries already registered stay.
  g_embedder_registration.store(registration);
  ContentSettingsRegistry* instance = g_instance.load();
  if (instance && registration && !instance->embedder_registered_) {
    // Set before the call, so a nested installation cannot start a second run.
    instance->embedder_registered_ = true;
    registration(instance);
  }
}

// Keeps a raw pointer, so the website settings registry must outlive this object.
ContentSettingsRegistry::ContentSettingsRegistry(
    WebsiteSettingsRegistry* website_settings)
    : website_settings_registry_(website_settings) {
  Init();
}

ContentSettingsRegistry::~ContentSettingsRegistry() = default;

const ContentSettingsInfo* ContentSettingsRegistry::Get(
    ContentSettingsType type) const {
  // The table keeps ownership. The pointer handed out goes stale when the type is unregistered or
  // the registry is reset.
  auto it = content_settings_info_.find(type);
  return it == content_settings_info_.end() ? nullptr : it->second.get();
}

void ContentSettingsRegistry::Register(
    ContentSettingsType type,
    const std::string& name,
    ContentSetting initial_default_value,
    WebsiteSettingsInfo::SyncStatus sync_status,
    const std::vector<std::string>& allowlisted_schemes,
    const std::set<ContentSetting>& valid_settings,
    WebsiteSettingsInfo::ScopingType scoping_type,
    uint32_t platforms,
    ContentSettingsInfo::IncognitoBehavior incognito_behavior,
    ContentSettingsInfo::OriginRestriction origin_restriction) {
  // The website settings registry goes first and decides whether the platform fits; the new entry
  // here needs its result. Every content setting is registered there as NOT_LOSSY and
  // INHERIT_IN_INCOGNITO, while the type's own incognito behaviour goes into its
  // ContentSettingsInfo below.
  const WebsiteSettingsInfo* website_settings_info =
      website_settings_registry_->Register(
          type, name, ContentSettingToValue(initial_default_value),
          sync_status, WebsiteSettingsInfo::NOT_LOSSY, scoping_type, platforms,
          WebsiteSettingsInfo::INHERIT_IN_INCOGNITO);
  if (!website_settings_info) {
    return;  // Not for this platform.
  }
  // A second entry for a type is fatal, not a silent overwrite. To replace a type, call
  // UnRegister() first.
  CHECK(!content_settings_info_.count(type));
  content_settings_info_[type] = std::make_unique<ContentSettingsInfo>(
      website_settings_info, allowlisted_schemes, valid_settings,
      incognito_behavior, origin_restriction);
}

void ContentSettingsRegistry::UnRegister(ContentSettingsType type) {
  // Dropped first, because this entry was built with a pointer to the website settings entry
  // removed next.
  content_settings_info_.erase(type);
  website_settings_registry_->UnRegister(type);
}

void ContentSettingsRegistry::SetThirdPartyCookieAllowedSchemes(
    ContentSettingsType type,
    std::vector<std::string> schemes) {
  auto it = content_settings_info_.find(type);
  // Without an entry the list is dropped, so the type has to be registered before this call.
  if (it == content_settings_info_.end()) {
    return;
  }
  it->second->set_third_party_cookie_allowed_schemes(std::move(schemes));
}

void ContentSettingsRegistry::ResetForTesting() {
  // The entries here go before the website settings entries they point at; Init() then fills the
  // table again.
  content_settings_info_.clear();
  website_settings_registry_->ResetForTesting();
  Init();
}

void ContentSettingsRegistry::Init() {
  // The platform's types come first so that the embedder can unregister and replace them.
  RegisterPlatformTypes();
  // Cleared on each build so that a reset runs the embedder's function again. It stays false when
  // none is installed, which lets a later SetEmbedderRegistration() run its function at once.
  embedder_registered_ = false;
  if (EmbedderRegistration registration = g_embedder_registration.load()) {
    embedder_registered_ = true;
    registration(this);
  }
}

// In this list each default is also one of the type's valid settings. Types that default to ASK
// use INHERIT_IF_LESS_PERMISSIVE; those that default to ALLOW or BLOCK use INHERIT_IN_INCOGNITO.
// Check both when changing a default.
void ContentSettingsRegistry::RegisterPlatformTypes() {
  using WSI = WebsiteSettingsInfo;
  using CSI = ContentSettingsInfo;
  constexpr uint32_t kAll = WebsiteSettingsRegistry::ALL_PLATFORMS;
  const std::vector<std::string> kNoSchemes;

  // The one type here that accepts SESSION_ONLY. ASK is not valid for it.
  Register(ContentSettingsType::COOKIES, "cookies", CONTENT_SETTING_ALLOW,
           WSI::SYNCABLE, BrowserSchemes(),
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK,
            CONTENT_SETTING_SESSION_ONLY},
           WSI::REQUESTING_ORIGIN_WITH_TOP_ORIGIN_EXCEPTIONS_SCOPE, kAll,
           CSI::INHERIT_IN_INCOGNITO,
           CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS);
  Register(ContentSettingsType::IMAGES, "images", CONTENT_SETTING_ALLOW,
           WSI::SYNCABLE, BrowserSchemes(),
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK},
           WSI::REQUESTING_ORIGIN_WITH_TOP_ORIGIN_EXCEPTIONS_SCOPE, kAll,
           CSI::INHERIT_IN_INCOGNITO,
           CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS);
  Register(ContentSettingsType::JAVASCRIPT, "javascript",
           CONTENT_SETTING_ALLOW, WSI::SYNCABLE, BrowserSchemes(),
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK},
           WSI::REQUESTING_ORIGIN_WITH_TOP_ORIGIN_EXCEPTIONS_SCOPE, kAll,
           CSI::INHERIT_IN_INCOGNITO,
           CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS);
  // Blocked by default, yet pages of the browser's own schemes are still on the allowlist.
  Register(ContentSettingsType::POPUPS, "popups", CONTENT_SETTING_BLOCK,
           WSI::SYNCABLE, BrowserSchemes(),
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK},
           WSI::REQUESTING_ORIGIN_ONLY_SCOPE, kAll, CSI::INHERIT_IN_INCOGNITO,
           CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS);
  // The only type with an ASK default that is SYNCABLE; the others keep their settings out of
  // sync.
  Register(ContentSettingsType::GEOLOCATION, "geolocation",
           CONTENT_SETTING_ASK, WSI::SYNCABLE, kNoSchemes,
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK, CONTENT_SETTING_ASK},
           WSI::REQUESTING_ORIGIN_ONLY_SCOPE, kAll,
           CSI::INHERIT_IF_LESS_PERMISSIVE,
           CSI::EXCEPTIONS_ON_SECURE_ORIGINS_ONLY);
  Register(ContentSettingsType::NOTIFICATIONS, "notifications",
           CONTENT_SETTING_ASK, WSI::UNSYNCABLE, kNoSchemes,
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK, CONTENT_SETTING_ASK},
           WSI::REQUESTING_ORIGIN_ONLY_SCOPE, kAll,
           CSI::INHERIT_IF_LESS_PERMISSIVE,
           CSI::EXCEPTIONS_ON_SECURE_ORIGINS_ONLY);
  Register(ContentSettingsType::MEDIASTREAM_MIC, "media-stream-mic",
           CONTENT_SETTING_ASK, WSI::UNSYNCABLE, kNoSchemes,
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK, CONTENT_SETTING_ASK},
           WSI::REQUESTING_ORIGIN_ONLY_SCOPE, kAll,
           CSI::INHERIT_IF_LESS_PERMISSIVE,
           CSI::EXCEPTIONS_ON_SECURE_ORIGINS_ONLY);
  Register(ContentSettingsType::MEDIASTREAM_CAMERA, "media-stream-camera",
           CONTENT_SETTING_ASK, WSI::UNSYNCABLE, kNoSchemes,
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK, CONTENT_SETTING_ASK},
           WSI::REQUESTING_ORIGIN_ONLY_SCOPE, kAll,
           CSI::INHERIT_IF_LESS_PERMISSIVE,
           CSI::EXCEPTIONS_ON_SECURE_ORIGINS_ONLY);
  // ASK is not in the set, so this type is either allowed or blocked.
  Register(ContentSettingsType::BACKGROUND_SYNC, "background-sync",
           CONTENT_SETTING_ALLOW, WSI::UNSYNCABLE, kNoSchemes,
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK},
           WSI::REQUESTING_ORIGIN_ONLY_SCOPE, kAll, CSI::INHERIT_IN_INCOGNITO,
           CSI::EXCEPTIONS_ON_SECURE_ORIGINS_ONLY);
  Register(ContentSettingsType::AUTOPLAY, "autoplay", CONTENT_SETTING_ALLOW,
           WSI::UNSYNCABLE, kNoSchemes,
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK},
           WSI::REQUESTING_ORIGIN_ONLY_SCOPE, kAll, CSI::INHERIT_IN_INCOGNITO,
           CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS);
  // The registry's unit test relies on this ALLOW default: it replaces the entry with a BLOCK one
  // to tell the two apart.
  Register(ContentSettingsType::SENSORS, "sensors", CONTENT_SETTING_ALLOW,
           WSI::UNSYNCABLE, kNoSchemes,
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK},
           WSI::REQUESTING_ORIGIN_ONLY_SCOPE, kAll, CSI::INHERIT_IN_INCOGNITO,
           CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS);
  // The settings form a std::set, so the different order of the list has no effect.
  Register(ContentSettingsType::IDLE_DETECTION, "idle-detection",
           CONTENT_SETTING_ASK, WSI::UNSYNCABLE, kNoSchemes,
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_ASK, CONTENT_SETTING_BLOCK},
           WSI::REQUESTING_ORIGIN_ONLY_SCOPE, kAll,
           CSI::INHERIT_IF_LESS_PERMISSIVE,
           CSI::EXCEPTIONS_ON_SECURE_ORIGINS_ONLY);
  Register(ContentSettingsType::STORAGE_ACCESS, "storage-access",
           CONTENT_SETTING_ASK, WSI::UNSYNCABLE, kNoSchemes,
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_ASK, CONTENT_SETTING_BLOCK},
           WSI::REQUESTING_AND_TOP_SCHEMEFUL_SITE_SCOPE, kAll,
           CSI::INHERIT_IF_LESS_PERMISSIVE,
           CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS);
  // Differs from STORAGE_ACCESS only in its name and its scoping type.
  Register(ContentSettingsType::TOP_LEVEL_STORAGE_ACCESS,
           "top-level-storage-access", CONTENT_SETTING_ASK, WSI::UNSYNCABLE,
           kNoSchemes,
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_ASK, CONTENT_SETTING_BLOCK},
           WSI::REQUESTING_ORIGIN_AND_TOP_SCHEMEFUL_SITE_SCOPE, kAll,
           CSI::INHERIT_IF_LESS_PERMISSIVE,
           CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS);
  Register(ContentSettingsType::TRACKING_PROTECTION, "tracking-protection",
           CONTENT_SETTING_BLOCK, WSI::UNSYNCABLE, kNoSchemes,
           {CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK},
           WSI::TOP_ORIGIN_ONLY_SCOPE, kAll, CSI::INHERIT_IN_INCOGNITO,
           CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS);
}

}  // namespace content_settings
