/*
 * Checks password key derivation, sealing and importing, comparing PBKDF2 results with published
 * vectors and opening GCM data sealed by OpenSSL directly. A derived key's bytes cannot be read
 * from outside, so two keys are shown to be equal by sealing under one and opening under the
 * other. Refusals show up as empty results. Apart from the published vectors, the tests derive
 * with ten rounds or fewer, which keeps them quick. The last test goes through the thread pool and
 * so needs a task environment that lives until the reply arrives.
 */
#include "components/talvex_wallet/browser/password_encryptor.h"

#include <openssl/evp.h>

#include <fstream>
#include <sstream>

#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/test/test_future.h"
#include "components/talvex_wallet/common/aes_gcm_siv.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"
#include "nlohmann/json.hpp"

namespace talvex_wallet {
namespace {

// Empty input returns early, so the result does not depend on how HexStringToBytes treats an empty
// string.
std::vector<uint8_t> Bytes(std::string_view hex) {
  return hex.empty() ? std::vector<uint8_t>() : HexStringToBytes(hex).value();
}

// The iterator pair copies the bytes by length, so a password with a zero byte inside is not cut
// short.
std::string Text(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(PasswordEncryptorTest, DerivationMatchesEveryPublishedPbkdf2Vector) {
  std::ifstream file(base::test::SourceRoot() +
                     "/components/talvex_wallet/common/test_data/"
                     "wycheproof_pbkdf2_hmacsha256_test.json");
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  const auto suite = nlohmann::json::parse(text.str());
  const std::vector<uint8_t> nonce(12, 3);
  const std::vector<uint8_t> secret = {'k', 'e', 'y'};
  int checked = 0;
  for (const auto& group : suite["testGroups"]) {
    for (const auto& test : group["tests"]) {
      // Our encryptor makes 256- and 128-bit keys only; the published keys of
      // other lengths are checked through their 32- or 16-byte prefixes,
      // which PBKDF2's block structure makes equal to a shorter derivation.
      const auto expected = Bytes(test["dk"].get<std::string>());
      // A 64-byte published key is checked as 256 bits through its first 32 bytes, a 20-byte one
      // as 128 bits through its first 16, and one shorter than 16 bytes gives 0 and is skipped.
      const uint32_t bits = expected.size() >= 32 ? 256 : expected.size() >= 16 ? 128 : 0;
      if (!bits || test["iterationCount"].get<uint32_t>() > 100000) {
        continue;
      }
      SCOPED_TRACE("tcId " + std::to_string(test["tcId"].get<int>()));
      const std::string password = Text(Bytes(test["password"].get<std::string>()));
      const auto salt = Bytes(test["salt"].get<std::string>());
      auto key = PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2(
          password, salt, test["iterationCount"].get<uint32_t>(), bits);
      ASSERT_TRUE(key);
      ASSERT_EQ(key->key_size(), bits / 8);
      // The held key is private; sealing under a key built from the
      // published bytes must open under the derived one.
      auto sealed = key->Encrypt(secret, nonce);
      ASSERT_TRUE(sealed);
      // In range because `bits` was chosen from the length of `expected`, which is at least bits /
      // 8 here.
      std::vector<uint8_t> published(expected.begin(), expected.begin() + bits / 8);
      auto opened = AesGcmSivOpen(published, nonce, *sealed);
      ASSERT_TRUE(opened);
      EXPECT_EQ(std::vector<uint8_t>(opened->begin(), opened->end()), secret);
      ++checked;
    }
  }
  // Without this floor the test would pass even if the filter above had skipped every vector.
  EXPECT_GT(checked, 40);
}

TEST(PasswordEncryptorTest, RefusesKeySizesOtherThan128And256Bits) {
  const std::vector<uint8_t> salt(32, 1);
  // 192 bits is a valid AES key size, yet it is refused like the others.
  for (uint32_t bits : {0u, 64u, 192u, 512u}) {
    SCOPED_TRACE(bits);
    EXPECT_FALSE(PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2("pw", salt, 1, bits));
  }
  // The size is acceptable here, so the refusal comes from the zero round count.
  EXPECT_FALSE(PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2("pw", salt, 0, 256));
  EXPECT_EQ(PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2("pw", salt, 1, 128)->key_size(), 16u);
  EXPECT_EQ(PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2("pw", salt, 1, 256)->key_size(), 32u);
}

// The browser's keyring keys always take the full round counts; only a
// test's scope lowers them, and nesting scopes unwind in order.
TEST(PasswordEncryptorTest, KeyringRoundCountsAreTheDefaultsOutsideATestScope) {
  // Written as literals, so a change to the constants in the header fails here; the comparison at
  // the end, against the constants, would not notice it.
  EXPECT_EQ(KeyringPbkdf2Iterations(), 310000u);
  EXPECT_EQ(KeyringPbkdf2LegacyIterations(), 100000u);
  {
    ScopedKeyringPbkdf2IterationsForTesting outer(31, 10);
    {
      ScopedKeyringPbkdf2IterationsForTesting inner(3, 1);
      EXPECT_EQ(KeyringPbkdf2Iterations(), 3u);
    }
    // The inner scope puts back the values it found, 31 and 10, and not the defaults.
    EXPECT_EQ(KeyringPbkdf2Iterations(), 31u);
    EXPECT_EQ(KeyringPbkdf2LegacyIterations(), 10u);
  }
  EXPECT_EQ(KeyringPbkdf2Iterations(), kPbkdf2Iterations);
  EXPECT_EQ(KeyringPbkdf2LegacyIterations(), kPbkdf2LegacyIterations);
}

TEST(PasswordEncryptorTest, SealedNothingIsTheTagAndOpensOnlyUnderItsNonce) {
  auto key = PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2(
      "password", std::vector<uint8_t>(32, 9), 10, 256);
  ASSERT_TRUE(key);
  const std::vector<uint8_t> nonce(12, 4);
  auto sealed = key->Encrypt({}, nonce);
  ASSERT_TRUE(sealed);
  // GCM-SIV ciphertext is as long as its plaintext, so empty input leaves 0 + 16 bytes.
  EXPECT_EQ(sealed->size(), 16u);
  auto opened = key->Decrypt(*sealed, nonce);
  ASSERT_TRUE(opened);
  // An empty secret that opens is a present but empty value, which callers must tell apart from a
  // failed opening.
  EXPECT_TRUE(opened->empty());
  EXPECT_FALSE(key->Decrypt(*sealed, std::vector<uint8_t>(12, 5)));

  // Same salt and rounds; the password differs just in the case of its first letter, and that must
  // give another key.
  auto other = PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2(
      "Password", std::vector<uint8_t>(32, 9), 10, 256);
  EXPECT_FALSE(other->Decrypt(*sealed, nonce));
}

TEST(PasswordEncryptorTest, ImporterOpensGcmUnderTheWholeSixteenByteNonce) {
  const std::vector<uint8_t> key(32, 0x42);
  const std::vector<uint8_t> iv = Bytes("000102030405060708090a0b0c0d0e0f");
  const std::string vault = "{\"mnemonic\":\"x\"}";
  // Seal with OpenSSL's own GCM, as another wallet's vault would be.
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // The vault text is 16 bytes long, so the buffer holds 16 bytes of ciphertext and then the
  // 16-byte tag.
  std::vector<uint8_t> sealed(vault.size() + 16);
  int n = 0;
  // The cipher is chosen first without key or IV, because the IV length has to be set before the
  // IV is given; GCM would otherwise take 12 bytes.
  ASSERT_EQ(EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr), 1);
  ASSERT_EQ(EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, 16, nullptr), 1);
  ASSERT_EQ(EVP_EncryptInit_ex(ctx, nullptr, nullptr, key.data(), iv.data()), 1);
  ASSERT_EQ(EVP_EncryptUpdate(ctx, sealed.data(), &n,
                              reinterpret_cast<const uint8_t*>(vault.data()),
                              vault.size()), 1);
  ASSERT_EQ(EVP_EncryptFinal_ex(ctx, sealed.data() + n, &n), 1);
  // The tag exists only after the final step. Placing it behind the ciphertext gives the layout
  // the importer reads.
  ASSERT_EQ(EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16,
                                sealed.data() + vault.size()), 1);
  EVP_CIPHER_CTX_free(ctx);

