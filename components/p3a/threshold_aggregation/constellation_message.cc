/*
 * Packs nested layers into one byte message and takes such messages apart again. When building,
 * each layer becomes a LayerInput, gets associated data that may hold the next layer's key, and
 * passes through generate_layer_message and write_layer_message; every form after the first is
 * then encrypted under the key its predecessor carries. The readers are the inverse steps:
 * read_constellation_message splits the outer message, and once a layer is decrypted,
 * read_layer_plaintext yields its content and the key for the next one. Every reader demands that
 * its input be used up exactly, and returns nothing otherwise.
 */
#include "components/p3a/threshold_aggregation/constellation_message.h"

#include <utility>

#include "base/logging.h"
#include "base/rand_util.h"
#include "components/p3a/threshold_aggregation/byte_io.h"

namespace threshold_aggregation {

SecretBytes write_layer_associated_data(const LayerAssociatedData& data) {
  SecretBytes out;
  // Sized for the larger of the two shapes, so the writes stay within it: 33 bytes plus the
  // auxiliary with a key, 9 plus the auxiliary without.
  out.reserve(1 + 8 + kLayerKeySize + 8 + data.auxiliary.size());
  ByteWriter writer(out);
  writer.WriteU8(data.next_layer_key ? 1 : 0);
  if (data.next_layer_key) {
    writer.WriteU64(kLayerKeySize);
    writer.WriteBytes(data.next_layer_key->span());
  }
  writer.WriteU64(data.auxiliary.size());
  writer.WriteBytes(data.auxiliary);
  return out;
}

std::optional<LayerAssociatedData> read_layer_associated_data(
    std::span<const uint8_t> bytes) {
  ByteReader reader(bytes);
  LayerAssociatedData data;
  std::optional<uint8_t> present = reader.ReadU8();
  if (!present || *present > 1) {
    return std::nullopt;
  }
  if (*present == 1) {
    std::optional<uint64_t> key_size = reader.ReadU64();
    // An empty optional compares unequal to the key size, so a length cut short and a wrong length
    // both end as a missing key.
    auto key = key_size == kLayerKeySize ? reader.ReadBytes(kLayerKeySize)
                                         : std::nullopt;
    if (!key) {
      return std::nullopt;
    }
    data.next_layer_key.emplace(key->first<kLayerKeySize>());
  }
  std::optional<uint64_t> auxiliary_size = reader.ReadU64();
  auto auxiliary =
      auxiliary_size ? reader.ReadBytes(*auxiliary_size) : std::nullopt;
  if (!auxiliary || reader.remaining() != 0) {
    return std::nullopt;
  }
  data.auxiliary.assign(auxiliary->begin(), auxiliary->end());
  return data;
}

std::optional<LayerPlaintext> read_layer_plaintext(
    std::span<const uint8_t> plaintext) {
  // The lengths here are 4 bytes, as generate_layer_message writes them, while those inside the
  // associated data are 8. A plaintext made without associated data has no second length and so
  // does not read.
  ByteReader reader(plaintext);
  std::optional<uint32_t> layer_size = reader.ReadU32();
  auto layer = layer_size ? reader.ReadBytes(*layer_size) : std::nullopt;
  std::optional<uint32_t> data_size = reader.ReadU32();
  auto data = data_size ? reader.ReadBytes(*data_size) : std::nullopt;
  // A failed read above does not return at once; this one check rejects the input whichever part
  // was missing.
  if (!layer || !data || reader.remaining() != 0) {
    return std::nullopt;
  }
  std::optional<LayerAssociatedData> associated_data =
      read_layer_associated_data(*data);
  if (!associated_data) {
    return std::nullopt;
  }
  LayerPlaintext result;
  result.layer.assign(layer->begin(), layer->end());
  result.associated_data = std::move(*associated_data);
  return result;
}

std::vector<uint8_t> build_constellation_message(
    std::span<const SecretBytes> layers,
    std::span<const SecretArray<kLayerRandomnessSize>> randomness,
    uint8_t epoch,
    uint32_t threshold,
    std::span<const uint8_t> auxiliary) {
  // An empty list would make the count - 1 below wrap around, so it stops here.
  CHECK(!layers.empty());
  CHECK_EQ(layers.size(), randomness.size());
  const size_t count = layers.size();

  // 1. One input per layer.
  std::vector<LayerInput> inputs(count);
  for (size_t k = 0; k < count; ++k) {
    inputs[k].layer = layers[k];
    // The one-byte epoch goes into the key derivation, so whoever opens a layer must use the same
    // single byte.
    inputs[k].epoch = SecretBytes{epoch};
    inputs[k].threshold = threshold;
  }

  // 2. Key k encrypts layer k + 1.
  std::vector<SecretArray<kLayerKeySize>> keys(count - 1);
  for (SecretArray<kLayerKeySize>& key : keys) {
    base::RandBytes(key.span());
  }

  // 3. Each layer's message; the later ones encrypted under the key that
  // the layer before them carries.
  std::vector<uint8_t> first_layer;
  std::vector<std::vector<uint8_t>> encrypted_layers;
  for (size_t k = 0; k < count; ++k) {
    LayerAssociatedData associated_data;
    // With three layers, layer 0 carries keys[0], layer 1 is encrypted under keys[0] and carries
    // keys[1], and layer 2 is encrypted under keys[1] and carries none.
    if (k + 1 < count) {
      associated_data.next_layer_key = keys[k];
    }
    associated_data.auxiliary.assign(auxiliary.begin(), auxiliary.end());
    const SecretBytes associated_bytes =
        write_layer_associated_data(associated_data);
    std::vector<uint8_t> form = write_layer_message(
        generate_layer_message(inputs[k], randomness[k].span(),
                               std::span<const uint8_t>(associated_bytes)));
    if (k == 0) {
      first_layer = std::move(form);
    } else {
      encrypted_layers.push_back(encrypt_layer(
          keys[k - 1].span(), std::move(form), kNestedLayerLabel));
    }
  }

  // 4. The message.
  size_t size = 1 + first_layer.size() + 8;
  for (const std::vector<uint8_t>& layer : encrypted_layers) {
    size += 8 + layer.size();
  }
  std::vector<uint8_t> message;
  message.reserve(size);
  ByteWriter writer(message);
  writer.WriteU8(epoch);
  writer.WriteBytes(first_layer);
  // Written even when it is 0, because the reader expects a count after the first layer.
  writer.WriteU64(encrypted_layers.size());
  for (const std::vector<uint8_t>& layer : encrypted_layers) {
    writer.WriteU64(layer.size());
    writer.WriteBytes(layer);
  }
  // 5. Inputs, keys and shares wipe themselves on release.
  return message;
}

std::optional<ConstellationMessageParts> read_constellation_message(
    std::span<const uint8_t> bytes) {
  ByteReader reader(bytes);
  ConstellationMessageParts parts;
  std::optional<uint8_t> epoch = reader.ReadU8();
  if (!epoch) {
    return std::nullopt;
  }
  parts.epoch = *epoch;

  // The first layer's form is self-delimiting: three length-prefixed parts.
  const size_t first_start = bytes.size() - reader.remaining();
  // The form has no total length of its own, so this pass only walks over its parts to find where
  // it ends; read_layer_message then parses that exact slice.
  for (int part = 0; part < 3; ++part) {
    std::optional<uint64_t> size = reader.ReadU64();
    if (!size || !reader.ReadBytes(*size)) {
      return std::nullopt;
    }
  }
  const size_t first_end = bytes.size() - reader.remaining();
  std::optional<LayerMessage> first_layer = read_layer_message(
      bytes.subspan(first_start, first_end - first_start));
  if (!first_layer) {
    return std::nullopt;
  }
  parts.first_layer = std::move(*first_layer);

  // Dividing what remains by 8, instead of multiplying the count, cannot overflow: with 20 bytes
  // left, a count of 3 is refused before the loop starts.
  std::optional<uint64_t> count = reader.ReadU64();
  // Every later layer takes at least its 8-byte length.
  if (!count || *count > reader.remaining() / 8) {
    return std::nullopt;
  }
  for (uint64_t i = 0; i < *count; ++i) {
    std::optional<uint64_t> size = reader.ReadU64();
    auto layer = size ? reader.ReadBytes(*size) : std::nullopt;
    if (!layer) {
      return std::nullopt;
    }
    parts.encrypted_layers.emplace_back(layer->begin(), layer->end());
  }
  if (reader.remaining() != 0) {
    return std::nullopt;
  }
  return parts;
}

}  // namespace threshold_aggregation
