// The product's part of a profile's extension management: it keeps
// "zelko.ipfs_companion_enabled" in step with the IPFS companion extension
// (true while it is loaded, false once it is unloaded for any reason), its
// policy keeps the core component extension installed, the legacy wallet
// extension counts as a normal (policy-recommended) installation, and when
// policy disables IPFS the node program's installed files are removed.
//
// A keyed service of each profile with an extension registry, made with
// the profile; lives on the UI sequence.
#ifndef BROWSER_EXTENSIONS_ZELKO_EXTENSION_MANAGEMENT_H_
#define BROWSER_EXTENSIONS_ZELKO_EXTENSION_MANAGEMENT_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "browser/extensions/talvex_built_in_extensions.h"
#include "redoze/browser/extensions/extension_management.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_observer.h"

class PrefService;

namespace content {
class BrowserContext;
}

namespace zelko_extensions {

inline constexpr char kIpfsCompanionEnabledPref[] = "zelko.ipfs_companion_enabled";

// The policy: permissive, but the core component extension must remain.
class ZelkoManagementPolicyProvider : public extensions::ManagementPolicyProvider {
 public:
  bool MustRemainInstalled(const std::string& extension_id) const override;
};

class ZelkoExtensionManagement : public KeyedService,
                                 public extensions::ExtensionRegistryObserver {
 public:
  static std::unique_ptr<KeyedService> Build(content::BrowserContext* context);

  ZelkoExtensionManagement(extensions::ExtensionRegistry* registry,
                           extensions::ExtensionManagement* management, PrefService* prefs,
                           base::OnceClosure remove_ipfs_program);
  // Removes the browser's IPFS node program component, when there is one.
  static void RemoveIpfsProgram();
  ZelkoExtensionManagement(const ZelkoExtensionManagement&) = delete;
  ZelkoExtensionManagement& operator=(const ZelkoExtensionManagement&) = delete;
  ~ZelkoExtensionManagement() override;

  // KeyedService:
  void Shutdown() override;

  // extensions::ExtensionRegistryObserver:
  void OnExtensionLoaded(extensions::ExtensionRegistry* registry,
                         const std::string& extension_id) override;
  void OnExtensionUnloaded(extensions::ExtensionRegistry* registry,
                           const std::string& extension_id) override;
  void OnShutdown(extensions::ExtensionRegistry* registry) override;

 private:
  void StopObserving();

  extensions::ExtensionRegistry* registry_;
  PrefService* const prefs_;
  ZelkoManagementPolicyProvider policy_;
  base::ScopedObservation<extensions::ExtensionRegistry, extensions::ExtensionRegistryObserver>
      observation_{this};
  SEQUENCE_CHECKER(sequence_checker_);
};

// The product layer's extension management: the core layer's, and the
// product's built-in extensions must remain installed.
class TalvexExtensionManagement : public ZelkoExtensionManagement {
 public:
  static std::unique_ptr<KeyedService> Build(content::BrowserContext* context);

  TalvexExtensionManagement(extensions::ExtensionRegistry* registry,
                            extensions::ExtensionManagement* management, PrefService* prefs,
                            base::OnceClosure remove_ipfs_program);
  ~TalvexExtensionManagement() override;

  // KeyedService:
  void Shutdown() override;

 private:
  extensions::ExtensionRegistry* registry_;
  BuiltInExtensionPolicyProvider built_in_policy_;
};

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_ZELKO_EXTENSION_MANAGEMENT_H_
