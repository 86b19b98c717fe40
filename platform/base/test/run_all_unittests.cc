// Entry point of every "<area>_unittests" executable.
//
// With TALVEX_TEST_SHARD=<k>/<n> in the environment (CTest sets it for the
// areas it runs in shards), the executable runs the k-th of n shards (k from
// 1; unset or empty: all of it; a test filter given explicitly wins over
// it). Shards take whole test suites: a suite's one-time set-up (a chain node
// with deployed contracts, say) then runs once, not once per shard.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/test/test_shard.h"
#include "gtest/gtest.h"

namespace {

// The suites of this executable, in registration order, with their sizes.
std::vector<base::test::SuiteSize> ListSuites() {
  std::vector<base::test::SuiteSize> suites;
  const testing::UnitTest* unit = testing::UnitTest::GetInstance();
  for (int i = 0; i < unit->total_test_suite_count(); ++i) {
    const testing::TestSuite* suite = unit->GetTestSuite(i);
    suites.push_back({suite->name(), static_cast<size_t>(suite->total_test_count())});
  }
  return suites;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const char* shard_text = std::getenv("TALVEX_TEST_SHARD");
  if (shard_text && *shard_text) {
    const std::optional<base::test::TestShard> shard = base::test::ParseTestShard(shard_text);
    if (!shard) {
      std::fprintf(stderr, "TALVEX_TEST_SHARD=\"%s\" is not <k>/<n> with 1 <= k <= n\n",
                   shard_text);
      return 1;
    }
    // A filter given explicitly wins: a death test runs its executable
    // again with one naming that test, and the environment it inherits.
    if (GTEST_FLAG_GET(filter) == "*") {
      GTEST_FLAG_SET(filter, base::test::ShardFilter(ListSuites(), *shard));
    }
  }
  return RUN_ALL_TESTS();
}
