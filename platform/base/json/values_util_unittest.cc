/*
 * Checks that each conversion pair returns the value it was given, and that Values of the wrong
 * type or with unparsable text give nullopt.
 */
#include "base/json/values_util.h"

#include <limits>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(ValuesUtilTest, Int64SurvivesAsText) {
  // Both int64_t limits lie far beyond 2^53, so they would not survive being stored as a double.
  const int64_t kValues[] = {0, -1, std::numeric_limits<int64_t>::max(),
                             std::numeric_limits<int64_t>::min()};
  for (int64_t v : kValues) {
    Value value = Int64ToValue(v);
    EXPECT_TRUE(value.is_string());
    EXPECT_EQ(ValueToInt64(value), v);
  }
  EXPECT_EQ(ValueToInt64(Value(5)), std::nullopt);  // Not the stored form.
  EXPECT_EQ(ValueToInt64(Value("5x")), std::nullopt);
  // nullptr selects the pointer overload, which answers without dereferencing it.
  EXPECT_EQ(ValueToInt64(nullptr), std::nullopt);
}

TEST(ValuesUtilTest, TimesAndDurations) {
  // Stored as 13344473600000007, an odd number above 2^53 that a double could not hold; the extra
  // 7 microseconds would expose any rounding.
  Time time = Time::UnixEpoch() + Seconds(1700000000) + Microseconds(7);
  EXPECT_EQ(ValueToTime(TimeToValue(time)), time);
  EXPECT_EQ(TimeToValue(Time::UnixEpoch()), Value("11644473600000000"));
  EXPECT_EQ(ValueToTimeDelta(TimeDeltaToValue(Minutes(3))), Minutes(3));
  EXPECT_EQ(ValueToTime(Value(1.5)), std::nullopt);
  EXPECT_EQ(ValueToTimeDelta(Value("soon")), std::nullopt);
}

TEST(ValuesUtilTest, PathsAndTokens) {
  FilePath path("/a/b c");
  EXPECT_EQ(ValueToFilePath(FilePathToValue(path)), path);
  EXPECT_EQ(ValueToFilePath(Value(1)), std::nullopt);
  UnguessableToken token = UnguessableToken::Create();
  EXPECT_EQ(ValueToUnguessableToken(UnguessableTokenToValue(token)), token);
  EXPECT_EQ(ValueToUnguessableToken(Value("00000000000000000000000000000000")),
            std::nullopt);
}

}  // namespace
}  // namespace base
