// Checks the histogram samples recorded since the tester was made, so tests
// are independent of samples earlier tests left in the process.
//
//   base::HistogramTester histograms;
//   DoWork();
//   histograms.ExpectUniqueSample("Talvex.Work.Result", Result::kOk, 1);
//   EXPECT_THAT(histograms.GetAllSamples("Talvex.Work.Size"),
//               base::BucketsAre(base::Bucket(1, 2), base::Bucket(5, 1)));
#ifndef BASE_TEST_METRICS_HISTOGRAM_TESTER_H_
#define BASE_TEST_METRICS_HISTOGRAM_TESTER_H_

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/location.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"
#include "base/time/time.h"
#include "gmock/gmock.h"

namespace base {

// One bucket of a histogram: its lower bound and count.
struct Bucket {
  Bucket(HistogramBase::Sample min, HistogramBase::Count count)
      : min(min), count(count) {}
  template <typename T, typename = std::enable_if_t<std::is_enum_v<T>>>
  Bucket(T min, HistogramBase::Count count)
      : min(static_cast<HistogramBase::Sample>(min)), count(count) {}

  friend bool operator==(const Bucket& a, const Bucket& b) {
    return a.min == b.min && a.count == b.count;
  }
  friend void PrintTo(const Bucket& bucket, std::ostream* os) {
    *os << "Bucket " << bucket.min << ": " << bucket.count;
  }

  HistogramBase::Sample min;
  HistogramBase::Count count;
};

// The buckets, in order, with nothing else.
template <typename... Buckets>
auto BucketsAre(Buckets&&... buckets) {
  return testing::ElementsAre(std::forward<Buckets>(buckets)...);
}
// Contains these buckets, among others.
template <typename... Buckets>
auto BucketsInclude(Buckets&&... buckets) {
  return testing::IsSupersetOf({std::forward<Buckets>(buckets)...});
}

class HistogramTester {
 public:
  using CountsMap = std::map<std::string, HistogramBase::Count, std::less<>>;

  // Snapshots every histogram now.
  HistogramTester();
  HistogramTester(const HistogramTester&) = delete;
  HistogramTester& operator=(const HistogramTester&) = delete;
  ~HistogramTester();

  // Exactly |expected_bucket_count| samples were recorded, all in the
  // bucket of |sample|.
  void ExpectUniqueSample(std::string_view name, HistogramBase::Sample sample,
                          HistogramBase::Count expected_bucket_count,
                          const Location& location = FROM_HERE) const;
  template <typename T, typename = std::enable_if_t<std::is_enum_v<T>>>
  void ExpectUniqueSample(std::string_view name, T sample,
                          HistogramBase::Count expected_bucket_count,
                          const Location& location = FROM_HERE) const {
    ExpectUniqueSample(name, static_cast<HistogramBase::Sample>(sample),
                       expected_bucket_count, location);
  }
  void ExpectUniqueTimeSample(std::string_view name, TimeDelta sample,
                              HistogramBase::Count expected_bucket_count,
                              const Location& location = FROM_HERE) const;

  // The bucket of |sample| got |expected_count| samples.
  void ExpectBucketCount(std::string_view name, HistogramBase::Sample sample,
                         HistogramBase::Count expected_count,
                         const Location& location = FROM_HERE) const;
  template <typename T, typename = std::enable_if_t<std::is_enum_v<T>>>
  void ExpectBucketCount(std::string_view name, T sample,
                         HistogramBase::Count expected_count,
                         const Location& location = FROM_HERE) const {
    ExpectBucketCount(name, static_cast<HistogramBase::Sample>(sample),
                      expected_count, location);
  }
  void ExpectTimeBucketCount(std::string_view name, TimeDelta sample,
                             HistogramBase::Count expected_count,
                             const Location& location = FROM_HERE) const;

  // |count| samples in all.
  void ExpectTotalCount(std::string_view name, HistogramBase::Count count,
                        const Location& location = FROM_HERE) const;

  // The non-empty buckets, in order.
  std::vector<Bucket> GetAllSamples(std::string_view name) const;
  HistogramBase::Count GetBucketCount(std::string_view name,
                                      HistogramBase::Sample sample) const;
  HistogramBase::Count GetTotalCount(std::string_view name) const;
  // The sum of the recorded values.
  int64_t GetTotalSum(std::string_view name) const;
  // Total counts of every histogram whose name starts with |prefix| and
  // that got samples.
  CountsMap GetTotalCountsForPrefix(std::string_view prefix) const;

  // The samples recorded since construction (empty when none).
  std::unique_ptr<HistogramSamples> GetHistogramSamplesSinceCreation(
      std::string_view name) const;

 private:
  std::map<std::string, std::unique_ptr<HistogramSamples>, std::less<>>
      snapshots_;
};

}  // namespace base

#endif  // BASE_TEST_METRICS_HISTOGRAM_TESTER_H_
