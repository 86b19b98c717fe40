#include "components/talvex_wallet/common/wallet_identifiers.h"

#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/common/pref_names.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

TEST(WalletIdentifiersTest, PolicyAloneCanDisableTheWallet) {
  TestingPrefServiceSimple unregistered;
  EXPECT_TRUE(IsZelkoWalletAllowedByPolicy(&unregistered));
  EXPECT_TRUE(IsZelkoWalletAllowedByPolicy(nullptr));

  TestingPrefServiceSimple prefs;
  prefs.registry()->RegisterBooleanPref(prefs::kZelkoWalletDisabledByPolicy,
                                        false);
  EXPECT_TRUE(IsZelkoWalletAllowedByPolicy(&prefs));
  prefs.SetUserPref(prefs::kZelkoWalletDisabledByPolicy, base::Value(true));
  EXPECT_TRUE(IsZelkoWalletAllowedByPolicy(&prefs));
  prefs.SetManagedPref(prefs::kZelkoWalletDisabledByPolicy, base::Value(true));
  EXPECT_FALSE(IsZelkoWalletAllowedByPolicy(&prefs));
  prefs.SetManagedPref(prefs::kZelkoWalletDisabledByPolicy, base::Value(false));
  EXPECT_TRUE(IsZelkoWalletAllowedByPolicy(&prefs));
}

TEST(WalletIdentifiersTest, NetworksAreMatchedExactly) {
  EXPECT_TRUE(IsBitcoinNetwork("bitcoin_mainnet"));
  EXPECT_TRUE(IsBitcoinNetwork("bitcoin_testnet"));
  EXPECT_FALSE(IsBitcoinNetwork("Bitcoin_mainnet"));
  EXPECT_FALSE(IsBitcoinNetwork("bitcoin_mainnet "));
  EXPECT_FALSE(IsBitcoinNetwork("zcash_mainnet"));
  EXPECT_TRUE(IsZCashNetwork("zcash_mainnet"));
  EXPECT_TRUE(IsZCashNetwork("zcash_testnet"));
  EXPECT_FALSE(IsZCashNetwork("zcash"));
}

}  // namespace
}  // namespace talvex_wallet
