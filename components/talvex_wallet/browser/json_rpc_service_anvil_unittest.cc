// JsonRpcService against a real Ethereum node: anvil on loopback, with test
// contracts compiled by solc-js and deployed, and ENS names set up, by the
// reference script, which also answers every query through ethers so each
// answer of the service is compared with an outside implementation's.
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "base/test/required_tool.h"
#include "base/test/run_command.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/decentralized_dns/core/utils.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/eip1559_transaction.h"
#include "components/talvex_wallet/browser/ens_resolver_task.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/test/anvil_node.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;
using mojom::CoinType;
using mojom::ProviderError;
using talvex_wallet::test::AnvilNode;
using talvex_wallet::test::NodeReferenceMissing;
using talvex_wallet::test::RunNodeReference;

using StringFuture = TestFuture<const std::string&, ProviderError, const std::string&>;

// The same chain id in two spellings: 7*4096 + 10*256 + 6*16 + 9 = 31337. The number goes to the
// node, the reference script and the signer, the hex text to the service, so a change to one needs
// the same change to the other.
constexpr uint64_t kAnvilChainId = 31337;
constexpr char kAnvilChainIdHex[] = "0x7a69";
// In mixed checksum case. The service and the reference do not always answer in that case, so some
// comparisons below lower both sides first. The signing test checks that this is the first account
// restored from the node's mnemonic.
constexpr char kHolder[] = "0xf39Fd6e51aad88F6F4ce6aB8827279cffFb92266";
constexpr char kRecipient[] = "0x70997970C51812dc3A010C7d01b50e0d17dc79C8";
// The address the loopback off-chain gateway answers for every name.
constexpr char kGatewayAddress[] = "0x00000000000000000000000000000000c0ffee01";

// The gateway of the off-chain resolver: answers every lookup with the
// ABI word of kGatewayAddress.
std::atomic<int> g_gateway_hits{0};

// Builds the reply by hand: 24 zero digits, then the 40 digits of the address with its "0x"
// skipped by the + 2, make the 64 digits of one 32-byte ABI word.
std::unique_ptr<net::test_server::HttpResponse> ServeGateway(
    const net::test_server::HttpRequest& request) {
  // Requests are handled on the server's own thread while tests read the count on theirs, hence
  // the atomic. The count runs on through the whole suite, so tests compare it with a value taken
  // beforehand.
  ++g_gateway_hits;
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("application/json");
  response->set_content(std::string(R"({"data":"0x000000000000000000000000)") +
                        (kGatewayAddress + 2) + "\"}");
  return response;
}

// Turns the service's events into futures a test can wait on. The receiver is declared after the
// futures and so is destroyed before them, which means that no late message can reach a future
// that is already gone.
class EipObserver : public mojom::JsonRpcServiceObserver {
 public:
  void ChainChangedEvent(const std::string& chain_id, CoinType coin,
                         const std::optional<url::Origin>& origin) override {
    chain_changed.SetValue(chain_id);
  }
  // Left empty because the networks here are added through AddChain, whose callback already gives
  // the outcome.
  void OnAddChainRequestCompleted(const std::string& chain_id, const std::string& error) override {}
  void OnIsEip1559Changed(const std::string& chain_id, bool is_eip1559) override {
    eip1559.SetValue(chain_id, is_eip1559);
  }

  TestFuture<std::string> chain_changed;
  TestFuture<std::string, bool> eip1559;
  mojo::Receiver<mojom::JsonRpcServiceObserver> receiver{this};
};

// One node, one deployment and one gateway serve the whole suite, while preferences and service
// are new for each test. Transactions sent by one test therefore stay visible to those after it,
// which is why most expected values are asked of the reference at that moment. Tests that expect
// fixed facts, such as the token's three logs, rely on no other test touching them.
class JsonRpcServiceAnvilTest : public testing::Test {
 public:
  // Returns quietly when something is missing and leaves the pointers null. SetUp looks at the
  // same conditions again and reports them for each test.
  static void SetUpTestSuite() {
    if (!AnvilNode::Missing().empty() ||
        !NodeReferenceMissing({"ethers", "solc"}).empty()) {
      return;
    }
    // The gateway comes up before the deployment because its URL, with the port chosen at start,
    // is handed to the deploy action.
    gateway_ = new net::test_server::EmbeddedTestServer();
    gateway_->RegisterRequestHandler(base::BindRepeating(&ServeGateway));
    // A gateway that does not start also leaves node_ null, so the assertion in SetUp stops the
    // tests instead of letting them run without it.
    if (!gateway_->Start()) return;
    // Held as a raw pointer in a static member, so nothing is destroyed at process exit;
    // TearDownTestSuite owns the deletion.
    node_ = AnvilNode::Start(kAnvilChainId).release();
    if (!node_) return;
    // The answer is kept whatever its shape. SetUp requires an object, and Fixture() depends on
    // that, since reading a key from any other JSON type throws.
    fixture_ = new nlohmann::json(RunNodeReference(
        "chain_fixture.mjs",
        {{"rpc", node_->url().spec()},
         {"chainId", kAnvilChainId},
         {"action", "deploy"},
         {"gateway", gateway_->GetURL("/{sender}/{data}.json").spec()}}));
  }

  // Also runs after a set-up that returned early. Deleting null is harmless, but the shutdown call
  // needs its check. Resetting the pointers lets a repeated run of the suite start from nothing.
  static void TearDownTestSuite() {
    delete node_;
    node_ = nullptr;
    delete fixture_;
    fixture_ = nullptr;
    if (gateway_) gateway_->ShutdownAndWaitUntilComplete();
    delete gateway_;
    gateway_ = nullptr;
  }

