/*
 * Checks the decentralized DNS helpers from two sides. The fixture registers the local state
 * preferences in an in-memory service, and its test drives the setters, the migration and the
 * getters in turn. The plain tests need no preferences: one sorts host names by naming service,
 * the other checks which record value becomes the address to load.
 */
#include "components/decentralized_dns/core/utils.h"

#include "components/decentralized_dns/core/pref_names.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace decentralized_dns {
namespace {

class DecentralizedDnsUtilsTest : public testing::Test {
 protected:
  void SetUp() override { RegisterDecentralizedDnsLocalStatePrefs(local_state_.registry()); }
  TestingPrefServiceSimple local_state_;
};

TEST_F(DecentralizedDnsUtilsTest, MigrationRetiresOldValuesAndTheEarlySnsOptIn) {
  EXPECT_EQ(GetEnsResolveMethodPref(&local_state_), 0);
  EXPECT_FALSE(local_state_.GetBoolean(kSnsResolveMethodMigrated));
  SetUnstoppableDomainsResolveMethodPref(&local_state_, 2);
  SetEnsResolveMethodPref(&local_state_, 2);
  SetSnsResolveMethodPref(&local_state_, 3);
  // The first run sets all three back to 0: the two 2s, and the SNS 3 because the migrated flag is
  // still false. It then sets the flag, which is why the same 3 survives the next run.
  MigrateObsoleteDecentralizedDnsLocalStatePrefs(&local_state_);
  EXPECT_EQ(GetUnstoppableDomainsResolveMethodPref(&local_state_), 0);
  EXPECT_EQ(GetEnsResolveMethodPref(&local_state_), 0);
  EXPECT_EQ(GetSnsResolveMethodPref(&local_state_), 0);
  EXPECT_TRUE(local_state_.GetBoolean(kSnsResolveMethodMigrated));

  // Chosen after the migration, the SNS setting stays; a retired SNS value
  // is not touched.
  SetSnsResolveMethodPref(&local_state_, 3);
  MigrateObsoleteDecentralizedDnsLocalStatePrefs(&local_state_);
  EXPECT_EQ(GetSnsResolveMethodPref(&local_state_), 3);
  SetSnsResolveMethodPref(&local_state_, 2);
  MigrateObsoleteDecentralizedDnsLocalStatePrefs(&local_state_);
  EXPECT_EQ(GetSnsResolveMethodPref(&local_state_), 2);
  // A null preference service is accepted and reads as 0.
  EXPECT_EQ(GetEnsResolveMethodPref(nullptr), 0);
}

TEST(DecentralizedDnsHostTest, HostsOfEachService) {
  // The last label decides, and it needs a name before it: "a.b.eth" is ENS, while bare "eth" and
  // "a.crypto.com" belong to no service.
  struct Case {
    const char* host;
    bool ud, ens, sns;
  } cases[] = {
      {"brad.crypto", true, false, false}, {"a.x", true, false, false},
      {"crypto", false, false, false},     {"a.crypto.com", false, false, false},
      {"vitalik.eth", false, true, false}, {"eth", false, false, false},
      {"a.b.eth", false, true, false},     {"bonfida.sol", false, false, true},
      {"sol", false, false, false},        {"example.com", false, false, false},
      {"a.pudgy", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(IsUnstoppableDomainsTld(c.host), c.ud);
    EXPECT_EQ(IsEnsTld(c.host), c.ens);
    EXPECT_EQ(IsSnsTld(c.host), c.sns);
  }
  EXPECT_EQ(UnstoppableDomainsTlds().size(), 15u);
}

TEST(DecentralizedDnsHostTest, UnstoppableDomainsUrlChoice) {
  EXPECT_EQ(SelectUnstoppableDomainsUrl({"QmHash", "", "", "", "https://r.test/", ""}),
            GURL("ipfs://QmHash"));
  EXPECT_EQ(SelectUnstoppableDomainsUrl({"", "QmHtml", "", "", "", ""}), GURL("ipfs://QmHtml"));
  // The address in third place does not keep the sixth value from being chosen.
  EXPECT_EQ(SelectUnstoppableDomainsUrl({"", "", "1.2.3.4", "", "", "https://d.test/"}),
            GURL("https://d.test/"));
  // Values in the third and fourth places alone give nothing to load.
  EXPECT_FALSE(SelectUnstoppableDomainsUrl({"", "", "1.2.3.4", "::1", "", ""}).is_valid());
  // Five values instead of six give an invalid URL, although the first is the hash that won above.
  // The list has to match the six record keys.
  EXPECT_FALSE(SelectUnstoppableDomainsUrl({"QmHash", "", "", "", ""}).is_valid());
  EXPECT_EQ(MakeUnstoppableDomainsRecordKeys().size(), 6u);
}

}  // namespace
}  // namespace decentralized_dns
