/*
 * Runs discovery end to end against two loopback servers, one answering the JSON-RPC probes and
 * one playing the Bitcoin explorer. The fixture points the mainnet chain ids at those servers and
 * restores a wallet from a fixed phrase, so every address can be computed in advance. Tests mark
 * addresses as used, start a manager or the hub, wait for the probes to settle, and compare the
 * questions asked and the accounts in the keyring. Server handlers and test body share the node's
 * state under its lock.
 */
#include "components/talvex_wallet/browser/account_discovery_manager.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_explorer_fixture.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_wallet_service.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "nlohmann/json.hpp"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

constexpr char kMnemonic[] =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "about";

// A chain node on loopback for the three probes: the addresses it knows
// as used, and every address it was asked about, by method.
class ProbeNode {
 public:
  void MarkUsed(const std::string& address) {
    std::lock_guard<std::mutex> hold(lock_);
    used_.insert(address);
  }
  // Every address counts as used (a hostile or broken node).
  void MarkEverythingUsed() {
    std::lock_guard<std::mutex> hold(lock_);
    everything_used_ = true;
  }
  void FailMethod(const std::string& method) {
    std::lock_guard<std::mutex> hold(lock_);
    failing_.insert(method);
  }
  std::vector<std::string> Asked(const std::string& method) {
    std::lock_guard<std::mutex> hold(lock_);
    // A method never asked yields an empty list, because the map creates the entry on lookup.
    return asked_[method];
  }

  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    // Parsing with exceptions off turns bad JSON into a value that is not an object, which the
    // check below answers with a bad request.
    nlohmann::json call = nlohmann::json::parse(request.content, nullptr, false);
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("application/json");
    if (!call.is_object() || !call["method"].is_string() || !call["params"].is_array()) {
      response->set_code(net::HTTP_BAD_REQUEST);
      return response;
    }
    const std::string method = call["method"];
    const std::string address = call["params"][0].is_string() ? call["params"][0] : "";
    nlohmann::json reply = {{"jsonrpc", "2.0"}, {"id", call["id"]}};
    std::lock_guard<std::mutex> hold(lock_);
    // Recorded before the answer is chosen, so a probe that is made to fail still counts as asked.
    asked_[method].push_back(address);
    const bool used = everything_used_ || used_.contains(address);
    if (failing_.contains(method)) {
      // The failure is a JSON-RPC error inside an ordinary HTTP reply, not a transport error.
      reply["error"] = {{"code", -32000}, {"message", "node down"}};
    } else if (method == "eth_getTransactionCount") {
      // Each method answers in its own form: a hex quantity for Ethereum, a number inside a result
      // object for Solana, a decimal string for Filecoin.
      reply["result"] = used ? "0x3" : "0x0";
    } else if (method == "getBalance") {
      reply["result"] = {{"context", {{"slot", 1}}}, {"value", used ? 5000 : 0}};
    } else if (method == "Filecoin.WalletBalance") {
      reply["result"] = used ? "1" : "0";
    } else {
      reply["error"] = {{"code", -32601}, {"message", "no such method"}};
    }
    response->set_content(reply.dump());
    return response;
  }

 private:
  std::mutex lock_;
  std::set<std::string> used_;
  bool everything_used_ = false;
  std::set<std::string> failing_;
  std::map<std::string, std::vector<std::string>> asked_;
};

