// Features of cosmetic filtering in the renderer.
#ifndef COMPONENTS_COSMETIC_FILTERS_RENDERER_COSMETIC_FILTERS_FEATURES_H_
#define COMPONENTS_COSMETIC_FILTERS_RENDERER_COSMETIC_FILTERS_FEATURES_H_

#include <string>

#include "base/feature_list.h"
#include "base/metrics/field_trial_params.h"

namespace cosmetic_filters::features {

BASE_DECLARE_FEATURE(kZelkoAdblockCosmeticFiltering);
// Read at every commit to an HTTP or HTTPS URL, not once at startup.
BASE_DECLARE_FEATURE(kCosmeticFilterSyncLoad);
BASE_DECLARE_FEATURE(kZelkoAdblockScriptletDebugLogs);
BASE_DECLARE_FEATURE(kCosmeticFilteringJsPerformance);
BASE_DECLARE_FEATURE(kCosmeticFilteringExtraPerfMetrics);

// These three belong to kCosmeticFilteringJsPerformance and hold text, even where the default
// looks like a number, so code that needs a number has to convert it.
extern const base::FeatureParam<std::string> kSubframesFirstQueryDelayMs;
extern const base::FeatureParam<std::string> kSwitchToPollingThreshold;
extern const base::FeatureParam<std::string> kFetchThrottlingMs;

}  // namespace cosmetic_filters::features

#endif  // COMPONENTS_COSMETIC_FILTERS_RENDERER_COSMETIC_FILTERS_FEATURES_H_
