/*
 * Checks how a partition reads its resolver rules and what changing them does. One test feeds rule
 * text to the parser; the others add rules to a live partition and compare the factories handed
 * out before and after. Name lookups answer from a posted task, so the test that makes them needs
 * a task environment.
 */
#include "content/public/browser/storage_partition.h"

#include <map>
#include <string>

#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"

namespace content {
namespace {

// Entries are trimmed and an empty one, as after a trailing comma, is passed over; a refused entry
// yields no rule.
TEST(StoragePartitionTest, HostResolverRulesMapNamesToIpLiteralsOnly) {
  struct Case {
    const char* rules;
    std::map<std::string, std::string> expected;
  } cases[] = {
      {"MAP a.test 127.0.0.1", {{"a.test", "127.0.0.1"}}},
      {" MAP a.test 127.0.0.1 , MAP b.test 127.0.0.2,",
       {{"a.test", "127.0.0.1"}, {"b.test", "127.0.0.2"}}},
      {"MAP v6.test [::1]", {{"v6.test", "[::1]"}}},
      // A rule may not send a name to another name, nor carry extra words.
      {"MAP a.test evil.example", {}},
      {"MAP a.test 127.0.0.1 extra", {}},
      {"EXCLUDE a.test", {}},
      // Canonical-name rules are not address rules.
      {"MAP t.test CNAME c.test, MAP c.test 127.0.0.1", {{"c.test", "127.0.0.1"}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, ParseHostResolverRules(c.rules)) << c.rules;
  }
}

TEST(StoragePartitionTest, NewRulesGiveANewFactory) {
  StoragePartition partition;
  auto first = partition.GetURLLoaderFactoryForBrowserProcess();
  // Asked twice with no change between, the partition gives the same cached object.
  EXPECT_EQ(first, partition.GetURLLoaderFactoryForBrowserProcess());
  partition.AddHostResolverRule("a.test", "127.0.0.1");
  EXPECT_NE(first, partition.GetURLLoaderFactoryForBrowserProcess());
  EXPECT_EQ("127.0.0.1", partition.host_resolver_rules().at("a.test"));
}

TEST(StoragePartitionTest, AnAliasResolvesLaterWithItsCanonicalNameAndGivesANewFactory) {
  // Supplies the task runner that ResolveHost() posts its answer to.
  base::test::TaskEnvironment task_environment;
  StoragePartition partition;
  partition.AddHostResolverRule("collector.ads.test", "127.0.0.1");
  auto before = partition.GetURLLoaderFactoryForBrowserProcess();
  partition.AddHostCanonicalNameRule("tracker.site.test", "collector.ads.test");
  EXPECT_NE(before, partition.GetURLLoaderFactoryForBrowserProcess());

  base::test::TestFuture<network::HostResolution> resolved;
  partition.ResolveHost("tracker.site.test", resolved.GetCallback());
  // Not ready yet, because nothing has run the posted task; Get() below runs the loop until it
  // has.
  EXPECT_FALSE(resolved.IsReady());
  const network::HostResolution& resolution = resolved.Get();
  EXPECT_EQ(net::OK, resolution.net_error);
  EXPECT_EQ("127.0.0.1", resolution.ip_literal);
  EXPECT_EQ(std::vector<std::string>{"collector.ads.test"}, resolution.dns_aliases);

  base::test::TestFuture<network::HostResolution> unknown;
  partition.ResolveHost("elsewhere.test", unknown.GetCallback());
  // A name no rule covers fails instead of falling through to a real resolver.
  EXPECT_EQ(net::ERR_NAME_NOT_RESOLVED, unknown.Get().net_error);
}

}  // namespace
}  // namespace content
