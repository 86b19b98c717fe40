/*
 * Keeps one factory object for the whole process, which holds the user-data directory and URL
 * loader factory last set on it and passes both to every service it makes.
 */
#include "browser/safe_browsing/talvex_safe_browsing_service_factory.h"

#include <utility>

#include "browser/safe_browsing/talvex_safe_browsing_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace safe_browsing {

// static
TalvexSafeBrowsingServiceFactory* TalvexSafeBrowsingServiceFactory::GetInstance() {
  static auto* factory = new TalvexSafeBrowsingServiceFactory();
  return factory;
}

TalvexSafeBrowsingServiceFactory::TalvexSafeBrowsingServiceFactory() = default;
TalvexSafeBrowsingServiceFactory::~TalvexSafeBrowsingServiceFactory() = default;

void TalvexSafeBrowsingServiceFactory::SetURLLoaderFactory(
    scoped_refptr<network::SharedURLLoaderFactory> factory) {
  url_loader_factory_ = std::move(factory);
}

SafeBrowsingService* TalvexSafeBrowsingServiceFactory::CreateSafeBrowsingService() {
  // Each call makes a new object from the values held now; setting others later does not reach a
  // service already made.
  return new TalvexSafeBrowsingService(user_data_dir_, url_loader_factory_);
}

void ShutDownSafeBrowsingService(SafeBrowsingService* service) {
  service->Stop(/*shutdown=*/true);
}

}  // namespace safe_browsing
