/*
 * Checks that wallet accounts survive being written into an origin's host and read back, for
 * Ethereum and Solana and for the one-account and list forms. Most tests build a sub-origin, parse
 * it and compare the site and accounts with what went in. Parsing must use the same request type
 * and form as the origin was built with, and the tests also try mismatches, which must fail.
 */
#include "components/talvex_wallet/browser/permission_utils.h"

#include "url/gurl.h"
#include "url/origin.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

constexpr char kEthAccount[] = "0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed";
constexpr char kEthAccount2[] = "0x1111111111111111111111111111111111111111";

url::Origin OriginOf(const std::string& spec) {
  return url::Origin::Create(GURL(spec));
}

TEST(WalletPermissionOriginTest, OneAccountRoundTrip) {
  const url::Origin site = OriginOf("https://app.example:8443");
  url::Origin sub;
  ASSERT_TRUE(GetConcatOriginFromWalletAddresses(kEthereumAccountsRequestType,
                                                 site, kEthAccount, &sub));
  // The account follows the host directly and stays before the port, so the site's port is
  // preserved.
  EXPECT_EQ(sub.Serialize(), std::string("https://app.example") + kEthAccount + ":8443");
  url::Origin parsed_site;
  std::string account;
  ASSERT_TRUE(ParseWalletPermissionRequestingOrigin(
      kEthereumAccountsRequestType, sub, true, &parsed_site, &account, nullptr));
  EXPECT_EQ(parsed_site, site);
  EXPECT_EQ(account, kEthAccount);
  // The same origin read as a Solana request is refused; the request type is part of how the host
  // is understood.
  EXPECT_FALSE(ParseWalletPermissionRequestingOrigin(
      kSolanaAccountsRequestType, sub, true, &parsed_site, &account, nullptr));
  // Nor does a one-account origin count as a list with a single entry.
  std::vector<std::string> list;
  EXPECT_FALSE(ParseWalletPermissionRequestingOrigin(
      kEthereumAccountsRequestType, sub, false, nullptr, nullptr, &list));

  // A Solana account comes back exactly as given, capitals and all.
  const std::string solana = "HAgk14JpMQLgt6rVgv7cBQFJWFto5Dqxi472uT3DKpqk";
  ASSERT_TRUE(GetConcatOriginFromWalletAddresses(
      kSolanaAccountsRequestType, OriginOf("https://app.example"), solana, &sub));
  ASSERT_TRUE(ParseWalletPermissionRequestingOrigin(
      kSolanaAccountsRequestType, sub, true, &parsed_site, &account, nullptr));
  EXPECT_EQ(account, solana);
  EXPECT_EQ(parsed_site, OriginOf("https://app.example"));
}

