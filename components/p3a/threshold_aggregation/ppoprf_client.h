// The client side of the randomness exchange: a puncturable partially
// oblivious PRF over Ristretto255 whose public metadata tag is the epoch.
// The client blinds each layer, the server evaluates it with its key for the
// epoch and proves (DLEQ) that it did, and the client checks the proof,
// removes the blinding and hashes the result into the layer's randomness.
// The server never sees a layer; the client never learns the server's key.
//
// Pure computation on the arguments and the operating system's random
// source (the blinding scalars); any thread.
#ifndef COMPONENTS_P3A_THRESHOLD_AGGREGATION_PPOPRF_CLIENT_H_
#define COMPONENTS_P3A_THRESHOLD_AGGREGATION_PPOPRF_CLIENT_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/types/expected.h"
#include "components/p3a/threshold_aggregation/measurement_data.h"
#include "components/p3a/threshold_aggregation/ristretto255.h"
#include "components/p3a/threshold_aggregation/secret_bytes.h"

namespace threshold_aggregation {

inline constexpr size_t kMaxVerificationKeySize = 16384;
inline constexpr size_t kProofSize = 64;
inline constexpr size_t kRandomnessSize = 32;

inline constexpr char kSizeLimitError[] = "Serialized data exceeds size limit";
inline constexpr char kSerializationError[] =
    "An error occurred during serialization/deserialization: ";
inline constexpr char kSamplingError[] =
    "An error occurred during the sampling of randomness: ";
inline constexpr char kProofFailedDetail[] =
    "Client ZK proof verification failed";

struct BlindedLayer {
  ristretto255::Encoding blinded_point{};
  SecretArray<ristretto255::kScalarSize> blinding_scalar;
};

// The server's proof for one evaluated point: challenge h, response w.
struct ProofDLEQ {
  ristretto255::Scalar challenge{};
  ristretto255::Scalar response{};
};

// The layer's element before blinding: the one-way map of
// H("ppoprf_derive_client_input", layer, 64).
[[nodiscard]] ristretto255::Encoding layer_element(
    std::span<const uint8_t> layer);

// Blinds one layer with a fresh scalar r: the blinded point r·P.
[[nodiscard]] BlindedLayer blind_layer(std::span<const uint8_t> layer);

// Reads the server's public key: a 32-byte base point, an 8-byte entry
// count, then per entry a tag byte and a 32-byte point (a later tag
// replaces an earlier one; bytes after the last entry are ignored). Fails
// with `kSizeLimitError` over 16384 bytes and with a read error for input
// that ends early. The points are not decoded here.
[[nodiscard]] base::expected<PublicKeyData, std::string> read_verification_key(
    std::span<const uint8_t> bytes);

// Reads a 64-byte proof. Fails with `kSizeLimitError` over 64 bytes and
// with a read error for fewer bytes or a scalar that is not canonical.
[[nodiscard]] base::expected<ProofDLEQ, std::string> read_proof(
    std::span<const uint8_t> bytes);

// True when `proof` shows that `evaluated` is the server's evaluation of
// `blinded` under its key for `epoch`. False for a key without the epoch, a
// point of the key or an argument that does not decode, and a proof made
// for other points or another key. The challenge is compared in constant
// time.
[[nodiscard]] bool verify_evaluation_proof(const PublicKeyData& key,
                                           std::span<const uint8_t> blinded,
                                           std::span<const uint8_t> evaluated,
                                           const ProofDLEQ& proof,
                                           uint8_t epoch);

// The first 32 bytes of H("ppoprf_finalize", input ‖ epoch ‖ unblinded, 64).
[[nodiscard]] SecretArray<kRandomnessSize> finalize_layer_randomness(
    std::span<const uint8_t> input,
    uint8_t epoch,
    std::span<const uint8_t, ristretto255::kEncodingSize> unblinded);

// Checks the server's answer and gives one randomness per layer of `state`,
// in layer order. `proofs` none stands for an answer without proofs, and
// `key` null for a key that holds nothing. Fails, in this order, when:
// neither key nor proofs are there (an unverified answer is refused); only
// one of them is; a point lacks its proof; a proof does not read; the
// number of points is not the number of layers; a point is not an element;
// a proof does not verify.
[[nodiscard]] base::expected<std::vector<SecretArray<kRandomnessSize>>,
                             std::string>
derive_layer_randomness(
    std::span<const std::vector<uint8_t>> points,
    std::optional<std::span<const std::vector<uint8_t>>> proofs,
    const MeasurementData& state,
    const PublicKeyData* key);

// The hashes of the proof, shared with the server that makes proofs.
namespace dleq {

// The key's point for `epoch`: base point + the epoch's point; none when
// the key lacks the epoch or a point does not decode.
[[nodiscard]] std::optional<ristretto255::Encoding> EpochKeyPoint(
    const PublicKeyData& key,
    uint8_t epoch);
// d, which folds the evaluated and the blinded point into M = d·E, N = d·D.
[[nodiscard]] ristretto255::Scalar CompositeScalar(
    const ristretto255::Encoding& key_point,
    const ristretto255::Encoding& evaluated,
    const ristretto255::Encoding& blinded);
// The challenge over the key point, M, N and the two commitments.
[[nodiscard]] ristretto255::Scalar Challenge(
    const ristretto255::Encoding& key_point,
    const ristretto255::Encoding& m,
    const ristretto255::Encoding& n,
    const ristretto255::Encoding& t2,
    const ristretto255::Encoding& t3);

}  // namespace dleq

}  // namespace threshold_aggregation

#endif  // COMPONENTS_P3A_THRESHOLD_AGGREGATION_PPOPRF_CLIENT_H_
