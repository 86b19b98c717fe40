/*
 * Keeps the primary account, what is known of other accounts, their refresh tokens and the cached
 * access tokens, all in memory and on one sequence. A password sign-in sends one request, and its
 * answer is checked in full before the credentials and then the primary account are replaced.
 * UpdateCredentials() ties the two token stores together: changing or dropping a refresh token
 * also drops the access tokens cached for that account. Observers are told synchronously, while
 * sign-in callbacks are posted.
 */
#include "redoze/browser/signin/identity_manager.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/load_flags.h"
#include "net/http/http_response_headers.h"
#include "redoze/browser/signin/access_token_fetcher.h"
#include "redoze/browser/signin/id_token_parser.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace signin {

namespace {

constexpr net::NetworkTrafficAnnotationTag kSignInAnnotation =
    net::DefineNetworkTrafficAnnotation("identity_sign_in", R"(
      semantics { sender: "Identity" description: "Signs the user in with the
        e-mail address and password typed on the sign-in page." }
      policy { cookies_allowed: NO })");

// What the sign-in asks the provider for: who the account is.
constexpr char kSignInScope[] = "openid email";

// Posting keeps the callback from running inside the manager's own methods, so it may start
// another sign-in or destroy the manager. The task holds only the callback and the error, so it
// does not depend on the manager still being there.
void PostAnswer(IdentityManager::SignInCallback callback, AuthError error) {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(callback), std::move(error)));
}

}  // namespace

// With no factory and an invalid address, SignInWithPassword() stops at its endpoint check and
// sends nothing.
IdentityManager::IdentityManager() : IdentityManager(nullptr, GURL()) {}

IdentityManager::IdentityManager(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory, GURL token_url)
    : url_loader_factory_(std::move(url_loader_factory)), token_url_(std::move(token_url)) {}

IdentityManager::~IdentityManager() = default;

bool IdentityManager::HasPrimaryAccount(ConsentLevel level) const {
  // Nobody consents to sync in this build.
  return level == ConsentLevel::kSignin && HasPrimaryAccount();
}

// Returns a copy, since at kSync there is no stored account to refer to and an empty one is made.
CoreAccountInfo IdentityManager::GetPrimaryAccountInfo(ConsentLevel level) const {
  return HasPrimaryAccount(level) ? primary_account_ : CoreAccountInfo();
}

std::string IdentityManager::GetPrimaryAccountId(ConsentLevel level) const {
  return GetPrimaryAccountInfo(level).account_id;
}

// Stores the account before telling observers, so one that asks the manager back sees the new
// state. Credentials are left alone here; SignOut() and OnSignInAnswer() update them first.
// Setting the same account again notifies again.
void IdentityManager::SetPrimaryAccount(CoreAccountInfo account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  primary_account_ = std::move(account);
  for (Observer& observer : observers_) {
    observer.OnPrimaryAccountChanged(primary_account_);
  }
}

void IdentityManager::SignInWithPassword(const std::string& email, const std::string& password,
                                         SignInCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The loader doubles as the "sign-in runs" mark: it exists from here until OnSignInAnswer()
  // resets it.
  if (sign_in_loader_) {
    PostAnswer(std::move(callback), AuthError(AuthError::REQUEST_CANCELED, "a sign-in runs"));
    return;
  }
  if (!url_loader_factory_ || !token_url_.is_valid()) {
    PostAnswer(std::move(callback), AuthError(AuthError::CONNECTION_FAILED, "no token endpoint"));
    return;
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = token_url_;
  request->method = "POST";
  request->load_flags = net::LOAD_DISABLE_CACHE;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  sign_in_loader_ = network::SimpleURLLoader::Create(std::move(request), kSignInAnnotation);
  // Each value is escaped so that it stays one form field: unescaped, a password such as "a&b=c"
  // would end at "a" and start a field named "b".
  sign_in_loader_->AttachStringForUpload("grant_type=password&username=" + FormEscape(email) +
                                             "&password=" + FormEscape(password) +
                                             "&scope=" + FormEscape(kSignInScope),
                                         "application/x-www-form-urlencoded");
  sign_in_loader_->SetTimeoutDuration(kTokenRequestTimeout);
  // Without this, an HTTP error status would arrive with no body, and the provider's own error
  // code in it would be lost.
  sign_in_loader_->SetAllowHttpErrorResults(true);
  // The manager owns the loader and is bound weakly, so destroying the manager during the request
  // drops `callback` without running it.
  sign_in_loader_->DownloadToString(
      url_loader_factory_.get(),
      base::BindOnce(&IdentityManager::OnSignInAnswer, weak_factory_.GetWeakPtr(),
                     std::move(callback)),
      kMaxTokenResponseBytes);
}

void IdentityManager::OnSignInAnswer(SignInCallback callback, std::optional<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The status and the network error live in the loader, so both are read before it is reset. A
  // status of 0 means that no response headers came.
  const int response_code =
      sign_in_loader_->ResponseInfo() && sign_in_loader_->ResponseInfo()->headers
          ? sign_in_loader_->ResponseInfo()->headers->response_code()
          : 0;
  const int net_error = sign_in_loader_->NetError();
  sign_in_loader_.reset();
  base::Value::Dict answer;
  AuthError error = ReadTokenEndpointAnswer(response_code, net_error, body, &answer);
  if (error.state() != AuthError::NONE) {
    PostAnswer(std::move(callback), std::move(error));
    return;
  }
  const std::string* refresh_token = answer.FindString("refresh_token");
  const std::string* id_token = answer.FindString("id_token");
  const IdTokenAccount named = id_token ? ParseIdTokenAccount(*id_token) : IdTokenAccount();
  // Everything needed is checked before any state is written, so a failed sign-in leaves the
  // previous account and its credentials as they were. An empty subject also covers a missing
  // e-mail address, as the parser fills both or neither.
  if (!refresh_token || refresh_token->empty() || named.subject.empty()) {
    PostAnswer(std::move(callback),
               AuthError(AuthError::UNEXPECTED_SERVICE_RESPONSE, "no account in the answer"));
    return;
  }
  // Another account signed in before: its credentials go with it.
  if (!primary_account_.IsEmpty() && primary_account_.account_id != named.subject) {
    UpdateCredentials(primary_account_.account_id, std::string());
  }
  // The credentials go in first: observers told by SetPrimaryAccount() can then ask for access
  // tokens at once. The provider's subject serves as both the account id and `gaia`.
  UpdateCredentials(named.subject, *refresh_token);
  SetPrimaryAccount(CoreAccountInfo{named.subject, named.subject, named.email});
  PostAnswer(std::move(callback), AuthError::AuthErrorNone());
}

void IdentityManager::SignOut() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (primary_account_.IsEmpty()) {
    return;
  }
  // Must come before SetPrimaryAccount(), which overwrites the id used here. Observers then find
  // the refresh token already gone.
  UpdateCredentials(primary_account_.account_id, std::string());
  SetPrimaryAccount(CoreAccountInfo());
}

