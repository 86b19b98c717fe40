/*
 * Reports what each histogram gained since the tester was built, by subtracting a baseline from
 * the current contents. The constructor fills the baseline map and no other method here changes
 * it, so a query can be repeated and reads the live recorder each time. The queries and
 * expectations all come down to GetHistogramSamplesSinceCreation(). The expectations print the
 * caller's location themselves, because EXPECT_EQ reports a line of this file.
 */
#include "base/test/metrics/histogram_tester.h"

#include "base/metrics/statistics_recorder.h"
#include "base/strings/string_util.h"
#include "gtest/gtest.h"

namespace base {

HistogramTester::HistogramTester() {
  for (HistogramBase* histogram : StatisticsRecorder::GetHistograms()) {
    snapshots_.emplace(histogram->histogram_name(),
                       histogram->SnapshotSamples());
  }
}

HistogramTester::~HistogramTester() = default;

std::unique_ptr<HistogramSamples>
HistogramTester::GetHistogramSamplesSinceCreation(
    std::string_view name) const {
  // Looked up on each call, so a histogram first registered after the tester was built is found
  // too.
  HistogramBase* histogram = StatisticsRecorder::FindHistogram(name);
  // An unknown name gives an empty set, not null, so callers dereference the result unchecked. An
  // expected count of 0 therefore passes for a name that was never registered.
  if (!histogram) {
    return std::make_unique<HistogramSamples>(std::vector<HistogramBase::Sample>());
  }
  std::unique_ptr<HistogramSamples> samples = histogram->SnapshotSamples();
  auto it = snapshots_.find(name);
  // With 3 samples in the snapshot and 5 now, 2 remain. A histogram without a snapshot was
  // registered later, so all its samples count.
  if (it != snapshots_.end()) samples->Subtract(*it->second);
  return samples;
}

void HistogramTester::ExpectUniqueSample(
    std::string_view name, HistogramBase::Sample sample,
    HistogramBase::Count expected_bucket_count,
    const Location& location) const {
  std::unique_ptr<HistogramSamples> samples =
      GetHistogramSamplesSinceCreation(name);
  // Both checks are needed: with 2 expected, 2 samples in this bucket and 1 in another pass here
  // but fail below, where the total is 3. They read one set of samples, so they describe the same
  // moment.
  EXPECT_EQ(samples->GetCount(sample), expected_bucket_count)
      << "histogram " << name << ": samples in the bucket of " << sample
      << " (expected at " << location.ToString() << ")";
  EXPECT_EQ(samples->TotalCount(), expected_bucket_count)
      << "histogram " << name << ": total samples; the sample is not unique"
      << " (expected at " << location.ToString() << ")";
}

void HistogramTester::ExpectUniqueTimeSample(
    std::string_view name, TimeDelta sample,
    HistogramBase::Count expected_bucket_count,
    const Location& location) const {
  ExpectUniqueSample(name, static_cast<HistogramBase::Sample>(sample.InMilliseconds()),
                     expected_bucket_count, location);
}

void HistogramTester::ExpectBucketCount(std::string_view name,
                                        HistogramBase::Sample sample,
                                        HistogramBase::Count expected_count,
                                        const Location& location) const {
  // Samples in other buckets don't matter here, unlike in ExpectUniqueSample().
  EXPECT_EQ(GetBucketCount(name, sample), expected_count)
      << "histogram " << name << ": samples in the bucket of " << sample
      << " (expected at " << location.ToString() << ")";
}

void HistogramTester::ExpectTimeBucketCount(
    std::string_view name, TimeDelta sample,
    HistogramBase::Count expected_count, const Location& location) const {
  ExpectBucketCount(name, static_cast<HistogramBase::Sample>(sample.InMilliseconds()),
                    expected_count, location);
}

void HistogramTester::ExpectTotalCount(std::string_view name,
                                       HistogramBase::Count count,
                                       const Location& location) const {
  EXPECT_EQ(GetTotalCount(name), count)
      << "histogram " << name << ": total samples (expected at "
      << location.ToString() << ")";
}

std::vector<Bucket> HistogramTester::GetAllSamples(
    std::string_view name) const {
  std::vector<Bucket> buckets;
  // Kept in a variable so that the samples outlive the loop over their counts.
  std::unique_ptr<HistogramSamples> samples =
      GetHistogramSamplesSinceCreation(name);
  for (const auto& [min, count] : samples->counts()) {
    buckets.emplace_back(min, count);
  }
  return buckets;
}

HistogramBase::Count HistogramTester::GetBucketCount(
    std::string_view name, HistogramBase::Sample sample) const {
  return GetHistogramSamplesSinceCreation(name)->GetCount(sample);
}

HistogramBase::Count HistogramTester::GetTotalCount(
    std::string_view name) const {
  return GetHistogramSamplesSinceCreation(name)->TotalCount();
}

int64_t HistogramTester::GetTotalSum(std::string_view name) const {
  return GetHistogramSamplesSinceCreation(name)->sum();
}

HistogramTester::CountsMap HistogramTester::GetTotalCountsForPrefix(
    std::string_view prefix) const {
  CountsMap result;
  for (HistogramBase* histogram : StatisticsRecorder::GetHistograms()) {
    const std::string& name = histogram->histogram_name();
    if (!StartsWith(name, prefix)) continue;
    HistogramBase::Count count = GetTotalCount(name);
    // A histogram with 4 samples before the tester and 4 now has a difference of 0 and is left
    // out, so a test can compare the whole map with just the names it expects.
    if (count > 0) result[name] = count;
  }
  return result;
}

}  // namespace base
