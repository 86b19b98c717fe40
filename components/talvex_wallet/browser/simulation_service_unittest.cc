// The simulation service over its interface against a loopback scanning
// proxy (answering with the committed replies of test/data/simulation, or
// hostile ones) and a loopback Solana node (the latest blockhash, read by a
// real JsonRpcService). What the service sends is checked with outside
// libraries: the unsigned Solana transactions with @solana/web3.js, the
// ERC-20 call data with ethers (test/js/scan_fixture.mjs).
#include "components/talvex_wallet/browser/simulation_service.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/synchronization/lock.h"
#include "base/test/required_tool.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/test/test_future.h"
#include "components/talvex_wallet/browser/eth_call_data_builder.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/simulation_request_helper.h"
#include "components/talvex_wallet/browser/solana_instruction_builder.h"
#include "components/talvex_wallet/browser/solana_message.h"
#include "components/talvex_wallet/browser/tx_service_test_utils.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/features.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/uint256.h"
#include "components/talvex_wallet/test/node_reference.h"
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
using EvmScanFuture =
    TestFuture<mojom::BlowfishEVMSimulationResultsPtr, const std::string&, const std::string&>;
using SolanaScanFuture =
    TestFuture<mojom::BlowfishSolanaSimulationResultsPtr, const std::string&, const std::string&>;

// Mixed case on purpose of the comparison below: the posted body must repeat the address letter
// for letter.
constexpr char kEvmAccount[] = "0xd8dA6BF26964aF9D7eEd9e03E53415D37aA96045";
constexpr char kSolanaAccount[] = "8eekKfUAGSJbq3CdA2TmHb8tKuyzd5gtEas3MYAZXzrT";
constexpr char kSolanaRecipient[] = "EPjFWdd5AufqSSqeM2qN1xzybapC8G4wEGGkZwyTDt1v";
// Used as a transfer's source while kSolanaAccount pays the fee, which makes a transaction with
// two required signers.
constexpr char kSolanaSecondSigner[] = "8SWHBjPbKRxWDPfkp6QDRwHxt7pyhGBSA6yZgXXsSPw5";
// This blockhash comes with a transaction and the next one comes from the loopback node. They
// differ, so a test can tell a kept blockhash from a filled one.
constexpr char kOwnBlockhash[] = "EkSnNWid2cvwEVnVx9aBqawnmiCNiDgp3gUdkDPTKN1N";
constexpr char kNodeBlockhash[] = "9sHcv6xwn9YkB8nxTUGKDwPwNnmqVp5oAXxU8Fdkm4J6";
// The chain whose node the fixture replaces with the loopback server, and the default chain of
// SignAll.
constexpr char kDevnet[] = "0x67";

// A file that cannot be read marks the test as failed but does not stop it; the caller then goes
// on with whatever text was read.
std::string ReplyFile(const std::string& name) {
  std::string text;
  EXPECT_TRUE(base::ReadFileToString(base::FilePath(base::test::SourceRoot())
                                         .AppendASCII("components/talvex_wallet/test/data/simulation")
                                         .AppendASCII(name),
                                     &text));
  return text;
}

// A loopback server: the scanning proxy under "/<network>/v0/...", and a
// Solana node under "/solana-rpc" (only the latest blockhash).
class LoopbackPeers {
 public:
  // The handler has to be registered before Start, as the server does not accept new handlers
  // while running. Unretained holds because the destructor joins the server's threads before the
  // object goes away.
  LoopbackPeers() {
    server_.RegisterRequestHandler(base::BindRepeating(&LoopbackPeers::Handle, base::Unretained(this)));
  }
  // The handler reads the state declared after the server: its threads end first.
  ~LoopbackPeers() { server_.ShutdownAndWaitUntilComplete(); }
  bool Start() { return server_.Start(); }
  // The spec ends in "/", and the scan paths begin with one. Cutting the last character keeps a
  // double slash out of the request URL.
  std::string base_url() const {
    const std::string spec = server_.base_url().spec();
    return spec.substr(0, spec.size() - 1);
  }
  // Usable only after Start, when the port is known.
  GURL solana_rpc() const { return server_.GetURL("/solana-rpc"); }

  // Stays in force for all later scans until it is set again, so one call serves a whole loop of
  // cases.
  void SetScanReply(int status, std::string body) {
    base::AutoLock hold(lock_);
    scan_status_ = status;
    scan_body_ = std::move(body);
  }
  void FailBlockhash(bool fail) {
    base::AutoLock hold(lock_);
    fail_blockhash_ = fail;
  }
  // Returns a copy taken under the lock, so the caller can look through it while the server's
  // thread goes on appending.
  std::vector<net::test_server::HttpRequest> scans() {
    base::AutoLock hold(lock_);
    return scans_;
  }
  int blockhash_requests() {
    base::AutoLock hold(lock_);
    return blockhash_requests_;
  }