 protected:
  void SetUp() override {
    if (std::string missing = AnvilNode::Missing(); !missing.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL(missing);
    }
    if (std::string missing = NodeReferenceMissing({"ethers", "solc"}); !missing.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL(missing);
    }
    // A fatal failure in SetUp keeps the test body from running, so the bodies may use node_ and
    // fixture_ without checking them again.
    ASSERT_TRUE(node_) << "anvil did not start";
    ASSERT_TRUE(fixture_ && fixture_->is_object()) << "the contracts were not deployed";
    // Registered before the service is built on these stores, because a preference has to be
    // registered before it can be read or written.
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
    decentralized_dns::RegisterDecentralizedDnsLocalStatePrefs(local_state_.registry());
    service_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                &prefs_, &local_state_);
    // The node stands in for Ethereum mainnet, and the test's gateway
    // listens on loopback.
    service_->SetEnsEndpointForTesting(node_->url(), /*allow_loopback_gateways=*/true);
    // The user adds the node as a network; the service checks its chain id.
    auto network = mojom::NetworkInfo::New();
    // This is the id the tests pass as chain id, so their requests go to the endpoint added here.
    network->chain_id = kAnvilChainIdHex;
    network->chain_name = "Anvil";
    network->rpc_endpoints.push_back(node_->url());
    // Indexes rpc_endpoints, which holds just the node's URL pushed above.
    network->active_rpc_endpoint_index = 0;
    network->symbol = "ETH";
    network->symbol_name = "Ether";
    network->decimals = 18;
    network->coin = CoinType::kEth;
    TestFuture<const std::string&, ProviderError, const std::string&> added;
    service_->AddChain(std::move(network), added.GetCallback());
    // Get waits until the service has finished adding the network. Going on earlier would let a
    // test query a chain the service does not know yet.
    ASSERT_EQ(added.Get<1>(), ProviderError::kSuccess) << added.Get<2>();
  }

  // The reference's answers to `calls`, in order.
  nlohmann::json Reference(nlohmann::json calls, bool ens = false) {
    // One script run answers the whole batch, and answer i belongs to call i, each with a "value"
    // or an "error". The array check below is not fatal and the answers are returned regardless,
    // so callers assert the size before they index.
    nlohmann::json answers = RunNodeReference("chain_fixture.mjs",
                                              {{"rpc", node_->url().spec()},
                                               {"chainId", kAnvilChainId},
                                               {"action", "query"},
                                               {"ens", ens},
                                               {"calls", std::move(calls)}});
    EXPECT_TRUE(answers.is_array()) << answers.dump();
    return answers;
  }
  nlohmann::json ReferenceValue(nlohmann::json call, bool ens = false) {
    // The explicit array() is needed for a single call: with plain braces around one JSON value,
    // nlohmann::json may copy the value instead of wrapping it, depending on the compiler.
    nlohmann::json answers = Reference(nlohmann::json::array({std::move(call)}), ens);
    // Null comes back when there is no answer or no "value", so the caller's comparison fails with
    // a readable message instead of indexing into nothing.
    if (!answers.is_array() || answers.empty()) return nlohmann::json();
    EXPECT_FALSE(answers[0].contains("error")) << answers[0].dump();
    return answers[0].value("value", nlohmann::json());
  }

  // Looks up what the deploy action reported, such as a contract's address. An absent key gives an
  // empty string, which then shows up as a failing query in the test that uses it.
  static std::string Fixture(const char* key) { return fixture_->value(key, std::string()); }

  // Order matters here: members are destroyed from the bottom up, so the service goes first, then
  // the preference stores it holds pointers to, and the task environment that runs its callbacks
  // goes last.
  base::test::TaskEnvironment task_environment_;
  TestingPrefServiceSimple prefs_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<JsonRpcService> service_;

  // Created in SetUpTestSuite and deleted in TearDownTestSuite; tests borrow them.
  static inline AnvilNode* node_ = nullptr;
  static inline nlohmann::json* fixture_ = nullptr;
  static inline net::test_server::EmbeddedTestServer* gateway_ = nullptr;
};

TEST_F(JsonRpcServiceAnvilTest, BalanceNonceBlockNumberAndCodeEqualTheReference) {
  TestFuture<const std::string&, ProviderError, const std::string&> balance;
  service_->GetBalance(kRecipient, CoinType::kEth, kAnvilChainIdHex, balance.GetCallback());
  // The first Get on a future runs the loop until the callback has arrived, so these queries go
  // out one after another. Reading <1> first reports a failed call with its message rather than as
  // a wrong value.
  ASSERT_EQ(balance.Get<1>(), ProviderError::kSuccess) << balance.Get<2>();

  TestFuture<Uint256, ProviderError, const std::string&> nonce;
  service_->GetEthTransactionCount(kAnvilChainIdHex, kRecipient, nonce.GetCallback());
  ASSERT_EQ(nonce.Get<1>(), ProviderError::kSuccess) << nonce.Get<2>();

  TestFuture<Uint256, ProviderError, const std::string&> block_number;
  service_->GetBlockNumber(kAnvilChainIdHex, block_number.GetCallback());
  ASSERT_EQ(block_number.Get<1>(), ProviderError::kSuccess);

  TestFuture<const std::string&, ProviderError, const std::string&> code;
  service_->GetCode(Fixture("erc20"), CoinType::kEth, kAnvilChainIdHex, code.GetCallback());
  ASSERT_EQ(code.Get<1>(), ProviderError::kSuccess);

  // Asked after the service's own queries. The block numbers agree only if no block is mined in
  // between, and this test sends no transaction that would cause one.
  nlohmann::json reference = Reference({{{"kind", "balance"}, {"address", kRecipient}},
                                        {{"kind", "nonce"}, {"address", kRecipient}},
                                        {{"kind", "block_number"}},
                                        {{"kind", "code"}, {"address", Fixture("erc20")}}});
  ASSERT_EQ(reference.size(), 4u);
  EXPECT_EQ(balance.Get<0>(), reference[0]["value"]);
  // The service gives a 256-bit number and the script a JSON integer. Both are brought to the same
  // hex text, which also makes a mismatch readable in the test's output.
  EXPECT_EQ(Uint256ValueToHex(nonce.Get<0>()),
            Uint256ValueToHex(Uint256(reference[1]["value"].get<uint64_t>())));
  EXPECT_EQ(Uint256ValueToHex(block_number.Get<0>()),
            Uint256ValueToHex(Uint256(reference[2]["value"].get<uint64_t>())));
  EXPECT_EQ(code.Get<0>(), reference[3]["value"]);
  EXPECT_GT(code.Get<0>().size(), 100u);  // a deployed contract, not "0x"
}

TEST_F(JsonRpcServiceAnvilTest, GasPriceAndFeeHistoryEqualTheReference) {
  TestFuture<const std::string&, ProviderError, const std::string&> gas_price;
  service_->GetGasPrice(kAnvilChainIdHex, gas_price.GetCallback());
  ASSERT_EQ(gas_price.Get<1>(), ProviderError::kSuccess);

  // The callback delivers base fees, gas-used ratios, the oldest block, rewards per block, the
  // error and its message, in that order; the Get indexes below follow it.
  TestFuture<const std::vector<std::string>&, const std::vector<double>&, const std::string&,
             const std::vector<std::vector<std::string>>&, ProviderError, const std::string&>
      history;
  service_->GetFeeHistory(kAnvilChainIdHex, history.GetCallback());
  ASSERT_EQ(history.Get<4>(), ProviderError::kSuccess) << history.Get<5>();

  // The reference asks for the same forty blocks, ending at the same one.
  nlohmann::json reference =
      Reference({{{"kind", "gas_price"}},
                 {{"kind", "fee_history"}, {"block", "latest"}}});
  ASSERT_EQ(reference.size(), 2u);
  EXPECT_EQ(gas_price.Get<0>(), reference[0]["value"]);
  const nlohmann::json& fees = reference[1]["value"];
  EXPECT_EQ(history.Get<2>(), fees["oldestBlock"]);
  // The sizes are asserted before each loop so that it cannot index past the reference's list.
  // They are compared list by list because eth_feeHistory returns one base fee more than ratios,
  // the extra one being for the next block.
  ASSERT_EQ(history.Get<0>().size(), fees["baseFeePerGas"].size());
  for (size_t i = 0; i < history.Get<0>().size(); ++i) {
    EXPECT_EQ(history.Get<0>()[i], fees["baseFeePerGas"][i]);
  }
  ASSERT_EQ(history.Get<1>().size(), fees["gasUsedRatio"].size());
  for (size_t i = 0; i < history.Get<1>().size(); ++i) {
    // Ratios are floating point and come through two different JSON readers, so a difference of a
    // few units in the last place is accepted.
    EXPECT_DOUBLE_EQ(history.Get<1>()[i], fees["gasUsedRatio"][i].get<double>());
  }
  ASSERT_EQ(history.Get<3>().size(), fees["reward"].size());
  for (size_t i = 0; i < history.Get<3>().size(); ++i) {
    // One reward for each percentile the service asks for. A different number of percentiles would
    // make this assertion fail before the inner loop reads too far.
    ASSERT_EQ(history.Get<3>()[i].size(), 3u);
    for (size_t j = 0; j < 3; ++j) EXPECT_EQ(history.Get<3>()[i][j], fees["reward"][i][j]);
  }
}

