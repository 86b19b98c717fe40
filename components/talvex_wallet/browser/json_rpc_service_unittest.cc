// JsonRpcService against a loopback node whose answers each test scripts:
// the error readers, nodes that stall, flood or answer garbage, the network
// selection and the add-chain and switch-chain flows.
#include "components/talvex_wallet/browser/json_rpc_service.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/json/json_reader.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/features.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-json_rpc_service-params.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/system/message_pipe.h"
#include "mojo/public/cpp/test_support/message_test_util.h"
#include "net/base/load_flags.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/test/test_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;
using mojom::CoinType;
using mojom::ProviderError;

// SetUp stores a network under this id whose endpoint is the loopback node, so a query that names
// it reaches Serve.
constexpr char kChainId[] = "0x4d2";  // 1234, a user's network
using StringFuture = TestFuture<const std::string&, ProviderError, const std::string&>;

// What the loopback node answers next, and what it was asked.
struct NodeScript {
  // Guards the fields below: the embedded server runs its handler on a thread of its own while the
  // test thread rewrites the script and reads what was seen. Touch them only with this lock held.
  std::mutex lock;
  int status = 200;
  // The default result equals kChainId, so a test that scripts nothing still gets a well-formed
  // JSON-RPC success.
  std::string body = R"({"jsonrpc":"2.0","id":1,"result":"0x4d2"})";
  // Holds for each request that arrives until it is set again, not just for the next one.
  std::chrono::milliseconds delay{0};
  // Bodies for requests whose text holds a given piece (a method, a
  // selector), before the default above.
  std::vector<std::pair<std::string, std::string>> when_asked;
  // In order of arrival and recorded before the delay, so a stalled request already counts as seen
  // while its answer is held back.
  std::vector<net::test_server::HttpRequest> seen;
};

// Records the request, copies the scripted answer under the lock and builds the response from the
// copies. The path is not looked at, so /rpc, /polygon, /solana and /ankr share one script. A
// when_asked match replaces the body alone; status and delay stay the common ones.
std::unique_ptr<net::test_server::HttpResponse> Serve(NodeScript* script,
                                                      const net::test_server::HttpRequest& request) {
  int status;
  std::string body;
  std::chrono::milliseconds delay;
  {
    // The lock ends with this block, before the sleep below. Held through the sleep, it would
    // block Answer, Stall and RequestsSeen on the test thread for the whole delay.
    std::lock_guard<std::mutex> hold(script->lock);
    script->seen.push_back(request);
    status = script->status;
    body = script->body;
    // The first entry that matches wins, in the order they were added. A second entry for the same
    // piece therefore has no effect until the first is erased, which the token information test
    // has to do.
    for (const auto& [piece, answer] : script->when_asked) {
      if (request.content.find(piece) != std::string::npos) {
        body = answer;
        break;
      }
    }
    delay = script->delay;
  }
  // Sleeps on the server's thread, so the test thread can run its time bound or destroy the
  // service meanwhile.
  if (delay.count()) std::this_thread::sleep_for(delay);
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_code(status);
  response->set_content_type("application/json");
  response->set_content(body);
  return response;
}

// Wires a JsonRpcService to real HTTP against the loopback node, with preferences held in memory.
// Tests script the node with Answer, AnswerWhenAsked and Stall, call the service, and wait on a
// TestFuture, which runs the message loop until the callback has fired.
class JsonRpcServiceTest : public testing::Test {
 protected:
  // 1 << 20 is 1048576 bytes: ample for the short scripted replies and a fiftieth of the text the
  // flooding reply carries.
  static constexpr uint64_t kTestBodyLimit = 1 << 20;

  void SetUp() override {
    // The handler has to be registered before Start. It holds a bare pointer to script_, which
    // stays valid because TearDown stops the server before the members are destroyed.
    server_.RegisterRequestHandler(base::BindRepeating(&Serve, &script_));
    ASSERT_TRUE(server_.Start());
    // Preferences must be registered before anything reads or writes them, so both calls come
    // before the service is built and the network is added.
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
    service_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                &prefs_, nullptr);
    // The product's time bound: replies that must arrive get it even on a
    // loaded machine; the stalling test sets a short one.
    service_->SetRequestLimitsForTesting({.max_body_size = kTestBodyLimit});
    // Written straight into the preferences instead of through AddChain, so no request is spent on
    // it and a test begins with RequestsSeen() at 0 and exactly one custom Ethereum chain.
    AddCustomNetwork(&prefs_, *Network(kChainId, server_.GetURL("/rpc")));
  }
  // The service goes first, which drops its requests in flight; then the server's thread is
  // stopped and waited for, so Serve cannot touch script_ while it is being destroyed.
  void TearDown() override {
    service_.reset();
    server_.ShutdownAndWaitUntilComplete();
  }

  // Makes an Ethereum network with one endpoint, selected by index 0. Tests for another coin or a
  // bad index change the returned struct before they hand it over.
  static mojom::NetworkInfoPtr Network(const std::string& chain_id, const GURL& url) {
    auto network = mojom::NetworkInfo::New();
    network->chain_id = chain_id;
    network->chain_name = "Test";
    network->rpc_endpoints.push_back(url);
    network->active_rpc_endpoint_index = 0;
    network->symbol = "TST";
    network->decimals = 18;
    network->coin = CoinType::kEth;
    return network;
  }

  // Replaces status and body under one lock, so a request sees the old pair or the new one and no
  // mixture. The pair stays in force until the next call, but a matching when_asked entry still
  // takes precedence over the body.
  void Answer(int status, std::string body) {
    std::lock_guard<std::mutex> hold(script_.lock);
    script_.status = status;
    script_.body = std::move(body);
  }
  // Adds to the entries and replaces none; the earlier of two entries that match the same request
  // is the one used.
  void AnswerWhenAsked(std::string piece, std::string body) {
    std::lock_guard<std::mutex> hold(script_.lock);
    script_.when_asked.emplace_back(std::move(piece), std::move(body));
  }
  // Concerns requests handled from now on. One that is already sleeping in Serve keeps the delay
  // it copied.
  void Stall(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> hold(script_.lock);
    script_.delay = delay;
  }
  // Taken before and after an action, the count shows whether the action reached the node. The
  // second reading belongs after the answer has arrived, or a late request would be missed.
  size_t RequestsSeen() {
    std::lock_guard<std::mutex> hold(script_.lock);
    return script_.seen.size();
  }
  // Needs at least one recorded request, as back() on an empty vector is undefined. It returns a
  // copy because the server's thread may append to the vector, and so move its elements, once the
  // lock is released.
  net::test_server::HttpRequest LastRequest() {
    std::lock_guard<std::mutex> hold(script_.lock);
    return script_.seen.back();
  }

  // Sends a real balance query and blocks until it is answered, returning balance, code and
  // message as one tuple. This is the probe with which other tests see how a scripted reply is
  // read.
  std::tuple<std::string, ProviderError, std::string> Balance(const std::string& chain_id = kChainId) {
    StringFuture balance;
    service_->GetBalance("0x00000000000000000000000000000000000000aa", CoinType::kEth, chain_id,
                         balance.GetCallback());
    return balance.Take();
  }

  // Declared first so that it is destroyed last: the server, the service and the pipes need its
  // message loop and task runners for as long as they live.
  base::test::TaskEnvironment task_environment_;
  NodeScript script_;
  net::test_server::EmbeddedTestServer server_;
  TestingPrefServiceSimple prefs_;
  std::unique_ptr<JsonRpcService> service_;
};