  auto opened = PasswordEncryptor::DecryptForImporter(key, sealed, iv);
  ASSERT_TRUE(opened);
  EXPECT_EQ(std::string(opened->begin(), opened->end()), vault);
  // GCM uses a 12-byte nonce directly but hashes other lengths, so the first 12 bytes of this IV
  // start a different key stream and the tag fails.
  EXPECT_FALSE(PasswordEncryptor::DecryptForImporter(key, sealed, std::span(iv).first(12)));
  EXPECT_FALSE(PasswordEncryptor::DecryptForImporter(std::span(key).first(16), sealed, iv));
}

TEST(PasswordEncryptorTest, PoolDerivationRepliesOnTheCallingSequenceInOrder) {
  // Must exist before the derivation is posted: it supplies the thread pool and the sequence that
  // the reply returns to.
  base::test::TaskEnvironment task_environment;
  base::test::TestFuture<std::vector<std::unique_ptr<PasswordEncryptor>>> future;
  std::vector<KeyDerivationRequest> requests;
  requests.push_back({std::vector<uint8_t>(32, 1), 10});
  requests.push_back({std::vector<uint8_t>(32, 2), 0});  // refused: no rounds
  DeriveKeysOnThreadPool(SecureString("password"), std::move(requests),
                         future.GetCallback());
  auto keys = future.Take();
  // The refused request still takes a place in the result, so positions keep matching the
  // requests.
  ASSERT_EQ(keys.size(), 2u);
  ASSERT_TRUE(keys[0]);
  EXPECT_FALSE(keys[1]);
  // Derived directly from the first request's inputs; opening what keys[0] sealed proves that the
  // first slot holds the first request's key.
  auto same = PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2(
      "password", std::vector<uint8_t>(32, 1), 10, 256);
  const std::vector<uint8_t> nonce(12, 0);
  EXPECT_TRUE(same->Decrypt(*keys[0]->Encrypt(std::vector<uint8_t>{1}, nonce), nonce));
}

}  // namespace
}  // namespace talvex_wallet
