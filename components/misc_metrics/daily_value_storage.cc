/*
 * Keeps per-day counters in a list preference without caching them between calls. Writers load the
 * list, roll it to today, change it and save it whole; they use front() unchecked because the roll
 * leaves at least one record. Readers load and filter by day stamp instead of by position, so a
 * list that has not been rolled for days still gives the right window.
 */
#include "components/misc_metrics/daily_value_storage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/logging.h"
#include "base/time/clock.h"
#include "base/time/default_clock.h"
#include "base/values.h"
#include "components/prefs/pref_service.h"

namespace misc_metrics {
namespace {

// Both keys are part of the stored format: with another name, Load() would skip the records
// already saved.
constexpr char kDayKey[] = "day";
constexpr char kValueKey[] = "value";
// Days of 23 or 25 hours (daylight-saving changes) still match.
constexpr base::TimeDelta kSlack = base::Hours(1);
constexpr base::TimeDelta kDay = base::Hours(24);

// Zero stands for the null day, matching what Save() writes. The range is checked before the cast
// because converting an out-of-range double to int64_t is undefined; the negated comparison also
// sends NaN to Max().
base::Time DayFromSeconds(double seconds) {
  if (seconds == 0) {
    return base::Time();
  }
  const double us = seconds * 1e6;
  if (!(us < static_cast<double>(std::numeric_limits<int64_t>::max()))) {
    return base::Time::Max();
  }
  if (!(us > static_cast<double>(std::numeric_limits<int64_t>::min()))) {
    return base::Time::Min();
  }
  return base::Time::UnixEpoch() + base::Microseconds(static_cast<int64_t>(us));
}

// The negated test turns NaN, like negative numbers, into 0. Fractions are cut off: 2.9 becomes 2.
uint64_t ValueFromDouble(double value) {
  if (!(value > 0)) {
    return 0;
  }
  // As a double this literal rounds to 2^64, so everything that uint64_t cannot hold is caught
  // before the cast.
  if (value >= 18446744073709551615.0) {
    return std::numeric_limits<uint64_t>::max();
  }
  return static_cast<uint64_t>(value);
}

}  // namespace

DailyValueStorage::DailyValueStorage(PrefService* prefs, std::string pref_name,
                                     size_t period, const base::Clock* clock)
    : prefs_(prefs),
      pref_name_(std::move(pref_name)),
      period_(period),
      clock_(clock ? clock : base::DefaultClock::GetInstance()) {
  CHECK(prefs_);
  // With a period of 0, `period_ - 1` would wrap and RollToToday() would drop the record it had
  // just inserted.
  CHECK_GE(period_, 1u);
}

DailyValueStorage::~DailyValueStorage() = default;

base::Time DailyValueStorage::Now() const {
  return clock_->Now();
}

base::Time DailyValueStorage::Today() const {
  return Now().LocalMidnight();
}

std::vector<DailyValue> DailyValueStorage::Load() const {
  std::vector<DailyValue> records;
  const base::Value& stored = prefs_->GetValue(pref_name_);
  if (!stored.is_list()) {
    return records;
  }
  for (const base::Value& element : stored.GetList()) {
    // Counts accepted records, not elements, so malformed ones do not use up the window. As the
    // newest come first, the oldest are left out, and the next write drops them from the
    // preference.
    if (records.size() == period_) {
      break;
    }
    const base::Value::Dict* dict = element.GetIfDict();
    if (!dict) {
      continue;
    }
    const base::Value* day = dict->Find(kDayKey);
    const base::Value* value = dict->Find(kValueKey);
    if (!day || !value || !(day->is_int() || day->is_double()) ||
        !(value->is_int() || value->is_double())) {
      continue;
    }
    records.push_back({DayFromSeconds(day->GetDouble()), ValueFromDouble(value->GetDouble())});
  }
  return records;
}

void DailyValueStorage::Save(const std::vector<DailyValue>& records) {
  base::Value::List list;
  for (const DailyValue& record : records) {
    base::Value::Dict dict;
    dict.Set(kDayKey, record.day.is_null()
                          ? 0.0
                          : (record.day - base::Time::UnixEpoch()).InSecondsF());
    // base::Value has no 64-bit integer; a double is exact for whole numbers up to 2^53.
    dict.Set(kValueKey, static_cast<double>(record.value));
    list.Append(std::move(dict));
  }
  prefs_->SetList(pref_name_, std::move(list));
}

void DailyValueStorage::RollToToday(std::vector<DailyValue>& records) const {
  // 1.
  const base::Time today = Today();
  auto push_front = [&](base::Time day) {
    records.insert(records.begin(), DailyValue{day, 0});
    if (records.size() > period_) {
      records.pop_back();
    }
  };
  // 2.
  if (records.empty() || records.front().day.is_null()) {
    push_front(today);
    return;
  }
  // 3.-4. Days stay exactly 24 hours apart from the newest stored day; a gap
  // longer than the period only needs the last `period` of its days.
  base::Time next = records.front().day + kDay;
  // After a change to summer time the 24-hour steps land on 01:00 local time; without the slack,
  // today's record would not be added then.
  const base::Time limit = today + kSlack;
  if (next <= limit) {
    // With period 7, newest day 13 January and today 22 February, `next` is 14 January and 40 days
    // are missing. Skipping 33 starts the loop at 16 February, which inserts exactly seven.
    const int64_t missing = (limit - next).IntDiv(kDay) + 1;
    if (missing > static_cast<int64_t>(period_)) {
      next = next + kDay * (missing - static_cast<int64_t>(period_));
    }
  }
  while (next <= limit) {
    push_front(next);
    next = next + kDay;
  }
}

void DailyValueStorage::AddToToday(uint64_t delta) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<DailyValue> records = Load();
  RollToToday(records);
  records.front().value += delta;
  Save(records);
}