class AccountDiscoveryManagerTest : public testing::Test {
 protected:
  // The order matters: handlers are registered before the servers start, the servers start before
  // their URLs go into the networks, and preferences are registered before the services that use
  // them. The wallet is restored last.
  void SetUp() override {
    node_server_.RegisterRequestHandler(
        base::BindRepeating(&ProbeNode::Serve, base::Unretained(&node_)));
    explorer_server_.RegisterRequestHandler(
        base::BindRepeating(&test::ExplorerFixture::Serve, base::Unretained(&explorer_)));
    ASSERT_TRUE(node_server_.Start());
    ASSERT_TRUE(explorer_server_.Start());
    RegisterKeyringServiceProfilePrefs(prefs_.registry());
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
    RegisterWalletSettingsPrefs(prefs_.registry());
    RegisterZelkoWalletServiceProfilePrefs(prefs_.registry());
    RegisterZelkoWalletServiceProfilePrefsForMigration(prefs_.registry());
    RegisterKeyringServiceLocalStatePrefs(local_state_.registry());
    // The loopback servers stand in for the built-in mainnet endpoints.
    for (auto [coin, chain_id] :
         {std::pair{mojom::CoinType::kEth, "0x1"}, std::pair{mojom::CoinType::kFil, "f"},
          std::pair{mojom::CoinType::kSol, "0x65"},
          std::pair{mojom::CoinType::kBtc, "bitcoin_mainnet"}}) {
      auto network = mojom::NetworkInfo::New();
      network->chain_id = chain_id;
      network->chain_name = "Loopback";
      // The three probed coins share one node, which tells them apart by the method name; Bitcoin
      // talks to the explorer instead.
      network->rpc_endpoints.push_back(coin == mojom::CoinType::kBtc
                                           ? explorer_server_.GetURL("/api/")
                                           : node_server_.GetURL("/rpc"));
      network->symbol = "TST";
      network->decimals = 8;
      network->coin = coin;
      AddCustomNetwork(&prefs_, *network);
    }
    keyring_ = std::make_unique<KeyringService>(&prefs_, &local_state_);
    json_rpc_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                 &prefs_, nullptr);
    bitcoin_ = std::make_unique<BitcoinWalletService>(keyring_.get(), &prefs_,
                                                      network::NetworkURLLoaderFactory::Create());
    base::test::TestFuture<bool> restored;
    keyring_->RestoreWallet(kMnemonic, "a password", false, restored.GetCallback());
    // Waits for the restore to finish, so each test begins with the wallet's accounts in place.
    ASSERT_TRUE(restored.Get());
  }

  // The services built on the keyring go first, then the keyring itself. Pending tasks are drained
  // before the servers are stopped.
  void TearDown() override {
    bitcoin_.reset();
    json_rpc_.reset();
    keyring_->Shutdown();
    keyring_.reset();
    task_environment_.RunUntilIdle();
    node_server_.ShutdownAndWaitUntilComplete();
    explorer_server_.ShutdownAndWaitUntilComplete();
  }

  std::string Address(mojom::KeyringId keyring, uint32_t index) {
    // Dereferences the result without a check, so it needs a restored wallet that can derive the
    // address.
    return *keyring_->GetDiscoveryAddress(keyring, index);
  }

  std::vector<std::string> Addresses(mojom::KeyringId keyring) {
    std::vector<std::string> addresses;
    for (const auto& account : keyring_->GetAllAccountInfos()) {
      if (account->account_id->keyring_id == keyring) {
        addresses.push_back(account->address);
      }
    }
    return addresses;
  }

  // The accounts a keyring must list, in order, when it holds indexes 0 to count - 1 without gaps.
  std::vector<std::string> FirstAddresses(mojom::KeyringId keyring, uint32_t count) {
    std::vector<std::string> addresses;
    for (uint32_t i = 0; i < count; ++i) {
      addresses.push_back(Address(keyring, i));
    }
    return addresses;
  }

  // Runs until the node has been asked `count` times by `method` and a
  // moment has passed without a further question.
  void WaitForProbes(const std::string& method, size_t count) {
    // Waits at most about 4 seconds (400 rounds of 10 ms). Running out of time is no failure here,
    // so callers must check the count themselves.
    for (int i = 0; i < 400 && node_.Asked(method).size() < count; ++i) {
      base::RunLoop().RunUntilIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // About 200 ms more, so that a probe beyond the expected number would show up and the other
    // chains get time to finish.
    for (int i = 0; i < 20; ++i) {
      base::RunLoop().RunUntilIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  // The node and the explorer are declared before the servers, so they are destroyed after them;
  // the handlers hold unretained pointers to both.
  ProbeNode node_;
  test::ExplorerFixture explorer_;
  net::test_server::EmbeddedTestServer node_server_;
  net::test_server::EmbeddedTestServer explorer_server_;
  TestingPrefServiceSimple prefs_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<KeyringService> keyring_;
  std::unique_ptr<JsonRpcService> json_rpc_;
  std::unique_ptr<BitcoinWalletService> bitcoin_;
};

// A used index fills the gap before it with default-named accounts; a
// chain ends after 20 unused indexes in a row.
TEST_F(AccountDiscoveryManagerTest, UsedAccountsOfARestoredPhraseAreAddedAgain) {
  // Only index 0 exists after the restore, which is why the first Ethereum probe is for index 1.
  ASSERT_EQ(Addresses(mojom::KeyringId::kDefault), FirstAddresses(mojom::KeyringId::kDefault, 1));
  node_.MarkUsed(Address(mojom::KeyringId::kDefault, 5));
  // The Filecoin count is read rather than assumed. The first probe is for index filecoin_before;
  // the used one lies one further, so the unused index between them has to be filled in as well.
  const uint32_t filecoin_before = Addresses(mojom::KeyringId::kFilecoin).size();
  node_.MarkUsed(Address(mojom::KeyringId::kFilecoin, filecoin_before + 1));

  AccountDiscoveryManager manager(json_rpc_.get(), keyring_.get(), bitcoin_.get());
  manager.StartDiscovery();
  // Ethereum: 1 to 4 unused, 5 used, then 6 to 25 unused.
  WaitForProbes("eth_getTransactionCount", 25);

  // Index 5 was used, so indexes 0 to 5 must exist: six accounts.
  EXPECT_EQ(Addresses(mojom::KeyringId::kDefault), FirstAddresses(mojom::KeyringId::kDefault, 6));
  const std::vector<std::string> asked = node_.Asked("eth_getTransactionCount");
  // Five probes up to the used index and 20 unused ones after it.
  ASSERT_EQ(asked.size(), 25u);
  EXPECT_EQ(asked.front(), Address(mojom::KeyringId::kDefault, 1));
  EXPECT_EQ(asked.back(), Address(mojom::KeyringId::kDefault, 25));
  EXPECT_EQ(Addresses(mojom::KeyringId::kFilecoin),
            FirstAddresses(mojom::KeyringId::kFilecoin, filecoin_before + 2));
  // Nothing of Solana was used: 20 questions, nothing added.
  EXPECT_EQ(node_.Asked("getBalance").size(), 20u);

  // Bitcoin: the explorer knows the first account used, the second not.
  ASSERT_EQ(Addresses(mojom::KeyringId::kBitcoin84).size(), 1u);
  for (const auto& account : keyring_->GetAllAccountInfos()) {
    if (account->account_id->keyring_id == mojom::KeyringId::kBitcoin84) {
      EXPECT_EQ(account->name, "Bitcoin Account 1");
      // An index above 0 shows that the result of the explorer's walk reached the keyring, not
      // merely that the account exists.
      EXPECT_GT((*keyring_->GetBitcoinAccountInfo(*account->account_id))
                    ->next_receive_address->key_id->index,
                0u);
    }
  }
}

// A node that calls every address used cannot have accounts added for ever:
// each chain ends at its index bound.
TEST_F(AccountDiscoveryManagerTest, ANodeThatCallsEveryAddressUsedStopsAtTheBound) {
  node_.MarkEverythingUsed();
  // A null Bitcoin service leaves out the Bitcoin chain.
  AccountDiscoveryManager manager(json_rpc_.get(), keyring_.get(), nullptr);
  manager.StartDiscovery();
  // Index 0 exists already, so indexes 1 to 99 are probed: 99 questions, and 100 accounts in the
  // end.
  WaitForProbes("eth_getTransactionCount", kAccountDiscoveryMaxIndex - 1);
  EXPECT_EQ(node_.Asked("eth_getTransactionCount").size(), kAccountDiscoveryMaxIndex - 1);
  EXPECT_EQ(Addresses(mojom::KeyringId::kDefault).size(), kAccountDiscoveryMaxIndex);
}

// Solana's first reply is an error and stops that chain after one question, while Ethereum goes
// through its 20 unused indexes.
TEST_F(AccountDiscoveryManagerTest, ANodeErrorEndsOnlyItsChain) {
  node_.FailMethod("getBalance");
  AccountDiscoveryManager manager(json_rpc_.get(), keyring_.get(), nullptr);
  manager.StartDiscovery();
  WaitForProbes("eth_getTransactionCount", 20);
  EXPECT_EQ(node_.Asked("getBalance").size(), 1u);
  EXPECT_EQ(node_.Asked("eth_getTransactionCount").size(), 20u);
}

// The hub starts a run with every restore and drops it on a reset.
TEST_F(AccountDiscoveryManagerTest, TheHubRunsDiscoveryAfterARestore) {
  // The fixture restored its wallet before this hub existed, so that restore starts no run.
  ZelkoWalletService hub(nullptr, nullptr, keyring_.get(), json_rpc_.get(), nullptr,
                         bitcoin_.get(), nullptr, &prefs_, &local_state_, false);
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(hub.account_discovery_running_for_testing());
  // Restoring the phrase held already only unlocks; another wallet first.
  keyring_->Reset();
  base::test::TestFuture<bool> restored;
  keyring_->RestoreWallet(kMnemonic, "a password", false, restored.GetCallback());
  ASSERT_TRUE(restored.Get());
  base::RunLoop().RunUntilIdle();
  // Holds as soon as the restore has been handled, without waiting for any probe to finish.
  EXPECT_TRUE(hub.account_discovery_running_for_testing());
  hub.Reset();
  EXPECT_FALSE(hub.account_discovery_running_for_testing());
  // Resetting the hub also removes the wallet from the keyring, besides dropping the run.
  EXPECT_FALSE(keyring_->IsWalletCreatedSync());
}

}  // namespace
}  // namespace talvex_wallet

