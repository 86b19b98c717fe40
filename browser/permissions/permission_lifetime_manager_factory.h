// The keyed-service factory of each profile's PermissionLifetimeManager
// ("PermissionLifetimeManagerFactory", a row of the product's factory list):
// its build step and its preferences. The service exists only while the
// feature "PermissionLifetime" is on; it watches sites' last pages only
// while ephemeral storage is on.
#ifndef BROWSER_PERMISSIONS_PERMISSION_LIFETIME_MANAGER_FACTORY_H_
#define BROWSER_PERMISSIONS_PERMISSION_LIFETIME_MANAGER_FACTORY_H_

#include <memory>

class KeyedService;

namespace content {
class BrowserContext;
}

namespace permissions {
class PermissionDecisionRecorder;
class PermissionLifetimeManager;
}  // namespace permissions

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace zelko {

class PermissionLifetimeManagerFactory {
 public:
  static constexpr char kServiceName[] = "PermissionLifetimeManagerFactory";

  // The context's manager, made on first use; null when it has none.
  static permissions::PermissionLifetimeManager* GetForBrowserContext(
      content::BrowserContext* context);
  // The same, as the permission contexts' getter gives it.
  static permissions::PermissionDecisionRecorder* GetRecorderForBrowserContext(
      content::BrowserContext* context);

  static std::unique_ptr<KeyedService> BuildServiceInstance(content::BrowserContext* context);
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);
};

}  // namespace zelko

#endif  // BROWSER_PERMISSIONS_PERMISSION_LIFETIME_MANAGER_FACTORY_H_
