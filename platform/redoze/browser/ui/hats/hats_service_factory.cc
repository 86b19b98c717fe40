/*
 * Hooks HatsService into the keyed-service system: lookups go through the single factory, which
 * builds a service when the base class asks for one.
 */
#include "redoze/browser/ui/hats/hats_service_factory.h"

#include "redoze/browser/ui/hats/hats_service.h"

// static
HatsServiceFactory* HatsServiceFactory::GetInstance() {
  // Never deleted, so no destructor runs at process exit.
  static HatsServiceFactory* const instance = new HatsServiceFactory();
  return instance;
}

// static
HatsService* HatsServiceFactory::GetForProfile(content::BrowserContext* context, bool create) {
  // The cast holds because BuildServiceInstanceForBrowserContext makes nothing but HatsService.
  return static_cast<HatsService*>(GetInstance()->GetServiceForBrowserContext(context, create));
}

HatsServiceFactory::HatsServiceFactory()
    : ProfileKeyedServiceFactory("HatsService", ProfileSelections::BuildForRegularProfile()) {}

HatsServiceFactory::~HatsServiceFactory() = default;

std::unique_ptr<KeyedService> HatsServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<HatsService>();
}
