// The threshold message of one layer: from the layer's 32 bytes of
// randomness it derives the layer key, a share of the key material and a
// tag, and encrypts the layer with its associated data. Clients with the
// same layer, epoch and randomness produce the same tag, and any threshold
// of their messages let the collector rebuild the layer key.
//
// Pure computation on the arguments and the operating system's random
// source (the share's x); any thread.
#ifndef COMPONENTS_P3A_THRESHOLD_AGGREGATION_LAYER_MESSAGE_H_
#define COMPONENTS_P3A_THRESHOLD_AGGREGATION_LAYER_MESSAGE_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "components/p3a/threshold_aggregation/adss.h"
#include "components/p3a/threshold_aggregation/secret_bytes.h"

namespace threshold_aggregation {

inline constexpr size_t kLayerRandomnessSize = 32;
inline constexpr size_t kTagSize = 32;
inline constexpr size_t kLayerKeySize = 16;
inline constexpr char kLayerCiphertextLabel[] = "star_encrypt";

// One layer of a measurement, ready for its message. Wiped when released.
struct LayerInput {
  LayerInput();
  LayerInput(LayerInput&&) noexcept;
  LayerInput& operator=(LayerInput&&) noexcept;
  ~LayerInput();

  SecretBytes layer;
  SecretBytes epoch;  // One byte: the measurement's epoch.
  uint32_t threshold = 0;
};

struct LayerMessage {
  std::vector<uint8_t> ciphertext;
  SecretShare share;
  std::array<uint8_t, kTagSize> tag{};
};

// The three values a layer's randomness gives: r0 is the shared secret and
// the source of the layer key, r1 the sharing randomness, r2 the tag.
struct LayerRandoms {
  SecretArray<32> secret;
  SecretArray<32> sharing_randomness;
  std::array<uint8_t, kTagSize> tag{};
};

[[nodiscard]] LayerRandoms derive_layer_randoms(
    std::span<const uint8_t, kLayerRandomnessSize> randomness);

// The 16-byte key of a layer from its secret r0 and the epoch string.
[[nodiscard]] SecretArray<kLayerKeySize> derive_layer_key(
    std::span<const uint8_t> secret,
    std::span<const uint8_t> epoch);

// Makes the layer's message; `associated_data` is encrypted with the layer
// when given. Does not fail.
[[nodiscard]] LayerMessage generate_layer_message(
    const LayerInput& input,
    std::span<const uint8_t, kLayerRandomnessSize> randomness,
    std::optional<std::span<const uint8_t>> associated_data);

// A fresh STROBE-128 transcript with `label`, KEY with `key`, then send_ENC
// over `plaintext`: a ciphertext of the plaintext's length, without a MAC.
// Encrypts in place, so no copy of the plaintext is left behind.
[[nodiscard]] std::vector<uint8_t> encrypt_layer(std::span<const uint8_t> key,
                                                 std::vector<uint8_t> plaintext,
                                                 std::string_view label);
// The inverse of `encrypt_layer` (recv_ENC). Without a MAC it cannot tell a
// wrong key: the caller checks what it reads.
[[nodiscard]] SecretBytes decrypt_layer(std::span<const uint8_t> key,
                                        std::span<const uint8_t> ciphertext,
                                        std::string_view label);

// The byte form: ciphertext, share and tag, each after its 8-byte length.
// The share is wiped afterwards.
[[nodiscard]] std::vector<uint8_t> write_layer_message(LayerMessage message);
// Reads the byte form; none when it ends early, has bytes left over, or
// holds a share or tag that does not read.
[[nodiscard]] std::optional<LayerMessage> read_layer_message(
    std::span<const uint8_t> bytes);

}  // namespace threshold_aggregation

#endif  // COMPONENTS_P3A_THRESHOLD_AGGREGATION_LAYER_MESSAGE_H_
