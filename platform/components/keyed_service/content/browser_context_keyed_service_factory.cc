/*
 * Keeps at most one service per browser context, built on first request or together with the
 * context. A lookup first maps the context to the one whose service it shares, then returns the
 * stored entry or builds one, with a testing factory taking precedence. Teardown comes in two
 * steps, shutdown and then destruction, and works on the context exactly as given.
 */
#include "components/keyed_service/content/browser_context_keyed_service_factory.h"

#include "base/logging.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "content/public/browser/browser_context.h"

BrowserContextKeyedServiceFactory::BrowserContextKeyedServiceFactory(
    const char* name,
    BrowserContextDependencyManager* manager)
    : KeyedServiceBaseFactory(
          name,
          manager ? manager : BrowserContextDependencyManager::GetInstance()) {}

BrowserContextKeyedServiceFactory::~BrowserContextKeyedServiceFactory() =
    default;

void BrowserContextKeyedServiceFactory::SetTestingFactory(
    content::BrowserContext* context,
    TestingFactory testing_factory) {
  // A stored service is returned without consulting the testing factories, so one set afterwards
  // would have no effect.
  CHECK(!services_.count(context))
      << name() << ": testing factory set after the service was created";
  // Stored under the context as passed, while lookups use the redirected one; set it on the
  // context that ends up owning the service.
  testing_factories_[context] = std::move(testing_factory);
}

KeyedService* BrowserContextKeyedServiceFactory::SetTestingFactoryAndUse(
    content::BrowserContext* context,
    TestingFactory testing_factory) {
  SetTestingFactory(context, std::move(testing_factory));
  return GetServiceForBrowserContext(context, /*create=*/true);
}

bool BrowserContextKeyedServiceFactory::ServiceIsCreatedWithContext() const {
  return ServiceIsCreatedWithBrowserContext();
}

KeyedService* BrowserContextKeyedServiceFactory::GetServiceForBrowserContext(
    content::BrowserContext* context,
    bool create) {
  // From here on the maps are searched with the redirected context, so contexts that share a
  // service share one entry.
  context = GetBrowserContextToUse(context);
  if (!context) {
    return nullptr;
  }
  auto it = services_.find(context);
  if (it != services_.end()) {
    return it->second.get();
  }
  if (!create) {
    return nullptr;
  }
  std::unique_ptr<KeyedService> service;
  auto testing = testing_factories_.find(context);
  if (testing != testing_factories_.end()) {
    // An entry with a null callback leaves the service null, whereas having no entry at all means
    // the normal build.
    if (testing->second) {
      service = testing->second.Run(context);
    }
  } else {
    service = BuildServiceInstanceForBrowserContext(context);
  }
  KeyedService* raw = service.get();
  // A null result is stored too, so an absent service is not built again on the next request.
  services_[context] = std::move(service);
  return raw;
}

content::BrowserContext*
BrowserContextKeyedServiceFactory::GetBrowserContextToUse(
    content::BrowserContext* context) const {
  // The context must not be null, as it is dereferenced here.
  return context->IsOffTheRecord() ? nullptr : context;
}

void BrowserContextKeyedServiceFactory::CreateServiceNow(void* context) {
  auto* browser_context = static_cast<content::BrowserContext*>(context);
  // A context that redirects to another gets that context's service, which
  // was made with that context.
  if (GetBrowserContextToUse(browser_context) != browser_context) {
    return;
  }
  GetServiceForBrowserContext(browser_context, /*create=*/true);
}

void BrowserContextKeyedServiceFactory::ContextShutdown(void* context) {
  BrowserContextShutdown(static_cast<content::BrowserContext*>(context));
}

void BrowserContextKeyedServiceFactory::ContextDestroyed(void* context) {
  BrowserContextDestroyed(static_cast<content::BrowserContext*>(context));
}

void BrowserContextKeyedServiceFactory::BrowserContextShutdown(
    content::BrowserContext* context) {
  // No redirection: an off-the-record context that borrows a service has no entry of its own, so
  // its shutdown leaves the owner's service running.
  auto it = services_.find(context);
  if (it != services_.end() && it->second) {
    it->second->Shutdown();
  }
}

void BrowserContextKeyedServiceFactory::BrowserContextDestroyed(
    content::BrowserContext* context) {
  // The maps are keyed by address, so entries left behind could be found by a later context
  // allocated at the same place.
  services_.erase(context);
  testing_factories_.erase(context);
}