// The cases show what decides first. A status of 500 hides a readable error body; a body without
// the jsonrpc and id members is a parse error although its error object is complete; only then is
// the code looked up, and 12345, which has no counterpart, becomes kUnknown but keeps its message
// "odd".
TEST_F(JsonRpcServiceTest, ErrorRepliesAreReadIntoProviderErrors) {
  // Comparing with looked-up texts pins down which message is reported, not its wording.
  const std::string internal = GetWalletErrorMessage(kWalletInternalErrorMessageId);
  const std::string parsing = GetWalletErrorMessage(kWalletParsingErrorMessageId);
  struct Case {
    int status;
    const char* body;
    ProviderError code;
    std::string message;
  } cases[] = {
      {200, R"({"jsonrpc":"2.0","id":1,"result":"0x10"})", ProviderError::kSuccess, ""},
      {200, R"({"jsonrpc":"2.0","id":1,"error":{"code":4100,"message":"no"}})",
       ProviderError::kUnauthorized, "no"},
      {200, R"({"jsonrpc":"2.0","id":1,"error":{"code":12345,"message":"odd"}})",
       ProviderError::kUnknown, "odd"},
      {200, R"({"jsonrpc":"2.0","id":1,"error":{"code":-32602}})", ProviderError::kInvalidParams,
       ""},
      {200, R"({"error":{"code":-32602,"message":"x"}})", ProviderError::kParseError, parsing},
      {200, R"(plain text)", ProviderError::kParseError, parsing},
      {500, R"({"jsonrpc":"2.0","id":1,"error":{"code":4100,"message":"no"}})",
       ProviderError::kInternalError, internal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Answer(c.status, c.body);
    auto [balance, code, message] = Balance();
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(message, c.message);
    // Compares two truth values, so it checks both directions: the balance is empty on each error
    // and filled ("0x10") on success.
    EXPECT_EQ(balance.empty(), c.code != ProviderError::kSuccess);
  }
}

// Feeds one body to both static readers. Code 4001 means a rejected request to the Ethereum reader
// and has no meaning to the Filecoin one, which falls back to kUnknown but still hands over the
// message.
TEST_F(JsonRpcServiceTest, FilecoinErrorsKnowOnlyTheirOwnCodes) {
  base::Value body = *base::JSONReader::Read(
      R"({"jsonrpc":"2.0","id":1,"error":{"code":4001,"message":"x"}})");
  mojom::FilecoinProviderError fil_code;
  ProviderError eth_code;
  std::string message;
  JsonRpcService::ParseFilErrorResult(body, &fil_code, &message);
  EXPECT_EQ(fil_code, mojom::FilecoinProviderError::kUnknown);
  // Checked before the second reader runs, because that call writes into the same string.
  EXPECT_EQ(message, "x");
  JsonRpcService::ParseErrorResult(body, &eth_code, &message);
  EXPECT_EQ(eth_code, ProviderError::kUserRejectedRequest);
}

// A node that stalls, floods or answers garbage gets an error within the
// bound, and the service keeps working afterwards.
TEST_F(JsonRpcServiceTest, MisbehavingNodesGetAnErrorWithinTheBound) {
  const std::string internal = GetWalletErrorMessage(kWalletInternalErrorMessageId);

  // The limits are set as one struct, so a field left out falls back to its default. That is why
  // the body limit is named again although only the timeout changes.
  service_->SetRequestLimitsForTesting(
      {.timeout = base::Milliseconds(500), .max_body_size = kTestBodyLimit});
  // The three durations belong together: the service gives up after 500 ms, the node would answer
  // after 3000 ms, and the check allows 2500 ms. An answer below 2500 ms cannot be the node's, and
  // the gap above 500 ms absorbs a slow machine.
  Stall(std::chrono::milliseconds(3000));
  // The steady clock is not moved by adjustments of the system time, which could spoil the
  // measured span.
  const auto start = std::chrono::steady_clock::now();
  auto [stalled_balance, stalled_code, stalled_message] = Balance();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  EXPECT_EQ(stalled_code, ProviderError::kInternalError);
  EXPECT_EQ(stalled_message, internal);
  EXPECT_TRUE(stalled_balance.empty());
  // Lifts the delay for later requests, which would otherwise also run into the 500 ms timeout.
  Stall(std::chrono::milliseconds(0));

  // 50 MB of a syntactically fine reply.
  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":")" + std::string(50 << 20, 'a') + "\"}");
  // 50 << 20 is 52428800 characters against a limit of 1048576. The caller gets an error with an
  // empty balance, not the part that had arrived.
  auto [flood_balance, flood_code, flood_message] = Balance();
  EXPECT_EQ(flood_code, ProviderError::kInternalError);
  EXPECT_TRUE(flood_balance.empty());
  // Replies that arrive are read in full from here on.
  service_->SetRequestLimitsForTesting({.max_body_size = kTestBodyLimit});

  // Text cut off before its result and bytes that are not UTF-8 arrive with status 200, so they
  // get past the status check and come back as kParseError, not as kInternalError.
  for (const char* garbage : {R"({"jsonrpc":"2.0","id":1,"result":)", "\xff\xfe{]", ""}) {
    SCOPED_TRACE(garbage);
    Answer(200, garbage);
    auto [balance, code, message] = Balance();
    EXPECT_EQ(code, ProviderError::kParseError);
    EXPECT_TRUE(balance.empty());
  }

  // A fee history that cannot be converted is a failed reply.
  Answer(200, "{not json");
  TestFuture<const std::vector<std::string>&, const std::vector<double>&, const std::string&,
             const std::vector<std::vector<std::string>>&, ProviderError, const std::string&>
      history;
  service_->GetFeeHistory(kChainId, history.GetCallback());
  // Position 4 is the error code, after the four result values. The same kind of unreadable body
  // that gives kParseError for a balance gives kInternalError here, so callers cannot expect one
  // code for both.
  EXPECT_EQ(history.Get<4>(), ProviderError::kInternalError);

  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":"0x10"})");
  // A plain query after all the failures shows that none of them left the service unable to
  // answer.
  EXPECT_EQ(std::get<0>(Balance()), "0x10");
  // Nothing was stored along the way.
  EXPECT_EQ(GetAllCustomChains(&prefs_, CoinType::kEth).size(), 1u);
}

// Selecting a network keeps its EIP-1559 flag in step with its latest
// block: the local chain's in its own preference, a user-added network's in
// its entry. Only a change is written and told; a failed query and built-in
// chains change nothing.
TEST_F(JsonRpcServiceTest, TheEip1559FlagFollowsTheSelectedNetworksLatestBlock) {
  // This factory holds a request until the test answers it, so a case can count what was sent and
  // choose the status. The test's own service shares prefs_ with the fixture's, which stays idle
  // here.
  network::TestURLLoaderFactory factory;
  JsonRpcService service(factory.GetSafeWeakWrapper(), &prefs_, nullptr);
  // Stored before the watcher below is attached, so this write is not part of networks_written.
  AddCustomNetwork(&prefs_, *Network("0x4d3", GURL("https://node.test/rpc")));
  // Events reach it through a message pipe and not by a direct call, so they show up in the list
  // only after the message loop has run.
  struct EipObserver : mojom::JsonRpcServiceObserver {
    void ChainChangedEvent(const std::string&, CoinType,
                           const std::optional<url::Origin>&) override {}
    void OnAddChainRequestCompleted(const std::string&, const std::string&) override {}
    void OnIsEip1559Changed(const std::string& chain_id, bool is_eip1559) override {
      events.push_back(chain_id + (is_eip1559 ? " true" : " false"));
    }
    std::vector<std::string> events;
    mojo::Receiver<mojom::JsonRpcServiceObserver> receiver{this};
  } observer;
  service.AddObserver(observer.receiver.BindNewPipeAndPassRemote());
  // Declared before the registrar whose callback holds its address, so it is destroyed after it.
  int networks_written = 0;
  PrefChangeRegistrar watch;
  watch.Init(&prefs_);
  // Counts writes to the custom networks preference. The local chain's flag lives under another
  // name, so its rows leave the count where it was.
  watch.Add("zelko.wallet.custom_networks",
            base::BindRepeating([](int* written) { ++*written; }, &networks_written));

  const std::string with_fee = R"({"jsonrpc":"2.0","id":1,"result":{"baseFeePerGas":"0x7"}})";
  const std::string without_fee = R"({"jsonrpc":"2.0","id":1,"result":{"number":"0x1"}})";
  // Dereferences the lookup, so the chain must be stored. It is used for 0x4d3 alone; the local
  // chain has no entry to read.
  auto stored_flag = [&](const std::string& chain_id) {
    return GetCustomChain(&prefs_, chain_id, CoinType::kEth)->is_eip1559;
  };
  constexpr char kNode[] = "https://node.test/rpc";
  constexpr char kLocal[] = "http://localhost:7545/";
  // The rows depend on their order. writes_after is a running total and told holds one row's
  // events: the second row turns the flag on (1 write), the third repeats it and the fourth fails
  // (still 1), the fifth turns it off (2 writes).
  struct Case {
    const char* chain_id;
    const char* url;
    int status;
    std::string block;
    bool flag_after;
    int writes_after;
    std::vector<std::string> told;
  } cases[] = {
      // Absent counts as false: a block without a base fee changes nothing.
      {"0x4d3", kNode, 200, without_fee, false, 0, {}},
      {"0x4d3", kNode, 200, with_fee, true, 1, {"0x4d3 true"}},
      {"0x4d3", kNode, 200, with_fee, true, 1, {}},
      {"0x4d3", kNode, 500, without_fee, true, 1, {}},
      {"0x4d3", kNode, 200, without_fee, false, 2, {"0x4d3 false"}},
      {"0x539", kLocal, 200, with_fee, true, 2, {"0x539 true"}},
      {"0x539", kLocal, 200, with_fee, true, 2, {}},  // written again, told once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chain_id) + " " + c.block);
    // Selecting the chain is what starts the query for its latest block; the row's answer is then
    // supplied by hand.
    ASSERT_TRUE(service.SetNetwork(c.chain_id, CoinType::kEth, std::nullopt));
    task_environment_.RunUntilIdle();
    // Exactly one request must wait. A leftover from the row before would show here and not
    // confuse the answer below.
    ASSERT_EQ(factory.NumPending(), 1);
    // Succeeds only if a request to this very URL is waiting, so it also checks which endpoint was
    // asked.
    ASSERT_TRUE(factory.SimulateResponseForPendingRequest(
        c.url, c.block, static_cast<net::HttpStatusCode>(c.status)));
    // Needed twice per row: the first run lets the request go out, this one lets the reply be
    // processed and the event cross the pipe.
    task_environment_.RunUntilIdle();
    // Reads the flag from where the chain keeps it: a boolean preference for 0x539, the network's
    // entry for 0x4d3.
    EXPECT_EQ(std::string(c.chain_id) == "0x539"
                  ? prefs_.GetBoolean("zelko.wallet.support_eip1559_on_localhost_chain")
                  : stored_flag(c.chain_id),
              c.flag_after);
    EXPECT_EQ(networks_written, c.writes_after);
    EXPECT_EQ(observer.events, c.told);
    // Emptied so that the next row compares its own events only.
    observer.events.clear();
  }
  // A built-in chain other than the local one asks nothing.
  ASSERT_TRUE(service.SetNetwork("0x1", CoinType::kEth, std::nullopt));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(factory.NumPending(), 0);
}

