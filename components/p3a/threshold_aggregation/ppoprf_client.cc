/*
 * Blinds layers for the randomness server and turns its answer into one 32-byte randomness per
 * layer. `blind_layer` supplies a point to send and the scalar that must be kept until the answer
 * comes; `derive_layer_randomness` then reads the proofs, verifies each point, removes the
 * blinding and hashes. Layers, blinded points and scalars in the state are matched by index alone,
 * so their order must not change between request and answer. The hashes behind a proof must agree
 * byte for byte with the prover's, including labels, order and length prefixes.
 */
#include "components/p3a/threshold_aggregation/ppoprf_client.h"

#include <algorithm>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "components/p3a/threshold_aggregation/byte_io.h"
#include "components/p3a/threshold_aggregation/strobe128.h"

namespace threshold_aggregation {
namespace {

using ristretto255::Encoding;
using ristretto255::Scalar;

// Read errors are this prefix followed by a detail. The unit tests compare the full text, so a
// change of wording shows there.
constexpr char kReadErrorPrefix[] = "record codec: ";
constexpr char kEndOfInput[] = "input ended before the record did";
constexpr char kNonCanonicalScalar[] = "scalar is not canonical";
// Hashed into the seed of each proof, so changing one character makes existing provers' proofs
// fail.
constexpr char kProtocolName[] = "PPOPRFv1-3-ristretto255-strobe";

// H(L, x, n): STROBE-128 with protocol label L, KEY x, meta-AD of n as four
// little-endian bytes, PRF of n bytes.
template <size_t N>
SecretArray<N> StrobeHash(std::string_view label, std::span<const uint8_t> x) {
  // The transcript is stateful, so these calls must keep their order. The output length is
  // absorbed before the PRF runs, so a 32-byte output is not the start of a 64-byte one for the
  // same input.
  Strobe128 strobe(label);
  strobe.Key(x);
  strobe.MetaAdLength(N);
  SecretArray<N> out;
  strobe.Prf(out.span());
  return out;
}

Scalar HashToScalar(std::string_view label, std::span<const uint8_t> x) {
  // 64 bytes are reduced modulo the group order, which is close to 2^252. Starting from so much
  // wider a number keeps the bias of the result negligible.
  return ristretto255::ReduceWide(StrobeHash<64>(label, x).span());
}

// Concatenates the parts of a proof hash, each 32-byte encoding after its
// two-byte big-endian length.
class HashInput {
 public:
  // High byte first: 64 becomes 00 40. The length absorbed in `StrobeHash` is little-endian
  // instead, so the two are not interchangeable.
  HashInput& Length(uint16_t value) {
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
    bytes_.push_back(static_cast<uint8_t>(value));
    return *this;
  }
  HashInput& Bytes(std::span<const uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // The length must fit in 16 bits. The parts passed here have 30, 32 or 64 bytes.
  HashInput& Prefixed(std::span<const uint8_t> bytes) {
    return Length(static_cast<uint16_t>(bytes.size())).Bytes(bytes);
  }
  // Borrows the buffer: appending more parts can invalidate the span.
  std::span<const uint8_t> span() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

std::string ReadError(std::string_view detail) {
  return std::string(kReadErrorPrefix) + std::string(detail);
}

}  // namespace

namespace dleq {

std::optional<Encoding> EpochKeyPoint(const PublicKeyData& key,
                                      uint8_t epoch) {
  auto entry = key.epoch_points.find(epoch);
  if (entry == key.epoch_points.end()) {
    return std::nullopt;
  }
  // The key's points are first decoded here, so a malformed one shows up as a missing result
  // rather than as an error when the key is read.
  return ristretto255::Add(key.base_point, entry->second);
}

// Hashes in two stages: the key point and the protocol name give a 64-byte seed, then the seed and
// both points give d. Through the seed, d depends on the key as well as on the points, so a proof
// cannot be moved to another key.
Scalar CompositeScalar(const Encoding& key_point,
                       const Encoding& evaluated,
                       const Encoding& blinded) {
  const std::string_view protocol(kProtocolName);
  HashInput seed_input;
  seed_input.Prefixed(key_point).Prefixed(
      {reinterpret_cast<const uint8_t*>(protocol.data()), protocol.size()});
  const SecretArray<64> seed = StrobeHash<64>("Seed", seed_input.span());

  HashInput composite_input;
  // `Length(0)` adds two zero bytes with no data after them; they are part of the hashed form. The
  // evaluated point comes before the blinded one, and swapping them gives another d. The whole
  // input has 66 + 2 + 34 + 34 = 136 bytes.
  composite_input.Prefixed(seed.span())
      .Length(0)
      .Prefixed(evaluated)
      .Prefixed(blinded);
  return HashToScalar("Composite", composite_input.span());
}

Scalar Challenge(const Encoding& key_point,
                 const Encoding& m,
                 const Encoding& n,
                 const Encoding& t2,
                 const Encoding& t3) {
  HashInput input;
  // Five prefixed encodings, 170 bytes. The prover must hash the same values in this order to
  // reach the same challenge.
  input.Prefixed(key_point).Prefixed(m).Prefixed(n).Prefixed(t2).Prefixed(t3);
  return HashToScalar("Challenge", input.span());
}

}  // namespace dleq

Encoding layer_element(std::span<const uint8_t> layer) {
  // Deterministic, so clients with the same layer start from the same element. The 64 hash bytes
  // are what the map to the group takes as input.
  return ristretto255::FromUniformBytes(
      StrobeHash<64>("ppoprf_derive_client_input", layer).span());
}

BlindedLayer blind_layer(std::span<const uint8_t> layer) {
  // 1. P from the layer; 2. a random r; 3. r·P.
  const Encoding element = layer_element(layer);
  BlindedLayer blinded;
  // A fresh r for each call makes two requests for the same layer unlinkable by their points. The
  // same r must undo the blinding later, so it travels with the point.
  const Scalar r = ristretto255::RandomScalar();
  std::copy(r.begin(), r.end(), blinded.blinding_scalar.data());
  // P came out of the map, so it decodes.
  blinded.blinded_point = *ristretto255::Multiply(r, element);
  return blinded;
}

base::expected<PublicKeyData, std::string> read_verification_key(
    std::span<const uint8_t> bytes) {
  // Also bounds the work below: after the 40 bytes of base point and count, at most 495 entries of
  // 33 bytes fit.
  if (bytes.size() > kMaxVerificationKeySize) {
    return base::unexpected(std::string(kSizeLimitError));
  }
  ByteReader reader(bytes);
  PublicKeyData key;
  auto base_point = reader.ReadBytes(ristretto255::kEncodingSize);
  std::optional<uint64_t> count = reader.ReadU64();
  if (!base_point || !count) {
    return base::unexpected(ReadError(kEndOfInput));
  }
  std::copy(base_point->begin(), base_point->end(), key.base_point.begin());
  // The count comes from the input and is not used to reserve memory. A huge count just runs until
  // the bytes end and then fails.
  for (uint64_t i = 0; i < *count; ++i) {
    std::optional<uint8_t> tag = reader.ReadU8();
    auto point = reader.ReadBytes(ristretto255::kEncodingSize);
    if (!tag || !point) {
      return base::unexpected(ReadError(kEndOfInput));
    }
    ElementBytes& entry = key.epoch_points[*tag];
    std::copy(point->begin(), point->end(), entry.begin());
  }
  return key;
}

base::expected<ProofDLEQ, std::string> read_proof(
    std::span<const uint8_t> bytes) {
  // Too long and too short give different errors: 65 bytes exceed the size limit, 63 end too
  // early.
  if (bytes.size() > kProofSize) {
    return base::unexpected(std::string(kSizeLimitError));
  }
  if (bytes.size() < kProofSize) {
    return base::unexpected(ReadError(kEndOfInput));
  }
  ProofDLEQ proof;
  std::copy(bytes.begin(), bytes.begin() + 32, proof.challenge.begin());
  std::copy(bytes.begin() + 32, bytes.end(), proof.response.begin());
  // A scalar must be below the group order. Otherwise h and h plus the order would be two byte
  // forms of one scalar, and the bytewise comparison of the challenge could fail for equal values.
  if (!ristretto255::IsCanonicalScalar(proof.challenge) ||
      !ristretto255::IsCanonicalScalar(proof.response)) {
    return base::unexpected(ReadError(kNonCanonicalScalar));
  }
  return proof;
}

bool verify_evaluation_proof(const PublicKeyData& key,
                             std::span<const uint8_t> blinded,
                             std::span<const uint8_t> evaluated,
                             const ProofDLEQ& proof,
                             uint8_t epoch) {
  // 1.-2. B = base point + table[e].
  std::optional<Encoding> key_point = dleq::EpochKeyPoint(key, epoch);
  std::optional<Encoding> d_point = ristretto255::EncodingFromBytes(blinded);
  std::optional<Encoding> e_point = ristretto255::EncodingFromBytes(evaluated);
  // The dereferences below are unchecked and rely on this guard: all three points must decode
  // before the group operations use them.
  if (!key_point || !d_point || !e_point) {
    return false;
  }
  // 3.-4. d from the seed, E and D.
  const Scalar d = dleq::CompositeScalar(*key_point, *e_point, *d_point);
  // 5. M = d·E, N = d·D.
  const Encoding m = *ristretto255::Multiply(d, *e_point);
  // With B = k·G, the proof shows that N = k·M, and so D = k·E. The evaluated point is thus the
  // blinded point times the inverse of k, which is why the roles of D and E cannot be swapped.
  const Encoding n = *ristretto255::Multiply(d, *d_point);
  // 6. t2 = w·G + h·B, t3 = w·M + h·N.
  const Encoding t2 =
      *ristretto255::Add(ristretto255::MultiplyGenerator(proof.response),
                         *ristretto255::Multiply(proof.challenge, *key_point));
  // An honest prover picks s and answers w = s − h·k, so both sums collapse to s·G and s·M. With k
  // = 3, s = 10 and h = 2, w is 4, and 4·M + 2·(3·M) = 10·M.
  const Encoding t3 =
      *ristretto255::Add(*ristretto255::Multiply(proof.response, m),
                         *ristretto255::Multiply(proof.challenge, n));
  // 7.-8. h′ = h, in constant time.
  const Scalar challenge = dleq::Challenge(*key_point, m, n, t2, t3);
  // Both sides are canonical encodings, so equal bytes mean equal scalars.
  return ConstantTimeEquals(challenge, proof.challenge);
}

SecretArray<kRandomnessSize> finalize_layer_randomness(
    std::span<const uint8_t> input,
    uint8_t epoch,
    std::span<const uint8_t, ristretto255::kEncodingSize> unblinded) {
  // The epoch and the point always take the last 33 bytes, so the input needs no length of its
  // own: 10 bytes of input give 43 to hash.
  SecretBytes hashed(input.begin(), input.end());
  hashed.push_back(epoch);
  hashed.insert(hashed.end(), unblinded.begin(), unblinded.end());
  const SecretArray<64> hash = StrobeHash<64>("ppoprf_finalize", hashed);
  // Asking the hash for 32 bytes directly would give other values, since the output length is part
  // of the hash.
  return SecretArray<kRandomnessSize>(hash.span().first<kRandomnessSize>());
}

base::expected<std::vector<SecretArray<kRandomnessSize>>, std::string>
derive_layer_randomness(
    std::span<const std::vector<uint8_t>> points,
    std::optional<std::span<const std::vector<uint8_t>>> proofs,
    const MeasurementData& state,
    const PublicKeyData* key) {
  // 1. Both key and proofs, or fail: an answer nobody can check is not used.
  if (!key && !proofs) {
    return base::unexpected(
        std::string("Randomness answer without proofs is refused."));
  }
  // Past this check both are present, so the key and the proofs are dereferenced freely below.
  if (!key || !proofs) {
    return base::unexpected(std::string(
        "Verification key or proofs missing, must supply both or none."));
  }
  // 2. Point i takes proof i; surplus proofs are ignored.
  std::vector<ProofDLEQ> read_proofs;
  // All proofs are read before the points are counted or verified. For two layers, three points
  // and two proofs, the error is therefore the missing proof, not the wrong number of points.
  for (size_t i = 0; i < points.size(); ++i) {
    if (i >= proofs->size()) {
      return base::unexpected(std::string("Proof missing for randomness point."));
    }
    base::expected<ProofDLEQ, std::string> proof = read_proof((*proofs)[i]);
    if (!proof.has_value()) {
      return base::unexpected(std::string(kSerializationError) + proof.error());
    }
    read_proofs.push_back(proof.value());
  }
  // 3. One point per layer.
  const size_t layer_count = state.layers.size();
  // Guards the indexing below: the state's lists have one entry per layer, and `read_proofs` has
  // one per point. No layers and no points give an empty, successful result.
  if (points.size() != layer_count) {
    return base::unexpected(std::string(kSamplingError) + "Server returned " +
                            base::NumberToString(points.size()) +
                            " results, but expected " +
                            base::NumberToString(layer_count) + ".");
  }
  // 4. Verify, unblind and finalize each layer.
  std::vector<SecretArray<kRandomnessSize>> randomness;
  // Grows across the loop and is not reset: for the layers "metric.a" and "2" the second hash
  // takes "metric.a2".
  SecretBytes prefix;
  for (size_t i = 0; i < layer_count; ++i) {
    std::optional<Encoding> evaluated = ristretto255::EncodingFromBytes(points[i]);
    if (!evaluated) {
      return base::unexpected(std::string(kSamplingError) +
                              "Server point is not a valid group element");
    }
    // Must come before unblinding, so that no randomness is derived from a point the server's key
    // did not produce. A failure at one layer drops the results of the layers before it.
    if (!verify_evaluation_proof(*key, state.blinded_points[i], *evaluated,
                                 read_proofs[i], state.epoch)) {
      return base::unexpected(std::string(kSamplingError) +
                              kProofFailedDetail);
    }
    Scalar r;
    std::copy(state.blinding_scalars[i].span().begin(),
              state.blinding_scalars[i].span().end(), r.begin());
    std::optional<Scalar> r_inverse = ristretto255::Invert(r);
    // Wiped before the result is tested, so the copy is cleared on the error path too.
    WipeBytes(r.data(), r.size());
    if (!r_inverse) {
      return base::unexpected(std::string(kSamplingError) +
                              "Blinding scalar is zero");
    }
    // Cancels the blinding: the answer is r·P times the inverse of k, and multiplying by the
    // inverse of r leaves P times the inverse of k. That value does not depend on r, so clients
    // with the same layer meet in it.
    const Encoding unblinded = *ristretto255::Multiply(*r_inverse, *evaluated);
    WipeBytes(r_inverse->data(), r_inverse->size());
    // The layer joins the prefix before the hash, so its randomness covers the layer itself and
    // all layers before it.
    prefix.insert(prefix.end(), state.layers[i].begin(), state.layers[i].end());
    randomness.push_back(
        finalize_layer_randomness(prefix, state.epoch, unblinded));
  }
  return randomness;
}

}  // namespace threshold_aggregation