// The wallet's own account (keys from the keyring restored from the node's
// mnemonic) signs a transfer; the service sends it and reads its receipt.
TEST_F(JsonRpcServiceAnvilTest, ASignedTransferIsSentAndItsReceiptRead) {
  // The keyring gets its own stores, so its preferences do not mix with those the fixture
  // registered for the service.
  TestingPrefServiceSimple keyring_prefs;
  TestingPrefServiceSimple local_state;
  RegisterKeyringServiceProfilePrefs(keyring_prefs.registry());
  RegisterKeyringServiceLocalStatePrefs(local_state.registry());
  KeyringService keyring(&keyring_prefs, &local_state);
  TestFuture<bool> restored;
  keyring.RestoreWallet(AnvilNode::kMnemonic, "a test password", false, restored.GetCallback());
  ASSERT_TRUE(restored.Get());
  ASSERT_FALSE(keyring.GetAllAccountInfos().empty());
  const mojom::AccountInfoPtr& account = keyring.GetAllAccountInfos()[0];
  // Ties the signing key to kHolder. The nonce is read for kHolder below, and a transaction signed
  // by another account would not match it. Lowered because the two may differ in checksum case.
  ASSERT_EQ(base::ToLowerASCII(account->address), base::ToLowerASCII(kHolder));

  TestFuture<Uint256, ProviderError, const std::string&> nonce;
  // Read from the node rather than assumed to be zero: the holder has already sent its token
  // approval, and the chain is shared by the suite.
  service_->GetEthTransactionCount(kAnvilChainIdHex, kHolder, nonce.GetCallback());
  ASSERT_EQ(nonce.Get<1>(), ProviderError::kSuccess);

  // Larger than 2^53 on purpose for the check below: passing through a double would turn it into
  // 1234567890123456768, and the node would then report another amount.
  const Uint256 value(1234567890123456789u);
  // 21000 is the fixed gas cost of a transfer without call data, so this limit is exactly enough
  // as long as the data stays empty.
  Eip1559Transaction tx(nonce.Get<0>(), Uint256(), Uint256(21000), EthAddress::FromHex(kRecipient),
                        value, {}, Uint256(kAnvilChainId), Uint256(1000000000u),
                        Uint256(100000000000u), Eip1559Transaction::GasEstimation());
  // Signing has to come before GetSignedTransaction. The chain id is part of what is signed and
  // must be the node's, or the node refuses the transaction.
  ASSERT_TRUE(keyring.SignTransactionByDefaultKeyring(*account->account_id, &tx,
                                                      Uint256(kAnvilChainId)));

  TestFuture<const std::string&, ProviderError, const std::string&> sent;
  service_->SendRawTransaction(kAnvilChainIdHex, tx.GetSignedTransaction(), sent.GetCallback());
  ASSERT_EQ(sent.Get<1>(), ProviderError::kSuccess) << sent.Get<2>();
  const std::string tx_hash = sent.Get<0>();

  // Until the transaction is mined the node answers a null receipt, which
  // does not read as one; the transaction side polls the same way.
  TestFuture<const EthTransactionReceipt&, ProviderError, const std::string&> receipt;
  for (int attempt = 0; attempt < 50; ++attempt) {
    // Empties the future so that the next Get waits for this attempt's answer instead of returning
    // the previous one.
    receipt.Clear();
    service_->GetTransactionReceipt(kAnvilChainIdHex, tx_hash, receipt.GetCallback());
    if (receipt.Get<1>() == ProviderError::kSuccess) break;
    // At most 50 rounds of 100 ms, so about five seconds plus the requests themselves. If none
    // succeeds, the last error stays in the future and is reported by the assertion below.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(receipt.Get<1>(), ProviderError::kSuccess) << receipt.Get<2>();

  nlohmann::json reference = Reference({{{"kind", "receipt"}, {"hash", tx_hash}},
                                        {{"kind", "transaction"}, {"hash", tx_hash}}});
  ASSERT_EQ(reference.size(), 2u);
  const nlohmann::json& r = reference[0]["value"];
  EXPECT_EQ(receipt.Get<0>().transaction_hash, tx_hash);
  // The service gives the status as a bool, the reference as the number 1; both mean that
  // execution succeeded.
  EXPECT_TRUE(receipt.Get<0>().status);
  EXPECT_EQ(r["status"], 1);
  EXPECT_EQ(receipt.Get<0>().block_hash, r["blockHash"]);
  EXPECT_EQ(Uint256ValueToHex(receipt.Get<0>().block_number),
            Uint256ValueToHex(Uint256(r["blockNumber"].get<uint64_t>())));
  // The script writes gas as decimal text but the block number as a JSON number, so the two are
  // parsed differently.
  EXPECT_EQ(Uint256ValueToHex(receipt.Get<0>().gas_used),
            Uint256ValueToHex(Uint256(std::stoull(r["gasUsed"].get<std::string>()))));
  // The node saw the wallet's account send the value to the recipient.
  const nlohmann::json& sent_tx = reference[1]["value"];
  // Compared without lowering, because ethers writes addresses in the same checksum case as the
  // constants.
  EXPECT_EQ(sent_tx["from"], kHolder);
  EXPECT_EQ(sent_tx["to"], kRecipient);
  // Decimal text, as the amount does not fit a JavaScript number exactly.
  EXPECT_EQ(sent_tx["value"], "1234567890123456789");
  EXPECT_EQ(Uint256ValueToHex(Uint256(sent_tx["nonce"].get<uint64_t>())),
            Uint256ValueToHex(nonce.Get<0>()));
}

TEST_F(JsonRpcServiceAnvilTest, LogsOfATokenEqualTheReference) {
  base::Value::Dict filter;
  // The address narrows the filter to one contract, and the range covers the whole chain, so
  // transactions other tests send elsewhere do not change the result.
  filter.Set("address", Fixture("erc20"));
  filter.Set("fromBlock", "0x0");
  filter.Set("toBlock", "latest");
  TestFuture<const std::vector<EthLog>&, base::Value, ProviderError, const std::string&> logs;
  service_->EthGetLogs(kAnvilChainIdHex, std::move(filter), logs.GetCallback());
  ASSERT_EQ(logs.Get<2>(), ProviderError::kSuccess) << logs.Get<3>();
  ASSERT_TRUE(logs.Get<1>().is_dict());  // the whole reply comes along

  nlohmann::json reference =
      ReferenceValue({{"kind", "logs"}, {"address", Fixture("erc20")}});
  ASSERT_TRUE(reference.is_array());
  // Minting, the transfer to the holder and the holder's approval.
  ASSERT_EQ(logs.Get<0>().size(), 3u);
  // The fixed count above rules out two empty lists passing as equal; this one lets the loop index
  // both lists.
  ASSERT_EQ(logs.Get<0>().size(), reference.size());
  for (size_t i = 0; i < reference.size(); ++i) {
    const EthLog& log = logs.Get<0>()[i];
    // Lowered on both sides, since ethers reports addresses in checksum case. The data, hashes and
    // topics below are plain hex and must match as they are.
    EXPECT_EQ(base::ToLowerASCII(log.address), base::ToLowerASCII(reference[i]["address"].get<std::string>()));
    EXPECT_EQ(log.data, reference[i]["data"]);
    EXPECT_EQ(log.log_index, reference[i]["index"].get<uint32_t>());
    EXPECT_EQ(log.transaction_hash, reference[i]["transactionHash"]);
    // A topic missing on either side stops the test here, before the inner loop indexes the
    // reference.
    ASSERT_EQ(log.topics.size(), reference[i]["topics"].size());
    for (size_t t = 0; t < log.topics.size(); ++t) {
      EXPECT_EQ(log.topics[t], reference[i]["topics"][t]);
    }
  }
}

// eth_call of the token's balanceOf with call data written by hand; the
// typed token queries build theirs with the ABI encoder.
TEST_F(JsonRpcServiceAnvilTest, EthCallEqualsTheReference) {
  // The selector of balanceOf(address), 70a08231, then 24 zero digits and the 40 address digits: 4
  // + 32 = 36 bytes of call data. The + 2 drops the "0x" of the constant, which would otherwise
  // end up in the middle.
  const std::string data =
      "0x70a08231000000000000000000000000" + base::ToLowerASCII(std::string(kHolder + 2));
  TestFuture<const std::string&, ProviderError, const std::string&> result;
  service_->EthCall(kAnvilChainIdHex, Fixture("erc20"), data, result.GetCallback());
  ASSERT_EQ(result.Get<1>(), ProviderError::kSuccess) << result.Get<2>();
  EXPECT_EQ(result.Get<0>(),
            ReferenceValue({{"kind", "call"}, {"to", Fixture("erc20")}, {"data", data}}));
}

// The page's pass-through reaches the node for the methods it may use, and
// is refused for node controls.
TEST_F(JsonRpcServiceAnvilTest, PagePassThroughReachesTheNodeOnlyForAllowedMethods) {
  // Goes through a mojo remote, as a page's request does, instead of calling the service object
  // directly.
  mojo::Remote<mojom::JsonRpcService> remote(service_->MakeRemote());
  TestFuture<base::Value, base::Value, bool, const std::string&> chain_id;
  remote->Request(kAnvilChainIdHex,
                  R"({"id":5,"jsonrpc":"2.0","method":"eth_chainId","params":[]})", true,
                  base::Value(5), CoinType::kEth, chain_id.GetCallback());
  // The reply carries the request's id, the result or error value, and a flag that is true for an
  // error. The id must come back unchanged so that the page can match the reply to its request.
  EXPECT_EQ(std::get<0>(chain_id.Get()), base::Value(5));
  EXPECT_EQ(std::get<1>(chain_id.Get()), base::Value(kAnvilChainIdHex));
  EXPECT_FALSE(std::get<2>(chain_id.Get()));

  // anvil would mint ether to anyone who asks.
  TestFuture<base::Value, base::Value, bool, const std::string&> refused;
  remote->Request(
      kAnvilChainIdHex,
      R"({"id":6,"jsonrpc":"2.0","method":"anvil_setBalance","params":[")" +
          std::string(kRecipient) + R"(","0x1"]})",
      true, base::Value(6), CoinType::kEth, refused.GetCallback());
  EXPECT_TRUE(std::get<2>(refused.Get()));
  ASSERT_TRUE(std::get<1>(refused.Get()).is_dict());
  // 4200 is the EIP-1193 code for an unsupported method; a dapp can tell it from a failure of the
  // node.
  EXPECT_EQ(std::get<1>(refused.Get()).GetDict().FindInt("code"), 4200);

  TestFuture<const std::string&, ProviderError, const std::string&> balance;
  service_->GetBalance(kRecipient, CoinType::kEth, kAnvilChainIdHex, balance.GetCallback());
  // 0x1 is the balance the refused call would have set, so a request that was forwarded in spite
  // of the error reply would show here.
  EXPECT_NE(balance.Get<0>(), "0x1");
}

