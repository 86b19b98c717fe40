// A local Ethereum node for tests: anvil from the pinned npm package in
// test/js, started on 127.0.0.1 at a free port with the fixed test
// mnemonic and the chain id asked for, and stopped when the object goes.
// Test-only; Start() blocks until the node answers.
#ifndef COMPONENTS_TALVEX_WALLET_TEST_ANVIL_NODE_H_
#define COMPONENTS_TALVEX_WALLET_TEST_ANVIL_NODE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/process/process.h"
#include "url/gurl.h"

namespace talvex_wallet::test {

class AnvilNode {
 public:
  // The mnemonic anvil's accounts come from; account 0 is
  // 0xf39Fd6e51aad88F6F4ce6aB8827279cffFb92266.
  static constexpr char kMnemonic[] =
      "test test test test test test test test test test test junk";

  // Why anvil cannot run here (the npm package is not installed); empty
  // when it can.
  static std::string Missing();
  // Null when the node does not come up within a few seconds.
  static std::unique_ptr<AnvilNode> Start(uint64_t chain_id);

  AnvilNode(const AnvilNode&) = delete;
  AnvilNode& operator=(const AnvilNode&) = delete;
  ~AnvilNode();

  // "http://127.0.0.1:<port>/".
  const GURL& url() const { return url_; }
  uint64_t chain_id() const { return chain_id_; }

 private:
  AnvilNode(base::Process process, GURL url, uint64_t chain_id);

  base::Process process_;
  GURL url_;
  uint64_t chain_id_;
};

}  // namespace talvex_wallet::test

#endif  // COMPONENTS_TALVEX_WALLET_TEST_ANVIL_NODE_H_
