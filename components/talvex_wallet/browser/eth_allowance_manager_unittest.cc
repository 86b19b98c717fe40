/*
 * Drives the allowance manager through a real KeyringService and JsonRpcService against a small
 * Ethereum node served over loopback HTTP. The fixture restores a wallet from a fixed phrase,
 * points chain 0x1 at that node and registers one token there. The tests script the node's logs or
 * failures, scan, then check the allowances returned and the filters the node received. The node
 * answers on the server's thread while the tests run on the main one, so its state sits behind a
 * lock.
 */
#include "components/talvex_wallet/browser/eth_allowance_manager.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/blockchain_list_parser.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "nlohmann/json.hpp"
#include "services/network/network_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

constexpr char kMnemonic[] =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "about";
constexpr char kToken[] = "0x6B175474E89094C44Da98b954EedeAC495271d0F";
// Spenders are written as whole 32-byte words, the form an indexed address takes in a log topic; a
// scan is expected to hand them back unchanged.
constexpr char kSpenderA[] = "0x000000000000000000000000000000000000000000000000000000000000000a";
constexpr char kSpenderB[] = "0x000000000000000000000000000000000000000000000000000000000000000b";

// An Ethereum node on loopback: a block height, scripted Approval logs,
// and the log filters it was sent.
class LogNode {
 public:
  void SetLogs(nlohmann::json logs) {
    std::lock_guard<std::mutex> hold(lock_);
    logs_ = std::move(logs);
  }
  void FailLogs(bool fail) {
    std::lock_guard<std::mutex> hold(lock_);
    fail_logs_ = fail;
  }
  // Returns a copy, so a caller can index it after the lock is released.
  std::vector<nlohmann::json> Filters() {
    std::lock_guard<std::mutex> hold(lock_);
    return filters_;
  }
  int BlockNumberCalls() {
    std::lock_guard<std::mutex> hold(lock_);
    return block_number_calls_;
  }

  // Runs on the server's thread. The id is echoed so that the client can match the reply.
  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    nlohmann::json call = nlohmann::json::parse(request.content, nullptr, false);
    nlohmann::json reply = {{"jsonrpc", "2.0"}, {"id", call.value("id", 0)}};
    std::lock_guard<std::mutex> hold(lock_);
    const std::string method = call.value("method", "");
    if (method == "eth_blockNumber") {
      ++block_number_calls_;
      // The height stays at 0x20, so the first scan ends there and later ones are expected to
      // start at 0x21.
      reply["result"] = "0x20";
    } else if (method == "eth_getLogs") {
      // Recorded before the failure check, so Filters() shows refused queries too.
      filters_.push_back(call["params"][0]);
      if (fail_logs_) {
        reply["error"] = {{"code", -32005}, {"message", "too many logs"}};
      } else {
        reply["result"] = logs_;
      }
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("application/json");
    response->set_content(reply.dump());
    return response;
  }

 private:
  std::mutex lock_;
  nlohmann::json logs_ = nlohmann::json::array();
  bool fail_logs_ = false;
  int block_number_calls_ = 0;
  std::vector<nlohmann::json> filters_;
};

// Owner and spender are indexed, so they travel as topics after the event's hash, while the amount
// is in data. The hashes and the transaction index are the same in each entry, leaving block and
// log index to order them.
nlohmann::json Log(const std::string& approver,
                   const std::string& spender,
                   const char* amount,
                   const char* block,
                   const char* index) {
  return {{"address", kToken},
          {"blockHash", "0x" + std::string(64, '1')},
          {"blockNumber", block},
          {"data", amount},
          {"logIndex", index},
          {"removed", false},
          {"topics", {KeccakHash("Approval(address,address,uint256)"), approver, spender}},
          {"transactionHash", "0x" + std::string(64, '2')},
          {"transactionIndex", "0x0"}};
}

// Member order matters: the task environment comes first and so is destroyed last, and node_
// outlives server_, whose handler points at it.
class EthAllowanceManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    server_.RegisterRequestHandler(base::BindRepeating(&LogNode::Serve, base::Unretained(&node_)));
    ASSERT_TRUE(server_.Start());
    RegisterKeyringServiceProfilePrefs(prefs_.registry());
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
    RegisterZelkoWalletServiceProfilePrefs(prefs_.registry());
    RegisterKeyringServiceLocalStatePrefs(local_state_.registry());
    auto network = mojom::NetworkInfo::New();
    network->chain_id = "0x1";
    network->chain_name = "Loopback";
    network->rpc_endpoints.push_back(server_.GetURL("/rpc"));
    network->symbol = "ETH";
    network->decimals = 18;
    network->coin = mojom::CoinType::kEth;
    AddCustomNetwork(&prefs_, *network);
    ParsedLists lists;
    auto token = mojom::BlockchainToken::New();
    token->contract_address = kToken;
    token->chain_id = "0x1";
    token->coin = mojom::CoinType::kEth;
    token->is_erc20 = true;
    lists.token_lists[GetTokenListKey(mojom::CoinType::kEth, "0x1")].push_back(std::move(token));
    BlockchainRegistry::GetInstance()->UpdateParsedLists(std::move(lists));

    keyring_ = std::make_unique<KeyringService>(&prefs_, &local_state_);
    json_rpc_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                 &prefs_, nullptr);
    base::test::TestFuture<bool> restored;
    keyring_->RestoreWallet(kMnemonic, "a password", false, restored.GetCallback());
    ASSERT_TRUE(restored.Get());
    // approver_ becomes the first Ethereum account's address as a topic word: 40 hex digits
    // left-padded with 24 zeros to 64.
    for (const auto& account : keyring_->GetAllAccountInfos()) {
      if (account->account_id->coin == mojom::CoinType::kEth) {
        ASSERT_TRUE(PadHexEncodedParameter(account->address, &approver_));
        break;
      }
    }
    manager_ = std::make_unique<EthAllowanceManager>(json_rpc_.get(), keyring_.get(), &prefs_);
  }

  void TearDown() override {
    // The manager holds plain pointers to both services, so it goes first.
    manager_.reset();
    json_rpc_.reset();
    keyring_->Shutdown();
    keyring_.reset();
    // The registry is shared by the whole process; emptying it keeps this token out of later
    // tests.
    BlockchainRegistry::GetInstance()->UpdateParsedLists(ParsedLists());
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
  }

  // Take() runs the message loop until the callback fires, then moves the list out, since mojom
  // pointers cannot be copied.
  std::vector<mojom::AllowanceInfoPtr> Scan() {
    base::test::TestFuture<std::vector<mojom::AllowanceInfoPtr>> result;
    manager_->DiscoverEthAllowancesOnAllSupportedChains(result.GetCallback());
    return result.Take();
  }

  // Socket work on the main thread needs an IO message pump.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  LogNode node_;
  net::test_server::EmbeddedTestServer server_;
  TestingPrefServiceSimple prefs_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<KeyringService> keyring_;
  std::unique_ptr<JsonRpcService> json_rpc_;
  std::unique_ptr<EthAllowanceManager> manager_;
  std::string approver_;
};

