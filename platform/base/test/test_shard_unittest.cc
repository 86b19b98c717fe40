#include "base/test/test_shard.h"

#include <map>
#include <set>

#include "base/process/process.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "gtest/gtest.h"

namespace base::test {
namespace {

TEST(TestShardTest, OnlyKOfNWithKFromOneToNIsAShard) {
  const struct {
    const char* text;
    std::optional<size_t> index;
    std::optional<size_t> count;
  } kCases[] = {
      {"1/1", 1, 1},          {"3/12", 3, 12},        {"12/12", 12, 12},
      {"0/3", {}, {}},        {"4/3", {}, {}},        {"1/0", {}, {}},
      {"", {}, {}},           {"3", {}, {}},          {"/3", {}, {}},
      {"1/", {}, {}},         {"1/2/3", {}, {}},      {" 1/2", {}, {}},
      {"1/2 ", {}, {}},       {"-1/2", {}, {}},       {"a/2", {}, {}},
      {"99999999999999999999/1", {}, {}},
  };
  for (const auto& c : kCases) {
    const std::optional<TestShard> shard = ParseTestShard(c.text);
    ASSERT_EQ(shard.has_value(), c.index.has_value()) << c.text;
    if (shard) {
      EXPECT_EQ(shard->index, *c.index) << c.text;
      EXPECT_EQ(shard->count, *c.count) << c.text;
    }
  }
}

// Every suite goes whole to one shard, the large ones spread out first, and
// the dealing depends on the suites, not on the order they registered in.
TEST(TestShardTest, SuitesAreDealtWholeLargestFirstAndAlikeInEveryOrder) {
  const std::vector<SuiteSize> suites = {
      {"Small", 1}, {"Large", 10}, {"Medium", 5}, {"Other", 5}, {"Tiny", 1}, {"Empty", 0}};
  const std::vector<size_t> shard_of = DealSuites(suites, 3);
  ASSERT_EQ(shard_of.size(), suites.size());
  std::map<std::string, size_t> by_name;
  std::vector<size_t> load(3, 0);
  for (size_t i = 0; i < suites.size(); ++i) {
    ASSERT_GE(shard_of[i], 1u);
    ASSERT_LE(shard_of[i], 3u);
    by_name[suites[i].name] = shard_of[i];
    load[shard_of[i] - 1] += suites[i].tests;
  }
  // Large alone; the two of five share nothing with it or each other.
  EXPECT_EQ(load, (std::vector<size_t>{10, 6, 6}));
  EXPECT_EQ(by_name["Large"], 1u);
  EXPECT_NE(by_name["Medium"], by_name["Other"]);

  std::vector<SuiteSize> reversed(suites.rbegin(), suites.rend());
  const std::vector<size_t> reversed_shard_of = DealSuites(reversed, 3);
  for (size_t i = 0; i < reversed.size(); ++i) {
    EXPECT_EQ(reversed_shard_of[i], by_name[reversed[i].name]) << reversed[i].name;
  }
}

TEST(TestShardTest, FiltersNameTheShardsSuitesAndAnEmptyShardRunsNothing) {
  const std::vector<SuiteSize> suites = {{"Parser", 4}, {"Inst/Writer", 2}};
  EXPECT_EQ(ShardFilter(suites, {1, 1}), "Parser.*:Inst/Writer.*");
  EXPECT_EQ(ShardFilter(suites, {1, 3}), "Parser.*");
  EXPECT_EQ(ShardFilter(suites, {2, 3}), "Inst/Writer.*");
  EXPECT_EQ(ShardFilter(suites, {3, 3}), "-*");
  EXPECT_EQ(ShardFilter({}, {1, 1}), "-*");
}

// The tests of this very executable, as it lists them under `environment`:
// "Suite.Test" names, or nothing when it failed.
std::optional<std::vector<std::string>> ListOwnTests(
    std::map<std::string, std::string> environment) {
  LaunchOptions options;
  options.environment = std::move(environment);
  std::optional<AppOutput> listed = GetAppOutputWithTimeout(
      {"/proc/self/exe", "--gtest_list_tests"}, options, Seconds(60), 16 * 1024 * 1024);
  if (!listed || listed->exit_code != 0) return std::nullopt;
  std::vector<std::string> names;
  std::string suite;
  for (const std::string& line :
       SplitString(listed->output, "\n", KEEP_WHITESPACE, SPLIT_WANT_NONEMPTY)) {
    const std::string name = line.substr(0, line.find('#'));
    if (name.rfind("  ", 0) == 0) {
      names.push_back(suite + std::string(TrimWhitespaceASCII(name, TRIM_ALL)));
    } else {
      suite = std::string(TrimWhitespaceASCII(name, TRIM_ALL));
    }
  }
  return names;
}

// The shards of a real executable (this one) run every test exactly once,
// and each suite in one shard.
TEST(TestShardTest, ShardsOfThisExecutableRunEveryTestOnceAndKeepSuitesTogether) {
  // An empty value (CTest may run this very test in a shard) shards nothing.
  const std::optional<std::vector<std::string>> unsharded =
      ListOwnTests({{"TALVEX_TEST_SHARD", ""}, {"GTEST_FILTER", "*"}});
  ASSERT_TRUE(unsharded.has_value());
  ASSERT_GT(unsharded->size(), 100u);

  constexpr size_t kShards = 4;
  std::set<std::string> seen;
  std::map<std::string, size_t> shard_of_suite;
  for (size_t k = 1; k <= kShards; ++k) {
    const std::optional<std::vector<std::string>> shard = ListOwnTests(
        {{"TALVEX_TEST_SHARD", std::to_string(k) + "/" + std::to_string(kShards)},
         {"GTEST_FILTER", "*"}});
    ASSERT_TRUE(shard.has_value()) << k;
    EXPECT_FALSE(shard->empty()) << k;
    for (const std::string& test : *shard) {
      EXPECT_TRUE(seen.insert(test).second) << test << " runs in two shards";
      const std::string suite = test.substr(0, test.find('.'));
      auto [it, inserted] = shard_of_suite.emplace(suite, k);
      EXPECT_EQ(it->second, k) << suite << " is split";
    }
  }
  EXPECT_EQ(seen, std::set<std::string>(unsharded->begin(), unsharded->end()));

  // An explicit filter wins over the shard (a death test runs its
  // executable again with one); a shard that is not one is refused.
  const std::optional<std::vector<std::string>> filtered =
      ListOwnTests({{"TALVEX_TEST_SHARD", "1/2"}, {"GTEST_FILTER", "TestShardTest.*"}});
  ASSERT_TRUE(filtered.has_value());
  EXPECT_EQ(filtered->size(), 4u);
  EXPECT_FALSE(ListOwnTests({{"TALVEX_TEST_SHARD", "3/2"}, {"GTEST_FILTER", "*"}}));
}

}  // namespace
}  // namespace base::test
