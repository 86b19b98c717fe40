// The bandwidth the shields saved a profile on each of the last seven days,
// and the seven-day total reported as a bucketed usage histogram. Keeps no
// state of its own: every call reads and writes the days in the profile's
// preference, so all tabs of a profile add to the same days.
//
// Lives on the UI thread.
#ifndef COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_BANDWIDTH_SAVINGS_STATISTICS_H_
#define COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_BANDWIDTH_SAVINGS_STATISTICS_H_

#include <cstdint>

#include "base/sequence_checker.h"

class PrefService;

namespace base {
class Clock;
}

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace zelko_perf_predictor {

inline constexpr char kDailySavingPredictionsPref[] = "zelko.stats.daily_saving_predictions_bytes";
inline constexpr char kBandwidthSavingsHistogram[] = "Zelko.Savings.BandwidthSavingsMB";

class BandwidthSavingsStatistics {
 public:
  // `prefs` (may be null: nothing is kept) and `clock` (null: the wall
  // clock) must outlive the statistics.
  explicit BandwidthSavingsStatistics(PrefService* prefs, const base::Clock* clock = nullptr);
  BandwidthSavingsStatistics(const BandwidthSavingsStatistics&) = delete;
  BandwidthSavingsStatistics& operator=(const BandwidthSavingsStatistics&) = delete;
  ~BandwidthSavingsStatistics();

  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  // Adds one page's saving to today and records the seven-day total's
  // bucket. A zero saving does nothing.
  void AddSavedBytes(uint64_t saved_bytes);

  // The histogram's bucket of a seven-day total.
  static int BucketOfTotal(uint64_t total_bytes);

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  PrefService* const prefs_;
  const base::Clock* const clock_;
};

}  // namespace zelko_perf_predictor

#endif  // COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_BANDWIDTH_SAVINGS_STATISTICS_H_
