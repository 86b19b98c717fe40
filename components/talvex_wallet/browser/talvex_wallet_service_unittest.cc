// The product's hub: Solana NFTs join the asset list as the NFT data
// service (a loopback stand-in here) knows them, other tokens go to the
// shared hub, and a sign-out of the product's wallet account resets the
// wallet while a sign-in changes nothing.
#include "components/talvex_wallet/browser/talvex_wallet_service.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/simple_hash_client.h"
#include "components/talvex_wallet/account/identity_auth_manager.h"
#include "components/talvex_wallet/browser/wallet_auth_service.h"
#include "redoze/browser/signin/identity_manager.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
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

// The NFT data service: one body for every request, and the requests seen.
struct NftService {
  // The test server runs its handler on a thread of its own while the test body reads and replaces
  // these fields, so both sides hold the lock for each access.
  std::mutex lock;
  std::string body = R"({"nfts":[]})";
  std::vector<std::string> queries;
};

std::unique_ptr<net::test_server::HttpResponse> Serve(NftService* service,
                                                      const net::test_server::HttpRequest& request) {
  std::lock_guard<std::mutex> hold(service->lock);
  // Recorded whatever the path, so the count covers all requests reaching this server, not just
  // those for NFTs.
  service->queries.push_back(request.GetURL().query());
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("application/json");
  response->set_content(service->body);
  return response;
}

// Builds one record of the service's JSON. Mint and name are pasted in unescaped, so neither may
// contain a quote or a backslash.
std::string SolanaNft(const std::string& mint, const std::string& name) {
  return R"({"chain":"solana","contract_address":")" + mint + R"(","name":")" + name +
         R"(","image_url":"https://img.test/a.png","contract":{"type":"NonFungible","symbol":"S"},)"
         R"("collection":{"spam_score":0}})";
}

// Keeps the names of added tokens, which is enough to tell whose record was stored: the service's
// and the caller's tokens are given different names in the tests.
struct TokenLog : mojom::ZelkoWalletServiceTokenObserver {
  void OnTokenAdded(mojom::BlockchainTokenPtr token) override { added.push_back(token->name); }
  void OnTokenRemoved(mojom::BlockchainTokenPtr token) override {}
  std::vector<std::string> added;
  // Bound to this object's address, so the log has to stay where it was built, as a fixture member
  // does.
  mojo::Receiver<mojom::ZelkoWalletServiceTokenObserver> receiver{this};
};

// Counts resets; the other events have empty bodies because the interface requires them.
struct ResetLog : mojom::ZelkoWalletServiceObserver {
  void OnActiveOriginChanged(mojom::OriginInfoPtr) override {}
  void OnDefaultEthereumWalletChanged(mojom::DefaultWallet) override {}
  void OnDefaultSolanaWalletChanged(mojom::DefaultWallet) override {}
  void OnDefaultBaseCurrencyChanged(const std::string&) override {}
  void OnDefaultBaseCryptocurrencyChanged(const std::string&) override {}
  void OnNetworkListChanged() override {}
  void OnDiscoverAssetsStarted() override {}
  void OnDiscoverAssetsCompleted(std::vector<mojom::BlockchainTokenPtr>) override {}
  void OnResetWallet() override { ++resets; }
  int resets = 0;
  mojo::Receiver<mojom::ZelkoWalletServiceObserver> receiver{this};
};

// Fills in what the cases vary and fixes the symbol and visibility. The token id is left at its
// default, so an NFT is identified by its contract address alone.
mojom::BlockchainTokenPtr Token(mojom::CoinType coin,
                                const std::string& chain_id,
                                const std::string& contract,
                                bool is_nft,
                                const std::string& name) {
  auto token = mojom::BlockchainToken::New();
  token->coin = coin;
  token->chain_id = chain_id;
  token->contract_address = contract;
  token->is_nft = is_nft;
  token->name = name;
  token->symbol = "SYM";
  token->visible = true;
  return token;
}

