/*
 * Checks histograms from bucket layout up to observers. The first tests call the layout functions
 * directly; the later ones record through functions, macros or histogram objects and read back
 * through HistogramTester, snapshots or an observer. Tests share the process's registry unless
 * they create a temporary one, so a histogram name used twice meets the layout and samples left by
 * an earlier test.
 */
#include "base/metrics/histogram.h"

#include "base/metrics/histogram_functions.h"
#include "base/metrics/histogram_macros.h"
#include "base/metrics/sparse_histogram.h"
#include "base/metrics/statistics_recorder.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "base/run_loop.h"
#include "base/functional/bind.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using testing::ElementsAre;

// kMaxValue repeats the last real value, which the enumeration form without a boundary relies on.
// A new outcome has to move it along.
enum class Outcome { kOk = 0, kFailed = 1, kTimedOut = 2, kMaxValue = kTimedOut };

TEST(HistogramTest, ExponentialBucketsCoverTheRange) {
  // Eight buckets need nine bounds: 0 for underflow, 1 to 64 by doubling, and the end of the
  // overflow bucket.
  std::vector<HistogramBase::Sample> ranges =
      Histogram::ExponentialRanges(1, 64, 8);
  EXPECT_EQ(ranges, (std::vector<HistogramBase::Sample>{
                        0, 1, 2, 4, 8, 16, 32, 64, HistogramBase::kSampleType_MAX}));
  // Small ranges still give strictly growing buckets.
  ranges = Histogram::ExponentialRanges(1, 100, 50);
  ASSERT_EQ(ranges.size(), 51u);
  for (size_t i = 1; i < ranges.size(); ++i) EXPECT_LT(ranges[i - 1], ranges[i]);
  EXPECT_EQ(ranges[49], 100);  // The overflow bucket starts at the maximum.
}

TEST(HistogramTest, LinearBucketsAreExactForEnumerations) {
  // With as many buckets as values, each bound is one integer; the bucket at 4 doubles as
  // overflow.
  EXPECT_EQ(Histogram::LinearRanges(1, 4, 5),
            (std::vector<HistogramBase::Sample>{
                0, 1, 2, 3, 4, HistogramBase::kSampleType_MAX}));
}

TEST(HistogramTest, ConstructionArgumentsAreBroughtIntoRange) {
  // A minimum of 0 is raised to 1 because bucket 0 is the underflow bucket. From 1 to 5 there is
  // room for 5 - 1 + 2 = 6 buckets, so 100 is cut to 6.
  HistogramBase::Sample min = 0, max = 5;
  size_t buckets = 100;
  Histogram::InspectConstructionArguments(&min, &max, &buckets);
  EXPECT_EQ(min, 1);
  EXPECT_EQ(buckets, 6u);  // Underflow, 1..4, overflow.
  // Equal limits span nothing, so the maximum has to move up. Three buckets leave one between
  // underflow and overflow.
  min = 10;
  max = 10;
  buckets = 1;
  Histogram::InspectConstructionArguments(&min, &max, &buckets);
  EXPECT_GT(max, min);
  EXPECT_EQ(buckets, 3u);
}

TEST(HistogramTest, FunctionsRecordIntoTheRightBuckets) {
  HistogramTester tester;
  UmaHistogramBoolean("Test.Boolean", true);
  UmaHistogramBoolean("Test.Boolean", false);
  UmaHistogramBoolean("Test.Boolean", true);
  EXPECT_THAT(tester.GetAllSamples("Test.Boolean"),
              BucketsAre(Bucket(0, 1), Bucket(1, 2)));

  UmaHistogramEnumeration("Test.Enum", Outcome::kTimedOut);
  UmaHistogramEnumeration("Test.Enum", Outcome::kOk);
  tester.ExpectBucketCount("Test.Enum", Outcome::kTimedOut, 1);
  // Asking for a bucket without samples gives 0 and is not an error.
  tester.ExpectBucketCount("Test.Enum", Outcome::kFailed, 0);
  tester.ExpectTotalCount("Test.Enum", 2);

  // Out-of-range values go to the overflow and underflow buckets.
  UmaHistogramExactLinear("Test.Linear", 3, 5);
  UmaHistogramExactLinear("Test.Linear", 9, 5);
  UmaHistogramExactLinear("Test.Linear", -4, 5);
  // The boundary 5 is exclusive: 9 lands in the overflow bucket that starts at 5, and -4 in the
  // underflow bucket 0.
  EXPECT_THAT(tester.GetAllSamples("Test.Linear"),
              BucketsAre(Bucket(0, 1), Bucket(3, 1), Bucket(5, 1)));

  // Both samples share the overflow bucket at 100, but the sum keeps the recorded values: 1000 +
  // 100 = 1100.
  UmaHistogramCounts100("Test.Counts", 1000);
  UmaHistogramCounts100("Test.Counts", 100);
  tester.ExpectUniqueSample("Test.Counts", 100, 2);
  UmaHistogramCounts1M("Test.Counts1M", 5);
  tester.ExpectUniqueSample("Test.Counts1M", 5, 1);
  EXPECT_EQ(tester.GetTotalSum("Test.Counts"), 1100);

  // Sparse histograms have no underflow bucket, so a negative value is kept as it is.
  UmaHistogramSparse("Test.Sparse", -7);
  UmaHistogramSparse("Test.Sparse", 123456789);
  EXPECT_THAT(tester.GetAllSamples("Test.Sparse"),
              BucketsAre(Bucket(-7, 1), Bucket(123456789, 1)));
}