// The one request path: a POST of the payload with the common headers,
// uncached, under the wallet's audited annotation; an invalid endpoint
// sends nothing and answers at once as a failed request.
TEST_F(JsonRpcServiceTest, TheRequestPathPostsUncachedUnderTheWalletsAnnotation) {
  network::TestURLLoaderFactory factory;
  JsonRpcService service(factory.GetSafeWeakWrapper(), &prefs_, nullptr);
  bool answered = false;
  // Calls the common request function directly, without a query method in front, so what the
  // factory receives comes from this function alone.
  service.RequestInternal(R"({"id":1,"jsonrpc":"2.0","method":"eth_chainId","params":[]})", true,
                          GURL("https://node.test/rpc"),
                          base::BindOnce([](bool* answered, JsonRpcService::APIRequestResult) {
                            *answered = true;
                          }, &answered));
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(factory.NumPending(), 1);
  // The reference points into the factory's list of waiting requests. It stays valid because this
  // request is never answered during the test.
  const network::TestURLLoaderFactory::PendingRequest& sent = (*factory.pending_requests())[0];
  EXPECT_EQ(sent.request.method, "POST");
  EXPECT_EQ(sent.request.url, GURL("https://node.test/rpc"));
  // The number is derived from the annotation's unique id, so it changes if the request is sent
  // under a different annotation.
  EXPECT_EQ(sent.traffic_annotation.unique_id_hash_code, 121041471);
  // Tests one bit, so further load flags do not make the check fail.
  EXPECT_TRUE(sent.request.load_flags & net::LOAD_DISABLE_CACHE);
  // The header repeats the method that stands in the payload, so a node or proxy can see it
  // without parsing the body.
  EXPECT_EQ(sent.request.headers.GetHeader("X-Eth-Method"), "eth_chainId");
  EXPECT_FALSE(answered);

  // Empty until the callback runs, which lets the check below tell a callback that has not run
  // from one that brought a failed result.
  std::optional<JsonRpcService::APIRequestResult> invalid;
  service.RequestInternal(
      "{}", true, GURL(),
      base::BindOnce([](std::optional<JsonRpcService::APIRequestResult>* out,
                        JsonRpcService::APIRequestResult result) { *out = std::move(result); },
                     &invalid));
  ASSERT_TRUE(invalid);  // at once, before any task runs
  // No server was involved: the service makes up this result itself, with status 400, a body of no
  // value and a network error code, so callers can treat it like any failed reply.
  EXPECT_EQ(invalid->response_code(), 400);
  EXPECT_TRUE(invalid->value_body().is_none());
  EXPECT_EQ(invalid->error_code(), -9);
  // The total still counts just the first, valid request.
  EXPECT_EQ(factory.total_requests(), 1);
}

// The refusals do not share one code. For 0xdead the Ethereum balance answers kInvalidParams, but
// the nonce and the gas price answer kInternalError; for Solana it is GetCode that gives
// kInvalidParams and GetBalance that gives kInternalError.
TEST_F(JsonRpcServiceTest, UnknownChainsSendNothing) {
  const size_t before = RequestsSeen();
  auto [balance, code, message] = Balance("0xdead");
  EXPECT_EQ(code, ProviderError::kInvalidParams);
  TestFuture<Uint256, ProviderError, const std::string&> nonce;
  service_->GetEthTransactionCount("0xdead", "0x1", nonce.GetCallback());
  EXPECT_EQ(nonce.Get<1>(), ProviderError::kInternalError);
  StringFuture gas_price;
  service_->GetGasPrice("0xdead", gas_price.GetCallback());
  EXPECT_EQ(gas_price.Get<1>(), ProviderError::kInternalError);
  StringFuture code_reply;
  service_->GetCode("0x1", CoinType::kSol, "0x65", code_reply.GetCallback());
  EXPECT_EQ(code_reply.Get<1>(), ProviderError::kInvalidParams);
  StringFuture solana_balance;
  service_->GetBalance("x", CoinType::kSol, "0x65", solana_balance.GetCallback());
  EXPECT_EQ(solana_balance.Get<1>(), ProviderError::kInternalError);
  // Read after each future has been resolved, so a request sent before its callback ran would be
  // counted.
  EXPECT_EQ(RequestsSeen(), before);
}

// Walks through the query methods with one scripted reply after another and shows that they do not
// read the same reply alike. Check here before making two methods share a reader.
TEST_F(JsonRpcServiceTest, ReadersOfTheQueryReplies) {
  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":"0x1f"})");
  TestFuture<Uint256, ProviderError, const std::string&> nonce;
  service_->GetEthTransactionCount(kChainId, "0x1", nonce.GetCallback());
  // 0x1f is 1 * 16 + 15 = 31.
  EXPECT_EQ(nonce.Get<0>(), Uint256(31));

  // Sound JSON with a result that is no hex number: the reply is well formed, yet the value cannot
  // be read, so it is a parse error.
  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":"zz"})");
  TestFuture<Uint256, ProviderError, const std::string&> block;
  service_->GetBlockNumber(kChainId, block.GetCallback());
  EXPECT_EQ(block.Get<1>(), ProviderError::kParseError);

  Answer(200, R"({"jsonrpc":"2.0","id":1,"error":{"code":-32602,"message":"m"}})");
  StringFuture code;
  service_->GetCode("0x1", CoinType::kEth, kChainId, code.GetCallback());
  EXPECT_EQ(code.Get<1>(), ProviderError::kInternalError);  // node errors are not passed on

  // A block without a base fee is a valid answer and yields success with an empty string. Callers
  // have to look at the string, as the code alone does not tell them that a fee exists.
  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":{"number":"0x1"}})");
  StringFuture no_base_fee;
  service_->GetBaseFeePerGas(kChainId, no_base_fee.GetCallback());
  EXPECT_EQ(no_base_fee.Get<1>(), ProviderError::kSuccess);
  EXPECT_EQ(no_base_fee.Get<0>(), "");
  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":null})");
  StringFuture null_block;
  service_->GetBaseFeePerGas(kChainId, null_block.GetCallback());
  EXPECT_EQ(null_block.Get<1>(), ProviderError::kParseError);
  // Still the null result scripted above. The base fee reader calls it a parse error, while
  // GetBlockByNumber passes it on as success with an empty value, so its callers must test for
  // that.
  TestFuture<base::Value, ProviderError, const std::string&> block_by_number;
  service_->GetBlockByNumber(kChainId, "0x99", block_by_number.GetCallback());
  EXPECT_EQ(block_by_number.Get<1>(), ProviderError::kSuccess);
  EXPECT_TRUE(block_by_number.Get<0>().is_none());

  // Here a node error turns into kParseError, where GetCode turns one into kInternalError and
  // GetBalance translates the code.
  Answer(200, R"({"jsonrpc":"2.0","id":1,"error":{"code":-32000,"message":"m"}})");
  TestFuture<const std::vector<EthLog>&, base::Value, ProviderError, const std::string&> logs;
  service_->EthGetLogs(kChainId, base::Value::Dict(), logs.GetCallback());
  EXPECT_EQ(logs.Get<2>(), ProviderError::kParseError);

  // Requests carry the method headers and no services key to a user's node.
  EXPECT_EQ(LastRequest().headers["X-Eth-Method"], "eth_getLogs");
  EXPECT_FALSE(LastRequest().headers.contains("x-zelko-key"));
  EXPECT_EQ(LastRequest().headers["Content-Type"], "application/json");
}

