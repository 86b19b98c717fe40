/*
 * Checks the wallet's network list functions against a fresh in-memory preference store for each
 * test. The tests cover the built-in tables and endpoints first, then custom networks laid over
 * them, then hidden networks and selections, and last the names and malformed entries found in
 * stored data. Many of them run as one sequence: a later check depends on what earlier calls wrote
 * to the store, so reordering lines inside a test changes its meaning. Expected spellings are
 * deliberate, because lookups ignore ASCII case while results may keep the stored, requested or
 * lower-cased form.
 */
#include "components/talvex_wallet/browser/network_utils.h"

#include <string>
#include <vector>

#include "base/command_line.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/common/value_conversion_utils.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "url/url_util.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using mojom::CoinType;

// Keeps order, spelling and duplicates, so a comparison with its result checks all three at once.
std::vector<std::string> ChainIds(const std::vector<mojom::NetworkInfoPtr>& networks) {
  std::vector<std::string> ids;
  for (const auto& network : networks) {
    ids.push_back(network->chain_id);
  }
  return ids;
}

// The test framework builds a new fixture for each test, so preferences written by one test never
// reach the next; the process command line and URL scheme registry are not reset this way.
class NetworkUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterNetworkPrefs(prefs_.registry());
    // The asset preferences are needed too: adding a custom network also gives it a native asset,
    // which a test below counts through GetAllUserAssets().
    RegisterUserAssetPrefs(prefs_.registry());
  }

  // Builds an Ethereum network with one explorer, no icons, 18 decimals and the EIP-1559 flag off.
  // `active_index` is passed on unchecked, so a test can ask for an index past the endpoints. A
  // test for another coin must change `coin` on the result before adding it.
  mojom::NetworkInfoPtr Custom(const std::string& chain_id,
                               const std::string& name,
                               std::vector<GURL> endpoints,
                               int active_index = 0) {
    return mojom::NetworkInfo::New(chain_id, name,
                                   std::vector<std::string>{"https://explorer.test"},
                                   std::vector<std::string>(), active_index,
                                   std::move(endpoints), "TST", "Test", 18, CoinType::kEth,
                                   std::vector<mojom::KeyringId>{mojom::KeyringId::kDefault},
                                   false);
  }

  TestingPrefServiceSimple prefs_;
};

TEST_F(NetworkUtilsTest, BuiltInNetworksOfEveryCoin) {
  const auto& eth = GetKnownEthNetworks();
  // The merged-list test below also counts on 16, so a new built-in Ethereum network means
  // changing both. The order matters as well: mainnet is read as the first entry and the local
  // chain as the last.
  ASSERT_EQ(eth.size(), 16u);
  EXPECT_EQ(eth.front()->chain_id, "0x1");
  EXPECT_EQ(eth.back()->chain_id, "0x539");
  EXPECT_EQ(ChainIds(GetKnownSolNetworks()),
            (std::vector<std::string>{"0x65", "0x66", "0x67", "0x539"}));
  std::vector<std::string> filecoin_names;
  for (const auto& network : GetKnownFilNetworks()) {
    filecoin_names.push_back(network->chain_name);
  }
  EXPECT_EQ(filecoin_names, (std::vector<std::string>{"Filecoin Mainnet", "Filecoin Testnet",
                                                      "Filecoin Localhost"}));
  EXPECT_EQ(ChainIds(GetKnownBitcoinNetworks()),
            (std::vector<std::string>{"bitcoin_mainnet", "bitcoin_testnet"}));
  for (const auto* list : {&GetKnownEthNetworks(), &GetKnownSolNetworks(), &GetKnownFilNetworks(),
                           &GetKnownBitcoinNetworks(), &GetKnownZCashNetworks()}) {
    for (const auto& network : *list) {
      SCOPED_TRACE(network->chain_name);
      EXPECT_TRUE(network->icon_urls.empty());
      EXPECT_EQ(network->active_rpc_endpoint_index, 0);
      // Asserted rather than expected, because the next check indexes the first endpoint and must
      // not run on an empty list.
      ASSERT_EQ(network->rpc_endpoints.size(), 1u);
      EXPECT_TRUE(network->rpc_endpoints[0].is_valid());
      EXPECT_EQ(network->block_explorer_urls.size(), 1u);
      EXPECT_EQ(network->supported_keyrings.size(), 1u);
      // Every endpoint is HTTPS except the local nodes.
      EXPECT_EQ(network->rpc_endpoints[0].SchemeIs("http"),
                network->chain_id == "0x539");
    }
  }
  // A wallet-proxy row uses the chain's label.
  EXPECT_EQ(eth[0]->rpc_endpoints[0], *GetWalletProxyUrl("0x1"));
}

