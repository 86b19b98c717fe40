/*
 * Checks the ed25519 key class against published SLIP-10 and RFC 8032 values, then its path rules,
 * encodings and refusals. The fixture routes log messages into a per-test list through a global
 * pointer, so a test can assert that a refusal was also logged. CheckTree reaches the same keys by
 * number and by path text, which ties the two ways of deriving together.
 */
#include "components/talvex_wallet/browser/internal/hd_key_ed25519.h"

#include <string>
#include <vector>

#include "base/logging.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/engine/key_bridge/slip10_ed25519_vectors.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// The log handler is a plain function and cannot carry the fixture, so it finds the current test's
// list here. Null between tests.
std::vector<std::string>* g_log = nullptr;
bool CaptureLog(logging::LogSeverity, const char*, int,
                const std::string& message) {
  if (g_log) g_log->push_back(message);
  // True tells the logging library that the message is handled, which keeps expected failures out
  // of the normal log output.
  return true;
}

// Malformed hex becomes an empty vector instead of stopping the test, so a typing error in a
// vector shows up later, as a refused key or a mismatch.
std::vector<uint8_t> Bytes(std::string_view hex) {
  return HexStringToBytes(hex).value_or(std::vector<uint8_t>());
}

std::string Hex(std::span<const uint8_t> bytes) {
  return HexEncodeLower(bytes);
}

class HDKeyEd25519Test : public testing::Test {
 protected:
  void SetUp() override {
    g_log = &log_;
    logging::SetLogMessageHandler(&CaptureLog);
  }
  void TearDown() override {
    // The handler goes first and the pointer second; `log_` dies with the fixture, so the pointer
    // must not outlive the test.
    logging::SetLogMessageHandler(nullptr);
    g_log = nullptr;
  }
  // Matches anywhere in a line and looks at all lines gathered since the test began or the list
  // was last cleared.
  bool Logged(std::string_view text) const {
    for (const auto& line : log_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> log_;
};

using slip10_vectors::kSeed1;
using slip10_vectors::kSeed2;
using slip10_vectors::kVector1;
using slip10_vectors::kVector2;
using slip10_vectors::Slip10Row;

// Walks the rows from parent to child, deriving one step by number for each, and compares every
// key with the one reached from the master by path text. Row 0 must be the master and each later
// row a child of the row before it.
void CheckTree(std::string_view seed_hex, std::span<const Slip10Row> rows) {
  auto key = HDKeyEd25519::GenerateFromSeed(Bytes(seed_hex));
  ASSERT_TRUE(key);
  // A second master is needed because `key` is replaced by its child at each step, and deriving by
  // path works from a master only.
  auto master = HDKeyEd25519::GenerateFromSeed(Bytes(seed_hex));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].path);
    if (i > 0) {
      key = key->DeriveHardenedChild(rows[i].index);
      ASSERT_TRUE(key);
    }
    EXPECT_EQ(key->path(), rows[i].path);
    // Each row lies one step below the last, so the row number is also the depth.
    EXPECT_EQ(key->depth(), i);
    EXPECT_EQ(Hex(key->GetChainCode()), rows[i].chain_code);
    EXPECT_EQ(Hex(key->GetPrivateKeyBytes()), rows[i].private_key);
    EXPECT_EQ(Hex(key->GetPublicKeyBytes()), rows[i].public_key);
    // The same key along the path text.
    auto along = master->DeriveChildFromPath(rows[i].path);
    ASSERT_TRUE(along);
    EXPECT_EQ(along->path(), rows[i].path);
    EXPECT_EQ(Hex(along->GetPrivateKeyBytes()), rows[i].private_key);
    EXPECT_EQ(Hex(along->GetChainCode()), rows[i].chain_code);
  }
}

TEST_F(HDKeyEd25519Test, Slip10Vectors) {
  CheckTree(kSeed1, kVector1);
  CheckTree(kSeed2, kVector2);
}

// RFC 8032 section 7.1, tests 1 to 3.
struct Rfc8032Case {
  const char* secret;
  const char* public_key;
  const char* message;
  const char* signature;
};
// The two literals of a signature join into 128 hex digits, or 64 bytes. The first case has an
// empty message, which must still sign and verify.
constexpr Rfc8032Case kRfc8032[] = {
    {"9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
     "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb88215"
     "90a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"},
    {"4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
     "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e4"
     "3e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00"},
    {"c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
     "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025",
     "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b53"
     "8d16f290ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a"},
};

