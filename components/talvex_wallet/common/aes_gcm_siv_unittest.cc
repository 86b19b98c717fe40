/*
 * Checks sealing, opening and the POLYVAL hash against the RFC 8452 vectors, the Wycheproof JSON
 * suite and hand-made bad inputs. Hex text becomes bytes through one helper, and opened plaintext
 * is copied to an ordinary vector before it is compared. Valid cases run in both directions, so an
 * error that sealing and opening share still shows against the published bytes. The Wycheproof
 * test reads its file from the source tree at run time and fails at once when it is missing.
 */
#include "components/talvex_wallet/common/aes_gcm_siv.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/test/test_data_util.h"
#include "components/talvex_wallet/common/aes_gcm_siv_rfc8452_vectors.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "nlohmann/json.hpp"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// Empty hex is a legitimate value here (no additional data, no plaintext) and returns before the
// parser sees it. Malformed hex records a non-fatal failure and yields empty bytes, so the calling
// test runs on.
std::vector<uint8_t> Bytes(std::string_view hex) {
  if (hex.empty()) {
    return {};
  }
  auto bytes = HexStringToBytes(hex);
  EXPECT_TRUE(bytes) << hex;
  return bytes.value_or(std::vector<uint8_t>());
}

std::vector<uint8_t> Plain(const SecureByteVector& bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(AesGcmSivTest, PolyvalOfTheWorkedExample) {
  // RFC 8452 appendix A.
  const auto h = Bytes("25629347589242761d31f826ba4b757b");
  const auto blocks = Bytes(
      "4f4f95668c83dfb6401762bb2d01a262d1a24ddd2721d006bbe45f20d3c9f362");
  auto result = Polyval(std::span<const uint8_t, 16>(h.data(), 16), blocks);
  ASSERT_TRUE(result);
  EXPECT_EQ(HexEncodeLower(*result), "f7a3b47b846119fae5b7866cf5e5b77e");
  // 17 bytes are one whole block plus one byte: Polyval refuses them instead of padding, since
  // padding is left to its caller.
  EXPECT_FALSE(Polyval(std::span<const uint8_t, 16>(h.data(), 16),
                       std::span(blocks).first(17)));
}

TEST(AesGcmSivTest, SealsAndOpensEveryAppendixCVector) {
  for (const auto& v : kRfc8452Vectors) {
    SCOPED_TRACE(std::string(v.key) + " " + v.nonce + " " + v.plaintext);
    const auto key = Bytes(v.key);
    const auto nonce = Bytes(v.nonce);
    const auto aad = Bytes(v.aad);
    const auto plaintext = Bytes(v.plaintext);
    auto sealed = AesGcmSivSeal(key, nonce, plaintext, aad);
    ASSERT_TRUE(sealed);
    // An exact comparison works because sealing draws no randomness: the same key, nonce,
    // plaintext and additional data give the same bytes.
    EXPECT_EQ(HexEncodeLower(*sealed), v.sealed);
    auto opened = AesGcmSivOpen(key, nonce, *sealed, aad);
    ASSERT_TRUE(opened);
    EXPECT_EQ(Plain(*opened), plaintext);
  }
}

TEST(AesGcmSivTest, EveryWycheproofCaseGivesItsResult) {
  std::ifstream file(base::test::SourceRoot() +
                     "/components/talvex_wallet/common/test_data/"
                     "wycheproof_aes_gcm_siv_test.json");
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  const auto suite = nlohmann::json::parse(text.str());
  int cases = 0;
  for (const auto& group : suite["testGroups"]) {
    for (const auto& test : group["tests"]) {
      ++cases;
      SCOPED_TRACE("tcId " + std::to_string(test["tcId"].get<int>()) + " " +
                   test["comment"].get<std::string>());
      const auto key = Bytes(test["key"].get<std::string>());
      const auto nonce = Bytes(test["iv"].get<std::string>());
      const auto aad = Bytes(test["aad"].get<std::string>());
      const auto msg = Bytes(test["msg"].get<std::string>());
      auto sealed = Bytes(test["ct"].get<std::string>());
      const auto tag = Bytes(test["tag"].get<std::string>());
      // The suite keeps ciphertext and tag apart, while AesGcmSivOpen expects the tag as the last
      // 16 bytes.
      sealed.insert(sealed.end(), tag.begin(), tag.end());
      auto opened = AesGcmSivOpen(key, nonce, sealed, aad);
      // Invalid cases are already counted above, and stop here because there is no plaintext to
      // compare or seal again.
      if (test["result"] == "invalid") {
        EXPECT_FALSE(opened);
        continue;
      }
      ASSERT_TRUE(opened);
      EXPECT_EQ(Plain(*opened), msg);
      auto resealed = AesGcmSivSeal(key, nonce, msg, aad);
      ASSERT_TRUE(resealed);
      EXPECT_EQ(*resealed, sealed);
    }
  }
  // Catches groups or cases the loops failed to visit, which would otherwise pass silently.
  EXPECT_EQ(cases, suite["numberOfTests"].get<int>());
}

TEST(AesGcmSivTest, RefusesWrongSizesAndShortOrAlteredInput) {
  const std::vector<uint8_t> key(32, 7);
  const std::vector<uint8_t> nonce(12, 1);
  const std::vector<uint8_t> plaintext = {'s', 'e', 'e', 'd'};
  auto sealed = AesGcmSivSeal(key, nonce, plaintext);
  ASSERT_TRUE(sealed);
  ASSERT_EQ(sealed->size(), plaintext.size() + kAesGcmSivTagSize);

  // Each row departs from the valid call in one argument, so a refusal can be traced to that
  // argument.
  struct Case {
    const char* name;
    std::vector<uint8_t> key;
    std::vector<uint8_t> nonce;
    std::vector<uint8_t> sealed;
  };
  std::vector<uint8_t> flipped = *sealed;
  // Turns the decrypted 's' (0x73) into 'r' (0x72); only the recomputed tag reveals the change.
  flipped[0] ^= 1;
  const Case cases[] = {
      {"24-byte key", std::vector<uint8_t>(24, 7), nonce, *sealed},
      {"empty key", {}, nonce, *sealed},
      {"16-byte nonce", key, std::vector<uint8_t>(16, 1), *sealed},
      {"other nonce", key, std::vector<uint8_t>(12, 2), *sealed},
      {"shorter than a tag", key, nonce, std::vector<uint8_t>(15, 0)},
      {"flipped ciphertext bit", key, nonce, flipped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(AesGcmSivOpen(c.key, c.nonce, c.sealed));
  }
  // 24 bytes is a valid AES key length, but this mode takes only 16 or 32.
  EXPECT_FALSE(AesGcmSivSeal(std::vector<uint8_t>(24, 7), nonce, plaintext));
  EXPECT_FALSE(AesGcmSivSeal(key, std::vector<uint8_t>(8, 1), plaintext));

  // Sealing nothing gives the tag alone, which opens to a present, empty
  // plaintext.
  auto empty = AesGcmSivSeal(key, nonce, {});
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->size(), kAesGcmSivTagSize);
  auto opened = AesGcmSivOpen(key, nonce, *empty);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(opened->empty());
}

}  // namespace
}  // namespace talvex_wallet
