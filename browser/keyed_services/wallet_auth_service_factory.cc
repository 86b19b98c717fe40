/*
 * Builds the wallet's account service for a browser profile and hands it out by context. A lookup
 * passes the spec to ProductServiceFactory::GetInstance, asks the factory it gets for the
 * context's service and casts the result. A service not yet made comes from the builder, which
 * joins the profile's network loader with its identity manager.
 */
#include "browser/keyed_services/wallet_auth_service_factory.h"

#include <memory>
#include <utility>

#include "components/talvex_wallet/account/identity_auth_manager.h"
#include "components/talvex_wallet/browser/wallet_auth_service.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/signin/identity_manager_factory.h"

namespace zelko {
namespace {

constexpr char kServiceName[] = "TalvexWalletAuthService";

std::unique_ptr<KeyedService> BuildTalvexWalletAuthService(content::BrowserContext* context) {
  return std::make_unique<talvex_wallet::TalvexWalletAuthService>(
      context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess(),
      std::make_unique<talvex_wallet::IdentityAuthManager>(
          IdentityManagerFactory::GetForBrowserContext(context)),
      talvex_wallet::TalvexWalletAuthService::DefaultAccountApi(),
      talvex_wallet::TalvexWalletAuthService::DefaultWalletsUrl());
}

// Gives the spec a plain function to point at: only its address is stored, so filling in the spec
// does not itself create the identity manager's factory. The dependency keeps the identity manager
// alive until the wallet service that uses it has shut down.
KeyedServiceBaseFactory* IdentityManagerFactoryInstance() {
  return ::IdentityManagerFactory::GetInstance();
}

}  // namespace

const ProductServiceSpec& TalvexWalletAuthServiceSpec() {
  static const ProductServiceSpec spec{
      kServiceName, false, OffTheRecordRule::kNone, nullptr, {},
      {&IdentityManagerFactoryInstance}, &BuildTalvexWalletAuthService};
  return spec;
}

// static
KeyedServiceBaseFactory* TalvexWalletAuthServiceFactory::GetInstance() {
  return ProductServiceFactory::GetInstance(TalvexWalletAuthServiceSpec());
}

// static
talvex_wallet::TalvexWalletAuthService* TalvexWalletAuthServiceFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  // Every service this factory makes is a TalvexWalletAuthService (the
  // builder above is its only maker).
  return static_cast<talvex_wallet::TalvexWalletAuthService*>(
      ProductServiceFactory::GetInstance(TalvexWalletAuthServiceSpec())
          ->GetForBrowserContext(context));
}

talvex_wallet::TalvexWalletAuthService* GetTalvexWalletAuthServiceForContext(
    content::BrowserContext* context) {
  return TalvexWalletAuthServiceFactory::GetForBrowserContext(context);
}

}  // namespace zelko
