// Benchmarks of the cosmetic and serialized parts of the ad-block engine on
// EasyList + EasyPrivacy:
//   BM_LoadSerializedEngine   an engine loaded from the serialized buffer of
//                             the lists (written once with msgpack-cxx), with
//                             the buffer's size as a counter;
//   BM_ReadSerializedBuffer   the reading of that buffer alone;
//   BM_LoadEngineImage        an engine loaded from the engine image of the
//                             lists (its size as the same counter), the
//                             image's tables copied out of the buffer;
//   BM_LoadAdoptedEngineImage the same image loaded as the browser loads a
//                             kept image file: from an 8-byte-aligned
//                             buffer that the engine keeps and stands on;
//   BM_CosmeticResources      the cosmetic resources of one page URL, over
//                             the page URLs of the generated request corpus;
//   BM_HiddenClassIdSelectors the generic class and id query for a page's
//                             worth of names;
//   BM_CosmeticResourcesFromImage, BM_HiddenClassIdSelectorsFromImage
//                             the same two queries on the engine loaded
//                             from the image (its rules read in place);
//   BM_FirstQueriesAfterImageLoad every page's cosmetic resources and one
//                             class and id query, each the first on a
//                             freshly loaded image (which checks the CSS
//                             of a rule when a query first reads it).
// Not a test: the test command builds it and never runs it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "bench/adblock/real_lists.h"
#include "bench/adblock/request_corpus.h"
#include "components/talvex_shields/engine/bridge.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_bridge.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_module.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_store.h"
#include "components/talvex_shields/engine/domain_resolver.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/serialization/engine_deserialize.h"
#include "components/talvex_shields/engine/serialization/engine_image.h"
#include "components/talvex_shields/engine/serialization/test/engine_format.h"
#include "components/talvex_shields/engine/serialization/test/serialized_engine_writer.h"

