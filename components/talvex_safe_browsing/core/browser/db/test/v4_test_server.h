// A stand-in for the product's V4 safe-browsing server, on the loopback
// embedded test server. It answers list-update requests from committed
// fixtures (a full update for a list asked about without a state, the
// partial update for its first state, nothing after that) and full-hash
// requests with the committed full-hash answer. The fixture bodies were
// encoded by `protoc --encode` at build time, not by the client's code.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_TEST_V4_TEST_SERVER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_TEST_V4_TEST_SERVER_H_

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "components/talvex_safe_browsing/core/common/proto/safebrowsing.pb.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {

class V4TestServer {
 public:
  // The eight fetched lists, by store name ("TalvexUrlMalware", ...).
  static const std::vector<std::string>& StoreNames();
  // The state and hex prefixes a client holds after both updates of a list.
  struct ExpectedList {
    std::string state;
    std::vector<std::string> hex_prefixes;
  };
  static ExpectedList ExpectedAfterPartial(const std::string& store_name);
  // The wire bytes of a fixture ("TalvexUrlMalware_full", "full_hashes").
  static std::string FixtureBody(const std::string& name);
  // The full-hash request a request URL carries, as the server reads it.
  static std::optional<FindFullHashesRequest> DecodeFullHashRequest(const GURL& url);

  V4TestServer();
  ~V4TestServer();

  [[nodiscard]] bool Start();
  // The base URL the client is pointed at ("http://127.0.0.1:<port>/v4").
  std::string v4_base_url() const;

  // Answers with this status and no body while set.
  void SetFailureStatus(std::optional<int> status);

  // Requests received so far, decoded.
  std::vector<FetchThreatListUpdatesRequest> update_requests() const;
  std::vector<FindFullHashesRequest> full_hash_requests() const;
  // The raw query strings, to check what goes on the wire.
  std::vector<std::string> request_queries() const;

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request);

  net::test_server::EmbeddedTestServer server_;
  mutable std::mutex lock_;
  std::optional<int> failure_status_;
  std::vector<FetchThreatListUpdatesRequest> update_requests_;
  std::vector<FindFullHashesRequest> full_hash_requests_;
  std::vector<std::string> queries_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_TEST_V4_TEST_SERVER_H_
