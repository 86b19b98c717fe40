#include "redoze/browser/extensions/extension_system_factory.h"

#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/extensions/extension_system.h"
#include "redoze/browser/profiles/profile.h"

namespace extensions {

// static
ExtensionSystemFactory* ExtensionSystemFactory::GetInstance() {
  static ExtensionSystemFactory* const instance = new ExtensionSystemFactory();
  return instance;
}

// static
ExtensionSystem* ExtensionSystemFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  return static_cast<ExtensionSystem*>(
      GetInstance()->GetServiceForBrowserContext(context, true));
}

ExtensionSystemFactory::ExtensionSystemFactory()
    : ProfileKeyedServiceFactory("ExtensionSystem",
                                 ProfileSelections::BuildRedirectedToOriginal()) {
  DependsOn(ExtensionRegistryFactory::GetInstance());
}

ExtensionSystemFactory::~ExtensionSystemFactory() = default;

std::unique_ptr<KeyedService> ExtensionSystemFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<ExtensionSystem>(
      ExtensionRegistryFactory::GetForBrowserContext(context),
      ExtensionService::Create(Profile::FromBrowserContext(context)));
}

}  // namespace extensions
