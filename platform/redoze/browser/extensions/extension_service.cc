#include "redoze/browser/extensions/extension_service.h"

#include <utility>

#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace extensions {
namespace {
ExtensionService::Factory g_factory = nullptr;
}  // namespace

// static
void ExtensionService::SetFactory(Factory factory) {
  g_factory = factory;
}

// static
std::unique_ptr<ExtensionService> ExtensionService::Create(Profile* profile) {
  return g_factory ? g_factory(profile) : std::make_unique<ExtensionService>(profile);
}

ExtensionService::ExtensionService(Profile* profile) : profile_(profile) {}

ExtensionService::~ExtensionService() = default;

void ExtensionService::AddComponentExtension(scoped_refptr<const Extension> extension) {
  if (ExtensionRegistry* registry = ExtensionRegistryFactory::GetForBrowserContext(profile_)) {
    registry->AddExtension(std::move(extension));
  }
}

}  // namespace extensions
