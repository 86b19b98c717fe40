/*
 * Pairs each token request with a delayed task that answers it if nobody else has. The map of
 * pending callbacks is the single record of what is still open: DeliverToken removes an entry
 * before running it, and a time limit that finds no entry does nothing. Everything runs on one
 * sequence, so no lock is needed.
 */
#include "components/talvex_safe_browsing/core/browser/safe_browsing_token_fetch_tracker.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"

namespace talvex_safe_browsing {

SafeBrowsingTokenFetchTracker::SafeBrowsingTokenFetchTracker() = default;
SafeBrowsingTokenFetchTracker::~SafeBrowsingTokenFetchTracker() = default;

int SafeBrowsingTokenFetchTracker::StartTrackingTokenFetch(
    OnTokenFetchedCallback on_token_fetched, OnTokenFetchTimeoutCallback on_token_fetch_timeout) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int request_id = next_request_id_++;
  // The callback is stored under its id before the timer is posted, and the id is what both
  // DeliverToken and the timer look up.
  pending_callbacks_[request_id] = std::move(on_token_fetched);
  // The timer is not cancelled when a token arrives. The weak pointer turns it into a no-op once
  // the tracker is gone.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&SafeBrowsingTokenFetchTracker::OnTokenTimeLimit, weak_factory_.GetWeakPtr(),
                     request_id, std::move(on_token_fetch_timeout)),
      kTimeLimit);
  return request_id;
}

void SafeBrowsingTokenFetchTracker::DeliverToken(int request_id,
                                                 const std::string& access_token) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = pending_callbacks_.find(request_id);
  if (it == pending_callbacks_.end()) {
    return;  // Timed out already.
  }
  // The entry is taken out before the callback runs, so a callback that starts another fetch or
  // delivers the same id again meets a consistent map. No member is used after the call.
  OnTokenFetchedCallback callback = std::move(it->second);
  pending_callbacks_.erase(it);
  std::move(callback).Run(access_token);
}

void SafeBrowsingTokenFetchTracker::OnTokenTimeLimit(
    int request_id, OnTokenFetchTimeoutCallback on_token_fetch_timeout) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!pending_callbacks_.contains(request_id)) {
    return;  // The token came in time.
  }
  // The caller is answered first. The time-out callback is a parameter of this call, not a member,
  // so it can still run if that answer destroys the tracker.
  DeliverToken(request_id, std::string());
  std::move(on_token_fetch_timeout).Run(request_id);
}

}  // namespace talvex_safe_browsing
