// The factory of each regular profile's NamedThirdPartyRegistry, made with
// the profile; off-the-record profiles get none.
#ifndef COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_NAMED_THIRD_PARTY_REGISTRY_FACTORY_H_
#define COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_NAMED_THIRD_PARTY_REGISTRY_FACTORY_H_

#include "components/keyed_service/content/browser_context_keyed_service_factory.h"

namespace zelko_perf_predictor {

class NamedThirdPartyRegistry;

class NamedThirdPartyRegistryFactory : public BrowserContextKeyedServiceFactory {
 public:
  static constexpr char kServiceName[] = "NamedThirdPartyRegistry";

  // Made (and registered) on the first call; lives for the process.
  static NamedThirdPartyRegistryFactory* GetInstance();
  // The registry of `context`, made when missing; null off the record.
  static NamedThirdPartyRegistry* GetForBrowserContext(content::BrowserContext* context);

 private:
  NamedThirdPartyRegistryFactory();
  ~NamedThirdPartyRegistryFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
  bool ServiceIsCreatedWithBrowserContext() const override { return true; }
};

}  // namespace zelko_perf_predictor

#endif  // COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_NAMED_THIRD_PARTY_REGISTRY_FACTORY_H_
