/*
 * Finds or creates the histogram registered under a name, with a bucket layout worked out from
 * minimum, maximum and bucket count. Factories that take those arguments normalize them first and
 * then look the name up; the bounds are computed only when the name is not found. A fixed layout
 * holds bucket_count + 1 bounds: 0, then minimum rising to maximum, then kSampleType_MAX. The time
 * factories turn durations into integer bounds and continue in the matching FactoryGet(). New
 * histograms are handed to the StatisticsRecorder, so callers get a pointer they must not delete.
 */
#include "base/metrics/histogram.h"

#include <cmath>
#include <limits>

#include "base/logging.h"
#include "base/metrics/sparse_histogram.h"
#include "base/metrics/statistics_recorder.h"
#include "base/time/time.h"

namespace base {
namespace {

// Narrows a 64-bit time bound without wrapping. A minimum clamped to 0 or a maximum clamped to
// kSampleType_MAX is still not a usable bound; InspectConstructionArguments() then moves it to 1
// or kSampleType_MAX - 1.
HistogramBase::Sample ClampToSample(int64_t value) {
  if (value > HistogramBase::kSampleType_MAX) {
    return HistogramBase::kSampleType_MAX;
  }
  if (value < 0) return 0;
  return static_cast<HistogramBase::Sample>(value);
}

// Returns the registered histogram of |name|, or registers |make()|.
template <typename Make>
HistogramBase* GetOrCreate(const std::string& name,
                           HistogramBase::Type type, HistogramBase::Sample min,
                           HistogramBase::Sample max, size_t bucket_count,
                           Make make) {
  if (HistogramBase* existing = StatisticsRecorder::FindHistogram(name)) {
    // The arguments must already be normalized here, because the stored ones are: a request with
    // minimum 0 then matches a histogram made with minimum 1. Sparse histograms skip the check
    // since HasConstructionArguments() returns false for them.
    if (existing->GetHistogramType() != type ||
        (type != HistogramBase::SPARSE_HISTOGRAM &&
         !existing->HasConstructionArguments(min, max, bucket_count))) {
      // A caller bug; the first layout stays so that samples keep meaning.
      LOG(ERROR) << "histogram " << name
                 << " requested with another bucket layout";
    }
    return existing;
  }
  // Return what the recorder returns, not the object just made: another thread may have registered
  // the name since the lookup above.
  return StatisticsRecorder::RegisterOrDeleteDuplicate(
      std::unique_ptr<HistogramBase>(make()));
}

}  // namespace

Histogram::Histogram(std::string name, Type type, Sample minimum,
                     Sample maximum, std::vector<Sample> ranges)
    : HistogramBase(std::move(name), type, minimum, maximum,
                    std::move(ranges)) {}

void Histogram::InspectConstructionArguments(Sample* minimum, Sample* maximum,
                                             size_t* bucket_count) {
  // The order matters: maximum is capped before it is compared with minimum, and the bucket limit
  // needs both final bounds. For example, minimum 0, maximum 1 and 10 buckets become 1, 2 and 3.
  if (*minimum < 1) *minimum = 1;
  if (*maximum >= kSampleType_MAX) *maximum = kSampleType_MAX - 1;
  if (*maximum <= *minimum) *maximum = *minimum + 1;
  // LinearRanges() divides by bucket_count - 2, so fewer than three buckets would break it. The
  // limit below is at least 3 and cannot undo this.
  if (*bucket_count < 3) *bucket_count = 3;
  // Buckets: underflow, one per value in [minimum, maximum), overflow.
  size_t most = static_cast<size_t>(*maximum - *minimum) + 2;
  if (*bucket_count > most) *bucket_count = most;
}

// Expects normalized arguments. For minimum 1, maximum 100 and 5 buckets the bounds are 0, 1, 5,
// 22, 100 and kSampleType_MAX.
std::vector<HistogramBase::Sample> Histogram::ExponentialRanges(
    Sample minimum, Sample maximum, size_t bucket_count) {
  std::vector<Sample> ranges(bucket_count + 1, 0);
  const double log_max = std::log(static_cast<double>(maximum));
  Sample current = minimum;
  size_t bucket_index = 1;
  ranges[bucket_index] = current;
  while (bucket_count > ++bucket_index) {
    // Spread the remaining buckets evenly on a log scale.
    double log_current = std::log(static_cast<double>(current));
    // Recomputed from the current bound in each round, so rounding and forced steps are absorbed
    // by the remaining buckets. In the last round the divisor is 1, which lands on maximum.
    double log_ratio = (log_max - log_current) /
                       static_cast<double>(bucket_count - bucket_index);
    Sample next = static_cast<Sample>(std::lround(std::exp(log_current + log_ratio)));
    // Small bounds can round to the same integer; stepping by at least 1 keeps the bounds strictly
    // increasing, with no empty bucket.
    current = next > current ? next : current + 1;
    ranges[bucket_index] = current;
  }
  ranges[bucket_count] = kSampleType_MAX;
  return ranges;
}

std::vector<HistogramBase::Sample> Histogram::LinearRanges(
    Sample minimum, Sample maximum, size_t bucket_count) {
  std::vector<Sample> ranges(bucket_count + 1, 0);
  for (size_t i = 1; i < bucket_count; ++i) {
    // Interpolates from minimum at i = 1 to maximum at i = bucket_count - 1. With 1, 101 and 102
    // buckets, bound i is exactly i. The bucket limit keeps the step at 1 or more, so bounds do
    // not repeat.
    double linear = (static_cast<double>(minimum) *
                         static_cast<double>(bucket_count - 1 - i) +
                     static_cast<double>(maximum) * static_cast<double>(i - 1)) /
                    static_cast<double>(bucket_count - 2);
    ranges[i] = static_cast<Sample>(linear + 0.5);
  }
  ranges[bucket_count] = kSampleType_MAX;
  return ranges;
}

HistogramBase* Histogram::FactoryGet(const std::string& name, Sample minimum,
                                     Sample maximum, size_t bucket_count,
                                     int32_t flags) {
  InspectConstructionArguments(&minimum, &maximum, &bucket_count);
  return GetOrCreate(name, HISTOGRAM, minimum, maximum, bucket_count, [&] {
    return new Histogram(name, HISTOGRAM, minimum, maximum,
                         ExponentialRanges(minimum, maximum, bucket_count));
  });
}

HistogramBase* Histogram::FactoryTimeGet(const std::string& name,
                                         TimeDelta minimum, TimeDelta maximum,
                                         size_t bucket_count, int32_t flags) {
  return FactoryGet(name, ClampToSample(minimum.InMilliseconds()),
                    ClampToSample(maximum.InMilliseconds()), bucket_count,
                    flags);
}

HistogramBase* Histogram::FactoryMicrosecondsTimeGet(const std::string& name,
                                                     TimeDelta minimum,
                                                     TimeDelta maximum,
                                                     size_t bucket_count,
                                                     int32_t flags) {
  return FactoryGet(name, ClampToSample(minimum.InMicroseconds()),
                    ClampToSample(maximum.InMicroseconds()), bucket_count,
                    flags);
}

HistogramBase* LinearHistogram::FactoryGet(const std::string& name,
                                           Sample minimum, Sample maximum,
                                           size_t bucket_count,
                                           int32_t flags) {
  InspectConstructionArguments(&minimum, &maximum, &bucket_count);
  return GetOrCreate(name, LINEAR_HISTOGRAM, minimum, maximum, bucket_count,
                     [&] {
                       // A plain Histogram is created; the type tag and the ranges are what make
                       // it linear.
                       return new Histogram(
                           name, LINEAR_HISTOGRAM, minimum, maximum,
                           LinearRanges(minimum, maximum, bucket_count));
                     });
}

HistogramBase* LinearHistogram::FactoryTimeGet(const std::string& name,
                                               TimeDelta minimum,
                                               TimeDelta maximum,
                                               size_t bucket_count,
                                               int32_t flags) {
  return FactoryGet(name, ClampToSample(minimum.InMilliseconds()),
                    ClampToSample(maximum.InMilliseconds()), bucket_count,
                    flags);
}

HistogramBase* BooleanHistogram::FactoryGet(const std::string& name,
                                            int32_t flags) {
  // These constants already satisfy InspectConstructionArguments(). The bounds are 0, 1, 2 and
  // kSampleType_MAX, so false falls in [0, 1) and true in [1, 2).
  return GetOrCreate(name, BOOLEAN_HISTOGRAM, 1, 2, 3, [&] {
    return new Histogram(name, BOOLEAN_HISTOGRAM, 1, 2,
                         LinearRanges(1, 2, 3));
  });
}

SparseHistogram::SparseHistogram(std::string name)
    : HistogramBase(std::move(name), SPARSE_HISTOGRAM, 0, 0, {}) {}

HistogramBase* SparseHistogram::FactoryGet(const std::string& name,
                                           int32_t flags) {
  // The zeros are placeholders; the layout comparison is skipped for this type.
  return GetOrCreate(name, SPARSE_HISTOGRAM, 0, 0, 0,
                     [&] { return new SparseHistogram(name); });
}

}  // namespace base