TEST_F(NetworkUtilsTest, WalletProxyAndNameServiceEndpoints) {
  struct Case {
    const char* chain_id;
    const char* label;  // null: none
  } cases[] = {{"0XAA36A7", "ethereum-sepolia"}, {"0x539", nullptr},
               {"0x58", nullptr},               {"zcash_mainnet", nullptr},
               {"0x4e454152", "aurora-mainnet"}, {"bitcoin_mainnet", "bitcoin-mainnet"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chain_id);
    auto url = GetWalletProxyUrl(c.chain_id);
    // Stops the test on a mismatch; otherwise a URL returned for a null label would lead to
    // building a std::string from a null pointer below.
    ASSERT_EQ(url.has_value(), c.label != nullptr);
    if (url) {
      EXPECT_TRUE(IsWalletProxyUrl(*url));
      EXPECT_TRUE(url->SchemeIs("https"));
      // The added dot makes the whole first label match: "ethereum-sepolia2.<domain>" would not
      // pass for "ethereum-sepolia".
      EXPECT_TRUE(url->host().starts_with(std::string(c.label) + "."));
      EXPECT_EQ(url->path(), "/");
    }
  }
  // Case is folded but nothing is trimmed: "0X89" finds Polygon's endpoint, while "0x89 " with a
  // trailing space is another text and gives an empty URL.
  EXPECT_EQ(GetUnstoppableDomainsRpcUrl("0X89"), *GetWalletProxyUrl("0x89"));
  EXPECT_FALSE(GetUnstoppableDomainsRpcUrl("0x89 ").is_valid());
  EXPECT_FALSE(GetUnstoppableDomainsRpcUrl("0x5").is_valid());
  EXPECT_EQ(GetEnsRpcUrl(), *GetWalletProxyUrl("0x1"));
}

// Only https URLs of the proxy domain may carry the services key.
TEST_F(NetworkUtilsTest, WhichUrlsAreTheWalletProxy) {
  // The accepted rows show that host case, port, path and depth of subdomain do not matter. The
  // refused ones each break one rule: a scheme other than https, the domain followed by more
  // labels, "notwallet", which ends in the right letters but is not a whole label, and a different
  // parent domain.
  const struct {
    const char* url;
    bool proxy;
  } cases[] = {
      {"https://wallet.talvex-services.com/", true},
      {"https://ETHEREUM-MAINNET.Wallet.Talvex-Services.com/path?q", true},
      {"https://a.b.wallet.talvex-services.com:8443/", true},
      {"http://ethereum-mainnet.wallet.talvex-services.com/", false},
      {"wss://ethereum-mainnet.wallet.talvex-services.com/", false},
      {"https://wallet.talvex-services.com.evil.test/", false},
      {"https://notwallet.talvex-services.com/", false},
      {"https://wallet.talvex-services-staging.com/", false},
      {"not a url", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsWalletProxyUrl(GURL(c.url)), c.proxy);
  }
  // The services behind the proxy are on its domain, so they get the key.
  for (const GURL& service : {GetAnkrBalancesUrl(), GetSimpleHashBaseUrl(),
                              GURL(GetWalletProxyServiceBaseUrl("ratios"))}) {
    SCOPED_TRACE(service.spec());
    EXPECT_TRUE(IsWalletProxyUrl(service));
  }
}

