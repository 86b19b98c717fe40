/*
 * Serves /token over HTTP: Handle() records each such request, then picks the answer in a fixed
 * order: hang, forced failure, password grant, refresh token minted here, and last the table
 * filled by SetGrant(). A password grant ties a new refresh token to an e-mail; refreshing with it
 * mints an access token that AccountOfAccessToken() maps back to that e-mail. Test calls and the
 * server's threads share these maps, flags and records under lock_. HandlePassword() and
 * MintAccessToken() run with that lock already held by Handle() and must not take it again, as
 * std::mutex is not recursive.
 */
#include "redoze/browser/signin/test/token_endpoint_test_server.h"

#include <utility>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/strings/escape.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/values.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace signin {
namespace {

// Token segments use the URL-safe base64 alphabet without padding. The bytes FB FF encode to
// "+/8=" and come out as "-_8".
std::string Base64UrlNoPadding(const std::string& bytes) {
  std::string text = base::Base64Encode(bytes);
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

// Returns the first value of `key` in a form-encoded body; a missing key and an empty value both
// give an empty string. Splitting comes before decoding, so an escaped "&" or "=" inside a value
// cannot break the pair apart.
std::string FormValue(const std::string& form, const std::string& key) {
  for (const std::string& pair :
       base::SplitString(form, "&", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    const size_t eq = pair.find('=');
    if (eq != std::string::npos && pair.substr(0, eq) == key) {
      std::string value = pair.substr(eq + 1);
      // Plus signs become spaces before the percent escapes are decoded; the other order would
      // also turn an escaped plus into a space. "a%2Bb+c" gives "a+b c".
      for (char& c : value) {
        if (c == '+') c = ' ';
      }
      return base::UnescapeURLComponent(value, base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS |
                                                    base::UnescapeRule::PATH_SEPARATORS);
    }
  }
  return std::string();
}

}  // namespace

TokenEndpointTestServer::TokenEndpointTestServer() = default;
TokenEndpointTestServer::~TokenEndpointTestServer() = default;

bool TokenEndpointTestServer::Start() {
  // The handler has to be registered before the server starts. Unretained is enough because
  // server_ is the last member: it is destroyed first, while the lock and the maps the handler
  // uses still exist.
  server_.RegisterRequestHandler(
      base::BindRepeating(&TokenEndpointTestServer::Handle, base::Unretained(this)));
  return server_.Start();
}

GURL TokenEndpointTestServer::token_url() const {
  // Call after Start(), since the port in the address is known only then.
  return server_.GetURL("/token");
}

void TokenEndpointTestServer::SetGrant(const std::string& refresh_token, Grant grant) {
  std::lock_guard<std::mutex> hold(lock_);
  // Replaces an earlier grant for the same token. A grant is not used up by a request, so it keeps
  // giving the same answer.
  grants_[refresh_token] = std::move(grant);
}

void TokenEndpointTestServer::FailAllWith(int status) {
  std::lock_guard<std::mutex> hold(lock_);
  // Zero means no forced failure, so passing 0 restores normal answers.
  fail_all_status_ = status;
}

void TokenEndpointTestServer::HangAll() {
  std::lock_guard<std::mutex> hold(lock_);
  hang_all_ = true;
}

std::vector<TokenEndpointTestServer::SeenRequest> TokenEndpointTestServer::requests() const {
  std::lock_guard<std::mutex> hold(lock_);
  // Hands out a copy made under the lock, so the caller can walk it while new requests are being
  // recorded.
  return requests_;
}

// static
std::string TokenEndpointTestServer::MakeIdToken(const std::vector<std::string>& services) {
  base::Value::Dict payload;
  base::Value::List list;
  for (const std::string& service : services) {
    list.Append(service);
  }
  payload.Set("services", std::move(list));
  std::string json;
  CHECK(base::JSONWriter::Write(base::Value(std::move(payload)), &json));
  // The last segment is a constant, not computed from the other two, so the token suits code that
  // reads the payload without verifying a signature.
  return Base64UrlNoPadding(R"({"alg":"RS256"})") + "." + Base64UrlNoPadding(json) + ".c2ln";
}

// static
std::string TokenEndpointTestServer::MakeAccountIdToken(const std::string& subject,
                                                        const std::string& email) {
  std::string json;
  CHECK(base::JSONWriter::Write(
      base::Value(base::Value::Dict().Set("sub", subject).Set("email", email)), &json));
  return Base64UrlNoPadding(R"({"alg":"RS256"})") + "." + Base64UrlNoPadding(json) + ".c2ln";
}

void TokenEndpointTestServer::AddAccount(const std::string& subject, const std::string& email,
                                         const std::string& password, int expires_in) {
  std::lock_guard<std::mutex> hold(lock_);
  // Adding an e-mail again replaces the account and clears password_revoked; refresh tokens minted
  // before stay tied to it, since they refer to the e-mail.
  accounts_[email] = Account{subject, password, expires_in, false};
}

std::string TokenEndpointTestServer::AccountOfAccessToken(const std::string& token,
                                                          const std::string& scope) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = minted_access_.find(token);
  // The scope must equal the requested string exactly: a token minted for "a b" does not match
  // "a". Expiry is inclusive, so with expires_in 60 the token is refused from the 60th second on.
  if (it == minted_access_.end() || it->second.expired || it->second.scope != scope ||
      it->second.expiry <= base::Time::Now()) {
    return std::string();
  }
  return it->second.email;
}

void TokenEndpointTestServer::ExpireAccessTokens() {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto& [token, minted] : minted_access_) {
    // Entries are marked rather than erased, which keeps access_tokens_minted() counting them.
    // Tokens minted later start out valid.
    minted.expired = true;
  }
}

