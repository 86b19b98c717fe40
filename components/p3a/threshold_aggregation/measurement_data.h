// The contents of a `MeasurementState` and of a `VerificationKey`.
#ifndef COMPONENTS_P3A_THRESHOLD_AGGREGATION_MEASUREMENT_DATA_H_
#define COMPONENTS_P3A_THRESHOLD_AGGREGATION_MEASUREMENT_DATA_H_

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "components/p3a/threshold_aggregation/secret_bytes.h"

namespace threshold_aggregation {

inline constexpr size_t kElementSize = 32;
inline constexpr size_t kScalarSize = 32;
using ElementBytes = std::array<uint8_t, kElementSize>;

// The randomness server's public key as received: the points are decoded
// only when a proof is checked.
struct PublicKeyData {
  ElementBytes base_point{};
  std::map<uint8_t, ElementBytes> epoch_points;
};

// One measurement between its randomness request and the answer. The three
// lists always have the same length.
struct MeasurementData {
  MeasurementData();
  MeasurementData(const MeasurementData&) = delete;
  MeasurementData& operator=(const MeasurementData&) = delete;
  ~MeasurementData();

  std::vector<SecretBytes> layers;
  uint8_t epoch = 0;
  std::vector<ElementBytes> blinded_points;
  std::vector<SecretArray<kScalarSize>> blinding_scalars;
};

}  // namespace threshold_aggregation

#endif  // COMPONENTS_P3A_THRESHOLD_AGGREGATION_MEASUREMENT_DATA_H_
