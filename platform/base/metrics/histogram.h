// Histograms with fixed buckets:
//   Histogram          exponentially growing buckets (counts, times)
//   LinearHistogram    equal-width buckets (enumerations, exact values)
//   BooleanHistogram   two buckets
// FactoryGet() returns the histogram of that name, creating it on first use.
// |maximum| is exclusive: values at or above it land in the overflow bucket,
// values below |minimum| in the underflow bucket [0, minimum).
#ifndef BASE_METRICS_HISTOGRAM_H_
#define BASE_METRICS_HISTOGRAM_H_

#include <cstddef>
#include <string>
#include <vector>

#include "base/metrics/histogram_base.h"

namespace base {

class TimeDelta;

class Histogram : public HistogramBase {
 public:
  static HistogramBase* FactoryGet(const std::string& name, Sample minimum,
                                   Sample maximum, size_t bucket_count,
                                   int32_t flags = kNoFlags);
  // Milliseconds.
  static HistogramBase* FactoryTimeGet(const std::string& name,
                                       TimeDelta minimum, TimeDelta maximum,
                                       size_t bucket_count,
                                       int32_t flags = kNoFlags);
  static HistogramBase* FactoryMicrosecondsTimeGet(const std::string& name,
                                                   TimeDelta minimum,
                                                   TimeDelta maximum,
                                                   size_t bucket_count,
                                                   int32_t flags = kNoFlags);

  // Brings arguments into range: minimum >= 1, maximum < kSampleType_MAX,
  // at least three buckets, no more buckets than values.
  static void InspectConstructionArguments(Sample* minimum, Sample* maximum,
                                           size_t* bucket_count);

  // The bucket layouts (bucket_count + 1 entries).
  static std::vector<Sample> ExponentialRanges(Sample minimum, Sample maximum,
                                               size_t bucket_count);
  static std::vector<Sample> LinearRanges(Sample minimum, Sample maximum,
                                          size_t bucket_count);

 protected:
  Histogram(std::string name, Type type, Sample minimum, Sample maximum,
            std::vector<Sample> ranges);
  friend class LinearHistogram;
  friend class BooleanHistogram;
};

class LinearHistogram : public Histogram {
 public:
  static HistogramBase* FactoryGet(const std::string& name, Sample minimum,
                                   Sample maximum, size_t bucket_count,
                                   int32_t flags = kNoFlags);
  static HistogramBase* FactoryTimeGet(const std::string& name,
                                       TimeDelta minimum, TimeDelta maximum,
                                       size_t bucket_count,
                                       int32_t flags = kNoFlags);
};

class BooleanHistogram : public LinearHistogram {
 public:
  static HistogramBase* FactoryGet(const std::string& name,
                                   int32_t flags = kNoFlags);
};

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_H_
