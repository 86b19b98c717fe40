/*
 * Holds the bridge's derivation, path parsing, signing and curve test to known values and to one
 * another. Small hex helpers turn vector texts into bytes and results back into text, so that
 * mismatches print readably. CheckTree reaches each vector row by two routes, single steps and the
 * path text, and expects the same key from both. Further tests probe the limits: the largest
 * index, depth 255, malformed paths and wrong lengths. The curve test is checked on fixed
 * encodings first and then on random ones beside libsodium.
 */
#include "components/talvex_wallet/engine/key_bridge/ed25519_bridge.h"

#include <sodium.h>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/talvex_wallet/engine/key_bridge/slip10_ed25519_vectors.h"
#include "gtest/gtest.h"

namespace talvex_wallet::key_bridge {
namespace {

// Takes two hex digits per byte. With no end pointer passed, sodium_hex2bin also fails on
// characters it could not parse; that is recorded as a test failure without stopping the test.
std::vector<uint8_t> Bytes(std::string_view hex) {
  std::vector<uint8_t> out(hex.size() / 2);
  size_t size = 0;
  EXPECT_EQ(sodium_hex2bin(out.data(), out.size(), hex.data(), hex.size(),
                           nullptr, &size, nullptr),
            0);
  out.resize(size);
  return out;
}

std::string Hex(std::span<const uint8_t> bytes) {
  // sodium_bin2hex writes a closing NUL too: 32 bytes need 65 characters, and pop_back leaves 64.
  std::string out(bytes.size() * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes.data(), bytes.size());
  out.pop_back();
  return out;
}

using slip10_vectors::Slip10Row;

// Row 0 is the master key and row i the child of row i - 1, so the rows must stand in path order.
// Their indices leave the hardened offset out. A failed ASSERT returns from this helper only, and
// the calling test goes on.
void CheckTree(std::string_view seed_hex, std::span<const Slip10Row> rows) {
  const Ed25519KeyResultPtr master = Ed25519KeyFromSeed(Bytes(seed_hex));
  ASSERT_TRUE(master->ok());
  EXPECT_EQ(master->error_message(), "");
  // Derived a second time because results cannot be copied: `key` is replaced on each pass, while
  // `master` stays as the start for the path texts.
  Ed25519KeyResultPtr key = Ed25519KeyFromSeed(Bytes(seed_hex));
  std::string path = "m";
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].path);
    if (i > 0) {
      key = Ed25519KeyDeriveHardenedChild(key->key(), rows[i].index);
      ASSERT_TRUE(key->ok()) << key->error_message();
      EXPECT_EQ(key->key().child_index().kind, ChildKind::kHardened);
      EXPECT_EQ(key->key().child_index().number, rows[i].index);
    }
    // One step per row makes the depth equal to the row number.
    EXPECT_EQ(key->key().depth(), i);
    EXPECT_EQ(Hex(key->key().chain_code()), rows[i].chain_code);
    EXPECT_EQ(Hex(key->key().secret_key()), rows[i].private_key);
    EXPECT_EQ(Hex(key->key().public_key()), rows[i].public_key);
    // The same key along the path text.
    const Ed25519KeyResultPtr along =
        Ed25519KeyDerivePath(master->key(), rows[i].path);
    ASSERT_TRUE(along->ok()) << along->error_message();
    EXPECT_EQ(Hex(along->key().secret_key()), rows[i].private_key);
    EXPECT_EQ(Hex(along->key().chain_code()), rows[i].chain_code);
    EXPECT_EQ(along->key().depth(), i);
  }
}

TEST(Ed25519BridgeTest, Slip10Vectors) {
  CheckTree(slip10_vectors::kSeed1, slip10_vectors::kVector1);
  CheckTree(slip10_vectors::kSeed2, slip10_vectors::kVector2);
}

TEST(Ed25519BridgeTest, HardenedIndexAtTheLimit) {
  const Ed25519KeyResultPtr master =
      Ed25519KeyFromSeed(Bytes(slip10_vectors::kSeed1));
  // 2^31 - 1 is the last index accepted; with the offset added it becomes 0xffffffff, the largest
  // 32-bit value.
  const Ed25519KeyResultPtr last =
      Ed25519KeyDeriveHardenedChild(master->key(), 0x7fffffffu);
  EXPECT_TRUE(last->ok());
  EXPECT_EQ(last->error_message(), "");
  // One more is the offset itself, printed in decimal in the message as 2147483648.
  const Ed25519KeyResultPtr over =
      Ed25519KeyDeriveHardenedChild(master->key(), 0x80000000u);
  ASSERT_FALSE(over->ok());
  EXPECT_EQ(over->error_kind(), BridgeErrorKind::kIndexOutOfRange);
  EXPECT_EQ(over->error_message(), "Error: number too large: 2147483648");
}

