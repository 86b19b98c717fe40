// Re-records samples of platform histograms as product histograms, so that
// the usage-statistics service, which only reads product metrics, sees them.
// The statistics subsystem gives the table of pairs; each product histogram
// is an exact-linear one with the given exclusive maximum.
//
// Created on the UI thread; other threads may hold references.
#ifndef COMPONENTS_P3A_HISTOGRAM_RE_EMITTER_H_
#define COMPONENTS_P3A_HISTOGRAM_RE_EMITTER_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/metrics/statistics_recorder.h"

namespace p3a {

class HistogramReEmitter : public base::RefCountedThreadSafe<HistogramReEmitter> {
 public:
  struct Rule {
    std::string platform_histogram;
    std::string product_histogram;
    int exclusive_max;
  };

  HistogramReEmitter();
  explicit HistogramReEmitter(std::vector<Rule> rules);
  HistogramReEmitter(const HistogramReEmitter&) = delete;
  HistogramReEmitter& operator=(const HistogramReEmitter&) = delete;

  // Watches every platform histogram of the table from now on; again changes
  // nothing. A sample at or above a rule's maximum is not re-recorded.
  void InitCallbacks();

 private:
  friend class base::RefCountedThreadSafe<HistogramReEmitter>;
  ~HistogramReEmitter();

  const std::vector<Rule> rules_;
  std::vector<std::unique_ptr<base::StatisticsRecorder::ScopedHistogramSampleObserver>>
      observers_;
};

}  // namespace p3a

#endif  // COMPONENTS_P3A_HISTOGRAM_RE_EMITTER_H_