TEST(WalletPermissionOriginTest, SolanaAccountsThatDifferInCaseAreDifferentAccounts) {
  const url::Origin site = OriginOf("https://app.example");
  // The first three differ in letter case alone. URL hosts are canonicalized to lower case, so an
  // account written into the host unchanged would make these three collide and share one
  // permission.
  const std::vector<std::string> accounts = {
      "HAgk14JpMQLgt6rVgv7cBQFJWFto5Dqxi472uT3DKpqk",
      "hagk14jpmqlgt6rvgv7cbqfjwfto5dqxi472ut3dkpqk",
      "HAGK14JPMQLGT6RVGV7CBQFJWFTO5DQXI472UT3DKPQK",
      // A shorter account that ends the first.
      "Dqxi472uT3DKpqk",
  };
  std::vector<url::Origin> origins;
  for (const std::string& account : accounts) {
    SCOPED_TRACE(account);
    url::Origin sub;
    ASSERT_TRUE(
        GetConcatOriginFromWalletAddresses(kSolanaAccountsRequestType, site, account, &sub));
    // Compares with every earlier origin, not just the previous one, so a collision between any
    // two accounts is caught.
    for (const url::Origin& earlier : origins) {
      EXPECT_NE(sub, earlier);
    }
    origins.push_back(sub);
    std::string parsed;
    // Parsing back matters as well as being distinct: for the shorter account, it shows that the
    // split between site and account falls in the right place.
    ASSERT_TRUE(ParseWalletPermissionRequestingOrigin(kSolanaAccountsRequestType, sub, true,
                                                      nullptr, &parsed, nullptr));
    EXPECT_EQ(parsed, account);
  }
  // The list form keeps every account's case too, in order.
  url::Origin group;
  std::string suffix = "{";
  // Takes the first two accounts, which are equal apart from case, and builds "{addr=A&addr=B}"
  // from their host forms.
  for (size_t i = 0; i < 2; ++i) {
    url::Origin sub;
    ASSERT_TRUE(
        GetConcatOriginFromWalletAddresses(kSolanaAccountsRequestType, site, accounts[i], &sub));
    // The host form of the account is what follows "__" in the sub-origin.
    suffix += (i ? "&addr=" : "addr=") + sub.host().substr(sub.host().find("__") + 2);
  }
  suffix += "}";
  // The suffix uses the host forms and not the raw accounts, since raw capitals would be lost when
  // the host is canonicalized.
  ASSERT_TRUE(AppendToOriginHost(site, suffix, &group));
  std::vector<std::string> parsed;
  ASSERT_TRUE(ParseWalletPermissionRequestingOrigin(kSolanaAccountsRequestType, group, false,
                                                    nullptr, nullptr, &parsed));
  EXPECT_EQ(parsed, (std::vector<std::string>{accounts[0], accounts[1]}));
  // Ethereum addresses are hex: their case is a checksum only.
  url::Origin upper, lower;
  ASSERT_TRUE(GetConcatOriginFromWalletAddresses(
      kEthereumAccountsRequestType, site, "0x5AAEB6053F3E94C9B9A09F33669435E7EF1BEAED", &upper));
  ASSERT_TRUE(
      GetConcatOriginFromWalletAddresses(kEthereumAccountsRequestType, site, kEthAccount, &lower));
  // Both spellings give one origin, so a grant made for one also covers the other.
  EXPECT_EQ(upper, lower);
}

TEST(WalletPermissionOriginTest, Refusals) {
  url::Origin out;
  const url::Origin site = OriginOf("https://app.example");
  EXPECT_FALSE(GetConcatOriginFromWalletAddresses(kEthereumAccountsRequestType, site, "", &out));
  EXPECT_FALSE(GetConcatOriginFromWalletAddresses(kSolanaAccountsRequestType, site, "", &out));
  // 22 is neither of the two wallet request types, so it is refused although the site and account
  // are good.
  EXPECT_FALSE(GetConcatOriginFromWalletAddresses(22, site, kEthAccount, &out));
  // A default-constructed origin is opaque and has no host to append to.
  EXPECT_FALSE(GetConcatOriginFromWalletAddresses(kEthereumAccountsRequestType,
                                                  url::Origin(), kEthAccount, &out));
  EXPECT_FALSE(ParseWalletPermissionRequestingOrigin(22, site, true, &out, nullptr, nullptr));
  EXPECT_FALSE(ParseWalletPermissionRequestingOrigin(kEthereumAccountsRequestType,
                                                     url::Origin(), true, &out, nullptr, nullptr));
}

TEST(WalletPermissionOriginTest, AccountListForm) {
  url::Origin list_origin;
  ASSERT_TRUE(AppendToOriginHost(
      OriginOf("https://app.example"),
      std::string("{addr=") + kEthAccount + "&addr=" + kEthAccount2 + "}", &list_origin));
  // Filled beforehand to show that parsing appends: "X" must still be first afterwards, followed
  // by the two accounts in their order in the host.
  std::vector<std::string> accounts = {"X"};
  url::Origin site;
  ASSERT_TRUE(ParseWalletPermissionRequestingOrigin(
      kEthereumAccountsRequestType, list_origin, false, &site, nullptr, &accounts));
  EXPECT_EQ(accounts, (std::vector<std::string>{"X", kEthAccount, kEthAccount2}));
  EXPECT_EQ(site, OriginOf("https://app.example"));
  std::string account;
  // A list origin must not pass as a single account, even though its site part is valid.
  EXPECT_FALSE(ParseWalletPermissionRequestingOrigin(
      kEthereumAccountsRequestType, list_origin, true, &site, &account, nullptr));
}

}  // namespace
}  // namespace talvex_wallet
