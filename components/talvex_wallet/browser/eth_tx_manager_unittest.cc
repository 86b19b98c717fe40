// The Ethereum transaction manager against a scripted node on loopback: the
// node's answer to the signed transaction decides the record's state and the
// approval's answer. The node is scripted (rather than anvil) so it can
// refuse the ways real nodes do, including with no message at all.
#include "components/talvex_wallet/browser/eth_tx_manager.h"

#include <map>
#include <memory>
#include <string>

#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/synchronization/lock.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/tx_service_test_utils.h"
#include "components/talvex_wallet/browser/tx_storage_delegate.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "nlohmann/json.hpp"
#include "services/network/network_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;
using mojom::TransactionStatus;

// 31337 in decimal. The node's eth_chainId answer, the registered chain and the requests all use
// this one constant, so they cannot drift apart.
constexpr char kChainIdHex[] = "0x7a69";
// A widely published development phrase; being fixed, it derives the same accounts on each run.
constexpr char kMnemonic[] = "test test test test test test test test test test test junk";
// The mixed case is the address's EIP-55 checksum, so changing the case of a single letter would
// make it invalid for code that checks it.
constexpr char kRecipient[] = "0x70997970C51812dc3A010C7d01b50e0d17dc79C8";
// Returned whatever the signed transaction contains; it is not computed from it. The test checks
// that the record stores the hash the node gave.
constexpr char kMinedHash[] = "0x8e3f4a54fd5c43b1ae8d2a04eb4d6cbf4a8e1b4cdb1f2c7a9e0d5b6c3a2f1e0d";

// Answers the calls a send makes; eth_sendRawTransaction answers the reply
// the test scripts (a whole JSON-RPC reply object without its id).
class ScriptedNode {
 public:
  // Runs on the embedded server's own thread while the test thread scripts replies and reads
  // counts, which is why the shared fields sit behind a lock.
  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    // With exceptions turned off, malformed JSON yields a discarded value, which fails the
    // is_object check below just as a batch array does. Both are answered with HTTP 400.
    const nlohmann::json call = nlohmann::json::parse(request.content, nullptr, false);
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("application/json");
    if (!call.is_object()) {
      response->set_code(net::HTTP_BAD_REQUEST);
      return response;
    }
    const std::string method = call.value("method", "");
    // The request's id is echoed because a JSON-RPC client matches replies by it; a call without
    // one gets null.
    nlohmann::json reply = {{"jsonrpc", "2.0"}, {"id", call.value("id", nlohmann::json())}};
    base::AutoLock hold(lock_);
    ++calls_[method];
    if (method == "eth_sendRawTransaction") {
      // Merges the scripted keys into the envelope, so an error lands beside jsonrpc and id.
      // ScriptSend must have run before the first send: send_reply_ starts as null, and update
      // accepts only an object.
      reply.update(send_reply_);
    } else if (method == "eth_chainId") {
      reply["result"] = kChainIdHex;
    } else if (method == "eth_getTransactionCount") {
      // The count stays at 5 even after an accepted send, as if nothing were ever mined.
      reply["result"] = "0x5";
    } else if (method == "eth_gasPrice") {
      reply["result"] = "0x3b9aca00";
    } else if (method == "eth_estimateGas") {
      // 0x5208 is 21000, the gas a plain ether transfer costs.
      reply["result"] = "0x5208";
    } else if (method == "eth_blockNumber") {
      reply["result"] = "0x10";
    } else if (method == "eth_getTransactionReceipt") {
      // A null receipt means not mined yet, so an accepted transaction is not confirmed before the
      // test reads its status.
      reply["result"] = nullptr;
    } else if (method == "eth_getBlockByNumber") {
      reply["result"] = {{"number", "0x10"}, {"baseFeePerGas", "0x7"}};
    } else if (method == "eth_feeHistory") {
      // Five blocks, 12 to 16, ending at the block number reported above. There are six base fees
      // for five ratios because the last one is for block 17.
      reply["result"] = {{"oldestBlock", "0xc"},
                         {"baseFeePerGas", {"0x7", "0x7", "0x7", "0x7", "0x7", "0x7"}},
                         {"gasUsedRatio", {0.5, 0.5, 0.5, 0.5, 0.5}},
                         {"reward", nlohmann::json::array()}};
    } else {
      reply["error"] = {{"code", -32601}, {"message", "method not found"}};
    }
    response->set_content(reply.dump());
    return response;
  }

  // The reply stays in force for later sends until it is replaced.
  void ScriptSend(nlohmann::json reply) {
    base::AutoLock hold(lock_);
    send_reply_ = std::move(reply);
  }
  int Calls(const std::string& method) {
    base::AutoLock hold(lock_);
    // A method that was not called yet gets a fresh entry of 0, so the count can be read before
    // the first call.
    return calls_[method];
  }

 private:
  base::Lock lock_;
  nlohmann::json send_reply_;
  std::map<std::string, int> calls_;
};

class EthTxManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    // Handlers must be registered before the server starts. Unretained holds because node_ is
    // declared before server_ and so outlives it.
    server_.RegisterRequestHandler(
        base::BindRepeating(&ScriptedNode::Serve, base::Unretained(&node_)));
    ASSERT_TRUE(server_.Start());
    prefs_ = test::OpenWalletTestPrefs(temp_dir_.GetPath(), "Preferences", true);
    local_state_ = test::OpenWalletTestPrefs(temp_dir_.GetPath(), "Local State", false);
    keyring_ = std::make_unique<KeyringService>(prefs_.get(), local_state_.get());
    json_rpc_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                 prefs_.get(), local_state_.get());
    tx_service_ = std::make_unique<TxService>(json_rpc_.get(), keyring_.get(), prefs_.get(),
                                              temp_dir_.GetPath(),
                                              base::SequencedTaskRunner::GetCurrentDefault());
    tx_service_->Bind(remote_.BindNewPipeAndPassReceiver());
    while (!tx_service_->IsStorageLoaded()) base::RunLoop().RunUntilIdle();
    // Accounts exist only once the wallet is restored, so the loop below has to wait for this
    // answer.
    TestFuture<bool> restored;
    keyring_->RestoreWallet(kMnemonic, "a password of tests", false, restored.GetCallback());
    ASSERT_TRUE(restored.Get());
    for (const auto& account : keyring_->GetAllAccountInfos()) {
      if (account->account_id->coin == mojom::CoinType::kEth) {
        from_ = account->account_id.Clone();
        break;
      }
    }
    ASSERT_TRUE(from_);
    // The server must already be running, since its URL contains the port it was given, and the
    // chain must be added before SetNetwork can select it.
    ASSERT_TRUE(test::AddTestChain(*json_rpc_, kChainIdHex, "Scripted", server_.GetURL("/"),
                                   "ETH", 18, mojom::CoinType::kEth));
    ASSERT_TRUE(json_rpc_->SetNetwork(kChainIdHex, mojom::CoinType::kEth, std::nullopt));
  }

  // Users go before what they use: the transaction service holds pointers to the RPC service, the
  // keyring and the prefs. Pending tasks are then drained before the server stops.
  void TearDown() override {
    remote_.reset();
    tx_service_.reset();
    json_rpc_.reset();
    keyring_->Shutdown();
    keyring_.reset();
    prefs_.reset();
    local_state_.reset();
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
  }

  // Adds a transfer of 100 wei with an explicit gas price and limit, equal to what the node would
  // suggest, and returns the new record's id.
  std::string AddSend() {
    TestFuture<bool, const std::string&, const std::string&> added;
    remote_->AddUnapprovedTransaction(
        mojom::TxDataUnion::NewEthTxData(mojom::TxData::New(
            "", "0x3b9aca00", "0x5208", kRecipient, "0x64", std::vector<uint8_t>(), false,
            std::nullopt)),
        kChainIdHex, from_.Clone(), added.GetCallback());
    EXPECT_TRUE(added.Get<0>()) << added.Get<2>();
    return added.Get<1>();
  }
  mojom::TransactionInfoPtr Info(const std::string& id) {
    TestFuture<mojom::TransactionInfoPtr> info;
    remote_->GetTransactionInfo(mojom::CoinType::kEth, kChainIdHex, id, info.GetCallback());
    return info.Take();
  }

  // Declared first so that it exists before anything posts a task and is destroyed after the other
  // members.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  // Lowers the key derivation rounds for as long as it lives, so it has to precede the keyring's
  // creation; full rounds would slow each restore.
  ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  base::ScopedTempDir temp_dir_;
  ScriptedNode node_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<PrefService> prefs_;
  std::unique_ptr<PrefService> local_state_;
  std::unique_ptr<KeyringService> keyring_;
  std::unique_ptr<JsonRpcService> json_rpc_;
  std::unique_ptr<TxService> tx_service_;
  mojo::Remote<mojom::TxService> remote_;
  mojom::AccountIdPtr from_;
};

// What the node answers the signed transaction, and what the approval and
// the stored record then say. Only a result is a send: a refusal that
// carries no message (or an empty one) is as much a refusal as one that
// explains itself, and the record is never left looking submitted.
TEST_F(EthTxManagerTest, TheNodesAnswerToTheSendDecidesTheRecord) {
  // In these replies a doubled brace around one pair makes a JSON object with one key, not an
  // array. The two last cases differ in whether the message key is absent or empty, and both must
  // end as errors.
  struct Case {
    const char* name;
    nlohmann::json reply;
    bool sent;
    TransactionStatus status;
    std::string message;
  } cases[] = {
      {"a transaction hash", {{"result", kMinedHash}}, true, TransactionStatus::kSubmitted, ""},
      {"a refusal with its reason",
       {{"error", {{"code", -32000}, {"message", "nonce too low"}}}},
       false,
       TransactionStatus::kError,
       "nonce too low"},
      {"a refusal without a message", {{"error", {{"code", -32000}}}}, false,
       TransactionStatus::kError, ""},
      {"a refusal with an empty message", {{"error", {{"code", -32603}, {"message", ""}}}}, false,
       TransactionStatus::kError, ""},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    node_.ScriptSend(each.reply);
    const std::string id = AddSend();
    ASSERT_FALSE(id.empty());
    // The counter keeps growing across the cases, so it is read just before the approval. In the
    // second case it goes from 1 to 2; a silent resend after the refusal would make it 3.
    const int sends = node_.Calls("eth_sendRawTransaction");
    TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> approved;
    remote_->ApproveTransaction(mojom::CoinType::kEth, kChainIdHex, id, approved.GetCallback());
    EXPECT_EQ(approved.Get<0>(), each.sent);
    // Compares two booleans, so a refusal passes with any provider error except kSuccess.
    EXPECT_EQ(approved.Get<1>()->get_provider_error() == mojom::ProviderError::kSuccess,
              each.sent);
    EXPECT_EQ(approved.Get<2>(), each.message);
    EXPECT_EQ(node_.Calls("eth_sendRawTransaction"), sends + 1);
    // Read after the approval has answered, so the new state must already be stored by the time
    // the callback runs.
    mojom::TransactionInfoPtr info = Info(id);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->tx_status, each.status);
    // A refused send must leave no hash behind, otherwise the record would look submitted.
    EXPECT_EQ(info->tx_hash, each.sent ? kMinedHash : "");
  }
}

}  // namespace
}  // namespace talvex_wallet