void TokenEndpointTestServer::RevokeAccount(const std::string& email, bool password_too) {
  std::lock_guard<std::mutex> hold(lock_);
  // Once erased here, a refresh token falls through in Handle() to the grants_ lookup, which
  // answers 400 unless the test set a grant for that same string. The account's access tokens stop
  // working too.
  std::erase_if(minted_refresh_, [&](const auto& entry) { return entry.second == email; });
  for (auto& [token, minted] : minted_access_) {
    if (minted.email == email) minted.expired = true;
  }
  auto account = accounts_.find(email);
  if (password_too && account != accounts_.end()) {
    account->second.password_revoked = true;
  }
}

int TokenEndpointTestServer::access_tokens_minted() const {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<int>(minted_access_.size());
}

std::unique_ptr<net::test_server::HttpResponse> TokenEndpointTestServer::MintAccessToken(
    const std::string& email, const std::string& scope) {
  // operator[] would add an empty account for an unknown e-mail. That does not arise: the e-mail
  // comes from minted_refresh_, which is filled only for existing accounts, and accounts are never
  // removed.
  const Account& account = accounts_[email];
  const std::string token = "access-" + base::NumberToString(++serial_);
  minted_access_[token] =
      Minted{email, scope, base::Time::Now() + base::Seconds(account.expires_in), false};
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("application/json");
  std::string json;
  CHECK(base::JSONWriter::Write(base::Value(base::Value::Dict()
                                                .Set("access_token", token)
                                                .Set("expires_in", account.expires_in)
                                                .Set("token_type", "Bearer")),
                                &json));
  response->set_content(json);
  return response;
}

std::unique_ptr<net::test_server::HttpResponse> TokenEndpointTestServer::HandlePassword(
    const net::test_server::HttpRequest& request, const SeenRequest& seen) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("application/json");
  auto account = accounts_.find(seen.username);
  std::string json;
  // An unknown account, a revoked password and a wrong one get the same answer. The password is
  // read from the request because SeenRequest keeps only whether there was one.
  if (account == accounts_.end() || account->second.password_revoked ||
      FormValue(request.content, "password") != account->second.password) {
    response->set_code(400);
    CHECK(base::JSONWriter::Write(base::Value(base::Value::Dict().Set("error", "invalid_grant")),
                                  &json));
    response->set_content(json);
    return response;
  }
  // One counter numbers every kind of token: on a fresh server the first sign-in yields
  // "refresh-1" and "sign-in-2", and the first refresh then yields "access-3". The "sign-in-"
  // token is not stored, so AccountOfAccessToken() returns empty for it and it is not counted as
  // minted.
  const std::string refresh = "refresh-" + base::NumberToString(++serial_);
  minted_refresh_[refresh] = seen.username;
  CHECK(base::JSONWriter::Write(
      base::Value(base::Value::Dict()
                      .Set("refresh_token", refresh)
                      .Set("access_token", "sign-in-" + base::NumberToString(++serial_))
                      .Set("expires_in", account->second.expires_in)
                      .Set("token_type", "Bearer")
                      .Set("id_token", MakeAccountIdToken(account->second.subject, seen.username))),
      &json));
  response->set_content(json);
  return response;
}

std::unique_ptr<net::test_server::HttpResponse> TokenEndpointTestServer::Handle(
    const net::test_server::HttpRequest& request) {
  if (request.GetURL().path() != "/token") {
    // Null passes the request on to the server's other handlers; such requests are not recorded.
    return nullptr;
  }
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("application/json");
  std::lock_guard<std::mutex> hold(lock_);
  SeenRequest seen;
  seen.grant_type = FormValue(request.content, "grant_type");
  seen.refresh_token = FormValue(request.content, "refresh_token");
  seen.username = FormValue(request.content, "username");
  seen.scope = FormValue(request.content, "scope");
  seen.query = request.GetURL().query();
  seen.had_password = !FormValue(request.content, "password").empty();
  auto content_type = request.headers.find("Content-Type");
  seen.content_type = content_type == request.headers.end() ? "" : content_type->second;
  seen.had_cookie = request.headers.count("Cookie") > 0;
  // Recorded before any answer is chosen, so hung and failed requests also show up in requests().
  requests_.push_back(seen);
  if (hang_all_) {
    return std::make_unique<net::test_server::HungResponse>();
  }
  if (fail_all_status_) {
    response->set_code(fail_all_status_);
    return response;
  }
  if (seen.grant_type == "password") {
    return HandlePassword(request, seen);
  }
  if (seen.grant_type == "refresh_token") {
    auto minted = minted_refresh_.find(seen.refresh_token);
    // Minted tokens win over grants_ entries with the same string.
    if (minted != minted_refresh_.end()) {
      return MintAccessToken(minted->second, seen.scope);
    }
  }
  auto grant = grants_.find(seen.refresh_token);
  base::Value::Dict answer;
  // Other grant types also end here and get 400, even when the refresh token is in the table.
  if (grant == grants_.end() || FormValue(request.content, "grant_type") != "refresh_token") {
    response->set_code(400);
    answer.Set("error", "invalid_grant");
  } else if (grant->second.status != 200) {
    response->set_code(grant->second.status);
    answer.Set("error", grant->second.error);
  } else {
    answer.Set("access_token", grant->second.access_token);
    answer.Set("expires_in", grant->second.expires_in);
    answer.Set("token_type", "Bearer");
    // Without an id_token in the grant the key is left out rather than sent empty.
    if (!grant->second.id_token.empty()) {
      answer.Set("id_token", grant->second.id_token);
    }
  }
  std::string json;
  CHECK(base::JSONWriter::Write(base::Value(std::move(answer)), &json));
  response->set_content(json);
  return response;
}

}  // namespace signin
