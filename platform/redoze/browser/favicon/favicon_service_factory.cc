/*
 * Gives each regular profile its own favicon service: GetForProfile asks the single factory, and
 * the base class calls BuildServiceInstanceForBrowserContext when the service has to be made.
 */
#include "redoze/browser/favicon/favicon_service_factory.h"

#include "components/favicon/core/favicon_service.h"
#include "redoze/browser/profiles/profile.h"

// static
FaviconServiceFactory* FaviconServiceFactory::GetInstance() {
  // Built on the first call and never deleted, so its destructor does not run at process exit.
  static FaviconServiceFactory* const instance = new FaviconServiceFactory();
  return instance;
}

// static
favicon::FaviconService* FaviconServiceFactory::GetForProfile(Profile* profile) {
  return static_cast<favicon::FaviconService*>(
      GetInstance()->GetServiceForBrowserContext(profile, true));
}

FaviconServiceFactory::FaviconServiceFactory()
    : ProfileKeyedServiceFactory("FaviconService", ProfileSelections::BuildForRegularProfile()) {}

FaviconServiceFactory::~FaviconServiceFactory() = default;

std::unique_ptr<KeyedService> FaviconServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<favicon::FaviconService>();
}
