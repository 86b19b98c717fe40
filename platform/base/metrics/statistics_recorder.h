// The process's registry of histograms: owns every histogram, finds them by
// name, and tells observers about new samples. Thread-safe.
//
// The product reads its own histograms through FindHistogram() (a snapshot
// of the samples) or watches them with a ScopedHistogramSampleObserver.
#ifndef BASE_METRICS_STATISTICS_RECORDER_H_
#define BASE_METRICS_STATISTICS_RECORDER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/metrics/histogram_base.h"

namespace base {

class SequencedTaskRunner;

// A stable 64-bit hash of a histogram name (FNV-1a), passed to observers.
uint64_t HashMetricName(std::string_view name);

class StatisticsRecorder {
 public:
  using OnSampleCallback =
      RepeatingCallback<void(std::string_view histogram_name,
                             uint64_t name_hash, HistogramBase::Sample sample)>;

  // Calls |callback| for every sample added to |histogram_name| while it
  // exists. When made on a sequence, the calls are posted to that sequence
  // (never after the observer is gone); otherwise they run on the thread
  // that records.
  class ScopedHistogramSampleObserver {
   public:
    ScopedHistogramSampleObserver(const std::string& histogram_name,
                                  OnSampleCallback callback);
    ScopedHistogramSampleObserver(const ScopedHistogramSampleObserver&) =
        delete;
    ScopedHistogramSampleObserver& operator=(
        const ScopedHistogramSampleObserver&) = delete;
    ~ScopedHistogramSampleObserver();

   private:
    friend class StatisticsRecorder;
    struct State;
    std::string histogram_name_;
    std::shared_ptr<State> state_;
  };

  StatisticsRecorder(const StatisticsRecorder&) = delete;
  StatisticsRecorder& operator=(const StatisticsRecorder&) = delete;
  ~StatisticsRecorder();

  static HistogramBase* FindHistogram(std::string_view name);
  // Every registered histogram, sorted by name.
  static std::vector<HistogramBase*> GetHistograms();
  static size_t GetHistogramCount();

  // Registers |histogram| unless one of that name exists; returns the one
  // that is registered.
  static HistogramBase* RegisterOrDeleteDuplicate(
      std::unique_ptr<HistogramBase> histogram);

  // Test support: an empty registry until the returned object is
  // destroyed, when the previous one comes back. Histogram pointers from
  // inside the scope die with it.
  [[nodiscard]] static std::unique_ptr<StatisticsRecorder>
  CreateTemporaryForTesting();

  // Called by histograms for each added sample.
  static void NotifySample(const std::string& histogram_name,
                           HistogramBase::Sample sample);

 private:
  StatisticsRecorder();
  // The current registry, made on first use. Callers hold the lock.
  static StatisticsRecorder& Current();

  std::map<std::string, std::unique_ptr<HistogramBase>, std::less<>>
      histograms_;
  std::multimap<std::string, std::shared_ptr<ScopedHistogramSampleObserver::State>,
                std::less<>>
      observers_;
  // The registry this one replaced (temporary registries only).
  StatisticsRecorder* previous_ = nullptr;
};

}  // namespace base

#endif  // BASE_METRICS_STATISTICS_RECORDER_H_
