// One full run of each fingerprinting library (browser/test/fingerprinting:
// FingerprintJS, ThumbmarkJS, fingerprintjs2) in a renderer with the
// product's renderer client, with fingerprinting protection at its standard
// level ("on") and off. Each iteration commits the library's page and waits
// for the library's readings; the counters are the time each source took
// as the library itself reports it (fingerprintjs2 reports only its whole
// run, "all"), averaged over the iterations, and their sum ("sources_ms").
// The farbling's cost is the ratio of "on" to "off".
#include <map>
#include <memory>
#include <string>

#include "base/command_line.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/test/test_future.h"
#include "benchmark/benchmark.h"
#include "components/cosmetic_filters/renderer/cosmetic_filters_features.h"
#include "components/script_injector/common/mojom/script_injector.mojom.h"
#include "components/talvex_shields/core/common/shield_settings_rules.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/test/library_site.h"
#include "renderer/zelko_content_renderer_client.h"

namespace {

base::FilePath FingerprintingRoot() {
  return base::FilePath(base::test::SourceRoot()).Append("browser/test/fingerprinting");
}

// Serves `dir`'s files under `url_prefix` on the site's network.
bool ServeTree(content::SiteNetwork& network, const base::FilePath& dir,
               const std::string& url_prefix) {
  base::FileEnumerator files(dir, /*recursive=*/true, base::FileEnumerator::FILES);
  bool any = false;
  for (base::FilePath file = files.Next(); !file.empty(); file = files.Next()) {
    std::string body;
    if (file.Extension() != ".js" || !base::ReadFileToString(file, &body)) {
      continue;
    }
    network.Serve(url_prefix + file.value().substr(dir.value().size() + 1), std::move(body));
    any = true;
  }
  return any;
}

void RunLibrary(benchmark::State& state, const char* page, bool farbling) {
  std::string html;
  const base::FilePath root = FingerprintingRoot();
  if (!base::PathExists(root.Append("js/node_modules/@fingerprintjs")) ||
      !base::ReadFileToString(root.Append("pages").Append(page), &html)) {
    state.SkipWithError("the fingerprinting libraries are not installed (npm ci in "
                        "browser/test/fingerprinting/js)");
    return;
  }
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    base::CommandLine::Init(0, nullptr);
  }
  base::test::TaskEnvironment env;
  // The renderer asks no browser for cosmetic resources here.
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(cosmetic_filters::features::kZelkoAdblockCosmeticFiltering);
  ZelkoContentRendererClient client;
  script::ScriptBudget budget;
  budget.heap_limit_bytes = 512u << 20;
  content::SiteRenderer site(budget, &client);
  // The libraries measure text in frames of their own.
  site.MakeOwnChildFrames();
  if (!site.started() ||
      !ServeTree(site.network(), root.Append("js/node_modules"), "https://site.test/lib/") ||
      !ServeTree(site.network(), root.Append("pages"), "https://site.test/fingerprinting/")) {
    state.SkipWithError("no renderer or no library files");
    return;
  }
  // Protection off: the site's fingerprinting rule allows; on: no rule
  // (standard protection, the default).
  mojo::Remote<zelko_shields::mojom::ShieldSettingsRulesReceiver> rules_receiver;
  site.renderer()->GetAssociatedInterface(
      zelko_shields::mojom::ShieldSettingsRulesReceiver::Name_,
      rules_receiver.BindNewPipeAndPassReceiver().PassPipe());
  auto rules = zelko_shields::mojom::ShieldSettingsRules::New();
  if (!farbling) {
    rules->fingerprinting.push_back(
        zelko_shields::mojom::ContentSettingRule::New("[*.]site.test", "*", 1));
  }
  rules_receiver->SetRules(std::move(rules));
  std::map<std::string, double> source_ms;
  for (auto _ : state) {
    content::mojom::FrameLoadReportPtr report = site.Commit(html);
    mojo::Remote<script_injector::mojom::ScriptInjector> injector;
    site.frame()->GetAssociatedInterface(script_injector::mojom::ScriptInjector::Name_,
                                         injector.BindNewPipeAndPassReceiver().PassPipe());
    base::test::TestFuture<base::Value> readings;
    injector->RequestAsyncExecuteScript(0, u"window.fingerprintReadings", 0, 0,
                                        readings.GetCallback());
    base::Value value = readings.Take();
    const base::Value::Dict* libraries = value.is_dict() ? &value.GetDict() : nullptr;
    if (!report || !libraries || libraries->empty()) {
      state.SkipWithError("the library did not report");
      return;
    }
    for (const auto [library, reading] : *libraries) {
      const base::Value::List* errors =
          reading.is_dict() ? reading.GetDict().FindList("errors") : nullptr;
      const base::Value::Dict* durations =
          reading.is_dict() ? reading.GetDict().FindDict("durations") : nullptr;
      if (!durations || (errors && !errors->empty())) {
        state.SkipWithError("a source of the library failed");
        return;
      }
      for (const auto [source, ms] : *durations) {
        if (ms.is_int() || ms.is_double()) {
          source_ms[source] += ms.GetDouble();
          source_ms["sources_ms"] += ms.GetDouble();
        }
      }
    }
  }
  for (const auto& [source, ms] : source_ms) {
    state.counters[source] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
  }
}

void BM_FingerprintJS(benchmark::State& state) {
  RunLibrary(state, "fingerprintjs.html", state.range(0) != 0);
}
void BM_ThumbmarkJS(benchmark::State& state) {
  RunLibrary(state, "thumbmark.html", state.range(0) != 0);
}
void BM_Fingerprintjs2(benchmark::State& state) {
  RunLibrary(state, "fingerprintjs2.html", state.range(0) != 0);
}
// Argument: farbling on (1) or off (0).
BENCHMARK(BM_FingerprintJS)->ArgName("farbling")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ThumbmarkJS)->ArgName("farbling")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Fingerprintjs2)->ArgName("farbling")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
