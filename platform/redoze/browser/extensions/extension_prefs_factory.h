// Each profile's extension preferences; an off-the-record profile shares
// its regular profile's. The factory registers "extensions.settings".
// Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_PREFS_FACTORY_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_PREFS_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class ExtensionPrefs;

class ExtensionPrefsFactory : public ProfileKeyedServiceFactory {
 public:
  static ExtensionPrefsFactory* GetInstance();
  // The context's extension preferences, made on first request.
  static ExtensionPrefs* GetForBrowserContext(content::BrowserContext* context);

 private:
  ExtensionPrefsFactory();
  ~ExtensionPrefsFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
  void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) override;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_PREFS_FACTORY_H_
