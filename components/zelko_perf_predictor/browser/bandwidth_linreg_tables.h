// The fixed tables of the bandwidth model: the 23 standard features with
// their scaling and weights, and the 190 named third-party entities with
// theirs. Feature position k < 23 is standard feature k; position 23 + k is
// "thirdParties." + kThirdPartyEntities[k] + ".blocked".
//
// Process-wide constants, ready before the first page and read from any
// thread.
#ifndef COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_BANDWIDTH_LINREG_TABLES_H_
#define COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_BANDWIDTH_LINREG_TABLES_H_

#include <array>
#include <cstddef>
#include <string_view>

namespace zelko_perf_predictor {

inline constexpr size_t kStandardFeatureCount = 23;
inline constexpr size_t kThirdPartyEntityCount = 190;
inline constexpr size_t kBandwidthFeatureCount = kStandardFeatureCount + kThirdPartyEntityCount;

inline constexpr double kBandwidthIntercept = 5.085407773814489;
// A standardized value beyond this (in absolute value) makes the page an
// outlier the model does not cover.
inline constexpr double kOutlierLimit = 6.0;

inline constexpr std::string_view kThirdPartyFeaturePrefix = "thirdParties.";
inline constexpr std::string_view kThirdPartyFeatureSuffix = ".blocked";

struct StandardFeature {
  std::string_view name;
  double mean;
  double scale;
  double weight;
};

extern const std::array<StandardFeature, kStandardFeatureCount> kStandardFeatures;
extern const std::array<std::string_view, kThirdPartyEntityCount> kThirdPartyEntities;
extern const std::array<double, kThirdPartyEntityCount> kThirdPartyWeights;

}  // namespace zelko_perf_predictor

#endif  // COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_BANDWIDTH_LINREG_TABLES_H_