TEST(Ed25519BridgeTest, KeyTreesEndAtDepth255) {
  Ed25519KeyResultPtr key = Ed25519KeyFromSeed(Bytes(slip10_vectors::kSeed1));
  // The master has depth 0, so 255 steps reach the largest depth a uint8_t can hold.
  for (int depth = 1; depth <= 255; ++depth) {
    key = Ed25519KeyDeriveHardenedChild(key->key(), 1);
    ASSERT_TRUE(key->ok()) << depth;
  }
  EXPECT_EQ(key->key().depth(), 255);
  const Ed25519KeyResultPtr deeper =
      Ed25519KeyDeriveHardenedChild(key->key(), 1);
  EXPECT_EQ(deeper->error_kind(), BridgeErrorKind::kDerivation);
  // The path form meets the same end instead of wrapping the depth to 0.
  EXPECT_EQ(Ed25519KeyDerivePath(key->key(), "m/1'")->error_kind(),
            BridgeErrorKind::kDerivation);
}

TEST(Ed25519BridgeTest, PathsMatchSteps) {
  const Ed25519KeyResultPtr master =
      Ed25519KeyFromSeed(Bytes(slip10_vectors::kSeed2));
  Ed25519KeyResultPtr stepped = Ed25519KeyFromSeed(Bytes(slip10_vectors::kSeed2));
  // The same four indices as in the path text below, so both routes must end at one key.
  for (uint32_t index : {44u, 501u, 7u, 0u}) {
    stepped = Ed25519KeyDeriveHardenedChild(stepped->key(), index);
  }
  const Ed25519KeyResultPtr along =
      Ed25519KeyDerivePath(master->key(), "m/44'/501'/7'/0'");
  ASSERT_TRUE(along->ok());
  EXPECT_EQ(Hex(along->key().secret_key()), Hex(stepped->key().secret_key()));
  EXPECT_EQ(Hex(along->key().chain_code()), Hex(stepped->key().chain_code()));

  // "m" alone is a copy of the given key, below the master too.
  const Ed25519KeyResultPtr copy = Ed25519KeyDerivePath(along->key(), "m");
  ASSERT_TRUE(copy->ok());
  EXPECT_EQ(Hex(copy->key().secret_key()), Hex(along->key().secret_key()));
  // Four steps led here and the copy keeps that depth: "m" stands for the given key, not for the
  // root of its tree.
  EXPECT_EQ(copy->key().depth(), 4);

  // The first two paths parse but lack a mark, which is a derivation error; the others fail in the
  // parser. 2147483648 trips its range test and the 20-digit number overflows 64 bits, yet both
  // count as path text errors, not as kIndexOutOfRange, which belongs to the single-step call.
  struct Case {
    const char* path;
    BridgeErrorKind kind;
  } const kCases[] = {
      {"m/44'/501", BridgeErrorKind::kDerivation},
      {"m/0", BridgeErrorKind::kDerivation},
      {"", BridgeErrorKind::kPathText},
      {"n/44'", BridgeErrorKind::kPathText},
      {"M/44'", BridgeErrorKind::kPathText},
      {"m/", BridgeErrorKind::kPathText},
      {"m//0'", BridgeErrorKind::kPathText},
      {"m/x'", BridgeErrorKind::kPathText},
      {"m/'", BridgeErrorKind::kPathText},
      {"m/-1'", BridgeErrorKind::kPathText},
      {"m/+1'", BridgeErrorKind::kPathText},
      {"m/1''", BridgeErrorKind::kPathText},
      {"m/ 1'", BridgeErrorKind::kPathText},
      {"m0'", BridgeErrorKind::kPathText},
      {"m/44'/", BridgeErrorKind::kPathText},
      {"m/2147483648'", BridgeErrorKind::kPathText},
      {"m/99999999999999999999'", BridgeErrorKind::kPathText},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    const Ed25519KeyResultPtr result =
        Ed25519KeyDerivePath(master->key(), c.path);
    ASSERT_FALSE(result->ok());
    EXPECT_EQ(result->error_kind(), c.kind);
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(result->error_message().rfind("Error: ", 0), 0u);
  }
  // The message names the component without the mark, 501, and not the valid 44 before it.
  EXPECT_EQ(Ed25519KeyDerivePath(master->key(), "m/44'/501")->error_message(),
            "Error: expected hardened child index: 501");
}