// Selecting the added network checks whether the chain prices gas with a
// base fee (anvil does) and records it on the user's network.
TEST_F(JsonRpcServiceAnvilTest, SelectingTheNetworkRecordsItsBaseFeeSupport) {
  // Adding the network in SetUp leaves the flag unset, so the true value read at the end must come
  // from selecting it.
  ASSERT_FALSE(GetCustomChain(&prefs_, kAnvilChainIdHex, CoinType::kEth)->is_eip1559);
  EipObserver observer;
  // Bound before SetNetwork, because events sent before an observer is added would not reach it.
  service_->AddObserver(observer.receiver.BindNewPipeAndPassRemote());
  EXPECT_TRUE(service_->SetNetwork(kAnvilChainIdHex, CoinType::kEth, std::nullopt));
  EXPECT_EQ(observer.chain_changed.Get(), kAnvilChainIdHex);
  // SetNetwork returns before the base fee is known. Waiting for this event is what makes it right
  // to read the stored network two lines further down.
  EXPECT_EQ(observer.eip1559.Get<0>(), kAnvilChainIdHex);
  EXPECT_TRUE(observer.eip1559.Get<1>());
  EXPECT_TRUE(GetCustomChain(&prefs_, kAnvilChainIdHex, CoinType::kEth)->is_eip1559);
  TestFuture<const std::string&> url;
  service_->GetNetworkUrl(CoinType::kEth, std::nullopt, url.GetCallback());
  EXPECT_EQ(url.Get(), node_->url().spec());
}

