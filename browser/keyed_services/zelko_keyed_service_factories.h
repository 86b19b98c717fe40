// The product's two lists of keyed-service factories, built once at start
// after the platform's own: the core list, then the product list. A row with
// a feature is built only while the feature is on.
#ifndef BROWSER_KEYED_SERVICES_ZELKO_KEYED_SERVICE_FACTORIES_H_
#define BROWSER_KEYED_SERVICES_ZELKO_KEYED_SERVICE_FACTORIES_H_

#include "browser/keyed_services/product_service_factory.h"

class EthereumRemoteClientService;

namespace content {
class BrowserContext;
}

namespace request_otr {
class RequestOTRService;
}

namespace zelko {

void EnsureZelkoKeyedServiceFactoriesBuilt();
void EnsureTalvexKeyedServiceFactoriesBuilt();

// The descriptions the core list builds these two factories from.
const ProductServiceSpec& EthereumRemoteClientServiceSpec();
const ProductServiceSpec& RequestOTRServiceSpec();

// "EthereumRemoteClientService": made with each profile, an off-the-record
// profile using its regular profile's.
class EthereumRemoteClientServiceFactory {
 public:
  // The factory, made (and registered) on the first call.
  static ProductServiceFactory* GetInstance();
  static EthereumRemoteClientService* GetForBrowserContext(content::BrowserContext* context);
};

// "RequestOTRService": made on first request, an off-the-record profile
// using its regular profile's; none while "ZelkoRequestOTRTab" is off.
class RequestOTRServiceFactory {
 public:
  static ProductServiceFactory* GetInstance();
  static request_otr::RequestOTRService* GetForBrowserContext(content::BrowserContext* context);
};

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_ZELKO_KEYED_SERVICE_FACTORIES_H_
