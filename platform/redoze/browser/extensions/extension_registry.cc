#include "redoze/browser/extensions/extension_registry.h"

namespace extensions {

ExtensionRegistry::ExtensionRegistry() = default;
ExtensionRegistry::~ExtensionRegistry() = default;

void ExtensionRegistry::AddObserver(ExtensionRegistryObserver* observer) {
  observers_.AddObserver(observer);
}

void ExtensionRegistry::RemoveObserver(ExtensionRegistryObserver* observer) {
  observers_.RemoveObserver(observer);
}

void ExtensionRegistry::AddEnabled(const std::string& id) {
  if (!enabled_.insert(id).second) {
    return;
  }
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnExtensionLoaded(this, id);
  }
}

void ExtensionRegistry::RemoveEnabled(const std::string& id) { enabled_.erase(id); }

void ExtensionRegistry::Uninstall(const std::string& id) {
  enabled_.erase(id);
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnExtensionUninstalled(this, id);
  }
}

void ExtensionRegistry::Shutdown() {
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnShutdown(this);
  }
}

}  // namespace extensions
