/*
 * Checks the profile migrations and the clearing routines against in-memory preferences. The
 * fixture registers the network, asset and hub keys, and its tests write old-format values as
 * JSON, run MigrateObsoleteWalletProfilePrefs and read the result back through the same
 * preferences. Several tests run the migration twice, because it happens on each profile load and
 * must not change the outcome the second time. The clearing test builds its own preferences, since
 * it needs the keyring and transaction keys instead.
 */
#include "components/talvex_wallet/browser/wallet_prefs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/json/json_reader.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/tx_storage_delegate.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

constexpr char kHiddenNetworks[] = "zelko.wallet.hidden_networks";
constexpr char kPerOrigin[] = "zelko.wallet.selected_networks_origin";

// The registrations are all needed: without the network and asset keys the migration returns
// early, and without the hub's own two sets its ClearPref calls would meet unregistered keys.
class WalletPrefsTest : public testing::Test {
 protected:
  WalletPrefsTest() {
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
    RegisterZelkoWalletServiceProfilePrefs(prefs_.registry());
    RegisterZelkoWalletServiceProfilePrefsForMigration(prefs_.registry());
  }

  void SetJson(const char* key, const char* json) {
    std::optional<base::Value> value = base::JSONReader::Read(json);
    // A fatal assertion in a helper leaves only the helper. On bad JSON the test is marked failed
    // but carries on with the preference unset.
    ASSERT_TRUE(value) << json;
    prefs_.Set(key, std::move(*value));
  }

  // Counts instead of just searching, so that an ID added twice shows up as 2. A missing
  // "ethereum" list counts as 0, and the comparison is exact, including the case of the hex
  // digits.
  int CountInEthereumHidden(const char* chain_id) {
    const base::Value::List* list = prefs_.GetDict(kHiddenNetworks).FindList("ethereum");
    if (!list) {
      return 0;
    }
    int count = 0;
    for (const base::Value& value : *list) {
      count += value == base::Value(chain_id);
    }
    return count;
  }

  TestingPrefServiceSimple prefs_;
};

