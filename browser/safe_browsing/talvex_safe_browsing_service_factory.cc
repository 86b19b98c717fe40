#include "browser/safe_browsing/talvex_safe_browsing_service_factory.h"

namespace safe_browsing {

// static
TalvexSafeBrowsingServiceFactory* TalvexSafeBrowsingServiceFactory::GetInstance() {
  static auto* factory = new TalvexSafeBrowsingServiceFactory();
  return factory;
}

SafeBrowsingService* TalvexSafeBrowsingServiceFactory::CreateSafeBrowsingService() {
  return new SafeBrowsingService();
}

void ShutDownSafeBrowsingService(SafeBrowsingService* service) {
  service->Stop(/*shutdown=*/true);
}

}  // namespace safe_browsing
