#include "browser/keyed_services/wallet_auth_service_factory.h"

#include <memory>
#include <utility>

#include "base/memory/raw_ptr.h"
#include "components/talvex_wallet/browser/wallet_auth_service.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/signin/identity_manager.h"
#include "redoze/browser/signin/identity_manager_factory.h"

namespace zelko {
namespace {

constexpr char kServiceName[] = "TalvexWalletAuthService";

// The wallet's account service fed by the profile's identity manager.
class ProfileWalletAuthService : public talvex_wallet::TalvexWalletAuthService,
                                 public signin::IdentityManager::Observer {
 public:
  ProfileWalletAuthService(content::BrowserContext* context,
                           signin::IdentityManager* identity_manager)
      : TalvexWalletAuthService(
            context->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess(),
            DefaultAccountApi(),
            DefaultWalletsUrl()),
        identity_manager_(identity_manager) {
    if (identity_manager_) {
      identity_manager_->AddObserver(this);
      if (identity_manager_->HasPrimaryAccount()) {
        OnPrimaryAccountChanged(identity_manager_->GetPrimaryAccountInfo());
      }
    }
  }

  ~ProfileWalletAuthService() override {
    if (identity_manager_) {
      identity_manager_->RemoveObserver(this);
    }
  }

  // KeyedService:
  void Shutdown() override {
    if (identity_manager_) {
      identity_manager_->RemoveObserver(this);
      identity_manager_ = nullptr;
    }
  }

  // signin::IdentityManager::Observer:
  void OnPrimaryAccountChanged(const signin::CoreAccountInfo& account) override {
    if (account.IsEmpty()) {
      SetPrimaryAccount(std::nullopt, "");
      return;
    }
    // The sign-in flow hands no product token over yet.
    SetPrimaryAccount(talvex_wallet::WalletAccountRecord{account.account_id, account.gaia,
                                                         account.email},
                      "");
  }

 private:
  raw_ptr<signin::IdentityManager> identity_manager_;
};

std::unique_ptr<KeyedService> BuildTalvexWalletAuthService(content::BrowserContext* context) {
  return std::make_unique<ProfileWalletAuthService>(
      context, IdentityManagerFactory::GetForBrowserContext(context));
}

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
