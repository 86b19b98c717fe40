/*
 * Checks public keys and signatures byte for byte against fixed hex, and against the hash and
 * compression functions directly for a key of value one. Keys are built as little-endian byte
 * vectors, the order in which the signing code reads them. The cases gather at the edges of the
 * accepted range: wrong lengths, zero, one, r - 1, r and above. The tests share only stateless
 * helpers, so they can run in any order.
 */
#include "components/talvex_wallet/engine/bls/bls_signature.h"

#include <algorithm>
#include <string>
#include <vector>

#include "components/talvex_wallet/engine/bls/curve_point.h"
#include "components/talvex_wallet/engine/bls/hash_to_curve.h"
#include "components/talvex_wallet/engine/bls/point_encoding.h"
#include "components/talvex_wallet/engine/bls/test_hex.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

using bls::test::Bytes;
using bls::test::Hex;

// r in little-endian bytes.
std::vector<uint8_t> OrderBytes() {
  // The same value as kGroupOrder with the bytes of each limb reversed: the lowest limb,
  // 0xffffffff00000001, becomes 01000000ffffffff. It is the smallest 32-byte value that is
  // refused.
  return Bytes("01000000fffffffffe5bfeff02a4bd5305d8a10908d83933487d9d2953a7ed73");
}

// All 32 bytes differ, so a swapped byte or limb changes the key. The most significant byte is
// 0x20, below the 0x73 that leads r, so the key is accepted.
std::vector<uint8_t> CountingKey() {
  std::vector<uint8_t> key;
  for (uint8_t i = 1; i <= 32; ++i) key.push_back(i);
  return key;
}

TEST(BlsSignatureTest, PublicKeys) {
  // 96 hex digits are the 48 zero bytes returned for a refused key, distinct from the c0 encoding
  // that the accepted zero key gives.
  const std::string zeros48(96, '0');
  std::vector<uint8_t> order = OrderBytes();
  std::vector<uint8_t> order_minus_1 = order;
  // The lowest byte of r is 0x01, so clearing it subtracts one without a borrow. The result is the
  // largest accepted key.
  order_minus_1[0] = 0;
  std::vector<uint8_t> one(32, 0);
  one[0] = 1;
  std::vector<uint8_t> top(32, 0xff);
  const struct {
    const char* what;
    std::vector<uint8_t> key;
    std::string public_key;
  } kCases[] = {
      {"31 bytes", std::vector<uint8_t>(31, 1), zeros48},
      {"33 bytes", std::vector<uint8_t>(33, 1), zeros48},
      {"empty", {}, zeros48},
      {"r", order, zeros48},
      {"all ones", top, zeros48},
      {"zero: infinity", std::vector<uint8_t>(32, 0), "c0" + std::string(94, '0')},
      {"one: the generator", one,
       "97f1d3a73197d7942695638c4fa9ac0fc3688c4f9774b905a14e3a3f171bac586c55e83f"
       "f97a1aeffb3af00adb22c6bb"},
      {"r - 1: minus the generator", order_minus_1,
       "b7f1d3a73197d7942695638c4fa9ac0fc3688c4f9774b905a14e3a3f171bac586c55e83f"
       "f97a1aeffb3af00adb22c6bb"},
      // Little-endian: the value is 0x201f...0201.
      {"counting bytes", CountingKey(),
       "b8f3a6c1e371d3bdba1a04e72f3fab9ee04f9e572399cf736323dd6023459625eb44feb0"
       "2ddd8aa89bf4a59bdf9859df"},
  };
  // The expected values for one and r - 1 differ only in the first byte, 0x97 against 0xb7:
  // negating a point keeps x and flips y, which the encoding records in the single bit 0x20.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Hex(BlsPrivateKeyToPublicKey(c.key)), c.public_key);
  }
}

TEST(BlsSignatureTest, Signatures) {
  std::vector<uint8_t> message;
  for (uint8_t i = 0; i < 38; ++i) message.push_back(i);
  const auto signature = BlsSign(CountingKey(), message);
  // Fatal on failure, because the lines below dereference the optional.
  ASSERT_TRUE(signature);
  EXPECT_EQ(Hex(*signature),
            "a241435ffc9b6fed8a8f49035a8f69b493e8a7f0e257a440a98e0123801e7c5ac1c5"
            "d84fe695a49ecb72ff679c38382109937724d82167d3e40f172c87ce6d2808f193f5"
            "18970642da26e6b1e2cb10cc710b38e385bc859c08061c5d8725fbea");
  // The key of value one signs with the hashed point itself; zero with the
  // point at infinity.
  std::vector<uint8_t> one(32, 0);
  one[0] = 1;
  // This ties BlsSign to kBlsSignatureDst without a stored constant: hashing under another tag
  // would give a different point.
  EXPECT_EQ(Hex(*BlsSign(one, message)),
            Hex(bls::CompressG2(*bls::HashToG2(message, kBlsSignatureDst))));
  // Zero is below r, so it signs instead of being refused, and the identity fills the 96 bytes as
  // c0 followed by zeros.
  EXPECT_EQ(Hex(*BlsSign(std::vector<uint8_t>(32, 0), message)),
            "c0" + std::string(190, '0'));
  // Deterministic, and another message gives another signature.
  EXPECT_EQ(*BlsSign(CountingKey(), message), *signature);
  // Changes the last byte from 37 to 36. The stored signature still belongs to the unchanged
  // message, so the two must differ.
  message.back() ^= 1;
  EXPECT_NE(*BlsSign(CountingKey(), message), *signature);
  // Refused keys.
  EXPECT_FALSE(BlsSign(OrderBytes(), message));
  // These bytes are all 1, so it is the length alone that causes the refusal.
  EXPECT_FALSE(BlsSign(std::vector<uint8_t>(31, 1), message));
  EXPECT_FALSE(BlsSign(std::vector<uint8_t>(33, 1), message));
}