// The node's answer is compared with the chain id as text. "0x089" and "0X89" denote the same
// number as "0x89" and are still refused, because only the exact spelling matches.
TEST_F(JsonRpcServiceTest, AddChainStoresANetworkOnlyWhenItsNodeNamesTheChain) {
  struct Case {
    int status;
    const char* result;
    ProviderError code;
  } cases[] = {
      {200, R"("0x89")", ProviderError::kSuccess},
      {200, R"("0x089")", ProviderError::kUserRejectedRequest},
      {200, R"("0X89")", ProviderError::kUserRejectedRequest},
      {500, R"("0x89")", ProviderError::kSuccess},  // the status is not looked at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    // Clears what a successful row stored, or the next row would be refused as already added. It
    // does nothing the first time. The last row succeeds, so 0x89 is still stored after the loop.
    RemoveCustomNetwork(&prefs_, "0x89", CoinType::kEth);
    // Each result brings its own quotes, so pasting it in yields a JSON string.
    Answer(c.status, std::string(R"({"jsonrpc":"2.0","id":1,"result":)") + c.result + "}");
    StringFuture added;
    service_->AddChain(Network("0x89", server_.GetURL("/polygon")), added.GetCallback());
    EXPECT_EQ(added.Get<1>(), c.code);
    // Stored exactly when the call reported success: a refused network must leave no entry behind.
    EXPECT_EQ(CustomChainExists(&prefs_, "0x89", CoinType::kEth),
              c.code == ProviderError::kSuccess);
  }
  // Already added; an endpoint index out of range.
  StringFuture again;
  // Relies on the 0x89 entry from the last row. The node would still name the right chain, so the
  // refusal comes from the entry alone.
  service_->AddChain(Network("0x89", server_.GetURL("/polygon")), again.GetCallback());
  EXPECT_EQ(again.Get<2>(), GetWalletErrorMessage(kWalletNetworkExistsMessageId));
  auto no_endpoint = Network("0x90", server_.GetURL("/x"));
  // The network has one endpoint, so index 0 is the only valid one and 1 lies just past the end.
  no_endpoint->active_rpc_endpoint_index = 1;
  const size_t before = RequestsSeen();
  StringFuture invalid;
  service_->AddChain(std::move(no_endpoint), invalid.GetCallback());
  EXPECT_EQ(invalid.Get<1>(), ProviderError::kUserRejectedRequest);
  // The bad index is caught before the node is asked.
  EXPECT_EQ(RequestsSeen(), before);
}

// Writes the three kinds of events into one list of strings, so a test can also check the order
// between kinds. Delivery goes through a message pipe, so the loop has to run before events is
// read.
class RecordingObserver : public mojom::JsonRpcServiceObserver {
 public:
  void ChainChangedEvent(const std::string& chain_id, CoinType coin,
                         const std::optional<url::Origin>& origin) override {
    events.push_back("chain " + chain_id);
  }
  void OnAddChainRequestCompleted(const std::string& chain_id, const std::string& error) override {
    // An added chain has an empty error text, so its entry ends in a space, as in "added 0x99 ".
    events.push_back("added " + chain_id + " " + error);
  }
  void OnIsEip1559Changed(const std::string& chain_id, bool is_eip1559) override {
    events.push_back("eip1559 " + chain_id + (is_eip1559 ? " on" : " off"));
  }
  std::vector<std::string> events;
  // Declared after events and so destroyed before it: the pipe is closed before the list it feeds
  // goes away.
  mojo::Receiver<mojom::JsonRpcServiceObserver> receiver{this};
};

// A chain may have one request waiting, and so may an origin. After page has asked for 0x99, other
// is refused for the same chain and page is refused for 0x98, though neither pair has been asked
// before.
TEST_F(JsonRpcServiceTest, PageAddChainRequestsAreQueuedOncePerChainAndOrigin) {
  RecordingObserver observer;
  service_->AddObserver(observer.receiver.BindNewPipeAndPassRemote());
  const url::Origin page = url::Origin::Create(GURL("https://dapp.test"));
  const url::Origin other = url::Origin::Create(GURL("https://other.test"));
  const std::string pending = GetWalletErrorMessage(kWalletRequestPendingMessageId);

  // The return value is the error text, and an empty one means that the request now waits for the
  // user.
  EXPECT_EQ(service_->AddEthereumChainForOrigin(Network("0x99", server_.GetURL("/a")), page), "");
  EXPECT_EQ(service_->AddEthereumChainForOrigin(Network("0x99", server_.GetURL("/a")), other),
            pending);
  EXPECT_EQ(service_->AddEthereumChainForOrigin(Network("0x98", server_.GetURL("/a")), page),
            pending);
  // A chain that is already known is reported as existing, not as pending.
  EXPECT_EQ(service_->AddEthereumChainForOrigin(Network("0x1", server_.GetURL("/a")), other),
            GetWalletErrorMessage(kWalletNetworkExistsMessageId));
  // A default-constructed origin is opaque and stands for no page. It is refused with the pending
  // text although nothing of its own is waiting.
  EXPECT_EQ(service_->AddEthereumChainForOrigin(Network("0x97", server_.GetURL("/a")),
                                                url::Origin()),
            pending);

  // Rejected, then asked again and approved against a node naming the chain.
  service_->AddEthereumChainRequestCompleted("0x99", false);
  // Accepted again, which shows that the rejection released both the chain and the origin.
  EXPECT_EQ(service_->AddEthereumChainForOrigin(Network("0x99", server_.GetURL("/a")), page), "");
  // Scripted before the approval, because the approval is what makes the service ask the node.
  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":"0x99"})");
  service_->AddEthereumChainRequestCompleted("0x99", true);
  TestFuture<std::vector<mojom::AddChainRequestPtr>> listed;
  service_->GetPendingAddChainRequests(listed.GetCallback());
  EXPECT_EQ(listed.Get().size(), 1u);  // still pending while the node is asked
  while (observer.events.size() < 2) base::RunLoop().RunUntilIdle();
  // The rejection carries a text and the approval an empty one, in the order in which they
  // happened.
  EXPECT_EQ(observer.events,
            (std::vector<std::string>{
                "added 0x99 " + GetWalletErrorMessage(kWalletUserRejectedMessageId),
                "added 0x99 "}));
  EXPECT_TRUE(CustomChainExists(&prefs_, "0x99", CoinType::kEth));
  service_->AddEthereumChainRequestCompleted("0x99", true);  // nothing pending: nothing happens
  // Gives a wrongly sent event time to arrive; without this run the count below would hold
  // trivially.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(observer.events.size(), 2u);

  // Approved, but the node names another chain: nothing is stored, the page
  // hears why, and the request is gone.
  const GURL liar = server_.GetURL("/liar");
  // The origin is free again after its approved request was completed, so a new chain is accepted
  // from it.
  EXPECT_EQ(service_->AddEthereumChainForOrigin(Network("0x96", liar), page), "");
  // The node claims to be 0x1 while the request is for 0x96.
  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":"0x1"})");
  service_->AddEthereumChainRequestCompleted("0x96", true);
  while (observer.events.size() < 3) base::RunLoop().RunUntilIdle();
  // The text includes the endpoint that failed the check, which is why its URL is kept in a
  // variable.
  EXPECT_EQ(observer.events[2],
            "added 0x96 " + GetWalletErrorMessage(kWalletChainIdCheckFailedMessageId, liar.spec()));
  EXPECT_FALSE(CustomChainExists(&prefs_, "0x96", CoinType::kEth));
  // A second future, since a TestFuture takes one answer.
  TestFuture<std::vector<mojom::AddChainRequestPtr>> after;
  service_->GetPendingAddChainRequests(after.GetCallback());
  EXPECT_TRUE(after.Get().empty());
}

