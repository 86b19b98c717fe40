#include "components/p3a/threshold_aggregation/threshold_aggregation_client.h"

#include <utility>

#include "components/p3a/threshold_aggregation/measurement_data.h"

namespace threshold_aggregation {

MeasurementData::MeasurementData() = default;
MeasurementData::~MeasurementData() = default;

VerificationKey::VerificationKey() = default;
VerificationKey::VerificationKey(std::unique_ptr<PublicKeyData> data)
    : data_(std::move(data)) {}
VerificationKey::VerificationKey(VerificationKey&&) noexcept = default;
VerificationKey& VerificationKey::operator=(VerificationKey&&) noexcept =
    default;
VerificationKey::~VerificationKey() = default;

MeasurementState::MeasurementState() = default;
MeasurementState::MeasurementState(std::unique_ptr<MeasurementData> data)
    : data_(std::move(data)) {}
MeasurementState::MeasurementState(MeasurementState&&) noexcept = default;
MeasurementState& MeasurementState::operator=(MeasurementState&&) noexcept =
    default;
MeasurementState::~MeasurementState() = default;

VerificationKeyResult load_verification_key(
    std::span<const uint8_t> key_bytes) {
  return {VerificationKey(), "Threshold aggregation is not available yet"};
}

VerificationKey absent_verification_key() {
  return VerificationKey();
}

MeasurementStateResult begin_measurement(const std::vector<std::string>& layers,
                                         uint8_t epoch) {
  return {MeasurementState(), "Threshold aggregation is not available yet"};
}

std::vector<std::vector<uint8_t>> randomness_request_points(
    const MeasurementState& state) {
  std::vector<std::vector<uint8_t>> points;
  if (!state.is_present()) {
    return points;
  }
  for (const ElementBytes& point : state.data()->blinded_points) {
    points.emplace_back(point.begin(), point.end());
  }
  return points;
}

ConstellationMessageResult finish_measurement(
    const RandomnessAnswer& answer,
    const MeasurementState& state,
    const VerificationKey& key,
    std::span<const uint8_t> auxiliary,
    uint32_t threshold) {
  if (!state.is_present()) {
    return {{}, "Randomness request state not present"};
  }
  return {{}, "Threshold aggregation is not available yet"};
}

void release_verification_key(VerificationKey key) {}

void release_measurement_state(MeasurementState state) {}

}  // namespace threshold_aggregation