void DailyValueStorage::SubtractFromRecentDays(uint64_t delta) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<DailyValue> records = Load();
  RollToToday(records);
  uint64_t remaining = delta;
  for (DailyValue& record : records) {
    if (remaining == 0) {
      break;
    }
    // Capped at the record's value, so the unsigned subtraction cannot wrap. Taking 5 from 2, 1, 4
    // (newest first) leaves 0, 0, 2.
    const uint64_t take = std::min(remaining, record.value);
    record.value -= take;
    remaining -= take;
  }
  Save(records);
}

void DailyValueStorage::RaiseTodayTo(uint64_t value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<DailyValue> records = Load();
  RollToToday(records);
  if (records.front().value < value) {
    records.front().value = value;
  }
  // Saved even when nothing was raised, since the roll may have added days.
  Save(records);
}

uint64_t DailyValueStorage::GetPeriodSum() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Time now = Now();
  // Today is one of the days, hence `period_ - 1`: on the 17th a period of 7 starts on the 11th.
  const base::Time start = now.LocalMidnight() - kDay * static_cast<int64_t>(period_ - 1);
  uint64_t sum = 0;
  for (const DailyValue& record : Load()) {
    // The upper slack matters just after midnight: at 00:30, a record stamped 01:00 is still
    // today's.
    if (record.day >= start - kSlack && record.day <= now + kSlack) {
      sum += record.value;
    }
  }
  return sum;
}

uint64_t DailyValueStorage::GetHighestValueInPeriod() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Counted from the current time, not midnight: at 10:00 on the 17th with period 7, the record of
  // the 10th at 00:00 is already out.
  const base::Time threshold = Now() - kDay * static_cast<int64_t>(period_);
  uint64_t highest = 0;
  for (const DailyValue& record : Load()) {
    if (record.day > threshold) {
      highest = std::max(highest, record.value);
    }
  }
  return highest;
}

uint64_t DailyValueStorage::GetLastCalendarWeekSum() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Time midnight = Today();
  base::Time::Exploded exploded;
  midnight.LocalExplode(&exploded);
  const int weekday = exploded.day_of_week;
  // Sunday is 0 but ends its week. Wednesday the 17th goes back 9 and 2 days, to Mondays the 8th
  // and 15th; Sunday the 14th goes back 13 and 6, to the 1st and 8th.
  const int64_t to_week_start = weekday == 0 ? 13 : weekday + 6;
  const int64_t to_week_end = weekday == 0 ? 6 : weekday - 1;
  const base::Time week_start = midnight - kDay * to_week_start;
  const base::Time week_end = midnight - kDay * to_week_end;
  uint64_t sum = 0;
  for (const DailyValue& record : Load()) {
    // `week_end` is the Monday after the week, so one day is taken off to make Sunday the last day
    // counted.
    if (record.day >= week_start - kSlack && record.day <= week_end - kDay + kSlack) {
      sum += record.value;
    }
  }
  return sum;
}

uint64_t DailyValueStorage::GetSumInRange(base::Time from, base::Time to) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  uint64_t sum = 0;
  for (const DailyValue& record : Load()) {
    // Both ends are compared exactly, without slack: a day stamped 01:00 is missed when `to` is
    // that day's midnight.
    if (record.day >= from && record.day <= to) {
      sum += record.value;
    }
  }
  return sum;
}

std::vector<DailyValue> DailyValueStorage::GetRecords() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return Load();
}

}  // namespace misc_metrics
