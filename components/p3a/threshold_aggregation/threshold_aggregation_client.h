// The threshold-aggregation client: turns one measurement (an ordered list of
// layers) into the nested message the collector receives, which reveals
// layer k only once enough clients sent the same first k layers.
//
// The module keeps no state of its own. Every operation works on its
// arguments and the operating system's random source only, so calls for
// different measurements may run on any thread; a handle has one owner and
// is used by one call at a time. Failures never unwind: a fallible operation
// returns a record whose `error` is empty on success.
//
// Calling order for one measurement:
//
//   auto [key, key_error] = load_verification_key(server_public_key);
//   auto [state, error] = begin_measurement(layers, epoch);
//   ... send randomness_request_points(state), await points and proofs ...
//   auto [message, finish_error] = finish_measurement(
//       {.points = points, .proofs = proofs}, state, key, {}, 50);
//   release_measurement_state(std::move(state));
//
// An answer is only used when every evaluated point comes with a proof that
// verifies under the server's key for the measurement's epoch: an answer
// without proofs, or a key that holds nothing, ends in an error.
#ifndef COMPONENTS_P3A_THRESHOLD_AGGREGATION_THRESHOLD_AGGREGATION_CLIENT_H_
#define COMPONENTS_P3A_THRESHOLD_AGGREGATION_THRESHOLD_AGGREGATION_CLIENT_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace threshold_aggregation {

struct PublicKeyData;
struct MeasurementData;

// The randomness server's public key (a base point and a point per epoch
// tag), or nothing. Move-only: one owner, released explicitly.
class VerificationKey {
 public:
  // Holds no key.
  VerificationKey();
  explicit VerificationKey(std::unique_ptr<PublicKeyData> data);
  VerificationKey(VerificationKey&&) noexcept;
  VerificationKey& operator=(VerificationKey&&) noexcept;
  VerificationKey(const VerificationKey&) = delete;
  VerificationKey& operator=(const VerificationKey&) = delete;
  ~VerificationKey();

  bool has_key() const { return data_ != nullptr; }
  // The key's contents; null when it holds nothing.
  const PublicKeyData* data() const { return data_.get(); }

 private:
  std::unique_ptr<PublicKeyData> data_;
};

// What a measurement keeps between the randomness request and the answer:
// its layers, epoch, blinded points and blinding scalars. Either absent or
// present. Move-only; the blinding scalars are secret and wiped when the
// state goes away.
class MeasurementState {
 public:
  // Absent.
  MeasurementState();
  explicit MeasurementState(std::unique_ptr<MeasurementData> data);
  MeasurementState(MeasurementState&&) noexcept;
  MeasurementState& operator=(MeasurementState&&) noexcept;
  MeasurementState(const MeasurementState&) = delete;
  MeasurementState& operator=(const MeasurementState&) = delete;
  ~MeasurementState();

  bool is_present() const { return data_ != nullptr; }
  // The state's contents; null when absent.
  const MeasurementData* data() const { return data_.get(); }

 private:
  std::unique_ptr<MeasurementData> data_;
};

struct VerificationKeyResult {
  VerificationKey key;  // Holds nothing on failure.
  std::string error;    // Empty on success.
};

struct MeasurementStateResult {
  MeasurementState state;  // Absent on failure.
  std::string error;       // Empty on success.
};

struct ConstellationMessageResult {
  std::vector<uint8_t> message;  // Empty on failure.
  std::string error;             // Empty on success.
};

// The randomness server's answer to one request, in the server's order.
struct RandomnessAnswer {
  std::span<const std::vector<uint8_t>> points;
  // An empty list stands for the absence of proofs. Proofs beyond the number
  // of points are ignored.
  std::span<const std::vector<uint8_t>> proofs;
};

// Reads the server's public key (at most 16384 bytes; the points are decoded
// only when a proof is checked). Fails with "Serialized data exceeds size
// limit" for longer input and with a read-error text for input that ends
// before its last entry.
[[nodiscard]] VerificationKeyResult load_verification_key(
    std::span<const uint8_t> key_bytes);

// A key that holds nothing.
[[nodiscard]] VerificationKey absent_verification_key();

// Blinds every layer for the randomness server. Does not fail: an empty
// list gives a state with no layers and no points.
[[nodiscard]] MeasurementStateResult begin_measurement(
    const std::vector<std::string>& layers,
    uint8_t epoch);

// The blinded points the randomness request carries: 32 bytes each, one per
// layer in layer order. Empty for an absent state.
[[nodiscard]] std::vector<std::vector<uint8_t>> randomness_request_points(
    const MeasurementState& state);

// Checks the answer, derives every layer's randomness and builds the
// `ConstellationMessage` bytes. The first failure wins; its text is one of:
//  - "Randomness request state not present": the state is absent;
//  - "Randomness answer without proofs is refused.": neither key nor proofs;
//  - "Verification key or proofs missing, must supply both or none.":
//    exactly one of key and proofs;
//  - "Proof missing for randomness point.": fewer proofs than points;
//  - "An error occurred during serialization/deserialization: " and the
//    proof's read error: a proof is not 64 bytes of two canonical scalars;
//  - "An error occurred during the sampling of randomness: " and either
//    "Server returned <n> results, but expected <m>.", "Client ZK proof
//    verification failed" (a proof that does not hold, or a key without an
//    entry for the epoch) or "Server point is not a valid group element";
//  - "Measurement has no layers": a state begun without layers (there is
//    nothing to answer for it, so callers never get here).
[[nodiscard]] ConstellationMessageResult finish_measurement(
    const RandomnessAnswer& answer,
    const MeasurementState& state,
    const VerificationKey& key,
    std::span<const uint8_t> auxiliary,
    uint32_t threshold);

// Release a handle. Destroying it does the same; these make the end of the
// handle's life visible at the call site.
void release_verification_key(VerificationKey key);
void release_measurement_state(MeasurementState state);

}  // namespace threshold_aggregation

#endif  // COMPONENTS_P3A_THRESHOLD_AGGREGATION_THRESHOLD_AGGREGATION_CLIENT_H_