TEST(Ed25519BridgeTest, PrivateKeysAndSignatures) {
  // RFC 8032 section 7.1, test 2.
  constexpr char kSecret[] =
      "4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb";
  constexpr char kPublic[] =
      "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c";
  constexpr char kSignature[] =
      "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e4"
      "3e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00";
  const Ed25519KeyResultPtr key = Ed25519KeyFromPrivateKey(Bytes(kSecret));
  ASSERT_TRUE(key->ok());
  EXPECT_EQ(Hex(key->key().public_key()), kPublic);
  // 64 hex zeros are the 32 zero bytes that stand in for a chain code, which a bare secret does
  // not have.
  EXPECT_EQ(Hex(key->key().chain_code()), std::string(64, '0'));
  EXPECT_EQ(key->key().depth(), 0);
  EXPECT_EQ(key->key().child_index().kind, ChildKind::kNormal);
  EXPECT_EQ(key->key().child_index().number, 0u);

  const std::vector<uint8_t> message = {0x72};
  const Ed25519SignatureResultPtr signature =
      Ed25519KeySign(key->key(), message);
  ASSERT_TRUE(signature->ok());
  EXPECT_EQ(signature->error_message(), "");
  EXPECT_EQ(Hex(signature->signature()), kSignature);
  // RFC 8032 takes its nonce from the key and the message instead of a random source, so signing
  // again must give the same bytes.
  EXPECT_EQ(Ed25519KeySign(key->key(), message)->signature(),
            signature->signature());
  EXPECT_TRUE(Ed25519SignatureIsValid(key->key().public_key(), message,
                                      signature->signature()));
  // 0x73 differs from the signed 0x72 in a single bit.
  EXPECT_FALSE(Ed25519SignatureIsValid(key->key().public_key(),
                                       std::vector<uint8_t>{0x73},
                                       signature->signature()));
  const auto public_key = key->key().public_key();
  // One byte short: the length test answers false before libsodium reads the key.
  EXPECT_FALSE(Ed25519SignatureIsValid(std::span(public_key).first(31),
                                       message, signature->signature()));

  // Empty, one byte either side of 32, and 64, the size of libsodium's own secret key form, which
  // is not accepted here.
  for (size_t size : {0u, 31u, 33u, 64u}) {
    SCOPED_TRACE(size);
    const Ed25519KeyResultPtr bad =
        Ed25519KeyFromPrivateKey(std::vector<uint8_t>(size, 1));
    ASSERT_FALSE(bad->ok());
    EXPECT_EQ(bad->error_kind(), BridgeErrorKind::kEd25519);
    EXPECT_NE(bad->error_message().find("SecretKey"), std::string::npos);
    EXPECT_NE(bad->error_message().find("32"), std::string::npos);
  }
}

// Encodings, little-endian, whose y decompresses to a point although a
// stricter check (small order, non-canonical y) would refuse them.
TEST(BytesAreOnEd25519CurveTest, AcceptsEveryDecompressibleEncoding) {
  // The first byte is the lowest, and the top bit of the last byte is the sign of x, not part of
  // y. With p = 2^255 - 19, whose encoding starts with ed and ends with 7f, p - 1 starts with ec
  // and p + 1 with ee.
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
    // A vector does not convert implicitly to a span of fixed length, so pointer and size are
    // given; the text must decode to 32 bytes.
    EXPECT_TRUE(BytesAreOnEd25519Curve(std::span<const uint8_t, 32>(bytes.data(), 32)));
  }
  // y = 2 gives no x.
  std::vector<uint8_t> two = Bytes(
      "0200000000000000000000000000000000000000000000000000000000000000");
  EXPECT_FALSE(BytesAreOnEd25519Curve(std::span<const uint8_t, 32>(two.data(), 32)));
}

// Against libsodium where it is the same test: a point it accepts must be
// accepted here; an encoding refused here must be refused by it. Public keys
// are always points, and about half of all random encodings are.
TEST(BytesAreOnEd25519CurveTest, AgreesWithLibsodiumWhereItIsDefined) {
  // The loop calls libsodium directly, so the set-up cannot be left to the bridge's signing and
  // key functions.
  ASSERT_GE(sodium_init(), 0);
  int on_curve = 0;
  for (int i = 0; i < 2000; ++i) {
    std::array<uint8_t, 32> bytes;
    randombytes_buf(bytes.data(), bytes.size());
    const bool ours = BytesAreOnEd25519Curve(bytes);
    const bool sodium = crypto_core_ed25519_is_valid_point(bytes.data()) == 1;
    // Compared one way only: libsodium also refuses points of small order or outside the main
    // subgroup, so its refusal says nothing about whether the bytes decompress.
    if (sodium) {
      EXPECT_TRUE(ours);
    }
    on_curve += ours;
    std::array<uint8_t, 32> pk, sk_seed;
    std::array<uint8_t, 64> sk;
    randombytes_buf(sk_seed.data(), sk_seed.size());
    // A public key is a multiple of the base point, so it lies on the curve whatever the random
    // seed.
    crypto_sign_seed_keypair(pk.data(), sk.data(), sk_seed.data());
    EXPECT_TRUE(BytesAreOnEd25519Curve(pk));
  }
  // With a chance of one half, 2000 draws give about 1000 points with a standard deviation near
  // 22. The bounds lie more than six deviations out, so chance hardly ever trips them, while a
  // test that accepts or refuses everything does.
  EXPECT_GT(on_curve, 850);
  EXPECT_LT(on_curve, 1150);
}

}  // namespace
}  // namespace talvex_wallet::key_bridge
