#include "components/talvex_wallet/browser/internal/hd_key_ed25519.h"

#include <sodium.h>

#include <string>
#include <vector>

#include "base/logging.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

std::vector<std::string>* g_log = nullptr;
bool CaptureLog(logging::LogSeverity, const char*, int,
                const std::string& message) {
  if (g_log) g_log->push_back(message);
  return true;
}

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
    logging::SetLogMessageHandler(nullptr);
    g_log = nullptr;
  }
  bool Logged(std::string_view text) const {
    for (const auto& line : log_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> log_;
};

// SLIP-10 ed25519 test vectors: each row is one hardened step below the
// previous row (the public key without SLIP-10's leading zero byte).
struct Slip10Row {
  uint32_t index;  // Ignored for the master row.
  const char* path;
  const char* chain_code;
  const char* private_key;
  const char* public_key;
};

constexpr Slip10Row kVector1[] = {
    {0, "m", "90046a93de5380a72b5e45010748567d5ea02bbf6522f979e05c0d8d8ca9fffb",
     "2b4be7f19ee27bbf30c667b642d5f4aa69fd169872f8fc3059c08ebae2eb19e7",
     "a4b2856bfec510abab89753fac1ac0e1112364e7d250545963f135f2a33188ed"},
    {0, "m/0'", "8b59aa11380b624e81507a27fedda59fea6d0b779a778918a2fd3590e16e9c69",
     "68e0fe46dfb67e368c75379acec591dad19df3cde26e63b93a8e704f1dade7a3",
     "8c8a13df77a28f3445213a0f432fde644acaa215fc72dcdf300d5efaa85d350c"},
    {1, "m/0'/1'",
     "a320425f77d1b5c2505a6b1b27382b37368ee640e3557c315416801243552f14",
     "b1d0bad404bf35da785a64ca1ac54b2617211d2777696fbffaf208f746ae84f2",
     "1932a5270f335bed617d5b935c80aedb1a35bd9fc1e31acafd5372c30f5c1187"},
    {2, "m/0'/1'/2'",
     "2e69929e00b5ab250f49c3fb1c12f252de4fed2c1db88387094a0f8c4c9ccd6c",
     "92a5b23c0b8a99e37d07df3fb9966917f5d06e02ddbd909c7e184371463e9fc9",
     "ae98736566d30ed0e9d2f4486a64bc95740d89c7db33f52121f8ea8f76ff0fc1"},
    {2, "m/0'/1'/2'/2'",
     "8f6d87f93d750e0efccda017d662a1b31a266e4a6f5993b15f5c1f07f74dd5cc",
     "30d1dc7e5fc04c31219ab25a27ae00b50f6fd66622f6e9c913253d6511d1e662",
     "8abae2d66361c879b900d204ad2cc4984fa2aa344dd7ddc46007329ac76c429c"},
    {1000000000, "m/0'/1'/2'/2'/1000000000'",
     "68789923a0cac2cd5a29172a475fe9e0fb14cd6adb5ad98a3fa70333e7afa230",
     "8f94d394a8e8fd6b1bc2f3f49f5c47e385281d5c17e65324b0f62483e37e8793",
     "3c24da049451555d51a7014a37337aa4e12d41e485abccfa46b47dfb2af54b7a"},
};

constexpr Slip10Row kVector2[] = {
    {0, "m", "ef70a74db9c3a5af931b5fe73ed8e1a53464133654fd55e7a66f8570b8e33c3b",
     "171cb88b1b3c1db25add599712e36245d75bc65a1a5c9e18d76f9f2b1eab4012",
     "8fe9693f8fa62a4305a140b9764c5ee01e455963744fe18204b4fb948249308a"},
    {0, "m/0'", "0b78a3226f915c082bf118f83618a618ab6dec793752624cbeb622acb562862d",
     "1559eb2bbec5790b0c65d8693e4d0875b1747f4970ae8b650486ed7470845635",
     "86fab68dcb57aa196c77c5f264f215a112c22a912c10d123b0d03c3c28ef1037"},
    {2147483647, "m/0'/2147483647'",
     "138f0b2551bcafeca6ff2aa88ba8ed0ed8de070841f0c4ef0165df8181eaad7f",
     "ea4f5bfe8694d8bb74b7b59404632fd5968b774ed545e810de9c32a4fb4192f4",
     "5ba3b9ac6e90e83effcd25ac4e58a1365a9e35a3d3ae5eb07b9e4d90bcf7506d"},
};

void CheckTree(std::string_view seed_hex, std::span<const Slip10Row> rows) {
  auto key = HDKeyEd25519::GenerateFromSeed(Bytes(seed_hex));
  ASSERT_TRUE(key);
  auto master = HDKeyEd25519::GenerateFromSeed(Bytes(seed_hex));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].path);
    if (i > 0) {
      key = key->DeriveHardenedChild(rows[i].index);
      ASSERT_TRUE(key);
    }
    EXPECT_EQ(key->path(), rows[i].path);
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
  CheckTree("000102030405060708090a0b0c0d0e0f", kVector1);
  CheckTree(
      "fffcf9f6f3f0edeae7e4e1dedbd8d5d2cfccc9c6c3c0bdbab7b4b1aeaba8a5a29f9c99"
      "9693908d8a8784817e7b7875726f6c696663605d5a5754514e4b484542",
      kVector2);
}