TEST_F(JsonRpcServiceAnvilTest, TokenBalancesAndAllowanceEqualTheReference) {
  const std::string spender = Fixture("spender");
  StringFuture balance;
  service_->GetERC20TokenBalance(Fixture("erc20"), kHolder, kAnvilChainIdHex,
                                 balance.GetCallback());
  ASSERT_EQ(balance.Get<1>(), ProviderError::kSuccess) << balance.Get<2>();
  StringFuture allowance;
  service_->GetERC20TokenAllowance(Fixture("erc20"), kHolder, spender, kAnvilChainIdHex,
                                   allowance.GetCallback());
  ASSERT_EQ(allowance.Get<1>(), ProviderError::kSuccess) << allowance.Get<2>();
  StringFuture multi;
  // The token id is hex text here and the number 3 in the reference call; the two must name the
  // same token.
  service_->GetERC1155TokenBalance(Fixture("erc1155"), "0x3", kHolder, kAnvilChainIdHex,
                                   multi.GetCallback());
  ASSERT_EQ(multi.Get<1>(), ProviderError::kSuccess) << multi.Get<2>();

  nlohmann::json reference = Reference(
      {{{"kind", "erc20"}, {"contract", Fixture("erc20")}, {"owner", kHolder},
        {"spender", spender}},
       {{"kind", "erc1155"}, {"contract", Fixture("erc1155")}, {"owner", kHolder},
        {"token_id", 3}}});
  ASSERT_EQ(reference.size(), 2u);
  // Brings the service's hex words to the reference's decimal text: a word ending in 309 gives
  // 3*256 + 9 = "777". Text that cannot be parsed becomes the largest value rather than zero, so a
  // bad answer cannot pass for an empty balance.
  auto decimal = [](const std::string& hex) {
    return HexValueToUint256(hex).value_or(Uint256::Max()).ToDecimalString();
  };
  EXPECT_EQ(decimal(balance.Get<0>()), reference[0]["value"]["balance"]);
  EXPECT_EQ(decimal(allowance.Get<0>()), reference[0]["value"]["allowance"]);
  EXPECT_EQ(decimal(multi.Get<0>()), reference[1]["value"]["balance"]);
  EXPECT_EQ(multi.Get<0>().size(), 66u);  // the word as the node wrote it
  // Pins a nonzero allowance, so the comparison above cannot pass merely because both sides read
  // zero.
  EXPECT_EQ(reference[0]["value"]["allowance"], "777");
}

TEST_F(JsonRpcServiceAnvilTest, NftOwnerUriAndStandardEqualTheReference) {
  StringFuture owner;
  service_->GetERC721OwnerOf(Fixture("erc721"), "0x7", kAnvilChainIdHex, owner.GetCallback());
  ASSERT_EQ(owner.Get<1>(), ProviderError::kSuccess) << owner.Get<2>();
  TestFuture<const GURL&, ProviderError, const std::string&> uri;
  // 0x5b5e139f is the ERC-165 id of the ERC-721 metadata extension, the interface that offers
  // tokenURI.
  service_->GetEthTokenUri(kAnvilChainIdHex, Fixture("erc721"), "0x7", "0x5b5e139f",
                           uri.GetCallback());
  ASSERT_EQ(uri.Get<1>(), ProviderError::kSuccess) << uri.Get<2>();
  nlohmann::json reference = ReferenceValue(
      {{"kind", "erc721"}, {"contract", Fixture("erc721")}, {"token_id", 7}});
  // Compared as written: here the service answers with the checksum case that ethers uses, unlike
  // the ENS lookups, which answer in lower case.
  EXPECT_EQ(owner.Get<0>(), reference["owner"]);
  EXPECT_EQ(uri.Get<0>().spec(), reference["uri"]);

  // Owned by the holder, whatever the case of the account text.
  StringFuture owned;
  service_->GetERC721TokenBalance(Fixture("erc721"), "0x7", base::ToLowerASCII(kHolder),
                                  kAnvilChainIdHex, owned.GetCallback());
  EXPECT_EQ(owned.Get<0>(), "0x1");
  StringFuture not_owned;
  // Token 8 does exist, as its metadata is read further down, so the "0x0" means that someone else
  // owns it.
  service_->GetERC721TokenBalance(Fixture("erc721"), "0x8", kHolder, kAnvilChainIdHex,
                                  not_owned.GetCallback());
  EXPECT_EQ(not_owned.Get<0>(), "0x0");
  // A token that does not exist: the node's execution error comes through.
  StringFuture missing;
  // 0x99 is 153, which has to stay unminted. The metadata test mints 20 to 31 in this same
  // contract, so new ids must keep clear of it.
  service_->GetERC721OwnerOf(Fixture("erc721"), "0x99", kAnvilChainIdHex, missing.GetCallback());
  EXPECT_NE(missing.Get<1>(), ProviderError::kSuccess);
  EXPECT_TRUE(missing.Get<0>().empty());

  // The standard of each contract, asked in order.
  const std::vector<std::string> interfaces{"0x80ac58cd", "0xd9b67a26"};
  for (const auto& [contract, expected] :
       std::vector<std::pair<std::string, std::optional<std::string>>>{
           {Fixture("erc721"), "0x80ac58cd"},
           {Fixture("erc1155"), "0xd9b67a26"},
           {Fixture("erc20"), std::nullopt}}) {
    TestFuture<const std::optional<std::string>&, ProviderError, const std::string&> standard;
    // The ERC-1155 contract says no to the first id and yes to the second, so its case shows that
    // the search goes on past a refusal. The plain token matches neither and gives no value.
    service_->GetNftStandard(contract, kAnvilChainIdHex, interfaces, 0, standard.GetCallback());
    if (expected) {
      EXPECT_EQ(standard.Get<0>(), expected);
    } else {
      // The token has no supportsInterface: the call reverts.
      EXPECT_FALSE(standard.Get<0>());
    }
  }

  // Metadata of a token whose URI carries its JSON.
  TestFuture<const std::string&, const std::string&, ProviderError, const std::string&> metadata;
  service_->GetERC721Metadata(Fixture("erc721"), "0x8", kAnvilChainIdHex,
                              metadata.GetCallback());
  ASSERT_EQ(metadata.Get<2>(), ProviderError::kSuccess) << metadata.Get<3>();
  EXPECT_EQ(metadata.Get<1>(), R"({"name":"Eight"})");
}

