// Adept secret sharing (ADSS): Shamir sharing over GF(2^128 + 12451) of a
// short key J, with the secret and the sharing randomness encrypted under J
// and bound by a commitment. Clients that share the same secret, randomness
// and threshold derive the same J, commitment and encryptions, and their
// points lie on one polynomial, so any `threshold` of their shares with
// distinct x give J back, and with it the secret.
//
// Every transcript runs on STROBE-128. Shares and inputs are secret material
// and wiped when released. Pure computation on the arguments and the
// operating system's random source (for x); any thread.
#ifndef COMPONENTS_P3A_THRESHOLD_AGGREGATION_ADSS_H_
#define COMPONENTS_P3A_THRESHOLD_AGGREGATION_ADSS_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "components/p3a/threshold_aggregation/field_element.h"
#include "components/p3a/threshold_aggregation/secret_bytes.h"

namespace threshold_aggregation {

inline constexpr size_t kCommitmentSize = 64;
inline constexpr size_t kShareKeySize = 16;
// The byte form of a share of a 32-byte secret and randomness.
inline constexpr size_t kShareSize = 192;

struct SharingInput {
  SharingInput();
  SharingInput(SharingInput&&) noexcept;
  SharingInput& operator=(SharingInput&&) noexcept;
  ~SharingInput();  // Wipes the threshold too.

  uint32_t threshold = 0;
  SecretBytes secret;
  SecretBytes randomness;
};

struct SecretShare {
  SecretShare();
  SecretShare(SecretShare&&) noexcept;
  SecretShare& operator=(SecretShare&&) noexcept;
  ~SecretShare();  // Wipes every field.

  uint32_t threshold = 0;
  FieldElement x;
  FieldElement y;
  SecretBytes encrypted_secret;
  SecretBytes encrypted_randomness;
  std::array<uint8_t, kCommitmentSize> commitment{};
};

// What a threshold of shares gives back.
struct RecoveredSharing {
  SecretBytes secret;
  SecretBytes randomness;
};

// Shares `input.secret` for `input.threshold` clients; consumes and wipes
// the input. Draws x from the operating system's random source. Does not
// fail.
[[nodiscard]] SecretShare share_secret(SharingInput input);

// The byte form: threshold (4 bytes), share point length (4) and point
// (x then y, 24 bytes each), encrypted secret length (4) and bytes,
// encrypted randomness length (4) and bytes, then the 64-byte commitment;
// integers little-endian. Consumes and wipes the share.
[[nodiscard]] std::vector<uint8_t> write_share(SecretShare share);

// Reads the byte form; none for a form that ends early, has bytes left
// over, a point that is not two canonical field elements or a length over
// the input.
[[nodiscard]] std::optional<SecretShare> read_share(
    std::span<const uint8_t> bytes);

// Recovers the sharing from `shares`: none unless there are at least as
// many as the threshold they record, all record the same threshold,
// commitment and encryptions, the first `threshold` of them have distinct
// x, and the recovered secret and randomness open the commitment.
[[nodiscard]] std::optional<RecoveredSharing> recover_secret(
    std::span<const SecretShare> shares);

}  // namespace threshold_aggregation

#endif  // COMPONENTS_P3A_THRESHOLD_AGGREGATION_ADSS_H_
