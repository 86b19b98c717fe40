/*
 * Parses a shard spec, deals suites to shards and renders one shard's share as a gtest filter.
 * ShardFilter() works out the full deal, then keeps its own suites.
 */
#include "base/test/test_shard.h"

#include <algorithm>
#include <charconv>
#include <numeric>

namespace base::test {
namespace {

std::optional<size_t> ParseCount(std::string_view text) {
  size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts no leading space or sign here and reports overflow; the end check refuses
  // leftovers such as the "/3" of "1/2/3".
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<TestShard> ParseTestShard(std::string_view text) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::optional<size_t> index = ParseCount(text.substr(0, slash));
  const std::optional<size_t> count = ParseCount(text.substr(slash + 1));
  // 1 <= index <= count also rules out a count of zero.
  if (!index || !count || *index < 1 || *index > *count) return std::nullopt;
  return TestShard{*index, *count};
}

std::vector<size_t> DealSuites(const std::vector<SuiteSize>& suites, size_t shard_count) {
  std::vector<size_t> order(suites.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [&suites](size_t a, size_t b) {
    if (suites[a].tests != suites[b].tests) return suites[a].tests > suites[b].tests;
    return suites[a].name < suites[b].name;
  });
  // At least one slot, so min_element has something to find; a shard_count of 0 puts every suite
  // in shard 1.
  std::vector<size_t> load(std::max<size_t>(shard_count, 1), 0);
  std::vector<size_t> shard_of(suites.size(), 1);
  for (size_t suite : order) {
    // The first of equal loads wins: sizes 10, 5, 5, 1 over three shards go to 1, 2, 3, 2.
    const size_t lightest = std::min_element(load.begin(), load.end()) - load.begin();
    load[lightest] += suites[suite].tests;
    shard_of[suite] = lightest + 1;
  }
  return shard_of;
}

std::string ShardFilter(const std::vector<SuiteSize>& suites, const TestShard& shard) {
  const std::vector<size_t> shard_of = DealSuites(suites, shard.count);
  std::string filter;
  for (size_t i = 0; i < suites.size(); ++i) {
    if (shard_of[i] != shard.index) continue;
    if (!filter.empty()) filter += ':';
    filter += suites[i].name + ".*";
  }
  return filter.empty() ? "-*" : filter;
}

}  // namespace base::test
