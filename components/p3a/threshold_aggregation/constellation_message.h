// The nested measurement: one threshold message per layer, the first in the
// clear and every later one encrypted under a fresh key that travels inside
// the associated data of the layer before it. Opening layer k (a threshold
// of equal first k layers) opens the way to layer k + 1 and no further.
//
// Pure computation on the arguments and the operating system's random
// source (the inner keys); any thread.
#ifndef COMPONENTS_P3A_THRESHOLD_AGGREGATION_CONSTELLATION_MESSAGE_H_
#define COMPONENTS_P3A_THRESHOLD_AGGREGATION_CONSTELLATION_MESSAGE_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "components/p3a/threshold_aggregation/layer_message.h"
#include "components/p3a/threshold_aggregation/secret_bytes.h"

namespace threshold_aggregation {

inline constexpr char kNestedLayerLabel[] = "constellation_layer_encrypt";

// What a layer's message carries besides the layer: the key of the next
// layer (none for the last) and the caller's auxiliary bytes.
struct LayerAssociatedData {
  std::optional<SecretArray<kLayerKeySize>> next_layer_key;
  std::vector<uint8_t> auxiliary;
};

// The byte form: present byte (1 or 0), then when present the key's 8-byte
// length (16) and the key, then the auxiliary bytes after their 8-byte
// length.
[[nodiscard]] SecretBytes write_layer_associated_data(
    const LayerAssociatedData& data);
// None when the form ends early, has bytes left over, a present byte other
// than 0 or 1, or a key length other than 16.
[[nodiscard]] std::optional<LayerAssociatedData> read_layer_associated_data(
    std::span<const uint8_t> bytes);

// The decrypted content of a layer's ciphertext.
struct LayerPlaintext {
  SecretBytes layer;
  LayerAssociatedData associated_data;
};
// Reads a decrypted ciphertext: the layer and its associated data, each
// after a 4-byte length; none for any other shape.
[[nodiscard]] std::optional<LayerPlaintext> read_layer_plaintext(
    std::span<const uint8_t> plaintext);

// Builds the `ConstellationMessage` bytes for `layers` (at least one) with
// one 32-byte randomness per layer: the epoch byte, the first layer's
// message form, the count of later layers (8 bytes) and each later layer's
// encrypted message form after its 8-byte length.
[[nodiscard]] std::vector<uint8_t> build_constellation_message(
    std::span<const SecretBytes> layers,
    std::span<const SecretArray<kLayerRandomnessSize>> randomness,
    uint8_t epoch,
    uint32_t threshold,
    std::span<const uint8_t> auxiliary);

// A `ConstellationMessage` taken apart (for the collector): the clear first
// layer and the still encrypted later ones.
struct ConstellationMessageParts {
  uint8_t epoch = 0;
  LayerMessage first_layer;
  std::vector<std::vector<uint8_t>> encrypted_layers;
};
// None when the message ends early, has bytes left over, or its first
// layer does not read. Counts and lengths are checked against the input
// before anything is reserved.
[[nodiscard]] std::optional<ConstellationMessageParts>
read_constellation_message(std::span<const uint8_t> bytes);

}  // namespace threshold_aggregation

#endif  // COMPONENTS_P3A_THRESHOLD_AGGREGATION_CONSTELLATION_MESSAGE_H_
