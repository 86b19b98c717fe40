#include "components/talvex_wallet/browser/wallet_auth_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "base/values.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace talvex_wallet {
namespace {

constexpr base::TimeDelta kRequestTimeout = base::Seconds(30);

// Hosts of the product's account services: settings of the build.
constexpr char kAccountApi[] = "https://account.talvex-services.com/";
constexpr char kWalletsUrl[] = "https://wallet-accounts.talvex-services.com/v1/wallets";

constexpr net::NetworkTrafficAnnotationTag kAnnotation =
    net::DefineNetworkTrafficAnnotation("talvex_wallet_account", R"(
      semantics {
        sender: "Talvex Wallet account"
        description: "Registers the wallet's addresses with the signed-in "
                     "product account and moves its e-mail recovery share."
        trigger: "The wallet page, while a product account is signed in."
        data: "Wallet addresses and coins, or a sealed recovery share, with "
              "the account's access token."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "Sign out of the product account."
        policy_exception_justification: "Not implemented."
      })");

// Query text: unreserved characters stay, everything else is %XX.
std::string EscapeQueryValue(std::string_view text) {
  std::string escaped;
  for (unsigned char c : text) {
    if (base::IsAsciiAlphaNumeric(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      escaped.push_back(static_cast<char>(c));
    } else {
      escaped += base::StringPrintf("%%%02X", c);
    }
  }
  return escaped;
}

}  // namespace

TalvexAuthManager::TalvexAuthManager() = default;
TalvexAuthManager::~TalvexAuthManager() = default;

void TalvexAuthManager::RequestAccessToken(
    base::OnceCallback<void(const std::string&)> callback) const {
  std::move(callback).Run(access_token_);
}

TalvexWalletAuthService::TalvexWalletAuthService(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    GURL account_api,
    GURL wallets_url)
    : url_loader_factory_(std::move(url_loader_factory)),
      account_api_(std::move(account_api)),
      wallets_url_(std::move(wallets_url)) {}

TalvexWalletAuthService::~TalvexWalletAuthService() = default;

// static
GURL TalvexWalletAuthService::DefaultAccountApi() {
  return GURL(kAccountApi);
}

// static
GURL TalvexWalletAuthService::DefaultWalletsUrl() {
  return GURL(kWalletsUrl);
}

void TalvexWalletAuthService::AddObserver(TalvexWalletAuthServiceObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!observers_.HasObserver(observer)) {
    observers_.AddObserver(observer);
  }
}

void TalvexWalletAuthService::RemoveObserver(TalvexWalletAuthServiceObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

std::optional<WalletAccountRecord> TalvexWalletAuthService::GetSignedInAccount() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const auto& account = auth_manager_.account();
  if (!account || account->account_id.empty()) {
    return std::nullopt;
  }
  return account;
}

void TalvexWalletAuthService::SetPrimaryAccount(std::optional<WalletAccountRecord> account,
                                                std::string access_token) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auth_manager_.account_ = std::move(account);
  auth_manager_.access_token_ = std::move(access_token);
  for (TalvexWalletAuthServiceObserver& observer : observers_) {
    observer.OnAccountChanged(this);
  }
}

void TalvexWalletAuthService::SetCredentialsError(bool error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auth_manager_.credentials_error_ = error;
}

void TalvexWalletAuthService::UploadWallets(
    const std::vector<zelko_wallet::mojom::WalletAddressEntryPtr>& wallets,
    SuccessCallback callback) {
  base::Value::List list;
  for (const auto& wallet : wallets) {
    list.Append(base::Value::Dict().Set("coin", wallet->coin).Set("address", wallet->address));
  }
  Send("PUT", wallets_url_,
       base::WriteJson(base::Value::Dict().Set("wallets", std::move(list))), std::move(callback));
}

void TalvexWalletAuthService::SendEmailShare(const std::string& share,
                                             const std::string& meta_id,
                                             SuccessCallback callback) {
  Send("POST", account_api_.Resolve("api/account/emailshare/send"),
       base::WriteJson(base::Value::Dict().Set("metaId", meta_id).Set("share", share)),
       std::move(callback));
}

void TalvexWalletAuthService::ReceiveEmailShare(const std::string& meta_id,
                                                SuccessCallback callback) {
  Send("POST", account_api_.Resolve("api/account/emailshare/receive"),
       base::WriteJson(base::Value::Dict().Set("metaId", meta_id)), std::move(callback));
}

void TalvexWalletAuthService::GetEmailShareStatus(const std::string& meta_id,
                                                  SuccessCallback callback) {
  Send("POST",
       account_api_.Resolve("api/account/emailshare/status?metaid=" + EscapeQueryValue(meta_id)),
       std::nullopt, std::move(callback));
}

void TalvexWalletAuthService::Send(const char* method,
                                   GURL url,
                                   std::optional<std::string> json_body,
                                   SuccessCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::optional<WalletAccountRecord> account = GetSignedInAccount();
  std::string token;
  auth_manager_.RequestAccessToken(
      base::BindOnce([](std::string* out, const std::string& value) { *out = value; }, &token));
  if (!account || token.empty() || !url.is_valid() || !url_loader_factory_) {
    std::move(callback).Run(false);
    return;
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = std::move(url);
  request->method = method;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  request->headers.SetHeader("Authorization", "Bearer " + token);
  auto loader = network::SimpleURLLoader::Create(std::move(request), kAnnotation);
  loader->SetAllowHttpErrorResults(true);
  loader->SetTimeoutDuration(kRequestTimeout);
  if (json_body) {
    loader->AttachStringForUpload(*json_body, "application/json");
  }
  loaders_.push_front(std::move(loader));
  auto it = loaders_.begin();
  (*it)->DownloadHeadersOnly(
      url_loader_factory_.get(),
      base::BindOnce(
          [](base::WeakPtr<TalvexWalletAuthService> self, LoaderList::iterator it,
             SuccessCallback callback, scoped_refptr<net::HttpResponseHeaders> headers) {
            if (self) {
              self->OnReply(it, std::move(callback), headers ? headers->response_code() : -1);
            }
          },
          weak_factory_.GetWeakPtr(), it, std::move(callback)));
}

void TalvexWalletAuthService::OnReply(LoaderList::iterator loader,
                                      SuccessCallback callback,
                                      int response_code) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const bool ok = (*loader)->NetError() == net::OK && response_code >= 200 && response_code < 300;
  loaders_.erase(loader);
  std::move(callback).Run(ok);
}

}  // namespace talvex_wallet
