/*
 * Checks phrase generation, decoding and seed derivation against known vectors, refused sizes and
 * malformed phrases. The fixture diverts log output into a vector for the length of a test, so the
 * tests can assert both how many lines a failure writes and that no word of a phrase appears in
 * them.
 */
#include "components/talvex_wallet/browser/mnemonic_utils.h"

#include <string>
#include <vector>

#include "base/logging.h"
#include "components/talvex_wallet/common/bip39.h"
#include "components/talvex_wallet/common/bip39_vectors.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// The log handler is a plain function pointer and cannot carry the fixture, so it reaches the
// running test's vector through this global. It is null outside a test.
std::vector<std::string>* g_log = nullptr;
bool CaptureLog(logging::LogSeverity, const char*, int,
                const std::string& message) {
  if (g_log) g_log->push_back(message);
  // True tells the logging library that the message was handled, so it is not printed as well.
  return true;
}

class MnemonicUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    g_log = &log_;
    logging::SetLogMessageHandler(&CaptureLog);
  }
  void TearDown() override {
    // The handler is removed before the pointer is cleared and before log_ is destroyed, so no
    // message can reach a dead vector.
    logging::SetLogMessageHandler(nullptr);
    g_log = nullptr;
  }
  std::vector<std::string> log_;
};

size_t WordCount(std::string_view phrase) {
  // Counts single spaces plus one, so an empty phrase would also count as one word.
  size_t words = 1;
  for (char c : phrase) words += c == ' ';
  return words;
}

TEST_F(MnemonicUtilsTest, GenerateMnemonicSizes) {
  EXPECT_EQ(WordCount(GenerateMnemonic(16).view()), 12u);
  EXPECT_EQ(WordCount(GenerateMnemonic(32).view()), 24u);
  EXPECT_TRUE(IsValidMnemonic(GenerateMnemonic(24).view()));
  for (size_t bad : {15u, 17u, 36u, 0u}) {
    // Cleared for each size, so the count below covers one call: generation stops at the size
    // check and logs a single line.
    log_.clear();
    EXPECT_TRUE(GenerateMnemonic(bad).empty()) << bad;
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0],
              "IsValidEntropySize: Entropy should be 16, 20, 24, 28, 32 bytes");
  }
  // Two phrases over 128 random bits each; a chance match is too unlikely to make this flaky.
  EXPECT_FALSE(ConstantTimeEquals(GenerateMnemonic(16), GenerateMnemonic(16)));
}

TEST_F(MnemonicUtilsTest, PublishedVectors) {
  for (const auto& v : bip39::test::kVectors) {
    const auto entropy = HexStringToBytes(v.entropy);
    ASSERT_TRUE(entropy);
    EXPECT_EQ(GenerateMnemonicInternal(*entropy).view(), v.mnemonic);
    const auto back = MnemonicToEntropy(v.mnemonic);
    ASSERT_TRUE(back);
    EXPECT_EQ(HexEncodeLower(*back), v.entropy);
    const auto seed = MnemonicToSeed(v.mnemonic, bip39::test::kPassphrase);
    ASSERT_TRUE(seed);
    EXPECT_EQ(HexEncodeLower(*seed), v.seed);
  }
}

TEST_F(MnemonicUtilsTest, InvalidPhrasesAreRefusedWithoutLoggingThem) {
  // Each word here is on the list, so the checksum alone makes the phrase invalid; the next phrase
  // fails on a word that is not listed.
  const std::string bad_checksum =
      "abandon abandon abandon abandon abandon abandon abandon abandon "
      "abandon abandon abandon abandon";
  const std::string bad_word =
      "abandon abandon abandon abandon abandon abandon abandon abandon "
      "abandon abandon abandon secretword";
  for (const auto& phrase : {bad_checksum, bad_word}) {
    log_.clear();
    EXPECT_FALSE(IsValidMnemonic(phrase));
    EXPECT_FALSE(MnemonicToSeed(phrase, ""));
    EXPECT_FALSE(MnemonicToEntropy(phrase));
    ASSERT_FALSE(log_.empty());
    for (const auto& line : log_) {
      EXPECT_EQ(line.find("abandon"), std::string::npos) << line;
      EXPECT_EQ(line.find("secretword"), std::string::npos) << line;
    }
  }
}

TEST_F(MnemonicUtilsTest, LongPhrasesGiveSeedsButNoEntropy) {
  for (size_t size : {36u, 40u}) {
    const std::vector<uint8_t> entropy(size, 0x33);
    // The encoder of the core accepts these sizes; the wallet's does not.
    EXPECT_TRUE(GenerateMnemonicInternal(entropy).empty());
  }
  for (size_t size : {36u, 40u}) {
    const auto long_phrase =
        bip39::EntropyToMnemonic(std::vector<uint8_t>(size, 0x33));
    ASSERT_TRUE(long_phrase);
    const std::string phrase(long_phrase->view());
    // Every 4 bytes give 3 words: 36 bytes make 27 words and 40 make 30.
    EXPECT_EQ(WordCount(phrase), size * 3 / 4);
    EXPECT_TRUE(IsValidMnemonic(phrase));
    EXPECT_TRUE(MnemonicToSeed(phrase, ""));
    // The refused encodings above have already logged, so the vector is emptied to count only the
    // line from MnemonicToEntropy.
    log_.clear();
    EXPECT_FALSE(MnemonicToEntropy(phrase));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0], "MnemonicToEntropy: bip39_mnemonic_to_bytes failed");
  }
}

}  // namespace
}  // namespace talvex_wallet
