/*
 * Gives each regular profile one shortcuts store. GetForProfile asks the shared factory, which
 * keeps the service per profile and runs the builder below only when that profile has none yet.
 */
#include "redoze/browser/autocomplete/shortcuts_backend_factory.h"

#include "components/omnibox/browser/shortcuts_backend.h"
#include "redoze/browser/profiles/profile.h"

// static
ShortcutsBackendFactory* ShortcutsBackendFactory::GetInstance() {
  // Never deleted, so no static destructor runs for it at process exit.
  static ShortcutsBackendFactory* const instance = new ShortcutsBackendFactory();
  return instance;
}

// static
ShortcutsBackend* ShortcutsBackendFactory::GetForProfile(Profile* profile) {
  return static_cast<ShortcutsBackend*>(GetInstance()->GetServiceForBrowserContext(profile, true));
}

ShortcutsBackendFactory::ShortcutsBackendFactory()
    : ProfileKeyedServiceFactory("ShortcutsBackend", ProfileSelections::BuildForRegularProfile()) {}

ShortcutsBackendFactory::~ShortcutsBackendFactory() = default;

std::unique_ptr<KeyedService> ShortcutsBackendFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<ShortcutsBackend>();
}