TEST_F(JsonRpcServiceAnvilTest, TokenInformationIsReadFromTheContract) {
  // The data lists know the token's market-data id, filed in other letter cases.
  ParsedLists lists;
  // The key holds the lower-case address while the query below uses upper case, so the id is found
  // only if the lookup ignores case.
  lists.coingecko_ids[{kAnvilChainIdHex, base::ToLowerASCII(Fixture("erc20"))}] = "talvex-test";
  BlockchainRegistry::GetInstance()->UpdateParsedLists(std::move(lists));
  TestFuture<mojom::BlockchainTokenPtr, ProviderError, const std::string&> info;
  // Upper-casing also turns the prefix into "0X", so the first two characters are put back to
  // "0x".
  const std::string contract = base::ToUpperASCII(Fixture("erc20")).replace(0, 2, "0x");
  service_->GetEthTokenInfo(contract, kAnvilChainIdHex, info.GetCallback());
  ASSERT_EQ(info.Get<1>(), ProviderError::kSuccess);
  // The registry is one object for the whole process and would carry this list into later tests.
  // It is emptied only after the answer has arrived, since the lookup needs it until then.
  BlockchainRegistry::GetInstance()->UpdateParsedLists(ParsedLists());
  ASSERT_TRUE(info.Get<0>());
  EXPECT_EQ(info.Get<0>()->symbol, "TTT");
  EXPECT_EQ(info.Get<0>()->name, "Talvex Test Token");
  EXPECT_EQ(info.Get<0>()->decimals, 18);
  // The address is returned in the spelling the caller used, not normalised.
  EXPECT_EQ(info.Get<0>()->contract_address, contract);
  EXPECT_EQ(info.Get<0>()->spl_token_program, mojom::SPLTokenProgram::kUnsupported);
  EXPECT_EQ(info.Get<0>()->coingecko_id, "talvex-test");
  // A contract without these functions: empty members, still success.
  TestFuture<mojom::BlockchainTokenPtr, ProviderError, const std::string&> nft_info;
  service_->GetEthTokenInfo(Fixture("erc1155"), kAnvilChainIdHex, nft_info.GetCallback());
  ASSERT_EQ(nft_info.Get<1>(), ProviderError::kSuccess);
  EXPECT_EQ(nft_info.Get<0>()->symbol, "");
  EXPECT_EQ(nft_info.Get<0>()->coingecko_id, "");
  EXPECT_EQ(nft_info.Get<0>()->decimals, 0);
}

using AddressFuture = TestFuture<const std::string&, bool, ProviderError, const std::string&>;

TEST_F(JsonRpcServiceAnvilTest, AnEnsNameResolvesToItsAddressAndBack) {
  // Every spelling of the name, asked at once, is one normalised name.
  AddressFuture lower, upper, mixed;
  // All three lookups are started before any is waited for, so they are in flight together and
  // each must still get its own callback.
  service_->EnsGetEthAddr("talvex.eth", lower.GetCallback());
  service_->EnsGetEthAddr("TALVEX.ETH", upper.GetCallback());
  service_->EnsGetEthAddr("Talvex.eth", mixed.GetCallback());
  ASSERT_EQ(lower.Get<2>(), ProviderError::kSuccess) << lower.Get<3>();
  EXPECT_EQ(upper.Get<0>(), lower.Get<0>());
  EXPECT_EQ(mixed.Get<0>(), lower.Get<0>());
  // False means that no consent for an off-chain lookup is being asked for; offchain.eth below
  // gives the other case.
  EXPECT_FALSE(lower.Get<1>());

  StringFuture name;
  service_->EnsGetName(kHolder, name.GetCallback());
  ASSERT_EQ(name.Get<1>(), ProviderError::kSuccess) << name.Get<2>();

  nlohmann::json reference = Reference({{{"kind", "resolve_name"}, {"name", "talvex.eth"}},
                                        {{"kind", "resolve_name"}, {"name", "TALVEX.ETH"}},
                                        {{"kind", "lookup_address"}, {"address", kHolder}}},
                                       /*ens=*/true);
  ASSERT_EQ(reference.size(), 3u);
  // The service answers lower-case addresses and ethers checksum ones, so the reference is
  // lowered.
  EXPECT_EQ(lower.Get<0>(), base::ToLowerASCII(reference[0]["value"].get<std::string>()));
  EXPECT_EQ(upper.Get<0>(), base::ToLowerASCII(reference[1]["value"].get<std::string>()));
  EXPECT_EQ(name.Get<0>(), reference[2]["value"]);
  EXPECT_EQ(name.Get<0>(), "talvex.eth");

  // The content hash the page of the name points at.
  TestFuture<const std::vector<uint8_t>&, bool, ProviderError, const std::string&> content;
  service_->EnsGetContentHash("talvex.eth", content.GetCallback());
  ASSERT_EQ(content.Get<2>(), ProviderError::kSuccess) << content.Get<3>();
  EXPECT_EQ(ToHex(content.Get<0>()), Fixture("contenthash"));

  // No such name; a name the pattern refuses is answered without a lookup.
  AddressFuture unknown;
  service_->EnsGetEthAddr("nobody.eth", unknown.GetCallback());
  EXPECT_NE(unknown.Get<2>(), ProviderError::kSuccess);
  AddressFuture refused;
  service_->EnsGetEthAddr("a.eth", refused.GetCallback());
  // The distinct error tells a malformed name from one that was looked up and not found, as
  // nobody.eth above was.
  EXPECT_EQ(refused.Get<2>(), ProviderError::kInvalidParams);
  // An account without a reverse record has no name.
  StringFuture no_name;
  service_->EnsGetName(kRecipient, no_name.GetCallback());
  EXPECT_NE(no_name.Get<1>(), ProviderError::kSuccess);
  EXPECT_TRUE(no_name.Get<0>().empty());
}

TEST_F(JsonRpcServiceAnvilTest, AWildcardSubnameResolvesThroughItsParentsResolver) {
  AddressFuture sub;
  // The subname has no resolver of its own. The lookup climbs to wild.eth and asks that resolver
  // for the full name, which answers with the spender's address.
  service_->EnsGetEthAddr("sub.wild.eth", sub.GetCallback());
  ASSERT_EQ(sub.Get<2>(), ProviderError::kSuccess) << sub.Get<3>();
  EXPECT_EQ(sub.Get<0>(), base::ToLowerASCII(Fixture("spender")));
  EXPECT_EQ(sub.Get<0>(),
            base::ToLowerASCII(ReferenceValue({{"kind", "resolve_name"}, {"name", "sub.wild.eth"}},
                                              true)
                                   .get<std::string>()));
}

