#include "components/talvex_wallet/browser/asset_discovery_manager.h"

#include <memory>
#include <string>
#include <vector>

#include "base/run_loop.h"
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
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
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

constexpr char kHeld[] = "0x6B175474E89094C44Da98b954EedeAC495271d0F";
constexpr char kEmpty[] = "0xA0b86991c6218b36c1d19D4a2e9Eb0cE3606eB48";

std::string Word(const std::string& hex) {
  return std::string(64 - hex.size(), '0') + hex;
}

// The balance scanner's answer for [held, empty]: [(true, 0x05), (true, 0x)].
std::string ScannerAnswer() {
  return "0x" + Word("20") + Word("2") + Word("40") + Word("c0") + Word("1") + Word("40") +
         Word("1") + "05" + std::string(62, '0') + Word("1") + Word("40") + Word("0");
}

class DiscoveryObserver : public mojom::ZelkoWalletServiceObserver {
 public:
  void OnActiveOriginChanged(mojom::OriginInfoPtr) override {}
  void OnDefaultEthereumWalletChanged(mojom::DefaultWallet) override {}
  void OnDefaultSolanaWalletChanged(mojom::DefaultWallet) override {}
  void OnDefaultBaseCurrencyChanged(const std::string&) override {}
  void OnDefaultBaseCryptocurrencyChanged(const std::string&) override {}
  void OnNetworkListChanged() override {}
  void OnDiscoverAssetsStarted() override {}
  void OnDiscoverAssetsCompleted(std::vector<mojom::BlockchainTokenPtr> assets) override {
    completed.SetValue(std::move(assets));
  }
  void OnResetWallet() override {}
  base::test::TestFuture<std::vector<mojom::BlockchainTokenPtr>> completed;
  mojo::Receiver<mojom::ZelkoWalletServiceObserver> receiver{this};
};

TEST(AssetDiscoveryManagerTest, TokensTheAccountsHoldJoinTheAssetList) {
  base::test::TaskEnvironment task_environment{base::test::TaskEnvironment::MainThreadType::IO};
  ScopedKeyringPbkdf2IterationsForTesting few_rounds{310, 100};
  net::test_server::EmbeddedTestServer server;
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
  RegisterKeyringServiceProfilePrefs(prefs.registry());
  RegisterNetworkPrefs(prefs.registry());
  RegisterUserAssetPrefs(prefs.registry());
  RegisterWalletSettingsPrefs(prefs.registry());
  RegisterZelkoWalletServiceProfilePrefs(prefs.registry());
  RegisterZelkoWalletServiceProfilePrefsForMigration(prefs.registry());
  RegisterKeyringServiceLocalStatePrefs(local_state.registry());
  auto network = mojom::NetworkInfo::New();
  network->chain_id = "0x1";
  network->chain_name = "Loopback";
  network->rpc_endpoints.push_back(server.GetURL("/rpc"));
  network->symbol = "ETH";
  network->decimals = 18;
  network->coin = mojom::CoinType::kEth;
  AddCustomNetwork(&prefs, *network);
  ParsedLists lists;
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
  BlockchainRegistry::GetInstance()->UpdateParsedLists(std::move(lists));

  KeyringService keyring(&prefs, &local_state);
  JsonRpcService json_rpc(network::NetworkURLLoaderFactory::Create(), &prefs, nullptr);
  base::test::TestFuture<const std::string&> created;
  keyring.CreateWallet("a password", created.GetCallback());
  ASSERT_FALSE(created.Get().empty());
  {
    ZelkoWalletService hub(nullptr, nullptr, nullptr, &keyring, &json_rpc, nullptr, nullptr,
                           nullptr, &prefs, nullptr, false);
    mojo::Remote<mojom::ZelkoWalletService> remote;
    hub.Bind(remote.BindNewPipeAndPassReceiver());
    DiscoveryObserver observer;
    remote->AddObserver(observer.receiver.BindNewPipeAndPassRemote());
    remote->DiscoverAssetsOnAllSupportedChains(true);
    std::vector<mojom::BlockchainTokenPtr> added = observer.completed.Take();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(base::EqualsCaseInsensitiveASCII(added[0]->contract_address, kHeld));
    size_t listed = 0;
    for (const auto& token : GetAllUserAssets(&prefs)) {
      listed += base::EqualsCaseInsensitiveASCII(token->contract_address, kHeld);
      EXPECT_FALSE(base::EqualsCaseInsensitiveASCII(token->contract_address, kEmpty));
    }
    EXPECT_EQ(listed, 1u);
  }
  keyring.Shutdown();
  BlockchainRegistry::GetInstance()->UpdateParsedLists(ParsedLists());
  task_environment.RunUntilIdle();
  server.ShutdownAndWaitUntilComplete();
}

}  // namespace
}  // namespace talvex_wallet
