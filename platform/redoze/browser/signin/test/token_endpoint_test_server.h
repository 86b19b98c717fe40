// A loopback stand-in for the identity provider's token endpoint: answers
// refresh-token grants from a table the test fills, signs in the accounts
// the test adds (password grants, which mint refresh tokens whose grants
// then mint access tokens), tells other stand-ins whose a minted access
// token is, and records what it was asked. Handlers run on the server's
// threads; the tables and the record are guarded by one lock.
#ifndef REDOZE_BROWSER_SIGNIN_TEST_TOKEN_ENDPOINT_TEST_SERVER_H_
#define REDOZE_BROWSER_SIGNIN_TEST_TOKEN_ENDPOINT_TEST_SERVER_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/time/time.h"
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
    std::string grant_type;
    std::string refresh_token;
    std::string username;
    std::string scope;
    std::string content_type;
    // The address's query: nothing secret ever goes there.
    std::string query;
    bool had_password = false;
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

  // An account that signs in with `email` and `password`: a password grant
  // answers a new refresh token of it and an identity token naming
  // `subject` and `email`; each refresh grant of that token mints a new
  // access token valid for `expires_in` seconds.
  void AddAccount(const std::string& subject, const std::string& email,
                  const std::string& password, int expires_in = 3600);
  // The e-mail of the account a minted access token belongs to, while it is
  // valid for `scope`; empty for any other token.
  std::string AccountOfAccessToken(const std::string& token, const std::string& scope) const;
  // Every access token minted so far stops being valid, as at its expiry.
  void ExpireAccessTokens();
  // The account's refresh tokens are revoked: their grants answer
  // "invalid_grant" (so are its password grants when `password_too`).
  void RevokeAccount(const std::string& email, bool password_too);
  int access_tokens_minted() const;

  // An identity token whose payload lists `services`.
  static std::string MakeIdToken(const std::vector<std::string>& services);
  // An identity token that names an account.
  static std::string MakeAccountIdToken(const std::string& subject, const std::string& email);

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request);

  struct Account {
    std::string subject;
    std::string password;
    int expires_in = 3600;
    bool password_revoked = false;
  };
  struct Minted {
    std::string email;
    std::string scope;
    base::Time expiry;
    bool expired = false;
  };
  std::unique_ptr<net::test_server::HttpResponse> HandlePassword(
      const net::test_server::HttpRequest& request, const SeenRequest& seen);
  std::unique_ptr<net::test_server::HttpResponse> MintAccessToken(const std::string& email,
                                                                 const std::string& scope);

  mutable std::mutex lock_;
  std::map<std::string, Grant> grants_;
  // By e-mail.
  std::map<std::string, Account> accounts_;
  // Refresh tokens minted by password grants: the account's e-mail.
  std::map<std::string, std::string> minted_refresh_;
  std::map<std::string, Minted> minted_access_;
  int serial_ = 0;
  int fail_all_status_ = 0;
  bool hang_all_ = false;
  std::vector<SeenRequest> requests_;
  net::test_server::EmbeddedTestServer server_;
};

}  // namespace signin

#endif  // REDOZE_BROWSER_SIGNIN_TEST_TOKEN_ENDPOINT_TEST_SERVER_H_
