// The "ShortcutsBackend" keyed service: the omnibox lines each regular
// profile's user opened, for its shortcuts provider. Private windows keep
// none.
//
// Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_AUTOCOMPLETE_SHORTCUTS_BACKEND_FACTORY_H_
#define REDOZE_BROWSER_AUTOCOMPLETE_SHORTCUTS_BACKEND_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class Profile;
class ShortcutsBackend;

class ShortcutsBackendFactory : public ProfileKeyedServiceFactory {
 public:
  static ShortcutsBackendFactory* GetInstance();
  // Null for off-the-record profiles.
  static ShortcutsBackend* GetForProfile(Profile* profile);

 private:
  ShortcutsBackendFactory();
  ~ShortcutsBackendFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_AUTOCOMPLETE_SHORTCUTS_BACKEND_FACTORY_H_