// RFC 8032 section 7.1, tests 1 to 3.
struct Rfc8032Case {
  const char* secret;
  const char* public_key;
  const char* message;
  const char* signature;
};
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
    EXPECT_EQ(Hex(key->GetChainCode()), std::string(64, '0'));
    EXPECT_EQ(Hex(key->GetPublicKeyBytes()), c.public_key);
    const std::vector<uint8_t> message = Bytes(c.message);
    const std::vector<uint8_t> signature = key->Sign(message);
    EXPECT_EQ(Hex(signature), c.signature);
    EXPECT_EQ(key->Sign(message), signature);
    EXPECT_TRUE(
        HDKeyEd25519::Verify(key->GetPublicKeyBytes(), message, signature));
    std::vector<uint8_t> other = message;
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
  std::vector<uint8_t> pair;
  ASSERT_TRUE(DecodeBase58ToBytes(key->GetKeypairBase58().view(), &pair, 64));
  EXPECT_EQ(Hex(pair), std::string(kRfc8032[0].secret) + kRfc8032[0].public_key);

  auto child = key->DeriveHardenedChild(5);
  ASSERT_TRUE(child);
  EXPECT_EQ(child->path(), "/5'");
  // Only a master key derives along a path.
  EXPECT_FALSE(key->DeriveChildFromPath("m/0'"));
  EXPECT_TRUE(Logged("must derive only from master key"));

  EXPECT_FALSE(HDKeyEd25519::GenerateFromPrivateKey(std::vector<uint8_t>(31)));
  EXPECT_FALSE(HDKeyEd25519::GenerateFromPrivateKey(std::vector<uint8_t>(64)));

  auto master = HDKeyEd25519::GenerateFromSeed(Bytes("000102030405060708090a0b0c0d0e0f"));
  ASSERT_TRUE(master);
  EXPECT_FALSE(master->DeriveHardenedChild(0x80000000u));
  EXPECT_EQ(master->DeriveHardenedChild(0)->path(), "m/0'");
  EXPECT_EQ(master->DeriveChildFromPath("m")->path(), "m");
  EXPECT_EQ(master->DeriveChildFromPath("m/44'/501'")->path(), "m/44'/501'");
  for (const char* bad : {"m/44'/501", "n/44'", "m/", "m//0'", "m/x'", "m/'",
                          "m/2147483648'", "m/-1'", "m/+1'", "m0'", "",
                          "m/44'/"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(master->DeriveChildFromPath(bad));
  }
}

// Encodings, little-endian, whose y decompresses to a point although a
// stricter check (small order, non-canonical y) would refuse them.
TEST(Ed25519CurvePointTest, AcceptsEveryDecompressibleEncoding) {
  const char* kOnCurve[] = {
      // The identity, y = 1, with and without the sign bit.
      "0100000000000000000000000000000000000000000000000000000000000000",
      "0100000000000000000000000000000000000000000000000000000000000080",
      // y = -1, the point of order 2.
      "ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
      // y = 0: x^2 = -1 has a root modulo p (order 4 points).
      "0000000000000000000000000000000000000000000000000000000000000000",
      // y = p + 1, the non-canonical form of the identity.
      "eeffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
      // The base point.
      "5866666666666666666666666666666666666666666666666666666666666666",
  };
  for (const char* hex : kOnCurve) {
    SCOPED_TRACE(hex);
    const std::vector<uint8_t> bytes = Bytes(hex);
    EXPECT_TRUE(IsEd25519CurvePoint(std::span<const uint8_t, 32>(bytes.data(), 32)));
  }
  // y = 2 gives no x.
  std::vector<uint8_t> two = Bytes(
      "0200000000000000000000000000000000000000000000000000000000000000");
  EXPECT_FALSE(IsEd25519CurvePoint(std::span<const uint8_t, 32>(two.data(), 32)));
}

// Against libsodium where it is the same test: a point it accepts must be
// accepted here; an encoding refused here must be refused by it. Public keys
// are always points, and about half of all random encodings are.
TEST(Ed25519CurvePointTest, AgreesWithLibsodiumWhereItIsDefined) {
  ASSERT_GE(sodium_init(), 0);
  int on_curve = 0;
  for (int i = 0; i < 2000; ++i) {
    std::array<uint8_t, 32> bytes;
    randombytes_buf(bytes.data(), bytes.size());
    const bool ours = IsEd25519CurvePoint(bytes);
    const bool sodium = crypto_core_ed25519_is_valid_point(bytes.data()) == 1;
    if (sodium) EXPECT_TRUE(ours);
    on_curve += ours;
    std::array<uint8_t, 32> pk, sk_seed;
    std::array<uint8_t, 64> sk;
    randombytes_buf(sk_seed.data(), sk_seed.size());
    crypto_sign_seed_keypair(pk.data(), sk.data(), sk_seed.data());
    EXPECT_TRUE(IsEd25519CurvePoint(pk));
  }
  EXPECT_GT(on_curve, 850);
  EXPECT_LT(on_curve, 1150);
}

}  // namespace
}  // namespace talvex_wallet
