/*
 * Builds each regular profile's ExtensionSystem from its registry, a service from
 * ExtensionService::Create and a new ProcessManager. The registry factory redirects off-the-record
 * contexts in the same way, so system and registry belong to the same profile.
 */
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
  // Makes the registry shut down after the system, which keeps a raw pointer to it and passes the
  // same pointer to the ProcessManager.
  DependsOn(ExtensionRegistryFactory::GetInstance());
}

ExtensionSystemFactory::~ExtensionSystemFactory() = default;

std::unique_ptr<KeyedService> ExtensionSystemFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  Profile* profile = Profile::FromBrowserContext(context);
  ExtensionRegistry* registry = ExtensionRegistryFactory::GetForBrowserContext(context);
  // C++ leaves the evaluation order of these arguments open, so neither the service nor the
  // process manager may count on the other existing while it is constructed.
  return std::make_unique<ExtensionSystem>(registry, ExtensionService::Create(profile),
                                           std::make_unique<ProcessManager>(profile, registry));
}

}  // namespace extensions
