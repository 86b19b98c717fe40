/*
 * Adds a page's saved bytes to the profile's daily list and reports the resulting seven-day total
 * as a bucket number. AddSavedBytes goes through a short-lived DailyValueStorage over the
 * preference, and BucketOfTotal maps the sum to 0 through 7. RegisterProfilePrefs has to register
 * the list preference before it is used.
 */
#include "components/zelko_perf_predictor/browser/bandwidth_savings_statistics.h"

#include <array>

#include "base/metrics/histogram_macros.h"
#include "components/misc_metrics/daily_value_storage.h"
#include "components/pref_registry/pref_registry_syncable.h"

namespace zelko_perf_predictor {
namespace {

constexpr size_t kDays = 7;

// The totals (in bytes) at which each bucket above 0 starts: 1, 51, 101,
// 201, 401, 701 and 1501 MiB.
constexpr std::array<uint64_t, 7> kBucketStarts = {
    1048576ull, 53477376ull, 105906176ull, 210763776ull,
    420478976ull, 735051776ull, 1573912576ull};

}  // namespace

BandwidthSavingsStatistics::BandwidthSavingsStatistics(PrefService* prefs,
                                                       const base::Clock* clock)
    : prefs_(prefs), clock_(clock) {}

BandwidthSavingsStatistics::~BandwidthSavingsStatistics() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

// static
void BandwidthSavingsStatistics::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  if (registry) {
    registry->RegisterListPref(kDailySavingPredictionsPref);
  }
}

// static
int BandwidthSavingsStatistics::BucketOfTotal(uint64_t total_bytes) {
  // Counts the starts already reached: 60000000 bytes pass 1048576 and 53477376, giving bucket 2.
  int bucket = 0;
  for (uint64_t start : kBucketStarts) {
    if (total_bytes >= start) {
      ++bucket;
    }
  }
  return bucket;
}

void BandwidthSavingsStatistics::AddSavedBytes(uint64_t saved_bytes) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (saved_bytes == 0 || !prefs_) {
    return;
  }
  misc_metrics::DailyValueStorage days(prefs_, kDailySavingPredictionsPref, kDays, clock_);
  // Added before the sum is taken, so the reported total includes this page.
  days.AddToToday(saved_bytes);
  UMA_HISTOGRAM_EXACT_LINEAR(kBandwidthSavingsHistogram, BucketOfTotal(days.GetPeriodSum()), 7);
}

}  // namespace zelko_perf_predictor
