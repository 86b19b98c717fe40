/*
 * Fetches access tokens through the identity manager while the tracker enforces the time limit. A
 * request id from the tracker keys both its pending callback and the platform fetcher kept in
 * token_fetchers_. Whichever comes first, the platform's answer or the time limit, answers the
 * caller and drops the platform fetcher.
 */
#include "components/talvex_safe_browsing/core/browser/safe_browsing_token_fetcher.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "redoze/browser/signin/access_token_fetcher.h"
#include "redoze/browser/signin/auth_error.h"
#include "redoze/browser/signin/identity_manager.h"

namespace talvex_safe_browsing {

SafeBrowsingAccessTokenFetcher::SafeBrowsingAccessTokenFetcher(
    signin::IdentityManager* identity_manager)
    : identity_manager_(identity_manager) {}

SafeBrowsingAccessTokenFetcher::~SafeBrowsingAccessTokenFetcher() = default;

void SafeBrowsingAccessTokenFetcher::FetchToken(Callback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Tracking starts first because its id is bound into the platform callback below, and the time
  // limit then covers the whole fetch.
  const int request_id = token_fetch_tracker_.StartTrackingTokenFetch(
      std::move(callback), base::BindOnce(&SafeBrowsingAccessTokenFetcher::OnTokenTimeout,
                                          weak_factory_.GetWeakPtr()));
  // Without an identity manager the caller is answered inside this call, and the timer later finds
  // nothing pending.
  if (!identity_manager_) {
    token_fetch_tracker_.DeliverToken(request_id, std::string());
    return;
  }
  // Keeping the platform fetcher in the map keeps it alive until its answer or the time-out erases
  // it.
  token_fetchers_[request_id] = identity_manager_->CreateAccessTokenFetcherForAccount(
      identity_manager_->GetPrimaryAccountId(signin::ConsentLevel::kSignin), kConsumerName,
      {kSafeBrowsingOAuthScope},
      base::BindOnce(&SafeBrowsingAccessTokenFetcher::OnTokenFetched, weak_factory_.GetWeakPtr(),
                     request_id));
}

void SafeBrowsingAccessTokenFetcher::InvalidateAccessToken(const std::string& access_token) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!identity_manager_) {
    return;
  }
  // Account and scope are the same as in FetchToken, so that this names the cache entry it was
  // served from.
  identity_manager_->RemoveAccessTokenFromCache(
      identity_manager_->GetPrimaryAccountId(signin::ConsentLevel::kSignin),
      {kSafeBrowsingOAuthScope}, access_token);
}

void SafeBrowsingAccessTokenFetcher::OnTokenFetched(int request_id, signin::AuthError error,
                                                    signin::AccessTokenInfo info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::UmaHistogramEnumeration("SafeBrowsing.TokenFetcher.ErrorType", error.state(),
                                signin::AuthError::NUM_STATES);
  // `error` and `info` are held by value and outlive the platform fetcher erased here. Delivery
  // comes last because the caller's callback may destroy this object.
  token_fetchers_.erase(request_id);
  // A failure reaches the caller only as an empty token; its kind is kept in the histogram alone.
  token_fetch_tracker_.DeliverToken(
      request_id, error.state() == signin::AuthError::NONE ? info.token : std::string());
}

void SafeBrowsingAccessTokenFetcher::OnTokenTimeout(int request_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The tracker has already given the caller an empty token, so only the platform fetcher is left
  // to drop.
  token_fetchers_.erase(request_id);
}

}  // namespace talvex_safe_browsing