 private:
  // Runs on the server's thread, while the setters and getters run on the test's. The lock is held
  // for the whole answer, so status and body come from the same SetScanReply call.
  std::unique_ptr<net::test_server::HttpResponse> Handle(const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    base::AutoLock hold(lock_);
    // Any path other than this one is recorded as a scan. An empty scans() therefore also rules
    // out a request to a mistyped or unexpected path.
    if (request.GetURL().path() == "/solana-rpc") {
      ++blockhash_requests_;
      response->set_content_type("application/json");
      // Both answers go out with HTTP status 200; the failure is visible only as a JSON-RPC error
      // object in the body, which the real JsonRpcService has to recognise.
      response->set_content(
          fail_blockhash_
              ? R"({"jsonrpc":"2.0","id":1,"error":{"code":-32005,"message":"node is behind"}})"
              : std::string(R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":7},)"
                            R"("value":{"blockhash":")") +
                    kNodeBlockhash + R"(","lastValidBlockHeight":3090}}})");
      return response;
    }
    // Recorded before the reply is handed back, so once a scan's future is ready its request is
    // already in the list.
    scans_.push_back(request);
    response->set_code(static_cast<net::HttpStatusCode>(scan_status_));
    response->set_content_type("application/json");
    response->set_content(scan_body_);
    return response;
  }

  net::test_server::EmbeddedTestServer server_;
  // Guards the fields declared below it, which the test's thread and the server's thread share.
  base::Lock lock_;
  int scan_status_ = 200;
  std::string scan_body_;
  bool fail_blockhash_ = false;
  std::vector<net::test_server::HttpRequest> scans_;
  int blockhash_requests_ = 0;
};

// An unsent transaction from kEvmAccount to a fixed contract with no value. Leaving `origin` out
// models a transaction without origin information, for which the body is expected to name
// kDefaultScanOrigin.
mojom::TransactionInfoPtr EvmTransaction(const std::string& chain_id,
                                         std::vector<uint8_t> data,
                                         mojom::OriginInfoPtr origin = nullptr) {
  auto tx = mojom::TransactionInfo::New();
  tx->from_address = kEvmAccount;
  tx->from_account_id = mojom::AccountId::New();
  tx->chain_id = chain_id;
  tx->origin_info = std::move(origin);
  auto tx_data = mojom::TxData::New();
  // Repeated literally in the expected bodies of the tests below; change them together.
  tx_data->to = "0x6b175474e89094c44da98b954eedeac495271d0f";
  tx_data->value = "0x0";
  tx_data->data = std::move(data);
  tx->tx_data_union = mojom::TxDataUnion::NewEthTxData(std::move(tx_data));
  return tx;
}

// A legacy transfer of `lamports` from `from`, paid by `fee_payer`.
mojom::TxDataUnionPtr SolanaTransfer(const std::string& fee_payer,
                                     const std::string& from,
                                     uint64_t lamports,
                                     const std::string& blockhash) {
  // The source of a system transfer must sign. With `from` equal to `fee_payer` the message has
  // one signer, otherwise two.
  std::optional<SolanaInstruction> transfer =
      MakeSystemTransferInstruction(from, kSolanaRecipient, lamports);
  EXPECT_TRUE(transfer);
  // An empty `blockhash` is accepted here. This is how the tests make a transaction that needs the
  // service to fetch one.
  std::optional<SolanaMessage> message =
      SolanaMessage::BuildLegacy(blockhash, 0, fee_payer, {*transfer});
  EXPECT_TRUE(message);
  return mojom::TxDataUnion::NewSolanaTxData(message->ToSolanaTxData());
}

// Wraps the transactions in the sign-all variant for devnet, from a web page's origin. Tests that
// need a wrong chain overwrite chain_id on the returned request.
mojom::SolanaTransactionRequestUnionPtr SignAll(std::vector<mojom::TxDataUnionPtr> data) {
  auto request = mojom::SignAllTransactionsRequest::New();
  request->origin_info = mojom::OriginInfo::New("https://dapp.test", "dapp.test");
  request->from_account_id = mojom::AccountId::New();
  request->from_address = kSolanaAccount;
  request->tx_datas = std::move(data);
  request->chain_id = kDevnet;
  return mojom::SolanaTransactionRequestUnion::NewSignAllTransactionsRequest(std::move(request));
}

