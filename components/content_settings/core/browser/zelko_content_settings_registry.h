// The product's part of the content-settings registry: its own types
// (numbers 109 to 123), the platform registrations it replaces, and the
// cookies type's list of schemes whose pages may use third-party cookies.
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_ZELKO_CONTENT_SETTINGS_REGISTRY_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_ZELKO_CONTENT_SETTINGS_REGISTRY_H_

namespace content_settings {

class ContentSettingsRegistry;

// Runs after every platform registration (installed as the registry's
// embedder registration).
void RegisterZelkoContentSettings(ContentSettingsRegistry* registry);

}  // namespace content_settings

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_ZELKO_CONTENT_SETTINGS_REGISTRY_H_
