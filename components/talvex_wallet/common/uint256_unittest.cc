/*
 * Checks the wrap at both ends of the range, carries and shifts across limb borders, ordering, and
 * the byte and decimal conversions.
 */
#include "components/talvex_wallet/common/uint256.h"

#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

TEST(Uint256Test, ArithmeticWrapsModulo2To256) {
  EXPECT_EQ(Uint256::Max() + Uint256(1), Uint256(0));
  EXPECT_EQ(Uint256(0) - Uint256(1), Uint256::Max());
  // 3 - 5 is -2, which wraps to 2^256 - 2.
  EXPECT_EQ(Uint256(3) - Uint256(5), Uint256::Max() - Uint256(1));
  // (2^128)^2 = 2^256 wraps to zero.
  const Uint256 two_128 = Uint256(1) << 128;
  EXPECT_EQ(two_128 * two_128, Uint256(0));
  EXPECT_EQ(Uint256(21000) * Uint256(20000000000ull),
            Uint256(420000000000000ull));
}

TEST(Uint256Test, CarriesCrossLimbs) {
  const Uint256 low_max(~0ull);
  EXPECT_EQ(low_max + Uint256(1), Uint256(1) << 64);
  EXPECT_EQ((Uint256(1) << 64) - Uint256(1), low_max);
  // (2^64 - 1)^2 expands to 2^128 - 2^65 + 1, so the high half of the product has to reach limb 1.
  EXPECT_EQ(low_max * low_max, (Uint256(1) << 128) - (Uint256(1) << 65) +
                                   Uint256(1));
}

TEST(Uint256Test, ShiftsAndBitLength) {
  EXPECT_EQ(Uint256(0).BitLength(), 0);
  EXPECT_EQ(Uint256(1).BitLength(), 1);
  EXPECT_EQ((Uint256(1) << 255).BitLength(), 256);
  // A shift by the full width must give zero.
  EXPECT_EQ((Uint256(1) << 256), Uint256(0));
  // 100 is one whole limb plus 36 bits, so both parts of the shift are exercised in each
  // direction.
  EXPECT_EQ((Uint256(0xabcd) << 100) >> 100, Uint256(0xabcd));
  EXPECT_EQ(Uint256::Max() >> 255, Uint256(1));
}

TEST(Uint256Test, ComparesFromTheTopLimb) {
  // Comparing the low limbs first would get this wrong: the smaller number has all ones there, the
  // larger one 0.
  EXPECT_LT(Uint256(~0ull), Uint256(1) << 64);
  EXPECT_GT(Uint256::Max(), Uint256(1) << 255);
  EXPECT_EQ(std::min(Uint256(5), Uint256(3)), Uint256(3));
}

TEST(Uint256Test, BigEndianRoundTrip) {
  const uint8_t bytes[] = {0x01, 0x02, 0x03};
  auto v = Uint256::FromBigEndian(bytes);
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, Uint256(0x010203));
  const auto out = v->ToBigEndian();
  EXPECT_EQ(out[31], 0x03);
  EXPECT_EQ(out[29], 0x01);
  EXPECT_EQ(out[0], 0x00);
  std::vector<uint8_t> too_long(33, 1);
  EXPECT_FALSE(Uint256::FromBigEndian(too_long));
}

TEST(Uint256Test, DecimalText) {
  EXPECT_EQ(Uint256(0).ToDecimalString(), "0");
  EXPECT_EQ(Uint256(30).ToDecimalString(), "30");
  EXPECT_EQ(Uint256::Max().ToDecimalString(),
            "115792089237316195423570985008687907853269984665640564039457584"
            "007913129639935");
}

}  // namespace
}  // namespace talvex_wallet
