/*
 * Adapts the profile's identity manager to the wallet's auth interface. Account changes arrive as
 * observer calls and go into the token manager, which then answers every account, token and
 * credentials question. Calls belong on one sequence, and Shutdown ends the observation.
 */
#include "components/talvex_wallet/account/identity_auth_manager.h"

#include <utility>

namespace talvex_wallet {

IdentityAuthManager::IdentityAuthManager(signin::IdentityManager* identity_manager)
    : identity_manager_(identity_manager), tokens_(identity_manager, kWalletAccountScope) {
  if (identity_manager_) {
    identity_manager_->AddObserver(this);
    tokens_.SetAccount(identity_manager_->GetPrimaryAccountInfo());
  }
  // Reached with a null identity manager too, so the token manager is marked ready even when no
  // account was set.
  tokens_.SetReady();
}

IdentityAuthManager::~IdentityAuthManager() {
  Shutdown();
}

WalletAccountRecord IdentityAuthManager::GetAccount() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const signin::CoreAccountInfo& account = tokens_.account();
  return WalletAccountRecord{account.account_id, account.gaia, account.email};
}

void IdentityAuthManager::RequestAccessToken(TokenCallback callback, bool force) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  tokens_.RequestAccessToken(std::move(callback), force);
}

bool IdentityAuthManager::HasCredentialsError() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return tokens_.HasCredentialsError();
}

void IdentityAuthManager::SetAccountChangedCallback(base::RepeatingClosure callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  account_changed_ = std::move(callback);
}

void IdentityAuthManager::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Nulling the pointer lets Shutdown run again from the destructor without removing the observer
  // twice.
  if (identity_manager_) {
    identity_manager_->RemoveObserver(this);
    identity_manager_ = nullptr;
  }
  account_changed_.Reset();
}

void IdentityAuthManager::OnPrimaryAccountChanged(const signin::CoreAccountInfo& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The new account is stored before the callback runs, so a GetAccount call from inside it
  // already sees that account.
  tokens_.SetAccount(account);
  if (account_changed_) {
    account_changed_.Run();
  }
}

}  // namespace talvex_wallet
