// Feeds arbitrary bytes to what the client reads from outside: the
// randomness server's key, its evaluated points and proofs (against a fixed
// measurement), and, as the collector would, whole messages and shares.
// Nothing may crash; a forged answer must never finish a measurement.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "components/p3a/threshold_aggregation/adss.h"
#include "components/p3a/threshold_aggregation/constellation_message.h"
#include "components/p3a/threshold_aggregation/threshold_aggregation_client.h"

using namespace threshold_aggregation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  (void)read_constellation_message(bytes);
  (void)read_share(bytes);

  VerificationKeyResult key = load_verification_key(bytes);
  if (!key.key.has_key() || size < 96) {
    return 0;
  }
  // The key's first 96 bytes double as one evaluated point and its proof.
  static const std::vector<std::string> kLayers = {"layer"};
  MeasurementStateResult state = begin_measurement(kLayers, bytes[32]);
  const std::vector<std::vector<uint8_t>> points = {
      std::vector<uint8_t>(data, data + 32)};
  const std::vector<std::vector<uint8_t>> proofs = {
      std::vector<uint8_t>(data + 32, data + 96)};
  ConstellationMessageResult result = finish_measurement(
      {.points = points, .proofs = proofs}, state.state, key.key, {}, 50);
  if (result.error.empty()) {
    __builtin_trap();
  }
  return 0;
}
