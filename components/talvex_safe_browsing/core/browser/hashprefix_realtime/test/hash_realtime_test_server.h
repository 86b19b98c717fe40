// A stand-in for the OHTTP relay, the gateway and the provider's hash
// search behind it, on the loopback embedded test server: it serves the
// gateway's key configuration at "/v1/ohttp/hpkekeyconfig", opens sealed
// requests posted to "/relay", answers their hash searches from a committed
// fixture encoded by `protoc --encode` at build time, and seals the answer.
// It answers the same searches asked directly at "/v5/hashes:search".
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_TEST_HASH_REALTIME_TEST_SERVER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_TEST_HASH_REALTIME_TEST_SERVER_H_

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/binary_http.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/hpke.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {

class HashRealTimeTestServer {
 public:
  static constexpr uint8_t kKeyId = 9;

  HashRealTimeTestServer();
  ~HashRealTimeTestServer();

  [[nodiscard]] bool Start();
  GURL key_url() const;
  GURL relay_url() const;
  // The hash-search endpoint, asked without the relay.
  GURL search_url() const;
  // The serialised key configuration the gateway hands out.
  std::string key_config() const;

  // The gateway's inner answer carries this status while set.
  void SetSearchStatus(std::optional<int> status);
  // The hash prefixes each search asked for.
  std::vector<std::vector<std::string>> searches() const;
  // How many of them came directly, not through the relay.
  size_t direct_searches() const;

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request);
  // The search's answer; nullopt when `path_and_query` holds no search.
  std::optional<bhttp::Response> Search(const std::string& path_and_query, bool direct);

  net::test_server::EmbeddedTestServer server_;
  hpke::KeyPair keys_;
  mutable std::mutex lock_;
  std::optional<int> search_status_;
  std::vector<std::vector<std::string>> searches_;
  size_t direct_searches_ = 0;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_TEST_HASH_REALTIME_TEST_SERVER_H_
