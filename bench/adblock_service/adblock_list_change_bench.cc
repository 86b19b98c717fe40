// Cost of a list change on EasyList + EasyPrivacy as the default list
// component, through the service's real list sources:
//   BM_CustomFiltersEdit    the main-thread part of a custom-filters edit
//                           (the preference write and the change fan-out);
//                           the rebuild it starts runs outside the timing;
//   BM_RebuildBothEngines   from the edit until both engines are rebuilt and
//                           installed (list file read, lists combined,
//                           both engines built on the pool, installed on
//                           the engine sequence).
// Not a test: the test command builds it and never runs it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "bench/adblock/real_lists.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"
#include "components/talvex_shields/browser/ad_block_pref_service.h"
#include "components/talvex_shields/browser/ad_block_service.h"

namespace {

struct Setup {
  Setup() {
    talvex_shields::RegisterAdBlockLocalStatePrefs(local_state.registry());
    ok = dir.CreateUniqueTempDir() && profile.CreateUniqueTempDir();
    auto lists = adblock_bench::LoadRealLists();
    ok = ok && lists &&
         base::WriteFile(dir.GetPath().Append("list.txt"), adblock_bench::JoinLists(*lists));
    if (!ok) {
      return;
    }
    service = std::make_unique<talvex_shields::AdBlockService>(
        &local_state, "en-US", nullptr, env.GetMainThreadTaskRunner(),
        talvex_shields::AdBlockService::SubscriptionDownloadManagerGetter(),
        profile.GetPath());
    service->default_filters_provider()->OnComponentReady(dir.GetPath());
    env.RunUntilIdle();
  }

  base::test::TaskEnvironment env;
  TestingPrefServiceSimple local_state;
  base::ScopedTempDir dir;
  base::ScopedTempDir profile;
  std::unique_ptr<talvex_shields::AdBlockService> service;
  bool ok = false;
};

void BM_CustomFiltersEdit(benchmark::State& state) {
  Setup setup;
  if (!setup.ok) {
    state.SkipWithError("filter lists not installed");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(setup.service->custom_filters_provider()->UpdateCustomFilters(
        "||edit" + std::to_string(i++) + ".test^\n"));
    state.PauseTiming();
    setup.env.RunUntilIdle();
    state.ResumeTiming();
  }
}
// Each iteration rebuilds the engines (untimed): a few are enough.
BENCHMARK(BM_CustomFiltersEdit)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_RebuildBothEngines(benchmark::State& state) {
  Setup setup;
  if (!setup.ok) {
    state.SkipWithError("filter lists not installed");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    (void)setup.service->custom_filters_provider()->UpdateCustomFilters(
        "||rebuild" + std::to_string(i++) + ".test^\n");
    setup.env.RunUntilIdle();
  }
}
BENCHMARK(BM_RebuildBothEngines)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