TEST_F(HDKeyEd25519Test, Rfc8032Signatures) {
  for (const auto& c : kRfc8032) {
    SCOPED_TRACE(c.public_key);
    auto key = HDKeyEd25519::GenerateFromPrivateKey(Bytes(c.secret));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->path(), "");
    // A raw key's chain code is 32 zero bytes, so 64 zero digits.
    EXPECT_EQ(Hex(key->GetChainCode()), std::string(64, '0'));
    EXPECT_EQ(Hex(key->GetPublicKeyBytes()), c.public_key);
    const std::vector<uint8_t> message = Bytes(c.message);
    const std::vector<uint8_t> signature = key->Sign(message);
    EXPECT_EQ(Hex(signature), c.signature);
    // Ed25519 takes its nonce from the key and the message, not from a random source, so a second
    // signature must be identical.
    EXPECT_EQ(key->Sign(message), signature);
    EXPECT_TRUE(
        HDKeyEd25519::Verify(key->GetPublicKeyBytes(), message, signature));
    std::vector<uint8_t> other = message;
    // One added zero byte makes a different message. For the first case this sets an empty message
    // against a single 0x00.
    other.push_back(0);
    EXPECT_FALSE(
        HDKeyEd25519::Verify(key->GetPublicKeyBytes(), other, signature));
  }
}

TEST_F(HDKeyEd25519Test, EncodingsAndPaths) {
  auto key = HDKeyEd25519::GenerateFromPrivateKey(Bytes(kRfc8032[0].secret));
  ASSERT_TRUE(key);
  EXPECT_EQ(key->GetPublicKeyBase58(),
            EncodeBase58(Bytes(kRfc8032[0].public_key)));
  auto pair = DecodeBase58(key->GetKeypairBase58().view(), 64);
  ASSERT_TRUE(pair);
  EXPECT_EQ(Hex(*pair), std::string(kRfc8032[0].secret) + kRfc8032[0].public_key);

  auto child = key->DeriveHardenedChild(5);
  ASSERT_TRUE(child);
  // Deriving by number is open to a raw key, and the child's path simply grows from the empty
  // text.
  EXPECT_EQ(child->path(), "/5'");
  // Only a master key derives along a path.
  EXPECT_FALSE(key->DeriveChildFromPath("m/0'"));
  EXPECT_TRUE(Logged("must derive only from master key"));

  EXPECT_FALSE(HDKeyEd25519::GenerateFromPrivateKey(std::vector<uint8_t>(31)));
  // 64 bytes is the size of an exported pair, which is not accepted in place of the 32-byte
  // secret.
  EXPECT_FALSE(HDKeyEd25519::GenerateFromPrivateKey(std::vector<uint8_t>(64)));

  auto master = HDKeyEd25519::GenerateFromSeed(Bytes("000102030405060708090a0b0c0d0e0f"));
  ASSERT_TRUE(master);
  // The index is given without the hardened offset, so 2^31 is the first value out of range.
  EXPECT_FALSE(master->DeriveHardenedChild(0x80000000u));
  EXPECT_EQ(master->DeriveHardenedChild(0)->path(), "m/0'");
  EXPECT_EQ(master->DeriveChildFromPath("m")->path(), "m");
  EXPECT_EQ(master->DeriveChildFromPath("m/44'/501'")->path(), "m/44'/501'");
  // Each text breaks one rule: an unhardened step, a wrong root, an empty step, a step without
  // digits, a number of 2^31, a sign, or a missing slash. This is stricter than HDKey, which drops
  // empty pieces and takes "m/+5".
  for (const char* bad : {"m/44'/501", "n/44'", "m/", "m//0'", "m/x'", "m/'",
                          "m/2147483648'", "m/-1'", "m/+1'", "m0'", "",
                          "m/44'/"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(master->DeriveChildFromPath(bad));
  }
}

// The curve-point test itself is the key bridge's; this only checks the key
// class hands it through.
TEST(Ed25519CurvePointTest, PublicKeysArePointsAndYTwoIsNot) {
  auto key = HDKeyEd25519::GenerateFromPrivateKey(Bytes(kRfc8032[0].secret));
  ASSERT_TRUE(key);
  const std::vector<uint8_t> public_key = key->GetPublicKeyBytes();
  EXPECT_TRUE(IsEd25519CurvePoint(
      std::span<const uint8_t, 32>(public_key.data(), 32)));
  // The encoding is little-endian, so a first byte of 02 means y = 2, a value for which the curve
  // has no x.
  std::vector<uint8_t> two = Bytes(
      "0200000000000000000000000000000000000000000000000000000000000000");
  EXPECT_FALSE(
      IsEd25519CurvePoint(std::span<const uint8_t, 32>(two.data(), 32)));
}

}  // namespace
}  // namespace talvex_wallet
