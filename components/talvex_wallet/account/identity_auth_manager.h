// The wallet's auth manager in the browser: it follows the profile's
// primary account through the identity manager and gets the account's
// access tokens of the wallet scope with the account's credentials (through
// the product's token manager: one request at a time, held while valid, a
// growing wait after a refusal). Tokens stay in memory and are never logged.
//
// Owned by the wallet's account service; lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_ACCOUNT_IDENTITY_AUTH_MANAGER_H_
#define COMPONENTS_TALVEX_WALLET_ACCOUNT_IDENTITY_AUTH_MANAGER_H_

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/sequence_checker.h"
#include "components/talvex_auth/talvex_auth_manager.h"
#include "components/talvex_wallet/browser/wallet_auth_service.h"
#include "redoze/browser/signin/identity_manager.h"

namespace talvex_wallet {

class IdentityAuthManager : public TalvexAuthManager, public signin::IdentityManager::Observer {
 public:
  // `identity_manager` may be null (the profile has none: nobody signs in).
  explicit IdentityAuthManager(signin::IdentityManager* identity_manager);
  IdentityAuthManager(const IdentityAuthManager&) = delete;
  IdentityAuthManager& operator=(const IdentityAuthManager&) = delete;
  ~IdentityAuthManager() override;

  // TalvexAuthManager:
  WalletAccountRecord GetAccount() const override;
  void RequestAccessToken(TokenCallback callback, bool force) override;
  bool HasCredentialsError() const override;
  void SetAccountChangedCallback(base::RepeatingClosure callback) override;
  void Shutdown() override;

  // signin::IdentityManager::Observer:
  void OnPrimaryAccountChanged(const signin::CoreAccountInfo& account) override;

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  raw_ptr<signin::IdentityManager> identity_manager_;
  talvex_auth::TalvexAuthManager tokens_;
  base::RepeatingClosure account_changed_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_ACCOUNT_IDENTITY_AUTH_MANAGER_H_
