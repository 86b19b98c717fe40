/*
 * Defines two account services through one shared builder and one spec each. A request enters by a
 * free function or a factory class, registers the factory from its spec if needed, and ends in a
 * cast to the concrete service type. Both specs name the identity manager's factory as a
 * dependency, since the builder passes that manager to the service's constructor.
 */
#include "browser/keyed_services/talvex_auth_service_factories.h"

#include <memory>

#include "components/talvex_auth/talvex_auth_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/signin/identity_manager_factory.h"

namespace zelko {
namespace {

constexpr char kReferralsName[] = "TalvexReferralsAuthService";
constexpr char kUnblockerName[] = "TalvexUnblockerAuthService";

// `Service` needs a constructor taking the identity manager and the preferences, and an
// Initialize() method.
template <typename Service>
std::unique_ptr<KeyedService> BuildAuthService(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  auto service = std::make_unique<Service>(IdentityManagerFactory::GetForBrowserContext(context),
                                           profile ? profile->GetPrefs() : nullptr);
  // Runs before the service is handed out, so callers of the factory never get one that has not
  // been through it.
  service->Initialize();
  return service;
}

// Returns the factory as the base type the specs' dependency lists take. They hold this function's
// address, so making a spec does not fetch the factory.
KeyedServiceBaseFactory* IdentityManagerFactoryInstance() {
  return IdentityManagerFactory::GetInstance();
}

}  // namespace

const ProductServiceSpec& TalvexReferralsAuthServiceSpec() {
  // Apart from the name and service class, the off-the-record rule is what sets this spec apart
  // from the unblocker's.
  static const ProductServiceSpec spec{
      kReferralsName, false, OffTheRecordRule::kNone, nullptr, {},
      {&IdentityManagerFactoryInstance},
      &BuildAuthService<talvex_auth::TalvexReferralsAuthService>};
  return spec;
}

const ProductServiceSpec& TalvexUnblockerAuthServiceSpec() {
  static const ProductServiceSpec spec{
      kUnblockerName, false, OffTheRecordRule::kRedirected, nullptr, {},
      {&IdentityManagerFactoryInstance},
      &BuildAuthService<talvex_auth::TalvexUnblockerAuthService>};
  return spec;
}

// static
ProductServiceFactory* TalvexReferralsAuthServiceFactory::GetInstance() {
  return ProductServiceFactory::GetInstance(TalvexReferralsAuthServiceSpec());
}

// static
talvex_auth::TalvexReferralsAuthService* TalvexReferralsAuthServiceFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  // Every service this factory makes is of its class (the builder above is
  // its only maker).
  return static_cast<talvex_auth::TalvexReferralsAuthService*>(
      GetInstance()->GetForBrowserContext(context));
}

// static
ProductServiceFactory* TalvexUnblockerAuthServiceFactory::GetInstance() {
  return ProductServiceFactory::GetInstance(TalvexUnblockerAuthServiceSpec());
}

// static
talvex_auth::TalvexUnblockerAuthService* TalvexUnblockerAuthServiceFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  // Valid because the spec's builder is instantiated with this same class; the two must change
  // together.
  return static_cast<talvex_auth::TalvexUnblockerAuthService*>(
      GetInstance()->GetForBrowserContext(context));
}

talvex_auth::TalvexReferralsAuthService* GetTalvexReferralsAuthServiceForContext(
    content::BrowserContext* context) {
  return TalvexReferralsAuthServiceFactory::GetForBrowserContext(context);
}

talvex_auth::TalvexUnblockerAuthService* GetTalvexUnblockerAuthServiceForContext(
    content::BrowserContext* context) {
  return TalvexUnblockerAuthServiceFactory::GetForBrowserContext(context);
}

}  // namespace zelko
