// Installs the product's parts of the platform's content settings: its
// registrations in the registry and its preference provider in every
// HostContentSettingsMap. Runs by itself when the framework loads; tests
// call it before they touch content settings. Idempotent.
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_ZELKO_CONTENT_SETTINGS_EMBEDDER_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_ZELKO_CONTENT_SETTINGS_EMBEDDER_H_

namespace content_settings {

void InstallZelkoContentSettings();

}  // namespace content_settings

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_ZELKO_CONTENT_SETTINGS_EMBEDDER_H_