void IdentityManager::UpdateCredentials(const std::string& account_id,
                                        std::string refresh_token) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Tokens minted with the old credentials go with them.
  std::erase_if(token_cache_, [&](const auto& entry) {
    return entry.first.account_id == account_id;
  });
  // An empty token is never stored by this method, so an entry in the map stands for usable
  // credentials.
  if (refresh_token.empty()) {
    refresh_tokens_.erase(account_id);
    return;
  }
  refresh_tokens_[account_id] = std::move(refresh_token);
}

bool IdentityManager::HasAccountWithRefreshToken(const std::string& account_id) const {
  return FindRefreshToken(account_id) != nullptr;
}

std::optional<AccountInfo> IdentityManager::FindExtendedAccountInfo(
    const CoreAccountInfo& account) const {
  // Only the account id is matched; `gaia` and `email` play no part.
  auto it = accounts_.find(account.account_id);
  if (it == accounts_.end()) {
    return std::nullopt;
  }
  return it->second;
}

void IdentityManager::UpdateAccountInfo(AccountInfo info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (info.account_id.empty()) {
    return;
  }
  AccountInfo& stored = accounts_[info.account_id];
  stored = std::move(info);
  // Observers get a copy because one of them may update or remove this account during the loop,
  // which would change or destroy the stored entry.
  const AccountInfo copy = stored;
  for (Observer& observer : observers_) {
    observer.OnExtendedAccountInfoUpdated(copy);
  }
}

void IdentityManager::RemoveAccount(const std::string& account_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  UpdateCredentials(account_id, std::string());
  auto it = accounts_.find(account_id);
  AccountInfo removed;
  // The entry is moved out before it is erased, so observers still see what was last known. For an
  // account without stored information they get just its id. The primary account is not changed
  // here.
  if (it != accounts_.end()) {
    removed = std::move(it->second);
    accounts_.erase(it);
  } else {
    removed.account_id = account_id;
  }
  for (Observer& observer : observers_) {
    observer.OnExtendedAccountInfoRemoved(removed);
  }
}

std::unique_ptr<AccessTokenFetcher> IdentityManager::CreateAccessTokenFetcherForAccount(
    const std::string& account_id, const std::string& consumer_name, const ScopeSet& scopes,
    TokenCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The constructor is private to this friend class, which rules out make_unique. Start() runs
  // before the caller holds the fetcher, which is why even a cached answer has to be posted.
  std::unique_ptr<AccessTokenFetcher> fetcher(new AccessTokenFetcher(
      weak_factory_.GetWeakPtr(), account_id, consumer_name, scopes, std::move(callback)));
  fetcher->Start();
  return fetcher;
}

void IdentityManager::RemoveAccessTokenFromCache(const std::string& account_id,
                                                 const ScopeSet& scopes,
                                                 const std::string& token) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = token_cache_.find(CachedToken{account_id, scopes});
  // The token is compared so that a late report does not remove its successor: if "access-1" is
  // reported while "access-2" is cached, "access-2" stays.
  if (it != token_cache_.end() && it->second.token == token) {
    token_cache_.erase(it);
  }
}

// The pointer refers into the map and holds only until this account's credentials change.
const std::string* IdentityManager::FindRefreshToken(const std::string& account_id) const {
  auto it = refresh_tokens_.find(account_id);
  return it == refresh_tokens_.end() ? nullptr : &it->second;
}

const AccessTokenInfo* IdentityManager::FindCachedToken(const std::string& account_id,
                                                        const ScopeSet& scopes) const {
  auto it = token_cache_.find(CachedToken{account_id, scopes});
  // The scope set must match exactly: a token for {a, b} is not found for {a}. A token expiring
  // this very moment counts as expired; its entry stays until it is overwritten or dropped.
  if (it == token_cache_.end() || it->second.expiration_time <= base::Time::Now()) {
    return nullptr;
  }
  return &it->second;
}

void IdentityManager::CacheToken(const std::string& account_id, const ScopeSet& scopes,
                                 const AccessTokenInfo& info) {
  // Only while the credentials it came from are still here.
  if (FindRefreshToken(account_id)) {
    token_cache_[CachedToken{account_id, scopes}] = info;
  }
}

}  // namespace signin