// Builds the real chain from a mojo pipe through the service and JsonRpcService to the loopback
// peers, so the tests see actual HTTP requests and replies.
class SimulationServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    // On for every test of the fixture; the support test puts a second list on top to switch it
    // off.
    features_.InitAndEnableFeature(features::kZelkoWalletTransactionSimulationsFeature);
    // Comes before anything that asks for a URL, because the server's port is not known until it
    // runs.
    ASSERT_TRUE(peers_.Start());
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    prefs_ = test::OpenWalletTestPrefs(temp_dir_.GetPath(), "Preferences", true);
    local_state_ = test::OpenWalletTestPrefs(temp_dir_.GetPath(), "Local State", false);
    // A real service with a network loader of its own, so the blockhash fetch is parsed as it
    // would be outside the tests.
    json_rpc_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                 prefs_.get(), local_state_.get());
    // Devnet's node is the loopback one.
    ASSERT_TRUE(test::AddTestChain(*json_rpc_, kDevnet, "Solana loopback", peers_.solana_rpc(),
                                   "SOL", 9, mojom::CoinType::kSol));
    service_ = std::make_unique<SimulationService>(network::NetworkURLLoaderFactory::Create(),
                                                   json_rpc_.get());
    // Replaces the base URL set by the constructor before a test can send a scan, so the scans go
    // to the loopback server.
    service_->SetScanBaseUrlForTesting(peers_.base_url());
    service_->Bind(remote_.BindNewPipeAndPassReceiver());
  }
  // The service holds a raw pointer to the JsonRpcService and so has to go first. The final run
  // lets tasks that were already posted finish while the environment exists.
  void TearDown() override {
    remote_.reset();
    service_.reset();
    json_rpc_.reset();
    task_environment_.RunUntilIdle();
  }

  // Gives "" when nothing was posted, which then fails the caller's JSON parse instead of reading
  // past the end of an empty list.
  std::string LastScanBody() {
    auto scans = peers_.scans();
    return scans.empty() ? std::string() : scans.back().content;
  }

  // Declared first and so destroyed last: the services, the remote and the server below depend on
  // its message loop or threads.
  base::test::TaskEnvironment task_environment_;
  base::test::ScopedFeatureList features_;
  LoopbackPeers peers_;
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<PrefService> prefs_;
  std::unique_ptr<PrefService> local_state_;
  std::unique_ptr<JsonRpcService> json_rpc_;
  std::unique_ptr<SimulationService> service_;
  mojo::Remote<mojom::SimulationService> remote_;
};

// Checks the support answers against a table, then repeats the questions and both scans with the
// feature off.
TEST_F(SimulationServiceTest, SupportFollowsTheNetworkTableItsCoinAndTheFeature) {
  using mojom::CoinType;
  // Expected answers for one pair of chain and coin; `transactions` and `messages` belong to the
  // two support methods in that order.
  struct Case {
    const char* chain_id;
    CoinType coin;
    bool transactions;
    bool messages;
  } cases[] = {
      {"0x1", CoinType::kEth, true, true},      {"0x5", CoinType::kEth, true, true},
      {"0x89", CoinType::kEth, true, true},     {"0x38", CoinType::kEth, true, true},
      {"0xa4b1", CoinType::kEth, true, true},   {"0x2105", CoinType::kEth, true, false},
      {"0x65", CoinType::kSol, true, false},    {"0x66", CoinType::kSol, true, false},
      {"0x67", CoinType::kSol, true, false},
      // A chain counts only with its own coin, and as an exact text.
      {"0x1", CoinType::kSol, false, false},    {"0x65", CoinType::kEth, false, false},
      {"0xA4B1", CoinType::kEth, false, false}, {"0x01", CoinType::kEth, false, false},
      {"0xa", CoinType::kEth, false, false},    {"0x1", CoinType::kFil, false, false},
  };
  // The question goes over the pipe, and Get() spins the loop until the answer is back, so the
  // cases run strictly one after another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain_id);
    TestFuture<bool> transactions;
    TestFuture<bool> messages;
    remote_->HasTransactionScanSupport(c.chain_id, c.coin, transactions.GetCallback());
    remote_->HasEthereumOnlyScanSupport(c.chain_id, c.coin, messages.GetCallback());
    EXPECT_EQ(transactions.Get(), c.transactions);
    EXPECT_EQ(messages.Get(), c.messages);
  }

  // With the feature off nothing is offered, and scans ask nobody.
  base::test::ScopedFeatureList off;
  // Overrides the fixture's list until the end of the test. The service was built earlier with the
  // feature on, so this also shows that the state is read per call.
  off.InitAndDisableFeature(features::kZelkoWalletTransactionSimulationsFeature);
  TestFuture<bool> transactions;
  remote_->HasTransactionScanSupport("0x1", CoinType::kEth, transactions.GetCallback());
  EXPECT_FALSE(transactions.Get());
  TestFuture<bool> messages;
  remote_->HasEthereumOnlyScanSupport("0x1", CoinType::kEth, messages.GetCallback());
  EXPECT_FALSE(messages.Get());
  EvmScanFuture evm;
  remote_->ScanEVMTransaction(EvmTransaction("0x1", {}), "en", evm.GetCallback());
  EXPECT_FALSE(evm.Get<0>());
  // Only the third slot is filled: the refusal is the wallet's own message, and no proxy was
  // involved.
  EXPECT_EQ(evm.Get<2>(), GetWalletErrorMessage(kWalletMethodNotSupportedMessageId));
  SolanaScanFuture solana;
  std::vector<mojom::TxDataUnionPtr> data;
  // The empty blockhash matters: if the feature were tested after the fetch, the node's counter
  // checked below would be 1 and not 0.
  data.push_back(SolanaTransfer(kSolanaAccount, kSolanaAccount, 1, ""));
  remote_->ScanSolanaTransaction(SignAll(std::move(data)), "en", solana.GetCallback());
  EXPECT_EQ(solana.Get<2>(), GetWalletErrorMessage(kWalletMethodNotSupportedMessageId));
  EXPECT_TRUE(peers_.scans().empty());
  EXPECT_EQ(peers_.blockhash_requests(), 0);
}

