// Told of the extensions a profile's registry loads and uninstalls.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_OBSERVER_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_OBSERVER_H_

#include <string>

#include "base/observer_list_types.h"

namespace extensions {

class ExtensionRegistry;

class ExtensionRegistryObserver : public base::CheckedObserver {
 public:
  // `extension_id` was loaded (installed or enabled).
  virtual void OnExtensionLoaded(ExtensionRegistry* registry, const std::string& extension_id) {}
  // `extension_id` stopped running: disabled, or uninstalled while loaded
  // (before OnExtensionUninstalled).
  virtual void OnExtensionUnloaded(ExtensionRegistry* registry, const std::string& extension_id) {}
  // `extension_id` was uninstalled; disabling only does not call this.
  virtual void OnExtensionUninstalled(ExtensionRegistry* registry,
                                      const std::string& extension_id) {}
  // The registry is going away; observers stop observing it.
  virtual void OnShutdown(ExtensionRegistry* registry) {}
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_OBSERVER_H_
