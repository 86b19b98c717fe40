/*
 * Answers blinded points under a key per epoch and proves each answer. EvaluatePoint() and Prove()
 * both get their key from EpochKey(), so removing an epoch's scalar stops both for that epoch and
 * leaves the others working. Evaluate() chains the two for each point and returns either the full
 * set or nothing.
 */
#include "components/p3a/threshold_aggregation/test/ppoprf_server.h"

#include <algorithm>

#include "components/p3a/threshold_aggregation/byte_io.h"
#include "components/p3a/threshold_aggregation/measurement_data.h"
#include "components/p3a/threshold_aggregation/ppoprf_client.h"

namespace threshold_aggregation::test {

using ristretto255::Encoding;
using ristretto255::Scalar;

PpoprfServer::PpoprfServer(uint8_t first_epoch, uint8_t last_epoch)
    : base_key_(ristretto255::RandomScalar()) {
  // The counter is wider than the epoch: a uint8_t would wrap from 255 to 0, and the loop would
  // not end when last_epoch is 255.
  for (unsigned epoch = first_epoch; epoch <= last_epoch; ++epoch) {
    epoch_keys_[static_cast<uint8_t>(epoch)] = ristretto255::RandomScalar();
  }
}

PpoprfServer::~PpoprfServer() = default;

std::vector<uint8_t> PpoprfServer::PublicKeyBytes() const {
  std::vector<uint8_t> bytes;
  ByteWriter writer(bytes);
  writer.WriteBytes(ristretto255::MultiplyGenerator(base_key_));
  writer.WriteU64(epoch_keys_.size());
  // The map yields epochs in ascending order. A punctured epoch is missing from both the count and
  // the entries.
  for (const auto& [epoch, key] : epoch_keys_) {
    writer.WriteU8(epoch);
    writer.WriteBytes(ristretto255::MultiplyGenerator(key));
  }
  return bytes;
}

std::optional<Scalar> PpoprfServer::EpochKey(uint8_t epoch) const {
  auto entry = epoch_keys_.find(epoch);
  if (entry == epoch_keys_.end()) {
    return std::nullopt;
  }
  // Since (x + t)·G = x·G + t·G, a client can compute this key's public point from the two
  // published ones.
  return ristretto255::AddScalars(base_key_, entry->second);
}

std::optional<Encoding> PpoprfServer::EvaluatePoint(
    std::span<const uint8_t> blinded,
    uint8_t epoch) const {
  std::optional<Scalar> key = EpochKey(epoch);
  std::optional<Encoding> point = ristretto255::EncodingFromBytes(blinded);
  if (!key || !point) {
    return std::nullopt;
  }
  // Zero is the one scalar without an inverse, reached only if the two key parts cancel out.
  std::optional<Scalar> inverse = ristretto255::Invert(*key);
  if (!inverse) {
    return std::nullopt;
  }
  return ristretto255::Multiply(*inverse, *point);
}

std::optional<std::vector<uint8_t>> PpoprfServer::Prove(
    std::span<const uint8_t> blinded,
    std::span<const uint8_t> evaluated,
    uint8_t epoch) const {
  // The DLEQ proof that log_G(B) = log_E(D) for B = k·G, with E and D
  // folded by the composite scalar: t2 = r·G, t3 = r·M, c the challenge,
  // s = r − c·k.
  std::optional<Scalar> key = EpochKey(epoch);
  // With E = k⁻¹·D it follows that D = k·E, so one k links G to B and E to D.
  std::optional<Encoding> d_point = ristretto255::EncodingFromBytes(blinded);
  std::optional<Encoding> e_point = ristretto255::EncodingFromBytes(evaluated);
  if (!key || !d_point || !e_point) {
    return std::nullopt;
  }
  const Encoding key_point = ristretto255::MultiplyGenerator(*key);
  const Scalar d = dleq::CompositeScalar(key_point, *e_point, *d_point);
  // Scaling both points by the same d keeps the relation N = k·M.
  const Encoding m = *ristretto255::Multiply(d, *e_point);
  const Encoding n = *ristretto255::Multiply(d, *d_point);
  // Each proof needs a new r: two proofs sharing r but not c would give away k as (s1 − s2)/(c2 −
  // c1).
  const Scalar r = ristretto255::RandomScalar();
  const Encoding t2 = ristretto255::MultiplyGenerator(r);
  const Encoding t3 = *ristretto255::Multiply(r, m);
  const Scalar c = dleq::Challenge(key_point, m, n, t2, t3);
  // The verifier rebuilds t2 as s·G + c·B. With r = 10, c = 3 and k = 2, s is 4, and 4 + 3·2 gives
  // 10 again.
  const Scalar s =
      ristretto255::SubtractScalars(r, ristretto255::MultiplyScalars(c, *key));
  std::vector<uint8_t> proof(c.begin(), c.end());
  proof.insert(proof.end(), s.begin(), s.end());
  return proof;
}

std::optional<PpoprfServer::Evaluation> PpoprfServer::Evaluate(
    std::span<const std::vector<uint8_t>> blinded_points,
    uint8_t epoch) const {
  Evaluation evaluation;
  for (const std::vector<uint8_t>& blinded : blinded_points) {
    std::optional<Encoding> evaluated = EvaluatePoint(blinded, epoch);
    if (!evaluated) {
      return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> proof =
        Prove(blinded, *evaluated, epoch);
    if (!proof) {
      return std::nullopt;
    }
    evaluation.points.emplace_back(evaluated->begin(), evaluated->end());
    evaluation.proofs.push_back(std::move(*proof));
  }
  return evaluation;
}

// The base key stays, and puncturing an epoch that has no key changes nothing.
void PpoprfServer::Puncture(uint8_t epoch) {
  epoch_keys_.erase(epoch);
}

}  // namespace threshold_aggregation::test
