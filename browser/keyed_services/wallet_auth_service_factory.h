// The wallet's account service of each regular profile: it follows the
// profile's primary signed-in account (the identity manager) and carries the
// account API requests of the account-bound wallet. Lives on the UI thread.
#ifndef BROWSER_KEYED_SERVICES_WALLET_AUTH_SERVICE_FACTORY_H_
#define BROWSER_KEYED_SERVICES_WALLET_AUTH_SERVICE_FACTORY_H_

#include "browser/keyed_services/product_service_factory.h"

namespace content {
class BrowserContext;
}

namespace talvex_wallet {
class TalvexWalletAuthService;
}

namespace zelko {

// The description start-up builds the "TalvexWalletAuthService" factory from.
const ProductServiceSpec& TalvexWalletAuthServiceSpec();

// "TalvexWalletAuthService": regular profiles only, made on first request,
// after the identity manager it depends on.
class TalvexWalletAuthServiceFactory {
 public:
  // The factory, made (and registered) on the first call.
  static KeyedServiceBaseFactory* GetInstance();
  static talvex_wallet::TalvexWalletAuthService* GetForBrowserContext(
      content::BrowserContext* context);
};

// The context's service, made on first request; null for contexts that get
// none (off the record).
talvex_wallet::TalvexWalletAuthService* GetTalvexWalletAuthServiceForContext(
    content::BrowserContext* context);

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_WALLET_AUTH_SERVICE_FACTORY_H_
