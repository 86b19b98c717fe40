#include "components/zelko_perf_predictor/browser/bandwidth_linreg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/logging.h"
#include "components/zelko_perf_predictor/browser/bandwidth_linreg_tables.h"

namespace zelko_perf_predictor {
namespace {

// The entity names sorted, each with its position in the model's list.
const std::array<std::pair<std::string_view, size_t>, kThirdPartyEntityCount>& SortedEntities() {
  static const auto sorted = [] {
    std::array<std::pair<std::string_view, size_t>, kThirdPartyEntityCount> out;
    for (size_t k = 0; k < kThirdPartyEntityCount; ++k) {
      out[k] = {kThirdPartyEntities[k], k};
    }
    std::sort(out.begin(), out.end());
    return out;
  }();
  return sorted;
}

// The entity a feature name flags ("thirdParties." + entity + ".blocked"),
// or none.
std::optional<std::string_view> FlaggedEntity(std::string_view name) {
  if (name.size() < kThirdPartyFeaturePrefix.size() + kThirdPartyFeatureSuffix.size() ||
      !name.starts_with(kThirdPartyFeaturePrefix) || !name.ends_with(kThirdPartyFeatureSuffix)) {
    return std::nullopt;
  }
  name.remove_prefix(kThirdPartyFeaturePrefix.size());
  name.remove_suffix(kThirdPartyFeatureSuffix.size());
  return name;
}

}  // namespace

std::optional<size_t> FindThirdPartyEntity(std::string_view entity) {
  const auto& sorted = SortedEntities();
  auto it = std::lower_bound(sorted.begin(), sorted.end(), entity,
                             [](const auto& entry, std::string_view name) {
                               return entry.first < name;
                             });
  if (it == sorted.end() || it->first != entity) {
    return std::nullopt;
  }
  return it->second;
}

double BandwidthLinregPredict(const FeatureMap& features) {
  // 1-3. Standardize the standard features; the first outlier ends it.
  std::array<double, kStandardFeatureCount> standardized;
  for (size_t k = 0; k < kStandardFeatureCount; ++k) {
    const StandardFeature& feature = kStandardFeatures[k];
    const double value = features.Find(feature.name).value_or(0.0);
    standardized[k] = (value - feature.mean) / feature.scale;
    if (std::abs(standardized[k]) > kOutlierLimit) {
      VLOG(2) << "Outlier feature " << feature.name << " with value " << standardized[k];
      VLOG(2) << "Feature set has outliers, return 0";
      return 0.0;
    }
  }
  // 4. The linear part: standardized standard features, then the third-party
  // features as they stand. Only the map's own entries can be non-zero, so
  // the third-party positions are reached through them.
  double sum = kBandwidthIntercept;
  for (size_t k = 0; k < kStandardFeatureCount; ++k) {
    sum += kStandardFeatures[k].weight * standardized[k];
  }
  for (const FeatureMap::Entry& entry : features) {
    std::optional<std::string_view> entity = FlaggedEntity(entry.first);
    if (!entity) {
      continue;
    }
    if (std::optional<size_t> position = FindThirdPartyEntity(*entity)) {
      sum += kThirdPartyWeights[*position] * entry.second;
    }
  }
  // 5.
  return std::pow(10.0, sum);
}

}  // namespace zelko_perf_predictor
