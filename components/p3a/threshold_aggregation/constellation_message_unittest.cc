/*
 * Tests the nested message from both ends: it builds messages from fixed randomness, reads them
 * back and opens the layers the way a holder of each layer's randomness can. The helpers supply
 * layers and repeatable randomness, and OpenLayer repeats the key derivation used in building. The
 * other tests compare two runs over equal input and feed the readers malformed bytes.
 */
#include "components/p3a/threshold_aggregation/constellation_message.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace threshold_aggregation {
namespace {

constexpr uint8_t kEpoch = 42;

std::vector<SecretBytes> Layers(const std::vector<std::string>& texts) {
  std::vector<SecretBytes> layers;
  for (const std::string& text : texts) {
    layers.emplace_back(text.begin(), text.end());
  }
  return layers;
}

// Sets the first byte to i + 1 so that each layer has its own randomness. The tests count on
// separate calls giving equal arrays, since they build with one and open with another.
std::vector<SecretArray<32>> Randomness(size_t count) {
  std::vector<SecretArray<32>> randomness(count);
  for (size_t i = 0; i < count; ++i) {
    randomness[i].data()[0] = static_cast<uint8_t>(i + 1);
  }
  return randomness;
}

// The first layer's plaintext, opened with the key its randomness gives.
LayerPlaintext OpenLayer(const LayerMessage& message,
                         const SecretArray<32>& randomness) {
  // The same two steps as in building: the randomness gives the secret, and the secret with the
  // one-byte epoch gives the layer key.
  const LayerRandoms randoms = derive_layer_randoms(randomness.span());
  const SecretBytes plaintext = decrypt_layer(
      derive_layer_key(randoms.secret.span(),
                       std::span<const uint8_t>(&kEpoch, 1))
          .span(),
      message.ciphertext, kLayerCiphertextLabel);
  std::optional<LayerPlaintext> opened = read_layer_plaintext(plaintext);
  EXPECT_TRUE(opened);
  // EXPECT_TRUE does not leave the function, so a failed read returns an empty value instead of
  // dereferencing an empty optional.
  return opened ? std::move(*opened) : LayerPlaintext();
}

// The epoch byte, three 8-byte lengths, 27 bytes of ciphertext and the 8-byte count take 60 bytes;
// the share and the tag make up the other 224.
TEST(ConstellationMessageTest, OneLayerOfTenBytesMakesA284ByteMessage) {
  const std::vector<uint8_t> message = build_constellation_message(
      Layers({"0123456789"}), Randomness(1), kEpoch, 50, {});
  ASSERT_EQ(message.size(), 284u);
  EXPECT_EQ(message[0], kEpoch);
  // The clear layer's ciphertext: 4 + 10 + 4 + 9 bytes of associated data.
  EXPECT_EQ(message[1], 27);
  // The count of encrypted layers is 0 and ends the message.
  EXPECT_EQ(std::vector<uint8_t>(message.end() - 8, message.end()),
            std::vector<uint8_t>(8, 0));

  std::optional<ConstellationMessageParts> parts =
      read_constellation_message(message);
  ASSERT_TRUE(parts);
  EXPECT_TRUE(parts->encrypted_layers.empty());
  const LayerPlaintext opened = OpenLayer(parts->first_layer, Randomness(1)[0]);
  EXPECT_EQ(std::string(opened.layer.begin(), opened.layer.end()), "0123456789");
  EXPECT_FALSE(opened.associated_data.next_layer_key);
  EXPECT_TRUE(opened.associated_data.auxiliary.empty());
}

// Walks the chain one layer at a time: opening the current layer gives the key that decrypts the
// next, which becomes the current one.
TEST(ConstellationMessageTest, EachLayerCarriesTheKeyOfTheNext) {
  const std::vector<std::string> texts = {"metric", "value", "region"};
  const std::vector<uint8_t> auxiliary = {7, 7};
  const std::vector<SecretArray<32>> randomness = Randomness(3);
  const std::vector<uint8_t> message = build_constellation_message(
      Layers(texts), randomness, kEpoch, 5, auxiliary);
  std::optional<ConstellationMessageParts> parts =
      read_constellation_message(message);
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->epoch, kEpoch);
  ASSERT_EQ(parts->encrypted_layers.size(), 2u);

