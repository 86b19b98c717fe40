/*
 * Keeps the token manager of one scope on the profile's signed-in account and passes account
 * changes on to observers. Initialize() subscribes to the identity manager and hands over the
 * current account. Later changes arrive through OnPrimaryAccountChanged() until Shutdown() ends
 * the subscription.
 */
#include "components/talvex_auth/talvex_auth_service.h"

#include <utility>

namespace talvex_auth {

// scope_ is declared before auth_manager_, so it copies the string before the move takes it.
TalvexAuthService::TalvexAuthService(signin::IdentityManager* identity_manager,
                                     PrefService* /*prefs*/, std::string scope)
    : identity_manager_(identity_manager),
      scope_(scope),
      auth_manager_(identity_manager, std::move(scope)) {}

TalvexAuthService::~TalvexAuthService() = default;

void TalvexAuthService::Initialize() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A repeated call does not observe twice. Without an identity manager the token manager still
  // becomes ready, just with no account set.
  if (identity_manager_ && !identity_observation_.IsObserving()) {
    identity_observation_.Observe(identity_manager_);
    auth_manager_.SetAccount(identity_manager_->GetPrimaryAccountInfo());
  }
  auth_manager_.SetReady();
}

void TalvexAuthService::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!observers_.HasObserver(observer)) {
    observers_.AddObserver(observer);
  }
}

void TalvexAuthService::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

void TalvexAuthService::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  identity_observation_.Reset();
  for (Observer& observer : observers_) {
    observer.OnAccountServiceShutdown(this);
  }
}

void TalvexAuthService::OnPrimaryAccountChanged(const signin::CoreAccountInfo& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Set first, because observers read the new account from the service.
  auth_manager_.SetAccount(account);
  for (Observer& observer : observers_) {
    observer.OnAccountChanged(this);
  }
}

}  // namespace talvex_auth
