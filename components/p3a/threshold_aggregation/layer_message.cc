/*
 * Makes, encrypts and serialises the message for a single layer. The layer's randomness is
 * expanded into a secret, sharing randomness and a tag; the secret is shared and, together with
 * the epoch, gives the key that encrypts the layer. Recovering the secret from enough shares
 * therefore leads back to the key through derive_layer_key and on to decrypt_layer. The
 * derivations draw nothing at random, so equal randomness and epoch give equal keys and tags.
 */
#include "components/p3a/threshold_aggregation/layer_message.h"

#include <algorithm>
#include <utility>

#include "components/p3a/threshold_aggregation/byte_io.h"
#include "components/p3a/threshold_aggregation/strobe128.h"

namespace threshold_aggregation {

LayerInput::LayerInput() = default;
LayerInput::LayerInput(LayerInput&&) noexcept = default;
LayerInput& LayerInput::operator=(LayerInput&&) noexcept = default;
LayerInput::~LayerInput() {
  // The threshold is wiped by hand here; the other members are released by their own destructors
  // after this body.
  WipeBytes(&threshold, sizeof(threshold));
}

LayerRandoms derive_layer_randoms(
    std::span<const uint8_t, kLayerRandomnessSize> randomness) {
  LayerRandoms randoms;
  // The order is part of the derivation: index 0 is the secret, 1 the sharing randomness and 2 the
  // tag. The spans point into the result, so the loop fills it directly.
  const std::span<uint8_t> outputs[3] = {randoms.secret.span(),
                                         randoms.sharing_randomness.span(),
                                         randoms.tag};
  for (uint8_t j = 0; j < 3; ++j) {
    // Each output starts from a new state and differs only in the byte j, which keeps the three
    // unrelated though they share one key.
    Strobe128 strobe("star_derive_randoms");
    strobe.Key(randomness);
    strobe.Ad(std::span<const uint8_t>(&j, 1));
    strobe.MetaAdLength(32);
    strobe.Prf(outputs[j]);
  }
  return randoms;
}

SecretArray<kLayerKeySize> derive_layer_key(std::span<const uint8_t> secret,
                                            std::span<const uint8_t> epoch) {
  Strobe128 strobe("star_derive_ske_key");
  strobe.Key(secret);
  strobe.Ad(epoch);
  // States the output length ahead of the output itself. It must stay at 32 although just the
  // first 16 bytes become the key, since the length is part of what the output depends on.
  strobe.MetaAdLength(32);
  SecretArray<32> derived;
  strobe.Prf(derived.span());
  return SecretArray<kLayerKeySize>(derived.span().first<kLayerKeySize>());
}

LayerMessage generate_layer_message(
    const LayerInput& input,
    std::span<const uint8_t, kLayerRandomnessSize> randomness,
    std::optional<std::span<const uint8_t>> associated_data) {
  // 1. r0, r1, r2.
  LayerRandoms randoms = derive_layer_randoms(randomness);
  // 2. The layer key.
  const SecretArray<kLayerKeySize> key =
      derive_layer_key(randoms.secret.span(), input.epoch);

  LayerMessage message;
  // 3. The share of r0, with r1 as its randomness.
  SharingInput sharing;
  sharing.threshold = input.threshold;
  // The secret is copied, not moved, so that randoms stays whole; its tag is still needed at the
  // end.
  sharing.secret.assign(randoms.secret.span().begin(),
                        randoms.secret.span().end());
  sharing.randomness.assign(randoms.sharing_randomness.span().begin(),
                            randoms.sharing_randomness.span().end());
  message.share = share_secret(std::move(sharing));

  // 4. The plaintext: the layer and its associated data, each after its
  // 4-byte length.
  // Sized up front: the buffer is encrypted in place, and no growth may
  // leave a copy of the plaintext behind in freed memory.
  std::vector<uint8_t> plaintext_buffer;
  // The 8 covers both 4-byte lengths; without associated data, 4 of them go unused.
  plaintext_buffer.reserve(8 + input.layer.size() +
                           (associated_data ? associated_data->size() : 0));
  ByteWriter writer(plaintext_buffer);
  writer.WriteU32(static_cast<uint32_t>(input.layer.size()));
  writer.WriteBytes(input.layer);
  // Absent and empty differ: empty data still writes a length of 0, absent data writes nothing. A
  // 10-byte layer with 9 bytes of associated data gives 4 + 10 + 4 + 9 = 27.
  if (associated_data) {
    writer.WriteU32(static_cast<uint32_t>(associated_data->size()));
    writer.WriteBytes(*associated_data);
  }
  // 5. The ciphertext.
  message.ciphertext = encrypt_layer(key.span(), std::move(plaintext_buffer),
                                     kLayerCiphertextLabel);
  // 6. The tag.
  message.tag = randoms.tag;
  return message;
}

std::vector<uint8_t> encrypt_layer(std::span<const uint8_t> key,
                                   std::vector<uint8_t> plaintext,
                                   std::string_view label) {
  Strobe128 strobe(label);
  strobe.Key(key);
  // Encrypts in place and hands the same buffer back, so the ciphertext is as long as the
  // plaintext. The caller must move its buffer in, or a plaintext copy stays behind.
  strobe.SendEnc(plaintext);
  return plaintext;
}

SecretBytes decrypt_layer(std::span<const uint8_t> key,
                          std::span<const uint8_t> ciphertext,
                          std::string_view label) {
  // The ciphertext is copied into a SecretBytes before decryption, so the plaintext first appears
  // in a buffer of that type. Label and key must match those used to encrypt.
  SecretBytes plaintext(ciphertext.begin(), ciphertext.end());
  Strobe128 strobe(label);
  strobe.Key(key);
  strobe.RecvEnc(plaintext);
  return plaintext;
}

std::vector<uint8_t> write_layer_message(LayerMessage message) {
  // The message is taken by value so that its share can be moved out here; the ciphertext and tag
  // are still intact below.
  const std::vector<uint8_t> share = write_share(std::move(message.share));
  std::vector<uint8_t> out;
  // The 24 is the three 8-byte lengths.
  out.reserve(24 + message.ciphertext.size() + share.size() + kTagSize);
  ByteWriter writer(out);
  writer.WriteU64(message.ciphertext.size());
  writer.WriteBytes(message.ciphertext);
  writer.WriteU64(share.size());
  writer.WriteBytes(share);
  writer.WriteU64(kTagSize);
  writer.WriteBytes(message.tag);
  return out;
}

std::optional<LayerMessage> read_layer_message(std::span<const uint8_t> bytes) {
  ByteReader reader(bytes);
  std::optional<uint64_t> ciphertext_size = reader.ReadU64();
  auto ciphertext =
      ciphertext_size ? reader.ReadBytes(*ciphertext_size) : std::nullopt;
  std::optional<uint64_t> share_size = reader.ReadU64();
  auto share_bytes = share_size ? reader.ReadBytes(*share_size) : std::nullopt;
  std::optional<uint64_t> tag_size = reader.ReadU64();
  // A missing tag length also compares unequal to kTagSize, so this covers it. The tag has a
  // length field even though only one size is accepted.
  if (!ciphertext || !share_bytes || tag_size != kTagSize) {
    return std::nullopt;
  }
  auto tag = reader.ReadBytes(kTagSize);
  if (!tag || reader.remaining() != 0) {
    return std::nullopt;
  }
  // The share's own content is parsed last, once the outer shape is known to fit the input
  // exactly.
  std::optional<SecretShare> share = read_share(*share_bytes);
  if (!share) {
    return std::nullopt;
  }
  LayerMessage message;
  message.ciphertext.assign(ciphertext->begin(), ciphertext->end());
  message.share = std::move(*share);
  std::copy(tag->begin(), tag->end(), message.tag.begin());
  return message;
}

}  // namespace threshold_aggregation
