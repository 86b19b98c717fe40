// The access tokens of one product service scope ("talvex_referrals", ...)
// for the account signed in to a profile: hands out the current token while
// it is valid, and otherwise asks the profile's identity manager for a new
// one. One request is in flight at a time; everyone who asks meanwhile gets
// its answer. After a failed request the next one waits (1 s, doubling up to
// 5 minutes); who asks during the wait is answered with an empty token.
//
// Owned by its account service; lives on the UI sequence. Tokens stay in
// memory and are never logged.
#ifndef COMPONENTS_TALVEX_AUTH_TALVEX_AUTH_MANAGER_H_
#define COMPONENTS_TALVEX_AUTH_TALVEX_AUTH_MANAGER_H_

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "redoze/browser/signin/auth_error.h"
#include "redoze/browser/signin/identity_manager.h"

namespace signin {
class AccessTokenFetcher;
}

namespace talvex_auth {

// The current token of the scope: the scope it was asked for and the token.
struct TokenInfo {
  std::string scope;
  std::string access_token;
  base::Time expiration_time;
};

class TalvexAuthManager {
 public:
  using TokenCallback = base::OnceCallback<void(std::string access_token)>;

  static constexpr base::TimeDelta kInitialBackoff = base::Seconds(1);
  static constexpr base::TimeDelta kMaximumBackoff = base::Minutes(5);

  // `identity_manager` may be null (the profile has none): no account, no
  // tokens.
  TalvexAuthManager(signin::IdentityManager* identity_manager, std::string scope);
  TalvexAuthManager(const TalvexAuthManager&) = delete;
  TalvexAuthManager& operator=(const TalvexAuthManager&) = delete;
  ~TalvexAuthManager();

  // The signed-in account (empty when nobody is).
  const signin::CoreAccountInfo& account() const { return account_; }
  // True once the account service has read the profile's account.
  bool is_ready() const { return ready_; }
  const TokenInfo& token_info() const { return token_info_; }
  // A token is held and has not expired.
  bool IsTokenValid() const;
  // The last token request was refused for the account's credentials (they
  // were revoked or expired): the user must sign in again.
  bool HasCredentialsError() const;

  // Hands the token to `callback`, posted: the current one while it is
  // valid unless `force`, else a new one from the identity manager. An
  // empty token means none could be had (signed out, refused, backing off).
  void RequestAccessToken(TokenCallback callback, bool force);

  // Called by the account service. The same account again (it signed in
  // anew) keeps its token but asks again at once, without the wait.
  void SetAccount(const signin::CoreAccountInfo& account);
  void SetReady() { ready_ = true; }

 private:
  void OnTokenFetched(signin::AuthError error, signin::AccessTokenInfo info);
  void AnswerAll(const std::string& token);

  SEQUENCE_CHECKER(sequence_checker_);
  const raw_ptr<signin::IdentityManager> identity_manager_;
  const std::string scope_;
  signin::CoreAccountInfo account_;
  bool ready_ = false;
  TokenInfo token_info_;
  signin::AuthError::State last_error_ = signin::AuthError::NONE;
  std::unique_ptr<signin::AccessTokenFetcher> fetcher_;
  std::vector<TokenCallback> waiting_;
  base::TimeDelta backoff_;
  base::TimeTicks next_request_allowed_;
  base::WeakPtrFactory<TalvexAuthManager> weak_factory_{this};
};

}  // namespace talvex_auth

#endif  // COMPONENTS_TALVEX_AUTH_TALVEX_AUTH_MANAGER_H_
