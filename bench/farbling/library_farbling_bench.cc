// One full run of each fingerprinting library (browser/test/fingerprinting:
// FingerprintJS, ThumbmarkJS, fingerprintjs2) in a renderer with the
// product's renderer client, with fingerprinting protection at its standard
// level ("on") and off. Each iteration commits the library's page and waits
// for the library's readings; the counters are the time each source took
// as the library itself reports it (fingerprintjs2 by handing each value
// to its preprocessor as the source ends), averaged over the iterations,
// and their sum ("sources_ms").
// The farbling's cost is the ratio of "on" to "off". "failed_sources"
// counts the sources a library reported failing, per run.
#include <spawn.h>
#include <sys/wait.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

// The renderer every benchmark uses (the product's renderer client is the
// process's): made once by main().
struct LibraryRenderer {
  LibraryRenderer() {
    features.InitAndDisableFeature(cosmetic_filters::features::kZelkoAdblockCosmeticFiltering);
    budget.heap_limit_bytes = 512u << 20;
    site = std::make_unique<content::SiteRenderer>(budget, &client);
    // The libraries measure text in frames of their own.
    site->MakeOwnChildFrames();
    const base::FilePath root = FingerprintingRoot();
    ready = site->started() &&
            ServeTree(site->network(), root.Append("js/node_modules"), "https://site.test/lib/") &&
            ServeTree(site->network(), root.Append("pages"), "https://site.test/fingerprinting/");
    site->renderer()->GetAssociatedInterface(
        zelko_shields::mojom::ShieldSettingsRulesReceiver::Name_,
        rules_receiver.BindNewPipeAndPassReceiver().PassPipe());
  }

  // Protection off: the site's fingerprinting rule allows; on: no rule
  // (standard protection, the default). Read by each new document.
  void SetFarbling(bool farbling) {
    auto rules = zelko_shields::mojom::ShieldSettingsRules::New();
    if (!farbling) {
      rules->fingerprinting.push_back(
          zelko_shields::mojom::ContentSettingRule::New("[*.]site.test", "*", 1));
    }
    rules_receiver->SetRules(std::move(rules));
  }

  // The renderer asks no browser for cosmetic resources here.
  base::test::ScopedFeatureList features;
  ZelkoContentRendererClient client;
  script::ScriptBudget budget;
  std::unique_ptr<content::SiteRenderer> site;
  mojo::Remote<zelko_shields::mojom::ShieldSettingsRulesReceiver> rules_receiver;
  bool ready = false;
};
LibraryRenderer* g_renderer = nullptr;

void RunLibrary(benchmark::State& state, const char* page, bool farbling) {
  std::string html;
  const base::FilePath root = FingerprintingRoot();
  if (!base::PathExists(root.Append("js/node_modules/@fingerprintjs")) ||
      !base::ReadFileToString(root.Append("pages").Append(page), &html)) {
    state.SkipWithError("the fingerprinting libraries are not installed (npm ci in "
                        "browser/test/fingerprinting/js)");
    return;
  }
  if (!g_renderer->ready) {
    state.SkipWithError("no renderer or no library files");
    return;
  }
  content::SiteRenderer& site = *g_renderer->site;
  g_renderer->SetFarbling(farbling);
  std::map<std::string, double> source_ms;
  // What the failed sources said, for the report's label.
  std::set<std::string> failures;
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
      if (!durations) {
        state.SkipWithError("the library reported no times");
        return;
      }
      // A failed source still took its time (ThumbmarkJS's font source
      // waits out its time-out here): counted, not hidden.
      source_ms["failed_sources"] += errors ? static_cast<double>(errors->size()) : 0;
      if (errors) {
        for (const base::Value& error : *errors) {
          if (error.is_string()) {
            failures.insert(error.GetString());
          }
        }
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
  std::string label;
  for (const std::string& failure : failures) {
    label += (label.empty() ? "" : "; ") + failure;
  }
  state.SetLabel(label);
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
// Argument: farbling on (1) or off (0). One full run each, in a renderer
// of its own: main() runs each in a process of its own (a renderer's second
// document of these pages does not load here yet).
BENCHMARK(BM_FingerprintJS)->ArgName("farbling")->Arg(0)->Arg(1)->Iterations(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThumbmarkJS)->ArgName("farbling")->Arg(0)->Arg(1)->Iterations(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Fingerprintjs2)->ArgName("farbling")->Arg(0)->Arg(1)->Iterations(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The benchmarks' names, as --benchmark_filter takes them whole.
constexpr const char* kRuns[] = {
    "BM_FingerprintJS/farbling:0/iterations:1/real_time",
    "BM_FingerprintJS/farbling:1/iterations:1/real_time",
    "BM_ThumbmarkJS/farbling:0/iterations:1/real_time",
    "BM_ThumbmarkJS/farbling:1/iterations:1/real_time",
    "BM_Fingerprintjs2/farbling:0/iterations:1/real_time",
    "BM_Fingerprintjs2/farbling:1/iterations:1/real_time",
};

}  // namespace

extern char** environ;

int main(int argc, char** argv) {
  // Without a filter: each benchmark in a child process of its own, one
  // after another, their reports on this one's output.
  bool filtered = false;
  for (int i = 1; i < argc; ++i) {
    filtered |= std::string_view(argv[i]).starts_with("--benchmark_filter");
  }
  if (!filtered) {
    int failed = 0;
    for (const char* run : kRuns) {
      const std::string filter = std::string("--benchmark_filter=^") + run + "$";
      std::vector<char*> child_argv(argv, argv + argc);
      child_argv.push_back(const_cast<char*>(filter.c_str()));
      child_argv.push_back(nullptr);
      pid_t pid = 0;
      int status = 0;
      if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, child_argv.data(), environ) !=
              0 ||
          waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ++failed;
      }
    }
    return failed ? 1 : 0;
  }
  base::CommandLine::Init(argc, argv);
  base::test::TaskEnvironment env;
  benchmark::Initialize(&argc, argv);
  LibraryRenderer renderer;
  g_renderer = &renderer;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_renderer = nullptr;
  return 0;
}
