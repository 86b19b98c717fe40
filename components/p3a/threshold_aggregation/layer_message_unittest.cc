/*
 * Tests that turn one layer into its threshold message and take the message apart again. Most
 * cases build messages through `Generate`, with one fixed randomness and associated data, so that
 * what differs between two messages comes from the layer, the epoch or the share's random x. They
 * check which fields repeat, open the ciphertext with a key derived again from the same
 * randomness, and pin the offsets and lengths of the byte form before damaging it at those
 * offsets.
 */
#include "components/p3a/threshold_aggregation/layer_message.h"

#include <string>
#include <vector>

#include "components/p3a/threshold_aggregation/constellation_message.h"
#include "gtest/gtest.h"

namespace threshold_aggregation {
namespace {

// The 23 bytes not listed are zero. A fixed value stands in for the server exchange, so a changed
// output can be traced to the input that changed.
constexpr std::array<uint8_t, 32> kRandomness = {1, 2, 3, 4, 5, 6, 7, 8, 9};

LayerInput Input(const std::string& layer, uint8_t epoch, uint32_t threshold) {
  LayerInput input;
  input.layer.assign(layer.begin(), layer.end());
  input.epoch = SecretBytes{epoch};
  input.threshold = threshold;
  return input;
}

// `read_layer_plaintext` reads these bytes as associated data without a next layer key, which the
// decryption test relies on.
const std::vector<uint8_t> kAssociatedData = {0, 0, 0, 0, 0, 0, 0, 0, 0};

LayerMessage Generate(const std::string& layer, uint8_t epoch,
                      uint32_t threshold = 50) {
  return generate_layer_message(Input(layer, epoch, threshold), kRandomness,
                                std::span<const uint8_t>(kAssociatedData));
}

TEST(LayerMessageTest, SameInputsGiveTheSameTagShareValuesAndCiphertext) {
  const LayerMessage a = Generate("Zelko.Metric", 3);
  const LayerMessage b = Generate("Zelko.Metric", 3);
  EXPECT_EQ(a.tag, b.tag);
  EXPECT_EQ(a.share.commitment, b.share.commitment);
  EXPECT_EQ(a.share.encrypted_secret, b.share.encrypted_secret);
  EXPECT_EQ(a.share.encrypted_randomness, b.share.encrypted_randomness);
  EXPECT_EQ(a.ciphertext, b.ciphertext);
  // x is drawn anew for each message. Two messages with the same x would give the collector one
  // point instead of two, so x must differ even when all inputs agree.
  EXPECT_FALSE(a.share.x == b.share.x);
  EXPECT_EQ(a.share.threshold, 50u);
  // The tag is r2 of the randomness.
  EXPECT_EQ(a.tag, derive_layer_randoms(kRandomness).tag);
}

// The epoch byte enters only the layer key, while the tag and the share come from the randomness,
// which is held fixed here. In a real exchange the randomness depends on the epoch too, so there
// the tag changes as well.
TEST(LayerMessageTest, AnotherEpochChangesOnlyTheCiphertext) {
  const LayerMessage a = Generate("Zelko.Metric", 3);
  const LayerMessage b = Generate("Zelko.Metric", 4);
  EXPECT_NE(a.ciphertext, b.ciphertext);
  EXPECT_EQ(a.tag, b.tag);
  EXPECT_EQ(a.share.encrypted_secret, b.share.encrypted_secret);
  EXPECT_EQ(a.share.commitment, b.share.commitment);
}

TEST(LayerMessageTest, CiphertextOpensWithTheKeyOfItsSecretAndEpoch) {
  const std::string layer = "a layer of some length";
  const LayerMessage message = Generate(layer, 9);
  // The plaintext is the layer after an 8-byte length, then the associated data, and encryption
  // adds nothing: 8 + 22 + 9 = 39 bytes.
  EXPECT_EQ(message.ciphertext.size(), 8 + layer.size() + kAssociatedData.size());

  const LayerRandoms randoms = derive_layer_randoms(kRandomness);
  const uint8_t epoch = 9;
  // The key is a temporary whose span is passed on. It lives until the end of the full expression,
  // so it outlasts the call; storing only the span would leave it dangling.
  const SecretBytes plaintext = decrypt_layer(
      derive_layer_key(randoms.secret.span(), std::span<const uint8_t>(&epoch, 1))
          .span(),
      message.ciphertext, kLayerCiphertextLabel);
  std::optional<LayerPlaintext> opened = read_layer_plaintext(plaintext);
  ASSERT_TRUE(opened);
  EXPECT_EQ(std::string(opened->layer.begin(), opened->layer.end()), layer);
  EXPECT_FALSE(opened->associated_data.next_layer_key);

  // Another epoch's key reads garbage.
  const uint8_t other_epoch = 10;
  const SecretBytes wrong = decrypt_layer(
      derive_layer_key(randoms.secret.span(),
                       std::span<const uint8_t>(&other_epoch, 1))
          .span(),
      message.ciphertext, kLayerCiphertextLabel);
  // There is no MAC, so the wrong key raises no error and only the content tells the two results
  // apart.
  EXPECT_NE(wrong, plaintext);
}

TEST(LayerMessageTest, ByteFormIsShareSizedWhateverTheLayerAndReadsBack) {
  // An empty layer is allowed: its ciphertext has 8 + 0 + 9 = 17 bytes and its form 265. With 1000
  // the ciphertext has 1017 bytes, so its length no longer fits in one byte.
  for (size_t layer_size : {0u, 1u, 10u, 1000u}) {
    SCOPED_TRACE(layer_size);
    LayerMessage message = Generate(std::string(layer_size, 'x'), 1);
    // Size and tag are taken first because `write_layer_message` consumes the message.
    const size_t ciphertext_size = message.ciphertext.size();
    const std::array<uint8_t, 32> tag = message.tag;
    const std::vector<uint8_t> form = write_layer_message(std::move(message));
    // 248 is three 8-byte lengths, the 192-byte share and the 32-byte tag.
    EXPECT_EQ(form.size(), 248 + ciphertext_size);
    // The share's length and the tag's length are 192 and 32.
    EXPECT_EQ(form[8 + ciphertext_size], 192);
    EXPECT_EQ(form[8 + ciphertext_size + 8 + 192], 32);
    EXPECT_TRUE(std::equal(tag.begin(), tag.end(), form.end() - 32));

    std::optional<LayerMessage> read = read_layer_message(form);
    ASSERT_TRUE(read);
    // Writing the message again compares all its fields at once, the share included, without
    // needing an equality operator for them.
    EXPECT_EQ(write_layer_message(std::move(*read)), form);
  }
}

TEST(LayerMessageTest, MalformedByteFormsDoNotRead) {
  const std::vector<uint8_t> form = write_layer_message(Generate("m", 1));
  std::vector<uint8_t> short_tag = form;
  // The tag and its length fill the last 40 bytes, so this is the low byte of the tag's length.
  // The 32 tag bytes stay in place.
  short_tag[form.size() - 40] = 31;
  std::vector<uint8_t> huge_ciphertext = form;
  // Byte 7 is the top byte of the little-endian ciphertext length, which becomes more than 2^63.
  huge_ciphertext[7] = 0x80;
  // The low byte alone is the whole length here: 8 + 1 + 9 = 18 for the layer "m".
  const size_t ciphertext_size = form[0];
  std::vector<uint8_t> bad_share = form;
  bad_share[8 + ciphertext_size + 8 + 4] = 47;  // The share point's length.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } kCases[] = {
      {"cut", std::vector<uint8_t>(form.begin(), form.end() - 1)},
      {"longer", [&] { auto b = form; b.push_back(0); return b; }()},
      {"tag length 31", short_tag},
      {"ciphertext length past the end", huge_ciphertext},
      {"share that does not read", bad_share},
      {"empty", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(read_layer_message(c.bytes));
  }
}

}  // namespace
}  // namespace threshold_aggregation
