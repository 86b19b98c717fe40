#include "components/permissions/permission_origins.h"

#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace permissions {
namespace {

TEST(PermissionOriginsTest, ConcatenatesAddressesAfterTheHost) {
  const url::Origin origin = url::Origin::Create(GURL("https://dapp.test:8443/page"));
  url::Origin result;
  ASSERT_TRUE(GetConcatOriginFromWalletAddresses(origin, {"0xaaa", "0xbbb"}, &result));
  EXPECT_EQ("https", result.scheme());
  EXPECT_EQ("dapp.test{addr=0xaaa&addr=0xbbb}", result.host());
  EXPECT_EQ(8443, result.port());

  ASSERT_TRUE(GetConcatOriginFromWalletAddresses(origin, {"0xaaa"}, &result));
  EXPECT_EQ("dapp.test{addr=0xaaa}", result.host());
  EXPECT_EQ("https://dapp.test{addr=0xaaa}:8443", result.Serialize());
}

TEST(PermissionOriginsTest, RefusalsLeaveTheOutOriginAlone) {
  const url::Origin tuple = url::Origin::Create(GURL("https://dapp.test/"));
  const url::Origin sentinel = url::Origin::Create(GURL("https://untouched.test/"));
  url::Origin out = sentinel;
  EXPECT_FALSE(GetConcatOriginFromWalletAddresses(url::Origin(), {"0xaaa"}, &out));
  EXPECT_EQ(sentinel, out);
  EXPECT_FALSE(GetConcatOriginFromWalletAddresses(tuple, {}, &out));
  EXPECT_EQ(sentinel, out);
  EXPECT_FALSE(MakeOriginWithHostSuffix(tuple, "", &out));
  EXPECT_EQ(sentinel, out);
  EXPECT_FALSE(MakeOriginWithHostSuffix(tuple, "x", nullptr));
}

TEST(PermissionOriginsTest, SuffixThatDoesNotCanonicaliseGivesAnOpaqueOrigin) {
  const url::Origin tuple = url::Origin::Create(GURL("https://dapp.test/"));
  for (const char* suffix : {"/path", "{a b}", "<x>", "%zz", ":99"}) {
    url::Origin out = tuple;
    EXPECT_FALSE(MakeOriginWithHostSuffix(tuple, suffix, &out)) << suffix;
    EXPECT_TRUE(out.opaque()) << suffix;
  }
  url::Origin out;
  ASSERT_TRUE(MakeOriginWithHostSuffix(tuple, "{addr=0xAbC}", &out));
  // Hosts are canonical: lower case.
  EXPECT_EQ("dapp.test{addr=0xabc}", out.host());
}

}  // namespace
}  // namespace permissions
