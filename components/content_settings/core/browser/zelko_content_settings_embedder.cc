/*
 * Connects the product to the platform's content settings by handing over function pointers; no
 * registry, map or provider is built here.
 */
#include "components/content_settings/core/browser/zelko_content_settings_embedder.h"

#include <memory>

#include "components/durezevi_content_settings/core/browser/content_settings_registry.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/browser/zelko_content_settings_pref_provider.h"
#include "components/content_settings/core/browser/zelko_content_settings_registry.h"

namespace content_settings {

namespace {

// Matches the factory signature the settings map expects and returns the provider as its base
// type, so the map needs no knowledge of the subclass.
std::unique_ptr<PrefProvider> CreateZelkoPrefProvider(PrefService* prefs,
                                                      bool off_the_record,
                                                      bool store_last_modified,
                                                      bool restore_session) {
  return std::make_unique<ZelkoContentSettingsPrefProvider>(
      prefs, off_the_record, store_last_modified, restore_session);
}

// Installed as the framework's objects are initialised, before any code
// can reach the registry (which is built lazily on first use).
[[maybe_unused]] const bool kInstalledAtLoad =
    (InstallZelkoContentSettings(), true);

}  // namespace

void InstallZelkoContentSettings() {
  ContentSettingsRegistry::SetEmbedderRegistration(&RegisterZelkoContentSettings);
  // The factory and the registration function go in as a pair, because the provider's constructor
  // reads preferences that RegisterProfilePrefs has to register beforehand.
  HostContentSettingsMap::SetEmbedderPrefProvider(
      &CreateZelkoPrefProvider,
      &ZelkoContentSettingsPrefProvider::RegisterProfilePrefs);
}

}  // namespace content_settings
