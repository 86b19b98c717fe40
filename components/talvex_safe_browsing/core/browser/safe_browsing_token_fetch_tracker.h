// Makes sure every access-token request of safe browsing is answered once
// within a second: with the token when the fetcher hands it over in time,
// else with an empty token (and the fetcher is told so that it can drop its
// own state). Destroying the tracker answers nobody.
//
// Lives on the fetcher's sequence.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_TOKEN_FETCH_TRACKER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_TOKEN_FETCH_TRACKER_H_

#include <string>

#include <map>
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"

namespace talvex_safe_browsing {

class SafeBrowsingTokenFetchTracker {
 public:
  using OnTokenFetchedCallback = base::OnceCallback<void(const std::string& access_token)>;
  using OnTokenFetchTimeoutCallback = base::OnceCallback<void(int request_id)>;

  static constexpr base::TimeDelta kTimeLimit = base::Seconds(1);

  SafeBrowsingTokenFetchTracker();
  SafeBrowsingTokenFetchTracker(const SafeBrowsingTokenFetchTracker&) = delete;
  SafeBrowsingTokenFetchTracker& operator=(const SafeBrowsingTokenFetchTracker&) = delete;
  ~SafeBrowsingTokenFetchTracker();

  // Returns the new request's id.
  int StartTrackingTokenFetch(OnTokenFetchedCallback on_token_fetched,
                              OnTokenFetchTimeoutCallback on_token_fetch_timeout);
  // Answers the request's caller, unless it was answered already.
  void DeliverToken(int request_id, const std::string& access_token);

 private:
  void OnTokenTimeLimit(int request_id, OnTokenFetchTimeoutCallback on_token_fetch_timeout);

  int next_request_id_ = 0;
  std::map<int, OnTokenFetchedCallback> pending_callbacks_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SafeBrowsingTokenFetchTracker> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_TOKEN_FETCH_TRACKER_H_
