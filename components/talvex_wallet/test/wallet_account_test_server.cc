/*
 * Plays the account API on a loopback server beside a separate identity server. Handle() asks the
 * identity server whose token a request carries, counts the request as refused or accepted, and
 * then reads or changes the wallets, shares and outbox of that e-mail address. The getters give
 * the test copies of this state under the same lock, so they can be called while requests are
 * being served.
 */
#include "components/talvex_wallet/test/wallet_account_test_server.h"

#include <optional>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/strings/escape.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/values.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace talvex_wallet::test {
namespace {

std::unique_ptr<net::test_server::HttpResponse> Status(int code) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_code(code);
  response->set_content_type("application/json");
  response->set_content("{}");
  // HTTP requires a 401 to name the scheme the client should authenticate with.
  if (code == 401) {
    response->AddCustomHeader("WWW-Authenticate", "Bearer");
  }
  return response;
}

// A header that is absent reads as empty, which the caller then treats like a missing token.
std::string Header(const net::test_server::HttpRequest& request, const std::string& name) {
  auto it = request.headers.find(name);
  return it == request.headers.end() ? std::string() : it->second;
}

}  // namespace

WalletAccountTestServer::WalletAccountTestServer(std::string scope) : scope_(std::move(scope)) {}

WalletAccountTestServer::~WalletAccountTestServer() {
  // Handle() is bound to an unretained this, so the server has to be finished before any member is
  // destroyed.
  server_.ShutdownAndWaitUntilComplete();
}

bool WalletAccountTestServer::Start() {
  server_.RegisterRequestHandler(
      base::BindRepeating(&WalletAccountTestServer::Handle, base::Unretained(this)));
  // The identity server comes first; if it fails, the account API is not started at all.
  return identity_.Start() && server_.Start();
}

GURL WalletAccountTestServer::account_api_url() const {
  return server_.GetURL("/");
}

GURL WalletAccountTestServer::wallets_url() const {
  return server_.GetURL("/v1/wallets");
}

std::vector<std::pair<int, std::string>> WalletAccountTestServer::WalletsOf(
    const std::string& email) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = wallets_.find(email);
  return it == wallets_.end() ? std::vector<std::pair<int, std::string>>() : it->second;
}

std::string WalletAccountTestServer::ShareOf(const std::string& email,
                                             const std::string& meta_id) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = shares_.find({email, meta_id});
  return it == shares_.end() ? std::string() : it->second;
}

std::vector<WalletAccountTestServer::Mail> WalletAccountTestServer::outbox() const {
  std::lock_guard<std::mutex> hold(lock_);
  return outbox_;
}

int WalletAccountTestServer::refusals() const {
  std::lock_guard<std::mutex> hold(lock_);
  return refusals_;
}

int WalletAccountTestServer::accepted() const {
  std::lock_guard<std::mutex> hold(lock_);
  return accepted_;
}

void WalletAccountTestServer::FailWith(int status) {
  std::lock_guard<std::mutex> hold(lock_);
  fail_status_ = status;
}

std::unique_ptr<net::test_server::HttpResponse> WalletAccountTestServer::Handle(
    const net::test_server::HttpRequest& request) {
  const GURL url = request.GetURL();
  const std::string path = url.path();
  const bool wallets = path == "/v1/wallets";
  // Null means the request is not handled here, so paths outside the account API touch neither
  // counter.
  if (!wallets && !base::StartsWith(path, "/api/account/emailshare/")) {
    return nullptr;
  }
  // Whose token it is, asked of the provider (outside this lock).
  const std::string authorization = Header(request, "Authorization");
  std::string email;
  if (base::StartsWith(authorization, "Bearer ")) {
    // The 7 characters of "Bearer " are cut off. The e-mail stays empty if the provider does not
    // take the token for scope_, or if the header has another form.
    email = identity_.AccountOfAccessToken(authorization.substr(7), scope_);
  }
  std::lock_guard<std::mutex> hold(lock_);
  if (email.empty()) {
    ++refusals_;
    return Status(401);
  }
  // Counted before the forced failure, so a request answered through FailWith() still adds to
  // accepted(). A bad token gets its 401 above, whatever status is forced.
  ++accepted_;
  if (fail_status_) {
    return Status(fail_status_);
  }
  std::optional<base::Value> body = base::JSONReader::Read(request.content);
  // Null for a body that is not a JSON object. Each branch below decides whether that matters: the
  // status request has no use for a body.
  const base::Value::Dict* dict = body && body->is_dict() ? &body->GetDict() : nullptr;
  if (wallets) {
    const base::Value::List* list = dict ? dict->FindList("wallets") : nullptr;
    if (request.method_string != "PUT" || !list) {
      return Status(400);
    }
    // Collected apart from wallets_, so that one bad item gives 400 and leaves the earlier
    // registration as it was.
    std::vector<std::pair<int, std::string>> registered;
    for (const base::Value& item : *list) {
      const std::optional<int> coin = item.is_dict() ? item.GetDict().FindInt("coin") : std::nullopt;
      const std::string* address = item.is_dict() ? item.GetDict().FindString("address") : nullptr;
      if (!coin || !address) {
        return Status(400);
      }
      registered.emplace_back(*coin, *address);
    }
    // Replaces the whole list instead of adding to it: registering two wallets and then one leaves
    // one, and an empty list leaves none.
    wallets_[email] = std::move(registered);
    return Status(200);
  }
  if (request.method_string != "POST") {
    return Status(405);
  }
  const std::string* meta_id = dict ? dict->FindString("metaId") : nullptr;
  if (path == "/api/account/emailshare/send") {
    const std::string* share = dict ? dict->FindString("share") : nullptr;
    if (!meta_id || !share || share->empty()) {
      return Status(400);
    }
    // Sending again under the same meta id overwrites the earlier share. The e-mail is part of the
    // key, so two accounts can use the same meta id.
    shares_[{email, *meta_id}] = *share;
    return Status(200);
  }
  if (path == "/api/account/emailshare/receive") {
    if (!meta_id) {
      return Status(400);
    }
    auto it = shares_.find({email, *meta_id});
    if (it == shares_.end()) {
      return Status(404);
    }
    // The share goes to the outbox and not into the reply, so the client learns only that it was
    // mailed. Each request adds another mail, and the share stays stored.
    outbox_.push_back({email, *meta_id, it->second});
    return Status(200);
  }
  if (path == "/api/account/emailshare/status") {
    std::string asked;
    // The query is split before unescaping, so an escaped "&" inside the value does not cut it
    // short. If metaid is given twice, the last one counts.
    for (const std::string& pair : base::SplitString(url.query(), "&", base::KEEP_WHITESPACE,
                                                      base::SPLIT_WANT_NONEMPTY)) {
      if (base::StartsWith(pair, "metaid=")) {
        // Both rules together also decode path separators: "metaid=a%2Fb" asks for "a/b", the form
        // in which the JSON body of a send would have stored it.
        asked = base::UnescapeURLComponent(pair.substr(7), base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS |
                                                               base::UnescapeRule::PATH_SEPARATORS);
      }
    }
    // Tells only whether this account has such a share; nothing is mailed.
    return Status(shares_.count({email, asked}) ? 200 : 404);
  }
  return Status(404);
}

}  // namespace talvex_wallet::test
