/*
 * Checks the base field and its quadratic extension through algebraic laws and a few fixed values.
 * The law tests run over pairs drawn from Samples, while BytesOfHex and HexOf convert between
 * fixed-width big-endian bytes and hex for the exact comparisons. Square roots are compared up to
 * sign or by squaring them again, since either root is a valid answer.
 */
#include <array>
#include <cstdint>
#include <string>

#include "components/talvex_wallet/engine/bls/fp.h"
#include "components/talvex_wallet/engine/bls/fp2.h"
#include "gtest/gtest.h"

namespace talvex_wallet::bls {
namespace {

constexpr char kModulusHex[] =
    "1a0111ea397fe69a4b1ba7b6434bacd764774b84f38512bf6730d2a0f6b0f6241eabfffe"
    "b153ffffb9feffffffffaaab";

std::array<uint8_t, 48> BytesOfHex(std::string_view hex) {
  std::array<uint8_t, 48> out{};
  // Padding on the left keeps the value of short input. The input must have at most 96 digits, or
  // the unsigned subtraction wraps.
  const std::string padded = std::string(96 - hex.size(), '0') + std::string(hex);
  for (size_t i = 0; i < 48; ++i) {
    out[i] = static_cast<uint8_t>(std::stoi(padded.substr(2 * i, 2), nullptr, 16));
  }
  return out;
}

// Leading zeros are kept, so the result is 96 digits long even for small values.
std::string HexOf(const Fp& value) {
  std::array<uint8_t, 48> bytes;
  value.ToBytes(bytes);
  std::string hex;
  for (uint8_t b : bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

// A spread of values: small, near p, and mixed limbs.
std::array<Fp, 6> Samples() {
  // No sample may be zero: the laws below invert each one and expect a and -a to differ in order.
  // 2^64 - 1 makes an addition carry past the low 64 bits, and the negated values sit just under
  // p.
  return {Fp::FromUint(1), Fp::FromUint(2), Fp::FromUint(0xffffffffffffffff),
          -Fp::One(), -Fp::FromUint(7),
          Fp::FromHex("17f1d3a73197d7942695638c4fa9ac0fc3688c4f9774b905a14e3a3f"
                      "171bac586c55e83ff97a1aeffb3af00adb22c6bb")};
}

TEST(BlsFieldTest, BytesAreCanonical) {
  // p itself and anything above are refused; p - 1 reads back unchanged.
  auto p = BytesOfHex(kModulusHex);
  EXPECT_FALSE(Fp::FromBytes(p));
  std::array<uint8_t, 48> all_ones;
  all_ones.fill(0xff);
  EXPECT_FALSE(Fp::FromBytes(all_ones));
  // The last byte of p is 0xab, so this subtracts one without a borrow.
  p[47] -= 1;
  auto p_minus_1 = Fp::FromBytes(p);
  ASSERT_TRUE(p_minus_1);
  EXPECT_EQ(*p_minus_1, -Fp::One());
  EXPECT_EQ(HexOf(*p_minus_1),
            std::string(kModulusHex).substr(0, 95) + "a");
  EXPECT_EQ(HexOf(Fp::Zero()), std::string(96, '0'));
  EXPECT_TRUE((*p_minus_1 + Fp::One()).IsZero());
}

TEST(BlsFieldTest, WideReduction) {
  // (2^512 - 1) mod p and 2^384 mod p (the high half alone).
  std::array<uint8_t, 64> wide;
  wide.fill(0xff);
  EXPECT_EQ(HexOf(Fp::FromWideBytes(wide)),
            "02cb5d3a884e56c4fab7cd07ee4e16bc15efebb5d396d7cf82383087033108464532"
            "383fa8eaff4e967d3988a62b6c9c");
  wide.fill(0);
  // Of 64 big-endian bytes, byte 15 has 48 bytes below it and so weighs 2^(8·48) = 2^384. Doubling
  // one 384 times reaches the same value without the wide reduction.
  wide[15] = 1;
  Fp two_384 = Fp::One();
  for (int i = 0; i < 384; ++i) two_384 = two_384.Double();
  EXPECT_EQ(Fp::FromWideBytes(wide), two_384);
}

TEST(BlsFieldTest, ArithmeticLaws) {
  for (const Fp& a : Samples()) {
    EXPECT_EQ(a * a.Inverse(), Fp::One());
    EXPECT_TRUE((a - a).IsZero());
    EXPECT_EQ(a + (-a), Fp::Zero());
    const auto root = a.Square().Sqrt();
    ASSERT_TRUE(root);
    EXPECT_TRUE(*root == a || *root == -a);
    // Exactly one of a nonzero value and its negation is the larger, which is what lets a single
    // bit tell two roots apart.
    EXPECT_NE(a.IsLexicographicallyLarger(), (-a).IsLexicographicallyLarger());
    for (const Fp& b : Samples()) {
      EXPECT_EQ(a * b, b * a);
      EXPECT_EQ((a + b) * (a - b), a.Square() - b.Square());
      EXPECT_EQ(Fp::Select(a, b, false), a);
      EXPECT_EQ(Fp::Select(a, b, true), b);
    }
  }
  EXPECT_TRUE(Fp::Zero().Inverse().IsZero());
  // -1 is no square (p = 3 mod 4); 4 is.
  EXPECT_FALSE((-Fp::One()).IsSquare());
  EXPECT_FALSE((-Fp::One()).Sqrt());
  EXPECT_TRUE(Fp::FromUint(4).IsSquare());
  EXPECT_TRUE(Fp::One().IsOdd());
  EXPECT_FALSE((-Fp::One()).IsOdd());  // p - 1 is even.
}

TEST(BlsFieldTest, ExtensionField) {
  const Fp2 u(Fp::Zero(), Fp::One());
  EXPECT_EQ(u.Square(), -Fp2::One());
  for (const Fp& a : Samples()) {
    for (const Fp& b : Samples()) {
      // The norm a^2 + b^2 is never zero here, because -1 is no square in Fp and no sample is
      // zero. The inverse therefore exists for all 36 pairs.
      const Fp2 x(a, b);
      EXPECT_EQ(x * x.Inverse(), Fp2::One());
      EXPECT_EQ(x.Square(), x * x);
      const auto root = x.Square().Sqrt();
      ASSERT_TRUE(root);
      EXPECT_TRUE(*root == x || *root == -x);
      EXPECT_TRUE(x.Square().IsSquare());
    }
    // Base-field values whose root lies on the u axis.
    const auto root = Fp2(-a.Square(), Fp::Zero()).Sqrt();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Square(), Fp2(-a.Square(), Fp::Zero()));
  }
  // 1 + u is no square in Fp2 (its norm 2 is no square in Fp).
  EXPECT_FALSE(Fp2(Fp::One(), Fp::One()).Sqrt());
  // The sign looks at c1 only when c0 is zero.
  EXPECT_TRUE(Fp2(Fp::One(), Fp::FromUint(2)).Sign());
  EXPECT_FALSE(Fp2(Fp::FromUint(2), Fp::One()).Sign());
  EXPECT_TRUE(Fp2(Fp::Zero(), Fp::One()).Sign());
  EXPECT_FALSE(Fp2::Zero().Sign());
  // Order by c1 first.
  EXPECT_TRUE(Fp2(Fp::One(), -Fp::One()).IsLexicographicallyLarger());
  EXPECT_FALSE(Fp2(-Fp::One(), Fp::One()).IsLexicographicallyLarger());
  EXPECT_TRUE(Fp2(-Fp::One(), Fp::Zero()).IsLexicographicallyLarger());
}

}  // namespace
}  // namespace talvex_wallet::bls
