// The transaction service end to end for Solana against a loopback node
// that answers from test/data/solana_rpc_fixture.json (accounts and
// addresses derived by @solana/web3.js): transfers built through the
// Solana interface, added, fee-estimated, approved, signed by the keyring,
// sent and followed on each new blockhash until finalized; failures,
// retries, hardware signing and a restart mid-flow. What the node receives
// is read back and its signatures checked by the reference.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/run_loop.h"
#include "base/synchronization/lock.h"
#include "base/test/required_tool.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/threading/platform_thread.h"
#include "components/decentralized_dns/core/utils.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/simple_hash_client.h"
#include "components/talvex_wallet/browser/solana_instruction_builder.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/browser/solana_message.h"
#include "components/talvex_wallet/browser/solana_transaction.h"
#include "components/talvex_wallet/browser/solana_tx_manager.h"
#include "components/talvex_wallet/browser/solana_tx_meta.h"
#include "components/talvex_wallet/browser/solana_tx_state_manager.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/tx_service_test_utils.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/tx_storage_delegate.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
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
using mojom::SolanaProviderError;
using mojom::TransactionStatus;

// SetUp registers the loopback node under this id, and the helpers below pass it with their
// requests. The compressed NFT test adds a second chain id that points at the same node.
constexpr char kChainId[] = "0x67";
constexpr char kPassword[] = "a new wallet of tests";
// The fixture's "payer" must be the first Solana account of this phrase, and SetUp asserts it.
// Another phrase needs a fixture derived again from it.
constexpr char kMnemonic[] = "test test test test test test test test test test test junk";

// A file that cannot be read, text that is not JSON and a root that is not an object all give an
// empty dictionary. SetUp notices that through the absent "payer" and stops there.
base::Value::Dict ReadFixture() {
  std::string text;
  const std::filesystem::path path =
      test::NodeReferenceDir().parent_path() / "data" / "solana_rpc_fixture.json";
  if (!base::ReadFileToString(base::FilePath(path.string()), &text)) return {};
  std::optional<base::Value> value = base::JSONReader::Read(text);
  return value && value->is_dict() ? std::move(value->GetDict()) : base::Value::Dict();
}

// A Solana node on loopback: answers the wallet's methods from the fixture
// and keeps what it was sent. The test picks the current blockhash, the
// block height, the status of each signature and whether sends fail.
class SolanaNode {
 public:
  // The node keeps its own copy of the fixture because requests are answered on the server's
  // threads, not on the test's. The handler has to be registered before Start().
  explicit SolanaNode(const base::Value::Dict& fixture) : fixture_(fixture.Clone()) {
    server_.RegisterRequestHandler(base::BindRepeating(&SolanaNode::Handle,
                                                       base::Unretained(this)));
  }
  // The server's threads read the state below: they end before it goes.
  ~SolanaNode() { server_.ShutdownAndWaitUntilComplete(); }
  // The port is chosen here, so url() has a meaning only after this returned true.
  bool Start() { return server_.Start(); }
  GURL url() { return server_.GetURL("/"); }

  // The index counts into the fixture's "blockhashes" and is not range-checked; Handle
  // dereferences the entry as it is. The new value shows at the next "getLatestBlockhash", so a
  // wallet that still holds a cached blockhash does not notice it.
  void set_blockhash_index(size_t index) {
    base::AutoLock hold(lock_);
    blockhash_index_ = index;
  }
  void set_block_height(uint64_t height) {
    base::AutoLock hold(lock_);
    block_height_ = height;
  }
  // The JSON text "getSignatureStatuses" gives for `signature`.
  void set_status(const std::string& signature, const std::string& status) {
    // The text is pasted into the reply unparsed, so it must be one complete JSON value. The key
    // is the signature in Base58, as in the transaction's hash, and a second call for the same
    // signature replaces the first.
    base::AutoLock hold(lock_);
    statuses_[signature] = status;
  }
  // Every status list gets one entry more than was asked for.
  void answer_one_status_too_many(bool extra) {
    base::AutoLock hold(lock_);
    extra_status_ = extra;
  }
  // Handle looks into the fixture's accounts first, so an address that is already there cannot be
  // overridden through this.
  void set_account(const std::string& address, base::Value::Dict account) {
    base::AutoLock hold(lock_);
    extra_accounts_.Set(address, std::move(account));
  }
  // The text becomes the reply's "error" member as it stands, so it must be a JSON object. Sends
  // stay broken until a call with nullopt. A refused transaction is still recorded in sent_.
  void fail_sends_with(std::optional<std::string> error) {
    base::AutoLock hold(lock_);
    send_error_ = std::move(error);
  }
  // A copy made under the lock, so a test can index it while the server goes on receiving. It is
  // in order of arrival and holds repeated sends too; use distinct_sent() where a repeat must not
  // matter.
  std::vector<std::string> sent() {
    base::AutoLock hold(lock_);
    return sent_;
  }
  // The transactions sent, each once: a status pass that runs more than the
  // rebroadcast delay after a send (a loaded machine) sends it again.
  std::vector<std::string> distinct_sent() {
    base::AutoLock hold(lock_);
    std::vector<std::string> distinct;
    for (const std::string& wire : sent_) {
      // A linear search keeps the order of first arrival, which a set would lose.
      if (std::find(distinct.begin(), distinct.end(), wire) == distinct.end()) {
        distinct.push_back(wire);
      }
    }
    return distinct;
  }
  // operator[] makes an entry with 0 for a method that was never called, so asking about one gives
  // 0 rather than an error.
  int count(const std::string& method) {
    base::AutoLock hold(lock_);
    return counts_[method];
  }
  std::vector<std::string> send_bodies() {
    base::AutoLock hold(lock_);
    return send_bodies_;
  }
  std::vector<std::string> fee_messages() {
    base::AutoLock hold(lock_);
    return fee_messages_;
  }

