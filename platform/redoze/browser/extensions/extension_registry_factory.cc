/*
 * Builds one ExtensionRegistry per regular profile and hands the same one to that profile's
 * off-the-record contexts. The registry starts empty and takes nothing from the context; its
 * contents come from later calls.
 */
#include "redoze/browser/extensions/extension_registry_factory.h"

#include "redoze/browser/extensions/extension_registry.h"

namespace extensions {

// static
ExtensionRegistryFactory* ExtensionRegistryFactory::GetInstance() {
  static ExtensionRegistryFactory* const instance = new ExtensionRegistryFactory();
  return instance;
}

// static
ExtensionRegistry* ExtensionRegistryFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  // `true` asks for the service to be created if the context has none yet. The cast holds because
  // this factory builds nothing but ExtensionRegistry.
  return static_cast<ExtensionRegistry*>(
      GetInstance()->GetServiceForBrowserContext(context, true));
}

ExtensionRegistryFactory::ExtensionRegistryFactory()
    : ProfileKeyedServiceFactory("ExtensionRegistry",
                                 ProfileSelections::BuildRedirectedToOriginal()) {}

ExtensionRegistryFactory::~ExtensionRegistryFactory() = default;

std::unique_ptr<KeyedService> ExtensionRegistryFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<ExtensionRegistry>();
}

}  // namespace extensions
