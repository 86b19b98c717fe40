/*
 * Checks the shape of the permission answer by walking its nested values, and the parts that vary
 * from call to call by pattern or type. Accounts, caveat order and the serialized origin are
 * compared exactly.
 */
#include "components/talvex_wallet/browser/permission_response.h"

#include <regex>

#include "url/gurl.h"
#include "url/origin.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

url::Origin OriginOf(const char* spec) { return url::Origin::Create(GURL(spec)); }

TEST(PermissionResponseTest, OneCapabilityWithLowerCasedAccounts) {
  const auto answer = PermissionRequestResponseToValue(
      OriginOf("https://app.example:8443/page"),
      {"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed", "0xABC"});
  ASSERT_EQ(answer.size(), 1u);
  const base::Value::Dict& capability = answer[0].GetDict();
  EXPECT_EQ(*capability.FindString("parentCapability"), "eth_accounts");
  // The origin drops the path but keeps 8443, which is not the default port for https.
  EXPECT_EQ(*capability.FindString("invoker"), "https://app.example:8443");
  EXPECT_TRUE(capability.Find("date")->is_double());
  const base::Value::List* caveats = capability.FindList("caveats");
  ASSERT_TRUE(caveats);
  ASSERT_EQ(caveats->size(), 2u);
  EXPECT_EQ(*(*caveats)[0].GetDict().FindString("name"), "primaryAccountOnly");
  EXPECT_EQ((*caveats)[0].GetDict().FindInt("value"), 1);
  const base::Value::List* exposed = (*caveats)[1].GetDict().FindList("value");
  ASSERT_TRUE(exposed);
  ASSERT_EQ(exposed->size(), 2u);
  EXPECT_EQ((*exposed)[0].GetString(), "0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed");
  // "0xABC" is too short for an address and still passes through: accounts are lower-cased, not
  // validated.
  EXPECT_EQ((*exposed)[1].GetString(), "0xabc");
  EXPECT_EQ(capability.FindList("context")->size(), 1u);
}

TEST(PermissionResponseTest, FreshIdsAndDefaultPorts) {
  // The fixed 4 is the version digit, and [89ab] covers the values the variant bits allow.
  const std::regex kUuid(
      "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const auto first = PermissionRequestResponseToValue(OriginOf("https://a.example:443"), {});
  const auto second = PermissionRequestResponseToValue(OriginOf("https://a.example:443"), {});
  const std::string id1 = *first[0].GetDict().FindString("id");
  const std::string id2 = *second[0].GetDict().FindString("id");
  EXPECT_TRUE(std::regex_match(id1, kUuid)) << id1;
  EXPECT_TRUE(std::regex_match(id2, kUuid)) << id2;
  EXPECT_NE(id1, id2);
  // 443 is the https default, so serialization leaves it out.
  EXPECT_EQ(*first[0].GetDict().FindString("invoker"), "https://a.example");
  // With no accounts the caveat is still there, holding an empty list. It is found with back()
  // because it is appended last.
  EXPECT_TRUE(first[0].GetDict().FindList("caveats")->back().GetDict()
                  .FindList("value")->empty());
}

}  // namespace
}  // namespace talvex_wallet