TEST_F(NetworkUtilsTest, ZCashEndpointSwitches) {
  // ForCurrentProcess() needs an initialized command line. The check keeps the one a test runner
  // may already have set up.
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    base::CommandLine::Init(0, nullptr);
  }
  base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  command_line->AppendSwitchASCII(kZCashTestnetRpcUrlSwitch, "https://zcash.test:1234/");
  EXPECT_EQ(GetZCashTestnetRpcUrl(), GURL("https://zcash.test:1234/"));
  // The later value replaces the earlier one for the same switch. The getter must read the switch
  // again on this call, find that it is no valid URL and fall back to the default endpoint,
  // recognized here by its port 9067.
  command_line->AppendSwitchASCII(kZCashTestnetRpcUrlSwitch, "not a url");
  EXPECT_EQ(GetZCashTestnetRpcUrl().EffectiveIntPort(), 9067);
  // The command line belongs to the whole process, so a switch left behind would reach tests that
  // run later.
  command_line->RemoveSwitch(kZCashTestnetRpcUrlSwitch);
}

TEST_F(NetworkUtilsTest, KnownAndCustomChainsAndTheEndpointInUse) {
  prefs_.SetBoolean("zelko.wallet.support_eip1559_on_localhost_chain", true);
  // The preference changes the local chain's flag both in a single lookup and in the full list.
  // With null preferences the built-in value, false, stays.
  EXPECT_TRUE(GetKnownChain(&prefs_, "0X539", CoinType::kEth)->is_eip1559);
  EXPECT_FALSE(GetKnownChain(nullptr, "0X539", CoinType::kEth)->is_eip1559);
  EXPECT_TRUE(GetAllKnownChains(&prefs_, CoinType::kEth).back()->is_eip1559);
  // The lookup ignores case, but the record keeps the table's own spelling with a capital A.
  EXPECT_EQ(GetKnownChain(&prefs_, "0x14a33", CoinType::kEth)->chain_id, "0x14A33");
  // The value 2 names no coin here; the result must be null, not a network of some other coin.
  EXPECT_FALSE(GetKnownChain(&prefs_, "0x1", static_cast<CoinType>(2)));

  // Adding does not merge by chain id: "0X1" and "0x1" become two entries for the same chain, and
  // the first one decides lookups.
  AddCustomNetwork(&prefs_, *Custom("0X1", "My mainnet", {GURL("https://node.test/")}));
  AddCustomNetwork(&prefs_, *Custom("0x1", "Second mainnet", {GURL("https://two.test/")}));
  AddCustomNetwork(&prefs_, *Custom("0x99", "Broken index",
                                    {GURL("https://a.test/"), GURL("https://b.test/")}, 3));
  const auto all = GetAllChains(&prefs_, CoinType::kEth);
  EXPECT_EQ(all.front()->chain_name, "My mainnet");
  // "My mainnet" takes the place of the built-in mainnet, so the 16 positions stay. "Second
  // mainnet" and "Broken index" follow as the other custom networks, which gives 18.
  EXPECT_EQ(all.size(), 16u + 2u);
  EXPECT_EQ(all.back()->chain_name, "Broken index");
  EXPECT_EQ(GetCustomChain(&prefs_, "0x1", CoinType::kEth)->chain_name, "My mainnet");
  EXPECT_EQ(GetNetworkURL(&prefs_, "0x1", CoinType::kEth), GURL("https://node.test/"));
  // The stored form's reader repairs an index past the endpoints to the
  // first one, so the out-of-range rule never leaves a stored network
  // without an endpoint.
  EXPECT_EQ(GetNetworkURL(&prefs_, "0x99", CoinType::kEth), GURL("https://a.test/"));
  EXPECT_EQ(GetNetworkURL(&prefs_, "0x89", CoinType::kEth), *GetWalletProxyUrl("0x89"));
  EXPECT_FALSE(GetNetworkURL(&prefs_, "0x12345", CoinType::kEth).is_valid());

  // Adding a network twice keeps both entries but one native asset.
  AddCustomNetwork(&prefs_, *Custom("0x99", "Broken index", {GURL("https://a.test/")}));
  size_t natives = 0;
  for (const auto& asset : GetAllUserAssets(&prefs_)) {
    // The comparison adds 0 or 1, counting the assets on chain 0x99 after two additions of that
    // network.
    natives += asset->chain_id == "0x99";
  }
  EXPECT_EQ(natives, 1u);
  // One removal has to drop both 0x99 entries, since the chain counts as existing while one of
  // them is left.
  RemoveCustomNetwork(&prefs_, "0x99", CoinType::kEth);
  EXPECT_FALSE(CustomChainExists(&prefs_, "0x99", CoinType::kEth));
  // Put back so that the removal of 0x1 below can be seen to leave other chains alone.
  AddCustomNetwork(&prefs_, *Custom("0x99", "Broken index",
                                    {GURL("https://a.test/"), GURL("https://b.test/")}, 3));

  // Removes the entry spelled "0X1" as well as "0x1". With no replacement left, the built-in
  // mainnet returns to the front of the merged list.
  RemoveCustomNetwork(&prefs_, "0x1", CoinType::kEth);
  EXPECT_FALSE(CustomChainExists(&prefs_, "0x1", CoinType::kEth));
  EXPECT_TRUE(CustomChainExists(&prefs_, "0x99", CoinType::kEth));
  EXPECT_EQ(GetAllChains(&prefs_, CoinType::kEth).front()->chain_name, "Ethereum Mainnet");
}

