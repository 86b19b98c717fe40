// The identity manager of each regular profile: who is signed in. Off-the-record
// profiles have none.
// Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_SIGNIN_IDENTITY_MANAGER_FACTORY_H_
#define REDOZE_BROWSER_SIGNIN_IDENTITY_MANAGER_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

namespace content {
class BrowserContext;
}

namespace signin {
class IdentityManager;
}

class IdentityManagerFactory : public ProfileKeyedServiceFactory {
 public:
  static IdentityManagerFactory* GetInstance();
  // The context's identity manager, made on first request; null where it has none.
  static signin::IdentityManager* GetForBrowserContext(content::BrowserContext* context);

 private:
  IdentityManagerFactory();
  ~IdentityManagerFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_SIGNIN_IDENTITY_MANAGER_FACTORY_H_
