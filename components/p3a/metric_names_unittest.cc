/*
 * Checks the compile-time metric lists from two sides: as whole lists, whose sizes and overlaps
 * are examined, and by name, through the four membership functions. The first test catches a name
 * filed twice or a transient name absent from the reporting lists; the second pins sample names to
 * their attributes.
 */
#include "components/p3a/metric_names.h"

#include <set>
#include <string>

#include "gtest/gtest.h"

namespace p3a {
namespace {

TEST(MetricNamesTest, ListsHaveTheirSizesAndAreDisjoint) {
  EXPECT_EQ(147u, TypicalMetricNames().size());
  EXPECT_EQ(5u, ExpressMetricNames().size());
  EXPECT_EQ(13u, SlowMetricNames().size());
  EXPECT_EQ(16u, TransientMetricNames().size());
  std::set<std::string_view> all;
  for (auto list : {TypicalMetricNames(), ExpressMetricNames(), SlowMetricNames()}) {
    for (std::string_view name : list) {
      // The insert reports false for a name already seen, so a repeat inside one list fails just
      // as one shared by two lists does.
      EXPECT_TRUE(all.insert(name).second) << name;
    }
  }
  for (std::string_view name : TransientMetricNames()) {
    EXPECT_TRUE(all.count(name)) << name;
  }
}

TEST(MetricNamesTest, EachNameIsFiledWithItsAttributes) {
  // Transient is independent of the other three flags, of which at most one is true:
  // Zelko.Rewards.TipsSent is slow and transient, Zelko.Core.UsageMonthly is slow alone. The last
  // row differs from a listed name in letter case alone and must match nothing.
  struct Case {
    const char* name;
    bool typical, express, slow, transient;
  } cases[] = {
      {"Zelko.Core.UsageDaily", false, true, false, false},
      {"Zelko.Core.UsageMonthly", false, false, true, false},
      {"Zelko.Core.WeeklyUsage", true, false, false, false},
      {"Zelko.Wallet.UsageWeekly", true, false, false, true},
      {"Zelko.Wallet.ActiveEthAccounts", true, false, false, false},
      {"Zelko.P2A.AdImpressionsPerSegment.crypto", true, false, false, false},
      {"Zelko.P2A.AdOpportunitiesPerSegment.weather", true, false, false, false},
      {"Zelko.DizovUvizuv.ToggleCount", true, false, false, false},
      {"Zelko.Rewards.TipsSent", false, false, true, true},
      {"Zelko.Today.IsEnabled", false, true, false, true},
      {"Zelko.Welcome.InteractionStatus", true, false, false, false},
      {"Zelko.Core.BookmarksCountOnProfileLoad.2", true, false, false, false},
      // Recorded by the usage metrics but never reported.
      {"Zelko.Core.PrimaryLang", false, false, false, false},
      {"Zelko.Core.PagesLoaded.2", false, false, false, false},
      {"Zelko.DNS.AutoSecureRequests", false, false, false, false},
      {"Zelko.Uptime.BrowserOpenTime.2", false, false, false, false},
      {"zelko.core.weeklyusage", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.typical, IsTypicalMetric(c.name));
    EXPECT_EQ(c.express, IsExpressMetric(c.name));
    EXPECT_EQ(c.slow, IsSlowMetric(c.name));
    EXPECT_EQ(c.transient, IsTransientMetricName(c.name));
  }
}

}  // namespace
}  // namespace p3a