// Follows one ERC-20 transfer from call to reply and compares the request, headers and body
// included, with what the proxy should receive.
TEST_F(SimulationServiceTest, AnEvmScanPostsTheTransactionAndAnswersTheProxysReply) {
  // The reference needs Node and both packages. The macro decides whether their absence counts as
  // a skip or a failure.
  if (std::string missing = test::NodeReferenceMissing({"ethers", "@solana/web3.js"});
      !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  peers_.SetScanReply(200, ReplyFile("evm_scan.json"));
  // The same recipient and amount are given to ethers further down. There the amount is a string,
  // because 1530813070000000000 is above 2^53, where JavaScript numbers no longer hold every
  // integer.
  std::optional<std::string> call_data = BuildErc20TransferCallData(
      "0x5d4b302506645c37ff133b98c4b50a5ae1484165", Uint256(1530813070000000000u));
  ASSERT_TRUE(call_data);
  // The builder returns "0x" hex text, while the transaction record stores raw bytes. An ERC-20
  // transfer is 4 + 32 + 32 = 68 bytes.
  std::optional<std::vector<uint8_t>> bytes = PrefixedHexStringToBytesOpt(*call_data);
  ASSERT_TRUE(bytes);
  EvmScanFuture scan;
  remote_->ScanEVMTransaction(
      EvmTransaction("0x1", *bytes, mojom::OriginInfo::New("https://dapp.test", "dapp.test")),
      "en US", scan.GetCallback());
  // Get waits for the reply. On failure the streamed third slot shows which wallet message came
  // instead.
  ASSERT_TRUE(scan.Get<0>()) << scan.Get<2>();
  EXPECT_EQ(scan.Get<1>(), "");
  EXPECT_EQ(scan.Get<2>(), "");
  // The number of state changes in the committed reply file.
  EXPECT_EQ(scan.Get<0>()->expected_state_changes.size(), 5u);

  ASSERT_EQ(peers_.scans().size(), 1u);
  // Copied out of the vector, because scans() returns a temporary that is gone at the end of this
  // statement.
  const net::test_server::HttpRequest request = peers_.scans()[0];
  EXPECT_EQ(request.method, net::test_server::METHOD_POST);
  // Covers two mappings at once: chain "0x1" becomes "ethereum" and "mainnet" in the path, and the
  // space in "en US" is escaped as "+".
  EXPECT_EQ(request.relative_url, "/ethereum/v0/mainnet/scan/transactions?language=en+US");
  EXPECT_EQ(request.headers.at("X-Api-Version"), "2023-06-05");
  EXPECT_EQ(request.headers.at("Content-Type"), "application/json");
  // A loopback proxy is not the product's own: it never sees the key.
  EXPECT_FALSE(request.headers.contains("x-zelko-key"));
  // The data is the ethers encoding of the same transfer.
  nlohmann::json reference = test::RunNodeReference(
      "scan_fixture.mjs",
      {{"erc20_transfers",
        {{{"to", "0x5d4b302506645c37ff133b98c4b50a5ae1484165"}, {"amount", "1530813070000000000"}}}}});
  // Without this stop the lookups below would work on a value that is not an object.
  ASSERT_TRUE(reference.is_object()) << "the reference did not run";
  // Compares the text and not the parsed JSON, so the order of the members, the absence of white
  // space and the letter case of the addresses all count.
  EXPECT_EQ(request.content,
            std::string(R"({"metadata":{"origin":"https://dapp.test"},"txObjects":[{"data":")") +
                reference["evm"][0].get<std::string>() +
                R"(","from":")" + kEvmAccount +
                R"(","to":"0x6b175474e89094c44da98b954eedeac495271d0f","value":"0x0"}],)"
                R"("userAccount":")" + kEvmAccount + R"("})");
}

