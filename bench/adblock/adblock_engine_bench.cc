// Benchmarks of the ad-block engine on EasyList + EasyPrivacy:
//   BM_BuildEngine     building an engine from the list text;
//   BM_LoadNetworkEngineImage  the image of that engine loaded into a new
//                      one, with the image's size and the loaded engine's
//                      heap as counters;
//   BM_CheckRequests   every request of the generated corpus checked once
//                      per iteration, with the median and 99th percentile of
//                      the single checks and the engine's heap as counters.
// Not a test: the test command builds it and never runs it.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/adblock/real_lists.h"
#include "bench/adblock/request_corpus.h"
#include "components/talvex_shields/engine/bridge.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_module.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/filter_list_parser.h"
#include "components/talvex_shields/engine/serialization/engine_deserialize.h"

namespace {

struct Fixture {
  std::string list_text;
  std::vector<adblock_bench::BenchRequest> corpus;
};

const Fixture* GetFixture() {
  static const Fixture* fixture = [] () -> const Fixture* {
    auto lists = adblock_bench::LoadRealLists();
    if (!lists) return nullptr;
    auto* f = new Fixture;
    f->list_text = adblock_bench::JoinLists(*lists);
    f->corpus = adblock_bench::GenerateCorpus(f->list_text);
    return f;
  }();
  return fixture;
}

adblock::BridgeRequest BridgeRequestOf(const adblock_bench::BenchRequest& request) {
  return {.url = request.url,
          .hostname = request.host,
          .source_hostname = request.source_host,
          .request_type = request.type,
          .party = request.third_party ? adblock::Party::kThird : adblock::Party::kFirst};
}

size_t HeapInUse() {
  malloc_trim(0);
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The process's resident set, after the heap gave back what it could: the
// measure the peers' figures can also be given in (node's rss).
size_t ResidentBytes() {
  malloc_trim(0);
  FILE* statm = fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long size_pages = 0, resident_pages = 0;
  const int read = fscanf(statm, "%lu %lu", &size_pages, &resident_pages);
  fclose(statm);
  return read == 2 ? resident_pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

void BM_BuildEngine(benchmark::State& state) {
  const Fixture* fixture = GetFixture();
  if (!fixture) {
    state.SkipWithError("filter lists not installed");
    return;
  }
  size_t heap = 0;
  // The first build's growth of the resident set (later builds reuse the
  // pages the first one left).
  double resident_MB = -1;
  for (auto _ : state) {
    const size_t resident_before = resident_MB < 0 ? ResidentBytes() : 0;
    const size_t before = HeapInUse();
    adblock::EngineResult result = adblock::ffi_engine_from_filter_list(fixture->list_text);
    state.PauseTiming();
    heap = HeapInUse() - before;
    if (resident_MB < 0) {
      resident_MB = (static_cast<double>(ResidentBytes()) - resident_before) / (1024.0 * 1024.0);
    }
    benchmark::DoNotOptimize(result.engine.get());
    result.engine.reset();
    state.ResumeTiming();
  }
  state.counters["engine_heap_MB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
  state.counters["engine_rss_MB"] = resident_MB;
  state.counters["list_MB"] =
      static_cast<double>(fixture->list_text.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BuildEngine)->Unit(benchmark::kMillisecond)->Iterations(5);

// The network engine's image (as the browser keeps it) loaded into a new
// engine: the load time, and what the loaded engine holds, image included.
void BM_LoadNetworkEngineImage(benchmark::State& state) {
  const Fixture* fixture = GetFixture();
  if (!fixture) {
    state.SkipWithError("filter lists not installed");
    return;
  }
  const std::vector<uint8_t> image = adblock::ffi_engine_serialize(
      *adblock::ffi_engine_from_filter_list(fixture->list_text).engine);
  // What a loaded engine holds, measured once and untimed.
  size_t heap = HeapInUse();
  {
    std::unique_ptr<adblock::FilterEngine> engine =
        adblock::engine_new(adblock::ListOptimization::kOn);
    if (!adblock::ffi_engine_deserialize(engine.get(), image)) {
      state.SkipWithError("the engine image is refused");
      return;
    }
    heap = HeapInUse() - heap;
  }
  for (auto _ : state) {
    std::unique_ptr<adblock::FilterEngine> engine =
        adblock::engine_new(adblock::ListOptimization::kOn);
    benchmark::DoNotOptimize(adblock::ffi_engine_deserialize(engine.get(), image));
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["image_MB"] = static_cast<double>(image.size()) / (1024.0 * 1024.0);
  state.counters["engine_heap_MB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadNetworkEngineImage)->Unit(benchmark::kMillisecond);

// The same build with the cosmetic module parsing the cosmetic lines and
// building its rule store, as the browser side's engines are built.
void BM_BuildEngineWithCosmetic(benchmark::State& state) {
  const Fixture* fixture = GetFixture();
  if (!fixture) {
    state.SkipWithError("filter lists not installed");
    return;
  }
  adblock::TalvexCosmeticModule module;
  size_t heap = 0;
  adblock::ParseStats stats;
  double resident_MB = -1;
  for (auto _ : state) {
    const size_t resident_before = resident_MB < 0 ? ResidentBytes() : 0;
    const size_t before = HeapInUse();
    adblock::FilterCollection collection;
    collection.cosmetic = module.NewSink();
    stats = adblock::ParseStats();
    (void)adblock::parse_filters(&collection, fixture->list_text, {}, &stats);
    std::unique_ptr<adblock::FilterEngine> engine = adblock::engine_from_filter_set(
        std::move(collection), adblock::ListOptimization::kOn, &module);
    state.PauseTiming();
    heap = HeapInUse() - before;
    if (resident_MB < 0) {
      resident_MB = (static_cast<double>(ResidentBytes()) - resident_before) / (1024.0 * 1024.0);
    }
    benchmark::DoNotOptimize(engine.get());
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["engine_heap_MB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
  state.counters["engine_rss_MB"] = resident_MB;
  state.counters["network_filters"] = static_cast<double>(stats.network_filters);
  state.counters["network_refused"] = static_cast<double>(stats.network_refused_total());
  state.counters["cosmetic_filters"] = static_cast<double>(stats.cosmetic_filters);
  state.counters["cosmetic_refused"] = static_cast<double>(stats.cosmetic_refused);
}
BENCHMARK(BM_BuildEngineWithCosmetic)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CheckRequests(benchmark::State& state) {
  const Fixture* fixture = GetFixture();
  if (!fixture) {
    state.SkipWithError("filter lists not installed");
    return;
  }
  adblock::EngineResult result = adblock::ffi_engine_from_filter_list(fixture->list_text);
  adblock::FilterEngine* engine = result.engine.get();
  const auto& corpus = fixture->corpus;
  std::vector<double> nanoseconds(corpus.size());
  size_t blocked = 0;
  size_t excepted = 0;
  for (auto _ : state) {
    blocked = excepted = 0;
    for (size_t i = 0; i < corpus.size(); ++i) {
      const adblock_bench::BenchRequest& request = corpus[i];
      const auto start = std::chrono::steady_clock::now();
      adblock::AdBlockMatchResult match = adblock::ffi_engine_matches(
          engine, BridgeRequestOf(request), adblock::MatchedRule::kNo,
          adblock::ForceCheckExceptions::kNo);
      const auto end = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(match);
      blocked += match.matched;
      excepted += match.has_exception;
      // The last pass counts: the steady state (the cold engine is measured
      // by BM_CheckRequestsColdEngine).
      nanoseconds[i] = std::chrono::duration<double, std::nano>(end - start).count();
    }
  }
  std::vector<double> sorted = nanoseconds;
  std::sort(sorted.begin(), sorted.end());
  auto percentile = [&](double p) {
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()))];
  };
  state.counters["requests"] = static_cast<double>(corpus.size());
  state.counters["blocked"] = static_cast<double>(blocked);
  state.counters["excepted"] = static_cast<double>(excepted);
  state.counters["median_ns"] = percentile(0.5);
  state.counters["p99_ns"] = percentile(0.99);
  state.counters["max_ns"] = sorted.back();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * corpus.size()));
}
BENCHMARK(BM_CheckRequests)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first check of every request, on a fresh engine: includes the
// compilation of every expression that the corpus needs.
void BM_CheckRequestsColdEngine(benchmark::State& state) {
  const Fixture* fixture = GetFixture();
  if (!fixture) {
    state.SkipWithError("filter lists not installed");
    return;
  }
  const auto& corpus = fixture->corpus;
  std::vector<double> nanoseconds(corpus.size());
  for (auto _ : state) {
    state.PauseTiming();
    adblock::EngineResult result = adblock::ffi_engine_from_filter_list(fixture->list_text);
    state.ResumeTiming();
    for (size_t i = 0; i < corpus.size(); ++i) {
      const adblock_bench::BenchRequest& request = corpus[i];
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(adblock::ffi_engine_matches(
          result.engine.get(), BridgeRequestOf(request), adblock::MatchedRule::kNo,
          adblock::ForceCheckExceptions::kNo));
      nanoseconds[i] = std::chrono::duration<double, std::nano>(
                           std::chrono::steady_clock::now() - start)
                           .count();
    }
    state.PauseTiming();
    result.engine.reset();
    state.ResumeTiming();
  }
  std::sort(nanoseconds.begin(), nanoseconds.end());
  state.counters["median_ns"] = nanoseconds[nanoseconds.size() / 2];
  state.counters["p99_ns"] = nanoseconds[nanoseconds.size() * 99 / 100];
}
BENCHMARK(BM_CheckRequestsColdEngine)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