namespace talvex_wallet {
namespace {

// Receive addresses: Bitcoin's from the explorer's walk, the others' from
// the keyring's account list, an unknown account an error.
TEST_F(AccountDiscoveryManagerTest, TheHubGivesReceiveAddresses) {
  ZelkoWalletService hub(nullptr, nullptr, keyring_.get(), json_rpc_.get(), nullptr,
                         bitcoin_.get(), nullptr, &prefs_, &local_state_, false);
  // Adds an account of its own, so the test doesn't depend on which Bitcoin accounts the restore
  // left behind.
  mojom::AccountInfoPtr bitcoin = keyring_->AddAccountSync(mojom::KeyringId::kBitcoin84, "B");
  ASSERT_TRUE(bitcoin);
  base::test::TestFuture<const std::optional<std::string>&, const std::optional<std::string>&>
      btc;
  hub.GenerateReceiveAddress(bitcoin->account_id.Clone(), btc.GetCallback());
  // The reply carries an address or an error text; the error is printed if the address is missing.
  ASSERT_TRUE(btc.Get<0>()) << btc.Get<1>().value_or("");
  // Searching backwards from position 0 makes this a prefix test; "bc1q" begins a mainnet SegWit
  // version 0 address.
  EXPECT_EQ(btc.Get<0>()->rfind("bc1q", 0), 0u);

  mojom::AccountIdPtr eth;
  for (const auto& account : keyring_->GetAllAccountInfos()) {
    if (account->account_id->coin == mojom::CoinType::kEth) {
      // Any Ethereum account will do, so the loop simply keeps the last one it meets.
      eth = account->account_id.Clone();
    }
  }
  ASSERT_TRUE(eth);
  base::test::TestFuture<const std::optional<std::string>&, const std::optional<std::string>&>
      own;
  // Passes a clone because the id is compared below and then altered for the last case.
  hub.GenerateReceiveAddress(eth.Clone(), own.GetCallback());
  EXPECT_EQ(own.Get<0>(), eth->address);

  // Only the address changes while the rest of the id still matches a real account, so the hub
  // must take the address into account to refuse it.
  eth->address = "0x0000000000000000000000000000000000000001";
  base::test::TestFuture<const std::optional<std::string>&, const std::optional<std::string>&>
      unknown;
  hub.GenerateReceiveAddress(std::move(eth), unknown.GetCallback());
  EXPECT_FALSE(unknown.Get<0>());
  EXPECT_TRUE(unknown.Get<1>());
}

}  // namespace
}  // namespace talvex_wallet