// Varies data, origin and transaction type one at a time and reads back the members of the body
// that should follow.
TEST_F(SimulationServiceTest, EvmBodiesFollowTheTransactionKindAndOrigin) {
  // `data` and `origin` are what the body should contain, not what goes in.
  struct Case {
    const char* what;
    mojom::TransactionInfoPtr tx;
    std::string data;
    std::string origin;
  };
  // Filled with push_back because a braced vector would have to copy its elements, and the
  // transaction pointers can only be moved.
  std::vector<Case> cases;
  cases.push_back({"empty data", EvmTransaction("0x1", {}), "0x", kDefaultScanOrigin});
  // Shorter than a 4-byte function selector, yet sent as it is: {0xa9, 0x05} becomes "0xa905",
  // with the leading zero of the second byte kept.
  cases.push_back({"two bytes", EvmTransaction("0x89", {0xa9, 0x05}), "0xa905", kDefaultScanOrigin});
  // A transaction started on the wallet's own page has an origin that is no web site; the proxy
  // gets the default origin in its place.
  cases.push_back({"the wallet page", EvmTransaction("0x1", {}, mojom::OriginInfo::New("redoze://wallet", "")),
                   "0x", kDefaultScanOrigin});
  cases.push_back({"the other wallet page",
                   EvmTransaction("0x1", {}, mojom::OriginInfo::New("talvex://wallet", "")), "0x",
                   kDefaultScanOrigin});
  // An ordinary page's origin goes through unchanged, including a port that is not the default
  // one.
  cases.push_back({"a page", EvmTransaction("0x1", {}, mojom::OriginInfo::New("https://a.test:8443", "a.test")),
                   "0x", "https://a.test:8443"});
  {
    // A fee-market transaction is sent with its base record's members.
    mojom::TransactionInfoPtr tx = EvmTransaction("0x2105", {0x01});
    auto tx_1559 = mojom::TxData1559::New();
    // Cloned, because the record it is read from is destroyed when the union is replaced two
    // statements later.
    tx_1559->base_data = tx->tx_data_union->get_eth_tx_data().Clone();
    tx_1559->chain_id = "0x2105";
    tx->tx_data_union = mojom::TxDataUnion::NewEthTxData1559(std::move(tx_1559));
    cases.push_back({"fee market", std::move(tx), "0x01", kDefaultScanOrigin});
  }
  peers_.SetScanReply(200, ReplyFile("evm_scan.json"));
  // Not const, since each transaction is moved into its scan; a case can be used only once.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EvmScanFuture scan;
    remote_->ScanEVMTransaction(std::move(c.tx), "de", scan.GetCallback());
    ASSERT_TRUE(scan.Get<0>()) << scan.Get<2>();
    // Parsed this time, unlike in the test above, as only single members are of interest.
    std::optional<base::Value::Dict> body = base::JSONReader::ReadDict(LastScanBody());
    ASSERT_TRUE(body);
    EXPECT_EQ(*body->FindStringByDottedPath("metadata.origin"), c.origin);
    const base::Value::Dict& tx_object = (*body->FindList("txObjects"))[0].GetDict();
    EXPECT_EQ(*tx_object.FindString("data"), c.data);
    EXPECT_EQ(*tx_object.FindString("to"), "0x6b175474e89094c44da98b954eedeac495271d0f");
  }
  // Relies on the fee-market case being last: its chain "0x2105" has to appear as "base" and
  // "mainnet" in the path.
  EXPECT_EQ(peers_.scans().back().GetURL().path(), "/base/v0/mainnet/scan/transactions");
}

// Each case fails at a check that comes before the POST, and the message id tells which kind of
// check refused it.
TEST_F(SimulationServiceTest, RefusedEvmScansAskNobody) {
  struct Case {
    const char* what;
    mojom::TransactionInfoPtr tx;
    int message_id;
  };
  std::vector<Case> cases;
  // The same chain as the supported "0xa4b1"; only the letter case makes it unknown.
  cases.push_back({"upper-case chain", EvmTransaction("0xA4B1", {}),
                   kWalletSwapUnsupportedNetworkMessageId});
  cases.push_back({"unscanned chain", EvmTransaction("0xa", {}),
                   kWalletSwapUnsupportedNetworkMessageId});
  {
    mojom::TransactionInfoPtr tx = EvmTransaction("0x1", {});
    // The chain is still valid, so the network check passes and the failure comes from building
    // the body.
    tx->from_address.reset();
    cases.push_back({"no sender", std::move(tx), kWalletInternalErrorMessageId});
  }
  {
    mojom::TransactionInfoPtr tx = EvmTransaction("0x1", {});
    // Again a supported chain, now with the wrong kind of data: the chain id alone does not make a
    // transaction an Ethereum one.
    tx->tx_data_union = SolanaTransfer(kSolanaAccount, kSolanaAccount, 1, kOwnBlockhash);
    cases.push_back({"Solana data", std::move(tx), kWalletInternalErrorMessageId});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EvmScanFuture scan;
    remote_->ScanEVMTransaction(std::move(c.tx), "en", scan.GetCallback());
    EXPECT_FALSE(scan.Get<0>());
    // The second slot is reserved for the proxy's words and stays empty when the service itself
    // refuses.
    EXPECT_EQ(scan.Get<1>(), "");
    EXPECT_EQ(scan.Get<2>(), GetWalletErrorMessage(c.message_id));
  }
  // Checked once after the loop, which covers all the cases together.
  EXPECT_TRUE(peers_.scans().empty());
}

