// A histogram where every distinct value has its own bucket, for values
// without a useful order or range (hashes, error codes).
#ifndef BASE_METRICS_SPARSE_HISTOGRAM_H_
#define BASE_METRICS_SPARSE_HISTOGRAM_H_

#include <string>

#include "base/metrics/histogram_base.h"

namespace base {

class SparseHistogram : public HistogramBase {
 public:
  static HistogramBase* FactoryGet(const std::string& name,
                                   int32_t flags = kNoFlags);

 private:
  explicit SparseHistogram(std::string name);
};

}  // namespace base

#endif  // BASE_METRICS_SPARSE_HISTOGRAM_H_
