#include "content/public/browser/storage_partition.h"

#include <map>
#include <string>

#include "gtest/gtest.h"

namespace content {
namespace {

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
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, ParseHostResolverRules(c.rules)) << c.rules;
  }
}

TEST(StoragePartitionTest, NewRulesGiveANewFactory) {
  StoragePartition partition;
  auto first = partition.GetURLLoaderFactoryForBrowserProcess();
  EXPECT_EQ(first, partition.GetURLLoaderFactoryForBrowserProcess());
  partition.AddHostResolverRule("a.test", "127.0.0.1");
  EXPECT_NE(first, partition.GetURLLoaderFactoryForBrowserProcess());
  EXPECT_EQ("127.0.0.1", partition.host_resolver_rules().at("a.test"));
}

}  // namespace
}  // namespace content
