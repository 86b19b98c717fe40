// Who is signed in to a profile, and the access tokens of their accounts.
// The sign-in page signs in with an e-mail address and password at the
// identity provider's token endpoint (a setting), which names the account
// and hands out its refresh token (SignInWithPassword); others may hand an
// account over through SetPrimaryAccount() and UpdateCredentials(). Access
// tokens are then fetched from the same endpoint and kept until they
// expire. Credentials stay in memory only (this build has no OS key store
// to seal them with), so a sign-in lasts until the browser quits; they are
// never logged.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_SIGNIN_IDENTITY_MANAGER_H_
#define REDOZE_BROWSER_SIGNIN_IDENTITY_MANAGER_H_

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/keyed_service/core/keyed_service.h"
#include "redoze/browser/signin/auth_error.h"
#include "url/gurl.h"

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}

namespace signin {

struct CoreAccountInfo {
  std::string account_id;
  std::string gaia;
  std::string email;

  bool IsEmpty() const { return account_id.empty(); }
};

// What the provider says of an account beyond who it is.
struct AccountInfo : CoreAccountInfo {
  bool is_under_advanced_protection = false;
};

// How far the user agreed to use their account here. This build has no
// sync, so a primary account is at the sign-in level only.
enum class ConsentLevel { kSignin, kSync };

using ScopeSet = std::set<std::string>;

struct AccessTokenInfo {
  std::string token;
  base::Time expiration_time;
  // The account's identity token, when the provider sent one.
  std::string id_token;
};

class AccessTokenFetcher;

class IdentityManager : public KeyedService {
 public:
  // The switch naming the provider's token endpoint.
  static constexpr char kTokenUrlSwitch[] = "identity-token-url";
  static constexpr char kDefaultTokenUrl[] = "https://oauth2.rozido.com/token";
  // The token endpoint's answers are read up to this size, for this long.
  static constexpr size_t kMaxTokenResponseBytes = 64 * 1024;
  static constexpr base::TimeDelta kTokenRequestTimeout = base::Seconds(10);

  using TokenCallback = base::OnceCallback<void(AuthError, AccessTokenInfo)>;
  using SignInCallback = base::OnceCallback<void(AuthError)>;

  // Without a URL loader factory every token request fails as
  // CONNECTION_FAILED.
  IdentityManager();
  IdentityManager(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                  GURL token_url);
  IdentityManager(const IdentityManager&) = delete;
  IdentityManager& operator=(const IdentityManager&) = delete;
  ~IdentityManager() override;

  class Observer : public base::CheckedObserver {
   public:
    // The primary account changed (an empty one: signed out).
    virtual void OnPrimaryAccountChanged(const CoreAccountInfo& account) = 0;
    // What the provider says of `info`'s account changed.
    virtual void OnExtendedAccountInfoUpdated(const AccountInfo& info) {}
    // `info`'s account is gone from this profile.
    virtual void OnExtendedAccountInfoRemoved(const AccountInfo& info) {}
  };

  bool HasPrimaryAccount() const { return !primary_account_.IsEmpty(); }
  bool HasPrimaryAccount(ConsentLevel level) const;
  const CoreAccountInfo& GetPrimaryAccountInfo() const { return primary_account_; }
  CoreAccountInfo GetPrimaryAccountInfo(ConsentLevel level) const;
  std::string GetPrimaryAccountId(ConsentLevel level) const;

  // The sign-in flow's hand-over: `account` is now signed in (empty: signed
  // out). Observers hear of every change.
  void SetPrimaryAccount(CoreAccountInfo account);

  // Signs `email` in with its password: one request to the token endpoint
  // (the password grant, both in the body, never in the address). On
  // success the account the provider's identity token names becomes the
  // primary account, holding the refresh token handed out, and `callback`
  // hears NONE; otherwise nothing changes and it hears why. Answered
  // once, posted. One sign-in at a time: another while one runs is
  // refused as REQUEST_CANCELED.
  void SignInWithPassword(const std::string& email, const std::string& password,
                          SignInCallback callback);
  bool IsSigningIn() const { return !!sign_in_loader_; }
  // The primary account goes, and its credentials and tokens with it.
  void SignOut();

  // The account's refresh token, from the sign-in flow; empty drops it.
  void UpdateCredentials(const std::string& account_id, std::string refresh_token);
  bool HasAccountWithRefreshToken(const std::string& account_id) const;

  // What is known of the account, when anything is.
  std::optional<AccountInfo> FindExtendedAccountInfo(const CoreAccountInfo& account) const;
  // The account mutator's part: stores `info` and tells the observers.
  void UpdateAccountInfo(AccountInfo info);
  // Forgets the account (its information, credentials and tokens).
  void RemoveAccount(const std::string& account_id);

  // Asks for an access token of `account_id` for `scopes`: from the cache
  // while one is valid, else from the token endpoint with the account's
  // refresh token. `callback` runs once, posted, unless the fetcher is
  // destroyed first. `consumer_name` says who asks (for logs).
  std::unique_ptr<AccessTokenFetcher> CreateAccessTokenFetcherForAccount(
      const std::string& account_id, const std::string& consumer_name, const ScopeSet& scopes,
      TokenCallback callback);

  // Drops `token` from the cache (the server refused it), so that the next
  // request fetches a fresh one.
  void RemoveAccessTokenFromCache(const std::string& account_id, const ScopeSet& scopes,
                                  const std::string& token);

  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

  size_t token_requests_sent_for_testing() const { return token_requests_sent_; }

 private:
  friend class AccessTokenFetcher;

  struct CachedToken {
    std::string account_id;
    ScopeSet scopes;
    bool operator<(const CachedToken& other) const {
      return std::tie(account_id, scopes) < std::tie(other.account_id, other.scopes);
    }
  };

  void OnSignInAnswer(SignInCallback callback, std::optional<std::string> body);

  const std::string* FindRefreshToken(const std::string& account_id) const;
  const AccessTokenInfo* FindCachedToken(const std::string& account_id,
                                         const ScopeSet& scopes) const;
  void CacheToken(const std::string& account_id, const ScopeSet& scopes,
                  const AccessTokenInfo& info);

  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  const GURL token_url_;
  CoreAccountInfo primary_account_;
  std::map<std::string, AccountInfo> accounts_;
  std::map<std::string, std::string> refresh_tokens_;
  std::map<CachedToken, AccessTokenInfo> token_cache_;
  size_t token_requests_sent_ = 0;
  std::unique_ptr<network::SimpleURLLoader> sign_in_loader_;
  base::ObserverList<Observer> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<IdentityManager> weak_factory_{this};
};

}  // namespace signin

#endif  // REDOZE_BROWSER_SIGNIN_IDENTITY_MANAGER_H_