TEST_F(JsonRpcServiceAnvilTest, AnOffchainNameIsFetchedFromItsGatewayOnlyWithConsent) {
  // Not decided: the lookup stops before the gateway and asks.
  const int hits_before = g_gateway_hits;
  AddressFuture undecided;
  service_->EnsGetEthAddr("offchain.eth", undecided.GetCallback());
  // Success together with the flag and an empty address is a question to the user, not a result.
  // Callers have to look at the flag before using the address.
  EXPECT_EQ(undecided.Get<2>(), ProviderError::kSuccess);
  EXPECT_TRUE(undecided.Get<1>());
  EXPECT_TRUE(undecided.Get<0>().empty());
  EXPECT_EQ(g_gateway_hits, hits_before);

  // As the outcomes show, a stored 1 refuses off-chain lookups and a stored 2 allows them; the
  // service follows the change without being rebuilt.
  decentralized_dns::SetEnsOffchainResolveMethodPref(&local_state_, 1);
  AddressFuture refused;
  service_->EnsGetEthAddr("offchain.eth", refused.GetCallback());
  EXPECT_EQ(refused.Get<2>(), ProviderError::kInternalError);
  EXPECT_FALSE(refused.Get<1>());
  EXPECT_EQ(g_gateway_hits, hits_before);

  decentralized_dns::SetEnsOffchainResolveMethodPref(&local_state_, 2);
  AddressFuture allowed;
  service_->EnsGetEthAddr("offchain.eth", allowed.GetCallback());
  ASSERT_EQ(allowed.Get<2>(), ProviderError::kSuccess) << allowed.Get<3>();
  EXPECT_EQ(allowed.Get<0>(), kGatewayAddress);
  // Checked before the reference runs, because ethers fetches the same gateway and would raise the
  // count as well.
  EXPECT_EQ(g_gateway_hits, hits_before + 1);
  EXPECT_EQ(allowed.Get<0>(),
            base::ToLowerASCII(ReferenceValue({{"kind", "resolve_name"}, {"name", "offchain.eth"}},
                                              true)
                                   .get<std::string>()));

  // Outside tests a loopback gateway is never fetched.
  service_->SetEnsEndpointForTesting(node_->url(), /*allow_loopback_gateways=*/false);
  // Taken anew, since the reference's lookup above has also reached the gateway. Consent is still
  // given at this point, so the error that follows comes from the loopback rule alone.
  const int hits_now = g_gateway_hits;
  AddressFuture loopback;
  service_->EnsGetEthAddr("offchain.eth", loopback.GetCallback());
  EXPECT_EQ(loopback.Get<2>(), ProviderError::kInternalError);
  EXPECT_EQ(g_gateway_hits, hits_now);
}

// The resolver of loop.eth answers each gateway reply with another off-chain request. Without a
// limit the lookup would never end; with it the service gives up with an internal error.
TEST_F(JsonRpcServiceAnvilTest, AResolverThatAlwaysAsksAgainGetsFourGatewayCycles) {
  decentralized_dns::SetEnsOffchainResolveMethodPref(&local_state_, 2);
  const int hits_before = g_gateway_hits;
  AddressFuture looping;
  service_->EnsGetEthAddr("loop.eth", looping.GetCallback());
  EXPECT_EQ(looping.Get<2>(), ProviderError::kInternalError);
  // One gateway request per cycle, so the difference equals the number of attempts exactly.
  EXPECT_EQ(g_gateway_hits - hits_before, kEnsOffchainLookupAttempts);
}

TEST_F(JsonRpcServiceAnvilTest, NameServiceSettingsMapToAndFromTheirStoredValues) {
  service_->SetSnsResolveMethod(mojom::ResolveMethod::kEnabled);
  // The stored numbers differ between settings: enabled is 3 here but 2 for the off-chain lookup
  // at the end, so neither mapping can be reused for the other.
  EXPECT_EQ(decentralized_dns::GetSnsResolveMethodPref(&local_state_), 3);
  TestFuture<mojom::ResolveMethod> sns;
  service_->GetSnsResolveMethod(sns.GetCallback());
  EXPECT_EQ(sns.Get(), mojom::ResolveMethod::kEnabled);
  // Written straight to the preference, because the setter is not the way such an old value gets
  // there. It has to read as disabled rather than as consent.
  decentralized_dns::SetEnsResolveMethodPref(&local_state_, 2);  // retired, not migrated yet
  TestFuture<mojom::ResolveMethod> ens;
  service_->GetEnsResolveMethod(ens.GetCallback());
  EXPECT_EQ(ens.Get(), mojom::ResolveMethod::kDisabled);
  service_->SetEnsOffchainLookupResolveMethod(mojom::ResolveMethod::kEnabled);
  EXPECT_EQ(decentralized_dns::GetEnsOffchainResolveMethodPref(&local_state_), 2);
}

namespace nft_documents {

constexpr char kCid[] = "bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi";
std::atomic<int> g_hits{0};

// The documents an NFT's URI may name, served over https (the NFT gateway
// is the same server).
std::unique_ptr<net::test_server::HttpResponse> Serve(const net::test_server::HttpRequest& request) {
  // Counted on the server's thread and read by the test, which uses it to tell whether a URI led
  // to a request at all.
  ++g_hits;
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  const std::string path = request.GetURL().path();
  if (path == "/doc.json" || path == std::string("/ipfs/") + kCid + "/21.json") {
    response->set_content_type("application/json");
    // Loosely spaced and with its keys out of order, so the test can tell re-serialised JSON from
    // text that was passed on as it came.
    response->set_content(R"({ "name" : "Twenty", "attributes": [1, 2],
                              "image": "ipfs://)" + std::string(kCid) + R"(/image.png" })");
  } else if (path == "/page") {
    response->set_content_type("text/html");
    // A successful response whose body does not parse, which must be told apart from a failed
    // request.
    response->set_content("<html><body>not json</body></html>");
  } else if (path == "/huge") {
    response->set_content_type("application/json");
    // 1048576 digits and two brackets: valid JSON, but far above the 65536 bytes the test allows,
    // so it must fail for its size.
    response->set_content("[" + std::string(1 << 20, '1') + "]");
  } else {
    response->set_code(net::HTTP_NOT_FOUND);
  }
  return response;
}

}  // namespace nft_documents