 private:
  // Runs on a server thread for each request. It builds only the "result" or "error" member in
  // `reply`; the envelope is put around it at the end. A method with no branch here gets a null
  // result.
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request) {
    // A body that is not a JSON object leaves the method empty and params null. It is then counted
    // under "" and answered with a null result instead of crashing the server.
    std::optional<base::Value> body = base::JSONReader::Read(request.content);
    std::string method;
    const base::Value::List* params = nullptr;
    if (body && body->is_dict()) {
      if (const std::string* name = body->GetDict().FindString("method")) method = *name;
      params = body->GetDict().FindList("params");
    }
    // Gives "" when the parameter is absent or not a string. "getSignatureStatuses" sends a list
    // in that place and therefore reads params itself.
    auto first_param = [&]() -> std::string {
      return params && !params->empty() && (*params)[0].is_string() ? (*params)[0].GetString()
                                                                      : std::string();
    };
    // Parsing above touches only the request. From here to the end one lock is held, so a reply
    // never mixes the state before and after a setter call.
    base::AutoLock hold(lock_);
    ++counts_[method];
    std::string reply = R"("result":null)";
    if (method == "getLatestBlockhash") {
      const base::Value::Dict& entry =
          (*fixture_.FindList("blockhashes"))[blockhash_index_].GetDict();
      reply = R"("result":{"context":{"slot":7},"value":{"blockhash":")" +
              *entry.FindString("blockhash") + R"(","lastValidBlockHeight":)" +
              std::to_string(*entry.FindInt("lastValidBlockHeight")) + "}}";
    } else if (method == "getBlockHeight") {
      reply = R"("result":)" + std::to_string(block_height_);
    } else if (method == "sendTransaction") {
      const std::string transaction = first_param();
      // Recorded before the error is considered, so a test also sees the transactions whose send
      // was refused.
      sent_.push_back(transaction);
      send_bodies_.push_back(request.content);
      if (send_error_) {
        reply = R"("error":)" + *send_error_;
      } else {
        // A signed transaction starts with the number of signatures, one byte for small counts,
        // followed by 64 bytes for each. The first signature is thus bytes 1 to 64, and in Base58
        // it is the transaction's id, which a real node returns. More than 65 bytes are required
        // so that a message follows it.
        std::optional<std::vector<uint8_t>> bytes = base::Base64Decode(transaction);
        const std::string signature =
            bytes && bytes->size() > 65
                ? EncodeBase58(std::span<const uint8_t>(*bytes).subspan(1, 64))
                : std::string("none");
        reply = R"("result":")" + signature + "\"";
      }
    } else if (method == "getSignatureStatuses") {
      std::string list;
      if (params && !params->empty() && (*params)[0].is_list()) {
        // One entry for each signature asked for, in the same order, because the reply carries no
        // signatures and the wallet can match only by position. With the second of two known, the
        // list reads null,{...}.
        for (const base::Value& signature : (*params)[0].GetList()) {
          auto it = statuses_.find(signature.is_string() ? signature.GetString() : "");
          list += (list.empty() ? "" : ",") + (it == statuses_.end() ? "null" : it->second);
        }
      }
      // An empty list gets "null" without the comma, so the reply stays valid JSON in both cases.
      if (extra_status_) list += list.empty() ? "null" : ",null";
      reply = R"("result":{"context":{"slot":8},"value":[)" + list + "]}";
    } else if (method == "getAccountInfo") {
      // An address found in neither place is answered with a null value, the way a node reports an
      // account that does not exist. Token transfers to a newcomer depend on that.
      const base::Value::Dict* account = fixture_.FindDict("accounts")->FindDict(first_param());
      if (!account) account = extra_accounts_.FindDict(first_param());
      std::string value = "null";
      if (account && base::JSONWriter::Write(base::Value(account->Clone()), &value)) {
        // The chain writes the epoch as a bare 64-bit number.
        const std::string quoted = R"("rentEpoch":"18446744073709551615")";
        // 18446744073709551615 is 2^64 - 1, more than the integers of base::Value can hold, so the
        // fixture keeps it as a string and the quotes come off here. The search works because
        // JSONWriter puts no spaces around the colon. An account with another epoch, such as 0,
        // passes through unchanged.
        if (size_t at = value.find(quoted); at != std::string::npos) {
          value.replace(at, quoted.size(), R"("rentEpoch":18446744073709551615)");
        }
      }
      reply = R"("result":{"context":{"slot":9},"value":)" + value + "}";
    } else if (method == "getFeeForMessage") {
      fee_messages_.push_back(first_param());
      reply = R"("result":{"context":{"slot":9},"value":)" +
              std::to_string(*fixture_.FindInt("feeForMessage")) + "}";
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("application/json");
    // The id is 1 whatever the request carried.
    response->set_content(R"({"jsonrpc":"2.0","id":1,)" + reply + "}");
    return response;
  }

  // Constant after construction; what a test changes lives in the members below it.
  const base::Value::Dict fixture_;
  net::test_server::EmbeddedTestServer server_;
  // Guards the members declared after it. The setters and getters run on the test's thread, Handle
  // on a server thread. base::Lock is not recursive, so a method that holds it must not call
  // another that takes it.
  base::Lock lock_;
  size_t blockhash_index_ = 0;
  // Below 1010, the last valid height of the first blockhash, so a transaction sent with that
  // blockhash is not expired until a test raises the height.
  uint64_t block_height_ = 990;
  std::map<std::string, std::string> statuses_;
  std::optional<std::string> send_error_;
  bool extra_status_ = false;
  // Looked at only when the fixture has no account for the address.
  base::Value::Dict extra_accounts_;
  std::vector<std::string> sent_;
  // The whole request bodies, in step with sent_: the same index is the same send. They show the
  // options beside the transaction.
  std::vector<std::string> send_bodies_;
  std::vector<std::string> fee_messages_;
  std::map<std::string, int> counts_;
};


