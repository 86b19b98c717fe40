/*
 * Sends the wallet's account requests over HTTP on behalf of the signed-in product account and
 * reports each outcome as a plain true or false. The public request methods build a URL and an
 * optional JSON body and pass them to Send, which notes the account and asks the auth manager for
 * an access token. OnToken checks that the same account is still signed in and starts the loader;
 * OnReply turns the status into the result, or goes back for a fresh token once after a 401. A
 * Request object owns the caller's callback and travels through these steps. Everything runs on
 * one sequence, and replies that arrive after the service is gone are dropped without running the
 * callback.
 */
#include "components/talvex_wallet/browser/wallet_auth_service.h"

#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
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

// Applies to each attempt separately, so a request repeated after a 401 can take longer in total;
// waiting for a token is not covered.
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
  // The bytes must be unsigned: a negative char would be sign-extended and print as more than two
  // hex digits. As an example, "a+b" becomes "a%2Bb", and a two-byte UTF-8 letter becomes two %XX
  // groups.
  for (unsigned char c : text) {
    if (base::IsAsciiAlphaNumeric(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      escaped.push_back(static_cast<char>(c));
    } else {
      escaped += base::StringPrintf("%%%02X", c);
    }
  }
  return escaped;
}

// The switch's address when it is an http(s) one, else `fallback`.
GURL EndpointFromSwitch(const char* name, const char* fallback) {
  // ForCurrentProcess may only be used once the command line has been set up, so without one the
  // fallback applies.
  if (base::CommandLine::InitializedForCurrentProcess()) {
    GURL given(base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(name));
    if (given.is_valid() && given.SchemeIsHTTPOrHTTPS()) {
      return given;
    }
  }
  return GURL(fallback);
}

}  // namespace

// One account request on its way: what to send, for whom, and whether the
// server has refused a token for it already.
struct TalvexWalletAuthService::Request {
  std::string method;
  GURL url;
  // Unset for a request without a body, such as the share status query.
  std::optional<std::string> json_body;
  // The account signed in when Send was called; OnToken compares it with the current one.
  std::string email;
  // Limits the 401 handling to one repeat; without it a server that keeps refusing would cause an
  // endless loop.
  bool retried = false;
  SuccessCallback callback;
};

TalvexWalletAuthService::TalvexWalletAuthService(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    std::unique_ptr<TalvexAuthManager> auth_manager,
    GURL account_api,
    GURL wallets_url)
    : url_loader_factory_(std::move(url_loader_factory)),
      auth_manager_(std::move(auth_manager)),
      account_api_(std::move(account_api)),
      wallets_url_(std::move(wallets_url)) {
  // Without a manager the service still works, but acts as if signed out: GetSignedInAccount
  // returns nothing and requests fail.
  if (auth_manager_) {
    // The manager is ours: it never outlives this service.
    auth_manager_->SetAccountChangedCallback(base::BindRepeating(
        &TalvexWalletAuthService::OnAccountChanged, base::Unretained(this)));
  }
}

TalvexWalletAuthService::~TalvexWalletAuthService() {
  if (auth_manager_) {
    auth_manager_->Shutdown();
  }
}

// static
GURL TalvexWalletAuthService::DefaultAccountApi() {
  return EndpointFromSwitch(kAccountApiUrlSwitch, kAccountApi);
}

// static
GURL TalvexWalletAuthService::DefaultWalletsUrl() {
  return EndpointFromSwitch(kWalletsApiUrlSwitch, kWalletsUrl);
}

void TalvexWalletAuthService::AddObserver(TalvexWalletAuthServiceObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Adding the same observer again is ignored, so it is told of each account change once.
  if (!observers_.HasObserver(observer)) {
    observers_.AddObserver(observer);
  }
}

void TalvexWalletAuthService::RemoveObserver(TalvexWalletAuthServiceObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

// A missing manager and an empty account id both count as signed out. Send relies on this: a
// returned account proves that auth_manager_ is not null.
std::optional<WalletAccountRecord> TalvexWalletAuthService::GetSignedInAccount() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!auth_manager_) {
    return std::nullopt;
  }
  WalletAccountRecord account = auth_manager_->GetAccount();
  if (account.account_id.empty()) {
    return std::nullopt;
  }
  return account;
}

void TalvexWalletAuthService::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The destructor shuts the manager down as well, so the manager's Shutdown has to tolerate a
  // second call.
  if (auth_manager_) {
    auth_manager_->Shutdown();
  }
}

void TalvexWalletAuthService::OnAccountChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (TalvexWalletAuthServiceObserver& observer : observers_) {
    observer.OnAccountChanged(this);
  }
}

