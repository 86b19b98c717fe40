/*
 * Runs an HTTP server that plays both the update service and the package host for tests. Handle
 * runs on the server's thread while the test calls the public methods, so offers, recorded checks
 * and the failure number are shared under one lock. A check is parsed, compared with the offers,
 * recorded, and then answered or failed. Package requests are answered from the same offers and
 * are not recorded.
 */
#include "components/update_client/test/update_test_server.h"

#include <openssl/sha.h>

#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/version.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace update_client {
namespace {

std::string Sha256Hex(const std::string& data) {
  uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const uint8_t*>(data.data()), data.size(), digest);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : digest) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
  }
  return hex;
}

}  // namespace

SeenCheck::SeenCheck() = default;
SeenCheck::SeenCheck(SeenCheck&&) = default;
// base::Value::Dict has no copy constructor, so the copies that checks() hands out need Clone.
SeenCheck::SeenCheck(const SeenCheck& other)
    : headers(other.headers), request(other.request.Clone()), app_ids(other.app_ids) {}
SeenCheck::~SeenCheck() = default;

UpdateTestServer::UpdateTestServer() = default;

UpdateTestServer::~UpdateTestServer() {
  // `server_` is declared first and so destroyed last, after the lock and the offers; without this
  // wait a request could still use them.
  server_.ShutdownAndWaitUntilComplete();
}

bool UpdateTestServer::Start() {
  // Handlers have to be registered before the server starts. Unretained holds because the
  // destructor waits for the server to stop.
  server_.RegisterRequestHandler(
      base::BindRepeating(&UpdateTestServer::Handle, base::Unretained(this)));
  return server_.Start();
}

GURL UpdateTestServer::update_url() const {
  return server_.GetURL("/update");
}

void UpdateTestServer::SetOffer(const std::string& id, const std::string& version,
                                const std::string& package, std::optional<std::string> hash) {
  std::lock_guard<std::mutex> hold(lock_);
  // A given hash is announced as it stands, so a test can offer a package that does not match it.
  // A second offer for an id replaces the first.
  offers_[id] = Offer{version, package, hash.value_or(Sha256Hex(package))};
}

void UpdateTestServer::FailCheckNumber(int n) {
  std::lock_guard<std::mutex> hold(lock_);
  // Counted over the server's life, not from this call; the initial 0 matches no check.
  fail_check_ = n;
}

std::vector<SeenCheck> UpdateTestServer::checks() {
  std::lock_guard<std::mutex> hold(lock_);
  return checks_;
}

size_t UpdateTestServer::check_count() {
  std::lock_guard<std::mutex> hold(lock_);
  return checks_.size();
}

std::unique_ptr<net::test_server::HttpResponse> UpdateTestServer::Handle(
    const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  const std::string path = request.GetURL().path();
  std::lock_guard<std::mutex> hold(lock_);
  if (path.rfind("/crx/", 0) == 0) {
    // Cuts off "/crx/" (5) and ".crx" (4): "/crx/aaaa.crx" has 13 characters, and the 4 from
    // position 5 give "aaaa".
    auto it = offers_.find(path.substr(5, path.size() - 5 - 4));
    if (it == offers_.end()) {
      response->set_code(404);
      return response;
    }
    response->set_content(it->second.package);
    response->set_content_type("application/octet-stream");
    return response;
  }
  if (path != "/update") {
    return nullptr;
  }
  SeenCheck seen;
  seen.headers.insert(request.headers.begin(), request.headers.end());
  std::optional<base::Value::Dict> body = base::JSONReader::ReadDict(request.content);
  base::Value::List apps;
  if (body && body->FindDict("request")) {
    seen.request = body->FindDict("request")->Clone();
    // `list` points into seen.request, so `seen` must not be moved away before the loop ends.
    if (const base::Value::List* list = seen.request.FindList("app")) {
      for (const base::Value& app : *list) {
        const std::string* id = app.GetDict().FindString("appid");
        const std::string* version = app.GetDict().FindString("version");
        if (!id || !version) {
          continue;
        }
        seen.app_ids.push_back(*id);
        auto it = offers_.find(*id);
        // Versions compare number by number: an offer of 1.2.0 to an installed 1.10.0 is no
        // update. An equal version is none either.
        if (it == offers_.end() ||
            base::Version(it->second.version).CompareTo(base::Version(*version)) <= 0) {
          apps.Append(base::Value::Dict().Set("appid", *id).Set("status", "ok").Set(
              "updatecheck", base::Value::Dict().Set("status", "noupdate")));
          continue;
        }
        // The name and the "/crx/" codebase join to the path that the package branch above takes
        // apart.
        base::Value::Dict package;
        package.Set("name", *id + ".crx");
        package.Set("hash_sha256", it->second.hash);
        package.Set("size", static_cast<int>(it->second.package.size()));
        apps.Append(base::Value::Dict().Set("appid", *id).Set("status", "ok").Set(
            "updatecheck",
            base::Value::Dict()
                .Set("status", "ok")
                .Set("urls", base::Value::Dict().Set(
                                 "url", base::Value::List().Append(base::Value::Dict().Set(
                                            "codebase", server_.GetURL("/crx/").spec()))))
                .Set("manifest",
                     base::Value::Dict()
                         .Set("version", it->second.version)
                         .Set("packages",
                              base::Value::Dict().Set(
                                  "package", base::Value::List().Append(std::move(package)))))));
      }
    }
  }
  // Recorded before the failure test, so a failed check counts too: after FailCheckNumber(2) the
  // second check gets 500 and still shows up in checks().
  checks_.push_back(std::move(seen));
  if (static_cast<int>(checks_.size()) == fail_check_) {
    response->set_code(500);
    response->set_content("{}");
    return response;
  }
  base::Value::Dict root;
  root.Set("response", base::Value::Dict()
                           .Set("protocol", "3.1")
                           .Set("daystart", base::Value::Dict().Set("elapsed_days", 7000))
                           .Set("app", std::move(apps)));
  // The prefix line makes clients exercise their stripping of it. A request body that could not be
  // read ends here as well, with an empty app list.
  response->set_content(")]}'\n" + *base::WriteJson(root));
  response->set_content_type("application/json");
  return response;
}

}  // namespace update_client
