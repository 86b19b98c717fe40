#include "redoze/browser/signin/access_token_fetcher.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"
#include "net/base/load_flags.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace signin {
namespace {

constexpr net::NetworkTrafficAnnotationTag kTokenAnnotation =
    net::DefineNetworkTrafficAnnotation("identity_access_token", R"(
      semantics { sender: "Identity" description: "Exchanges the signed-in account's
        refresh token for an access token of the scopes a service asks for." }
      policy { cookies_allowed: NO })");

std::string JoinScopes(const ScopeSet& scopes) {
  std::string joined;
  for (const std::string& scope : scopes) {
    if (!joined.empty()) joined.push_back(' ');
    joined += scope;
  }
  return joined;
}

}  // namespace

std::string FormEscape(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        c == '-' || c == '.' || c == '_' || c == '*') {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

AuthError ReadTokenEndpointAnswer(int response_code, int net_error,
                                  const std::optional<std::string>& body,
                                  base::Value::Dict* answer) {
  if (!body || response_code == 0) {
    return AuthError(AuthError::CONNECTION_FAILED, net::ErrorToString(net_error));
  }
  if (response_code >= 500) {
    return AuthError(AuthError::SERVICE_UNAVAILABLE, "token endpoint unavailable");
  }
  std::optional<base::Value> value = base::JSONReader::Read(*body);
  const base::Value::Dict* dict = value && value->is_dict() ? &value->GetDict() : nullptr;
  if (response_code != 200) {
    const std::string* error = dict ? dict->FindString("error") : nullptr;
    // The credentials themselves were refused: the user must sign in again.
    if (error && (*error == "invalid_grant" || *error == "unauthorized_client")) {
      return AuthError(AuthError::INVALID_GAIA_CREDENTIALS, *error);
    }
    return AuthError(AuthError::SERVICE_ERROR, error ? *error : "token endpoint error");
  }
  if (!dict) {
    return AuthError(AuthError::UNEXPECTED_SERVICE_RESPONSE, "no object in the answer");
  }
  *answer = std::move(value->GetDict());
  return AuthError::AuthErrorNone();
}

AccessTokenFetcher::AccessTokenFetcher(base::WeakPtr<IdentityManager> identity_manager,
                                       std::string account_id, std::string consumer_name,
                                       ScopeSet scopes, IdentityManager::TokenCallback callback)
    : identity_manager_(std::move(identity_manager)),
      account_id_(std::move(account_id)),
      consumer_name_(std::move(consumer_name)),
      scopes_(std::move(scopes)),
      callback_(std::move(callback)) {}

AccessTokenFetcher::~AccessTokenFetcher() = default;

void AccessTokenFetcher::Start() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  IdentityManager* manager = identity_manager_.get();
  if (const AccessTokenInfo* cached = manager->FindCachedToken(account_id_, scopes_)) {
    Answer(AuthError::AuthErrorNone(), *cached);
    return;
  }
  const std::string* refresh_token =
      account_id_.empty() ? nullptr : manager->FindRefreshToken(account_id_);
  if (!refresh_token) {
    Answer(AuthError(AuthError::USER_NOT_SIGNED_UP, "no credentials for the account"), {});
    return;
  }
  if (!manager->url_loader_factory_ || !manager->token_url_.is_valid()) {
    Answer(AuthError(AuthError::CONNECTION_FAILED, "no token endpoint"), {});
    return;
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = manager->token_url_;
  request->method = "POST";
  request->load_flags = net::LOAD_DISABLE_CACHE;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  loader_ = network::SimpleURLLoader::Create(std::move(request), kTokenAnnotation);
  loader_->AttachStringForUpload("grant_type=refresh_token&refresh_token=" +
                                     FormEscape(*refresh_token) +
                                     "&scope=" + FormEscape(JoinScopes(scopes_)),
                                 "application/x-www-form-urlencoded");
  loader_->SetTimeoutDuration(IdentityManager::kTokenRequestTimeout);
  // The provider's error answers say what went wrong.
  loader_->SetAllowHttpErrorResults(true);
  ++manager->token_requests_sent_;
  loader_->DownloadToString(
      manager->url_loader_factory_.get(),
      base::BindOnce(&AccessTokenFetcher::OnTokenResponse, weak_factory_.GetWeakPtr()),
      IdentityManager::kMaxTokenResponseBytes);
}

void AccessTokenFetcher::OnTokenResponse(std::optional<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int response_code = loader_->ResponseInfo() && loader_->ResponseInfo()->headers
                                ? loader_->ResponseInfo()->headers->response_code()
                                : 0;
  const int net_error = loader_->NetError();
  loader_.reset();
  base::Value::Dict answer;
  if (AuthError error = ReadTokenEndpointAnswer(response_code, net_error, body, &answer);
      error.state() != AuthError::NONE) {
    Answer(std::move(error), {});
    return;
  }
  const std::string* token = answer.FindString("access_token");
  const std::optional<int> expires_in = answer.FindInt("expires_in");
  if (!token || token->empty() || !expires_in || *expires_in <= 0) {
    Answer(AuthError(AuthError::UNEXPECTED_SERVICE_RESPONSE, "no token in the answer"), {});
    return;
  }
  AccessTokenInfo info;
  info.token = *token;
  info.expiration_time = base::Time::Now() + base::Seconds(*expires_in);
  if (const std::string* id_token = answer.FindString("id_token")) {
    info.id_token = *id_token;
  }
  if (identity_manager_) {
    identity_manager_->CacheToken(account_id_, scopes_, info);
  }
  Answer(AuthError::AuthErrorNone(), std::move(info));
}

void AccessTokenFetcher::Answer(AuthError error, AccessTokenInfo info) {
  if (error.state() != AuthError::NONE) {
    VLOG(1) << consumer_name_ << ": no access token: " << error.message();
  }
  // Always later, never inside the caller's request.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](base::WeakPtr<AccessTokenFetcher> self, AuthError error, AccessTokenInfo info) {
            if (self && self->callback_) {
              std::move(self->callback_).Run(std::move(error), std::move(info));
            }
          },
          weak_factory_.GetWeakPtr(), std::move(error), std::move(info)));
}

}  // namespace signin
