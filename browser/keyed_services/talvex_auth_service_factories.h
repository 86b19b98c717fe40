// The product account services of each profile, one per service scope:
// the referral service's (regular profiles only) and the unblocking
// proxy's (private windows share their regular profile's). Each follows
// the profile's identity manager. Lives on the UI thread.
#ifndef BROWSER_KEYED_SERVICES_TALVEX_AUTH_SERVICE_FACTORIES_H_
#define BROWSER_KEYED_SERVICES_TALVEX_AUTH_SERVICE_FACTORIES_H_

#include "browser/keyed_services/product_service_factory.h"

namespace content {
class BrowserContext;
}

namespace talvex_auth {
class TalvexReferralsAuthService;
class TalvexUnblockerAuthService;
}  // namespace talvex_auth

namespace zelko {

// The descriptions start-up builds the two factories from.
const ProductServiceSpec& TalvexReferralsAuthServiceSpec();
const ProductServiceSpec& TalvexUnblockerAuthServiceSpec();

// "TalvexReferralsAuthService": regular profiles only, made on first
// request, after the identity manager it depends on.
class TalvexReferralsAuthServiceFactory {
 public:
  // The factory, made (and registered) on the first call.
  static ProductServiceFactory* GetInstance();
  static talvex_auth::TalvexReferralsAuthService* GetForBrowserContext(
      content::BrowserContext* context);
};

// "TalvexUnblockerAuthService": an off-the-record profile uses its regular
// profile's.
class TalvexUnblockerAuthServiceFactory {
 public:
  static ProductServiceFactory* GetInstance();
  static talvex_auth::TalvexUnblockerAuthService* GetForBrowserContext(
      content::BrowserContext* context);
};

// The context's service, made on first request; null for contexts that get
// none.
talvex_auth::TalvexReferralsAuthService* GetTalvexReferralsAuthServiceForContext(
    content::BrowserContext* context);
talvex_auth::TalvexUnblockerAuthService* GetTalvexUnblockerAuthServiceForContext(
    content::BrowserContext* context);

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_TALVEX_AUTH_SERVICE_FACTORIES_H_
