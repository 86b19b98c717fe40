// One request for an account's access token. Answers once, posted to the
// UI thread: from the identity manager's cache, or after one request to the
// provider's token endpoint. Destroying the fetcher cancels it: its callback
// never runs. Made by IdentityManager::CreateAccessTokenFetcherForAccount().
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_SIGNIN_ACCESS_TOKEN_FETCHER_H_
#define REDOZE_BROWSER_SIGNIN_ACCESS_TOKEN_FETCHER_H_

#include <memory>
#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "base/sequence_checker.h"
#include "redoze/browser/signin/identity_manager.h"

namespace network {
class SimpleURLLoader;
}

namespace signin {

// application/x-www-form-urlencoded value.
std::string FormEscape(const std::string& text);

// What the token endpoint's answer means: NONE with its JSON object in
// `answer`, or the error (unreachable, timed out or over the size limit:
// no body; the provider down; the credentials refused; an error of its
// own).
AuthError ReadTokenEndpointAnswer(int response_code, int net_error,
                                  const std::optional<std::string>& body,
                                  base::Value::Dict* answer);

class AccessTokenFetcher {
 public:
  AccessTokenFetcher(const AccessTokenFetcher&) = delete;
  AccessTokenFetcher& operator=(const AccessTokenFetcher&) = delete;
  ~AccessTokenFetcher();

 private:
  friend class IdentityManager;

  AccessTokenFetcher(base::WeakPtr<IdentityManager> identity_manager, std::string account_id,
                     std::string consumer_name, ScopeSet scopes,
                     IdentityManager::TokenCallback callback);

  void Start();
  void OnTokenResponse(std::optional<std::string> body);
  void Answer(AuthError error, AccessTokenInfo info);

  const base::WeakPtr<IdentityManager> identity_manager_;
  const std::string account_id_;
  const std::string consumer_name_;
  const ScopeSet scopes_;
  IdentityManager::TokenCallback callback_;
  std::unique_ptr<network::SimpleURLLoader> loader_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<AccessTokenFetcher> weak_factory_{this};
};

}  // namespace signin

#endif  // REDOZE_BROWSER_SIGNIN_ACCESS_TOKEN_FETCHER_H_
