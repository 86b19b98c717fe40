/*
 * Gives browser contexts a typed entry to the general dependency manager, through one instance for
 * the process. Creation and teardown pass the context on to the base class, with a flag that marks
 * test contexts.
 */
#include "components/keyed_service/content/browser_context_dependency_manager.h"

#include "components/keyed_service/content/browser_context_keyed_service_factory.h"
#include "content/public/browser/browser_context.h"

BrowserContextDependencyManager* BrowserContextDependencyManager::GetInstance() {
  // Lives until the process ends: factories are function-local statics that
  // unregister from it at exit.
  static BrowserContextDependencyManager* instance =
      new BrowserContextDependencyManager();
  return instance;
}

BrowserContextDependencyManager::BrowserContextDependencyManager() = default;
BrowserContextDependencyManager::~BrowserContextDependencyManager() = default;

void BrowserContextDependencyManager::CreateBrowserContextServices(
    content::BrowserContext* context) {
  CreateContextServices(context, /*is_testing_context=*/false);
}

void BrowserContextDependencyManager::CreateBrowserContextServicesForTest(
    content::BrowserContext* context) {
  CreateContextServices(context, /*is_testing_context=*/true);
}

void BrowserContextDependencyManager::DestroyBrowserContextServices(
    content::BrowserContext* context) {
  // All services shut down before the first is destroyed. With Child depending on Parent: shutdown
  // Child, shutdown Parent, destroy Child, destroy Parent.
  DestroyContextServices(context);
}

void BrowserContextDependencyManager::RegisterProfilePrefsForServices(
    user_prefs::PrefRegistrySyncable* registry) {
  // Covers only factories registered by now, so a factory constructed later misses this registry.
  for (KeyedServiceBaseFactory* factory : GetConstructionOrder()) {
    // Every factory of this manager is a browser-context factory.
    static_cast<BrowserContextKeyedServiceFactory*>(factory)
        ->RegisterProfilePrefs(registry);
  }
}