// Observers hear events in the order they registered, and one whose pipe
// closed is left out. A message the interface cannot accept (an unknown
// method, a reply asked of a method without one, parameters cut short)
// closes its pipe and never reaches the service.
TEST_F(JsonRpcServiceTest, ObserversInOrderAndBadMessagesCloseTheirPipe) {
  // The three observers share one log, so their order relative to each other becomes visible. Each
  // has its own pipe, which can be closed alone.
  struct OrderedObserver : mojom::JsonRpcServiceObserver {
    OrderedObserver(std::string name, std::vector<std::string>* log) : name(name), log(log) {}
    void ChainChangedEvent(const std::string& chain_id, CoinType,
                           const std::optional<url::Origin>&) override {
      log->push_back(name + " " + chain_id);
    }
    void OnAddChainRequestCompleted(const std::string&, const std::string&) override {}
    void OnIsEip1559Changed(const std::string&, bool) override {}
    std::string name;
    std::vector<std::string>* log;
    mojo::Receiver<mojom::JsonRpcServiceObserver> receiver{this};
  };
  // Declared before the observers that keep its address, so it outlives them.
  std::vector<std::string> log;
  OrderedObserver first("first", &log), second("second", &log), third("third", &log);
  for (OrderedObserver* observer : {&first, &second, &third}) {
    service_->AddObserver(observer->receiver.BindNewPipeAndPassRemote());
  }
  ASSERT_TRUE(service_->SetNetwork("0x1", CoinType::kEth, std::nullopt));
  // Delivers the first round to all three before one of them leaves; an event still on its way to
  // second would be lost.
  base::RunLoop().RunUntilIdle();
  // Closing the receiver is noticed by the service only when the loop runs, hence the run before
  // the next selection.
  second.receiver.reset();
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(service_->SetNetwork(kChainId, CoinType::kEth, std::nullopt));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"first 0x1", "second 0x1", "third 0x1",
                                           std::string("first ") + kChainId,
                                           std::string("third ") + kChainId}));
  log.clear();

  using mojo::test::BuildMessageBytes;
  using mojom::internal::JsonRpcService_SetNetwork_Params;
  // Sets ordinal and flags independently of the parameters, so a message can claim to be another
  // method or miss its reply flag while carrying sound SetNetwork parameters.
  auto set_network = [](uint32_t ordinal, uint32_t flags) {
    JsonRpcService_SetNetwork_Params params("0x89", CoinType::kEth, std::nullopt);
    return BuildMessageBytes(ordinal, flags, params);
  };
  // Starts as the same message as the well-formed row and then loses its last 16 bytes, so the cut
  // alone accounts for a different outcome.
  std::vector<uint8_t> cut_short =
      set_network(mojom::JsonRpcService::kSetNetwork_Ordinal, mojo::Message::kFlagExpectsResponse);
  cut_short.resize(cut_short.size() - 16);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
  } cases[] = {
      {"well formed",
       set_network(mojom::JsonRpcService::kSetNetwork_Ordinal, mojo::Message::kFlagExpectsResponse),
       true},
      {"ordinal 52", set_network(52, 0), false},
      {"a reply asked of AddObserver",
       set_network(mojom::JsonRpcService::kAddObserver_Ordinal, mojo::Message::kFlagExpectsResponse),
       false},
      {"SetNetwork without its reply flag", set_network(mojom::JsonRpcService::kSetNetwork_Ordinal, 0),
       false},
      {"SetNetwork cut short", cut_short, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the selection back to kChainId, as the accepted row leaves 0x89 behind and a refused
    // row would then seem to have changed the chain. The event of this call is drained and cleared
    // before the message is written.
    ASSERT_TRUE(service_->SetNetwork(kChainId, CoinType::kEth, std::nullopt));
    base::RunLoop().RunUntilIdle();
    log.clear();
    // Writes to a bare pipe, because the generated proxy would not let the test send malformed
    // messages. A new pipe per row is needed, since a refused message closes the one it came
    // through.
    mojo::MessagePipe pipe;
    service_->Bind(mojo::PendingReceiver<mojom::JsonRpcService>(std::move(pipe.handle1)));
    // Moves the bytes out of the row, which is why the loop variable is not const.
    ASSERT_TRUE(pipe.handle0.WriteMessage(mojo::RawMessage(std::move(c.bytes), {})));
    base::RunLoop().RunUntilIdle();
    // The closed pipe, the unchanged chain and the silent observers are checked together: a
    // refused message must have no partial effect.
    EXPECT_EQ(pipe.handle0.IsPeerClosed(), !c.accepted);
    EXPECT_EQ(GetCurrentChainId(&prefs_, CoinType::kEth, std::nullopt),
              c.accepted ? "0x89" : kChainId);
    // second is missing from the expected events because its receiver was closed above.
    const std::vector<std::string> heard =
        c.accepted ? std::vector<std::string>{"first 0x89", "third 0x89"}
                   : std::vector<std::string>();
    EXPECT_EQ(log, heard);
  }
}

// A true return means that the request waits for the user and its callback runs later; a false one
// means that it has been answered already, which can be with an error or with success.
TEST_F(JsonRpcServiceTest, SwitchChainRequestsWaitForTheUser) {
  RecordingObserver observer;
  service_->AddObserver(observer.receiver.BindNewPipeAndPassRemote());
  const url::Origin page = url::Origin::Create(GURL("https://dapp.test"));
  using Answer = TestFuture<base::Value, base::Value, bool>;

  // Within this test Answer is the name of the future type and hides the fixture's method, so the
  // node cannot be scripted by that name here.
  Answer unknown;
  EXPECT_FALSE(service_->AddSwitchEthereumChainRequest("0xdead", page, base::Value(1),
                                                       unknown.GetCallback()));
  // An unknown chain gets a code of its own, so a page can tell it from a refusal, which carries
  // 4001.
  EXPECT_EQ(std::get<1>(unknown.Get()).GetDict().FindInt("code"), 4902);

  Answer approved;
  EXPECT_TRUE(service_->AddSwitchEthereumChainRequest(kChainId, page, base::Value(2),
                                                      approved.GetCallback()));
  Answer second;
  // Refused although it names another chain, because the request of the same page is still
  // waiting.
  EXPECT_FALSE(service_->AddSwitchEthereumChainRequest("0x89", page, base::Value(3),
                                                       second.GetCallback()));
  EXPECT_EQ(std::get<1>(second.Get()).GetDict().FindInt("code"), 4001);

  TestFuture<std::vector<mojom::SwitchChainRequestPtr>> listed;
  service_->GetPendingSwitchChainRequests(listed.GetCallback());
  ASSERT_EQ(listed.Get().size(), 1u);
  // The list of pending requests is where the id becomes known, and the decision must be reported
  // with that id.
  const std::string request_id = listed.Get()[0]->request_id;
  EXPECT_EQ(request_id.size(), 64u);
  service_->NotifySwitchChainRequestProcessed(request_id, true);
  EXPECT_TRUE(std::get<1>(approved.Get()).is_none());
  EXPECT_FALSE(std::get<2>(approved.Get()));
  // Approval selects the chain for the page's origin, which is why the origin is passed to the
  // lookup.
  EXPECT_EQ(GetCurrentChainId(&prefs_, CoinType::kEth, page), kChainId);
  service_->NotifySwitchChainRequestProcessed(request_id, true);  // ignored the second time

  // Already selected: answered at once.
  Answer same;
  // A false return with a good outcome: kChainId has been selected for this page since the
  // approval, so there is nothing to ask the user.
  EXPECT_FALSE(service_->AddSwitchEthereumChainRequest(kChainId, page, base::Value(4),
                                                       same.GetCallback()));
  EXPECT_FALSE(std::get<2>(same.Get()));

  // A reset rejects whatever still waits.
  Answer waiting;
  // 0x89 is not selected for the page and the earlier request is finished, so this one does wait.
  EXPECT_TRUE(service_->AddSwitchEthereumChainRequest("0x89", page, base::Value(5),
                                                      waiting.GetCallback()));
  // Answers the waiting callback with an error and also clears the stored networks; the entry that
  // SetUp added is gone afterwards.
  service_->Reset();
  EXPECT_TRUE(std::get<2>(waiting.Get()));
  EXPECT_EQ(std::get<1>(waiting.Get()).GetDict().FindInt("code"), 4001);
  EXPECT_FALSE(CustomChainExists(&prefs_, kChainId, CoinType::kEth));
  base::RunLoop().RunUntilIdle();
  ASSERT_FALSE(observer.events.empty());
  // Only the first event, from the approved switch, is compared, which leaves room for events that
  // the reset may cause.
  EXPECT_EQ(observer.events[0], std::string("chain ") + kChainId);
}

