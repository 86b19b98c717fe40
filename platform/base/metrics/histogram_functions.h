// Functions that record one sample into a named histogram, creating the
// histogram on first use. The same name must always be used with the same
// function and arguments: the first use fixes the bucket layout.
//
// Exclusive maximums: samples at or above |exclusive_max| are counted in an
// overflow bucket, never dropped.
#ifndef BASE_METRICS_HISTOGRAM_FUNCTIONS_H_
#define BASE_METRICS_HISTOGRAM_FUNCTIONS_H_

#include <string>
#include <type_traits>

#include "base/metrics/histogram_base.h"
#include "base/time/time.h"

namespace base {

void UmaHistogramBoolean(const std::string& name, bool sample);

// One bucket per value in [0, exclusive_max); |exclusive_max| at most 1001.
void UmaHistogramExactLinear(const std::string& name, int sample,
                             int exclusive_max);

// Enumerations with a kMaxValue entry: one bucket per value.
template <typename T>
void UmaHistogramEnumeration(const std::string& name, T sample) {
  static_assert(std::is_enum_v<T>, "use UmaHistogramExactLinear for ints");
  static_assert(static_cast<int>(T::kMaxValue) >= 0);
  UmaHistogramExactLinear(name, static_cast<int>(sample),
                          static_cast<int>(T::kMaxValue) + 1);
}
// Enumerations with a boundary entry (kCount) instead of kMaxValue.
template <typename T>
void UmaHistogramEnumeration(const std::string& name, T sample, T enum_size) {
  static_assert(std::is_enum_v<T>);
  UmaHistogramExactLinear(name, static_cast<int>(sample),
                          static_cast<int>(enum_size));
}

void UmaHistogramPercentage(const std::string& name, int percent);

// Counts with exponential buckets; |exclusive_max| and |buckets| fix the
// layout.
void UmaHistogramCustomCounts(const std::string& name, int sample, int min,
                              int exclusive_max, size_t buckets);
void UmaHistogramCounts100(const std::string& name, int sample);
void UmaHistogramCounts1000(const std::string& name, int sample);
void UmaHistogramCounts10000(const std::string& name, int sample);
void UmaHistogramCounts100000(const std::string& name, int sample);
void UmaHistogramCounts1M(const std::string& name, int sample);
void UmaHistogramCounts10M(const std::string& name, int sample);

// Times in milliseconds:
//   Times        1 ms .. 10 s
//   MediumTimes  10 ms .. 3 min
//   LongTimes    1 ms .. 1 h
void UmaHistogramCustomTimes(const std::string& name, TimeDelta sample,
                             TimeDelta min, TimeDelta max, size_t buckets);
void UmaHistogramTimes(const std::string& name, TimeDelta sample);
void UmaHistogramMediumTimes(const std::string& name, TimeDelta sample);
void UmaHistogramLongTimes(const std::string& name, TimeDelta sample);
void UmaHistogramLongTimes100(const std::string& name, TimeDelta sample);
// Microseconds.
void UmaHistogramCustomMicrosecondsTimes(const std::string& name,
                                         TimeDelta sample, TimeDelta min,
                                         TimeDelta max, size_t buckets);
void UmaHistogramMicrosecondsTimes(const std::string& name, TimeDelta sample);

void UmaHistogramMemoryKB(const std::string& name, int sample);
void UmaHistogramMemoryMB(const std::string& name, int sample);
void UmaHistogramMemoryLargeMB(const std::string& name, int sample);

// A bucket per distinct value (hashes, error codes).
void UmaHistogramSparse(const std::string& name, int sample);

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_FUNCTIONS_H_
