/*
 * Checks the arithmetic, conversions, printing and parsing of the time types. Apart from the tick
 * test, the inputs are fixed values, not clock readings. Conversions are checked as round trips or
 * against a known count of seconds since the Unix epoch, and tables pair an input with whether it
 * must be accepted. A rejected date or string must leave a null Time.
 */
#include "base/time/time.h"

#include <limits>
#include <sstream>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(TimeDeltaTest, ConstructionAndConversions) {
  EXPECT_EQ(Seconds(90), Minutes(1.5));
  EXPECT_EQ(Hours(24), Days(1));
  EXPECT_EQ(1500, Seconds(1.5).InMilliseconds());
  EXPECT_DOUBLE_EQ(0.25, Milliseconds(250).InSecondsF());
  // The input is 1000.001 ms, and the one leftover microsecond lifts the result to 1001.
  EXPECT_EQ(1001, Microseconds(1000001).InMillisecondsRoundedUp());
  EXPECT_EQ(-1, Seconds(-1.9).InSeconds()) << "truncates toward zero";
  // Minus 25 hours is a little past minus one day, so flooring gives -2 where truncation would
  // give -1.
  EXPECT_EQ(-2, Hours(-25).InDaysFloored());
  EXPECT_EQ(Microseconds(1), Nanoseconds(1999));
  EXPECT_EQ(Seconds(10), Seconds(5) * 2);
  EXPECT_EQ(Seconds(2.5), Seconds(5) / 2.0);
  EXPECT_DOUBLE_EQ(2.5, Seconds(5) / Seconds(2));
  EXPECT_EQ(Seconds(1), Seconds(7) % Seconds(3));
}

TEST(TimeDeltaTest, SaturatesInsteadOfOverflowing) {
  EXPECT_TRUE((TimeDelta::Max() + Seconds(1)).is_max());
  EXPECT_TRUE((TimeDelta::Min() - Seconds(1)).is_min());
  // Two finite operands can still overflow; the sum becomes the infinite Max() instead of wrapping
  // to a negative span.
  EXPECT_TRUE((TimeDelta::FiniteMax() + TimeDelta::FiniteMax()).is_max());
  EXPECT_TRUE((Days(std::numeric_limits<int64_t>::max())).is_max());
  EXPECT_TRUE((-TimeDelta::Max()).is_min());
  // Max() stands for infinity, so it is not divided by 1000 on conversion: integers get the
  // int64_t limit and doubles get infinity.
  EXPECT_EQ(std::numeric_limits<int64_t>::max(), TimeDelta::Max().InMilliseconds());
  EXPECT_EQ(std::numeric_limits<double>::infinity(), TimeDelta::Max().InSecondsF());
  EXPECT_TRUE(TimeDelta::FromSecondsD(1e300).is_max());
  EXPECT_TRUE((TimeTicks::Max() + Seconds(1)).is_max());
}

TEST(TimeTest, UnixEpochConversions) {
  Time t = Time::FromSecondsSinceUnixEpoch(1700000000.5);
  EXPECT_DOUBLE_EQ(1700000000.5, t.InSecondsFSinceUnixEpoch());
  EXPECT_EQ(1700000000, t.ToTimeT());
  EXPECT_EQ(Time::UnixEpoch(), Time::FromMillisecondsSinceUnixEpoch(0));
  // Zero seconds gives the null Time, and the null Time reads back as zero, although the epoch
  // itself is not null. The millisecond factory above gives the epoch for zero, so the two differ
  // on that input.
  EXPECT_TRUE(Time::FromSecondsSinceUnixEpoch(0).is_null());
  EXPECT_EQ(0, Time().InSecondsFSinceUnixEpoch());
  EXPECT_EQ(1700000000500, t.InMillisecondsSinceUnixEpoch());
  // The internal origin is 1601-01-01.
  EXPECT_EQ(Seconds(INT64_C(11644473600)), Time::UnixEpoch().ToDeltaSinceWindowsEpoch());
  EXPECT_EQ(t, Time::FromDeltaSinceWindowsEpoch(t.ToDeltaSinceWindowsEpoch()));
}

