/*
 * Checks bounds and variation over repeated draws, since the values cannot be predicted, and uses
 * fixed inputs where the result is certain.
 */
#include "base/rand_util.h"

#include <algorithm>
#include <set>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(RandUtilTest, RangesAreRespected) {
  for (int i = 0; i < 1000; ++i) {
    int value = RandInt(-3, 3);
    EXPECT_GE(value, -3);
    EXPECT_LE(value, 3);
    double d = RandDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
    EXPECT_LT(RandGenerator(7), 7u);
  }
  // A range of one value leaves a single possible result.
  EXPECT_EQ(RandInt(5, 5), 5);
  // The full int range must not overflow.
  (void)RandInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_EQ(BitsToOpenEndedUnitInterval(0), 0.0);
  EXPECT_LT(BitsToOpenEndedUnitInterval(UINT64_MAX), 1.0);
}

TEST(RandUtilTest, BytesAreFilledAndVary) {
  std::vector<uint8_t> a = RandBytesAsVector(32);
  std::vector<uint8_t> b = RandBytesAsVector(32);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);  // 2^-256 chance of a false failure.
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(RandInt(0, 3));
  // Missing one of four values in 200 draws has a chance of about 4 * (3/4)^200, which is
  // negligible.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_NE(RandUint64(), RandUint64());
  EXPECT_EQ(RandBytesAsString(0), "");
}

}  // namespace
}  // namespace base
