// A loopback stand-in for the identity provider's token endpoint: answers
// refresh-token grants from a table the test fills, and records what it was
// asked. Handlers run on the server's thread; the table and the record are
// guarded by one lock.
#ifndef REDOZE_BROWSER_SIGNIN_TEST_TOKEN_ENDPOINT_TEST_SERVER_H_
#define REDOZE_BROWSER_SIGNIN_TEST_TOKEN_ENDPOINT_TEST_SERVER_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/test/embedded_test_server/embedded_test_server.h"
#include "url/gurl.h"

namespace signin {

class TokenEndpointTestServer {
 public:
  struct Grant {
    std::string access_token;
    int expires_in = 3600;
    std::string id_token;
    // Not 200: the answer is {"error": error} with this status.
    int status = 200;
    std::string error;
  };
  struct SeenRequest {
    std::string refresh_token;
    std::string scope;
    std::string content_type;
    bool had_cookie = false;
  };

  TokenEndpointTestServer();
  ~TokenEndpointTestServer();

  [[nodiscard]] bool Start();
  GURL token_url() const;

  // What a grant with `refresh_token` answers; unknown tokens get 400
  // "invalid_grant".
  void SetGrant(const std::string& refresh_token, Grant grant);
  // Answers every request with this status and no body.
  void FailAllWith(int status);
  // Leaves every later request unanswered.
  void HangAll();
  std::vector<SeenRequest> requests() const;

  // An identity token whose payload lists `services`.
  static std::string MakeIdToken(const std::vector<std::string>& services);

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request);

  mutable std::mutex lock_;
  std::map<std::string, Grant> grants_;
  int fail_all_status_ = 0;
  bool hang_all_ = false;
  std::vector<SeenRequest> requests_;
  net::test_server::EmbeddedTestServer server_;
};

}  // namespace signin

#endif  // REDOZE_BROWSER_SIGNIN_TEST_TOKEN_ENDPOINT_TEST_SERVER_H_
