/*
 * Builds one ExtensionPrefs per regular profile on top of that profile's PrefService; the
 * redirecting selection sends an off-the-record context to its original profile.
 * RegisterProfilePrefs has to run before the service touches its dictionary.
 */
#include "redoze/browser/extensions/extension_prefs_factory.h"

#include "components/pref_registry/pref_registry_syncable.h"
#include "redoze/browser/extensions/extension_prefs.h"
#include "redoze/browser/profiles/profile.h"

namespace extensions {

// static
ExtensionPrefsFactory* ExtensionPrefsFactory::GetInstance() {
  // Initialized once, on first call, and never deleted, so no destructor runs at process exit.
  static ExtensionPrefsFactory* const instance = new ExtensionPrefsFactory();
  return instance;
}

// static
ExtensionPrefs* ExtensionPrefsFactory::GetForBrowserContext(content::BrowserContext* context) {
  return static_cast<ExtensionPrefs*>(GetInstance()->GetServiceForBrowserContext(context, true));
}

ExtensionPrefsFactory::ExtensionPrefsFactory()
    : ProfileKeyedServiceFactory("ExtensionPrefs",
                                 ProfileSelections::BuildRedirectedToOriginal()) {}

ExtensionPrefsFactory::~ExtensionPrefsFactory() = default;

std::unique_ptr<KeyedService> ExtensionPrefsFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<ExtensionPrefs>(Profile::FromBrowserContext(context)->GetPrefs());
}

void ExtensionPrefsFactory::RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  // No default is passed, so a profile with nothing stored reads an empty dictionary.
  registry->RegisterDictionaryPref(kExtensionsSettingsPref);
}

}  // namespace extensions