// Runs every bad reply through both families, since they share the error rules but use different
// parsers.
TEST_F(SimulationServiceTest, HostileOrFailedRepliesEndInAnErrorText) {
  // Expects exactly one filled slot per case: either `error_response` for the proxy's own text, or
  // `message_id` for the wallet's. A number such as 429 counts as an error text, while null, an
  // object or a list does not.
  struct Case {
    int status;
    std::string body;
    std::string error_response;
    int message_id;  // 0: none
  } cases[] = {
      {400, R"({"error": "Unsupported transaction"})", "Unsupported transaction", 0},
      {429, R"({"error": 429})", "429", 0},
      {500, "<html>oops</html>", "", kWalletParsingErrorMessageId},
      {400, R"({"error": null})", "", kWalletParsingErrorMessageId},
      {400, R"({"error": {"code": 1}})", "", kWalletParsingErrorMessageId},
      {400, R"({"error": ["x"]})", "", kWalletParsingErrorMessageId},
      {400, R"({"message": "x"})", "", kWalletParsingErrorMessageId},
      {200, R"({"action": "NONE"})", "", kWalletParsingErrorMessageId},
      {200, "not json at all", "", kWalletParsingErrorMessageId},
      {200, "{\"action\": \"\xff\xfe\"}", "", kWalletParsingErrorMessageId},
      // Past the body limit.
      {200, "[\"" + std::string(100 << 10, 'a') + "\"]", "", kWalletParsingErrorMessageId},
  };
  // Lowered to 64 << 10 = 65536 bytes, so the last body of 102400 letters plus 4 characters of
  // JSON is too long without having to send more than the usual 8 MiB.
  service_->SetLimitsForTesting(base::Seconds(10), 64 << 10);
  for (const Case& c : cases) {
    // Cut to 40 characters to keep the oversized body out of the failure output.
    SCOPED_TRACE(c.body.substr(0, 40));
    peers_.SetScanReply(c.status, c.body);
    EvmScanFuture evm;
    remote_->ScanEVMTransaction(EvmTransaction("0x1", {}), "en", evm.GetCallback());
    EXPECT_FALSE(evm.Get<0>());
    EXPECT_EQ(evm.Get<1>(), c.error_response);
    // An id of 0 stands for an empty third slot, which is the case when the proxy's text is passed
    // on.
    EXPECT_EQ(evm.Get<2>(), c.message_id ? GetWalletErrorMessage(c.message_id) : "");
    SolanaScanFuture solana;
    std::vector<mojom::TxDataUnionPtr> data;
    // Has its own blockhash, so the node is not asked and the proxy's reply alone decides the
    // outcome.
    data.push_back(SolanaTransfer(kSolanaAccount, kSolanaAccount, 1, kOwnBlockhash));
    remote_->ScanSolanaTransaction(SignAll(std::move(data)), "en", solana.GetCallback());
    EXPECT_FALSE(solana.Get<0>());
    EXPECT_EQ(solana.Get<1>(), c.error_response);
    EXPECT_EQ(solana.Get<2>(), c.message_id ? GetWalletErrorMessage(c.message_id) : "");
  }
}

// Covers a request that needs no fetch and one where a single transaction of three does, then has
// the encoded transactions rebuilt by an outside library.
TEST_F(SimulationServiceTest, SolanaScansFillOnlyMissingBlockhashesFromTheNode) {
  if (std::string missing = test::NodeReferenceMissing({"@solana/web3.js", "ethers"});
      !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  peers_.SetScanReply(200, ReplyFile("solana_scan.json"));

  // Every transaction has its blockhash: no fetch.
  {
    // Uses the sign-transaction variant, while the second half goes through the sign-all variant.
    auto sign = mojom::SignTransactionRequest::New();
    sign->origin_info = mojom::OriginInfo::New("redoze://wallet", "");
    sign->from_account_id = mojom::AccountId::New();
    sign->raw_message = mojom::ByteArrayStringUnion::NewStr("");
    sign->from_address = kSolanaAccount;
    // 2000000000 lamports are 2 SOL at nine decimals.
    sign->tx_data = SolanaTransfer(kSolanaAccount, kSolanaAccount, 2000000000, kOwnBlockhash);
    sign->chain_id = kDevnet;
    SolanaScanFuture scan;
    remote_->ScanSolanaTransaction(
        mojom::SolanaTransactionRequestUnion::NewSignTransactionRequest(std::move(sign)), "en",
        scan.GetCallback());
    ASSERT_TRUE(scan.Get<0>()) << scan.Get<2>();
    EXPECT_EQ(scan.Get<0>()->expected_state_changes.size(), 4u);
    // The loopback node is configured for this chain and would have answered, so 0 means that the
    // service did not ask.
    EXPECT_EQ(peers_.blockhash_requests(), 0);
    // Chain "0x67" shows up as "solana" and "devnet" in the path.
    EXPECT_EQ(peers_.scans().back().relative_url, "/solana/v0/devnet/scan/transactions?language=en");
    std::optional<base::Value::Dict> body = base::JSONReader::ReadDict(LastScanBody());
    ASSERT_TRUE(body);
    // The request came from the wallet's own page, whose origin is replaced as it is for EVM
    // scans.
    EXPECT_EQ(*body->FindStringByDottedPath("metadata.origin"), kDefaultScanOrigin);
    EXPECT_EQ(*body->FindString("userAccount"), kSolanaAccount);
  }

  // Three transactions, the second without a blockhash and with a second
  // signer: one fetch, and only that one is filled.
  std::vector<mojom::TxDataUnionPtr> data;
  // The amounts 1, 2 and 3 mark the transactions, so a changed order or a mixed-up blockhash shows
  // in the comparison.
  data.push_back(SolanaTransfer(kSolanaAccount, kSolanaAccount, 1, kOwnBlockhash));
  // kSolanaAccount pays and the second account sends, so two signature places are needed in the
  // encoded transaction.
  data.push_back(SolanaTransfer(kSolanaAccount, kSolanaSecondSigner, 2, ""));
  data.push_back(SolanaTransfer(kSolanaAccount, kSolanaAccount, 3, kOwnBlockhash));
  SolanaScanFuture scan;
  remote_->ScanSolanaTransaction(SignAll(std::move(data)), "en", scan.GetCallback());
  ASSERT_TRUE(scan.Get<0>()) << scan.Get<2>();
  // The counter runs over the whole test. It was 0 after the first scan, so this 1 belongs to the
  // second request alone.
  EXPECT_EQ(peers_.blockhash_requests(), 1);
  std::optional<base::Value::Dict> body = base::JSONReader::ReadDict(LastScanBody());
  ASSERT_TRUE(body);
  EXPECT_EQ(*body->FindStringByDottedPath("metadata.origin"), "https://dapp.test");
  const base::Value::List& sent = *body->FindList("transactions");
  ASSERT_EQ(sent.size(), 3u);

  // The outside library rebuilds each unsigned transaction byte for byte.
  struct Expected {
    // What each position of the list should hold; only the middle one has the node's blockhash and
    // two signers.
    const char* from;
    uint64_t lamports;
    const char* blockhash;
    size_t signers;
  } expected[] = {{kSolanaAccount, 1, kOwnBlockhash, 1},
                  {kSolanaSecondSigner, 2, kNodeBlockhash, 2},
                  {kSolanaAccount, 3, kOwnBlockhash, 1}};
  nlohmann::json items = nlohmann::json::array();
  // Sends the script the inputs of each transfer next to the text the service posted, so it can
  // build its own version and also decode ours.
  for (size_t i = 0; i < 3; ++i) {
    items.push_back({{"sent", sent[i].GetString()},
                     {"fee_payer", kSolanaAccount},
                     {"blockhash", expected[i].blockhash},
                     {"transfers",
                      {{{"from", expected[i].from},
                        {"to", kSolanaRecipient},
                        {"lamports", expected[i].lamports}}}}});
  }
  nlohmann::json reference = test::RunNodeReference("scan_fixture.mjs", {{"solana", items}});
  ASSERT_TRUE(reference.is_object()) << "the reference did not run";
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const nlohmann::json& answer = reference["solana"][i];
    // Equal text means that message layout, key order and signature places agree with the
    // library's encoding.
    EXPECT_EQ(sent[i].GetString(), answer["expected"].get<std::string>());
    EXPECT_EQ(answer["signers"].size(), expected[i].signers);
    // The transactions are scanned before they are signed, so the signature places are present but
    // filled with zeros.
    EXPECT_TRUE(answer["zero_signatures"].get<bool>());
    // Read from the decoded transaction: the first and third keep kOwnBlockhash although a newer
    // one had been fetched.
    EXPECT_EQ(answer["blockhash"].get<std::string>(), expected[i].blockhash);
  }
}