// Each test gets a fresh directory, a node and the real keyring, RPC and transaction services
// joined by raw pointers. Requests go mostly through the two mojo remotes and the helpers wait for
// the reply; Stored() and NewBlockhash() reach into the service directly for what the interfaces
// do not show. StopBrowser and StartBrowser replace the services but keep the node and the
// directory.
class TxServiceSolanaTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing =
            test::NodeReferenceMissing({"@solana/web3.js", "@noble/curves", "ethers"});
        !missing.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL(missing);
    }
    fixture_ = ReadFixture();
    ASSERT_TRUE(fixture_.FindString("payer")) << "the Solana fixture does not read";
    node_ = std::make_unique<SolanaNode>(fixture_);
    ASSERT_TRUE(node_->Start());
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    StartBrowser();

    TestFuture<bool> restored;
    keyring_->RestoreWallet(kMnemonic, kPassword, false, restored.GetCallback());
    ASSERT_TRUE(restored.Get());
    // Accounts of other coins are passed over. Were there several Solana accounts the last would
    // be taken, so the comparison with the fixture below also shows that the right one was.
    for (const auto& account : keyring_->GetAllAccountInfos()) {
      if (account->account_id->coin == mojom::CoinType::kSol) from_ = account->account_id.Clone();
    }
    ASSERT_TRUE(from_);
    // The reference derived the same first account from the phrase.
    ASSERT_EQ(from_->address, Fixture("payer"));

    // Comes after StartBrowser because it needs json_rpc_, and after the node's start because it
    // needs the port. StartBrowser does not repeat it, so after a restart the services must find
    // the chain in what the first run kept.
    ASSERT_TRUE(test::AddTestChain(*json_rpc_, kChainId, "Solana loopback", node_->url(), "SOL", 9,
                                   mojom::CoinType::kSol));
  }

  void TearDown() override { StopBrowser(); }

  // Opened by name under temp_dir_, so a second StartBrowser in the same test opens the same
  // preferences again.
  std::unique_ptr<PrefService> OpenPrefs(const std::string& name, bool profile) {
    return test::OpenWalletTestPrefs(temp_dir_.GetPath(), name, profile);
  }

  // The order follows the raw pointers: the preferences first, then the keyring and the RPC
  // service that use them, then the transaction service that uses all of these. StopBrowser goes
  // the other way.
  void StartBrowser() {
    prefs_ = OpenPrefs("Preferences", true);
    local_state_ = OpenPrefs("Local State", false);
    keyring_ = std::make_unique<KeyringService>(prefs_.get(), local_state_.get());
    json_rpc_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                 prefs_.get(), local_state_.get());
    tx_service_ = std::make_unique<TxService>(json_rpc_.get(), keyring_.get(), prefs_.get(),
                                              temp_dir_.GetPath(),
                                              base::SequencedTaskRunner::GetCurrentDefault());
    // Two pipes to one service, the general interface and the Solana one. Mojo keeps no order
    // between separate pipes, so a call on one that depends on a call on the other must first wait
    // for its reply.
    tx_service_->Bind(remote_.BindNewPipeAndPassReceiver());
    tx_service_->Bind(solana_remote_.BindNewPipeAndPassReceiver());
    observer_ = std::make_unique<test::RecordingTxObserver>();
    // The observer has a pipe of its own, so its notices may come later than the reply to the call
    // that caused them. Storage then loads asynchronously, and the loop below keeps tests from
    // asking for records before that is done.
    remote_->AddObserver(observer_->receiver.BindNewPipeAndPassRemote());
    while (!tx_service_->IsStorageLoaded()) base::RunLoop().RunUntilIdle();
  }

  void StopBrowser() {
    // When SetUp fails before StartBrowser, gtest still calls TearDown, and no service exists yet.
    if (!tx_service_) return;
    remote_.reset();
    solana_remote_.reset();
    observer_.reset();
    // The transaction service goes before the RPC service and the keyring, and the preferences go
    // last, because each was handed raw pointers to the later ones. The final RunUntilIdle runs
    // tasks that the teardown posted before anything opens the same directory again.
    tx_service_.reset();
    json_rpc_.reset();
    keyring_->Shutdown();
    keyring_.reset();
    prefs_.reset();
    local_state_.reset();
    task_environment_.RunUntilIdle();
  }

  // Dots descend into nested dictionaries, as in "associated.holder_mint". A path that is absent
  // gives "", so a typing error shows as a failed comparison or a refused request, not as a crash.
  std::string Fixture(const std::string& path) {
    const std::string* text = fixture_.FindStringByDottedPath(path);
    return text ? *text : std::string();
  }
  // Reads the same list as the node, so an index means the same here and in set_blockhash_index.
  std::string Blockhash(size_t index) {
    return *(*fixture_.FindList("blockhashes"))[index].GetDict().FindString("blockhash");
  }

  // The error is checked before Take(), which empties the future. A failure is recorded with
  // EXPECT, since ASSERT cannot be used in a function that returns a value, and the caller then
  // receives whatever data came with it.
  mojom::SolanaTxDataPtr SolTransfer(const std::string& to, uint64_t lamports) {
    TestFuture<mojom::SolanaTxDataPtr, SolanaProviderError, const std::string&> made;
    solana_remote_->MakeSystemProgramTransferTxData(from_->address, to, lamports,
                                                    made.GetCallback());
    EXPECT_EQ(made.Get<1>(), SolanaProviderError::kSuccess) << made.Get<2>();
    return std::get<0>(made.Take());
  }
  // Consumes the data and returns the new record's id. The record is unapproved; nothing reaches
  // the node's "sendTransaction" until Approve.
  std::string Add(mojom::SolanaTxDataPtr data) {
    TestFuture<bool, const std::string&, const std::string&> added;
    remote_->AddUnapprovedTransaction(mojom::TxDataUnion::NewSolanaTxData(std::move(data)),
                                      kChainId, from_.Clone(), added.GetCallback());
    EXPECT_TRUE(added.Get<0>()) << added.Get<2>();
    return added.Get<1>();
  }
  // Returns the outcome without checking it, because several tests expect a refusal. *error is
  // written only if the reply holds a Solana error, so a caller must give it a value first, as
  // otherwise the old content stays.
  bool Approve(const std::string& id, std::string* message = nullptr,
               SolanaProviderError* error = nullptr) {
    TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> approved;
    remote_->ApproveTransaction(mojom::CoinType::kSol, kChainId, id, approved.GetCallback());
    if (message) *message = approved.Get<2>();
    if (error && approved.Get<1>() && approved.Get<1>()->is_solana_provider_error()) {
      *error = approved.Get<1>()->get_solana_provider_error();
    }
    return approved.Get<0>();
  }
  // The record as a client of the interface sees it. Compare Stored(), which reads the state
  // manager directly and also has the message, the wire text and the chain's last status.
  mojom::TransactionInfoPtr Info(const std::string& id) {
    TestFuture<mojom::TransactionInfoPtr> info;
    remote_->GetTransactionInfo(mojom::CoinType::kSol, kChainId, id, info.GetCallback());
    return info.Take();
  }
  // The cast holds because the Solana manager is the one asked. The caller owns the returned
  // object, and a change to it counts only after AddOrUpdateTx, as the `age` helper of the status
  // test does.
  std::unique_ptr<SolanaTxMeta> Stored(const std::string& id) {
    return static_cast<SolanaTxStateManager&>(
               tx_service_->GetSolanaTxManager()->tx_state_manager())
        .GetSolanaTx(id);
  }
  // The node moves on to blockhash `index`; one poll of the tracker, as its
  // timer would run it, and the status pass that follows.
  void NewBlockhash(size_t index) {
    // The index must be set before the poll, or the poll would bring the old blockhash. It must
    // also differ from the last one, because the tracker tells its observers only of changes; that
    // is why the tests count up 1, 2. The last argument, false, bypasses the cache.
    node_->set_blockhash_index(index);
    tx_service_->GetSolanaTxManager()->solana_block_tracker().GetLatestBlockhash(
        kChainId, SolanaBlockTracker::GetLatestBlockhashCallback(), false);
    Settle();
  }
  // RunUntilIdle does not wait for the node, which answers on another thread, so 30 rounds of 5 ms
  // give it at least 150 ms of real time. That suits checks that nothing happened. Where something
  // must happen, the tests wait with RunUntil, since this pause guarantees nothing on a slow
  // machine.
  void Settle() {
    for (int i = 0; i < 30; ++i) {
      task_environment_.RunUntilIdle();
      base::PlatformThread::Sleep(base::Milliseconds(5));
    }
  }
  // The reference's reading of a sent transaction.
  nlohmann::json Verify(const std::string& base64) {
    // The script gets a list of one transaction and answers with a list of one reading. Any other
    // shape becomes a JSON null, which the callers' comparisons do not accept.
    nlohmann::json reply = test::RunNodeReference(
        "solana_cross_check.mjs", {{"verify", nlohmann::json::array({base64})}});
    return reply.is_array() && reply.size() == 1 ? reply[0] : nlohmann::json();
  }

  // An IO main thread, because the RPC service talks to the node over real sockets. Declared first
  // so that it is destroyed last, after everything that posts tasks. No mock time is requested, so
  // delays are real ones and tests rewrite stored times instead of waiting.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::MainThreadType::IO};
  // Few key derivation rounds while the fixture lives, so restoring and unlocking the wallet do
  // not dominate each test.
  ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  base::Value::Dict fixture_;
  // Not touched by StopBrowser, so after a restart it has the same port and still knows the
  // statuses it was given.
  std::unique_ptr<SolanaNode> node_;
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<PrefService> prefs_;
  std::unique_ptr<PrefService> local_state_;
  std::unique_ptr<KeyringService> keyring_;
  std::unique_ptr<JsonRpcService> json_rpc_;
  std::unique_ptr<TxService> tx_service_;
  mojo::Remote<mojom::TxService> remote_;
  mojo::Remote<mojom::SolanaTxManagerProxy> solana_remote_;
  std::unique_ptr<test::RecordingTxObserver> observer_;
  // The wallet's account and the fixture's "payer". Set once in SetUp and still valid after a
  // restart, as it is a clone and belongs to no service.
  mojom::AccountIdPtr from_;
};