TEST(TimeTest, ExplodedRoundTripAndInvalidDates) {
  // Fields run year, month, day of week, day of month, then the time of day. Weekdays count from
  // Sunday as 0, so 4 is Thursday, 29 February 2024. Valid rows need the true weekday because it
  // is compared after the round trip.
  struct Case {
    Time::Exploded exploded;
    bool valid;
  } cases[] = {
      {{2024, 2, 4, 29, 13, 45, 30, 250}, true},  // leap day
      {{1969, 12, 3, 31, 23, 59, 59, 999}, true}, // before the Unix epoch
      {{2023, 2, 0, 29, 0, 0, 0, 0}, false},      // no such day
      {{2023, 13, 0, 1, 0, 0, 0, 0}, false},      // no such month
      {{2023, 1, 0, 1, 24, 0, 0, 0}, false},      // no such hour
  };
  for (const Case& c : cases) {
    Time time;
    EXPECT_EQ(c.valid, Time::FromUTCExploded(c.exploded, &time)) << c.exploded.year;
    if (!c.valid) {
      EXPECT_TRUE(time.is_null());
      continue;
    }
    Time::Exploded back;
    time.UTCExplode(&back);
    EXPECT_EQ(c.exploded.year, back.year);
    EXPECT_EQ(c.exploded.month, back.month);
    EXPECT_EQ(c.exploded.day_of_week, back.day_of_week);
    EXPECT_EQ(c.exploded.day_of_month, back.day_of_month);
    EXPECT_EQ(c.exploded.hour, back.hour);
    EXPECT_EQ(c.exploded.minute, back.minute);
    EXPECT_EQ(c.exploded.second, back.second);
    EXPECT_EQ(c.exploded.millisecond, back.millisecond);
  }
}

TEST(TimeTest, MidnightAndPrinting) {
  Time::Exploded exploded = {2024, 3, 5, 15, 18, 30, 0, 0};
  Time time;
  ASSERT_TRUE(Time::FromUTCExploded(exploded, &time));
  Time midnight = time.UTCMidnight();
  EXPECT_EQ(Hours(18) + Minutes(30), time - midnight);
  std::ostringstream out;
  out << time;
  EXPECT_EQ("2024-03-15 18:30:00.000 UTC", out.str());
}

TEST(TimeTicksTest, NowIsMonotonic) {
  TimeTicks a = TimeTicks::Now();
  TimeTicks b = TimeTicks::Now();
  // Two quick readings may fall on the same tick, so equality is allowed.
  EXPECT_LE(a, b);
  EXPECT_FALSE(a.is_null());
}

}  // namespace
}  // namespace base

namespace base {
namespace {

TEST(TimeTest, FromStringReadsIsoAndHttpDates) {
  Time epoch_plus;
  ASSERT_TRUE(Time::FromString("1970-01-02T00:00:00Z", &epoch_plus));
  EXPECT_EQ(Time::UnixEpoch() + Days(1), epoch_plus);
  // Zone offsets are subtracted to reach UTC: 07:06:07 at +02:00 and 00:06:07 at -0500 are both
  // 05:06:07 UTC.
  struct Case {
    const char* text;
    bool ok;
    TimeDelta since_epoch;
  } cases[] = {
      {"2024-03-04T05:06:07Z", true, Seconds(1709528767)},
      {"2024-03-04T05:06:07.250Z", true, Seconds(1709528767) + Milliseconds(250)},
      {"2024-03-04T07:06:07+02:00", true, Seconds(1709528767)},
      {"2024-03-04T00:06:07-0500", true, Seconds(1709528767)},
      {"Mon, 04 Mar 2024 05:06:07 GMT", true, Seconds(1709528767)},
      {"2024-02-30T00:00:00Z", false, TimeDelta()},
      {"2024-03-04T05:06:07Zjunk", false, TimeDelta()},
      {"tomorrow", false, TimeDelta()},
      {"", false, TimeDelta()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Time time;
    EXPECT_EQ(c.ok, Time::FromString(c.text, &time));
    EXPECT_EQ(c.ok ? Time::UnixEpoch() + c.since_epoch : Time(), time);
  }
  // No zone: local time.
  Time local;
  ASSERT_TRUE(Time::FromString("2024-03-04 05:06", &local));
  Time::Exploded exploded;
  // Exploding in local time undoes the local parse, so the check does not depend on the machine's
  // zone.
  local.LocalExplode(&exploded);
  EXPECT_EQ(5, exploded.hour);
  EXPECT_EQ(6, exploded.minute);
}

}  // namespace
}  // namespace base
