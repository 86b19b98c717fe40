/*
 * Keeps installed extension objects and enabled identifiers as two separate collections, so an
 * extension can be installed but not loaded. Loads and unloads pass through AddEnabled and
 * RemoveEnabled, which change the set before they notify, so an observer that asks IsEnabled sees
 * the new state.
 */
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
  // insert() reports whether the identifier was new; a repeat ends here without a notice.
  if (!enabled_.insert(id).second) {
    return;
  }
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnExtensionLoaded(this, id);
  }
}

void ExtensionRegistry::AddExtension(scoped_refptr<const Extension> extension) {
  // Copied first, because the move on the next line leaves `extension` null. The object is stored
  // before AddEnabled so that observers can look it up when told of the load.
  const std::string id = extension->id();
  installed_[id] = std::move(extension);
  AddEnabled(id);
}

const Extension* ExtensionRegistry::GetInstalledExtension(const std::string& id) const {
  auto it = installed_.find(id);
  return it == installed_.end() ? nullptr : it->second.get();
}

void ExtensionRegistry::RemoveEnabled(const std::string& id) {
  if (enabled_.erase(id) == 0) {
    return;
  }
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnExtensionUnloaded(this, id);
  }
}

bool ExtensionRegistry::Uninstall(const std::string& id) {
  // Every provider is asked before anything changes; one refusal is enough.
  for (const ManagementPolicyProvider* provider : policy_providers_) {
    if (provider->MustRemainInstalled(id)) {
      return false;
    }
  }
  // Unload observers still find the extension in `installed_`; by OnExtensionUninstalled it is
  // gone.
  RemoveEnabled(id);
  installed_.erase(id);
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnExtensionUninstalled(this, id);
  }
  return true;
}

void ExtensionRegistry::AddPolicyProvider(const ManagementPolicyProvider* provider) {
  policy_providers_.push_back(provider);
}

void ExtensionRegistry::RemovePolicyProvider(const ManagementPolicyProvider* provider) {
  std::erase(policy_providers_, provider);
}

void ExtensionRegistry::Shutdown() {
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnShutdown(this);
  }
}

}  // namespace extensions
