// Each profile's extension system, over its extension registry; an
// off-the-record profile shares its regular profile's.
// Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_FACTORY_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class ExtensionSystem;

class ExtensionSystemFactory : public ProfileKeyedServiceFactory {
 public:
  static ExtensionSystemFactory* GetInstance();
  // The context's extension system, made on first request; null where it
  // has none.
  static ExtensionSystem* GetForBrowserContext(content::BrowserContext* context);

 private:
  ExtensionSystemFactory();
  ~ExtensionSystemFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_FACTORY_H_
