// Test support: an update server on the loopback interface. It answers
// update checks from the offers it holds (one version and package per
// component id) and serves the packages; it records every check it saw.
#ifndef COMPONENTS_UPDATE_CLIENT_TEST_UPDATE_TEST_SERVER_H_
#define COMPONENTS_UPDATE_CLIENT_TEST_UPDATE_TEST_SERVER_H_

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/values.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "url/gurl.h"

namespace net::test_server {
struct HttpRequest;
class HttpResponse;
}  // namespace net::test_server

namespace update_client {

// One update check as the server saw it.
struct SeenCheck {
  SeenCheck();
  SeenCheck(SeenCheck&&);
  SeenCheck(const SeenCheck& other);
  ~SeenCheck();
  std::map<std::string, std::string> headers;
  base::Value::Dict request;
  std::vector<std::string> app_ids;
};

class UpdateTestServer {
 public:
  struct Offer {
    std::string version;
    std::string package;  // Bytes served.
    std::string hash;     // Announced SHA-256 (hex).
  };

  UpdateTestServer();
  UpdateTestServer(const UpdateTestServer&) = delete;
  UpdateTestServer& operator=(const UpdateTestServer&) = delete;
  // The server threads stop before the offers they read go away.
  ~UpdateTestServer();

  bool Start();
  // Where update checks go: the "url-source" of the component updater.
  GURL update_url() const;

  // Offers `package` as version `version` of `id`; `hash` defaults to the
  // package's own SHA-256.
  void SetOffer(const std::string& id, const std::string& version, const std::string& package,
                std::optional<std::string> hash = std::nullopt);
  // The `n`th check (from 1) is answered with HTTP 500.
  void FailCheckNumber(int n);
  std::vector<SeenCheck> checks();
  size_t check_count();

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request);

  net::test_server::EmbeddedTestServer server_;
  std::mutex lock_;
  std::map<std::string, Offer> offers_;
  std::vector<SeenCheck> checks_;
  int fail_check_ = 0;
};

}  // namespace update_client

#endif  // COMPONENTS_UPDATE_CLIENT_TEST_UPDATE_TEST_SERVER_H_
