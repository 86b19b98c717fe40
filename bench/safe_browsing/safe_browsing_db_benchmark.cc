// Costs of the local threat database at the sizes of the real lists:
//  - the local check of every expression of a URL (up to 30 full hashes)
//    against a store of 1 M four-byte prefixes; the budget is 2 µs;
//  - applying a 100 k-prefix partial update (with its checksum, and writing
//    the new store file) to a store of 1 M prefixes; the budget is 200 ms.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "benchmark/benchmark.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_store.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {
namespace {

// `count` distinct sorted 4-byte prefixes.
std::string SortedPrefixes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> values(count);
  for (uint32_t& v : values) v = static_cast<uint32_t>(random());
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::string bytes(values.size() * 4, '\0');
  for (size_t i = 0; i < values.size(); ++i) {
    bytes[i * 4] = static_cast<char>(values[i] >> 24);
    bytes[i * 4 + 1] = static_cast<char>(values[i] >> 16);
    bytes[i * 4 + 2] = static_cast<char>(values[i] >> 8);
    bytes[i * 4 + 3] = static_cast<char>(values[i]);
  }
  return bytes;
}

std::vector<GURL> Urls() {
  std::vector<GURL> urls;
  for (int i = 0; i < 1024; ++i) {
    // Five host suffixes and six path prefixes: the most a URL has.
    urls.emplace_back("https://a" + std::to_string(i) + ".b.c.d.shop" + std::to_string(i % 7) +
                      ".test/1/2/3/4/page" + std::to_string(i) + ".html?id=" +
                      std::to_string(i * 31));
  }
  return urls;
}

V4Store* MillionPrefixStore() {
  static V4Store* store = [] {
    auto* s = new V4Store(nullptr, base::FilePath("/nonexistent/TalvexUrlMalware.store"));
    auto response = std::make_unique<ListUpdateResponse>();
    response->set_response_type(FULL_UPDATE);
    ThreatEntrySet* addition = response->add_additions();
    addition->set_compression_type(RAW);
    addition->mutable_raw_hashes()->set_prefix_size(4);
    addition->mutable_raw_hashes()->set_raw_hashes(SortedPrefixes(1000000, 1));
    InMemoryHashPrefixMap empty;
    V4Store::ProcessUpdate(s, "SafeBrowsing.Bench", empty, std::move(response), false);
    return s;
  }();
  return store;
}

// The full hashes of each URL are computed up front: this is the lookup.
void BM_LocalCheckOfAllExpressions(benchmark::State& state) {
  V4Store* store = MillionPrefixStore();
  std::vector<std::vector<FullHashStr>> hashes;
  for (const GURL& url : Urls()) {
    hashes.emplace_back();
    UrlToFullHashes(url, &hashes.back());
  }
  size_t next = 0;
  size_t hits = 0;
  for (auto _ : state) {
    for (const FullHashStr& full_hash : hashes[next]) {
      hits += !store->FindPrefix(full_hash).empty();
    }
    next = (next + 1) % hashes.size();
  }
  benchmark::DoNotOptimize(hits);
  state.counters["expressions"] = static_cast<double>(hashes[0].size());
}
BENCHMARK(BM_LocalCheckOfAllExpressions)->Repetitions(9)->ReportAggregatesOnly(true);

// The same, with the URL's canonicalisation and hashing included.
void BM_CanonicaliseHashAndCheck(benchmark::State& state) {
  V4Store* store = MillionPrefixStore();
  const std::vector<GURL> urls = Urls();
  size_t next = 0;
  size_t hits = 0;
  for (auto _ : state) {
    std::vector<FullHashStr> hashes;
    UrlToFullHashes(urls[next], &hashes);
    for (const FullHashStr& full_hash : hashes) hits += !store->FindPrefix(full_hash).empty();
    next = (next + 1) % urls.size();
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_CanonicaliseHashAndCheck)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Apply100kUpdateTo1MStore(benchmark::State& state) {
  base::ScopedTempDir dir;
  if (!dir.CreateUniqueTempDir()) {
    state.SkipWithError("no temporary directory");
    return;
  }
  V4Store* old_store = MillionPrefixStore();
  const std::string old_bytes(old_store->hash_prefix_map().GetPrefixes(4));
  // Additions that are not in the store, and 10 k removal indices.
  std::string additions;
  {
    const std::string candidates = SortedPrefixes(110000, 2);
    for (size_t i = 0; i + 4 <= candidates.size() && additions.size() < 400000; i += 4) {
      const std::string_view p(candidates.data() + i, 4);
      const size_t n = old_bytes.size() / 4;
      size_t low = 0, high = n;
      while (low < high) {
        const size_t mid = (low + high) / 2;
        if (std::memcmp(old_bytes.data() + mid * 4, p.data(), 4) < 0) low = mid + 1; else high = mid;
      }
      if (low < n && std::memcmp(old_bytes.data() + low * 4, p.data(), 4) == 0) continue;
      additions.append(p);
    }
  }
  std::vector<int32_t> removals;
  for (int32_t i = 0; i < 10000; ++i) removals.push_back(i * 97);
  auto make_response = [&](const std::string& checksum) {
    auto response = std::make_unique<ListUpdateResponse>();
    response->set_response_type(PARTIAL_UPDATE);
    ThreatEntrySet* add = response->add_additions();
    add->set_compression_type(RAW);
    add->mutable_raw_hashes()->set_prefix_size(4);
    add->mutable_raw_hashes()->set_raw_hashes(additions);
    ThreatEntrySet* remove = response->add_removals();
    remove->set_compression_type(RAW);
    for (int32_t index : removals) remove->mutable_raw_indices()->add_indices(index);
    if (!checksum.empty()) response->mutable_checksum()->set_sha256(checksum);
    response->set_new_client_state("next");
    return response;
  };
  // The checksum the server would send: the digest of the resulting list.
  std::string checksum;
  {
    V4Store probe(nullptr, dir.GetPath().Append("probe.store"));
    V4Store::ProcessUpdate(&probe, "SafeBrowsing.Bench", old_store->hash_prefix_map(),
                           make_response(""), false);
    checksum = Sha256(probe.hash_prefix_map().GetPrefixes(4));
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<ListUpdateResponse> response = make_response(checksum);
    V4Store new_store(nullptr, dir.GetPath().Append("TalvexUrlMalware.store"));
    state.ResumeTiming();
    const ApplyUpdateResult result = V4Store::ProcessUpdate(
        &new_store, "SafeBrowsing.Bench", old_store->hash_prefix_map(), std::move(response), false);
    if (result != APPLY_UPDATE_SUCCESS) {
      state.SkipWithError("the update did not apply");
      return;
    }
    Checksum sum;
    sum.set_sha256(checksum);
    if (new_store.WriteToDisk(sum) != WRITE_SUCCESS) {
      state.SkipWithError("the store was not written");
      return;
    }
  }
  state.counters["additions"] = static_cast<double>(additions.size() / 4);
}
BENCHMARK(BM_Apply100kUpdateTo1MStore)->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace talvex_safe_browsing

BENCHMARK_MAIN();
