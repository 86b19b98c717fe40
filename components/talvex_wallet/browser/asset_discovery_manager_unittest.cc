/*
 * Runs discovery end to end against a loopback HTTP server with canned answers. A test asks the
 * hub for a run over mojo, the hub's manager and task send their requests to the server, and a
 * RunObserver collects the completion events. Tests then compare three things: the assets in the
 * event, the user's asset list in the preferences, and, in the fixture, the requests the server
 * recorded. Preferences, networks and token lists have to be in place before a run starts, and the
 * blockchain registry is emptied afterwards because the whole process shares it.
 */
#include "components/talvex_wallet/browser/asset_discovery_manager.h"

#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/run_until.h"
#include "base/test/scoped_feature_list.h"
#include "base/strings/string_util.h"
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
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "components/talvex_wallet/browser/simple_hash_client.h"
#include "components/talvex_wallet/browser/talvex_wallet_service.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "components/talvex_wallet/common/features.h"
#include "components/talvex_wallet/common/solana_utils.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "nlohmann/json.hpp"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// Both addresses are in mixed case, so the tests compare them ignoring ASCII case or after
// lowercasing.
constexpr char kHeld[] = "0x6B175474E89094C44Da98b954EedeAC495271d0F";
constexpr char kEmpty[] = "0xA0b86991c6218b36c1d19D4a2e9Eb0cE3606eB48";

// Left-pads hex digits to one 32-byte ABI word, so "c0" becomes 62 zeros and then c0. The input
// may have at most 64 digits, as the subtraction is unsigned.
std::string Word(const std::string& hex) {
  return std::string(64 - hex.size(), '0') + hex;
}

// The balance scanner's answer for [held, empty]: [(true, 0x05), (true, 0x)].
std::string ScannerAnswer() {
  // Offsets count bytes from the start of the data they belong to. 20 leads to the array and 2 is
  // its length. The first tuple follows the two offset words, at 0x40; it takes four words (true,
  // offset 0x40, length 1, the padded 05), which is 0x80 bytes, so the second tuple is at 0xc0.
  // That one ends with length 0 and has no data word.
  return "0x" + Word("20") + Word("2") + Word("40") + Word("c0") + Word("1") + Word("40") +
         Word("1") + "05" + std::string(62, '0') + Word("1") + Word("40") + Word("0");
}

// The preferences a hub with its discovery and keyring needs.
void RegisterDiscoveryPrefs(TestingPrefServiceSimple& prefs, TestingPrefServiceSimple& local_state) {
  // Must run before any network is added or service built, since a PrefService serves only
  // registered preferences. The keyring keeps some of its state in the second store.
  RegisterKeyringServiceProfilePrefs(prefs.registry());
  RegisterNetworkPrefs(prefs.registry());
  RegisterUserAssetPrefs(prefs.registry());
  RegisterWalletSettingsPrefs(prefs.registry());
  RegisterZelkoWalletServiceProfilePrefs(prefs.registry());
  RegisterZelkoWalletServiceProfilePrefsForMigration(prefs.registry());
  RegisterKeyringServiceLocalStatePrefs(local_state.registry());
}

// The registry's ERC-20 tokens of chain 0x1: one held, one not.
void AddRegistryErc20s(ParsedLists& lists) {
  // The order matters: ScannerAnswer is fixed text that gives a balance to its first entry and
  // none to its second, whatever addresses were asked for.
  for (const char* address : {kHeld, kEmpty}) {
    auto token = mojom::BlockchainToken::New();
    token->contract_address = address;
    token->chain_id = "0x1";
    token->coin = mojom::CoinType::kEth;
    token->is_erc20 = true;
    token->name = "Token";
    token->symbol = "TKN";
    token->decimals = 18;
    lists.token_lists[GetTokenListKey(mojom::CoinType::kEth, "0x1")].push_back(std::move(token));
  }
}

