// A loopback Solana node for SNS lookups: it answers "getAccountInfo" and
// "getProgramAccounts" from test/data/sns_accounts.json, the accounts that
// test/js/sns_fixture.mjs derived, encoded and signed with @solana/web3.js
// and @noble/curves, and knows the answer each name must give. Test-only.
#ifndef COMPONENTS_TALVEX_WALLET_TEST_SNS_FIXTURE_NODE_H_
#define COMPONENTS_TALVEX_WALLET_TEST_SNS_FIXTURE_NODE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/values.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "url/gurl.h"

namespace talvex_wallet::test {

struct SnsFixtureNodeState;

class SnsFixtureNode {
 public:
  SnsFixtureNode();
  SnsFixtureNode(const SnsFixtureNode&) = delete;
  SnsFixtureNode& operator=(const SnsFixtureNode&) = delete;
  ~SnsFixtureNode();

  // False when the fixture does not read or the server does not start.
  [[nodiscard]] bool Start();
  GURL url() const;

  // "address", "url" or "address_without_holder": name -> answer.
  const base::Value::Dict& Expected(const char* kind) const;

  std::vector<std::string> Bodies();
  // Every later request gets this answer instead.
  void AnswerEverything(int status, std::string body);
  // Every token account is listed twice.
  void DoubleHolders();

 private:
  std::unique_ptr<SnsFixtureNodeState> state_;
  net::test_server::EmbeddedTestServer server_;
};

}  // namespace talvex_wallet::test

#endif  // COMPONENTS_TALVEX_WALLET_TEST_SNS_FIXTURE_NODE_H_