// GetEthTokenInfo absorbs failures of its single steps: a symbol or name it cannot read stays
// empty, the next step is still asked, and the whole call reports success. GetERC20TokenSymbol on
// its own reports the same failures.
TEST_F(JsonRpcServiceTest, TokenInformationAsksSymbolNameAndDecimalsInTurnAndKeepsWhatItGot) {
  constexpr char kContract[] = "0x00000000000000000000000000000000000000cc";
  // symbol() answers a fixed 32-byte word, not a string; name() reverts;
  // decimals() answers 18.
  const std::string word = "0x" + std::string(62, '0') + "41";
  // Keyed by the selector found in the request text, so the three calls get different answers
  // without the script depending on their order.
  AnswerWhenAsked("0x95d89b41", R"({"jsonrpc":"2.0","id":1,"result":")" + word + R"("})");
  AnswerWhenAsked("0x06fdde03",
                  R"({"jsonrpc":"2.0","id":1,"error":{"code":-32000,"message":"reverted"}})");
  // The word ends in hex 12, which is 1 * 16 + 2 = 18.
  AnswerWhenAsked("0x313ce567", R"({"jsonrpc":"2.0","id":1,"result":")" +
                                    std::string("0x") + std::string(62, '0') + "12\"}");

  TestFuture<mojom::BlockchainTokenPtr, ProviderError, const std::string&> info;
  service_->GetEthTokenInfo(kContract, kChainId, info.GetCallback());
  ASSERT_EQ(info.Get<1>(), ProviderError::kSuccess);
  ASSERT_TRUE(info.Get<0>());
  EXPECT_EQ(info.Get<0>()->symbol, "");
  EXPECT_EQ(info.Get<0>()->name, "");
  EXPECT_EQ(info.Get<0>()->decimals, 18);
  EXPECT_EQ(info.Get<0>()->contract_address, kContract);
  EXPECT_EQ(info.Get<0>()->coin, CoinType::kEth);
  EXPECT_TRUE(info.Get<0>()->visible);
  // None of the token standards is claimed, since the three answers do not show which one the
  // contract follows.
  EXPECT_FALSE(info.Get<0>()->is_erc20 || info.Get<0>()->is_erc721 ||
               info.Get<0>()->is_erc1155 || info.Get<0>()->is_nft);
  // One call after the other, in this order.
  {
    std::lock_guard<std::mutex> hold(script_.lock);
    // Asserted before the list is indexed. The count is exact because the lookup is the only thing
    // in this test that has sent requests so far.
    ASSERT_EQ(script_.seen.size(), 3u);
    EXPECT_NE(script_.seen[0].content.find("0x95d89b41"), std::string::npos);
    EXPECT_NE(script_.seen[1].content.find("0x06fdde03"), std::string::npos);
    EXPECT_NE(script_.seen[2].content.find("0x313ce567"), std::string::npos);
  }

  // The symbol step on its own reports what the lookup absorbs.
  StringFuture fixed;
  // The same fixed word that left an empty symbol above is reported as a parse error with its
  // message when the step is called directly.
  service_->GetERC20TokenSymbol(kContract, kChainId, fixed.GetCallback());
  EXPECT_EQ(fixed.Get<0>(), "");
  EXPECT_EQ(fixed.Get<1>(), ProviderError::kParseError);
  EXPECT_EQ(fixed.Get<2>(), GetWalletErrorMessage(kWalletParsingErrorMessageId));
  StringFuture unknown;
  service_->GetERC20TokenSymbol(kContract, "0xdead", unknown.GetCallback());
  EXPECT_EQ(unknown.Get<1>(), ProviderError::kInvalidParams);
  {
    std::lock_guard<std::mutex> hold(script_.lock);
    // The fixed word was added first and Serve takes the first match, so the new answer for the
    // same selector would otherwise stay unused. The script is edited under the lock, like
    // everywhere else.
    script_.when_asked.erase(script_.when_asked.begin());  // the fixed word
  }
  StringFuture reverted;
  AnswerWhenAsked("0x95d89b41",
                  R"({"jsonrpc":"2.0","id":1,"error":{"code":-32000,"message":"no symbol"}})");
  service_->GetERC20TokenSymbol(kContract, kChainId, reverted.GetCallback());
  // A node error becomes kInvalidInput with the node's own text, unlike in GetCode, which hides
  // it.
  EXPECT_EQ(reverted.Get<1>(), ProviderError::kInvalidInput);
  EXPECT_EQ(reverted.Get<2>(), "no symbol");

  // A chain without a network: an empty record, no request, still success.
  const size_t seen = RequestsSeen();
  TestFuture<mojom::BlockchainTokenPtr, ProviderError, const std::string&> nowhere;
  service_->GetEthTokenInfo(kContract, "0xdead", nowhere.GetCallback());
  // The symbol step alone answers kInvalidParams for 0xdead, while the lookup says success.
  // Callers have to look at the record to see that nothing was found.
  ASSERT_EQ(nowhere.Get<1>(), ProviderError::kSuccess);
  EXPECT_EQ(nowhere.Get<0>()->decimals, 0);
  EXPECT_EQ(nowhere.Get<0>()->symbol, "");
  EXPECT_EQ(RequestsSeen(), seen);
}

// Both chains are stored as hidden, but the service leaves the selected one out of its reply. What
// the user is working with stays visible without the stored choice being changed.
TEST_F(JsonRpcServiceTest, TheWalletWideNetworkIsNeverReportedHidden) {
  AddHiddenNetwork(&prefs_, CoinType::kEth, "0x1");
  AddHiddenNetwork(&prefs_, CoinType::kEth, "0x89");
  ASSERT_TRUE(service_->SetNetwork("0x1", CoinType::kEth, std::nullopt));
  TestFuture<const std::vector<std::string>&> hidden;
  service_->GetHiddenNetworks(CoinType::kEth, hidden.GetCallback());
  // The test networks are hidden by default; 0x1 is selected.
  auto contains = [](const std::vector<std::string>& ids, const char* id) {
    return std::ranges::find(ids, id) != ids.end();
  };
  EXPECT_TRUE(contains(hidden.Get(), "0x89"));
  EXPECT_FALSE(contains(hidden.Get(), "0x1"));
  // The stored list still holds 0x1: the filtering takes place in the reply only.
  EXPECT_TRUE(contains(GetHiddenNetworks(&prefs_, CoinType::kEth), "0x1"));
  // A failed selection must leave the previous one in place, so the query below still finds 0x1.
  EXPECT_FALSE(service_->SetNetwork("0xdead", CoinType::kEth, std::nullopt));
  TestFuture<mojom::NetworkInfoPtr> network;
  service_->GetNetwork(CoinType::kEth, std::nullopt, network.GetCallback());
  EXPECT_EQ(network.Get()->chain_id, "0x1");
}

TEST_F(JsonRpcServiceTest, FilecoinQueriesKeepTheirLargeNumbers) {
  // A user's Filecoin endpoint for the built-in test network.
  auto network = Network("t", server_.GetURL("/filecoin"));
  network->coin = CoinType::kFil;
  StringFuture added;
  // Succeeds although the script still answers "0x4d2", which is not "t": adding a Filecoin
  // network does not depend on the node naming the chain, as it does for Ethereum.
  service_->AddChain(std::move(network), added.GetCallback());
  ASSERT_EQ(added.Get<1>(), ProviderError::kSuccess);

  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":{"Height":9007199254740993}})");
  TestFuture<uint64_t, mojom::FilecoinProviderError, const std::string&> height;
  service_->GetFilBlockHeight("t", height.GetCallback());
  // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Read through a
  // double it would come out as 9007199254740992.
  EXPECT_EQ(height.Get<0>(), 9007199254740993u);

  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":18446744073709551615})");
  TestFuture<Uint256, mojom::FilecoinProviderError, const std::string&> nonce;
  service_->GetFilTransactionCount("t", "t1x", nonce.GetCallback());
  // 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit integer as well as beyond the exact
  // range of a double.
  EXPECT_EQ(nonce.Get<0>(), Uint256(18446744073709551615u));

  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":{"GasLimit":9007199254740993,"GasPremium":"1","GasFeeCap":"2"}})");
  TestFuture<const std::string&, const std::string&, int64_t, mojom::FilecoinProviderError,
             const std::string&>
      estimate;
  service_->GetFilEstimateGas("t", "t1a", "t1b", "", "", 0, 0, "", "1", estimate.GetCallback());
  EXPECT_EQ(estimate.Get<2>(), 9007199254740993);
  // Looks at what was sent, not at the reply: the request carries a premium of "0", while the
  // scripted reply names "1".
  EXPECT_NE(LastRequest().content.find(R"("GasPremium":"0")"), std::string::npos);

  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":{"Message":{"/":"other"},"Receipt":{"ExitCode":0}}})");
  TestFuture<int64_t, mojom::FilecoinProviderError, const std::string&> search;
  service_->GetFilStateSearchMsgLimited("t", "bafy", 5, search.GetCallback());
  // The reply concerns the message "other" and not "bafy". Its exit code of 0 must not be taken
  // for the result of the message asked about, so the caller gets -1 and a parse error.
  EXPECT_EQ(search.Get<0>(), -1);
  EXPECT_EQ(search.Get<1>(), mojom::FilecoinProviderError::kParseError);

  // 4001 is no Filecoin error code.
  Answer(200, R"({"jsonrpc":"2.0","id":1,"error":{"code":4001,"message":"x"}})");
  TestFuture<Uint256, mojom::FilecoinProviderError, const std::string&> refused;
  service_->GetFilTransactionCount("t", "t1x", refused.GetCallback());
  EXPECT_EQ(refused.Get<1>(), mojom::FilecoinProviderError::kUnknown);

  TestFuture<const std::string&, mojom::FilecoinProviderError, const std::string&> empty;
  service_->SendFilecoinTransaction("t", "", empty.GetCallback());
  EXPECT_EQ(empty.Get<1>(), mojom::FilecoinProviderError::kInternalError);
  TestFuture<const std::string&, const std::string&, int64_t, mojom::FilecoinProviderError,
             const std::string&>
      no_to;
  service_->GetFilEstimateGas("t", "t1a", "", "", "", 0, 0, "", "1", no_to.GetCallback());
  EXPECT_EQ(no_to.Get<3>(), mojom::FilecoinProviderError::kInvalidParams);
}

