#include "components/talvex_wallet/engine/bls/bls_signature.h"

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
  return Bytes("01000000fffffffffe5bfeff02a4bd5305d8a10908d83933487d9d2953a7ed73");
}

std::vector<uint8_t> CountingKey() {
  std::vector<uint8_t> key;
  for (uint8_t i = 1; i <= 32; ++i) key.push_back(i);
  return key;
}

TEST(BlsSignatureTest, PublicKeys) {
  const std::string zeros48(96, '0');
  std::vector<uint8_t> order = OrderBytes();
  std::vector<uint8_t> order_minus_1 = order;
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
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Hex(BlsPrivateKeyToPublicKey(c.key)), c.public_key);
  }
}

TEST(BlsSignatureTest, Signatures) {
  std::vector<uint8_t> message;
  for (uint8_t i = 0; i < 38; ++i) message.push_back(i);
  const auto signature = BlsSign(CountingKey(), message);
  ASSERT_TRUE(signature);
  EXPECT_EQ(Hex(*signature),
            "a241435ffc9b6fed8a8f49035a8f69b493e8a7f0e257a440a98e0123801e7c5ac1c5"
            "d84fe695a49ecb72ff679c38382109937724d82167d3e40f172c87ce6d2808f193f5"
            "18970642da26e6b1e2cb10cc710b38e385bc859c08061c5d8725fbea");
  // The key of value one signs with the hashed point itself; zero with the
  // point at infinity.
  std::vector<uint8_t> one(32, 0);
  one[0] = 1;
  EXPECT_EQ(Hex(*BlsSign(one, message)),
            Hex(bls::CompressG2(*bls::HashToG2(message, kBlsSignatureDst))));
  EXPECT_EQ(Hex(*BlsSign(std::vector<uint8_t>(32, 0), message)),
            "c0" + std::string(190, '0'));
  // Deterministic, and another message gives another signature.
  EXPECT_EQ(*BlsSign(CountingKey(), message), *signature);
  message.back() ^= 1;
  EXPECT_NE(*BlsSign(CountingKey(), message), *signature);
  // Refused keys.
  EXPECT_FALSE(BlsSign(OrderBytes(), message));
  EXPECT_FALSE(BlsSign(std::vector<uint8_t>(31, 1), message));
  EXPECT_FALSE(BlsSign(std::vector<uint8_t>(33, 1), message));
}

}  // namespace
}  // namespace talvex_wallet
