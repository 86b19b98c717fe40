/*
 * Checks the group arithmetic first, then the compressed encodings that build on it. The encoding
 * tests compare generators with fixed hex strings, send multiples through compression and back,
 * and feed the decoder inputs that each break one rule. Expected bytes are written as hex text and
 * pass through the shared Hex and Bytes helpers.
 */
#include "components/talvex_wallet/engine/bls/point_encoding.h"

#include <string>

#include "components/talvex_wallet/engine/bls/test_hex.h"
#include "gtest/gtest.h"

namespace talvex_wallet::bls {
namespace {

using test::Bytes;
using test::Hex;

constexpr char kG1Generator[] =
    "97f1d3a73197d7942695638c4fa9ac0fc3688c4f9774b905a14e3a3f171bac586c55e83f"
    "f97a1aeffb3af00adb22c6bb";
constexpr char kG2Generator[] =
    "93e02b6052719f607dacd3a088274f65596bd0d09920b61ab5da61bbdc7f5049334cf112"
    "13945d57e5ac7d055d042b7e024aa2b2f08f0a91260805272dc51051c6e47ad4fa403b02"
    "b4510b647ae3d1770bac0326a805bbefd48056c8c121bdb8";

// Only the lowest limb changes and no borrow reaches the others, so n must not exceed that limb.
Scalar OrderMinus(uint64_t n) {
  Scalar k = kGroupOrder;
  k[0] -= n;  // The low limb of r is large enough.
  return k;
}

TEST(BlsPointTest, GroupLaw) {
  const G1Point g = G1Point::Generator();
  const G2Point h = G2Point::Generator();
  EXPECT_TRUE(g.IsOnCurve());
  EXPECT_TRUE(h.IsOnCurve());
  EXPECT_TRUE(g.IsInSubgroup());
  EXPECT_TRUE(h.IsInSubgroup());
  // Doubling agrees with adding a point to itself; the identity is neutral.
  EXPECT_EQ(g.Double(), g + g);
  EXPECT_EQ(h.Double(), h + h);
  EXPECT_EQ(g + G1Point::Identity(), g);
  EXPECT_TRUE((h + -h).IsIdentity());
  EXPECT_TRUE(G1Point::Identity().Double().IsIdentity());
  // The ladder: 0, 1, 3, r - 1 and r against the public multiplication.
  EXPECT_TRUE(g.MultiplySecret({}).IsIdentity());
  // A braced scalar lists its lowest limb first and leaves the others zero, so {1} is the number
  // one.
  EXPECT_EQ(g.MultiplySecret({1}), g);
  EXPECT_EQ(h.MultiplySecret({3}), h.Double() + h);
  const uint8_t three[] = {3};
  EXPECT_EQ(h.MultiplyPublic(three), h.MultiplySecret({3}));
  // r times a generator is the identity, so r - 1 times it must be its negative.
  EXPECT_EQ(g.MultiplySecret(OrderMinus(1)), -g);
  EXPECT_EQ(h.MultiplySecret(OrderMinus(1)), -h);
  EXPECT_TRUE(g.MultiplySecret(kGroupOrder).IsIdentity());
  // All four limbs are nonzero, so the ladder has to use each of them. Adding 5 to the low limb
  // gives 0x0123456789abcdf4 without a carry, which lets the expected scalar be built by changing
  // big[0] alone.
  const Scalar big = {0x0123456789abcdef, 0xfedcba9876543210, 0x1111, 0x2222};
  EXPECT_EQ(g.MultiplySecret(big) + g.MultiplySecret({5}),
            g.MultiplySecret({big[0] + 5, big[1], big[2], big[3]}));
}

TEST(BlsPointTest, CompressedForms) {
  EXPECT_EQ(Hex(CompressG1(G1Point::Generator())), kG1Generator);
  EXPECT_EQ(Hex(CompressG2(G2Point::Generator())), kG2Generator);
  // 0xc0 is the compressed and infinity flags together; the 94 zero digits are the other 47 bytes.
  EXPECT_EQ(Hex(CompressG1(G1Point::Identity())), "c0" + std::string(94, '0'));
  EXPECT_EQ(Hex(CompressG2(G2Point::Identity())), "c0" + std::string(190, '0'));
  // -G differs by the larger-y flag alone.
  EXPECT_EQ(Hex(CompressG1(-G1Point::Generator())).substr(0, 2), "b7");
  // The generator's first byte 0x93 gains the 0x20 flag and becomes 0xb3.
  EXPECT_EQ(Hex(CompressG2(-G2Point::Generator())).substr(0, 2), "b3");

  // Round trips over a spread of multiples, both signs of y.
  for (uint64_t k : {1ull, 2ull, 7ull, 1ull << 40, 0xfffffffffffffffbull}) {
    SCOPED_TRACE(k);
    for (const G1Point& p : {G1Point::Generator().MultiplySecret({k}),
                             -G1Point::Generator().MultiplySecret({k})}) {
      const auto bytes = CompressG1(p);
      auto back = DecompressG1(bytes);
      // An assertion, not an expectation, because the next line dereferences the result.
      ASSERT_TRUE(back);
      EXPECT_EQ(*back, p);
    }
    for (const G2Point& p : {G2Point::Generator().MultiplySecret({k}),
                             -G2Point::Generator().MultiplySecret({k})}) {
      const auto bytes = CompressG2(p);
      auto back = DecompressG2(bytes);
      ASSERT_TRUE(back);
      EXPECT_EQ(*back, p);
    }
  }
  auto infinity = DecompressG1(Bytes("c0" + std::string(94, '0')));
  ASSERT_TRUE(infinity);
  EXPECT_TRUE(infinity->IsIdentity());
  EXPECT_TRUE(DecompressG2(Bytes("c0" + std::string(190, '0')))->IsIdentity());
}

TEST(BlsPointTest, DecodingRefusals) {
  // Named for bytes, not digits: 94 hex digits are 47 bytes, which follow a first byte written out
  // in each case.
  const std::string zeros47(94, '0');
  // Apart from the length cases, each entry has the full 48 bytes, so the refusal comes from the
  // rule it names and not from the size check. In "x = p" the leading 9a is the flag 0x80 over
  // 0x1a, the first byte of p; once the flag is masked off, the number left is exactly p, the
  // smallest value that is out of range.
  const struct {
    const char* what;
    std::string g1;
  } kG1Cases[] = {
      {"short", std::string(kG1Generator).substr(2)},
      {"long", std::string(kG1Generator) + "00"},
      {"no compression flag", "17" + std::string(kG1Generator).substr(2)},
      {"infinity with x bits", "c0" + std::string(92, '0') + "01"},
      {"infinity with the y flag", "e0" + zeros47},
      {"x = p", "9a0111ea397fe69a4b1ba7b6434bacd764774b84f38512bf6730d2a0f6b0f624"
                "1eabfffeb153ffffb9feffffffffaaab"},
      // x = 1: 1 + 4 = 5 is no square, so no point has it.
      {"x off the curve", "80" + std::string(92, '0') + "01"},
      // (0, ±2) is on the curve but of order three.
      {"outside the group", "80" + zeros47},
      {"empty", ""},
  };
  for (const auto& c : kG1Cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(DecompressG1(Bytes(c.g1)));
  }
  const std::string zeros95(190, '0');
  // The flags sit in the first byte of c1, which comes first. That is why "c1 = p" begins with 9a,
  // while in "c0 = p" the second half begins with a plain 1a. The G1 generator is a valid encoding
  // of 48 bytes, but G2 needs 96.
  const struct {
    const char* what;
    std::string g2;
  } kG2Cases[] = {
      {"G1 length", kG1Generator},
      {"no compression flag", "13" + std::string(kG2Generator).substr(2)},
      {"infinity with x bits", "c0" + std::string(188, '0') + "01"},
      {"c1 = p", "9a0111ea397fe69a4b1ba7b6434bacd764774b84f38512bf6730d2a0f6b0f624"
                 "1eabfffeb153ffffb9feffffffffaaab" + std::string(96, '0')},
      {"c0 = p", "80" + std::string(94, '0') +
                     "1a0111ea397fe69a4b1ba7b6434bacd764774b84f38512bf6730d2a0f6b0f624"
                     "1eabfffeb153ffffb9feffffffffaaab"},
      // x = 2 lies on E' but outside G2.
      {"outside the group", "80" + std::string(188, '0') + "02"},
  };
  for (const auto& c : kG2Cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(DecompressG2(Bytes(c.g2)));
  }
  // Whichever y flag, a valid x decodes to one of its two points.
  std::string flipped = kG1Generator;
  // Changing the first digit from 9 to b turns 0x97 into 0xb7, which sets the larger-y flag and
  // leaves x alone.
  flipped[0] = 'b';
  EXPECT_EQ(*DecompressG1(Bytes(flipped)), -G1Point::Generator());
}

}  // namespace
}  // namespace talvex_wallet::bls