void TalvexWalletAuthService::UploadWallets(
    const std::vector<zelko_wallet::mojom::WalletAddressEntryPtr>& wallets,
    SuccessCallback callback) {
  // The body has the form {"wallets": [{"coin": ..., "address": ...}]}. An empty input still sends
  // an empty list, and the entries must not be null because they are dereferenced here.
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
  // The path is relative, so it is resolved against the directory of account_api_. A base path of
  // "/v1/" keeps its "v1", while "/v1" would have it replaced by "api".
  Send("POST", account_api_.Resolve("api/account/emailshare/send"),
       base::WriteJson(base::Value::Dict().Set("metaId", meta_id).Set("share", share)),
       std::move(callback));
}

void TalvexWalletAuthService::ReceiveEmailShare(const std::string& meta_id,
                                                SuccessCallback callback) {
  // Only the response status is looked at, so the callback learns whether the request was
  // accepted, not any content of the reply.
  Send("POST", account_api_.Resolve("api/account/emailshare/receive"),
       base::WriteJson(base::Value::Dict().Set("metaId", meta_id)), std::move(callback));
}

void TalvexWalletAuthService::GetEmailShareStatus(const std::string& meta_id,
                                                  SuccessCallback callback) {
  // The id travels in the query, so it is escaped to keep characters such as '&' or '#' from
  // ending the value early.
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
  if (!account || !url.is_valid() || !url_loader_factory_) {
    // Failure is posted rather than run at once, so on this path the caller's callback does not
    // run before the request method has returned.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), false));
    return;
  }
  auto request = std::make_unique<Request>(Request{method, std::move(url), std::move(json_body),
                                                   account->email, false, std::move(callback)});
  // A token that the manager already holds will do for the first attempt; OnReply forces a new one
  // after a refusal.
  auth_manager_->RequestAccessToken(
      base::BindOnce(&TalvexWalletAuthService::OnToken, weak_factory_.GetWeakPtr(),
                     std::move(request)),
      /*force=*/false);
}

void TalvexWalletAuthService::OnToken(std::unique_ptr<Request> request, std::string token) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // No token, or another account by now: the request is not sent (never
  // with someone else's token).
  const std::optional<WalletAccountRecord> account = GetSignedInAccount();
  // The account can change while the token is being fetched, on the first attempt and on the
  // repeat alike, so the check is made each time.
  if (token.empty() || !account || account->email != request->email) {
    std::move(request->callback).Run(false);
    return;
  }
  auto resource = std::make_unique<network::ResourceRequest>();
  // The request's fields are copied, not moved, because a 401 sends the same request through here
  // again.
  resource->url = request->url;
  resource->method = request->method;
  // Cookies and other stored credentials are left out; the bearer token below is what identifies
  // the account.
  resource->credentials_mode = network::mojom::CredentialsMode::kOmit;
  resource->headers.SetHeader("Authorization", "Bearer " + token);
  auto loader = network::SimpleURLLoader::Create(std::move(resource), kAnnotation);
  // Without this an HTTP error status would count as a network error, and OnReply could not
  // recognize a 401 as an answer.
  loader->SetAllowHttpErrorResults(true);
  loader->SetTimeoutDuration(kRequestTimeout);
  if (request->json_body) {
    loader->AttachStringForUpload(*request->json_body, "application/json");
  }
  // loaders_ owns the loader while it runs, since destroying it would cancel the download. The
  // iterator goes along with the reply so that OnReply can remove exactly this one.
  loaders_.push_front(std::move(loader));
  auto it = loaders_.begin();
  (*it)->DownloadHeadersOnly(
      url_loader_factory_.get(),
      base::BindOnce(
          [](base::WeakPtr<TalvexWalletAuthService> self, LoaderList::iterator it,
             std::unique_ptr<Request> request, scoped_refptr<net::HttpResponseHeaders> headers) {
            // A reply without headers is passed on as -1, which is neither 401 nor a success
            // status and so ends as a failure.
            if (self) {
              self->OnReply(it, std::move(request), headers ? headers->response_code() : -1);
            }
          },
          weak_factory_.GetWeakPtr(), it, std::move(request)));
}

void TalvexWalletAuthService::OnReply(LoaderList::iterator loader,
                                      std::unique_ptr<Request> request,
                                      int response_code) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Must be read before the erase below, which destroys the loader.
  const bool answered = (*loader)->NetError() == net::OK;
  loaders_.erase(loader);
  if (answered && response_code == 401 && !request->retried) {
    // The server no longer takes the token (expired, revoked): one new one,
    // one more try.
    request->retried = true;
    // The callback moves along with the request and is not run yet. The caller hears one result,
    // that of the second attempt, or false if no new token comes.
    auth_manager_->RequestAccessToken(
        base::BindOnce(&TalvexWalletAuthService::OnToken, weak_factory_.GetWeakPtr(),
                       std::move(request)),
        /*force=*/true);
    return;
  }
  // Any 2xx status counts as success: 204 gives true, 404 gives false, and so does a second 401.
  std::move(request->callback).Run(answered && response_code >= 200 && response_code < 300);
}

}  // namespace talvex_wallet
