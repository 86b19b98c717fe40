/*
 * Keeps sample counts in a map keyed by bucket lower bound. Adding and looking up both turn a
 * value into that key through BucketMin(), and a bucket whose count reaches zero is erased, so an
 * empty map means that nothing is counted.
 */
#include "base/metrics/histogram_samples.h"

#include <algorithm>

namespace base {

HistogramSamples::HistogramSamples(std::vector<Sample> ranges)
    : ranges_(std::move(ranges)) {}
HistogramSamples::HistogramSamples(const HistogramSamples&) = default;
HistogramSamples& HistogramSamples::operator=(const HistogramSamples&) =
    default;
HistogramSamples::~HistogramSamples() = default;

HistogramSamples::Sample HistogramSamples::BucketMin(Sample value) const {
  if (ranges_.empty()) return value;
  // The last bucket whose lower bound is <= value.
  auto it = std::upper_bound(ranges_.begin(), ranges_.end() - 1, value);
  // Values below the first bound join the first bucket: with bounds 0, 1, 2, a -4 counts under 0.
  if (it == ranges_.begin()) return ranges_.front();
  // The search leaves out the final bound, which only ends the last bucket. With 0 to 5 plus that
  // end, 100 yields 5.
  return *(it - 1);
}

void HistogramSamples::Accumulate(Sample value, Count count) {
  Sample bucket = BucketMin(value);
  Count& slot = counts_[bucket];
  slot += count;
  if (slot == 0) counts_.erase(bucket);
  // Sums the value itself, not its bucket's bound, and widens before multiplying because the
  // product can exceed 32 bits.
  sum_ += static_cast<int64_t>(value) * count;
}

void HistogramSamples::Subtract(const HistogramSamples& other) {
  for (const auto& [bucket, count] : other.counts_) {
    Count& slot = counts_[bucket];
    slot -= count;
    if (slot == 0) counts_.erase(bucket);
  }
  sum_ -= other.sum_;
}

HistogramSamples::Count HistogramSamples::GetCount(Sample value) const {
  auto it = counts_.find(BucketMin(value));
  return it == counts_.end() ? 0 : it->second;
}

std::optional<size_t> HistogramSamples::FirstNonEmptyBucketIndex() const {
  if (ranges_.empty() || counts_.empty()) return std::nullopt;
  // The keys of a bucketed histogram are themselves bounds, so the search lands exactly on one and
  // its offset is the index.
  auto it = std::lower_bound(ranges_.begin(), ranges_.end(), counts_.begin()->first);
  return static_cast<size_t>(it - ranges_.begin());
}

HistogramSamples::Count HistogramSamples::TotalCount() const {
  Count total = 0;
  for (const auto& [bucket, count] : counts_) total += count;
  return total;
}

}  // namespace base
