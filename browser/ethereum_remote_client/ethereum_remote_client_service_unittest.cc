/*
 * Checks HkdfSha256 against known vectors, then the seed service on in-memory preferences. The
 * seed tests damage the stored text directly, ask for a seed again and read the preferences back
 * to see what was kept or replaced. The service has a null context, so the extension registry and
 * extension preferences play no part.
 */
#include "browser/ethereum_remote_client/ethereum_remote_client_service.h"

#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace {

std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(base::HexStringToBytes(hex, &bytes)) << hex;
  return bytes;
}

// RFC 5869 appendix A, test cases 1 to 3 (SHA-256).
TEST(HkdfSha256Test, MatchesTheRfcVectors) {
  const struct {
    const char* ikm;
    const char* salt;
    const char* info;
    // SHA-256 yields 32 bytes a block, so 42 bytes take two blocks and 82 take three, the last one
    // cut short both times.
    size_t length;
    const char* okm;
  } cases[] = {
      {"0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "000102030405060708090a0b0c",
       "f0f1f2f3f4f5f6f7f8f9", 42,
       "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b"
       "2c2d2e2f303132333435363738393a3b3c3d3e3f404142434445464748494a4b4c4d4e4f",
       "606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f808182838485868788898a8b"
       "8c8d8e8f909192939495969798999a9b9c9d9e9fa0a1a2a3a4a5a6a7a8a9aaabacadaeaf",
       "b0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadb"
       "dcdddedfe0e1e2e3e4e5e6e7e8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff",
       82,
       "b11e398dc80327a1c8e7f78c596a49344f012eda2d4efad8a050cc4c19afa97c59045a99cac7827271cb41c6"
       "5e590e09da3275600c2f09b8367793a9aca3db71cc30c58179ec3e87c14c01d5c1f3434f1d87"},
      {"0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "", "", 42,
       "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8"},
  };
  // The third case has neither salt nor info, which covers the branches that leave those parts
  // unset.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.okm);
    talvex_wallet::SecureByteVector okm =
        HkdfSha256(Hex(c.ikm), Hex(c.salt), Hex(c.info), c.length);
    EXPECT_EQ(Hex(c.okm), std::vector<uint8_t>(okm.begin(), okm.end()));
  }
}

class LegacyWalletSeedTest : public testing::Test {
 protected:
  // All four preferences are registered here; without the first two the loader returns false and
  // every seed would come back empty.
  LegacyWalletSeedTest() {
    prefs_.registry()->RegisterStringPref(kLegacyWalletNoncePref, "");
    prefs_.registry()->RegisterStringPref(kLegacyWalletEncryptedSeedPref, "");
    prefs_.registry()->RegisterStringPref(kLegacyWalletUnreadableNoncePref, "");
    prefs_.registry()->RegisterStringPref(kLegacyWalletUnreadableSeedPref, "");
  }

  // The key is one byte repeated 32 times, so Seed(1) and Seed(2) ask with different keys. An
  // empty result means the service failed.
  std::vector<uint8_t> Seed(uint8_t key_byte) {
    std::vector<uint8_t> key(32, key_byte);
    talvex_wallet::SecureByteVector seed = service_.GetLegacyWalletSeed(key);
    return std::vector<uint8_t>(seed.begin(), seed.end());
  }

  TestingPrefServiceSimple prefs_;
  // Declared after `prefs_`, whose address it keeps, so it is destroyed first.
  EthereumRemoteClientService service_{&prefs_, nullptr};
};

TEST_F(LegacyWalletSeedTest, OneRootSeedAnswersTheSameDerivedSeedForItsKeyOnly) {
  const std::vector<uint8_t> first = Seed(1);
  ASSERT_EQ(32u, first.size());
  // A 12-byte nonce is 16 base64 characters; the 32-byte seed with its 16-byte tag is 48 bytes, or
  // 64 characters.
  EXPECT_EQ(16u, prefs_.GetString(kLegacyWalletNoncePref).size());
  EXPECT_EQ(64u, prefs_.GetString(kLegacyWalletEncryptedSeedPref).size());
  // The second request opens the stored pair; a newly made root seed would give another result.
  EXPECT_EQ(first, Seed(1));
  // The derived seed is not the root seed.
  talvex_wallet::SecureByteVector root;
  ASSERT_TRUE(service_.LoadOrCreateLegacyWalletRootSeed(std::vector<uint8_t>(32, 1), &root));
  EXPECT_NE(first, std::vector<uint8_t>(root.begin(), root.end()));

  const std::string sealed = prefs_.GetString(kLegacyWalletEncryptedSeedPref);
  // Another key cannot open the pair, and the sealed text must survive the attempt.
  EXPECT_TRUE(Seed(2).empty());
  EXPECT_EQ(sealed, prefs_.GetString(kLegacyWalletEncryptedSeedPref));

  // An incomplete pair counts as none: a new root seed.
  prefs_.SetString(kLegacyWalletEncryptedSeedPref, "");
  EXPECT_NE(first, Seed(1));
  // Nothing is kept aside, because an empty half is never decoded and so never found unreadable.
  EXPECT_EQ("", prefs_.GetString(kLegacyWalletUnreadableSeedPref));
}

// A damaged pair used to be replaced silently, losing every seed derived
// from it; it is kept aside now (once) before a new one is made.
TEST_F(LegacyWalletSeedTest, AnUnreadablePairIsKeptAsideNotLost) {
  ASSERT_EQ(32u, Seed(1).size());
  const std::string nonce = prefs_.GetString(kLegacyWalletNoncePref);
  prefs_.SetString(kLegacyWalletEncryptedSeedPref, "not base64!");
  // The request still succeeds: the damaged pair is moved aside and a new root seed answers.
  ASSERT_EQ(32u, Seed(1).size());
  EXPECT_EQ("not base64!", prefs_.GetString(kLegacyWalletUnreadableSeedPref));
  // The nonce was readable, yet it is kept too, since the two belong together.
  EXPECT_EQ(nonce, prefs_.GetString(kLegacyWalletUnreadableNoncePref));
  // A second damage does not overwrite what was kept.
  prefs_.SetString(kLegacyWalletNoncePref, "AAAA AAAA");
  ASSERT_EQ(32u, Seed(1).size());
  EXPECT_EQ("not base64!", prefs_.GetString(kLegacyWalletUnreadableSeedPref));
}

}  // namespace
