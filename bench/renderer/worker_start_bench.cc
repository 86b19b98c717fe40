// A dedicated worker's start, as a page meets it: from `new Worker` of a
// blob: URL to the worker's first message back in the page (its thread,
// its engine, its global's interfaces and scope script, its script's run).
// Each worker is ended once it has answered.
#include <string>

#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "benchmark/benchmark.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

constexpr char kPage[] = R"(<!DOCTYPE html><html><body><script>
const url = URL.createObjectURL(new Blob(['postMessage(typeof self.location)'],
                                         {type: 'text/javascript'}));
let answered = 0;
function startOne() {
  const worker = new Worker(url);
  worker.onmessage = () => { ++answered; worker.terminate(); };
}
</script></body></html>)";

void BM_DedicatedWorkerStart(benchmark::State& state) {
  base::test::TaskEnvironment env;
  SiteRenderer site{script::ScriptBudget()};
  if (!site.started() || !site.Commit(kPage)) {
    state.SkipWithError("no renderer");
    return;
  }
  int answered = 0;
  // Asks the page until the worker has answered (for at most 10 s).
  const auto start_and_wait = [&] {
    if (site.EvaluateString("startOne(); 'started'") != "started") {
      return false;
    }
    const base::TimeTicks deadline = base::TimeTicks::Now() + base::Seconds(10);
    const std::string expected = std::to_string(answered + 1);
    while (site.EvaluateString("String(answered)") != expected) {
      if (base::TimeTicks::Now() > deadline) {
        return false;
      }
      base::PlatformThread::Sleep(base::Microseconds(50));
    }
    ++answered;
    return true;
  };
  // The first worker compiles what every later one shares.
  if (!start_and_wait()) {
    state.SkipWithError("the worker never answered");
    return;
  }
  for (auto _ : state) {
    if (!start_and_wait()) {
      state.SkipWithError("the worker never answered");
      return;
    }
  }
}
BENCHMARK(BM_DedicatedWorkerStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace content

BENCHMARK_MAIN();