// Drives a real hub through its mojo interface, with real preferences and a loopback server.
// Requests and observer events both travel asynchronously, so the helpers wait for delivery before
// a test looks at the logs.
class TalvexWalletServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    // Registration has to come before the hub is built, since reading a preference that was never
    // registered fails.
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
    RegisterWalletSettingsPrefs(prefs_.registry());
    RegisterZelkoWalletServiceProfilePrefs(prefs_.registry());
    RegisterZelkoWalletServiceProfilePrefsForMigration(prefs_.registry());
    prefs_.registry()->RegisterBooleanPref("zelko.wallet.private_windows_enabled", false);
    // Handlers must be in place before the server starts its thread.
    server_.RegisterRequestHandler(base::BindRepeating(&Serve, &nft_service_));
    ASSERT_TRUE(server_.Start());
    // The account service listens to identity_, so a test signs in or out by changing the primary
    // account there.
    auth_ = std::make_unique<TalvexWalletAuthService>(
        nullptr, std::make_unique<IdentityAuthManager>(&identity_), server_.GetURL("/account/"),
                                                      server_.GetURL("/wallets"));
    // The delegate, the keyring, the RPC, transaction, Bitcoin and ZCash services and the local
    // state are all null, so the paths tested here have to work without them.
    hub_ = std::make_unique<TalvexWalletService>(
        network::NetworkURLLoaderFactory::Create(), nullptr, auth_.get(), nullptr, nullptr,
        nullptr, nullptr, nullptr, &prefs_, nullptr, false);
    // Sends NFT lookups to the loopback server, where Serve answers and records them.
    hub_->simple_hash_client()->SetBaseUrlForTesting(server_.GetURL("/"));
    hub_->Bind(remote_.BindNewPipeAndPassReceiver());
    remote_->AddTokenObserver(tokens_.receiver.BindNewPipeAndPassRemote());
    remote_->AddObserver(resets_.receiver.BindNewPipeAndPassRemote());
    // The two registrations above are one-way messages; the flush waits until the hub has handled
    // them, otherwise an early event could be missed.
    remote_.FlushForTesting();
  }
  void TearDown() override {
    // The hub leaves the account service's observer list in its destructor through a plain
    // pointer, so it has to go while auth_ is still alive.
    hub_.reset();
    server_.ShutdownAndWaitUntilComplete();
  }
  // Returns the hub's answer. Token events arrive on another pipe with no fixed order against that
  // answer, so the loop is drained before tokens_ can be trusted to hold the new entry.
  bool Add(mojom::BlockchainTokenPtr token) {
    base::test::TestFuture<bool> added;
    remote_->AddUserAsset(std::move(token), added.GetCallback());
    const bool result = added.Get();
    base::RunLoop().RunUntilIdle();
    return result;
  }
  size_t NftRequests() {
    std::lock_guard<std::mutex> hold(nft_service_.lock);
    return nft_service_.queries.size();
  }
  void Answer(std::string body) {
    std::lock_guard<std::mutex> hold(nft_service_.lock);
    nft_service_.body = std::move(body);
  }

  // Declared first and so destroyed last: the mojo endpoints below need its task runner for their
  // whole life.
  base::test::TaskEnvironment task_environment_;
  TestingPrefServiceSimple prefs_;
  NftService nft_service_;
  net::test_server::EmbeddedTestServer server_;
  signin::IdentityManager identity_;
  std::unique_ptr<TalvexWalletAuthService> auth_;
  std::unique_ptr<TalvexWalletService> hub_;
  mojo::Remote<mojom::ZelkoWalletService> remote_;
  TokenLog tokens_;
  ResetLog resets_;
};

