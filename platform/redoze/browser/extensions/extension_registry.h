// The extensions a profile knows, by identifier. Component extensions are
// added by the product's component loader; observers hear every load and
// uninstall.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_H_

#include <set>
#include <string>

#include "base/observer_list.h"
#include "components/keyed_service/core/keyed_service.h"
#include "redoze/browser/extensions/extension_registry_observer.h"

namespace extensions {

class ExtensionRegistry : public KeyedService {
 public:
  ExtensionRegistry();
  ExtensionRegistry(const ExtensionRegistry&) = delete;
  ExtensionRegistry& operator=(const ExtensionRegistry&) = delete;
  ~ExtensionRegistry() override;

  void AddObserver(ExtensionRegistryObserver* observer);
  void RemoveObserver(ExtensionRegistryObserver* observer);

  // Loads `id`; adding an identifier twice keeps one and tells nobody again.
  void AddEnabled(const std::string& id);
  // Disables (unloads) `id` without uninstalling it.
  void RemoveEnabled(const std::string& id);
  // Uninstalls `id`, loaded or not.
  void Uninstall(const std::string& id);
  bool IsEnabled(const std::string& id) const { return enabled_.count(id) > 0; }
  const std::set<std::string>& enabled_extensions() const { return enabled_; }

  // KeyedService:
  void Shutdown() override;

 private:
  std::set<std::string> enabled_;
  base::ObserverList<ExtensionRegistryObserver> observers_;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_H_