// Goes through requests that fail before the POST, then through one that fails during the
// blockhash fetch.
TEST_F(SimulationServiceTest, SolanaScansThatCannotBeBuiltAnswerWithoutAScan) {
  struct Case {
    const char* what;
    // A function and not a ready request: the braced vector copies its elements, which a move-only
    // pointer does not allow but a std::function does.
    std::function<mojom::SolanaTransactionRequestUnionPtr()> request;
    int message_id;
  };
  std::vector<Case> cases = {
      {"a null request", [] { return mojom::SolanaTransactionRequestUnionPtr(); },
       kWalletInternalErrorMessageId},
      {"an Ethereum chain",
       [] {
         // The list can stay empty, as the chain is checked before the data is looked at.
         std::vector<mojom::TxDataUnionPtr> data;
         auto request = SignAll(std::move(data));
         request->get_sign_all_transactions_request()->chain_id = "0x1";
         return request;
       },
       kWalletSwapUnsupportedNetworkMessageId},
      {"no chain",
       [] {
         std::vector<mojom::TxDataUnionPtr> data;
         auto request = SignAll(std::move(data));
         // An empty id gets the same answer as an unknown one.
         request->get_sign_all_transactions_request()->chain_id = "";
         return request;
       },
       kWalletSwapUnsupportedNetworkMessageId},
      {"Ethereum data in a Solana request",
       [] {
         std::vector<mojom::TxDataUnionPtr> data;
         // The chain is the valid devnet from SignAll, so the request is refused for its data and
         // not for its network.
         data.push_back(mojom::TxDataUnion::NewEthTxData(mojom::TxData::New()));
         return SignAll(std::move(data));
       },
       kWalletInternalErrorMessageId},
      {"a record without a sender",
       [] {
         auto tx = mojom::TransactionInfo::New();
         // from_address is left unset. The transaction has its own blockhash, so the failure comes
         // from building the body and not from a fetch.
         tx->from_account_id = mojom::AccountId::New();
         tx->chain_id = kDevnet;
         tx->tx_data_union = SolanaTransfer(kSolanaAccount, kSolanaAccount, 1, kOwnBlockhash);
         return mojom::SolanaTransactionRequestUnion::NewTransactionInfo(std::move(tx));
       },
       kWalletInternalErrorMessageId},
      {"a second transaction that does not encode",
       [] {
         std::vector<mojom::TxDataUnionPtr> data;
         data.push_back(SolanaTransfer(kSolanaAccount, kSolanaAccount, 1, kOwnBlockhash));
         mojom::TxDataUnionPtr broken = SolanaTransfer(kSolanaAccount, kSolanaAccount, 2, kOwnBlockhash);
         // "!" and the space are outside the base58 alphabet. Payer and account list are both
         // overwritten, so no usable key is left in the message.
         broken->get_solana_tx_data()->fee_payer = "not base58!";
         broken->get_solana_tx_data()->static_account_keys = {"not base58!"};
         data.push_back(std::move(broken));
         // A good transaction on either side of the broken one: the empty scans() below shows that
         // the service did not send a partial list.
         data.push_back(SolanaTransfer(kSolanaAccount, kSolanaAccount, 3, kOwnBlockhash));
         return SignAll(std::move(data));
       },
       kWalletInternalErrorMessageId},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Called directly: a null request cannot cross the pipe.
    SolanaScanFuture scan;
    service_->ScanSolanaTransaction(c.request(), "en", scan.GetCallback());
    EXPECT_FALSE(scan.Get<0>());
    EXPECT_EQ(scan.Get<2>(), GetWalletErrorMessage(c.message_id));
  }
  // Read before the fetch is made to fail, so a scan from one of the cases above is noticed here.
  EXPECT_TRUE(peers_.scans().empty());

  // A failed blockhash fetch: the internal-error text, not the node's.
  peers_.FailBlockhash(true);
  std::vector<mojom::TxDataUnionPtr> data;
  // The missing blockhash forces the fetch, which the loopback node now answers with an error.
  data.push_back(SolanaTransfer(kSolanaAccount, kSolanaAccount, 1, ""));
  SolanaScanFuture scan;
  remote_->ScanSolanaTransaction(SignAll(std::move(data)), "en", scan.GetCallback());
  EXPECT_FALSE(scan.Get<0>());
  EXPECT_EQ(scan.Get<1>(), "");
  // The node's "node is behind" must not reach the page in either text slot.
  EXPECT_EQ(scan.Get<2>(), GetWalletErrorMessage(kWalletInternalErrorMessageId));
  // Exactly 1 shows both that this request did ask the node and that the cases above did not.
  EXPECT_EQ(peers_.blockhash_requests(), 1);
  EXPECT_TRUE(peers_.scans().empty());
}