TEST_F(TxServiceSolanaTest, ASolTransferIsEstimatedSignedSentAndFinalized) {
  mojom::SolanaTxDataPtr data = SolTransfer(Fixture("holder"), 1000000);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->tx_type, mojom::TransactionType::kSolanaSystemTransfer);
  // No blockhash yet: one is valid only for a limited number of blocks, and the record may wait
  // long for approval.
  EXPECT_TRUE(data->recent_blockhash.empty());
  const std::string id = Add(std::move(data));
  // The notice comes over the observer's pipe and may trail the reply that gave the id, hence the
  // wait.
  ASSERT_TRUE(base::test::RunUntil([&] { return !observer_->added.empty(); }));
  ASSERT_EQ(observer_->added, std::vector<std::string>{id});

  // The fee of the message with the chain's blockhash; nothing is stored.
  TestFuture<uint64_t, SolanaProviderError, const std::string&> fee;
  solana_remote_->GetSolanaTxFeeEstimation(kChainId, id, fee.GetCallback());
  EXPECT_EQ(fee.Get<1>(), SolanaProviderError::kSuccess) << fee.Get<2>();
  EXPECT_EQ(fee.Get<0>(), 5000u);
  ASSERT_EQ(node_->fee_messages().size(), 1u);
  std::optional<std::vector<uint8_t>> fee_message = base::Base64Decode(node_->fee_messages()[0]);
  ASSERT_TRUE(fee_message);
  EXPECT_EQ(SolanaMessage::Deserialize(*fee_message)->recent_blockhash(), Blockhash(0));
  EXPECT_TRUE(Stored(id)->tx()->message().recent_blockhash().empty());

  // Approval within two seconds takes the blockhash the estimate brought.
  ASSERT_TRUE(Approve(id));
  EXPECT_EQ(node_->count("getLatestBlockhash"), 1);
  ASSERT_EQ(node_->distinct_sent().size(), 1u);
  const nlohmann::json read = Verify(node_->sent()[0]);
  ASSERT_TRUE(read.is_object() && !read.contains("error")) << read.dump();
  EXPECT_EQ(read["signers"], nlohmann::json::array({from_->address}));
  EXPECT_EQ(read["signed"], nlohmann::json::array({true}));
  EXPECT_EQ(read["blockhash"], Blockhash(0));
  // The data of a system transfer: 02000000 is instruction 2 as a little-endian 32-bit number, and
  // 40420f0000000000 is the amount in 64 bits, 0x0f4240 = 1000000 lamports, as asked for above.
  EXPECT_EQ(read["instructions"][0]["data"], "0200000040420f0000000000");
  mojom::TransactionInfoPtr info = Info(id);
  EXPECT_EQ(info->tx_status, TransactionStatus::kSubmitted);
  // The hash must be the first signature inside the bytes sent, so that later status requests ask
  // for the right transaction.
  EXPECT_EQ(info->tx_hash, EncodeBase58(std::span<const uint8_t>(
                               *base::Base64Decode(node_->sent()[0])).subspan(1, 64)));
  // The value the node gave along with blockhash 0. It is not counted from the node's height,
  // which would give 990 + 150 = 1140.
  EXPECT_EQ(Stored(id)->tx()->message().last_valid_block_height(), 1010u);
  EXPECT_TRUE(tx_service_->GetSolanaTxManager()->block_tracker().IsRunning(kChainId));

  // Approving again sends nothing.
  EXPECT_FALSE(Approve(id));
  EXPECT_EQ(node_->distinct_sent().size(), 1u);

  // "confirmed" keeps it waiting with the chain's status stored;
  // "finalized" confirms it.
  node_->set_status(info->tx_hash,
                    R"({"slot":72,"confirmations":3,"err":null,"confirmationStatus":"confirmed"})");
  NewBlockhash(1);
  // The slot is the sign that this status was stored. Waiting for the transaction status would not
  // do, since it is kSubmitted before and after.
  ASSERT_TRUE(base::test::RunUntil([&] { return Stored(id)->signature_status().slot == 72; }));
  EXPECT_EQ(Info(id)->tx_status, TransactionStatus::kSubmitted);
  EXPECT_EQ(Stored(id)->signature_status().confirmation_status, "confirmed");
  node_->set_status(info->tx_hash,
                    R"({"slot":80,"confirmations":null,"err":null,"confirmationStatus":"finalized"})");
  NewBlockhash(2);
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return Stored(id)->status() == TransactionStatus::kConfirmed; }));
  info = Info(id);
  EXPECT_EQ(info->tx_status, TransactionStatus::kConfirmed);
  EXPECT_NE(info->confirmed_time, base::TimeDelta());
  // The stored status changes first and the notice follows over the pipe, so the list may still
  // lack its last entry here.
  ASSERT_TRUE(base::test::RunUntil([&] {
    return !observer_->statuses.empty() &&
           observer_->statuses.back() == TransactionStatus::kConfirmed;
  }));
  // Observers heard every step: approved, submitted (and each status the
  // chain reported on the way), confirmed.
  ASSERT_GE(observer_->statuses.size(), 3u);
  EXPECT_EQ(observer_->statuses.front(), TransactionStatus::kApproved);
  EXPECT_EQ(observer_->statuses[1], TransactionStatus::kSubmitted);
  EXPECT_EQ(observer_->statuses.back(), TransactionStatus::kConfirmed);
}

// The stages share one wallet and node but use a record each, so the failure of one leaves the
// next unaffected. Their order matters where the node's settings carry over: sends work again
// before the later approvals, and the keyring is locked last.
TEST_F(TxServiceSolanaTest, FailuresEndAsFailuresAndFailedTransactionsRetry) {
  // A node error without a message is a failure, not a success.
  node_->fail_sends_with(R"({"code":-32002})");
  const std::string failed = Add(SolTransfer(Fixture("holder"), 5));
  SolanaProviderError error = SolanaProviderError::kSuccess;
  EXPECT_FALSE(Approve(failed, nullptr, &error));
  // The node's code arrives as the enum's numeric value even without a message, so -32002 can be
  // compared directly.
  EXPECT_EQ(static_cast<int>(error), -32002);
  mojom::TransactionInfoPtr info = Info(failed);
  EXPECT_EQ(info->tx_status, TransactionStatus::kError);
  EXPECT_TRUE(info->is_retriable);
  // Without this the approvals of `erring` and `lost` below would fail at the send and never reach
  // the status pass.
  node_->fail_sends_with(std::nullopt);

  // A retry is a new unapproved record; the failed one stays as it was.
  TestFuture<bool, const std::string&, const std::string&> retried;
  remote_->RetryTransaction(mojom::CoinType::kSol, kChainId, failed, retried.GetCallback());
  ASSERT_TRUE(retried.Get<0>()) << retried.Get<2>();
  EXPECT_NE(retried.Get<1>(), failed);
  EXPECT_EQ(Info(retried.Get<1>())->tx_status, TransactionStatus::kUnapproved);
  EXPECT_TRUE(Stored(retried.Get<1>())->tx()->message().recent_blockhash().empty());
  EXPECT_EQ(Info(failed)->tx_status, TransactionStatus::kError);
  // A confirmed or waiting one is not retried.
  TestFuture<bool, const std::string&, const std::string&> refused;
  // The record asked about here is the fresh retry itself, still unapproved.
  remote_->RetryTransaction(mojom::CoinType::kSol, kChainId, retried.Get<1>(),
                            refused.GetCallback());
  EXPECT_FALSE(refused.Get<0>());

  // A rejected transaction is never sent.
  const std::string rejected = Add(SolTransfer(Fixture("holder"), 6));
  TestFuture<bool> reject;
  remote_->RejectTransaction(mojom::CoinType::kSol, kChainId, rejected, reject.GetCallback());
  ASSERT_TRUE(reject.Get());
  const size_t sends = node_->distinct_sent().size();
  EXPECT_FALSE(Approve(rejected));
  EXPECT_EQ(node_->distinct_sent().size(), sends);

  // The chain's error fails it; an unknown signature past its last valid
  // block is dropped.
  const std::string erring = Add(SolTransfer(Fixture("holder"), 7));
  const std::string lost = Add(SolTransfer(Fixture("holder"), 8));
  ASSERT_TRUE(Approve(erring));
  ASSERT_TRUE(Approve(lost));
  // The level is only "confirmed", which for a successful transaction means further waiting. With
  // an "err" it is enough to end the record.
  node_->set_status(Info(erring)->tx_hash,
                    R"({"slot":5,"confirmations":null,"err":{"InstructionError":[0,"Custom"]},)"
                    R"("confirmationStatus":"confirmed"})");
  // Both were signed with blockhash 0, valid up to block 1010, so 1011 is the first height at
  // which `lost` counts as expired. `erring` has passed that height too, but the chain knows its
  // signature and its error decides.
  node_->set_block_height(1011);
  NewBlockhash(1);
  ASSERT_TRUE(base::test::RunUntil([&] {
    return Stored(erring)->status() == TransactionStatus::kError &&
           Stored(lost)->status() == TransactionStatus::kDropped;
  }));
  EXPECT_EQ(Info(erring)->tx_status, TransactionStatus::kError);
  EXPECT_EQ(Stored(erring)->signature_status().err, R"({"InstructionError":[0,"Custom"]})");
  EXPECT_EQ(Info(lost)->tx_status, TransactionStatus::kDropped);

  // A locked keyring signs nothing: the empty transaction is refused and
  // the record ends as an error.
  const std::string locked = Add(SolTransfer(Fixture("holder"), 9));
  // Locked after the record was added, so the failure comes from the signing during approval.
  keyring_->Lock();
  const size_t before = node_->distinct_sent().size();
  std::string message;
  EXPECT_FALSE(Approve(locked, &message, &error));
  // `error` still held -32002 from the first stage, so this value can only come from this
  // approval.
  EXPECT_EQ(error, SolanaProviderError::kInvalidParams);
  EXPECT_EQ(node_->distinct_sent().size(), before);
  EXPECT_EQ(Info(locked)->tx_status, TransactionStatus::kError);
}

