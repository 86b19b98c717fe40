#include "components/misc_metrics/daily_value_storage.h"

#include <string>

#include "base/test/scoped_time_zone.h"
#include "base/test/simple_test_clock.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace misc_metrics {
namespace {

using base::test::LocalTime;

constexpr char kPref[] = "test.daily_values";

class DailyValueStorageTest : public testing::Test {
 protected:
  DailyValueStorageTest() { prefs_.registry()->RegisterListPref(kPref); }

  DailyValueStorage MakeStorage(size_t period) {
    return DailyValueStorage(&prefs_, kPref, period, &clock_);
  }

  base::test::ScopedTimeZone zone_{"Europe/Berlin"};
  TestingPrefServiceSimple prefs_;
  base::SimpleTestClock clock_;
};

TEST_F(DailyValueStorageTest, WritesRollTheListToTodayAndKeepOnlyThePeriod) {
  // Wednesday 10 January 2024, 10:00.
  clock_.SetNow(LocalTime(2024, 1, 10, 10));
  DailyValueStorage storage = MakeStorage(7);
  storage.AddToToday(2);
  ASSERT_EQ(1u, prefs_.GetList(kPref).size());
  const base::Value::Dict& first = prefs_.GetList(kPref)[0].GetDict();
  EXPECT_EQ((LocalTime(2024, 1, 10) - base::Time::UnixEpoch()).InSecondsF(),
            first.FindDouble("day").value());
  EXPECT_EQ(2.0, first.FindDouble("value").value());

  // Three days later: two zero days and today, today's in front.
  clock_.Advance(base::Days(3));
  storage.AddToToday(5);
  std::vector<DailyValue> records = storage.GetRecords();
  ASSERT_EQ(4u, records.size());
  EXPECT_EQ(LocalTime(2024, 1, 13), records[0].day);
  EXPECT_EQ(5u, records[0].value);
  EXPECT_EQ(0u, records[1].value);
  EXPECT_EQ(0u, records[2].value);
  EXPECT_EQ(2u, records[3].value);
  EXPECT_EQ(7u, storage.GetPeriodSum());

  // Forty days later the list holds exactly the period, the newest today's.
  clock_.Advance(base::Days(40));
  storage.AddToToday(1);
  records = storage.GetRecords();
  ASSERT_EQ(7u, records.size());
  EXPECT_EQ(LocalTime(2024, 2, 22), records[0].day);
  EXPECT_EQ(1u, storage.GetPeriodSum());
}

TEST_F(DailyValueStorageTest, PeriodReadsCoverTheirOwnWindows) {
  base::Value::List list;
  const base::Time now = LocalTime(2024, 1, 17, 10);  // A Wednesday.
  // One record per day back to 13 days ago; the value is the age in days + 1.
  for (int age = 0; age < 14; ++age) {
    base::Value::Dict day;
    day.Set("day", (LocalTime(2024, 1, 17 - age) - base::Time::UnixEpoch()).InSecondsF());
    day.Set("value", static_cast<double>(age + 1));
    list.Append(std::move(day));
  }
  prefs_.SetList(kPref, std::move(list));
  clock_.SetNow(now);
  DailyValueStorage storage = MakeStorage(14);
  // Today and six days back: 1 + ... + 7; the seventh day back is out.
  DailyValueStorage week = MakeStorage(7);
  EXPECT_EQ(28u, week.GetPeriodSum());
  // Highest of the last 7 x 24 hours: 6 days ago at 00:00 (value 7) is in,
  // 7 days ago (value 8) is not.
  EXPECT_EQ(7u, week.GetHighestValueInPeriod());
  // Last calendar week: Monday 8 to Sunday 14 January, ages 9 down to 3.
  EXPECT_EQ(10u + 9 + 8 + 7 + 6 + 5 + 4, storage.GetLastCalendarWeekSum());
  // A Monday and a Sunday both read the week before their own.
  clock_.SetNow(LocalTime(2024, 1, 15, 12));
  EXPECT_EQ(10u + 9 + 8 + 7 + 6 + 5 + 4, storage.GetLastCalendarWeekSum());
  clock_.SetNow(LocalTime(2024, 1, 14, 12));
  // On the Sunday the week before is Monday 1 to Sunday 7 January.
  EXPECT_EQ(14u + 13 + 12 + 11, storage.GetLastCalendarWeekSum());
  clock_.SetNow(now);
  EXPECT_EQ(3u + 4, storage.GetSumInRange(LocalTime(2024, 1, 14), LocalTime(2024, 1, 15)));
}

TEST_F(DailyValueStorageTest, SubtractAndRaiseNeverGoBelowZeroOrDown) {
  clock_.SetNow(LocalTime(2024, 3, 5, 9));
  DailyValueStorage storage = MakeStorage(7);
  storage.AddToToday(3);
  clock_.Advance(base::Days(1));
  storage.SubtractFromRecentDays(1);  // Today is 0: yesterday loses one.
  std::vector<DailyValue> records = storage.GetRecords();
  ASSERT_EQ(2u, records.size());
  EXPECT_EQ(0u, records[0].value);
  EXPECT_EQ(2u, records[1].value);
  storage.SubtractFromRecentDays(10);  // More than there is: all zero.
  EXPECT_EQ(0u, storage.GetPeriodSum());
  storage.SubtractFromRecentDays(1);
  EXPECT_EQ(0u, storage.GetPeriodSum());
  storage.RaiseTodayTo(4);
  storage.RaiseTodayTo(2);
  EXPECT_EQ(4u, storage.GetRecords()[0].value);
}

TEST_F(DailyValueStorageTest, MalformedElementsAreSkippedAndTheRestLoads) {
  clock_.SetNow(LocalTime(2024, 3, 5, 9));
  base::Value::List list;
  base::Value::Dict today;
  today.Set("day", (LocalTime(2024, 3, 5) - base::Time::UnixEpoch()).InSecondsF());
  today.Set("value", 4.0);
  list.Append(std::move(today));
  list.Append("not a day");
  base::Value::Dict no_value;
  no_value.Set("day", 1.0);
  list.Append(std::move(no_value));
  base::Value::Dict yesterday;
  yesterday.Set("day", (LocalTime(2024, 3, 4) - base::Time::UnixEpoch()).InSecondsF());
  yesterday.Set("value", 6);
  list.Append(std::move(yesterday));
  prefs_.SetList(kPref, std::move(list));
  DailyValueStorage storage = MakeStorage(7);
  EXPECT_EQ(10u, storage.GetPeriodSum());
}

TEST_F(DailyValueStorageTest, TwoStoragesOverOnePreferenceKeepEachOthersCounts) {
  clock_.SetNow(LocalTime(2024, 3, 5, 9));
  DailyValueStorage first = MakeStorage(7);
  DailyValueStorage second = MakeStorage(7);
  first.AddToToday(2);
  second.AddToToday(3);
  first.AddToToday(1);
  EXPECT_EQ(6u, first.GetPeriodSum());
  EXPECT_EQ(6u, second.GetPeriodSum());
}

TEST_F(DailyValueStorageTest, DaysStayTwentyFourHoursApartAcrossDaylightSavingChanges) {
  // Berlin moves to summer time on 31 March 2024.
  clock_.SetNow(LocalTime(2024, 3, 29, 12));
  DailyValueStorage storage = MakeStorage(7);
  storage.AddToToday(1);
  clock_.SetNow(LocalTime(2024, 4, 2, 12));
  storage.AddToToday(1);
  std::vector<DailyValue> records = storage.GetRecords();
  ASSERT_EQ(5u, records.size());
  // Rolled 24 hours at a time: 01:00 local after the change.
  EXPECT_EQ(LocalTime(2024, 4, 2, 1), records[0].day);
  EXPECT_EQ(2u, storage.GetPeriodSum());
}

}  // namespace
}  // namespace misc_metrics