TEST(HistogramTest, TimesAreRecordedInMilliseconds) {
  HistogramTester tester;
  UmaHistogramTimes("Test.Times", Milliseconds(250));
  tester.ExpectUniqueTimeSample("Test.Times", Milliseconds(250), 1);
  UmaHistogramMediumTimes("Test.MediumTimes", Minutes(10));  // Overflow.
  // Ten minutes is 600000 ms, beyond the three-minute top of 180000 ms, so the sample is found in
  // the bucket for three minutes.
  tester.ExpectTimeBucketCount("Test.MediumTimes", Minutes(3), 1);
  UmaHistogramLongTimes("Test.LongTimes", Seconds(1));
  tester.ExpectTotalCount("Test.LongTimes", 1);
  // The first duration is the sample; the next two are the limits.
  UmaHistogramCustomTimes("Test.CustomTimes", Seconds(2), Milliseconds(1),
                          Seconds(30), 20);
  tester.ExpectTimeBucketCount("Test.CustomTimes", Seconds(2), 1);
}

TEST(HistogramTest, MacrosMatchTheFunctions) {
  HistogramTester tester;
  UMA_HISTOGRAM_BOOLEAN("Test.Macro.Boolean", true);
  // Without a boundary this takes the enum-only overload; the next line passes 4 as an exclusive
  // boundary and takes the other.
  UMA_HISTOGRAM_ENUMERATION("Test.Macro.Enum", Outcome::kFailed);
  UMA_HISTOGRAM_ENUMERATION("Test.Macro.IntEnum", 2, 4);
  UMA_HISTOGRAM_EXACT_LINEAR("Test.Macro.Linear", 7, 10);
  // The low 32 bits of 2^40 are zero, so a plain narrowing cast would record 0. Saturation gives
  // 2147483647, which goes to the overflow bucket at 1000.
  UMA_HISTOGRAM_COUNTS_1000("Test.Macro.Counts", size_t{1} << 40);  // Clamped.
  UMA_HISTOGRAM_PERCENTAGE("Test.Macro.Percent", 50);
  UMA_HISTOGRAM_TIMES("Test.Macro.Times", Milliseconds(3));
  UMA_HISTOGRAM_SPARSE("Test.Macro.Sparse", 42);
  tester.ExpectUniqueSample("Test.Macro.Boolean", 1, 1);
  tester.ExpectUniqueSample("Test.Macro.Enum", Outcome::kFailed, 1);
  tester.ExpectUniqueSample("Test.Macro.IntEnum", 2, 1);
  tester.ExpectUniqueSample("Test.Macro.Linear", 7, 1);
  tester.ExpectUniqueSample("Test.Macro.Counts", 1000, 1);
  tester.ExpectUniqueSample("Test.Macro.Percent", 50, 1);
  // The plain number 3 works for a time histogram because its samples are stored in milliseconds.
  tester.ExpectUniqueSample("Test.Macro.Times", 3, 1);
  tester.ExpectUniqueSample("Test.Macro.Sparse", 42, 1);
  // Test.Macro.IntEnum does not begin with this prefix, so a single entry is expected.
  EXPECT_THAT(tester.GetTotalCountsForPrefix("Test.Macro.Enum"),
              ElementsAre(std::make_pair("Test.Macro.Enum", 1)));
}

TEST(HistogramTest, TesterCountsOnlyWhatCameAfterIt) {
  // Recorded before the tester exists. The sample below with the same value shows that this one is
  // subtracted: bucket 1 reports 1, not 2.
  UmaHistogramExactLinear("Test.Delta", 1, 10);
  HistogramTester tester;
  tester.ExpectTotalCount("Test.Delta", 0);
  EXPECT_TRUE(tester.GetAllSamples("Test.Delta").empty());
  UmaHistogramExactLinear("Test.Delta", 1, 10);
  UmaHistogramExactLinear("Test.Delta", 2, 10);
  EXPECT_THAT(tester.GetAllSamples("Test.Delta"),
              BucketsAre(Bucket(1, 1), Bucket(2, 1)));
  // A name that was never registered counts as zero samples.
  tester.ExpectTotalCount("Test.NeverRecorded", 0);
}

