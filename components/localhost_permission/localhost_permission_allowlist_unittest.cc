/*
 * Feeds one allow-list text through the parser and checks both the resulting set of domains and
 * the answers given for single URLs. A second text then shows that a delivery replaces the set
 * instead of adding to it.
 */
#include "components/localhost_permission/localhost_permission_allowlist.h"

#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace localhost_permission {
namespace {

TEST(LocalhostPermissionAllowlistTest, ListedDomainsMayAskAndHostsWithoutADomainNever) {
  base::test::TaskEnvironment task_environment;
  LocalhostPermissionAllowlist allowlist(nullptr);
  // Takes the same path as a delivery, since it calls OnRulesReady() directly.
  allowlist.SetListForTesting(
      "  app.example.com \r\n# example.org\nlocalhost\n127.0.0.1\n192.0.2.1\n\nshop.example.com\n"
      "not a host\nexample.net\n");
  // "app.example.com" and "shop.example.com" both reduce to "example.com", so five other lines
  // yielding nothing leave two entries.
  EXPECT_EQ((std::set<std::string>{"example.com", "example.net"}), allowlist.allowlist());
  struct Case {
    const char* url;
    bool may_ask;
  } const kCases[] = {
      {"https://other.example.com/page", true}, {"http://example.net/", true},
      {"https://example.org/", false},          {"http://localhost/", false},
      {"http://127.0.0.1/", false},             {"http://192.0.2.1/", false},
      {"http://10.0.0.1/", false},              {"https://example.co.uk/", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.may_ask, allowlist.CanAskForPermission(GURL(c.url))) << c.url;
  }
  // A later delivery without a line stops allowing it at once.
  allowlist.SetListForTesting("example.net\n");
  EXPECT_FALSE(allowlist.CanAskForPermission(GURL("https://other.example.com/page")));
  EXPECT_TRUE(allowlist.CanAskForPermission(GURL("https://example.net/")));
}

}  // namespace
}  // namespace localhost_permission