// The consensus-layer BLS test vectors (min-pk, proof-of-possession tag):
// keys as big-endian hex there, little-endian bytes here.
TEST(BlsSignatureTest, PublishedProofOfPossessionVectors) {
  // Differs from kBlsSignatureDst only in having POP for NUL, so these cases must go through
  // BlsSignWithTag.
  constexpr char kPopTag[] = "BLS_SIG_BLS12381G2_XMD:SHA-256_SSWU_RO_POP_";
  struct Case {
    const char* private_key_big_endian;
    const char* message;
    const char* public_key;
    const char* signature;
  } cases[] = {
      {"263dbd792f5b1be47ed85f8938c0f29586af0d3ac7b977f21c278fe1462040e3",
       "0000000000000000000000000000000000000000000000000000000000000000",
       "a491d1b0ecd9bb917989f0e74f0dea0422eac4a873e5e2644f368dffb9a6e20fd6e10c1b77654d067c0618f6e5a7f79a",
       "b6ed936746e01f8ecf281f020953fbf1f01debd5657c4a383940b020b26507f6076334f91e2366c96e9ab279fb51"
       "58090352ea1c5b0c9274504f4f0e7053af24802e51e4568d164fe986834f41e55c8e850ce1f98458c0cfc9ab380b"
       "55285a55"},
      {"263dbd792f5b1be47ed85f8938c0f29586af0d3ac7b977f21c278fe1462040e3",
       "5656565656565656565656565656565656565656565656565656565656565656",
       "a491d1b0ecd9bb917989f0e74f0dea0422eac4a873e5e2644f368dffb9a6e20fd6e10c1b77654d067c0618f6e5a7f79a",
       "882730e5d03f6b42c3abc26d3372625034e1d871b65a8a6b900a56dae22da98abbe1b68f85e49fe7652a55ec3d05"
       "91c20767677e33e5cbb1207315c41a9ac03be39c2e7668edc043d6cb1d9fd93033caa8a1c5b0e84bedaeb6c64972"
       "503a43eb"},
      {"47b8192d77bf871b62e87859d653922725724a5c031afeabc60bcef5ff665138",
       "0000000000000000000000000000000000000000000000000000000000000000",
       "b301803f8b5ac4a1133581fc676dfedc60d891dd5fa99028805e5ea5b08d3491af75d0707adab3b70c6a6a580217bf81",
       "b23c46be3a001c63ca711f87a005c200cc550b9429d5f4eb38d74322144f1b63926da3388979e5321012fb1a0526"
       "bcd100b5ef5fe72628ce4cd5e904aeaa3279527843fae5ca9ca675f4f51ed8f83bbf7155da9ecc9663100a885d5d"
       "c6df96d9"},
      {"328388aff0d4a5b7dc9205abd374e7e98f3cd9f3418edb4eafda5fb16473d216",
       "abababababababababababababababababababababababababababababababab",
       "b53d21a4cfd562c469cc81514d4ce5a6b577d8403d32a394dc265dd190b47fa9f829fdd7963afdf972e5e77854051f6f",
       "ae82747ddeefe4fd64cf9cedb9b04ae3e8a43420cd255e3c7cd06a8d88b7c7f8638543719981c5d16fa3527c468c"
       "25f0026704a6951bde891360c7e8d12ddee0559004ccdbe6046b55bae1b257ee97f7cdb955773d7cf29adf3ccbb9"
       "975e4eb9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.private_key_big_endian);
    std::vector<uint8_t> key = Bytes(c.private_key_big_endian);
    // Reversed, the first key has 0x26 as its most significant byte, under the 0x73 of r. Left as
    // it is, 0xe3 would be on top and the key would be refused.
    std::reverse(key.begin(), key.end());
    // No tag or hashing is involved here, so a failure in this check points at the key bytes or
    // the G1 arithmetic.
    EXPECT_EQ(Hex(BlsPrivateKeyToPublicKey(key)), c.public_key);
    const auto signature = BlsSignWithTag(key, Bytes(c.message), kPopTag);
    ASSERT_TRUE(signature);
    EXPECT_EQ(Hex(*signature), c.signature);
  }
}

}  // namespace
}  // namespace talvex_wallet
