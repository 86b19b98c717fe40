// Dealing an executable's test suites over shards that run side by side.
#ifndef BASE_TEST_TEST_SHARD_H_
#define BASE_TEST_TEST_SHARD_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base::test {

// The k-th (from 1) of n shards.
struct TestShard {
  size_t index = 1;
  size_t count = 1;
};

struct SuiteSize {
  std::string name;
  size_t tests = 0;
};

// "<k>/<n>" with 1 <= k <= n; nothing for anything else.
std::optional<TestShard> ParseTestShard(std::string_view text);

// The shard (from 1) each suite goes to, in the order given: whole suites,
// largest first to the shard with the fewest tests so far (ties to the
// lower shard, equal sizes in name order), so that every process given the
// same suites deals them alike.
std::vector<size_t> DealSuites(const std::vector<SuiteSize>& suites, size_t shard_count);

// The test filter that selects `shard`'s suites ("A.*:B.*"), or one that
// selects nothing ("-*") for a shard left without suites.
std::string ShardFilter(const std::vector<SuiteSize>& suites, const TestShard& shard);

}  // namespace base::test

#endif  // BASE_TEST_TEST_SHARD_H_
