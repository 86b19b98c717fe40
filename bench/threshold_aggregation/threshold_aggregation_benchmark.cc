// One usage-statistics measurement through the client: the eight layers of a
// typical report at the product's threshold of 50. BM_BuildConstellationMessage
// is the message itself (shares, layer encryption, nesting) from the layers'
// randomness; BM_ClientMessage adds the randomness side (blinding, proof
// checks, unblinding), with the server's own work outside the timing.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <string>
#include <vector>

#include "components/p3a/threshold_aggregation/constellation_message.h"
#include "components/p3a/threshold_aggregation/test/ppoprf_server.h"
#include "components/p3a/threshold_aggregation/threshold_aggregation_client.h"

namespace threshold_aggregation {
namespace {

constexpr uint8_t kEpoch = 12;

const std::vector<std::string>& TypicalLayers() {
  static const std::vector<std::string> layers = {
      "metric_name|Zelko.Core.BookmarksCountOnProfileLoad.2",
      "metric_value|3",
      "version|2.0",
      "yoi|2025",
      "channel|release",
      "platform|linux-bc",
      "country_code|US",
      "woi|14"};
  return layers;
}

// begin_measurement and finish_measurement, proofs checked; the server's
// evaluation runs with the timer paused.
void BM_ClientMessage(benchmark::State& state) {
  const uint32_t threshold = static_cast<uint32_t>(state.range(0));
  test::PpoprfServer server(kEpoch, kEpoch);
  const VerificationKey key =
      std::move(load_verification_key(server.PublicKeyBytes()).key);
  for (auto _ : state) {
    MeasurementStateResult begun = begin_measurement(TypicalLayers(), kEpoch);
    state.PauseTiming();
    const test::PpoprfServer::Evaluation answer =
        *server.Evaluate(randomness_request_points(begun.state), kEpoch);
    state.ResumeTiming();
    ConstellationMessageResult message = finish_measurement(
        {.points = answer.points, .proofs = answer.proofs}, begun.state, key,
        {}, threshold);
    if (!message.error.empty()) {
      state.SkipWithError(message.error.c_str());
      break;
    }
    benchmark::DoNotOptimize(message.message.data());
  }
}
BENCHMARK(BM_ClientMessage)->Arg(50)->Arg(1)->Unit(benchmark::kMicrosecond);

// The nested message alone, from given randomness.
void BM_BuildConstellationMessage(benchmark::State& state) {
  const uint32_t threshold = static_cast<uint32_t>(state.range(0));
  std::vector<SecretBytes> layers;
  for (const std::string& layer : TypicalLayers()) {
    layers.emplace_back(layer.begin(), layer.end());
  }
  std::vector<SecretArray<32>> randomness(layers.size());
  for (size_t i = 0; i < randomness.size(); ++i) {
    randomness[i].data()[0] = static_cast<uint8_t>(i);
  }
  for (auto _ : state) {
    std::vector<uint8_t> message = build_constellation_message(
        layers, randomness, kEpoch, threshold, {});
    benchmark::DoNotOptimize(message.data());
  }
}
BENCHMARK(BM_BuildConstellationMessage)
    ->Arg(50)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The operation that bounds the randomness side: libsodium's variable-base
// Ristretto255 multiplication, of which each layer needs seven (one to
// blind, five to check the proof, one to unblind).
void BM_LibsodiumScalarMultiplication(benchmark::State& state) {
  if (sodium_init() < 0) {
    state.SkipWithError("sodium_init failed");
    return;
  }
  unsigned char point[crypto_core_ristretto255_BYTES];
  unsigned char scalar[crypto_core_ristretto255_SCALARBYTES];
  unsigned char product[crypto_core_ristretto255_BYTES];
  crypto_core_ristretto255_random(point);
  crypto_core_ristretto255_scalar_random(scalar);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        crypto_scalarmult_ristretto255(product, scalar, point));
  }
}
BENCHMARK(BM_LibsodiumScalarMultiplication)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace threshold_aggregation

BENCHMARK_MAIN();