TEST_F(JsonRpcServiceTest, SolanaBalancesAndBlockhashes) {
  auto network = Network("0x67", server_.GetURL("/solana"));  // Solana devnet
  network->coin = CoinType::kSol;
  StringFuture added;
  // As with Filecoin, the unchanged script answer does not name this chain and the network is
  // accepted all the same.
  service_->AddChain(std::move(network), added.GetCallback());
  ASSERT_EQ(added.Get<1>(), ProviderError::kSuccess);
  using SolanaError = mojom::SolanaProviderError;

  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":1},"value":18446744073709551615}})");
  TestFuture<uint64_t, SolanaError, const std::string&> balance;
  service_->GetSolanaBalance("5Q544fKrFoe6tsEbD7S8EmxGTJYAKtTVhAW5Q5pge4j1", "0x67",
                             balance.GetCallback());
  // 2^64 - 1, the largest value the result type can hold, has to arrive without rounding.
  EXPECT_EQ(balance.Get<0>(), 18446744073709551615u);
  EXPECT_EQ(balance.Get<1>(), SolanaError::kSuccess);

  // -32002 has a named counterpart and -32099 has none, so it becomes kUnknown with its message
  // kept. -32005 is expected by its number, and its missing message is read as an empty text.
  struct Case {
    const char* body;
    SolanaError code;
    std::string message;
  } errors[] = {
      {R"({"jsonrpc":"2.0","id":1,"error":{"code":-32002,"message":"preflight"}})",
       SolanaError::kSendTransactionPreflightFailure, "preflight"},
      {R"({"jsonrpc":"2.0","id":1,"error":{"code":-32099,"message":"odd"}})", SolanaError::kUnknown,
       "odd"},
      {R"({"jsonrpc":"2.0","id":1,"error":{"code":-32005}})", static_cast<SolanaError>(-32005), ""},
      {R"(not json)", SolanaError::kParseError,
       GetWalletErrorMessage(kWalletParsingErrorMessageId)},
  };
  for (const Case& c : errors) {
    SCOPED_TRACE(c.body);
    Answer(200, c.body);
    TestFuture<bool, SolanaError, const std::string&> valid;
    service_->IsSolanaBlockhashValid("0x67", "hash", std::nullopt, valid.GetCallback());
    EXPECT_EQ(valid.Get<1>(), c.code);
    EXPECT_EQ(valid.Get<2>(), c.message);
  }

  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":1},"value":false}})");
  TestFuture<bool, SolanaError, const std::string&> invalid_hash;
  service_->IsSolanaBlockhashValid("0x67", "hash", std::nullopt, invalid_hash.GetCallback());
  // A hash that is no longer valid is an answer and not an error: the code is kSuccess and the
  // verdict stands in the first value.
  EXPECT_FALSE(invalid_hash.Get<0>());
  EXPECT_EQ(invalid_hash.Get<1>(), SolanaError::kSuccess);
  // The optional argument was left empty, and the request still names a commitment.
  EXPECT_NE(LastRequest().content.find(R"({"commitment":"processed"})"), std::string::npos);

  // A balance that is not a number fails its conversion: a failed reply.
  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":{"value":"12"}})");
  TestFuture<uint64_t, SolanaError, const std::string&> text_balance;
  service_->GetSolanaBalance("x", "0x67", text_balance.GetCallback());
  // The reply is sound JSON, but the value is text where a number is due. That gives
  // kInternalError, while a body that is no JSON at all gives kParseError above.
  EXPECT_EQ(text_balance.Get<1>(), SolanaError::kInternalError);
  TestFuture<uint64_t, SolanaError, const std::string&> unknown;
  service_->GetSolanaBalance("x", "0xdead", unknown.GetCallback());
  EXPECT_EQ(unknown.Get<1>(), SolanaError::kInvalidParams);
}

TEST_F(JsonRpcServiceTest, ARequestInFlightWhenTheServiceGoesIsDropped) {
  Stall(std::chrono::milliseconds(200));
  bool ran = false;
  service_->GetBalance("0x1", CoinType::kEth, kChainId,
                       base::BindOnce([](bool* ran, const std::string&, ProviderError,
                                         const std::string&) { *ran = true; },
                                      &ran));
  // Destroyed right after the call, before this thread's loop has run, so the callback is dropped
  // without being called.
  service_.reset();
  // 300 ms outlasts the node's 200 ms, so a late reply would have arrived by now, and the loop run
  // that follows would deliver it.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(ran);
}

// The two levels of the service: the core answers the NFT queries with its
// own marker and asks only the classic token program; the level a profile
// gets (the one the interface reaches) checks the NFT identifiers and asks
// both token programs.
TEST_F(JsonRpcServiceTest, TheProductLevelServesWhatTheCoreLeavesToIt) {
  auto solana = Network("0x67", server_.GetURL("/solana"));  // Solana devnet
  solana->coin = CoinType::kSol;
  // Goes straight into the preferences, which both levels read, so the core and the product know
  // the same networks.
  AddCustomNetwork(&prefs_, *solana);
  JsonRpcService_ZelkoImpl core(network::NetworkURLLoaderFactory::Create(), &prefs_, nullptr);
  mojo::Remote<mojom::JsonRpcService> product;
  // Connects through the pipe, so the calls below take the way an outside caller takes and reach
  // the product level.
  product.Bind(service_->MakeRemote());
  using SolanaError = mojom::SolanaProviderError;
  constexpr char kWallet[] = "8qbHbw2BbbTHBW1sbeqakYXVKRQM8Ne7pLK7m6CVfeR";
  constexpr char kClassic[] = "TokenkegQfeZyiNwAJbNbGKPFXCWuBvf9Ss623VQ5DA";
  constexpr char kToken2022[] = "TokenzQdBNbLqP5VEhdkAS6EPFLC1PHnBqCXEpPxuEb";

  using MetadataFuture = TestFuture<std::vector<mojom::NftMetadataPtr>, const std::string&>;
  using BalancesFuture = TestFuture<const std::vector<uint64_t>&, const std::string&>;
  MetadataFuture core_metadata;
  // The core answers even an empty list with its marker, so it does not get as far as judging the
  // identifiers. The product level judges them and reports invalid parameters.
  core.GetNftMetadatas(CoinType::kEth, {}, core_metadata.GetCallback());
  EXPECT_EQ(core_metadata.Get<1>(), "Called to JsonRpcService_ZelkoImpl.");
  BalancesFuture core_balances;
  core.GetNftBalances("0x1", {}, CoinType::kEth, core_balances.GetCallback());
  EXPECT_EQ(core_balances.Get<1>(), "Called to JsonRpcService_ZelkoImpl.");
  MetadataFuture product_metadata;
  product->GetNftMetadatas(CoinType::kEth, {}, product_metadata.GetCallback());
  EXPECT_EQ(product_metadata.Get<1>(), GetWalletErrorMessage(kWalletInvalidParametersMessageId));
  BalancesFuture product_balances;
  product->GetNftBalances("0x1", {}, CoinType::kEth, product_balances.GetCallback());
  EXPECT_EQ(product_balances.Get<1>(), GetWalletErrorMessage(kWalletInvalidParametersMessageId));

  // One token account in every answer: the core sees it once, the product
  // once per program.
  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":{"context":{"slot":1},"value":[{"pubkey":"x",)"
              R"("account":{"data":{"parsed":{"info":{"mint":"M","tokenAmount":{"amount":"5",)"
              R"("decimals":6,"uiAmountString":"0.000005"}}}}}}]}})");
  struct Level {
    const char* name;
    mojom::JsonRpcService* service;
    // Listed in sorted order, because the programs that were asked are sorted before the
    // comparison.
    std::vector<const char*> programs;
  } levels[] = {{"core", &core, {kClassic}},
                {"product", product.get(), {kClassic, kToken2022}}};
  for (const Level& level : levels) {
    SCOPED_TRACE(level.name);
    // The script's list keeps growing over the test, so this index marks where the requests of the
    // current level begin.
    const size_t before = RequestsSeen();
    TestFuture<std::vector<mojom::SPLTokenAmountPtr>, SolanaError, const std::string&> balances;
    level.service->GetSPLTokenBalances(kWallet, "0x67", balances.GetCallback());
    ASSERT_EQ(balances.Get<1>(), SolanaError::kSuccess) << balances.Get<2>();
    // One account per request: the core asks once and gets 1, the product asks twice and gets 2,
    // with equal accounts from the two programs not merged.
    EXPECT_EQ(balances.Get<0>().size(), level.programs.size());
    std::vector<std::string> asked;
    {
      std::lock_guard<std::mutex> hold(script_.lock);
      for (size_t i = before; i < script_.seen.size(); ++i) {
        std::optional<base::Value::Dict> body =
            base::JSONReader::ReadDict(script_.seen[i].content);
        ASSERT_TRUE(body);
        const base::Value::List* params = body->FindList("params");
        // Checks the shape before the element is read; the program filter is the second of three
        // parameters.
        ASSERT_TRUE(params && params->size() == 3u && (*params)[1].is_dict());
        const std::string* program = (*params)[1].GetDict().FindString("programId");
        ASSERT_TRUE(program);
        asked.push_back(*program);
      }
    }
    // The requests for the two programs may reach the node in either order, so the order is taken
    // out of the comparison.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, std::vector<std::string>(level.programs.begin(), level.programs.end()));
  }

  // A contract that answers nothing readable: both levels build the record,
  // and only the product level marks it as outside the SPL token programs.
  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":"0x"})");
  struct TokenLevel {
    const char* name;
    mojom::JsonRpcService* service;
    mojom::SPLTokenProgram program;
  } token_levels[] = {{"core", &core, mojom::SPLTokenProgram::kUnknown},
                      {"product", product.get(), mojom::SPLTokenProgram::kUnsupported}};
  for (const TokenLevel& level : token_levels) {
    SCOPED_TRACE(level.name);
    TestFuture<mojom::BlockchainTokenPtr, ProviderError, const std::string&> token;
    level.service->GetEthTokenInfo("0x00000000000000000000000000000000000000ab", kChainId,
                                   token.GetCallback());
    ASSERT_EQ(token.Get<1>(), ProviderError::kSuccess) << token.Get<2>();
    ASSERT_TRUE(token.Get<0>());
    // The other fields come from the shared lookup; this one tells the levels apart.
    EXPECT_EQ(token.Get<0>()->spl_token_program, level.program);
  }

  // An unknown Solana network: both answer invalid parameters at once.
  for (mojom::JsonRpcService* service : {static_cast<mojom::JsonRpcService*>(&core),
                                         static_cast<mojom::JsonRpcService*>(service_.get())}) {
    TestFuture<std::vector<mojom::SPLTokenAmountPtr>, SolanaError, const std::string&> unknown;
    service->GetSPLTokenBalances(kWallet, "0xdead", unknown.GetCallback());
    EXPECT_EQ(unknown.Get<1>(), SolanaError::kInvalidParams);
  }
}

