// One unsigned counter per local calendar day, kept newest first in a list
// preference of {"day": seconds since the Unix epoch of the day's local
// midnight, "value": number}, for a window of `period` days.
//
// Every operation reads the list from the preference afresh and every write
// saves the whole list back, so several storages over one preference (one
// per profile, or short-lived ones made for a single update) add to the same
// days instead of overwriting each other's counts.
//
// Lives on the sequence of its preference service (the UI thread).
#ifndef COMPONENTS_MISC_METRICS_DAILY_VALUE_STORAGE_H_
#define COMPONENTS_MISC_METRICS_DAILY_VALUE_STORAGE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "base/time/time.h"

class PrefService;

namespace base {
class Clock;
}

namespace misc_metrics {

struct DailyValue {
  // The start of the local day counted; null for a record of unknown day.
  base::Time day;
  uint64_t value = 0;
};

class DailyValueStorage {
 public:
  // `prefs` (which has `pref_name` registered as a list) and `clock` must
  // outlive the storage; a null `clock` is the default wall clock. `period`
  // is at least one day.
  DailyValueStorage(PrefService* prefs, std::string pref_name, size_t period,
                    const base::Clock* clock = nullptr);
  DailyValueStorage(const DailyValueStorage&) = delete;
  DailyValueStorage& operator=(const DailyValueStorage&) = delete;
  ~DailyValueStorage();

  // Writes: each rolls the list to today first, then saves.
  void AddToToday(uint64_t delta);
  // Takes `delta` off the newest days, never below zero; what cannot be
  // taken is dropped.
  void SubtractFromRecentDays(uint64_t delta);
  // Today's value becomes `value` when it is lower.
  void RaiseTodayTo(uint64_t value);

  // Reads; none of them rolls or saves.
  // Sum of today and the period - 1 days before it.
  uint64_t GetPeriodSum() const;
  // Largest single day stamped within the last `period` x 24 hours.
  uint64_t GetHighestValueInPeriod() const;
  // Sum of the Monday-to-Sunday week before the current one.
  uint64_t GetLastCalendarWeekSum() const;
  // Sum of the days d with from <= d <= to.
  uint64_t GetSumInRange(base::Time from, base::Time to) const;

  // The records as stored, newest first (at most `period`).
  std::vector<DailyValue> GetRecords() const;

 private:
  std::vector<DailyValue> Load() const;
  void Save(const std::vector<DailyValue>& records);
  // Makes the newest record today's, inserting zero days for a gap.
  void RollToToday(std::vector<DailyValue>& records) const;
  base::Time Now() const;
  base::Time Today() const;

  PrefService* const prefs_;
  const std::string pref_name_;
  const size_t period_;
  const base::Clock* const clock_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace misc_metrics

#endif  // COMPONENTS_MISC_METRICS_DAILY_VALUE_STORAGE_H_
