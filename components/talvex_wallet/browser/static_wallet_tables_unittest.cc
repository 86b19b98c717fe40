/*
 * Pins down which lookups ignore case, what an unknown chain returns, and the exact size of the
 * chain tables, so adding or removing a row there means updating the counts here.
 */
#include "components/talvex_wallet/browser/static_wallet_tables.h"

#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

TEST(StaticWalletTablesTest, LookupsFoldCaseOnlyWhereTheyShould) {
  EXPECT_EQ(GetUnstoppableDomainsProxyReaderContractAddress("0X89"),
            "0xA3f32c8cd786dc089Bd1fC175F2707223aeE5d00");
  // A chain missing from the table gives an empty string, not an error.
  EXPECT_EQ(GetUnstoppableDomainsProxyReaderContractAddress("0xa"), "");
  EXPECT_EQ(GetSardineNetworkName("0x89"), "ethereum");
  // The same upper-case prefix that the first lookup accepts must fail here.
  EXPECT_EQ(GetSardineNetworkName("0X1"), "");
  EXPECT_EQ(GetEnsRegistryContractAddress("0x1"), GetEnsRegistryContractAddress("0x5"));
  EXPECT_EQ(GetAnkrBlockchains().size(), 15u);
  EXPECT_FALSE(GetAnkrBlockchains().contains("0xaa36a7"));
  EXPECT_EQ(GetEthBalanceScannerContractAddresses().size(), 6u);
  EXPECT_FALSE(GetEthBalanceScannerContractAddresses().contains("0x2105"));
  EXPECT_EQ(GetSupportedNftInterfaces(), (std::vector<std::string>{"0x80ac58cd", "0xd9b67a26"}));
}

}  // namespace
}  // namespace talvex_wallet
