// A snapshot of a histogram's samples: a count per bucket, the total count
// and the sum of the recorded values. Plain data; copyable.
#ifndef BASE_METRICS_HISTOGRAM_SAMPLES_H_
#define BASE_METRICS_HISTOGRAM_SAMPLES_H_

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace base {

class HistogramSamples {
 public:
  using Sample = int32_t;
  using Count = int32_t;

  // |ranges| are the bucket lower bounds in ascending order, followed by
  // the end of the last bucket; empty for a sparse histogram, where every
  // value has a bucket of its own.
  explicit HistogramSamples(std::vector<Sample> ranges);
  HistogramSamples(const HistogramSamples&);
  HistogramSamples& operator=(const HistogramSamples&);
  ~HistogramSamples();

  void Accumulate(Sample value, Count count);
  // Removes |other|'s counts (an earlier snapshot of the same histogram).
  void Subtract(const HistogramSamples& other);

  // The count of the bucket that |value| falls in.
  Count GetCount(Sample value) const;
  Count TotalCount() const;
  int64_t sum() const { return sum_; }

  // The lower bound of the bucket that |value| falls in.
  Sample BucketMin(Sample value) const;

  // Buckets with a non-zero count, by lower bound.
  const std::map<Sample, Count>& counts() const { return counts_; }

  // The index (into the bucket layout) of the lowest bucket with a count;
  // none when nothing is counted or the samples keep values rather than
  // buckets (sparse histograms).
  std::optional<size_t> FirstNonEmptyBucketIndex() const;

 private:
  std::vector<Sample> ranges_;
  std::map<Sample, Count> counts_;
  int64_t sum_ = 0;
};

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_SAMPLES_H_
