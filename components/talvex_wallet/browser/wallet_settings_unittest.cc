/*
 * Checks the settings against in-memory preference stores, then the origin records and random ids.
 * Most preferences are read by their literal names, so a renamed key fails here even if its reader
 * and writer still agree.
 */
#include "components/talvex_wallet/browser/wallet_settings.h"

#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace talvex_wallet {
namespace {

TEST(WalletSettingsTest, DefaultsAndWrites) {
  TestingPrefServiceSimple prefs;
  RegisterWalletSettingsPrefs(prefs.registry());
  EXPECT_EQ(GetDefaultEthereumWallet(&prefs), 3);
  EXPECT_EQ(prefs.GetInteger("zelko.wallet.default_solana_wallet"), 3);
  EXPECT_EQ(prefs.GetString("zelko.wallet.default_base_currency"), "USD");
  EXPECT_EQ(prefs.GetString("zelko.wallet.default_base_cryptocurrency"), "BTC");
  EXPECT_EQ(prefs.GetInteger("zelko.wallet.transaction_simulation_opt_in_status"), 1);
  SetDefaultEthereumWallet(&prefs, 2);
  SetDefaultBaseCurrency(&prefs, "eur");  // stored as given
  SetTransactionSimulationOptInStatus(&prefs, 3);
  EXPECT_EQ(GetDefaultEthereumWallet(&prefs), 2);
  EXPECT_EQ(prefs.GetString("zelko.wallet.default_base_currency"), "eur");
  EXPECT_EQ(prefs.GetInteger("zelko.wallet.transaction_simulation_opt_in_status"), 3);

  // The unlock time needs a second store with the keyring service's registration, because
  // RegisterWalletSettingsPrefs does not register it.
  TestingPrefServiceSimple local_state;
  RegisterKeyringServiceLocalStatePrefs(local_state.registry());
  // Has to come before the update: it is the registered default that must read as no unlock.
  EXPECT_FALSE(HasLastUnlockTime(&local_state));
  UpdateLastUnlockPref(&local_state);
  EXPECT_TRUE(HasLastUnlockTime(&local_state));
}

TEST(WalletSettingsTest, OriginRecordsAndRequestIds) {
  // The cases cover a two-part public suffix (co.uk), an IP address, a single label, and a private
  // registry under which the whole host is the domain. Ports belong to the serialized origin but
  // not to the domain.
  struct Case {
    const char* url;
    const char* domain;
  } cases[] = {{"https://sub.example.co.uk", "example.co.uk"},
               {"https://192.168.0.1:8443", ""},
               {"http://localhost:3000", ""},
               {"https://user.github.io", "user.github.io"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto info = MakeOriginInfo(url::Origin::Create(GURL(c.url)));
    EXPECT_EQ(info->origin_spec, url::Origin::Create(GURL(c.url)).Serialize());
    EXPECT_EQ(info->e_tld_plus_one, c.domain);
  }
  EXPECT_EQ(MakeOriginInfo(url::Origin())->e_tld_plus_one, "");

  const std::string a = GenerateRandomHexString();
  const std::string b = GenerateRandomHexString();
  // Two draws of 256 random bits do not match by chance in practice.
  EXPECT_NE(a, b);
  for (const std::string& id : {a, b}) {
    ASSERT_EQ(id.size(), 64u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  }
}

}  // namespace
}  // namespace talvex_wallet