// The latest approval of a (token, owner, spender) counts: a later zero
// revokes; logs that cannot be read are ignored. The next scan starts after
// the block scanned.
TEST_F(EthAllowanceManagerTest, ScansAreIncrementalAndTheLastApprovalCounts) {
  nlohmann::json logs = nlohmann::json::array();
  // Both logs are in block 0x9, so the log index decides: 0x1 sets zero after 0x0 granted 0x64,
  // although the reply lists them the other way round.
  logs.push_back(Log(approver_, kSpenderA, "0x0", "0x9", "0x1"));   // revokes the one below
  logs.push_back(Log(approver_, kSpenderA, "0x64", "0x9", "0x0"));
  logs.push_back(Log(approver_, kSpenderB, "0x64", "0x8", "0x0"));
  // Were the last entry in the reply to win, this zero would revoke the grant made in block 0x8.
  logs.push_back(Log(approver_, kSpenderB, "0x0", "0x0", "0x0"));   // block 0: ignored
  // Later than the grant in block 0x8; read as zero, it would wipe out the one allowance expected.
  logs.push_back(Log(approver_, kSpenderB, "not hex", "0x9", "0x3"));
  // Without its third topic the log names no spender, though its block is the latest of all.
  nlohmann::json two_topics = Log(approver_, kSpenderA, "0x5", "0xa", "0x0");
  two_topics["topics"].erase(2);
  logs.push_back(two_topics);
  node_.SetLogs(logs);

  std::vector<mojom::AllowanceInfoPtr> found = Scan();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->spender_address, kSpenderB);
  EXPECT_EQ(found[0]->amount, "0x64");
  EXPECT_EQ(found[0]->chain_id, "0x1");
  ASSERT_EQ(node_.Filters().size(), 1u);
  EXPECT_EQ(node_.Filters()[0]["fromBlock"], "earliest");
  EXPECT_EQ(node_.Filters()[0]["toBlock"], "0x20");
  EXPECT_EQ(node_.Filters()[0]["topics"][1], approver_);

  // The next scan reads only what came after, and keeps what was found.
  node_.SetLogs(nlohmann::json::array());
  // The node has no logs to give now, so the allowance can only come from the cache.
  found = Scan();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(node_.Filters().back()["fromBlock"], "0x21");

  // A failed read keeps the cache; the same range is asked again.
  prefs_.SetDict(kEthAllowancesCache, prefs_.GetDict(kEthAllowancesCache).Clone());
  node_.FailLogs(true);
  found = Scan();
  // A caller still gets the cached allowance when the log query fails.
  EXPECT_EQ(found.size(), 1u);
  node_.FailLogs(false);
  Scan();
  EXPECT_EQ(node_.Filters().back()["fromBlock"], "0x21");
}

TEST_F(EthAllowanceManagerTest, CallersDuringAScanShareIt) {
  node_.SetLogs(nlohmann::json::array({Log(approver_, kSpenderA, "0x1", "0x3", "0x0")}));
  base::test::TestFuture<std::vector<mojom::AllowanceInfoPtr>> first;
  base::test::TestFuture<std::vector<mojom::AllowanceInfoPtr>> second;
  manager_->DiscoverEthAllowancesOnAllSupportedChains(first.GetCallback());
  // The message loop has not run yet, so the first scan is still waiting for the height. The
  // single height request counted below shows that this call started no scan of its own.
  manager_->DiscoverEthAllowancesOnAllSupportedChains(second.GetCallback());
  EXPECT_EQ(first.Get().size(), 1u);
  EXPECT_EQ(second.Get().size(), 1u);
  EXPECT_EQ(node_.BlockNumberCalls(), 1);
}

TEST_F(EthAllowanceManagerTest, AResetAnswersTheWaitingCallersWithNothing) {
  base::test::TestFuture<std::vector<mojom::AllowanceInfoPtr>> waiting;
  manager_->DiscoverEthAllowancesOnAllSupportedChains(waiting.GetCallback());
  manager_->Reset();
  // Checked before the loop runs again: Reset() has to answer within the call itself.
  ASSERT_TRUE(waiting.IsReady());
  EXPECT_TRUE(waiting.Get().empty());
  // Runs what the dropped scan left queued; none of it may write to the cache.
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(prefs_.GetDict(kEthAllowancesCache).empty());
}

}  // namespace
}  // namespace talvex_wallet
