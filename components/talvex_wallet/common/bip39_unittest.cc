#include "components/talvex_wallet/common/bip39.h"

#include "components/talvex_wallet/common/bip39_vectors.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet::bip39 {
namespace {

TEST(Bip39Test, WordListIsTheEnglishList) {
  EXPECT_EQ(EnglishWord(0), "abandon");
  EXPECT_EQ(EnglishWord(2047), "zoo");
  EXPECT_EQ(EnglishWord(2048), "");
}

TEST(Bip39Test, PublishedVectors) {
  for (const auto& v : test::kVectors) {
    const auto entropy = HexStringToBytes(v.entropy);
    ASSERT_TRUE(entropy);
    const auto mnemonic = EntropyToMnemonic(*entropy);
    ASSERT_TRUE(mnemonic);
    EXPECT_EQ(mnemonic->view(), v.mnemonic);

    const auto decoded = MnemonicToEntropy(v.mnemonic);
    ASSERT_TRUE(decoded) << v.mnemonic;
    EXPECT_EQ(HexEncodeLower(*decoded), v.entropy);

    const auto seed = MnemonicToSeed(v.mnemonic, test::kPassphrase);
    ASSERT_TRUE(seed);
    EXPECT_EQ(HexEncodeLower(*seed), v.seed);
  }
}

TEST(Bip39Test, EntropySizes) {
  for (size_t size = 0; size <= 44; ++size) {
    const std::vector<uint8_t> entropy(size, 0x5a);
    const auto mnemonic = EntropyToMnemonic(entropy);
    const bool valid = size >= 16 && size <= 40 && size % 4 == 0;
    ASSERT_EQ(mnemonic.has_value(), valid) << size;
    if (!valid) continue;
    size_t words = 1;
    for (char c : mnemonic->view()) words += c == ' ';
    EXPECT_EQ(words, size * 3 / 4) << size;
    // 27- and 30-word phrases decode as well.
    const auto back = MnemonicToEntropy(mnemonic->view());
    ASSERT_TRUE(back) << size;
    EXPECT_EQ(std::vector<uint8_t>(back->begin(), back->end()), entropy);
  }
}

TEST(Bip39Test, RefusedPhrases) {
  const std::string valid(test::kVectors[0].mnemonic);
  const std::string invalid[] = {
      "",
      // A list word that breaks the checksum.
      "abandon abandon abandon abandon abandon abandon abandon abandon "
      "abandon abandon abandon abandon",
      // A word outside the list.
      "abandon abandon abandon abandon abandon abandon abandon abandon "
      "abandon abandon abandon zzzz",
      // Eleven words.
      "abandon abandon abandon abandon abandon abandon abandon abandon "
      "abandon abandon about",
      // Separators other than one space.
      "abandon  abandon abandon abandon abandon abandon abandon abandon "
      "abandon abandon abandon about",
      " " + valid,
      valid + " ",
      // Letter case matters.
      "Abandon abandon abandon abandon abandon abandon abandon abandon "
      "abandon abandon abandon about",
      // A NUL byte after a list word (within the longest word's length).
      valid.substr(0, valid.size() - 5) + std::string("about\0", 6),
      // A list word with a suffix.
      "abandon abandon abandon abandon abandon abandon abandon abandon "
      "abandon abandon abandon abouts",
  };
  for (const auto& phrase : invalid) {
    EXPECT_FALSE(MnemonicToEntropy(phrase)) << phrase;
  }
  EXPECT_TRUE(MnemonicToEntropy(valid));
}

// The checksum is every one of its bits: a phrase of any length that is
// wrong only in one checksum bit (the low bits of its last word) is refused.
TEST(Bip39Test, EachChecksumBitIsChecked) {
  for (size_t size = 16; size <= 40; size += 4) {
    std::vector<uint8_t> entropy(size);
    for (size_t i = 0; i < size; ++i) entropy[i] = static_cast<uint8_t>(i * 37 + size);
    const auto mnemonic = EntropyToMnemonic(entropy);
    ASSERT_TRUE(mnemonic);
    const std::string phrase(mnemonic->view());
    const size_t last_space = phrase.rfind(' ');
    const std::string last = phrase.substr(last_space + 1);
    size_t index = 0;
    while (index < kWordCount && EnglishWord(index) != last) ++index;
    ASSERT_LT(index, kWordCount);
    const size_t checksum_bits = size / 4;
    for (size_t bit = 0; bit < checksum_bits; ++bit) {
      const std::string flipped =
          phrase.substr(0, last_space + 1) + std::string(EnglishWord(index ^ (size_t{1} << bit)));
      EXPECT_FALSE(MnemonicToEntropy(flipped)) << size << " bytes, checksum bit " << bit;
    }
    EXPECT_TRUE(MnemonicToEntropy(phrase));
  }
}

// 13 and 14 words are no phrase length, whatever their last word: with the
// word-count test gone, about one in a hundred of these would pass a
// checksum of the leftover bits.
TEST(Bip39Test, LengthsBetweenTheStepsAreRefused) {
  const std::string twelve(test::kVectors[0].mnemonic);
  for (const std::string& prefix : {twelve, twelve + " zoo"}) {
    int decoded = 0;
    for (size_t index = 0; index < kWordCount; ++index) {
      decoded += MnemonicToEntropy(prefix + " " + std::string(EnglishWord(index))).has_value();
    }
    EXPECT_EQ(decoded, 0) << prefix;
  }
}

TEST(Bip39Test, EmptyPassphraseUsesTheBareSalt) {
  const auto seed = MnemonicToSeed(test::kVectors[0].mnemonic, "");
  ASSERT_TRUE(seed);
  EXPECT_EQ(HexEncodeLower(*seed),
            "5eb00bbddcf069084889a8ab9155568165f5c453ccb85e70811aaed6f6da5fc1"
            "9a5ac40b389cd370d086206dec8aa6c43daea6690f20ad3d8d48b2d2ce9e38e4");
}

// BIP-39 normalises the passphrase to NFKD: composed and decomposed forms,
// and compatibility forms such as full-width letters, give one seed.
TEST(Bip39Test, PassphraseIsNormalised) {
  const char* phrase = test::kVectors[0].mnemonic;
  const auto composed = MnemonicToSeed(phrase, "caf\xc3\xa9");      // U+00E9
  const auto decomposed = MnemonicToSeed(phrase, "cafe\xcc\x81");   // e + U+0301
  ASSERT_TRUE(composed && decomposed);
  EXPECT_EQ(*composed, *decomposed);
  const auto full_width = MnemonicToSeed(phrase, "\xef\xbc\xb4REZOR");  // U+FF34
  ASSERT_TRUE(full_width);
  EXPECT_EQ(HexEncodeLower(*full_width), test::kVectors[0].seed);
  // Text that is not UTF-8 gives no seed.
  EXPECT_FALSE(MnemonicToSeed(phrase, "\xff\xfe"));
}

}  // namespace
}  // namespace talvex_wallet::bip39
