/*
 * Hands out the registry of a browser context through the keyed-service system, which calls
 * BuildServiceInstanceForBrowserContext when one has to be made.
 */
#include "components/zelko_perf_predictor/browser/named_third_party_registry_factory.h"

#include "components/zelko_perf_predictor/browser/named_third_party_registry.h"

namespace zelko_perf_predictor {

// static
NamedThirdPartyRegistryFactory* NamedThirdPartyRegistryFactory::GetInstance() {
  // Lives until the process ends, like every factory.
  static auto* factory = new NamedThirdPartyRegistryFactory();
  return factory;
}

// static
NamedThirdPartyRegistry* NamedThirdPartyRegistryFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  // The cast holds because BuildServiceInstanceForBrowserContext makes no other type; a null
  // service stays null.
  return static_cast<NamedThirdPartyRegistry*>(
      GetInstance()->GetServiceForBrowserContext(context, /*create=*/true));
}

NamedThirdPartyRegistryFactory::NamedThirdPartyRegistryFactory()
    : BrowserContextKeyedServiceFactory(kServiceName) {}

NamedThirdPartyRegistryFactory::~NamedThirdPartyRegistryFactory() = default;

std::unique_ptr<KeyedService> NamedThirdPartyRegistryFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  auto registry = std::make_unique<NamedThirdPartyRegistry>();
  // Starts the load without waiting for it, so the new registry names no entity until the pool has
  // parsed the list.
  registry->InitializeDefault();
  return registry;
}

}  // namespace zelko_perf_predictor
