/*
 * Answers key, relay and direct search requests from one handler on the embedded server. A relayed
 * request is opened with the server's private key and decoded into an inner request, whose path
 * goes through the same search routine as a direct one; the answer is then encoded and sealed back
 * to the sender. Each parsed search is recorded for the test to read. Handler and test run on
 * different threads, so a mutex guards the records and the status override.
 */
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/test/hash_realtime_test_server.h"

#include <algorithm>

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/binary_http.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/oblivious_http.h"
#include "components/talvex_safe_browsing/core/common/proto/safebrowsing_v5.pb.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

#ifndef TALVEX_SB_HPRT_FIXTURE_DIR
#error "the build supplies TALVEX_SB_HPRT_FIXTURE_DIR"
#endif

namespace talvex_safe_browsing {
namespace {

// A missing fixture is logged and gives an empty body, which still parses as a message with no
// fields; a test that finds no matches should look for this log line.
std::string SearchFixture() {
  std::string body;
  const base::FilePath path =
      base::FilePath(TALVEX_SB_HPRT_FIXTURE_DIR).Append("hprt_search.pb");
  if (!base::ReadFileToString(path, &body)) {
    LOG(ERROR) << "Missing fixture " << path.value();
  }
  return body;
}

// Takes the base64url text after "$req=" and maps it to the standard alphabet before decoding. In
// "/v5/hashes:search?$req=AB-_&x=1" the marker is at 18, so the value starts at 23, ends before
// '&' and becomes "AB+/". Without an '&' the length wraps to a huge number and substr stops at the
// end of the string.
std::optional<std::string> SearchRequestOf(const std::string& path) {
  const size_t at = path.find("$req=");
  if (at == std::string::npos) return std::nullopt;
  std::string value = path.substr(at + 5, path.find('&', at) - at - 5);
  std::replace(value.begin(), value.end(), '-', '+');
  std::replace(value.begin(), value.end(), '_', '/');
  std::string out;
  if (!base::Base64Decode(value, &out)) return std::nullopt;
  return out;
}

}  // namespace

// Unretained holds because the destructor waits for the server to shut down before the members go.
// The handler is registered before Start(), as the embedded server requires.
HashRealTimeTestServer::HashRealTimeTestServer() : keys_(*hpke::GenerateKeyPair()) {
  server_.RegisterRequestHandler(
      base::BindRepeating(&HashRealTimeTestServer::Handle, base::Unretained(this)));
}

// The server's threads read the state below it: they end first.
HashRealTimeTestServer::~HashRealTimeTestServer() {
  (void)server_.ShutdownAndWaitUntilComplete();
}

bool HashRealTimeTestServer::Start() {
  return server_.Start();
}

// The port is known only once the server has started, so call Start() before asking for this or
// the other URLs.
GURL HashRealTimeTestServer::key_url() const {
  return server_.GetURL("/v1/ohttp/hpkekeyconfig");
}

GURL HashRealTimeTestServer::relay_url() const {
  return server_.GetURL("/relay");
}

GURL HashRealTimeTestServer::search_url() const {
  return server_.GetURL("/v5/hashes:search");
}

std::string HashRealTimeTestServer::key_config() const {
  return ohttp::SerializeKeyConfig({kKeyId, keys_.public_key});
}

void HashRealTimeTestServer::SetSearchStatus(std::optional<int> status) {
  std::lock_guard<std::mutex> hold(lock_);
  search_status_ = status;
}

std::vector<std::vector<std::string>> HashRealTimeTestServer::searches() const {
  std::lock_guard<std::mutex> hold(lock_);
  return searches_;
}

size_t HashRealTimeTestServer::direct_searches() const {
  std::lock_guard<std::mutex> hold(lock_);
  return direct_searches_;
}

// The search is recorded before the status override is looked at, so searches answered with an
// error are counted too. Input that does not decode or parse returns early and leaves no record.
std::optional<bhttp::Response> HashRealTimeTestServer::Search(const std::string& path_and_query,
                                                              bool direct) {
  std::optional<std::string> search_bytes = SearchRequestOf(path_and_query);
  V5::SearchHashesRequest search;
  if (!search_bytes || !search.ParseFromString(*search_bytes)) {
    return std::nullopt;
  }
  std::lock_guard<std::mutex> hold(lock_);
  searches_.emplace_back(search.hash_prefixes().begin(), search.hash_prefixes().end());
  if (direct) ++direct_searches_;
  // An override replaces the whole answer: with 503 set, the result is status 503 and an empty
  // body, without the fixture.
  if (search_status_) {
    return bhttp::Response{*search_status_, std::string()};
  }
  return bhttp::Response{200, SearchFixture()};
}

std::unique_ptr<net::test_server::HttpResponse> HashRealTimeTestServer::Handle(
    const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  if (request.relative_url == "/v1/ohttp/hpkekeyconfig") {
    response->set_content(key_config());
    return response;
  }
  if (request.relative_url.starts_with("/v5/hashes:search?")) {
    // Here the search status is the HTTP status itself, so an override of 503 reaches the caller
    // as a plain 503.
    std::optional<bhttp::Response> answer = Search(request.relative_url, /*direct=*/true);
    response->set_code(answer ? answer->status : 400);
    response->set_content_type("application/x-protobuf");
    response->set_content(answer ? answer->content : std::string());
    return response;
  }
  if (request.relative_url != "/relay") {
    // Null tells the embedded server that this handler does not take the request.
    return nullptr;
  }
  // Opening, decoding and searching form a chain in which the first failure empties the rest and
  // ends in a 400. `opened` is kept because sealing the answer needs the context of the same
  // request.
  std::optional<ohttp::GatewayRequest> opened =
      ohttp::OpenRequest(keys_.private_key, kKeyId, request.content);
  std::optional<bhttp::Request> inner =
      opened ? bhttp::DecodeRequest(opened->request) : std::nullopt;
  std::optional<bhttp::Response> answer =
      inner ? Search(inner->path, /*direct=*/false) : std::nullopt;
  if (!answer) {
    response->set_code(400);
    return response;
  }
  // The outer response stays 200 whatever the inner status is: an override of 503 is seen only
  // after the client unseals the body.
  std::optional<std::string> sealed = ohttp::SealResponse(*opened, bhttp::EncodeResponse(*answer));
  response->set_content_type("message/ohttp-res");
  response->set_content(sealed.value_or(std::string()));
  return response;
}

}  // namespace talvex_safe_browsing
