/*
 * Builds a measurement's message in two halves around a round trip to the randomness server.
 * begin_measurement() blinds the layers and keeps the scalars in a handle,
 * randomness_request_points() copies out what is to be sent, and finish_measurement() needs that
 * same handle to turn the answer into the message. Inside the handle, entry i of the layers,
 * points and scalars belongs together.
 */
#include "components/p3a/threshold_aggregation/threshold_aggregation_client.h"

#include <utility>

#include "components/p3a/threshold_aggregation/constellation_message.h"
#include "components/p3a/threshold_aggregation/measurement_data.h"
#include "components/p3a/threshold_aggregation/ppoprf_client.h"

namespace threshold_aggregation {

MeasurementData::MeasurementData() = default;
MeasurementData::~MeasurementData() = default;

// These members are defined here because the header only forward-declares the data type, and
// unique_ptr needs the complete type to delete it.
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
// Moving empties the source, so a moved-from state reads as absent and finish_measurement()
// refuses it.
MeasurementState::MeasurementState(MeasurementState&&) noexcept = default;
MeasurementState& MeasurementState::operator=(MeasurementState&&) noexcept =
    default;
MeasurementState::~MeasurementState() = default;

VerificationKeyResult load_verification_key(
    std::span<const uint8_t> key_bytes) {
  base::expected<PublicKeyData, std::string> key =
      read_verification_key(key_bytes);
  if (!key.has_value()) {
    return {VerificationKey(), key.error()};
  }
  return {VerificationKey(std::make_unique<PublicKeyData>(std::move(key).value())),
          std::string()};
}

VerificationKey absent_verification_key() {
  return VerificationKey();
}

MeasurementStateResult begin_measurement(const std::vector<std::string>& layers,
                                         uint8_t epoch) {
  auto data = std::make_unique<MeasurementData>();
  // 1.-2. Copy and blind every layer.
  for (const std::string& layer : layers) {
    data->layers.emplace_back(layer.begin(), layer.end());
    BlindedLayer blinded = blind_layer(data->layers.back());
    // Point and scalar must come from the same blind_layer() call. Blinding is random, so a second
    // state for equal layers has other points and cannot use this one's answer.
    data->blinded_points.push_back(blinded.blinded_point);
    data->blinding_scalars.push_back(blinded.blinding_scalar);
  }
  // 3. The epoch.
  data->epoch = epoch;
  return {MeasurementState(std::move(data)), std::string()};
}

std::vector<std::vector<uint8_t>> randomness_request_points(
    const MeasurementState& state) {
  std::vector<std::vector<uint8_t>> points;
  if (!state.is_present()) {
    // An absent state and one without layers both give an empty list; is_present() tells them
    // apart.
    return points;
  }
  for (const ElementBytes& point : state.data()->blinded_points) {
    points.emplace_back(point.begin(), point.end());
  }
  return points;
}

// The state is only read, so after a refused answer the caller can try again with another one
// until it releases the handle.
ConstellationMessageResult finish_measurement(
    const RandomnessAnswer& answer,
    const MeasurementState& state,
    const VerificationKey& key,
    std::span<const uint8_t> auxiliary,
    uint32_t threshold) {
  // 1. A state to finish.
  if (!state.is_present()) {
    return {{}, "Randomness request state not present"};
  }
  const MeasurementData& data = *state.data();
  // 2. An empty list of proofs is no proofs.
  std::optional<std::span<const std::vector<uint8_t>>> proofs;
  // Leaving the optional unset lets the derivation see missing proofs as it sees a missing key,
  // which arrives as a null pointer.
  if (!answer.proofs.empty()) {
    proofs = answer.proofs;
  }
  // 3. The randomness of every layer, checked against the proofs.
  base::expected<std::vector<SecretArray<kRandomnessSize>>, std::string>
      randomness = derive_layer_randomness(answer.points, proofs, data,
                                           key.data());
  if (!randomness.has_value()) {
    return {{}, randomness.error()};
  }
  // A measurement without layers has no message (and was never sent).
  if (data.layers.empty()) {
    return {{}, "Measurement has no layers"};
  }
  // 4.-5. The message.
  return {build_constellation_message(data.layers, randomness.value(),
                                      data.epoch, threshold, auxiliary),
          std::string()};
}

// The empty body is enough: the handle is moved into the parameter, whose destruction frees the
// data. Callers must pass it with std::move, as copying is deleted.
void release_verification_key(VerificationKey key) {}

void release_measurement_state(MeasurementState state) {}

}  // namespace threshold_aggregation