TEST_F(TalvexWalletServiceTest, SolanaNftsAreStoredAsTheNftServiceKnowsThem) {
  const std::string mint = "AoJiQNQKCZ2jXXRkeG5jANSK1SrqD6K2cAjmUQdxVzDV";
  // The service knows two records: the first one is stored, not the
  // caller's token.
  Answer(R"({"nfts":[)" + SolanaNft(mint, "Service name") + "," + SolanaNft(mint, "Second") + "]}");
  EXPECT_TRUE(Add(Token(mojom::CoinType::kSol, "0x65", mint, true, "Page name")));
  EXPECT_EQ(tokens_.added, std::vector<std::string>{"Service name"});
  {
    std::lock_guard<std::mutex> hold(nft_service_.lock);
    ASSERT_EQ(nft_service_.queries.size(), 1u);
    // The whole query is checked: chain 0x65 is sent as "solana", followed by the mint, with no
    // token id after it.
    EXPECT_EQ(nft_service_.queries[0], "nft_ids=solana." + mint);
  }
  // A mint the service does not know is refused and announced to nobody.
  Answer(R"({"nfts":[]})");
  EXPECT_FALSE(Add(Token(mojom::CoinType::kSol, "0x65",
                         "9xQeWvG816bUx9EPjHmaT23yvVM2ZWbrrpZb9PusVFin", true, "Unknown")));
  // Still the one entry from the first add, so the refusal sent no event.
  EXPECT_EQ(tokens_.added.size(), 1u);
  // One request for each Add: the second mint was refused after asking the service, not before.
  EXPECT_EQ(NftRequests(), 2u);
}

// The two cases leave the NFT path at different conditions: the Filecoin asset is an NFT of the
// wrong coin, the Solana token has the right coin but no NFT flag. A hub that tested just one of
// the two would send a request and fail the last check.
TEST_F(TalvexWalletServiceTest, OtherTokensGoToTheSharedHubWithoutTheNftService) {
  const struct {
    mojom::CoinType coin;
    const char* chain_id;
    const char* contract;
    bool is_nft;
    const char* name;
  } kCases[] = {
      // A Filecoin asset marked as an NFT: stored as given.
      {mojom::CoinType::kFil, "f", "", true, "fil"},
      // A plain Solana token: stored as given.
      {mojom::CoinType::kSol, "0x65", "EPjFWdd5AufqSSqeM2qN1xzybapC8G4wEGGkZwyTDt1v", false,
       "usdc"},
  };
  // The default list holds the native Filecoin asset; it goes first so the
  // NFT-flagged one can be added.
  base::test::TestFuture<bool> removed;
  remote_->RemoveUserAsset(Token(mojom::CoinType::kFil, "f", "", false, "FIL"),
                           removed.GetCallback());
  ASSERT_TRUE(removed.Get());
  for (const auto& c : kCases) {
    EXPECT_TRUE(Add(Token(c.coin, c.chain_id, c.contract, c.is_nft, c.name))) << c.name;
  }
  // The removal above leaves no trace here, as the log ignores OnTokenRemoved, so the count is
  // exactly the two cases.
  EXPECT_EQ(tokens_.added.size(), 2u);
  EXPECT_EQ(NftRequests(), 0u);
}

TEST_F(TalvexWalletServiceTest, ASignOutResetsTheWalletAndASignInDoesNot) {
  // A marker value: it has to survive the sign-in and be gone after the first reset, which shows
  // that preferences were really cleared and not just that an event was sent.
  prefs_.SetString("zelko.wallet.default_base_currency", "EUR");
  // Signed in: nothing changes.
  identity_.SetPrimaryAccount({"account-1", "rozido-1", "a@example.test"});
  remote_.FlushForTesting();
  // Lets a wrongly sent reset event arrive, so that the zero below means none was sent and not
  // that it was late.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(resets_.resets, 0);
  EXPECT_EQ(prefs_.GetString("zelko.wallet.default_base_currency"), "EUR");
  // A record without an account id, then nobody: each resets once.
  identity_.SetPrimaryAccount({"", "", "b@example.test"});
  base::RunLoop().RunUntilIdle();
  // The count is cumulative: 0 after the sign-in, 1 after the record without an id, 2 once nobody
  // is signed in.
  EXPECT_EQ(resets_.resets, 1);
  EXPECT_NE(prefs_.GetString("zelko.wallet.default_base_currency"), "EUR");
  identity_.SetPrimaryAccount({});
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(resets_.resets, 2);
  // After shutdown the hub no longer hears the account service.
  hub_->Shutdown();
  // The same change that caused the second reset; a hub still registered would bring the count to
  // 3. TearDown later runs Shutdown again through the destructor, which is harmless because the
  // pointer is already cleared.
  identity_.SetPrimaryAccount({});
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(resets_.resets, 2);
}

}  // namespace
}  // namespace talvex_wallet
