// Cost of a list change on EasyList + EasyPrivacy as the default list
// component, through the service's real list sources:
//   BM_CustomFiltersEdit    the main-thread part of a custom-filters edit
//                           (the preference write and the change fan-out);
//                           the rebuild it starts runs outside the timing;
//   BM_RebuildBothEngines   from the edit until both engines are rebuilt and
//                           installed (list file read, lists combined,
//                           both engines built on the pool, installed on
//                           the engine sequence).
//   BM_FirstStartWithEmptyImageFolder
//                           a first start with no engine image yet: from the
//                           list component's arrival until a check on the
//                           engines' sequence is answered by the engine built
//                           from it (the image is kept outside the timing);
//   BM_StartWithTheImagesOfAnEarlierStart
//                           the same with the images an earlier start kept:
//                           the lists' digest made, the image file read
//                           and its checksum checked, the engine loaded
//                           and installed;
//   BM_LoadKeptImageFile    the image store alone: the kept file of
//                           EasyList + EasyPrivacy read, checked and loaded
//                           into a ready engine (beside the engine's own
//                           load of a buffer already in memory).
// Not a test: the test command builds it and never runs it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "bench/adblock/real_lists.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_shields/browser/ad_block_engine.h"
#include "components/talvex_shields/browser/ad_block_engine_image_store.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"
#include "components/talvex_shields/browser/ad_block_pref_service.h"
#include "components/talvex_shields/browser/ad_block_request.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/engine/bridge.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/serialization/engine_deserialize.h"
#include "url/gurl.h"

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

// Asks the engines whether the list's own rule blocks, again and again
// until it does.
struct Asker {
  void Ask() {
    service->task_runner()->PostTaskAndReplyWithResult(
        FROM_HERE,
        base::BindOnce(
            [](talvex_shields::AdBlockService::RequestChecker checker) {
              return checker
                  .ShouldStartRequest({.url = GURL("https://first-start.test/a.js"),
                                       .resource_type = content::ResourceType::kScript,
                                       .tab_host = "site.test"})
                  .matched;
            },
            service->request_checker()),
        base::BindOnce(&Asker::OnAnswer, base::Unretained(this)));
  }
  void OnAnswer(bool matched) {
    if (stopped) {
      return;
    }
    blocked = matched;
    if (matched) {
      done.Run();
    } else {
      Ask();
    }
  }

  talvex_shields::AdBlockService* service;
  base::RepeatingClosure done;
  bool blocked = false;
  // Set once the wait is over; a reply still on its way is then dropped
  // (the task environment runs it before the asker goes).
  bool stopped = false;
};

// How a start's engines come: built from the list text, or loaded from the
// images an earlier start kept.
enum class KeptImages { kNone, kFromAnEarlierStart };

void TimeStarts(benchmark::State& state, KeptImages kept) {
  base::test::TaskEnvironment env;
  TestingPrefServiceSimple local_state;
  talvex_shields::RegisterAdBlockLocalStatePrefs(local_state.registry());
  base::ScopedTempDir component;
  base::ScopedTempDir profile;
  base::ScopedTempDir kept_images;
  auto lists = adblock_bench::LoadRealLists();
  // A rule of our own tells when the real lists' engine is in place.
  if (!lists || !component.CreateUniqueTempDir() || !profile.CreateUniqueTempDir() ||
      !kept_images.CreateUniqueTempDir() ||
      !base::WriteFile(component.GetPath().Append("list.txt"),
                       adblock_bench::JoinLists(*lists) + "\n||first-start.test^\n")) {
    state.SkipWithError("filter lists not installed");
    return;
  }
  // From the list component's arrival until a check on the engines'
  // sequence is answered by the engine of its lists (the time counted when
  // `timed`); false when none is.
  auto start = [&](const base::FilePath& image_dir, bool timed) {
    // The engines on a sequence of their own, as in the browser.
    auto service = std::make_unique<talvex_shields::AdBlockService>(
        &local_state, "en-US", nullptr,
        base::ThreadPool::CreateSequencedTaskRunner(
            {base::MayBlock(), base::TaskPriority::USER_BLOCKING}),
        talvex_shields::AdBlockService::SubscriptionDownloadManagerGetter(), profile.GetPath(),
        image_dir);
    env.RunUntilIdle();
    if (timed) {
      state.ResumeTiming();
    }
    service->default_filters_provider()->OnComponentReady(component.GetPath());
    // Checks one after another, as pages would ask; the main thread runs
    // each reply as it comes (no polling rounds in the figure).
    base::RunLoop run_loop;
    Asker asker{service.get(), run_loop.QuitClosure()};
    asker.Ask();
    env.GetMainThreadTaskRunner()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                                                   base::Seconds(60));
    run_loop.Run();
    asker.stopped = true;
    const bool answered = asker.blocked;
    if (timed) {
      state.PauseTiming();
    }
    // The images are written, the service goes.
    env.RunUntilIdle();
    service.reset();
    env.RunUntilIdle();
    return answered;
  };

  if (kept == KeptImages::kFromAnEarlierStart) {
    if (!start(kept_images.GetPath(), /*timed=*/false)) {
      state.SkipWithError("the default engine was never built");
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    base::ScopedTempDir empty_images;
    if (!empty_images.CreateUniqueTempDir()) {
      state.SkipWithError("no temporary folder");
      return;
    }
    const bool answered = start(
        kept == KeptImages::kNone ? empty_images.GetPath() : kept_images.GetPath(),
        /*timed=*/true);
    state.ResumeTiming();
    if (!answered) {
      state.SkipWithError("the default engine never answered");
      return;
    }
  }
}

void BM_FirstStartWithEmptyImageFolder(benchmark::State& state) {
  TimeStarts(state, KeptImages::kNone);
}
BENCHMARK(BM_FirstStartWithEmptyImageFolder)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_StartWithTheImagesOfAnEarlierStart(benchmark::State& state) {
  TimeStarts(state, KeptImages::kFromAnEarlierStart);
}
BENCHMARK(BM_StartWithTheImagesOfAnEarlierStart)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_LoadKeptImageFile(benchmark::State& state) {
  auto lists = adblock_bench::LoadRealLists();
  base::ScopedTempDir dir;
  if (!lists || !dir.CreateUniqueTempDir()) {
    state.SkipWithError("filter lists not installed");
    return;
  }
  const std::string text = adblock_bench::JoinLists(*lists);
  adblock::EngineResult built =
      talvex_shields::BuildEngineFromListText(text, /*keep_filter_texts=*/false);
  const talvex_shields::AdBlockEngineImageStore store(dir.GetPath());
  const auto digest = talvex_shields::AdBlockEngineImageStore::DigestListText(text);
  if (built.result_kind != adblock::BridgeStatus::kSuccess ||
      !store.Store(talvex_shields::EngineRole::kDefault, digest,
                   adblock::ffi_engine_serialize(*built.engine))) {
    state.SkipWithError("no image kept");
    return;
  }
  adblock::ffi_engine_drop(std::move(built.engine));
  for (auto _ : state) {
    std::unique_ptr<adblock::FilterEngine> engine =
        store.Load(talvex_shields::EngineRole::kDefault, digest);
    if (!engine) {
      state.SkipWithError("the kept image did not load");
      return;
    }
    state.PauseTiming();
    adblock::ffi_engine_drop(std::move(engine));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadKeptImageFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
