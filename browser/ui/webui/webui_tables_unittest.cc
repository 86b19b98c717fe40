/*
 * Checks the string and resource tables of the web UI pages through their two public lookup
 * functions. The expected counts are written out here, so adding or dropping a string of a listed
 * host means changing its number too. The tests share no state and can run in any order.
 */
#include <set>
#include <string>

#include "browser/ui/webui/webui_localized_strings.h"
#include "browser/ui/webui/webui_messages.h"
#include "browser/ui/webui/webui_resource_paths.h"
#include "browser/ui/webui/webui_resources.h"
#include "gtest/gtest.h"

namespace talvex_webui {
namespace {

// Keeps table order and any duplicates, so tests can compare positions.
std::vector<std::string> Keys(std::string_view host) {
  std::vector<std::string> keys;
  for (const WebUITableEntry& entry : GetWebUILocalizedStrings(host)) keys.push_back(entry.name);
  return keys;
}

TEST(WebUITablesTest, EveryPageHasItsStrings) {
  const struct {
    const char* host;
    size_t count;
  } kHosts[] = {{"newtab", 261},        {"wallet", 8},         {"rewards", 255},
                {"adblock", 17},        {"ipfs-internals", 29}, {"rewards-internals", 77},
                {"webcompat", 17}};
  // Gathered over all hosts, not per host: the seven counts add up to 664, so 664 different
  // identifiers are needed. One message used by two pages would make the set smaller than the
  // total.
  std::set<int> all_ids;
  size_t total = 0;
  for (const auto& h : kHosts) {
    const auto entries = GetWebUILocalizedStrings(h.host);
    EXPECT_EQ(h.count, entries.size()) << h.host;
    std::set<std::string> keys;
    for (const WebUITableEntry& entry : entries) {
      EXPECT_TRUE(keys.insert(entry.name).second) << h.host << " repeats " << entry.name;
      // The range is half open: the first listed message has the value 40000, because the marker
      // before it is 39999, and the end marker follows the last message.
      EXPECT_GE(entry.id, kFirstWebUIMessageId);
      EXPECT_LT(entry.id, kWebUIMessageIdEnd);
      all_ids.insert(entry.id);
    }
    total += entries.size();
  }
  // Every key has a message of its own.
  EXPECT_EQ(total, all_ids.size());
}

TEST(WebUITablesTest, NewTabKeysInTableOrder) {
  const std::vector<std::string> keys = Keys("newtab");
  // Stops the test here on a wrong count, since front() on an empty vector is undefined.
  ASSERT_EQ(261u, keys.size());
  EXPECT_EQ("talvexDashboardSettingsTitle", keys.front());
  auto at = [&](std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) - keys.begin();
  };
  // The byte unit stands between "days" and "KB".
  EXPECT_EQ(at("days") + 1, at("B"));
  EXPECT_EQ(at("B") + 1, at("KB"));
  EXPECT_LT(at("zelkoNewsChannel-Film and TV"), at("addWidget"));
  EXPECT_LT(at("rewardsBrowserNeedsUpdateToSeeAds"), at("zelkoTalkWidgetAboutData"));
  EXPECT_EQ("customListSubscriptionsUnsubscribe", Keys("adblock").back());
  EXPECT_EQ("rotateIdentity", Keys("ipfs-internals").back());
  EXPECT_EQ("reportModalTitle", Keys("webcompat").front());
}

TEST(WebUITablesTest, UnknownHostsGetNothing) {
  EXPECT_TRUE(GetWebUILocalizedStrings("settings").empty());
  // Hosts are compared byte by byte, so a capital letter makes another host.
  EXPECT_TRUE(GetWebUILocalizedStrings("NewTab").empty());
  EXPECT_TRUE(GetWebUILocalizedStrings("").empty());
  EXPECT_TRUE(GetWebUIResourcePaths("settings").empty());
  EXPECT_TRUE(GetWebUIResourcePaths("Welcome").empty());
}

TEST(WebUITablesTest, ResourcePaths) {
  const auto newtab = GetWebUIResourcePaths("newtab");
  ASSERT_EQ(7u, newtab.size());
  EXPECT_STREQ("img/toolbar/menu_btn.svg", newtab[0].name);
  EXPECT_EQ(IDR_TALVEX_NEWTAB_MENU_BUTTON_ICON, newtab[0].id);
  const auto welcome = GetWebUIResourcePaths("welcome");
  ASSERT_EQ(1u, welcome.size());
  EXPECT_STREQ("favicon.ico", welcome[0].name);
  // This host has a row with no entries, which a caller cannot tell from a host that is not
  // listed.
  EXPECT_TRUE(GetWebUIResourcePaths("adblock").empty());
}

}  // namespace
}  // namespace talvex_webui
