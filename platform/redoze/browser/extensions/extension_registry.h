// The extensions a profile knows, by identifier. Component extensions are
// added by the product's component loader; observers hear every load,
// unload and uninstall. Management policy providers may keep an extension
// installed: an uninstall they refuse changes nothing.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "components/keyed_service/core/keyed_service.h"
#include "extensions/common/extension.h"
#include "redoze/browser/extensions/extension_registry_observer.h"

namespace extensions {

// A policy on what may happen to an extension. Providers are not owned;
// each removes itself before it goes.
class ManagementPolicyProvider {
 public:
  virtual bool MustRemainInstalled(const std::string& extension_id) const = 0;

 protected:
  virtual ~ManagementPolicyProvider() = default;
};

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
  // Installs `extension` (replacing an installed one of its identifier)
  // and loads it.
  void AddExtension(scoped_refptr<const Extension> extension);
  // The installed extension of `id`, loaded or not; null when there is
  // none (or only its identifier was loaded).
  const Extension* GetInstalledExtension(const std::string& id) const;
  // Disables (unloads) `id` without uninstalling it.
  void RemoveEnabled(const std::string& id);
  // Uninstalls `id`, loaded or not; false (nothing changes) when a policy
  // provider keeps it installed.
  bool Uninstall(const std::string& id);

  void AddPolicyProvider(const ManagementPolicyProvider* provider);
  void RemovePolicyProvider(const ManagementPolicyProvider* provider);
  bool IsEnabled(const std::string& id) const { return enabled_.count(id) > 0; }
  const std::set<std::string>& enabled_extensions() const { return enabled_; }

  // KeyedService:
  void Shutdown() override;

  base::WeakPtr<ExtensionRegistry> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  std::set<std::string> enabled_;
  std::map<std::string, scoped_refptr<const Extension>> installed_;
  std::vector<const ManagementPolicyProvider*> policy_providers_;
  base::ObserverList<ExtensionRegistryObserver> observers_;
  base::WeakPtrFactory<ExtensionRegistry> weak_factory_{this};
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_REGISTRY_H_