TEST_F(NetworkUtilsTest, HiddenNetworks) {
  // Nothing has been written yet, so these are the registered defaults, in their own order rather
  // than the table's.
  EXPECT_EQ(GetHiddenNetworks(&prefs_, CoinType::kSol),
            (std::vector<std::string>{"0x67", "0x66", "0x539"}));
  const auto before = GetHiddenNetworks(&prefs_, CoinType::kEth);
  // Sepolia is hidden by default, so adding it in another spelling must leave the list unchanged
  // instead of creating a duplicate. A chain not yet hidden goes to the end.
  AddHiddenNetwork(&prefs_, CoinType::kEth, "0xAA36A7");
  EXPECT_EQ(GetHiddenNetworks(&prefs_, CoinType::kEth), before);
  AddHiddenNetwork(&prefs_, CoinType::kEth, "0x89");
  EXPECT_EQ(GetHiddenNetworks(&prefs_, CoinType::kEth).back(), "0x89");
  RemoveHiddenNetwork(&prefs_, CoinType::kEth, "0XAA36A7");
  const auto after = GetHiddenNetworks(&prefs_, CoinType::kEth);
  EXPECT_EQ(std::count(after.begin(), after.end(), "0xaa36a7"), 0);
}

TEST_F(NetworkUtilsTest, SelectionsGlobalAndPerSite) {
  EXPECT_EQ(GetCurrentChainId(&prefs_, CoinType::kEth, std::nullopt), "0x1");
  EXPECT_TRUE(SetCurrentChainId(&prefs_, CoinType::kEth, std::nullopt, "0X89"));
  // The selection is stored as the caller spelled it and lower-cased on reading, so code that
  // reads this preference directly must fold case itself.
  EXPECT_EQ(*prefs_.GetDict("zelko.wallet.selected_networks").FindString("ethereum"), "0X89");
  EXPECT_EQ(GetCurrentChainId(&prefs_, CoinType::kEth, std::nullopt), "0x89");

  const auto site = url::Origin::Create(GURL("https://dapp.test"));
  const auto other = url::Origin::Create(GURL("https://other.test"));
  EXPECT_TRUE(SetCurrentChainId(&prefs_, CoinType::kEth, site, "0xa"));
  EXPECT_EQ(GetCurrentChainId(&prefs_, CoinType::kEth, site), "0xa");
  // A site without its own selection falls back to the wallet's. This also shows that the choice
  // made for the first site did not alter the global one.
  EXPECT_EQ(GetCurrentChainId(&prefs_, CoinType::kEth, other), "0x89");
  // The wallet's own pages select for the whole wallet.
  (void)url::AddStandardScheme("talvex");  // false when already added
  // The scheme has to be registered as standard before the origin is created; otherwise the origin
  // would be opaque and the selection refused.
  EXPECT_TRUE(SetCurrentChainId(&prefs_, CoinType::kEth,
                                url::Origin::Create(GURL("talvex://wallet")), "0x38"));
  EXPECT_EQ(GetCurrentChainId(&prefs_, CoinType::kEth, std::nullopt), "0x38");
  // Unknown chains and opaque origins store nothing.
  EXPECT_FALSE(SetCurrentChainId(&prefs_, CoinType::kEth, std::nullopt, "0x12345"));
  EXPECT_FALSE(SetCurrentChainId(&prefs_, CoinType::kEth, url::Origin(), "0x1"));
  // Still the value set from the wallet's page, so neither refused call changed the global
  // selection.
  EXPECT_EQ(GetCurrentChainId(&prefs_, CoinType::kEth, std::nullopt), "0x38");
  EXPECT_FALSE(GetCoinTypeFromPrefKey("Ethereum"));
  EXPECT_EQ(GetCoinTypeFromPrefKey("zcash"), CoinType::kZec);
}

