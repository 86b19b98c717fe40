/*
 * Records one sample per call into the histogram of the given name. Each function chooses a
 * histogram class and layout, gets the histogram from that class's factory and adds the sample to
 * it. The presets just pass fixed bounds and bucket counts to the custom variants.
 */
#include "base/metrics/histogram_functions.h"

#include "base/metrics/histogram.h"
#include "base/metrics/sparse_histogram.h"

namespace base {

void UmaHistogramBoolean(const std::string& name, bool sample) {
  BooleanHistogram::FactoryGet(name, HistogramBase::kUmaTargetedHistogramFlag)
      ->AddBoolean(sample);
}

void UmaHistogramExactLinear(const std::string& name, int sample,
                             int exclusive_max) {
  // The count covers one bucket for 0, one for each value from 1 to exclusive_max - 1, and the
  // overflow. An exclusive_max of 3 gives 4 buckets, starting at 0, 1, 2 and 3. An exclusive_max
  // of 1 is raised by the factory to maximum 2 with 3 buckets.
  LinearHistogram::FactoryGet(name, 1, exclusive_max,
                              static_cast<size_t>(exclusive_max) + 1,
                              HistogramBase::kUmaTargetedHistogramFlag)
      ->Add(sample);
}

void UmaHistogramPercentage(const std::string& name, int percent) {
  // 101 rather than 100, so that 100 percent gets its own bucket instead of the overflow.
  UmaHistogramExactLinear(name, percent, 101);
}

void UmaHistogramCustomCounts(const std::string& name, int sample, int min,
                              int exclusive_max, size_t buckets) {
  // A min of 0 is raised to 1 by the factory, so zero samples still have the underflow bucket to
  // themselves.
  Histogram::FactoryGet(name, min, exclusive_max, buckets,
                        HistogramBase::kUmaTargetedHistogramFlag)
      ->Add(sample);
}

void UmaHistogramCounts100(const std::string& name, int sample) {
  // The maximum is exclusive, so a sample of exactly 100 already counts as overflow.
  UmaHistogramCustomCounts(name, sample, 1, 100, 50);
}
void UmaHistogramCounts1000(const std::string& name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 1000, 50);
}
void UmaHistogramCounts10000(const std::string& name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 10000, 50);
}
void UmaHistogramCounts100000(const std::string& name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 100000, 50);
}
void UmaHistogramCounts1M(const std::string& name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 1000000, 50);
}
void UmaHistogramCounts10M(const std::string& name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 10000000, 50);
}

void UmaHistogramCustomTimes(const std::string& name, TimeDelta sample,
                             TimeDelta min, TimeDelta max, size_t buckets) {
  // Bounds and sample must use the same unit; adding microseconds here would record values 1000
  // times too large for the buckets.
  Histogram::FactoryTimeGet(name, min, max, buckets,
                            HistogramBase::kUmaTargetedHistogramFlag)
      ->AddTimeMillisecondsGranularity(sample);
}

void UmaHistogramTimes(const std::string& name, TimeDelta sample) {
  UmaHistogramCustomTimes(name, sample, Milliseconds(1), Seconds(10), 50);
}
void UmaHistogramMediumTimes(const std::string& name, TimeDelta sample) {
  UmaHistogramCustomTimes(name, sample, Milliseconds(10), Minutes(3), 50);
}
void UmaHistogramLongTimes(const std::string& name, TimeDelta sample) {
  UmaHistogramCustomTimes(name, sample, Milliseconds(1), Hours(1), 50);
}
void UmaHistogramLongTimes100(const std::string& name, TimeDelta sample) {
  UmaHistogramCustomTimes(name, sample, Milliseconds(1), Hours(1), 100);
}

void UmaHistogramCustomMicrosecondsTimes(const std::string& name,
                                         TimeDelta sample, TimeDelta min,
                                         TimeDelta max, size_t buckets) {
  Histogram::FactoryMicrosecondsTimeGet(
      name, min, max, buckets, HistogramBase::kUmaTargetedHistogramFlag)
      ->AddTimeMicrosecondsGranularity(sample);
}
void UmaHistogramMicrosecondsTimes(const std::string& name, TimeDelta sample) {
  UmaHistogramCustomMicrosecondsTimes(name, sample, Microseconds(1),
                                      Seconds(10), 50);
}

void UmaHistogramMemoryKB(const std::string& name, int sample) {
  // Samples below 1000 all share the underflow bucket.
  UmaHistogramCustomCounts(name, sample, 1000, 500000, 50);
}
void UmaHistogramMemoryMB(const std::string& name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 1000, 50);
}
void UmaHistogramMemoryLargeMB(const std::string& name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 64000, 100);
}

void UmaHistogramSparse(const std::string& name, int sample) {
  // Negative samples are kept as they are, since AddCount() does not clamp for sparse histograms.
  SparseHistogram::FactoryGet(name, HistogramBase::kUmaTargetedHistogramFlag)
      ->Add(sample);
}

}  // namespace base