// In-process callers can hand a request variant without its record; the
// helpers treat it as data that is not Solana's instead of reading through it.
TEST(SimulationRequestHelperTest, VariantsWithoutTheirRecordHaveNoSolanaData) {
  // One entry per variant of the union, each built around a null pointer; the union itself is
  // present.
  std::vector<std::pair<const char*, mojom::SolanaTransactionRequestUnionPtr>> cases;
  cases.emplace_back("no transaction record", mojom::SolanaTransactionRequestUnion::NewTransactionInfo(
                                                  mojom::TransactionInfoPtr()));
  cases.emplace_back("no sign request", mojom::SolanaTransactionRequestUnion::NewSignTransactionRequest(
                                            mojom::SignTransactionRequestPtr()));
  cases.emplace_back("no sign-all request",
                     mojom::SolanaTransactionRequestUnion::NewSignAllTransactionsRequest(
                         mojom::SignAllTransactionsRequestPtr()));
  for (auto& [what, request] : cases) {
    SCOPED_TRACE(what);
    // No value, as opposed to false: false would let the scan go on without a fetch.
    EXPECT_EQ(NeedsRecentBlockhash(request), std::nullopt);
    // Nothing is there to fill, so the call only has to return without touching the absent record.
    FillRecentBlockhash(*request, kNodeBlockhash);
    EXPECT_FALSE(MakeSolanaScanParams(request));
  }
}

// Leaves one scan waiting at each kind of pending work: the EVM one on the proxy's reply, the
// Solana one on the blockhash. Neither callback may run.
TEST_F(SimulationServiceTest, AServiceGoneWithAScanInFlightNeverAnswers) {
  peers_.SetScanReply(200, ReplyFile("evm_scan.json"));
  // Called on the service and not over the pipe, so the request has started when the call returns
  // and the reset below cannot overtake it.
  service_->ScanEVMTransaction(EvmTransaction("0x1", {}), "en",
                               base::BindOnce([](mojom::BlowfishEVMSimulationResultsPtr,
                                                 const std::string&, const std::string&) {
                                 ADD_FAILURE() << "answered after the service was gone";
                               }));
  std::vector<mojom::TxDataUnionPtr> data;
  // Without a blockhash, so the scan stops at the JsonRpcService, which outlives the service here
  // and may still deliver its answer.
  data.push_back(SolanaTransfer(kSolanaAccount, kSolanaAccount, 1, ""));
  service_->ScanSolanaTransaction(SignAll(std::move(data)), "en",
                                  base::BindOnce([](mojom::BlowfishSolanaSimulationResultsPtr,
                                                    const std::string&, const std::string&) {
                                    ADD_FAILURE() << "answered after the service was gone";
                                  }));
  remote_.reset();
  // Invalidates the weak pointers that both waiting callbacks are bound to.
  service_.reset();
  // Gives queued replies the chance to arrive while a wrong answer would still be reported.
  // TearDown resets the same pointers again, which does nothing on empty ones.
  task_environment_.RunUntilIdle();
}

}  // namespace
}  // namespace talvex_wallet
