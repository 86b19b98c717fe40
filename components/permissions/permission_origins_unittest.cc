#include "components/permissions/permission_origins.h"

#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace permissions {
namespace {

constexpr RequestType kEth = RequestType::kZelkoEthereum;
constexpr RequestType kSol = RequestType::kZelkoSolana;

// Real account shapes: a checksummed Ethereum address, a base58 Solana key.
constexpr char kEthAccount[] = "0x1A2b3C4d5E6f7A8b9C0d1E2f3A4b5C6d7E8f9A0B";
constexpr char kSolAccount[] = "BrG44HdsEhzapvs8bEqzvkq4egwevS3fRE6ze2ENo6S8";

url::Origin Site(const char* spec) {
  return url::Origin::Create(GURL(spec));
}

std::string Serialize(const std::optional<url::Origin>& origin) {
  return origin ? origin->Serialize() : "none";
}

TEST(PermissionOriginsTest, AnAccountOriginNamesTheAccountAfterTheSitesHost) {
  const std::string too_long(129, 'a');
  struct Case {
    RequestType type;
    const char* site;
    const char* account;
    const char* expected;
  } cases[] = {
      {kEth, "https://dapp.test/page", kEthAccount,
       "https://dapp.test0x1a2b3c4d5e6f7a8b9c0d1e2f3a4b5c6d7e8f9a0b"},
      {kEth, "https://dapp.test:8443/", kEthAccount,
       "https://dapp.test0x1a2b3c4d5e6f7a8b9c0d1e2f3a4b5c6d7e8f9a0b:8443"},
      // Each capital of a Solana account is kept as '-' and its small letter.
      {kSol, "https://dapp.test/", "AbC9z", "https://dapp.test__-ab-c9z"},
      {kSol, "http://127.0.0.1:3000/", "abc", "http://127.0.0.1__abc:3000"},
      // Refused: an account that is not of the chain's form.
      {kEth, "https://dapp.test/", "0x1234", "none"},
      {kEth, "https://dapp.test/", "1A2b3C4d5E6f7A8b9C0d1E2f3A4b5C6d7E8f9A0B12", "none"},
      {kSol, "https://dapp.test/", "abc-def", "none"},
      {kSol, "https://dapp.test/", "", "none"},
      {kSol, "https://dapp.test/", too_long.c_str(), "none"},
      {RequestType::kGeolocation, "https://dapp.test/", "abc", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    EXPECT_EQ(Serialize(GetConcatOriginFromWalletAddresses(c.type, Site(c.site), c.account)),
              c.expected);
  }
  EXPECT_FALSE(GetConcatOriginFromWalletAddresses(kSol, url::Origin(), "abc"));
}

TEST(PermissionOriginsTest, AccountOriginsReadBackToTheExactAccountAndTheSite) {
  for (const auto& [type, account] :
       std::vector<std::pair<RequestType, std::string>>{{kSol, kSolAccount},
                                                        {kSol, "zzzZZZ111"},
                                                        {kEth, kEthAccount}}) {
    SCOPED_TRACE(account);
    std::optional<url::Origin> origin =
        GetConcatOriginFromWalletAddresses(type, Site("https://dapp.test:8443/"), account);
    ASSERT_TRUE(origin);
    std::optional<WalletPermissionOrigin> parsed =
        ParseWalletPermissionRequestingOrigin(type, *origin, /*single=*/true);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->site_origin_serialization, "https://dapp.test:8443");
    ASSERT_EQ(parsed->accounts.size(), 1u);
    // Ethereum comes back in small letters: the same address.
    EXPECT_TRUE(IsSameWalletAccount(type, parsed->accounts[0], account));
    EXPECT_EQ(parsed->accounts[0] == account, type == kSol);
    // The other chain's form does not read it.
    EXPECT_FALSE(ParseWalletPermissionRequestingOrigin(type == kSol ? kEth : kSol, *origin,
                                                       /*single=*/true));
  }
}

TEST(PermissionOriginsTest, SolanaAccountsThatDifferInCaseHaveOriginsOfTheirOwn) {
  // Two base58 accounts that differ only in case are two accounts, and a
  // shorter account that ends a longer one is a third: none shares an
  // origin (and so a decision) with another.
  const url::Origin site = Site("https://dapp.test/");
  const std::vector<std::string> accounts = {"AbcDEF", "abcdef", "ABCDEF", "DEF", "cDEF"};
  std::vector<std::string> origins;
  for (const std::string& account : accounts) {
    origins.push_back(Serialize(GetConcatOriginFromWalletAddresses(kSol, site, account)));
  }
  for (size_t i = 0; i < origins.size(); ++i) {
    for (size_t j = i + 1; j < origins.size(); ++j) {
      EXPECT_NE(origins[i], origins[j]) << accounts[i] << " " << accounts[j];
    }
  }
  // Ethereum addresses in either case are one address.
  std::string lower(kEthAccount);
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  EXPECT_EQ(Serialize(GetConcatOriginFromWalletAddresses(kEth, site, kEthAccount)),
            Serialize(GetConcatOriginFromWalletAddresses(kEth, site, lower)));
  EXPECT_TRUE(IsSameWalletAccount(kEth, kEthAccount, lower));
  EXPECT_FALSE(IsSameWalletAccount(kSol, "AbcDEF", "abcdef"));
  EXPECT_FALSE(IsSameWalletAccount(kSol, "cDEF", "DEF"));
}

TEST(PermissionOriginsTest, AGroupOriginListsItsAccountsInOrder) {
  const url::Origin site = Site("https://dapp.test:8443/");
  std::optional<url::Origin> group =
      GetWalletGroupOrigin(kSol, site, {kSolAccount, "abc", "Xyz"});
  ASSERT_TRUE(group);
  std::optional<WalletPermissionOrigin> parsed =
      ParseWalletPermissionRequestingOrigin(kSol, *group, /*single=*/false);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->site_origin_serialization, "https://dapp.test:8443");
  EXPECT_EQ(parsed->accounts, (std::vector<std::string>{kSolAccount, "abc", "Xyz"}));
  // A group origin is not an account origin, nor the other way round.
  EXPECT_FALSE(ParseWalletPermissionRequestingOrigin(kSol, *group, /*single=*/true));
  EXPECT_FALSE(ParseWalletPermissionRequestingOrigin(
      kSol, *GetConcatOriginFromWalletAddresses(kSol, site, "abc"), /*single=*/false));

