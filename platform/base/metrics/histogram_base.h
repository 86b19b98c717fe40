// A named histogram: counts of recorded values, grouped in buckets. Made
// and found through the factories in histogram.h and sparse_histogram.h,
// owned by the StatisticsRecorder and alive for the rest of the process.
// Recording is thread-safe.
#ifndef BASE_METRICS_HISTOGRAM_BASE_H_
#define BASE_METRICS_HISTOGRAM_BASE_H_

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/metrics/histogram_samples.h"

namespace base {

class TimeDelta;

class HistogramBase {
 public:
  using Sample = HistogramSamples::Sample;
  using Count = HistogramSamples::Count;

  static constexpr Sample kSampleType_MAX = std::numeric_limits<Sample>::max();

  enum Flags {
    kNoFlags = 0,
    kUmaTargetedHistogramFlag = 0x1,
  };

  enum Type { HISTOGRAM, LINEAR_HISTOGRAM, BOOLEAN_HISTOGRAM, SPARSE_HISTOGRAM };

  HistogramBase(const HistogramBase&) = delete;
  HistogramBase& operator=(const HistogramBase&) = delete;
  virtual ~HistogramBase();

  const std::string& histogram_name() const { return name_; }
  Type GetHistogramType() const { return type_; }

  // Values are clamped to [0, kSampleType_MAX - 1] (except in sparse
  // histograms, which keep every value).
  void Add(Sample value);
  void AddCount(Sample value, int count);
  void AddBoolean(bool value) { Add(value ? 1 : 0); }
  // Adds the time in whole milliseconds / microseconds.
  void AddTimeMillisecondsGranularity(TimeDelta sample);
  void AddTimeMicrosecondsGranularity(TimeDelta sample);

  // Everything recorded so far.
  std::unique_ptr<HistogramSamples> SnapshotSamples() const;
  // What was recorded since the previous delta snapshot; taking it marks
  // those samples as seen.
  std::unique_ptr<HistogramSamples> SnapshotDelta();

  // True when the histogram was made with these arguments (the same name
  // with another layout is a caller bug).
  bool HasConstructionArguments(Sample minimum, Sample maximum,
                                size_t bucket_count) const;

  // The bucket lower bounds and the end of the last bucket (empty for
  // sparse histograms).
  const std::vector<Sample>& ranges() const { return ranges_; }

 protected:
  HistogramBase(std::string name, Type type, Sample minimum, Sample maximum,
                std::vector<Sample> ranges);

 private:
  const std::string name_;
  const Type type_;
  const Sample minimum_;
  const Sample maximum_;
  const std::vector<Sample> ranges_;

  mutable std::mutex lock_;
  HistogramSamples samples_;
  // What the last SnapshotDelta() had seen.
  HistogramSamples logged_samples_;
};

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_BASE_H_