TEST(HistogramTest, RecorderFindsHistogramsAndKeepsTheFirstLayout) {
  UmaHistogramExactLinear("Test.Layout", 1, 10);
  HistogramBase* histogram = StatisticsRecorder::FindHistogram("Test.Layout");
  ASSERT_NE(histogram, nullptr);
  EXPECT_EQ(histogram->histogram_name(), "Test.Layout");
  // The same name with another layout records into the first one.
  HistogramTester tester;
  // The ten-value linear layout stays in use, and 3 has an exact bucket there.
  UmaHistogramCounts1000("Test.Layout", 3);
  tester.ExpectUniqueSample("Test.Layout", 3, 1);
  EXPECT_EQ(StatisticsRecorder::FindHistogram("Test.Layout"), histogram);
  EXPECT_EQ(StatisticsRecorder::FindHistogram("Test.Missing"), nullptr);
  std::unique_ptr<HistogramSamples> samples = histogram->SnapshotSamples();
  // This snapshot also holds the earlier sample 1, but that is in another bucket.
  EXPECT_EQ(samples->GetCount(3), 1);
}

TEST(HistogramTest, DeltaSnapshotsTakeEachSampleOnceAndNameItsBucket) {
  // Needed because Test.Delta is also used above with a boundary of 10, and the first layout of a
  // name wins. An empty registry gives this test its own six buckets. It must outlive the
  // histogram pointers used below.
  auto recorder = StatisticsRecorder::CreateTemporaryForTesting();
  HistogramBase* linear = LinearHistogram::FactoryGet("Test.Delta", 1, 5, 6);
  linear->Add(3);
  linear->Add(1);
  std::unique_ptr<HistogramSamples> first = linear->SnapshotDelta();
  EXPECT_EQ(first->TotalCount(), 2);
  // Buckets 0, 1, 2, ...: the lowest counted one is the answer's index.
  EXPECT_EQ(first->FirstNonEmptyBucketIndex(), 1u);
  // The first delta already took both samples, so nothing is left for a second one.
  EXPECT_EQ(linear->SnapshotDelta()->TotalCount(), 0);
  EXPECT_FALSE(linear->SnapshotDelta()->FirstNonEmptyBucketIndex());
  linear->Add(100);  // Overflow: the last bucket.
  // The bounds start 0, 1, 2, 3, 4, 5, so 100 belongs to the bucket at index 5.
  EXPECT_EQ(linear->SnapshotDelta()->FirstNonEmptyBucketIndex(), 5u);
  // Everything recorded stays in the full snapshot.
  EXPECT_EQ(linear->SnapshotSamples()->TotalCount(), 3);
  HistogramBase* sparse = SparseHistogram::FactoryGet("Test.DeltaSparse");
  sparse->Add(7);
  std::unique_ptr<HistogramSamples> values = sparse->SnapshotDelta();
  EXPECT_EQ(values->TotalCount(), 1);
  // One value is counted, yet there is no index, because a sparse histogram has no bucket layout
  // to point into.
  EXPECT_FALSE(values->FirstNonEmptyBucketIndex());
}

TEST(HistogramTest, TemporaryRecorderIsolatesAndRestores) {
  UmaHistogramBoolean("Test.Outer", true);
  {
    std::unique_ptr<StatisticsRecorder> temporary =
        StatisticsRecorder::CreateTemporaryForTesting();
    EXPECT_EQ(StatisticsRecorder::FindHistogram("Test.Outer"), nullptr);
    UmaHistogramBoolean("Test.Inner", true);
    // A count of 1 shows that the temporary registry started empty and that recording went into
    // it.
    EXPECT_EQ(StatisticsRecorder::GetHistogramCount(), 1u);
  }
  // Leaving the block destroyed the temporary registry, and Test.Inner with it.
  EXPECT_NE(StatisticsRecorder::FindHistogram("Test.Outer"), nullptr);
  EXPECT_EQ(StatisticsRecorder::FindHistogram("Test.Inner"), nullptr);
}

TEST(HistogramTest, SampleObserverGetsSamplesOnItsSequence) {
  // Must come before the observer, whose constructor picks up the current task runner. Without one
  // the callback would run inline and the check for an empty list below would fail.
  test::TaskEnvironment task_environment;
  // Declared outside the block because the callback holds a raw pointer to it.
  std::vector<HistogramBase::Sample> seen;
  {
    StatisticsRecorder::ScopedHistogramSampleObserver observer(
        "Test.Observed",
        BindRepeating(
            [](std::vector<HistogramBase::Sample>* seen, std::string_view name,
               uint64_t hash, HistogramBase::Sample sample) {
              EXPECT_EQ(name, "Test.Observed");
              EXPECT_EQ(hash, HashMetricName("Test.Observed"));
              seen->push_back(sample);
            },
            &seen));
    UmaHistogramExactLinear("Test.Observed", 3, 10);
    UmaHistogramExactLinear("Test.Other", 4, 10);
    EXPECT_TRUE(seen.empty());  // Posted, not run inline.
    RunLoop().RunUntilIdle();
    EXPECT_THAT(seen, ElementsAre(3));
    // Its call is still queued when the block ends and the observer is destroyed.
    UmaHistogramExactLinear("Test.Observed", 5, 10);
  }
  // The observer went away before its posted call ran: it is dropped.
  RunLoop().RunUntilIdle();
  EXPECT_THAT(seen, ElementsAre(3));
}

}  // namespace
}  // namespace base
