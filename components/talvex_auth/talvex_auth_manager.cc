#include "components/talvex_auth/talvex_auth_manager.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "redoze/browser/signin/access_token_fetcher.h"

namespace talvex_auth {

TalvexAuthManager::TalvexAuthManager(signin::IdentityManager* identity_manager,
                                     std::string scope)
    : identity_manager_(identity_manager), scope_(std::move(scope)) {}

TalvexAuthManager::~TalvexAuthManager() = default;

bool TalvexAuthManager::IsTokenValid() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return !token_info_.access_token.empty() && base::Time::Now() < token_info_.expiration_time;
}

bool TalvexAuthManager::HasCredentialsError() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return last_error_ == signin::AuthError::INVALID_GAIA_CREDENTIALS;
}

void TalvexAuthManager::RequestAccessToken(TokenCallback callback, bool force) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!force && IsTokenValid()) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), token_info_.access_token));
    return;
  }
  if (!identity_manager_ || account_.IsEmpty() ||
      base::TimeTicks::Now() < next_request_allowed_) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), std::string()));
    return;
  }
  if (force && !token_info_.access_token.empty()) {
    // The identity manager would hand the same token out again.
    identity_manager_->RemoveAccessTokenFromCache(account_.account_id, {scope_},
                                                  token_info_.access_token);
    token_info_ = TokenInfo();
  }
  waiting_.push_back(std::move(callback));
  if (fetcher_) {
    return;  // Answered with the request in flight.
  }
  fetcher_ = identity_manager_->CreateAccessTokenFetcherForAccount(
      account_.account_id, "talvex_auth", {scope_},
      base::BindOnce(&TalvexAuthManager::OnTokenFetched, weak_factory_.GetWeakPtr()));
}

void TalvexAuthManager::SetAccount(const signin::CoreAccountInfo& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (account.account_id == account_.account_id) {
    account_ = account;
    backoff_ = base::TimeDelta();
    next_request_allowed_ = base::TimeTicks();
    last_error_ = signin::AuthError::NONE;
    return;
  }
  // Another account (or none): the old account's token and request go.
  account_ = account;
  token_info_ = TokenInfo();
  fetcher_.reset();
  backoff_ = base::TimeDelta();
  next_request_allowed_ = base::TimeTicks();
  last_error_ = signin::AuthError::NONE;
  AnswerAll(std::string());
}

void TalvexAuthManager::OnTokenFetched(signin::AuthError error, signin::AccessTokenInfo info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  fetcher_.reset();
  last_error_ = error.state();
  if (error.state() != signin::AuthError::NONE || info.token.empty()) {
    backoff_ = backoff_.is_zero() ? kInitialBackoff : std::min(backoff_ * 2, kMaximumBackoff);
    next_request_allowed_ = base::TimeTicks::Now() + backoff_;
    LOG(WARNING) << "Account token for " << scope_ << " refused (state " << error.state()
                 << "); next request in " << backoff_.InSeconds() << " s";
    token_info_ = TokenInfo();
    AnswerAll(std::string());
    return;
  }
  backoff_ = base::TimeDelta();
  next_request_allowed_ = base::TimeTicks();
  token_info_ = TokenInfo{scope_, info.token, info.expiration_time};
  AnswerAll(token_info_.access_token);
}

void TalvexAuthManager::AnswerAll(const std::string& token) {
  std::vector<TokenCallback> waiting = std::move(waiting_);
  waiting_.clear();
  for (TokenCallback& callback : waiting) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), token));
  }
}

}  // namespace talvex_auth
