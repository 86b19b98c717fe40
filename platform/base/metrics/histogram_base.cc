/*
 * Records samples into a histogram and hands out copies of its contents. Times are converted to
 * whole units and saturated, then all recording passes through AddCount(), which clamps,
 * accumulates under lock_ and notifies the StatisticsRecorder. Snapshots take the same lock.
 */
#include "base/metrics/histogram_base.h"

#include <limits>

#include "base/metrics/statistics_recorder.h"
#include "base/time/time.h"

namespace base {
namespace {

HistogramBase::Sample SaturatedSample(int64_t value) {
  if (value > std::numeric_limits<HistogramBase::Sample>::max()) {
    return std::numeric_limits<HistogramBase::Sample>::max();
  }
  if (value < std::numeric_limits<HistogramBase::Sample>::min()) {
    return std::numeric_limits<HistogramBase::Sample>::min();
  }
  return static_cast<HistogramBase::Sample>(value);
}

}  // namespace

// The vector is moved only into the last member initialized; moving it sooner would leave later
// members an emptied one.
HistogramBase::HistogramBase(std::string name, Type type, Sample minimum,
                             Sample maximum, std::vector<Sample> ranges)
    : name_(std::move(name)),
      type_(type),
      minimum_(minimum),
      maximum_(maximum),
      ranges_(ranges),
      samples_(ranges),
      logged_samples_(std::move(ranges)) {}

HistogramBase::~HistogramBase() = default;

void HistogramBase::Add(Sample value) { AddCount(value, 1); }

void HistogramBase::AddCount(Sample value, int count) {
  if (count <= 0) return;
  if (type_ != SPARSE_HISTOGRAM) {
    if (value < 0) value = 0;
    // Keeps the value below the final bound, kSampleType_MAX.
    if (value > kSampleType_MAX - 1) value = kSampleType_MAX - 1;
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    samples_.Accumulate(value, count);
  }
  // Runs after lock_ is released, so code reached from here can use this histogram without
  // deadlocking.
  for (int i = 0; i < count; ++i) {
    StatisticsRecorder::NotifySample(name_, value);
  }
}

void HistogramBase::AddTimeMillisecondsGranularity(TimeDelta sample) {
  Add(SaturatedSample(sample.InMilliseconds()));
}

void HistogramBase::AddTimeMicrosecondsGranularity(TimeDelta sample) {
  Add(SaturatedSample(sample.InMicroseconds()));
}

std::unique_ptr<HistogramSamples> HistogramBase::SnapshotDelta() {
  std::lock_guard<std::mutex> hold(lock_);
  // With 7 samples recorded and 5 already seen, the delta holds 2. One lock spans all three steps,
  // so no concurrent sample is lost between them.
  auto delta = std::make_unique<HistogramSamples>(samples_);
  delta->Subtract(logged_samples_);
  logged_samples_ = samples_;
  return delta;
}

std::unique_ptr<HistogramSamples> HistogramBase::SnapshotSamples() const {
  std::lock_guard<std::mutex> hold(lock_);
  return std::make_unique<HistogramSamples>(samples_);
}

bool HistogramBase::HasConstructionArguments(Sample minimum, Sample maximum,
                                             size_t bucket_count) const {
  if (type_ == SPARSE_HISTOGRAM) return false;
  return minimum == minimum_ && maximum == maximum_ &&
         bucket_count + 1 == ranges_.size();
}

}  // namespace base