// A page cannot grow the per-site selections without bound.
TEST_F(NetworkUtilsTest, PerSiteSelectionsAreBounded) {
  // Makes 306 distinct sites, 50 more than the limit; each call must still succeed once the store
  // is full.
  for (size_t i = 0; i < kMaxSelectedNetworkOrigins + 50; ++i) {
    const auto site =
        url::Origin::Create(GURL("https://site" + std::to_string(i) + ".test"));
    ASSERT_TRUE(SetCurrentChainId(&prefs_, CoinType::kEth, site, "0x89"));
  }
  const base::Value::Dict* sites =
      prefs_.GetDict("zelko.wallet.selected_networks_origin").FindDict("ethereum");
  EXPECT_EQ(sites->size(), kMaxSelectedNetworkOrigins);
  // The last site made is number 256 + 49 = 305. The global selection was never set here and
  // defaults to "0x1", so reading "0x89" proves that this site's own entry was kept.
  const auto newest = url::Origin::Create(
      GURL("https://site" + std::to_string(kMaxSelectedNetworkOrigins + 49) + ".test"));
  EXPECT_EQ(GetCurrentChainId(&prefs_, CoinType::kEth, newest), "0x89");
}

// Older stored data named networks by word; the names map back to the chain
// ids of the merged network list.
TEST_F(NetworkUtilsTest, NetworkIdsAndTheChainsTheyName) {
  AddCustomNetwork(&prefs_, *Custom("0xABCDEF", "Upper-case custom", {GURL("https://c.test/")}));
  AddCustomNetwork(&prefs_, *Custom("0x539", "My local node", {GURL("http://127.0.0.1:9/")}));
  auto solana_custom = Custom("0x99", "Solana custom", {GURL("https://s.test/")});
  // Custom() makes Ethereum networks; the coin decides which list the network is added to, so it
  // is changed first.
  solana_custom->coin = CoinType::kSol;
  AddCustomNetwork(&prefs_, *solana_custom);

  // Matching a network id is exact, while the answer keeps the merged list's spelling: "0x14a33"
  // gives "0x14A33", but asking for "0x14A33" finds nothing. An empty id must not match either,
  // although some chains have no name.
  struct Case {
    CoinType coin;
    const char* network_id;
    std::optional<std::string> chain_id;
  } cases[] = {
      {CoinType::kEth, "mainnet", "0x1"},
      {CoinType::kEth, "sepolia", "0xaa36a7"},
      {CoinType::kEth, "0x89", "0x89"},
      {CoinType::kEth, "0x14a33", "0x14A33"},
      {CoinType::kEth, "0x14A33", std::nullopt},
      {CoinType::kEth, "", std::nullopt},
      {CoinType::kEth, "0xabcdef", "0xABCDEF"},
      // The local chain keeps the built-in node's name although a custom
      // network with another endpoint replaces it.
      {CoinType::kEth, "http://localhost:7545/", "0x539"},
      {CoinType::kEth, "http://127.0.0.1:9/", std::nullopt},
      {CoinType::kSol, "devnet", "0x67"},
      {CoinType::kSol, "http://localhost:8899/", "0x539"},
      {CoinType::kSol, "0x99", std::nullopt},
      {CoinType::kBtc, "testnet", "bitcoin_testnet"},
      {CoinType::kZec, "mainnet", "zcash_mainnet"},
      {CoinType::kFil, "testnet", "t"},
      {CoinType::kFil, "http://localhost:1234/rpc/v0", "0x539"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.network_id) + " coin " + std::to_string(static_cast<int>(c.coin)));
    EXPECT_EQ(GetChainIdByNetworkId(&prefs_, c.coin, c.network_id), c.chain_id);
  }
  EXPECT_EQ(GetNetworkId(&prefs_, CoinType::kEth, "0XAbCdEf"), "0xabcdef");
  // Using the lower-cased chain id as a name is for Ethereum networks; a custom Solana network has
  // none, so the result is empty even though the chain exists.
  EXPECT_EQ(GetNetworkId(&prefs_, CoinType::kSol, "0x99"), "");
  EXPECT_EQ(GetNetworkId(&prefs_, CoinType::kEth, "0x12345"), "");
  EXPECT_EQ(GetNetworkId(&prefs_, CoinType::kBtc, "0x539"), "");
  EXPECT_EQ(GetNetworkId(&prefs_, static_cast<CoinType>(2), "0x1"), "");
}