// Keeps every completed event, in order.
class RunObserver : public mojom::ZelkoWalletServiceObserver {
 public:
  void OnActiveOriginChanged(mojom::OriginInfoPtr) override {}
  void OnDefaultEthereumWalletChanged(mojom::DefaultWallet) override {}
  void OnDefaultSolanaWalletChanged(mojom::DefaultWallet) override {}
  void OnDefaultBaseCurrencyChanged(const std::string&) override {}
  void OnDefaultBaseCryptocurrencyChanged(const std::string&) override {}
  void OnNetworkListChanged() override {}
  void OnDiscoverAssetsStarted() override {}
  void OnDiscoverAssetsCompleted(std::vector<mojom::BlockchainTokenPtr> assets) override {
    // Events without assets are kept too: an empty list is how a run that found nothing shows that
    // it ended.
    completed_.push_back(std::move(assets));
  }
  void OnResetWallet() override {}

  // The oldest completed event not taken yet, waiting for it first.
  std::vector<mojom::BlockchainTokenPtr> Take() {
    // Runs the main loop while waiting, so mojo messages and network replies are handled
    // meanwhile. After 60 seconds it gives up and records a failure; the check below then keeps
    // front() from being called on an empty queue.
    EXPECT_TRUE(base::test::RunUntil([this] { return !completed_.empty(); }, base::Seconds(60)));
    if (completed_.empty()) return {};
    std::vector<mojom::BlockchainTokenPtr> first = std::move(completed_.front());
    completed_.pop_front();
    return first;
  }
  size_t pending() const { return completed_.size(); }

  mojo::Receiver<mojom::ZelkoWalletServiceObserver> receiver{this};

 private:
  std::deque<std::vector<mojom::BlockchainTokenPtr>> completed_;
};