  EXPECT_FALSE(GetWalletGroupOrigin(kEth, site, {}));
  EXPECT_FALSE(GetWalletGroupOrigin(kEth, url::Origin(), {kEthAccount}));
  EXPECT_FALSE(GetWalletGroupOrigin(kEth, site, {kEthAccount, "0xnothex"}));
}

TEST(PermissionOriginsTest, AHostSuffixGrowsOnlyTheHost) {
  const url::Origin untouched = Site("https://untouched.test/");
  struct Case {
    const char* site;  // null: an opaque origin
    const char* suffix;
    bool result;
    const char* out;  // what `out` holds afterwards
  } cases[] = {
      // Scheme and a non-default port stay; the host grows, lower-cased.
      {"https://dapp.test:8443/", "0xAB", true, "https://dapp.test0xab:8443"},
      {"http://dapp.test/", "__a-b", true, "http://dapp.test__a-b"},
      {"https://dapp.test/", "{addr=x}", true, "https://dapp.test{addr=x}"},
      // Nothing built: `out` keeps what it held.
      {nullptr, "0xab", false, "https://untouched.test"},
      {"https://dapp.test/", "", false, "https://untouched.test"},
      // A host that does not canonicalise: `out` holds the opaque result.
      {"https://dapp.test/", "/path", false, "null"},
      {"https://dapp.test/", " space", false, "null"},
      {"https://dapp.test/", ":99", false, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.site ? c.site : "opaque") + " + " + c.suffix);
    url::Origin out = untouched;
    EXPECT_EQ(c.result, MakeOriginWithHostSuffix(c.site ? Site(c.site) : url::Origin(),
                                                 c.suffix, &out));
    EXPECT_EQ(c.out, out.Serialize());
  }
  EXPECT_FALSE(MakeOriginWithHostSuffix(Site("https://dapp.test/"), "0xab", nullptr));
}

TEST(PermissionOriginsTest, SeveralAddressesAreNamedInOrderInOneOrigin) {
  const url::Origin untouched = Site("https://untouched.test/");
  const url::Origin site = Site("https://dapp.test:8443/");
  struct Case {
    std::vector<std::string> addresses;
    bool result;
    const char* out;
  } cases[] = {
      {{"0xaa"}, true, "https://dapp.test{addr=0xaa}:8443"},
      {{"0xaa", "0xbb"}, true, "https://dapp.test{addr=0xaa&addr=0xbb}:8443"},
      {{"b", "a", "c"}, true, "https://dapp.test{addr=b&addr=a&addr=c}:8443"},
      {{}, false, "https://untouched.test"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    url::Origin out = untouched;
    EXPECT_EQ(c.result, GetConcatOriginFromWalletAddresses(site, c.addresses, &out));
    EXPECT_EQ(c.out, out.Serialize());
  }
  url::Origin out = untouched;
  EXPECT_FALSE(GetConcatOriginFromWalletAddresses(url::Origin(), {"0xaa"}, &out));
  EXPECT_EQ(untouched, out);
  // The checked group form of the permission requests is this origin.
  EXPECT_EQ(Serialize(GetWalletGroupOrigin(kEth, site, {kEthAccount})),
            "https://dapp.test{addr=0x1a2b3c4d5e6f7a8b9c0d1e2f3a4b5c6d7e8f9a0b}:8443");
}

TEST(PermissionOriginsTest, OriginsNoAccountMakesAreNotRead) {
  for (const char* spec : {"https://dapp.test/", "https://dapp.test__/",
                           "https://dapp.test__a--b/", "https://dapp.test__-/",
                           "https://dapp.test__a-1/", "https://dapp.test{addr=}/"}) {
    SCOPED_TRACE(spec);
    const url::Origin origin = Site(spec);
    EXPECT_FALSE(ParseWalletPermissionRequestingOrigin(kSol, origin, true));
    EXPECT_FALSE(ParseWalletPermissionRequestingOrigin(kSol, origin, false));
  }
  EXPECT_FALSE(ParseWalletPermissionRequestingOrigin(kSol, url::Origin(), true));
}

}  // namespace
}  // namespace permissions
