// A loopback stand-in for the product's account services: the identity
// provider (a token endpoint whose accounts sign in with their password and
// then get access tokens of any scope) and the account API the wallet calls,
// which takes only a provider-minted access token of the wallet's scope in
// the Authorization header (anything else is 401). It keeps what the
// accounts registered and sent, "mails" a share asked for to the account's
// address (kept in an outbox the test reads), and records the refusals.
// Handlers run on the servers' threads; the state is guarded by one lock.
#ifndef COMPONENTS_TALVEX_WALLET_TEST_WALLET_ACCOUNT_TEST_SERVER_H_
#define COMPONENTS_TALVEX_WALLET_TEST_WALLET_ACCOUNT_TEST_SERVER_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "net/test/embedded_test_server/embedded_test_server.h"
#include "redoze/browser/signin/test/token_endpoint_test_server.h"
#include "url/gurl.h"

namespace talvex_wallet::test {

class WalletAccountTestServer {
 public:
  struct Mail {
    std::string to;
    std::string meta_id;
    std::string share;
  };

  // The account API takes access tokens of `scope` (the wallet's).
  explicit WalletAccountTestServer(std::string scope);
  ~WalletAccountTestServer();

  [[nodiscard]] bool Start();

  signin::TokenEndpointTestServer& identity() { return identity_; }
  GURL token_url() const { return identity_.token_url(); }
  // The account API's base and the wallet registration endpoint.
  GURL account_api_url() const;
  GURL wallets_url() const;

  // The (coin, address) pairs the account registered last; none before.
  std::vector<std::pair<int, std::string>> WalletsOf(const std::string& email) const;
  // The share the account sent under `meta_id` ("" when none).
  std::string ShareOf(const std::string& email, const std::string& meta_id) const;
  std::vector<Mail> outbox() const;
  // Account API requests answered 401 (no token, or one it does not take).
  int refusals() const;
  // Account API requests that got past the token check.
  int accepted() const;
  // Every account API request is answered with `status` (0: served again).
  void FailWith(int status);

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request);

  const std::string scope_;
  mutable std::mutex lock_;
  std::map<std::string, std::vector<std::pair<int, std::string>>> wallets_;
  // (e-mail, meta id) -> share.
  std::map<std::pair<std::string, std::string>, std::string> shares_;
  std::vector<Mail> outbox_;
  int refusals_ = 0;
  int accepted_ = 0;
  int fail_status_ = 0;
  signin::TokenEndpointTestServer identity_;
  net::test_server::EmbeddedTestServer server_;
};

}  // namespace talvex_wallet::test

#endif  // COMPONENTS_TALVEX_WALLET_TEST_WALLET_ACCOUNT_TEST_SERVER_H_