// The shortest full path: one account set from a new wallet, two registry tokens on chain 0x1, and
// only the token with a balance may be reported and stored.
TEST(AssetDiscoveryManagerTest, TokensTheAccountsHoldJoinTheAssetList) {
  // Declared first so that it outlives everything that posts tasks. Sockets on the main thread
  // need the IO type.
  base::test::TaskEnvironment task_environment{base::test::TaskEnvironment::MainThreadType::IO};
  ScopedKeyringPbkdf2IterationsForTesting few_rounds{310, 100};
  net::test_server::EmbeddedTestServer server;
  // Answers JSON-RPC calls and repeats the request's id, by which a reply is matched to its call.
  // Anything but eth_call gets -32601, the standard code for an unknown method, so the Solana side
  // of the run finds nothing.
  server.RegisterRequestHandler(base::BindRepeating([](const net::test_server::HttpRequest& r) {
    nlohmann::json call = nlohmann::json::parse(r.content, nullptr, false);
    nlohmann::json reply = {{"jsonrpc", "2.0"}, {"id", call.value("id", 0)}};
    if (call.value("method", "") == "eth_call") {
      reply["result"] = ScannerAnswer();
    } else {
      reply["error"] = {{"code", -32601}, {"message", "no"}};
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("application/json");
    response->set_content(reply.dump());
    return std::unique_ptr<net::test_server::HttpResponse>(std::move(response));
  }));
  ASSERT_TRUE(server.Start());

  TestingPrefServiceSimple prefs;
  TestingPrefServiceSimple local_state;
  RegisterDiscoveryPrefs(prefs, local_state);
  auto network = mojom::NetworkInfo::New();
  network->chain_id = "0x1";
  network->chain_name = "Loopback";
  network->rpc_endpoints.push_back(server.GetURL("/rpc"));
  network->symbol = "ETH";
  network->decimals = 18;
  network->coin = mojom::CoinType::kEth;
  AddCustomNetwork(&prefs, *network);
  // The same object is changed and added again, so the Solana network keeps the chain name and the
  // /rpc endpoint set for Ethereum.
  network->chain_id = "0x65";
  network->symbol = "SOL";
  network->decimals = 9;
  network->coin = mojom::CoinType::kSol;
  AddCustomNetwork(&prefs, *network);
  ParsedLists lists;
  AddRegistryErc20s(lists);
  BlockchainRegistry::GetInstance()->UpdateParsedLists(std::move(lists));

  KeyringService keyring(&prefs, &local_state);
  JsonRpcService json_rpc(network::NetworkURLLoaderFactory::Create(), &prefs, nullptr);
  base::test::TestFuture<const std::string&> created;
  keyring.CreateWallet("a password", created.GetCallback());
  // Get() runs the loop until the wallet exists. Discovery takes its addresses from the keyring,
  // so starting earlier would leave it nothing to search.
  ASSERT_FALSE(created.Get().empty());
  {
    // The block ends the hub's life before the keyring is shut down below; the hub holds pointers
    // to the keyring, the RPC service and the preferences.
    ZelkoWalletService hub(nullptr, nullptr, &keyring, &json_rpc, nullptr, nullptr,
                           nullptr, &prefs, nullptr, false);
    mojo::Remote<mojom::ZelkoWalletService> remote;
    hub.Bind(remote.BindNewPipeAndPassReceiver());
    RunObserver observer;
    // Both calls travel on one pipe and are handled in order, so the observer is registered before
    // the run begins and cannot miss its event.
    remote->AddObserver(observer.receiver.BindNewPipeAndPassRemote());
    remote->DiscoverAssetsOnAllSupportedChains(true);
    std::vector<mojom::BlockchainTokenPtr> added = observer.Take();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(base::EqualsCaseInsensitiveASCII(added[0]->contract_address, kHeld));
    // The list may hold other assets as well, so matches are counted instead of comparing the list
    // as a whole.
    size_t listed = 0;
    for (const auto& token : GetAllUserAssets(&prefs)) {
      listed += base::EqualsCaseInsensitiveASCII(token->contract_address, kHeld);
      EXPECT_FALSE(base::EqualsCaseInsensitiveASCII(token->contract_address, kEmpty));
    }
    EXPECT_EQ(listed, 1u);
  }
  keyring.Shutdown();
  // The registry is a singleton; tokens left in it would become candidates in later tests.
  BlockchainRegistry::GetInstance()->UpdateParsedLists(ParsedLists());
  task_environment.RunUntilIdle();
  server.ShutdownAndWaitUntilComplete();
}


// A loopback world for whole discovery runs: an Ethereum node (the balance
// scanner), a Solana node (token accounts), the NFT data service and the
// multichain balance service, each on its own path; every request is kept.
class AssetDiscoveryRunTest : public testing::Test {
 protected:
  // Only this mint is put in the registry's token list. The unlisted one below is returned by the
  // Solana node all the same, and must not be reported.
  static constexpr char kUsdcMint[] = "EPjFWdd5AufqSSqeM2qN1xzybapC8G4wEGGkZwyTDt1v";
  static constexpr char kUnlistedMint[] = "Es9vMFrzaCERmJfrF4H2FYD4KCoNkY11McCe8BenwNYB";
  static constexpr char kEthNft[] = "0x06012c8cf97BEaD5deAe237070F9587f8E7A266d";
  static constexpr char kGnosisNft[] = "0x22C1f6050E56d2876009903609a2cC3fEf83B415";
  static constexpr char kSolNft[] = "8Q2vgQJ3Ad6GJ7hKLsSWFjYKoLTZsDJkjdnqF5xeFsxA";

  // JSON-RPC calls are told apart by their body and NFT service calls by their query, so both are
  // kept.
  struct Request {
    std::string path;
    std::string query;
    std::string body;
  };

  void SetUp() override {
    // The handler has to be registered before the server starts. The unretained pointer holds
    // because TearDown stops the server while the fixture still exists.
    server_.RegisterRequestHandler(
        base::BindRepeating(&AssetDiscoveryRunTest::Serve, base::Unretained(this)));
    ASSERT_TRUE(server_.Start());
    RegisterDiscoveryPrefs(prefs_, local_state_);
    AddNetwork("0x1", mojom::CoinType::kEth, "/eth");
    AddNetwork("0x65", mojom::CoinType::kSol, "/sol");
    // One of the manager's kExtraNftChains: adding it as a custom network is what brings it into
    // the NFT search. No registry token is listed for it, so it causes no balance scan.
    AddNetwork("0x64", mojom::CoinType::kEth, "/eth");

    ParsedLists lists;
    AddRegistryErc20s(lists);
    auto usdc = mojom::BlockchainToken::New();
    usdc->contract_address = kUsdcMint;
    usdc->chain_id = "0x65";
    usdc->coin = mojom::CoinType::kSol;
    usdc->name = "USD Coin";
    usdc->symbol = "USDC";
    usdc->decimals = 6;
    usdc->visible = true;
    usdc->spl_token_program = mojom::SPLTokenProgram::kToken;
    lists.token_lists[GetTokenListKey(mojom::CoinType::kSol, "0x65")].push_back(std::move(usdc));
    BlockchainRegistry::GetInstance()->UpdateParsedLists(std::move(lists));

    keyring_ = std::make_unique<KeyringService>(&prefs_, &local_state_);
    json_rpc_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                 &prefs_, nullptr);
    json_rpc_->SetAnkrEndpointForTesting(server_.GetURL("/ankr"));
    base::test::TestFuture<const std::string&> created;
    keyring_->CreateWallet("a password", created.GetCallback());
    ASSERT_FALSE(created.Get().empty());
    // Two Ethereum accounts and one Solana account.
    keyring_->AddAccountSync(mojom::KeyringId::kDefault, "Second");
    for (const auto& account : keyring_->GetAllAccountInfos()) {
      if (account->account_id->coin == mojom::CoinType::kEth) eth_.push_back(account->address);
      if (account->account_id->coin == mojom::CoinType::kSol) sol_.push_back(account->address);
    }
    // Adds a Solana account only if the new wallet came without one, so there is one in either
    // case.
    if (sol_.empty()) {
      sol_.push_back(keyring_->AddAccountSync(mojom::KeyringId::kSolana, "Sol")->address);
    }
    ASSERT_EQ(eth_.size(), 2u);
    ASSERT_EQ(sol_.size(), 1u);
  }

  void TearDown() override {
    // The hub goes first because it points to the RPC service and the keyring. The loop then runs
    // until idle so that tasks posted during destruction finish, and the server stops last, which
    // ends the calls to Serve before its fields go away.
    hub_.reset();
    json_rpc_.reset();
    keyring_->Shutdown();
    keyring_.reset();
    BlockchainRegistry::GetInstance()->UpdateParsedLists(ParsedLists());
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
  }

  // Call only once the server has started, as GetURL needs the port chosen then.
  void AddNetwork(const std::string& chain_id, mojom::CoinType coin, const std::string& path) {
    auto network = mojom::NetworkInfo::New();
    network->chain_id = chain_id;
    network->chain_name = "Loopback " + chain_id;
    network->rpc_endpoints.push_back(server_.GetURL(path));
    network->symbol = coin == mojom::CoinType::kSol ? "SOL" : "ETH";
    network->decimals = coin == mojom::CoinType::kSol ? 9 : 18;
    network->coin = coin;
    AddCustomNetwork(&prefs_, *network);
  }

  // The product's hub the runs report to, with its NFT data client on
  // loopback.
  void MakeHub() {
    // Kept out of SetUp so that a test can first set preferences or features: switching NFT
    // discovery on while a hub exists starts a run of its own. Call it once per test, since the
    // remote and the observer's receiver can each be bound only once.
    hub_ = std::make_unique<TalvexWalletService>(network::NetworkURLLoaderFactory::Create(),
                                                 nullptr, nullptr, keyring_.get(), json_rpc_.get(),
                                                 nullptr, nullptr, nullptr, &prefs_, nullptr,
                                                 false);
    // The client appends paths such as api/v0/nfts/owners, which is why the base ends in a slash
    // and Serve matches /nft/api/v0/nfts/owners.
    hub_->simple_hash_client()->SetBaseUrlForTesting(server_.GetURL("/nft/"));
    hub_->Bind(remote_.BindNewPipeAndPassReceiver());
    remote_->AddObserver(observer_.receiver.BindNewPipeAndPassRemote());
  }

  static std::string TokenAccount(const char* mint) {
    // The mint must be a valid base58 key of 32 bytes; the result is used without a check.
    std::optional<std::array<uint8_t, 32>> key = DecodeBase58PublicKey(mint);
    std::vector<uint8_t> data(165, 0);  // mint, owner, a zero amount, ...
    // Fills bytes 0 to 31, where a token account names its mint. The amount, 8 bytes from offset
    // 64, stays zero.
    std::copy(key->begin(), key->end(), data.begin());
    return R"({"pubkey":"P","account":{"data":[")" + base::Base64Encode(data) +
           R"(","base64"],"executable":false,"lamports":2039280,)"
           R"("owner":"TokenkegQfeZyiNwAJbNbGKPFXCWuBvf9Ss623VQ5DA","rentEpoch":0,"space":165}})";
  }

  // An empty token_id leaves the field out, as for the Solana NFTs here, which their address alone
  // identifies. The tests use spam score 0 for an NFT to be offered and 4 for one that belongs on
  // the spam page.
  static std::string Nft(const std::string& chain, const std::string& contract,
                         const std::string& type, const std::string& token_id, int spam_score) {
    return R"({"chain":")" + chain + R"(","contract_address":")" + contract +
           R"(","name":"N","image_url":"https://img.test/n.png","contract":{"type":")" + type +
           R"(","symbol":"SYM"},"collection":{"spam_score":)" + base::NumberToString(spam_score) +
           "}" + (token_id.empty() ? "" : R"(,"token_id":")" + token_id + R"(")") + "}";
  }

  // Runs on the server's own thread while the test reads on the main one, so lock_ guards what
  // both touch. A path without an answer leaves the body empty and becomes a 404.
  std::unique_ptr<net::test_server::HttpResponse> Serve(const net::test_server::HttpRequest& r) {
    const std::string path = r.GetURL().path();
    const std::string query = r.GetURL().query();
    {
      // The lock is held for this block only: the assets branch below takes it again, and locking
      // a std::mutex twice on one thread is undefined.
      std::lock_guard<std::mutex> hold(lock_);
      requests_.push_back({path, query, r.content});
    }
    std::string body;
    if (path == "/eth" || path == "/sol" || path == "/ankr") {
      nlohmann::json call = nlohmann::json::parse(r.content, nullptr, false);
      nlohmann::json reply = {{"jsonrpc", "2.0"}, {"id", call.value("id", 0)}};
      const std::string method = call.value("method", "");
      if (method == "eth_call") {
        // The same answer for each account, so both appear to hold kHeld and the run has to merge
        // the two finds.
        reply["result"] = ScannerAnswer();
      } else if (method == "getTokenAccountsByOwner") {
        // Three token accounts: a listed mint, an unlisted one, and one with only 3 bytes of data,
        // too short to hold a mint. Only the first should lead to an asset.
        reply["result"] = nlohmann::json::parse(
            R"({"context":{"slot":1},"value":[)" + TokenAccount(kUsdcMint) + "," +
            TokenAccount(kUnlistedMint) +
            R"(,{"pubkey":"Q","account":{"data":["AAAA","base64"],"executable":false,)"
            R"("lamports":1,"owner":"TokenkegQfeZyiNwAJbNbGKPFXCWuBvf9Ss623VQ5DA",)"
            R"("rentEpoch":0,"space":3}}]})");
      } else if (method == "ankr_getAccountBalance") {
        // The entry names its chain in words; the tests expect polygon to come out as chain 0x89.
        reply["result"] = nlohmann::json::parse(
            R"({"totalBalanceUsd":"3","assets":[{"blockchain":"polygon","tokenName":"Alpha",)"
            R"("tokenSymbol":"A","tokenDecimals":6,"tokenType":"ERC20",)"
            R"("contractAddress":"0xABC0000000000000000000000000000000000001",)"
            R"("holderAddress":"0x1","balance":"1","balanceRawInteger":"1000000",)"
            R"("balanceUsd":"3","tokenPrice":"3","thumbnail":""}]})");
      } else {
        reply["error"] = {{"code", -32601}, {"message", "no"}};
      }
      body = reply.dump();
    } else if (path == "/nft/api/v0/nfts/owners") {
      if (query.find("solana") != std::string::npos) {
        body = R"({"next_cursor":null,"nfts":[)" + Nft("solana", kSolNft, "NonFungible", "", 0) +
               "]}";
      } else {
        // Sent whichever Ethereum account asks. Token ids are decimal here and hexadecimal in the
        // wallet, so "7" is expected as 0x7. The third entry has spam score 4: a run must leave it
        // out, and the spam page must show it alone.
        body = R"({"next_cursor":null,"nfts":[)" + Nft("ethereum", kEthNft, "ERC721", "7", 0) +
               "," + Nft("gnosis", kGnosisNft, "ERC721", "1", 0) + "," +
               Nft("ethereum", kEthNft, "ERC721", "8", 4) + "]}";
      }
    } else if (path == "/nft/api/v0/nfts/assets") {
      std::lock_guard<std::mutex> hold(lock_);
      body = nft_assets_answer_;
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    if (body.empty()) {
      response->set_code(net::HTTP_NOT_FOUND);
      return response;
    }
    response->set_content_type("application/json");
    response->set_content(body);
    return response;
  }

  // Returns a copy, so the caller can walk it without the lock while the server keeps recording.
  std::vector<Request> Requests() {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_;
  }
  size_t CountRequests(const std::string& path, const std::string& needle) {
    size_t n = 0;
    for (const Request& r : Requests()) {
      // An empty needle is found in any text, so passing "" counts every request to the path.
      n += r.path == path && (r.body + r.query).find(needle) != std::string::npos;
    }
    return n;
  }
  // Turns tokens into text such as 0x64/<address in lower case>/0x1, leaving out the last part
  // without a token id. As the result is a set, order and repeats play no part in a comparison.
  static std::set<std::string> Describe(const std::vector<mojom::BlockchainTokenPtr>& tokens) {
    std::set<std::string> out;
    for (const auto& t : tokens) {
      out.insert(t->chain_id + "/" + base::ToLowerASCII(t->contract_address) +
                 (t->token_id.empty() ? "" : "/" + t->token_id));
    }
    return out;
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  net::test_server::EmbeddedTestServer server_;
  // Guards requests_ and nft_assets_answer_, the two fields used both by the server's thread and
  // by the tests.
  std::mutex lock_;
  std::vector<Request> requests_;
  std::string nft_assets_answer_;
  TestingPrefServiceSimple prefs_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<KeyringService> keyring_;
  std::unique_ptr<JsonRpcService> json_rpc_;
  std::unique_ptr<TalvexWalletService> hub_;
  mojo::Remote<mojom::ZelkoWalletService> remote_;
  RunObserver observer_;
  std::vector<std::string> eth_;
  std::vector<std::string> sol_;
};

TEST_F(AssetDiscoveryRunTest, EveryKindOfAssetTheAccountsHoldJoinsTheListOnce) {
  // Set before the hub exists, so the run requested below is the only one and its event is the
  // first that Take sees.
  prefs_.SetBoolean(kNftDiscoveryEnabled, true);
  MakeHub();
  remote_->DiscoverAssetsOnAllSupportedChains(true);
  const std::set<std::string> expected = {
      "0x1/" + base::ToLowerASCII(kHeld),  // held by both accounts, offered once
      "0x65/" + base::ToLowerASCII(kUsdcMint),    // a zero amount still names the token
      "0x1/" + base::ToLowerASCII(kEthNft) + "/0x7",
      "0x64/" + base::ToLowerASCII(kGnosisNft) + "/0x1",  // a custom extra NFT chain
      "0x65/" + base::ToLowerASCII(kSolNft),
  };
  // An exact match, so it also shows what must be missing: the token without balance, the unlisted
  // mint and the spam NFT with id 0x8.
  EXPECT_EQ(Describe(observer_.Take()), expected);
  EXPECT_EQ(Describe(GetAllUserAssets(&prefs_)).count("0x1/" + base::ToLowerASCII(kHeld)), 1u);
  for (const std::string& token : expected) {
    // Only containment is checked here, as the user's list may hold assets that were there before
    // the run.
    EXPECT_TRUE(Describe(GetAllUserAssets(&prefs_)).contains(token)) << token;
  }
  // One scanner call per account and chain with candidates; one token
  // accounts call per Solana account; one owner walk per account, the
  // Ethereum ones over the supported chains plus the user's gnosis network.
  EXPECT_EQ(CountRequests("/eth", "eth_call"), 2u);
  EXPECT_EQ(CountRequests("/sol", "getTokenAccountsByOwner"), 1u);
  EXPECT_EQ(CountRequests("/nft/api/v0/nfts/owners", "gnosis"), 2u);
  EXPECT_EQ(CountRequests("/nft/api/v0/nfts/owners", "wallet_addresses=" + sol_[0]), 1u);
  EXPECT_EQ(CountRequests("/ankr", ""), 0u);

  // A second run finds nothing new, and asks the scanner for nothing it
  // already lists.
  remote_->DiscoverAssetsOnAllSupportedChains(true);
  // The run still sends its event, with an empty list; Take would record a failure if none came.
  EXPECT_TRUE(observer_.Take().empty());
}

TEST_F(AssetDiscoveryRunTest, WithoutNftDiscoveryNoNftIsAskedFor) {
  // The NFT preference is left at its default, which is off.
  MakeHub();
  remote_->DiscoverAssetsOnAllSupportedChains(true);
  EXPECT_EQ(Describe(observer_.Take()),
            (std::set<std::string>{"0x1/" + base::ToLowerASCII(kHeld),
                                   "0x65/" + base::ToLowerASCII(kUsdcMint)}));
  EXPECT_EQ(CountRequests("/nft/api/v0/nfts/owners", ""), 0u);

  // The spam page answers nothing at once while NFT discovery is off, and
  // only the service's spam once it is on.
  base::test::TestFuture<std::vector<mojom::BlockchainTokenPtr>, const std::optional<std::string>&>
      off;
  remote_->GetSimpleHashSpamNFTs(eth_[0], {"0x1"}, mojom::CoinType::kEth, std::nullopt,
                                 off.GetCallback());
  EXPECT_TRUE(off.Get<0>().empty());
  EXPECT_EQ(CountRequests("/nft/api/v0/nfts/owners", ""), 0u);
  prefs_.SetBoolean(kNftDiscoveryEnabled, true);
  // Taking this event also makes sure that run has ended before the spam page is asked for.
  observer_.Take();  // the run switching discovery on starts
  base::test::TestFuture<std::vector<mojom::BlockchainTokenPtr>, const std::optional<std::string>&>
      spam;
  remote_->GetSimpleHashSpamNFTs(eth_[0], {"0x1"}, mojom::CoinType::kEth, std::nullopt,
                                 spam.GetCallback());
  // Of the three NFTs the service returns, only the one with spam score 4 remains.
  ASSERT_EQ(spam.Get<0>().size(), 1u);
  EXPECT_EQ(spam.Get<0>()[0]->token_id, "0x8");
  // The service sent a null next_cursor, so there is no further page to ask for.
  EXPECT_FALSE(spam.Get<1>().has_value());
}

TEST_F(AssetDiscoveryRunTest, MultichainBalancesTakeOverTheScannedChains) {
  base::test::ScopedFeatureList ankr;
  // Switched on before the hub is made and in force until the test body ends, which covers the
  // whole run.
  ankr.InitAndEnableFeature(features::kZelkoWalletAnkrBalancesFeature);
  MakeHub();
  remote_->DiscoverAssetsOnAllSupportedChains(true);
  // kHeld is missing because the scanner that would report it is never asked. Both accounts get
  // the same multichain answer, and its token is expected under its lowercased address.
  EXPECT_EQ(Describe(observer_.Take()),
            (std::set<std::string>{"0x89/0xabc0000000000000000000000000000000000001",
                                   "0x65/" + base::ToLowerASCII(kUsdcMint)}));
  // Every scanned chain has multichain balances: no scanner call is made,
  // one balance call per Ethereum account.
  EXPECT_EQ(CountRequests("/eth", "eth_call"), 0u);
  EXPECT_EQ(CountRequests("/ankr", "ankr_getAccountBalance"), 2u);
}

TEST_F(AssetDiscoveryRunTest, ARunThatEndsFirstDoesNotCancelAnOlderOne) {
  MakeHub();
  // The first run waits for its answers; the second has no account and
  // ends as soon as it starts.
  remote_->DiscoverAssetsOnAllSupportedChains(true);
  // Waits until the hub has handled the request. The call below goes straight to the manager and
  // not through the pipe, so without this it could overtake the first run.
  remote_.FlushForTesting();
  // The bypass flag is essential here: with the first run still queued, a limited request would
  // return without starting anything.
  hub_->asset_discovery_manager_for_testing()->DiscoverAssetsOnAllSupportedChains({}, true);
  // The empty event belongs to the second run. The next, with kHeld and the USDC mint, shows that
  // the first run went on after FinishTask had removed the other.
  EXPECT_TRUE(observer_.Take().empty());
  EXPECT_EQ(observer_.Take().size(), 2u);
  EXPECT_EQ(hub_->asset_discovery_manager_for_testing()->queued_tasks_for_testing(), 0u);
}

TEST_F(AssetDiscoveryRunTest, ASolanaNftIsStoredAsTheDataServiceKnowsIt) {
  MakeHub();
  auto nft = mojom::BlockchainToken::New();
  nft->contract_address = kSolNft;
  nft->chain_id = "0x65";
  nft->coin = mojom::CoinType::kSol;
  nft->is_nft = true;
  nft->name = "As the page named it";
  {
    // The lock is released before the request is sent; holding it while waiting would block Serve,
    // which needs it to answer.
    std::lock_guard<std::mutex> hold(lock_);
    nft_assets_answer_ = R"({"nfts":[]})";
  }
  base::test::TestFuture<bool> unknown;
  remote_->AddUserAsset(nft.Clone(), unknown.GetCallback());
  // The service answers but does not know the NFT, and so the asset is refused, although the page
  // supplied a full record.
  EXPECT_FALSE(unknown.Get());
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The reply also carries an NFT nobody asked for, which must not reach the list.
    nft_assets_answer_ = R"({"nfts":[)" + Nft("solana", kSolNft, "NonFungible", "", 0) + "," +
                         Nft("solana", kUnlistedMint, "NonFungible", "", 0) + "]}";
  }
  base::test::TestFuture<bool> known;
  remote_->AddUserAsset(nft.Clone(), known.GetCallback());
  EXPECT_TRUE(known.Get());
  // One lookup for each AddUserAsset call, so the first, failed answer was not reused for the
  // second.
  EXPECT_EQ(CountRequests("/nft/api/v0/nfts/assets", std::string("solana.") + kSolNft), 2u);
  size_t stored = 0;
  for (const auto& token : GetAllUserAssets(&prefs_)) {
    // Compared exactly, since upper and lower case are different digits in base58.
    if (token->contract_address == kSolNft) {
      ++stored;
      EXPECT_EQ(token->name, "N");  // the service's record, not the page's
    }
    EXPECT_NE(token->contract_address, kUnlistedMint);
  }
  EXPECT_EQ(stored, 1u);
}
}  // namespace
}  // namespace talvex_wallet
