// Gets the signed-in user's access token for the requests of safe browsing
// that may carry one: one token request per caller, answered exactly once
// (later, on the UI thread) with the token, or with an empty text when the
// request fails or takes longer than a second. Pending callers of a
// destroyed fetcher are never answered.
//
// UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_TOKEN_FETCHER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_TOKEN_FETCHER_H_

#include <memory>
#include <string>

#include <map>
#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_token_fetch_tracker.h"

namespace signin {
class AccessTokenFetcher;
class AuthError;
class IdentityManager;
struct AccessTokenInfo;
}  // namespace signin

namespace talvex_safe_browsing {

// The provider's safe-browsing OAuth scope.
inline constexpr char kSafeBrowsingOAuthScope[] =
    "https://www.rozidoapis.com/auth/redoze-safe-browsing";

class SafeBrowsingAccessTokenFetcher {
 public:
  using Callback = base::OnceCallback<void(const std::string& access_token)>;

  static constexpr char kConsumerName[] = "safe_browsing_service";

  // `identity_manager` may be null (a profile without one): every request
  // then answers an empty token.
  explicit SafeBrowsingAccessTokenFetcher(signin::IdentityManager* identity_manager);
  SafeBrowsingAccessTokenFetcher(const SafeBrowsingAccessTokenFetcher&) = delete;
  SafeBrowsingAccessTokenFetcher& operator=(const SafeBrowsingAccessTokenFetcher&) = delete;
  virtual ~SafeBrowsingAccessTokenFetcher();

  virtual void FetchToken(Callback callback);
  // The server refused `access_token`: the next request fetches a fresh one.
  virtual void InvalidateAccessToken(const std::string& access_token);

  size_t pending_fetches_for_testing() const { return token_fetchers_.size(); }

 private:
  void OnTokenFetched(int request_id, signin::AuthError error, signin::AccessTokenInfo info);
  void OnTokenTimeout(int request_id);

  const raw_ptr<signin::IdentityManager> identity_manager_;
  std::map<int, std::unique_ptr<signin::AccessTokenFetcher>> token_fetchers_;
  SafeBrowsingTokenFetchTracker token_fetch_tracker_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SafeBrowsingAccessTokenFetcher> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_TOKEN_FETCHER_H_
