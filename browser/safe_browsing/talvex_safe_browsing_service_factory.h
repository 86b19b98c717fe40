// The product's maker of the browser-wide safe-browsing service, registered
// with the platform by the browser-process object when no other factory is.
#ifndef BROWSER_SAFE_BROWSING_TALVEX_SAFE_BROWSING_SERVICE_FACTORY_H_
#define BROWSER_SAFE_BROWSING_TALVEX_SAFE_BROWSING_SERVICE_FACTORY_H_

#include "redoze/browser/safe_browsing/safe_browsing_service.h"

namespace safe_browsing {

class TalvexSafeBrowsingServiceFactory : public SafeBrowsingServiceFactory {
 public:
  // Lives until the process ends.
  static TalvexSafeBrowsingServiceFactory* GetInstance();

  SafeBrowsingService* CreateSafeBrowsingService() override;

 private:
  TalvexSafeBrowsingServiceFactory() = default;
};

// Stops `service` for the browser's shutdown.
void ShutDownSafeBrowsingService(SafeBrowsingService* service);

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_TALVEX_SAFE_BROWSING_SERVICE_FACTORY_H_
