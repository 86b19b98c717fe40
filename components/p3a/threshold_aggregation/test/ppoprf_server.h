// A randomness server for tests: evaluates the puncturable partially
// oblivious PRF with a key per epoch and proves every evaluation (DLEQ), as
// the real server does. Its key for epoch e is x + t_e, the public key the
// base point x·G and the points t_e·G. Puncturing an epoch forgets t_e.
//
// Lives on the test's sequence; not thread-safe.
#ifndef COMPONENTS_P3A_THRESHOLD_AGGREGATION_TEST_PPOPRF_SERVER_H_
#define COMPONENTS_P3A_THRESHOLD_AGGREGATION_TEST_PPOPRF_SERVER_H_

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "components/p3a/threshold_aggregation/ristretto255.h"

namespace threshold_aggregation::test {

class PpoprfServer {
 public:
  struct Evaluation {
    std::vector<std::vector<uint8_t>> points;
    std::vector<std::vector<uint8_t>> proofs;
  };

  // A fresh key for every epoch from `first_epoch` to `last_epoch`.
  PpoprfServer(uint8_t first_epoch, uint8_t last_epoch);
  PpoprfServer(const PpoprfServer&) = delete;
  PpoprfServer& operator=(const PpoprfServer&) = delete;
  ~PpoprfServer();

  // The byte form clients read with `load_verification_key`.
  std::vector<uint8_t> PublicKeyBytes() const;

  // Evaluates every blinded point for `epoch`, each with its proof; none
  // for an epoch without a key or a point that does not decode.
  std::optional<Evaluation> Evaluate(
      std::span<const std::vector<uint8_t>> blinded_points,
      uint8_t epoch) const;

  // k_e⁻¹ · blinded, for making answers by hand.
  std::optional<ristretto255::Encoding> EvaluatePoint(
      std::span<const uint8_t> blinded,
      uint8_t epoch) const;
  // A proof that `evaluated` is k_e⁻¹ · `blinded` (only true when it is).
  std::optional<std::vector<uint8_t>> Prove(std::span<const uint8_t> blinded,
                                            std::span<const uint8_t> evaluated,
                                            uint8_t epoch) const;

  void Puncture(uint8_t epoch);

 private:
  std::optional<ristretto255::Scalar> EpochKey(uint8_t epoch) const;

  ristretto255::Scalar base_key_{};
  std::map<uint8_t, ristretto255::Scalar> epoch_keys_;
};

}  // namespace threshold_aggregation::test

#endif  // COMPONENTS_P3A_THRESHOLD_AGGREGATION_TEST_PPOPRF_SERVER_H_
