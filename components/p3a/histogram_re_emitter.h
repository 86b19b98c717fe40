// Records coarse answers of six platform histograms (bookmark, default
// browser, extension, tab and window counts) in the product's own
// histograms, whose few buckets are the answers the statistics service
// reports. Each platform sample records exactly one answer.
//
// Made once by the browser-process object; its observers hold references
// to it, so it lives as long as they do. Sample callbacks arrive on the
// sequence that made it.
#ifndef COMPONENTS_P3A_HISTOGRAM_RE_EMITTER_H_
#define COMPONENTS_P3A_HISTOGRAM_RE_EMITTER_H_

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/statistics_recorder.h"

namespace p3a {

class HistogramReEmitter : public base::RefCountedThreadSafe<HistogramReEmitter> {
 public:
  // Makes the re-emitter and its six observers.
  static scoped_refptr<HistogramReEmitter> Create();

  HistogramReEmitter(const HistogramReEmitter&) = delete;
  HistogramReEmitter& operator=(const HistogramReEmitter&) = delete;

  void OnSourceSample(std::string_view histogram_name, uint64_t name_hash,
                      base::HistogramBase::Sample sample);

 private:
  friend class base::RefCountedThreadSafe<HistogramReEmitter>;
  HistogramReEmitter();
  ~HistogramReEmitter();

  std::vector<std::unique_ptr<base::StatisticsRecorder::ScopedHistogramSampleObserver>>
      observers_;
};

}  // namespace p3a

#endif  // COMPONENTS_P3A_HISTOGRAM_RE_EMITTER_H_
