// The product's two lists of keyed-service factories, built once at start
// after the platform's own: the core list, then the product list. A row with
// a feature is built only while the feature is on.
#ifndef BROWSER_KEYED_SERVICES_ZELKO_KEYED_SERVICE_FACTORIES_H_
#define BROWSER_KEYED_SERVICES_ZELKO_KEYED_SERVICE_FACTORIES_H_

namespace zelko {

void EnsureZelkoKeyedServiceFactoriesBuilt();
void EnsureTalvexKeyedServiceFactoriesBuilt();

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_ZELKO_KEYED_SERVICE_FACTORIES_H_
