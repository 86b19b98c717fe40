#include "components/p3a/report_dates.h"

#include "base/test/scoped_time_zone.h"
#include "gtest/gtest.h"

namespace p3a {
namespace {

using base::test::LocalTime;

class ReportDatesTest : public testing::Test {
 protected:
  base::test::ScopedTimeZone zone_{"America/New_York"};
};

TEST_F(ReportDatesTest, UsagePeriodBitsTellWhichPeriodsChanged) {
  struct Case {
    base::Time a, b;
    uint8_t bits;
  } cases[] = {
      // Both in ISO week 1 of 2025, but the years differ.
      {LocalTime(2024, 12, 31, 12), LocalTime(2025, 1, 1, 12), 7},
      // Sunday and the following Monday, same month.
      {LocalTime(2024, 3, 10, 12), LocalTime(2024, 3, 11, 12), 3},
      {LocalTime(2024, 3, 11, 1), LocalTime(2024, 3, 11, 23), 0},
      {LocalTime(2024, 3, 12), LocalTime(2024, 3, 13), 1},
      {LocalTime(2024, 3, 31), LocalTime(2024, 4, 1), 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.bits, UsagePeriodBits(c.a, c.b)) << c.a << " " << c.b;
  }
}

TEST_F(ReportDatesTest, WeekNumbersAndMondays) {
  EXPECT_EQ(1, IsoWeekOfYear(LocalTime(2024, 12, 31, 12)));
  EXPECT_EQ(52, IsoWeekOfYear(LocalTime(2024, 12, 23, 12)));
  EXPECT_EQ(53, IsoWeekOfYear(LocalTime(2021, 1, 1, 12)));
  // Sunday 18:00 -> the Monday six days earlier at 18:00.
  EXPECT_EQ(LocalTime(2024, 2, 12, 18), MostRecentMonday(LocalTime(2024, 2, 18, 18)));
  EXPECT_EQ(LocalTime(2024, 2, 12, 9), MostRecentMonday(LocalTime(2024, 2, 12, 9)));
  // Across the spring change the kept wall time is one hour off.
  EXPECT_EQ(LocalTime(2024, 3, 4, 17), MostRecentMonday(LocalTime(2024, 3, 10, 18)));
}

TEST_F(ReportDatesTest, DateFromYmdReadsLocalMidnightOrNothing) {
  struct Case {
    const char* text;
    base::Time expected;
  } cases[] = {
      {"2024-03-04", LocalTime(2024, 3, 4)},
      {"2024 - 03 - 04", LocalTime(2024, 3, 4)},
      {"2024-02-30", base::Time()},
      {"2024-13-01", base::Time()},
      {"2024-3x-4", LocalTime(2024, 3, 4)},
      {"2024", base::Time()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, DateFromYmd(c.text)) << c.text;
  }
}

}  // namespace
}  // namespace p3a