// Each case gives the mint, the recipient's wallet and the token account that the reference
// derived for the pair. The transaction type tells whether the recipient's account must be
// created, and the number of instructions has to agree with it.
TEST_F(TxServiceSolanaTest, TokenTransfersCreateTheRecipientsAccountOnlyWhenMissing) {
  struct Case {
    const char* name;
    bool checked;
    std::string mint;
    std::string to;
    mojom::TransactionType type;
    std::string program;
    std::string to_account;
  } cases[] = {
      {"to a holder", false, Fixture("mint"), Fixture("holder"),
       mojom::TransactionType::kSolanaSplTokenTransfer, kSplTokenProgramId,
       Fixture("associated.holder_mint")},
      {"to a newcomer", false, Fixture("mint"), Fixture("newcomer"),
       mojom::TransactionType::kSolanaSplTokenTransferWithAccountCreation, kSplTokenProgramId,
       Fixture("associated.newcomer_mint")},
      {"checked, token-2022", true, Fixture("mint2022"), Fixture("holder"),
       mojom::TransactionType::kSolanaSplTokenTransfer, kSplToken2022ProgramId,
       Fixture("associated.holder_mint2022")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFuture<mojom::SolanaTxDataPtr, SolanaProviderError, const std::string&> made;
    if (c.checked) {
      // The checked form also carries the mint's decimals. At 6 decimals the amount of 25 base
      // units is 0.000025 tokens.
      solana_remote_->MakeTokenProgramTransferCheckedTxData(kChainId, c.mint, from_->address,
                                                            c.to, 25, 6, made.GetCallback());
    } else {
      solana_remote_->MakeTokenProgramTransferTxData(kChainId, c.mint, from_->address, c.to, 25,
                                                     made.GetCallback());
    }
    ASSERT_EQ(made.Get<1>(), SolanaProviderError::kSuccess) << made.Get<2>();
    mojom::SolanaTxDataPtr data = std::get<0>(made.Take());
    EXPECT_EQ(data->tx_type, c.type);
    EXPECT_EQ(data->amount, 25u);
    // The transfer is the last instruction in every case. Where the account has to be created,
    // that comes before it, since instructions run in order and the transfer needs the account.
    const mojom::SolanaInstructionPtr& transfer = data->instructions.back();
    EXPECT_EQ(transfer->program_id, c.program);
    // The associated accounts are those the reference derived.
    const size_t to_position = c.checked ? 2 : 1;
    // A plain token transfer lists source, destination, owner; the checked one puts the mint after
    // the source. The destination therefore moves from position 1 to 2, while the source stays at
    // 0. It is the associated account, not the recipient's wallet address.
    EXPECT_EQ(transfer->account_metas[to_position]->pubkey, c.to_account);
    EXPECT_EQ(transfer->account_metas[0]->pubkey,
              Fixture(c.checked ? "associated.payer_mint2022" : "associated.payer_mint"));
    EXPECT_EQ(data->instructions.size(),
              c.type == mojom::TransactionType::kSolanaSplTokenTransfer ? 1u : 2u);
    if (data->instructions.size() == 2) {
      EXPECT_EQ(data->instructions[0]->program_id, kSplAssociatedTokenAccountProgramId);
    }
    // Added, approved and sent like any other.
    const std::string id = Add(std::move(data));
    ASSERT_TRUE(Approve(id));
    const nlohmann::json read = Verify(node_->sent().back());
    EXPECT_EQ(read["signed"], nlohmann::json::array({true})) << read.dump();
  }

  // A sanctioned recipient is refused before anything else is looked at,
  // by the builders and by the service when data is added.
  BlockchainRegistry::GetInstance()->SetOfacAddresses({Fixture("newcomer")});
  TestFuture<mojom::SolanaTxDataPtr, SolanaProviderError, const std::string&> sanctioned;
  // The mint and the sender are empty, which alone would be refused. The message compared below
  // shows that the sanction check came before those.
  solana_remote_->MakeTokenProgramTransferCheckedTxData(kChainId, "", "", Fixture("newcomer"), 1,
                                                        6, sanctioned.GetCallback());
  EXPECT_EQ(sanctioned.Get<1>(), SolanaProviderError::kInvalidParams);
  EXPECT_EQ(sanctioned.Get<2>(), GetWalletErrorMessage(kTxSanctionedRecipientMessageId));
  TestFuture<mojom::SolanaTxDataPtr, SolanaProviderError, const std::string&> sol_sanctioned;
  solana_remote_->MakeSystemProgramTransferTxData(from_->address, Fixture("newcomer"), 1,
                                                  sol_sanctioned.GetCallback());
  EXPECT_EQ(sol_sanctioned.Get<1>(), SolanaProviderError::kInvalidParams);
  // The registry is one instance for the whole process. If the list stayed, transfers to the
  // newcomer in other tests would be refused.
  BlockchainRegistry::GetInstance()->SetOfacAddresses({});

  TestFuture<mojom::SolanaTxDataPtr, SolanaProviderError, const std::string&> empty_mint;
  solana_remote_->MakeTokenProgramTransferCheckedTxData(kChainId, "", from_->address,
                                                        Fixture("holder"), 1, 6,
                                                        empty_mint.GetCallback());
  EXPECT_EQ(empty_mint.Get<1>(), SolanaProviderError::kInvalidParams);
  // A mint the chain does not know has no token program.
  TestFuture<mojom::SolanaTxDataPtr, SolanaProviderError, const std::string&> unknown_mint;
  solana_remote_->MakeTokenProgramTransferCheckedTxData(kChainId, Fixture("newcomer"),
                                                        from_->address, Fixture("holder"), 1, 6,
                                                        unknown_mint.GetCallback());
  EXPECT_FALSE(unknown_mint.Get<0>());
}

// The first transfer is there for its wire text, a complete signed transaction that then goes in
// as a page's. The hardware part uses a separate record and checks that the signed message
// survives a change of blockhash on the chain.
TEST_F(TxServiceSolanaTest, EncodedAndHardwareSignedTransactions) {
  // A page's complete transaction, with its send options.
  const std::string id = Add(SolTransfer(Fixture("holder"), 11));
  ASSERT_TRUE(Approve(id));
  const std::string wire = node_->sent().back();
  // The unset third option leaves no member in the request, as the exact object searched for below
  // shows.
  auto options = mojom::SolanaSendTransactionOptions::New(mojom::OptionalMaxRetries::New(3),
                                                          "finalized", nullptr);
  TestFuture<mojom::SolanaTxDataPtr, SolanaProviderError, const std::string&> encoded;
  solana_remote_->MakeTxDataFromBase64EncodedTransaction(
      wire, mojom::TransactionType::kSolanaDappSignAndSendTransaction, std::move(options),
      encoded.GetCallback());
  ASSERT_EQ(encoded.Get<1>(), SolanaProviderError::kSuccess);
  EXPECT_EQ(encoded.Get<0>()->recent_blockhash, Blockhash(0));
  ASSERT_TRUE(encoded.Get<0>()->send_options);
  EXPECT_EQ(encoded.Get<0>()->send_options->max_retries->max_retries, 3u);
  // Added and approved, it keeps the page's blockhash, valid for 150 blocks
  // from the chain's height, and is sent with the page's options.
  node_->set_block_height(995);
  const std::string page_tx = Add(encoded.Get<0>().Clone());
  ASSERT_TRUE(Approve(page_tx));
  EXPECT_EQ(Stored(page_tx)->tx()->message().recent_blockhash(), Blockhash(0));
  // 995 + 150 = 1145. The wire text carries a blockhash but no last valid height, so this has to
  // be counted from the chain's present height and is not the fixture's 1010.
  EXPECT_EQ(Stored(page_tx)->tx()->message().last_valid_block_height(), 1145u);
  const std::string body = node_->send_bodies().back();
  // The whole object is compared as text. That works because base::Value dictionaries are written
  // with their keys sorted.
  EXPECT_NE(body.find(R"({"encoding":"base64","maxRetries":3,"preflightCommitment":"finalized"})"),
            std::string::npos)
      << body;
  // An empty text, and 1233 bytes, one more than the 1232 that a Solana transaction may take up in
  // a packet.
  for (const std::string& bad : {std::string(), base::Base64Encode(std::vector<uint8_t>(1233))}) {
    TestFuture<mojom::SolanaTxDataPtr, SolanaProviderError, const std::string&> refused;
    solana_remote_->MakeTxDataFromBase64EncodedTransaction(
        bad, mojom::TransactionType::kOther, nullptr, refused.GetCallback());
    EXPECT_EQ(refused.Get<1>(), SolanaProviderError::kInternalError);
  }

  // A hardware device signs the message it is given; that blockhash is the
  // one sent.
  const std::string hardware = Add(SolTransfer(Fixture("newcomer"), 12));
  TestFuture<mojom::MessageToSignUnionPtr> to_sign;
  remote_->GetTransactionMessageToSign(mojom::CoinType::kSol, kChainId, hardware,
                                       to_sign.GetCallback());
  ASSERT_TRUE(to_sign.Get() && to_sign.Get()->is_message_bytes());
  const std::vector<uint8_t> message = to_sign.Get()->get_message_bytes();
  // The chain moves on between handing out the message and receiving the signature, as it does
  // while someone confirms on a device. Had the service put in blockhash 2 afterwards, the
  // signature would no longer match the message.
  node_->set_blockhash_index(2);
  // The keyring plays the device: it signs the raw message bytes, and the service is given only
  // the signature.
  const std::vector<uint8_t> device = keyring_->SignMessageBySolanaKeyring(*from_, message);
  TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> short_signature;
  // An Ed25519 signature has 64 bytes, so 63 must be refused. The refusal must also leave the
  // record usable, because the next call processes the same one.
  solana_remote_->ProcessSolanaHardwareSignature(kChainId, hardware,
                                                 std::vector<uint8_t>(63, 1),
                                                 short_signature.GetCallback());
  EXPECT_FALSE(short_signature.Get<0>());
  TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> processed;
  solana_remote_->ProcessSolanaHardwareSignature(kChainId, hardware, device,
                                                 processed.GetCallback());
  ASSERT_TRUE(processed.Get<0>()) << processed.Get<2>();
  const nlohmann::json read = Verify(node_->sent().back());
  EXPECT_EQ(read["signed"], nlohmann::json::array({true})) << read.dump();
  EXPECT_EQ(read["blockhash"], Blockhash(0));
  EXPECT_EQ(Info(hardware)->tx_status, TransactionStatus::kSubmitted);
}

// What a status pass does with what the chain reports, and with time.
TEST_F(TxServiceSolanaTest, StatusPassesDropRebroadcastAndIgnoreMismatchedReplies) {
  // Makes a record look submitted `by` ago by rewriting its stored time, so no test has to wait
  // for minutes. A negative value puts the time in the future. The ASSERT ends only this lambda,
  // not the test.
  auto age = [&](const std::string& id, base::TimeDelta by) {
    std::unique_ptr<SolanaTxMeta> meta = Stored(id);
    meta->set_submitted_time(base::Time::Now() - by);
    ASSERT_TRUE(tx_service_->GetSolanaTxManager()->tx_state_manager().AddOrUpdateTx(*meta));
  };
  const std::string fresh = Add(SolTransfer(Fixture("holder"), 21));
  const std::string waiting = Add(SolTransfer(Fixture("holder"), 22));
  const std::string old = Add(SolTransfer(Fixture("holder"), 23));
  for (const std::string& id : {fresh, waiting, old}) ASSERT_TRUE(Approve(id));
  // Lets work still running from the approvals finish before the submission times are rewritten.
  Settle();
  age(waiting, base::Seconds(3));
  // Submitted "in a minute": never two seconds old during this test.
  age(fresh, -base::Minutes(1));
  age(old, base::Minutes(30));
  // `old` is reported as finalized, yet it must end as dropped below. That shows that its age is
  // considered before the chain's answer.
  node_->set_status(Info(old)->tx_hash,
                    R"({"slot":3,"confirmations":null,"err":null,"confirmationStatus":"finalized"})");

  // A reply that does not match the question changes nothing.
  node_->answer_one_status_too_many(true);
  // Taken after the three approvals and compared with sent(), not distinct_sent(), because repeats
  // are what is being counted here.
  size_t sends = node_->sent().size();
  NewBlockhash(1);
  EXPECT_EQ(Info(old)->tx_status, TransactionStatus::kSubmitted);
  EXPECT_EQ(node_->sent().size(), sends);

  // Unknown to the chain: sent again after two seconds, not before; thirty
  // minutes after submission it is dropped, whatever the chain says.
  node_->answer_one_status_too_many(false);
  sends = node_->sent().size();
  // Index 2, since another poll of blockhash 1 would be no change and start no status pass.
  NewBlockhash(2);
  ASSERT_TRUE(base::test::RunUntil([&] {
    return Stored(old)->status() == TransactionStatus::kDropped &&
           node_->sent().size() == sends + 1;
  }));
  EXPECT_EQ(Info(old)->tx_status, TransactionStatus::kDropped);
  EXPECT_EQ(Info(fresh)->tx_status, TransactionStatus::kSubmitted);
  EXPECT_EQ(Info(waiting)->tx_status, TransactionStatus::kSubmitted);
  // Only the one waiting for three seconds was sent again, as it was signed.
  ASSERT_EQ(node_->sent().size(), sends + 1);
  // The same bytes with the same signature. Signing again with a new blockhash would make a second
  // transaction that could be executed beside the first.
  EXPECT_EQ(node_->sent().back(), Stored(waiting)->tx()->wired_tx());
}

// A compressed NFT's transfer: the proof from the NFT data source, the tree
// read from its account on mainnet, the one who asks as fee payer.
TEST_F(TxServiceSolanaTest, CompressedNftTransfersAreBuiltFromTheProofAndTheTree) {
  // The requests below name kChainId, but the tree's account is read from this chain, so it has to
  // be known too. The node answers for both.
  ASSERT_TRUE(test::AddTestChain(*json_rpc_, SolanaTxManager::kCompressedNftChainId,
                                 "Solana mainnet on loopback", node_->url(), "SOL", 9,
                                 mojom::CoinType::kSol));

  // A tree of depth 14 and buffer 64 with a canopy of depth 3.
  std::vector<uint8_t> tree(31800 + 448, 0);
  tree[0] = 1;
  // Little-endian 32-bit numbers: the buffer size at offset 2 and the depth at offset 6. Their
  // upper bytes are 0 already. The 32 bytes from offset 10 reappear below as the transfer's first
  // account.
  tree[2] = 64;
  tree[6] = 14;
  std::fill(tree.begin() + 10, tree.begin() + 42, 0x22);
  // Must not be among the fixture's accounts, since the node would answer from those and not with
  // this tree.
  const std::string tree_address = Fixture("associated.payer_mint2022");
  base::Value::Dict account;
  // Account data travels as a pair of the encoded text and the name of its encoding.
  base::Value::List data;
  data.Append(base::Base64Encode(tree));
  data.Append("base64");
  account.Set("data", std::move(data));
  account.Set("executable", false);
  account.Set("lamports", 1);
  account.Set("owner", "cmtDvXumGCrqC1Age74AVPhSRVXJMd8PJS91L8KbNCK");
  account.Set("rentEpoch", 0);
  node_->set_account(tree_address, std::move(account));

  CompressedNftProof proof;
  // Blockhashes serve as the hashes because they are 32 bytes in Base58. The node executes no
  // program, so nothing checks the proof against the root.
  proof.root = Blockhash(0);
  proof.data_hash = Blockhash(1);
  proof.creator_hash = Blockhash(2);
  proof.owner = Fixture("holder");
  // The asking account is the delegate and not the owner, so the transfer is accepted through the
  // delegate alone.
  proof.delegate = from_->address;
  proof.merkle_tree = tree_address;
  proof.leaf_index = 9;
  proof.canopy_depth = 3;
  // One node for each of the tree's 14 levels. The service has to shorten this by the canopy.
  for (int i = 0; i < 14; ++i) proof.proof.push_back(Fixture("newcomer"));
  // The profile's NFT data service answers the proof, as the service would.
  net::test_server::EmbeddedTestServer nft_data;
  // The proof is bound by value, so the server's threads read their own copy and not the test's
  // local. Only the one path has an answer; any other token gets a 404.
  nft_data.RegisterRequestHandler(base::BindRepeating(
      [](const CompressedNftProof& proof, const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        if (request.GetURL().path() != "/api/v0/nfts/proof/solana/the-token") {
          response->set_code(404);
          return response;
        }
        base::Value::List path;
        for (const std::string& node : proof.proof) path.Append(node);
        base::Value::Dict body;
        body.Set("root", proof.root);
        body.Set("data_hash", proof.data_hash);
        body.Set("creator_hash", proof.creator_hash);
        body.Set("owner", proof.owner);
        body.Set("delegate", proof.delegate);
        body.Set("merkle_tree", proof.merkle_tree);
        body.Set("leaf_index", static_cast<int>(proof.leaf_index));
        body.Set("canopy_depth", static_cast<int>(proof.canopy_depth));
        body.Set("proof", std::move(path));
        response->set_content(*base::WriteJson(body));
        response->set_content_type("application/json");
        return response;
      },
      proof));
  ASSERT_TRUE(nft_data.Start());
  ASSERT_TRUE(json_rpc_->simple_hash_client());
  // Possible only after the start, when the port is known.
  json_rpc_->simple_hash_client()->SetBaseUrlForTesting(nft_data.GetURL("/"));

  // The delegate asks: the delegate pays and signs.
  TestFuture<mojom::SolanaTxDataPtr, SolanaProviderError, const std::string&> made;
  solana_remote_->MakeBubbleGumProgramTransferTxData(kChainId, "the-token", from_->address,
                                                     Fixture("newcomer"), made.GetCallback());
  ASSERT_EQ(made.Get<1>(), SolanaProviderError::kSuccess) << made.Get<2>();
  mojom::SolanaTxDataPtr data_record = std::get<0>(made.Take());
  EXPECT_EQ(data_record->tx_type, mojom::TransactionType::kSolanaType15);
  EXPECT_EQ(data_record->fee_payer, from_->address);
  ASSERT_EQ(data_record->instructions.size(), 1u);
  // 8 fixed accounts and the shortened proof: 14 levels less the 3 in the canopy leave 11, so 19
  // in all.
  EXPECT_EQ(data_record->instructions[0]->account_metas.size(), 8u + 11u);
  EXPECT_EQ(data_record->instructions[0]->account_metas[0]->pubkey,
            EncodeBase58(std::vector<uint8_t>(32, 0x22)));
  // It signs and sends like any other.
  ASSERT_TRUE(Approve(Add(std::move(data_record))));
  EXPECT_EQ(Verify(node_->sent().back())["signed"], nlohmann::json::array({true}));

  // Someone who is neither owner nor delegate; a token without a proof.
  TestFuture<mojom::SolanaTxDataPtr, SolanaProviderError, const std::string&> stranger;
  solana_remote_->MakeBubbleGumProgramTransferTxData(kChainId, "the-token", Fixture("newcomer"),
                                                     Fixture("holder"), stranger.GetCallback());
  EXPECT_EQ(stranger.Get<1>(), SolanaProviderError::kInvalidParams);
  TestFuture<mojom::SolanaTxDataPtr, SolanaProviderError, const std::string&> unknown;
  solana_remote_->MakeBubbleGumProgramTransferTxData(kChainId, "other", from_->address,
                                                     Fixture("holder"), unknown.GetCallback());
  // The 404 surfaces as an internal error, unlike the stranger's request, where a proof was found
  // but the asker has no right to the token.
  EXPECT_EQ(unknown.Get<1>(), SolanaProviderError::kInternalError);
}

// A page's sign-and-send request: its own message, blockhash and another
// signer's signature. The wallet signs the page's bytes as they are, fills
// the page's signature into its slot, keeps the blockhash, and shows the
// message those bytes hold, not the record's copy of it.
TEST_F(TxServiceSolanaTest, APagesPartlySignedTransactionIsCompletedAndSent) {
  // A second account of the same wallet plays the page's other signer, so its signature can be
  // made here. The service gets no signature for the first account and has to add that itself.
  mojom::AccountInfoPtr cosigner = keyring_->AddAccountSync(mojom::KeyringId::kSolana, "Second");
  ASSERT_TRUE(cosigner);
  // The second transfer moves funds from the cosigner, which makes it a required signer. The fee
  // payer always comes first, so the signature slots are the wallet's and then the cosigner's.
  std::optional<SolanaMessage> message = SolanaMessage::BuildLegacy(
      Blockhash(1), 0, from_->address,
      {*MakeSystemTransferInstruction(from_->address, Fixture("holder"), 31),
       *MakeSystemTransferInstruction(cosigner->address, Fixture("holder"), 32)});
  ASSERT_TRUE(message);
  // These exact bytes are what the cosigner signs and what must be sent in the end. Any difference
  // would invalidate that signature.
  const std::vector<uint8_t> bytes = *message->Serialize(nullptr);
  const std::vector<uint8_t> page_signature =
      keyring_->SignMessageBySolanaKeyring(*cosigner->account_id, bytes);
  ASSERT_EQ(page_signature.size(), 64u);

  mojom::SolanaTxDataPtr data = SolanaTransaction(*message).ToSolanaTxData();
  data->tx_type = mojom::TransactionType::kSolanaDappSignAndSendTransaction;
  std::vector<mojom::SolanaSignaturePtr> signatures;
  signatures.push_back(mojom::SolanaSignature::New(page_signature, cosigner->address));
  data->sign_tx_param =
      mojom::SolanaSignTransactionParam::New(EncodeBase58(bytes), std::move(signatures));
  // The record beside the bytes claims another transfer.
  data->instructions.pop_back();
  data->to_wallet_address = Fixture("newcomer");

  TestFuture<bool, const std::string&, const std::string&> added;
  tx_service_->AddUnapprovedTransactionFromOrigin(
      mojom::TxDataUnion::NewSolanaTxData(std::move(data)), kChainId, from_.Clone(),
      url::Origin::Create(GURL("https://dapp.test")), added.GetCallback());
  ASSERT_TRUE(added.Get<0>()) << added.Get<2>();
  mojom::TransactionInfoPtr info = Info(added.Get<1>());
  ASSERT_TRUE(info->origin_info);
  EXPECT_EQ(info->origin_info->origin_spec, "https://dapp.test");
  EXPECT_EQ(info->tx_data_union->get_solana_tx_data()->instructions.size(), 2u);

  ASSERT_TRUE(Approve(added.Get<1>()));
  const nlohmann::json read = Verify(node_->sent().back());
  EXPECT_EQ(read["signers"], nlohmann::json::array({from_->address, cosigner->address}));
  EXPECT_EQ(read["signed"], nlohmann::json::array({true, true})) << read.dump();
  EXPECT_EQ(read["blockhash"], Blockhash(1));
  const std::vector<uint8_t> wire = *base::Base64Decode(node_->sent().back());
  // The message starts after the count byte and two signatures, at offset 1 + 2 * 64 = 129.
  // Comparing to the end shows that nothing was changed or appended.
  EXPECT_EQ(std::vector<uint8_t>(wire.begin() + 1 + 2 * 64, wire.end()), bytes);
}

// Keeps each notice, repeats included, so that its length tells how often the tracker reported.
class CountingBlockhashObserver : public SolanaBlockTracker::Observer {
 public:
  void OnBlockhashChanged(const std::string& chain_id) override { changed.push_back(chain_id); }
  std::vector<std::string> changed;
};

// The blockhash tracker asks the chain only when it must, and tells its
// observers only of a different blockhash.
TEST_F(TxServiceSolanaTest, TheBlockhashTrackerCachesAndReportsOnlyChanges) {
  // A tracker apart from the service's own. No transaction is waiting in this test, so the node's
  // count of "getLatestBlockhash" covers only this one.
  SolanaBlockTracker tracker(json_rpc_.get());
  CountingBlockhashObserver observer;
  tracker.AddObserver(&observer);
  tracker.AddObserver(&observer);  // once is enough
  // Returns the blockhash with its last valid height. The pair holds copies, since the future's
  // values end with the lambda.
  auto ask = [&](bool cached) {
    TestFuture<const std::string&, uint64_t, SolanaProviderError, const std::string&> reply;
    tracker.GetLatestBlockhash(kChainId, reply.GetCallback(), cached);
    EXPECT_EQ(reply.Get<2>(), SolanaProviderError::kSuccess);
    return std::make_pair(reply.Get<0>(), reply.Get<1>());
  };
  // Nothing is cached at first, so even a request that accepts the cache goes to the node. The
  // second is answered from what the first brought.
  EXPECT_EQ(ask(true), std::make_pair(Blockhash(0), uint64_t{1010}));
  EXPECT_EQ(ask(true), std::make_pair(Blockhash(0), uint64_t{1010}));
  EXPECT_EQ(node_->count("getLatestBlockhash"), 1);
  // A poll of the same blockhash tells nobody; a new one tells each once.
  EXPECT_EQ(ask(false).first, Blockhash(0));
  EXPECT_EQ(node_->count("getLatestBlockhash"), 2);
  // The first fetch counted as a change from nothing. One entry also shows that adding the
  // observer twice did not double the notice.
  EXPECT_EQ(observer.changed, std::vector<std::string>{kChainId});
  node_->set_blockhash_index(1);
  EXPECT_EQ(ask(false).first, Blockhash(1));
  EXPECT_EQ(observer.changed, (std::vector<std::string>{kChainId, kChainId}));
  // A chain the wallet cannot reach answers its error and changes nothing.
  TestFuture<const std::string&, uint64_t, SolanaProviderError, const std::string&> failed;
  tracker.GetLatestBlockhash("0x999", failed.GetCallback(), true);
  EXPECT_NE(failed.Get<2>(), SolanaProviderError::kSuccess);
  EXPECT_EQ(observer.changed.size(), 2u);
  // The first poll comes one interval after the start, not at once.
  tracker.Start(kChainId, base::Minutes(5));
  Settle();
  // The three requests are the first one and the two that bypassed the cache. The unknown chain
  // never reached the node, and the five-minute timer has not fired.
  EXPECT_EQ(node_->count("getLatestBlockhash"), 3);
  EXPECT_TRUE(tracker.IsRunning(kChainId));
  tracker.Stop(kChainId);
  EXPECT_FALSE(tracker.IsRunning(kChainId));
  // The observer is declared after the tracker and destroyed before it, so it has to be taken off
  // the list first.
  tracker.RemoveObserver(&observer);
}

// The browser restarts while a transaction waits: after the keyring is
// unlocked the stored record is followed again until the chain finalizes it.
TEST_F(TxServiceSolanaTest, ASubmittedTransactionResumesTrackingAfterARestart) {
  const std::string id = Add(SolTransfer(Fixture("holder"), 13));
  ASSERT_TRUE(Approve(id));
  // Kept from before the restart, so the status given to the node later belongs to the original
  // send.
  const std::string signature = Info(id)->tx_hash;
  StopBrowser();
  StartBrowser();
  EXPECT_EQ(Info(id)->tx_status, TransactionStatus::kSubmitted);
  // The record is back from storage but the keyring is still locked, and until it is unlocked
  // nothing polls the chain.
  EXPECT_FALSE(tx_service_->GetSolanaTxManager()->block_tracker().IsRunning(kChainId));
  TestFuture<bool> unlocked;
  keyring_->Unlock(kPassword, unlocked.GetCallback());
  ASSERT_TRUE(unlocked.Get());
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return tx_service_->GetSolanaTxManager()->block_tracker().IsRunning(kChainId); }));
  node_->set_status(signature,
                    R"({"slot":90,"confirmations":null,"err":null,"confirmationStatus":"finalized"})");
  NewBlockhash(1);
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return Stored(id)->status() == TransactionStatus::kConfirmed; }));
  EXPECT_EQ(Info(id)->tx_status, TransactionStatus::kConfirmed);
}

}  // namespace
}  // namespace talvex_wallet
