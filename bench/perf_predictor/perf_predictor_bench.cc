// The cost of the savings prediction the tab helper makes once per page:
// the guards and the model over a feature map as a busy news page fills it.
#include <benchmark/benchmark.h>

#include "components/zelko_perf_predictor/browser/bandwidth_linreg.h"
#include "components/zelko_perf_predictor/browser/bandwidth_savings_predictor.h"
#include "content/public/browser/web_contents_observer.h"

namespace zelko_perf_predictor {
namespace {

FeatureMap NewsPage() {
  FeatureMap features;
  const char* types[] = {"document", "font", "image", "media", "other", "script", "stylesheet"};
  for (const char* type : types) {
    features.Set(std::string("resources.") + type + ".requestCount", 7);
    features.Set(std::string("resources.") + type + ".size", 91000);
  }
  features.Set("adblockRequests", 24);
  features.Set("metrics.observedDomContentLoaded", 850.5);
  features.Set("metrics.observedLoad", 1900.25);
  features.Set("resources.third-party.requestCount", 40);
  features.Set("resources.third-party.size", 700000);
  features.Set("resources.total.requestCount", 49);
  features.Set("resources.total.size", 637000);
  features.Set("transfer.total.size", 701000);
  for (const char* entity : {"Facebook", "Twitter", "Rozido Analytics", "Criteo", "Taboola"}) {
    features.Set(std::string("thirdParties.") + entity + ".blocked", 1);
  }
  return features;
}

void BM_BandwidthLinregPredict(benchmark::State& state) {
  const FeatureMap features = NewsPage();
  for (auto _ : state) {
    benchmark::DoNotOptimize(BandwidthLinregPredict(features));
  }
}
BENCHMARK(BM_BandwidthLinregPredict);

// The whole PredictSavedBytes of a predictor fed through its own calls.
void BM_PredictSavedBytes(benchmark::State& state) {
  BandwidthSavingsPredictor predictor(nullptr);
  const GURL page("https://www.news.example/story");
  content::ResourceLoadInfo info;
  info.final_url = GURL("https://cdn.example/x.js");
  info.request_destination = network::mojom::RequestDestination::kScript;
  info.raw_body_bytes = 40000;
  info.total_received_bytes = 40400;
  for (int k = 0; k < 50; ++k) {
    predictor.OnResourceLoaded(page, info);
  }
  for (int k = 0; k < 20; ++k) {
    predictor.OnSubresourceBlocked("https://ads.example/x");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(predictor.PredictSavedBytes());
  }
}
BENCHMARK(BM_PredictSavedBytes);

}  // namespace
}  // namespace zelko_perf_predictor

BENCHMARK_MAIN();
