#include "components/p3a/histogram_re_emitter.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"

namespace p3a {

HistogramReEmitter::HistogramReEmitter() : HistogramReEmitter(std::vector<Rule>()) {}

HistogramReEmitter::HistogramReEmitter(std::vector<Rule> rules)
    : rules_(std::move(rules)) {}

HistogramReEmitter::~HistogramReEmitter() = default;

void HistogramReEmitter::InitCallbacks() {
  if (!observers_.empty()) {
    return;
  }
  for (const Rule& rule : rules_) {
    observers_.push_back(
        std::make_unique<base::StatisticsRecorder::ScopedHistogramSampleObserver>(
            rule.platform_histogram,
            base::BindRepeating(
                [](std::string product, int exclusive_max, std::string_view,
                   uint64_t, base::HistogramBase::Sample sample) {
                  if (sample >= 0 && sample < exclusive_max) {
                    base::UmaHistogramExactLinear(product, sample, exclusive_max);
                  }
                },
                rule.product_histogram, rule.exclusive_max)));
  }
}

}  // namespace p3a