TEST_F(NetworkUtilsTest, MalformedCustomEntriesAndTheIdsThatExist) {
  // Written straight to the preference, because AddCustomNetwork() takes a typed network and could
  // not store entries this malformed.
  base::Value::List ethereum;
  ethereum.Append(7);                                          // not a dictionary
  ethereum.Append(base::Value::Dict().Set("chainId", 137));    // no text id
  ethereum.Append(base::Value::Dict().Set("chainId", "0x89").Set("coin", 2));  // unknown coin
  ethereum.Append(NetworkInfoToValue(*Custom("0x89", "Valid", {GURL("https://p.test/")})));
  ethereum.Append(NetworkInfoToValue(*Custom("0x1", "One", {GURL("https://o.test/")})));
  ethereum.Append(NetworkInfoToValue(*Custom("0X1", "Again", {GURL("https://o.test/")})));
  prefs_.SetDict("zelko.wallet.custom_networks",
                 base::Value::Dict().Set("ethereum", std::move(ethereum)));

  // The first entry of a chain decides the lookup; the lists skip what does
  // not read.
  EXPECT_FALSE(GetCustomChain(&prefs_, "0x89", CoinType::kEth));
  EXPECT_TRUE(CustomChainExists(&prefs_, "0x89", CoinType::kEth));
  // Three of the six entries do not read and are skipped; the raw list below still holds all six.
  // Both spellings of 0x1 remain, as duplicates are not merged.
  EXPECT_EQ(ChainIds(GetAllCustomChains(&prefs_, CoinType::kEth)),
            (std::vector<std::string>{"0x89", "0x1", "0X1"}));
  EXPECT_EQ(GetCustomNetworksList(&prefs_, CoinType::kEth)->size(), 6u);
  EXPECT_FALSE(GetCustomNetworksList(&prefs_, CoinType::kSol));

  // One id per entry, as the caller spelled it, in custom-list order.
  EXPECT_EQ(CustomChainsExist(&prefs_, {"0X1", "0x1", "0x12345"}, CoinType::kEth),
            (std::vector<std::string>{"0X1", "0X1"}));
  // The custom list sets the order, not the request. The unreadable 0x89 entry counts along with
  // the valid one, while the entry with the number 137 does not, although 137 is 0x89: the id must
  // be text.
  EXPECT_EQ(CustomChainsExist(&prefs_, {"0x1", "0x89"}, CoinType::kEth),
            (std::vector<std::string>{"0x89", "0x89", "0x1", "0x1"}));
  EXPECT_TRUE(CustomChainsExist(&prefs_, {"0x1"}, CoinType::kSol).empty());
  EXPECT_FALSE(CustomNetworkMatchesChainId("0x89", base::Value(7)));
  EXPECT_TRUE(CustomNetworkMatchesChainId(
      "0X89", base::Value(base::Value::Dict().Set("chainId", "0x89"))));

  // A stored selection that is not text, like the 5 for Solana, reads as if none were stored.
  prefs_.SetDict("zelko.wallet.selected_networks",
                 base::Value::Dict().Set("ethereum", "0XA").Set("solana", 5));
  EXPECT_EQ(GetGlobalSelectedChainId(&prefs_, CoinType::kEth), "0xa");
  EXPECT_EQ(GetGlobalSelectedChainId(&prefs_, CoinType::kSol), "");
}

}  // namespace
}  // namespace talvex_wallet