TEST_F(JsonRpcServiceTest, MultichainBalancesAreReadExactlyAndGetTheirMarketIds) {
  // Overrides of features must be undone in reverse order. This one is declared before the
  // override further down and so outlives it.
  base::test::ScopedFeatureList on;
  on.InitAndEnableFeature(features::kZelkoWalletAnkrBalancesFeature);
  service_->SetAnkrEndpointForTesting(server_.GetURL("/ankr"));
  // The registry is one object for the whole process. The lists set here are replaced by empty
  // ones further down, so that a later test does not find "alpha".
  ParsedLists lists;
  lists.coingecko_ids[{"0x89", "0xabc0000000000000000000000000000000000001"}] = "alpha";
  BlockchainRegistry::GetInstance()->UpdateParsedLists(std::move(lists));
  Answer(200, R"({"jsonrpc":"2.0","id":1,"result":{"totalBalanceUsd":"1","assets":[
    {"blockchain":"eth","tokenName":"Ether","tokenSymbol":"ETH","tokenDecimals":18,
     "tokenType":"NATIVE","holderAddress":"0x1","balance":"12345.678",
     "balanceRawInteger":12345678901234567891,"balanceUsd":"1","tokenPrice":"2",
     "thumbnail":"eth.png"},
    {"blockchain":"polygon","tokenName":"Alpha","tokenSymbol":"A","tokenDecimals":6,
     "tokenType":"ERC20","contractAddress":"0xABC0000000000000000000000000000000000001",
     "holderAddress":"0x1","balance":"1","balanceRawInteger":"1000000","balanceUsd":"3",
     "tokenPrice":"3","thumbnail":""},
    {"blockchain":"mars","tokenName":"M","tokenSymbol":"M","tokenDecimals":1,
     "tokenType":"NATIVE","holderAddress":"0x1","balance":"1","balanceRawInteger":"1",
     "balanceUsd":"1","tokenPrice":"1","thumbnail":""},
    {"blockchain":"bsc","tokenName":"No contract","tokenSymbol":"N","tokenDecimals":1,
     "tokenType":"ERC20","holderAddress":"0x1","balance":"1","balanceRawInteger":"1",
     "balanceUsd":"1","tokenPrice":"1","thumbnail":""},
    {"blockchain":"base","tokenName":"Negative","tokenSymbol":"N","tokenDecimals":-1,
     "tokenType":"NATIVE","holderAddress":"0x1","balance":"1","balanceRawInteger":"1",
     "balanceUsd":"1","tokenPrice":"1","thumbnail":""}]}})");
  TestFuture<std::vector<mojom::AnkrAssetBalancePtr>, ProviderError, const std::string&> balances;
  // Six chains are asked for and four have a name at the service: "0x4d2" is a user's network and
  // "0X89" differs from "0x89" in its letter case, so both are left out of the request.
  service_->GetAnkrTokensBalances("0x1", {"0x1", "0x4d2", "0X89", "0x89", "0x38", "0x2105"},
                                  balances.GetCallback());
  ASSERT_EQ(balances.Get<1>(), ProviderError::kSuccess) << balances.Get<2>();
  const auto& list = balances.Get<0>();
  // Five assets come in and two remain. Dropped are the one on the unknown chain "mars", the ERC20
  // token without a contract address and the one with -1 decimals; a bad entry does not spoil the
  // others.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->asset->chain_id, "0x1");
  EXPECT_EQ(list[0]->asset->contract_address, "");
  // The raw balance came as a bare JSON number here and as a string for the second asset, and both
  // forms are accepted.
  EXPECT_EQ(list[0]->balance, "12345678901234567891");  // past 2^53, exact
  EXPECT_EQ(list[0]->formatted_balance, "12345.678");
  EXPECT_EQ(list[0]->asset->decimals, 18);
  EXPECT_EQ(list[0]->asset->coingecko_id, "");
  EXPECT_EQ(list[1]->asset->chain_id, "0x89");
  EXPECT_TRUE(list[1]->asset->is_erc20);
  EXPECT_EQ(list[1]->asset->coingecko_id, "alpha");  // the registry's, any letter case
  EXPECT_EQ(list[1]->price_usd, "3");
  BlockchainRegistry::GetInstance()->UpdateParsedLists(ParsedLists());

  // The request: exact chain matches in order, no services key off the proxy.
  const net::test_server::HttpRequest request = LastRequest();
  std::optional<base::Value::Dict> body = base::JSONReader::ReadDict(request.content);
  ASSERT_TRUE(body);
  EXPECT_EQ(*body->FindString("method"), "ankr_getAccountBalance");
  const base::Value::Dict* params = body->FindDict("params");
  ASSERT_TRUE(params);
  // Follows the order of the chains asked for: 0x1, 0x89, 0x38 and 0x2105. Comparing whole lists
  // also shows that nothing was put in the place of the two chains left out.
  base::Value::List expected;
  for (const char* name : {"eth", "polygon", "bsc", "base"}) expected.Append(name);
  EXPECT_EQ(*params->FindList("blockchains"), expected);
  EXPECT_EQ(params->FindBool("nativeFirst"), true);
  EXPECT_EQ(*params->FindString("walletAddress"), "0x1");
  EXPECT_FALSE(request.headers.contains("x-zelko-key"));

  struct Case {
    int status;
    const char* body;
    ProviderError error;
  } failures[] = {
      {500, "{}", ProviderError::kInternalError},
      {200, R"({"jsonrpc":"2.0","id":1,"result":{"assets":"no"}})", ProviderError::kParseError},
      {200, R"({"jsonrpc":"2.0","id":1,"error":{"code":-32005,"message":"limit"}})",
       ProviderError::kLimitExceeded},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.body);
    Answer(c.status, c.body);
    TestFuture<std::vector<mojom::AnkrAssetBalancePtr>, ProviderError, const std::string&> failed;
    // An empty chain list is no reason to refuse: the last two rows get their codes from the
    // scripted body, so the request was sent.
    service_->GetAnkrTokensBalances("0x1", {}, failed.GetCallback());
    EXPECT_EQ(failed.Get<1>(), c.error);
    // A failure comes with an empty list, not with the assets of an earlier reply.
    EXPECT_TRUE(failed.Get<0>().empty());
  }

  // Set on top of the override at the start of the test; the newer one counts.
  base::test::ScopedFeatureList off;
  off.InitAndDisableFeature(features::kZelkoWalletAnkrBalancesFeature);
  const size_t requests = RequestsSeen();
  TestFuture<std::vector<mojom::AnkrAssetBalancePtr>, ProviderError, const std::string&> disabled;
  service_->GetAnkrTokensBalances("0x1", {"0x1"}, disabled.GetCallback());
  // With the feature off, the call is answered as an unknown method although its arguments are
  // valid, and the node is not asked.
  EXPECT_EQ(disabled.Get<1>(), ProviderError::kMethodNotFound);
  EXPECT_EQ(RequestsSeen(), requests);
}

}  // namespace
}  // namespace talvex_wallet