// Mints one token for each kind of URI and reads its metadata through a second service, whose
// loader trusts the test server's certificate. Each case also checks whether the server was
// contacted, so a refused scheme has to be refused before any request.
TEST_F(JsonRpcServiceAnvilTest, NftMetadataIsReadFromTheTokenUriOfEveryScheme) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::string cert = dir.GetPath().AppendASCII("cert.pem").value();
  const std::string key = dir.GetPath().AppendASCII("key.pem").value();
  // Makes a self-signed certificate on the spot. The subjectAltName must be the host used in the
  // URLs, because the loader checks names against it.
  if (!base::test::RunShellCommand(
          "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2"
          " -subj /CN=nft.test -addext subjectAltName=DNS:nft.test -keyout " +
          base::test::ShellQuote(key) + " -out " + base::test::ShellQuote(cert) +
          " 2>/dev/null")) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl is missing");
  }
  net::test_server::EmbeddedTestServer documents(net::test_server::EmbeddedTestServer::TYPE_HTTPS);
  // Set before Start, so that the server presents this certificate from its first connection.
  documents.SetCertificateFiles(cert, key);
  documents.RegisterRequestHandler(base::BindRepeating(&nft_documents::Serve));
  ASSERT_TRUE(documents.Start());
  network::NetworkURLLoaderFactory::Options options;
  // Being self-signed, the certificate is its own root; without this entry the https fetches would
  // fail the handshake.
  ASSERT_TRUE(base::ReadFileToString(base::FilePath(cert), &options.root_certificates_pem));
  // Sends the made-up host name to loopback, so no DNS query is needed and the URLs can keep the
  // name that is in the certificate.
  options.host_resolver_rules["nft.test"] = "127.0.0.1";
  const std::string base = "https://nft.test:" + base::NumberToString(documents.port());
  // The gateway address becomes the preference's default. It can be registered only after Start,
  // when the port is known, and the ipfs case depends on it.
  prefs_.registry()->RegisterStringPref(ipfs::kIpfsPublicNFTGatewayPref, base);
  // Shares prefs_ with the fixture's service and therefore already knows the added network. It
  // gets no local state, as no names are resolved here.
  JsonRpcService service(network::NetworkURLLoaderFactory::Create(options), &prefs_, nullptr);
  // Short limits keep the failing cases quick. 64 << 10 is 65536 bytes, which the good document
  // fits well within.
  service.SetRequestLimitsForTesting({.timeout = base::Seconds(5), .max_body_size = 64 << 10});

  const std::string json_base64 = base::Base64Encode(R"({"z": 1,   "y" : [true]})");
  // Refused schemes, data URIs and an invalid CID end without a request. A missing page, a wrong
  // document and an oversized one do reach the server. Expected metadata is compact with sorted
  // keys: {"z": 1, "y" : [true]} comes out as {"y":[true],"z":1}.
  struct Case {
    int token_id;
    std::string uri;
    ProviderError error;
    std::string metadata;  // as re-serialised
    bool fetched;
  } cases[] = {
      {20, base + "/doc.json", ProviderError::kSuccess,
       R"({"attributes":[1,2],"image":"ipfs://)" + std::string(nft_documents::kCid) +
           R"(/image.png","name":"Twenty"})",
       true},
      {21, std::string("ipfs://") + nft_documents::kCid + "/21.json", ProviderError::kSuccess,
       R"({"attributes":[1,2],"image":"ipfs://)" + std::string(nft_documents::kCid) +
           R"(/image.png","name":"Twenty"})",
       true},
      {22, "http://nft.test:" + base::NumberToString(documents.port()) + "/doc.json",
       ProviderError::kInternalError, "", false},
      {23, "ipns://nft.test/doc.json", ProviderError::kInternalError, "", false},
      {24, "data:application/json;base64," + json_base64, ProviderError::kSuccess,
       R"({"y":[true],"z":1})", false},
      {25, "data:text/plain;base64," + json_base64, ProviderError::kParseError, "", false},
      {26, "data:application/json,", ProviderError::kParseError, "", false},
      {27, "data:application/json,{bad", ProviderError::kParseError, "", false},
      {28, base + "/missing", ProviderError::kInternalError, "", true},
      {29, base + "/page", ProviderError::kParseError, "", true},
      {30, base + "/huge", ProviderError::kInternalError, "", true},
      {31, "ipfs://not-a-cid/x.json", ProviderError::kParseError, "", false},
  };
  // All tokens are minted in one batch before any is read. Ids 20 to 31 stay in the shared
  // contract afterwards, so other tests must not mint them.
  nlohmann::json mints = nlohmann::json::array();
  for (const Case& c : cases) {
    mints.push_back({{"kind", "mint_nft"},
                     {"contract", Fixture("erc721")},
                     {"token_id", c.token_id},
                     {"uri", c.uri}});
  }
  for (const nlohmann::json& answer : Reference(mints)) {
    // A mint that failed would otherwise show up later as a confusing metadata error.
    ASSERT_FALSE(answer.contains("error")) << answer.dump();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    // Taken for each case, so that fetches made for earlier ones do not count.
    const int hits = nft_documents::g_hits;
    TestFuture<const std::string&, const std::string&, ProviderError, const std::string&> metadata;
    // Writes the id as hex text: 20 becomes "0x14".
    service.GetERC721Metadata(Fixture("erc721"), base::StringPrintf("0x%x", c.token_id),
                              kAnvilChainIdHex, metadata.GetCallback());
    EXPECT_EQ(metadata.Get<2>(), c.error) << metadata.Get<3>();
    // The URI as the contract gave it (canonical), also on failures.
    EXPECT_EQ(metadata.Get<0>(), GURL(c.uri).spec());
    EXPECT_EQ(metadata.Get<1>(), c.metadata);
    EXPECT_EQ(nft_documents::g_hits > hits, c.fetched);
  }

  // A contract without the metadata interface: no URI is read.
  TestFuture<const std::string&, const std::string&, ProviderError, const std::string&> unsupported;
  service.GetERC721Metadata(Fixture("erc1155"), "0x3", kAnvilChainIdHex,
                            unsupported.GetCallback());
  // An error of its own, so a caller can tell a contract without metadata from a failed read. The
  // URI stays empty because tokenURI is never asked.
  EXPECT_EQ(unsupported.Get<2>(), ProviderError::kMethodNotSupported);
  EXPECT_EQ(unsupported.Get<0>(), "");
  // The service's own errors come through unchanged.
  TestFuture<const std::string&, const std::string&, ProviderError, const std::string&> bad_id;
  service.GetERC721Metadata(Fixture("erc721"), "twenty", kAnvilChainIdHex, bad_id.GetCallback());
  EXPECT_EQ(bad_id.Get<2>(), ProviderError::kInvalidParams);
  TestFuture<const std::string&, const std::string&, ProviderError, const std::string&> no_chain;
  // 0x14 is token 20, which worked above, so the unknown chain id alone causes the error.
  service.GetERC721Metadata(Fixture("erc721"), "0x14", "0x12345", no_chain.GetCallback());
  EXPECT_EQ(no_chain.Get<2>(), ProviderError::kInvalidParams);

  // A service gone with a request in flight never answers it.
  {
    // Destroyed at the end of this block without a wait, while the request for token 20 is still
    // under way.
    JsonRpcService doomed(network::NetworkURLLoaderFactory::Create(options), &prefs_, nullptr);
    doomed.GetERC721Metadata(Fixture("erc721"), "0x14", kAnvilChainIdHex,
                             base::BindOnce([](const std::string&, const std::string&,
                                               ProviderError, const std::string&) {
                               ADD_FAILURE() << "answered after the service was gone";
                             }));
  }
  // Lets the tasks left behind run, so that a late answer would trigger the failure above while
  // the test can still record it.
  task_environment_.RunUntilIdle();
}

}  // namespace
}  // namespace talvex_wallet