  LayerMessage current = std::move(parts->first_layer);
  for (size_t k = 0; k < texts.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(current.share.threshold, 5u);
    EXPECT_EQ(current.tag, derive_layer_randoms(randomness[k].span()).tag);
    LayerPlaintext opened = OpenLayer(current, randomness[k]);
    EXPECT_EQ(std::string(opened.layer.begin(), opened.layer.end()), texts[k]);
    EXPECT_EQ(opened.associated_data.auxiliary, auxiliary);
    const bool last = k + 1 == texts.size();
    // Must be an ASSERT, because the key is dereferenced further down in every round but the last.
    ASSERT_EQ(opened.associated_data.next_layer_key.has_value(), !last);
    if (last) {
      break;
    }
    // Associated data of a layer with a successor: 1 + 8 + 16 + 8 + 2.
    EXPECT_EQ(write_layer_associated_data(opened.associated_data).size(), 35u);
    // Index k holds layer k + 1, since the first layer is kept apart from the encrypted ones.
    const std::vector<uint8_t>& encrypted = parts->encrypted_layers[k];
    const SecretBytes form =
        decrypt_layer(opened.associated_data.next_layer_key->span(), encrypted,
                      kNestedLayerLabel);
    // Encryption keeps the length. decrypt_layer has no failure result, so it is the read after it
    // that shows the key was the right one.
    EXPECT_EQ(form.size(), encrypted.size());
    std::optional<LayerMessage> next = read_layer_message(form);
    ASSERT_TRUE(next);
    current = std::move(*next);
  }
}

// Tag, commitment and encrypted secret follow from the layer randomness and the threshold, so two
// runs agree on them. The share's x and the inner keys are drawn anew each time.
TEST(ConstellationMessageTest, RunsAgreeOnTagsAndSharesButNotOnInnerKeys) {
  const std::vector<SecretBytes> layers = Layers({"a", "b"});
  const std::vector<uint8_t> first =
      build_constellation_message(layers, Randomness(2), kEpoch, 50, {});
  const std::vector<uint8_t> second =
      build_constellation_message(layers, Randomness(2), kEpoch, 50, {});
  // Fresh keys change the bytes but not the size, as a key has a fixed length.
  EXPECT_EQ(first.size(), second.size());
  EXPECT_NE(first, second);
  std::optional<ConstellationMessageParts> a = read_constellation_message(first);
  std::optional<ConstellationMessageParts> b = read_constellation_message(second);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->first_layer.tag, b->first_layer.tag);
  EXPECT_EQ(a->first_layer.share.commitment, b->first_layer.share.commitment);
  EXPECT_EQ(a->first_layer.share.encrypted_secret,
            b->first_layer.share.encrypted_secret);
  EXPECT_FALSE(a->first_layer.share.x == b->first_layer.share.x);
  // The first layer's ciphertext carries the fresh inner key.
  EXPECT_NE(a->first_layer.ciphertext, b->first_layer.ciphertext);
  EXPECT_NE(a->encrypted_layers, b->encrypted_layers);
}

TEST(ConstellationMessageTest, AssociatedDataOfOtherShapesDoesNotRead) {
  // The first case is the shortest form that reads: a present byte of 0 and an 8-byte auxiliary
  // length of 0. The others each depart from an accepted shape.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool reads;
  } kCases[] = {
      {"last layer", {0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
      {"present byte 2", {2, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {"key length 15", {1, 15, 0, 0, 0, 0, 0, 0, 0}, false},
      {"a byte left over", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {"auxiliary longer than the rest", {0, 1, 0, 0, 0, 0, 0, 0, 0}, false},
      {"empty", {}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_layer_associated_data(c.bytes).has_value(), c.reads);
  }
}

TEST(ConstellationMessageTest, MessagesWithImpossibleCountsDoNotRead) {
  std::vector<uint8_t> message = build_constellation_message(
      Layers({"a", "b"}), Randomness(2), kEpoch, 50, {});
  ASSERT_TRUE(read_constellation_message(message));
  // The count sits before the only encrypted layer's length and form.
  std::optional<ConstellationMessageParts> parts =
      read_constellation_message(message);
  // The message ends in the 8-byte count, the 8-byte length and the layer itself, so stepping back
  // over all three lands on the count.
  const size_t count_offset =
      message.size() - parts->encrypted_layers[0].size() - 8 - 8;
  std::vector<uint8_t> huge_count = message;
  // Byte 7 is the highest of the little-endian count, which becomes far larger than the remaining
  // bytes allow, so the bound check refuses it.
  huge_count[count_offset + 7] = 0xff;
  std::vector<uint8_t> more_layers = message;
  // A count of 2 passes the bound check, because the one layer is longer than 8 bytes, and fails
  // when the loop finds no second length.
  more_layers[count_offset] = 2;
  for (const auto& bad :
       {huge_count, more_layers,
        std::vector<uint8_t>(message.begin(), message.end() - 1),
        std::vector<uint8_t>(message.begin(), message.begin() + 1)}) {
    EXPECT_FALSE(read_constellation_message(bad));
  }
}

}  // namespace
}  // namespace threshold_aggregation
