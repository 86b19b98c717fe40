/*
 * Checks field arithmetic, inversion and both input forms against fixed integers. Results are
 * compared through ToCanonical, so the conversions in and out of the stored form are exercised
 * along with the operations. The cases gather around the edges: zero, one, p − 1, p and values
 * that carry between limbs.
 */
#include "components/p3a/threshold_aggregation/field_element.h"

#include "gtest/gtest.h"

namespace threshold_aggregation {
namespace {

using Limbs = FieldElement::Limbs;

// p = 2^128 + 12451 as limbs, lowest first.
constexpr Limbs kModulus = {12451, 0, 1};
constexpr Limbs kModulusMinusOne = {12450, 0, 1};

// Falls back to zero when the value is refused, so a bad table entry is reported as a failure and
// does not dereference an empty optional.
FieldElement Element(const Limbs& value) {
  std::optional<FieldElement> element = FieldElement::FromCanonical(value);
  EXPECT_TRUE(element);
  return element.value_or(FieldElement());
}

// Expected values computed independently with Python's integers.
TEST(FieldElementTest, ArithmeticMatchesIntegersModuloP) {
  // Some rows can be checked by hand. 2 − 3 is p − 1, whose low limb is 12450 = 0x30a2. As 2^128
  // is −12451 modulo p, its square is 12451² = 0x93d87c9, and its double is 2^128 − 12451, which
  // fits in two limbs.
  constexpr struct {
    Limbs a, b, product, sum, difference;
  } kCases[] = {
      {{2, 0, 0}, {3, 0, 0}, {6, 0, 0}, {5, 0, 0}, {0x30a2, 0, 1}},
      {kModulusMinusOne, kModulusMinusOne, {1, 0, 0}, {0x30a1, 0, 1}, {0, 0, 0}},
      {kModulusMinusOne, {2, 0, 0}, {0x30a1, 0, 1}, {1, 0, 0}, {0x30a0, 0, 1}},
      {{0, 0, 1}, {0, 0, 1}, {0x93d87c9, 0, 0},
       {0xffffffffffffcf5d, 0xffffffffffffffff, 0}, {0, 0, 0}},
      {{0x0123456789abcdef, 0xfedcba9876543210, 0},
       {0x2222222222222222, 0x1111111111111111, 0},
       {0xeec818e12175287c, 0x7d757e98c4004a32, 0},
       {0x23456789abcdbf6e, 0x0fedcba987654321, 0},
       {0xdf0123456789abcd, 0xedcba987654320fe, 0}},
      {{12451, 0, 0}, {5, 0x8000000000000000, 0},
       {0xfffffffffb62479c, 0x7fffffffffffffff, 0},
       {0x30a8, 0x8000000000000000, 0}, {0x6141, 0x8000000000000000, 0}},
      {{0, 0, 0}, kModulusMinusOne, {0, 0, 0}, kModulusMinusOne, {1, 0, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.a[2] << ":" << c.a[1]
                                    << ":" << c.a[0] << " and " << c.b[2]
                                    << ":" << c.b[1] << ":" << c.b[0]);
    const FieldElement a = Element(c.a), b = Element(c.b);
    EXPECT_EQ((a * b).ToCanonical(), c.product);
    EXPECT_EQ((b * a).ToCanonical(), c.product);
    EXPECT_EQ((a + b).ToCanonical(), c.sum);
    EXPECT_EQ((a - b).ToCanonical(), c.difference);
  }
}

TEST(FieldElementTest, InverseMatchesFermat) {
  // The inverse of 2 is (p + 1) / 2 = 2^127 + 6226, with 6226 = 0x1852. p − 1 stands for −1 and is
  // its own inverse.
  constexpr struct {
    Limbs value, inverse;
  } kCases[] = {
      {{1, 0, 0}, {1, 0, 0}},
      {{2, 0, 0}, {0x1852, 0x8000000000000000, 0}},
      {kModulusMinusOne, kModulusMinusOne},
      {{0, 0, 1}, {0xdebba2d1c25c0983, 0x4214ee41969b3b85, 0}},
      {{0xfedcba9876543210, 0x0123456789abcdef, 0},
       {0x54cc7a90678b9a8e, 0x4ed5ddf23712aabe, 0}},
  };
  for (const auto& c : kCases) {
    const FieldElement value = Element(c.value);
    EXPECT_EQ(value.Inverse().ToCanonical(), c.inverse);
    EXPECT_EQ(value * value.Inverse(), FieldElement::One());
  }
  // Zero has no inverse; the power a^(p−2) gives zero for it, and callers get that instead of an
  // error.
  EXPECT_TRUE(FieldElement().Inverse().IsZero());
}

// A drawn integer taken as a Montgomery form is that integer times 2^−192.
TEST(FieldElementTest, MontgomeryFormsMapToTheirValueTimesInverseRadix) {
  // The rows support each other: form {0, 1, 0} is 2^64 · 2^−192 = 2^−128, the same value the
  // inverse test expects for 2^128. The first and third rows stand for 2^−192 and its negative,
  // and add up to p.
  constexpr struct {
    Limbs form, value;
  } kCases[] = {
      {{1, 0, 0}, {0x4214ee41969b43cc, 0x2b8ccdf143030e5f, 0}},
      {{0, 1, 0}, {0xdebba2d1c25c0983, 0x4214ee41969b3b85, 0}},
      {kModulusMinusOne, {0xbdeb11be6964ecd7, 0xd473320ebcfcf1a0, 0}},
      {{0x0011223344556677, 0xdeadbeefcafebabe, 0},
       {0xfd64380dac91c3a4, 0x0d88633398d89ba8, 0}},
  };
  for (const auto& c : kCases) {
    std::optional<FieldElement> element =
        FieldElement::FromMontgomeryForm(c.form);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->ToCanonical(), c.value);
  }
  EXPECT_FALSE(FieldElement::FromMontgomeryForm(kModulus));
}

TEST(FieldElementTest, ByteFormIsCanonicalLittleEndianWords) {
  // 0xa2, 0x30 is 12450 in little-endian order, and the 1 at index 16 is the lowest byte of the
  // third word, so together they spell p − 1.
  const std::array<uint8_t, 24> minus_one = {
      0xa2, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0,    0,    0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  std::optional<FieldElement> element = FieldElement::FromBytes(minus_one);
  ASSERT_TRUE(element);
  EXPECT_EQ(element->ToCanonical(), kModulusMinusOne);
  EXPECT_EQ(element->ToBytes(), minus_one);

  // p itself, and a third word of 2, are not canonical.
  std::array<uint8_t, 24> modulus = minus_one;
  // One more in the lowest byte gives 12451, which is exactly p, the smallest value refused.
  modulus[0] = 0xa3;
  EXPECT_FALSE(FieldElement::FromBytes(modulus));
  std::array<uint8_t, 24> too_high{};
  too_high[16] = 2;
  EXPECT_FALSE(FieldElement::FromBytes(too_high));
  EXPECT_FALSE(FieldElement::FromCanonical(kModulus));
}

}  // namespace
}  // namespace threshold_aggregation
