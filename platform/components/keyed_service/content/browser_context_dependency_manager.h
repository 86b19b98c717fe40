// The dependency manager of browser-context keyed services. One per process:
// factories register with it when their singleton is constructed.
#ifndef COMPONENTS_KEYED_SERVICE_CONTENT_BROWSER_CONTEXT_DEPENDENCY_MANAGER_H_
#define COMPONENTS_KEYED_SERVICE_CONTENT_BROWSER_CONTEXT_DEPENDENCY_MANAGER_H_

#include "components/keyed_service/core/dependency_manager.h"

namespace content {
class BrowserContext;
}

namespace user_prefs {
class PrefRegistrySyncable;
}

class BrowserContextDependencyManager : public DependencyManager {
 public:
  static BrowserContextDependencyManager* GetInstance();

  // Creates every service that is made with its context, in dependency
  // order. Called once by the context's owner when the context is ready.
  void CreateBrowserContextServices(content::BrowserContext* context);
  void CreateBrowserContextServicesForTest(content::BrowserContext* context);

  // Lets every registered factory declare its profile preferences, in
  // construction order.
  void RegisterProfilePrefsForServices(
      user_prefs::PrefRegistrySyncable* registry);

  // Shuts down, then destroys, every service of `context`, in reverse
  // dependency order.
  void DestroyBrowserContextServices(content::BrowserContext* context);

 private:
  BrowserContextDependencyManager();
  ~BrowserContextDependencyManager() override;
};

#endif  // COMPONENTS_KEYED_SERVICE_CONTENT_BROWSER_CONTEXT_DEPENDENCY_MANAGER_H_
