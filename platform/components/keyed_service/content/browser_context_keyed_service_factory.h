// Base of the factories of per-browser-context services. A subclass names its
// service, declares the factories it depends on in its constructor, builds
// the service, and decides which context an off-the-record context uses
// (GetBrowserContextToUse: itself, its original context, or none).
//
// Lives on the UI thread.
#ifndef COMPONENTS_KEYED_SERVICE_CONTENT_BROWSER_CONTEXT_KEYED_SERVICE_FACTORY_H_
#define COMPONENTS_KEYED_SERVICE_CONTENT_BROWSER_CONTEXT_KEYED_SERVICE_FACTORY_H_

#include <map>
#include <memory>
#include <set>

#include "base/functional/callback.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/keyed_service/core/keyed_service_base_factory.h"

class BrowserContextDependencyManager;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace content {
class BrowserContext;
}

class BrowserContextKeyedServiceFactory : public KeyedServiceBaseFactory {
 public:
  using TestingFactory = base::RepeatingCallback<std::unique_ptr<KeyedService>(
      content::BrowserContext* context)>;

  // Replaces how the service of `context` is built (a null factory makes the
  // service absent). Must be called before the service exists.
  void SetTestingFactory(content::BrowserContext* context,
                         TestingFactory testing_factory);
  KeyedService* SetTestingFactoryAndUse(content::BrowserContext* context,
                                        TestingFactory testing_factory);

  // Declares the profile preferences of the service (none by default). Run
  // for every profile's registry before its preference file is read.
  virtual void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {}

  // KeyedServiceBaseFactory:
  bool ServiceIsCreatedWithContext() const final;
  void CreateServiceNow(void* context) final;
  void ContextShutdown(void* context) final;
  void ContextDestroyed(void* context) final;

 protected:
  explicit BrowserContextKeyedServiceFactory(
      const char* name,
      BrowserContextDependencyManager* manager = nullptr);
  ~BrowserContextKeyedServiceFactory() override;

  // The service of `context` (after redirection), created when `create` and
  // absent; null when the context gets no service.
  KeyedService* GetServiceForBrowserContext(content::BrowserContext* context,
                                            bool create);

  virtual std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const = 0;

  // Default: a regular context uses itself; an off-the-record one gets none.
  virtual content::BrowserContext* GetBrowserContextToUse(
      content::BrowserContext* context) const;

  virtual bool ServiceIsCreatedWithBrowserContext() const { return false; }

  virtual void BrowserContextShutdown(content::BrowserContext* context);
  virtual void BrowserContextDestroyed(content::BrowserContext* context);

 private:
  std::map<content::BrowserContext*, std::unique_ptr<KeyedService>> services_;
  std::map<content::BrowserContext*, TestingFactory> testing_factories_;
};

#endif  // COMPONENTS_KEYED_SERVICE_CONTENT_BROWSER_CONTEXT_KEYED_SERVICE_FACTORY_H_
