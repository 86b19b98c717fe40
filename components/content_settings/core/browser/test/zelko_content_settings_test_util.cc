/*
 * Registers the preferences that the content settings code reads and builds an in-memory service
 * over them.
 */
#include "components/content_settings/core/browser/test/zelko_content_settings_test_util.h"

#include "components/durezevi_content_settings/core/browser/cookie_settings.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/browser/zelko_content_settings_embedder.h"
#include "components/content_settings/core/browser/zelko_content_settings_pref_provider.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/testing_pref_service.h"

namespace content_settings {

void RegisterContentSettingsPrefsForTesting(
    user_prefs::PrefRegistrySyncable* registry) {
  // Comes first so that the settings map's registration below finds the product's provider hooks
  // in place.
  InstallZelkoContentSettings();
  HostContentSettingsMap::RegisterProfilePrefs(registry);
  CookieSettings::RegisterProfilePrefs(registry);
  // The provider watches this preference but does not register it itself, and a preference must be
  // registered before it can be observed or read.
  registry->RegisterBooleanPref(kRozidoLoginDefault, true);
}

std::unique_ptr<TestingPrefServiceSimple> CreateProfilePrefsForTesting() {
  auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
  RegisterContentSettingsPrefsForTesting(registry.get());
  return std::make_unique<TestingPrefServiceSimple>(registry);
}

}  // namespace content_settings
