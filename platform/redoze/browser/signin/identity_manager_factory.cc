#include "redoze/browser/signin/identity_manager_factory.h"

#include "redoze/browser/signin/identity_manager.h"

// static
IdentityManagerFactory* IdentityManagerFactory::GetInstance() {
  static IdentityManagerFactory* const instance = new IdentityManagerFactory();
  return instance;
}

// static
signin::IdentityManager* IdentityManagerFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  return static_cast<signin::IdentityManager*>(
      GetInstance()->GetServiceForBrowserContext(context, true));
}

IdentityManagerFactory::IdentityManagerFactory()
    : ProfileKeyedServiceFactory("IdentityManager",
                                 ProfileSelections::BuildForRegularProfile()) {}

IdentityManagerFactory::~IdentityManagerFactory() = default;

std::unique_ptr<KeyedService> IdentityManagerFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<signin::IdentityManager>();
}
