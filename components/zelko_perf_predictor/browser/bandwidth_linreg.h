// The bandwidth model: a fixed linear model of log10 of the bytes the
// shields saved on one page load, over the page's features (standardized
// counters and timings, and a flag per named third party whose requests
// were blocked).
#ifndef COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_BANDWIDTH_LINREG_H_
#define COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_BANDWIDTH_LINREG_H_

#include <optional>
#include <string_view>

#include "components/zelko_perf_predictor/browser/feature_map.h"

namespace zelko_perf_predictor {

// The predicted saving in bytes (always > 0), or 0 when a standard feature
// lies more than the outlier limit from its mean (the page is outside what
// the model covers). Absent features count as 0; names the model does not
// know are ignored. Stateless and thread-safe.
[[nodiscard]] double BandwidthLinregPredict(const FeatureMap& features);

// The position of `entity` in the model's entity list, or none when the
// model does not name it (exact match, case included).
[[nodiscard]] std::optional<size_t> FindThirdPartyEntity(std::string_view entity);

}  // namespace zelko_perf_predictor

#endif  // COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_BANDWIDTH_LINREG_H_