namespace {

// The last two labels as the registrable domain: close enough to the public
// suffix rules for the shape of the work.
class LastTwoLabels : public adblock::DomainResolver {
 public:
  adblock::DomainRange GetHostDomain(std::string_view host) const override {
    const uint32_t size = static_cast<uint32_t>(host.size());
    const size_t last = host.rfind('.');
    if (last == std::string_view::npos || last == 0) return {size, size};
    const size_t before = host.rfind('.', last - 1);
    return {before == std::string_view::npos ? 0u : static_cast<uint32_t>(before + 1),
            size};
  }
};

struct Fixture {
  std::unique_ptr<adblock::FilterEngine> engine;
  std::unique_ptr<adblock::FilterEngine> from_image;
  std::vector<uint8_t> buffer;
  std::vector<uint8_t> image;
  std::vector<std::string> pages;
  std::vector<std::string> classes;
  std::vector<std::string> ids;
};

const Fixture* GetFixture() {
  static const Fixture* fixture = []() -> const Fixture* {
    auto lists = adblock_bench::LoadRealLists();
    if (!lists) return nullptr;
    adblock::install_talvex_cosmetic_module();
    (void)adblock::install_domain_resolver(std::make_unique<LastTwoLabels>());
    auto* f = new Fixture;
    const std::string text = adblock_bench::JoinLists(*lists);
    f->engine = std::move(adblock::ffi_engine_from_filter_list(text).engine);
    f->buffer = adblock::test::write_serialized_engine(
        adblock::test::format_from_engine(*f->engine), adblock::test::RecordForm::kArray);
    f->image = adblock::write_engine_image(*f->engine);
    f->from_image = adblock::engine_new(adblock::ListOptimization::kOn);
    if (auto error = adblock::engine_deserialize(f->from_image.get(), f->image)) {
      fprintf(stderr, "the engine image is refused: %s\n", error->ToString().c_str());
      return nullptr;
    }
    std::set<std::string> pages;
    for (const auto& request : adblock_bench::GenerateCorpus(text)) {
      if (!request.source_url.empty()) pages.insert(request.source_url);
    }
    f->pages.assign(pages.begin(), pages.end());
    const auto* store =
        dynamic_cast<const adblock::CosmeticRuleStore*>(f->engine->cosmetic_rules());
    // A page's worth of names: some that rules name, most that none does.
    size_t n = 0;
    for (const std::string& name : store->simple_class_rules) {
      if (n++ % 50 == 0) f->classes.push_back(name);
      if (f->classes.size() == 20) break;
    }
    for (const auto& [name, selectors] : store->complex_id_rules) {
      f->ids.push_back(name);
      if (f->ids.size() == 10) break;
    }
    for (int i = 0; i < 200; ++i) {
      f->classes.push_back("page-class-" + std::to_string(i));
      if (i < 50) f->ids.push_back("page-id-" + std::to_string(i));
    }
    return f;
  }();
  return fixture;
}

// The fixture, or null with the benchmark skipped.
const Fixture* FixtureOrSkip(benchmark::State& state) {
  const Fixture* fixture = GetFixture();
  if (!fixture) state.SkipWithError("filter lists not installed");
  return fixture;
}

size_t HeapInUse() {
  malloc_trim(0);
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// How a benchmark hands its buffer to the engine.
enum class LoadForm { kCopying, kAdopting };

// Loads `buffer` into `engine`: copied by the bridge entry, or adopted with
// `owner` kept, as the browser's image store hands over its file buffer.
bool LoadInto(adblock::FilterEngine* engine, LoadForm form,
              const std::shared_ptr<const void>& owner, std::span<const uint8_t> buffer) {
  if (form == LoadForm::kCopying) return adblock::ffi_engine_deserialize(engine, buffer);
  return !adblock::engine_deserialize_adopting(engine, owner, buffer).has_value();
}

// A new engine loaded from the buffer that `buffer_of` picks, per iteration.
void LoadEngines(benchmark::State& state,
                 const std::vector<uint8_t>& (*buffer_of)(const Fixture&),
                 LoadForm form = LoadForm::kCopying) {
  const Fixture* fixture = FixtureOrSkip(state);
  if (!fixture) return;
  const std::vector<uint8_t>& source = buffer_of(*fixture);
  // An adopted buffer lies 8-byte aligned in memory its owner keeps, as the
  // image store's file buffer does; made once, untimed (the file read is the
  // store's own benchmark).
  std::shared_ptr<uint64_t[]> aligned(new uint64_t[(source.size() + 7) / 8]);
  std::memcpy(aligned.get(), source.data(), source.size());
  const std::shared_ptr<const void> owner(aligned, aligned.get());
  const std::span<const uint8_t> buffer =
      form == LoadForm::kAdopting
          ? std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(aligned.get()),
                                     source.size())
          : std::span<const uint8_t>(source);
  // What a loaded engine holds, measured once, untimed, as the engine
  // benchmark measures a built one (an adopted buffer counted with it).
  size_t heap = HeapInUse();
  {
    std::unique_ptr<adblock::FilterEngine> engine =
        adblock::engine_new(adblock::ListOptimization::kOn);
    if (!LoadInto(engine.get(), form, owner, buffer)) {
      state.SkipWithError("the buffer is refused");
      return;
    }
    heap = HeapInUse() - heap + (form == LoadForm::kAdopting ? buffer.size() : 0);
  }
  for (auto _ : state) {
    std::unique_ptr<adblock::FilterEngine> engine =
        adblock::engine_new(adblock::ListOptimization::kOn);
    bool loaded = LoadInto(engine.get(), form, owner, buffer);
    benchmark::DoNotOptimize(loaded);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["buffer_bytes"] = static_cast<double>(buffer.size());
  state.counters["engine_heap_MB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
}

void BM_LoadSerializedEngine(benchmark::State& state) {
  LoadEngines(state, [](const Fixture& f) -> const std::vector<uint8_t>& { return f.buffer; });
}
BENCHMARK(BM_LoadSerializedEngine)->Unit(benchmark::kMillisecond);

void BM_LoadEngineImage(benchmark::State& state) {
  LoadEngines(state, [](const Fixture& f) -> const std::vector<uint8_t>& { return f.image; });
}
BENCHMARK(BM_LoadEngineImage)->Unit(benchmark::kMillisecond);

void BM_LoadAdoptedEngineImage(benchmark::State& state) {
  LoadEngines(
      state, [](const Fixture& f) -> const std::vector<uint8_t>& { return f.image; },
      LoadForm::kAdopting);
}
BENCHMARK(BM_LoadAdoptedEngineImage)->Unit(benchmark::kMillisecond);

// The reading alone, without building the engine's parts.
void BM_ReadSerializedBuffer(benchmark::State& state) {
  const Fixture* fixture = FixtureOrSkip(state);
  if (!fixture) return;
  for (auto _ : state) {
    adblock::SerializedEngineReadResult result =
        adblock::read_serialized_engine(fixture->buffer);
    benchmark::DoNotOptimize(&result);
    state.PauseTiming();
    result = adblock::DatLoadError{};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadSerializedBuffer)->Unit(benchmark::kMillisecond);

// The two queries on the engine that `engine_of` picks.
void CosmeticResources(benchmark::State& state,
                       adblock::FilterEngine* (*engine_of)(const Fixture&)) {
  const Fixture* fixture = FixtureOrSkip(state);
  if (!fixture) return;
  adblock::FilterEngine* engine = engine_of(*fixture);
  size_t i = 0;
  for (auto _ : state) {
    const std::string& page = fixture->pages[i++ % fixture->pages.size()];
    std::string json = adblock::ffi_engine_url_cosmetic_resources(engine, page);
    benchmark::DoNotOptimize(json.data());
  }
  state.counters["pages"] = static_cast<double>(fixture->pages.size());
}

void HiddenClassIdSelectors(benchmark::State& state,
                            adblock::FilterEngine* (*engine_of)(const Fixture&)) {
  const Fixture* fixture = FixtureOrSkip(state);
  if (!fixture) return;
  adblock::FilterEngine* engine = engine_of(*fixture);
  for (auto _ : state) {
    adblock::TextListResult result = adblock::ffi_engine_hidden_class_id_selectors(
        engine, fixture->classes, fixture->ids, {});
    benchmark::DoNotOptimize(result.value.data());
  }
}

adblock::FilterEngine* BuiltEngine(const Fixture& f) { return f.engine.get(); }
adblock::FilterEngine* ImageEngine(const Fixture& f) { return f.from_image.get(); }

void BM_CosmeticResources(benchmark::State& state) { CosmeticResources(state, BuiltEngine); }
BENCHMARK(BM_CosmeticResources)->Unit(benchmark::kMicrosecond);

void BM_HiddenClassIdSelectors(benchmark::State& state) {
  HiddenClassIdSelectors(state, BuiltEngine);
}
BENCHMARK(BM_HiddenClassIdSelectors)->Unit(benchmark::kMicrosecond);

void BM_CosmeticResourcesFromImage(benchmark::State& state) {
  CosmeticResources(state, ImageEngine);
}
BENCHMARK(BM_CosmeticResourcesFromImage)->Unit(benchmark::kMicrosecond);

void BM_HiddenClassIdSelectorsFromImage(benchmark::State& state) {
  HiddenClassIdSelectors(state, ImageEngine);
}
BENCHMARK(BM_HiddenClassIdSelectorsFromImage)->Unit(benchmark::kMicrosecond);

void BM_FirstQueriesAfterImageLoad(benchmark::State& state) {
  const Fixture* fixture = FixtureOrSkip(state);
  if (!fixture) return;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<adblock::FilterEngine> engine =
        adblock::engine_new(adblock::ListOptimization::kOn);
    (void)adblock::ffi_engine_deserialize(engine.get(), fixture->image);
    state.ResumeTiming();
    for (const std::string& page : fixture->pages) {
      std::string json = adblock::ffi_engine_url_cosmetic_resources(engine.get(), page);
      benchmark::DoNotOptimize(json.data());
    }
    adblock::TextListResult result = adblock::ffi_engine_hidden_class_id_selectors(
        engine.get(), fixture->classes, fixture->ids, {});
    benchmark::DoNotOptimize(result.value.data());
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["pages"] = static_cast<double>(fixture->pages.size());
}
BENCHMARK(BM_FirstQueriesAfterImageLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