// For the first row, the first run appends 0x4cb2f to ["0x5"] and raises the version from 0 to 1;
// the second run finds 1 and adds nothing, so the count stays 1. The last row starts at 1 and
// keeps its list, which gives 0.
TEST_F(WalletPrefsTest, TheFilecoinEvmTestnetIsHiddenOnce) {
  struct Case {
    const char* name;
    const char* hidden;
    int version;
    int expected_count;
  } cases[] = {
      {"an older list", R"({"ethereum": ["0x5"]})", 0, 1},
      {"already there", R"({"ethereum": ["0x4cb2f"]})", 0, 1},
      {"no ethereum list", R"({"solana": ["0x66"]})", 0, 1},
      {"version 1 is left alone", R"({"ethereum": ["0x5"]})", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one set of preferences, so both the list and the version are written anew;
    // otherwise the version 1 left by one row would switch off the migration in the next.
    SetJson(kHiddenNetworks, c.hidden);
    prefs_.SetInteger(kHiddenNetworksVersion, c.version);
    MigrateObsoleteWalletProfilePrefs(&prefs_);
    MigrateObsoleteWalletProfilePrefs(&prefs_);
    EXPECT_EQ(CountInEthereumHidden("0x4cb2f"), c.expected_count);
    EXPECT_EQ(prefs_.GetInteger(kHiddenNetworksVersion), 1);
  }
}

// The network is added only where a site or the wallet itself had it selected. "0xFA" must match
// "0xfa", and a per-site entry of 5 where a dictionary belongs counts as no selection instead of
// stopping the migration.
TEST_F(WalletPrefsTest, FantomBecomesACustomNetworkWhereItWasInUse) {
  struct Case {
    const char* name;
    const char* per_origin;
    const char* selected;
    bool added;
  } cases[] = {
      {"a site selected it in capitals", R"({"ethereum": {"https://a.test": "0xFA"}})",
       R"({"ethereum": "0x1"})", true},
      {"the wallet selected it", R"({"ethereum": {}})", R"({"ethereum": "0xfa"})", true},
      {"never selected", R"({"ethereum": {"https://a.test": "0x89"}})", R"({"ethereum": "0x1"})",
       false},
      {"a damaged per-site entry", R"({"ethereum": 5})", R"({"ethereum": "0x1"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the previous row: a network it added would make CustomChainExists true here, and its
    // flag would make the step skip this row.
    prefs_.ClearPref("zelko.wallet.custom_networks");
    prefs_.SetBoolean(kFantomMainnetMigrated, false);
    SetJson(kPerOrigin, c.per_origin);
    SetJson("zelko.wallet.selected_networks", c.selected);
    MigrateObsoleteWalletProfilePrefs(&prefs_);
    EXPECT_EQ(CustomChainExists(&prefs_, "0xfa", mojom::CoinType::kEth), c.added);
    // Set in the rows without a selection too, so the question is settled once and selecting the
    // chain later does not add the network on a later load.
    EXPECT_TRUE(prefs_.GetBoolean(kFantomMainnetMigrated));
    if (c.added) {
      mojom::NetworkInfoPtr fantom = GetCustomChain(&prefs_, "0xfa", mojom::CoinType::kEth);
      ASSERT_TRUE(fantom);
      EXPECT_EQ(fantom->chain_name, "Fantom Opera");
      EXPECT_EQ(fantom->symbol, "FTM");
      EXPECT_EQ(fantom->decimals, 18);
      EXPECT_TRUE(fantom->is_eip1559);
    }
  }
}

// The chain is in use here, so the migration has a reason to add its own entry; the name shows
// that the user's entry under the same chain ID wins.
TEST_F(WalletPrefsTest, AUsersOwnFantomNetworkIsKept) {
  SetJson(kPerOrigin, R"({"ethereum": {"https://a.test": "0xfa"}})");
  mojom::NetworkInfoPtr mine = mojom::NetworkInfo::New();
  mine->chain_id = "0xfa";
  mine->chain_name = "My Fantom";
  mine->rpc_endpoints.push_back(GURL("https://rpc.example"));
  mine->symbol = "FTM";
  mine->decimals = 18;
  mine->coin = mojom::CoinType::kEth;
  AddCustomNetwork(&prefs_, *mine);
  MigrateObsoleteWalletProfilePrefs(&prefs_);
  EXPECT_EQ(GetCustomChain(&prefs_, "0xfa", mojom::CoinType::kEth)->chain_name, "My Fantom");
}

// Of the four entries only one survives: "mainnet" under "ethereum" becomes chain 0x1 with coin
// 60. The bare 5 is not a dictionary, "nowhere" is not a known network and "dogecoin" is not a
// known coin, so those are dropped without losing the good one.
TEST_F(WalletPrefsTest, TheOldAssetDictionaryBecomesTheList) {
  SetJson(kObsoleteUserAssets, R"({
      "ethereum": {"mainnet": [{"address": "0xabc", "name": "T", "symbol": "T"}, 5],
                   "nowhere": [{"address": "0xdef"}]},
      "dogecoin": {"mainnet": [{"address": "0x1"}]}})");
  MigrateObsoleteWalletProfilePrefs(&prefs_);
  const base::Value::List& list = prefs_.GetList(kUserAssetsList);
  ASSERT_EQ(list.size(), 1u);
  const base::Value::Dict& asset = list[0].GetDict();
  EXPECT_EQ(*asset.FindString("address"), "0xabc");
  EXPECT_EQ(*asset.FindString("chain_id"), "0x1");
  EXPECT_EQ(asset.FindInt("coin"), 60);
  // HasPrefPath asks for a stored value, not for registration, so this shows that the old
  // dictionary was removed and cannot be converted again.
  EXPECT_FALSE(prefs_.HasPrefPath(kObsoleteUserAssets));

  // Nothing left to move: the list the user keeps now stays.
  const size_t before = prefs_.GetList(kUserAssetsList).size();
  MigrateObsoleteWalletProfilePrefs(&prefs_);
  EXPECT_EQ(prefs_.GetList(kUserAssetsList).size(), before);
}

// Covers an old store with nothing usable in it. HasPrefPath on the new key tells an empty list
// that was really written from a key that merely reads as its default.
TEST_F(WalletPrefsTest, AnOldStoreOfUnknownEntriesLeavesAnEmptyList) {
  SetJson(kObsoleteUserAssets, R"({"dogecoin": {"mainnet": []}, "ethereum": {"x": []}})");
  MigrateObsoleteWalletProfilePrefs(&prefs_);
  EXPECT_TRUE(prefs_.GetList(kUserAssetsList).empty());
  EXPECT_TRUE(prefs_.HasPrefPath(kUserAssetsList));
  EXPECT_FALSE(prefs_.HasPrefPath(kObsoleteUserAssets));
}

TEST_F(WalletPrefsTest, ObsoleteFlagsAreCleared) {
  // The flags need a stored value first; a flag that was never set would pass the checks below
  // even if nothing cleared it.
  prefs_.SetBoolean("zelko.wallet.user.assets.add_is_nft_migrated", true);
  prefs_.SetBoolean("zelko.wallet.deprecated_ethereum_test_networks_migrated", true);
  MigrateObsoleteWalletProfilePrefs(&prefs_);
  EXPECT_FALSE(prefs_.HasPrefPath("zelko.wallet.user.assets.add_is_nft_migrated"));
  EXPECT_FALSE(prefs_.HasPrefPath("zelko.wallet.deprecated_ethereum_test_networks_migrated"));
}

// Each service's clearing routine puts exactly its own keys back to their
// defaults; the product account's keyrings stay.
TEST(WalletPrefsClearingTest, EachRoutineClearsItsOwnKeysOnly) {
  TestingPrefServiceSimple prefs;
  RegisterNetworkPrefs(prefs.registry());
  RegisterKeyringServiceProfilePrefs(prefs.registry());
  RegisterTransactionPrefs(prefs.registry());
  const std::vector<std::string> kNetworks = {
      "zelko.wallet.custom_networks", "zelko.wallet.hidden_networks",
      "zelko.wallet.selected_networks", "zelko.wallet.selected_networks_origin",
      "zelko.wallet.support_eip1559_on_localhost_chain"};
  const std::vector<std::string> kCoreKeyring = {
      "zelko.wallet.keyrings", "zelko.wallet.unused_auto_lock_minutes",
      "zelko.wallet.selected_wallet_account", "zelko.wallet.selected_eth_dapp_account",
      "zelko.wallet.selected_sol_dapp_account"};
  // The keyring routine clears the core keys and the auto-lock time as well, so its expected list
  // is built from the core one.
  std::vector<std::string> keyring = kCoreKeyring;
  keyring.push_back("zelko.wallet.auto_lock_minutes");
  const std::vector<std::string> kTransactions = {"zelko.wallet.transactions"};
  std::vector<std::string> every = kNetworks;
  every.insert(every.end(), keyring.begin(), keyring.end());
  every.insert(every.end(), kTransactions.begin(), kTransactions.end());
  // In no routine's list, so each round expects its value to survive.
  every.push_back("talvex.wallet.keyrings");

  const struct {
    const char* name;
    void (*clear)(PrefService*);
    const std::vector<std::string>* cleared;
  } kRoutines[] = {
      {"networks", &ClearJsonRpcServiceProfilePrefs, &kNetworks},
      {"core keyring", &ClearCoreKeyringServiceProfilePrefs, &kCoreKeyring},
      {"keyring", &ClearKeyringServiceProfilePrefs, &keyring},
      {"transactions", &ClearTxServiceProfilePrefs, &kTransactions},
  };
  for (const auto& routine : kRoutines) {
    SCOPED_TRACE(routine.name);
    // Each round gives all the keys a user value again, because the previous routine has just
    // removed some of them.
    for (const std::string& key : every) {
      const PrefService::Preference* pref = prefs.FindPreference(key);
      ASSERT_TRUE(pref) << key;
      base::Value other;
      // A value must have the type its key was registered with. The default branch writes a
      // dictionary, so a key of a further type needs its own case.
      switch (pref->GetValue()->type()) {
        case base::Value::Type::BOOLEAN: other = base::Value(!pref->GetValue()->GetBool()); break;
        case base::Value::Type::INTEGER: other = base::Value(pref->GetValue()->GetInt() + 7); break;
        case base::Value::Type::STRING: other = base::Value("x"); break;
        default: other = base::Value(base::Value::Dict().Set("x", 1)); break;
      }
      prefs.Set(key, std::move(other));
    }
    routine.clear(&prefs);
    for (const std::string& key : every) {
      const bool should_clear =
          std::find(routine.cleared->begin(), routine.cleared->end(), key) != routine.cleared->end();
      // Checks both directions: a listed key must have lost its user value, and an unlisted one
      // must still have it.
      EXPECT_EQ(prefs.FindPreference(key)->HasUserSetting(), !should_clear) << key;
    }
  }
  // Cleared keys read as their defaults.
  ClearKeyringServiceProfilePrefs(&prefs);
  EXPECT_EQ(prefs.GetInteger("zelko.wallet.auto_lock_minutes"), 30);
  EXPECT_EQ(prefs.GetInteger("zelko.wallet.unused_auto_lock_minutes"), 10);
}

}  // namespace
}  // namespace talvex_wallet
