// Each profile's extension registry; an off-the-record profile shares its
// regular profile's.
// Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_FACTORY_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class ExtensionRegistry;

class ExtensionRegistryFactory : public ProfileKeyedServiceFactory {
 public:
  static ExtensionRegistryFactory* GetInstance();
  // The context's extension registry, made on first request; null where it
  // has none.
  static ExtensionRegistry* GetForBrowserContext(content::BrowserContext* context);

 private:
  ExtensionRegistryFactory();
  ~ExtensionRegistryFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_FACTORY_H_
